// The render records of the headless engine: shaders, the render phase's hooks, copies,
// explicit camera renders, the camera matrices and the built-in cube.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/engine/GL.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Material.h"
#include "platform/engine/Primitives.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/ui/Camera.h"

namespace farsail::engine::ui {
namespace {

using testing::EngineFixture;

// Copies the source on unchanged, so each call leaves one blit record that the tests can count.
class Effect : public ImageEffectBehaviour {
public:
    std::vector<std::string> told;  // "<camera object>:<source w>x<h>"
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
        told.push_back(Owner()->Name() + ":" + std::to_string(source.Width()) + "x" +
                       std::to_string(source.Height()));
        EXPECT_NE(&source, &destination);
        Graphics::Blit(&source, &destination);
    }
};

class Watcher : public WillRenderBehaviour {
public:
    std::vector<std::string> cameras;
    void OnWillRenderObject(Camera& camera) override { cameras.push_back(camera.Name()); }
};

class GuiDrawer : public GuiBehaviour {
public:
    Ref<Texture2D> texture;
    void OnGUI() override { Gui::Get().DrawTexture({1, 2, 3, 4}, texture.Get()); }
};

class RenderingTest : public EngineFixture {
protected:
    // The watcher goes on an object with a chosen layer, and optionally without a renderer, so a
    // test can vary the two conditions for a notice separately.
    Watcher* MakeWatched(const std::string& name, int layer, bool withRenderer = true) {
        SceneObject* o = Make(name);
        o->SetLayer(layer);
        if (withRenderer) {
            o->AddComponent<MeshRenderer>();
        }
        return o->AddComponent<Watcher>();
    }
};

TEST_F(RenderingTest, ShadersAreRegisteredOnceByName) {
    EXPECT_EQ(Shader::Find("Custom/A"), nullptr);
    Shader* a = Shader::Register("Custom/A");
    // Registering a name again returns the existing shader, so pointers held elsewhere stay valid,
    // while Find on an unknown name returns null and creates nothing.
    EXPECT_EQ(Shader::Register("Custom/A"), a);
    EXPECT_EQ(Shader::Find("Custom/A"), a);
    EXPECT_EQ(a->Name(), "Custom/A");
    EXPECT_TRUE(a->isSupported);
}

// One frame covers the conditions together: enabled and disabled cameras, full and half viewports,
// matching and other layers, and a missing or disabled renderer.
TEST_F(RenderingTest, RenderPhaseRunsHooksPerEnabledCamera) {
    engine.App().screenWidth = 200;
    engine.App().screenHeight = 100;
    SceneObject* first = Make("first");
    // The mask has one bit per layer, so this camera sees layer 3 and not layer 5. The second
    // camera keeps the default mask and sees both.
    first->AddComponent<Camera>()->cullingMask = 1u << 3;
    Effect* effect = first->AddComponent<Effect>();
    SceneObject* second = Make("second");
    Camera* half = second->AddComponent<Camera>();
    half->SetViewportRect({0, 0, 0.5f, 1});
    Effect* secondEffect = second->AddComponent<Effect>();
    Camera* off = Make("off")->AddComponent<Camera>();
    off->SetEnabled(false);
    Effect* offEffect = off->Owner()->AddComponent<Effect>();

    Watcher* onLayer3 = MakeWatched("three", 3);
    Watcher* onLayer5 = MakeWatched("five", 5);
    Watcher* bare = MakeWatched("bare", 3, false);
    Watcher* hidden = MakeWatched("hidden", 3);
    hidden->Owner()->GetComponent<MeshRenderer>()->SetEnabled(false);

    auto* tex = NewAsset<Texture2D>("tex", 2, 2);
    GuiDrawer* drawer = Make("gui")->AddComponent<GuiDrawer>();
    drawer->texture = tex;

    RunFrames(1);
    EXPECT_EQ(effect->told, (std::vector<std::string>{"first:200x100"}));
    // The source image has the size of the camera's viewport, here half of 200 pixels by 100, not
    // the size of the screen.
    EXPECT_EQ(secondEffect->told, (std::vector<std::string>{"second:100x100"}));
    EXPECT_TRUE(offEffect->told.empty());
    EXPECT_EQ(onLayer3->cameras, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(onLayer5->cameras, (std::vector<std::string>{"second"}));
    // A notice needs an enabled renderer on the object. The layer alone is not enough, as both
    // objects here are on layer 3.
    EXPECT_TRUE(bare->cameras.empty());
    EXPECT_TRUE(hidden->cameras.empty());
    ASSERT_EQ(RenderRecords::Blits().size(), 2u);
    // A copy made without a material has no properties to keep, so readers of the records must
    // check for null.
    EXPECT_EQ(RenderRecords::Blits()[0].properties, nullptr);
    // The GUI is drawn once per frame and not once per camera, although two cameras are enabled.
    ASSERT_EQ(Gui::Get().TextureDraws().size(), 1u);
    EXPECT_EQ(Gui::Get().TextureDraws()[0].rect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(Gui::Get().TextureDraws()[0].texture.Get(), tex);

    // Each frame keeps only its own records.
    effect->SetEnabled(false);
    drawer->SetEnabled(false);
    RunFrames(1);
    // Only the second camera's effect is left, so the two copies of the previous frame must be
    // gone.
    EXPECT_EQ(RenderRecords::Blits().size(), 1u);
    EXPECT_TRUE(Gui::Get().TextureDraws().empty());
}

TEST_F(RenderingTest, CopyThroughAMaterialKeepsItsPropertiesOfThatMoment) {
    auto* src = NewAsset<RenderTexture>("src", 4, 4);
    auto* dst = NewAsset<RenderTexture>("dst", 4, 4);
    auto* mat = NewAsset<Material>("fogMat", "Hidden/Fog");
    mat->SetFloat("_FogDensity", 2);
    Graphics::Blit(src, dst, *mat);
    // Changed after the copy on purpose: a record that merely pointed at the material would now
    // read 3 instead of 2.
    mat->SetFloat("_FogDensity", 3);
    ASSERT_EQ(RenderRecords::Blits().size(), 1u);
    const BlitRecord& r = RenderRecords::Blits()[0];
    EXPECT_EQ(r.source.Get(), src);
    EXPECT_EQ(r.destination.Get(), dst);
    EXPECT_EQ(r.materialName, "fogMat");
    EXPECT_EQ(r.shader, "Hidden/Fog");
    ASSERT_NE(r.properties, nullptr);
    EXPECT_FLOAT_EQ(r.properties->GetFloat("_FogDensity"), 2);
}

TEST_F(RenderingTest, ExplicitRenderIsRecordedAndReachesWillRenderHooks) {
    SceneObject* o = Make("cam");
    Camera* cam = o->AddComponent<Camera>();
    // The camera is disabled, so the record and the notice checked below can come only from the
    // explicit Render call.
    cam->SetEnabled(false);
    cam->cullingMask = 1u << 2;
    auto* target = NewAsset<RenderTexture>("target", 8, 8);
    cam->targetTexture = target;
    o->GetTransform().SetPosition({1, 2, 3});
    o->GetTransform().SetEulerAngles({0, 90, 0});
    Watcher* watched = MakeWatched("w", 2);
    Watcher* other = MakeWatched("x", 1);
    // The light count and the culling flag are global settings, and the record takes their values
    // when Render runs, so both are set before it.
    QualitySettings::SetPixelLightCount(1);
    GL::SetInvertCulling(true);
    // Creating the asset does not yet create the render target; rendering into it does.
    EXPECT_FALSE(target->IsCreated());
    cam->Render();
    // Put back before the checks, which also shows that the record holds the flag's value and not
    // a view of the current setting.
    GL::SetInvertCulling(false);

    ASSERT_EQ(RenderRecords::CameraRenders().size(), 1u);
    const CameraRenderRecord& r = RenderRecords::CameraRenders()[0];
    EXPECT_EQ(r.camera.Get(), cam);
    EXPECT_TRUE(Vec3::Approximately(r.position, {1, 2, 3}));
    EXPECT_LT(Quat::Angle(r.rotation, Quat::Euler(0, 90, 0)), 0.01f);
    EXPECT_EQ(r.cullingMask, 1u << 2);
    EXPECT_EQ(r.targetTexture.Get(), target);
    EXPECT_TRUE(r.invertCulling);
    EXPECT_EQ(r.pixelLightCount, 1);
    EXPECT_TRUE(target->IsCreated());
    EXPECT_EQ(watched->cameras, (std::vector<std::string>{"cam"}));
    EXPECT_TRUE(other->cameras.empty());
}

// Camera space looks along -z; the projection puts the near plane at clip z -1, the far at 1.
TEST_F(RenderingTest, CameraMatricesFollowPoseAndProjection) {
    struct Case {
        bool orthographic;
    };
    // Both projections run through the same checks, because the clip range and the aspect rule do
    // not depend on the kind of projection.
    for (Case c : {Case{false}, Case{true}}) {
        SceneObject* o = Make("cam");
        Camera* cam = o->AddComponent<Camera>();
        cam->orthographic = c.orthographic;
        cam->nearClipPlane = 0.5f;
        cam->farClipPlane = 50;
        cam->SetAspect(2);
        o->GetTransform().SetPosition({0, 0, -10});
        const Vec3 inView = cam->WorldToCameraMatrix().MultiplyPoint({0, 0, -5});
        // The point lies 5 units in front of a camera at z = -10. Its view z is -5 because the
        // view matrix flips the forward axis.
        EXPECT_TRUE(Vec3::Approximately(inView, {0, 0, -5})) << c.orthographic;
        const Mat4 p = cam->ProjectionMatrix();
        // Takes a distance in front of the camera, so the view z is its negative. Dividing by w
        // matters for the perspective case, where w grows with the distance.
        auto clipZ = [&](float distance) {
            const float z = p.At(2, 2) * -distance + p.At(2, 3);
            const float w = p.At(3, 2) * -distance + p.At(3, 3);
            return z / w;
        };
        EXPECT_NEAR(clipZ(0.5f), -1, 1e-4) << c.orthographic;
        EXPECT_NEAR(clipZ(50), 1, 1e-4) << c.orthographic;
        // The vertical scale is larger than the horizontal one by the aspect ratio, which squeezes
        // a view twice as wide as high into the same clip range.
        EXPECT_NEAR(p.At(1, 1) / p.At(0, 0), 2, 1e-5) << c.orthographic;
        Mat4 custom;
        // The raw array is indexed column first, so m[3][0] is what At(0, 3) reads as row 0,
        // column 3.
        custom.m[3][0] = 7;
        cam->SetProjectionMatrix(custom);
        EXPECT_FLOAT_EQ(cam->ProjectionMatrix().At(0, 3), 7);
        // A projection that was set by hand stays in force until this call, after which the matrix
        // is derived from the camera's own settings again.
        cam->ResetProjectionMatrix();
        EXPECT_FLOAT_EQ(cam->ProjectionMatrix().At(0, 3), 0);
        engine.DestroyImmediate(o);
    }
}

// Each face's corners (0,0), (1,0), (0,1), (1,1) sit on these vertices of the built-in cube.
TEST_F(RenderingTest, BuiltinCubeHasTheFaceLayout) {
    struct Face {
        Vec3 normal;
        // The vertex numbers are listed in the order of the uv corners, not in ascending order.
        // For the face pointing up, vertex 8 has uv (0, 0) and vertex 4 has (0, 1).
        int index[4];
    };
    const Face faces[] = {
        {{0, 0, 1}, {0, 1, 2, 3}},      {{0, 1, 0}, {8, 9, 4, 5}},      {{0, 0, -1}, {10, 11, 6, 7}},
        {{0, -1, 0}, {15, 14, 12, 13}}, {{-1, 0, 0}, {19, 18, 16, 17}}, {{1, 0, 0}, {23, 22, 20, 21}},
    };
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    Mesh* cube = BuiltinCubeMesh(engine);
    // Six faces with four vertices each: a cube corner is stored once per face it touches, so that
    // each face can have its own uv.
    ASSERT_EQ(cube->vertices.size(), 24u);
    ASSERT_EQ(cube->uv.size(), 24u);
    for (const Face& f : faces) {
        for (int c = 0; c < 4; ++c) {
            const size_t i = static_cast<size_t>(f.index[c]);
            EXPECT_EQ(cube->uv[i], corners[c]) << i;
            // The cube has side 1 and is centred on the origin, so a vertex of a face lies 0.5
            // along that face's normal.
            EXPECT_FLOAT_EQ(Vec3::Dot(cube->vertices[i], f.normal), 0.5f) << i;
        }
    }
}

}  // namespace
}  // namespace farsail::engine::ui
