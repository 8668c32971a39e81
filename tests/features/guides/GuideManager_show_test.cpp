// The forced guide's presentation: lifting and restoring targets, copies, drags, the
// special presses, scene steps, the arrow row, the hand slide and the description fit.
#include <gtest/gtest.h>

#include "features/guides/GuideFixture.h"
#include "scene/ItemPosData.h"
#include "scene/SceneData.h"
#include "ui/widgets/NewImage.h"
#include "util/GameTools.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;

// Each test follows one pattern: store the guide text, mark the elements, then call Init and
// press. The text has to be stored before Init, and the `sort` of a marker is the index of the
// step it belongs to.
class GuideShow : public GuideFixture {
protected:
    // A guide of `steps` lines named `file`.
    void Text(const std::string& file, int steps, int arrowsPerStep = 3) {
        std::string text;
        // Each line ends in a newline, so `steps` lines give the steps 0 to steps - 1.
        for (int i = 0; i < steps; ++i) text += GuideLineText("s" + std::to_string(i), arrowsPerStep) + "\n";
        source->guides[file] = text;
    }
};

// During the step, target and nested canvas both move to the layer "msg", and the target gets
// order 2500. Afterwards each must get its own values back, here order 7 and layer "Tip3".
TEST_F(GuideShow, ATargetWithItsOwnDepthGetsItsOrderAndLayerBack) {
    Text("g", 2);
    SceneObject* t = Button("t");
    // The depth has to be set first: Button adds no canvas, and the next line relies on the one
    // that comes with the depth.
    t->AddComponent<UIDepth>()->SetDepth(7, 0);
    t->GetComponent<engine::ui::Canvas>()->SetSortingLayerName("Tip3");
    SceneObject* inner = Make("inner", t);
    inner->AddComponent<engine::ui::Canvas>()->SetSortingLayerName("Tip3");
    Mark(t, "g", 0);
    Mark(Button("next"), "g", 1);
    guide().Init("g", 0);
    EXPECT_EQ(Drawn(t), "2500@msg");
    EXPECT_EQ(inner->GetComponent<engine::ui::Canvas>()->SortingLayerName(), "msg");
    Press(t);
    EXPECT_EQ(Drawn(t), "7@Tip3");
    EXPECT_EQ(inner->GetComponent<engine::ui::Canvas>()->SortingLayerName(), "Tip3");
    EXPECT_NE(t->GetComponent<UIDepth>(), nullptr) << "its own depth component stays";
}

// Both canvases and renderers below the target change layers, so both kinds are checked on the way
// back. The target had no canvas before the step, so the one added to lift it must go too, or it
// would keep drawing above its window.
TEST_F(GuideShow, RecordedLayersComeBackBelowATargetWithoutDepth) {
    Text("getlevelGuide", 2);
    SceneObject* t = Button("t");
    SceneObject* inner = Make("inner", t);
    inner->AddComponent<engine::ui::Canvas>()->SetSortingLayerName("Tip2");
    inner->GetComponent<engine::ui::Canvas>()->SetSortingOrder(3);
    auto* effect = Make("fx", t)->AddComponent<engine::Renderer>();
    effect->sortingLayerName = "Effect";
    effect->sortingOrder = 1;
    Mark(t, "getlevelGuide", 0);
    Mark(Button("next"), "getlevelGuide", 1);
    guide().Init("getlevelGuide", 0);
    EXPECT_EQ(effect->sortingLayerName, "msg");
    Press(t);
    EXPECT_EQ(inner->GetComponent<engine::ui::Canvas>()->SortingLayerName(), "Tip2");
    EXPECT_EQ(effect->sortingLayerName, "Effect");
    EXPECT_EQ(Drawn(t), "") << "the target's own lift is removed";
}

