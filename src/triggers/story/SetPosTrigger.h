#pragma once
// SetPosTrigger ("设置位置": an NPC put at another actor's position plus an offset) and
// SetNpcPosTrigger ("设置Npc位置": an NPC shifted by an offset). Their parameters and Init
// are here, read by the scene-preparation trigger at the start of a step; what they do
// when fired is not built yet, so the kinds are not registered and the classes stay
// abstract.
#include "triggers/StoryKinds.gen.h"

class SetPosTrigger : public SetPosTriggerParams {
public:
    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
};

class SetNpcPosTrigger : public SetNpcPosTriggerParams {
public:
    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
};
