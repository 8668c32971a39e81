#pragma once
// The record the routine trackers keep (GameMono, the scene blackboard's runingFun).
#include <functional>

#include "platform/engine/Routine.h"

// A running routine and what to call when whoever tracks it clears it.
struct RoutineAndCallBack {
    std::function<void(bool)> callback;  // may be empty
    farsail::engine::RoutineHandle co;   // may be empty
};
