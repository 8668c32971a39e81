#pragma once
// GotoBattleTrigger ("进入战斗"): leaves a story for a battle. Only the flag that the
// scene-preparation trigger clears is here so far; the kind is not registered.
#include "triggers/story/AbstractStoryAndAITrigger.h"

class GotoBattleTrigger : public AbstractStoryAndAITrigger {
public:
    static constexpr const char* note = "进入战斗";

    // True when made; cleared when a scene-preparation trigger starts a scene switch.
    bool isUseed = true;
};
