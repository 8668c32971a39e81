/*
 * Renders a mirrored view of the scene for the camera about to draw the object and hands the
 * picture to the object's materials. OnWillRenderObject drives the rest: CreateMirrorObjects
 * supplies texture and camera, UpdateCameraModes copies the viewer's settings, and the matrix
 * helpers build view and projection. The view matrix must be set before CameraSpacePlane is
 * called, because the clip plane is expressed in the reflection camera's space. One texture serves
 * all viewing cameras, while the reflection cameras are cached by viewer id until OnDisable
 * destroys them.
 */
#include "scene/WaterReflection.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GL.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Camera.h"

using farsail::engine::Engine;
using farsail::engine::GL;
using farsail::engine::QualitySettings;
using farsail::engine::Ref;
using farsail::engine::RenderTexture;
using farsail::engine::SceneObject;
using farsail::engine::Skybox;

bool WaterReflection::s_InsideRendering = false;

namespace {

// Clears s_InsideRendering however the render ends.
struct InsideRendering {
    InsideRendering() { WaterReflection::s_InsideRendering = true; }
    ~InsideRendering() { WaterReflection::s_InsideRendering = false; }
    InsideRendering(const InsideRendering&) = delete;
    InsideRendering& operator=(const InsideRendering&) = delete;
};

// Column-major matrix times a column vector.
farsail::engine::Vec4 Multiply(const farsail::engine::Mat4& m, farsail::engine::Vec4 v) {
    float in[4] = {v.x, v.y, v.z, v.w};
    float out[4] = {0, 0, 0, 0};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[r] += m.m[c][r] * in[c];
        }
    }
    return {out[0], out[1], out[2], out[3]};
}

float Dot(farsail::engine::Vec4 a, farsail::engine::Vec4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

}  // namespace

void WaterReflection::OnWillRenderObject(Camera& camera) {
    farsail::engine::Renderer* renderer = Owner()->GetComponent<farsail::engine::Renderer>();
    if (renderer == nullptr || renderer->SharedMaterial() == nullptr || !renderer->Enabled()) {
        return;
    }
    // The flag is static, so another water object met during the mirrored render is stopped here
    // as well, not just this one.
    if (s_InsideRendering) {
        return;
    }
    InsideRendering guard;
    Camera* reflectionCamera = nullptr;
    CreateMirrorObjects(camera, reflectionCamera);
    if (reflectionCamera == nullptr) {
        return;
    }
    const farsail::engine::Transform& water = Owner()->GetTransform();
    const Vec3 pos = water.Position();
    const Vec3 normal = water.Up();

    // The light count is a global setting, so it is saved here and put back at the end; otherwise
    // the viewer's own render would lose its pixel lights too.
    const int oldPixelLightCount = QualitySettings::PixelLightCount();
    if (m_DisablePixelLights) {
        QualitySettings::SetPixelLightCount(0);
    }
    UpdateCameraModes(camera, reflectionCamera);

    // The offset moves the mirror plane along the normal. Water at height 2 facing straight up
    // with offset 0.07 gives d = -2.07, so the plane is y = 2.07 and a point at y = 5 is mirrored
    // to y = -0.86.
    const float d = -Vec3::Dot(normal, pos) - m_ClipPlaneOffset;
    Mat4 reflection;
    CalculateReflectionMatrix(reflection, {normal.x, normal.y, normal.z, d});
    farsail::engine::Transform& viewer = camera.GetTransform();
    const Vec3 oldPos = viewer.Position();
    const Vec3 newPos = reflection.MultiplyPoint(oldPos);
    // With column vectors the right-hand matrix acts first: world points are mirrored, then seen
    // through the viewer's own view matrix.
    reflectionCamera->SetWorldToCameraMatrix(camera.WorldToCameraMatrix() * reflection);

    const Vec4 clipPlane = CameraSpacePlane(*reflectionCamera, pos, normal, 1.0f);
    Mat4 projection = camera.ProjectionMatrix();
    CalculateObliqueMatrix(projection, clipPlane);
    reflectionCamera->SetProjectionMatrix(projection);

    reflectionCamera->cullingMask = m_ReflectLayers;
    reflectionCamera->targetTexture = m_ReflectionTexture;
    // Mirroring reverses the winding of triangles, so front faces would be culled without this. It
    // must be switched back after the render, or later draws would lose their front faces instead.
    GL::SetInvertCulling(true);
    farsail::engine::Transform& mirror = reflectionCamera->GetTransform();
    mirror.SetPosition(newPos);
    const Vec3 euler = viewer.EulerAngles();
    mirror.SetEulerAngles({0, euler.y, euler.z});
    Ref<Camera> keep(reflectionCamera);
    reflectionCamera->Render();
    // The reference is asked again after the render, so the transform is touched only if the
    // camera still exists.
    if (Camera* still = keep.Get()) {
        still->GetTransform().SetPosition(oldPos);
    }
    GL::SetInvertCulling(false);

    for (farsail::engine::Material* mat : renderer->SharedMaterials()) {
        if (mat != nullptr) {
            mat->SetTexture("_ReflectionTex", m_ReflectionTexture.Get());
        }
    }
    if (m_DisablePixelLights) {
        QualitySettings::SetPixelLightCount(oldPixelLightCount);
    }
}

