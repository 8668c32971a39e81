/*
 * Drives UI animations step by step and checks how many steps they take, the values they pass
 * through and the state they leave. An animation carries a step function, a finish function, a
 * wait and the runner it is meant for; the fixture's Start hands it to a coroutine, and RunToEnd
 * advances frames until the callback fires or the steps stop. Targets that vanish or are stopped
 * midway must end the run without that callback. Most step sizes are binary fractions such as
 * 0.25, so floats can be compared exactly. The last test uses the real MonoTool scheduler instead
 * of the local coroutine.
 */
#include "util/toolbox/AnimationSteps.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"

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
using farsail::engine::ui::CanvasGroup;
using farsail::engine::ui::Image;

// A polled-step runner of either polarity, as the two schedulers run them.
Routine Drive(Animation a, int* steps) {
    // The animation is taken by value, so its closures live in the coroutine frame across the
    // waits; a reference would dangle once Start returns.
    while (true) {
        // Counted before the call, so the step that ends the animation is included in the total.
        ++*steps;
        // GoesOn translates the step's bool, whose meaning depends on the runner, so this loop
        // needs no case for either one.
        if (!a.GoesOn(a.step())) {
            break;
        }
        if (a.waitSeconds > 0) {
            co_await WaitSeconds{a.waitSeconds};
        } else {
            co_await NextFrame{};
        }
    }
    // This runs however the loop ended, also for a lost or stopped target. Whether the user's
    // callback fires is therefore decided inside finish, which is what the tests with done ==
    // false rely on.
    a.finish();
}

class AnimationSteps : public farsail::testing::UiFixture {
protected:
    struct Host : Behaviour {};

    void SetUp() override { host = Make("runner")->AddComponent<Host>(); }

