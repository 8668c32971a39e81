#include "triggers/skill/kinds/MotionKinds.h"

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/skeleton/Skeleton.h"
#include "scene/SceneMainData.h"
#include "triggers/curve/CurveData.h"
#include "triggers/skill/SkillCore.h"
#include "triggers/skill/SkillSystem.h"
#include "triggers/skill/SkillTriggerMgr.h"
#include "triggers/skill/TriggerRuningData.h"
#include "triggers/skill/kinds/ScreenKinds.h"
#include "util/MonoTool.h"
#include "util/NumberFormat.h"

using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::Vec3;

namespace {

std::shared_ptr<TriggerTen> MoveTypeParam() {
    return std::make_shared<TriggerTen>(
        "移动方式", "enmu", std::make_shared<std::vector<std::string>>(std::vector<std::string>{"时间", "速度"}), "时间");
}

std::shared_ptr<TriggerTen> CurveParam() { return std::make_shared<TriggerTen>("曲线", "curve", false, 0.0f, ""); }

// The run time of a move: distance / BattleDis x the set's time in "速度" mode, else
// the set's own time (-1).
float RunTime(const std::string& moveType, const CurveData& set, float dx, float dy) {
    if (moveType != "速度") {
        return -1;
    }
    return std::sqrt(dx * dx + dy * dy) / SkillSystem::Instance().BattleDis * set.time;
}

void SetAlpha(const std::shared_ptr<SkillCore>& core, float alpha) {
    farsail::skeleton::SkeletonAnimation* skel = core ? core->OurSkel.Get() : nullptr;
    if (skel != nullptr && skel->GetSkeleton() != nullptr) {
        skel->GetSkeleton()->color.a = alpha;
    }
}

}  // namespace

// ------------------------------------------------------------------ 移动到目标

MoveToTrigger::MoveToTrigger() {
    auto names = std::make_shared<std::vector<std::string>>(SkillTriggerMgr::Instance().targetLst);
    valuesDefault["end"] = std::make_shared<TriggerTen>("结束方位", "enmu", names, "受击方");
    valuesDefault["moveType"] = MoveTypeParam();
    valuesDefault["curveData"] = CurveParam();
    valuesDefault["_endZ"] = std::make_shared<TriggerTen>("终点Z", "float", false, 0.0f, "");
}

void MoveToTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
    if (const TriggerTen* p = Param(values, "end")) {
        end = SkillTriggerMgr::Instance().GetTargetIndex(p->Text());
    }
    if (const TriggerTen* p = Param(values, "moveType")) {
        moveType = p->Text();
    }
    if (const TriggerTen* p = Param(values, "_endZ")) {
        endZ = p->floatValue;
    }
}

void MoveToTrigger::Execute(const std::shared_ptr<SkillCore>& skillCore,
                            const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) {
    ExcuteCurvePos(skillCore, 0.02f, runingData, std::move(callback));
}

void MoveToTrigger::ExcuteCurvePos(const std::shared_ptr<SkillCore>& core, float delTime,
                                   const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) {
    Ptr self = shared_from_this();
    auto report = [self, callback]() {
        if (callback) {
            callback(self, false);
        }
    };
    SceneObject* our = core ? core->Our().Get() : nullptr;
    std::shared_ptr<CurveData> set = curveData();
    std::vector<Vec3> points;
    if (our != nullptr && runingData) {
        points = runingData->GetNewPos(end, core->IsHeroOrEnemy());
    }
    if (our == nullptr || !set || points.empty()) {
        // Nobody to move or nowhere to go: the cast goes on.
        report();
        return;
    }
    const Vec3 start = our->GetTransform().LocalPosition();
    const float side = core->IsHeroOrEnemy() ? 1.0f : -1.0f;
    const Vec3 point = points.front() + Vec3(side * set->sumCurveX->Range(), set->sumCurveY->Range(), 0);
    farsail::engine::Transform* parent = our->GetTransform().Parent();
    const Vec3 e = parent != nullptr ? parent->InverseTransformPoint(point) : point;
    const float dx = e.x - start.x;
    const float dy = e.y - start.y;
    const float ez = e.z - endZ * static_cast<float>(core->modify);
    const float dz = ez - start.z - endZ;
    if (!set->sumCurveYS) {
        set->sumCurveYS = std::make_shared<CurveAsset>();
    }
    const float dys = set->sumCurveYS->Range();
    const float runTime = RunTime(moveType, *set, dx, dy);
    Ref<SceneObject> caster = core->Our();
    std::weak_ptr<SkillCore> weakCore = core;
    farsail::engine::RoutineHandle co = set->ExcuteCurveMove(
        delTime,
        [caster, weakCore, start, dx, dy, dz, dys](float x, float y, float z, float yS) {
            if (SceneObject* c = caster.Get()) {
                c->GetTransform().SetLocalPosition(
                    Vec3(start.x + dx * x, start.y + dy * y + dys * yS, start.z + dz * x));
                SetAlpha(weakCore.lock(), z);
            }
        },
        [caster, start, dx, dy, ez, report](bool) {
            if (SceneObject* c = caster.Get()) {
                c->GetTransform().SetLocalPosition(Vec3(start.x + dx, start.y + dy, ez));
            }
            report();
        },
        false, runTime);
    SkillSystem::Instance().AddRuning(co, nullptr);
}

