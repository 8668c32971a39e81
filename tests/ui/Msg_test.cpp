/*
 * Checks the toast queue and the two ways its lines are animated. Texts are translated and put in
 * a static queue; the Msg component on a canvas then takes them out one at a time and shows each
 * on a line from the holder for its kind. The fixture builds such a canvas by hand, and the tests
 * advance the engine by exact frame counts. Queue, flags and current instance are static, so each
 * test starts by clearing them. The last test drives the fading lines of MsgOne on its own holder.
 */
#include "ui/Msg.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "common/FakeTranslations.h"
#include "common/Toasts.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/MsgOne.h"
#include "ui/widgets/NewImage.h"
#include "util/GameTools.h"
#include "util/StringTool.h"

using farsail::testing::FakeTranslations;

namespace {

TEST(Msg, ShowTranslatesAndQueuesEachWaitingTextOnce) {
    FakeTranslations english(Language::English);
    english.Build(&TableMgr::gameMscs)["背包已满"] = "Bag full";
    english.Build(&TableMgr::gameMscs)["{0}级解锁"] = "Unlocks at {0}";
    english.Build(&TableMgr::gameMscs)["{0}和{1}"] = "{0} and {1}";
    Msg::Clear();
    Msg::Show("背包已满");
    Msg::Show1("{0}级解锁", "5");
    Msg::Show("背包已满");  // the same text is already waiting
    Msg::Show2("{0}和{1}", "a", "b");
    // Has no entry in the table and must come out unchanged.
    Msg::Show("没有翻译");
    EXPECT_EQ(farsail::testing::WaitingToasts(),
              (std::vector<std::string>{"Bag full", "Unlocks at 5", "a and b", "没有翻译"}));
    Msg::Clear();
    Msg::Show("背包已满");
    EXPECT_EQ(farsail::testing::WaitingToasts(), (std::vector<std::string>{"Bag full"}))
        << "shown again once the queue is empty";
    Msg::Clear();
    // Drops the rows added above so that they do not reach later tests.
    TableMgr::Instance().clear();
}

}  // namespace

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::ui::CanvasGroup;
using farsail::engine::ui::Text;

// A toast canvas: six holders, the text (0), item (1) and power (5) holders each with
// a line template carrying the parts the animations fill.
class MsgQueueTest : public farsail::testing::EngineFixture {
protected:
    SceneObject* canvas = nullptr;

    void SetUp() override {
        Msg::Clear();
        GameTools::isInLoginLoading = false;
        // Msg reads this flag when it starts, so it must be off before the canvas is built, or a
        // mount toast would enter every test.
        SceneMainData::ShowMountsOverdue = false;
        canvas = BuildCanvas("TipShow");
        // Lets Msg start before a test queues anything; starting later would throw the queued
        // toasts away.
        RunFrames(1);
    }
    // A toast canvas with its Msg, started at the next frame.
    SceneObject* BuildCanvas(const char* name) {
        SceneObject* canvas = Make(name);
        // The holders are addressed by their position, so all six must exist in this order even
        // though three stay empty.
        for (int i = 0; i < 6; ++i) {
            SceneObject* holder = Make(std::to_string(i), canvas);
            if (i == 0 || i == 1) {
                SceneObject* line = Make("line", holder);
                SceneObject* text = Make("text", line);
                text->AddComponent<Text>();
                Make("icon", text)->AddComponent<farsail::engine::ui::Image>();
                // The templates stay inactive, so Shown does not count them.
                line->SetActive(false);
            }
            if (i == 5) {
                SceneObject* line = Make("0", holder);
                line->AddComponent<NewImage>();
                for (const char* part : {"qianghua", "image"}) {
                    Make(part, line);
                }
                SceneObject* font = Make("font", line);
                for (const char* part : {"text", "add", "reduce", "title", "icon"}) {
                    Make(part, font)->AddComponent<Text>();
                }
                line->SetActive(false);
            }
        }
        // Added last, when the holders and templates it works on are already there.
        canvas->AddComponent<Msg>();
        return canvas;
    }
    void TearDown() override {
        Msg::Clear();
        GameTools::isInLoginLoading = false;
    }

    static SceneObject* Find(SceneObject* o, const char* path) {
        Transform* t = o->GetTransform().Find(path);
        return t != nullptr ? &t->Owner() : nullptr;
    }
    // The lines of a holder that are shown, in sibling order.
    std::vector<SceneObject*> Shown(int holder, SceneObject* on = nullptr) const {
        std::vector<SceneObject*> out;
        Transform* h = (on != nullptr ? on : canvas)->GetTransform().Child(holder);
        for (int i = 0; i < h->ChildCount(); ++i) {
            if (h->Child(i)->Owner().ActiveSelf()) {
                out.push_back(&h->Child(i)->Owner());
            }
        }
        return out;
    }
    // The path must lead to an object with a Text; use Find where a part may be absent.
    static std::string TextOf(SceneObject* line, const char* path) {
        return Find(line, path)->GetComponent<Text>()->GetText();
    }
    // The fixture puts no CanvasGroup on its templates, so this is for lines that have already
    // been taken for showing.
    static float AlphaOf(SceneObject* line) { return line->GetComponent<CanvasGroup>()->alpha; }
};

