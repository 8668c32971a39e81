#pragma once
// GameRuningData: facts of the running client kept for the whole run. So far only the
// interface canvas size, measured once by the window manager's first scene start.
// Main thread only; a process-wide singleton.
#include "boot/Single2.h"
#include "platform/engine/Math.h"

class GameRuningData : public Single2<GameRuningData> {
public:
    // CanvasSize has been fixed for this run.
    bool isSetCanvasSize = false;
    // Design size of the interface canvas; (0, 0) until measured.
    farsail::engine::Vec2 CanvasSize{0, 0};
};
