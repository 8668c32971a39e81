#pragma once
// StoryAndAISystem: the story trigger player.
// Nothing of it is built yet beyond its singleton base; the re-login reset drops it.
#include "boot/Single2.h"

class StoryAndAISystem : public Single2<StoryAndAISystem> {};
