/*
 * Types texts into a Text component through TalkMsc, frame by frame, and checks the text on show,
 * the number of completion calls and whether the bubble object is still there. A test starts a
 * typing with ShowTextResNoHaveBg or ShowTextResHaveBg, lets frames pass and may then cut it short
 * with a held pointer, StopTalk, a second typing, the destruction of the text or a story stop
 * through SkillSystem. Only a typing that reaches its end, by itself or by the held pointer, is
 * expected to call back.
 */
#include "triggers/TalkMsc.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "common/LookupsScope.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Text.h"
#include "scene/SceneMainData.h"
#include "triggers/skill/SkillSystem.h"
#include "util/MonoTool.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::ui::Text;

class TalkMscTest : public farsail::testing::EngineFixture {
protected:
    // 0.05 s a character: three frames of 1/60 s per step.
    static constexpr float kStep = 0.05f;

    void SetUp() override {
        MonoTool::Instance();
        bubble = Make("bubble");
        text = Make("text", bubble)->AddComponent<Text>();
        talk = std::make_shared<TalkMsc>();
        talk->go = bubble;
    }

    // Every text shown, one entry per change, until the typing stops changing it.
    std::vector<std::string> Steps(int frames) {
        // The start call makes the first step itself, so the text is recorded before a frame runs;
        // otherwise that step would be missing from the result.
        std::vector<std::string> seen{text->GetText()};
        for (int i = 0; i < frames; ++i) {
            RunFrames(1);
            if (text->Alive() && text->GetText() != seen.back()) {
                seen.push_back(text->GetText());
            }
        }
        return seen;
    }

    farsail::testing::SceneStateScope scene;
    SceneObject* bubble = nullptr;
    Text* text = nullptr;
    std::shared_ptr<TalkMsc> talk;
};

// Sixty frames make a second, or about twenty steps, while the longest case shows five texts, so
// the single callback is counted well after the end.
TEST_F(TalkMscTest, TypesOneCharacterAStepWithTagsAndBracketsWhole) {
    struct Case {
        const char* name;
        std::string str;
        std::vector<std::string> steps;  // the first made inside the start call
    } cases[] = {
        {"plain text of n characters in n + 1 steps", "abc", {"", "a", "ab", "abc"}},
        {"colour tag taken whole, the open colour closed",
         "<color=#ff0000>ab</color>cd",
         {"<color=#ff0000></color>", "<color=#ff0000>a</color>", "<color=#ff0000>ab</color>",
          "<color=#ff0000>ab</color>c", "<color=#ff0000>ab</color>cd"}},
        {"a bracketed character in one step", "x【宝】yz", {"", "x", "x【宝】", "x【宝】y", "x【宝】yz"}},
        {"Chinese counts in UTF-16 units", "船长", {"", "船", "船长"}},
    };
    for (const Case& c : cases) {
        text->SetText("");
        int calls = 0;
        talk->ShowTextResNoHaveBg(
            text, c.str, kStep, 99, [&] { ++calls; }, false);
        std::vector<std::string> seen = Steps(60);
        EXPECT_EQ(seen, c.steps) << c.name;
        EXPECT_EQ(calls, 1) << c.name;
    }
}

TEST_F(TalkMscTest, HeldPointerShowsEverythingAndCallsBackInThatStep) {
    int calls = 0;
    talk->ShowTextResNoHaveBg(
        text, "abcdefgh", kStep, 99, [&] { ++calls; }, true);
    RunFrames(4);
    EXPECT_LT(text->GetText().size(), 4u);
    // The button is held for three frames, one whole step of 0.05 s, so a typing step falls within
    // the hold.
    farsail::engine::ui::input::QueueMouseButton(0, true);
    RunFrames(3);
    EXPECT_EQ(text->GetText(), "abcdefgh");
    EXPECT_EQ(calls, 1);
    // The release needs a frame to take effect; without it the button would still be down when the
    // test ends.
    farsail::engine::ui::input::QueueMouseButton(0, false);
    RunFrames(1);
}

TEST_F(TalkMscTest, StopTalkShowsTheWholeBrokenTextWithoutCallback) {
    talk->StopTalk();  // before any typing: nothing
    EXPECT_EQ(text->GetText(), "");
    int calls = 0;
    // The width of 3 makes the six characters break; the other tests pass 99, more than their
    // strings hold, so their texts stay on one line.
    talk->ShowTextResNoHaveBg(
        text, "abcdef", kStep, 3, [&] { ++calls; }, false);
    RunFrames(4);
    ASSERT_LT(text->GetText().size(), 4u);
    talk->StopTalk();
    EXPECT_NE(talk->Msc.find('\n'), std::string::npos) << "broken into lines of three";
    EXPECT_EQ(text->GetText(), talk->Msc);
    // Enough frames for the whole text to be typed, so a typing that went on after StopTalk would
    // show up here.
    RunFrames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(text->GetText(), talk->Msc);
}

TEST_F(TalkMscTest, SecondTypingReplacesTheFirst) {
    int first = 0;
    talk->ShowTextResNoHaveBg(
        text, "aaaaaa", kStep, 99, [&] { ++first; }, false);
    RunFrames(4);
    talk->ShowTextResNoHaveBg(text, "bb", kStep, 99, {}, false);
    // The six characters of the first typing need about 0.3 s, so within this second its callback
    // would have come had it not been replaced.
    RunFrames(60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(text->GetText(), "bb");
}

TEST_F(TalkMscTest, DestroyedTextEndsTheTypingWithoutCallback) {
    int calls = 0;
    talk->ShowTextResNoHaveBg(
        text, "abcdef", kStep, 99, [&] { ++calls; }, false);
    RunFrames(4);
    engine.DestroyImmediate(text->Owner());
    RunFrames(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(TalkMscTest, HoldThenRemoveTheBubbleAndCallBack) {
    int calls = 0;
    talk->ShowTextResHaveBg(
        text, "ab", kStep, 99, [&] { ++calls; }, 0.5f, false);
    // "ab" is complete after two steps, at 0.1 s, and the hold of 0.5 s follows. The checks fall
    // at about 0.11, 0.51 and 0.71 s: just typed, still held, and over.
    RunFor(2 * kStep + 0.01f);
    EXPECT_EQ(text->GetText(), "ab");
    EXPECT_TRUE(talk->go) << "held for the stay time";
    RunFor(0.4f);
    EXPECT_EQ(calls, 0);
    RunFor(0.2f);
    EXPECT_FALSE(talk->go);
    EXPECT_EQ(calls, 1);
}

TEST_F(TalkMscTest, StoryStopRemovesTheBubbleWithoutCallback) {
    int calls = 0;
    talk->ShowTextResHaveBg(
        text, "abcdef", kStep, 99, [&] { ++calls; }, 0.5f, false);
    RunFrames(4);
    // The running typing must be listed here, or ClearFun would have nothing to stop and the test
    // would prove nothing.
    ASSERT_FALSE(SceneMainData::runingFun.empty());
    SkillSystem::Instance().ClearFun(true);
    EXPECT_FALSE(talk->go);
    RunFor(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(TalkMscTest, StoryStopDuringTheHoldAlsoEndsIt) {
    int calls = 0;
    talk->ShowTextResHaveBg(
        text, "a", kStep, 99, [&] { ++calls; }, 0.5f, false);
    // "a" is typed by 0.05 s, so at 0.2 s the stop falls inside the hold and not in the typing.
    RunFor(0.2f);
    EXPECT_EQ(text->GetText(), "a");
    SkillSystem::Instance().ClearFun(true);
    RunFor(1);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(talk->go);
}

}  // namespace
