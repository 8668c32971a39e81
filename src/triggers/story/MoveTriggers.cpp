/*
 * Carries out the staging steps of a story: moving, placing, turning and showing actors, and
 * ending a branch. A move stops running follows, finds its actors by name under the current story
 * root and then walks a found route with the player's view or runs a curve on the actor's object.
 * Both ways store the reached place in the actor's record and report at the end of a frame. In
 * these positions x is the local x and y the rotation angle about the x axis, not a height.
 */
#include "triggers/story/MoveTriggers.h"

#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/skeleton/Skeleton.h"
#include "scene/ItemPosData.h"
#include "scene/PathFinding.h"
#include "scene/SceneBuidingData.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "scene/SceneNpcData.h"
#include "scene/ScenePortalData.h"
#include "triggers/MainStoyrMgr.h"
#include "triggers/StoryAndAICore.h"
#include "triggers/StoryAndAISystem.h"
#include "triggers/curve/CurveData.h"
#include "triggers/story/FollowTrigger.h"
#include "triggers/story/StorySceneData.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::Vec3;

// Names are resolved under the root being played, so the same name can give another actor, or
// null, once the story moves on.
std::shared_ptr<StorySceneData> StoryActor(const std::string& name) {
    std::shared_ptr<StoryAndAICore> core = AbstractStoryAndAITrigger::Score();
    return core ? core->GetStoryData(core->OnRootIndex, name) : nullptr;
}

// A missing track counts as 0, so callers can add it without a check.
float TrackRange(const std::shared_ptr<CurveAsset>& track) {
    return track ? track->Range() : 0.0f;
}

namespace {

// Switches the drum component (its camera follows the walk) on or off.
void DrumFollows(bool on) {
    if (SceneMove* drum = SceneMove::Instance()) {
        drum->SetEnabled(on);
    }
}

// The actor plays `aniName` ("run" when empty, stored back) at `speed`.
void RunAnimation(StorySceneData& actor, std::string& aniName, float speed) {
    if (aniName.empty()) {
        aniName = "run";
    }
    actor.SetAniRun(aniName);
    // The speed stays on the skeleton after the move; CurveMove sets it back to 1 on arrival.
    if (farsail::skeleton::SkeletonAnimation* skeleton = actor.skeAni.Get()) {
        skeleton->timeScale = speed;
    }
}

// (local x, local angle about x, local z) of an object; the actor's story position without one.
Vec3 LocalPlace(const StorySceneData& actor) {
    if (const SceneObject* object = actor.item.Get()) {
        const farsail::engine::Transform& t = object->GetTransform();
        return Vec3(t.LocalPosition().x, t.LocalEulerAngles().x, t.LocalPosition().z);
    }
    return Vec3(actor.currentPos3.x, actor.currentPos3.y, actor.currentPos3.z);
}

}  // namespace

// ------------------------------------------------------------------ 移动到目标

void SAIMoveToTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) {
    ExcuteCurvePos(Score(), 0.02f, runingData, std::move(callback));
}

// Waiting for the end of the frame keeps the next step from starting inside the routine or route
// callback that finished this one. A null callback, as ReMoveTo passes, schedules nothing.
void SAIMoveToTrigger::ReportAtFrameEnd(Callback callback) {
    if (!callback) {
        return;
    }
    Ptr self = shared_from_this();
    MonoTool::Instance().WaitEndFrame([self, callback = std::move(callback)] { callback(self); });
}

void SAIMoveToTrigger::ExcuteCurvePos(const std::shared_ptr<StoryAndAICore>& core, float delTime,
                                      const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) {
    // Done before the lookups, so old follows end even when this move fails, and no follower keeps
    // trailing the previous walk.
    StoryAndAISystem::Instance().StopFollow();
    auto find = [&core](const std::string& name) {
        return core ? core->GetStoryData(core->OnRootIndex, name) : nullptr;
    };
    Ptr self = shared_from_this();
    // A missing actor reports at once, inside the call, unlike the later outcomes, which wait for
    // the end of the frame.
    auto missing = [&](const char* text, const std::string& name) {
        Log::Error(text + name);
        if (callback) {
            callback(self);
        }
    };
    // The begin actor must exist for a curve move too, although only the route move uses its
    // place.
    std::shared_ptr<StorySceneData> beginData = find(begin);
    if (!beginData) {
        missing("开始目标已被删除:", begin);
        return;
    }
    std::shared_ptr<StorySceneData> moveData = find(move);
    if (!moveData) {
        missing("移动目标已被删除:", move);
        return;
    }
    std::shared_ptr<StorySceneData> toData = find(to);
    if (!toData) {
        missing("结束位置已被删除:", to);
        return;
    }
    if (isUsePathFinding) {
        RouteMove(moveData, toData, beginData, std::move(callback));
    } else {
        CurveMove(moveData, toData, delTime, std::move(callback));
    }
}

