/*
 * Turns pointer input into scrolling: a bar maps its value to the anchors of a handle, and a
 * scroll view moves its content under a viewport. The view compares two boxes in the viewport's
 * local space, so UpdateBounds has to run before offsets or normalized positions are worked out.
 * Drags place the content directly, while OnLateUpdate springs it back or lets it coast, then
 * updates the bars and raises the change event. A bar's own change event comes back through
 * SetNormalizedAxis.
 */
#include "platform/engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Camera.h"

namespace farsail::engine::ui {

namespace {
float& At(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// Damps a pull past the edge: the result grows with the pull but stays below the view size. A pull
// of 100 in a view of 200 gives (1 - 1 / 1.275) * 200, about 43. A zero view size would divide by
// zero.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize == 0) {
        return 0;
    }
    return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
           math::Sign(overStretching);
}
}  // namespace

// ================================================================ scrollbar

int Scrollbar::AxisIndex() const {
    return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft ? 0
                                                                                                        : 1;
}

bool Scrollbar::Reversed() const {
    return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
}

void Scrollbar::Set(float v, bool notify) {
    float value = math::Clamp01(v);
    // Snaps to evenly spaced stops that include both ends: with 5 steps, 0.6 * 4 = 2.4 rounds to 2
    // and gives 0.5. Zero or one step leaves the value continuous and avoids dividing by zero.
    if (m_steps > 1) {
        value = std::round(value * (m_steps - 1)) / (m_steps - 1);
    }
    if (value == m_value) {
        return;
    }
    m_value = value;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(m_value);
    }
}

void Scrollbar::SetSize(float v) {
    float size = math::Clamp01(v);
    if (size != m_size) {
        m_size = size;
        UpdateVisuals();
    }
}

void Scrollbar::SetNumberOfSteps(int steps) {
    m_steps = std::max(0, steps);
    // Runs the current value through the new snapping; listeners hear of it only if the value
    // moves.
    Set(m_value, true);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = handleRect.Get();
    if (handle == nullptr) {
        return;
    }
    int axis = AxisIndex();
    // The handle covers m_size of the track and travels over the rest. Size 0.2 and value 0.25
    // give a movement of 0.2, so anchors 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    float movement = math::Clamp01(m_value) * (1 - m_size);
    Vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
    float start = Reversed() ? 1 - movement - m_size : movement;
    At(min, axis) = start;
    At(max, axis) = start + m_size;
    At(min, 1 - axis) = 0;
    At(max, 1 - axis) = 1;
    handle->SetAnchors(min, max);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    RectTransform* handle = handleRect.Get();
    // A press on the handle only records how far from its centre it was grabbed, so the bar does
    // not jump. A press beside it keeps a zero offset and centres the handle on the pointer as far
    // as the track allows.
    m_offset = {};
    if (handle != nullptr &&
        rect_util::RectangleContainsScreenPoint(*handle, e.position, e.EnterEventCamera())) {
        if (auto local =
                rect_util::ScreenPointToLocalPointInRectangle(*handle, e.position, e.PressEventCamera())) {
            Rect r = handle->GetRect();
            m_offset = *local - Vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        }
        return;
    }
    UpdateDrag(e);
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    RectTransform* handle = handleRect.Get();
    m_offset = {};
    // Tests the press position, not the current one, since the pointer may have left the handle by
    // the time the drag begins.
    if (handle != nullptr &&
        rect_util::RectangleContainsScreenPoint(*handle, e.pressPosition, e.PressEventCamera())) {
        if (auto local = rect_util::ScreenPointToLocalPointInRectangle(*handle, e.pressPosition,
                                                                       e.PressEventCamera())) {
            Rect r = handle->GetRect();
            m_offset = *local - Vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        }
    }
}

void Scrollbar::OnDrag(PointerEventData& e) {
    UpdateDrag(e);
}

