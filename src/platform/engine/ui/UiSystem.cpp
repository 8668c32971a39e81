/*
 * Keeps the interface kit's per-engine state and runs its layout and mesh rebuild work each frame.
 * Ui() creates or finds the state and, on first use with an engine, registers the frame and clone
 * hooks that lead to the rest of this code. Other code queues dirty graphics and layout roots in
 * that state, and the passes swap a queue out before working through it, so marks made meanwhile
 * land in a fresh list. Layout has to run before graphic rebuilds, because meshes are built from
 * the sizes it settles.
 */
#include "platform/engine/ui/UiSystem.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CloneMap.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"

namespace farsail::engine::ui {

namespace {
// The state of the current engine, kept to skip the extension lookup on hot paths;
// cleared when that state goes with its engine.
UiState* g_state = nullptr;
// Kept next to the state so that a cached pointer is used only for the engine it came from.
Engine* g_engine = nullptr;
}  // namespace

// Without this reset, a later engine allocated at the same address would match the cache and get
// the destroyed state. The check leaves the cache alone when it already belongs to another state.
UiState::~UiState() {
    if (g_state == this) {
        g_state = nullptr;
        g_engine = nullptr;
    }
}

namespace {

// Records original-to-copy pairs for an object, its components and its subtree. Components match
// by exact type and in order, and one with no counterpart is skipped: with A, B, A against A, A,
// the first A pairs with index 0, B with nothing, and the second A with index 1. Children pair by
// position, up to the shorter list.
void Pair(const SceneObject& original, SceneObject& copy, CloneMap& map) {
    map.Add(&original, &copy);
    const auto& from = original.Components();
    const auto& to = copy.Components();
    size_t next = 0;
    for (const Component* c : from) {
        for (size_t k = next; k < to.size(); ++k) {
            if (&typeid(*to[k]) == &typeid(*c)) {
                map.Add(c, to[k]);
                next = k + 1;
                break;
            }
        }
    }
    const Transform& a = original.GetTransform();
    Transform& b = copy.GetTransform();
    for (int i = 0; i < a.ChildCount() && i < b.ChildCount(); ++i) {
        Pair(a.Child(i)->Owner(), b.Child(i)->Owner(), map);
    }
}

// Re-points handles inside the copy and keeps the copy's anchored position.
void AfterClone(const SceneObject& original, SceneObject& copy) {
    CloneMap map;
    // The whole tree is paired before any component remaps, since a handle may point at an object
    // anywhere in it.
    Pair(original, copy, map);
    std::vector<CloneRemappable*> remappable = copy.GetComponentsInChildren<CloneRemappable>(true);
    for (CloneRemappable* r : remappable) {
        r->RemapReferences(map);
    }
    RectTransform* from = RectTransform::Of(&original);
    RectTransform* to = RectTransform::Of(&copy);
    if (from != nullptr && to != nullptr && copy.GetTransform().Parent() != nullptr) {
        to->SetAnchoredPosition3D(from->AnchoredPosition3D());
    }
}

}  // namespace

UiState& Ui() {
    Engine& engine = Engine::Get();
    if (g_state != nullptr && g_engine == &engine) {
        return *g_state;
    }
    UiState& state = engine.Extension<UiState>();
    // The flag lives in the state, so each engine gets its hooks once, even when the cache has
    // moved between engines.
    if (!state.hooked) {
        state.hooked = true;
        engine.AddFrameHook(FramePhase::Layout, [] { RunLayoutPass(); });
        engine.AddFrameHook(FramePhase::Render, [] {
            RunGraphicRebuilds();
            RunPostRender();
        });
        engine.AddCloneHook(AfterClone);
    }
    g_state = &state;
    g_engine = &engine;
    return state;
}

// A graphic already waiting keeps its place and is rebuilt once, however often it is marked.
void QueueGraphicRebuild(Graphic& graphic) {
    UiState& ui = Ui();
    Ref<Graphic> ref(&graphic);
    if (std::find(ui.dirtyGraphics.begin(), ui.dirtyGraphics.end(), ref) == ui.dirtyGraphics.end()) {
        ui.dirtyGraphics.push_back(ref);
    }
}

void RunLayoutPass() {
    UiState& ui = Ui();
    for (Canvas* canvas : Canvas::AllCanvases()) {
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRootCanvas()) {
            continue;
        }
        for (CanvasScaler* scaler : canvas->Owner()->GetComponents<CanvasScaler>()) {
            if (scaler->IsActiveAndEnabled()) {
                scaler->Apply();
            }
        }
        canvas->PlaceRoot();
    }
    std::erase_if(ui.watchedGroups, [](const Ref<LayoutGroup>& r) { return r == nullptr; });
    // Iterates over a copy, so the watched list may change while groups are marked dirty.
    std::vector<Ref<LayoutGroup>> groups = ui.watchedGroups;
    for (const Ref<LayoutGroup>& ref : groups) {
        LayoutGroup* group = ref.Get();
        if (group == nullptr) {
            continue;
        }
        // The new signature is stored at once, so an unchanged group is not marked again next
        // frame. This check comes before the rebuild loop so that roots queued here are handled in
        // the same pass.
        size_t signature = group->ChildSignature();
        if (signature != group->lastSignature) {
            group->lastSignature = signature;
            group->SetDirty();
        }
    }
    // Rebuilding may mark further roots (outside the ones being rebuilt); run until quiet.
    for (int round = 0; round < 8 && !ui.layoutRoots.empty(); ++round) {
        std::vector<Ref<RectTransform>> roots;
        // Takes this round's roots and leaves an empty list for the next round. Roots still queued
        // after the eighth round stay there for the next pass.
        roots.swap(ui.layoutRoots);
        // Parents before children, so nested roots see their final parent sizes.
        auto depth = [](RectTransform* rt) {
            int d = 0;
            for (const Transform* t = &rt->GetTransform(); t->Parent() != nullptr; t = t->Parent()) {
                ++d;
            }
            return d;
        };
        std::vector<std::pair<int, RectTransform*>> ordered;
        for (const Ref<RectTransform>& ref : roots) {
            if (RectTransform* rt = ref.Get(); rt != nullptr && rt->Owner()->ActiveInHierarchy()) {
                ordered.emplace_back(depth(rt), rt);
            }
        }
        // Depth counts ancestors: a scene root has 0, its grandchild 2. The stable sort keeps
        // marking order among roots of equal depth.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // Rebuilding one root may destroy another, so the raw pointers go back into handles that
        // are checked again before use.
        std::vector<Ref<RectTransform>> alive;
        for (auto& [d, rt] : ordered) {
            alive.emplace_back(rt);
        }
        for (const Ref<RectTransform>& ref : alive) {
            if (RectTransform* rt = ref.Get()) {
                RebuildLayout(*rt);
            }
        }
    }
}

void RunGraphicRebuilds() {
    UiState& ui = Ui();
    std::vector<Ref<Graphic>> dirty;
    dirty.swap(ui.dirtyGraphics);
    for (const Ref<Graphic>& ref : dirty) {
        // Inactive graphics stay dirty and queue again when they are enabled.
        Graphic* g = ref.Get();
        if (g != nullptr && !g->Dying() && g->Owner()->ActiveInHierarchy()) {
            g->Rebuild();
        }
    }
}

// Unlike the render hook, this does not send the post-render notices.
void RunCanvasUpdate() {
    RunLayoutPass();
    RunGraphicRebuilds();
}

}  // namespace farsail::engine::ui
