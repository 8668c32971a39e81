#pragma once
// The interface kit's per-engine state and its frame work. The kit hooks itself into
// the engine on first use:
//   layout phase  canvas scalers -> root canvas placement -> layout groups watched
//                 for child changes -> rebuild of every dirty layout root
//   render phase  mesh rebuild of every dirty graphic, in the order they were marked,
//                 then the post-render notices (Camera.h)
// Canvas::ForceUpdateCanvases runs both at once. Marks made while a layout rebuild
// runs are dropped (the pass itself resizes elements); marks made elsewhere wait for
// the next pass. Everything here runs on the main thread.
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace farsail::engine::ui {

class Camera;
class Canvas;
class PostRenderBehaviour;
class Graphic;
class LayoutGroup;
class RectTransform;

struct UiState {
    ~UiState();
    std::vector<Ref<Camera>> cameras;
    std::vector<Ref<PostRenderBehaviour>> postRender;
    std::vector<Ref<Canvas>> canvases;
    std::vector<Ref<Graphic>> dirtyGraphics;
    std::vector<Ref<RectTransform>> layoutRoots;
    std::vector<Ref<LayoutGroup>> watchedGroups;
    std::vector<std::string> sortingLayers{"Default"};
    bool inLayout = false;
    bool hooked = false;
    int layoutRebuilds = 0;  // layout roots rebuilt so far (tests read it)
};

// Precondition: an engine exists.
UiState& Ui();

void MarkLayoutForRebuild(RectTransform& rect);
void QueueGraphicRebuild(Graphic& graphic);

// Layout phase work (scalers, root canvases, dirty layouts).
void RunLayoutPass();
// Render phase work (dirty graphics).
void RunGraphicRebuilds();
void RunCanvasUpdate();

// Rebuilds one layout root at once: horizontal inputs (children first), horizontal
// placement (parents first), then the same for the vertical axis.
void RebuildLayout(RectTransform& root);

}  // namespace farsail::engine::ui
