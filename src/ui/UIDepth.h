#pragma once
// UIDepth: the sorting component of an interface element (get or add it on the
// element). SetDepth gives the element an overriding canvas (and a raycaster, so it
// still takes presses) at a sorting order; SetDepthLayout puts every canvas at or
// below it, and every renderer below it, on one sorting layer. Main thread only.
#include <cstdint>
#include <string>

#include "platform/engine/Object.h"

class UIDepth : public farsail::engine::Copyable<UIDepth> {
public:
    // The stored sorting order.
    int32_t order = 0;

    // Adds a canvas and a graphic raycaster when the object has no canvas, turns on
    // override sorting, stores `order` and sets the canvas sorting order to it.
    void SetDepth(int32_t order);
    // Adds a canvas and a raycaster when missing; every canvas at or below the object
    // overrides sorting on layer `layoutName`, every renderer below it takes that layer.
    void SetDepthLayout(const std::string& layoutName);
    // The same with "Default" for 0 and "Tip" + layoutNum otherwise.
    void SetDepthLayout(int32_t layoutNum);
    // The stored order becomes depth + (its previous value mod 1000), applied.
    void SetAddDepth(int32_t depth);

private:
    void EnsureCanvas();
};
