/*
 * Drives three count pickers, each tying a slider, an add and a cut button and text labels
 * together. Make builds the slider and the children and adds the picker last; a test then calls
 * InitNum or InitRange and changes the count through the slider, the buttons or ReSetNum. The
 * slider holds a fraction from 0 to 1 that the picker turns into a count or an amount, and changes
 * are read back from the labels, the counters and the callbacks. A picker with nothing to choose
 * is frozen: its button listener is gone. SliderNum and MergeSliderNum show translated labels,
 * SliderScreenNum the raw key.
 */
#include "ui/widgets/SliderNum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FakeTranslations.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "ui/EventTriggerListener.h"
#include "ui/widgets/WidgetFixture.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::SceneObject;
using farsail::engine::ui::Slider;
using farsail::engine::ui::Text;
using farsail::testing::FakeTranslations;

// The pointers refer to the picker built by the latest Make. Earlier pickers are not destroyed by
// a new Make, but the helpers no longer reach them.
class PickerTest : public farsail::testing::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        auto& d = translations.Build(&TableMgr::gameMscs);
        d["数量："] = "Qty:";
        // The trailing spaces are part of the keys, one here and two in the next, and have to
        // match the strings the picker looks up.
        d["合成消耗 "] = "Cost ";
        d["合成数量  "] = "Merges ";
    }
    void TearDown() override {
        // The table manager is one shared instance, so the fake rows are cleared before another
        // test can see them.
        TableMgr::Instance().clear();
        WidgetFixture::TearDown();
    }

    // The picker's object: the slider, "text", "add", "cut" and "mergeText".
    template <class T>
    T* Make() {
        SceneObject* o = Obj(Element("picker", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 20}));
        slider = o->AddComponent<Slider>();
        text = Obj(Element("text", o))->AddComponent<Text>();
        // This is the base fixture's Make with a name and a parent. The template of the same name
        // would hide it without the using declaration below.
        add = Make("add", o);
        cut = Make("cut", o);
        merge = Obj(Element("mergeText", o))->AddComponent<Text>();
        // The picker goes on last, when the slider and all the named children are already in
        // place.
        return o->AddComponent<T>();
    }
    using EngineFixture::Make;

    // Clicks the button through its listener; false when the listener is gone.
    static bool Press(SceneObject* button) {
        auto* l = button->GetComponent<EventTriggerListener>();
        if (l == nullptr || !l->onClick) {
            return false;
        }
        // The listener is called directly, so no pointer event or hit test is involved.
        l->onClick(button);
        return true;
    }
    // Only the add button is looked at; its listener stands for the state of the whole picker.
    bool Live() const { return add->GetComponent<EventTriggerListener>() != nullptr; }

    FakeTranslations translations{Language::English};
    Slider* slider = nullptr;
    Text* text = nullptr;
    Text* merge = nullptr;
    SceneObject* add = nullptr;
    SceneObject* cut = nullptr;
};

