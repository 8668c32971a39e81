/*
 * Checks a segmented fill bar, a follower placed at the edge of the fill and a keyed slider
 * against values worked out by hand. The segmented bar takes running thresholds and a width share
 * for each segment; a value fills the segments it has passed and a proportional part of the one it
 * stands in. GetFill also updates OverIndex, which can keep its earlier value, so the order of
 * calls matters. Animated fills and the follower need frames to be run, while plain fills and
 * falls take effect within the call.
 */
#include "ui/widgets/SliderGrid.h"

#include <gtest/gtest.h>

#include <vector>

#include "scene/SceneMainData.h"
#include "ui/widgets/WidgetFixture.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::ui::Image;
using farsail::engine::ui::PointerEventData;
using farsail::engine::ui::RectTransform;

class BarsTest : public farsail::testing::WidgetFixture {
protected:
    Image* Bar(float width = 200) {
        Image* image = Obj(Element("bar", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {width, 20}))
                           ->AddComponent<Image>();
        image->SetType(Image::Type::Filled);
        image->SetFillMethod(Image::FillMethod::Horizontal);
        return image;
    }
    void TearDown() override {
        // The hook is shared by the whole program and may hold a lambda that refers to a test's
        // local variables, so it must not outlive the test.
        SceneMainData::EmptyClose = nullptr;
        WidgetFixture::TearDown();
    }
};

TEST_F(BarsTest, FillFollowsTheSegmentsAndTheOverIndexRules) {
    SliderGrid grid;
    grid.Init(Bar(), 3, {100, 300, 600}, {0.2f, 0.3f, 0.5f});
    // The thresholds are running totals; the stored sizes are their differences: 100, 300 - 100 =
    // 200 and 600 - 300 = 300.
    EXPECT_EQ(grid.modifyNums, (std::vector<int64_t>{100, 200, 300}));
    struct Case {
        int64_t num;
        float fill;
        int32_t overIndex;
    };
    // In order: a value at the last threshold keeps the index the previous value left.
    for (const Case& c : {Case{50, 0.1f, 0}, Case{100, 0.2f, 1}, Case{200, 0.35f, 1}, Case{600, 1.0f, 1},
                          Case{700, 1.0f, 2}, Case{0, 0.0f, 2}}) {
        // For 200 the first segment is full and the second half full: 0.2 + (200 - 100) / 200 x
        // 0.3 = 0.35. A value equal to an inner threshold already counts for the next segment,
        // hence index 1 at 100. A value of 0 leaves the index alone too, so it is still 2 after
        // 700.
        EXPECT_NEAR(grid.GetFill(c.num), c.fill, 1e-6f) << c.num;
        EXPECT_EQ(grid.OverIndex, c.overIndex) << c.num;
    }
    grid.ShowSlider(200);
    EXPECT_NEAR(grid.SliderFg->FillAmount(), 0.35f, 1e-6f);
}

TEST_F(BarsTest, ASegmentOfNoPointsIsPassedOver) {
    SliderGrid grid;
    grid.Init(Bar(), 3, {100, 100, 300}, {0.2f, 0.3f, 0.5f});
    // The middle segment spans 100 to 100 and counts as full, with no division by its size of 0.
    // The rest is 50 of 200 points in the last segment: 0.2 + 0.3 + 0.25 x 0.5 = 0.625.
    EXPECT_NEAR(grid.GetFill(150), 0.5f + 0.25f * 0.5f, 1e-6f);
    EXPECT_EQ(grid.OverIndex, 2);
    EXPECT_NEAR(grid.GetFill(100), 0.5f + 0.0f, 1e-6f)
        << "at the doubled threshold: the next segment's start";
}

