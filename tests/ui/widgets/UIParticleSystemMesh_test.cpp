/*
 * Tests graphics that turn particles or meshes into canvas geometry, and two components that work
 * on scene meshes and lines. The particle tests put hand-made particles into a system that emits
 * none, mark the graphic dirty, rebuild it and read the vertices, colours and texture coordinates.
 * A graphic takes its system and sheet settings when it is created, so these are set up before it
 * is added or before its object is activated. The remaining tests run whole frames, since those
 * components do their work in the frame loop.
 */
#include "ui/widgets/UIParticleSystemMesh.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/GL.h"
#include "ui/widgets/WidgetFixture.h"

namespace {

using farsail::engine::Color;
using farsail::engine::Color32;
using farsail::engine::Engine;
using farsail::engine::GL;
using farsail::engine::Material;
using farsail::engine::Mesh;
using farsail::engine::MeshFilter;
using farsail::engine::MeshRenderer;
using farsail::engine::NewAsset;
using farsail::engine::Particle;
using farsail::engine::ParticleSimulationSpace;
using farsail::engine::ParticleSystem;
using farsail::engine::ParticleSystemRenderer;
using farsail::engine::SceneObject;
using farsail::engine::Texture2D;
using farsail::engine::TextureSheetAnimation;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::Camera;

// Supplies particle systems and particles with known values, so that expected meshes can be worked
// out by hand. The emission rate is zero, which leaves the particles passed to SetParticles as the
// sole content. The maximum of 8 also fixes the buffer size that the first test checks.
class InterfaceParticlesTest : public farsail::testing::WidgetFixture {
protected:
    // A quiet system (no emission of its own) under the canvas.
    ParticleSystem* System(SceneObject* o) {
        ParticleSystem* ps = o->AddComponent<ParticleSystem>();
        ps->rateOverTime = 0;
        ps->maxParticles = 8;
        return ps;
    }
    // Start and remaining lifetime are equal, so the particle has lived for no time and its
    // progress is 0 until a test lowers the remaining part.
    static Particle At(Vec3 position, float size, float rotation = 0) {
        Particle p;
        p.position = position;
        p.startSize = size;
        p.rotation = rotation;
        p.startLifetime = 10;
        p.remainingLifetime = 10;
        p.startColor = {1, 0, 0, 1};
        return p;
    }
    static void Rebuild(UIParticleSystemMesh* g) {
        // Setting new particles does not go through the graphic, so the vertices are marked dirty
        // by hand before the rebuild.
        g->SetVerticesDirty();
        g->Rebuild();
    }
};

TEST_F(InterfaceParticlesTest, EachLiveParticleBecomesAQuadTurnedByItsRotation) {
    SceneObject* o = Obj(Element("fx", canvas));
    ParticleSystem* ps = System(o);
    // The system has to be on the object already. Without one the graphic disables itself, as a
    // later test shows.
    UIParticleSystemMesh* g = o->AddComponent<UIParticleSystemMesh>();
    ASSERT_TRUE(g->Enabled());
    EXPECT_EQ(g->_particles.size(), 8u) << "one buffer, the system's maximum";
    EXPECT_FALSE(o->GetComponent<ParticleSystemRenderer>()->Enabled()) << "the graphic draws instead";

    // Both particles are centred on (5, 5) with size 10, so their corners lie at 0 and 10 on both
    // axes. They differ in rotation alone.
    ps->SetParticles({At({5, 5, 0}, 10), At({5, 5, 0}, 10, 90)});
    Rebuild(g);
    const Mesh& m = g->GetMesh();
    // Two particles make 2 x 4 vertices and 2 x 6 triangle indices. The sizes are asserted because
    // the loop below indexes both quads.
    ASSERT_EQ(m.vertices.size(), 8u);
    ASSERT_EQ(m.triangles.size(), 12u);
    // Corners run lower left, upper left, upper right, lower right. For the turned quad the lower
    // left corner is (-5, -5) from the centre; turning it by -90 degrees gives (-5, 5), which is
    // the point (0, 10).
    const Vec3 square[4] = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}};
    // Turned by -90 degrees about its centre: each corner moves one place on.
    const Vec3 turned[4] = {{0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}};
    for (size_t k = 0; k < 4; ++k) {
        farsail::testing::ExpectNear(m.vertices[k], square[k]);
        farsail::testing::ExpectNear(m.vertices[4 + k], turned[k]);
        EXPECT_EQ(m.colors[k], (Color32{255, 0, 0, 255}));
    }
    EXPECT_EQ(m.uv[2], (Vec2{0, 0})) << "no texture: the template's rectangle";
}

