/*
 * Drives sliders, an input field and a scroll view through their public calls and checks values,
 * events and rectangles together. Listeners append what they receive to vectors, so the tests can
 * count notifications and see their order. Slider changes take effect within the call, while
 * scroll movement and its events need RunFrames. The last test clones a small tree and checks
 * which references follow the copy.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/UiFixture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

namespace farsail::testing {
namespace {

using engine::Vec2;
using namespace engine::ui;

// ---------------------------------------------------------------- slider

class SliderTest : public UiFixture {
protected:
    // The fill area stretches over the slider, and fill and handle start with both x anchors at 0.
    // The slider shows its value by moving those anchors, so 0.5 puts the fill's right anchor and
    // the handle's anchors at x = 0.5. The recording listener is added here, ahead of those a test
    // adds itself.
    Slider& MakeSlider() {
        RectTransform& area = Element("slider", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 20});
        auto* slider = Obj(area)->AddComponent<Slider>();
        RectTransform& fillArea = Element("fill area", Obj(area), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        slider->fillRect = &Element("fill", Obj(fillArea), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0});
        slider->handleRect = &Element("handle", Obj(fillArea), {0, 0}, {0, 1}, {0.5f, 0.5f}, {10, 0});
        slider->onValueChanged.AddListener([this](float v) { events.push_back(v); });
        return *slider;
    }
    std::vector<float> events;
};

TEST_F(SliderTest, ValueChangeRulesTable) {
    struct Step {
        float set;
        float expectedValue;
        std::vector<float> expectedEvents;
    };
    // The steps run on one slider, so each depends on the value left by the one before. Clamping
    // comes before the comparison: 7 becomes 1, which 1.5 has already set, and so raises no event.
    const Step steps[] = {
        {0.25f, 0.25f, {0.25f}}, {0.25f, 0.25f, {}},  // same value: nothing
        {1.5f, 1.0f, {1.0f}},                         // clamped
        {7.0f, 1.0f, {}},                             // clamps to the value it has: nothing
        {-2.0f, 0.0f, {0.0f}},
    };
    Slider& slider = MakeSlider();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.set);
        events.clear();
        slider.SetValue(s.set);
        EXPECT_FLOAT_EQ(slider.Value(), s.expectedValue);
        EXPECT_EQ(events, s.expectedEvents);
    }
    events.clear();
    // Leaves out the event but still moves the fill and the handle.
    slider.SetValueWithoutNotify(0.5f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(slider.fillRect->AnchorMax(), (Vec2{0.5f, 1}));
    EXPECT_EQ(slider.handleRect->AnchorMin(), (Vec2{0.5f, 0}));
    // With whole numbers 3.4 is rounded to 3, and in the range 0 to 10 that is 0.3 normalized.
    slider.wholeNumbers = true;
    slider.SetMaxValue(10);
    slider.SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider.Value(), 3);
    EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.3f);
}

TEST_F(SliderTest, HandlerSettingTheValueInsideItselfSettles) {
    Slider& slider = MakeSlider();
    int calls = 0;
    slider.onValueChanged.AddListener([&](float v) {
        ++calls;
        // The nested call arrives with exactly 0.5, which is not above the limit, so the recursion
        // ends after one level.
        if (v > 0.5f) {
            slider.SetValue(0.5f);
        }
    });
    slider.SetValue(0.8f);
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
    // The recorder was added first and so sees 0.8 before this listener sets 0.5.
    EXPECT_EQ(events, (std::vector<float>{0.8f, 0.5f}));
    EXPECT_EQ(calls, 2);
    // The outer call must not place the handle at 0.8 once its listeners have run, or the handle
    // would disagree with the value.
    EXPECT_EQ(slider.handleRect->AnchorMin().x, 0.5f);
}

TEST_F(SliderTest, InputFieldLimitAndEndEdit) {
    auto* o = Make("input");
    auto* field = o->AddComponent<InputField>();
    auto* shown = Make("text", o)->AddComponent<Text>();
    field->textComponent = shown;
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    // The limit counts UTF-16 units: each Chinese character is one and the emoji two, so "x" would
    // be the fifth.
    field->SetCharacterLimit(4);
    field->Type("ab");  // not focused: ignored
    EXPECT_EQ(field->GetText(), "");
    field->ActivateInputField();
    // Input that is too long is cut at the limit, not refused as a whole.
    field->Type("船长😀x");  // 2 + 2 units fill the limit
    EXPECT_EQ(field->GetText(), "船长😀");
    EXPECT_EQ(shown->GetText(), "船长😀");
    // Removes the emoji as one character; taking a single unit would leave half a surrogate pair.
    field->Backspace();
    EXPECT_EQ(field->GetText(), "船长");
    field->Submit();
    // Submitting ends the edit, so the second Submit raises nothing until the field is activated
    // again.
    EXPECT_EQ(ends, (std::vector<std::string>{"船长"}));
    field->Submit();
    EXPECT_EQ(ends.size(), 1u);  // already ended
    // Typing a whole string raises one change event, and the ignored "ab" raised none.
    EXPECT_EQ(changes, (std::vector<std::string>{"船长😀", "船长"}));
}

// ---------------------------------------------------------------- scroll view

class ScrollTest : public UiFixture {
protected:
    // The content hangs from the view's top left corner and is 400 high in a view of 100, so its y
    // runs from 0 with the top shown to 300 with the bottom shown.
    void SetUp() override {
        RectTransform& view = Element("view", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
        scroll = Obj(view)->AddComponent<ScrollRect>();
        content = &Element("content", Obj(view), {0, 1}, {0, 1}, {0, 1}, {100, 400});
        scroll->content = content;
        scroll->horizontal = false;
        scroll->onValueChanged.AddListener([this](Vec2 p) { positions.push_back(p); });
    }
    float Y() const { return content->AnchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vec2> positions;
};

TEST_F(ScrollTest, ClampedUnrestrictedAndInertiaMovementPerFrameTable) {
    struct Case {
        const char* name;
        ScrollRect::MovementType type;
        float startY;
        float velocity;
        int frames;
        float expectedY;
    };
    const float dt = kFrameTime;
    // Velocity decays by the factor 0.135 per second, raised to the frame time. The decay comes
    // before the move, so one frame of inertia travels v1 * dt and not 600 * dt.
    const float v1 = 600 * std::pow(0.135f, dt);
    const Case cases[] = {
        {"clamped pulls back at once", ScrollRect::MovementType::Clamped, -30, 0, 1, 0},
        {"clamped bottom edge", ScrollRect::MovementType::Clamped, 330, 0, 1, 300},
        {"clamped stops a fling at the edge", ScrollRect::MovementType::Clamped, 290, 1200, 3, 300},
        {"unrestricted stays out", ScrollRect::MovementType::Unrestricted, -30, 0, 5, -30},
        {"inertia one frame", ScrollRect::MovementType::Elastic, 100, 600, 1, 100 + v1 * dt},
        {"at rest in range", ScrollRect::MovementType::Elastic, 120, 0, 3, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One scroll view serves every row, so type, position and velocity are all set again to
        // keep the last row from affecting this one.
        scroll->movementType = c.type;
        content->SetAnchoredPosition({0, c.startY});
        scroll->SetVelocity({0, c.velocity});
        RunFrames(c.frames);
        EXPECT_NEAR(Y(), c.expectedY, 1e-3f);
    }
}

TEST_F(ScrollTest, ElasticSpringsBackWithoutOvershootAndStops) {
    // The movement type is not set here, so the test relies on elastic being the default.
    content->SetAnchoredPosition({0, -30});
    RunFrames(1);
    float v = 0;
    // The first frame has to equal one SmoothDamp step from -30 towards 0, starting at rest with a
    // smoothing time of 0.1.
    float expected = engine::math::SmoothDamp(-30, 0, v, 0.1f, kFrameTime);
    EXPECT_NEAR(Y(), expected, 1e-4f);
    float last = Y();
    for (int i = 0; i < 120; ++i) {
        RunFrames(1);
        // The position may only rise and may not pass 0, so any overshoot or swing back fails in
        // the frame where it happens.
        EXPECT_GE(Y(), last);
        EXPECT_LE(Y(), 0.0f);
        last = Y();
    }
    EXPECT_NEAR(Y(), 0, 0.05f);
    // An exact comparison: the velocity has to be set to zero in the end, not just become very
    // small.
    EXPECT_EQ(scroll->Velocity(), (Vec2{0, 0}));
    // Past the far edge it springs the other way.
    content->SetAnchoredPosition({0, 340});
    // At 340 the content is 40 past its far limit of 300, so the spring now pulls downwards.
    RunFrames(120);
    EXPECT_NEAR(Y(), 300, 0.05f);
}

TEST_F(ScrollTest, NormalizedPositionAndValueChangedEvents) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    RunFrames(1);
    ASSERT_FALSE(positions.empty());
    // Vertical positions count from the bottom: y = 0 gives 1, y = 150 gives 0.5 and y = 300 gives
    // 0.
    EXPECT_FLOAT_EQ(positions.back().y, 1);  // top shown
    positions.clear();
    RunFrames(2);
    EXPECT_TRUE(positions.empty());  // nothing moved
    scroll->SetVerticalNormalizedPosition(0);
    // The setter moves the content at once, but the event is raised in the next frame.
    EXPECT_FLOAT_EQ(Y(), 300);
    RunFrames(1);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_FLOAT_EQ(positions[0].y, 0);
    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_FLOAT_EQ(Y(), 150);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.5f);

    auto* barObj = Make("bar");
    AddRect(*barObj).SetSizeDelta({20, 100});
    auto* bar = barObj->AddComponent<Scrollbar>();
    bar->direction = ScrollbarDirection::BottomToTop;
    bar->handleRect = &Element("handle", barObj, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    scroll->SetVerticalScrollbar(bar);
    RunFrames(1);
    // The handle's size is the share of the content in view, 100 / 400 = 0.25.
    EXPECT_FLOAT_EQ(bar->Size(), 0.25f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    // Works without running a frame: the bar's value 1 means the top, so the content goes to y =
    // 0.
    bar->SetValue(1);  // the bar drives the view
    EXPECT_FLOAT_EQ(Y(), 0);
}

TEST_F(ScrollTest, SmallContentRestsAtItsStartEdge) {
    content->SetSizeDelta({100, 60});
    content->SetAnchoredPosition({0, 25});
    scroll->movementType = ScrollRect::MovementType::Clamped;
    RunFrames(1);
    EXPECT_FLOAT_EQ(Y(), 0);
    // Content of 60 in a view of 100 has no range to scroll, so the position is a fixed 0 here,
    // although tall content at the same y reports 1.
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0);
}

}  // namespace
}  // namespace farsail::testing

namespace farsail::testing {
namespace {

using engine::Vec2;
using namespace engine::ui;

class CloneTest : public UiFixture {};

TEST_F(CloneTest, ClonedWidgetsPointIntoTheirOwnCopyAndKeepAnchoredPositions) {
    // The two parents differ in size, so a clone that kept its place in the world would get
    // another anchored position under b.
    RectTransform& a = Element("a", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300});
    RectTransform& b = Element("b", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {500, 100});
    RectTransform& item = Element("item", Obj(a), {0, 1}, {0, 1}, {0, 1}, {100, 20}, {5, -7});
    auto* slider = Obj(item)->AddComponent<Slider>();
    RectTransform& fill = Element("fill", Obj(item), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0});
    slider->fillRect = &fill;
    auto* outside = Make("camera")->AddComponent<Camera>();
    auto* canvas = Obj(item)->AddComponent<Canvas>();
    canvas->worldCamera = outside;
    slider->SetValue(0.5f);

    engine::SceneObject* copy = engine.Clone(*Obj(item), &b.GetTransform());
    RectTransform* copyRect = RectTransform::Of(copy);
    ASSERT_NE(copyRect, nullptr);
    ExpectNear(copyRect->AnchoredPosition(), {5, -7});
    auto* copySlider = copy->GetComponent<Slider>();
    ASSERT_NE(copySlider, nullptr);
    // A reference to something inside the cloned tree is redirected to its counterpart in the
    // copy, here the copy's own first child.
    EXPECT_EQ(copySlider->fillRect.Get(), RectTransform::Of(&copy->GetTransform().Child(0)->Owner()));
    EXPECT_NE(copySlider->fillRect.Get(), &fill);
    EXPECT_EQ(copy->GetComponent<Canvas>()->worldCamera.Get(), outside);  // outside the tree: kept
    EXPECT_FLOAT_EQ(copySlider->Value(), 0.5f);
    copySlider->SetValue(1);
    // Had the copy kept the old reference, this change would have moved the original's fill, which
    // must stay at 0.5.
    EXPECT_EQ(copySlider->fillRect->AnchorMax().x, 1);
    EXPECT_EQ(fill.AnchorMax().x, 0.5f);
}

}  // namespace
}  // namespace farsail::testing
