#pragma once
// SceneFading: the full-screen black overlay of scene changes (a component on the
// overlay). AddFadeInt goes to black: while a story switch is marked
// (SceneMainData::isGoingToStoryScene) the overlay fades in over 50 frames, otherwise the
// callback runs at once; UI input is switched off either way. AddFadeOut goes back from
// black at the given step and switches UI input on again. Instance is the last created
// fade; the loading screen reads its isBlack to choose its own fade speed.
// Main thread only.
#include <functional>

#include "platform/engine/Object.h"

class SceneFading : public farsail::engine::Copyable<SceneFading, farsail::engine::Behaviour> {
public:
    using Action = std::function<void()>;

    static inline farsail::engine::Ref<SceneFading> Instance;
    // The overlay is opaque or becoming so.
    bool isBlack = false;

    void AddFadeInt(Action callback);
    void AddFadeOut(Action callback, float speed, bool resetB);
    void BlackReset() { isBlack = false; }

protected:
    void OnCreate() override;
};
