// Audio sources, particle systems, renderers and colliders as the game drives them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Texture.h"

namespace farsail::engine {
namespace {

using testing::EngineFixture;

class MediaTest : public EngineFixture {
protected:
    // Playback timing in these tests rests on length, in seconds; the bytes are just filler.
    AudioClip* Clip(float length) { return NewAsset<AudioClip>("clip", std::string("bytes"), length); }
};

// ---------------------------------------------------------------- audio

TEST_F(MediaTest, SourcePlaysToTheEndOfItsClipAndStops) {
    auto* src = Make("music")->AddComponent<AudioSource>();
    src->SetClip(Clip(0.5f));
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    // Frames are 1/60 s long, so 15 of them reach 0.25 s. At pitch 2 the remaining 0.25 s takes
    // 7.5 frames: after 7 the source is at about 0.483 and still playing, and the eighth passes
    // the end and rewinds to 0.
    RunFrames(15);
    EXPECT_NEAR(src->Time(), 0.25f, 1e-4);
    src->SetPitch(2);
    RunFrames(7);
    EXPECT_TRUE(src->IsPlaying());
    RunFrames(1);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(src->Time(), 0);
}

TEST_F(MediaTest, LoopingSourceWrapsAndPauseKeepsThePosition) {
    auto* src = Make("music")->AddComponent<AudioSource>();
    src->SetClip(Clip(0.5f));
    src->SetLoop(true);
    src->Play();
    RunFrames(36);  // 0.6 s
    EXPECT_TRUE(src->IsPlaying());
    // Wrapping keeps the remainder, 0.6 - 0.5 = 0.1, rather than jumping back to 0.
    EXPECT_NEAR(src->Time(), 0.1f, 1e-3);
    src->Pause();
    RunFrames(10);
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_NEAR(src->Time(), 0.1f, 1e-3);
    src->Play();  // a paused source continues
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_NEAR(src->Time(), 0.1f, 1e-3);
    src->Stop();
    // Unlike Pause, Stop gives up the position, so this play starts at 0. Resuming from the pause
    // counted as a play too, which makes three.
    src->Play();
    EXPECT_EQ(src->Time(), 0);
    EXPECT_EQ(src->PlayCount(), 3);
}

TEST_F(MediaTest, SourceWithoutClipCountsThePlayButIsSilent) {
    auto* src = Make("sound")->AddComponent<AudioSource>();
    src->Play();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_EQ(src->PlayCount(), 1);
    // Volume is limited to 1.
    src->SetVolume(3);
    EXPECT_EQ(src->Volume(), 1);
}

TEST_F(MediaTest, PausedListenerHoldsEverySource) {
    auto* src = Make("music")->AddComponent<AudioSource>();
    src->SetClip(Clip(1));
    src->Play();
    // The pause belongs to the listener class, not to one source, so it has to be lifted again
    // before the test ends.
    AudioListener::SetPaused(true);
    RunFrames(10);
    EXPECT_EQ(src->Time(), 0);
    AudioListener::SetPaused(false);
    RunFrames(6);
    EXPECT_NEAR(src->Time(), 0.1f, 1e-4);
}

TEST_F(MediaTest, PlayOnAwakePlaysWhenTheObjectBecomesActive) {
    SceneObject* o = Make("o");
    // Switched off before the source is added, so play-on-awake waits until the clip is set. The
    // particle tests use the same order to fill in their settings before the first frame.
    o->SetActive(false);
    auto* src = o->AddComponent<AudioSource>();
    src->SetClip(Clip(1));
    EXPECT_FALSE(src->IsPlaying());
    o->SetActive(true);
    EXPECT_TRUE(src->IsPlaying());
    o->SetActive(false);
    EXPECT_FALSE(src->IsPlaying());
}

// ---------------------------------------------------------------- particles

TEST_F(MediaTest, ParticleSystemEmitsAgesAndStopsWithItsAction) {
    SceneObject* fx = Make("fx");
    fx->SetActive(false);
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.5f;
    // 20 a second is one particle every three frames, so six frames add 2 to the burst of 3 and
    // just reach the maximum of 5.
    ps->rateOverTime = 20;
    ps->startLifetime = 0.25f;
    ps->startSpeed = 2;
    ps->burstCount = 3;
    ps->maxParticles = 5;
    ps->stopAction = ParticleStopAction::Callback;
    int stopped = 0;
    ps->SetStoppedCallback([&] { ++stopped; });
    fx->SetActive(true);  // playOnAwake
    EXPECT_TRUE(ps->IsPlaying());
    RunFrames(6);  // the burst of 3 in the first frame and 2 more, capped at 5
    EXPECT_EQ(ps->ParticleCount(), 5);
    // The burst has aged the five frames after the one it was born in.
    EXPECT_NEAR(ps->GetParticles()[0].position.y, 2 * 5 / 60.0f, 1e-4);
    EXPECT_NEAR(ps->GetParticles()[0].remainingLifetime, 0.25f - 5 / 60.0f, 1e-4);
    // Frame 36 is 0.6 s in, past the duration of 0.5 s, so emission is over. A particle born near
    // the end lives until about 0.75 s, or frame 45, and the callback has to wait for it. The 20
    // frames that follow go well beyond that.
    RunFrames(30);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_EQ(stopped, 0);  // particles still live
    RunFrames(20);
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_EQ(stopped, 1);
}

TEST_F(MediaTest, ParticlesCarryRotationAndFollowTheSimulationSpace) {
    struct Case {
        ParticleSimulationSpace space;
        Vec3 bornAt;
    };
    // In local space a particle's position is relative to its object, so it is born at the origin;
    // in world space it takes the object's own position, (3, 4, 0).
    for (const Case& c :
         {Case{ParticleSimulationSpace::Local, {0, 0, 0}}, Case{ParticleSimulationSpace::World, {3, 4, 0}}}) {
        SceneObject* fx = Make("fx");
        fx->GetTransform().SetLocalPosition({3, 4, 0});
        fx->SetActive(false);
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->simulationSpace = c.space;
        ps->startRotation = 30;
        ps->startSize = 2;
        ps->startColor = {1, 0, 0, 1};
        ps->burstCount = 1;
        ps->rateOverTime = 0;
        fx->SetActive(true);
        RunFrames(1);
        ASSERT_EQ(ps->ParticleCount(), 1);
        const Particle& p = ps->GetParticles()[0];
        EXPECT_FLOAT_EQ(p.rotation, 30);
        EXPECT_FLOAT_EQ(p.GetCurrentSize(), 2);
        EXPECT_EQ(p.GetCurrentColor(), (Color{1, 0, 0, 1}));
        EXPECT_NEAR(p.position.x, c.bornAt.x, 1e-4f);
        EXPECT_NEAR(p.position.y, c.bornAt.y, 1e-4f) << "born this frame, not yet moved";
        Engine::Get().DestroyImmediate(fx);
    }
}

TEST_F(MediaTest, ParticleBuffersAreCopiedOutAndReplacedWithinTheMaximum) {
    auto* ps = Make("fx")->AddComponent<ParticleSystem>();
    // No emission over time, so nothing but the particles set by hand is counted.
    ps->rateOverTime = 0;
    ps->maxParticles = 2;
    Particle a, b, c;
    a.startSize = 1;
    b.startSize = 2;
    c.startSize = 3;
    ps->SetParticles({a, b, c});
    ASSERT_EQ(ps->ParticleCount(), 2) << "capped at the maximum";
    std::vector<Particle> one(1), many(5);
    // The copy is limited by the caller's buffer as well as by the live count: a buffer of 1 gets
    // 1, and a buffer of 5 gets the 2 that exist. The order is kept, and the particle beyond the
    // maximum was the last one.
    EXPECT_EQ(ps->GetParticles(one), 1);
    EXPECT_FLOAT_EQ(one[0].startSize, 1);
    EXPECT_EQ(ps->GetParticles(many), 2);
    EXPECT_FLOAT_EQ(many[1].startSize, 2);
}

TEST_F(MediaTest, StopAndClearWithChildrenAndRestartOnReactivation) {
    SceneObject* fx = Make("fx");
    auto* parent = fx->AddComponent<ParticleSystem>();
    auto* child = Make("spark", fx)->AddComponent<ParticleSystem>();
    RunFrames(10);
    EXPECT_GT(child->ParticleCount(), 0);
    parent->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(parent->IsStopped());
    EXPECT_TRUE(child->IsStopped());
    // Play reaches the child system without being asked to, whereas the Stop above names its
    // children explicitly.
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    // 30 frames are about half a second, so the time is clearly above 0 before the restart is
    // tested.
    RunFrames(30);
    float before = child->Time();
    EXPECT_GT(before, 0.4f);
    // Hiding and showing an effect restarts its systems.
    fx->SetActive(false);
    fx->SetActive(true);
    EXPECT_EQ(child->Time(), 0);
    EXPECT_EQ(child->ParticleCount(), 0);
    EXPECT_TRUE(child->IsPlaying());
}

TEST_F(MediaTest, SimulateAdvancesAtOnceAndLeavesTheSystemPaused) {
    auto* ps = Make("fx")->AddComponent<ParticleSystem>();
    ps->rateOverTime = 10;
    ps->startLifetime = 10;
    // One second at 10 a second gives 10 particles at once, without a frame running. The pause
    // then holds that count through 30 frames, and half a second of normal play adds 5. With a
    // lifetime of 10 s none of them dies during the test.
    ps->Simulate(1.0f);
    EXPECT_EQ(ps->ParticleCount(), 10);
    EXPECT_TRUE(ps->IsPaused());
    RunFrames(30);
    EXPECT_EQ(ps->ParticleCount(), 10);
    ps->Play();
    RunFrames(30);
    EXPECT_EQ(ps->ParticleCount(), 15);
}

TEST_F(MediaTest, DestroyStopActionRemovesTheObjectAtTheEndOfTheFrame) {
    SceneObject* fx = Make("fx");
    fx->SetActive(false);
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 0.1f;
    ps->startLifetime = 0.1f;
    ps->stopAction = ParticleStopAction::Destroy;
    fx->SetActive(true);
    // The Ref turns null when its object is destroyed, whereas the raw pointer fx would dangle.
    // Emission and the last particle take about 0.2 s together, or 12 frames, so 20 are enough.
    Ref<SceneObject> ref = fx;
    RunFrames(20);
    EXPECT_EQ(ref, nullptr);
}

// ---------------------------------------------------------------- renderers

TEST_F(MediaTest, RendererInstancesItsMaterialOnceAndOwnsIt) {
    Material* shared = NewAsset<Material>("floor", std::string("Standard"));
    shared->SetColor("_Color", {1, 1, 1, 1});
    auto* a = Make("a")->AddComponent<MeshRenderer>();
    auto* b = Make("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // The first call makes the renderer's private copy and later calls return the same one, so
    // changing its colour leaves shared and the other renderer alone.
    Material* own = a->GetMaterial();
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->Name(), "floor (Instance)");
    EXPECT_EQ(a->GetMaterial(), own);
    own->SetColor("_Color", {1, 1, 1, 0.5f});
    EXPECT_EQ(shared->GetColor("_Color").a, 1);
    EXPECT_EQ(b->SharedMaterial(), shared);
    Ref<Material> ownRef = own;
    // The private copy goes with its renderer, so own must not be used after this; the shared
    // material stays.
    engine.DestroyImmediate(a);
    EXPECT_EQ(ownRef, nullptr);
    EXPECT_NE(Ref<Material>(shared), nullptr);
}

TEST_F(MediaTest, MaterialPropertiesByNameAndCopy) {
    Material m("UI/Default");
    m.SetFloat("_Alpha", 0.5f);
    m.SetVector("_Offset", {1, 2, 3, 4});
    Mat4 mat = Mat4::TRS({1, 2, 3}, Quat::Identity(), Vec3::One());
    m.SetMatrix("_World", mat);
    Texture2D* tex = NewAsset<Texture2D>("t", 2, 2);
    m.SetMainTexture(tex);
    m.SetRenderQueue(3000);
    Material other("Other");
    // Only the properties are copied: the shader name and the render queue of 3000 stay with m.
    other.CopyPropertiesFrom(m);
    EXPECT_EQ(other.Shader(), "Other");
    EXPECT_EQ(other.RenderQueue(), kRenderQueueGeometry);
    EXPECT_EQ(other.GetFloat("_Alpha"), 0.5f);
    EXPECT_EQ(other.GetVector("_Offset"), (Vec4{1, 2, 3, 4}));
    // The indices are row, then column, so this reads the x translation of 1.
    EXPECT_EQ(other.GetMatrix("_World").At(0, 3), 1);
    EXPECT_EQ(other.MainTexture(), tex);
    EXPECT_TRUE(other.HasProperty("_World"));
    EXPECT_FALSE(other.HasProperty("_Missing"));
    EXPECT_EQ(other.GetFloat("_Missing"), 0);
    // A missing matrix reads as the identity, while a missing float reads as 0.
    EXPECT_EQ(other.GetMatrix("_Missing").At(1, 1), 1);
}

TEST_F(MediaTest, MeshFilterCopiesItsSharedMeshOnFirstAsk) {
    // The engine takes ownership of the mesh, so the raw pointer here must not be deleted.
    Mesh* shared = engine.Adopt(std::make_unique<Mesh>());
    shared->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    shared->triangles = {0, 1, 2};
    auto* f = Make("m")->AddComponent<MeshFilter>();
    f->SetSharedMesh(shared);
    Mesh* own = f->GetMesh();
    EXPECT_NE(own, shared);
    own->vertices[0] = {5, 5, 5};
    EXPECT_EQ(shared->vertices[0], Vec3(0, 0, 0));
    EXPECT_TRUE(own->Valid());
    // Index 7 points past the three vertices, and a fourth index no longer makes whole triangles.
    own->triangles.push_back(7);
    EXPECT_FALSE(own->Valid());
}

TEST_F(MediaTest, LinePointsGrowAndIgnoreOutOfRangeWrites) {
    auto* line = Make("route")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {3, 4, 5});
    // With two points only indices 0 and 1 exist. The write to 5 is dropped without growing the
    // line, and reading it gives a zero vector.
    line->SetPosition(5, {9, 9, 9});
    EXPECT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vec3(3, 4, 5));
    EXPECT_EQ(line->GetPosition(5), Vec3());
}