    // Starts the animation; returns after the first step (run inside the start call).
    void Start(Animation a) {
        // The state must be reset before StartRoutine, because the first step runs inside that
        // call and may already end the animation and set done.
        steps = 0;
        last = -1;
        done = false;
        host->StartRoutine(Drive(std::move(a), &steps));
    }
    // Frames until the animation's finish ran (or the limit).
    void RunToEnd(int limit = 100) {
        // An animation that ends without its callback is noticed by a frame that adds no step, and
        // the limit bounds an endless one. A wait longer than a frame would look like an end too,
        // so the timed grid test uses RunFor. The -1 in last lets the first pass through.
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
    // The original step is copied out first and captured by value: a wrapper that called a.step
    // through a reference would call itself. Since seen and t are captured by reference, they have
    // to outlive the routine.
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
    // From scale 1, two steps of 0.25 reach 1.5, and the step that arrives is also the one that
    // ends the run.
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
    const Case cases[] = {
        {"ChopEffect", [](Transform& t, Callback cb) { return ChopEffect(t, 2.0f, 1.0f, 0.25f, cb); }, 1, 4,
         1.0f},
        {"DisSomeOne", [](Transform& t, Callback cb) { return DisSomeOne(t, 0.25f, cb); }, 1, 4, 0.0f},
        {"BigAndShow", [](Transform& t, Callback cb) { return BigAndShow(t, 0.5f, 1.0f, 0.25f, cb); }, 7, 3,
         1.0f},
        {"SmallToBig", [](Transform& t, Callback cb) { return SmallToBig(t, 0.5f, 0.25f, cb); }, 1, 4, 1.0f},
        {"BigToSmallOne", [](Transform& t, Callback cb) { return BigToSmallOne(t, 1.5f, 0.25f, cb); }, 1, 4,
         1.0f},
    };
    // BigAndShow starts from a scale of 7 to show that it ignores the scale it finds. SmallToBig
    // goes down and back up, 0.75, 0.5, 0.75, 1, hence 4 steps.
    for (const Case& c : cases) {
        SceneObject* o = Make(c.name);
        o->GetTransform().SetLocalScale({c.startScale, c.startScale, c.startScale});
        // The target is inactive, yet the steps still run, because the routine belongs to the
        // separate host object.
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
    // The peak of 1.5 is hit once and the way back starts with the next step, so a pulse of 0.5 in
    // steps of 0.25 takes 2 + 2 steps.
    EXPECT_EQ(seen, (std::vector<float>{1.25f, 1.5f, 1.25f, 1.0f}));
    EXPECT_EQ(Scale(t), 1.0f);
    EXPECT_TRUE(done);
}

TEST_F(AnimationSteps, MoveAndDisArrivesWithScaleZero) {
    Transform& t = Make("t")->GetTransform();
    t.SetPosition({0, 0, 0});
    Start(farsail::anim::MoveAndDis(t, {8, 4, 0}, 0.25f, Done()));
    RunToEnd();
    // The scale sets the length: from 1 to 0 by 0.25 is 4 steps, and the position covers its whole
    // way in the same 4. It is compared with a tolerance, unlike the scale.
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(done);
    EXPECT_EQ(Scale(t), 0.0f);
    EXPECT_NEAR(t.Position().x, 8, 1e-4f);
    EXPECT_NEAR(t.Position().y, 4, 1e-4f);

    Transform& u = Make("u")->GetTransform();
    Start(farsail::anim::MoveAndDisToTargetScan(u, {2, 0, 0}, 0.25f, 0.5f, Done()));
    RunToEnd();
    // Shrinking from 1 to the given 0.5 takes 2 steps, but the scale left at the end is 0: the 0.5
    // decides when the run stops, not the size it leaves.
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
    RunFrames(14);
    // One step ran inside Start and 14 in the frames.
    ASSERT_EQ(xs.size(), 15u);
    // Steps 1-3 move, 4-13 rest, 14 jumps back to the start and moves once more.
    EXPECT_EQ((std::vector<float>(xs.begin(), xs.begin() + 4)), (std::vector<float>{2, 3, 4, 4}));
    EXPECT_EQ(xs[12], 4);
    // Index 13 is step 14: back to x = 1, then one move of 1. The loop also writes z, which began
    // as 3 and is 0 afterwards.
    EXPECT_EQ(xs[13], 2);
    EXPECT_EQ(t.Position().z, 0);
}

TEST_F(AnimationSteps, ADestroyedTargetEndsWithoutCallback) {
    using namespace farsail::anim;
    // The step sizes are small enough that no family can finish within the 3 steps before the
    // target is destroyed; ToBig, for instance, would need 40. MoveLoop takes no callback, so for
    // it only the step counts say anything.
    const std::function<Animation(Transform&, Callback)> families[] = {
        [](Transform& t, Callback cb) { return ToBig(t, 5.0f, 0.1f, cb); },
        [](Transform& t, Callback cb) { return DisSomeOne(t, 0.1f, cb); },
        [](Transform& t, Callback cb) { return BigToSmallOne(t, 5.0f, 0.1f, cb); },
        [](Transform& t, Callback cb) { return SmallToBig(t, 0.1f, 0.01f, cb); },
        [](Transform& t, Callback cb) {
            return MoveAndDis(t, {5, 5, 5}, 0.1f, cb);
        },
        [](Transform& t, Callback) {
            return MoveLoop(t, {1, 1}, 3);
        },
    };
    for (const auto& start : families) {
        SceneObject* o = Make("target");
        Start(start(o->GetTransform(), Done()));
        RunFrames(2);
        // Steps are compared with this count, not with a fixed number: exactly one more may run,
        // the one that notices the loss.
        int before = steps;
        engine.DestroyImmediate(o);
        RunFrames(1);
        EXPECT_EQ(steps, before + 1);  // the step that found it gone ended the animation
        RunFrames(3);
        EXPECT_EQ(steps, before + 1);
        EXPECT_FALSE(done);
    }
}

TEST_F(AnimationSteps, StopFlagsKeyByIdentity) {
    SceneObject* a = Make("same");
    SceneObject* b = Make("same");
    // Enter registers a flag that is not yet set. Both objects have the same name, so a table
    // keyed by name would stop b together with a.
    farsail::anim::StopFlags::Enter(a->Id());
    farsail::anim::StopFlags::Enter(b->Id());
    farsail::anim::StopFlags::Stop(*a);
    EXPECT_TRUE(farsail::anim::StopFlags::IsSet(a->Id()));
    EXPECT_FALSE(farsail::anim::StopFlags::IsSet(b->Id()));
    farsail::anim::StopFlags::Drop(a->Id());
    farsail::anim::StopFlags::Drop(b->Id());
    EXPECT_FALSE(farsail::anim::StopFlags::Get(*a).has_value());
    farsail::anim::StopFlags::Stop(*a);  // nothing runs on it: no flag is left behind
    EXPECT_EQ(farsail::anim::StopFlags::Count(), 0u);
}

TEST_F(AnimationSteps, GenericHelpers) {
    SceneObject* o = Make("orig");
    // A count of 1 hands back the object itself, without a clone; with 3, the later entries are
    // new and distinct objects.
    auto one = farsail::anim::CopyEngineObject(*o, 1);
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
    auto cells =
        farsail::anim::AddChildsWith(grid->GetTransform(), std::vector<std::string>{"a", "b"},
                                     [&](int32_t i, Transform* cell, const std::string& d) {
                                         // The cell's name is already its index when the callback
                                         // runs: "00a" is index 0, name "0" and data "a". The
                                         // template is inactive, but the cells made from it are
                                         // active.
                                         seen.push_back(std::to_string(i) + cell->Owner().Name() + d);
                                     });
    EXPECT_EQ(cells.size(), 2u);
    EXPECT_EQ(seen, (std::vector<std::string>{"00a", "11b"}));
    EXPECT_TRUE(cells[0]->Owner().ActiveSelf());
}

// Wraps a step so that each call records value() after it.
template <class F>
void Record(Animation& a, std::vector<float>& seen, F value) {
    // The old step is moved into the new closure before the assignment replaces it, so the wrapper
    // owns it. The value is read after the call and thus includes the last step, but not what
    // finish changes later.
    a.step = [step = std::move(a.step), &seen, value] {
        bool r = step();
        seen.push_back(value());
        return r;
    };
}

TEST_F(AnimationSteps, AlphaShowTakesFiveStepsTheFirstInsideTheStart) {
    SceneObject* item = Make("item");
    Animation a = farsail::anim::AlphaShow(*item, 0.25f, Done());
    // The item was made without a CanvasGroup; AlphaShow adds one when the animation is built, so
    // it can be fetched before the first step.
    CanvasGroup* group = item->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    std::vector<float> seen;
    Record(a, seen, [group] { return group->alpha; });
    Start(std::move(a));
    EXPECT_EQ(seen, (std::vector<float>{0.25f}));
    RunToEnd();
    // Reaching 1.0 does not end this fade, only passing it does, so a fifth step goes to 1.25. The
    // alpha of exactly 1 checked below is set after that step.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.25f}));
    EXPECT_TRUE(done);
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(AnimationSteps, FadeFamiliesStepCountsAndEndStates) {
    using namespace farsail::anim;
    struct Case {
        const char* name;
        std::function<Animation(SceneObject&, Callback)> start;
        int steps;
        float endAlpha;
        bool shownAtEnd;
    };
    const Case cases[] = {
        {"DisAlph", [](SceneObject& o, Callback cb) { return DisAlph(o, 0.25f, cb); }, 4, 0.0f, true},
        {"ShowByAlphaSmall", [](SceneObject& o, Callback cb) { return ShowByAlphaSmall(o, 0.25f, cb); }, 5,
         0.0f, false},
        {"ShowByAlphBig", [](SceneObject& o, Callback cb) { return ShowByAlphBig(o, 0.5f, cb); }, 3, 1.0f,
         true},
        {"HideByAlpha11", [](SceneObject& o, Callback cb) { return HideByAlpha11(o, 0.5f, cb); }, 2, 1.0f,
         false},
        {"ChangeAlpha up",
         [](SceneObject& o, Callback cb) { return ChangeAlpha(o, true, 0.5f, nullptr, cb); }, 2, 1.0f, false},
        {"ChangeAlpha down",
         [](SceneObject& o, Callback cb) { return ChangeAlpha(o, false, 0.5f, nullptr, cb); }, 2, 0.0f,
         false},
        {"DisSomeOneByAlpha", [](SceneObject& o, Callback cb) { return DisSomeOneByAlpha(o, 0.5f, cb); }, 2,
         0.0f, false},
    };
    for (const Case& c : cases) {
        SceneObject* o = Make(c.name);
        // Starting inactive makes shownAtEnd telling: where it is true, the animation itself
        // switched the object on. ChangeAlpha leaves it inactive in both directions.
        o->SetActive(false);
        Start(c.start(*o, Done()));
        RunToEnd();
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_TRUE(done) << c.name;
        // HideByAlpha11 ends at alpha 1 although it hides: the object is switched off and its
        // alpha is full again for the next time it is shown.
        EXPECT_EQ(o->GetComponent<CanvasGroup>()->alpha, c.endAlpha) << c.name;
        EXPECT_EQ(o->ActiveSelf(), c.shownAtEnd) << c.name;
    }
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Info, "0.5"));
    EXPECT_EQ(farsail::anim::StopFlags::Count(), 0u);  // the ended fade dropped its flag
}

TEST_F(AnimationSteps, ChangeAlphaRunsOnTheMonoRunnerAndReportsEachStep) {
    SceneObject* o = Make("o");
    std::vector<float> reported;
    Animation a = farsail::anim::ChangeAlpha(
        *o, false, 0.25f, [&](float v) { reported.push_back(v); }, Done());
    EXPECT_EQ(a.runner, Runner::Mono);
    Start(std::move(a));
    RunToEnd();
    // The last value, 0, is reported as well, so a listener sees the end state without needing the
    // callback.
    EXPECT_EQ(reported, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
    EXPECT_TRUE(done);
}

TEST_F(AnimationSteps, BigAndShowGrowsAndFadesIn) {
    SceneObject* o = Make("o");
    Start(farsail::anim::BigAndShow(*o, 2.0f, 0.5f, Done()));
    // This overload takes a SceneObject and ties the alpha to the growth: one step of 0.5 towards
    // a scale of 2 is a quarter, hence 0.25.
    EXPECT_EQ(o->GetComponent<CanvasGroup>()->alpha, 0.25f);
    RunToEnd();
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(o->GetTransform().LocalScale().x, 2.0f);
    EXPECT_EQ(o->GetComponent<CanvasGroup>()->alpha, 1.0f);
    EXPECT_TRUE(done);
}

TEST_F(AnimationSteps, ShowByAlphToTargetArrivesOnItsTarget) {
    farsail::engine::ui::RectTransform& rt = Element("moving", nullptr);
    rt.SetAnchoredPosition({0, 0});
    Start(farsail::anim::ShowByAlphToTarget(*Obj(rt), {100, -50}, 0.25f, Done()));
    // The step is a fraction of the whole way, not a distance: 0.25 of {100, -50} is {25, -12.5},
    // so 4 steps arrive.
    farsail::testing::ExpectNear(rt.AnchoredPosition(), {25, -12.5f});
    RunToEnd();
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(rt.AnchoredPosition(), (farsail::engine::Vec2{100, -50}));
    EXPECT_TRUE(done);
}

TEST_F(AnimationSteps, StoppedFadeKeepsItsAlphaAndDropsItsFlag) {
    SceneObject* o = Make("o");
    Start(farsail::anim::DisSomeOneByAlpha(*o, 0.25f, Done()));
    // Step 1 ran in Start and gave 0.75, this frame gives 0.5. Step 3 then finds the flag set and
    // ends before it changes the alpha.
    RunFrames(1);
    EXPECT_EQ(o->GetComponent<CanvasGroup>()->alpha, 0.5f);
    ASSERT_TRUE(farsail::anim::StopFlags::Get(*o).has_value());
    farsail::anim::StopFlags::Stop(*o);
    RunFrames(3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(o->GetComponent<CanvasGroup>()->alpha, 0.5f);
    EXPECT_FALSE(done);
    // The ending run has to remove its own flag; one left set would still be there for a later
    // fade on the same object.
    EXPECT_FALSE(farsail::anim::StopFlags::Get(*o).has_value());
}

TEST_F(AnimationSteps, ARemovedCanvasGroupEndsTheFadeWithoutCallback) {
    SceneObject* o = Make("o");
    Start(farsail::anim::DisSomeOneByAlpha(*o, 0.1f, Done()));
    RunFrames(1);
    // The object stays alive and only the component goes, so a check of the object alone would
    // miss this. Step 3 notices it, ends the run and drops the flag as well.
    ASSERT_TRUE(o->RemoveComponent<CanvasGroup>());
    RunFrames(3);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(done);
    EXPECT_EQ(farsail::anim::StopFlags::Count(), 0u);
    EXPECT_TRUE(o->Alive());
}

TEST_F(AnimationSteps, ColourFamilies) {
    SceneObject* o = Make("img");
    Image* image = o->AddComponent<Image>();
    Start(farsail::anim::ChangeImageBlack(*image, 0.25f, Done()));
    RunToEnd();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(image->GetColor(), (farsail::engine::Color{0.5f, 0.5f, 0.5f, 1}));  // stays dark
    EXPECT_TRUE(done);

    // This continues from the dark colour left above: 0.5 to 1 by 0.25 is again 2 steps. Run on a
    // white image, it would test nothing.
    Start(farsail::anim::ChangeImageWhite(*image, 0.25f, Done()));
    RunToEnd();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(image->GetColor(), (farsail::engine::Color{1, 1, 1, 1}));
    EXPECT_TRUE(done);

    // No material of its own: the blur ends at once without callback.
    Start(farsail::anim::ChaneGauss(*image, 1.0f, 0.25f, Done()));
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(done);
    auto* material = farsail::engine::NewAsset<farsail::engine::Material>("blur", "UI/Blur");
    image->SetMaterial(material);
    Start(farsail::anim::ChaneGauss(*image, 0.6f, 0.25f, Done()));
    RunToEnd();
    EXPECT_EQ(steps, 3);
    ASSERT_TRUE(material->HasProperty("_BlurSize"));
    // The blur is not clamped to its target: 0.25, 0.5 and 0.75 are the steps, and the first value
    // at or above 0.6 stays.
    EXPECT_EQ(material->GetFloat("_BlurSize"), 0.75f);
    EXPECT_TRUE(done);
}

TEST_F(AnimationSteps, LoopAlphSwingsUntilItsImageIsGone) {
    SceneObject* o = Make("img");
    Image* image = o->AddComponent<Image>();
    Animation a = farsail::anim::LoopAlph(*image, 0.5f, 0.25f);
    std::vector<float> seen;
    Record(a, seen, [image] { return image->GetColor().a; });
    Start(std::move(a));
    RunFrames(5);
    // The swing turns differently at its two ends. At the lower bound, 0.5 itself does not turn
    // it, so it dips to 0.25 first.
    EXPECT_EQ(seen, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.5f, 0.75f, 1.0f}));
    engine.DestroyImmediate(o);
    RunFrames(2);
    // Six steps ran before the object was destroyed; the seventh notices the loss, and the second
    // frame adds none.
    EXPECT_EQ(steps, 7);
}

TEST_F(AnimationSteps, SliderFills) {
    SceneObject* o = Make("bar");
    Image* image = o->AddComponent<Image>();
    image->SetFillAmount(1);
    std::vector<std::string> texts;
    Start(farsail::anim::MoveSlider(
        *image, 0.5, 4, [&](const std::string& t) { texts.push_back(t); }, Done()));
    RunToEnd();
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(image->FillAmount(), 0.5f);
    // The way from 1 to 0.5 is split into 4 steps of 0.125, so the first text is for 0.875. Four
    // steps give four texts, and the fifth comes from the end of the run.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], StringTool::ToPTC(0.875));
    EXPECT_EQ(texts.back(), StringTool::ToPTC(0.5));
    EXPECT_TRUE(done);

    // A rising bar reaches its value after the first step.
    image->SetFillAmount(0.2f);
    std::vector<double> values;
    Start(farsail::anim::MoveSliderWorld(
        *image, 0.8, 4, [&](double v) { values.push_back(v); }, Done()));
    RunToEnd();
    EXPECT_EQ(steps, 1);
    // An even quarter of the way would have left 0.35 here; the fill goes straight to the target
    // instead.
    EXPECT_EQ(image->FillAmount(), 0.8f);
    // This compares doubles exactly, and 0.8f widened to double differs from 0.8, so the callback
    // must get the value passed in, not one read back from the image.
    EXPECT_EQ(values.back(), 0.8);
}

TEST_F(AnimationSteps, GridCellsOneAtATime) {
    SceneObject* grid = Make("grid");
    Element("tpl", grid);
    std::vector<std::string> shown;
    bool ended = false;
    // With 2 columns and a spacing of {10, -20}, cell i sits at (i % 2 * 10, i / 2 * -20); cell 3
    // is at 10,-20.
    Start(farsail::anim::AddChildsOneByOne(
        grid->GetTransform(), 5, 2, {10, -20},
        [&](int32_t i, Transform* cell) {
            farsail::engine::Vec2 p = farsail::engine::ui::RectTransform::Of(cell)->AnchoredPosition();
            shown.push_back(std::to_string(i) + "@" + std::to_string(static_cast<int>(p.x)) + "," +
                            std::to_string(static_cast<int>(p.y)));
        },
        [&] { ended = true; }, 0.1f));
    EXPECT_EQ(shown, (std::vector<std::string>{"0@0,0"}));
    EXPECT_TRUE(grid->GetTransform().Child(0)->Owner().ActiveSelf());
    EXPECT_FALSE(grid->GetTransform().Child(1)->Owner().ActiveSelf());
    // Half of the 0.1 s wait must show nothing new. The four waits below bring the total to about
    // 0.45 s, enough for the other four cells but not for another full wait after the last.
    RunFor(0.05f);
    EXPECT_EQ(shown.size(), 1u);
    for (int k = 0; k < 4; ++k) {
        RunFor(0.1f);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"0@0,0", "1@10,0", "2@0,-20", "3@10,-20", "4@0,-40"}));
    EXPECT_TRUE(ended);
}

