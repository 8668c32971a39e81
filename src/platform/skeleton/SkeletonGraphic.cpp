/*
 * Runs a skeleton and its animation state inside a UI graphic, but draws it as one tinted quad
 * over the graphic's rectangle, not from its bones. Building or clearing the instance marks the
 * vertices dirty, so the quad appears or vanishes with the skeleton.
 */
#include "platform/skeleton/SkeletonGraphic.h"

#include "platform/engine/Engine.h"

namespace farsail::skeleton {

using engine::Color32;

SkeletonGraphic::SkeletonGraphic(const SkeletonGraphic& other)
    : engine::Copyable<SkeletonGraphic, engine::ui::Graphic>(other),
      skeletonDataAsset(other.skeletonDataAsset),
      initialSkinName(other.initialSkinName),
      startingAnimation(other.startingAnimation),
      startingLoop(other.startingLoop),
      timeScale(other.timeScale) {}

void SkeletonGraphic::Initialize(bool overwrite) {
    if (Valid() && !overwrite) {
        return;
    }
    m_instance.Build(skeletonDataAsset.Get(), initialSkinName);
    if (Valid() && !startingAnimation.empty()) {
        (void)m_instance.State()->SetAnimation(0, startingAnimation, startingLoop);
    }
    // Needed even when Build got no data, since a quad drawn earlier must then go.
    SetVerticesDirty();
}

void SkeletonGraphic::Clear() {
    m_instance.Clear();
    SetVerticesDirty();
}

void SkeletonGraphic::OnCreate() {
    // This override hides the base version, so the base set-up has to be called explicitly.
    engine::ui::Graphic::OnCreate();
    if (skeletonDataAsset.Get() != nullptr) {
        Initialize(false);
    }
}

void SkeletonGraphic::OnUpdate() {
    if (m_instance.Data() == nullptr && m_instance.State() != nullptr) {
        // Uses the component's own Clear, which also requests a redraw.
        Clear();
    }
    if (AnimationState* state = m_instance.State()) {
        state->Update(engine::Engine::Get().Time().deltaTime * timeScale);
        m_instance.GetSkeleton()->UpdateWorldTransform();
    }
}

void SkeletonGraphic::OnPopulateMesh(engine::ui::VertexHelper& vh) {
    vh.Clear();
    Skeleton* skeleton = m_instance.GetSkeleton();
    if (skeleton == nullptr) {
        return;
    }
    // Both colours multiply per channel: alpha 0.5 on each gives 0.25.
    engine::Color g = GetColor();
    engine::Color s = skeleton->color;
    engine::Rect r = GetPixelAdjustedRect();
    engine::ui::AddQuad(vh, {r.x, r.y}, {r.x + r.width, r.y + r.height},
                        Color32::From({g.r * s.r, g.g * s.g, g.b * s.b, g.a * s.a}), {0, 0}, {1, 1});
}

}  // namespace farsail::skeleton
