#pragma once
// AssetLoad: the empty component singleton on "Single" that start-up destroys (Clear)
// whenever it discards the resource state. It holds nothing.
#include "boot/SingleMono2.h"

class AssetLoad : public SingleMono2<AssetLoad> {};
