#pragma once
// NewScrollRect: the kit's scroll view with arrows, a tap test, process-wide drag
// notices, row snapping and move operations for window logic.
//
// Theory of operation
// - Arrows: at the end of the first frame the view hooks its arrow update to the
//   content's NewContentSizeFitter (an engine fitter there is swapped for one with the
//   same fit modes), so the arrows follow every layout pass; without a fitter they are
//   set once. While the content is larger than the view along the scroll axis, Left
//   marks content beyond the start edge (left, or top of a vertical list) and Right
//   content beyond the end edge.
// - Drags: the base handles them first. Begin sets the static isDrag and raises
//   OnDragBegin; a drag step reaches the base only with fewer than two touches; the end
//   clears isDrag, raises DragEnd and then either reports a tap (pointer within 100
//   units of the press point, the distance taken in both axes, and under 0.6 s) to
//   ClickItem, or raises OnDragEnd.
// - Row snapping (InitChooseTarget, then on for the life of the view): after a drag,
//   once the view's vertical speed is under 30, the list settles on a whole row (the
//   next one when it was pushed up) with a 0.5 s smooth damp and reports the row to
//   changeTarget (the child count near the end).
// - Moves: each operation acts at once or at the end of the frame (a MonoTool wait, so
//   layouts built in the same frame are in place), holds the movement type while it
//   acts and sets it afterwards. End-of-frame and timed waits run on MonoTool and skip
//   their step once the view is gone; smooth moves and the scrollbar-driven move run on
//   the view and stop without arriving when it is disabled or destroyed; stepped moves
//   run on GameMono. Nothing cancels a running move: two moves on one content run side
//   by side, each writing the position every frame.
// Main thread only.
#include <cstdint>
#include <functional>

#include "platform/engine/ui/ScrollRect.h"

class NewScrollRect : public farsail::engine::Copyable<NewScrollRect, farsail::engine::ui::ScrollRect> {
public:
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;
    using Transform = farsail::engine::Transform;
    using SceneObject = farsail::engine::SceneObject;
    using RectTransform = farsail::engine::ui::RectTransform;
    using PointerEventData = farsail::engine::ui::PointerEventData;
    using Action = std::function<void()>;

    NewScrollRect() = default;
    // A copy listens to its own value changes once its arrows are set up.
    NewScrollRect(const NewScrollRect& other);

    // Tap test bounds.
    static constexpr float kTapDistance = 100;
    static constexpr float kTapSeconds = 0.6f;
    // Row snapping settles once the vertical speed is below this.
    static constexpr float kSettleSpeed = 30;

    static inline Action OnDragBegin;
    static inline Action DragEnd;
    static inline Action OnDragEnd;
    static inline bool isDrag = false;

    // Pointer height at the last drag begin.
    float oldPos = 0;
    std::function<void(SceneObject*)> ClickItem;
    // Game clock at the last drag begin.
    float time = 0;
    // World-space target of the running scrollbar-driven move.
    Vec2 shipTarge;
    farsail::engine::Ref<SceneObject> Left;
    farsail::engine::Ref<SceneObject> Right;
    bool isHaveDirect = false;
    // Row snapping state.
    bool isPress = true;
    bool move = false;
    bool isInited = false;
    int32_t one = 0;
    farsail::engine::Ref<RectTransform> grid;
    Vec3 speed;
    float _oldPos = 0;
    float _newPos = 0;
    int32_t max = 0;
    float Target = 0;
    std::function<void(int32_t)> changeTarget;

    // ---- moves (see the top of this file)
    void MoveTo(int32_t index, float diff);
    void MoveToY(int32_t index, float diff, float time);
    void MoveToY(int32_t index, float diff, float offset, float time);
    void ScrollToY(int32_t index, float diff, float offsetY, Action callback);
    void ScrollToY2(int32_t index, float diff, float offsetY, float time, Action callback);
    void MoveToItem(Transform* item, Action callback);
    void MoveToItemX(Transform* item, int32_t modify);
    void MoveToItemXAnysc(Transform* item, int32_t modify, float speed, Action callback);
    void MoveToItemY(Transform* item, int32_t modify, Action callback);
    void MoveToItemLimit(Transform* item, Vec2 modify, float speed, Action callback, bool Move);
    void MoveToItemLimitSweep(Transform* item, Vec2 modify, float speed, Action callback);
    void MoveShipToItemLimit(Transform* scrollBar, float endFloat, Transform* item, Vec2 modify, Vec2 size,
                             float speed, Action callback);
    void MoveToward(RectTransform* myTran, Vec2 target, Action callback);
    // `time` has no effect.
    void MoveToward2(RectTransform* myTran, Vec2 target, float time, Action callback);
    // Switches row snapping on over the rows of _grid, each _one high (must be positive).
    void InitChooseTarget(Transform* _grid, int32_t _one);

    // Shows the arrows for the current sizes (also the fitter's ChangeEvent).
    void ChangeArrow();

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void RemapReferences(const farsail::engine::ui::CloneMap& map) override;

protected:
    void OnStart() override;
    void OnDestroyed() override;
    void OnUpdate() override;

private:
    using MovementType = farsail::engine::ui::ScrollRect::MovementType;

    void HookArrows();
    void ApplyPositionRule(Vec2 normalized);
    void SettleDecision();
    void SettleStep();
    // Runs `step` on the view at the end of this frame, when the view still exists.
    void AtEndOfFrame(std::function<void(NewScrollRect&)> step);
    // Sets the movement type at the end of this frame (skipped once the view is gone).
    void TypeAtEndOfFrame(MovementType type);
    void Jump(Vec2 target);
    Vec2 Current() const;
    // The smooth move on the view (A: 0.1 s, arrival within 1; B: 0.08 s, within 5).
    void SmoothMove(RectTransform* target, Vec2 to, float smoothTime, float arrive, Action arrival);
    // The content bounded inside the view (content sizes scaled by `scale`).
    Vec2 Bounded(Vec2 t, Vec2 scale, float w, float h) const;
    farsail::engine::Routine ShipRoutine(farsail::engine::Ref<farsail::engine::ui::Scrollbar> bar,
                                         float endFloat, float speed, MovementType saved, Action callback);

    int m_valueListener = 0;
    // Pointer x at the last drag begin (oldPos holds its y).
    float m_pressX = 0;
};
