#pragma once
// Self-running scene components placed in the scenes (their values come with the
// scenes): a scroller that wraps round (AIRandMove), a spinner (Around), a bobber
// (MoveLoop) and an empty marker (ArrowCtr). Each runs every frame while its object is
// active. Main thread only.
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

// Moves its object by (vel_x, vel_y, 0) in its own axes every frame (per frame, not
// scaled by time); once its local x is below minPos_x it is put at (maxPos_x, y, 0).
class AIRandMove : public farsail::engine::Copyable<AIRandMove> {
public:
    float vel_x = 0, vel_y = 0;
    float vel_z = 0;  // not used
    float maxPos_x = 500;
    float maxPos_y = 300;  // not used
    float minPos_x = -500;
    float minPos_y = -300;  // not used

protected:
    void OnUpdate() override;
};

// Turns its object by `speed` (degrees about its own axes) every frame.
class Around : public farsail::engine::Copyable<Around> {
public:
    farsail::engine::Vec3 speed{0, 0, 2};

protected:
    void OnUpdate() override;
};

// Bobs its object up and down in its own axes at `speed` units a second: up while
// `moving` until the local y reaches endDir, then down until it reaches beginDir.
class MoveLoop : public farsail::engine::Copyable<MoveLoop> {
public:
    float speed = 0.2f;
    bool moving = true;
    float beginDir = 0;
    float endDir = 5;

protected:
    void OnUpdate() override;
};

// A marker the scenes place; no behaviour of its own.
class ArrowCtr : public farsail::engine::Copyable<ArrowCtr> {};