TEST_F(BarsTest, InitRefusesOneAsLengthAndListsOfDifferentLengths) {
    Image* bar = Bar();
    SliderGrid one;
    one.Init(bar, 1, {100}, {1.0f});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "num can not 1"));
    // The refusal comes before anything is stored, so the grid stays as it was constructed.
    EXPECT_EQ(one.SliderFg.Get(), nullptr);
    EXPECT_TRUE(one.modifyNums.empty());
    EXPECT_TRUE(one.widths.empty());

    SliderGrid uneven;
    uneven.Init(bar, 3, {100, 300, 600}, {0.5f, 0.5f});
    // The log still holds the error of the first refusal, so this one adds exactly one more.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(uneven.SliderFg.Get(), nullptr);
    EXPECT_FLOAT_EQ(uneven.GetFill(400), 0.0f) << "nothing set up, nothing read";
}

TEST_F(BarsTest, AnimatedRiseTakesTwentyFiveFramesAndAFallIsSetAtOnce) {
    Image* bar = Bar();
    SliderGrid grid;
    grid.Init(bar, 3, {100, 300, 600}, {0.2f, 0.3f, 0.5f});
    // The start is chosen for round steps: the target is 0.5 + 120 / 300 x 0.5 = 0.7, and a rise
    // of 0.5 over 25 frames is 0.02 a frame.
    bar->SetFillAmount(0.2f);
    std::vector<float> seen;
    int done = 0;
    grid.ShowSlider(
        420, [&] { ++done; }, true, [&](float f) { seen.push_back(f); });
    ASSERT_EQ(seen.size(), 1u) << "the first step runs at once";
    EXPECT_NEAR(seen[0], 0.22f, 1e-5f);
    RunFrames(40);
    EXPECT_EQ(done, 1);
    ASSERT_GE(seen.size(), 26u);
    ASSERT_LE(seen.size(), 28u);
    // The last difference is left out, because the closing report lands on the exact target and
    // may be a shorter step than 0.02.
    for (size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_NEAR(seen[i] - seen[i - 1], 0.02f, 1e-4f) << i;
    }
    EXPECT_FLOAT_EQ(seen.back(), grid.GetFill(420));
    EXPECT_FLOAT_EQ(bar->FillAmount(), grid.GetFill(420));

    seen.clear();
    done = 0;
    grid.ShowSlider(
        100, [&] { ++done; }, true, [&](float f) { seen.push_back(f); });
    EXPECT_EQ(done, 1) << "a fall ends on the first step";
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0.2f);
    // No frame is run here: both reports and the finish callback come from within the ShowSlider
    // call.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen.back(), 0.2f);
}

TEST_F(BarsTest, FollowerSitsAtTheFillEdge) {
    Image* bar = Bar(300);
    bar->SetFillAmount(0.5f);
    SceneObject* knob = Obj(Element("knob", bar->Owner()));
    knob->AddComponent<SliderFollow>();
    RunFrames(1);
    // The follower is placed when a frame runs, at width times fill: 300 x 0.5 = 150, and later
    // 300 x 0.25 = 75.
    farsail::testing::ExpectNear(RectTransform::Of(knob)->AnchoredPosition(), {150, 0});
    bar->SetFillAmount(0.25f);
    RunFrames(1);
    farsail::testing::ExpectNear(RectTransform::Of(knob)->AnchoredPosition(), {75, 0});
}

TEST_F(BarsTest, KeyedSliderFillsOnlyForItsIndexAndTellsTheWorldAboutDrags) {
    NewSlider* slider = Obj(Element("slider", canvas))->AddComponent<NewSlider>();
    slider->keyIndex = 2;
    // Index 3 does not match key 2, so the value is ignored. The form without an index, used
    // further down, sets the value whatever the key is.
    slider->SetFill(0.5f, 3);
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    slider->SetFill(0.5f, 2);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    slider->SetFill(0.75f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);

    PointerEventData e;
    slider->OnBeginDrag(e);  // no hook set: nothing to call
    std::vector<SceneObject*> touched;
    SceneMainData::EmptyClose = [&](Ref<SceneObject> o) { touched.push_back(o.Get()); };
    slider->OnBeginDrag(e);
    slider->OnEndDrag(e);
    // Begin and end each report the slider's own object once; the earlier drag without a hook left
    // no entry.
    ASSERT_EQ(touched.size(), 2u);
    EXPECT_EQ(touched[0], slider->Owner());
    EXPECT_EQ(touched[1], slider->Owner());
}

}  // namespace
