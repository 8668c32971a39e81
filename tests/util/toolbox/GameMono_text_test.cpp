/*
 * Checks the text side of the GameMono host, along with its quit timer, scene change and object
 * path. A typewriter breaks the string into lines, then reveals it step by step at a fixed
 * interval and calls back when it is done. The tests record each visible state of the label, so a
 * skipped, repeated or half-shown state turns up as a difference in the list. StopTalk on the host
 * ends a typewriter early, and it acts on the one started last.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/Text.h"
#include "util/GameTools.h"
#include "util/toolbox/GameMono.h"

// Gives the path test access to GetTargePath. It stands outside the unnamed namespace, since a
// class inside that could not be named by the header of GameMono.
class GameMonoTextProbe {
public:
    static std::string Path(farsail::engine::Transform* t) { return GameMono::GetTargePath(t); }
};

namespace {

using farsail::engine::LogLevel;
using farsail::engine::ui::Text;

// The unit may be a character of several bytes, so the number of repeats is not the length of the
// result in bytes. With 0 repeats the result is empty.
std::string Repeat(const std::string& unit, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) {
        s += unit;
    }
    return s;
}

// 25 distinct plain characters.
const std::string kPlain25 = "abcdefghijklmnopqrstuvwxy";
const std::string kRed = "<color=#ff0000>";  // 15 characters

class GameMonoText : public farsail::testing::UiFixture {
protected:
    Text* NewText() { return Make("label")->AddComponent<Text>(); }
    // The text after the call and after each change, until the callback ran (or limit frames).
    std::vector<std::string> TypedUntilCallback(Text* text, int limit = 400) {
        // The state right after the call comes first, because a typewriter may show something
        // before a frame has run.
        std::vector<std::string> seen{text->GetText()};
        for (int i = 0; i < limit && callbacks == 0; ++i) {
            RunFrames(1);
            // An interval spans several frames, so only changes are stored. The size of the list
            // then equals the number of distinct states in a row.
            if (text->GetText() != seen.back()) {
                seen.push_back(text->GetText());
            }
        }
        return seen;
    }
    // With a text given, the action also keeps what the label shows at that moment. This separates
    // a callback that runs before the label is completed from one that runs after.
    GameMono::Action Count(Text* text = nullptr) {
        return [this, text] {
            ++callbacks;
            if (text != nullptr) {
                atCallback = text->GetText();
            }
        };
    }
    int callbacks = 0;
    std::string atCallback;
};

TEST_F(GameMonoText, LineBreakingSkipsColourTagsAndNeverBreaksAtTheEnd) {
    struct Case {
        const char* name;
        std::string str;
        int32_t perLine;
        std::string expected;
    };
    // The count covers visible characters only. In "abc</color>de" the break comes after five
    // letters although a tag lies between them, and no break is added when the text ends exactly
    // on a full line, as 22 letters at 11 a line do.
    const Case cases[] = {
        {"25 plain", kPlain25, 11, "abcdefghijk\nlmnopqrstuv\nwxy"},
        {"22 plain: no break at the end", kPlain25.substr(0, 22), 11, "abcdefghijk\nlmnopqrstuv"},
        {"opening tag not counted", kRed + kPlain25, 11, kRed + "abcdefghijk\nlmnopqrstuv\nwxy"},
        {"closing tag at the scan position not counted", "abc</color>" + kPlain25.substr(3, 12), 5,
         "abc</color>de\nfghij\nklmno"},
        {"an opening tag that never closes is plain text", "<colorabcdefgh", 5, "<colo\nrabcd\nefgh"},
        {"Chinese counts in UTF-16 units", Repeat("远", 7), 3, "远远远\n远远远\n远"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameMono& host = GameMono::Instance();
        // BreakLines takes its line length from this field and not from an argument, so it must be
        // set before the call.
        host.OnelineHaveLen = c.perLine;
        EXPECT_EQ(host.BreakLines(c.str), c.expected);
    }
}

TEST_F(GameMonoText, ShowTextResTypesEveryUnitAndCallsBackOnTheLastStep) {
    Text* text = NewText();
    GameMono& host = GameMono::Instance();
    host.ShowTextRes(text, kPlain25, 0.1f, 11, Count(text));
    // The step inside the call shows nothing yet; the first letter appears one interval later.
    EXPECT_EQ(text->GetText(), "");
    EXPECT_EQ(host.OnelineHaveLen, 11);
    EXPECT_FALSE(host.StopTalk);
    std::vector<std::string> seen = TypedUntilCallback(text);
    const std::string whole = "abcdefghijk\nlmnopqrstuv\nwxy";
    ASSERT_EQ(seen.size(), 28u);  // "" and 27 typing steps (the newlines count)
    for (size_t i = 0; i < seen.size(); ++i) {
        // State i holds the first i characters, so no step may add more or less than one, and a
        // newline takes a step of its own.
        EXPECT_EQ(seen[i], whole.substr(0, i));
    }
    EXPECT_EQ(callbacks, 1);
    // On a normal end the callback finds the complete text, unlike after an early stop.
    EXPECT_EQ(atCallback, whole);
    // The typewriter raises the flag itself when it completes, so the flag means "done" as well as
    // "please finish".
    EXPECT_TRUE(host.StopTalk);
}

TEST_F(GameMonoText, ShowTextResTypesTagsCharacterByCharacter) {
    Text* text = NewText();
    GameMono::Instance().ShowTextRes(text, kRed + "ab", 0.1f, 11, Count());
    std::vector<std::string> seen = TypedUntilCallback(text);
    // The empty state, 15 characters of the tag and 2 letters. While it is being typed, the label
    // shows incomplete tags.
    ASSERT_EQ(seen.size(), 18u);
    EXPECT_EQ(seen[1], "<");
    EXPECT_EQ(seen[15], kRed);
}

TEST_F(GameMonoText, EmptyStringFinishesInsideTheCall) {
    Text* text = NewText();
    // Some old text, to show that an empty string clears the label and does not leave it
    // untouched.
    text->SetText("before");
    GameMono& host = GameMono::Instance();
    host.ShowTextRes(text, "", 0.1f, 11, Count(text));
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(text->GetText(), "");
    EXPECT_TRUE(host.StopTalk);
}

TEST_F(GameMonoText, StopTalkFromOutsideCallsBackThenShowsTheWholeText) {
    // Both typewriters have to react to the flag in the same way.
    for (bool skipping : {false, true}) {
        SCOPED_TRACE(skipping);
        callbacks = 0;
        Text* text = NewText();
        GameMono& host = GameMono::Instance();
        if (skipping) {
            host.ShowTextResNoHaveBg(text, kPlain25, 0.1f, 11, Count(text));
        } else {
            host.ShowTextRes(text, kPlain25, 0.1f, 11, Count(text));
        }
        // At 0.1 seconds a step only a few letters are out by now. The bounds below make sure the
        // flag is raised in the middle of the typing.
        RunFor(0.35f);
        const std::string partial = text->GetText();
        ASSERT_GT(partial.size(), 0u);
        ASSERT_LT(partial.size(), 10u);
        host.StopTalk = true;
        // The flag is looked at when the next step is due, so one interval has to pass before it
        // shows.
        RunFor(0.1f);
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(atCallback, partial);  // the callback runs first
        EXPECT_EQ(text->GetText(), "abcdefghijk\nlmnopqrstuv\nwxy");
        // Much longer than a step, to show that the routine is over and does not call back a
        // second time.
        RunFor(1);
        EXPECT_EQ(callbacks, 1);
    }
}

TEST_F(GameMonoText, EachTypewriterHasItsOwnStopTalk) {
    const std::string whole = "abcdefghijk\nlmnopqrstuv\nwxy";
    for (bool skipping : {false, true}) {
        SCOPED_TRACE(skipping);
        callbacks = 0;
        Text* longText = NewText();
        Text* shortText = NewText();
        GameMono& host = GameMono::Instance();
        int longDone = 0;
        if (skipping) {
            host.ShowTextResNoHaveBg(longText, kPlain25, 0.1f, 11, [&] { ++longDone; });
        } else {
            host.ShowTextRes(longText, kPlain25, 0.1f, 11, [&] { ++longDone; });
        }
        host.ShowTextRes(shortText, "ab", 0.1f, 11, Count());
        // Time enough for the two letters but not for the long text, whose 27 steps need about 2.7
        // seconds.
        RunFor(0.5f);
        EXPECT_EQ(callbacks, 1);
        EXPECT_TRUE(host.StopTalk) << "the typewriter started last has completed";
        EXPECT_EQ(longDone, 0) << "the end of the other one does not finish this one";
        EXPECT_LT(longText->GetText().size(), 10u);
        // The long one goes on at its own pace to its own end, although the flag on the host has
        // been up since the short one completed.
        RunFor(3);
        EXPECT_EQ(longDone, 1);
        EXPECT_EQ(longText->GetText(), whole);
    }
}

TEST_F(GameMonoText, StopTalkFinishesTheTypewriterStartedLast) {
    Text* first = NewText();
    Text* last = NewText();
    GameMono& host = GameMono::Instance();
    int firstDone = 0;
    host.ShowTextRes(first, kPlain25, 0.1f, 11, [&] { ++firstDone; });
    host.ShowTextRes(last, kPlain25, 0.1f, 11, Count());
    RunFor(0.35f);
    host.StopTalk = true;
    RunFor(0.1f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(last->GetText(), "abcdefghijk\nlmnopqrstuv\nwxy");
    // The typewriter started earlier ignores the flag and is still typing, so a caller can only
    // cut short the latest one.
    EXPECT_EQ(firstDone, 0);
    EXPECT_LT(first->GetText().size(), 10u);
}

// This typewriter treats a tag as one piece: the step that reaches a tag shows it whole. While a
// colour is open it adds a closing tag for display, so that the label holds valid markup in
// between.
TEST_F(GameMonoText, SkippingTypewriterNeverShowsAPartialTagAndClosesAnOpenColour) {
    Text* text = NewText();
    const std::string open = "<color=#f00>";
    GameMono& host = GameMono::Instance();
    // With 40 characters a line no break falls into this string, so the list below shows the
    // treatment of tags alone.
    host.ShowTextResNoHaveBg(text, "ab" + open + "cde</color>fg", 0.1f, 40, Count(text));
    std::vector<std::string> seen = TypedUntilCallback(text);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "a",
                        "ab" + open + "</color>",
                        "ab" + open + "c</color>",
                        "ab" + open + "cd</color>",
                        "ab" + open + "cde</color>",
                        "ab" + open + "cde</color>f",
                        "ab" + open + "cde</color>fg",
                    }));
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(host.StopTalk);  // this one leaves the flag alone
}

TEST_F(GameMonoText, AnOpeningTagRightAfterAClosingOneIsTypedAsText) {
    Text* text = NewText();
    // The second opening tag follows the closing one without a letter between them. The jump over
    // a tag happens once a step, so this tag is not skipped.
    const std::string str = "a<color=#f00>b</color><color=#0f0>c</color>zzzzzzz";
    GameMono::Instance().ShowTextResNoHaveBg(text, str, 0.1f, 60, Count());
    std::vector<std::string> seen = TypedUntilCallback(text);
    // "a" with the first colour jump, "b" with the closing jump; then the second opening
    // tag one character per step.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "a<color=#f00></color>");
    EXPECT_EQ(seen[1], "a<color=#f00>b</color>");
    EXPECT_EQ(seen[2], "a<color=#f00>b</color><");
    // Typing the tag letter by letter only affects the states in between; the finished label
    // equals the string given.
    EXPECT_EQ(seen.back(), str);
}

TEST_F(GameMonoText, IsNeedInsertOnlyMattersToTheSkippingTypewriter) {
    struct Case {
        bool skipping;
        bool isNeedInsert;
        std::string expected;
    };
    const std::string broken = "abcdefghijk\nlmnopqrstuv\nwxy";
    // The plain typewriter breaks the lines whatever the flag says. Only the skipping one with the
    // flag off leaves the 25 letters on one line.
    const Case cases[] = {
        {false, true, broken}, {false, false, broken}, {true, true, broken}, {true, false, kPlain25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skipping ? "NoHaveBg" : "Res") +
                     (c.isNeedInsert ? " insert" : " no insert"));
        callbacks = 0;
        Text* text = NewText();
        GameMono& host = GameMono::Instance();
        if (c.skipping) {
            host.ShowTextResNoHaveBg(text, kPlain25, 0.05f, 11, Count(), c.isNeedInsert);
        } else {
            host.ShowTextRes(text, kPlain25, 0.05f, 11, Count(), c.isNeedInsert);
        }
        TypedUntilCallback(text);
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(text->GetText(), c.expected);
    }
}

TEST_F(GameMonoText, TypewriterWhoseTextIsGoneEndsWithoutCallback) {
    Text* text = NewText();
    GameMono::Instance().ShowTextRes(text, kPlain25, 0.1f, 11, Count());
    RunFor(0.3f);
    // The typing is about three letters in, so the routine is sure to meet the missing label at a
    // later step.
    engine.DestroyImmediate(text->Owner());
    // Longer than the whole typing would have taken, so a callback that was merely late would be
    // counted.
    RunFor(5);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(GameMonoText, QuitTimerCountsGameSecondsAndTimesOutAfterTheHundredAndFirst) {
    GameMono& host = GameMono::Instance();
    // The timer is expected to switch this off at the end, which could only be seen if it is on
    // now.
    ASSERT_TRUE(engine.App().runInBackground);
    // The qualified name is needed because the StartRoutine overloads of GameMono hide the one of
    // the base class, which takes a routine directly.
    host.farsail::engine::Behaviour::StartRoutine(host.WaitToQuitGame());
    // 403 steps of 0.25 make 100.75 seconds, one step short of the limit. A quarter is exact in
    // binary, so the sum has no rounding error that could move the end by a step.
    for (int i = 0; i < 4 * 100 + 3; ++i) {
        engine.Step(0.25f);
    }
    EXPECT_FALSE(host.isOutTime);
    EXPECT_TRUE(engine.App().runInBackground);
    engine.Step(0.25f);  // 101 seconds
    EXPECT_TRUE(host.isOutTime);
    EXPECT_FALSE(engine.App().runInBackground);
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) {
        lines.push_back(line.message);
    }
    // One line for each second from 0 to 100, which is 101, and the closing one. The exact count
    // also means that nothing else may be logged during the run.
    ASSERT_EQ(lines.size(), 102u);
    for (int i = 0; i <= 100; ++i) {
        EXPECT_EQ(lines[static_cast<size_t>(i)], std::to_string(i));
    }
    EXPECT_EQ(lines.back(), "over");
}

TEST_F(GameMonoText, GotoSceneLoadsARegisteredSceneAndEndsOnAnUnknownOne) {
    // The builder stands for the content of the scene: it leaves one object behind by which the
    // load can be recognised.
    engine.RegisterScene("harbour", [](farsail::engine::Engine& e) { e.CreateObject("quay"); });
    GameMono& host = GameMono::Instance();
    // The carrier of the host has to survive the change of scene, while the object made next is an
    // ordinary one that must be gone afterwards.
    GameTools::SingleGo->KeepAcrossLoads();
    Make("old");
    host.GotoScene("harbour", true);
    RunFrames(2);
    EXPECT_EQ(engine.ActiveSceneName(), "harbour");
    EXPECT_NE(engine.FindActive("quay"), nullptr);
    EXPECT_EQ(engine.FindActive("old"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);

    // A name that was not registered leaves the current scene active and is reported in an error
    // that contains the name.
    host.GotoScene("nowhere");
    RunFrames(2);
    EXPECT_EQ(engine.ActiveSceneName(), "harbour");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nowhere"));
    EXPECT_FALSE(log.Contains("정경 오류"));
}

TEST_F(GameMonoText, TargetPathRunsBelowTheNearestCanvasOrFromTheRoot) {
    // This object and Loose are both roots, and only the name sets them apart here. The path
    // leaves this one out but includes the other.
    auto* canvas = Make("UICanvas");
    auto* panel = Make("Panel", canvas);
    auto* button = Make("Button", panel);
    auto* loose = Make("Loose");
    auto* leaf = Make("Leaf", loose);
    struct Case {
        farsail::engine::SceneObject* object;
        std::string expected;
    };
    // The path starts below the canvas, so the canvas itself gives an empty string. Without a
    // canvas above, it starts at the root and includes it.
    const Case cases[] = {
        {button, "/Panel/Button"}, {panel, "/Panel"}, {canvas, ""}, {leaf, "/Loose/Leaf"}, {loose, "/Loose"}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameMonoTextProbe::Path(&c.object->GetTransform()), c.expected) << c.object->Name();
    }
}

}  // namespace