// Walks by lending the player's view to the moved actor's object. The order matters: the view is
// rebound, set at the begin actor's place and given its speed before the route is requested, and
// followers start only once a walk is under way.
void SAIMoveToTrigger::RouteMove(const std::shared_ptr<StorySceneData>& moveData,
                                 const std::shared_ptr<StorySceneData>& toData,
                                 const std::shared_ptr<StorySceneData>& beginData, Callback callback) {
    std::shared_ptr<ItemPosData> view = SceneMainData::OurItemPos;
    PathFinding* finder = PathFinding::Find();
    // Released as on arrival, with one error line and the report at the end of the frame.
    auto fail = [this, callback](const std::string& why) {
        Log::Error("移动到目标: " + why + ": " + to);
        DrumFollows(false);
        SceneMainData::isInSceneStory = true;
        SceneMainData::isFinding = false;
        ReportAtFrameEnd(callback);
    };
    if (!view || finder == nullptr) {
        fail("no player view or route finding to walk with");
        return;
    }
    toData->SetSkeAniByMoveTo();
    view->SetByOtherTran(moveData->item, toData->skelscale, toData->skelDifscale);

    const Vec3 start = LocalPlace(*beginData);
    // The walk begins at the begin actor's place, whatever place the moved actor has, with the
    // angle passed through ModifyRota first.
    const float startAngle = StringTool::ModifyRota(start.y);
    beginData->currentPos3 = Vector3Asset(start.x, startAngle, 0);
    SceneMainData::SetPlayPos(start.x, startAngle, 0);
    SceneMainData::isSetPlayPos = true;

    SceneMainData::isFinding = isUseCameraFollow;
    if (isUseCameraFollow) {
        DrumFollows(true);
    }
    view->isMe = true;
    view->isPlayer = true;
    // The curve's time field serves as walking speed here, with 1 when there is no curve.
    view->storymoveSpeed = curveData ? curveData->time : 1.0f;

    // The curve ranges shift the goal: a target at x 12 with an x range of 3 makes the walk end at
    // x 15.
    const Vec2 end(toData->currentPos3.x + (curveData ? TrackRange(curveData->sumCurveX) : 0.0f),
                   toData->currentPos3.y + (curveData ? TrackRange(curveData->sumCurveY) : 0.0f));
    auto self = std::static_pointer_cast<SAIMoveToTrigger>(shared_from_this());
    // Shared between this call and the arrival closure, which can run during PlayerFinding or long
    // after this method has returned.
    auto state = std::make_shared<int>(0);  // 0 walking, 1 arrived, 2 given up
    // Held weakly so that the stored closures do not keep the view alive; a step without it does
    // nothing.
    std::weak_ptr<ItemPosData> weakView = view;
    auto step = [self, moveData, weakView] {
        std::shared_ptr<ItemPosData> v = weakView.lock();
        if (!v) {
            return;
        }
        const SceneObject* object = moveData->item.Get();
        const float z = object != nullptr ? object->GetTransform().LocalPosition().z : 0.0f;
        // Keeps the actor's record level with the view while walking, because followers read their
        // leader's place from it.
        moveData->currentPos3 = Vector3Asset(v->currentPos.x, v->currentPos.y, z);
        if (moveData->isSkel) {
            RunAnimation(*moveData, self->aniName, self->PlaySpeed);
        }
    };
    auto arrive = [self, moveData, weakView, state, callback] {
        if (*state != 0) {
            return;
        }
        *state = 1;
        DrumFollows(false);
        SceneMainData::isInSceneStory = true;
        std::shared_ptr<ItemPosData> v = weakView.lock();
        const Vec2 at = v ? v->currentPos : Vec2();
        const SceneObject* object = v ? v->item.Get() : nullptr;
        const float z = object != nullptr ? object->GetTransform().LocalPosition().z : 0.0f;
        // Splits the place over two records: x 12 with angle 30 becomes pos (12, 0, 0) and rota
        // (30, 0, 0). The NPC record below takes both in one vector instead.
        auto place = [&at](auto& record) {
            if (record) {
                record->pos = std::make_shared<Vector3Asset>(at.x, 0, 0);
                record->rota = std::make_shared<Vector3Asset>(at.y, 0, 0);
            }
        };
        place(moveData->buildData);
        place(moveData->protalData);
        moveData->currentPos3 = Vector3Asset(at.x, at.y, z);
        if (moveData->npcData) {
            moveData->npcData->SetPos(Vec3(at.x, at.y, z));
        }
        self->ReportAtFrameEnd(callback);
    };
    finder->PlayerFinding(end, {}, arrive, step, false);
    // The route finder may arrive before it returns, for instance when there is no way to go; the
    // report is then already scheduled and no follower is needed.
    if (*state == 1) {
        return;
    }
    // With no route or no walking routine, arrival may never come, so the move is given up and
    // reported here. State 2 is set first, so a late arrival cannot report a second time.
    if (view->poses().empty() || SceneMainData::OurPlayerMoveCo.Empty()) {
        *state = 2;
        fail(view->poses().empty() ? "no route" : "the walk was refused");
        return;
    }
    if (!childs) {
        return;
    }
    // Started last because a formation follow copies the player's current route, which exists only
    // after the route request.
    for (const Ptr& child : *childs) {
        if (child && child->GetTypeName() == FollowTrigger::note) {
            if (auto follow = std::dynamic_pointer_cast<FollowTrigger>(child)) {
                follow->FollowSomeOne(moveData);
            }
        }
    }
}

