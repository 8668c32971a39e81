// The fog, the shadow set-ups, the model camera and the camera-depth helper, read through
// the engine's render records.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/ui/Camera.h"
#include "scene/SceneEffects.h"

namespace {

using farsail::engine::BlitRecord;
using farsail::engine::Color;
using farsail::engine::Gui;
using farsail::engine::Material;
using farsail::engine::MeshRenderer;
using farsail::engine::NewAsset;
using farsail::engine::Projector;
using farsail::engine::Quat;
using farsail::engine::Rect;
using farsail::engine::RenderRecords;
using farsail::engine::RenderTexture;
using farsail::engine::SceneObject;
using farsail::engine::Shader;
using farsail::engine::Vec3;
using farsail::engine::ui::Camera;
using farsail::engine::ui::DepthTextureMode;

class SceneEffectsTest : public farsail::testing::EngineFixture {
protected:
    // Each call makes a new scene object with its own perspective camera; the caller sets what
    // else it needs. Perspective matters to the fog case, whose corner rays are worked out from a
    // field of view.
    Camera* MakeCamera(const char* name = "cam") {
        SceneObject* o = Make(name);
        Camera* cam = o->AddComponent<Camera>();
        cam->orthographic = false;
        return cam;
    }
};

TEST_F(SceneEffectsTest, ShaderMaterialIsMadeOnlyWhenNeeded) {
    EXPECT_EQ(ScreenEffectBase::CheckShaderAndCreatMat(nullptr, nullptr), nullptr);
    Shader* fog = Shader::Register("Hidden/Fog");
    auto* own = NewAsset<Material>("own", "Hidden/Fog");
    EXPECT_EQ(ScreenEffectBase::CheckShaderAndCreatMat(fog, own), own);
    auto* other = NewAsset<Material>("other", "Standard");
    Material* made = ScreenEffectBase::CheckShaderAndCreatMat(fog, other);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, other);
    EXPECT_EQ(made->Shader(), "Hidden/Fog");
    EXPECT_TRUE(made->dontSave);
    // The pair passed below was accepted above, so the null now comes from the support flag alone:
    // a matching material does not rescue a shader that cannot run.
    fog->isSupported = false;
    EXPECT_EQ(ScreenEffectBase::CheckShaderAndCreatMat(fog, own), nullptr);
}

// Camera turned 90 degrees about y: forward +x, right -z, up +y; near 0.5, fov 60, aspect 2.
TEST_F(SceneEffectsTest, FogHandsTheCornerRaysAndSettingsToItsMaterial) {
    Camera* cam = MakeCamera();
    cam->fieldOfView = 60;
    // The near distance cancels out: the rays are expected per unit of forward distance, so 0.5
    // must not show in the matrix.
    cam->nearClipPlane = 0.5f;
    cam->SetAspect(2);
    cam->Owner()->GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    auto* fog = cam->Owner()->AddComponent<FogWithDepthTexCtrl>();
    fog->shader = Shader::Register("Hidden/Fog");
    fog->fogDensity = 0.25f;
    fog->fogColor = Color{0.5f, 0.25f, 1, 1};
    fog->fogUnderStart = -3;
    fog->fogTopEnd = 7;
    RunFrames(1);

    ASSERT_EQ(RenderRecords::Blits().size(), 1u);
    const BlitRecord& r = RenderRecords::Blits()[0];
    // A blit with a material carries its properties; a plain copy records null here, which is how
    // the next test tells the two apart.
    ASSERT_NE(r.properties, nullptr);
    EXPECT_EQ(r.shader, "Hidden/Fog");
    EXPECT_NE(r.source.Get(), nullptr);
    EXPECT_NE(r.destination.Get(), nullptr);
    EXPECT_NE(r.source.Get(), r.destination.Get());
    // Half the 60 degree field gives t = tan 30 = 0.577. One unit ahead, the top edge is t up and,
    // with aspect 2, the side edge is 2t = 1.155 out. Right is -z here, so the left corners carry
    // +2t in z and the right ones -2t.
    const float t = std::tan(30 * 3.14159265f / 180);
    const float expected[4][4] = {
        {1, t, 2 * t, 0},    // top left
        {1, t, -2 * t, 0},   // top right
        {1, -t, 2 * t, 0},   // bottom left
        {1, -t, -2 * t, 0},  // bottom right
    };
    const farsail::engine::Mat4 m = r.properties->GetMatrix("_FrustumCornersRay");
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            EXPECT_NEAR(m.At(row, col), expected[row][col], 1e-5) << row << "," << col;
        }
    }
    EXPECT_FLOAT_EQ(r.properties->GetFloat("_FogDensity"), 0.25f);
    EXPECT_EQ(r.properties->GetColor("_FogColor"), (Color{0.5f, 0.25f, 1, 1}));
    EXPECT_FLOAT_EQ(r.properties->GetFloat("_FogUnderStart"), -3);
    EXPECT_FLOAT_EQ(r.properties->GetFloat("_FogTopEnd"), 7);
    EXPECT_EQ(fog->MyCamera(), cam);
    EXPECT_EQ(fog->MyCameraTran(), cam->Owner());

    // The material is kept from frame to frame.
    Material* first = fog->material.Get();
    // The count is 1 again after a second frame, so the records hold just the latest frame. The
    // same pointer shows that the fog did not make a second material.
    RunFrames(1);
    EXPECT_EQ(fog->material.Get(), first);
    EXPECT_EQ(RenderRecords::Blits().size(), 1u);
}