TEST_F(MsgQueueTest, OneTextWaitsOnceAndShowsAgainAfterItStarted) {
    Msg::Show("背包已满");
    Msg::Show("背包已满");
    Msg::Show("背包已满");
    ASSERT_EQ(Msg::allNeedShows.size(), 1u);
    RunFrames(1);
    ASSERT_EQ(Shown(0).size(), 1u);
    EXPECT_EQ(TextOf(Shown(0)[0], "text"), "背包已满");
    // Only waiting texts count as duplicates. The first one left the queue when its line started,
    // so the same text is accepted again.
    Msg::Show("背包已满");
    EXPECT_EQ(Msg::allNeedShows.size(), 1u) << "queued again once it has started";
    // Thirty frames is the gap between two starts, just enough for the second line to join the
    // first, which is still visible.
    RunFrames(30);
    EXPECT_EQ(Shown(0).size(), 2u);
}

TEST_F(MsgQueueTest, ItemToastsOfOneItemBothShowWithTheirIcon) {
    auto award = std::make_shared<AwardData>(300001, 20000, 0.0f, false);
    // Unlike texts, equal item toasts are not merged: two awards of the same item are two events
    // to show.
    Msg::ShowItem(award, "prop/300001");
    Msg::ShowItem(award, "prop/300001");
    ASSERT_EQ(Msg::allNeedShows.size(), 2u);
    EXPECT_FALSE(Msg::allNeedShows[0].isText);
    EXPECT_EQ(Msg::allNeedShows[0].msc, StringTool::ChangeNum(int64_t{20000}));
    // The first starts on frame 1 and the second on frame 31, so 31 is the smallest count that
    // shows both.
    RunFrames(31);
    EXPECT_EQ(Shown(1).size(), 2u);
    EXPECT_TRUE(Shown(0).empty());
}

TEST_F(MsgQueueTest, ABurstStartsOnTheNextFrameAndThenEveryThirtyFrames) {
    for (int i = 0; i < 10; ++i) {
        Msg::Show("toast " + std::to_string(i));
    }
    std::vector<int> startedAt;
    size_t shown = 0;
    // The tenth toast starts on frame 1 + 30 * 9 = 271, so 280 frames cover the whole burst.
    for (int frame = 1; frame <= 280; ++frame) {
        RunFrames(1);
        size_t waiting = Msg::allNeedShows.size();
        // A start is seen from the queue getting shorter: ten queued minus those waiting is the
        // number shown. Only a change is recorded, which gives one entry per start.
        if (10 - waiting != shown) {
            shown = 10 - waiting;
            startedAt.push_back(frame);
        }
    }
    std::vector<int> expected;
    for (int i = 0; i < 10; ++i) {
        expected.push_back(1 + 30 * i);
    }
    EXPECT_EQ(startedAt, expected);
}

TEST_F(MsgQueueTest, TheRisingLineWaitsThenRisesFadesAndReturnsToItsPool) {
    Msg::Show("a");
    RunFrames(1);
    ASSERT_EQ(Shown(0).size(), 1u);
    SceneObject* line = Shown(0)[0];
    EXPECT_FLOAT_EQ(AlphaOf(line), 1);
    RunFor(1.0f);
    // The wait ends within the frame that reaches 1 s: the first rise step is in it.
    float y = line->GetTransform().LocalPosition().y;
    EXPECT_NEAR(y, 1.5f, 1e-4f);
    int steps = 1;
    // The limit of 100 ends the loop if the line never returns to its pool.
    while (line->ActiveSelf() && steps < 100) {
        if (steps == 34) {
            // Each step rises 1.5 and takes 0.01 of alpha: after 34 steps that is 51.0 and 0.66.
            // The next step brings 52.5 and 0.65, where the line ends.
            EXPECT_NEAR(line->GetTransform().LocalPosition().y, 51.0f, 1e-3f);
            EXPECT_NEAR(AlphaOf(line), 0.66f, 1e-4f);
        }
        RunFrames(1);
        ++steps;
    }
    EXPECT_EQ(steps, 35) << "35 rise steps, 52.5 units, alpha 0.65 at the last";
    EXPECT_FALSE(line->ActiveSelf());
    // Position and alpha are reset on return; otherwise the next toast on this line would start
    // high up and half faded.
    EXPECT_EQ(line->GetTransform().LocalPosition().y, 0);
    EXPECT_FLOAT_EQ(AlphaOf(line), 1);
    Msg::Show("b");
    RunFrames(1);
    ASSERT_EQ(Shown(0).size(), 1u);
    EXPECT_EQ(Shown(0)[0], line) << "the freed line is reused";
}

