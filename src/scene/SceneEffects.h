#pragma once
// Render-side components the scene and effect templates carry: a screen-space fog from
// the camera's depth, a planar shadow texture with its preview, a projector's shadow
// camera, a model camera cloned from the main camera and the camera-depth helper of the
// water. They act in the engine's frame and render callbacks (the image pass after a
// camera renders, the immediate-mode interface pass); headless, what they hand to the
// renderer is recorded by the engine and no picture is made.
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"

namespace farsail::engine {
class Material;
class Renderer;
namespace ui {
class Camera;
}
}  // namespace farsail::engine

// Base of the full-screen effects: a shader and the material made on it.
class ScreenEffectBase : public farsail::engine::ImageEffectBehaviour {
public:
    farsail::engine::Ref<farsail::engine::Shader> shader;
    farsail::engine::Ref<farsail::engine::Material> material;

    // CheckShaderAndCreatMat over the component's own fields; the result is kept in material.
    farsail::engine::Material* Material();
    // None without a shader or when the device cannot run it; the given material when it
    // already uses the shader; else a new material on the shader, not saved with the scene.
    static farsail::engine::Material* CheckShaderAndCreatMat(farsail::engine::Shader* shader,
                                                             farsail::engine::Material* material);
};

// Height fog over the camera's depth texture: the fog shader rebuilds world positions
// from the view rays through the four corners of the near plane.
class FogWithDepthTexCtrl : public ScreenEffectBase {
public:
    farsail::engine::Ref<farsail::engine::ui::Camera> myCamera;
    farsail::engine::Ref<farsail::engine::SceneObject> myCameraTran;
    float fogDensity = 1;
    farsail::engine::Color fogColor{1, 1, 1, 1};
    float fogUnderStart = 0;
    float fogTopEnd = 2;

    static constexpr std::string_view _FrustumCornersRay = "_FrustumCornersRay";
    static constexpr std::string_view _FogDensity = "_FogDensity";
    static constexpr std::string_view _FogColor = "_FogColor";
    static constexpr std::string_view _FogUnderStart = "_FogUnderStart";
    static constexpr std::string_view _FogTopEnd = "_FogTopEnd";

    // The camera on the component's object and that object, looked up once (null without one).
    farsail::engine::ui::Camera* MyCamera();
    farsail::engine::SceneObject* MyCameraTran();

    // Without a material the picture is copied unchanged; else the corner rays and the fog
    // settings go to the material and the picture is drawn through it.
    void OnRenderImage(farsail::engine::RenderTexture& source,
                       farsail::engine::RenderTexture& destination) override;

protected:
    // The camera renders a depth texture while the fog is enabled.
    void OnEnable() override;
    void OnDisable() override;
};

// Shows the shadow texture t on the object's renderer each frame and previews it in the
// screen rectangle (0, 0, 100, 100) of the interface pass.
class PlanelShadow : public farsail::engine::GuiBehaviour {
public:
    farsail::engine::Ref<farsail::engine::RenderTexture> t;
    farsail::engine::Ref<farsail::engine::Renderer> renderer1;

    void OnGUI() override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

// The shadow camera beside a projector: it renders everything with "Custom/ShadowCaster".
class ProjectorShadow : public farsail::engine::Behaviour {
public:
    farsail::engine::Ref<farsail::engine::Projector> mProjector;
    farsail::engine::Ref<farsail::engine::ui::Camera> mCamera;
    farsail::engine::Ref<farsail::engine::Shader> mShader;

protected:
    void OnStart() override;
};

// Adds the model camera: a hidden copy of the main camera under it that draws layer 8 only.
class SceneShadow : public farsail::engine::Behaviour {
public:
    farsail::engine::Ref<farsail::engine::SceneObject> modeCamera;

    // Nothing to prepare.
    void Init() {}
    // Without a main camera nothing is added.
    void AddModelCamera();
};

// Makes the camera on its object render depth when it renders no extra texture.
class EnableCameraDepthInForward : public farsail::engine::Behaviour {
protected:
    void OnStart() override;
};
