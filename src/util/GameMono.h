#pragma once
// The record of a running routine that someone keeps track of.
#include <functional>

#include "platform/engine/Routine.h"

// A running routine and what to call when whoever tracks it clears it.
struct RoutineAndCallBack {
    std::function<void(bool)> callback;  // may be empty
    farsail::engine::RoutineHandle co;   // may be empty
};
