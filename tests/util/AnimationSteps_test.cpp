/*
 * Tests animations that are written as a step function, a wait and a finish function. A small
 * coroutine on a host object plays the scheduler: it runs a step, asks the animation whether to go
 * on, waits, and calls finish at the end. Tests count the steps, and some wrap the step function
 * to record the value after each one. The first step runs inside the start call, so counts and
 * recordings begin before a frame has passed.
 */
#include "util/AnimationSteps.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"

namespace {

using farsail::anim::Animation;
using farsail::anim::Runner;
using farsail::engine::Behaviour;
using farsail::engine::NextFrame;
using farsail::engine::Routine;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec3;
using farsail::engine::WaitSeconds;

// A polled-step runner of either polarity, as the two schedulers run them.
Routine Drive(Animation a, int* steps) {
    while (true) {
        ++*steps;
        // The step's return value does not mean the same for both runners, so GoesOn interprets
        // it. Testing the bare value here would end one kind after its first step.
        if (!a.GoesOn(a.step())) {
            break;
        }
        if (a.waitSeconds > 0) {
            co_await WaitSeconds{a.waitSeconds};
        } else {
            co_await NextFrame{};
        }
    }
    // This runs however the animation ended, also when its target was destroyed. Withholding the
    // callback in that case is left to finish itself.
    a.finish();
}

class AnimationSteps : public farsail::testing::EngineFixture {
protected:
    struct Host : Behaviour {};

    void SetUp() override { host = Make("runner")->AddComponent<Host>(); }

    // Starts the animation; returns after the first step (run inside the start call).
    void Start(Animation a) {
        steps = 0;
        // The step count is at least 1 after the start, so -1 cannot match it and RunToEnd gets
        // its first frame.
        last = -1;
        done = false;
        host->StartRoutine(Drive(std::move(a), &steps));
    }
    // Frames until the animation's finish ran (or the limit).
    void RunToEnd(int limit = 100) {
        // A frame that adds no step also ends the loop, which covers animations that end without
        // calling back. An animation that waits longer than a frame between steps would be left
        // early too.
        for (int i = 0; i < limit && !done && last != steps; ++i) {
            last = steps;
            RunFrames(1);
        }
    }
    float Scale(Transform& t) const { return t.LocalScale().x; }
    farsail::anim::Callback Done() {
        return [this] { done = true; };
    }