TEST_F(AnimationSteps, MonoStepsRunOnTheScheduler) {
    SceneObject* o = Make("o");
    int ends = 0;
    Animation a = farsail::anim::ChangeAlpha(*o, true, 0.25f, nullptr, [&] { ++ends; });
    // The step and finish go straight to the scheduler, so the fixture's steps and done play no
    // part here and ends does the counting.
    MonoTool::Instance().StartRoutine(a.step, a.finish);
    CanvasGroup* group = o->GetComponent<CanvasGroup>();
    EXPECT_EQ(group->alpha, 0.25f);  // first step inside the start
    RunFrames(2);
    EXPECT_EQ(group->alpha, 0.75f);
    EXPECT_EQ(ends, 0);
    // The step that reaches 1 and the finish call fall into the same frame; ends was still 0 just
    // before it.
    RunFrames(1);
    EXPECT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(ends, 1);

    Transform& t = Make("t")->GetTransform();
    Animation pulse = farsail::anim::BigToSmallOne(t, 1.5f, 0.25f, [&] { ++ends; });
    MonoTool::Instance().StartRoutine(pulse.step, pulse.finish);
    RunFrames(2);
    engine.DestroyImmediate(&t.Owner());
    RunFrames(3);
    // The pulse was destroyed midway, so the count stays at the 1 from the fade.
    EXPECT_EQ(ends, 1);
}
}  // namespace
