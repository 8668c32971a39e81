/*
 * Drives small per-frame motions that need no outside caller: each OnUpdate advances its own state
 * and writes the result to the anchored position, scale or rotation of its object. The oscillators
 * share one easing formula and keep their place in MoveDis, which is stepped by the same amount as
 * the element, so the two must change together. The slides re-read the element's position each
 * frame, while the orbit and the pulse write absolute values from their own state. The jumping
 * figure is different: its update only reads keys, and a routine carries each jump from take-off
 * to landing.
 */
#include "ui/widgets/Motion.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"

using farsail::engine::Engine;
using farsail::engine::Quat;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::RectTransform;

namespace {

// The behaviour's own rectangle, or null on a plain object.
RectTransform* OwnRect(const farsail::engine::Behaviour& b) {
    return RectTransform::Of(b.Owner());
}

void AddAnchored(const farsail::engine::Behaviour& b, Vec2 delta) {
    if (RectTransform* rt = OwnRect(b)) {
        Vec2 p = rt->AnchoredPosition();
        rt->SetAnchoredPosition({p.x + delta.x, p.y + delta.y});
    }
}

}  // namespace

// ================================================================ [eased oscillators]

float EasedOscillator::EasedStep() const {
    // With Speed 0.4 and Range 8 the step is 0.4 at MoveDis 0 and 0.4 * 8 / 24, about 0.13, at
    // either turn. Range has to be above zero, or the middle of the travel divides by zero.
    return Speed * Range / (2 * std::fabs(MoveDis) + Range);
}

void FlotageUI::StepAxis(float& value) {
    if (isChange) {
        // sum runs from 1 to 11. The eleventh frame clears isChange but still returns below, so
        // motion resumes on the frame after it.
        ++sum;
        if (sum > 10) {
            isChange = false;
            sum = 0;
        }
        return;
    }
    CurrtSpeed = EasedStep();
    if (IsUp) {
        MoveDis += CurrtSpeed;
        value += CurrtSpeed;
        // The turn may lie up to one step beyond Range; MoveDis is not cut back, because value has
        // already moved by the same amount.
        if (MoveDis >= Range) {
            IsUp = false;
            sum = 0;
            isChange = true;
        }
    } else {
        value -= CurrtSpeed;
        MoveDis -= CurrtSpeed;
        if (MoveDis <= -Range) {
            IsUp = true;
            sum = 0;
            isChange = true;
        }
    }
}

void FlotageUI::OnUpdate() {
    RectTransform* rt = OwnRect(*this);
    if (rt == nullptr) {
        return;
    }
    Vec2 p = rt->AnchoredPosition();
    StepAxis(p.y);
    rt->SetAnchoredPosition(p);
}

void Flotage::OnUpdate() {
    farsail::engine::Transform& t = Owner()->GetTransform();
    Vec3 p = t.LocalPosition();
    StepAxis(p.z);
    t.SetLocalPosition(p);
}

// Seeding MoveDis with the anchored y makes the travel run between -Range and Range around y 0.
// Enabled at y 50 with Range 8, the element takes one step up, turns, and then sinks toward -8, at
// first by only about 0.03 a frame, since the easing divides by the distance.
void UpEffect::OnEnable() {
    if (RectTransform* rt = OwnRect(*this)) {
        Vec2 p = rt->AnchoredPosition();
        oldX = p.x;
        oldY = p.y;
        MoveDis = p.y;
    }
}

void UpEffect::OnUpdate() {
    CurrtSpeed = EasedStep();
    if (IsUp) {
        float step = CurrtSpeed * UpSpeed;
        MoveDis += step;
        AddAnchored(*this, {0, step});
        if (MoveDis >= Range) {
            IsUp = false;
        }
    } else {
        float step = CurrtSpeed * DownSpeed;
        MoveDis -= step;
        AddAnchored(*this, {0, -step});
        if (MoveDis <= -Range) {
            IsUp = true;
        }
    }
}

void FingerAni::OnUpdate() {
    CurrtSpeed = EasedStep();
    // The scale step eases on the same MoveDis but with its own range: 0.01 in the middle, and
    // 0.012 / 17.2, about 0.0007, at a distance of 8.
    CurrtScan = scanSpeed * scanRange / (scanRange + 2 * std::fabs(MoveDis));
    farsail::engine::Transform& t = Owner()->GetTransform();
    Vec3 s = t.LocalScale();
    if (IsUp) {
        // The IsUp leg goes up and to the left while shrinking; the other leg reverses all three.
        AddAnchored(*this, {-CurrtSpeed, CurrtSpeed});
        t.SetLocalScale({s.x - CurrtScan, s.y - CurrtScan, s.z - CurrtScan});
        MoveDis += CurrtSpeed;
        if (MoveDis >= Range) {
            IsUp = false;
        }
    } else {
        AddAnchored(*this, {CurrtSpeed, -CurrtSpeed});
        t.SetLocalScale({s.x + CurrtScan, s.y + CurrtScan, s.z + CurrtScan});
        MoveDis -= CurrtSpeed;
        if (MoveDis <= -Range) {
            IsUp = true;
        }
    }
}

// ================================================================ [slides, orbit, pulse, spin]

namespace {

// One ping-pong step of value between lo and hi; a frame past a bound only turns.
void PingPong(float& value, bool& isAdd, float speed, float lo, float hi) {
    // With speed 1 and hi 200, a value of 200 still steps to 201, the next frame only flips isAdd,
    // and the one after returns to 200.
    if (isAdd) {
        if (value <= hi) {
            value += speed;
        } else {
            isAdd = false;
        }
    } else {
        if (value >= lo) {
            value -= speed;
        } else {
            isAdd = true;
        }
    }
}

}  // namespace

