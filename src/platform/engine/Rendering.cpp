/*
 * Collects what the scene asks of the renderer and runs the hooks of the render phase, all through
 * one state object held by the current engine. The first access to that state also registers the
 * phase as a frame hook. Each phase clears the old records, visits the cameras and then calls the
 * interface hooks. Hooks can destroy objects or ask for further camera renders, so the loops over
 * them work on local lists of weak handles and check each one just before its call.
 */
#include "platform/engine/Rendering.h"

#include <algorithm>
#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/GL.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Camera.h"

namespace farsail::engine {

namespace {

struct RenderState {
    std::map<std::string, Ref<Shader>, std::less<>> shaders;
    std::vector<Ref<ImageEffectBehaviour>> imageEffects;
    std::vector<Ref<WillRenderBehaviour>> willRender;
    std::vector<Ref<GuiBehaviour>> gui;
    std::vector<BlitRecord> blits;
    std::vector<CameraRenderRecord> cameraRenders;
    Ref<RenderTexture> source;
    Ref<RenderTexture> destination;
    int pixelLightCount = 4;
    bool hooked = false;
};

void RunRenderPhase();

RenderState& State() {
    Engine& engine = Engine::Get();
    RenderState& state = engine.Extension<RenderState>();
    if (!state.hooked) {
        // Any access to the state hooks the phase, even a shader lookup; the flag keeps it to one
        // registration per state.
        state.hooked = true;
        engine.AddFrameHook(FramePhase::Render, [] { RunRenderPhase(); });
    }
    return state;
}

// Drops destroyed entries from the stored list and returns the rest in registration order. The raw
// pointers hold only until a hook runs, which is why the callers wrap them in handles again.
template <class T>
std::vector<T*> Live(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return r.Get() == nullptr; });
    std::vector<T*> out;
    for (const Ref<T>& r : list) {
        out.push_back(r.Get());
    }
    return out;
}

bool Usable(const Behaviour* b) {
    return b != nullptr && b->Alive() && !b->Dying() && b->IsActiveAndEnabled();
}

// The will-render hooks of visible renderers whose layer the camera draws.
void RunWillRender(ui::Camera& camera) {
    RenderState& s = State();
    const std::vector<WillRenderBehaviour*> hooks = Live(s.willRender);
    // A hook may render another camera, which comes back here and prunes the stored list; this
    // local copy keeps the loop unaffected.
    std::vector<Ref<WillRenderBehaviour>> refs(hooks.begin(), hooks.end());
    Ref<ui::Camera> cam(&camera);
    for (const Ref<WillRenderBehaviour>& ref : refs) {
        WillRenderBehaviour* b = ref.Get();
        // An earlier hook may have destroyed this one or the camera.
        if (!Usable(b) || cam.Get() == nullptr) {
            continue;
        }
        const Renderer* renderer = b->Owner()->GetComponent<Renderer>();
        const int layer = b->Owner()->Layer();
        // The range test comes first because shifting a 32-bit value by 32 or more, or by a
        // negative count, is undefined. With a mask of 5 (bits 0 and 2), layers 0 and 2 are drawn
        // and layer 1 is not.
        const bool drawn = layer >= 0 && layer < 32 && (camera.cullingMask & (1u << layer)) != 0;
        if (renderer != nullptr && renderer->IsVisible() && drawn) {
            b->OnWillRenderObject(camera);
        }
    }
}

// A placeholder texture of the camera's pixel size (the picture the image pass hands on).
RenderTexture& Placeholder(Ref<RenderTexture>& slot, const char* name, const ui::Camera& camera) {
    const Rect px = camera.PixelRect();
    // The size is cut down to whole pixels and kept at 1 or more, so 799.6 by 0 becomes 799 by 1.
    const int w = std::max(1, static_cast<int>(px.width)), h = std::max(1, static_cast<int>(px.height));
    RenderTexture* t = slot.Get();
    if (t == nullptr) {
        t = NewAsset<RenderTexture>(name, w, h);
        t->Create();
        slot = t;
    } else if (t->Width() != w || t->Height() != h) {
        // One texture per slot serves all cameras. It is resized in place, so handles to it stay
        // valid, but its size fits only the camera handled last.
        t->Reinitialize(w, h, TextureFormat::RGBA32);
    }
    return *t;
}

