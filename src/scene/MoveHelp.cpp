/*
 * Records a move's direction on each axis at construction, then tests points against the target,
 * either the stored one or the object's current position.
 */
#include "scene/MoveHelp.h"

#include <cmath>

namespace {

farsail::engine::Vec2 WorldXY(const farsail::engine::SceneObject* object) {
    if (object == nullptr) {
        return {};
    }
    const farsail::engine::Vec3 p = object->GetTransform().Position();
    return {p.x, p.y};
}

}  // namespace

MoveHelp::MoveHelp(Vec2 begin, Vec2 target)
    : isToUp(begin.y < target.y),
      isToRight(begin.x < target.x),
      isXZero(begin.x == target.x),
      isYZero(begin.y == target.y),
      endPos(target) {}

MoveHelp::MoveHelp(Vec2 begin, const farsail::engine::Ref<farsail::engine::SceneObject>& target)
    : MoveHelp(begin, WorldXY(target.Get())) {
    // endPos already holds the object's position from the delegated constructor and serves as the
    // fallback once the object is gone.
    endTran = target;
}

bool MoveHelp::Arrived(Vec2 point, Vec2 target, float tolerance) const {
    if (isXZero && isYZero) {
        return true;
    }
    if (std::fabs(point.x - target.x) <= tolerance && std::fabs(point.y - target.y) <= tolerance) {
        return true;
    }
    const bool passedX = isToRight ? point.x > target.x : point.x < target.x;
    const bool passedY = isToUp ? point.y > target.y : point.y < target.y;
    // An axis without travel must be left out: its direction flag is false, so a slight drift
    // below the target would count as having passed it.
    if (isXZero) {
        return passedY;
    }
    if (isYZero) {
        return passedX;
    }
    // One axis is enough on a diagonal: going from (0, 0) to (10, 5), the point (11, 3) has
    // arrived.
    return passedX || passedY;
}

bool MoveHelp::CheckIsGoToTarget(Vec2 point) const {
    return Arrived(point, endPos, 0.01f);
}

bool MoveHelp::CheckIsGoToTargetTran(Vec2 point) const {
    const farsail::engine::SceneObject* target = endTran.Get();
    return Arrived(point, target != nullptr ? WorldXY(target) : endPos, 0.0f);
}
