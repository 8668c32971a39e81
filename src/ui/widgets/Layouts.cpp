/*
 * Small placement components that act on their own element or its children. The draggable element
 * has the most state: drag events and the per-frame coasting both go through Move, which clamps,
 * writes the position and reports it. The others adjust a layout pass of the kit or place children
 * once when called.
 */
#include "ui/widgets/Layouts.h"

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "scene/SceneMainData.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"

using farsail::engine::Engine;
using farsail::engine::Ref;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::RectTransform;

// ---------------------------------------------------------------- NewColliderBox2D

RectTransform* NewColliderBox2D::Rect() {
    // Looked up on demand as well, since a drag or a Move call may come before OnStart.
    if (thisTrf == nullptr) {
        thisTrf = RectTransform::Of(Owner());
    }
    return thisTrf.Get();
}

void NewColliderBox2D::OnStart() {
    thisTrf = RectTransform::Of(Owner());
}

void NewColliderBox2D::OnBeginDrag(PointerEventData& e) {
    lastMousePosition = e.position;
    isStart = true;
    // Clearing isEnd stops the coasting, so it does not compete with the pointer for the position.
    isEnd = false;
    if (StartAction) {
        StartAction();
    }
    if (SceneMainData::EmptyClose) {
        SceneMainData::EmptyClose(Ref<farsail::engine::SceneObject>(Owner()));
    }
}

void NewColliderBox2D::OnDrag(PointerEventData& e) {
    RectTransform* rt = Rect();
    if (rt == nullptr) {
        return;
    }
    // The step is added to the clamped position, so pointer travel beyond a bound is not saved up:
    // the element moves back as soon as the pointer turns round.
    const Vec2 target = rt->AnchoredPosition() + (e.position - lastMousePosition);
    lastMousePosition = e.position;
    Move(target, false);
}

void NewColliderBox2D::OnEndDrag(PointerEventData&) {
    isEnd = true;
}

void NewColliderBox2D::OnUpdate() {
    if (!isEnd || !isElasticity) {
        return;
    }
    RectTransform* rt = Rect();
    if (rt == nullptr) {
        return;
    }
    const float dt = Engine::Get().Time().deltaTime;
    // The power of the frame time makes the decay independent of the frame rate. With Elasticity
    // 0.1 a speed of 1000 is about 316 after half a second and 100 after one second.
    Speed = Speed * std::pow(Elasticity, dt);
    if (Speed.Magnitude() < 1) {
        Speed = {0, 0};
    }
    Move(rt->AnchoredPosition() + Speed * dt, true);
}

void NewColliderBox2D::Move(Vec2 target, bool isElasticityMove) {
    RectTransform* rt = Rect();
    if (rt == nullptr) {
        return;
    }
    target.x = farsail::engine::math::Clamp(target.x, minX, maxX);
    target.y = farsail::engine::math::Clamp(target.y, minY, maxY);
    if (!isElasticityMove) {
        // Taken after clamping, so an axis held at its bound gets speed 0 and does not coast
        // further outwards.
        offSet = target - rt->AnchoredPosition();
        // The first frame has no frame time: the previous speed stays.
        const float dt = Engine::Get().Time().deltaTime;
        if (dt > 0) {
            Speed = offSet / dt;
        }
    }
    rt->SetAnchoredPosition(target);
    if (Movingaction) {
        // Position 0 between -535 and 535 is reported as 0.5; the two bounds are 0 and 1.
        const float spanX = maxX - minX;
        const float spanY = maxY - minY;
        Movingaction(
            {spanX != 0 ? (target.x - minX) / spanX : 0, spanY != 0 ? (target.y - minY) / spanY : 0});
    }
}

// An area of 1070 x 510 gives the default bounds. The element itself stays put until the next Move
// clamps it.
void NewColliderBox2D::SetArea(Vec2 area) {
    minX = -area.x / 2;
    maxX = area.x / 2;
    minY = -area.y / 2;
    maxY = area.y / 2;
}

void NewColliderBox2D::OnTriggerEnter2D(farsail::engine::Collider2D& other) {
    if (action) {
        action(RectTransform::Of(other.Owner()));
    }
}

// ---------------------------------------------------------------- NewContentSizeFitter

void NewContentSizeFitter::Scheduled() {
    if (ChangeEvent) {
        MonoTool::Instance().WaitEndFrame(ChangeEvent);
    }
}

void NewContentSizeFitter::SetLayoutHorizontal() {
    ContentSizeFitter::SetLayoutHorizontal();
    Scheduled();
}

void NewContentSizeFitter::SetLayoutVertical() {
    ContentSizeFitter::SetLayoutVertical();
    Scheduled();
}

// ---------------------------------------------------------------- NewVerticalLayoutGroup

void NewVerticalLayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
    if (rect != nullptr) {
        // Only the size grows, not the position: with modifySize 10 a child of 50 becomes 60 from
        // the same start.
        LayoutGroup::SetChildAlongAxis(*rect, axis, pos, size + modifySize);
    }
}

// ---------------------------------------------------------------- CycleLayout

void CycleLayout::SetCycleLayout() {
    Transform& self = GetTransform();
    std::vector<Transform*> children;
    for (int i = 0; i < self.ChildCount(); ++i) {
        if (self.Child(i)->Owner().ActiveSelf()) {
            children.push_back(self.Child(i));
        }
    }
    if (children.empty()) {
        return;
    }
    // Whole degrees: 7 children get steps of 51, which leaves 54 between the last and the first.
    // Above 360 children the step is 0 and all of them share one point.
    const int32_t step = 360 / static_cast<int32_t>(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        const float angle = static_cast<float>(StartAngle - step * static_cast<int32_t>(i));
        const float rad = angle * farsail::engine::kDeg2Rad;
        const Vec2 pos{std::cos(rad) * static_cast<float>(Radius),
                       std::sin(rad) * static_cast<float>(Radius)};
        children[i]->SetLocalPosition({pos.x, pos.y, 0});
        if (IsAutoRotateSelfToCenter) {
            // The angle from the inward direction to straight down, negated. A child at the top
            // turns by 0, and one at the right by -90, so its top points right.
            const float turn = -Vec2::SignedAngle(-pos, {0, -1});
            children[i]->SetLocalEulerAngles({0, 0, turn});
        }
    }
}

// ---------------------------------------------------------------- AnchorSet

void AnchorSet::OnStart() {
    GameTools::SetAnchor(&GetTransform());
}