    Host* host = nullptr;
    int steps = 0;
    int last = -1;
    bool done = false;
};

TEST_F(AnimationSteps, ToBigEndsExactlyOnItsScale) {
    Transform& t = Make("t")->GetTransform();
    std::vector<float> seen;
    Animation a = farsail::anim::ToBig(t, 1.5f, 0.25f, Done());
    // The original step is copied and captured by value, because a.step is overwritten here and
    // the animation is moved away later. `seen` and `t` are captured by reference and must outlive
    // the run.
    auto step = a.step;
    a.step = [&, step] {
        bool r = step();
        seen.push_back(Scale(t));
        return r;
    };
    EXPECT_EQ(a.runner, Runner::Game);
    Start(std::move(a));
    EXPECT_EQ(steps, 1);
    RunToEnd();
    // From scale 1, steps of 0.25 give 1.25 and 1.5. These values are exact in binary, so they can
    // be compared without a tolerance.
    EXPECT_EQ(seen, (std::vector<float>{1.25f, 1.5f}));
    EXPECT_TRUE(done);
    EXPECT_EQ(t.LocalScale(), Vec3(1.5f, 1.5f, 1.5f));
}

TEST_F(AnimationSteps, ScaleFamiliesStepCountsAndEndValues) {
    struct Case {
        const char* name;
        std::function<Animation(Transform&, farsail::anim::Callback)> start;
        float startScale;
        int steps;
        float endScale;
    };
    using namespace farsail::anim;
    // The counts follow from the step of 0.25. DisSomeOne goes from 1 to 0 in four steps;
    // SmallToBig goes down to 0.5 in two and back up in two. BigAndShow starts from an object at
    // scale 7 and still needs just 3 steps, so the scale it finds does not matter.
    const Case cases[] = {
        {"ChopEffect", [](Transform& t, Callback cb) { return ChopEffect(t, 2.0f, 1.0f, 0.25f, cb); }, 1, 4, 1.0f},
        {"DisSomeOne", [](Transform& t, Callback cb) { return DisSomeOne(t, 0.25f, cb); }, 1, 4, 0.0f},
        {"BigAndShow", [](Transform& t, Callback cb) { return BigAndShow(t, 0.5f, 1.0f, 0.25f, cb); }, 7, 3, 1.0f},
        {"SmallToBig", [](Transform& t, Callback cb) { return SmallToBig(t, 0.5f, 0.25f, cb); }, 1, 4, 1.0f},
        {"BigToSmallOne", [](Transform& t, Callback cb) { return BigToSmallOne(t, 1.5f, 0.25f, cb); }, 1, 4, 1.0f},
    };
    for (const Case& c : cases) {
        SceneObject* o = Make(c.name);
        o->GetTransform().SetLocalScale({c.startScale, c.startScale, c.startScale});
        // The coroutine belongs to the runner object, so an inactive target does not keep the
        // steps from running.
        o->SetActive(false);
        Start(c.start(o->GetTransform(), Done()));
        RunToEnd();
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_TRUE(done) << c.name;
        EXPECT_EQ(Scale(o->GetTransform()), c.endScale) << c.name;
    }
}

TEST_F(AnimationSteps, BigToSmallOnePulsesOnTheMonoRunner) {
    Transform& t = Make("t")->GetTransform();
    std::vector<float> seen;
    Animation a = farsail::anim::BigToSmallOne(t, 1.5f, 0.25f, Done());
    EXPECT_EQ(a.runner, Runner::Mono);
    auto step = a.step;
    a.step = [&, step] {
        bool r = step();
        seen.push_back(Scale(t));
        return r;
    };
    Start(std::move(a));
    RunToEnd();
    // The pulse climbs to 1.5 and returns to 1 within one animation. The peak is recorded once, so
    // the turn costs no extra step.
    EXPECT_EQ(seen, (std::vector<float>{1.25f, 1.5f, 1.25f, 1.0f}));
    EXPECT_EQ(Scale(t), 1.0f);
    EXPECT_TRUE(done);
}

TEST_F(AnimationSteps, MoveAndDisArrivesWithScaleZero) {
    Transform& t = Make("t")->GetTransform();
    t.SetPosition({0, 0, 0});
    Start(farsail::anim::MoveAndDis(t, {8, 4, 0}, 0.25f, Done()));
    RunToEnd();
    // The scale falls from 1 to 0 in four steps of 0.25, and the movement has to arrive on that
    // same last step.
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(done);
    EXPECT_EQ(Scale(t), 0.0f);
    EXPECT_NEAR(t.Position().x, 8, 1e-4f);
    EXPECT_NEAR(t.Position().y, 4, 1e-4f);

    Transform& u = Make("u")->GetTransform();
    Start(farsail::anim::MoveAndDisToTargetScan(u, {2, 0, 0}, 0.25f, 0.5f, Done()));
    RunToEnd();
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(u.Position().x, 2, 1e-4f);
    EXPECT_EQ(Scale(u), 0.0f);
}

TEST_F(AnimationSteps, MoveLoopCycles) {
    Transform& t = Make("t")->GetTransform();
    t.SetPosition({1, 2, 3});
    Animation a = farsail::anim::MoveLoop(t, {1, 0}, 3);
    std::vector<float> xs;
    auto step = a.step;
    a.step = [&, step] {
        bool r = step();
        xs.push_back(t.Position().x);
        return r;
    };
    Start(std::move(a));
    // The loop has no end of its own, so a fixed number of frames is run. The step inside the
    // start call and 14 frames make 15 recorded values.
    RunFrames(14);
    ASSERT_EQ(xs.size(), 15u);
    // Steps 1-3 move, 4-13 rest, 14 jumps back to the start and moves once more.
    EXPECT_EQ((std::vector<float>(xs.begin(), xs.begin() + 4)), (std::vector<float>{2, 3, 4, 4}));
    EXPECT_EQ(xs[12], 4);
    // Index 13 is step 14: x goes back to 1 and moves by 1 within the same step, which gives 2.
    // The z checked next shows that the initial depth of 3 is not kept.
    EXPECT_EQ(xs[13], 2);
    EXPECT_EQ(t.Position().z, 0);
}

TEST_F(AnimationSteps, ADestroyedTargetEndsWithoutCallback) {
    using namespace farsail::anim;
    const std::function<Animation(Transform&, Callback)> families[] = {
        [](Transform& t, Callback cb) { return ToBig(t, 5.0f, 0.1f, cb); },
        [](Transform& t, Callback cb) { return DisSomeOne(t, 0.1f, cb); },
        [](Transform& t, Callback cb) { return BigToSmallOne(t, 5.0f, 0.1f, cb); },
        [](Transform& t, Callback cb) { return SmallToBig(t, 0.1f, 0.01f, cb); },
        [](Transform& t, Callback cb) { return MoveAndDis(t, {5, 5, 5}, 0.1f, cb); },
        [](Transform& t, Callback) { return MoveLoop(t, {1, 1}, 3); },
    };
    // The targets and step sizes are chosen so that no family is finished after three steps;
    // ToBig, for example, needs about 40 from 1 to 5. The end seen here is therefore caused by the
    // destruction.
    for (const auto& start : families) {
        SceneObject* o = Make("target");
        Start(start(o->GetTransform(), Done()));
        RunFrames(2);
        int before = steps;
        engine.DestroyImmediate(o);
        RunFrames(1);
        EXPECT_EQ(steps, before + 1);  // the step that found it gone ended the animation
        RunFrames(3);
        EXPECT_EQ(steps, before + 1);
        EXPECT_FALSE(done);
    }
}

// Both objects carry the same name, so a flag stored by name would stop the two together. Stopping
// one must leave the other's flag unset.
TEST_F(AnimationSteps, StopFlagsKeyByIdentity) {
    SceneObject* a = Make("same");
    SceneObject* b = Make("same");
    farsail::anim::StopFlags::Enter(a->Id());
    farsail::anim::StopFlags::Enter(b->Id());
    farsail::anim::StopFlags::Stop(*a);
    EXPECT_TRUE(farsail::anim::StopFlags::IsSet(a->Id()));
    EXPECT_FALSE(farsail::anim::StopFlags::IsSet(b->Id()));
    // The flags are static and would outlive the test, so both entries are removed. A lookup after
    // that yields an empty optional, which differs from an entry that is not set.
    farsail::anim::StopFlags::Drop(a->Id());
    farsail::anim::StopFlags::Drop(b->Id());
    EXPECT_FALSE(farsail::anim::StopFlags::Get(*a).has_value());
}

TEST_F(AnimationSteps, GenericHelpers) {
    SceneObject* o = Make("orig");
    auto one = farsail::anim::CopyEngineObject(*o, 1);
    // The requested number includes the original: 1 returns the object itself without a copy, and
    // 3 asks for two further objects.
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], o);
    EXPECT_TRUE(farsail::anim::CopyEngineObject(*o, 0).empty());
    auto three = farsail::anim::CopyEngineObject(*o, 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_NE(three[1], o);
    EXPECT_NE(three[1], three[2]);

    SceneObject* grid = Make("grid");
    Make("tpl", grid)->SetActive(false);
    std::vector<std::string> seen;
    auto cells = farsail::anim::AddChildsWith(grid->GetTransform(), std::vector<std::string>{"a", "b"},
                                              [&](int32_t i, Transform* cell, const std::string& d) {
                                                  seen.push_back(std::to_string(i) + cell->Owner().Name() + d);
                                              });
    EXPECT_EQ(cells.size(), 2u);
    // An entry is made of the index, the cell's name and the data, so "00a" shows that the first
    // cell is named "0". The inactive template's cells have been switched on as well.
    EXPECT_EQ(seen, (std::vector<std::string>{"00a", "11b"}));
    EXPECT_TRUE(cells[0]->Owner().ActiveSelf());
}

}  // namespace
