#pragma once
// SkelLoad: binds skeleton figures to skeleton components by a short skeleton path,
// a kind folder and a figure id joined by '/' ("middle/140006"). The figure's data
// asset is "<Config::SkelPath()><path>/<id>_SkeletonData", taken from its bundle like
// every other asset (AssetLoadOld); the binding is complete when the call returns.
// Main thread only.
#include <string_view>

namespace farsail::engine {
class Transform;
}

class SkelLoad {
public:
    // Binds the interface skeleton graphic on `tran` to the figure at `path` and
    // initialises it with the skin "default". A graphic that already shows that figure
    // is left alone unless `mustReLoad`. No graphic, or no data asset: nothing changes.
    static void LoadUISkel(farsail::engine::Transform* tran, std::string_view path, bool mustReLoad);
};
