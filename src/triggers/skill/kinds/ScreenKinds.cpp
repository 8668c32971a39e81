/*
 * Moves the battle's world root, changes its play speed and declares the parameters of two colour
 * kinds. A constructor fills valuesDefault, Init copies the node's values into members, and
 * Execute starts a routine from a per-frame step and an end function, then registers its handle
 * with SkillSystem::AddRuning. The trigger reports through callback(self, false) when the run
 * ends, or at once when there is nothing to run. The view steps look up SkillSystem::World again
 * each time, since the object can disappear between frames. The static BackCamera and MoveBack
 * take a plain Action instead.
 */
#include "triggers/skill/kinds/ScreenKinds.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/engine/Engine.h"
#include "scene/MoveHelp.h"
#include "triggers/curve/CurveData.h"
#include "triggers/skill/SkillCore.h"
#include "triggers/skill/SkillSystem.h"
#include "triggers/skill/TriggerRuningData.h"
#include "util/MonoTool.h"

using farsail::engine::Engine;
using farsail::engine::SceneObject;
using farsail::engine::Vec3;

namespace {

// The slots are caption, type tag, bool, float and text. Only the one that fits the tag carries a
// value, and Init has to read that same slot.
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

// A key that Param does not find leaves its member as it was, so the member initialisers act as a
// second set of defaults.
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

// Displaces the world by a fresh random offset each step, up to rang sideways and rangY vertically
// in either direction. With isResetPos the offsets are taken from the position at the start, and
// the end puts that position back. Without it, each step first removes its own previous offset, so
// movement made by others in the meantime is kept.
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
    // Shared by the step and the end function, so it lives as long as the routine holds them.
    // offset has to start at zero, or the first step would subtract a shift that was never
    // applied.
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
        // With the world at x 5, a first dx of 2 puts it at 7 and stores 2. Next frame 7 - 2 gives
        // 5 again, and a dx of -1 puts it at 4. Had something moved the world by 3 in between, 10
        // - 2 would give 8 and keep that move.
        if (!reset) {
            run->oldWorldPos = target->GetTransform().LocalPosition() - run->offset;
            run->offset = Vec3(dx, dy, 0);
            target->GetTransform().SetLocalPosition(run->oldWorldPos + run->offset);
        } else {
            target->GetTransform().SetLocalPosition(run->oldWorldPos + Vec3(dx, dy, 0));
        }
    };
    // Reports even when the world is gone by now, so that the cast is not held up.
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

// ------------------------------------------------------------------ 相机移动

namespace {

// The pan's own option table; other texts leave `end` as it is.
const farsail::OrderedMap<std::string, int32_t>& CameraEnds() {
    static const farsail::OrderedMap<std::string, int32_t> table = {
        {"出手方", 0},    {"受击方", 1},   {"受击方上", 9},   {"受击方中", 10},
        {"受击方下", 11}, {"战场中心", 2}, {"多目标中心", 3}, {"敌方中心", 5}};
    return table;
}

}  // namespace

SkillCameraMoveTrigger::SkillCameraMoveTrigger() {
    auto options = std::make_shared<std::vector<std::string>>();
    for (const auto& [name, type] : CameraEnds()) {
        options->push_back(name);
    }
    valuesDefault["end"] = std::make_shared<TriggerTen>("结束方位", "enmu", options, "出手方");
    valuesDefault["curveData"] = CurveParam();
}

// A text missing from the table keeps `end` at its current value; for a fresh trigger that is 0,
// the same as "出手方".
void SkillCameraMoveTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
    if (const TriggerTen* p = Param(values, "end")) {
        auto found = CameraEnds().find(p->Text());
        if (found != CameraEnds().end()) {
            end = found->second;
        }
    }
}

void SkillCameraMoveTrigger::Execute(const std::shared_ptr<SkillCore>& skillCore,
                                     const std::shared_ptr<TriggerRuningData>& runingData,
                                     Callback callback) {
    ExcuteCurvePos(skillCore, 0.02f, runingData, std::move(callback));
}

