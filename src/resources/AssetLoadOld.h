#pragma once
// AssetLoadOld: the asset loader, by asset path. So far only the byte read of a
// text asset is here, served by the installed asset source (util/AssetSource.h)
// until the bundle store of the resource layer loads assets itself. Bundles are
// read from local files, so a completion runs before the call returns. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class AssetLoadOld {
public:
    // Hands the bytes of the text asset at `path` to `finish`; a missing asset is
    // logged as "找不到:" and the path, and `finish` is not called.
    static void LoadBytes(const std::string& path, const std::function<void(std::vector<uint8_t>)>& finish);
};
