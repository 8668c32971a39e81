#pragma once
// SceneFading: the full-screen fader of scene changes. So far only what the loading
// screen reads: the live fader (Instance, missing when the scene has none) and whether
// it is fully black.
#include "platform/engine/Object.h"

class SceneFading : public farsail::engine::Behaviour {
public:
    static inline farsail::engine::Ref<SceneFading> Instance;
    bool isBlack = false;
};
