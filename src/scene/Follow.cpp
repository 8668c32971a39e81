/*
 * Copies the target's position onto the owner each frame, whole in Follow and x alone in FollowX.
 */
#include "scene/Follow.h"

using farsail::engine::SceneObject;
using farsail::engine::Vec3;

void Follow::OnUpdate() {
    if (SceneObject* target = FollowTarget.Get()) {
        Owner()->GetTransform().SetPosition(target->GetTransform().Position());
    }
}

void FollowX::OnUpdate() {
    if (SceneObject* target = FollowTarget.Get()) {
        farsail::engine::Transform& t = Owner()->GetTransform();
        const Vec3 own = t.Position();
        // With FollowScale 0.5, a target at x 10 puts this object at x 5.
        t.SetPosition(Vec3{target->GetTransform().Position().x * FollowScale, own.y, own.z});
    }
}
