// The planar water reflection: its matrices, the reflection camera it renders and what it
// cleans up, read through the engine's render records.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/engine/GL.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/ui/Camera.h"
#include "scene/WaterReflection.h"

namespace {

using farsail::engine::CameraRenderRecord;
using farsail::engine::Color;
using farsail::engine::GL;
using farsail::engine::Mat4;
using farsail::engine::Material;
using farsail::engine::MeshRenderer;
using farsail::engine::NewAsset;
using farsail::engine::QualitySettings;
using farsail::engine::Quat;
using farsail::engine::RenderRecords;
using farsail::engine::RenderTexture;
using farsail::engine::SceneObject;
using farsail::engine::Skybox;
using farsail::engine::Vec3;
using farsail::engine::Vec4;
using farsail::engine::ui::Camera;

// The layer the waters are put on; it has to be part of m_ReflectLayers for the nesting check to
// mean anything.
constexpr int kWaterLayer = 4;

// Multiplies without dividing by w, because the clip space checks compare z with w itself.
Vec4 Times(const Mat4& m, Vec4 v) {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4] = {0, 0, 0, 0};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[r] += m.At(r, c) * in[c];
        }
    }
    return {out[0], out[1], out[2], out[3]};
}

bool Near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.z - b.z) < eps;
}

// A viewer at height 5, pitched 20 degrees down, looks at a water at height 1. Its camera settings
// are picked by hand so that the tests can recognise them on the reflection camera.
class WaterReflectionTest : public farsail::testing::EngineFixture {
protected:
    void SetUp() override {
        viewer = Make("viewer")->AddComponent<Camera>();
        viewer->orthographic = false;
        viewer->fieldOfView = 50;
        viewer->nearClipPlane = 0.5f;
        viewer->farClipPlane = 300;
        viewer->clearFlags = Camera::ClearFlags::Skybox;
        viewer->backgroundColor = Color{0.1f, 0.2f, 0.3f, 1};
        viewer->SetAspect(1.5f);
        sky = NewAsset<Material>("sky", "Skybox/Cubemap");
        viewer->Owner()->AddComponent<Skybox>()->material = sky;
        viewer->Owner()->GetTransform().SetPosition({0, 5, -10});
        viewer->Owner()->GetTransform().SetEulerAngles({20, 0, 0});
        water = MakeWater("water", {0, 1, 0});
    }
    // Each water gets a material of its own, because the reflection texture is set on the shared
    // material and two waters using one would overwrite each other's.
    WaterReflection* MakeWater(const std::string& name, Vec3 at) {
        SceneObject* o = Make(name);
        o->SetLayer(kWaterLayer);
        o->GetTransform().SetPosition(at);
        o->AddComponent<MeshRenderer>()->SetSharedMaterial(NewAsset<Material>(name + "Mat", "Water"));
        return o->AddComponent<WaterReflection>();
    }
    // Reflection cameras are keyed by the id of the camera that views the water. Uses find, so
    // asking adds no entry and the size checks stay meaningful; gives null when this viewer has
    // none yet.
    Camera* ReflectionCamera(WaterReflection* w) {
        auto it = w->m_ReflectionCameras.find(viewer->Id());
        return it != w->m_ReflectionCameras.end() ? it->second.Get() : nullptr;
    }

    Camera* viewer = nullptr;
    Material* sky = nullptr;
    WaterReflection* water = nullptr;
};

TEST_F(WaterReflectionTest, ReflectionMatrixMirrorsPointsAcrossThePlane) {
    const float s = std::sqrt(0.5f);
    struct Case {
        Vec4 plane;
        Vec3 point;
        Vec3 mirrored;
    };
    // A plane is a normal and a distance: {0, 1, 0, -2} is y = 2, so height 5 goes to 2 * 2 - 5 =
    // -1, while a point at height 2 stays where it is. The slanted plane x + y = 0 swaps and
    // negates x and y, and the last one, z = 3, takes 1 to 5.
    const Case cases[] = {
        {{0, 1, 0, -2}, {1, 5, 3}, {1, -1, 3}},
        {{0, 1, 0, -2}, {7, 2, -4}, {7, 2, -4}},
        {{s, s, 0, 0}, {1, 0, 0}, {0, -1, 0}},
        {{0, 0, -1, 3}, {0, 0, 1}, {0, 0, 5}},
    };
    for (const Case& c : cases) {
        Mat4 m;
        WaterReflection::CalculateReflectionMatrix(m, c.plane);
        EXPECT_TRUE(Near(m.MultiplyPoint(c.point), c.mirrored))
            << c.point.x << "," << c.point.y << "," << c.point.z;
    }
}

