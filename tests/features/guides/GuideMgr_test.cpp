// The soft guide: collecting a chain's markers, playing them in order, swelling and
// pressing on the player's behalf, stopping, ending and recording the chain.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/EngineFixture.h"
#include "common/LookupsScope.h"
#include "data/LocalState.h"
#include "data/generated/TreeData_Local.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/guides/GuideMgr.h"
#include "features/guides/UnLockMgr.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;

// Drives the GuideMgr singleton with markers built by the test. Presses and chain ends are logged
// as strings, so a test can compare their order and number. The managers and the press lock are
// shared by the whole process, hence the reset both before and after a test.
class SoftGuide : public EngineFixture {
protected:
    void SetUp() override {
        GuideMgr::Instance().clear();
        UnLockMgr::Instance().clear();
        EventTriggerListener::IsLock = false;
        tables.root->Local(std::make_shared<TreeData::Local>());
        // An empty list of finished chains. Whether a chain's id is in it decides if its markers
        // swell first or are pressed at once.
        tables.root->Local()->Guided(std::make_shared<TreeList<TreeData::Guidedone>>());
        // Logs the chain's id and adds " once" if the flag is set: chain 8 gives "8" or "8 once".
        mgr().endCallBack = [this](int32_t id, bool once) {
            ends.push_back(std::to_string(id) + (once ? " once" : ""));
        };
    }
    void TearDown() override {
        GuideMgr::Instance().clear();
        UnLockMgr::Instance().clear();
        EventTriggerListener::IsLock = false;
        // Static as well: the animation test points it at a window of its own.
        UIManager::CurrentGo = nullptr;
    }
    GuideMgr& mgr() { return GuideMgr::Instance(); }
    // An element serving `ids`, whose presses are recorded by name.
    GuideOne* Marker(const std::string& name, std::vector<int32_t> ids, int32_t sort = 0,
                     bool active = true) {
        SceneObject* o = Make(name);
        o->AddComponent<engine::ui::RectTransform>();
        EventTriggerListener::Get(o)->onClick = [this](SceneObject* s) { presses.push_back(s->Name()); };
        GuideOne* one = o->AddComponent<GuideOne>();
        one->gotoIds = std::move(ids);
        one->sort = sort;
        o->SetActive(active);
        return one;
    }
    // Markers made by the test settle (their end-of-frame check) before a chain begins.
    void Begin(int32_t id) {
        RunFrames(1);
        mgr().Begin(id);
    }
    // Puts the chain among the finished ones, so that Begin presses its markers at once. Tests use
    // it to leave the swelling out.
    void Done(int32_t id) { MarkGuideDone(*tables.root->Local(), id); }
    // Counts the entries instead of looking for one, so that a chain recorded twice would show up.
    int TimesRecorded(int32_t id) {
        int n = 0;
        for (const auto& e : *tables.root->Local()->Guided()) n += e->Key() == id ? 1 : 0;
        return n;
    }

    LookupsScope tables;
    SceneStateScope sceneState;
    std::vector<std::string> presses;
    std::vector<std::string> ends;
};