// ------------------------------------------------------------------ 结束

BackTrigger::BackTrigger() {
    valuesDefault["moveType"] = MoveTypeParam();
    valuesDefault["curveData"] = CurveParam();
}

void BackTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
    if (const TriggerTen* p = Param(values, "moveType")) {
        moveType = p->Text();
    }
}

void BackTrigger::Execute(const std::shared_ptr<SkillCore>& skillCore,
                          const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) {
    if (!skillCore) {
        return;
    }
    const bool isOver = runingData && runingData->isOver;
    const bool isOneOver = runingData && runingData->isOneOver;
    if (!isOver) {
        if (!isOneOver) {
            return;
        }
        SkillSystem& system = SkillSystem::Instance();
        if (system.RemainIsHaveUseRootTrigger(*skillCore)) {
            system.PlayNextRootTrigger(skillCore);
            return;
        }
    }
    ExcuteCurvePos(skillCore, 0.02f, std::move(callback));
}

void BackTrigger::ExcuteCurvePos(const std::shared_ptr<SkillCore>& core, float delTime, Callback callback) {
    SkillSystem& system = SkillSystem::Instance();
    std::shared_ptr<CurveData> set = curveData();
    if (!set) {
        set = std::make_shared<CurveData>();
    }
    SkillCameraMoveTrigger::BackCamera(set->time);
    if (system.SomeOneBack) {
        system.SomeOneBack();
    }
    SceneObject* our = core->Our().Get();
    if (our == nullptr) {
        return;
    }
    Ref<SceneObject> caster = core->Our();
    if (core->isShipSkill()) {
        BackCall(caster, std::move(callback));
        return;
    }
    const Vec3 start = our->GetTransform().LocalPosition();
    const Vec3 home = core->OurOldPos;
    const float dx = home.x - start.x;
    const float dy = home.y - start.y;
    const float runTime = RunTime(moveType, *set, dx, dy);
    std::weak_ptr<SkillCore> weakCore = core;
    std::shared_ptr<BackTrigger> self = std::static_pointer_cast<BackTrigger>(shared_from_this());
    farsail::engine::RoutineHandle co = set->ExcuteCurveMove(
        delTime,
        [caster, weakCore, start, dx, dy](float x, float y, float z, float) {
            if (SceneObject* c = caster.Get()) {
                c->GetTransform().SetLocalPosition(start + Vec3(dx * x, dy * y, 0));
                SetAlpha(weakCore.lock(), z);
            }
        },
        [self, caster, weakCore, home, callback](bool) {
            SceneObject* c = caster.Get();
            if (c == nullptr) {
                return;
            }
            c->GetTransform().SetLocalPosition(home);
            if (farsail::engine::Transform* spine = c->GetTransform().Find("spine")) {
                auto* skel = spine->Owner().GetComponent<farsail::skeleton::SkeletonAnimation>();
                if (skel != nullptr && skel->State() != nullptr) {
                    skel->State()->SetAnimation(0, SkillSystem::Instance().DefaultAniName, true);
                }
            }
            self->BackCall(caster, callback);
        },
        false, runTime);
    system.AddRuning(co, nullptr);
}

void BackTrigger::BackCall(const Ref<SceneObject>& our, Callback callback) {
    SkillSystem& system = SkillSystem::Instance();
    system.effectGos.clear();
    Ptr self = shared_from_this();
    auto rest = [self, our, callback]() {
        ShowOverStr(our);
        if (callback) {
            callback(self, false);
        }
        SkillSystem::Instance().EndCast();
    };
    if (SceneMainData::SkillBackInBattleSceneCallBack && SceneMainData::SkillBackInBattleSceneCallBack()) {
        system.AddRuning(MonoTool::Instance().Wait(kHookWait, rest), nullptr);
        return;
    }
    rest();
}

void BackTrigger::ShowOverStr(const Ref<SceneObject>&) {
    SkillSystem& system = SkillSystem::Instance();
    if (!system.IsSkillTest) {
        return;
    }
    const float seconds = farsail::engine::Engine::Get().Time().time - system.BeginTime;
    farsail::engine::Log::Error("结束:" + farsail::Format(seconds, "F2"));
}
