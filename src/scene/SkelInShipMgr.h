#pragma once
// SkelInShipMgr: the skeleton figures standing on the player's ship.
// Nothing of it is built yet beyond its singleton base; the re-login reset drops it.
#include "boot/Single2.h"

class SkelInShipMgr : public Single2<SkelInShipMgr> {};
