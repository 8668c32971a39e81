/*
 * Checks a scrolling one-line notice frame by frame, from the text it is given to the moment its
 * callback fires. Each test builds a strip with a text in it, calls Init, and runs frames: the
 * first measures the text, and the later ones move it if a run has begun. The expected positions
 * come from plain arithmetic on the strip width, the text width and the distance covered per
 * frame. The callback count tells whether a run has ended, and that it ended once.
 */
#include "ui/widgets/HorseLampCity.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/widgets/EmojiText.h"
#include "ui/widgets/NewText.h"
#include "ui/widgets/WidgetFixture.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::ui::ContentSizeFitter;
using farsail::engine::ui::RectTransform;

constexpr float kStrip = 200;
// 600 / 60 gives 10 units a frame; the frame counts and tolerances below rest on this step.
constexpr float kStep = 600 * (1.0f / 60);  // speed 600 at 60 frames a second

class HorseLampCityTest : public farsail::testing::WidgetFixture {
protected:
    // A 200 x 30 strip holding a text that takes its preferred width (7 per ASCII letter).
    HorseLampCity* Marquee() {
        RectTransform& strip =
            Element("mask", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {kStrip, 30});
        RectTransform& label =
            Element("text", Obj(strip), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 30}, {3, 4});
        // The pointer is overwritten by each call, so it refers to the text of the latest strip.
        textGraphic = Obj(label)->AddComponent<NewText>();
        auto* fitter = Obj(label)->AddComponent<ContentSizeFitter>();
        fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
        HorseLampCity* h = Obj(strip)->AddComponent<HorseLampCity>();
        h->mask = &strip;
        h->text = &label;
        h->speed = 600;
        // The counter belongs to the fixture and is shared by every strip a test builds, which is
        // why a test that builds two resets it in between.
        h->callback = [this] { ++calls; };
        return h;
    }
    RectTransform& Moving(HorseLampCity* h) { return *h->moveTrf.Get(); }

    NewText* textGraphic = nullptr;
    int calls = 0;
};

const std::string kShort = "abcdefghij";         // 70 wide
const std::string kLong = std::string(40, 'a');  // 280 wide

