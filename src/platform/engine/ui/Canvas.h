#pragma once
// Canvases, their scalers, raycasters and groups, and renderer sorting.
//
// A root canvas (no canvas above it) is placed by the kit before every layout pass:
// overlay canvases, and camera canvases without a camera, cover the screen in pixel
// units divided by the scale factor (world x, y = screen pixels); camera canvases sit
// planeDistance in front of their camera and fill its view. A nested canvas only
// sorts: with overrideSorting its own layer and order apply, otherwise its root's.
// Sorting layers are ordered by registration; "Default" is always layer 0, and a
// name that was never registered sorts as "Default" (the name is kept as given).
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/CloneMap.h"

namespace farsail::engine::ui {

class RectTransform;

namespace sorting_layers {
// Adds a layer after the existing ones; registering a name twice keeps its place.
void Register(const std::string& name);
// Order of a layer ("Default" and unknown names 0).
int Value(const std::string& name);
const std::vector<std::string>& All();
}  // namespace sorting_layers

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Copyable<Canvas>, public CloneRemappable {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    float referencePixelsPerUnit = 100;
    bool pixelPerfect = false;

    bool OverrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool v) { m_overrideSorting = v; }
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    const std::string& SortingLayerName() const { return m_sortingLayer; }
    void SetSortingLayerName(std::string name) { m_sortingLayer = std::move(name); }
    // Set by the canvas scaler on root canvases; nested canvases read their root's.
    float ScaleFactor() const;
    void SetScaleFactor(float f) { m_scaleFactor = f > 0 ? f : 1; }

    // No canvas on its parent object.
    bool IsRootCanvas() const;
    // The topmost active canvas at or above this one.
    Canvas* RootCanvas();
    // The canvas whose sorting applies to this one (itself when root or overriding).
    Canvas* SortingCanvas();
    // The camera events on this canvas are seen through (null in screen space).
    Camera* EventCamera() const;

    // Brings every canvas's layout and meshes up to date now.
    static void ForceUpdateCanvases();
    // Live canvases in the order they were added.
    static std::vector<Canvas*> AllCanvases();

    // The nearest canvas at or above an object, or null.
    static Canvas* Of(const SceneObject* object);

    // Places a root canvas's rectangle over the screen or camera view.
    void PlaceRoot();
    void RemapReferences(const CloneMap& map) override { worldCamera = map.Remap(worldCamera); }

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    bool m_overrideSorting = false;
    int m_sortingOrder = 0;
    std::string m_sortingLayer = "Default";
    float m_scaleFactor = 1;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// Sets its canvas's scale factor before every layout pass.
class CanvasScaler : public Copyable<CanvasScaler> {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;               // ConstantPixelSize
    Vec2 referenceResolution{800, 600};  // ScaleWithScreenSize
    float matchWidthOrHeight = 0;        // 0 = match width, 1 = match height (log blend)

    float ComputeScale() const;
    void Apply();
};

// Makes its canvas's graphics hit-testable by the event system.
class GraphicRaycaster : public Copyable<GraphicRaycaster> {
public:
    bool ignoreReversedGraphics = true;
};

// Alpha and input switches over a subtree; groups multiply down the hierarchy.
class CanvasGroup : public Copyable<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Product of the alphas of the enabled groups at and above an object.
    static float InheritedAlpha(const SceneObject* object);
    // Whether every enabled group at and above the object blocks raycasts (and so lets it be hit).
    static bool BlocksRaycasts(const SceneObject* object);
    // Whether every enabled group at and above the object is interactable.
    static bool Interactable(const SceneObject* object);
};

// A non-interface renderer (particles, meshes, skeletons): its sorting is recorded.
class Renderer : public Copyable<Renderer> {
public:
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    std::vector<std::string> materials;
};

}  // namespace farsail::engine::ui
