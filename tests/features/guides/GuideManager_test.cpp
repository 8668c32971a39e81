// The forced guide: guide texts, starting and the queue, binding markers to steps, the wait
// for new windows, the mask rule and the quit dialog.
#include <gtest/gtest.h>

#include "features/guides/GuideFixture.h"
#include "platform/base/Utf16.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;

// The parser is called without a fixture or a running guide. A line has seven fields joined by
// underscores: the text, its position, the hand's position and rotation, the arrow count, and the
// arrow's position and rotation.
TEST(GuideText, LinesAndFields) {
    auto parsed = GuideManager::SetInfo(
        "g",
        "go_(1.5,2)_(3,4)_(0,0,90)_3_(5,6)_(0,0,180)\r\n\r\nb_(0,0)_(0,0)_(0,0,0)_0_(0,0)_(0,0,0)\r\n\r\n");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    ASSERT_EQ(parsed->size(), 2u) << "empty lines and the trailing line end give no step";
    const GuideManager::GuideLine& first = (*parsed)[0];
    EXPECT_EQ(first.desc, "go");
    EXPECT_EQ(first.descPos, (engine::Vec2{1.5f, 2}));
    EXPECT_EQ(first.handPos, (engine::Vec2{3, 4}));
    EXPECT_EQ(first.handRota, (engine::Vec3{0, 0, 90}));
    EXPECT_EQ(first.arrowNum, 3);
    EXPECT_EQ(first.arrowPos, (engine::Vec2{5, 6}));
    EXPECT_EQ(first.arrowRota, (engine::Vec3{0, 0, 180}));

    // The same layout with bare line feeds and no trailing line end: a blank line in the middle is
    // dropped and the last step is still read, so the result is again two steps.
    auto plain = GuideManager::SetInfo(
        "g", "a_(0,0)_(0,0)_(0,0,0)_1_(0,0)_(0,0,0)\n\nb_(0,0)_(0,0)_(0,0,0)_1_(0,0)_(0,0,0)");
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain->size(), 2u);

    // A long description is broken into lines of at most 20 characters.
    const std::string longText = "一二三四五六七八九十一二三四五六七八九十一二三";
    // The text has 23 characters, three over the limit, so at least one break must appear in it.
    auto wrapped = GuideManager::SetInfo("g", longText + "_(0,0)_(0,0)_(0,0,0)_1_(0,0)_(0,0,0)");
    ASSERT_TRUE(wrapped.ok());
    const std::string& d = (*wrapped)[0].desc;
    const size_t brk = d.find('\n');
    // This has to stop the test: with npos, substr below would return the whole text and the
    // length check would be about the wrong string.
    ASSERT_NE(brk, std::string::npos);
    // The length is counted in UTF-16 units, one for each of these characters. The byte size of
    // the string would be larger, so size() can't stand in here.
    EXPECT_LE(utf16::Length(d.substr(0, brk)), 20u);
}