// Frame 0 is the top left tile, while texture v grows upwards. Frames 4 and 6 are both in row 1 of
// two, the lower half, so their v runs from 0 to 0.5. Their columns 0 and 2 of four give u from 0
// and from 0.5, each 0.25 wide.
TEST_F(InterfaceParticlesTest, SheetFramesAreCountedFromTheTopLeft) {
    struct Case {
        TextureSheetAnimation animation;
        int rowIndex;
        Vec2 lowerLeft, upperRight;
    };
    // Progress 0.6 of a 4 x 2 sheet: whole sheet frame 4 (column 0, row 1); row 1 alone frame 6.
    for (const Case& c : {Case{TextureSheetAnimation::WholeSheet, 0, {0, 0}, {0.25f, 0.5f}},
                          Case{TextureSheetAnimation::SingleRow, 1, {0.5f, 0}, {0.75f, 0.5f}}}) {
        SceneObject* o = Obj(Element("sheet", canvas));
        ParticleSystem* ps = System(o);
        ps->textureSheet.enabled = true;
        ps->textureSheet.numTilesX = 4;
        ps->textureSheet.numTilesY = 2;
        ps->textureSheet.animation = c.animation;
        ps->textureSheet.rowIndex = c.rowIndex;
        // The tile counts are set before this line because the frame total, 4 x 2 = 8, is already
        // expected right after the graphic is added.
        UIParticleSystemMesh* g = o->AddComponent<UIParticleSystemMesh>();
        EXPECT_EQ(g->_textureSheetAnimationFrames, 8);
        Particle p = At({0, 0, 0}, 2);
        // Progress is (10 - 4) / 10 = 0.6. Over the whole sheet 0.6 x 8 = 4.8 is cut to frame 4;
        // within one row 0.6 x 4 = 2.4 is cut to 2, and row 1 adds 4 to make frame 6.
        p.remainingLifetime = 4;  // 6 of 10 seconds lived
        ps->SetParticles({p});
        Rebuild(g);
        const auto& uv = g->GetMesh().uv;
        ASSERT_EQ(uv.size(), 4u);
        farsail::testing::ExpectNear(uv[0], c.lowerLeft);
        farsail::testing::ExpectNear(uv[1], {c.lowerLeft.x, c.upperRight.y});
        farsail::testing::ExpectNear(uv[2], c.upperRight);
        farsail::testing::ExpectNear(uv[3], {c.upperRight.x, c.lowerLeft.y});
        // The object goes at once, so the next case starts without the earlier graphic and system.
        Engine::Get().DestroyImmediate(o);
    }
}

TEST_F(InterfaceParticlesTest, WorldSpaceParticlesAreTakenIntoTheGraphicsSpace) {
    SceneObject* o = Obj(Element("fx", canvas));
    ParticleSystem* ps = System(o);
    ps->simulationSpace = ParticleSimulationSpace::World;
    UIParticleSystemMesh* g = o->AddComponent<UIParticleSystemMesh>();
    // The particle is given in world coordinates, 20 and 30 away from the object. In the graphic's
    // own space its centre is then (20, 30), and with half the size of 2 taken off, the first
    // corner is (19, 29).
    const Vec3 world = o->GetTransform().Position() + Vec3{20, 30, 0};
    ps->SetParticles({At(world, 2)});
    Rebuild(g);
    ASSERT_EQ(g->GetMesh().vertices.size(), 4u);
    farsail::testing::ExpectNear(g->GetMesh().vertices[0], {19, 29, 0});
}

