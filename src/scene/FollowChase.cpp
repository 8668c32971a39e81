#include "scene/FollowChase.h"

bool FollowChase::Step(Vec3& current, Vec3 target, Vec3& velocity, float followSpeed, float distance,
                       float frameTime, float maxSpeed) {
    if (Vec3::Distance(current, target) <= distance) {
        return false;
    }
    current = Vec3::SmoothDamp(current, target, velocity, followSpeed * frameTime, frameTime, maxSpeed);
    return true;
}
