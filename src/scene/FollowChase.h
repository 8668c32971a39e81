#pragma once
// The chasing step the world-scene followers share (the pet, the escort, the NPC
// follower and the wanderer's follow mode): once per frame, a follower farther than its
// distance from what it follows moves one step of the engine's critically damped
// smoothing towards it. The smoothing time is followSpeed times the frame time, so a
// larger followSpeed is slower; the step never passes the target and its speed is
// capped only when a cap is given. The velocity carries from frame to frame.
//
// Beside it, the look the chasing figures share: an animation started only when its
// name changes, the idle and run effects under the figure's "effect", a facing scale.
#include <cmath>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace farsail::skeleton {
class SkeletonAnimation;
}

struct FollowChase {
    using Vec3 = farsail::engine::Vec3;
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;

    // False, and nothing moved, while `current` is not farther than `distance` from
    // `target` (the follower stands); otherwise true with `current` and `velocity`
    // stepped. frameTime must be above 0.
    static bool Step(Vec3& current, Vec3 target, Vec3& velocity, float followSpeed, float distance,
                     float frameTime, float maxSpeed = INFINITY);

    // Starts `name` looping on track 0 unless `current` is already `name` or the figure
    // has no animation state; `current` remembers it.
    static void PlayLoop(farsail::skeleton::SkeletonAnimation* anim, std::string& current,
                         const std::string& name);
    // The first and second children of the figure's "effect" (none without them).
    static void FindEffects(const Node& figure, Node& idleEffect, Node& runEffect);
    // idleEffect shown exactly when isIdle, runEffect exactly when not, each when present.
    static void ShowEffects(const Node& idleEffect, const Node& runEffect, bool isIdle);
    static void SetScale(const Node& figure, Vec3 scale);
};
