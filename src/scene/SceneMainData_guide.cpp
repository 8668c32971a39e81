// SceneMainData: the guide camera and the scene highlight the forced guide uses.
#include "platform/engine/ui/Canvas.h"
#include "scene/SceneMainData.h"
#include "ui/UIManager.h"
#include "util/TranTool.h"

namespace {

constexpr std::int32_t kHighlightLayer = 8;

void SetShadeAlpha(float alpha) {
    if (farsail::engine::ui::CanvasGroup* shade = UIManager::TipMaskCanvasGroup.Get()) {
        shade->alpha = alpha;
    }
}

}  // namespace

void SceneMainData::SetMaskGuideHIghtShow(farsail::engine::Transform* figure, bool on) {
    farsail::engine::SceneObject* camera = modeCamera.Get();
    if (on) {
        isOpenModeHigh = true;
        SetShadeAlpha(0.5f);
        if (figure != nullptr) {
            // The layer is read before SetTranLayer overwrites it below, because the off branch
            // has no other record of where the figure belongs.
            oldLayer = figure->Owner().Layer();
        }
        if (camera != nullptr) camera->SetActive(true);
        TranTool::SetTranLayer(figure, kHighlightLayer);
        return;
    }
    // Shade and camera are reset even for a null figure; only the layer steps need one.
    isOpenModeHigh = false;
    SetShadeAlpha(1.0f);
    if (camera != nullptr) camera->SetActive(false);
    if (figure != nullptr) {
        TranTool::SetTranLayer(figure, oldLayer);
        // This comes after the restore, so the fontscale node ends on layer 0 whatever oldLayer
        // was.
        TranTool::SetTranLayer(figure->Find("scale/fontscale"), 0);
    }
}