TEST_F(PickerTest, CountSetupLiveOrFrozen) {
    struct Case {
        // A maxNum of -1 means no cap. firstNum counts steps, not units: 2 with a step of 3 starts
        // at 6, and 6 of 10 puts the slider at 0.6. A picker is live only when the count on hand
        // is greater than one step.
        int64_t maxNum, haveNum, firstNum;
        int32_t step;
        const char* text;
        float slider;
        int32_t useNum;
        bool live;
        // Compared for live rows only; the 0 in frozen rows is a filler. It is the largest whole
        // number of steps that fits: 10 on hand with a step of 3 gives 9.
        int32_t canMax;
    };
    const Case cases[] = {
        {-1, 10, 1, 1, "Qty:1/10", 0.1f, 1, true, 10},  {-1, 10, 2, 3, "Qty:6/10", 0.6f, 6, true, 9},
        {20, 50, 1, 1, "Qty:1/20", 0.05f, 1, true, 20},  // capped
        {-1, 3, 1, 5, "Qty:3/5", 1, 3, false, 0},        // below the step: frozen
        {-1, 5, 1, 5, "Qty:5/5", 1, 5, false, 0},        // equal to the step
        {-1, 0, 1, 1, "Qty:0/0", 0, 0, false, 0},        // nothing on hand
        {-1, -2, 1, 1, "Qty:-2/1", 1, -2, false, 0},     // below 0: frozen like a small count
    };
    for (const Case& c : cases) {
        // A new picker for each case, so listeners and counts of the case before cannot influence
        // it.
        SliderNum* p = Make<SliderNum>();
        p->InitNum(7, c.maxNum, c.haveNum, c.firstNum, c.step, 0);
        EXPECT_EQ(text->GetText(), c.text) << c.text;
        EXPECT_FLOAT_EQ(slider->Value(), c.slider) << c.text;
        EXPECT_EQ(p->UseNum(), c.useNum) << c.text;
        EXPECT_EQ(Live(), c.live) << c.text;
        EXPECT_EQ(slider->interactable, c.live) << c.text;
        // The count picker has no use for the merge label and hides it.
        EXPECT_FALSE(merge->Owner()->ActiveSelf());
        EXPECT_EQ(p->_itemId, 7);
        if (c.live) {
            EXPECT_EQ(p->CanMaxNum, c.canMax) << c.text;
        } else {
            EXPECT_EQ(p->curNumText(), c.useNum) << c.text;
        }
    }
}

TEST_F(PickerTest, DraggingRoundsHalfToEvenAndReportsEachChange) {
    SliderNum* p = Make<SliderNum>();
    std::vector<int32_t> changed, shown, now;
    p->InitNum([&](int32_t n) { changed.push_back(n); }, -1, 10, 1, 1, 0);
    p->curNum = [&](int32_t n) { shown.push_back(n); };
    p->NowNum = [&](int32_t n) { now.push_back(n); };
    // Set-up may already have called the change callback, so its entries are dropped. The other
    // two hooks are assigned after set-up and start with empty lists.
    changed.clear();
    struct Drag {
        float value;
        int32_t useNum;
        const char* text;
    };
    for (const Drag& d :
         {Drag{0.25f, 2, "Qty:2/10"}, Drag{0.35f, 4, "Qty:4/10"}, Drag{0.96f, 10, "Qty:10/10"}}) {
        // With 10 on hand, 0.25 gives 2.5 and goes down to 2, while 0.35 gives 3.5 and goes up to
        // 4: halves go to the even neighbour. 0.96 gives 9.6, which rounds to 10 as usual.
        slider->SetValue(d.value);
        EXPECT_EQ(p->UseNum(), d.useNum) << d.value;
        EXPECT_EQ(text->GetText(), d.text) << d.value;
    }
    EXPECT_EQ(now, (std::vector<int32_t>{2, 4, 10}));
    EXPECT_EQ(shown, (std::vector<int32_t>{2, 4, 10}));
    EXPECT_EQ(changed, (std::vector<int32_t>{2, 4, 10}));

    // A drag to 0 shows the count again and moves the slider back.
    slider->SetValue(0.02f);
    // 0.02 x 10 = 0.2 rounds to 0, which this picker does not accept from a drag, so the 10 of the
    // last drag stays and the slider returns to 10 / 10.
    EXPECT_EQ(p->UseNum(), 10);
    EXPECT_FLOAT_EQ(slider->Value(), 1);

    // Locked: no change callbacks, NowNum still runs.
    p->Lock();
    slider->SetValue(0.5f);
    EXPECT_EQ(p->UseNum(), 5);
    // The lock silences the callbacks but not the count, which did move to 5. The lists still hold
    // three entries, so the refused drag to 0 was not reported either.
    EXPECT_EQ(changed.size(), 3u);
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(now.back(), 5);
    p->Unlock();
    slider->SetValue(0.6f);
    EXPECT_EQ(changed.back(), 6);
}

