#include "scene/FollowRole.h"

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
#include "util/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;

namespace {

SceneObject* ChildAt(SceneObject* node, int index) {
    if (node == nullptr || node->GetTransform().ChildCount() <= index) {
        return nullptr;
    }
    return &node->GetTransform().Child(index)->Owner();
}

Transform* ParentOf(Transform* t) {
    return t != nullptr ? t->Parent() : nullptr;
}

void Show(const farsail::engine::Ref<SceneObject>& node, bool shown) {
    if (SceneObject* object = node.Get()) {
        object->SetActive(shown);
    }
}

}  // namespace

void FollowRole::Init(std::int32_t time, const Node& skelObject, Vec2 startPos, std::vector<std::int32_t> ids,
                      float speed, const std::string& run, std::function<void(std::int32_t)> battleCall) {
    succTalk.clear();
    failTalk.clear();
    if (auto row = TableCache::Instance().npcTable()->Get(kTalkRow)) {
        const std::string talk = row->talk();
        const std::size_t bar = talk.find('|');
        succTalk = talk.substr(0, bar);
        if (bar != std::string::npos) {
            const std::size_t next = talk.find('|', bar + 1);
            failTalk = talk.substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
        }
    } else {
        Log::Error("FollowRole: npc row 79 missing; the escort has no talk");
    }
    followSpeed = speed;
    currentPos = Vec3{startPos.x, startPos.y, 0};
    runName = run;
    ResetTran(skelObject, time);
    isHaved = true;
    battleIds = std::move(ids);
    BattleCall = std::move(battleCall);
    FollowBattle();
}

void FollowRole::ResetTran(const Node& skelObject, std::int32_t time) {
    endTime = time;
    skel = skelObject;
    IdleEffect = nullptr;
    RunEffect = nullptr;
    tran = nullptr;
    ske = nullptr;
    if (SceneObject* figure = skel.Get()) {
        if (Transform* effect = figure->GetTransform().Find("effect")) {
            IdleEffect = ChildAt(&effect->Owner(), 0);
            RunEffect = ChildAt(&effect->Owner(), 1);
        }
        leftScale = figure->GetTransform().LocalScale();
        rightScale = Vec3{-leftScale.x, leftScale.y, leftScale.z};
        Transform* view = ParentOf(ParentOf(ParentOf(&figure->GetTransform())));
        tran = view != nullptr ? &view->Owner() : nullptr;
        ske = figure->GetComponent<farsail::skeleton::SkeletonAnimation>();
    }
    if (SceneMove* move = SceneMove::Instance()) {
        farsail::engine::Ref<FollowRole> self(this);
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
    if (!isBattleSucc) {
        Talk(failTalk);
    }
}

void FollowRole::FollowOver(bool isStopFinding) {
    if (!isHaved) {
        return;
    }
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
    skel->GetTransform().SetLocalScale(currentPos.x < player.x ? leftScale : rightScale);
    SetAniRun();
}

void FollowRole::Place() {
    if (SceneObject* view = tran.Get()) {
        view->GetTransform().SetLocalPosition(Vec3{currentPos.x, 0, 0});
        view->GetTransform().SetLocalEulerAngles(Vec3{currentPos.y, 0, 0});
    }
}

void FollowRole::Play(const std::string& name) {
    farsail::skeleton::SkeletonAnimation* anim = ske.Get();
    if (anim == nullptr || anim->State() == nullptr || AniName == name) {
        return;
    }
    anim->State()->SetAnimation(0, name, true);
    AniName = name;
}

void FollowRole::SetAniRun() {
    Play(runName);
    SetEffect(false);
}

void FollowRole::SetAniIdle() {
    Play("idle");
    SetEffect(true);
}

void FollowRole::SetEffect(bool isIdle) {
    Show(IdleEffect, isIdle);
    Show(RunEffect, !isIdle);
}
