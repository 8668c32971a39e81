/*
 * Runs the motion routines of the GameMono host frame by frame and checks where an element stands
 * right after the call, on the way and when the callback comes. As a rule a motion takes its first
 * step inside the call that starts it, so values are read before a frame has run, and the frames
 * counted up to the callback are one fewer than the steps. The tests share the host and one
 * callback counter, which has to be zeroed between motions that are counted apart. A derived
 * fixture adds a camera, a mover and a target for the motions that project a point through the
 * cameras held by UIManager.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIDepth.h"
#include "ui/UIManager.h"
#include "util/toolbox/GameMono.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::RoutineHandle;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::CanvasGroup;
using farsail::engine::ui::Image;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::Text;
using farsail::testing::ExpectNear;

class GameMonoMotions : public farsail::testing::UiFixture {
protected:
    // The camera pointers are static and outlive a test, while the camera they point to belongs to
    // the scene of that test. Without the reset the next test would start with dangling pointers
    // instead of missing cameras.
    void TearDown() override {
        UIManager::MainCamera = nullptr;
        UIManager::UICamera = nullptr;
    }
    // The action captures the fixture, so motions started in one test add to the same counter
    // whichever of them ends.
    GameMono::Action Count() {
        return [this] { ++callbacks; };
    }
    // Frames run until the callback ran (limit 400); -1 when it never did.
    int FramesToCallback(int limit = 400) {
        // The counter is checked before a frame runs, so a motion that ended inside its own call
        // gives 0.
        for (int frames = 0; frames <= limit; ++frames) {
            if (callbacks > 0) {
                return frames;
            }
            RunFrames(1);
        }
        return -1;
    }
    // Anchors and pivot sit at the centre and there is no parent, so a test can reason with the
    // anchored position alone, starting from zero unless it passes another one.
    RectTransform& Rect(const std::string& name, Vec2 anchored = {0, 0}) {
        return Element(name, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, anchored);
    }

    // Bound once while the fixture is built. It keeps pointing at this object even if a later
    // component becomes the current instance.
    GameMono& host = GameMono::Instance();
    int callbacks = 0;
};

// One loop serves four movers, because a case brings its own way to start the motion and its own
// way to read the position that this motion drives.
TEST_F(GameMonoMotions, StraightMoversStepBySpeedAndSnapOnArrival) {
    // speed 3 over 10 units: 3, 6, 9, then the fourth step passes and snaps.
    struct Case {
        const char* name;
        // Takes the host, the object to move and the callback to hand on.
        std::function<void(GameMono&, SceneObject&, GameMono::Action)> start;
        // Reads the kind of position the mover writes: world, anchored or local.
        std::function<Vec3(SceneObject&)> read;
        Vec3 end;
    };
    const Case cases[] = {
        {"MoveToward",
         [](GameMono& h, SceneObject& o, GameMono::Action cb) {
             h.MoveToward(&o.GetTransform(), {10, 0}, 3, cb);
         },
         [](SceneObject& o) { return o.GetTransform().Position(); },
         {10, 0, 0}},
        {"MoveDistance",
         [](GameMono& h, SceneObject& o, GameMono::Action cb) {
             h.MoveDistance(&o.GetTransform(), {10, 0}, 3, cb);
         },
         [](SceneObject& o) { return o.GetTransform().Position(); },
         {10, 0, 0}},
        {"MoveTowardRt",
         [](GameMono& h, SceneObject& o, GameMono::Action cb) {
             h.MoveTowardRt(RectTransform::Of(&o), {10, 0}, 3, cb);
         },
         [](SceneObject& o) {
             // Only x is taken over, so the result can be compared with an end point whose y and z
             // are zero.
             return Vec3{RectTransform::Of(&o)->AnchoredPosition().x, 0, 0};
         },
         {10, 0, 0}},
        {"MoveTowardLocalPos",
         [](GameMono& h, SceneObject& o, GameMono::Action cb) {
             // The target has the z the object starts with, so the whole distance lies on x and a
             // step of 3 shows there in full.
             h.MoveTowardLocalPos(&o.GetTransform(), {10, 0, 5}, 3, cb);
         },
         [](SceneObject& o) { return o.GetTransform().LocalPosition(); },
         {10, 0, 5}},
    };
    for (const Case& c : cases) {
        callbacks = 0;
        RectTransform& rt = Rect(c.name);
        SceneObject& o = *Obj(rt);
        // The z of 5 gives the 2D movers something to overwrite. It also shows that z is no part
        // of their distance: counted in, the first step would bring x to about 2.68 instead of 3.
        o.GetTransform().SetLocalPosition({0, 0, 5});
        c.start(host, o, Count());
        // Read before a frame has run, so this is the step taken inside the call.
        EXPECT_NEAR(c.read(o).x, 3, 1e-4) << c.name;
        // The names are plain char pointers, so they are turned into strings to compare their text
        // and not their addresses. The two left out write a local position with its own z or an
        // anchored position.
        if (std::string(c.name) != "MoveTowardLocalPos" && std::string(c.name) != "MoveTowardRt") {
            EXPECT_EQ(o.GetTransform().Position().z, 0) << c.name << ": a 2D point drives z 0";
        }
        // Step one ran in the call; the three frames bring 6, 9 and the snap to 10.
        EXPECT_EQ(FramesToCallback(), 3) << c.name;
        ExpectNear(c.read(o), c.end);
    }
}

// The RectTransform overload counts as arrived once the remaining distance is at most speed + 1,
// which makes it finish a step earlier than the straight movers would.
TEST_F(GameMonoMotions, RectangleMoverArrivesWithinSpeedPlusOneRunningFirst) {
    // speed 60 over 100: the first step reaches 60, 40 <= 61 snaps inside the call.
    RectTransform& a = Rect("a");
    int running = 0;
    RoutineHandle h = host.MoveToward(&a, {100, 0}, 60, Count(), [&] { ++running; });
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(running, 1);
    // The routine ended before the call returned, so the caller gets a handle that is already
    // finished.
    EXPECT_FALSE(h.Running());
    ExpectNear(a.AnchoredPosition(), {100, 0});

    // speed 10: 10 ... 90, where 10 <= 11 snaps on the ninth step; running ran first each step.
    callbacks = 0;
    running = 0;
    RectTransform& b = Rect("b");
    // Collects x as the running action sees it, which tells whether that action comes before or
    // after the step.
    std::vector<float> before;
    host.MoveToward(&b, {100, 0}, 10, Count(), [&] {
        ++running;
        before.push_back(b.AnchoredPosition().x);
    });
    // Nine steps, one of them inside the call, leave eight frames.
    EXPECT_EQ(FramesToCallback(), 8);
    EXPECT_EQ(running, 9);
    EXPECT_EQ(before.back(), 80);  // the running action saw the position before the step
    ExpectNear(b.AnchoredPosition(), {100, 0});
}

TEST_F(GameMonoMotions, StoppedMoverStaysAndNeverCallsBack) {
    RectTransform& a = Rect("a");
    RoutineHandle h = host.MoveToward(&a, {100, 0}, 10, Count());
    RunFrames(2);
    host.StopRoutineOwn(h);
    // The call and two frames brought x to 30. Left alone, the mover would snap six steps later,
    // at 90, so twenty frames are ample to expose a stop that did not work.
    RunFrames(20);
    ExpectNear(a.AnchoredPosition(), {30, 0});
    EXPECT_EQ(callbacks, 0);
}

// With no distance left there is nothing to wait for, so code placed after the call must expect
// that the callback has already run.
TEST_F(GameMonoMotions, MoverAtItsTargetCallsBackInsideTheCall) {
    RectTransform& a = Rect("a", {7, 8});
    host.MoveTowardRt(&a, {7, 8}, 1, Count());
    EXPECT_EQ(callbacks, 1);
    ExpectNear(a.AnchoredPosition(), {7, 8});
}

TEST_F(GameMonoMotions, NonPositiveSpeedNeverArrivesAndWarnsOnce) {
    // The distance of 0.5 lies inside the usual arrival window, which is 0 + 1 for a speed of 0.
    // The mover must still not arrive, so the test of the speed has to win over the test of the
    // distance.
    RectTransform& a = Rect("a", {0.5f, 0});
    RoutineHandle h = host.MoveToward(&a, {0, 0}, 0, Count());
    RunFrames(10);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(h.Running());
    size_t warnings = 0;
    for (const auto& line : log.Lines()) {
        // The comparison yields 0 or 1, so the sum is the number of matching warnings. Eleven
        // steps have run by now and only one of them may have warned.
        warnings +=
            line.level == LogLevel::Warning && line.message.find("never arrives") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1u);
    // Removing the element is what ends such a routine here: the next frame notices it and stops
    // without a callback.
    engine.DestroyImmediate(Obj(a));
    RunFrames(1);
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(callbacks, 0);
}

TEST_F(GameMonoMotions, GoneElementEndsTheMoverWithoutCallback) {
    SceneObject* o = Make("o");
    // At speed 1 over 100 units the mover is far from its target when the object goes, so a
    // callback could only come from the removal itself.
    host.MoveToward(&o->GetTransform(), {100, 0}, 1, Count());
    RunFrames(2);
    engine.DestroyImmediate(o);
    RunFrames(5);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(GameMonoMotions, MoveTowardXShiftsByFixedStepsUntilCheckPasses) {
    // check already at the target's x: callback inside the call, nothing moves.
    SceneObject* mover = Make("mover");
    // The target hangs on the mover, so a shift of the mover carries the target along and brings
    // it closer to the check.
    SceneObject* target = Make("target", mover);
    SceneObject* check = Make("check");
    target->GetTransform().SetPosition({1, 0, 0});
    check->GetTransform().SetPosition({1, 0, 0});
    host.MoveTowardX(&mover->GetTransform(), &target->GetTransform(), &check->GetTransform(), 5, Count());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(mover->GetTransform().Position().x, 0);

    // check left of the target: the mover (and the target on it) goes left 0.2 a frame,
    // whatever the speed, until the target is left of the check.
    callbacks = 0;
    check->GetTransform().SetPosition({0.1f, 0, 0});
    // The target starts at 1 and goes 0.8, 0.6, 0.4, 0.2, 0, where it is left of 0.1. That makes
    // five shifts of 0.2, one inside the call and four in frames, and leaves the mover at -1.
    host.MoveTowardX(&mover->GetTransform(), &target->GetTransform(), &check->GetTransform(), 5, Count());
    EXPECT_NEAR(mover->GetTransform().Position().x, -0.2f, 1e-5);
    EXPECT_EQ(FramesToCallback(), 4);
    EXPECT_NEAR(mover->GetTransform().Position().x, -1.0f, 1e-5);
}

TEST_F(GameMonoMotions, MoveTolerpReachesItsTargetOnceTheTimeHasPassed) {
    // It has to come before the motion starts, because the first step inside the call already uses
    // the time of the last frame.
    engine.Step(0.125f);  // the frame time every step adds
    RectTransform& a = Rect("a");
    RoutineHandle h = host.MoveTolerp(&a, {80, 0}, 0.5f, Count());
    std::vector<float> xs{a.AnchoredPosition().x};
    // The limit on the size ends the loop if the callback never comes.
    while (callbacks == 0 && xs.size() < 10) {
        engine.Step(0.125f);
        xs.push_back(a.AnchoredPosition().x);
    }
    // Each step adds 0.125 / 0.5, a quarter of the way, which is 20 of 80. These fractions are
    // exact in binary, so the floats can be compared without a tolerance.
    EXPECT_EQ(xs, (std::vector<float>{20, 40, 60, 80}));
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(h.Running());
}

TEST_F(GameMonoMotions, MoveToSmoothLogsAndSnaps) {
    RunFrames(1);  // the smoothing reads the frame time
    SceneObject* o = Make("o");
    // The 2D target has no z, and the motion is expected to put the 3 to 0 with its first step.
    o->GetTransform().SetPosition({0, 0, 3});
    host.MoveToSmooth(&o->GetTransform(), {5, 5}, 0.1f, Count());
    EXPECT_GT(o->GetTransform().Position().x, 0);
    EXPECT_LT(o->GetTransform().Position().x, 5);
    EXPECT_EQ(o->GetTransform().Position().z, 0);
    EXPECT_GT(FramesToCallback(), 1);
    // The tolerance is 0 because smoothing alone only comes close to the target; exact values show
    // that the last step sets the position outright.
    ExpectNear(o->GetTransform().Position(), {5, 5, 0}, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "moveOver"));

    callbacks = 0;
    SceneObject* local = Make("local");
    // This variant takes a 3D target, so z travels to 7 instead of being put to 0.
    host.MoveToSmoothLocalPos(&local->GetTransform(), {2, -2, 7}, 0.1f, Count());
    EXPECT_GT(FramesToCallback(), 1);
    ExpectNear(local->GetTransform().LocalPosition(), {2, -2, 7}, 0);
}

TEST_F(GameMonoMotions, ChangeAlphaCountsItsTimeInFrames) {
    Image* image = Make("img")->AddComponent<Image>();
    // The uneven channels show whether the fade writes back the rest of the colour as it was.
    image->SetColor({0.2f, 0.4f, 0.6f, 0.3f});
    host.ChangeAlpha(image, 4);
    std::vector<float> alphas{image->GetColor().a};
    RunFrames(5);
    alphas.push_back(image->GetColor().a);
    EXPECT_EQ(image->GetColor().r, 0.2f);
    EXPECT_EQ(image->GetColor().b, 0.6f);
    // Each frame in between: 0.75 inside the call, then 0.5, 0.25 and exactly 0.
    Image* stepped = Make("img2")->AddComponent<Image>();
    host.ChangeAlpha(stepped, 4);
    std::vector<float> seen{stepped->GetColor().a};
    for (int i = 0; i < 4; ++i) {
        RunFrames(1);
        seen.push_back(stepped->GetColor().a);
    }
    // With a time of 4 a step takes a quarter off. The second 0 comes from one more frame and
    // shows that alpha does not run below zero.
    EXPECT_EQ(seen, (std::vector<float>{0.75f, 0.5f, 0.25f, 0, 0}));
    EXPECT_EQ(alphas.back(), 0);

    Image* atOnce = Make("img3")->AddComponent<Image>();
    // A time of 0 leaves no number of steps to divide by, so the image has to be transparent when
    // the call returns.
    host.ChangeAlpha(atOnce, 0);
    EXPECT_EQ(atOnce->GetColor().a, 0);
}

// The distance is split into the given number of steps. From 0 to 100 in 4 steps is 25 a step, and
// the label shows the running value over max.
TEST_F(GameMonoMotions, SlidersLabelEachStep) {
    Image* image = Make("fill")->AddComponent<Image>();
    Text* text = Make("label")->AddComponent<Text>();
    std::vector<std::string> labels;
    host.MoveSlider(image, 0, 100, 200, text, 4, Count());
    labels.push_back(text->GetText());
    for (int i = 0; i < 3; ++i) {
        RunFrames(1);
        labels.push_back(text->GetText());
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"25/200", "50/200", "75/200", "100/200"}));
    // The fill is the share of max and not of the end value: 100 / 200.
    EXPECT_EQ(image->FillAmount(), 0.5f);
    EXPECT_EQ(callbacks, 1);

    // A `to` at or below `have` finishes at the first step; ToMax runs up to max.
    callbacks = 0;
    // Start and end are equal, so the step size is 0. Arrival must be tested with "at or past the
    // end", or this slider would run on without end.
    host.MoveSlider(image, 50, 50, 200, text, 4, Count());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(text->GetText(), "50/200");
    callbacks = 0;
    // The end is max itself: from 100 to 200 in 2 steps gives 150 inside the call and 200 one
    // frame later.
    host.MoveSliderToMax(image, 100, 200, text, 2, Count());
    EXPECT_EQ(text->GetText(), "150/200");
    RunFrames(1);
    EXPECT_EQ(text->GetText(), "200/200");
    EXPECT_EQ(image->FillAmount(), 1.0f);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(GameMonoMotions, SliderDownNoMaxTakesTwoHundredSteps) {
    Image* image = Make("fill")->AddComponent<Image>();
    Text* text = Make("label")->AddComponent<Text>();
    host.SliderDownNoMax(image, 1000, 0, 1000, text, Count());
    // 1000 over 200 steps is 5 a step, and the first step has run. The label carries the value
    // alone, without max.
    EXPECT_EQ(text->GetText(), "995");
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.995f);
    // These frames bring the motion to step 199 with 5 left, so the callback must still be
    // outstanding.
    RunFrames(198);
    EXPECT_EQ(callbacks, 0);
    RunFrames(1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(text->GetText(), "0");
    EXPECT_EQ(image->FillAmount(), 0);
}

TEST_F(GameMonoMotions, FlickSomeTogglesSixTimesAndEndsAsItStarted) {
    SceneObject* o = Make("o");
    const float start = engine.Time().time;
    host.FlickSome(o, Count());
    EXPECT_FALSE(o->ActiveSelf());
    // The first entry stands for the hiding done inside the call; the loop adds a time whenever
    // the visible state flips.
    std::vector<float> toggles{0};
    bool shown = false;
    while (callbacks == 0 && toggles.size() < 20) {
        RunFrames(1);
        if (o->ActiveSelf() != shown) {
            shown = o->ActiveSelf();
            toggles.push_back(engine.Time().time - start);
        }
    }
    // An even number of toggles is what brings the object back to the state it started in.
    ASSERT_EQ(toggles.size(), 6u);
    for (size_t i = 1; i < toggles.size(); ++i) {
        const float apart = toggles[i] - toggles[i - 1];
        EXPECT_GE(apart, 0.2f - 1e-4f);
        // A wait can only end on a frame, so a toggle may come up to one frame late, but not
        // early. The small extra absorbs float rounding.
        EXPECT_LE(apart, 0.2f + kFrameTime + 1e-4f);
    }
    EXPECT_TRUE(o->ActiveSelf());
    EXPECT_EQ(callbacks, 1);
}

TEST_F(GameMonoMotions, BigToSmallFallsFromTenAndARestartLeavesTheFirst) {
    SceneObject* a = Make("a");
    // Hidden first, to show that the call itself makes the object visible.
    a->SetActive(false);
    host.BigToSmall(&a->GetTransform());
    EXPECT_TRUE(a->ActiveSelf());
    // A step takes 0.8 off the scale, and the first one starts from 10.
    EXPECT_NEAR(a->GetTransform().LocalScale().x, 9.2f, 1e-5);
    RunFrames(10);
    // Eleven steps have run and the scale is about 1.2, so it has not snapped yet.
    EXPECT_GT(a->GetTransform().LocalScale().x, 1);
    RunFrames(1);  // the twelfth step reaches 0.4 and snaps
    EXPECT_EQ(a->GetTransform().LocalScale(), Vec3(1, 1, 1));
    // Together with the next run this brackets the pause after the landing: still visible after
    // 0.9 seconds, hidden by 1.1.
    RunFor(0.9f);
    EXPECT_TRUE(a->ActiveSelf());
    RunFor(0.2f);
    EXPECT_FALSE(a->ActiveSelf());

    SceneObject* b = Make("b");
    SceneObject* c = Make("c");
    host.BigToSmall(&b->GetTransform());
    RunFrames(2);
    // The second call takes the motion over, so b has to keep this scale, in mid-fall, and is not
    // hidden either. The fall of c starts again from 10 and does not go on from where b was.
    const Vec3 left = b->GetTransform().LocalScale();
    host.BigToSmall(&c->GetTransform());
    EXPECT_NEAR(c->GetTransform().LocalScale().x, 9.2f, 1e-5);
    RunFor(2);
    EXPECT_EQ(b->GetTransform().LocalScale(), left);
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_FALSE(c->ActiveSelf());
}

TEST_F(GameMonoMotions, ScanMoversScaleOnTheWayAndSort) {
    // Elements inside an interface canvas, whose nested canvases only sort.
    SceneObject* root = ScreenCanvas();
    // Big: D = 2 x 10; the element grows from about 0.25 toward 0.5, accelerating.
    SceneObject* big = Make("big", root);
    big->GetTransform().SetPosition({0, 0, 0});
    host.MoveTowardAndScanBig(&big->GetTransform(), {10, 0}, 1, Count());
    const float first = big->GetTransform().LocalScale().x;
    EXPECT_NEAR(big->GetTransform().Position().x, 1.04f, 1e-5);
    // The scale is 0.5 * (D - rest) / D. After the first step the rest is 8.96, which gives 0.5 *
    // 11.04 / 20 = 0.276.
    EXPECT_NEAR(first, 0.5f * (20 - (10 - 1.04f)) / 20, 1e-5);
    EXPECT_EQ(big->GetComponent<farsail::engine::ui::Canvas>()->SortingOrder(), 160);
    EXPECT_GT(FramesToCallback(), 1);
    // Exact again, so the accelerating steps must end in a snap and not near the point.
    ExpectNear(big->GetTransform().Position(), {10, 0, 0}, 0);
    EXPECT_GT(big->GetTransform().LocalScale().x, first);

    // Small: D = 4 x 10 on the anchored position, shrinking from 0.5 toward 0.375.
    callbacks = 0;
    RectTransform& small = Element("small", root);
    host.MoveTowardAndScanSmall(&small, {0, 10}, 2, Count());
    // The same formula with distance travelled in place of the rest: 0.5 * 38 / 40 = 0.475.
    EXPECT_NEAR(Obj(small)->GetTransform().LocalScale().x, 0.5f * (40 - 2) / 40, 1e-5);
    auto* canvas = Obj(small)->GetComponent<farsail::engine::ui::Canvas>();
    EXPECT_EQ(canvas->SortingOrder(), 100);
    EXPECT_EQ(canvas->SortingLayerName(), "Tip4");
    EXPECT_EQ(FramesToCallback(), 3);  // 2, 4, 6, 8 and 2 <= 3
    ExpectNear(small.AnchoredPosition(), {0, 10});
}

// Starting at the target makes D zero, and the scale formula would divide zero by zero. The
// expected result is the plain base scale of 0.5 and a callback inside the call.
TEST_F(GameMonoMotions, ScanMoversStartingAtTheirTargetKeepTheBaseScale) {
    SceneObject* root = ScreenCanvas();
    SceneObject* big = Make("big", root);
    // The z of 2 lies outside the 2D comparison, yet it has to be 0 afterwards even though no
    // distance is travelled.
    big->GetTransform().SetPosition({3, 4, 2});
    host.MoveTowardAndScanBig(&big->GetTransform(), {3, 4}, 1, Count());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(big->GetTransform().LocalScale(), Vec3(0.5f, 0.5f, 0.5f));
    ExpectNear(big->GetTransform().Position(), {3, 4, 0}, 0);

    RectTransform& small =
        Element("small", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {5, 5});
    host.MoveTowardAndScanSmall(&small, {5, 5}, 1, Count());
    // The counter was not reset, so 2 means one callback from each mover.
    EXPECT_EQ(callbacks, 2);
    EXPECT_EQ(Obj(small)->GetTransform().LocalScale(), Vec3(0.5f, 0.5f, 0.5f));
}

// Prepares the objects but leaves the static cameras unset, so a test decides which of the two
// exist. The base class clears them again at the end.
class GameMonoProjection : public GameMonoMotions {
protected:
    void SetUp() override {
        engine.App().screenWidth = 800;
        engine.App().screenHeight = 600;
        SceneObject* cam = Make("cam");
        cam->GetTransform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<farsail::engine::ui::Camera>();
        parent = Obj(Rect("parent"));
        // The mover sits below a centred parent, since the tests read its result as a local
        // position.
        mover = Make("mover", parent);
        farsail::engine::ui::AddRect(*mover);
        target = Make("target");
        target->GetTransform().SetPosition({1, 2, 0});
    }
    farsail::engine::ui::Camera* camera = nullptr;
    SceneObject* parent = nullptr;
    SceneObject* mover = nullptr;
    SceneObject* target = nullptr;
};

// Either camera missing is enough to keep both motions from moving and from calling back.
TEST_F(GameMonoProjection, MissingCamerasLogAndMoveNothing) {
    struct Case {
        bool main, ui;
    } cases[] = {{false, false}, {true, false}, {false, true}};
    for (const Case& c : cases) {
        // Cleared per case, or the error of the first case would satisfy the check of the later
        // ones.
        log.Clear();
        UIManager::MainCamera = c.main ? camera : nullptr;
        UIManager::UICamera = c.ui ? camera : nullptr;
        host.MoveTowardTran(&mover->GetTransform(), &target->GetTransform(), 0.5f, Count());
        host.LookTran(&mover->GetTransform(), &target->GetTransform(), 0.5f, Count());
        RunFrames(3);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "相机未初始化!"));
        EXPECT_EQ(mover->GetTransform().LocalPosition(), Vec3(0, 0, 0));
        EXPECT_EQ(callbacks, 0);
    }
}

TEST_F(GameMonoProjection, MoveTowardTranEndsOnTheProjectedYWithoutSnap) {
    // One camera plays both roles, so projecting to the screen and back returns the x and y of the
    // target.
    UIManager::MainCamera = camera;
    UIManager::UICamera = camera;
    // From below: 0.5 a frame toward the projected (1, 2) until the local y reaches 2.
    host.MoveTowardTran(&mover->GetTransform(), &target->GetTransform(), 0.5f, Count());
    // The way to (1, 2) is about 2.24 long. Four steps of 0.5 cover 2 of it with y still below 2,
    // and the fifth lands on the point.
    EXPECT_EQ(FramesToCallback(), 4);
    ExpectNear(mover->GetTransform().LocalPosition(), {1, 2, 0});

    // From above: the first step already has y >= 2 and ends there, short of the point.
    callbacks = 0;
    mover->GetTransform().SetLocalPosition({0, 3, 0});
    host.MoveTowardTran(&mover->GetTransform(), &target->GetTransform(), 0.5f, Count());
    EXPECT_EQ(callbacks, 1);
    // One step of 0.5 along the diagonal from (0, 3) gives about (0.35, 2.65). Only y is compared,
    // so the motion counts as finished here.
    Vec3 p = mover->GetTransform().LocalPosition();
    EXPECT_LT(p.x, 1);
    EXPECT_GT(p.y, 2);
}

TEST_F(GameMonoProjection, LookTranTurnsTheUpAxisTowardTheProjectedPoint) {
    UIManager::MainCamera = camera;
    UIManager::UICamera = camera;
    target->GetTransform().SetPosition({2, 2, 0});
    host.LookTran(&mover->GetTransform(), &target->GetTransform(), 0, Count());
    EXPECT_EQ(callbacks, 1);
    // The projected point (2, 2) lies at 45 degrees, so the unit vector toward it has two equal
    // parts of about 0.7071.
    ExpectNear(mover->GetTransform().Up(), {0.70710678f, 0.70710678f, 0});
}

// The fade routines do not keep their own group and callback but read them from the host at each
// step, so two fades at a time are not independent.
TEST_F(GameMonoMotions, FadesReadTheHostFieldsAtEveryStep) {
    CanvasGroup* a = Make("a")->AddComponent<CanvasGroup>();
    int first = 0;
    host.FadeIn(a, [&] { ++first; });
    EXPECT_NEAR(a->alpha, GameMono::kFadeStep, 1e-6);
    RunFrames(4);
    // The group of the first fade must stay at this alpha, because from the next call on nothing
    // drives it any more.
    const float left = a->alpha;
    // A second fade takes over the running one: it now drives b and calls the new callback.
    CanvasGroup* b = Make("b")->AddComponent<CanvasGroup>();
    host.FadeIn(b, Count());
    RunFrames(80);
    EXPECT_EQ(a->alpha, left);
    EXPECT_EQ(b->alpha, 1);
    // The first callback was replaced before its fade ended, so it is lost.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(callbacks, 2);  // both running fade routines end with the current callback
    EXPECT_NE(host.oldTime.ticks, 0);

    callbacks = 0;
    host.FadeOut(b, Count());
    // Unlike the fade in, the fade out shows no change inside the call; the alpha drops from the
    // next frame on.
    EXPECT_EQ(b->alpha, 1);
    RunFrames(1);
    EXPECT_LT(b->alpha, 1);
    EXPECT_GT(FramesToCallback(), 1);
    EXPECT_EQ(b->alpha, 0);
}

TEST_F(GameMonoMotions, PkFlagFollowsPlayAndStop) {
    // A fresh host has this flag set, so it is cleared first to make the change visible. The null
    // argument does not keep the flag from being set.
    host.isCanPk = false;
    host.PlayPkEffect(nullptr);
    EXPECT_TRUE(host.isCanPk);
    host.StopPkEffect();
    EXPECT_FALSE(host.isCanPk);
}

}  // namespace