TEST_F(PickerTest, AddAndCutButtons) {
    struct Case {
        int64_t haveNum, firstNum;
        // With 0 the cut button stops at 1; with 1 it may go down to 0.
        int32_t special;
        const char* button;
        int presses;
        int32_t useNum;
        const char* text;
    };
    const Case cases[] = {
        {10, 1, 0, "add", 1, 2, "Qty:2/10"},
        {3, 3, 0, "add", 1, 3, "Qty:3/3"},  // at the top: the count and the text stay
        {10, 3, 0, "cut", 1, 2, "Qty:2/10"},
        {10, 1, 0, "cut", 2, 1, "Qty:1/10"},  // stays 1
        {10, 1, 1, "cut", 1, 0, "Qty:0/10"},  // the special flag reaches 0
        {10, 1, 1, "cut", 2, 0, "Qty:0/10"},  // and stays there
    };
    for (const Case& c : cases) {
        SliderNum* p = Make<SliderNum>();
        p->InitNum(1, -1, c.haveNum, c.firstNum, 1, c.special);
        SceneObject* button = std::string(c.button) == "add" ? add : cut;
        // Cleared for each case, or a click line from an earlier case would satisfy the check at
        // the end.
        log.Clear();
        for (int i = 0; i < c.presses; ++i) {
            // Pressing needs a live picker, so every row has more on hand than its step of 1.
            ASSERT_TRUE(Press(button));
        }
        EXPECT_EQ(p->UseNum(), c.useNum) << c.button << " " << c.haveNum << "/" << c.firstNum;
        EXPECT_EQ(text->GetText(), c.text) << c.button << " " << c.haveNum << "/" << c.firstNum;
        EXPECT_TRUE(log.Contains(LogLevel::Info, std::string("click") + c.button));
    }
}

TEST_F(PickerTest, NewCountOnHand) {
    struct Case {
        int64_t maxNum;
        int32_t step;
        int64_t haveNum;
        const char* text;
        float slider;
        int32_t useNum;
        bool live;
    };
    const Case cases[] = {
        {-1, 1, 0, "Qty:0/0", 0, 0, false},          {-1, 1, 1, "Qty:1/1", 1, 1, false},
        {-1, 1, 15, "Qty:1/15", 1.0f / 15, 1, true}, {-1, 5, 4, "Qty:4/4", 1, 1, false},
        {20, 1, 30, "Qty:1/20", 0.05f, 1, true},
    };
    for (const Case& c : cases) {
        SliderNum* p = Make<SliderNum>();
        p->InitNum(1, c.maxNum, 40, 1, c.step, 0);
        // Proves that the picker starts live, so a listener missing later was removed by the
        // reset.
        ASSERT_TRUE(Live());
        // A reset starts the choice again at one step, applies the cap once more (30 on hand with
        // a cap of 20 reads 1/20) and freezes the picker when the new count is no more than a
        // step, as with 4 on hand and a step of 5.
        p->ReSetNum(c.haveNum, 99);
        EXPECT_EQ(text->GetText(), c.text) << c.text;
        EXPECT_FLOAT_EQ(slider->Value(), c.slider) << c.text;
        EXPECT_EQ(p->UseNum(), c.useNum) << c.text;
        EXPECT_EQ(Live(), c.live) << c.text;
        // The reset switches the slider component itself off, so Enabled is read here and not
        // interactable as after a set-up.
        EXPECT_EQ(slider->Enabled(), c.live) << c.text;
    }
    // A frozen picker is not revived by a later reset.
    SliderNum* p = Make<SliderNum>();
    p->InitNum(1, -1, 10, 1, 1, 0);
    p->ReSetNum(0, 0);
    // The label follows the new count of 12, but the listener and the slider stay off.
    p->ReSetNum(12, 0);
    EXPECT_EQ(text->GetText(), "Qty:1/12");
    EXPECT_FALSE(Live());
    EXPECT_FALSE(slider->Enabled());
}

