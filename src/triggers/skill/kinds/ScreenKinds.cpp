#include "triggers/skill/kinds/ScreenKinds.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "triggers/curve/CurveData.h"
#include "triggers/skill/SkillCore.h"
#include "triggers/skill/SkillSystem.h"
#include "util/MonoTool.h"

using farsail::engine::Engine;
using farsail::engine::SceneObject;
using farsail::engine::Vec3;

namespace {

std::shared_ptr<TriggerTen> FloatParam(const char* caption, float value) {
    return std::make_shared<TriggerTen>(caption, "float", false, value, "");
}

std::shared_ptr<TriggerTen> BoolParam(const char* caption, bool value) {
    return std::make_shared<TriggerTen>(caption, "bool", value, 0.0f, "");
}

std::shared_ptr<TriggerTen> CurveParam(const char* type = "curve") {
    return std::make_shared<TriggerTen>("曲线", type, false, 0.0f, "");
}

}  // namespace

// ------------------------------------------------------------------ 相机震动

CameraShakeTrigger::CameraShakeTrigger() {
    valuesDefault["playTime"] = FloatParam("持续时间", 0);
    valuesDefault["rang"] = FloatParam("震动X", 0);
    valuesDefault["rangY"] = FloatParam("震动Y", 0);
    valuesDefault["isResetPos"] = BoolParam("是否还原位置", true);
}

void CameraShakeTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
    if (const TriggerTen* p = Param(values, "playTime")) {
        playTime = p->floatValue;
    }
    if (const TriggerTen* p = Param(values, "rang")) {
        rang = p->floatValue;
    }
    if (const TriggerTen* p = Param(values, "rangY")) {
        rangY = p->floatValue;
    }
    if (const TriggerTen* p = Param(values, "isResetPos")) {
        isResetPos = p->boolValue;
    }
}

void CameraShakeTrigger::Execute(const std::shared_ptr<SkillCore>&, const std::shared_ptr<TriggerRuningData>&,
                                 Callback callback) {
    SkillSystem& system = SkillSystem::Instance();
    Ptr self = shared_from_this();
    SceneObject* world = system.World.Get();
    if (world == nullptr) {
        // Without a world there is nothing to shake; the cast goes on.
        if (callback) {
            callback(self, false);
        }
        return;
    }
    struct Run {
        Vec3 oldWorldPos;
        Vec3 offset;
    };
    auto run = std::make_shared<Run>();
    run->oldWorldPos = world->GetTransform().LocalPosition();
    const float rangX = rang;
    const float rangYValue = rangY;
    const bool reset = isResetPos;
    auto step = [run, rangX, rangYValue, reset]() {
        SceneObject* target = SkillSystem::Instance().World.Get();
        if (target == nullptr) {
            return;
        }
        farsail::engine::RandomSource& random = Engine::Get().Random();
        const float dx = random.Range(-rangX, rangX);
        const float dy = random.Range(-rangYValue, rangYValue);
        if (!reset) {
            run->oldWorldPos = target->GetTransform().LocalPosition() - run->offset;
            run->offset = Vec3(dx, dy, 0);
            target->GetTransform().SetLocalPosition(run->oldWorldPos + run->offset);
        } else {
            target->GetTransform().SetLocalPosition(run->oldWorldPos + Vec3(dx, dy, 0));
        }
    };
    auto over = [run, reset, self, callback]() {
        if (reset) {
            if (SceneObject* target = SkillSystem::Instance().World.Get()) {
                target->GetTransform().SetLocalPosition(run->oldWorldPos);
            }
        }
        if (callback) {
            callback(self, false);
        }
    };
    // The first frame already ends a run of playTime 0, before Execute returns.
    farsail::engine::RoutineHandle co = MonoTool::Instance().StartRoutine(playTime, step, over);
    system.AddRuning(co, nullptr);
}

// ------------------------------------------------------------------ 时间变化

TimeChangeTrigger::TimeChangeTrigger() { valuesDefault["curveData"] = CurveParam(); }

void TimeChangeTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
}

void TimeChangeTrigger::Execute(const std::shared_ptr<SkillCore>& skillCore,
                                const std::shared_ptr<TriggerRuningData>&, Callback callback) {
    ExcuteCurvePos(skillCore, 0.02f, std::move(callback));
}

void TimeChangeTrigger::ExcuteCurvePos(const std::shared_ptr<SkillCore>& core, float delTime, Callback callback) {
    SkillSystem& system = SkillSystem::Instance();
    Ptr self = shared_from_this();
    std::shared_ptr<CurveData> curve = curveData();
    const float oldSpeed = system.PlaySpeed();
    std::weak_ptr<SkillCore> weakCore = core;
    auto casterExists = [weakCore]() {
        std::shared_ptr<SkillCore> cast = weakCore.lock();
        return cast && cast->Our().Get() != nullptr;
    };
    if (!curve) {
        if (callback) {
            callback(self, false);
        }
        return;
    }
    farsail::engine::RoutineHandle co = curve->ExcuteCurveTimeMove(
        delTime,
        [casterExists](float x, float, float) {
            if (casterExists()) {
                // A speed of 0 would freeze every scaled routine of the battle.
                SkillSystem::Instance().PlaySpeed(std::max(x, CurveData::kMinTimeScale));
            }
        },
        [casterExists, oldSpeed, self, callback](bool) {
            if (casterExists()) {
                SkillSystem::Instance().PlaySpeed(oldSpeed);
            }
            if (callback) {
                callback(self, false);
            }
        });
    system.AddRuning(co, nullptr);
}

// ------------------------------------------------------------------ colour kinds

ModifyColorTrigger::ModifyColorTrigger() { valuesDefault["curveData"] = CurveParam(); }

void ModifyColorTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
}

BlackScreenTrigger::BlackScreenTrigger() {
    valuesDefault["useTime"] = FloatParam("持续时间", 0);
    valuesDefault["changeAlpha"] = FloatParam("隐藏点", 0);
    valuesDefault["showAlpha"] = FloatParam("显示点", 0);
    valuesDefault["isAdd"] = BoolParam("变白", false);
    valuesDefault["curveData"] = CurveParam("curveBlack");
}

void BlackScreenTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
    if (const TriggerTen* p = Param(values, "useTime")) {
        useTime = p->floatValue;
    }
    if (const TriggerTen* p = Param(values, "changeAlpha")) {
        changeAlpha = p->floatValue;
    }
    if (const TriggerTen* p = Param(values, "showAlpha")) {
        showAlpha = p->floatValue;
    }
    if (const TriggerTen* p = Param(values, "isAdd")) {
        isAdd = p->boolValue;
    }
}
