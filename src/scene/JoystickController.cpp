/*
 * Polls the primary pointer once per frame and turns a drag into movement: the first controller
 * drives the player, the second slides the world sideways. OnStart has to find the base and knob
 * first, since OnDrag does nothing without them. A press stores its position in oldPos, a drag
 * begins once the pointer is more than 1 away from it, and from then on OnDrag places the knob and
 * passes its offset on. Release clears the press state and then ends the drag. Both controllers
 * use the same helpers and share static state in SceneMainData, including the camera that locates
 * the pointer.
 */
#include "scene/JoystickController.h"

#include <cmath>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "ui/EventTriggerListener.h"
#include "util/GameTools.h"
#include "util/MathTool.h"

using farsail::engine::Log;
using farsail::engine::Quat;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::ui::RectTransform;
namespace input = farsail::engine::ui::input;
using Vec2 = farsail::engine::Vec2;
using Vec3 = farsail::engine::Vec3;

namespace {

// The pointer in the base's own space, through the interface camera.
Vec2 PointerInBase(const RectTransform& base) {
    std::optional<Vec2> p = farsail::engine::ui::rect_util::ScreenPointToLocalPointInRectangle(
        base, input::MousePosition(), SceneMainData::UICamera.Get());
    // A failed projection counts as (0, 0), the origin of the base's own space, so callers need no
    // failure path.
    return p.value_or(Vec2{});
}

RectTransform* RectChild(Transform* parent, int index) {
    if (parent == nullptr || index >= parent->ChildCount()) {
        return nullptr;
    }
    return RectTransform::Of(parent->Child(index));
}

// Places the knob at the pointer, kept on the circle of the radius.
void PlaceKnob(RectTransform& base, RectTransform& knob, Vec2 centre, float radius) {
    const Vec2 p = PointerInBase(base);
    const Vec2 d = p - centre;
    // Beyond the radius the direction is kept and the length is cut. With centre (0, 0) and radius
    // 50, a pointer at (60, 80) has length 100 and direction (0.6, 0.8), which puts the knob at
    // (30, 40).
    knob.SetAnchoredPosition(d.Magnitude() <= radius ? p : d.Normalized() * radius);
}

// Switches only the base's own object. That is a child of the joystick's object, so the joystick
// still gets its updates while the base is hidden.
void ShowBase(RectTransform* base, bool shown) {
    if (base != nullptr) {
        base->Owner()->SetActive(shown);
    }
}

// The start of a drag: the base jumps under the pointer and shows, the knob at its centre.
bool BeginDrag(RectTransform* base, RectTransform* knob, Vec2& rangeBegin, Vec2& centreBegin) {
    if (base == nullptr) {
        return false;
    }
    const Vec2 p = PointerInBase(*base);
    base->SetAnchoredPosition(p);
    rangeBegin = p;
    if (knob != nullptr) {
        knob->SetAnchoredPosition(Vec2{});
        // Read back just after the knob was zeroed; PlaceKnob measures the pointer's distance from
        // this point for the rest of the drag.
        centreBegin = knob->AnchoredPosition();
    }
    ShowBase(base, true);
    return true;
}

// The end of a drag: knob and base back at their anchors, the base hidden, the press over.
void EndDrag(RectTransform* base, RectTransform* knob) {
    if (knob != nullptr) {
        knob->SetAnchoredPosition(Vec2{});
    }
    if (base != nullptr) {
        base->SetAnchoredPosition(Vec2{});
        ShowBase(base, false);
    }
    GameTools::isPress = false;
}

}  // namespace

// ------------------------------------------------------------------ world joystick

void JoystickController::OnStart() {
    s_instance = this;
    Transform& self = GetTransform();
    joyRange = RectChild(&self, 0);
    if (RectTransform* base = joyRange.Get()) {
        // The knob's reach follows the base's width: 200 wide gives a radius of 54.
        joyRadius = 0.27f * base->GetRect().width;
        Transform* b = &base->Owner()->GetTransform();
        joyCenter = RectChild(b, 1);
        joyLight = RectChild(b, 0);
    }
}