// Moves the actor's object along the curve tracks without route finding. Start and ranges are
// fixed up front, so moving the target afterwards does not change the path.
void SAIMoveToTrigger::CurveMove(const std::shared_ptr<StorySceneData>& moveData,
                                 const std::shared_ptr<StorySceneData>& toData, float delTime,
                                 Callback callback) {
    // A curve writes straight to the object's transform, so without one there is nothing to move;
    // the step still reports and the story goes on.
    const SceneObject* object = moveData->item.Get();
    if (object == nullptr) {
        Log::Error("移动到目标: 移动物体没有场景对象:" + move);
        ReportAtFrameEnd(std::move(callback));
        return;
    }
    const Vec3 here = LocalPlace(*moveData);
    // An existing record is kept, so a later run also starts its curve from the remembered place.
    if (!oldPosData) {
        oldPosData = OldPosData{here.x, here.y, here.z};
    }
    std::shared_ptr<CurveData> set = curveData ? curveData : std::make_shared<CurveData>();
    const Vec3 there = LocalPlace(*toData);
    // Copied by value, so the closures keep this start even if the field changes during the move.
    const OldPosData old = *oldPosData;
    // From x 2 to x 10 with a track range of 1, the range is 9: a curve value of 0.5 puts the
    // object at 6.5 and the end is 11. For z the track range is subtracted.
    const float rangeX = TrackRange(set->sumCurveX) + (there.x - here.x);
    const float rangeY = TrackRange(set->sumCurveY) + (there.y - here.y);
    const float rangeZ = (there.z - here.z) - TrackRange(set->sumCurveZ);
    if (moveData->isSkel) {
        RunAnimation(*moveData, aniName, PlaySpeed);
    }
    auto self = std::static_pointer_cast<SAIMoveToTrigger>(shared_from_this());
    const bool isPlayer = move == "zhujue";
    farsail::engine::RoutineHandle co = set->ExcuteCurveMove(
        delTime,
        [moveData, old, rangeX, rangeY, rangeZ](float x, float y, float z, float) {
            // Fetched again on each step, because the object can be removed while the curve runs.
            SceneObject* item = moveData->item.Get();
            if (item == nullptr) {
                return;
            }
            item->GetTransform().SetLocalPosition(Vec3(old.oldX + rangeX * x, 0, old.oldZ + rangeZ * z));
            // The y part of the path turns the object about x, while its local y position is held
            // at 0.
            item->GetTransform().SetLocalEulerAngles(Vec3(old.oldY + rangeY * y, 0, 0));
            moveData->SetDir(rangeX < 0);
        },
        [self, moveData, old, rangeX, rangeY, rangeZ, isPlayer, callback](bool) {
            // Computed from start and range, not from the last curve sample, so the stored place
            // is exact.
            const Vec3 reached(old.oldX + rangeX, old.oldY + rangeY, old.oldZ + rangeZ);
            if (isPlayer && SceneMainData::OurItemPos) {
                // The curve moved only the object, so the player's view has to be told the new
                // place or its next walk would start from the old one.
                SceneMainData::OurItemPos->currentPos = Vec2(reached.x, reached.y);
            }
            if (moveData->isSkel) {
                farsail::skeleton::SkeletonAnimation* skeleton = moveData->skeAni.Get();
                // A skeleton removed during the move skips the idle pose and the stored place, but
                // still reports so that the story does not stall.
                if (skeleton == nullptr || moveData->skel.Get() == nullptr) {
                    Log::Error("移动到目标: 骨骼已被删除:" + self->move);
                    self->ReportAtFrameEnd(callback);
                    return;
                }
                moveData->SetAniIdle();
                skeleton->timeScale = 1;
            }
            moveData->currentPos3 = Vector3Asset(reached.x, reached.y, reached.z);
            self->ReportAtFrameEnd(callback);
        });
    SceneMainData::AddRuning(co, nullptr);
}

