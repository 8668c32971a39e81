#include "scene/MoveHelp.h"

#include <cmath>

MoveHelp::MoveHelp(Vec2 begin, Vec2 target_)
    : target(target_),
      isRight(begin.x < target_.x),
      isUp(begin.y < target_.y),
      xNoChange(begin.x == target_.x),
      yNoChange(begin.y == target_.y) {}

bool MoveHelp::CheckIsGoToTarget(Vec2 point) const {
    if (xNoChange && yNoChange) {
        return true;
    }
    if (std::fabs(point.x - target.x) <= 0.01f && std::fabs(point.y - target.y) <= 0.01f) {
        return true;
    }
    const bool passedX = isRight ? point.x > target.x : point.x < target.x;
    const bool passedY = isUp ? point.y > target.y : point.y < target.y;
    if (xNoChange) {
        return passedY;
    }
    if (yNoChange) {
        return passedX;
    }
    return passedX || passedY;
}