void WaterReflection::OnDisable() {
    Engine& engine = Engine::Get();
    if (RenderTexture* texture = m_ReflectionTexture.Get()) {
        engine.DestroyImmediate(texture);
    }
    m_ReflectionTexture = nullptr;
    for (const auto& [viewer, reflection] : m_ReflectionCameras) {
        if (Camera* cam = reflection.Get()) {
            // Each reflection camera sits on an object made just for it, so the whole object goes,
            // sky box included.
            engine.DestroyImmediate(cam->Owner());
        }
    }
    m_ReflectionCameras.clear();
}

void WaterReflection::CreateMirrorObjects(Camera& currentCamera, Camera*& reflectionCamera) {
    Engine& engine = Engine::Get();
    reflectionCamera = nullptr;
    if (m_ReflectionTexture.Get() == nullptr || m_OldReflectionTextureSize != m_TextureSize) {
        if (RenderTexture* old = m_ReflectionTexture.Get()) {
            engine.DestroyImmediate(old);
        }
        const int side = m_TextureSize > 0 ? m_TextureSize : 1;
        RenderTexture* texture = farsail::engine::NewAsset<RenderTexture>(
            "__MirrorReflection" + farsail::Format(Id()), side, side, 16);
        m_ReflectionTexture = texture;
        // Stores the requested size, not the clamped side. A size of 0 therefore makes a 1 x 1
        // texture once, and the next call finds 0 equal to 0 and keeps it.
        m_OldReflectionTextureSize = m_TextureSize;
    }
    auto found = m_ReflectionCameras.find(currentCamera.Id());
    // An entry can outlive its camera. It then reads null, and a new camera is made below and
    // replaces it under the same id.
    if (found != m_ReflectionCameras.end()) {
        reflectionCamera = found->second.Get();
    }
    if (reflectionCamera != nullptr) {
        return;
    }
    SceneObject* go = engine.CreateObject("Mirror Refl Camera id" + farsail::Format(Id()) + " for " +
                                          farsail::Format(currentCamera.Id()));
    reflectionCamera = go->AddComponent<Camera>();
    go->AddComponent<Skybox>();
    // Rendered only when asked, never by the frame's own camera pass.
    reflectionCamera->SetEnabled(false);
    const farsail::engine::Transform& self = Owner()->GetTransform();
    go->GetTransform().SetPosition(self.Position());
    go->GetTransform().SetRotation(self.Rotation());
    m_ReflectionCameras[currentCamera.Id()] = reflectionCamera;
}

