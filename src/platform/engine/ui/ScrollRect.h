#pragma once
// The scroll view and its scrollbars.
//
// A scroll view moves its content (a direct child of the viewport, or of the view
// itself without one) under the viewport. Bounds are compared in the viewport's
// space; content smaller than the view counts as view-sized (around its pivot), so
// it rests at its start edge. Each late update, when not dragged:
//   elastic   outside the edges the content springs back by a smooth damp of
//             `elasticity` seconds (velocity under 1 unit/s stops);
//   inertia   otherwise the velocity decays by decelerationRate per second and moves
//             the content (under 1 unit/s it stops);
//   clamped   the content is kept inside the edges every step.
// While dragged the velocity follows the content's motion; elastic drags past an
// edge are damped (the further, the stiffer). Any change of bounds or position
// updates the scrollbars and raises onValueChanged with the normalised position
// (0 = left/bottom edge shown, 1 = right/top edge shown). Time is the unscaled frame time.
// Derived widgets extend OnStart, OnDestroyed and the drag handlers; call the base first.
#include "platform/engine/Object.h"
#include "platform/engine/ui/CloneMap.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiEvent.h"

namespace farsail::engine::ui {

enum class ScrollbarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Scrollbar : public Copyable<Scrollbar>,
                  public IPointerDownHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler,
                  public CloneRemappable {
public:
    Ref<RectTransform> handleRect;
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    UiEvent<float> onValueChanged;

    float Value() const { return m_value; }
    // Clamped to 0..1 and to the steps; a change raises onValueChanged.
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float Size() const { return m_size; }
    void SetSize(float v);
    int NumberOfSteps() const { return m_steps; }
    void SetNumberOfSteps(int steps);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void RemapReferences(const CloneMap& map) override { handleRect = map.Remap(handleRect); }

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& e);
    int AxisIndex() const;
    bool Reversed() const;

    float m_value = 0;
    float m_size = 0.2f;
    int m_steps = 0;
    Vec2 m_offset;
};

class ScrollRect : public Copyable<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public CloneRemappable {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: the view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    UiEvent<Vec2> onValueChanged;

    Ref<Scrollbar> HorizontalScrollbar() const { return m_hBar; }
    Ref<Scrollbar> VerticalScrollbar() const { return m_vBar; }
    void SetHorizontalScrollbar(Scrollbar* bar);
    void SetVerticalScrollbar(Scrollbar* bar);

    // Units per second the content moves by inertia.
    Vec2 Velocity() const { return m_velocity; }
    void SetVelocity(Vec2 v) { m_velocity = v; }
    // Between the begin and the end of a drag.
    bool Dragging() const { return m_dragging; }

    // Where the content stands, per axis 0..1 (see the top of this file).
    Vec2 NormalizedPosition();
    // Moves the content to that position.
    void SetNormalizedPosition(Vec2 v);
    float HorizontalNormalizedPosition();
    float VerticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedAxis(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedAxis(v, 1); }
    // Stops the motion.
    void StopMovement() { m_velocity = {}; }

    // The viewport, or the view itself without one.
    RectTransform& ViewRect() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnStart() override {}
    void OnDestroyed() override {}
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 Size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };
    void SetNormalizedAxis(float value, int axis);
    void UpdateScrollbars(Vec2 offset);
    void UpdatePrevData();

    Ref<Scrollbar> m_hBar, m_vBar;
    int m_hListener = 0, m_vListener = 0;
    Vec2 m_velocity;
    bool m_dragging = false;
    Vec2 m_pointerStartLocalCursor;
    Vec2 m_contentStartPosition;
    Bounds m_viewBounds, m_contentBounds;
    Bounds m_prevViewBounds, m_prevContentBounds;
    Vec2 m_prevPosition;
    bool m_hasPrev = false;
};

}  // namespace farsail::engine::ui