// The marked element is hidden and a clone is shown and pressed in its place. Cloning duplicates
// the marker as well, which would count as a third entry in guideDatas if it stayed registered.
TEST_F(GuideShow, ACopyStandsInForTheHiddenSourceAndHoldsNoMarker) {
    Text("g", 2);
    SceneObject* src = Button("src");
    Mark(src, "g", 0)->needCopy = true;
    Mark(Button("next"), "g", 1);
    guide().Init("g", 0);
    SceneObject* copy = guide().CurTrf.Get();
    ASSERT_NE(copy, nullptr);
    // A raw pointer cannot tell that its object is gone, but the Ref reads as false after the copy
    // is destroyed.
    engine::Ref<SceneObject> copyRef = copy;
    ASSERT_NE(copy, src);
    EXPECT_FALSE(src->ActiveSelf());
    EXPECT_TRUE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetComponentInChildren<CompelGuideOne>(true), nullptr);
    EXPECT_EQ(guide().guideDatas.size(), 2u) << "the copy's markers never registered for long";
    Press(copy);
    // The handler records the name of the object it is called with, so the copy's name shows which
    // of the two was pressed.
    EXPECT_EQ(presses, (std::vector<std::string>{copy->Name()})) << "the source's handler runs on the copy";
    EXPECT_TRUE(src->ActiveSelf());
    // The copy is checked one frame after the press, so that its removal has had time to take
    // effect.
    RunFrames(1);
    EXPECT_FALSE(copyRef) << "the copy is gone";
}

// The step puts its own function into SceneMainData::End and keeps the former one. Listeners below
// the target are off meanwhile, so a drag cannot also count as a press on a child.
TEST_F(GuideShow, ADragStepEndsOnADragAndGivesTheListenersBack) {
    Text("g", 2);
    SceneObject* t = Button("t");
    SceneObject* child = Button("c", t);
    Mark(t, "g", 0)->DragNext = true;
    SceneObject* next = Button("next");
    Mark(next, "g", 1);
    int oldHook = 0;
    SceneMainData::End = [&] { ++oldHook; };
    guide().Init("g", 0);
    EXPECT_FALSE(child->GetComponent<EventTriggerListener>()->Enabled());
    ASSERT_TRUE(SceneMainData::End);
    // The first call ends the step without running the former hook. The second call runs it, hence
    // a count of exactly 1.
    SceneMainData::End();
    EXPECT_TRUE(child->GetComponent<EventTriggerListener>()->Enabled());
    EXPECT_TRUE(t->GetComponent<EventTriggerListener>()->Enabled());
    EXPECT_EQ(guide().CurTrf.Get(), next);
    SceneMainData::End();
    EXPECT_EQ(oldHook, 1) << "the hook from before the step is back";
}

// The target is not pressed at all; a press on a child of `list` ends the step. That press is used
// up by the guide, so "a" is recorded only by the second press.
TEST_F(GuideShow, ChildrenOfTheContainerReleaseTheStepAndGetTheirHandlersBack) {
    Text("g", 2);
    SceneObject* t = Button("t");
    SceneObject* list = Make("list", window);
    SceneObject* a = Button("a", list);
    Button("b", list);
    Mark(t, "g", 0)->childGoNext = list;
    SceneObject* next = Button("next");
    Mark(next, "g", 1);
    guide().Init("g", 0);
    Press(a);
    EXPECT_TRUE(presses.empty()) << "the child's own handler is held during the step";
    EXPECT_EQ(guide().CurTrf.Get(), next);
    Press(a);
    EXPECT_EQ(presses, (std::vector<std::string>{"a"}));
}