void Scrollbar::UpdateDrag(PointerEventData& e) {
    RectTransform* handle = handleRect.Get();
    RectTransform* container = handle != nullptr ? handle->ParentRect() : nullptr;
    if (container == nullptr) {
        return;
    }
    std::optional<Vec2> local =
        rect_util::ScreenPointToLocalPointInRectangle(*container, e.position, e.PressEventCamera());
    if (!local) {
        return;
    }
    int axis = AxisIndex();
    Rect r = container->GetRect();
    Vec2 size{r.width, r.height};
    float remaining = At(size, axis) * (1 - m_size);
    if (remaining <= 0) {
        return;
    }
    Vec2 fromCorner = *local - m_offset - Vec2{r.x, r.y};
    // The grab offset gives the handle's centre; half its length less is its start. On a track of
    // 200 with size 0.2, a centre at 120 starts at 100, and 100 of the 160 free units is 0.625.
    float handleStart = At(fromCorner, axis) - At(size, axis) * m_size * 0.5f;
    float v = handleStart / remaining;
    SetValue(Reversed() ? 1 - v : v);
}

// ================================================================ scroll view

RectTransform& ScrollRect::ViewRect() const {
    RectTransform* v = viewport.Get();
    return v != nullptr ? *v : *RectTransform::Of(Owner());
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) {
    if (Scrollbar* old = m_hBar.Get()) {
        old->onValueChanged.RemoveListener(m_hListener);
    }
    m_hBar = bar;
    m_hListener = 0;
    if (bar != nullptr && IsActiveAndEnabled()) {
        // The listener captures this view, so it is attached only while the view is active and
        // enabled, and OnDisable takes it off again.
        m_hListener = bar->onValueChanged.AddListener([this](float v) { SetNormalizedAxis(v, 0); });
    }
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) {
    if (Scrollbar* old = m_vBar.Get()) {
        old->onValueChanged.RemoveListener(m_vListener);
    }
    m_vBar = bar;
    m_vListener = 0;
    if (bar != nullptr && IsActiveAndEnabled()) {
        m_vListener = bar->onValueChanged.AddListener([this](float v) { SetNormalizedAxis(v, 1); });
    }
}

void ScrollRect::OnEnable() {
    // Passing the same bar again attaches the listener that the setter leaves out while the view
    // is inactive.
    SetHorizontalScrollbar(m_hBar.Get());
    SetVerticalScrollbar(m_vBar.Get());
}

void ScrollRect::OnDisable() {
    if (Scrollbar* bar = m_hBar.Get()) {
        bar->onValueChanged.RemoveListener(m_hListener);
    }
    if (Scrollbar* bar = m_vBar.Get()) {
        bar->onValueChanged.RemoveListener(m_vListener);
    }
    m_hListener = m_vListener = 0;
    m_dragging = false;
    m_velocity = {};
}

