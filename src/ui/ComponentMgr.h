#pragma once
// ComponentMgr: the window manager's registry of shared interface components.
// Nothing of it is built yet beyond its singleton base; the re-login reset drops it.
#include "boot/Single2.h"

class ComponentMgr : public Single2<ComponentMgr> {};