// The walk over the children goes in sibling order: each NewImage is made pressable up to and
// including the first active one, and everything else is switched off. The order in which the
// children are made here is therefore part of the test.
TEST_F(GuideShow, NoClickLeavesOnlyTheFirstActiveOwnImagePressable) {
    Text("g", 2);
    SceneObject* t = Make("t", window);
    t->AddComponent<engine::ui::RectTransform>();
    auto* text = Make("label", t)->AddComponent<engine::ui::Text>();
    auto* plain = Make("plain", t)->AddComponent<engine::ui::Image>();
    SceneObject* hiddenObject = Make("hidden", t);
    auto* hidden = hiddenObject->AddComponent<NewImage>();
    hiddenObject->SetActive(false);
    // Starts as false so that the true expected later can only come from the step.
    hidden->raycastTarget = false;
    auto* first = Make("first", t)->AddComponent<NewImage>();
    auto* after = Make("after", t)->AddComponent<NewImage>();
    Mark(t, "g", 0)->noClick = true;
    SceneObject* next = Button("next");
    Mark(next, "g", 1);
    guide().Init("g", 0);
    EXPECT_FALSE(text->raycastTarget);
    EXPECT_FALSE(plain->raycastTarget);
    EXPECT_TRUE(hidden->raycastTarget) << "up to the first active one";
    EXPECT_TRUE(first->raycastTarget);
    EXPECT_FALSE(after->raycastTarget);
    Press(first->Owner());
    EXPECT_EQ(guide().CurTrf.Get(), next);
    // The listener on `first` was needed for the step only, so it ends up disabled and without a
    // handler.
    auto* firstListener = first->Owner()->GetComponent<EventTriggerListener>();
    EXPECT_FALSE(firstListener->Enabled());
    EXPECT_FALSE(static_cast<bool>(firstListener->onClick));
}

// The followed element is drawn at the target's order but must not take presses itself. Its
// listeners are checked after two frames because they are not switched off right at Init. Ending
// the step undoes both the lift and the switch.
TEST_F(GuideShow, AFollowedElementIsLiftedAndItsListenersWaitTwoFrames) {
    Text("g", 2);
    SceneObject* t = Button("t");
    SceneObject* follow = Button("follow");
    Mark(t, "g", 0)->followItem = follow;
    Mark(Button("next"), "g", 1);
    guide().Init("g", 0);
    EXPECT_EQ(Drawn(follow), "2500@msg");
    RunFrames(2);
    EXPECT_FALSE(follow->GetComponent<EventTriggerListener>()->Enabled());
    Press(t);
    EXPECT_TRUE(follow->GetComponent<EventTriggerListener>()->Enabled());
    EXPECT_EQ(Drawn(follow), "");
}

// Presses on something other than the target count only for certain guides and steps. For example,
// "firstsidetaskGuide" goes on from step 1 but stays put at step 0.
TEST_F(GuideShow, SpecialPressRulesByGuideAndStep) {
    struct Case {
        const char* guide;
        int step;           // the step shown when the press comes
        const char* press;  // the object pressed (not the target)
        bool released;
    } cases[] = {
        {"firstGuide", 0, "UIControl", true},
        {"firstGuide", 0, "elsewhere", false},  // asks whether to quit instead
        {"firstactiveGuide", 0, "elsewhere", true},
        {"firstsidetaskGuide", 1, "elsewhere", true},
        {"firstsidetaskGuide", 0, "elsewhere", false},
        {"otherGuide", 0, "elsewhere", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.guide) + " step " + std::to_string(c.step));
        guide().clear();
        Text(c.guide, 3);
        SceneObject* holder = Make("holder", window);
        std::vector<SceneObject*> targets;
        // Three targets are needed because a case compares with the one after its step, and the
        // highest step used is 1.
        for (int i = 0; i < 3; ++i) {
            SceneObject* b = Button("t" + std::to_string(i), holder);
            Button("c0", b);
            Button("c1", b);
            Mark(b, c.guide, i);
            targets.push_back(b);
        }
        SceneObject* pressed = Button(c.press, holder);
        guide().Init(c.guide, 0);
        // Reaches the wanted step by pressing each earlier target in the normal way.
        for (int i = 0; i < c.step; ++i) Press(targets[static_cast<size_t>(i)]);
        ASSERT_EQ(guide().CurTrf.Get(), targets[static_cast<size_t>(c.step)]);
        Press(pressed);
        EXPECT_EQ(guide().CurTrf.Get() == targets[static_cast<size_t>(c.step) + 1], c.released);
        guide().clear();
        // The markers of this case have to be gone before the next case makes its own, as all
        // cases share one guide manager.
        engine.DestroyImmediate(holder);
        RunFrames(3);
    }
}