void JoystickController::OnUpdate() {
    // While one of these holds, the whole step is skipped, button polling included, so the press
    // state and oldPos stay as they are.
    if (EventTriggerListener::IsLock || EventTriggerListener::IsFollowing ||
        farsail::engine::ui::EventSystem::Current() == nullptr || SceneMainData::TipCount() > 0 ||
        SceneMove::Instance() == nullptr || SceneMainData::isOurMatching) {
        return;
    }
    const bool scrolling = SceneMainData::isDragScroll;
    // The press state is tested before the buttons are polled below, so a press found in this
    // frame is first acted on in the next one.
    if (isCickDown()) {
        if (isBeginDrag) {
            if (!scrolling) {
                OnDrag();
            }
        } else {
            if (!scrolling && SceneMainData::EmptyClose) {
                SceneMainData::EmptyClose(Owner());
            }
            // Measured from where the press began, not from the previous frame, so a slow movement
            // still adds up to a drag.
            if (Vec2::Distance(input::MousePosition(), oldPos) > 1) {
                isBeginDrag = true;
                OnBeginDrag();
            }
            // A drag that began just above also gets its first OnDrag in this frame, so the knob
            // and the drive don't lag behind the base.
            if (isBeginDrag && !scrolling) {
                OnDrag();
            }
        }
    } else if (isBeginDrag && !scrolling) {
        OnDrag();
    }
    if (input::GetMouseButtonDown(0)) {
        oldPos = input::MousePosition();
        isCickDown(true);
    }
    if (input::GetMouseButtonUp(0)) {
        // Has to be read before isCickDown(false) below, which clears isBeginDrag as well.
        if (isBeginDrag) {
            if (SceneMove* move = SceneMove::Instance()) {
                move->UpDataCheckIsNearPortal();
            }
        }
        SceneMainData::isDragScroll = false;
        isCickDown(false);
        // Runs on each release, even after a click that never became a drag, so OnRolePointUp
        // fires for plain clicks too.
        OnEndDrag();
    }
}

void JoystickController::OnBeginDrag() {
    if (!BeginDrag(joyRange.Get(), joyCenter.Get(), joyRangeBeginPos, joyCenterBeginPos)) {
        return;
    }
    SceneMove::isPress(true);
    // The light starts unrotated; OnDrag turns it as soon as there is a usable angle.
    if (RectTransform* light = joyLight.Get()) {
        light->Owner()->GetTransform().SetRotation(Quat::Identity());
    }
}

void JoystickController::OnDrag() {
    RectTransform* base = joyRange.Get();
    RectTransform* knob = joyCenter.Get();
    if (base == nullptr || knob == nullptr) {
        return;
    }
    PlaceKnob(*base, *knob, joyCenterBeginPos, joyRadius);
    if (RectTransform* light = joyLight.Get()) {
        const float a = MathTool::angle_360(base->Owner()->GetTransform().Position(),
                                            knob->Owner()->GetTransform().Position());
        // An angle that is not a number is dropped, and the light keeps its last rotation.
        if (!std::isnan(a)) {
            light->Owner()->GetTransform().SetEulerAngles(Vec3{0, 0, a + 90});
        }
    }
    if (SceneMove* move = SceneMove::Instance()) {
        // Uses the knob's position after PlaceKnob has limited it, so the drive is capped too: a
        // radius of 54 gives at most 54 x 0.015 = 0.81.
        move->Move(knob->AnchoredPosition() * 0.015f);
    }
}

void JoystickController::OnEndDrag() {
    EndDrag(joyRange.Get(), joyCenter.Get());
    // The player is stopped before the hook runs, so its listeners, such as
    // NpcSceneMove::OnPointUp, are called after the drive is set to zero.
    if (SceneMove* move = SceneMove::Instance()) {
        move->Move(Vec2{});
    }
    if (SceneMainData::OnRolePointUp) {
        SceneMainData::OnRolePointUp();
    }
}