TEST_F(InterfaceParticlesTest, TheSystemAdvancesByRealTimeAndAnInactiveGraphicDrawsNothing) {
    SceneObject* source = Obj(Element("source", canvas));
    ParticleSystem* ps = System(source);
    SceneObject* o = Pending("fx");
    UIParticleSystemMesh* g = o->AddComponent<UIParticleSystemMesh>();
    // Here the system sits on another object, so it is assigned by hand. This must happen before
    // activation, or the graphic would find no system and switch itself off.
    g->_particleSystem = ps;
    Activate(o);
    ASSERT_TRUE(g->Enabled());
    ps->SetParticles({At({0, 0, 0}, 4)});
    // Half speed separates the two clocks: 30 frames of 1/60 s are 0.5 s of real time but 0.25 s
    // of game time.
    engine.SetTimeScale(0.5f);
    RunFrames(1);
    const float before = ps->GetParticles()[0].remainingLifetime;
    RunFrames(30);
    EXPECT_NEAR(before - ps->GetParticles()[0].remainingLifetime, 0.5f, 1e-3f) << "30 real frames, not 15";
    EXPECT_EQ(g->GetMesh().vertices.size(), 4u);

    o->SetActive(false);
    ps->Play();  // left to itself again, the system ages by game time
    const float atStop = ps->GetParticles()[0].remainingLifetime;
    // Six frames are 0.1 s of real time and, at half speed, 0.05 s of game time, which is the
    // ageing expected below.
    RunFrames(6);
    // The particle must still be alive here. Otherwise the empty mesh at the end could come from
    // an empty system and not from the inactive graphic.
    ASSERT_EQ(ps->ParticleCount(), 1);
    EXPECT_NEAR(atStop - ps->GetParticles()[0].remainingLifetime, 0.05f, 1e-3f);
    Rebuild(g);
    EXPECT_TRUE(g->GetMesh().vertices.empty());
}

TEST_F(InterfaceParticlesTest, WithoutASystemTheGraphicSwitchesItselfOff) {
    UIParticleSystemMesh* g = Obj(Element("fx", canvas))->AddComponent<UIParticleSystemMesh>();
    EXPECT_FALSE(g->Enabled());
}

// The texture of the renderer's material wins over the graphic's own field, which serves as the
// fallback when the material has none. In both cases the material itself is taken over.
TEST_F(InterfaceParticlesTest, TheRenderersMaterialGivesTheTextureOnlyWhenItHasOne) {
    Texture2D* own = NewAsset<Texture2D>("own", 4, 4);
    Texture2D* fromMaterial = NewAsset<Texture2D>("spark", 4, 4);
    Material* withTexture = NewAsset<Material>("spark", "Particles/Additive");
    withTexture->SetMainTexture(fromMaterial);
    Material* without = NewAsset<Material>("plain", "Particles/Additive");
    struct Case {
        Material* material;
        Texture2D* expected;
    };
    for (const Case& c : {Case{withTexture, fromMaterial}, Case{without, own}}) {
        // The object stays inactive until the renderer's material and the fallback texture are in
        // place, because the graphic chooses between them on activation.
        SceneObject* o = Pending("fx");
        System(o);
        o->AddComponent<ParticleSystemRenderer>()->SetSharedMaterial(c.material);
        UIParticleSystemMesh* g = o->AddComponent<UIParticleSystemMesh>();
        g->particleTexture = own;
        Activate(o);
        EXPECT_EQ(g->mainTexture(), c.expected);
        ASSERT_NE(g->GetMaterial(), nullptr);
        EXPECT_EQ(g->GetMaterial()->Shader(), "Particles/Additive") << "the renderer's own material";
        EXPECT_EQ(g->_uv.z, 1) << "a texture draws whole";
    }
}