// At step 0 of "firstGuide" the mask, the target and its children let presses through, unlike in
// other guides' steps where the target takes them. The hand is moved by code, so its animation
// player stays off.
TEST_F(GuideShow, FirstGuideStepZeroStopsTheImagesCatchingPresses) {
    Text("firstGuide", 2);
    SceneObject* t = Button("t");
    SceneObject* c0 = Button("c0", t);
    SceneObject* c1 = Button("c1", t);
    Mark(t, "firstGuide", 0);
    Mark(Button("next"), "firstGuide", 1);
    guide().Init("firstGuide", 0);
    for (SceneObject* o : {mask, t, c0, c1}) {
        EXPECT_FALSE(o->GetComponent<engine::ui::Image>()->raycastTarget) << o->Name();
    }
    EXPECT_FALSE(hand->GetComponent<engine::Animator>()->Enabled()) << "the hand slides instead";
    auto* rt = engine::ui::RectTransform::Of(hand);
    // Read after Init, since that is when the step places the hand.
    const float start = rt->AnchoredPosition().x;
    RunFor(0.5f);
    EXPECT_NEAR(rt->AnchoredPosition().x - start, 20.0f, 1.5f);
    // By now 1.05 seconds have passed. At 20 units per half second the hand would be 42 units away
    // without the jump, so an offset under 5 proves it started over.
    RunFor(0.55f);
    EXPECT_LT(rt->AnchoredPosition().x - start, 5.0f) << "jumped back at the end of the slide";
}

// With N = 3 the row shows 1, 2 and then 0 arrows, changing every 0.3 seconds. The first sample is
// taken before any time passes, so one arrow must be visible at once.
TEST_F(GuideShow, TheArrowRowCyclesThroughOneToNMinusOneArrowsAndNone) {
    Text("g", 1, 3);
    Mark(Button("t"), "g", 0);
    guide().Init("g", 0);
    EXPECT_TRUE(hand->GetComponent<engine::Animator>()->Enabled());
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        seen.push_back(ActiveChildren(arrows));
        RunFor(0.3f);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 2}));
}

