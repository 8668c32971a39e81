#pragma once
// Planar water reflection. Before its object is drawn by a camera, the scene is rendered
// mirrored in the object's plane (its up axis through its position) into a texture that
// the object's materials read as "_ReflectionTex". One hidden reflection camera is kept per
// viewing camera; the mirrored render uses the plane's reflection matrix and an oblique
// near plane at the water so nothing under it shows. A reflection never starts another
// while it renders. Disabling destroys the texture and the reflection cameras at once.
#include <cstdint>

#include "platform/base/OrderedMap.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"

namespace farsail::engine::ui {
class Camera;
}

class WaterReflection : public farsail::engine::WillRenderBehaviour {
public:
    using Camera = farsail::engine::ui::Camera;
    using Mat4 = farsail::engine::Mat4;
    using Vec3 = farsail::engine::Vec3;
    using Vec4 = farsail::engine::Vec4;

    bool m_DisablePixelLights = true;
    int m_TextureSize = 256;
    float m_ClipPlaneOffset = 0.07f;
    // Bit n: layer n shows in the reflection.
    uint32_t m_ReflectLayers = 0xffffffffu;
    // Viewing camera (by id) -> its reflection camera.
    farsail::OrderedMap<int32_t, farsail::engine::Ref<Camera>> m_ReflectionCameras;
    farsail::engine::Ref<farsail::engine::RenderTexture> m_ReflectionTexture;
    int m_OldReflectionTextureSize = 0;
    static bool s_InsideRendering;

    void OnWillRenderObject(Camera& camera) override;

    // The texture (re)made when missing or resized, and the viewing camera's reflection
    // camera (made on first need) in reflectionCamera.
    void CreateMirrorObjects(Camera& currentCamera, Camera*& reflectionCamera);
    // Clear settings, sky box, clip planes, projection and field of view of src onto dest.
    static void UpdateCameraModes(const Camera& src, Camera* dest);
    // The matrix that mirrors points across the plane (normal x, y, z; distance w: a point
    // p lies on it when dot(normal, p) + w = 0).
    static void CalculateReflectionMatrix(Mat4& reflectionMat, Vec4 plane);
    // Replaces the projection's near plane by clipPlane (camera space), keeping its far side.
    static void CalculateObliqueMatrix(Mat4& projection, Vec4 clipPlane);
    // The plane through pos with that normal, in the camera's space, moved by m_ClipPlaneOffset.
    Vec4 CameraSpacePlane(const Camera& cam, Vec3 pos, Vec3 normal, float sideSign) const;
    // 1 above zero, -1 below, 0 at zero.
    static float sgn(float a);

protected:
    void OnDisable() override;
};