// Shifts the world against the direction of the chosen point and scales it by the z curve. Only
// the first point from GetNewPos is used.
void SkillCameraMoveTrigger::ExcuteCurvePos(const std::shared_ptr<SkillCore>& core, float delTime,
                                            const std::shared_ptr<TriggerRuningData>& runingData,
                                            Callback callback) {
    SkillSystem& system = SkillSystem::Instance();
    Ptr self = shared_from_this();
    auto report = [self, callback]() {
        if (callback) {
            callback(self, false);
        }
    };
    SceneObject* world = system.World.Get();
    std::shared_ptr<CurveData> curve = curveData();
    std::vector<Vec3> points;
    // points is filled only with a core present, so the empty check below also covers the later
    // core->IsHeroOrEnemy() calls.
    if (runingData && core) {
        points = runingData->GetNewPos(end, core->IsHeroOrEnemy());
    }
    if (world == nullptr || !curve || points.empty()) {
        // Nothing to pan or nowhere to pan to: the cast goes on.
        report();
        return;
    }
    // The target becomes the point's distance from MiddlePos plus the world's home: point 6,
    // middle 2 and home 1 give a centre of 1 and a target of 5.
    const Vec3 centre = system.MiddlePos - Vec3(system.WorldOldPos.x, system.WorldOldPos.y, 0);
    const Vec3 worldPos = world->GetTransform().Position();
    const Vec3 target = points.front() - centre;
    const Vec3 offset(curve->sumCurveX->Range(), curve->sumCurveY->Range(), 0);
    // The curve's x range is mirrored for the other side, its y range is not. With target x 4,
    // range 2 and the world at 0, dx is (4 + 2) / 2 = 3 when IsHeroOrEnemy() is true and (4 - 2) /
    // 2 = 1 otherwise; a curve x of 1 then puts the world at -3 or -1.
    const float dx = ((core->IsHeroOrEnemy() ? (target + offset).x : (target - offset).x) - worldPos.x) / 2;
    const float dy = ((target + offset).y - worldPos.y) / 2;
    farsail::engine::RoutineHandle co = curve->ExcuteCurveMove(
        delTime,
        [worldPos, dx, dy](float x, float y, float z, float) {
            if (SceneObject* w = SkillSystem::Instance().World.Get()) {
                w->GetTransform().SetPosition(Vec3(worldPos.x - dx * x, worldPos.y - dy * y, 0));
                w->GetTransform().SetLocalScale(Vec3(z, z, z));
            }
        },
        [report](bool) { report(); });
    system.AddRuning(co, nullptr);
}

void SkillCameraMoveTrigger::BackCamera(float backTime, Action callback) {
    std::shared_ptr<CurveData> set = CurveData::ReadToFile("cameraDefault");
    SkillSystem& system = SkillSystem::Instance();
    SceneObject* world = system.World.Get();
    if (world == nullptr) {
        return;
    }
    const Vec3 home(system.WorldOldPos.x, system.WorldOldPos.y, 0);
    const Vec3 pos = world->GetTransform().Position();
    // The curve value is the share of the way still left. With home x 0 and the world at 3, dx is
    // -3: a curve x of 1 gives 0 - (-3) * 1 = 3, the start, and a curve x of 0 gives home.
    const float dx = system.WorldOldPos.x - pos.x;
    const float dy = system.WorldOldPos.y - pos.y;
    const float dz = world->GetTransform().LocalScale().x - 1;
    auto reference = std::make_shared<std::optional<float>>();
    farsail::engine::RoutineHandle co = set->ExcuteCurveMoveBack(
        0.02f / backTime,
        [home, dx, dy, dz, reference](float x, float y, float z, float) {
            SceneObject* w = SkillSystem::Instance().World.Get();
            if (w == nullptr) {
                return;
            }
            w->GetTransform().SetPosition(home - Vec3(dx * x, dy * y, 0));
            const float zz = z - 1;
            // The first sample whose z is not 0 becomes the reference that later ones are measured
            // against. With a scale of 1.5 (dz 0.5) and a first z of 1.2, m is 0.2 and k starts at
            // 1.5; z 1.1 gives 1.25 and z 1 gives 1. A first z of exactly 1 stores 0 and leaves
            // the zoom untouched for the whole run.
            if (!reference->has_value() && zz != -1) {
                *reference = zz;
            }
            const float m = reference->value_or(0);
            if (m == 0) {
                // No reference to measure the zoom against: it stays as it is.
                return;
            }
            const float k = 1 + (zz / m) * dz;
            w->GetTransform().SetLocalScale(Vec3(k, k, k));
        },
        [callback](bool) {
            if (callback) {
                callback();
            }
        });
    system.AddRuning(co, nullptr);
}