TEST_F(SceneEffectsTest, FogWithoutAUsableShaderCopiesThePictureUnchanged) {
    struct Case {
        const char* name;
        bool registered;
        bool supported;
    };
    for (const Case& c : {Case{"none", false, true}, Case{"unsupported", true, false}}) {
        Camera* cam = MakeCamera(c.name);
        auto* fog = cam->Owner()->AddComponent<FogWithDepthTexCtrl>();
        if (c.registered) {
            Shader* s = Shader::Register("Hidden/Fog");
            s->isSupported = c.supported;
            fog->shader = s;
        }
        RunFrames(1);
        ASSERT_EQ(RenderRecords::Blits().size(), 1u) << c.name;
        const BlitRecord& r = RenderRecords::Blits()[0];
        // The copy still has to take place, or the destination would miss the camera's picture; it
        // just runs without a material.
        EXPECT_EQ(r.properties, nullptr) << c.name;
        EXPECT_NE(r.source.Get(), nullptr) << c.name;
        EXPECT_NE(r.destination.Get(), nullptr) << c.name;
        EXPECT_EQ(fog->material.Get(), nullptr) << c.name;
        // Removing the camera keeps its fog from adding a second blit to the next pass of the
        // loop.
        engine.DestroyImmediate(cam->Owner());
    }
}

TEST_F(SceneEffectsTest, DepthFlagFollowsTheFogAndTheHelperSetsDepthOnlyFromNone) {
    Camera* cam = MakeCamera();
    cam->depthTextureMode = DepthTextureMode::DepthNormals;
    auto* fog = cam->Owner()->AddComponent<FogWithDepthTexCtrl>();
    // Checked with no frame run in between: adding the component is enough to raise the flag. The
    // mode the camera had before stays set beside it.
    EXPECT_EQ(cam->depthTextureMode, DepthTextureMode::DepthNormals | DepthTextureMode::Depth);
    fog->SetEnabled(false);
    EXPECT_EQ(cam->depthTextureMode, DepthTextureMode::DepthNormals);
    fog->SetEnabled(true);
    EXPECT_EQ(cam->depthTextureMode, DepthTextureMode::DepthNormals | DepthTextureMode::Depth);

    // The helper differs from the fog: it does not add Depth to a mode already chosen. A camera on
    // DepthNormals stays exactly there, while None turns into Depth.
    struct Case {
        DepthTextureMode before;
        DepthTextureMode after;
    };
    for (const Case& c : {Case{DepthTextureMode::None, DepthTextureMode::Depth},
                          Case{DepthTextureMode::DepthNormals, DepthTextureMode::DepthNormals},
                          Case{DepthTextureMode::MotionVectors, DepthTextureMode::MotionVectors}}) {
        Camera* other = MakeCamera("helper");
        other->depthTextureMode = c.before;
        other->Owner()->AddComponent<EnableCameraDepthInForward>();
        RunFrames(1);
        EXPECT_EQ(other->depthTextureMode, c.after) << static_cast<int>(c.before);
        engine.DestroyImmediate(other->Owner());
    }
}

