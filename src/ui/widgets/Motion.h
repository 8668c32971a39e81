#pragma once
// Small self-running motion behaviours put on interface elements and scene objects by
// the window templates and scenes: eased bobbing (FlotageUI, Flotage, UpEffect,
// FingerAni), ping-pong slides (PotMoveH, PotMoveV), an orbit (PotMoveO), a pulse
// (ScanChange), a spin (RotateTool), a tilt toward the main camera (SomeOneLookAtCamera)
// and a keyboard-driven jumping figure (Jump). Each works on its own object every frame
// from its creation; steps are per frame (no frame-time scaling) unless noted. All
// tuning fields are public; the initialisers are the defaults a template may override.
// Main thread only.
#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace farsail::engine::ui {
class RectTransform;
}

// The shared state of the eased oscillators: full speed at the middle of the travel,
// a third of it at the turns (+Range and -Range).
class EasedOscillator : public farsail::engine::Behaviour {
public:
    float Speed = 0.01f;
    float Range = 0.2f;
    bool IsUp = true;
    float MoveDis = 0;
    float CurrtSpeed = 0;

protected:
    // Speed x Range / (2 |MoveDis| + Range).
    float EasedStep() const;
};

// Bobs the element's anchored y, resting eleven frames at each turn.
class FlotageUI : public farsail::engine::Copyable<FlotageUI, EasedOscillator> {
public:
    bool isChange = false;
    int32_t sum = 0;

protected:
    void OnUpdate() override;
    // Moves the axis value by the frame's step (both bobbers share it).
    void StepAxis(float& value);
};

// FlotageUI on the object's local z (a scene object).
class Flotage : public farsail::engine::Copyable<Flotage, FlotageUI> {
protected:
    void OnUpdate() override;
};

// Bobs the anchored y without pauses, around where the element stood when it became active
// (MoveDis starts at that y, so an element placed away from 0 first travels back through it).
class UpEffect : public farsail::engine::Copyable<UpEffect, EasedOscillator> {
public:
    UpEffect() {
        Speed = 0.4f;
        Range = 8;
    }
    float UpSpeed = 1;
    float DownSpeed = 1;
    float oldX = 0;
    float oldY = 0;

protected:
    void OnEnable() override;
    void OnUpdate() override;
};

// The guide finger: slides diagonally and pulses its scale, without pauses.
class FingerAni : public farsail::engine::Copyable<FingerAni, EasedOscillator> {
public:
    FingerAni() {
        Speed = 0.4f;
        Range = 8;
    }
    float scanSpeed = 0.01f;
    float scanRange = 1.2f;
    float CurrtScan = 0;

protected:
    void OnUpdate() override;
};

// Slides the anchored x between -200 and 200; a frame past a bound only turns.
class PotMoveH : public farsail::engine::Copyable<PotMoveH> {
public:
    float speed = 1;
    bool isAdd = true;
    float x = 0;

protected:
    void OnUpdate() override;
};

// Slides the anchored y between -16 and 256; a frame past a bound only turns.
class PotMoveV : public farsail::engine::Copyable<PotMoveV> {
public:
    float speed = 1;
    bool isAdd = true;
    float y = 0;

protected:
    void OnUpdate() override;
};

// Circles the anchored position around the origin at radius r, speed radians per second.
class PotMoveO : public farsail::engine::Copyable<PotMoveO> {
public:
    float r = 0;
    float w = 0;
    float speed = 0;
    float x = 0;
    float y = 0;

protected:
    void OnCreate() override { w = 0; }
    void OnUpdate() override;
};

// Pulses the scale between about 0.9 and 1, easing toward 0.8 and 1.1.
class ScanChange : public farsail::engine::Copyable<ScanChange> {
public:
    float Scan = 1;
    bool IsUp = false;
    float ChangeSpeed = 0.05f;
    float speed = 0;

protected:
    void OnUpdate() override;
};

// Turns by (x, y, z) degrees about its own axes every frame.
class RotateTool : public farsail::engine::Copyable<RotateTool> {
public:
    float x = 0;
    float y = 110;
    float z = 20;

protected:
    void OnUpdate() override;
};

// Tilts about its x axis so that its up direction points at the main camera (8 units
// beyond it in z); the angles about y and z are zeroed. Nothing happens without a camera.
class SomeOneLookAtCamera : public farsail::engine::Copyable<SomeOneLookAtCamera> {
protected:
    void OnUpdate() override;
};

// A figure (the first child) that jumps on Space along a damped arc while spinning and
// drifting sideways; Q holds it at the origin.
class Jump : public farsail::engine::Copyable<Jump> {
public:
    float g = -9.8f;
    float jumpV = 400;
    bool isJumping = false;
    float oldx = 0;
    float speed = 0;
    farsail::engine::Vec2 oldPos;
    farsail::engine::Ref<farsail::engine::SceneObject> target;  // the figure (first child)

    // Puts the figure back where it stood at the start. A drop has no animation of its own.
    void Drop();

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    farsail::engine::Routine BeginJump();
    farsail::engine::ui::RectTransform* Target() const;
};
