#pragma once
// MoveHelp: the record of one straight move in 2D and its arrival test.
//
// Built from the start point and the target; it keeps the target and the direction
// of travel on each axis. CheckIsGoToTarget(point) is true when the start equals the
// target, when the point is within 0.01 of the target on both axes, or when the point
// has passed the target in the direction of travel: on the moving axis for a move
// along one axis, on either axis for a diagonal move.
#include "platform/engine/Math.h"

class MoveHelp {
public:
    using Vec2 = farsail::engine::Vec2;

    MoveHelp(Vec2 begin, Vec2 target);

    bool CheckIsGoToTarget(Vec2 point) const;

    Vec2 target;
    bool isRight = false;    // begin.x < target.x
    bool isUp = false;       // begin.y < target.y
    bool xNoChange = false;  // begin.x == target.x
    bool yNoChange = false;  // begin.y == target.y
};