TEST_F(PickerTest, EachSetUpReplacesItsSliderListener) {
    // Count mode set up twice: one slider move recomputes the count once.
    SliderNum* p = Make<SliderNum>();
    std::vector<int32_t> changed;
    std::vector<int32_t> now;
    p->InitNum([&](int32_t n) { changed.push_back(n); }, -1, 10, 1, 1, 0);
    p->InitNum([&](int32_t n) { changed.push_back(n); }, -1, 20, 1, 1, 0);
    p->NowNum = [&](int32_t n) { now.push_back(n); };
    changed.clear();
    slider->SetValue(0.5f);
    // 0.5 x 20 = 10, once. A listener left from the first set-up would add a second entry.
    EXPECT_EQ(now, std::vector<int32_t>{10});
    EXPECT_EQ(changed, std::vector<int32_t>{10});
    EXPECT_EQ(slider->onValueChanged.ListenerCount(), 1);

    // Range mode after count mode: the count listener goes, the range callback runs once.
    std::vector<float> got;
    p->InitRange(0, 4, 1, 1, [&](float x) { got.push_back(x); });
    p->InitRange(0, 4, 1, 1, [&](float x) { got.push_back(x); });
    // Set-up moves the slider and thereby hands on a value of its own, so the list is emptied
    // before the drag that counts. That drag gives 0.5 x 4 = 2.
    got.clear();
    now.clear();
    slider->SetValue(0.5f);
    EXPECT_EQ(got, std::vector<float>{2});
    EXPECT_TRUE(now.empty()) << "the count listener of the earlier set-up is gone";
    EXPECT_EQ(slider->onValueChanged.ListenerCount(), 1);

    // A frozen count setup after it: no listener is left to hand the value on.
    p->InitNum(1, -1, 1, 1, 1, 0);
    got.clear();
    slider->SetValue(0.2f);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(slider->onValueChanged.ListenerCount(), 0);

    // The merge picker likewise.
    MergeSliderNum* m = Make<MergeSliderNum>();
    // The argument order differs from SliderNum: here the step, 10 pieces a merge, comes before
    // the 35 pieces on hand. Swapping the two still compiles.
    m->InitNum(3, -1, 10, 35, 1);
    m->InitNum(3, -1, 10, 35, 1);
    EXPECT_EQ(slider->onValueChanged.ListenerCount(), 1);
    slider->SetValue(0.9f);
    EXPECT_EQ(m->UseNum, 3);
    m->InitNum(3, -1, 10, 15, 1);  // one merge only: frozen
    EXPECT_EQ(slider->onValueChanged.ListenerCount(), 0);
}

TEST_F(PickerTest, RangeModes) {
    // SliderNum: absolute values, each slider change logged and handed on.
    SliderNum* p = Make<SliderNum>();
    std::vector<float> got;
    // The arguments are smallest, largest, first value and step. The slider shows the first value
    // over the largest, 1 / 2 = 0.5, and not its place between the two ends.
    p->InitRange(0.5f, 2, 1, 0.25f, [&](float x) { got.push_back(x); });
    EXPECT_EQ(text->GetText(), "1");
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    // Four presses go from 1 to 2 in steps of 0.25; the fifth is at the top and must hand on
    // nothing.
    for (int i = 0; i < 5; ++i) {
        Press(add);
    }
    // The set-up's own move of the slider is handed on too.
    EXPECT_EQ(got, (std::vector<float>{1, 1.25f, 1.5f, 1.75f, 2}));
    EXPECT_EQ(text->GetText(), "2");
    // Slider changes are logged at error level in this mode, so such an entry is expected and no
    // sign of failure.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "1.75"));
    // Six presses go from 2 down to 0.5; the other two must stay there.
    for (int i = 0; i < 8; ++i) {
        Press(cut);
    }
    EXPECT_FLOAT_EQ(p->UseNumFloat, 0.5f);
    EXPECT_EQ(text->GetText(), "0.5");

    // SliderScreenNum: offsets from the smallest value, the label untranslated.
    SliderScreenNum* s = Make<SliderScreenNum>();
    got.clear();
    s->InitRange(10, 50, 20, 5, [&](float x) { got.push_back(x); });
    // The picker works with the distance from the smallest value: 50 - 10 = 40 in all, starting at
    // 20 - 10 = 10, so the slider is at 10 / 40 = 0.25. The callback gets this offset, while the
    // label adds the 10 back.
    EXPECT_FLOAT_EQ(s->HaveNum, 40);
    EXPECT_EQ(text->GetText(), "数量：20");
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    Press(add);
    EXPECT_EQ(got, (std::vector<float>{10, 15}));
    EXPECT_EQ(text->GetText(), "数量：25");
    EXPECT_EQ(s->UseNum(), 15);
    // Three presses take the offset from 15 to 0, and the fourth checks that it does not go
    // negative. The label then shows the smallest value, 10.
    for (int i = 0; i < 4; ++i) {
        Press(cut);
    }
    EXPECT_FLOAT_EQ(s->UseNumFloat, 0);
    EXPECT_EQ(text->GetText(), "数量：10");
    EXPECT_EQ(got.back(), 0);
    slider->SetValue(1);
    EXPECT_EQ(got.back(), 40);
}