// A marker counts as collected if it is pressed. Apart from the general rule that it must be
// active and serve the chain, some names are treated differently in certain chains.
TEST_F(SoftGuide, CollectionRules) {
    tables.AddRowOf<Table::unlock>(16, {});  // no conditions: closed
    struct Case {
        const char* name;
        int32_t chain;
        const char* marker;
        bool active;
        bool played;
    } cases[] = {
        {"an active marker", 5, "a", true, true},
        {"an inactive marker", 5, "a", false, false},
        {"eptchoose in chain 43 even inactive", 43, "eptchoose", false, true},
        {"eptchoose elsewhere", 5, "eptchoose", false, false},
        {"3 in chain 27 while unlock 16 is closed", 27, "3", true, false},
        {"4 in chain 26 while unlock 17 is open, inactive", 26, "4", false, true},
        {"3 in another chain", 5, "3", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presses.clear();
        // Because the chain is already recorded, the presses happen inside Begin and can be
        // compared right after it, without running frames.
        Done(c.chain);  // pressed at once
        GuideOne* one = Marker(c.marker, {c.chain}, 0, c.active);
        // A decoy whose id is 1000 higher, for example 1005 beside chain 5. It must not be pressed
        // in any case.
        Marker("other chain", {c.chain + 1000});
        Begin(c.chain);
        EXPECT_EQ(presses, c.played ? std::vector<std::string>{c.marker} : std::vector<std::string>{});
        // The lock is taken even if no marker was collected.
        EXPECT_TRUE(EventTriggerListener::IsLock);
        RunFrames(3);
        EXPECT_FALSE(mgr().isGuiding);
        // Chain 5 comes up in four cases, so a marker left over from one would be played in the
        // next.
        engine.DestroyImmediate(one->Owner());
    }
}

// Plays the same chain twice: first unrecorded, with a swell before each press, then recorded,
// with immediate presses.
TEST_F(SoftGuide, FirstTimeEachMarkerSwellsBeforeItIsPressedInSortOrder) {
    GuideOne* c = Marker("c", {7}, 2);
    GuideOne* a = Marker("a", {7}, 0);
    Marker("b", {7}, 1);
    Begin(7);
    EXPECT_TRUE(presses.empty()) << "the first marker swells first";
    // Five frames are enough to be inside the first swell but not at its end, so the scale is
    // above 1.
    RunFrames(5);
    EXPECT_GT(a->Owner()->GetTransform().LocalScale().x, 1.0f);
    // Long enough for all three markers to swell, shrink back and be pressed one after the other,
    // and for the chain to end.
    RunFrames(200);
    EXPECT_EQ(presses, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(a->Owner()->GetTransform().LocalScale().x, 1.0f) << "back to its starting scale";
    EXPECT_EQ(c->Owner()->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(ends, (std::vector<std::string>{"7"}));
    EXPECT_FALSE(EventTriggerListener::IsLock);
    EXPECT_EQ(TimesRecorded(7), 1);

    // Played again: the id is recorded, so the elements are pressed at once and the id stays once.
    presses.clear();
    // No frame runs between this call and the check: all three presses are made before Begin
    // returns. The end of the chain still takes some frames.
    Begin(7);
    EXPECT_EQ(presses, (std::vector<std::string>{"a", "b", "c"}));
    RunFrames(3);
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_EQ(TimesRecorded(7), 1);
}

TEST_F(SoftGuide, APointerPulsesUntilStopWhichRestoresItAndEndsTheChain) {
    GuideOne* p = Marker("p", {8});
    p->canClick = false;
    // A starting scale other than 1 tells restoring the marker's own scale apart from simply
    // setting it to 1.
    p->Owner()->GetTransform().SetLocalScale({0.9f, 0.9f, 1});
    mgr().onceGuide = true;
    Begin(8);
    mgr().IsHaveOpenNewUI = true;  // a window bound meanwhile holds the end
    std::vector<float> scales;
    for (int i = 0; i < 6; ++i) {
        // Samples the pulse at frames 25, 50 and so on up to 150. A single sample could fall where
        // the marker is close to its starting scale, so the largest of the six is compared.
        RunFrames(25);
        scales.push_back(p->Owner()->GetTransform().LocalScale().x);
    }
    EXPECT_GT(*std::max_element(scales.begin(), scales.end()), 0.95f);
    EXPECT_GT(scales.back() + scales[scales.size() - 2], 0.0f);
    EXPECT_TRUE(mgr().isGuiding) << "held by the window";
    EXPECT_TRUE(presses.empty()) << "a pointer is never pressed";
    // The first Stop ends the pulse and restores 0.9, but the open window still holds the chain.
    // Once that flag is cleared, the second Stop ends the chain at once, without a frame in
    // between.
    mgr().Stop();
    EXPECT_EQ(p->Owner()->GetTransform().LocalScale().x, 0.9f);
    EXPECT_TRUE(mgr().isGuiding);
    mgr().IsHaveOpenNewUI = false;
    mgr().Stop();
    EXPECT_FALSE(mgr().isGuiding);
    EXPECT_EQ(ends, (std::vector<std::string>{"8 once"}));
    EXPECT_EQ(TimesRecorded(8), 1);
    EXPECT_FALSE(EventTriggerListener::IsLock);
    // A pulse that was still running would have moved the scale away from 0.9 by now.
    RunFrames(30);
    EXPECT_EQ(p->Owner()->GetTransform().LocalScale().x, 0.9f) << "the pulse stopped";
}

TEST_F(SoftGuide, AChainWithoutMarkersEndsTwoFramesAfterBegin) {
    Begin(9);
    RunFrames(1);
    EXPECT_TRUE(mgr().isGuiding);
    RunFrames(2);
    EXPECT_FALSE(mgr().isGuiding);
    // Having nothing to play counts as finished, so an empty chain is recorded like any other and
    // won't swell if markers for it turn up later.
    EXPECT_EQ(TimesRecorded(9), 1);
    EXPECT_EQ(mgr().GuidingId, 0);
}

TEST_F(SoftGuide, ASceneChangeHoldsTheEndExceptInChain40) {
    for (int32_t chain : {12, 40}) {
        SCOPED_TRACE(chain);
        ends.clear();
        Begin(chain);
        mgr().IsGoScene = true;
        RunFrames(3);
        // After three frames chain 12 is still held by the scene change, while chain 40 has ended
        // in spite of it.
        EXPECT_EQ(mgr().isGuiding, chain != 40);
        mgr().IsGoScene = false;
        // Ends chain 12 now that nothing holds it. Chain 40 is already over, and for it the call
        // changes nothing.
        mgr().Stop();
        EXPECT_FALSE(mgr().isGuiding);
    }
}

// Both cases let the first marker play and break off at the second. The end callback still runs
// and the lock is released, but the chain isn't recorded, so it will be played in full next time.
TEST_F(SoftGuide, AChainCutShortReleasesTheLockButIsNotRecorded) {
    struct Case {
        const char* name;
        std::function<void(GuideOne& first, GuideOne& second)> setUp;
        const char* logged;
    } cases[] = {
        {"the element it plays is gone",
         [this](GuideOne&, GuideOne& second) {
             // The child becomes the item that the second marker plays and is then destroyed, so
             // the item is empty when its turn comes. The logged text lists both ids of the
             // marker.
             SceneObject* child = Make("child");
             second.SetChildItem(child);
             engine.DestroyImmediate(child);
         },
         "item为空gotoIds:3,4"},
        {"the check refuses",
         [this](GuideOne&, GuideOne& second) {
             // The flag is set on the second marker alone, so the check is asked at that point and
             // the first marker isn't stopped by it.
             second.CheckGuide = true;
             mgr().CheckGuide = [](int32_t id, bool) { return id != 3; };
         },
         "the check stopped chain 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        GuideOne* first = Marker("first", {3, 4}, 0);
        GuideOne* second = Marker("second", {3, 4}, 1);
        // The run may destroy the second marker. The reference turns empty in that event, and the
        // cleanup below tests it before using it.
        engine::Ref<GuideOne> secondRef = second;
        c.setUp(*first, *second);
        // A fresh list for each case, so that the zero count below speaks of this run only.
        tables.root->Local()->Guided(std::make_shared<TreeList<TreeData::Guidedone>>());
        Begin(3);
        RunFrames(100);
        EXPECT_FALSE(mgr().isGuiding);
        EXPECT_FALSE(EventTriggerListener::IsLock) << "the player's presses work again";
        EXPECT_EQ(ends, (std::vector<std::string>{"3"}));
        EXPECT_EQ(TimesRecorded(3), 0) << "met again next time";
        EXPECT_TRUE(log.Contains(c.logged));
        mgr().CheckGuide = nullptr;
        engine.DestroyImmediate(first->Owner());
        if (secondRef)
            engine.DestroyImmediate(secondRef->Owner());
    }
}

// Tries combinations of param and onceGuide and looks at whether Begin turns on the check for the
// chain's first marker.
TEST_F(SoftGuide, ScoreTaskCheckOfChain43) {
    tables.AddRowOf<Table::guide_compel>(26, {{"onceId", "3"}, {"csvFile", "scoreGuide"}});
    tables.AddRowOf<Table::guide_compel>(29, {{"onceId", "5"}, {"csvFile", "scoreGuide"}});
    // The marks are characters counted from zero: in "0001" the one at index 3 is set, and index 5
    // lies past the end, which counts as not set.
    tables.root->Our()->Achieve()->RoleAction("0001");  // one-time mark 3 set, 5 not
    struct Case {
        const char* param;
        bool onceGuide;
        bool checked;
    } cases[] = {
        {"2", false, true},  {"12", false, true},
        {"5", false, false}, {"1", false, true},  // row 26: mark 3 is set
        {"4", false, false},                      // row 29: mark 5 is not set
        {"1", true, false},                       // the marks are not consulted
    };
    Done(43);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.param) + (c.onceGuide ? " once" : ""));
        GuideOne* one = Marker("m", {43}, 0);
        GuideOne* later = Marker("later", {43}, 1);
        // Both values must be in place before Begin, which decides from them whether the marker
        // gets its check.
        mgr().param = c.param;
        mgr().onceGuide = c.onceGuide;
        Begin(43);
        EXPECT_EQ(one->CheckGuide, c.checked);
        EXPECT_FALSE(later->CheckGuide) << "only the marker with sort 0";
        RunFrames(3);
        engine.DestroyImmediate(one->Owner());
        engine.DestroyImmediate(later->Owner());
    }
    EXPECT_EQ(tables.root->Our()->Achieve()->RoleAction(), "0001") << "nothing was started or marked";
}

TEST_F(SoftGuide, AMarkerWaitsForTheWindowsOpeningAnimation) {
    SceneObject* window = Make("UIShop");
    GuideWaitAni* wait = window->AddComponent<GuideWaitAni>();
    // The marker waits for the animation of the current window, so the window has to be made
    // current before the chain begins.
    UIManager::CurrentGo = window;
    // Rules out the swell: if nothing has been pressed after Begin, the wait for the window is the
    // reason.
    Done(6);
    GuideOne* one = Marker("buy", {6});
    one->needWaitUIAni = true;
    Begin(6);
    EXPECT_TRUE(presses.empty());
    // Reports the animation as finished. The held press is made within this call, so no frame is
    // needed before the check.
    wait->Anifinl();
    EXPECT_EQ(presses, (std::vector<std::string>{"buy"}));
}

TEST_F(SoftGuide, AMarkerAppearingWithoutANewWindowHoldsTheEndAndIsCollected) {
    Done(11);
    Marker("first", {11});
    Begin(11);
    EXPECT_EQ(presses, (std::vector<std::string>{"first"}));
    // Created while chain 11 is running. Its end-of-frame check sets needAddActice one frame
    // later, before the chain would have ended for want of further markers.
    Marker("appeared", {11});  // opened by the first press, without a new window
    RunFrames(1);
    EXPECT_TRUE(mgr().needAddActice);
    RunFrames(2);
    EXPECT_TRUE(mgr().isGuiding) << "held by the new marker";
    RunFrames(3);
    EXPECT_EQ(presses, (std::vector<std::string>{"first", "appeared"}));
}

// Covers the calls by which a marker decides whether to stay or destroy itself. With
// SetGuideIsDestory it goes if it has a list of event ids and the given id isn't in it: 2 is in
// {1, 2}, 3 isn't in {1}, and an empty list keeps it for 9.
TEST_F(SoftGuide, MarkerOperations) {
    GuideOne* kept = Marker("kept", {1});
    kept->uiEventIds = {1, 2};
    kept->SetGuideIsDestory(2);
    GuideOne* unlisted = Marker("unlisted", {1});
    unlisted->SetGuideIsDestory(9);
    GuideOne* gone = Marker("gone", {1});
    gone->uiEventIds = {1};
    // Taken before the call, because the plain pointer can't be used to ask whether the marker
    // still exists once it has been destroyed.
    engine::Ref<GuideOne> goneRef = gone;
    gone->SetGuideIsDestory(3);
    EXPECT_TRUE(engine::Ref<GuideOne>(kept));
    EXPECT_TRUE(engine::Ref<GuideOne>(unlisted));
    EXPECT_FALSE(goneRef);

    tables.AddRowOf<Table::fun_event>(5, {});
    // A chain must be running, because the story marker below, which starts without ids, takes
    // over the id of the current chain.
    Begin(77);
    GuideOne* story = Marker("story", {});
    // "5" matches the row added above, so the marker stays and joins chain 77. "x" matches none,
    // and that marker is destroyed.
    story->SetUIStoryBtnCanDestory("5");
    ASSERT_TRUE(engine::Ref<GuideOne>(story));
    EXPECT_EQ(story->gotoIds, (std::vector<int32_t>{77}));
    engine::Ref<GuideOne> other = Marker("other", {});
    other->SetUIStoryBtnCanDestory("x");
    EXPECT_FALSE(other);

    engine::Ref<GuideOne> more = Marker("more", {});
    more->SetMoreBtnCanDestory(false);
    EXPECT_TRUE(more);
    more->SetMoreBtnCanDestory(true);
    EXPECT_FALSE(more);
}

TEST_F(SoftGuide, ReloginResetRestoresScalesAndTheLock) {
    GuideOne* a = Marker("a", {7});
    Begin(7);
    RunFrames(5);
    // Makes sure the reset comes in the middle of a swell. At scale 1 the check after it would
    // pass without anything being restored.
    ASSERT_GT(a->Owner()->GetTransform().LocalScale().x, 1.0f);
    GuideMgr::Instance().clear();
    EXPECT_EQ(a->Owner()->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FALSE(EventTriggerListener::IsLock);
    EXPECT_FALSE(GuideMgr::Instance().isGuiding);
}

}  // namespace
}  // namespace farsail::testing
