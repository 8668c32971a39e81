#pragma once
// The editor rectangle of a graph node: a cache rebuilt from the stored rectangle
// while the cache is zero, always shown at the node's fixed height; setting it stores
// the shown rectangle.
#include "platform/engine/Math.h"

namespace editor_rect {

inline farsail::engine::Rect Shown(farsail::engine::Rect& cache, float x, float y, float w, float h,
                                   float height) {
    if (cache == farsail::engine::Rect{} && (x != 0 || y != 0 || w != 0 || h != 0)) {
        cache = farsail::engine::Rect{x, y, w, h};
    }
    cache.height = height;
    return cache;
}

inline void Store(farsail::engine::Rect& cache, farsail::engine::Rect value, float height, float& x, float& y,
                  float& w, float& h) {
    cache = value;
    const farsail::engine::Rect shown = Shown(cache, x, y, w, h, height);
    x = shown.x;
    y = shown.y;
    w = shown.width;
    h = shown.height;
}

}  // namespace editor_rect