TEST_F(PickerTest, ScreenPickerCountRules) {
    SliderScreenNum* s = Make<SliderScreenNum>();
    // The cap of 8 is below the 10 on hand, so 8 is the full length of the slider for all the
    // fractions that follow.
    s->InitNum(1, 8, 10, 4, 1, 0);
    EXPECT_EQ(text->GetText(), "数量：4/8");
    // Cut below the cap: the slider goes to the new count over the count on hand.
    Press(cut);
    EXPECT_EQ(s->UseNum(), 3);
    EXPECT_FLOAT_EQ(slider->Value(), 3.0f / 8);
    EXPECT_EQ(text->GetText(), "数量：3/8");
    // At the cap: the cap and the slider's end.
    slider->SetValue(1);
    Press(cut);
    EXPECT_EQ(s->UseNum(), 8);
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    // A rounded count of 0 is applied.
    slider->SetValue(0.05f);
    // 0.05 x 8 = 0.4 rounds to 0. Unlike SliderNum, this picker keeps the 0 and does not move back
    // to the earlier count.
    EXPECT_EQ(s->UseNum(), 0);
    EXPECT_EQ(text->GetText(), "数量：0/8");
    // At or below the smallest value (0 after a count setup): that value and the slider's start.
    Press(cut);
    EXPECT_EQ(s->UseNum(), 0);
    EXPECT_FLOAT_EQ(slider->Value(), 0);
}

TEST_F(PickerTest, AStepOfZeroIsRefused) {
    SliderNum* p = Make<SliderNum>();
    text->SetText("before");
    // Counts are worked out in whole steps, which a step of 0 cannot give. The refusal comes
    // before the label is touched, so the marker text must survive.
    p->InitNum(1, -1, 10, 1, 0, 0);
    EXPECT_EQ(text->GetText(), "before");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a step of 0"));
    MergeSliderNum* m = Make<MergeSliderNum>();
    // Make has pointed text at the new picker's label, so the marker has to be set again.
    text->SetText("before");
    m->InitNum(1, -1, -3, 10, 1);
    EXPECT_EQ(text->GetText(), "before");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a step of -3"));
}

TEST_F(PickerTest, MergePickerSetup) {
    struct Case {
        int64_t maxMerge, haveNum, firstNum;
        int32_t step;
        // Whole merges only: 35 pieces at 10 each give 3. A cap of 2 wins over the 10 merges that
        // 100 pieces allow.
        float haveMerge;
        // The pieces used by the chosen merges over the pieces for one: two merges read 20/10.
        // With too few for a single merge the pieces on hand are shown, and the slider stands at 7
        // / 10.
        const char* pieces;
        const char* merges;
        float slider;
        bool live;
    };
    const Case cases[] = {
        {-1, 35, 1, 10, 3, "Cost 10/10", "Merges 1", 1.0f / 3, true},
        {-1, 35, 2, 10, 3, "Cost 20/10", "Merges 2", 2.0f / 3, true},  // starts at two merges
        {-1, 35, 9, 10, 3, "Cost 30/10", "Merges 3", 1, true},         // at most what the pieces allow
        {2, 100, 1, 10, 2, "Cost 10/10", "Merges 1", 0.5f, true},
        {-1, 15, 1, 10, 1, "Cost 10/10", "Merges 1", 1, false},
        {-1, 7, 1, 10, 0, "Cost 7/10", "Merges 0", 0.7f, false},
    };
    for (const Case& c : cases) {
        MergeSliderNum* m = Make<MergeSliderNum>();
        // Hidden first, so that the last check shows the set-up switching the label on.
        merge->Owner()->SetActive(false);
        m->InitNum(3, c.maxMerge, c.step, c.haveNum, c.firstNum);
        EXPECT_FLOAT_EQ(m->HaveMergeNum, c.haveMerge) << c.pieces;
        EXPECT_EQ(text->GetText(), c.pieces) << c.haveNum << "/" << c.firstNum;
        EXPECT_EQ(merge->GetText(), c.merges) << c.haveNum << "/" << c.firstNum;
        EXPECT_FLOAT_EQ(slider->Value(), c.slider) << c.haveNum << "/" << c.firstNum;
        EXPECT_EQ(Live(), c.live) << c.pieces;
        EXPECT_EQ(slider->Enabled(), c.live) << c.pieces;
        EXPECT_TRUE(merge->Owner()->ActiveSelf());
    }
}

