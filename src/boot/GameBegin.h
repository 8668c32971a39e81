#pragma once
// GameBegin: the start-up pass, a component of the start-up window object
// "UILoadRes". So far it offers Init, which the version check's retry calls to run
// the pass again; the pass itself comes with the start-up. Until then Init writes
// its log line and counts the call.
#include "platform/engine/Object.h"

class GameBegin : public farsail::engine::Copyable<GameBegin> {
public:
    void Init();

    // Calls of Init on this component.
    int initCalls = 0;
};
