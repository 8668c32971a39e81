#pragma once
// UIDepth: where an interface element or an effect inside a window is drawn.
//
// Canvas mode (isUI): the element's own canvas (added with a graphic raycaster when
// missing, so it still takes presses) overrides sorting at `order`. Renderer mode:
// the element's canvas and raycaster are removed and every renderer at or below it,
// inactive ones included, takes `order` and the layer of the tip count: "Default"
// for 0 open pop-ups, else "Tip" + (count + 1). Operations without a tip count use
// SceneMainData::TipCount().
//
// Each time the element is enabled (isEnableSet) the stored order is applied again;
// with isUpData it is applied once more at the next frame's late update and the flag
// cleared. Main thread only.
#include <cstdint>
#include <string>

#include "platform/engine/Object.h"

class UIDepth : public farsail::engine::Copyable<UIDepth> {
public:
    int32_t order = 0;
    bool isUI = true;
    bool isUpData = false;
    bool isEnableSet = true;

    // Stores `depth` in `order` and applies it in the current mode.
    void SetDepth(int32_t depth, int32_t tipCount);
    void SetDepth(int32_t depth);
    // Applies the stored order with the current tip count.
    void SetDepth();
    // SetDepth(order + Num).
    void AddSetDepth(int32_t Num);
    // Applies the stored order with the given tip count.
    void SetDepthByTipCount(int32_t tipCount);
    // order = depth + (order mod 1000, the remainder keeping the sign of order), applied.
    void SetAddDepth(int32_t depth);
    // Every canvas at or below the element overrides sorting on `layerString`; every
    // renderer takes `order` and that layer.
    void SetSortingLayer(const std::string& layerString);
    // Adds a canvas and a raycaster when missing; every canvas at or below the element
    // overrides sorting on layer `layoutName`, every renderer takes that layer.
    void SetDepthLayout(const std::string& layoutName);
    // The same with "Default" for 0 and "Tip" + layoutNum otherwise.
    void SetDepthLayout(int32_t layoutNum);
    // The element's canvas (added when missing) and every renderer below take `depth`
    // as their order; layers unchanged.
    void SetUIAndEffectDepth(int32_t depth);

    // The layer of a tip count: "Default" for 0, else "Tip" + (tipCount + 1).
    static std::string LayerOfTipCount(int32_t tipCount);

protected:
    void OnEnable() override;
    void OnLateUpdate() override;
};
