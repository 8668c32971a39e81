/*
 * Runs a story follower as a per-frame routine. FollowSomeOne waits out the start time, then Begin
 * looks up the actor, picks the formation or the loose step, registers the routine in
 * SceneMainData::FollowIEs and starts the follow children. Both steps write the new place to
 * moveData->currentPos3, which a child follow reads as its leader's place, so a chain moves by
 * each link reading the one before it.
 */
#include "triggers/story/FollowTrigger.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scene/ItemPosData.h"
#include "scene/SceneMainData.h"
#include "triggers/story/MoveTriggers.h"
#include "triggers/story/StorySceneData.h"
#include "util/MonoTool.h"

using farsail::engine::Vec2;
using farsail::engine::Vec3;

namespace {

Vec3 StoryPlace(const StorySceneData& actor) {
    return Vec3(actor.currentPos3.x, actor.currentPos3.y, actor.currentPos3.z);
}

}  // namespace

void FollowTrigger::FollowSomeOne(const std::shared_ptr<StorySceneData>& leader) {
    auto self = std::static_pointer_cast<FollowTrigger>(shared_from_this());
    farsail::engine::RoutineHandle wait =
        MonoTool::Instance().Wait(_startTime, [self, leader] { self->Begin(leader); });
    // An empty handle means there is no pending wait to track, so nothing is registered.
    if (!wait.Empty()) {
        SceneMainData::AddRuning(wait, nullptr);
    }
}

void FollowTrigger::Begin(const std::shared_ptr<StorySceneData>& leader) {
    father = leader;
    // The actor is looked up after the delay, so one removed in the meantime ends the follow here,
    // before any child follow starts.
    moveData = StoryActor(someone);
    if (!moveData) {
        farsail::engine::Log::Error("移动目标已被删除:" + someone);
        return;
    }
    auto self = std::static_pointer_cast<FollowTrigger>(shared_from_this());
    farsail::engine::RoutineHandle routine;
    if (moveType == "阵列") {
        const Vec3 lead = father ? StoryPlace(*father) : Vec3();
        const Vec3 own = StoryPlace(*moveData);
        // With the leader at y 3 and the follower at y 1, dif.y is 2 and a route point at y 3
        // becomes y 1, which keeps the follower in its own lane.
        dif = Vec2(lead.x - own.x, lead.y - own.y);
        itemPosData = std::make_shared<ItemPosData>();
        itemPosData->SetTran(moveData->item, "", 0, "", {}, true, true);
        std::vector<Vec2> route;
        if (const std::shared_ptr<ItemPosData>& player = SceneMainData::OurItemPos) {
            for (const Vec2& point : player->poses()) {
                route.emplace_back(point.x, point.y - dif.y);
            }
        }
        if (!route.empty()) {
            route.back().x += dif.x;
        }
        itemPosData->posesRef() = std::move(route);
        itemPosData->currentPos = Vec2(own.x, own.y);
        routine = MonoTool::Instance().UpdateCall([self] { self->MtFollow(); });
    } else {
        routine = MonoTool::Instance().UpdateCall([self] { self->StepFollowBase(20, 2); });
    }
    // The routine handle is the key and the idle reset its value, so whoever stops the routine can
    // also put the follower at rest.
    if (!routine.Empty()) {
        SceneMainData::FollowIEs[routine] = [self] { self->SetAniIdle(); };
    }
    if (!childs) {
        return;
    }
    // Each child waits its own start time from this moment, so delays add up along a chain.
    for (const Ptr& child : *childs) {
        if (child && child->GetTypeName() == note) {
            if (auto follow = std::dynamic_pointer_cast<FollowTrigger>(child)) {
                follow->FollowSomeOne(moveData);
            }
        }
    }
}

void FollowTrigger::MtFollow() {
    if (!moveData || !itemPosData) {
        return;
    }
    // The place is copied before the view steps, so the actor record holds where the view stood at
    // the start of this frame.
    moveData->currentPos3 = Vector3Asset(itemPosData->currentPos.x, itemPosData->currentPos.y, 0);
    (void)itemPosData->StepPos();
}

void FollowTrigger::StepFollowBase(float speed, float dis) {
    if (!moveData || moveData->skel.Get() == nullptr) {
        return;
    }
    const Vec3 own = StoryPlace(*moveData);
    // Without a leader the distance is 0, so the follower idles instead of running off.
    const Vec3 lead = father ? StoryPlace(*father) : own;
    if (Vec3::Distance(own, lead) <= dis) {
        SetAniIdle();
        return;
    }
    const std::shared_ptr<ItemPosData>& player = SceneMainData::OurItemPos;
    const Vec3 target = player ? Vec3(player->currentPos.x, player->currentPos.y, 0) : own;
    const float dt = farsail::engine::Engine::Get().Time().deltaTime;
    const Vec3 next = Vec3::SmoothDamp(own, target, veo, dt * speed, dt);
    moveData->currentPos3 = Vector3Asset(next.x, next.y, next.z);
    moveData->SetItemPos(next, true);
    // SetDir takes true for left: a follower at x 12 with its leader at x 10 turns left.
    moveData->SetDir(next.x > lead.x);
    SetAniRun();
}

void FollowTrigger::SetAniRun() {
    if (moveData) {
        moveData->SetAniRun("run");
    }
}

void FollowTrigger::SetAniIdle() {
    if (moveData) {
        moveData->SetAniIdle();
    }
}
