/*
 * Builds a small window of tabs, pages and a marker, lets MenuGrid set itself up during the first
 * frame, then taps tabs and reads which objects are active. Taps call the tab's
 * EventTriggerListener directly, so no pointer input is simulated. Build takes a callback that
 * adjusts the widget before that first frame, which is the only point where options can still
 * affect set-up. The last test covers LoopAni on a bare engine, without the fixture.
 */
#include "ui/widgets/MenuGrid.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/Canvas.h"
#include "ui/EventTriggerListener.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Vec3;
using farsail::engine::ui::CanvasGroup;

// Build appends to `tabs` and `pages` and overwrites the other pointers, so a test that builds
// twice must clear both vectors first. Everything it creates hangs below `window`; destroying that
// object removes the whole set.
class MenuGridTest : public farsail::testing::UiFixture {
protected:
    // Three tabs "a", "b", "c" (each with a highlight child "light" at index 0), a marker
    // 5 units below the first tab and three pages with canvas groups.
    MenuGrid& Build(std::function<void(MenuGrid&)> configure = {}) {
        window = Make("window");
        menuObj = Make("menu", window);
        const char* names[] = {"a", "b", "c"};
        for (int i = 0; i < 3; ++i) {
            SceneObject* tab = Make(names[i], menuObj);
            tab->GetTransform().SetPosition({100.0f * i, 0, 0});
            // Created before anything else under the tab, so it is child 0, the index that
            // ChooseChildIndex and Lit both use. The marker, which is moved under the chosen tab
            // later, must not take that place.
            Make("light", tab)->SetActive(false);
            tabs.push_back(tab);
        }
        marker = Make("marker", window);
        marker->GetTransform().SetPosition({0, -5, 0});
        SceneObject* pagesObj = Make("pages", window);
        for (int i = 0; i < 3; ++i) {
            pages.push_back(Make("page" + std::to_string(i), pagesObj));
            pages.back()->AddComponent<CanvasGroup>();
        }
        MenuGrid* m = menuObj->AddComponent<MenuGrid>();
        m->Choose = marker;
        m->ViewGrid = pagesObj;
        m->ChooseChildIndex = 0;
        // Runs after the references are set and before any frame, so a test can override the
        // defaults above as well as switch options on.
        if (configure) {
            configure(*m);
        }
        RunFrames(1);  // set-up before the first frame
        return *m;
    }
    // Runs the handler in place, so its effects can be checked without running a frame. It needs a
    // tab that set-up has given a handler.
    static void Tap(SceneObject* tab) { EventTriggerListener::Get(tab)->onClick(tab); }
    std::vector<bool> PagesShown() const {
        std::vector<bool> shown;
        for (SceneObject* p : pages) {
            shown.push_back(p->ActiveSelf());
        }
        return shown;
    }
    // Reads the highlight's own active flag, not whether its parents are active too.
    bool Lit(int i) const { return tabs[i]->GetTransform().Child(0)->Owner().ActiveSelf(); }
    SceneObject* window = nullptr;
    SceneObject* menuObj = nullptr;
    SceneObject* marker = nullptr;
    std::vector<SceneObject*> tabs;
    std::vector<SceneObject*> pages;
};