// After the oblique change, points of the clip plane land on clip z = -w (the near plane).
TEST_F(WaterReflectionTest, ObliqueProjectionPutsTheNearPlaneOnTheClipPlane) {
    const Mat4 before = viewer->ProjectionMatrix();
    Mat4 p = before;
    // Already of unit length: 0.36 + 0.64 = 1.
    const Vec3 n = Vec3{0, 0.6f, -0.8f};
    const Vec4 plane{n.x, n.y, n.z, -2};  // dot(n, x) = 2
    WaterReflection::CalculateObliqueMatrix(p, plane);
    // Each point satisfies 0.6 y - 0.8 z = 2, for example 1.2 + 0.8 for the second. They differ in
    // x, y and depth, so a plane that is merely parallel to the old near plane would not pass.
    const Vec3 onPlane[] = {{0, 0, -2.5f}, {3, 2, -1}, {-4, 10. / 3, 0}};
    for (Vec3 q : onPlane) {
        ASSERT_NEAR(Vec3::Dot(n, q), 2, 1e-5);
        const Vec4 clip = Times(p, {q.x, q.y, q.z, 1});
        EXPECT_NEAR(clip.z, -clip.w, 1e-3) << q.x;
    }
    // Only the third row, which yields clip z, may change. The others give x, y and w, so the
    // picture keeps its place on screen and its perspective.
    for (int c = 0; c < 4; ++c) {
        EXPECT_FLOAT_EQ(p.At(0, c), before.At(0, c));
        EXPECT_FLOAT_EQ(p.At(1, c), before.At(1, c));
        EXPECT_FLOAT_EQ(p.At(3, c), before.At(3, c));
    }
    EXPECT_EQ(WaterReflection::sgn(-0.5f), -1);
    EXPECT_EQ(WaterReflection::sgn(0), 0);
    EXPECT_EQ(WaterReflection::sgn(2), 1);
}

TEST_F(WaterReflectionTest, RendersTheMirroredViewIntoItsTexture) {
    // One frame is enough: the viewer draws the water, and that sets off the reflection.
    RunFrames(1);
    Camera* mirror = ReflectionCamera(water);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->Owner()->Name(),
              "Mirror Refl Camera id" + std::to_string(water->Id()) + " for " + std::to_string(viewer->Id()));
    // Kept disabled, so it renders when the water asks for it and not as a camera in its own
    // right.
    EXPECT_FALSE(mirror->Enabled());
    RenderTexture* texture = water->m_ReflectionTexture.Get();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Name(), "__MirrorReflection" + std::to_string(water->Id()));
    EXPECT_EQ(texture->Width(), 256);
    EXPECT_EQ(texture->Height(), 256);
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(water->m_OldReflectionTextureSize, 256);
    // The water's shader gets the picture through this property of the shared material.
    EXPECT_EQ(water->Owner()->GetComponent<MeshRenderer>()->SharedMaterial()->GetTexture("_ReflectionTex"),
              texture);

    // The viewing camera's settings.
    EXPECT_EQ(mirror->clearFlags, Camera::ClearFlags::Skybox);
    EXPECT_EQ(mirror->backgroundColor, viewer->backgroundColor);
    EXPECT_FLOAT_EQ(mirror->nearClipPlane, 0.5f);
    EXPECT_FLOAT_EQ(mirror->farClipPlane, 300);
    EXPECT_FLOAT_EQ(mirror->fieldOfView, 50);
    EXPECT_FALSE(mirror->orthographic);
    EXPECT_FLOAT_EQ(mirror->Aspect(), 1.5f);
    Skybox* mirrorSky = mirror->Owner()->GetComponent<Skybox>();
    ASSERT_NE(mirrorSky, nullptr);
    EXPECT_TRUE(mirrorSky->Enabled());
    EXPECT_EQ(mirrorSky->material.Get(), sky);

    // One render: the water is on a layer the reflection draws, and its own nested
    // will-render is refused.
    ASSERT_NE(water->m_ReflectLayers & (1u << kWaterLayer), 0u);
    // A second record would mean that drawing the water in its own reflection had started another
    // one.
    ASSERT_EQ(RenderRecords::CameraRenders().size(), 1u);
    const CameraRenderRecord& r = RenderRecords::CameraRenders()[0];
    EXPECT_EQ(r.camera.Get(), mirror);
    EXPECT_EQ(r.cullingMask, water->m_ReflectLayers);
    EXPECT_EQ(r.targetTexture.Get(), texture);
    // Mirroring reverses the winding of the triangles, so without inverted culling the reflection
    // would show back faces.
    EXPECT_TRUE(r.invertCulling);
    EXPECT_EQ(r.pixelLightCount, 0);
    // The mirror plane is the water's, moved up by the clip offset: y = 1.07.
    const float planeY = 1 + water->m_ClipPlaneOffset;
    // The viewer at height 5 is mirrored to 2 * 1.07 - 5 = -2.86.
    EXPECT_TRUE(Near(r.position, {0, 2 * planeY - 5, -10}));
    // The transform carries no rotation although the viewer is pitched by 20 degrees; the pitch
    // sits in the view matrix, which is compared next.
    EXPECT_LT(Quat::Angle(r.rotation, Quat::Euler(0, 0, 0)), 0.01f);
    // A point and its mirror image look the same to the viewer and the reflection.
    for (Vec3 p : {Vec3{0, 3, 4}, Vec3{-2, 8, 1}}) {
        // For the first point, height 3 becomes 2.14 - 3 = -0.86.
        const Vec3 image{p.x, 2 * planeY - p.y, p.z};
        EXPECT_TRUE(
            Near(r.worldToCamera.MultiplyPoint(image), viewer->WorldToCameraMatrix().MultiplyPoint(p)));
    }
    // The projection's near plane lies on the water (plus the offset, seen from the mirror).
    const Vec3 onWater = mirror->WorldToCameraMatrix().MultiplyPoint({3, planeY, 2});
    const Vec4 clip = Times(r.projection, {onWater.x, onWater.y, onWater.z, 1});
    EXPECT_NEAR(clip.z, -clip.w, 1e-3);

    // Afterwards everything is as it was.
    EXPECT_FALSE(WaterReflection::s_InsideRendering);
    EXPECT_FALSE(GL::InvertCulling());
    EXPECT_EQ(QualitySettings::PixelLightCount(), 4);

    // The next frame reuses the camera and the texture.
    RunFrames(1);
    EXPECT_EQ(ReflectionCamera(water), mirror);
    EXPECT_EQ(water->m_ReflectionTexture.Get(), texture);
    EXPECT_EQ(water->m_ReflectionCameras.size(), 1u);
}

