#include "ui/UIDepth.h"

#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Canvas.h"
#include "util/NumberFormat.h"

using farsail::engine::Renderer;
using farsail::engine::ui::Canvas;
using farsail::engine::ui::GraphicRaycaster;

void UIDepth::EnsureCanvas() {
    farsail::engine::SceneObject& go = *Owner();
    if (go.GetComponent<Canvas>() == nullptr) {
        go.AddComponent<Canvas>();
        go.GetOrAddComponent<GraphicRaycaster>();
    }
}

void UIDepth::SetDepth(int32_t newOrder) {
    EnsureCanvas();
    Canvas* canvas = Owner()->GetComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    order = newOrder;
    canvas->SetSortingOrder(order);
}

void UIDepth::SetDepthLayout(const std::string& layoutName) {
    EnsureCanvas();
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

void UIDepth::SetAddDepth(int32_t depth) {
    SetDepth(depth + order % 1000);
}
