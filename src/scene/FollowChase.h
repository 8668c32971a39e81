#pragma once
// The chasing step the world-scene followers share (the pet, the escort, the NPC
// follower and the wanderer's follow mode): once per frame, a follower farther than its
// distance from what it follows moves one step of the engine's critically damped
// smoothing towards it. The smoothing time is followSpeed times the frame time, so a
// larger followSpeed is slower; the step never passes the target and its speed is
// capped only when a cap is given. The velocity carries from frame to frame.
#include <cmath>

#include "platform/engine/Math.h"

struct FollowChase {
    using Vec3 = farsail::engine::Vec3;

    // False, and nothing moved, while `current` is not farther than `distance` from
    // `target` (the follower stands); otherwise true with `current` and `velocity`
    // stepped. frameTime must be above 0.
    static bool Step(Vec3& current, Vec3 target, Vec3& velocity, float followSpeed, float distance,
                     float frameTime, float maxSpeed = INFINITY);
};
