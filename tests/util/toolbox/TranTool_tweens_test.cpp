/*
 * Steps TranTool's scale, fade and move tweens frame by frame and checks the values on the way,
 * the end state and how often the callback runs. The scale tweens take their first step inside the
 * starting call, so expected values count that step plus the frames run afterwards. Callbacks go
 * to one counter in the fixture, which has to be zeroed before a part that counts afresh. How a
 * tween ends matters as much as its path: finished, stopped and orphaned tweens treat the callback
 * differently.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/GameMono.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::RoutineHandle;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::CanvasGroup;
using farsail::engine::ui::RectTransform;
using farsail::testing::ExpectNear;
using Action = TranTool::Action;

class TranToolTweens : public farsail::testing::UiFixture {
protected:
    Action Count() {
        // The lambda holds the fixture's address, so it may run only while the fixture lives.
        return [this] { ++callbacks; };
    }
    // The x scale after the call and after every frame until the callback ran (or limit).
    std::vector<float> ScalesUntilCallback(Transform& t, int limit = 60) {
        // The first sample is what the call itself left behind, so a tween that ends inside the
        // call yields a single value.
        std::vector<float> seen{t.LocalScale().x};
        // The limit counts samples, the first included. It keeps a tween that never calls back
        // from hanging the test, and the overlong list then fails the comparison.
        while (callbacks == 0 && static_cast<int>(seen.size()) < limit) {
            RunFrames(1);
            seen.push_back(t.LocalScale().x);
        }
        return seen;
    }
    static void SetScale(Transform& t, float s) { t.SetLocalScale({s, s, s}); }

    int callbacks = 0;
};

struct ScaleCase {
    const char* name;
    // Scale set before the start. ChopEffect does not build on it: it counts down from its own 10,
    // so its first sample is 9.
    float startScale;
    std::function<void(Transform&, Action)> start;
    std::vector<float> scales;  // after the call, then after each frame; the last is the end value
};

TEST_F(TranToolTweens, ScaleTweensStepAndEndAsTheirTableSays) {
    // Steps of 0.25 and 1 are exact in binary floating point, so the lists can be compared with
    // plain equality. ToBig from 1 to 1.5 shows 1.25 after the call and 1.5 one frame later. The
    // doubled last value of BigAndShow means that its callback comes a frame after the target is
    // reached. MoveAndDisToTargetScan drops from 0.75 straight to 0, because its next step meets
    // the 0.5 limit.
    const ScaleCase cases[] = {
        {"ToBig", 1, [](Transform& t, Action cb) { TranTool::ToBig(&t, 1.5f, 0.25f, cb); }, {1.25f, 1.5f}},
        {"ToBig below the scale ends in its first step",
         2,
         [](Transform& t, Action cb) { TranTool::ToBig(&t, 1.5f, 0.25f, cb); },
         {1.5f}},
        {"SmallToBig",
         1,
         [](Transform& t, Action cb) { TranTool::SmallToBig(&t, 0.5f, 0.25f, cb); },
         {0.75f, 0.5f, 0.75f, 1}},
        {"BigToSmallOne",
         1,
         [](Transform& t, Action cb) { TranTool::BigToSmallOne(&t, 1.5f, 0.25f, cb); },
         {1.25f, 1.5f, 1.25f, 1}},
        {"ChopEffect with defaults",
         1,
         [](Transform& t, Action cb) { TranTool::ChopEffect(&t, 10, 1, 1, cb); },
         {9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"BigAndShow from 0",
         1,
         [](Transform& t, Action cb) { TranTool::BigAndShow(&t, 1, 0.25f, cb); },
         {0.25f, 0.5f, 0.75f, 1, 1}},
        {"BigAndShow from beginScan",
         1,
         [](Transform& t, Action cb) { TranTool::BigAndShow(&t, 0.5f, 1, 0.25f, cb); },
         {0.75f, 1, 1}},
        {"DisSomeOne",
         1,
         [](Transform& t, Action cb) { TranTool::DisSomeOne(&t, 0.25f, cb); },
         {0.75f, 0.5f, 0.25f, 0}},
        {"MoveAndDis",
         1,
         [](Transform& t, Action cb) {
             TranTool::MoveAndDis(&t, {4, 8, 0}, 0.25f, cb);
         },
         {0.75f, 0.5f, 0.25f, 0}},
        {"MoveAndDisToTargetScan",
         1,
         [](Transform& t, Action cb) {
             TranTool::MoveAndDisToTargetScan(&t, {4, 8, 0}, 0.25f, 0.5f, cb);
         },
         {0.75f, 0}},
    };
    for (const ScaleCase& c : cases) {
        // Has to be zeroed before the start, since a tween may call back inside the call and the
        // sampling loop ends on a non-zero count.
        callbacks = 0;
        SceneObject* o = Make(c.name);
        // The element is inactive when the tween starts, so the steps must run without the caller
        // switching it on.
        o->SetActive(false);
        SetScale(o->GetTransform(), c.startScale);
        c.start(o->GetTransform(), Count());
        EXPECT_EQ(ScalesUntilCallback(o->GetTransform()), c.scales) << c.name;
        EXPECT_EQ(callbacks, 1) << c.name;
        // The samples cover x only; this shows that y arrives at the same end value.
        EXPECT_EQ(o->GetTransform().LocalScale().y, c.scales.back()) << c.name;
    }
}

TEST_F(TranToolTweens, ShowingAndFlyingTweensEndOnTheirTargets) {
    SceneObject* chop = Make("chop");
    chop->SetActive(false);
    TranTool::ChopEffect(&chop->GetTransform());
    // No frame has run yet, so the element must be switched on by the call itself.
    EXPECT_TRUE(chop->ActiveSelf());

    SceneObject* shown = Make("shown");
    TranTool::BigAndShow(&shown->GetTransform(), 1, 0.25f, Count());
    // The alpha moves with the scale, so the first step puts it at 0.25. Four more frames bring
    // the scale to 1 and the callback, and the fifth is spare.
    EXPECT_NEAR(shown->GetComponent<CanvasGroup>()->alpha, 0.25f, 1e-6);
    RunFrames(5);
    EXPECT_EQ(shown->GetComponent<CanvasGroup>()->alpha, 1);

    // The fly-away reaches its point in the step its scale reaches 0.
    callbacks = 0;
    SceneObject* fly = Make("fly");
    TranTool::MoveAndDis(&fly->GetTransform(), {4, 8, 0}, 0.25f, Count());
    // Shrinking from 1 by 0.25 takes four steps, so each covers a quarter of the way: {4, 8, 0} /
    // 4 = {1, 2, 0}. The call makes the first step and three frames the rest.
    ExpectNear(fly->GetTransform().Position(), {1, 2, 0});
    RunFrames(3);
    EXPECT_EQ(callbacks, 1);
    ExpectNear(fly->GetTransform().Position(), {4, 8, 0});
}

TEST_F(TranToolTweens, GoneElementsEndTheirTweensWithoutCallback) {
    // The steps are small enough that the call and two frames finish none of these tweens: ToBig
    // stands at 1.3 on its way to 5 when its element is destroyed.
    const std::function<void(Transform&, Action)> starts[] = {
        [](Transform& t, Action cb) { TranTool::ToBig(&t, 5, 0.1f, cb); },
        [](Transform& t, Action cb) { TranTool::SmallToBig(&t, 0.1f, 0.01f, cb); },
        [](Transform& t, Action cb) { TranTool::BigToSmallOne(&t, 5, 0.1f, cb); },
        [](Transform& t, Action cb) { TranTool::ChopEffect(&t, 10, 1, 0.1f, cb); },
        [](Transform& t, Action cb) { TranTool::BigAndShow(&t, 1, 0.01f, cb); },
        [](Transform& t, Action cb) { TranTool::BigAndShow(&t, 0.5f, 1, 0.01f, cb); },
        [](Transform& t, Action cb) {
            TranTool::MoveAndDis(&t, {5, 5, 0}, 0.01f, cb);
        },
        [](Transform& t, Action cb) {
            TranTool::MoveAndDisToTargetScan(&t, {5, 5, 0}, 0.01f, 0.5f, cb);
        },
        [](Transform& t, Action cb) { TranTool::DisSomeOne(&t, 0.01f, cb); },
    };
    for (const auto& start : starts) {
        SceneObject* o = Make("o");
        start(o->GetTransform(), Count());
        RunFrames(2);
        engine.DestroyImmediate(o);
        RunFrames(3);
    }
    // The counter is not reset between the starts, so a late callback from any of them would show
    // up here.
    EXPECT_EQ(callbacks, 0);
    // A missing element starts nothing at all.
    TranTool::ChopEffect(nullptr, 10, 1, 1, Count());
    TranTool::ToBig(nullptr, 2, 1, Count());
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TranToolTweens, PulseCallsBackByItsTimes) {
    struct Case {
        // Pulses before the callback: 0 calls back inside the call and starts no routine, 2 calls
        // back once after both pulses and not after each, and -1 pulses on without calling back.
        int32_t times;
        // Keeps the routine going past its count. With one pulse the callback then runs inside the
        // call and once more later, while the pulsing goes on.
        bool isContinue;
        int atOnce;    // callbacks inside the call
        int afterRun;  // callbacks after 120 frames
        bool handle;   // a routine was started
        bool running;  // still running after 120 frames
    } cases[] = {
        {0, false, 1, 1, false, false}, {1, false, 0, 1, true, false}, {2, false, 0, 1, true, false},
        {1, true, 1, 2, true, true},    {-1, false, 0, 0, true, true},
    };
    for (const Case& c : cases) {
        callbacks = 0;
        SceneObject* o = Make("pulse");
        RoutineHandle h =
            TranTool::BigToSmall(&o->GetTransform(), 1.2f, 0.05f, Count(), c.isContinue, c.times);
        EXPECT_EQ(callbacks, c.atOnce) << c.times << c.isContinue;
        EXPECT_EQ(!h.Empty(), c.handle) << c.times << c.isContinue;
        // Rising 0.2 in steps of 0.05 and falling again takes about eight steps, so 120 frames
        // leave ample room for two pulses.
        RunFrames(120);
        EXPECT_EQ(callbacks, c.afterRun) << c.times << c.isContinue;
        EXPECT_EQ(h.Running(), c.running) << c.times << c.isContinue;
        // A routine that is still running may be in mid-pulse, so the rest scale is checked only
        // on ended ones.
        if (!c.running) {
            EXPECT_EQ(o->GetTransform().LocalScale(), Vec3(1, 1, 1));
        }
        // Some rows are still running here; stopping them keeps them from adding to the shared
        // counter during the next row.
        TimeTool::Stop(h);
    }
}

TEST_F(TranToolTweens, OnePulseRisesToItsPeakAndRestoresTheRestScale) {
    SceneObject* o = Make("pulse");
    TranTool::BigToSmall(&o->GetTransform(), 1.2f, 0.02f, Count());
    float peak = 0;
    int frames = 0;
    while (callbacks == 0 && frames < 100) {
        // Sampled before the frame runs, so the step made inside the call is seen too.
        peak = std::max(peak, o->GetTransform().LocalScale().x);
        RunFrames(1);
        ++frames;
    }
    EXPECT_GE(peak, 1.2f - 1e-5f);
    // Rounding may let the rise take one more step, so the peak may overshoot by less than one
    // step of 0.02.
    EXPECT_LT(peak, 1.2f + 0.02f);
    // A rise of 0.2 in steps of 0.02 is ten steps up and ten down. The first falls inside the
    // call, which leaves about 19 frames, plus a few for rounding.
    EXPECT_GE(frames, 19);
    EXPECT_LE(frames, 22);
    // Compared exactly: the rising and falling steps need not cancel out in floating point, so the
    // end has to restore the rest scale itself.
    EXPECT_EQ(o->GetTransform().LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(callbacks, 1);

    // Pulse: a gone target ends it and still calls back.
    callbacks = 0;
    SceneObject* gone = Make("gone");
    TranTool::BigToSmall(&gone->GetTransform(), 1.2f, 0.02f, Count());
    RunFrames(3);
    engine.DestroyImmediate(gone);
    RunFrames(1);
    EXPECT_EQ(callbacks, 1);
}

TEST_F(TranToolTweens, StoppedTweensStayWhereTheyWereAndNeverCallBack) {
    SceneObject* o = Make("pulse");
    RoutineHandle h = TranTool::BigToSmall(&o->GetTransform(), 2, 0.1f, Count());
    RunFrames(2);
    // One step in the call and two frames give 1 + 3 * 0.1 = 1.3. Stopping neither restores the
    // rest scale nor runs the callback.
    TimeTool::Stop(h);
    RunFrames(30);
    EXPECT_NEAR(o->GetTransform().LocalScale().x, 1.3f, 1e-5);
    EXPECT_EQ(callbacks, 0);

    // Several tweens on one element run side by side; each sets the scale in its own step.
    SceneObject* both = Make("both");
    // Counted from its own start, ToBig goes 1.5, 2, 2.5, 3 and DisSomeOne 0.75, 0.5, 0.25, 0, so
    // ten frames are enough for both callbacks.
    TranTool::ToBig(&both->GetTransform(), 3, 0.5f, Count());
    TranTool::DisSomeOne(&both->GetTransform(), 0.25f, Count());
    RunFrames(10);
    EXPECT_EQ(callbacks, 2);
}

TEST_F(TranToolTweens, MoveLoopMovesRestsAndJumpsBack) {
    SceneObject* o = Make("loop");
    o->GetTransform().SetPosition({1, 1, 4});
    // Moves by {0, 2} five times: from y = 1 the call itself makes the first move to 3, and four
    // frames reach 11.
    TranTool::MoveLoop(&o->GetTransform(), {0, 2}, 5);
    std::vector<float> ys{o->GetTransform().Position().y};
    for (int i = 0; i < 16; ++i) {
        RunFrames(1);
        ys.push_back(o->GetTransform().Position().y);
    }
    // Index 0 is the state after the call. The last move lands at index 4, and indices 5 to 14 are
    // the resting frames.
    EXPECT_EQ((std::vector<float>(ys.begin(), ys.begin() + 6)), (std::vector<float>{3, 5, 7, 9, 11, 11}));
    EXPECT_EQ(ys[14], 11);  // ten frames at rest
    EXPECT_EQ(ys[15], 3);   // back where it started (z dropped), and the first move again
    EXPECT_EQ(o->GetTransform().Position().z, 0);
    engine.DestroyImmediate(o);
    RunFrames(2);  // ends with its element
}

TEST_F(TranToolTweens, MoversForwardByTheElementsStaticType) {
    SceneObject* root = ScreenCanvas();
    // A rectangle transform goes to the anchored mover and hands back its handle.
    RectTransform& rt = Element("rt", root);
    // The argument's static type picks the overload, so the step of 10 towards {100, 0} shows in
    // the anchored position, and the z of 9 plays no part.
    RoutineHandle h = TranTool::MoveToAward(&rt, {100, 0, 9}, 10, Count());
    EXPECT_TRUE(h.Running());
    ExpectNear(rt.AnchoredPosition(), {10, 0});
    // Stopped with most of the way left, so that its callback cannot be counted in the frames run
    // further down.
    GameMono::Instance().StopRoutineOwn(h);

    // A plain transform (even of a rectangle element) goes to the world mover: z 0.
    Transform& t = Obj(rt)->GetTransform();
    t.SetPosition({0, 0, 5});
    // The distance from {0, 0} to {3, 4} is 5, less than one step of 10, so the mover arrives and
    // calls back inside the call.
    TranTool::MoveToAward(&t, {3, 4, 9}, 10, Count());
    EXPECT_EQ(callbacks, 1);
    ExpectNear(t.Position(), {3, 4, 0}, 0);

    callbacks = 0;
    RectTransform& lerp = Element("lerp", root);
    RoutineHandle l = TranTool::MoveToLerp(&lerp, {50, 50, 0}, 0.2f, Count());
    EXPECT_FALSE(l.Empty());
    RunFor(0.3f);
    EXPECT_EQ(callbacks, 1);
    ExpectNear(lerp.AnchoredPosition(), {50, 50});

    callbacks = 0;
    SceneObject* local = Make("local", root);
    // Unlike the world mover, this one keeps the target's z of 3. The way is again shorter than
    // one step, so no frame is needed.
    TranTool::MoveToAwardLocalPos(&local->GetTransform(), {1, 2, 3}, 10, Count());
    EXPECT_EQ(callbacks, 1);
    ExpectNear(local->GetTransform().LocalPosition(), {1, 2, 3}, 0);
}

TEST_F(TranToolTweens, CopyAndMoveToSendsACloneThatStays) {
    SceneObject* parent = Make("parent");
    SceneObject* item = Make("item", parent);
    SceneObject* target = Make("target");
    target->GetTransform().SetPosition({0.3f, 0.4f, 2});
    TranTool::CopyAndMoveTo(&item->GetTransform(), &target->GetTransform(), 0.1f, Count());
    // The clone is added under the item's own parent within the call, as its second child, before
    // any frame has run.
    ASSERT_EQ(parent->GetTransform().ChildCount(), 2);
    Transform* clone = parent->GetTransform().Child(1);
    RunFrames(10);
    EXPECT_EQ(callbacks, 1);
    // The target's z of 2 becomes 0. The clone is still alive after the callback, and the item
    // itself has not moved.
    ExpectNear(clone->Position(), {0.3f, 0.4f, 0});
    ExpectNear(item->GetTransform().Position(), {0, 0, 0});

    // Without a parent there is nothing to copy: nothing moves, no callback.
    callbacks = 0;
    SceneObject* lone = Make("lone");
    // The clone would go beside the original under a shared parent, which this element does not
    // have. The other arguments match the first half, where ten frames were enough to arrive.
    TranTool::CopyAndMoveTo(&lone->GetTransform(), &target->GetTransform(), 0.1f, Count());
    RunFrames(10);
    EXPECT_EQ(callbacks, 0);
    ExpectNear(lone->GetTransform().Position(), {0, 0, 0});
}

}  // namespace