TEST_F(MenuGridTest, SetUpShowsTheFirstPageAndATapSwitchesPagesMarkerAndHighlight) {
    MenuGrid& m = Build();
    EXPECT_FALSE(m.IsFirst);
    EXPECT_EQ(PagesShown(), (std::vector<bool>{true, false, false}));
    // The offset is the first tab's position minus the marker's: (0, 0, 0) - (0, -5, 0). It is
    // taken at set-up and later subtracted from the chosen tab, so tab 2 at x = 200 puts the
    // marker at (200, -5, 0).
    farsail::testing::ExpectNear(m.Modify, Vec3{0, 5, 0});
    Tap(tabs[2]);
    EXPECT_EQ(PagesShown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(marker->GetTransform().Parent(), &tabs[2]->GetTransform());
    farsail::testing::ExpectNear(marker->GetTransform().Position(), Vec3{200, -5, 0});
    EXPECT_TRUE(Lit(2));
    // Without isCanClickOur a repeated tap must not switch anything off, unlike in the next test.
    Tap(tabs[2]);  // again: nothing visible changes
    EXPECT_EQ(PagesShown(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_TRUE(Lit(2));
    EXPECT_FALSE(Lit(0));
    m.ClickMenu(1);
    EXPECT_EQ(PagesShown(), (std::vector<bool>{false, true, false}));
    // The message joins the index and the tab's name: 1 and "b".
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Info, "ClickMenu1b"));
}

TEST_F(MenuGridTest, TappingTheSelectedTabTogglesMarkerAndHighlightWithIsCanClickOur) {
    struct Case {
        int tab;                             // the tab tapped three times
        std::vector<bool> markerShown, lit;  // after each tap
    };
    // No tab chosen yet: a first tap on the first tab already counts as a repeat.
    const std::vector<Case> cases = {{0, {false, true, false}, {true, false, true}},
                                     {1, {true, false, true}, {true, false, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        tabs.clear();
        pages.clear();
        Build([](MenuGrid& g) { g.isCanClickOur = true; });
        for (int tap = 0; tap < 3; ++tap) {
            Tap(tabs[c.tab]);
            EXPECT_EQ(marker->ActiveSelf(), c.markerShown[tap]) << "tap " << tap;
            EXPECT_EQ(Lit(c.tab), c.lit[tap]) << "tap " << tap;
        }
        // The next case needs a fresh widget with no tab chosen yet. The marker may sit under a
        // tab by now, but that is still below `window`, so it goes as well.
        engine.DestroyImmediate(window);
    }
}

TEST_F(MenuGridTest, ClickEventHoldsTheChangeUntilItsContinuationRuns) {
    std::vector<std::string> tapped;
    std::function<void()> apply;
    MenuGrid& m = Build([&](MenuGrid& g) {
        // The handler receives the tapped tab and a function that carries out the switch. It is
        // stored here instead of being called, to look at the state in between.
        g.ClickEvent = [&](SceneObject* button, std::function<void()> go) {
            tapped.push_back(button->Name());
            apply = std::move(go);
        };
    });
    Tap(tabs[1]);
    EXPECT_EQ(tapped, (std::vector<std::string>{"b"}));
    // Set-up's page 0 is still showing: the tap alone has changed neither page nor highlight.
    EXPECT_EQ(PagesShown(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(Lit(1));
    ASSERT_TRUE(apply);
    apply();
    EXPECT_EQ(PagesShown(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(Lit(1));
    EXPECT_EQ(m.ChooseView.Get(), pages[1]);
}

TEST_F(MenuGridTest, EnlargingAndAlphaPages) {
    MenuGrid& m = Build([](MenuGrid& g) {
        g.isChangeByBig = true;
        g.isUseAlpha = true;
    });
    // An unusual scale on tab 0 makes the later 0.9 clearly the result of the tap on tab 1. It
    // also shows that deselecting sets a fixed scale and does not multiply the current one, and
    // that tab 0 counts as the previous choice without having been tapped.
    tabs[0]->GetTransform().SetLocalScale({0.7f, 0.7f, 0.7f});
    farsail::testing::ExpectNear(tabs[0]->GetTransform().LocalScale(), Vec3{0.7f, 0.7f, 0.7f});
    Tap(tabs[1]);
    farsail::testing::ExpectNear(tabs[1]->GetTransform().LocalScale(), Vec3{1, 1, 1});
    farsail::testing::ExpectNear(tabs[0]->GetTransform().LocalScale(), Vec3{0.9f, 0.9f, 0.9f});
    Tap(tabs[2]);
    farsail::testing::ExpectNear(tabs[1]->GetTransform().LocalScale(), Vec3{0.9f, 0.9f, 0.9f});
    EXPECT_EQ(m.ChooseItem.Get(), tabs[2]);
    // Pages stay active; only their alpha switches (the set-up still shows page 0 alone).
    pages[1]->SetActive(true);
    pages[2]->SetActive(true);
    Tap(tabs[0]);
    EXPECT_EQ(PagesShown(), (std::vector<bool>{true, true, true}));
    EXPECT_FLOAT_EQ(pages[0]->GetComponent<CanvasGroup>()->alpha, 1);
    EXPECT_FLOAT_EQ(pages[2]->GetComponent<CanvasGroup>()->alpha, 0);
}

TEST_F(MenuGridTest, TabsWithoutAPageGetNoTapHandlerAndSetUpCanBeLeftToTheWindow) {
    MenuGrid& m = Build([](MenuGrid& g) { g.isNeedAddChilds = true; });
    // With isNeedAddChilds the first frame does no set-up: IsFirst is still true and no tab has a
    // handler. The owner has to call Init once the children are in place.
    EXPECT_TRUE(m.IsFirst);
    EXPECT_EQ(tabs[0]->GetComponent<EventTriggerListener>(), nullptr);
    engine.DestroyImmediate(pages[2]);
    // Drops the pointer to the page just destroyed, so that no helper reads it.
    pages.pop_back();
    m.Init();
    EXPECT_NE(tabs[1]->GetComponent<EventTriggerListener>(), nullptr);
    EXPECT_EQ(tabs[2]->GetComponent<EventTriggerListener>(), nullptr);
    // ClickMenu needs no tap handler, so it can reach a tab without a page. The missing page is
    // logged as an error and the selection still moves.
    m.ClickMenu(2);  // marker and highlight move; no page by that name
    EXPECT_TRUE(Lit(2));
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "\"c\""));
}

TEST(LoopAniTest, BeginAndOverLeaveTheAnimatorAlone) {
    farsail::engine::Engine engine;
    SceneObject* o = engine.CreateObject("ani");
    auto* animator = o->AddComponent<farsail::engine::Animator>();
    animator->Play("loop");
    LoopAni* l = o->AddComponent<LoopAni>();
    l->ator = animator;
    l->Begin();
    l->Over();
    // "loop" was playing before Begin and must still be the current state after both calls.
    EXPECT_EQ(animator->CurrentState(), "loop");
}

}  // namespace
