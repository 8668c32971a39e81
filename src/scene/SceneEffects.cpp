/*
 * Rendering helpers that prepare cameras, materials and textures and leave the drawing to the
 * engine. The fog effect works per rendered image: it gets its material from the base class,
 * derives four view rays from its camera and passes them with the fog settings to the shader
 * through a blit. The material and the camera look-ups are kept between images. The other
 * components set up their camera or shader once, except for the shadow texture, which is assigned
 * again on each update.
 */
#include "scene/SceneEffects.h"

#include <cmath>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Camera.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Engine;
using farsail::engine::Mat4;
using farsail::engine::RenderTexture;
using farsail::engine::SceneObject;
using farsail::engine::Shader;
using farsail::engine::Vec3;
using farsail::engine::ui::Camera;
using farsail::engine::ui::DepthTextureMode;
using EngineMaterial = farsail::engine::Material;

// ---------------------------------------------------------------- ScreenEffectBase

EngineMaterial* ScreenEffectBase::CheckShaderAndCreatMat(Shader* shader, EngineMaterial* material) {
    if (shader == nullptr || !shader->isSupported) {
        return nullptr;
    }
    // Matching by shader name lets OnRenderImage ask for the material on every image without
    // creating a new one each time.
    if (material != nullptr && material->Shader() == shader->Name()) {
        return material;
    }
    EngineMaterial* made = farsail::engine::NewAsset<EngineMaterial>(shader->Name(), shader->Name());
    made->dontSave = true;
    return made;
}

EngineMaterial* ScreenEffectBase::Material() {
    EngineMaterial* made = CheckShaderAndCreatMat(shader.Get(), material.Get());
    // A null result is stored too, so an unsupported shader drops the old material and a later
    // call with a usable shader builds a fresh one.
    material = made;
    return made;
}

// ---------------------------------------------------------------- FogWithDepthTexCtrl

Camera* FogWithDepthTexCtrl::MyCamera() {
    // Only a successful look-up is kept; while the object has no camera, each call searches again.
    if (myCamera.Get() == nullptr) {
        myCamera = Owner()->GetComponent<Camera>();
    }
    return myCamera.Get();
}

SceneObject* FogWithDepthTexCtrl::MyCameraTran() {
    if (myCameraTran.Get() == nullptr) {
        if (Camera* camera = MyCamera()) {
            myCameraTran = camera->Owner();
        }
    }
    return myCameraTran.Get();
}

void FogWithDepthTexCtrl::OnEnable() {
    if (Camera* camera = MyCamera()) {
        // The bit is added to the mode and removed again in OnDisable, so the other depth texture
        // modes of the camera stay as they were.
        camera->depthTextureMode = camera->depthTextureMode | DepthTextureMode::Depth;
    }
}

void FogWithDepthTexCtrl::OnDisable() {
    if (Camera* camera = MyCamera()) {
        camera->depthTextureMode = camera->depthTextureMode & ~DepthTextureMode::Depth;
    }
}

