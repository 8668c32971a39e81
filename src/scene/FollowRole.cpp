/*
 * Moves an escorted figure after the player each frame and, apart from that, hands out battle ids
 * one at a time after a delay. Init stores the start state, binds the view through ResetTran and
 * asks for the first battle. FollowBattle raises isBeginBattle and ResetTran lowers it, so a floor
 * change between the two starts nothing. FollowOver cancels a waiting battle, reports the end and
 * removes the component.
 */
#include "scene/FollowRole.h"

#include "platform/base/TextSplit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/skeleton/Skeleton.h"
#include "scene/FollowChase.h"
#include "scene/ItemPosData.h"
#include "scene/PathFinding.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/EventTriggerListener.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;

namespace {

Transform* ParentOf(Transform* t) {
    return t != nullptr ? t->Parent() : nullptr;
}

}  // namespace

void FollowRole::Init(std::int32_t time, const Node& skelObject, Vec2 startPos, std::vector<std::int32_t> ids,
                      float speed, const std::string& run, std::function<void(std::int32_t)> battleCall) {
    succTalk.clear();
    failTalk.clear();
    if (auto row = TableCache::Instance().npcTable()->Get(kTalkRow)) {
        // The parts are views into this string, so it must live until both lines are copied. "a|b"
        // gives "a" and "b"; "a" alone leaves failTalk empty.
        const std::string talk = row->talk();
        const std::vector<std::string_view> parts = farsail::text::Split(talk, u'|');
        succTalk = std::string(parts[0]);
        failTalk = parts.size() > 1 ? std::string(parts[1]) : std::string();
    } else {
        Log::Error("FollowRole: npc row 79 missing; the escort has no talk");
    }
    followSpeed = speed;
    currentPos = Vec3{startPos.x, startPos.y, 0};
    runName = run;
    // currentPos must be set before this call, which places the view, and FollowBattle must come
    // after it, because it lowers isBeginBattle.
    ResetTran(skelObject, time);
    isHaved = true;
    battleIds = std::move(ids);
    BattleCall = std::move(battleCall);
    FollowBattle();
}

void FollowRole::ResetTran(const Node& skelObject, std::int32_t time) {
    endTime = time;
    skel = skelObject;
    FollowChase::FindEffects(skel, IdleEffect, RunEffect);
    // Cleared first, so a binding without a figure does not keep the old view or animation.
    tran = nullptr;
    ske = nullptr;
    if (SceneObject* figure = skel.Get()) {
        leftScale = figure->GetTransform().LocalScale();
        rightScale = Vec3{-leftScale.x, leftScale.y, leftScale.z};
        Transform* view = ParentOf(ParentOf(ParentOf(&figure->GetTransform())));
        tran = view != nullptr ? &view->Owner() : nullptr;
        ske = figure->GetComponent<farsail::skeleton::SkeletonAnimation>();
    }
    if (SceneMove* move = SceneMove::Instance()) {
        farsail::engine::Ref<FollowRole> self(this);
        // Assigned, not added, so a new binding replaces the handler. The Ref makes it do nothing
        // once the escort is gone.
        move->MoveToAnotherEvent = [self] {
            if (FollowRole* escort = self.Get()) {
                escort->FollowBattle();
            }
        };
    }
    Place();
    isBeginBattle = false;
}

void FollowRole::FollowBattle() {
    if (battleIds.empty() || isBeginBattle) {
        return;
    }
    // Raised before the id is taken. With ids 11 and 12 the first call schedules 11, further calls
    // return here, and after ResetTran the next one schedules 12. An id is used up even when there
    // is no BattleCall.
    isBeginBattle = true;
    const std::int32_t id = battleIds.front();
    battleIds.erase(battleIds.begin());
    if (!BattleCall) {
        return;
    }
    TimeTool::Stop(WaitToBattle);
    farsail::engine::Ref<FollowRole> self(this);
    WaitToBattle = MonoTool::Instance().Wait(kBattleDelay, [self, id] {
        if (FollowRole* escort = self.Get(); escort != nullptr && escort->BattleCall) {
            escort->BattleCall(id);
        }
    });
}

void FollowRole::Talk(const std::string& text) {
    if (SceneObject* figure = skel.Get()) {
        TranTool::ShowNpcTalk(
            &figure->GetTransform(), text, Vec2{0, 150}, 15, [] {}, false, 21, 0.04f, 1.0f, false, false);
    }
}

void FollowRole::FirstTalk() {
    Talk(succTalk);
}

void FollowRole::SetTalk() {
    // isBattleSucc starts false, so the failure line also shows when SetBattle has not been called
    // yet.
    if (!isBattleSucc) {
        Talk(failTalk);
    }
}

void FollowRole::FollowOver(bool isStopFinding) {
    if (!isHaved) {
        return;
    }
    // Lowered first, so a second call, even one made from TimeOutEvent, returns at once.
    isHaved = false;
    TimeTool::Stop(WaitToBattle);
    if (isStopFinding) {
        PathFinding::StopFinding();
    }
    EventTriggerListener::IsFollowing = false;
    if (SceneObject* goal = endTran.Get()) {
        Engine::Get().Destroy(goal);
    }
    if (TimeOutEvent) {
        TimeOutEvent("", 0);
    }
    Clear();  // last: the component is gone after this
}

void FollowRole::OnUpdate() {
    if (!skel || !SceneMainData::OurItemPos) {
        return;
    }
    const Vec2 player = SceneMainData::OurItemPos->currentPos;
    if (!FollowChase::Step(currentPos, Vec3{player.x, player.y, 0}, velocity, followSpeed, kFollowDistance,
                           Engine::Get().Time().deltaTime)) {
        SetAniIdle();
        return;
    }
    Place();
    // An escort at x 3 with the player at 5 keeps the scale it had at binding; at 5 or beyond it
    // is mirrored.
    FollowChase::SetScale(skel, currentPos.x < player.x ? leftScale : rightScale);
    SetAniRun();
}

void FollowRole::Place() {
    if (SceneObject* view = tran.Get()) {
        view->GetTransform().SetLocalPosition(Vec3{currentPos.x, 0, 0});
        view->GetTransform().SetLocalEulerAngles(Vec3{currentPos.y, 0, 0});
    }
}

// Animation and effect change together here and in SetAniIdle, so the effect shown matches the
// movement.
void FollowRole::SetAniRun() {
    FollowChase::PlayLoop(ske.Get(), AniName, runName);
    SetEffect(false);
}

void FollowRole::SetAniIdle() {
    FollowChase::PlayLoop(ske.Get(), AniName, "idle");
    SetEffect(true);
}

void FollowRole::SetEffect(bool isIdle) {
    FollowChase::ShowEffects(IdleEffect, RunEffect, isIdle);
}