void WaterReflection::UpdateCameraModes(const Camera& src, Camera* dest) {
    if (dest == nullptr) {
        return;
    }
    dest->clearFlags = src.clearFlags;
    dest->backgroundColor = src.backgroundColor;
    if (src.clearFlags == Camera::ClearFlags::Skybox) {
        const Skybox* sky = src.Owner()->GetComponent<Skybox>();
        Skybox* mySky = dest->Owner()->GetComponent<Skybox>();
        if (mySky != nullptr) {
            // This runs before each reflection, so the mirrored sky follows the viewer when its
            // sky box is added, removed or given another material.
            if (sky == nullptr || sky->material.Get() == nullptr) {
                mySky->SetEnabled(false);
            } else {
                mySky->SetEnabled(true);
                mySky->material = sky->material;
            }
        }
    }
    dest->farClipPlane = src.farClipPlane;
    dest->nearClipPlane = src.nearClipPlane;
    dest->orthographic = src.orthographic;
    dest->fieldOfView = src.fieldOfView;
    dest->SetAspect(src.Aspect());
    dest->orthographicSize = src.orthographicSize;
}

// Builds the identity minus twice the normal's outer product, plus a translation of -2w times the
// normal. The normal must have unit length, or the result would also scale. All sixteen entries
// are written, so the matrix passed in may hold anything.
void WaterReflection::CalculateReflectionMatrix(Mat4& m, Vec4 plane) {
    const float p[4] = {plane.x, plane.y, plane.z, plane.w};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m.m[c][r] = (r == c ? 1.0f : 0.0f) - 2 * p[r] * p[c];
        }
        m.m[3][r] = -2 * p[3] * p[r];
        m.m[r][3] = 0;
    }
    m.m[3][3] = 1;
}

void WaterReflection::CalculateObliqueMatrix(Mat4& projection, Vec4 clipPlane) {
    // The camera-space point that projects to the far corner on the clip plane's side. The far
    // plane is made to pass through it, which keeps as much of the depth range as possible.
    const Vec4 q = Multiply(projection.Inverse(), {sgn(clipPlane.x), sgn(clipPlane.y), 1.0f, 1.0f});
    const float dot = Dot(clipPlane, q);
    // No scale exists when the corner lies on the plane; the projection then stays as it was.
    if (dot == 0) {
        return;
    }
    // The near plane is the sum of the third and fourth rows, so a third row of c minus the fourth
    // makes it c. The scale 2 / dot gives c a value of 2 at q, where the fourth row gives 1, so
    // the far plane (fourth minus third row) is 0 there.
    const Vec4 c = clipPlane * (2.0f / dot);
    // Third row := c - fourth row.
    projection.m[0][2] = c.x - projection.m[0][3];
    projection.m[1][2] = c.y - projection.m[1][3];
    projection.m[2][2] = c.z - projection.m[2][3];
    projection.m[3][2] = c.w - projection.m[3][3];
}

WaterReflection::Vec4 WaterReflection::CameraSpacePlane(const Camera& cam, Vec3 pos, Vec3 normal,
                                                        float sideSign) const {
    // Uses the same offset as the mirror plane, so the cut and the mirror agree: water at height 2
    // is clipped at 2.07.
    const Vec3 offsetPos = pos + normal * m_ClipPlaneOffset;
    const Mat4 m = cam.WorldToCameraMatrix();
    const Vec3 cpos = m.MultiplyPoint(offsetPos);
    // The normal is a direction, so it is transformed without the translation. It is normalized
    // again in case the view matrix scales.
    const Vec3 cnormal = m.MultiplyVector(normal).Normalized() * sideSign;
    return {cnormal.x, cnormal.y, cnormal.z, -Vec3::Dot(cpos, cnormal)};
}

float WaterReflection::sgn(float a) {
    if (a > 0.0f) {
        return 1.0f;
    }
    if (a < 0.0f) {
        return -1.0f;
    }
    return 0.0f;
}