TEST_F(PickerTest, MergePickerDragButtonsAndReset) {
    MergeSliderNum* m = Make<MergeSliderNum>();
    m->InitNum(3, -1, 10, 35, 1);
    slider->SetValue(0.9f);
    EXPECT_EQ(m->UseNum, 3);
    // The drag gives 0.9 x 3 = 2.7, rounded to 3, and the slider is then moved from 0.9 to the
    // exact place of that count, 3 / 3.
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    EXPECT_EQ(text->GetText(), "Cost 30/10");
    EXPECT_EQ(merge->GetText(), "Merges 3");
    Press(add);
    EXPECT_EQ(m->UseNum, 3) << "add at the top keeps the count";
    Press(cut);
    Press(cut);
    EXPECT_EQ(m->UseNum, 1);
    EXPECT_EQ(merge->GetText(), "Merges 1");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "2"));
    Press(cut);
    EXPECT_EQ(m->UseNum, 1) << "cut at 1 keeps 1";
    Press(add);
    EXPECT_EQ(m->UseNum, 2);
    // The pieces follow the merges on a button press too: 2 x 10 = 20.
    EXPECT_EQ(text->GetText(), "Cost 20/10");

    struct Reset {
        int64_t cutNum, haveNum;
        float haveMerge;
        int32_t useNum;
        const char* pieces;
        const char* merges;
        bool live;
    };
    // The rows run in order on one picker, each starting from the merges the row before left: 3 -
    // 1 = 2, then replaced by 5, then 5 - 4 = 1 and 1 - 1 = 0. The choice goes back to one merge
    // each time, or to 0 when none is left, and a single merge already freezes the picker.
    const Reset resets[] = {
        {1, 0, 2, 1, "Cost 10/10", "Merges 1", true},
        {0, 5, 5, 1, "Cost 10/10", "Merges 1", true},
        {4, 0, 1, 1, "Cost 10/10", "Merges 1", false},
        {1, 0, 0, 0, "Cost 0/0", "Merges 0", false},
    };
    for (const Reset& r : resets) {
        m->ReSetNum(r.cutNum, r.haveNum);
        EXPECT_FLOAT_EQ(m->HaveMergeNum, r.haveMerge) << r.cutNum << "/" << r.haveNum;
        EXPECT_EQ(m->UseNum, r.useNum) << r.cutNum << "/" << r.haveNum;
        EXPECT_EQ(text->GetText(), r.pieces) << r.cutNum << "/" << r.haveNum;
        EXPECT_EQ(merge->GetText(), r.merges) << r.cutNum << "/" << r.haveNum;
        EXPECT_EQ(Live(), r.live) << r.cutNum << "/" << r.haveNum;
    }
    // A new picker is needed, because the resets above have frozen the first one.
    MergeSliderNum* again = Make<MergeSliderNum>();
    again->InitNum(3, -1, 10, 35, 1);
    again->ReSetNum(1, 0);
    // One merge of the 3 - 1 = 2 left is half of the slider, so both the step size and the
    // position are 0.5.
    EXPECT_FLOAT_EQ(again->change, 0.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_EQ(again->UseNum, 1);
}

}  // namespace
