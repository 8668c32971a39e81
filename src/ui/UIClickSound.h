#pragma once
// UIClickSound: a marker that interface templates may carry; nothing reads it.
#include "platform/engine/Object.h"

class UIClickSound : public farsail::engine::Copyable<UIClickSound> {};