TEST_F(SceneEffectsTest, PlanarShadowShowsItsTextureAndPreviewsIt) {
    SceneObject* o = Make("plane");
    // The renderer goes on first because the shadow picks it up as it is added; renderer1 is
    // checked before a frame has run.
    auto* renderer = o->AddComponent<MeshRenderer>();
    auto* shared = NewAsset<Material>("shared", "Standard");
    renderer->SetSharedMaterial(shared);
    auto* shadow = o->AddComponent<PlanelShadow>();
    EXPECT_EQ(shadow->renderer1.Get(), renderer);
    auto* texture = NewAsset<RenderTexture>("shadowTex", 64, 64);
    shadow->t = texture;
    RunFrames(1);
    // GetMaterial gives the renderer its own instance of the shared material. The texture must
    // land there, as writing it to `shared` would change other renderers that use that asset.
    EXPECT_EQ(renderer->GetMaterial()->MainTexture(), texture);
    EXPECT_EQ(shared->MainTexture(), nullptr);
    ASSERT_EQ(Gui::Get().TextureDraws().size(), 1u);
    EXPECT_EQ(Gui::Get().TextureDraws()[0].rect, (Rect{0, 0, 100, 100}));
    EXPECT_EQ(Gui::Get().TextureDraws()[0].texture.Get(), texture);
}

TEST_F(SceneEffectsTest, ProjectorShadowRendersWithTheCasterShader) {
    // Registered before the component exists, since the case never assigns a shader: the component
    // has to find it by this name.
    Shader* caster = Shader::Register("Custom/ShadowCaster");
    Camera* cam = MakeCamera("projector");
    auto* projector = cam->Owner()->AddComponent<Projector>();
    auto* shadow = cam->Owner()->AddComponent<ProjectorShadow>();
    RunFrames(1);
    EXPECT_EQ(shadow->mProjector.Get(), projector);
    EXPECT_EQ(shadow->mCamera.Get(), cam);
    EXPECT_EQ(shadow->mShader.Get(), caster);
    EXPECT_EQ(cam->ReplacementShader(), caster);
    EXPECT_EQ(cam->ReplacementTag(), "");
}

TEST_F(SceneEffectsTest, ModelCameraIsAHiddenCopyUnderTheMainCamera) {
    Camera* main = MakeCamera("Main Camera");
    main->SetMain(true);
    main->depth = -1;
    SceneObject* mainObject = main->Owner();
    // Position and scale are far from the defaults, so a copy that kept them would fail the local
    // checks below; the child "hud" does the same for copied children.
    mainObject->GetTransform().SetPosition({4, 5, 6});
    mainObject->GetTransform().SetLocalScale({2, 2, 2});
    Make("hud", mainObject);
    auto* shadow = Make("shadow")->AddComponent<SceneShadow>();
    shadow->Init();

    shadow->AddModelCamera();
    SceneObject* copy = shadow->modeCamera.Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Parent(), &mainObject->GetTransform());
    EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3::Zero());
    EXPECT_EQ(copy->GetTransform().LocalRotation(), Quat::Identity());
    EXPECT_EQ(copy->GetTransform().LocalScale(), Vec3::One());
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform().ChildCount(), 0);
    Camera* modelCam = copy->GetComponent<Camera>();
    ASSERT_NE(modelCam, nullptr);
    // Cameras draw in rising depth, so 100 puts the copy after the main camera at -1. Mask 256 is
    // 1 << 8, layer 8 alone.
    EXPECT_FLOAT_EQ(modelCam->depth, 100);
    EXPECT_EQ(modelCam->cullingMask, 256u);
    EXPECT_EQ(Camera::Main(), main);
    EXPECT_FLOAT_EQ(main->depth, -1);

    // Each call adds one more.
    shadow->AddModelCamera();
    EXPECT_NE(shadow->modeCamera.Get(), copy);
    // Three children: the hud and two copies. modeCamera now points at the newer one, and the
    // older copy stays under the main camera.
    EXPECT_EQ(mainObject->GetTransform().ChildCount(), 3);
}

TEST_F(SceneEffectsTest, ModelCameraWithoutAMainCameraAddsNothing) {
    auto* shadow = Make("shadow")->AddComponent<SceneShadow>();
    const size_t before = engine.LiveObjectCount();
    shadow->AddModelCamera();
    EXPECT_EQ(shadow->modeCamera.Get(), nullptr);
    EXPECT_EQ(engine.LiveObjectCount(), before);
}

}  // namespace
