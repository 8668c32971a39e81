/*
 * Small per-frame movers that drive their own node: a horizontal wrap-around drift, a constant
 * spin and a vertical back-and-forth. Only the last scales its step by frame time.
 */
#include "scene/SceneMovers.h"

#include "platform/engine/Engine.h"

using farsail::engine::Transform;
using farsail::engine::Vec3;

void AIRandMove::OnUpdate() {
    Transform& t = Owner()->GetTransform();
    t.Translate(Vec3{vel_x, vel_y, 0});
    const Vec3 p = t.LocalPosition();
    if (p.x < minPos_x) {
        // Re-enters at maxPos_x with y kept and local z reset to 0.
        t.SetLocalPosition(Vec3{maxPos_x, p.y, 0});
    }
}

void Around::OnUpdate() {
    Owner()->GetTransform().Rotate(speed);
}

void MoveLoop::OnUpdate() {
    Transform& t = Owner()->GetTransform();
    const float step = speed * farsail::engine::Engine::Get().Time().deltaTime;
    if (moving) {
        t.Translate(Vec3{0, step, 0});
        // May overshoot endDir by part of a step; the descent starts next frame.
        if (t.LocalPosition().y >= endDir) {
            moving = false;
        }
    } else {
        t.Translate(Vec3{0, -step, 0});
        if (t.LocalPosition().y <= beginDir) {
            moving = true;
        }
    }
}
