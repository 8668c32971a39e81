/*
 * Plays the camera moves and shakes of a story. A move turns the curve tracks into a base and
 * ranges, shifts and tilts the world root and alters the field of view on each curve step, and
 * fades a neighbouring floor when it tilts; a shake displaces the camera's own object instead.
 * Both hold the scene objects as Refs and check them on every step, so a lost camera ends the
 * visible effect but not the run.
 */
#include "triggers/story/CameraTriggers.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/ui/Camera.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "triggers/curve/CurveData.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"

using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::Vec3;
using farsail::engine::ui::Camera;

// ------------------------------------------------------------------ 相机移动

void CameraMoveTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData,
                                Callback callback) {
    ExcuteCurvePos(Score(), 0.02f, runingData, std::move(callback));
}

void CameraMoveTrigger::ReMoveTo() {
    ExcuteCurvePos(Score(), 0.02f, nullptr, nullptr);
}

void CameraMoveTrigger::ExcuteCurvePos(const std::shared_ptr<StoryAndAICore>&, float delTime,
                                       const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) {
    Ref<SceneObject> world = SceneMainData::World;
    OldPosData base;
    if (const SceneObject* w = world.Get()) {
        const farsail::engine::Transform& t = w->GetTransform();
        // The base is the view with the begin offset taken out, and oldY holds the tilt about x,
        // not a height. With a local x of 10, beginPosx 2 and a track range of 5, oldX is 8 and
        // rangeX is 2 - 5 = -3: a curve value of 0 puts the world at 8, a value of 1 at 5.
        base = OldPosData{t.LocalPosition().x - beginPosx,
                          StringTool::ModifyRota(t.LocalEulerAngles().x) - beginPosy, t.LocalPosition().z};
    }
    oldPosData = base;
    // A default set stands in for a missing curve, so the code below can rely on a non-null one.
    std::shared_ptr<CurveData> set = curveData ? curveData : std::make_shared<CurveData>();
    const float rangeX = beginPosx - TrackRange(set->sumCurveX);
    const float rangeY = beginPosy - TrackRange(set->sumCurveY);
    const float rangeZ = beginPosz - TrackRange(set->sumCurveYS);
    const bool isUp = rangeY < 0;
    const bool turns = rangeY != 0;
    // Read once, so that the floor switched on here is the one switched off at the end, even if
    // the current floor changes during the move.
    const int32_t floor = SceneMainData::FloorIndex();
    if (turns) {
        if (SceneMove* drum = SceneMove::Instance()) {
            drum->SetRotaActive(true, floor);
        }
    }
    Ref<Camera> camera = Camera::Main();
    const float f0 = camera.Get() != nullptr ? camera.Get()->fieldOfView : 0.0f;
    const float rangeF = TrackRange(set->sumCurveZ);
    Ptr self = shared_from_this();
    farsail::engine::RoutineHandle co = set->ExcuteCurveMove(
        delTime,
        [world, camera, base, rangeX, rangeY, rangeZ, f0, rangeF, turns, isUp, floor](float x, float y,
                                                                                      float z, float ys) {
            SceneObject* w = world.Get();
            Camera* cam = camera.Get();
            if (w == nullptr || cam == nullptr) {
                return;
            }
            farsail::engine::Transform& t = w->GetTransform();
            t.SetLocalPosition(Vec3(base.oldX + rangeX * x, t.LocalPosition().y, base.oldZ + rangeZ * ys));
            t.SetLocalEulerAngles(Vec3(base.oldY + rangeY * y, 0, 0));
            cam->fieldOfView = f0 + rangeF * z;
            if (!turns) {
                return;
            }
            SceneMove* drum = SceneMove::Instance();
            if (drum == nullptr) {
                return;
            }
            drum->RotaBuilding(floor, false);
            // Driven by the x curve, not by the tilt: x 0.3 gives 0.7 for floor - 1 when isUp, and
            // 0.3 for floor + 1 otherwise. The limits 0.01 and 0.99 keep the fade from reaching
            // either extreme.
            float alpha = isUp ? 1 - x : x;
            if (alpha <= 0) {
                alpha = 0.01f;
            } else if (alpha >= 1) {
                alpha = 0.99f;
            }
            drum->ChangeAlpha(isUp ? floor - 1 : floor + 1, alpha);
        },
        [self, turns, floor, callback](bool) {
            if (turns) {
                if (SceneMove* drum = SceneMove::Instance()) {
                    drum->SetRotaActive(false, floor);
                }
            }
            if (callback) {
                callback(self);
            }
        });
    SceneMainData::AddRuning(co, nullptr);
}

// ------------------------------------------------------------------ 相机震动

void SAICameraShakeTrigger::Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback callback) {
    // Without a camera the routine still runs for playTime and reports.
    Ref<Camera> camera = Camera::Main();
    if (Camera* cam = camera.Get()) {
        oldCameraPoses = cam->Owner()->GetTransform().LocalPosition();
    }
    auto self = std::static_pointer_cast<SAICameraShakeTrigger>(shared_from_this());
    const float strength = rang;
    auto step = [self, camera, strength] {
        if (Camera* cam = camera.Get()) {
            // Each step starts from the stored position, not the current one, so the random
            // offsets do not add up.
            const farsail::engine::Vec2 p = farsail::engine::Engine::Get().Random().InsideUnitCircle();
            cam->Owner()->GetTransform().SetLocalPosition(self->oldCameraPoses +
                                                          Vec3(p.x, p.y, 0) * strength);
        }
    };
    auto over = [self, camera, callback] {
        // The camera goes back where the shake found it.
        if (Camera* cam = camera.Get()) {
            cam->Owner()->GetTransform().SetLocalPosition(self->oldCameraPoses);
        }
        if (callback) {
            callback(self);
        }
    };
    (void)MonoTool::Instance().StartRoutine(playTime, step, over);
}
