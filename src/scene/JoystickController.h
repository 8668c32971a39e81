#pragma once
// The two on-screen joysticks of the world scene. JoystickController turns a drag
// anywhere on its screen area into the player's drive (SceneMove::Move); the base
// jumps under the pointer when the drag begins and the knob stays within joyRadius.
// JoystickController5300 slides the world sideways instead, at most 50 units either
// way from SceneMainData::oldworldCurrentPos5300. Both poll the primary pointer in
// their per-frame step. Template: the base is the object's first child; in the world
// joystick the light is the base's child 0 and the knob its child 1, in the slider the
// knob is child 0. Main thread only.
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace farsail::engine::ui {
class RectTransform;
class PointerEventData;
}  // namespace farsail::engine::ui

// The press state both joysticks keep.
class JoystickPress {
public:
    // A drag runs.
    bool isBeginDrag = false;
    // The pointer is down; setting it false also ends the drag.
    bool isCickDown() const { return _isClickDown; }
    void isCickDown(bool value) {
        _isClickDown = value;
        if (!value) {
            isBeginDrag = false;
        }
    }

private:
    bool _isClickDown = false;
};

class JoystickController : public farsail::engine::Behaviour, public JoystickPress {
public:
    using Vec2 = farsail::engine::Vec2;
    using Rect = farsail::engine::Ref<farsail::engine::ui::RectTransform>;

    // The live joystick (the last one started), or null.
    static JoystickController* Instance() { return s_instance.Get(); }

    float joyRadius = 0;
    Rect joyCenter, joyRange, joyLight;
    float gravitySensitivity = 0.3f;
    Vec2 joyRangeBeginPos, joyCenterBeginPos;
    Vec2 oldPos;
    farsail::engine::RoutineHandle WaitIE, WaitFollowIE;

    void OnBeginDrag();
    void OnDrag();
    void OnEndDrag();
    // Logs the press; changes nothing.
    void OnPointerDown(const farsail::engine::ui::PointerEventData& eventData);

protected:
    void OnCreate() override { s_instance = this; }
    void OnStart() override;
    void OnUpdate() override;

private:
    static inline farsail::engine::Ref<JoystickController> s_instance;
};

class JoystickController5300 : public farsail::engine::Behaviour, public JoystickPress {
public:
    using Vec2 = farsail::engine::Vec2;
    using Rect = farsail::engine::Ref<farsail::engine::ui::RectTransform>;

    static JoystickController5300* Instance() { return s_instance.Get(); }

    float joyRadius = 0;
    Rect joyCenter, joyRange;
    float gravitySensitivity = 0.3f;
    Vec2 joyRangeBeginPos, joyCenterBeginPos;
    farsail::engine::Ref<farsail::engine::SceneObject> world;
    Vec2 oldPos;

    void OnBeginDrag();
    void OnDrag();
    void OnEndDrag();
    // Slides the world; refused in a direction once the offset has reached 50 that way.
    void WorldMove(Vec2 pos);

protected:
    void OnCreate() override { s_instance = this; }
    void OnStart() override;
    void OnUpdate() override;

private:
    static inline farsail::engine::Ref<JoystickController5300> s_instance;
};
