/*
 * Provides the chasing step and the display helpers as functions without state of their own: the
 * caller keeps the position, velocity, animation name and effect nodes and passes them in.
 */
#include "scene/FollowChase.h"

#include "platform/skeleton/Skeleton.h"

using farsail::engine::SceneObject;

bool FollowChase::Step(Vec3& current, Vec3 target, Vec3& velocity, float followSpeed, float distance,
                       float frameTime, float maxSpeed) {
    if (Vec3::Distance(current, target) <= distance) {
        return false;
    }
    // At 50 frames a second the frame time is 0.02, so a followSpeed of 50 smooths over 1 second.
    current = Vec3::SmoothDamp(current, target, velocity, followSpeed * frameTime, frameTime, maxSpeed);
    return true;
}

void FollowChase::PlayLoop(farsail::skeleton::SkeletonAnimation* anim, std::string& current,
                           const std::string& name) {
    // Without an animation state the name is not recorded, so a later call tries again.
    if (anim == nullptr || anim->State() == nullptr || current == name) {
        return;
    }
    anim->State()->SetAnimation(0, name, true);
    current = name;
}

void FollowChase::FindEffects(const Node& figure, Node& idleEffect, Node& runEffect) {
    // Cleared first, so nodes of an earlier figure are not kept when this one lacks the effect or
    // a child.
    idleEffect = nullptr;
    runEffect = nullptr;
    SceneObject* object = figure.Get();
    farsail::engine::Transform* effect = object != nullptr ? object->GetTransform().Find("effect") : nullptr;
    if (effect == nullptr) {
        return;
    }
    if (effect->ChildCount() > 0) {
        idleEffect = &effect->Child(0)->Owner();
    }
    if (effect->ChildCount() > 1) {
        runEffect = &effect->Child(1)->Owner();
    }
}

void FollowChase::ShowEffects(const Node& idleEffect, const Node& runEffect, bool isIdle) {
    if (SceneObject* idle = idleEffect.Get()) {
        idle->SetActive(isIdle);
    }
    if (SceneObject* run = runEffect.Get()) {
        run->SetActive(!isIdle);
    }
}

void FollowChase::SetScale(const Node& figure, Vec3 scale) {
    if (SceneObject* object = figure.Get()) {
        object->GetTransform().SetLocalScale(scale);
    }
}
