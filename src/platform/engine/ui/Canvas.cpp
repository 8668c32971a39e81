/*
 * Resolves which canvas governs an object, how large and where a root canvas lies, and which alpha
 * and input switches reach an object from the groups above it. The lookups climb the Transform
 * parents and count a canvas or group just while it is active and enabled, so toggling one changes
 * the answers for its whole subtree. The canvas list and the sorting layer names live in the state
 * returned by Ui(). CanvasScaler::Apply has to run before PlaceRoot, which divides the screen size
 * by the factor that Apply stored.
 */
#include "platform/engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiSystem.h"

namespace farsail::engine::ui {

// ---------------------------------------------------------------- sorting layers

namespace sorting_layers {

void Register(const std::string& name) {
    auto& layers = Ui().sortingLayers;
    if (std::find(layers.begin(), layers.end(), name) == layers.end()) {
        // Appending leaves the indexes of earlier layers unchanged, and Value hands those indexes
        // out as sort keys.
        layers.push_back(name);
    }
}

int Value(const std::string& name) {
    const auto& layers = Ui().sortingLayers;
    auto it = std::find(layers.begin(), layers.end(), name);
    return it == layers.end() ? 0 : static_cast<int>(it - layers.begin());
}

const std::vector<std::string>& All() {
    return Ui().sortingLayers;
}

}  // namespace sorting_layers

// ---------------------------------------------------------------- canvas

void Canvas::OnCreate() {
    AddRect(*Owner());
    Ui().canvases.emplace_back(this);
}

void Canvas::OnDestroyed() {
    // Also drops entries whose handle already resolves to null, so the list does not collect dead
    // ones.
    std::erase_if(Ui().canvases,
                  [this](const Ref<Canvas>& r) { return r.Get() == nullptr || r.Get() == this; });
}

// Returns a fresh list of raw pointers, so a caller may create or destroy canvases without
// disturbing the registry loop. Disabled canvases are included; RaycastAll filters them out
// itself.
std::vector<Canvas*> Canvas::AllCanvases() {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& ref : Ui().canvases) {
        if (Canvas* c = ref.Get(); c != nullptr && !c->Dying()) {
            out.push_back(c);
        }
    }
    return out;
}

Canvas* Canvas::Of(const SceneObject* object) {
    for (const Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr;
         t = t->Parent()) {
        // A disabled canvas is passed over, so objects below it belong to the next active canvas
        // higher up.
        if (auto* c = t->Owner().GetComponent<Canvas>(); c != nullptr && c->IsActiveAndEnabled()) {
            return c;
        }
    }
    return nullptr;
}

// Searches from the parent upwards, so a canvas whose canvas ancestors are all disabled counts as
// root until one of them is enabled.
bool Canvas::IsRootCanvas() const {
    const Transform* parent = GetTransform().Parent();
    return parent == nullptr || Of(&parent->Owner()) == nullptr;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        if (auto* c = t->Owner().GetComponent<Canvas>(); c != nullptr && c->IsActiveAndEnabled()) {
            // No early return here: each match replaces the one before, which leaves the topmost.
            root = c;
        }
    }
    return root;
}

Canvas* Canvas::SortingCanvas() {
    if (m_overrideSorting) {
        return this;
    }
    for (const Transform* t = GetTransform().Parent(); t != nullptr; t = t->Parent()) {
        auto* c = t->Owner().GetComponent<Canvas>();
        // Stops at the nearest ancestor that overrides or is root, so an overriding canvas halfway
        // up also governs the plain canvases nested in it.
        if (c != nullptr && c->IsActiveAndEnabled() && (c->m_overrideSorting || c->IsRootCanvas())) {
            return c;
        }
    }
    return this;
}

float Canvas::ScaleFactor() const {
    if (IsRootCanvas()) {
        return m_scaleFactor;
    }
    return const_cast<Canvas*>(this)->RootCanvas()->m_scaleFactor;
}

Camera* Canvas::EventCamera() const {
    const Canvas* root = IsRootCanvas() ? this : const_cast<Canvas*>(this)->RootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) {
        return nullptr;
    }
    Camera* cam = root->worldCamera.Get();
    // The main camera stands in for world-space canvases only. A camera canvas without a camera
    // yields null, in line with PlaceRoot, which lays it out in screen pixels.
    if (root->renderMode == RenderMode::WorldSpace && cam == nullptr) {
        return Camera::Main();
    }
    return cam;
}

