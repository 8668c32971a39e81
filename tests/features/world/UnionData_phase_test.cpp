// The union keeper in the world scene: the relation to unions, the war phase cycle and its
// countdown, the war prompt, the dock flagship and the battle-scene flags.
#include <gtest/gtest.h>

#include "boot/Config.h"
#include "common/EngineFixture.h"
#include "common/FakeClock.h"
#include "common/LookupsScope.h"
#include "data/generated/TreeData.gen.h"
#include "features/world/UnionData.h"
#include "platform/engine/Renderers.h"
#include "scene/SceneMainData.h"
#include "scene/SceneRecords.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"

namespace farsail::testing {
namespace {

using Phase = tableMenu::union_war_time;
using farsail::testing::kNow;

// Drives the UnionData singleton through the war phase cycle and the scene features tied to it,
// using a fake clock, test tables and a test data tree. Tests that need phases write table rows
// and end times first, then call GameEnterInit to build the phase list, and InitScene or
// StartUnionWarState to begin the countdown. Results are read from the keeper, static
// SceneMainData fields, toasts, the log, and scene objects after frames have run. The keeper and
// the prompt queue outlive a single test, so the fixture clears both before and after it.
class UnionPhaseTest : public EngineFixture {
protected:
    void SetUp() override {
        UnionData::Instance().clear();
        // Zeroed so that end times built from kNow are measured against the fake clock with no
        // offset left by another test.
        TimeTool::DiffToSer = 0;
        SceneMainData::ForceOpenTip.clear();
        SceneMainData::canForceOpen.clear();
    }
    void TearDown() override {
        UnionData::Instance().clear();
        SceneMainData::ForceOpenTip.clear();
        SceneMainData::canForceOpen.clear();
    }
    static UnionData& unions() { return UnionData::Instance(); }
    // union_war_time rows: id to sort.
    void Rows(std::initializer_list<std::pair<int32_t, int32_t>> rows) {
        for (const auto& [id, sort] : rows) {
            tables.AddRowOf<Table::union_war_time>(id, {{"sort", std::to_string(sort)}});
        }
    }
    // All.Global.UWTime entry: phase id to end time (seconds from now).
    void Ends(int32_t id, int64_t fromNow) {
        // Writing an id again replaces its entry, which lets a test move a phase into the past
        // halfway through. A negative fromNow gives a phase that has already ended, and 0 one that
        // ends at this very second.
        auto e = std::make_shared<TreeData::UWTimeone>();
        e->Key(id);
        e->Time(kNow + fromNow);
        tables.root->All()->Global()->UWTime()->Put(std::to_string(id), e);
    }
    // Keeps the stored order and any duplicates, so one comparison checks sorting, filtering and
    // repeated building together.
    std::vector<int32_t> ConfigIds() const {
        std::vector<int32_t> ids;
        for (const auto& row : UnionData::Instance().Config) ids.push_back(row->id);
        return ids;
    }