void JoystickController::OnPointerDown(const farsail::engine::ui::PointerEventData& eventData) {
    const SceneObject* pressed = eventData.PointerPress();
    const Vec2 at = eventData.position;
    Log::Info("button " + farsail::Format(static_cast<std::int32_t>(eventData.pointerId)) +
              " event pointer (" + farsail::Format(at.x) + ", " + farsail::Format(at.y) + ") " +
              (pressed != nullptr ? pressed->Name() : std::string()) + " press");
}

// ------------------------------------------------------------------ world slider

void JoystickController5300::OnStart() {
    s_instance = this;
    Transform& self = GetTransform();
    // Climbs up to three levels, with a null check at each one. If the hierarchy is shallower or
    // has no "world" node, the reference stays null and WorldMove moves no object.
    Transform* parent = self.Parent();
    Transform* grand = parent != nullptr ? parent->Parent() : nullptr;
    Transform* great = grand != nullptr ? grand->Parent() : nullptr;
    Transform* w = great != nullptr ? great->Find("world") : nullptr;
    world = w != nullptr ? &w->Owner() : nullptr;
    // The camera is shared static state, so it is looked up only when nobody has set it yet.
    if (SceneMainData::UICamera.Get() == nullptr && grand != nullptr) {
        if (Transform* cam = grand->Find("UICamera")) {
            SceneMainData::UICamera = cam->Owner().GetComponent<farsail::engine::ui::Camera>();
        }
    }
    joyRange = RectChild(&self, 0);
    if (RectTransform* base = joyRange.Get()) {
        joyRadius = 0.5f * base->GetRect().width;
        joyCenter = RectChild(&base->Owner()->GetTransform(), 0);
    }
}

void JoystickController5300::OnUpdate() {
    // Fewer conditions than in JoystickController: this one runs without a SceneMove and ignores
    // IsLock and isOurMatching.
    if (EventTriggerListener::IsFollowing || farsail::engine::ui::EventSystem::Current() == nullptr ||
        SceneMainData::TipCount() > 0) {
        return;
    }
    if (isCickDown()) {
        if (!isBeginDrag && Vec2::Distance(input::MousePosition(), oldPos) > 1) {
            isBeginDrag = true;
            OnBeginDrag();
        }
        if (isBeginDrag) {
            OnDrag();
        }
    } else if (isBeginDrag) {
        OnDrag();
    }
    if (input::GetMouseButtonDown(0)) {
        oldPos = input::MousePosition();
        isCickDown(true);
    }
    if (input::GetMouseButtonUp(0)) {
        SceneMainData::isDragScroll = false;
        isCickDown(false);
        OnEndDrag();
    }
}

void JoystickController5300::OnBeginDrag() {
    // The result can be ignored, because OnDrag checks for the base itself.
    BeginDrag(joyRange.Get(), joyCenter.Get(), joyRangeBeginPos, joyCenterBeginPos);
}

void JoystickController5300::OnDrag() {
    RectTransform* base = joyRange.Get();
    RectTransform* knob = joyCenter.Get();
    if (base == nullptr || knob == nullptr) {
        return;
    }
    PlaceKnob(*base, *knob, joyCenterBeginPos, joyRadius);
    // Only the sideways part counts, and it is added on each frame of the drag. A knob held at x =
    // 100 moves the world by 0.5 per frame.
    WorldMove(Vec2{knob->AnchoredPosition().x * 0.005f, 0});
}

void JoystickController5300::OnEndDrag() {
    EndDrag(joyRange.Get(), joyCenter.Get());
}

void JoystickController5300::WorldMove(Vec2 pos) {
    Vec2& w = SceneMainData::worldCurrentPos5300;
    const float offset = w.x - SceneMainData::oldworldCurrentPos5300.x;
    // Only movement further outward is refused. At an offset of 50 a positive step returns here,
    // while a negative one passes, so the world can always be brought back.
    if ((pos.x > 0 && offset >= 50) || (pos.x < 0 && offset <= -50)) {
        return;
    }
    // This is a reference to the shared position, so the new value is kept in SceneMainData even
    // when there is no world object to move.
    w = w + pos;
    if (SceneObject* node = world.Get()) {
        Transform& t = node->GetTransform();
        t.SetLocalPosition(Vec3{w.x, t.LocalPosition().y, 0});
    }
}