void Canvas::PlaceRoot() {
    if (!IsRootCanvas() || renderMode == RenderMode::WorldSpace) {
        return;
    }
    RectTransform* rect = RectTransform::Of(Owner());
    if (rect == nullptr) {
        return;
    }
    Transform& t = GetTransform();
    const AppFacts& app = Engine::Get().App();
    float scale = m_scaleFactor;
    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.Get() : nullptr;
    Rect pixels = cam != nullptr
                      ? cam->PixelRect()
                      : Rect{0, 0, static_cast<float>(app.screenWidth), static_cast<float>(app.screenHeight)};
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0.5f, 0.5f});
    // SetScaleFactor keeps the divisor above zero. On a 1600x1200 screen with scale 2 the
    // rectangle is 800x600 units, and the local scale of 2 below stretches it back over all the
    // pixels.
    rect->SetSizeDelta({pixels.width / scale, pixels.height / scale});
    if (cam == nullptr) {
        t.SetPosition({pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f, 0});
        t.SetRotation(Quat::Identity());
        t.SetLocalScale({scale, scale, scale});
        return;
    }
    const Transform& ct = cam->GetTransform();
    // Height of the camera's view in world units; for a perspective camera it is measured at
    // planeDistance. With orthographicSize 5, 1200 pixels and scale 2, the view is 10 high, the
    // rectangle 600 units, and one unit becomes 10 / 600 world units.
    float worldHeight = cam->orthographic ? 2 * cam->orthographicSize
                                          : 2 * planeDistance * std::tan(cam->fieldOfView * 0.5f * kDeg2Rad);
    float unit = pixels.height > 0 ? worldHeight / (pixels.height / scale) : 1.0f;
    Vec3 centre = cam->ScreenToWorldPoint(
        {pixels.x + pixels.width * 0.5f, pixels.y + pixels.height * 0.5f, planeDistance});
    t.SetPosition(centre);
    t.SetRotation(ct.Rotation());
    t.SetLocalScale({unit, unit, unit});
}

void Canvas::ForceUpdateCanvases() {
    RunCanvasUpdate();
}

// ---------------------------------------------------------------- scaler

float CanvasScaler::ComputeScale() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return scaleFactor;
    }
    const AppFacts& app = Engine::Get().App();
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return 1;
    }
    // Blending the logarithms treats doubling and halving as equal steps. A 1600x600 screen
    // against 800x600 gives logs 1 and 0; a match of 0.5 blends them to 0.5, a scale of about
    // 1.41.
    float logWidth = std::log2(static_cast<float>(app.screenWidth) / referenceResolution.x);
    float logHeight = std::log2(static_cast<float>(app.screenHeight) / referenceResolution.y);
    float blend = math::LerpUnclamped(logWidth, logHeight, math::Clamp01(matchWidthOrHeight));
    return std::pow(2.0f, blend);
}

void CanvasScaler::Apply() {
    // Nested canvases are skipped because ScaleFactor reads the root's value for them.
    if (auto* canvas = Owner()->GetComponent<Canvas>(); canvas != nullptr && canvas->IsRootCanvas()) {
        canvas->SetScaleFactor(ComputeScale());
    }
}

// ---------------------------------------------------------------- groups

namespace {
// Visits enabled groups from the object upwards. A group with ignoreParentGroups is still visited
// itself before the walk ends; a disabled one neither counts nor ends it.
template <class F>
void VisitGroups(const SceneObject* object, F&& visit) {
    for (const Transform* t = object != nullptr ? &object->GetTransform() : nullptr; t != nullptr;
         t = t->Parent()) {
        for (CanvasGroup* g : t->Owner().GetComponents<CanvasGroup>()) {
            if (!g->IsActiveAndEnabled()) {
                continue;
            }
            visit(*g);
            if (g->ignoreParentGroups) {
                return;
            }
        }
    }
}
}  // namespace

float CanvasGroup::InheritedAlpha(const SceneObject* object) {
    float alpha = 1;
    VisitGroups(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject* object) {
    bool blocks = true;
    VisitGroups(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

bool CanvasGroup::Interactable(const SceneObject* object) {
    bool on = true;
    VisitGroups(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

}  // namespace farsail::engine::ui