// With the pivot in the middle, the 20 × 10 box reaches 10 to each side and 5 up and down. Past
// the left edge it is moved until its left side is 0.5 inside the screen, and the right edge works
// the same way. A box already inside keeps its place, with its corner at (-10, -5).
TEST_F(GuideShow, TheDescriptionIsFittedIntoTheScreen) {
    Text("g", 1);
    Mark(Button("t"), "g", 0);
    guide().Init("g", 0);
    const engine::Vec4 screen = GameTools::WorldScreenFourPos();  // left, top, right, bottom
    ASSERT_LT(screen.x, screen.z);
    auto* rt = engine::ui::RectTransform::Of(desc);
    rt->SetSizeDelta({20, 10});
    rt->SetPivot({0.5f, 0.5f});
    struct Case {
        const char* name;
        engine::Vec3 at;     // world position of the 20 × 10 description
        float left, bottom;  // its lower-left corner afterwards
    } cases[] = {
        {"past the left edge", {screen.x - 5, 0, 7}, screen.x + 0.5f, -5},
        {"past the right edge", {screen.z + 5, 0, 0}, screen.z - 0.5f - 20, -5},
        {"above the top", {0, screen.y + 10, 0}, -10, screen.y - 2},
        {"inside", {0, 0, 0}, -10, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desc->GetTransform().SetPosition(c.at);
        guide().DescModify();
        const auto corners = rt->GetWorldCorners();
        EXPECT_NEAR(corners[0].x, c.left, 0.01f);
        EXPECT_NEAR(corners[0].y, c.bottom, 0.01f);
        // The first case starts at depth 7, so this also shows that fitting puts the description
        // back on the plane z = 0.
        EXPECT_EQ(desc->GetTransform().Position().z, 0.0f);
    }
}

// Adds a scene figure with id 9 for steps that point at a figure instead of a window element.
// Figure and body each have their own handler, so a test can tell whose press got through.
class SceneStep : public GuideShow {
protected:
    void SetUp() override {
        GuideShow::SetUp();
        figure = Make("npc");
        Make("pic", Make("scale", figure));
        body = Make("body", figure);
        EventTriggerListener::Get(figure)->onClick = [this](SceneObject*) { presses.push_back("figure"); };
        EventTriggerListener::Get(body)->onClick = [this](SceneObject*) { presses.push_back("body"); };
        // Any layer other than the highlight layer 8 will do; it lets a test see that the old one
        // is restored.
        figure->SetLayer(3);
        auto scene = std::make_shared<SceneData>();
        auto npc = std::make_shared<SceneNpcData>();
        npc->tran = figure;
        scene->npcDatas[9] = npc;
        SceneMainData::sceneData = scene;
    }
    SceneObject* figure = nullptr;
    SceneObject* body = nullptr;
};

// A press on a part of the figure, here the body, is enough to end the step. Meanwhile the
// handlers are set aside in `oldClick`, which must be empty again afterwards so that no handler is
// given back twice.
TEST_F(SceneStep, TheFigureIsHighlightedAndItsPressesTakenOverUntilPressed) {
    Text("g", 2);
    Mark(Button("m0"), "g", 0)->sceneNpcId = 9;
    SceneObject* next = Button("next");
    Mark(next, "g", 1);
    guide().Init("g", 0);
    EXPECT_EQ(figure->Layer(), 8);
    EXPECT_TRUE(dispatcher->Enabled()) << "placed at once: input back on";
    EXPECT_TRUE(mask->ActiveSelf());
    Press(body);
    EXPECT_TRUE(presses.empty()) << "the figure's own handlers are held";
    EXPECT_EQ(figure->Layer(), 3);
    EXPECT_EQ(guide().CurTrf.Get(), next);
    Press(figure);
    EXPECT_EQ(presses, (std::vector<std::string>{"figure"})) << "handlers given back";
    EXPECT_TRUE(figure->GetComponent<EventTriggerListener>()->oldClick.empty());
}

// A step whose figure cannot be found must not leave the player stuck: the error is logged, input
// stays on, and the guide moves to the next step one frame later.
TEST_F(SceneStep, AMissingFigureReleasesTheStepAndBindsAgain) {
    Text("g", 2);
    Mark(Button("m0"), "g", 0)->sceneNpcId = 4;  // not in the scene
    SceneObject* next = Button("next");
    Mark(next, "g", 1);
    guide().Init("g", 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not in the scene"));
    EXPECT_TRUE(dispatcher->Enabled());
    RunFrames(1);
    EXPECT_EQ(guide().CurTrf.Get(), next);
}

// "pubtaskGuide" waits before it shows the step, with input off. If the figure disappears in that
// time, input must come back, or the player could press nothing any more.
TEST_F(SceneStep, AFigureDestroyedDuringTheWaitIsNotTouched) {
    Text("pubtaskGuide", 2);
    Mark(Button("m0"), "pubtaskGuide", 0)->sceneNpcId = 9;
    SceneObject* next = Button("next");
    Mark(next, "pubtaskGuide", 1);
    guide().Init("pubtaskGuide", 0);
    EXPECT_FALSE(dispatcher->Enabled()) << "off while the step is prepared";
    // The fixture's `figure` pointer dangles from here on, so nothing below may use it.
    engine.DestroyImmediate(figure);
    RunFor(0.35f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "was destroyed"));
    EXPECT_TRUE(dispatcher->Enabled());
    RunFrames(1);
    EXPECT_EQ(guide().CurTrf.Get(), next);
}

}  // namespace
}  // namespace farsail::testing