// Runs the move again without a callback, so the graph does not advance a second time. The closure
// holds the trigger until the end of the frame.
void SAIMoveToTrigger::ReMoveTo() {
    auto self = std::static_pointer_cast<SAIMoveToTrigger>(shared_from_this());
    SceneMainData::AddRuning(
        MonoTool::Instance().WaitEndFrame([self] { self->ExcuteCurvePos(Score(), 0.02f, nullptr, nullptr); }),
        nullptr);
}

// ------------------------------------------------------------------ 设置位置, 设置Npc位置

void SetPosTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) {
    std::shared_ptr<StorySceneData> target = StoryActor(someone);
    // The parent is only looked up once the target is found; if either is missing, the step logs
    // and reports.
    std::shared_ptr<StorySceneData> from = target ? StoryActor(parent) : nullptr;
    if (!target || !from) {
        Log::Error("目标已被删除:");
        if (callback) {
            callback(shared_from_this());
        }
        return;
    }
    // No report on success: graphs rely on nothing starting below a placement.
    if (target->npcData) {
        // The offset is added to the parent's place, not the target's own: a parent at x 5 with an
        // offset of 1 puts the NPC at x 6.
        const Vector3Asset& p = from->currentPos3;
        target->npcData->SetStoryPos(Vec3(p.x, p.y, p.z) + modifyPos);
    }
}

void SetNpcPosTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) {
    std::shared_ptr<StorySceneData> target = StoryActor(someone);
    if (!target) {
        Log::Error("目标已被删除:");
        if (callback) {
            callback(shared_from_this());
        }
        return;
    }
    if (!target->npcData) {
        return;
    }
    // A zero x and y offset is the signal to go back to the old place; z is not looked at, so an
    // offset in z alone also restores.
    if (modifyPos.x == 0 && modifyPos.y == 0) {
        target->npcData->SetToOldPos();
    } else {
        const Vector3Asset& p = target->currentPos3;
        target->npcData->SetPos(Vec3(p.x, p.y, p.z) + modifyPos);
    }
}

// ------------------------------------------------------------------ 旋转, 显示隐藏

void RotaTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) {
    std::shared_ptr<StorySceneData> actor = StoryActor(target);
    // The interface object is checked as well as the record, since an actor can outlive what is
    // shown of it.
    if (!actor || actor->InUIPos().Get() == nullptr) {
        Log::Error("目标已被删除:" + target);
    } else {
        // SetDir takes true for left, hence the negation.
        actor->SetDir(!isRight);
    }
    if (callback) {
        callback(shared_from_this());
    }
}

void SetActiveTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) {
    if (std::shared_ptr<StorySceneData> actor = StoryActor(target)) {
        TranTool::SetActive(actor->item.Get(), active);
    } else {
        Log::Error("目标已被删除:" + target);
    }
    // Reported whether or not the actor was found, so a removed actor does not hold up the branch.
    if (callback) {
        callback(shared_from_this());
    }
}

// ------------------------------------------------------------------ 结束

void SAIBackTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) {
    Log::Info("结束");
    MainStoyrMgr& mgr = MainStoyrMgr::Instance();
    if (IsHaveChild) {
        // The branch's children are the next step's business: no report.
        if (MainStoyrMgr::OverAction over = mgr.OnePlayOver) {
            over(continueType, gotoId);
        }
        return;
    }
    std::shared_ptr<StoryAndAICore> core = Score();
    // Without a story core the branch is treated as a main story, which means no report to the
    // callback.
    const bool isMain = !core || core->taskType == TaskType::main;
    if (MainStoyrMgr::OverAction over = mgr.AllPlayOver) {
        over(continueType, gotoId);
    }
    // A main story goes on through the AllPlayOver handler alone; other stories also report, after
    // that handler has run.
    if (!isMain && callback) {
        callback(shared_from_this());
    }
}
