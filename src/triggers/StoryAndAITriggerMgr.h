#pragma once
// StoryAndAITriggerMgr: the registry of story trigger factories.
// Nothing of it is built yet beyond its singleton base; the re-login reset drops it.
#include "boot/Single2.h"

class StoryAndAITriggerMgr : public Single2<StoryAndAITriggerMgr> {};