void ScrollRect::UpdateBounds() {
    RectTransform& view = ViewRect();
    Rect vr = view.GetRect();
    m_viewBounds = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
    RectTransform* c = content.Get();
    if (c == nullptr) {
        m_contentBounds = {};
        return;
    }
    // Going through world space lets the content have its own scale or rotation; the box then
    // encloses all four turned corners.
    Mat4 toView = view.GetTransform().WorldToLocal();
    auto corners = c->GetWorldCorners();
    Vec2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (const Vec3& w : corners) {
        Vec3 p = toView.MultiplyPoint(w);
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    // Content smaller than the view counts as view-sized, grown around its pivot.
    Vec2 viewSize = m_viewBounds.Size();
    Vec2 size = max - min;
    Vec2 centre = (min + max) * 0.5f;
    Vec2 pivot = c->Pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(viewSize, axis) - At(size, axis);
        if (excess > 0) {
            // Moves the centre so that the pivot's side stays put. In a view 300 high, content 100
            // high with pivot y 1 has an excess of 200; the centre drops by 100 and the top edge
            // does not move.
            At(centre, axis) -= excess * (At(pivot, axis) - 0.5f);
            At(size, axis) = At(viewSize, axis);
        }
    }
    m_contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

// Gives the correction that closes a gap between content and view once the content has moved by
// delta. With a view from 0 to 100 and content from 20 to 220 it is -20. Content is at least
// view-sized here, so a gap opens on one side at a time; the small tolerance ignores rounding
// errors.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    Vec2 min = m_contentBounds.min, max = m_contentBounds.max;
    bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!enabled[axis]) {
            continue;
        }
        float lo = At(min, axis) + At(delta, axis);
        float hi = At(max, axis) + At(delta, axis);
        float minOffset = At(m_viewBounds.min, axis) - lo;
        float maxOffset = At(m_viewBounds.max, axis) - hi;
        if (minOffset < -0.001f) {
            At(offset, axis) = minOffset;
        } else if (maxOffset > 0.001f) {
            At(offset, axis) = maxOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    Vec2 current = c->AnchoredPosition();
    if (!horizontal) {
        position.x = current.x;
    }
    if (!vertical) {
        position.y = current.y;
    }
    if (position != current) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnLateUpdate() {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    UpdateBounds();
    float dt = Engine::Get().Time().unscaledDeltaTime;
    Vec2 offset = CalculateOffset({});
    if (!m_dragging && (offset != Vec2{} || m_velocity != Vec2{}) && dt > 0) {
        Vec2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // The spring comes before inertia, so an axis that is out of bounds returns to the
            // edge instead of coasting further. Speeds below 1 are cut to zero to let the motion
            // end.
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float speed = At(m_velocity, axis);
                float from = At(position, axis);
                At(position, axis) = math::SmoothDamp(from, from + At(offset, axis), speed, elasticity, dt);
                if (std::fabs(speed) < 1) {
                    speed = 0;
                }
                At(m_velocity, axis) = speed;
            } else if (inertia) {
                // Raising the rate to dt makes the decay independent of the frame rate: at 0.5,
                // the speed halves each second whatever the number of frames.
                At(m_velocity, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(m_velocity, axis)) < 1) {
                    At(m_velocity, axis) = 0;
                }
                At(position, axis) += At(m_velocity, axis) * dt;
            } else {
                At(m_velocity, axis) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The offset from the start of the frame does not cover this frame's coasting, so it
            // is worked out again for the planned move.
            offset = CalculateOffset(position - c->AnchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && inertia && dt > 0) {
        Vec2 newVelocity = (c->AnchoredPosition() - m_prevPosition) / dt;
        // Blends the drag speed over several frames so that one uneven frame does not decide the
        // throw on release. At dt 0.02 it goes a fifth of the way to the new speed.
        m_velocity = Vec2::Lerp(m_velocity, newVelocity, dt * 10);
    }
    if (!m_hasPrev || m_viewBounds != m_prevViewBounds || m_contentBounds != m_prevContentBounds ||
        c->AnchoredPosition() != m_prevPosition) {
        UpdateScrollbars(offset);
        onValueChanged.Invoke(NormalizedPosition());
        UpdatePrevData();
    }
}

void ScrollRect::UpdatePrevData() {
    RectTransform* c = content.Get();
    m_prevPosition = c != nullptr ? c->AnchoredPosition() : Vec2{};
    m_prevViewBounds = m_viewBounds;
    m_prevContentBounds = m_contentBounds;
    m_hasPrev = true;
}

void ScrollRect::UpdateScrollbars(Vec2 offset) {
    Vec2 contentSize = m_contentBounds.Size();
    Vec2 viewSize = m_viewBounds.Size();
    if (Scrollbar* bar = m_hBar.Get()) {
        // The handle shows the visible share of the content and shrinks during overscroll: a view
        // of 100, content of 400 and offset of 20 give 80 / 400 = 0.2 instead of 0.25.
        bar->SetSize(contentSize.x > 0 ? math::Clamp01((viewSize.x - std::fabs(offset.x)) / contentSize.x)
                                       : 1);
        bar->SetValueWithoutNotify(HorizontalNormalizedPosition());
    }
    if (Scrollbar* bar = m_vBar.Get()) {
        bar->SetSize(contentSize.y > 0 ? math::Clamp01((viewSize.y - std::fabs(offset.y)) / contentSize.y)
                                       : 1);
        bar->SetValueWithoutNotify(VerticalNormalizedPosition());
    }
}

// Zero shows the content's left end, one its right end. With 300 hidden and the content starting
// 150 left of the view, the result is 0.5; overscroll can take it outside 0 to 1. With nothing
// hidden there is no range to divide by, so the answer is just 0 or 1 by the side the content is
// displaced to.
float ScrollRect::HorizontalNormalizedPosition() {
    UpdateBounds();
    float hidden = m_contentBounds.Size().x - m_viewBounds.Size().x;
    if (hidden <= 0 || math::Approximately(hidden, 0)) {
        return m_viewBounds.min.x > m_contentBounds.min.x ? 1.0f : 0.0f;
    }
    return (m_viewBounds.min.x - m_contentBounds.min.x) / hidden;
}

float ScrollRect::VerticalNormalizedPosition() {
    UpdateBounds();
    float hidden = m_contentBounds.Size().y - m_viewBounds.Size().y;
    if (hidden <= 0 || math::Approximately(hidden, 0)) {
        return m_viewBounds.min.y > m_contentBounds.min.y ? 1.0f : 0.0f;
    }
    return (m_viewBounds.min.y - m_contentBounds.min.y) / hidden;
}

Vec2 ScrollRect::NormalizedPosition() {
    return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
    SetNormalizedAxis(v.x, 0);
    SetNormalizedAxis(v.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    UpdateBounds();
    float hidden = At(m_contentBounds.Size(), axis) - At(m_viewBounds.Size(), axis);
    float targetMin = At(m_viewBounds.min, axis) - value * hidden;
    Transform& t = c->GetTransform();
    Vec3 local = t.LocalPosition();
    float current = axis == 0 ? local.x : local.y;
    // Shifts the content by the distance its lower edge has to travel. With the view starting at
    // 0, 300 hidden and value 0.5, the target is -150; content starting at -30 moves by -120.
    float next = current + targetMin - At(m_contentBounds.min, axis);
    if (std::fabs(current - next) > 0.01f) {
        (axis == 0 ? local.x : local.y) = next;
        t.SetLocalPosition(local);
        // Left-over speed would carry the content away from the position just set.
        At(m_velocity, axis) = 0;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    m_velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!IsActiveAndEnabled() || content == nullptr) {
        return;
    }
    UpdateBounds();
    // Drags are measured from this start instead of being added up per event, so the content keeps
    // step with the pointer.
    m_pointerStartLocalCursor =
        rect_util::ScreenPointToLocalPointInRectangle(ViewRect(), e.position, e.PressEventCamera())
            .value_or(Vec2{});
    m_contentStartPosition = content->AnchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!m_dragging || !IsActiveAndEnabled() || content == nullptr) {
        return;
    }
    std::optional<Vec2> local =
        rect_util::ScreenPointToLocalPointInRectangle(ViewRect(), e.position, e.PressEventCamera());
    if (!local) {
        return;
    }
    UpdateBounds();
    Vec2 position = m_contentStartPosition + (*local - m_pointerStartLocalCursor);
    // The bounds belong to the content's current position, so the planned move is passed as a
    // difference from it.
    Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        Vec2 view = m_viewBounds.Size();
        if (offset.x != 0) {
            // The content is already back at the edge here; this lets it out again by the damped
            // amount. An offset of -100 in a view of 200 puts it about 43 past the edge.
            position.x -= RubberDelta(offset.x, view.x);
        }
        if (offset.y != 0) {
            position.y -= RubberDelta(offset.y, view.y);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    // The velocity is kept, so OnLateUpdate can coast or spring back from here.
    m_dragging = false;
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    content = map.Remap(content);
    viewport = map.Remap(viewport);
    m_hBar = map.Remap(m_hBar);
    m_vBar = map.Remap(m_vBar);
    // An id carried over would name a listener of the source view, so the copy starts without any;
    // OnEnable attaches its own to the remapped bars.
    m_hListener = m_vListener = 0;
}

}  // namespace farsail::engine::ui
