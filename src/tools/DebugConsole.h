#pragma once
// DebugConsole: the on-screen debug console of development builds, a component on the
// carrier "Single". The headless engine draws nothing, so it has no content here; its
// presence is what start-up decides (Config::IsHaveDebug / IsHaveDebugReal).
#include "platform/engine/Object.h"

class DebugConsole : public farsail::engine::Behaviour {};
