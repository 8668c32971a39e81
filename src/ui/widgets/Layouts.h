#pragma once
// Layout and placement components of window templates.
//
// - NewColliderBox2D: an element dragged by the pointer inside [minX, maxX] x [minY,
//   maxY] (anchored units; pointer pixels are added unscaled). After release it can
//   coast: its speed shrinks to Elasticity^t after t seconds and stops under 1 unit
//   per second; the coasting step keeps running every frame until the next drag.
//   Every move reports the normalised position to Movingaction (0 on an axis whose
//   bounds are equal); a 2D collider entering its trigger is told to `action`.
// - NewContentSizeFitter: the kit's content size fitter that runs ChangeEvent at the
//   end of the frame after each of its axis passes (twice per rebuild).
// - NewGridLayoutGroup, NewVerticalLayoutGroup: the kit's layouts with template data;
//   the vertical one offers a placement of one child with an enlarged size that its own
//   pass never uses.
// - CycleLayout: the active children on a circle, clockwise from StartAngle, turned
//   with their top outwards.
// - AnchorSet: sizes its element to the chosen canvas size before its first frame.
// - NoteComponent: a marker carrying template notes, without behaviour.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"

class NewColliderBox2D : public farsail::engine::Copyable<NewColliderBox2D>,
                         public farsail::engine::ui::IBeginDragHandler,
                         public farsail::engine::ui::IDragHandler,
                         public farsail::engine::ui::IEndDragHandler,
                         public farsail::engine::TriggerListener2D {
public:
    using Vec2 = farsail::engine::Vec2;
    using RectTransform = farsail::engine::ui::RectTransform;
    using PointerEventData = farsail::engine::ui::PointerEventData;

    // Pointer position at the previous drag step, screen pixels.
    Vec2 lastMousePosition;
    std::function<void(RectTransform*)> action;
    std::function<void(Vec2)> Movingaction;
    std::function<void()> StartAction;
    bool isStart = false;
    bool isEnd = false;
    float minX = -535;
    float maxX = 535;
    float minY = -255;
    float maxY = 255;
    farsail::engine::Ref<RectTransform> thisTrf;
    bool isElasticity = false;
    // The last drag step.
    Vec2 offSet;
    // Units per second.
    Vec2 Speed;
    // Share of the speed left after one second of coasting.
    float Elasticity = 0.1f;

    // Clamps the target into the bounds and moves there; a drag move (not
    // isElasticityMove) also takes the speed from the step and the frame time.
    void Move(Vec2 target, bool isElasticityMove);
    // Bounds of area's size centred on the origin.
    void SetArea(Vec2 area);

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnTriggerEnter2D(farsail::engine::Collider2D& other) override;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    RectTransform* Rect();
};

class NewContentSizeFitter
    : public farsail::engine::Copyable<NewContentSizeFitter, farsail::engine::ui::ContentSizeFitter> {
public:
    // Run at the end of the frame after each axis pass; none by default.
    std::function<void()> ChangeEvent;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    void Scheduled();
};

class NewGridLayoutGroup
    : public farsail::engine::Copyable<NewGridLayoutGroup, farsail::engine::ui::GridLayoutGroup> {
public:
    int32_t key = -1;
    bool isInArray = false;
    int32_t keyIndex = -1;
    std::string style = "样式";
};

class NewVerticalLayoutGroup
    : public farsail::engine::Copyable<NewVerticalLayoutGroup, farsail::engine::ui::VerticalLayoutGroup> {
public:
    using RectTransform = farsail::engine::ui::RectTransform;

    float modifySize = 10;

    // Places one child like the layout does, its size enlarged by modifySize. The
    // layout's own pass does not come here.
    void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size);
};

class CycleLayout : public farsail::engine::Copyable<CycleLayout> {
public:
    int32_t Radius = 300;
    // Degrees.
    int32_t StartAngle = 90;
    bool IsAutoRotateSelfToCenter = true;

    // Arranges the active children; without one nothing changes.
    void SetCycleLayout();
};

class AnchorSet : public farsail::engine::Copyable<AnchorSet> {
protected:
    void OnStart() override;
};

// Template notes for tools and the script assembly; no behaviour.
class NoteComponent : public farsail::engine::Copyable<NoteComponent> {};