    // kNow is in seconds while the clock takes milliseconds, hence the factor of 1000.
    FakeClock clock{kNow * 1000};
    LookupsScope tables;
};

// Membership beats everything, then an open creation, then an application. With createId "c1" the
// leader decides: "me" gives Creating, "other" gives Responding. The first and third cases also
// set applied, to show that it loses to the earlier checks.
TEST_F(UnionPhaseTest, RelationToUnionsFirstMatchWins) {
    auto* root = tables.root.get();
    root->Our()->Role()->UserId("me");
    struct Case {
        const char* name;
        const char* unionId;
        const char* createId;
        const char* leader;
        bool applied;
        UnionStates state;
    } cases[] = {
        {"member, even while creating", "u1", "c1", "me", true, UnionStates::HaveUnion},
        {"nothing", "", "", "", false, UnionStates::NoUnion},
        {"creating", "", "c1", "me", true, UnionStates::Creating},
        {"answering a creation", "", "c1", "other", false, UnionStates::Responding},
        {"applying", "", "", "other", true, UnionStates::Applying},
    };
    for (const Case& c : cases) {
        root->All()->Union()->MyUnionId(c.unionId);
        root->All()->Union()->UnionCreate()->CreateId(c.createId);
        root->All()->Union()->UnionCreate()->LeaderId(c.leader);
        auto applied = root->Our()->Temp1()->UnionTemp()->AppliedUnion();
        // The list lives in the tree across cases, so without this an application from an earlier
        // case would leak into the next.
        applied->clear();
        if (c.applied)
            applied->push_back(std::make_shared<TreeData::AppliedUnionone>());
        // MakeOver is a result no case expects, so a call that leaves the state untouched cannot
        // pass.
        unions().unionStates = UnionStates::MakeOver;
        unions().InitCurUnionStates();
        EXPECT_EQ(unions().unionStates, c.state) << c.name;
    }
}

TEST_F(UnionPhaseTest, StateToastsAndMembership) {
    const char* texts[] = {"您没有公会",           "您已创建公会",     "您已响应其他公会",
                           "您已申请加入其他公会", "您已加入其他公会", "盟主已把公会转让给您"};
    // Runs one step past each end of the six texts: -1 and 6 must show nothing, while 0 to 5 index
    // the array directly.
    for (int state = -1; state <= 6; ++state) {
        UnionData::ShowCurUnionState(state);
        const auto shown = tables.Toasts();
        if (state < 0 || state > 5) {
            EXPECT_TRUE(shown.empty()) << state;
        } else {
            EXPECT_EQ(shown, std::vector<std::string>{texts[state]}) << state;
        }
        // Toasts accumulate, and the exact one-element comparison needs each state to start from
        // none.
        Msg::Clear();
    }

    auto member = std::make_shared<TreeData::MyUnionListone>();
    member->Key("u7");
    tables.root->All()->Union()->MyUnion()->MyUnionList()->push_back(member);
    // The member is already in the tree here, yet the list stays empty until MyUnionId is set. The
    // same lookup of "u7" then returns the very object that was pushed.
    EXPECT_TRUE(unions().myUnionList()->empty()) << "no union: a new empty list";
    EXPECT_EQ(unions().GetUnionInfo("u7"), nullptr);
    tables.root->All()->Union()->MyUnionId("g1");
    EXPECT_EQ(unions().GetUnionInfo("u7"), member);
    EXPECT_EQ(unions().GetUnionInfo("u8"), nullptr) << "not a member";

    tables.root->Our()->Role()->UserId("me");
    auto crew = std::make_shared<TreeData::ShipMemberone>();
    crew->Key("u7");
    tables.root->Our()->Temp1()->AceShipTemp()->ShipOther()->ShipMember()->push_back(crew);
    EXPECT_TRUE(unions().userInShip("u7"));
    EXPECT_FALSE(unions().MeInShip());
    // The crew list shares this object, so changing its key turns the one crew member into the
    // player without touching the list.
    crew->Key("me");
    EXPECT_TRUE(unions().MeInShip());
    EXPECT_TRUE(unions().meInShip());
}

// The current phase is the first in sort order whose end lies strictly after now. With ends at 0,
// 20, 30 and 40 seconds, phase 1 is already over and phase 2, Prepare, is current. If none is left
// running the answer is ShowTime.
TEST_F(UnionPhaseTest, PhaseIsTheFirstConfiguredPhaseStillRunning) {
    // Added out of order on purpose, so the expected 1, 2, 3, 4 proves sorting; row 5 has sort -1
    // and must be dropped.
    Rows({{4, 4}, {1, 1}, {3, 3}, {2, 2}, {5, -1}});
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int64_t>> ends;
        Phase phase;
    } cases[] = {
        {"no end times", {}, Phase::ShowTime},
        {"sign-up still ahead", {{1, 10}, {2, 20}, {3, 30}, {4, 40}}, Phase::SignUp1},
        {"sign-up ends now", {{1, 0}, {2, 20}, {3, 30}, {4, 40}}, Phase::Prepare},
        {"war running", {{1, -30}, {2, -20}, {3, 30}, {4, 40}}, Phase::WarTime},
        {"all ended", {{1, -30}, {2, -20}, {3, -10}, {4, -1}}, Phase::ShowTime},
        {"a phase without its end counts as ended", {{1, -30}, {3, 30}, {4, 40}}, Phase::WarTime},
    };
    // Must come after Rows, because it builds the Config list from them. The end times can change
    // later, as InitWarState reads them afresh for each case.
    unions().GameEnterInit();
    EXPECT_EQ(ConfigIds(), (std::vector<int32_t>{1, 2, 3, 4})) << "by sort, the negative one left out";
    for (const Case& c : cases) {
        // Without this, the last case would still find phase 2's end from the case before and
        // would not test a missing entry.
        tables.root->All()->Global()->UWTime()->clear();
        for (const auto& [id, end] : c.ends) Ends(id, end);
        EXPECT_EQ(unions().InitWarState(), c.phase) << c.name;
        // InitWarState returns the phase and also publishes it, so the return value, the static
        // field and the keeper's getter must agree.
        EXPECT_EQ(SceneMainData::UnionWarState, c.phase) << c.name;
        EXPECT_EQ(unions().curUnionWarState(), c.phase) << c.name;
    }
    // Sets the phase directly, whatever the end times say. Prepare counts as having a war but not
    // as fighting, and UnionWarShow stays false until the UnionWarIsSomeOneSucc flag is raised.
    unions().curUnionWarState(Phase::Prepare);
    EXPECT_TRUE(unions().hasUnionWar());
    EXPECT_FALSE(unions().inFightUnionWar());
    EXPECT_FALSE(unions().UnionWarShow());
    SceneMainData::UnionWarIsSomeOneSucc = true;
    EXPECT_TRUE(unions().UnionWarShow());
}

TEST_F(UnionPhaseTest, GameEnterBuildsTheCycleOnceAndLeavesAnEndedWar) {
    Rows({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    Ends(1, -30);
    Ends(2, 20);
    Ends(3, 30);
    Ends(4, 40);
    // Starts inside the war so that both outcomes are visible: kept while phase 2 has 20 seconds
    // left, cleared once ShowTime is reached.
    tables.root->Local()->InUnionWar(1);
    unions().GameEnterInit();
    EXPECT_EQ(tables.root->Local()->InUnionWar(), 1) << "Prepare keeps the war";
    unions().GameEnterInit();  // the keeper outlives re-login
    EXPECT_EQ(ConfigIds(), (std::vector<int32_t>{1, 2, 3, 4})) << "each row once";
    // Phases 1 to 3 now lie in the past and phase 4 ends in 40 seconds, so the next entry lands in
    // ShowTime.
    Ends(2, -20);
    Ends(3, -10);
    unions().GameEnterInit();
    EXPECT_EQ(tables.root->Local()->InUnionWar(), 0) << "ShowTime leaves the war";
}

TEST_F(UnionPhaseTest, CountdownWalksThePhasesAndWrapsWithoutANewCountdown) {
    Rows({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    Ends(1, 1);
    Ends(2, 2);
    Ends(3, 3);
    Ends(4, 4);
    unions().GameEnterInit();
    std::vector<std::string> texts;
    std::vector<int32_t> ended;
    // Both callbacks are set before InitScene because the first text is expected as soon as it
    // returns, before any frame is run.
    unions().callbackRefreshTime = [&](const std::string& t) { texts.push_back(t); };
    unions().callbackEndTime = [&](int32_t v) { ended.push_back(v); };
    engine::SceneObject* scene = Make("scene");
    unions().InitScene(scene);
    EXPECT_EQ(unions().curUnionWarState(), Phase::SignUp1);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "00:00:01");
    for (int second = 1; second <= 4; ++second) {
        // The clock decides how much time is left, and the frames after it let the countdown
        // notice. Each pass carries the clock over exactly one phase end, at 1, 2, 3 and 4
        // seconds.
        clock.AdvanceMs(1000);
        RunFor(0.6f);
    }
    EXPECT_EQ(unions().curUnionWarState(), Phase::SignUp1) << "wrapped after ShowTime";
    // One value for each phase end: the moves into phases 3 and 4 report those ids, while the move
    // into Prepare and the wrap back to SignUp1 report -1.
    EXPECT_EQ(ended, (std::vector<int32_t>{-1, 3, 4, -1}));
    EXPECT_EQ(texts.back(), "00:00:00") << "the final 0 shown as a clock";
    const size_t shown = texts.size();
    // After the wrap, phase 1's stored end is already past, so more time must bring neither texts
    // nor end calls.
    clock.AdvanceMs(5000);
    RunFor(2);
    EXPECT_EQ(texts.size(), shown) << "no countdown after the wrap";
    EXPECT_EQ(ended.size(), 4u);
}

TEST_F(UnionPhaseTest, APhaseWithoutItsEndStartsNoCountdown) {
    Rows({{1, 1}, {2, 2}});
    Ends(2, 30);
    unions().GameEnterInit();
    // Forced by hand, since GameEnterInit would skip phase 1 for lack of an end and settle on
    // phase 2.
    unions().curUnionWarState(Phase::SignUp1);
    std::vector<std::string> texts;
    unions().callbackRefreshTime = [&](const std::string& t) { texts.push_back(t); };
    unions().StartUnionWarState(Make("scene"));
    RunFor(1);
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(log.Contains("phase 1 has no end time"));
}

TEST_F(UnionPhaseTest, WarPromptIsQueuedOnceAndLetsTheQueueMoveOn) {
    Rows({{1, 1}, {2, 2}, {3, 3}, {4, 4}});
    // Phases 1 and 2 are over and phase 3 has 30 seconds left, which puts the keeper in WarTime.
    Ends(1, -3);
    Ends(2, -2);
    Ends(3, 30);
    Ends(4, 40);
    tables.root->All()->Union()->MyUnionId("g1");
    auto enrolled = std::make_shared<TreeData::UWEnrollListone>();
    enrolled->Key("g1");
    tables.root->Our()->Temp1()->UwIslandTemp()->UWEnrollList()->push_back(enrolled);
    unions().GameEnterInit();
    SceneMainData::canForceOpen.clear();
    engine::SceneObject* scene = Make("scene");
    unions().InitScene(scene);
    unions().StartUnionWarState(scene);  // a restart does not prompt again
    RunFrames(1);
    ASSERT_EQ(SceneMainData::ForceOpenTip.size(), 1u);
    // Copied out so the same prompt can be run for each case. Enrolment and ground state change
    // after it was queued, so it has to read them when it runs.
    const ForceOpenAction prompt = SceneMainData::ForceOpenTip.front();
    struct Case {
        const char* name;
        bool grounded;
        bool enrolled;
        bool toast;
    } cases[] = {{"enrolled", false, true, true},
                 {"not enrolled", false, false, false},
                 {"on the ground", true, true, false}};
    for (const Case& c : cases) {
        Msg::Clear();
        SceneMainData::IsGroud = c.grounded;
        enrolled->Key(c.enrolled ? "g1" : "g2");
        // The prompt gets a continuation and must call it exactly once even when it shows nothing;
        // otherwise later prompts in the queue would never get their turn.
        int next = 0;
        (*prompt)([&] { ++next; });
        EXPECT_EQ(tables.Toasts().size(), c.toast ? 1u : 0u) << c.name;
        EXPECT_EQ(next, 1) << c.name << ": the queue moves on";
    }
    SceneMainData::IsGroud = false;

    // Bound for the war island or without a union: no prompt.
    SceneMainData::ForceOpenTip.clear();
    UnionData::Instance().clear();
    unions().GameEnterInit();
    SceneMainData::isGoToUnionWarIsland = true;
    unions().InitScene(scene);
    RunFrames(1);
    EXPECT_TRUE(SceneMainData::ForceOpenTip.empty());
}

TEST_F(UnionPhaseTest, GoingToTheWarIslandAsksForAQuickSwitch) {
    unions().GoUnionWarScene(2003);
    EXPECT_TRUE(SceneMainData::isGoToUnionWarIsland);
    EXPECT_TRUE(SceneMainData::isGoToScening);
    // Reset so that the last check proves the call with a position raises the flag itself.
    SceneMainData::isGoToUnionWarIsland = false;
    unions().GoUnionWarScene(2003, {12.5f, 90});
    ASSERT_NE(SceneMainData::sceneFindData, nullptr);
    EXPECT_EQ(SceneMainData::sceneFindData->type, 0);
    EXPECT_EQ(SceneMainData::sceneFindData->npcId, -1);
    EXPECT_TRUE(static_cast<bool>(SceneMainData::sceneFindData->callback));
    EXPECT_TRUE(SceneMainData::isGoToUnionWarIsland);
}

// Outside scene 1006 the spine keeps its state and position. Inside it, an empty ship list still
// shows a spine at a default place, and with ships the highest type picks the table row.
TEST_F(UnionPhaseTest, DockFlagshipShowsTheLargestShip) {
    engine::SceneObject* ctr = Make("ctr");
    engine::SceneObject* spine = Make("spine", Make("scale", Make("chuan", ctr)));
    spine->SetActive(false);
    spine->GetTransform().SetLocalPosition({1, 1, 1});
    SceneMainData::SceneId = 1005;
    unions().RefreshUnionShipMesh(&ctr->GetTransform());
    EXPECT_FALSE(spine->ActiveSelf()) << "outside the dock nothing changes";
    EXPECT_EQ(spine->GetTransform().LocalPosition().x, 1);

    SceneMainData::SceneId = 1006;
    unions().RefreshUnionShipMesh(&ctr->GetTransform());
    EXPECT_TRUE(spine->ActiveSelf());
    EXPECT_NEAR(spine->GetTransform().LocalPosition().x, -4.47f, 1e-5f);
    EXPECT_NEAR(spine->GetTransform().LocalPosition().y, -0.41f, 1e-5f);

    tables.AddRowOf<Table::union_ship_type>(3, {{"Spine", "480099"}});
    // The largest type is put in between the others, so taking simply the first or last one added
    // would not find row 3.
    for (int type : {2, 3, 1}) {
        auto ship = std::make_shared<TreeData::AceShipsone>();
        ship->Type(type);
        tables.root->Our()->Temp1()->AceShipTemp()->AceShips()->Put(std::to_string(type), ship);
    }
    unions().RefreshUnionShipMesh(&ctr->GetTransform());
    EXPECT_NEAR(spine->GetTransform().LocalPosition().y, 1.52f, 1e-5f);
}

TEST_F(UnionPhaseTest, BattleFlagsShowOnTheWayToTheWarIsland) {
    SceneMainData::IsUseEditorTool = false;
    // Runs both directions, with objects starting in the opposite state, so a match means the
    // component really switched them.
    for (bool show : {true, false}) {
        SceneMainData::isGoToUnionWarIsland = show;
        engine::SceneObject* parent = Make("parent");
        engine::SceneObject* building = Make("building", Make("other", parent));
        std::vector<engine::SceneObject*> buildings;
        // Names run from "0" down to "-13", so index i holds the child named -i. Index 13 lies
        // just past the range and must keep its starting state.
        for (int i = 0; i >= -13; --i) {
            buildings.push_back(Make(std::to_string(i), building));
            buildings.back()->SetActive(!show);
        }
        engine::SceneObject* flags = Make("flags", parent);
        engine::SceneObject* effect = Make("effect", flags);
        engine::SceneObject* spark = Make("spark", Make("e1", effect));
        engine::SceneObject* mainPole = Make("main", flags);
        engine::SceneObject* idle = Make("daiji", mainPole);
        idle->SetActive(!show);
        engine::SceneObject* sidePole = Make("side", flags);
        engine::SceneObject* sideIdle = Make("daiji", sidePole);
        sideIdle->SetActive(!show);
        // Added once the poles, effects and buildings exist, so they are all in place when the
        // component runs in the next frame.
        auto* mono = flags->AddComponent<AceBattleFlagDataMono>();
        mono->aceBattleData.main.left = mainPole->AddComponent<engine::MeshRenderer>();
        mono->aceBattleData.one.push_back({sidePole->AddComponent<engine::MeshRenderer>(), {}});
        mono->aceBattleData.two.push_back({});  // a pole without its left flag
        RunFrames(1);
        EXPECT_EQ(idle->ActiveSelf(), show);
        EXPECT_EQ(sideIdle->ActiveSelf(), show);
        // Checked in both passes: the object below the effect's child is switched off whether or
        // not the player is bound for the war island.
        EXPECT_FALSE(spark->ActiveSelf());
        for (int i = 0; i <= 12; ++i) {
            EXPECT_EQ(buildings[i]->ActiveSelf(), show) << -i;
        }
        EXPECT_EQ(buildings[13]->ActiveSelf(), !show) << "only down to -12";
    }
    // In the scene editing tool the scene stays as built.
    SceneMainData::IsUseEditorTool = true;
    engine::SceneObject* flags = Make("flags");
    engine::SceneObject* spark = Make("spark", Make("e1", Make("effect", flags)));
    flags->AddComponent<AceBattleFlagDataMono>();
    RunFrames(1);
    EXPECT_TRUE(spark->ActiveSelf());
}

}  // namespace
}  // namespace farsail::testing