// A text of 70 fits the strip of 200, so no run starts. The label begins at {3, 4} and Init is
// given 5, yet it ends at {0, 0}. With inMiddle set the anchors go to the centre; otherwise the
// {0, 0} anchors set here survive.
TEST_F(HorseLampCityTest, AFittingNoticeStaysStillAndNeverCallsBack) {
    for (bool middle : {true, false}) {
        calls = 0;
        HorseLampCity* h = Marquee();
        h->inMiddle = middle;
        RectTransform& t = *h->text.Get();
        t.SetAnchors({0, 0}, {0, 0});
        h->Init(kShort, 5);
        EXPECT_EQ(textGraphic->GetText(), kShort);
        RunFrames(30);
        EXPECT_FALSE(h->inited);
        farsail::testing::ExpectNear(t.AnchoredPosition(), Vec2{0, 0});
        farsail::testing::ExpectNear(t.AnchorMin(), middle ? Vec2{0.5f, 0.5f} : Vec2{0, 0});
        farsail::testing::ExpectNear(t.Pivot(), Vec2{0.5f, 0.5f});
        EXPECT_EQ(calls, 0);
        // Without a run nothing else reports the end, so an explicit Next has to reach the
        // callback.
        h->Next();
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(HorseLampCityTest, TheNoticeIsMeasuredAtTheEndOfTheFrame) {
    HorseLampCity* h = Marquee();
    h->isStartLeftOrRight = false;
    h->Init(kLong, 5);
    EXPECT_FALSE(h->inited) << "laid out first";
    RunFrames(1);
    ASSERT_TRUE(h->inited);
    EXPECT_FLOAT_EQ(h->moveLength, 280);
    EXPECT_EQ(h->change, (Vec2{600, 0}));
    farsail::testing::ExpectNear(Moving(h).AnchorMin(), Vec2{0, 0.5f});
    farsail::testing::ExpectNear(Moving(h).Pivot(), Vec2{0, 0.5f});
    // Just outside the right edge.
    farsail::testing::ExpectNear(Moving(h).AnchoredPosition(), Vec2{kStrip, 5});
}

TEST_F(HorseLampCityTest, BarrageRunsEvenAShortNoticeUntilItHasLeftTheStrip) {
    HorseLampCity* h = Marquee();
    h->isBarrage = true;
    h->Init(kShort, 0);
    RunFrames(1);
    ASSERT_TRUE(h->inited);
    // The first frame only measures and places the notice; movement starts with the following one.
    EXPECT_FLOAT_EQ(Moving(h).AnchoredPosition().x, 0);
    RunFrames(3);
    EXPECT_NEAR(Moving(h).AnchoredPosition().x, -3 * kStep, 1e-3f);
    // 0 down to below -70 takes 8 steps; the frame after that finds the run over.
    RunFrames(5);
    EXPECT_EQ(calls, 0);
    RunFrames(1);
    EXPECT_EQ(calls, 1);
    RunFrames(3);
    EXPECT_EQ(calls, 1) << "once per run";
    EXPECT_FALSE(h->inited);

    // A new notice is a new run, with its own one call at its end.
    h->Init(kShort, 0);
    // One frame to measure, eight steps to pass -70, and one that finds the run over.
    RunFrames(1 + 9);
    EXPECT_EQ(calls, 2);
    RunFrames(5);
    EXPECT_EQ(calls, 2);
}

TEST_F(HorseLampCityTest, ALoopReentersAtTheRightEdgeWithoutAPause) {
    HorseLampCity* h = Marquee();
    h->loop = true;
    h->Init(kLong, 0);
    RunFrames(1);
    float lowest = 0;
    bool reentered = false;
    float before = 0;
    for (int frame = 0; frame < 60; ++frame) {
        before = Moving(h).AnchoredPosition().x;
        RunFrames(1);
        const float x = Moving(h).AnchoredPosition().x;
        lowest = std::min(lowest, x);
        if (x > before) {
            reentered = true;
            // The notice has to be wholly past the left edge, its full 280, before it may jump
            // back.
            EXPECT_LT(before, -280);
            EXPECT_NEAR(x, kStrip - kStep, 1e-3f) << "moved on in the frame it re-entered";
            break;
        }
    }
    EXPECT_TRUE(reentered);
    EXPECT_EQ(calls, 0);
}

// The text overhangs the strip by 280 - 200 = 80, so it stops after roughly eight steps. The two
// bounds on the right end allow a stop up to one step beyond the edge, since the position advances
// in whole steps.
TEST_F(HorseLampCityTest, NoOutMaskStopsWithTheRightEndAtTheStripEdge) {
    HorseLampCity* h = Marquee();
    h->NoOutMask = true;
    h->Init(kLong, 0);
    RunFrames(1);
    RunFrames(60);
    const float x = Moving(h).AnchoredPosition().x;
    const float right = x + 280;
    EXPECT_LE(right, kStrip);
    EXPECT_GT(right, kStrip - kStep);
    EXPECT_EQ(calls, 1);
    RunFrames(2);
    EXPECT_EQ(calls, 1) << "once per run";
    EXPECT_FLOAT_EQ(Moving(h).AnchoredPosition().x, x) << "stopped";
}

TEST_F(HorseLampCityTest, InitWritesTheEmojiTextAndMovesTheContainerWhenSet) {
    RectTransform& strip = Element("mask", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {kStrip, 30});
    RectTransform& box = Element("box", Obj(strip), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 30});
    RectTransform& label = Element("text", Obj(box));
    EmojiText* emoji = Obj(label)->AddComponent<EmojiText>();
    HorseLampCity* h = Obj(strip)->AddComponent<HorseLampCity>();
    h->mask = &strip;
    h->text = &label;
    h->trf = &box;
    h->speed = 600;
    h->Init("hello", 2);
    EXPECT_EQ(emoji->GetText(), "hello");
    EXPECT_EQ(h->moveTrf.Get(), &box);
    RunFrames(1);
    EXPECT_TRUE(h->inited);
    // The length is that of the container, 300, and not of the text inside it, because trf makes
    // the box the moved element.
    EXPECT_FLOAT_EQ(h->moveLength, 300);
    farsail::testing::ExpectNear(box.AnchoredPosition(), Vec2{0, 2});
}

}  // namespace