void RunImagePass(ui::Camera& camera) {
    RenderState& s = State();
    const std::vector<ImageEffectBehaviour*> all = Live(s.imageEffects);
    std::vector<Ref<ImageEffectBehaviour>> mine;
    for (ImageEffectBehaviour* b : all) {
        if (b->Owner() == camera.Owner()) {
            mine.emplace_back(b);
        }
    }
    // Without effects on this camera's object, no placeholder is made or resized.
    if (mine.empty()) {
        return;
    }
    RenderTexture& source = Placeholder(s.source, "ImageSource", camera);
    RenderTexture& destination = Placeholder(s.destination, "ImageDestination", camera);
    for (const Ref<ImageEffectBehaviour>& ref : mine) {
        ImageEffectBehaviour* b = ref.Get();
        if (Usable(b)) {
            // The effects are not chained: each one gets the same source and destination.
            b->OnRenderImage(source, destination);
        }
    }
}

void RunRenderPhase() {
    RenderState& s = State();
    // Clearing at the start, not the end, leaves this phase's records readable until the next
    // phase.
    RenderRecords::Clear();
    for (ui::Camera* camera : ui::Camera::AllCameras()) {
        Ref<ui::Camera> cam(camera);
        RunWillRender(*camera);
        // A will-render hook may have destroyed the camera, and then its image pass is skipped.
        if (cam.Get() != nullptr) {
            RunImagePass(*camera);
        }
    }
    const std::vector<GuiBehaviour*> hooks = Live(s.gui);
    std::vector<Ref<GuiBehaviour>> refs(hooks.begin(), hooks.end());
    for (const Ref<GuiBehaviour>& ref : refs) {
        GuiBehaviour* b = ref.Get();
        if (Usable(b)) {
            b->OnGUI();
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- shaders

Shader* Shader::Find(std::string_view name) {
    RenderState& s = State();
    auto it = s.shaders.find(name);
    // A registered shader that has since been destroyed reads as null, just like an unknown name.
    return it != s.shaders.end() ? it->second.Get() : nullptr;
}

Shader* Shader::Register(std::string name) {
    if (Shader* found = Find(name)) {
        return found;
    }
    Shader* shader = Engine::Get().Adopt(std::make_unique<Shader>(name));
    // Assigns rather than inserts, so the entry of a destroyed shader is replaced.
    State().shaders[std::move(name)] = shader;
    return shader;
}

// ---------------------------------------------------------------- copies and records

void Graphics::Blit(Texture2D* source, Texture2D* destination) {
    State().blits.push_back({source, destination, {}, {}, nullptr});
}

void Graphics::Blit(Texture2D* source, Texture2D* destination, const Material& material) {
    // The record keeps its own copy of the material, so later changes to the original don't show
    // in it. That copy is never adopted by the engine; the shared pointer alone keeps it.
    State().blits.push_back({source, destination, material.Name(), material.Shader(),
                             std::make_shared<const Material>(material)});
}

int QualitySettings::PixelLightCount() {
    return State().pixelLightCount;
}

void QualitySettings::SetPixelLightCount(int count) {
    // Negative counts become 0.
    State().pixelLightCount = std::max(0, count);
}

// Refers to the live list, which grows with each copy and empties at the next phase.
const std::vector<BlitRecord>& RenderRecords::Blits() {
    return State().blits;
}

const std::vector<CameraRenderRecord>& RenderRecords::CameraRenders() {
    return State().cameraRenders;
}

void RenderRecords::Clear() {
    RenderState& s = State();
    s.blits.clear();
    s.cameraRenders.clear();
    Gui::Get().ClearTextureDraws();
}

// ---------------------------------------------------------------- hooks

void ImageEffectBehaviour::OnCreate() {
    // A handle takes hold only of an object that is already alive, so this has to run after
    // adoption. A derived class that leaves out this call is never listed, and its hook is never
    // called.
    State().imageEffects.emplace_back(this);
}

void WillRenderBehaviour::OnCreate() {
    State().willRender.emplace_back(this);
}

void GuiBehaviour::OnCreate() {
    State().gui.emplace_back(this);
}

namespace detail {

// Explicit renders run no image pass. A target that is not created yet is created first.
void RenderCamera(ui::Camera& camera) {
    RenderState& s = State();
    const Transform& t = camera.GetTransform();
    RenderTexture* target = camera.targetTexture.Get();
    if (target != nullptr && !target->IsCreated()) {
        target->Create();
    }
    // Recorded before the hooks run, so the record has the pose from before they can move the
    // camera, and a render started inside a hook is listed after this one.
    s.cameraRenders.push_back({&camera, t.Position(), t.Rotation(), camera.cullingMask, target,
                               camera.WorldToCameraMatrix(), camera.ProjectionMatrix(), GL::InvertCulling(),
                               s.pixelLightCount});
    RunWillRender(camera);
}

}  // namespace detail

}  // namespace farsail::engine