// ---------------------------------------------------------------- colliders

class TriggerRecorder : public Copyable<TriggerRecorder>, public TriggerListener2D {
public:
    // Both callbacks append to one list, so the order of enter and exit is checked along with
    // their number.
    std::vector<std::string> seen;
    void OnTriggerEnter2D(Collider2D& other) override { seen.push_back("enter " + other.Owner()->Name()); }
    void OnTriggerExit2D(Collider2D& other) override { seen.push_back("exit " + other.Owner()->Name()); }
};

TEST_F(MediaTest, TriggerEnterAndExitAreToldOncePerContact) {
    SceneObject* area = Make("area");
    auto* box = area->AddComponent<BoxCollider2D>();
    box->size = {2, 2};
    box->isTrigger = true;
    auto* rec = area->AddComponent<TriggerRecorder>();
    SceneObject* item = Make("item");
    item->AddComponent<CircleCollider2D>()->radius = 0.5f;
    item->GetTransform().SetPosition({5, 0, 0});
    Physics2D::Simulate();
    EXPECT_TRUE(rec->seen.empty());
    // The box reaches 1 from the origin and the circle has radius 0.5, so they touch up to x =
    // 1.5: 1.4 overlaps and 1.6 does not. The second Simulate at 1.4 must not report the same
    // contact again.
    item->GetTransform().SetPosition({1.4f, 0, 0});
    Physics2D::Simulate();
    Physics2D::Simulate();
    item->GetTransform().SetPosition({1.6f, 0, 0});
    Physics2D::Simulate();
    EXPECT_EQ(rec->seen, (std::vector<std::string>{"enter item", "exit item"}));
}

TEST_F(MediaTest, AnimatorSwitchedOffAndOnRestarts) {
    SceneObject* ship = Make("OurShip");
    auto* anim = ship->AddComponent<Animator>();
    anim->defaultState = "sail";
    RunFrames(10);
    EXPECT_GT(anim->StateTime(), 0);
    anim->SetEnabled(false);
    anim->SetEnabled(true);
    // The first start counts as one and switching back on as the second; the state's time returns
    // to 0 but its name is kept.
    EXPECT_EQ(anim->Restarts(), 2);
    EXPECT_EQ(anim->StateTime(), 0);
    EXPECT_EQ(anim->CurrentState(), "sail");
}

}  // namespace
}  // namespace farsail::engine
