#pragma once
// MoveHelp: the record of one straight move in 2D and its arrival test.
//
// Built from the start point and the target (a point, or an object whose world position
// is read at construction); it keeps the target and the direction of travel on each
// axis. CheckIsGoToTarget(point) is true when the start equals the target, when the
// point is within 0.01 of the target on both axes, or when the point has passed the
// target strictly in the direction of travel: on the moving axis for a move along one
// axis, on either axis for a diagonal move. CheckIsGoToTargetTran does the same against
// the target object's position now, with exact equality in place of the tolerance.
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

class MoveHelp {
public:
    using Vec2 = farsail::engine::Vec2;

    MoveHelp(Vec2 begin, Vec2 target);
    // The flags and endPos from the object's world position (x, y) now; a missing
    // object counts as standing at the origin.
    MoveHelp(Vec2 begin, const farsail::engine::Ref<farsail::engine::SceneObject>& target);

    bool CheckIsGoToTarget(Vec2 point) const;
    // Against the target object's current world position; once the object is gone,
    // against the position it had at construction.
    bool CheckIsGoToTargetTran(Vec2 point) const;

    bool isToUp = false;     // begin.y < target.y
    bool isToRight = false;  // begin.x < target.x
    bool isXZero = false;    // begin.x == target.x
    bool isYZero = false;    // begin.y == target.y
    Vec2 endPos;
    farsail::engine::Ref<farsail::engine::SceneObject> endTran;

private:
    bool Arrived(Vec2 point, Vec2 target, float tolerance) const;
};
