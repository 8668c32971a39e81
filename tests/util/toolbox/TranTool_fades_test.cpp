/*
 * Steps the TranTool fades frame by frame and compares the alpha, colour, blur or fill they leave
 * behind. A fade takes its first step inside the starting call and one more per frame, then runs
 * its callback, which the fixture counts. Steps such as 0.25 and 0.5 are exact in binary, so many
 * values can be compared without a tolerance. The tests also pin down what happens when the
 * element, image or material disappears midway, where the fades do not agree on whether to call
 * back.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/Asset.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/skeleton/Skeleton.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "util/MonoTool.h"
#include "util/toolbox/GameMono.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::Color;
using farsail::engine::RoutineHandle;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::ui::CanvasGroup;
using farsail::engine::ui::Image;
using farsail::engine::ui::RectTransform;
using farsail::skeleton::SkeletonAnimation;
using farsail::skeleton::SkeletonGraphic;
using farsail::testing::ExpectNear;
using Action = TranTool::Action;

// The callback counter is shared by the fades a test starts, so a test either resets it or expects
// the running total.
class TranToolFades : public farsail::testing::UiFixture {
protected:
    Action Count() {
        return [this] { ++callbacks; };
    }
    // Reads the group without a null check, so the object must have one by then.
    static float Alpha(SceneObject& o) { return o.GetComponent<CanvasGroup>()->alpha; }
    // The group alpha after the call and after every frame until the callback ran.
    std::vector<float> AlphasUntilCallback(SceneObject& o, int limit = 60) {
        std::vector<float> seen{Alpha(o)};
        while (callbacks == 0 && static_cast<int>(seen.size()) < limit) {
            RunFrames(1);
            seen.push_back(Alpha(o));
        }
        return seen;
    }
    // With `built` false the component has no data asset and so no skeleton, a state the fades
    // have to cope with. The asset must be set before `Initialize`, which builds the skeleton from
    // it.
    SkeletonAnimation* Skeleton(SceneObject& o, bool built) {
        auto* ske = o.AddComponent<SkeletonAnimation>();
        if (built) {
            auto* data = farsail::engine::NewAsset<farsail::engine::SkeletonDataAsset>("fig_SkeletonData");
            data->skins = {"default"};
            data->bones = {{"root", -1, 0, 0, 0, 1, 1}};
            ske->skeletonDataAsset = data;
            ske->Initialize(true);
        }
        return ske;
    }

    int callbacks = 0;
};

// The lists show where the fades differ. AlphaShow spends a further frame at 1 before it calls
// back, while ChangeAlpha calls back on reaching it. HideByAlpha11 goes down to 0.25 and then
// restores 1 on an object that is hidden by then.
TEST_F(TranToolFades, GroupFadesStepAndEndAsTheirTableSays) {
    struct Case {
        const char* name;
        std::function<void(Transform&, Action)> start;
        std::vector<float> alphas;  // after the call, then per frame; the last is the end value
        bool shownAtEnd;
    };
    const Case cases[] = {
        {"AlphaShow",
         [](Transform& t, Action cb) { TranTool::AlphaShow(&t, 0.25f, cb); },
         {0.25f, 0.5f, 0.75f, 1, 1},
         false},
        {"ShowByAlphBig",
         [](Transform& t, Action cb) { TranTool::ShowByAlphBig(&t, 0.25f, cb); },
         {0.25f, 0.5f, 0.75f, 1, 1},
         true},
        {"ShowByAlphaSmall ends below 0: five steps",
         [](Transform& t, Action cb) { TranTool::ShowByAlphaSmall(&t, 0.25f, cb); },
         {0.75f, 0.5f, 0.25f, 0, 0},
         false},
        {"DisAlph",
         [](Transform& t, Action cb) { TranTool::DisAlph(&t, 0.25f, cb); },
         {0.75f, 0.5f, 0.25f, 0},
         true},
        {"HideByAlpha11",
         [](Transform& t, Action cb) { TranTool::HideByAlpha11(&t, 0.25f, cb); },
         {0.75f, 0.5f, 0.25f, 1},
         false},
        {"DisSomeOneByAlpha",
         [](Transform& t, Action cb) { TranTool::DisSomeOneByAlpha(&t, 0.25f, cb); },
         {0.75f, 0.5f, 0.25f, 0},
         false},
        {"ChangeAlpha in",
         [](Transform& t, Action cb) { TranTool::ChangeAlpha(&t, true, 0.5f, {}, cb); },
         {0.5f, 1},
         false},
        {"ChangeAlpha out",
         [](Transform& t, Action cb) { TranTool::ChangeAlpha(&t, false, 0.5f, {}, cb); },
         {0.5f, 0},
         false},
        {"DisTranAndSkelAlph without a skeleton component",
         [](Transform& t, Action cb) { TranTool::DisTranAndSkelAlph(&t, nullptr, 0.25f, cb); },
         {0.75f, 0.5f, 0.25f, 0},
         true},
        {"ShowTranAndSkelAlph without a skeleton component",
         [](Transform& t, Action cb) { TranTool::ShowTranAndSkelAlph(&t, nullptr, 0.25f, cb); },
         {0.25f, 0.5f, 0.75f, 1},
         true},
    };
    for (const Case& c : cases) {
        callbacks = 0;
        SceneObject* o = Make(c.name);
        // Starting hidden means that a true `shownAtEnd` proves the fade switched the object on. A
        // false one only tells that it is off once the callback has run.
        o->SetActive(false);
        c.start(o->GetTransform(), Count());
        EXPECT_EQ(AlphasUntilCallback(*o), c.alphas) << c.name;
        EXPECT_EQ(callbacks, 1) << c.name;
        EXPECT_EQ(o->ActiveSelf(), c.shownAtEnd) << c.name;
    }
}

// A step of 0.01 needs about a hundred frames, so after two the fades are still under way when
// their object is destroyed. The counter is checked once, after the last of them, and must still
// be 0.
TEST_F(TranToolFades, GoneElementsEndTheFadesWithoutCallback) {
    const std::function<void(Transform&, Action)> starts[] = {
        [](Transform& t, Action cb) { TranTool::AlphaShow(&t, 0.01f, cb); },
        [](Transform& t, Action cb) { TranTool::ShowByAlphBig(&t, 0.01f, cb); },
        [](Transform& t, Action cb) { TranTool::ShowByAlphaSmall(&t, 0.01f, cb); },
        [](Transform& t, Action cb) { TranTool::DisAlph(&t, 0.01f, cb); },
        [](Transform& t, Action cb) { TranTool::HideByAlpha11(&t, 0.01f, cb); },
        [](Transform& t, Action cb) { TranTool::DisSomeOneByAlpha(&t, 0.01f, cb); },
        [](Transform& t, Action cb) { TranTool::ChangeAlpha(&t, true, 0.01f, {}, cb); },
        [](Transform& t, Action cb) { TranTool::DisTranAndSkelAlph(&t, nullptr, 0.01f, cb); },
        [](Transform& t, Action cb) { TranTool::ShowTranAndSkelAlph(&t, nullptr, 0.01f, cb); },
    };
    for (const auto& start : starts) {
        SceneObject* o = Make("o");
        start(o->GetTransform(), Count());
        RunFrames(2);
        engine.DestroyImmediate(o);
        RunFrames(3);
    }
    // The canvas group alone gone counts the same.
    SceneObject* o = Make("group");
    TranTool::AlphaShow(&o->GetTransform(), 0.01f, Count());
    // Removes the group while its object lives on, so a fade has to check the component as well as
    // the element.
    o->RemoveComponent<CanvasGroup>();
    RunFrames(3);
    EXPECT_EQ(callbacks, 0);
    // A fade that can be stopped keeps an entry in this table while it runs; the entry must go
    // even when the element vanished.
    EXPECT_EQ(TranTool::YiedFlags::Count(), 0u);

    // A missing item: ChangeAlpha starts nothing and hands back no handle.
    RoutineHandle h = TranTool::ChangeAlpha(nullptr, true, 0.5f, {}, Count());
    EXPECT_TRUE(h.Empty());
    EXPECT_EQ(callbacks, 0);
}

// The image fades disagree here on purpose of the table: darkening calls back without its image,
// brightening does not, and the blur depends on whether its material still exists.
TEST_F(TranToolFades, ColourAndBlurRowsThatCallBackWhenTheirImageIsGone) {
    // ChangeImageBlack: callback also when the image is gone.
    Image* dark = Make("dark")->AddComponent<Image>();
    TranTool::ChangeImageBlack(dark, 0.1f, Count());
    // Two steps of 0.1 bring the colour to about 0.8, still above the 0.6 where darkening stops,
    // so the image is lost in mid-fade.
    RunFrames(1);
    engine.DestroyImmediate(dark->Owner());
    RunFrames(1);
    EXPECT_EQ(callbacks, 1);

    // ChaneGauss: callback while its material exists, not once it is gone too.
    callbacks = 0;
    SceneObject* kept = Make("kept");
    auto* material = farsail::engine::NewAsset<farsail::engine::Material>("blur", "UI/Blur");
    kept->AddComponent<Image>()->SetMaterial(material);
    TranTool::ChaneGauss(&kept->GetTransform(), 8, 0.1f, Count());
    RunFrames(1);
    // Destroying the object leaves the material asset alive, and that is enough for the blur to
    // call back.
    engine.DestroyImmediate(kept);
    RunFrames(1);
    EXPECT_EQ(callbacks, 1);

    callbacks = 0;
    SceneObject* dropped = Make("dropped");
    Image* blurred = dropped->AddComponent<Image>();
    auto* droppedMaterial = farsail::engine::NewAsset<farsail::engine::Material>("blur", "UI/Blur");
    blurred->SetMaterial(droppedMaterial);
    TranTool::ChaneGauss(&dropped->GetTransform(), 8, 0.1f, Count());
    RunFrames(1);
    engine.DestroyImmediate(droppedMaterial);  // its material is gone, the image is not
    ASSERT_EQ(blurred->GetMaterial(), nullptr);
    RunFrames(2);
    EXPECT_EQ(callbacks, 0);

    // ChangeImageWhite: no callback when its image is gone.
    callbacks = 0;
    Image* white = Make("white")->AddComponent<Image>();
    // Starts dark so that brightening has several steps left when the image is destroyed right
    // after the call.
    white->SetColor({0.2f, 0.2f, 0.2f, 1});
    TranTool::ChangeImageWhite(white, 0.1f, Count());
    engine.DestroyImmediate(white->Owner());
    RunFrames(2);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TranToolFades, ColourStepsAndBlurStopWhereTheyCross) {
    Image* image = Make("img")->AddComponent<Image>();
    TranTool::ChangeImageBlack(image, 0.25f, Count());
    // More frames than the fade needs, to show that it does not go on darkening.
    RunFrames(3);
    EXPECT_EQ(image->GetColor(), (Color{0.5f, 0.5f, 0.5f, 1}));  // stops at the first value <= 0.6
    EXPECT_EQ(callbacks, 1);
    TranTool::ChangeImageWhite(image, 0.25f, Count());
    EXPECT_EQ(image->GetColor(), (Color{0.75f, 0.75f, 0.75f, 1}));
    RunFrames(1);
    EXPECT_EQ(image->GetColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(callbacks, 2);

    auto* material = farsail::engine::NewAsset<farsail::engine::Material>("blur", "UI/Blur");
    image->SetMaterial(material);
    TranTool::ChaneGauss(&image->GetTransform(), 1, 0.4f, Count());
    RunFrames(3);
    ASSERT_TRUE(material->HasProperty("_BlurSize"));
    EXPECT_FLOAT_EQ(material->GetFloat("_BlurSize"), 1.2f);
    EXPECT_EQ(callbacks, 3);
}

// The table holds false for a fade that is running and has not been asked to stop. The call and
// two frames take the alpha to 0.7; StopRoutine must leave it there, without a jump to an end
// value and without the callback.
TEST_F(TranToolFades, StopRoutineEndsTheStoppableFadeWhereItStands) {
    SceneObject* o = Make("o");
    TranTool::DisSomeOneByAlpha(&o->GetTransform(), 0.1f, Count());
    EXPECT_EQ(TranTool::YiedFlags::Get(*o), std::optional<bool>(false));
    RunFrames(2);
    TranTool::StopRoutine(&o->GetTransform());
    RunFrames(1);
    // Steps of 0.1 are not exact in floats, hence the tolerance.
    EXPECT_NEAR(Alpha(*o), 0.7f, 1e-5);
    RunFrames(20);
    EXPECT_NEAR(Alpha(*o), 0.7f, 1e-5);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(TranTool::YiedFlags::Get(*o).has_value());

    // A fade that ends normally drops its entry too.
    TranTool::DisSomeOneByAlpha(&o->GetTransform(), 0.5f, Count());
    RunFrames(2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(TranTool::YiedFlags::Count(), 0u);
}

// The first report, 0.5, comes from within the call and the second from a frame. The callback does
// not replace the report of the last value.
TEST_F(TranToolFades, ChangeAlphaReportsEachStepThenCallsBack) {
    SceneObject* o = Make("o");
    std::vector<float> running;
    RoutineHandle h = TranTool::ChangeAlpha(
        &o->GetTransform(), true, 0.5f, [&](float a) { running.push_back(a); }, Count());
    EXPECT_FALSE(h.Empty());
    RunFrames(2);
    EXPECT_EQ(running, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(callbacks, 1);
}

// Position and alpha advance together: after one step of 0.25 the element is a quarter of the way,
// at (10, -5). The final position is compared with no tolerance, so the fade must land on the
// target itself.
TEST_F(TranToolFades, ShowByAlphToTargetArrivesWithFullAlpha) {
    SceneObject* root = ScreenCanvas();
    RectTransform& rt = Element("rt", root);
    TranTool::ShowByAlphToTarget(&rt, {40, -20}, 0.25f, Count());
    ExpectNear(rt.AnchoredPosition(), {10, -5});
    RunFrames(3);
    EXPECT_EQ(callbacks, 1);
    ExpectNear(rt.AnchoredPosition(), {40, -20}, 0);
    EXPECT_EQ(Alpha(*Obj(rt)), 1);
}

// The skeleton's colour gets the same alpha as the canvas group in each step, while red, green and
// blue stay at 1. The second fade starts from the 0 that the first one left.
TEST_F(TranToolFades, SkeletonFadesFollowTheGroupWhenThereIsASkeleton) {
    SceneObject* o = Make("o");
    SkeletonAnimation* ske = Skeleton(*o, true);
    ASSERT_NE(ske->GetSkeleton(), nullptr);
    RoutineHandle h = TranTool::DisTranAndSkelAlph(&o->GetTransform(), ske, 0.25f, Count());
    EXPECT_FALSE(h.Empty());
    EXPECT_EQ(ske->GetSkeleton()->color, (Color{1, 1, 1, 0.75f}));
    RunFrames(3);
    EXPECT_EQ(ske->GetSkeleton()->color, (Color{1, 1, 1, 0}));
    EXPECT_EQ(callbacks, 1);

    TranTool::ShowTranAndSkelAlph(&o->GetTransform(), ske, 0.5f, Count());
    EXPECT_EQ(ske->GetSkeleton()->color, (Color{1, 1, 1, 0.5f}));
    RunFrames(1);
    EXPECT_EQ(ske->GetSkeleton()->color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(Alpha(*o), 1);
    EXPECT_EQ(callbacks, 2);

    // A skeleton component without a skeleton yet: only the group fades.
    SceneObject* bare = Make("bare");
    SkeletonAnimation* none = Skeleton(*bare, false);
    TranTool::DisTranAndSkelAlph(&bare->GetTransform(), none, 0.5f, Count());
    RunFrames(1);
    EXPECT_EQ(Alpha(*bare), 0);
    EXPECT_EQ(callbacks, 3);
}

TEST_F(TranToolFades, ShowSkelAlphaFadesTheInterfaceSkeletonIn) {
    SceneObject* root = ScreenCanvas();
    RectTransform& rt = Element("fig", root);
    auto* graphic = Obj(rt)->AddComponent<SkeletonGraphic>();
    // The starting colour is neither white nor transparent, which shows that the fade ignores it:
    // the first step gives white with alpha 0.5, not something added to 0.9.
    graphic->SetColor({0.3f, 0.3f, 0.3f, 0.9f});
    TranTool::ShowSkelAlpha(&Obj(rt)->GetTransform(), 0.5f, Count());
    EXPECT_EQ(graphic->GetColor(), (Color{1, 1, 1, 0.5f}));
    RunFrames(1);
    EXPECT_EQ(graphic->GetColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(callbacks, 1);

    // No interface skeleton on the item: nothing runs.
    SceneObject* plain = Make("plain");
    TranTool::ShowSkelAlpha(&plain->GetTransform(), 0.5f, Count());
    RunFrames(3);
    EXPECT_EQ(callbacks, 1);
}

// Falling from 0.75 to 0.25 in 4 parts makes steps of 0.125, reported as 62.50% down to 25.00%.
// The end value is then reported once more together with the callback, which gives five texts.
TEST_F(TranToolFades, SliderFillsReportPercentTextsOrNumbers) {
    Image* image = Make("fill")->AddComponent<Image>();
    image->SetFillAmount(0.75f);
    std::vector<std::string> texts;
    TranTool::MoveSlider(
        image, 0.25, 4, [&](const std::string& t) { texts.push_back(t); }, Count());
    RunFrames(5);
    EXPECT_EQ(texts, (std::vector<std::string>{"62.50%", "50.00%", "37.50%", "25.00%", "25.00%"}));
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.25f);
    EXPECT_EQ(callbacks, 1);

    // A rising fill jumps to its value after the first step.
    std::vector<double> numbers;
    // The rise finishes inside the call, as no frame is run before the checks: one number for the
    // first step, one for the end value.
    TranTool::MoveSliderWorld(
        image, 0.5, 4, [&](double v) { numbers.push_back(v); }, Count());
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_DOUBLE_EQ(numbers.back(), 0.5);
    EXPECT_EQ(callbacks, 2);
}

// The alpha falls until it is below the bound of 0.5, so it turns at 0.25 and not at 0.5 itself,
// then climbs back to 1.
TEST_F(TranToolFades, LoopAlphSwingsUntilItsImageIsGone) {
    Image* image = Make("img")->AddComponent<Image>();
    TranTool::LoopAlph(image, 0.5f, 0.25f);
    std::vector<float> alphas{image->GetColor().a};
    for (int i = 0; i < 5; ++i) {
        RunFrames(1);
        alphas.push_back(image->GetColor().a);
    }
    EXPECT_EQ(alphas, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.5f, 0.75f, 1}));
    // The loop has no callback and no end of its own. The frames afterwards must pass without it
    // touching the destroyed image.
    engine.DestroyImmediate(image->Owner());
    RunFrames(2);
}

TEST_F(TranToolFades, CompoundFadesWaitInRealTime) {
    // At double speed a wait in scaled time would be over after half the real time, and the image
    // would brighten while the loop below still expects 0.5.
    engine.SetTimeScale(2);
    // Darken (two steps to 0.5), a real-time wait of 0.3 s, then brighten.
    Image* image = Make("img")->AddComponent<Image>();
    TranTool::ChangeImageBlackToWhite(image, 0.25f, Count());
    RunFrames(1);
    ASSERT_EQ(image->GetColor().r, 0.5f);
    bool waited = false;
    MonoTool::Instance().Wait(0.3f, [&] { waited = true; });  // the same wait, started in the same frame
    int frames = 0;
    while (!waited && frames < 100) {
        EXPECT_EQ(image->GetColor().r, 0.5f);
        RunFrames(1);
        ++frames;
    }
    // The first brightening step falls in the frame in which the wait ends, so the colour is
    // already at 0.75 here.
    EXPECT_EQ(image->GetColor().r, 0.75f);
    RunFrames(1);
    EXPECT_EQ(image->GetColor(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(callbacks, 1);

    // In, hold at full alpha, out: the callback once the fade-out ended.
    callbacks = 0;
    SceneObject* once = Make("once");
    once->SetActive(false);
    // The first two numbers are the steps and 0.3 is the hold. Full alpha is reached after one
    // frame, and the later check at 1 falls within the hold.
    TranTool::ShowByAlphaOnce(&once->GetTransform(), 0.5f, 0.5f, 0.3f, Count());
    EXPECT_TRUE(once->ActiveSelf());
    RunFrames(2);
    EXPECT_EQ(Alpha(*once), 1);
    RunFrames(2);
    EXPECT_EQ(Alpha(*once), 1);  // holding
    RunFrames(30);
    EXPECT_EQ(Alpha(*once), 0);
    EXPECT_EQ(callbacks, 1);

    // In, hold, out, in again.
    callbacks = 0;
    SceneObject* big = Make("big");
    // Ends visible: the alpha of 1 and the single callback are checked after enough frames for
    // both fade-ins, the hold and the fade-out.
    TranTool::ShowByAlphaOnceBig(&big->GetTransform(), 0.5f, 0.5f, 0.3f, Count());
    RunFrames(40);
    EXPECT_EQ(Alpha(*big), 1);
    EXPECT_EQ(callbacks, 1);

    // HideByAlpha fades in, holds `wait` seconds of real time and calls back once.
    callbacks = 0;
    SceneObject* hide = Make("hide");
    TranTool::HideByAlpha(&hide->GetTransform(), 0.5f, 0.5f, 0.3f, Count());
    RunFrames(3);
    EXPECT_EQ(Alpha(*hide), 1);
    EXPECT_EQ(callbacks, 0) << "holding";
    RunFrames(30);
    EXPECT_EQ(callbacks, 1);
    // Long enough for a fade-out to show. The alpha stays at 1, so despite the name the element is
    // not faded out again.
    RunFrames(60);
    EXPECT_EQ(Alpha(*hide), 1);
    EXPECT_EQ(callbacks, 1);
}

}  // namespace