void FogWithDepthTexCtrl::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    EngineMaterial* mat = Material();
    Camera* camera = MyCamera();
    SceneObject* node = MyCameraTran();
    if (mat == nullptr || camera == nullptr || node == nullptr) {
        // The destination still needs the picture when the fog cannot run, hence the plain copy.
        farsail::engine::Graphics::Blit(&source, &destination);
        return;
    }
    const float fov = camera->fieldOfView;
    const float n = camera->nearClipPlane;
    const float aspect = camera->Aspect();
    const farsail::engine::Transform& t = node->GetTransform();
    // Half the height of the near plane, the factor turning degrees into radians. With a field of
    // view of 60 and n at 0.3 this is 0.3 * tan(30 degrees), about 0.173.
    const float h = n * std::tan(fov / 2 * 0.017453292f);
    const Vec3 toTop = t.Up() * h;
    const Vec3 toRight = t.Right() * h * aspect;
    const Vec3 f = t.Forward() * n;
    // Dividing by n gives each ray a forward part of exactly 1, so a ray times a pixel's view
    // depth is the offset from the camera to that point.
    const Vec3 rows[4] = {
        (f - toRight + toTop) / n,  // top left
        (f + toRight + toTop) / n,  // top right
        (f - toRight - toTop) / n,  // bottom left
        (f + toRight - toTop) / n,  // bottom right
    };
    Mat4 corners = Mat4::Identity();
    for (int r = 0; r < 4; ++r) {
        // The second index picks the corner and the first its component. The shader has to read
        // the corners in the order of rows.
        corners.m[0][r] = rows[r].x;
        corners.m[1][r] = rows[r].y;
        corners.m[2][r] = rows[r].z;
        // Also clears the 1 that the identity matrix left in the last corner's fourth component.
        corners.m[3][r] = 0;
    }
    mat->SetMatrix(_FrustumCornersRay, corners);
    mat->SetFloat(_FogDensity, fogDensity);
    mat->SetColor(_FogColor, fogColor);
    mat->SetFloat(_FogUnderStart, fogUnderStart);
    mat->SetFloat(_FogTopEnd, fogTopEnd);
    farsail::engine::Graphics::Blit(&source, &destination, *mat);
}

// ---------------------------------------------------------------- PlanelShadow

void PlanelShadow::OnCreate() {
    GuiBehaviour::OnCreate();
    renderer1 = Owner()->GetComponent<farsail::engine::Renderer>();
}

void PlanelShadow::OnUpdate() {
    if (farsail::engine::Renderer* renderer = renderer1.Get()) {
        // Setting the texture on every update means that a replaced t shows on the next one.
        if (EngineMaterial* mat = renderer->GetMaterial()) {
            mat->SetMainTexture(t.Get());
        }
    }
}

void PlanelShadow::OnGUI() {
    farsail::engine::Gui::Get().DrawTexture({0, 0, 100, 100}, t.Get());
}

// ---------------------------------------------------------------- ProjectorShadow

void ProjectorShadow::OnStart() {
    mProjector = Owner()->GetComponent<farsail::engine::Projector>();
    mCamera = Owner()->GetComponent<Camera>();
    mShader = Shader::Find("Custom/ShadowCaster");
    if (Camera* camera = mCamera.Get()) {
        camera->SetReplacementShader(mShader.Get(), "");
    }
}

// ---------------------------------------------------------------- SceneShadow

void SceneShadow::AddModelCamera() {
    Camera* main = Camera::Main();
    if (main == nullptr) {
        return;
    }
    farsail::engine::Transform& mainNode = main->GetTransform();
    SceneObject* copy = Engine::Get().Clone(*main->Owner(), &mainNode);
    farsail::engine::Transform& node = copy->GetTransform();
    // With a zero position, no rotation and unit scale under the main camera, the copy shares its
    // viewpoint and follows it.
    node.SetLocalPosition(Vec3::Zero());
    node.SetLocalRotation(farsail::engine::Quat::Identity());
    node.SetLocalScale(Vec3::One());
    modeCamera = copy;
    if (Camera* camera = copy->GetComponent<Camera>()) {
        // A depth of 100 draws this camera after those of lower depth, and the mask 256 is 1 << 8,
        // the bit of layer 8.
        camera->depth = 100;
        camera->cullingMask = 256;
    }
    copy->SetActive(false);
    // Cloning brings along whatever hangs under the main camera, including a model camera added
    // earlier, so the copy's children are cleared.
    TranTool::ClearChild(&node);
}

// ---------------------------------------------------------------- EnableCameraDepthInForward

void EnableCameraDepthInForward::OnStart() {
    Camera* camera = Owner()->GetComponent<Camera>();
    // A camera that already renders some depth texture keeps its mode.
    if (camera != nullptr && camera->depthTextureMode == DepthTextureMode::None) {
        camera->depthTextureMode = DepthTextureMode::Depth;
    }
}