TEST_F(InterfaceParticlesTest, MeshToUIDrawsAUnitSquareAroundItsPivot) {
    // The rectangle is 300 x 300 with its pivot in a corner, yet the quad runs from -0.5 to 0.5 on
    // both axes. The element's size therefore has no part in the result.
    SceneObject* o = Obj(Element("quad", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300}));
    o->AddComponent<MeshFilter>();
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(NewAsset<Material>("m", "Fx"));
    UIMeshToUI* g = o->AddComponent<UIMeshToUI>();
    g->SetColor({0, 1, 0, 1});
    RunFrames(1);
    const Mesh& m = g->GetMesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    farsail::testing::ExpectNear(m.vertices[0], {-0.5f, -0.5f, 0});
    farsail::testing::ExpectNear(m.vertices[2], {0.5f, 0.5f, 0});
    EXPECT_EQ(m.uv[1], (Vec2{0, 1}));
    EXPECT_EQ(m.colors[3], (Color32{0, 255, 0, 255}));
    EXPECT_EQ(g->GetMaterial()->Shader(), "Fx");
}

TEST_F(InterfaceParticlesTest, ImageMeshBuildsOneQuadAndKeepsTheMaterialColourInStep) {
    SceneObject* o = Make("mesh");
    MeshFilter* filter = o->AddComponent<MeshFilter>();
    MeshRenderer* renderer = o->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(NewAsset<Material>("m", "Unlit"));
    ImageMesh* im = o->AddComponent<ImageMesh>();
    Texture2D* tex = NewAsset<Texture2D>("t", 2, 2);
    // These fields are set after the component was added and still reach the renderer's material
    // within the first frame.
    im->texture = tex;
    im->color = {0.2f, 0.4f, 0.6f, 1};
    RunFrames(1);
    Mesh* first = filter->SharedMesh();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->vertices.size(), 4u);
    EXPECT_EQ(first->triangles, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(renderer->GetMaterial()->MainTexture(), tex);
    EXPECT_EQ(renderer->GetMaterial()->GetMainColor(), im->color);
    im->color = {1, 0, 0, 0.5f};
    RunFrames(1);
    EXPECT_EQ(renderer->GetMaterial()->GetMainColor(), (Color{1, 0, 0, 0.5f})) << "every frame";

    // The reference reads null once its mesh is destroyed. It is taken before the call because the
    // raw pointer `first` must not be used afterwards.
    farsail::engine::Ref<Mesh> old(first);
    im->MeshTest();
    EXPECT_EQ(old.Get(), nullptr) << "the replaced mesh is destroyed";
    EXPECT_EQ(filter->SharedMesh(), im->mesh.Get());
}

TEST_F(InterfaceParticlesTest, OutlineDrawsThreeLinesPerTriangleForEveryCamera) {
    // The engine takes ownership of the mesh; the raw pointer is kept so that the triangles can be
    // changed further down.
    Mesh* mesh = Engine::Get().Adopt(std::make_unique<Mesh>());
    mesh->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    mesh->triangles = {0, 1, 2, 2, 3, 0};
    SceneObject* o = Make("outline");
    o->GetTransform().SetLocalPosition({10, 0, 0});
    o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    OutLineMesh* outline = o->AddComponent<OutLineMesh>();
    outline->lineMaterial = NewAsset<Material>("line", "Lines/Colored");
    RunFrames(1);
    EXPECT_TRUE(GL::FrameLines().empty()) << "no camera has rendered";

    Make("cam")->AddComponent<Camera>();
    RunFrames(1);
    const auto& lines = GL::FrameLines();
    ASSERT_EQ(lines.size(), 6u);
    farsail::testing::ExpectNear(lines[0].from, {10, 0, 0});
    farsail::testing::ExpectNear(lines[0].to, {10, 1, 0});
    farsail::testing::ExpectNear(lines[2].from, {11, 1, 0});
    farsail::testing::ExpectNear(lines[2].to, {10, 0, 0});
    EXPECT_EQ(lines[5].shader, "Lines/Colored");
    EXPECT_EQ(lines[5].pass, 0);

    Make("cam2")->AddComponent<Camera>();
    // With two cameras the cached triangles give 2 x 6 = 12 lines. Reading the shortened list
    // again would give 2 x 3 = 6, so the count below tells the two apart.
    mesh->triangles = {0, 1, 2};  // later changes are not seen
    RunFrames(1);
    EXPECT_EQ(GL::FrameLines().size(), 12u);
}

}  // namespace
