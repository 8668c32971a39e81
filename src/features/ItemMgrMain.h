#pragma once
// ItemMgrMain: the item and bag rules of the features.
// Nothing of it is built yet beyond its singleton base; the re-login reset drops it.
#include "boot/Single2.h"

class ItemMgrMain : public Single2<ItemMgrMain> {};