TEST_F(WaterReflectionTest, PixelLightsStayWhenNotAskedToTurnThemOff) {
    water->m_DisablePixelLights = false;
    // 3 differs both from the usual 4 and from the 0 used when lights are turned off, so the
    // record shows that the current setting went through untouched.
    QualitySettings::SetPixelLightCount(3);
    RunFrames(1);
    ASSERT_EQ(RenderRecords::CameraRenders().size(), 1u);
    EXPECT_EQ(RenderRecords::CameraRenders()[0].pixelLightCount, 3);
}

TEST_F(WaterReflectionTest, ResizedTextureIsMadeAgain) {
    RunFrames(1);
    // A Ref reads as null once its object is destroyed, which tells a texture that was released
    // from one that was only replaced.
    farsail::engine::Ref<RenderTexture> first = water->m_ReflectionTexture;
    // Nothing happens on assignment; the new size is noticed at the next render, when it no longer
    // matches m_OldReflectionTextureSize.
    water->m_TextureSize = 128;
    RunFrames(1);
    EXPECT_EQ(first.Get(), nullptr);
    ASSERT_NE(water->m_ReflectionTexture.Get(), nullptr);
    EXPECT_EQ(water->m_ReflectionTexture->Width(), 128);
    EXPECT_EQ(water->m_OldReflectionTextureSize, 128);
}

// Two waters in each other's reflection: each renders once per viewing camera and never
// from inside the other's render.
TEST_F(WaterReflectionTest, ReflectionsNeverNest) {
    WaterReflection* second = MakeWater("second", {5, 0, 0});
    RunFrames(1);
    // Two waters seen by one viewer give two renders.
    ASSERT_EQ(RenderRecords::CameraRenders().size(), 2u);
    EXPECT_EQ(RenderRecords::CameraRenders()[0].camera.Get(), ReflectionCamera(water));
    EXPECT_EQ(RenderRecords::CameraRenders()[1].camera.Get(), ReflectionCamera(second));
    // Had a water rendered for the other's reflection camera, that camera would have an entry here
    // too.
    EXPECT_EQ(water->m_ReflectionCameras.size(), 1u);
    EXPECT_EQ(second->m_ReflectionCameras.size(), 1u);
}

TEST_F(WaterReflectionTest, DisablingDestroysTheTextureAndTheCameras) {
    // A second viewing camera gives the water a second reflection camera, so the cleanup has more
    // than one to destroy.
    Camera* other = Make("other")->AddComponent<Camera>();
    RunFrames(1);
    ASSERT_EQ(water->m_ReflectionCameras.size(), 2u);
    // Taken before disabling, because the water then clears its map and its texture reference and
    // there would be nothing left to ask.
    farsail::engine::Ref<RenderTexture> texture = water->m_ReflectionTexture;
    farsail::engine::Ref<SceneObject> first = ReflectionCamera(water)->Owner();
    farsail::engine::Ref<SceneObject> second = water->m_ReflectionCameras.at(other->Id())->Owner();
    water->SetEnabled(false);
    // No frame has run since SetEnabled, so the destruction has to be immediate and not put off to
    // the end of the frame.
    EXPECT_EQ(texture.Get(), nullptr);
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_TRUE(water->m_ReflectionCameras.empty());
    EXPECT_EQ(water->m_ReflectionTexture.Get(), nullptr);
}

TEST_F(WaterReflectionTest, ViewerWithoutASkyTurnsTheMirrorSkyOff) {
    // The viewer keeps its Skybox component and loses only the material, so a check for the
    // component alone would not be enough.
    viewer->Owner()->GetComponent<Skybox>()->material = nullptr;
    RunFrames(1);
    Camera* mirror = ReflectionCamera(water);
    ASSERT_NE(mirror, nullptr);
    // The mirror's component is switched off, not removed, and can be used again.
    EXPECT_FALSE(mirror->Owner()->GetComponent<Skybox>()->Enabled());
}

}  // namespace
