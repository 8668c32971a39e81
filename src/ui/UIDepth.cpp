/*
 * Sorts one interface element, or the renderers of an effect, by a stored order and a sorting
 * layer. The shorter depth setters end in the two-argument SetDepth, which either puts the order
 * on the element's own canvas or removes that canvas and writes order and layer to the renderers.
 * The layer setters and SetUIAndEffectDepth write to canvases and renderers directly. OnEnable and
 * OnLateUpdate reapply the stored order when their flags ask for it.
 */
#include "ui/UIDepth.h"

#include "platform/base/NumberFormat.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Canvas.h"
#include "scene/SceneMainData.h"

using farsail::engine::Renderer;
using farsail::engine::SceneObject;
using farsail::engine::ui::Canvas;
using farsail::engine::ui::GraphicRaycaster;

namespace {

constexpr int32_t kOrderBand = 1000;

// The element's canvas, added with a raycaster when it has none.
Canvas& CanvasOf(SceneObject& go) {
    if (Canvas* canvas = go.GetComponent<Canvas>()) {
        return *canvas;
    }
    Canvas* canvas = go.AddComponent<Canvas>();
    go.GetOrAddComponent<GraphicRaycaster>();
    return *canvas;
}

}  // namespace

// A count of 0 gives "Default", 1 gives "Tip2" and 2 gives "Tip3".
std::string UIDepth::LayerOfTipCount(int32_t tipCount) {
    return tipCount == 0 ? std::string("Default") : "Tip" + farsail::Format(tipCount + 1);
}

void UIDepth::SetDepth(int32_t depth, int32_t tipCount) {
    order = depth;
    SceneObject& go = *Owner();
    if (isUI) {
        Canvas& canvas = CanvasOf(go);
        canvas.SetOverrideSorting(true);
        canvas.SetSortingOrder(order);
        return;
    }
    if (go.GetComponent<Canvas>() != nullptr) {
        go.RemoveComponent<GraphicRaycaster>();
        go.RemoveComponent<Canvas>();
    }
    // Only this branch uses tipCount; a canvas element gets its order but keeps its sorting layer.
    const std::string layer = LayerOfTipCount(tipCount);
    for (Renderer* renderer : go.GetComponentsInChildren<Renderer>(true)) {
        renderer->sortingOrder = order;
        renderer->sortingLayerName = layer;
    }
}

void UIDepth::SetDepth(int32_t depth) {
    SetDepth(depth, SceneMainData::TipCount());
}

void UIDepth::SetDepth() {
    SetDepth(order);
}

void UIDepth::AddSetDepth(int32_t Num) {
    SetDepth(order + Num);
}

void UIDepth::SetDepthByTipCount(int32_t tipCount) {
    SetDepth(order, tipCount);
}

// Keeps the old order's offset inside its band of 1000: a stored 2015 with depth 3000 becomes
// 3015, and a second call with 5000 gives 5015.
void UIDepth::SetAddDepth(int32_t depth) {
    SetDepth(depth + order % kOrderBand);
}

void UIDepth::SetSortingLayer(const std::string& layerString) {
    for (Canvas* canvas : Owner()->GetComponentsInChildren<Canvas>(true)) {
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayerName(layerString);
    }
    for (Renderer* renderer : Owner()->GetComponentsInChildren<Renderer>(true)) {
        renderer->sortingOrder = order;
        renderer->sortingLayerName = layerString;
    }
}

void UIDepth::SetDepthLayout(const std::string& layoutName) {
    // Called for its side effect: with a canvas on the owner, the loop below reaches the owner
    // itself as well as nested canvases.
    CanvasOf(*Owner());
    for (Canvas* canvas : Owner()->GetComponentsInChildren<Canvas>(true)) {
        canvas->SetOverrideSorting(true);
        canvas->SetSortingLayerName(layoutName);
    }
    for (Renderer* renderer : Owner()->GetComponentsInChildren<Renderer>(true)) {
        renderer->sortingLayerName = layoutName;
    }
}

void UIDepth::SetDepthLayout(int32_t layoutNum) {
    SetDepthLayout(layoutNum == 0 ? std::string("Default") : "Tip" + farsail::Format(layoutNum));
}

void UIDepth::SetUIAndEffectDepth(int32_t depth) {
    order = depth;
    Canvas& canvas = CanvasOf(*Owner());
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(order);
    for (Renderer* renderer : Owner()->GetComponentsInChildren<Renderer>(true)) {
        renderer->sortingOrder = order;
    }
}

void UIDepth::OnEnable() {
    if (isEnableSet) {
        SetDepth(order);
    }
}

void UIDepth::OnLateUpdate() {
    if (isUpData) {
        // Cleared first, so one request leads to one reapplication.
        isUpData = false;
        SetDepth(order);
    }
}