// What is used after a suspension is either kept in the coroutine or read again from the world,
// which may be gone by the next frame; in that case the routine ends without calling back.
farsail::engine::Routine SkillCameraMoveTrigger::MoveBack(Action callback) {
    using farsail::engine::Vec2;
    SkillSystem& system = SkillSystem::Instance();
    farsail::engine::Ref<SceneObject> world = system.World;
    const Vec2 home = system.WorldOldPos;
    SceneObject* start = world.Get();
    const Vec3 from = start != nullptr ? start->GetTransform().Position() : Vec3();
    const MoveHelp arrival(Vec2(from.x, from.y), home);
    for (;;) {
        SceneObject* w = world.Get();
        if (w == nullptr) {
            co_return;
        }
        const Vec3 p = w->GetTransform().Position();
        const float ax = home.x - p.x;
        const float ay = home.y - p.y;
        const float distance = std::sqrt(ax * ax + ay * ay);
        // A fraction of the remaining way: at distance 0.05 it is 0.2, a move of 0.01. From 0.01
        // downwards it is 1, which lands on home and also avoids dividing by 0.
        const float step = distance > 0.01f ? 0.01f / distance : 1.0f;
        const Vec2 next(p.x + ax * step, p.y + ay * step);
        w->GetTransform().SetPosition(Vec3(next.x, next.y, 0));
        if (arrival.CheckIsGoToTarget(next)) {
            w->GetTransform().SetPosition(Vec3(home.x, home.y, 0));
            if (callback) {
                callback();
            }
            co_return;
        }
        co_await farsail::engine::NextFrame{};
    }
}

// ------------------------------------------------------------------ 时间变化

TimeChangeTrigger::TimeChangeTrigger() {
    valuesDefault["curveData"] = CurveParam();
}

void TimeChangeTrigger::Init(TriggerValues& values) {
    MergeDefaults(values);
    ReadStartTime(values);
}

void TimeChangeTrigger::Execute(const std::shared_ptr<SkillCore>& skillCore,
                                const std::shared_ptr<TriggerRuningData>&, Callback callback) {
    ExcuteCurvePos(skillCore, 0.02f, std::move(callback));
}

void TimeChangeTrigger::ExcuteCurvePos(const std::shared_ptr<SkillCore>& core, float delTime,
                                       Callback callback) {
    SkillSystem& system = SkillSystem::Instance();
    Ptr self = shared_from_this();
    std::shared_ptr<CurveData> curve = curveData();
    // Read before the routine starts, because its steps overwrite the speed.
    const float oldSpeed = system.PlaySpeed();
    // Weak, so the running curve does not keep the cast alive. A cast that is gone counts as
    // having no caster, and the speed is then left alone.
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

ModifyColorTrigger::ModifyColorTrigger() {
    valuesDefault["curveData"] = CurveParam();
}

// Takes only the start time; the curve entry is declared for the node but not read here.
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