void PotMoveH::OnUpdate() {
    RectTransform* rt = OwnRect(*this);
    if (rt == nullptr) {
        return;
    }
    Vec2 p = rt->AnchoredPosition();
    x = p.x;
    PingPong(x, isAdd, speed, -200, 200);
    rt->SetAnchoredPosition({x, p.y});
}

void PotMoveV::OnUpdate() {
    RectTransform* rt = OwnRect(*this);
    if (rt == nullptr) {
        return;
    }
    Vec2 p = rt->AnchoredPosition();
    y = p.y;
    PingPong(y, isAdd, speed, -16, 256);
    rt->SetAnchoredPosition({p.x, y});
}

void PotMoveO::OnUpdate() {
    // w is an angle in radians and grows with frame time, so the orbit takes equally long at any
    // frame rate.
    w += speed * Engine::Get().Time().deltaTime;
    x = std::cos(w) * r;
    y = std::sin(w) * r;
    if (RectTransform* rt = OwnRect(*this)) {
        rt->SetAnchoredPosition({x, y});
    }
}

void ScanChange::OnUpdate() {
    if (IsUp) {
        // The step aims 0.1 past the turning point, so it never fades to nothing before the turn:
        // it is 0.2 * 0.05 = 0.01 at 0.9 and still 0.005 near 1.
        speed = (1.1f - Scan) * ChangeSpeed;
        Scan += speed;
        if (Scan >= 1) {
            IsUp = false;
        }
    } else {
        speed = (Scan - 0.8f) * ChangeSpeed;
        Scan -= speed;
        if (Scan <= 0.9f) {
            IsUp = true;
        }
    }
    Owner()->GetTransform().SetLocalScale({Scan, Scan, Scan});
}

void RotateTool::OnUpdate() {
    Owner()->GetTransform().Rotate({x, y, z}, true);
}

void SomeOneLookAtCamera::OnUpdate() {
    farsail::engine::ui::Camera* camera = farsail::engine::ui::Camera::Main();
    if (camera == nullptr) {
        return;
    }
    farsail::engine::Transform& t = Owner()->GetTransform();
    Vec3 cam = camera->Owner()->GetTransform().Position();
    Vec3 own = t.Position();
    float dy = cam.y - own.y;
    float dz = cam.z - own.z + 8;
    if (dy == 0 && dz == 0) {
        return;  // no direction to point at
    }
    // The up axis turned within the y-z plane is a turn about x alone.
    float degrees = std::atan2(dz, dy) * 57.29578f;
    t.SetRotation(Quat::AngleAxis(degrees, Vec3{1, 0, 0}));
    // The rotation above is set in world space, so under a turned parent the local angles may gain
    // y and z parts; this keeps only the tilt.
    t.SetLocalEulerAngles({t.LocalEulerAngles().x, 0, 0});
}

// ================================================================ [jumping figure]

RectTransform* Jump::Target() const {
    return target ? RectTransform::Of(target.Get()) : nullptr;
}

void Jump::OnStart() {
    farsail::engine::Transform& own = Owner()->GetTransform();
    // Without a child target stays empty, and the other methods then do nothing to the figure.
    if (own.ChildCount() == 0) {
        return;
    }
    target = &own.Child(0)->Owner();
    if (RectTransform* rt = Target()) {
        oldPos = rt->AnchoredPosition();
    }
}

void Jump::OnUpdate() {
    // isJumping keeps a second routine from driving the same figure during a jump.
    if (farsail::engine::ui::input::GetKeyDown("space") && !isJumping) {
        StartRoutine(BeginJump(), "BeginJump");
    }
    if (farsail::engine::ui::input::GetKey("q")) {
        oldx = 0;
        if (RectTransform* rt = Target()) {
            rt->SetAnchoredPosition({0, 0});
        }
    }
}

void Jump::Drop() {
    if (RectTransform* rt = Target()) {
        rt->SetAnchoredPosition(oldPos);
    }
}

farsail::engine::Routine Jump::BeginJump() {
    isJumping = true;
    const float start = Engine::Get().Time().time;
    float t = 0;
    float angle = 0;
    // This gives one full turn over an undamped flight of 2 * jumpV / |g|. With 400 and -9.8 that
    // is about 81.6 seconds and a spin of about -4.4 degrees a second, negative because g is.
    float spin = 360 / (2 * jumpV / g);
    float side = 3;
    float gravity = g;
    for (;;) {
        RectTransform* rt = Target();
        if (rt == nullptr) {
            isJumping = false;
            co_return;
        }
        // The drift shrinks every frame, so one jump moves the figure sideways by less than 185
        // units in total. oldx outlives the routine, and the next jump goes on from there.
        side *= 0.984f;
        oldx += side;
        if (oldx > 837) {
            oldx = -20;
        }
        if (speed > 0) {
            gravity *= 0.986f;
            spin *= 0.986f;
        }
        // t still holds the previous frame's value here, so the first pass gives exactly jumpV.
        speed = jumpV + gravity * t;
        t = Engine::Get().Time().time - start;
        angle += spin * Engine::Get().Time().deltaTime;
        target->GetTransform().SetLocalRotation(angle > -360 ? Quat::Euler(0, 0, angle) : Quat::Identity());
        // The speed test is needed because the figure also starts near the ground; only a falling
        // figure can land. The height tested is the one written a frame earlier.
        if (rt->AnchoredPosition().y <= 10 && speed < 0) {
            isJumping = false;
            rt->SetAnchoredPosition({rt->AnchoredPosition().x, 0});
            co_return;
        }
        rt->SetAnchoredPosition({oldx, jumpV * t + 0.5f * gravity * t * t});
        co_await farsail::engine::NextFrame{};
    }
}
