/*
 * Runs small scene components on the engine fixture and checks what they leave on their objects. A
 * test builds a little object tree, adds the component, sets its public fields, and then advances
 * frames so that the component acts on those settings. Results are read back from the objects, the
 * component's own fields or the captured log. Fields are therefore set before the first RunFrames
 * or RunFor that follows.
 */
#include <string>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Particles.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "scene/SceneBehaviours.h"
#include "ui/EventTriggerListener.h"

namespace {

using farsail::engine::AudioSource;
using farsail::engine::LogLevel;
using farsail::engine::ParticleStopBehavior;
using farsail::engine::ParticleSystem;
using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::ui::Image;

class SceneBehavioursTest : public farsail::testing::EngineFixture {};

// Hidden after one frame, still hidden 0.4 s later, shown after another 0.2 s: the checks fall on
// both sides of the 0.5 s delay.
TEST_F(SceneBehavioursTest, DelayHidesTheObjectAndItsChildrenUntilItsTime) {
    SceneObject* root = Make("root");
    SceneObject* a = Make("a", root);
    SceneObject* b = Make("b", root);
    root->AddComponent<Delay>()->delayTime = 0.5f;
    RunFrames(1);
    // The children are checked by their own flags, not inferred from the root's.
    for (SceneObject* o : {root, a, b}) {
        EXPECT_FALSE(o->ActiveSelf()) << o->Name();
    }
    RunFor(0.4f);
    EXPECT_FALSE(root->ActiveSelf());
    RunFor(0.2f);
    for (SceneObject* o : {root, a, b}) {
        EXPECT_TRUE(o->ActiveSelf()) << o->Name();
    }
}

TEST_F(SceneBehavioursTest, SoundFadeInKeepsItsLevelAndLeavesTheSourceAlone) {
    SceneObject* o = Make("sound");
    o->AddComponent<AudioSource>()->SetVolume(0.3f);
    auto* fade = o->AddComponent<SoundFadeIn>();
    fade->time = 2;
    RunFor(1.0f);
    // The level is linear in the engine clock: about 1 s of a 2 s fade gives about 0.5.
    EXPECT_NEAR(fade->soundVolume, engine.Time().time / 2, 1e-5f);
    EXPECT_GT(fade->soundVolume, 0.45f);
    RunFor(2.0f);
    float last = fade->soundVolume;
    // The last step may land just short of 1, so a range is accepted: 0.98 is 0.04 s before the
    // end of a 2 s fade.
    EXPECT_LE(last, 1.0f);
    EXPECT_GT(last, 0.98f);
    RunFor(0.5f);
    EXPECT_EQ(fade->soundVolume, last);  // past `time` it stays
    EXPECT_FLOAT_EQ(o->GetComponent<AudioSource>()->Volume(), 0.3f);
}

TEST_F(SceneBehavioursTest, SetAmountCopiesTheParentsFillToTheFirstChild) {
    SceneObject* parent = Make("bar");
    Image* from = parent->AddComponent<Image>();
    SceneObject* middle = Make("copy", parent);
    auto* amount = middle->AddComponent<SetAmount>();
    Image* to = Make("fill", middle)->AddComponent<Image>();
    // The source rises, then drops to 0, so zero has to be copied like other values.
    for (float fill : {0.4f, 0.7f, 0.0f}) {
        from->SetFillAmount(fill);
        RunFrames(1);
        EXPECT_FLOAT_EQ(amount->parentAmount, fill);
        EXPECT_FLOAT_EQ(to->FillAmount(), fill);
    }
}

TEST_F(SceneBehavioursTest, RoundRotaTurnsEachChildByItsDrawPerFrame) {
    SceneObject* root = Make("spin");
    SceneObject* a = Make("a", root);
    SceneObject* b = Make("b", root);
    auto* rota = root->AddComponent<RoundRota>();
    // Equal bounds leave the draw one possible value, here 1 degree per frame, so ten frames must
    // turn a child by 10.
    rota->X_Rot = {1, 1};
    rota->Y_Rot = {0, 0};
    rota->Z_Rot = {0, 0};
    RunFrames(1);
    ASSERT_EQ(rota->myTrans.size(), 2u);
    EXPECT_EQ(rota->myTrans[1].Get(), b);
    float before = a->GetTransform().LocalEulerAngles().x;
    RunFrames(10);
    EXPECT_NEAR(a->GetTransform().LocalEulerAngles().x - before, 10.0f, 1e-3f);
    // `before` was read from a, but serves for b too, since both turn by the same fixed draw.
    EXPECT_NEAR(b->GetTransform().LocalEulerAngles().x - before, 10.0f, 1e-3f);

    SceneObject* other = Make("ranged");
    Make("c", other);
    auto* ranged = other->AddComponent<RoundRota>();
    // Bounds are given lower first, also when negative, and both ends count as valid draws.
    ranged->X_Rot = {0, 0};
    ranged->Y_Rot = {2, 5};
    ranged->Z_Rot = {-3, -1};
    RunFrames(1);
    ASSERT_EQ(ranged->rotaVecs.size(), 1u);
    EXPECT_EQ(ranged->rotaVecs[0].x, 0.0f);
    EXPECT_GE(ranged->rotaVecs[0].y, 2.0f);
    EXPECT_LE(ranged->rotaVecs[0].y, 5.0f);
    EXPECT_GE(ranged->rotaVecs[0].z, -3.0f);
    EXPECT_LE(ranged->rotaVecs[0].z, -1.0f);
}

TEST_F(SceneBehavioursTest, ParticleCallbackReportsAStopUntilDestroyed) {
    SceneObject* fx = Make("fx");
    ParticleSystem* ps = fx->AddComponent<ParticleSystem>();
    auto* callback = fx->AddComponent<ParticleCallback>();
    callback->ps = ps;
    int calls = 0;
    callback->particleCallback = [&] { ++calls; };
    RunFrames(1);
    ps->Play();
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    // No frame runs between Stop and this check, so the callback has to fire within the Stop call
    // itself.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "触发了"));

    // The particle system outlives the callback component, and its next stop must leave the count
    // at 1.
    engine.DestroyImmediate(callback);
    log.Clear();
    ps->Play();
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

TEST_F(SceneBehavioursTest, LittleSceneMovePlacesThePlayerAndLogsItsCells) {
    SceneObject* cell = Make("cell");
    auto& rect = farsail::engine::ui::AddRect(*cell);
    rect.SetSizeDelta({30, 20});
    cell->GetTransform().SetPosition({4, 5, 0});
    SceneObject* other = Make("other");
    other->GetTransform().SetPosition({-2, 7, 0});
    SceneObject* player = Make("player");
    auto* board = Make("board")->AddComponent<LittleSceneMove>();
    board->Player = player;
    board->CanMoves = {cell, other};
    RunFrames(1);
    // The player lands on the first entry of CanMoves, cell at (4, 5, 0), not on other.
    EXPECT_EQ(player->GetTransform().Position(), (farsail::engine::Vec3{4, 5, 0}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "x:4y:5 rect : weihgt:30 rect : height:20"));
    // An object without a rect is still logged, with a size of 0 by 0.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "x:-2y:7 rect : weihgt:0 rect : height:0"));
    EventTriggerListener* listener = EventTriggerListener::Get(cell);
    ASSERT_TRUE(static_cast<bool>(listener->onClick));
    // The queued position takes effect with the next frame. The log is cleared after that frame,
    // so the coordinates found below come from the click.
    farsail::engine::ui::input::QueueMousePosition({12, 34});
    RunFrames(1);
    log.Clear();
    listener->onClick(cell);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "x:12"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "y:34"));

    Player p;
    p.SetTarget({1, 2, 3});
    EXPECT_EQ(p.Target, (farsail::engine::Vec3{1, 2, 3}));
    EXPECT_EQ(p.State, 2);
    EXPECT_EQ(p.speed, 100.0f);
}

}  // namespace