TEST_F(MsgQueueTest, PowerToastsShowTheirPartsBySignAndEnhancement) {
    struct Case {
        const char* text;
        bool enhance;
        bool plus;
        const char* label;
        const char* amount;
    } cases[] = {
        {"**********战力+1200^^", true, true, "战力", "+1200"},
        {"**********战力-300", false, false, "战力", "-300"},
    };
    for (const Case& c : cases) {
        Msg::ShowPower(c.text);
        // One frame more than the gap between starts, so the second case's toast has begun before
        // it is read.
        RunFrames(31);
        std::vector<SceneObject*> lines = Shown(5);
        ASSERT_FALSE(lines.empty()) << c.text;
        SceneObject* line = lines.front();
        EXPECT_EQ(line->GetComponent<NewImage>()->Enabled(), !c.enhance) << c.text;
        EXPECT_EQ(Find(line, "qianghua")->ActiveSelf(), c.enhance) << c.text;
        EXPECT_EQ(Find(line, "font/title")->ActiveSelf(), c.enhance) << c.text;
        EXPECT_EQ(Find(line, "font/icon")->ActiveSelf(), c.enhance) << c.text;
        EXPECT_EQ(Find(line, "image")->ActiveSelf(), !c.enhance) << c.text;
        EXPECT_EQ(TextOf(line, "font/text"), c.label) << c.text;
        EXPECT_EQ(TextOf(line, "font/add"), c.amount) << c.text;
        // Both fields receive the amount; the sign decides only which of them is active.
        EXPECT_EQ(TextOf(line, "font/reduce"), c.amount) << c.text;
        EXPECT_EQ(Find(line, "font/add")->ActiveSelf(), c.plus) << c.text;
        EXPECT_EQ(Find(line, "font/reduce")->ActiveSelf(), !c.plus) << c.text;
        EXPECT_TRUE(Shown(0).empty());
    }
    // The caption of the power holder.
    EXPECT_EQ(TextOf(&canvas->GetTransform().Child(5)->Child(0)->Owner(), "font/title"), "战力:");
}

TEST_F(MsgQueueTest, NothingShowsDuringLoginLoadingAndTheToastIsLost) {
    GameTools::isInLoginLoading = true;
    Msg::Show("a");
    RunFrames(1);
    EXPECT_TRUE(Msg::allNeedShows.empty());
    GameTools::isInLoginLoading = false;
    // Forty frames is longer than the gap between starts, so a toast that was merely postponed
    // would have appeared by now.
    RunFrames(40);
    EXPECT_TRUE(Shown(0).empty());
}

TEST_F(MsgQueueTest, TheMountOverdueToastIsQueuedAtStart) {
    // Must be set before the second canvas starts, since the flag is read at that moment and then
    // cleared.
    SceneMainData::ShowMountsOverdue = true;
    Msg::Show("stale");
    SceneObject* second = BuildCanvas("TipShow2");
    RunFrames(1);
    // The newer component has taken over as the current instance, though the first canvas still
    // exists.
    EXPECT_EQ(Msg::Instance.Get(), second->GetComponent<Msg>());
    EXPECT_FALSE(SceneMainData::ShowMountsOverdue);
    // The stale toast was dropped with the old queue; the mount toast starts at once.
    EXPECT_TRUE(Msg::allNeedShows.empty());
    ASSERT_EQ(Shown(0, second).size(), 1u);
    EXPECT_EQ(TextOf(Shown(0, second)[0], "text"),
              "您的坐骑已过有效期，相关属性加成及技能将失效，战力将下降");
}

// The fading line: the first of the run is only taken; the second fades in, holds and
// fades out, then returns to its pool and calls back.
TEST_F(MsgQueueTest, TheFirstFadingLineOfTheRunShowsNothing) {
    SceneObject* holder = Make("effects", canvas);
    SceneObject* line = Make("line", holder);
    Make("name", line)->AddComponent<Text>();
    Make("shadow", line)->AddComponent<Text>();
    line->SetActive(false);
    MsgOne pool(&holder->GetTransform());
    // Both calls share this counter, so the final 1 shows that only the second line called back.
    int over = 0;
    pool.ShowEffect(WarnOne(std::string("first")), 0.02f, false, [&] { ++over; });
    // The inactive template plus one new line.
    ASSERT_EQ(holder->GetTransform().ChildCount(), 2);
    // New lines are placed first among the siblings, so index 0 is the latest one here and again
    // after the second call.
    SceneObject* first = &holder->GetTransform().Child(0)->Owner();
    EXPECT_EQ(TextOf(first, "name"), "");
    EXPECT_FLOAT_EQ(AlphaOf(first), 0);

    pool.ShowEffect(WarnOne(std::string("second")), 0.02f, false, [&] { ++over; });
    // The first line was never given back, so the pool has to make another, which brings the count
    // to three.
    ASSERT_EQ(holder->GetTransform().ChildCount(), 3);
    SceneObject* second = &holder->GetTransform().Child(0)->Owner();
    EXPECT_NE(second, first);
    EXPECT_EQ(TextOf(second, "name"), "second");
    EXPECT_EQ(TextOf(second, "shadow"), "second");
    RunFrames(60);
    EXPECT_FLOAT_EQ(AlphaOf(second), 1) << "faded in and held";
    // Covers the hold, after which sixty more frames are enough for the fade out and the return to
    // the pool.
    RunFor(1.0f);
    RunFrames(60);
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(over, 1);
    EXPECT_TRUE(first->ActiveSelf()) << "the swallowed line stays taken";
}

}  // namespace
