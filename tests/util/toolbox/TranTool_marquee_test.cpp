/*
 * Runs TranTool's marquees and dot animations frame by frame and compares text, position and
 * callbacks with what the caller asked for. The running flags, the queue and the stored box size
 * are static in TranTool, so the fixture resets them around each test. Horizontal and vertical
 * messages share one flag and one queue; the city marquee has a flag of its own and takes a new
 * text during a run. Positions are read after RunFrames, since the scroll advances with the
 * engine's frames.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "util/toolbox/GameMono.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::Text;

class TranToolMarquee : public farsail::testing::UiFixture {
protected:
    void SetUp() override { ResetState(); }
    void TearDown() override { ResetState(); }
    // Called before and after each test because the statics outlive a fixture: a message left
    // running would make the next test's first message queue instead of start.
    static void ResetState() {
        TranTool::Clear();
        TranTool::elides = {"", ".", "..", "..."};
    }
    // A bar holding a text of the given size at anchored (0, 0); local corners span the size.
    Text* MarqueeText(Vec2 size = {200, 40}) {
        bar = Obj(Element("bar", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 40}));
        RectTransform& rt = Element("text", bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
        return Obj(rt)->AddComponent<Text>();
    }
    static RectTransform& Rect(Text* text) { return *RectTransform::Of(text->Owner()); }
    // Holds the counter by reference, so the counter must outlive any message that can still call
    // back.
    TranTool::Action Count(int& counter) {
        return [&counter] { ++counter; };
    }

    SceneObject* bar = nullptr;
};

struct Frame {
    std::string text;
    float x;
    bool barShown;
};

TEST_F(TranToolMarquee, QueuedMessagesKeepTheirOwnSpeedLoopAndCallback) {
    Text* text = MarqueeText();
    int first = 0, second = 0, third = 0;
    TranTool::HorseLamp(text, "a", 50, false, Count(first));
    TranTool::HorseLamp(text, "b", 10, false, Count(second));
    TranTool::HorseLamp(text, "c", 20, true, Count(third));
    EXPECT_TRUE(TranTool::isHorseLamping);
    // The first call starts at once, which leaves only b and c waiting.
    EXPECT_EQ(TranTool::horsesLampLst.Count(), 2);

    struct Seen : Frame {
        int first, second;
    };
    std::vector<Seen> frames;
    // Until the looping third message has come home once.
    for (int i = 0; i < 300; ++i) {
        RunFrames(1);
        frames.push_back(
            {{text->GetText(), Rect(text).AnchoredPosition().x, bar->ActiveSelf()}, first, second});
        const size_t n = frames.size();
        // A scroll lowers x, so a higher x with the same text means the message has gone back to
        // its start. The cap of 300 frames keeps a run that never gets here from hanging.
        if (n > 1 && frames[n - 1].text == "c" && frames[n - 2].text == "c" &&
            frames[n - 1].x > frames[n - 2].x) {
            break;
        }
    }
    ASSERT_EQ(frames.back().text, "c");
    std::vector<std::string> order;
    const std::map<std::string, float> speeds{{"a", 50}, {"b", 10}, {"c", 20}};
    for (size_t i = 0; i < frames.size(); ++i) {
        const Seen& f = frames[i];
        // True on the first frame of each message. The two counts must read 0 and 0 for a, 1 and 0
        // for b, 1 and 1 for c.
        if (order.empty() || order.back() != f.text) {
            order.push_back(f.text);
            // Each callback has run once its own message has passed, and not before.
            EXPECT_EQ(f.first, f.text == "a" ? 0 : 1) << "frame " << i;
            EXPECT_EQ(f.second, f.text == "c" ? 1 : 0) << "frame " << i;
        }
        if (i + 1 < frames.size()) {
            EXPECT_TRUE(f.barShown) << "bar hidden at frame " << i;
        }
        // Speed is the distance covered per frame: b must drop by 10 each time. Frames where x
        // rises or stands still are no scroll steps and are skipped.
        if (i > 0 && f.text == frames[i - 1].text && f.x < frames[i - 1].x) {
            EXPECT_FLOAT_EQ(frames[i - 1].x - f.x, speeds.at(f.text)) << "frame " << i;
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    // The third message loops, as it asked: it runs on and never calls back.
    RunFrames(60);
    EXPECT_EQ(text->GetText(), "c");
    EXPECT_TRUE(TranTool::isHorseLamping);
    EXPECT_EQ(third, 0);
}

TEST_F(TranToolMarquee, QueuedVerticalMessagesEachCallBack) {
    Text* text = MarqueeText({200, 20});
    std::vector<std::string> done;
    TranTool::HorseUpLamp(text, "first", 40, 10, [&] { done.push_back("first"); });
    TranTool::HorseUpLamp(text, "second", 40, 20, [&] { done.push_back("second"); });
    // Stops on the frame in which the second callback runs, so the running flag checked below must
    // be down by then.
    for (int i = 0; i < 400 && done.size() < 2; ++i) {
        RunFrames(1);
    }
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(text->GetText(), "second");
    EXPECT_FALSE(TranTool::isHorseLamping);
}

TEST_F(TranToolMarquee, LoopingMarqueeRunsUntilItsTextIsDisabledWhichDropsTheQueue) {
    Text* text = MarqueeText();
    int callbacks = 0;
    TranTool::HorseLamp(text, "loop", 50, true, Count(callbacks));
    int homecomings = 0;
    float last = 0;
    for (int i = 0; i < 30; ++i) {
        RunFrames(1);
        float x = Rect(text).AnchoredPosition().x;
        homecomings += x > last ? 1 : 0;
        last = x;
    }
    EXPECT_GE(homecomings, 2);
    EXPECT_EQ(text->GetText(), "loop");
    EXPECT_TRUE(TranTool::isHorseLamping);

    TranTool::HorseLamp(text, "waiting", 50);
    EXPECT_EQ(TranTool::horsesLampLst.Count(), 1);
    // Disabling the text alone, not its bar, must end the loop. The queued message goes too, so
    // "waiting" is not shown, and the loop's callback stays unused.
    text->Owner()->SetActive(false);
    RunFrames(3);
    EXPECT_FALSE(TranTool::isHorseLamping);
    EXPECT_TRUE(TranTool::horsesLampLst.isEmpty());
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(text->GetText(), "loop");

    // The next message starts at once.
    text->Owner()->SetActive(true);
    TranTool::HorseLamp(text, "next", 50);
    EXPECT_EQ(text->GetText(), "next");
}

TEST_F(TranToolMarquee, VerticalBoxDoublesFromThirtyOneCharacters) {
    struct Case {
        int characters;
        float height;
    };
    for (Case c : {Case{30, 40}, Case{31, 80}}) {
        SCOPED_TRACE(c.characters);
        ResetState();
        Text* text = MarqueeText({200, 20});
        text->SetText("old");
        std::string str;
        for (int i = 0; i < c.characters; ++i) {
            // Takes three bytes in UTF-8: 30 of them are 90 bytes and still get the box of height
            // 40, so the limit counts characters, not bytes.
            str += "远";
        }
        int callbacks = 0;
        TranTool::HorseUpLamp(text, str, 40, 10, Count(callbacks));
        // The rect is only 20 high; the stored height is the 40 passed to the call.
        EXPECT_EQ(TranTool::oldHorseUpSize, (Vec2{200, 40}));
        EXPECT_FLOAT_EQ(TranTool::oldy, 20);
        EXPECT_TRUE(log.Contains(str));
        RunFor(0.9f);
        EXPECT_EQ(text->GetText(), "old");  // one second of real time first
        EXPECT_FLOAT_EQ(Rect(text).AnchoredPosition().y, 0);
        for (int i = 0; i < 200 && callbacks == 0; ++i) {
            RunFrames(1);
            if (text->GetText() == str && callbacks == 0) {
                EXPECT_LE(Rect(text).AnchoredPosition().y, 0) << "the new text rises from below the box";
            }
        }
        ASSERT_EQ(callbacks, 1);
        EXPECT_EQ(text->GetText(), str);
        EXPECT_FLOAT_EQ(Rect(text).SizeDelta().y, c.height);
        EXPECT_EQ(Rect(text).AnchoredPosition(), (Vec2{0, 0}));
        EXPECT_EQ(TranTool::oldHorseUpSize, (Vec2{0, 0}));  // measured again next time
        EXPECT_FALSE(TranTool::isHorseLamping);
    }
}

TEST_F(TranToolMarquee, VerticalMarqueeAfterItsTextWasDestroyedStartsAtOnce) {
    Text* gone = MarqueeText({200, 20});
    int callbacks = 0;
    // Speed 2 is slow enough that this message is still under way when its text is destroyed; had
    // it finished, the final count would be above 1.
    TranTool::HorseUpLamp(gone, "first", 40, 2, Count(callbacks));
    TranTool::HorseUpLamp(gone, "queued", 40, 2, Count(callbacks));
    RunFor(1.1f);
    engine.DestroyImmediate(gone->Owner());
    // One frame lets the running scroll notice that its text is gone, drop the queue and reset the
    // stored size. Otherwise the fresh message would queue behind one that can't end.
    RunFrames(1);
    EXPECT_FALSE(TranTool::isHorseLamping);
    EXPECT_TRUE(TranTool::horsesLampLst.isEmpty());
    EXPECT_EQ(TranTool::oldHorseUpSize, (Vec2{0, 0}));

    Text* fresh = MarqueeText({200, 20});
    TranTool::HorseUpLamp(fresh, "second", 40, 10, Count(callbacks));
    EXPECT_TRUE(TranTool::isHorseLamping);
    EXPECT_TRUE(TranTool::horsesLampLst.isEmpty());
    RunFor(1.5f);
    EXPECT_EQ(fresh->GetText(), "second");
    EXPECT_EQ(callbacks, 1);  // only the fresh message's callback
}

TEST_F(TranToolMarquee, CityMarqueeCarriesANewTextAndCallsTheFirstCallbackOnly) {
    Text* text = MarqueeText();
    int first = 0, second = 0;
    TranTool::HorseLampCity(text, "harbour", 50, false, Count(first));
    RunFrames(2);
    // Joins the run already under way: the text changes at once, while the first call's callback
    // stays the one in force.
    TranTool::HorseLampCity(text, "market", 50, false, Count(second));
    EXPECT_EQ(text->GetText(), "market");
    EXPECT_TRUE(bar->ActiveSelf());
    for (int i = 0; i < 20 && first == 0; ++i) {
        RunFrames(1);
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(bar->ActiveSelf());
    EXPECT_FALSE(TranTool::isHorseLamping1);
    EXPECT_EQ(Rect(text).AnchoredPosition(), (Vec2{0, 0}));
}

TEST_F(TranToolMarquee, ElideTextCyclesItsDotsEveryQuarterSecond) {
    Text* text = MarqueeText();
    TranTool::ElideText(text, "载入");
    std::vector<std::string> seen{text->GetText()};
    std::vector<int> gaps;
    int since = 0;
    // At 15 frames a step, 70 frames hold four changes, which with the starting text make the five
    // entries compared below.
    for (int i = 0; i < 70; ++i) {
        RunFrames(1);
        ++since;
        if (text->GetText() != seen.back()) {
            seen.push_back(text->GetText());
            gaps.push_back(since);
            since = 0;
        }
    }
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 5),
              (std::vector<std::string>{"载入", "载入.", "载入..", "载入...", "载入"}));
    for (int gap : gaps) {
        EXPECT_NEAR(gap, 15, 1);  // 0.25 s at 60 frames a second
    }
    engine.DestroyImmediate(text->Owner());
    RunFrames(20);  // ends quietly once its text is gone
    EXPECT_EQ(log.Count(farsail::engine::LogLevel::Error), 0u);
}

TEST_F(TranToolMarquee, ElideEffectLightsChildrenOneByOneThenHidesAll) {
    SceneObject* father = Make("dots");
    for (const char* name : {"0", "1", "2"}) {
        Make(name, father);
    }
    // One digit per child in order, 1 for active: "010" means that only the middle one is lit.
    auto state = [&] {
        std::string s;
        for (int i = 0; i < 3; ++i) {
            s += father->GetTransform().Child(i)->Owner().ActiveSelf() ? '1' : '0';
        }
        return s;
    };
    TranTool::ElideEffect(&father->GetTransform(), 0.5f);
    std::vector<std::string> seen{state()};
    // Each step is as long as the effect's interval. The first pass opens on child 1; after "000"
    // the cycle 100, 110, 111, 000 repeats, and seven steps are just enough to see it start over.
    for (int i = 0; i < 7; ++i) {
        engine.Step(0.5f);
        seen.push_back(state());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"010", "011", "000", "100", "110", "111", "000", "100"}));
}

TEST_F(TranToolMarquee, ClearDuringAScrollLetsTheNextMarqueeStartAtOnce) {
    Text* text = MarqueeText();
    int callbacks = 0;
    TranTool::HorseLamp(text, "a", 10, false, Count(callbacks));
    TranTool::HorseLamp(text, "queued", 10);
    TranTool::HorseLampCity(text, "city", 10, false, Count(callbacks));
    RunFrames(3);
    const float x = Rect(text).AnchoredPosition().x;
    TranTool::Clear();
    EXPECT_FALSE(TranTool::isHorseLamping);
    EXPECT_FALSE(TranTool::isHorseLamping1);
    EXPECT_TRUE(TranTool::horsesLampLst.isEmpty());
    EXPECT_EQ(TranTool::elides.size(), 4u);
    // A scroll that survived Clear would move x away from the value taken before it during these
    // frames.
    RunFrames(3);
    EXPECT_TRUE(bar->ActiveSelf());  // the bar stays as it was
    EXPECT_FLOAT_EQ(Rect(text).AnchoredPosition().x, x);
    EXPECT_EQ(callbacks, 0);

    TranTool::HorseLamp(text, "b", 10);
    EXPECT_EQ(text->GetText(), "b");
    EXPECT_EQ(TranTool::horsesLampLst.Count(), 0);
    TranTool::HorseLampCity(text, "c", 10);
    EXPECT_TRUE(TranTool::isHorseLamping1);
}

}  // namespace