TEST(GuideText, MalformedLinesRejectTheGuide) {
    const std::string good = "a_(0,0)_(0,0)_(0,0,0)_1_(0,0)_(0,0,0)\n";
    // The cases vary one thing at a time. In the eight-field case the extra underscore sits in the
    // text: it is taken as a separator, so a description can't contain one.
    struct Case {
        const char* name;
        std::string line;
    } cases[] = {
        {"six fields", "a_(0,0)_(0,0)_(0,0,0)_1_(0,0)"},
        {"eight fields", "a_b_(0,0)_(0,0)_(0,0,0)_1_(0,0)_(0,0,0)"},
        {"arrow count not a number", "a_(0,0)_(0,0)_(0,0,0)_x_(0,0)_(0,0,0)"},
        {"position not a vector", "a_(0;0)_(0,0)_(0,0,0)_1_(0,0)_(0,0,0)"},
        {"rotation with two parts", "a_(0,0)_(0,0)_(0,0)_1_(0,0)_(0,0,0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = GuideManager::SetInfo("shopGuide", good + c.line + "\n");
        ASSERT_FALSE(parsed.ok());
        EXPECT_NE(parsed.error().find("shopGuide line 2"), std::string::npos) << parsed.error();
    }
    EXPECT_FALSE(GuideManager::SetInfo("g", "\r\n\n").ok()) << "no step at all";
}

class ForcedGuide : public GuideFixture {};

TEST_F(ForcedGuide, RefusedStartsReadNothing) {
    // This guide exists and is well formed, so an empty request list proves that the refusal comes
    // before the source is asked.
    source->guides["g"] = GuideLineText("a");
    // This start is refused by the guide's name, the next one by the editor flag although its name
    // is fine.
    guide().Init("firstbattleGuide", 0, [] {});
    SceneMainData::isEditorTool = true;
    guide().Init("g", 0, [] {});
    SceneMainData::isEditorTool = false;
    EXPECT_TRUE(source->requests.empty());
    EXPECT_FALSE(guide().Start);
}

// Follows one guide from start to finish. A press runs the target's own handler, releases the
// target and binds the next marker, and the press on the last target ends the guide.
TEST_F(ForcedGuide, StepsBindOneMarkerEachInSortOrderAndAPressMovesOn) {
    source->guides["bagGuide"] =
        GuideLineText("first") + "\n" + GuideLineText("second") + "\n" + GuideLineText("third");
    SceneObject* b2 = Button("b2");
    SceneObject* b0 = Button("b0");
    SceneObject* b1 = Button("b1");
    // The markers are created and marked as 2, 0, 1, so the order in which they are shown can come
    // from the sort value alone.
    Mark(b2, "bagGuide", 2);
    Mark(b0, "bagGuide", 0);
    Mark(b1, "bagGuide", 1);
    // Sort 0 of another guide: if the guide name were ignored, this marker would compete with b0
    // for the first step.
    Mark(Button("other"), "otherGuide", 0);
    int finished = 0;
    guide().Init("bagGuide", 0, [&] { ++finished; });
    ASSERT_TRUE(guide().Start);
    ASSERT_EQ(guide().bound.size(), 1u) << "marker 1 binds only after step 0 was shown";
    EXPECT_EQ(guide().CurTrf.Get(), b0);
    EXPECT_EQ(Drawn(b0), "2500@msg");
    EXPECT_TRUE(mask->ActiveSelf());
    EXPECT_TRUE(b0->GetTransform().Find("guidehand") != nullptr) << "the pointers moved under the target";
    EXPECT_EQ(
        b0->GetTransform().Find("guidedesc/guidedesc")->Owner().GetComponent<engine::ui::Text>()->GetText(),
        "first");

    // Two presses lead from b0 to b1 and from b1 to b2. That leaves b2 on show as the last step,
    // which is why the callback count is still zero after the loop.
    for (SceneObject* next : {b1, b2}) {
        // Taken before the press, because CurTrf already points at the next target when Press
        // returns.
        SceneObject* shownNow = guide().CurTrf.Get();
        Press(shownNow);
        EXPECT_EQ(guide().CurTrf.Get(), next);
        EXPECT_EQ(Drawn(shownNow), "") << "the canvas added by the lift is gone again";
        EXPECT_EQ(shownNow->GetComponent<UIDepth>(), nullptr);
        EXPECT_EQ(shownNow->GetComponent<engine::ui::GraphicRaycaster>(), nullptr);
        EXPECT_TRUE(shownNow->GetComponent<EventTriggerListener>()->oldClick.empty()) << "release removed";
    }
    EXPECT_EQ(finished, 0);
    Press(b2);
    EXPECT_EQ(presses, (std::vector<std::string>{"b0", "b1", "b2"})) << "the targets' own handlers ran";
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(guide().Start);
    EXPECT_TRUE(guide().isFinish);
    EXPECT_FALSE(mask->ActiveSelf());
    EXPECT_EQ(hand->GetTransform().Parent(), &mask->GetTransform()) << "pointers back under the mask";
}

TEST_F(ForcedGuide, AStepInAWindowNotYetOpenWaitsForIt) {
    source->guides["g"] = GuideLineText("a") + "\n" + GuideLineText("b");
    SceneObject* first = Button("first");
    Mark(first, "g", 0);
    guide().Init("g", 0);
    // The guide has a second line but no marker for it yet. Having shown a step, it stays started
    // and waits, unlike the guides further down that find no marker at all and finish at once.
    Press(first);
    EXPECT_TRUE(guide().WaitNewUI);
    EXPECT_TRUE(log.Contains("等待新界面"));
    EXPECT_TRUE(guide().Start);

    SceneObject* later = Button("later");
    Mark(later, "g", 1);
    // The new marker exists before this call. Binding follows two frames later: after the first
    // frame the old state still holds, after the second the new target is current.
    guide().ContinueGuide();
    RunFrames(1);
    EXPECT_NE(guide().CurTrf.Get(), later) << "not before two frames";
    RunFrames(1);
    EXPECT_EQ(guide().CurTrf.Get(), later);
    EXPECT_FALSE(guide().WaitNewUI);
}

TEST_F(ForcedGuide, QueuedGuidesStartInOrderAfterEachCallback) {
    source->guides["a"] = GuideLineText("a");
    source->guides["b"] = GuideLineText("b");
    SceneObject* target = Button("t");
    Mark(target, "a", 0);
    std::vector<std::string> order;
    // Records the current guide's name from inside the callback. It still reads "a", so the
    // callback runs before the queue moves on to "b".
    guide().Init("a", 0, [&] { order.push_back("a:" + std::string(guide().nowCsvFile)); });
    // A start request for the guide that is already running is dropped together with its callback:
    // "a again" never shows up in the order.
    guide().Init("a", 0, [&] { order.push_back("a again"); });
    guide().Init("b", 0, [&] { order.push_back("b"); });
    EXPECT_EQ(guide().NextCsvFile, (std::vector<std::string>{"b"})) << "the running guide is not queued";
    // One press carries the whole queue: it finishes "a", runs its callback, starts "b", which
    // ends for lack of a marker, and runs that callback too.
    Press(target);
    EXPECT_EQ(order, (std::vector<std::string>{"a:a", "b"})) << "b has no marker and finishes at once";
    EXPECT_TRUE(guide().NextCsvFile.empty());
}

TEST_F(ForcedGuide, AGuideThatCannotBeReadIsSkippedWithoutItsCallback) {
    source->guides["a"] = GuideLineText("a");
    // Three fields instead of seven, so this guide is found but rejected by the parser, while
    // "missing" has no text at all. Both failures must leave the queue moving.
    source->guides["bad"] = "a_(0,0)_(0,0)";
    source->guides["c"] = GuideLineText("c");
    SceneObject* target = Button("t");
    Mark(target, "a", 0);
    std::vector<std::string> order;
    guide().Init("a", 0, [&] { order.push_back("a"); });
    guide().Init("missing", 0, [&] { order.push_back("missing"); });
    guide().Init("bad", 0, [&] { order.push_back("bad"); });
    guide().Init("c", 0, [&] { order.push_back("c"); });
    // Finishing "a" passes over the two unreadable guides and reaches "c", which has no marker and
    // finishes within the same press.
    Press(target);
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "missing"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad line 1"));

    // Started on its own, the broken guide shows nothing.
    guide().Init("bad", 0, [&] { order.push_back("bad alone"); });
    EXPECT_FALSE(guide().Start);
    // Still the two entries from before: a failed start doesn't run its callback, whether the
    // guide was queued or started directly.
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(ForcedGuide, SomeGuidesLetTheScriptsGoOnWhenTheyFinish) {
    const std::pair<const char*, bool> cases[] = {
        {"unionGuide", true}, {"pvpGuide", true}, {"pubtaskGuide", true}, {"bagGuide", false}};
    for (const auto& [name, goesOn] : cases) {
        SCOPED_TRACE(name);
        // Resets the manager between cases. The last case expects continueGuide to be false right
        // after three that set it to true.
        guide().clear();
        source->guides[name] = GuideLineText("a");
        guide().Init(name, 0);  // no marker: finishes at once
        EXPECT_TRUE(guide().isFinish);
        EXPECT_EQ(guide().continueGuide, goesOn);
    }
}

TEST_F(ForcedGuide, MaskPressAdvancesAGoNextStep) {
    source->guides["g"] = GuideLineText("a") + "\n" + GuideLineText("b");
    SceneObject* first = Button("first");
    SceneObject* second = Button("second");
    // With goNext set, a press on the mask moves to the next step. Without it, the same press asks
    // whether to quit, as the QuitDialog tests show.
    Mark(first, "g", 0)->goNext = true;
    Mark(second, "g", 1);
    guide().Init("g", 0);
    Press(mask);
    EXPECT_EQ(guide().CurTrf.Get(), second);
    EXPECT_TRUE(presses.empty()) << "the target itself was not pressed";
}

// Sets up a guide of two steps with a marker for the first, without goNext, so that a mask press
// leads to the dialog. The guide isn't started here, because the tests differ in their callback
// and in whether a dialog can be served.
class QuitDialog : public GuideFixture {
protected:
    void SetUp() override {
        GuideFixture::SetUp();
        source->guides["g"] = GuideLineText("a") + "\n" + GuideLineText("b");
        target = Button("t");
        Mark(target, "g", 0);
    }
    SceneObject* target = nullptr;
};

TEST_F(QuitDialog, AnsweringOneEndsTheGuideWithItsCallback) {
    Serve("UIWarnTip");
    int finished = 0;
    guide().Init("g", 0, [&] { ++finished; });
    Press(mask);
    EXPECT_FALSE(dispatcher->Enabled()) << "no press while the dialog opens";
    RunFrames(3);
    ASSERT_EQ(UIManager::OpenTipNames, (std::vector<std::string>{"UIWarnTip"}));
    EXPECT_TRUE(dispatcher->Enabled());
    SceneObject* dialog = engine.FindActive("UIWarnTip");
    ASSERT_NE(dialog, nullptr);
    // One hundred above the lifted target at 2500, so the dialog is drawn over it.
    EXPECT_EQ(Drawn(dialog), "2600@msg");
    // The first argument is the player's answer. "1" ends the guide on the next frame, even though
    // its second step was never shown.
    UIManager::CloseTip("1", "UIWarnTip");
    RunFrames(1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(guide().Start);
    EXPECT_EQ(Drawn(target), "") << "the target was released";
    EXPECT_FALSE(mask->ActiveSelf());
}

TEST_F(QuitDialog, AnotherAnswerLiftsTheTargetAgainTwoFramesLater) {
    Serve("UIWarnTip");
    guide().Init("g", 0);
    Press(mask);
    RunFrames(3);
    // The dialog took the top order; something else moved the target meanwhile.
    target->GetComponent<UIDepth>()->SetDepth(5);
    UIManager::CloseTip("0", "UIWarnTip");
    RunFrames(1);
    EXPECT_TRUE(guide().Start);
    // Together with the frame above this makes three after closing: one for the answer to arrive,
    // two more before the target goes from 5 back to 2500.
    RunFrames(2);
    EXPECT_EQ(Drawn(target), "2500@msg");
    EXPECT_EQ(guide().CurTrf.Get(), target);
}

TEST_F(QuitDialog, WithoutADialogInputComesBackAndTheStepStays) {
    // No "UIWarnTip" template: the dialog never appears.
    guide().Init("g", 0);
    Press(mask);
    EXPECT_FALSE(dispatcher->Enabled());
    // Input was switched off for the opening dialog. When none appears it must come back by
    // itself, or the player could press nothing any more.
    RunFrames(2);
    EXPECT_TRUE(dispatcher->Enabled());
    EXPECT_TRUE(guide().Start);
    EXPECT_EQ(Drawn(target), "2500@msg");
}

// Resets in the middle of a step and checks that the camera, the target's listener, its canvas and
// the world hook are as they were before the start.
TEST_F(ForcedGuide, ReloginResetPutsBackWhatTheGuideSwitched) {
    source->guides["g"] = GuideLineText("a");
    SceneObject* camera = Make("guideCamera");
    // Switched off first, so that finding it active after Init shows that the guide turned it on.
    camera->SetActive(false);
    SceneMainData::guideCamera = camera;
    SceneObject* target = Button("t");
    // For a DragNext step the target's own listener is disabled while the step is shown, so the
    // reset has to enable it again.
    Mark(target, "g", 0)->DragNext = true;
    bool hookRan = false;
    SceneMainData::Begin = [&] { hookRan = true; };
    guide().Init("g", 0);
    EXPECT_TRUE(camera->ActiveSelf());
    EXPECT_FALSE(target->GetComponent<EventTriggerListener>()->Enabled());
    GuideManager::Instance().clear();
    EXPECT_FALSE(camera->ActiveSelf());
    EXPECT_TRUE(target->GetComponent<EventTriggerListener>()->Enabled());
    EXPECT_EQ(Drawn(target), "");
    ASSERT_TRUE(SceneMainData::Begin);
    SceneMainData::Begin();
    EXPECT_TRUE(hookRan) << "the world hook is the one from before the guide";
    EXPECT_FALSE(GuideManager::Instance().Start);
    // The pointer is static and the camera belongs to this test, so it must not outlive the test.
    SceneMainData::guideCamera = nullptr;
}

}  // namespace
}  // namespace farsail::testing
