#pragma once
// SAIBackTrigger ("结束"): the end of a step (with children) or of the story (without).
// Its parameters and Init are here; what it does when fired is not built yet, so the kind
// is not registered and the class stays abstract.
#include "triggers/StoryKinds.gen.h"

class SAIBackTrigger : public SAIBackTriggerParams {
public:
    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
};
