// Union badges: join requests, the ship-slot refresh through the server (only with the
// ship window open, one request at a time, never from inside its own reply, and again
// after a failed reply), and the build and growth task badges.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/LookupsScope.h"
#include "common/QueuedRequests.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_OurTemp1.gen.h"
#include "features/badges/HotCenter.h"
#include "features/badges/HotRote.h"
#include "features/world/UnionData.h"
#include "net/GameServerNetwork.h"
#include "ui/UIManager.h"

namespace farsail::testing {
namespace {

constexpr const char* kShipList = "UnionWar/RequestList";
// Minus 86,400 seconds this gives 1,700,000,000 as the start of today, the boundary around which
// the RTime values below are chosen.
constexpr int64_t kRefresh = 1'700'086'400;  // next daily reset; today began a day earlier

// The cases drive process-wide singletons, so the constructor and the destructor both clear them.
// The tables and the data tree live in lookups, a member that exists before the constructor body
// runs and after the destructor body ends.
class UnionBadgeTest : public ::testing::Test {
protected:
    UnionBadgeTest() {
        GameServerNetwork::Init();
        GameServerNetwork::isCalling = true;  // requests only queue; the test answers them
        GameServerNetwork::OnCallData = {};
        HotRote::Instance().clear();
        HotCenter::Instance().clear();
        UnionData::Instance().clear();
        UIManager::OpenUIName.clear();
        // The value of union_member_type acts as the last position that still has the right: with
        // 2, positions 1 and 2 pass and 3 does not. Position 0 is refused as well.
        lookups.AddRowOf<Table::union_permission>(5, {{"union_member_type", "2"}});   // accept members
        lookups.AddRowOf<Table::union_permission>(13, {{"union_member_type", "1"}});  // send ships
        // JoinUnion caches a union of level 2, so this row supplies the limits: 3 builds and 2
        // growth tasks.
        lookups.AddRowOf<Table::union_lv>(2, {{"BuildTimes", "3"}, {"GrouthTaskTimes", "2"}});
        rote().InitUnionTree();
        rote().InitPicUnionTaskTree();
        All()->Global()->RefreshTime(kRefresh);
    }
    ~UnionBadgeTest() override {
        GameServerNetwork::Init();
        HotRote::Instance().clear();
        HotCenter::Instance().clear();
        UnionData::Instance().clear();
        UIManager::OpenUIName.clear();
    }
    static HotRote& rote() { return HotRote::Instance(); }
    std::shared_ptr<TreeData::All> All() { return lookups.root->All(); }
    std::shared_ptr<TreeData::Our> Our() { return lookups.root->Our(); }

    // In union "u1" (cached at level 2) at position `pos`.
    void JoinUnion(int32_t pos) {
        All()->Union()->MyUnionId("u1");
        All()->Union()->Pos(pos);
        auto record = std::make_shared<TreeData::Unionsone>();
        record->Key("u1");
        record->Lv(2);
        // The task badges need this cached record besides MyUnionId; with the id alone they stay
        // unchanged, as the last case of UnionTaskBadges expects.
        UnionData::Instance().SetUnion({record});
    }
    void Request(const char* player) {
        auto entry = std::make_shared<TreeData::UnionCreateReqListone>();
        entry->Key(player);
        All()->Union()->UnionCreate()->UnionCreateReqList()->push_back(entry);
    }
    // The slot is the second field between colons: "s1:3" and "s2:3:x" both mean slot 3, and "s5"
    // names none.
    void Apply(const std::string& shipId) {
        auto apply = std::make_shared<TreeData::AceShipApplysone>();
        apply->ShipId(shipId);
        Our()->Temp1()->AceShipTemp()->AceShipApplys()->push_back(apply);
    }
    // A missing node fails the expectation and yields -1, a count that no case expects, so the
    // test goes on without reading a null pointer.
    static int32_t Count(const HotRote::Tree& root, std::initializer_list<std::string> path) {
        auto node = HotRote::NodeAt(root, path);
        EXPECT_TRUE(node);
        return node ? node->hotNum() : -1;
    }
    // How many ship-list requests wait in the queue.
    static size_t Queued() {
        size_t n = 0;
        for (const std::string& route : GameServerNetwork::dicCallServerDatas.Routes())
            n += route == kShipList;
        return n;
    }
    // The queued ship-list request taken out as the sender takes it (sent, not answered).
    static CallServerData Send() {
        // TakeNext removes the request from the queue, and OnCallData holds it until Succeed
        // empties it. An empty queue fails the expectation and leaves a default CallServerData.
        std::optional<CallServerData> next = GameServerNetwork::TakeNext();
        EXPECT_TRUE(next && next->messageName == kShipList);
        GameServerNetwork::OnCallData = next ? *next : CallServerData();
        return GameServerNetwork::OnCallData;
    }
    // State 1 marks success, in contrast to the 0 and 2 of the failure test, and is set before
    // OnReply so that the handlers find it. OnCallData is emptied only afterwards, so they run
    // while the call still counts as current.
    static void Succeed(const CallServerData& call) {
        AllValueData::Instance().rootData->SerBack()->State(1);
        GameServerNetwork::OnReply(call, "{}");
        GameServerNetwork::OnCallData = {};
    }
    void OpenShipWindow() {
        JoinUnion(1);
        UIManager::OpenUIName = "UIAceShipMain";
    }

    LookupsScope lookups;
};

TEST_F(UnionBadgeTest, JoinRequestsForAPositionThatMayAcceptThem) {
    struct Case {
        const char* name;
        int32_t pos;
        bool requests;
        int32_t badge;
    } cases[] = {
        {"leader with a request", 1, true, 1}, {"position 2 may still accept", 2, true, 1},
        {"position 3 may not", 3, true, 0},    {"no union position", 0, true, 0},
        {"nothing to accept", 1, false, 0},
    };
    for (const Case& c : cases) {
        All()->Union()->UnionCreate()->UnionCreateReqList()->clear();
        if (c.requests)
            Request("p1");
        JoinUnion(c.pos);
        // The badge starts at the opposite of the expected value, 0 where 1 is due and 1 where 0
        // is due, so a check that leaves it alone fails.
        HotRote::SetCount(rote().UnionTree, {"0"}, 1 - c.badge);
        rote().CheckUnionTree();
        EXPECT_EQ(Count(rote().UnionTree, {"0"}), c.badge) << c.name;
    }
    EXPECT_EQ(Queued(), 0u) << "no ship window: nothing sent";
}

TEST_F(UnionBadgeTest, ShipListOnlyWithTheShipWindowAndTheRight) {
    struct Case {
        const char* name;
        const char* window;
        const char* unionId;
        int32_t pos;
        bool sent;
    } cases[] = {
        {"window open, may send ships", "UIAceShipMain", "u1", 1, true},
        {"another window", "UIMain", "u1", 1, false},
        {"not in a union", "UIAceShipMain", "", 1, false},
        {"may not send ships", "UIAceShipMain", "u1", 2, false},
    };
    for (const Case& c : cases) {
        // Empties the queue, because the request of the first case would otherwise be counted in
        // the later ones.
        GameServerNetwork::Init();
        GameServerNetwork::isCalling = true;
        JoinUnion(c.pos);
        // Has to follow JoinUnion, which writes "u1" and would overwrite the empty id of the third
        // case.
        All()->Union()->MyUnionId(c.unionId);
        UIManager::OpenUIName = c.window;
        Apply("old:1");
        // Any value but -1 will do: the payload check below then fails if this id is sent.
        Our()->Temp()->Id(5);
        rote().CheckUnionTree();
        EXPECT_EQ(Queued(), c.sent ? 1u : 0u) << c.name;
        if (c.sent) {
            EXPECT_EQ(GameServerNetwork::dicCallServerDatas.at(kShipList).data, R"({"Id":-1})") << c.name;
            EXPECT_TRUE(Our()->Temp1()->AceShipTemp()->AceShipApplys()->empty()) << "cleared before asking";
        }
        Our()->Temp1()->AceShipTemp()->AceShipApplys()->clear();
    }
}

// A reply treats both sides of the tree alike: old counts go back to 0, and a slot with
// applications gets 1, however many there are.
TEST_F(UnionBadgeTest, RepliedApplicationsRaiseTheirSlotsOnce) {
    OpenShipWindow();
    HotRote::SetCount(rote().UnionTree, {"1", "0"}, 4);
    HotRote::SetCount(rote().UnionTree, {"2", "4"}, 2);
    // The applications are added after this check, because asking empties the list.
    rote().CheckUnionTree();
    // The reply's applications: two on slot 3, one on slot 1, a slot without a node and a
    // ship id without a slot field.
    for (const char* ship : {"s1:3", "s2:3:x", "s3:1", "s4:7", "s5"}) Apply(ship);
    ASSERT_TRUE(AnswerOldestRequest());
    // Slot 3 stays at 1 although two ships name it. The 4 on 1/0 and the 2 on 2/4 must be gone,
    // and the unusable ids must be skipped without stopping the rest.
    struct Slot {
        const char* slot;
        int32_t count;
    } slots[] = {{"0", 0}, {"1", 1}, {"2", 0}, {"3", 1}, {"4", 0}};
    for (const char* side : {"1", "2"}) {
        for (const Slot& s : slots) {
            EXPECT_EQ(Count(rote().UnionTree, {side, s.slot}), s.count) << side << "/" << s.slot;
        }
    }
}

TEST_F(UnionBadgeTest, OneShipListInFlightAndNoneFromItsOwnReply) {
    OpenShipWindow();
    rote().CheckUnionTree();
    CallServerData sent = Send();
    rote().CheckUnionTree();
    EXPECT_EQ(Queued(), 0u) << "the first is still in flight";

    // A check run while the reply is handled (here through the slot's badge) sends nothing.
    Apply("s1:2");
    int reentered = 0;
    // The reply raises slot 2 from 0 to 1, which runs this callback in the middle of the handling.
    HotRote::NodeAt(rote().UnionTree, {"1", "2"})->showHot = [&](bool) {
        ++reentered;
        rote().CheckUnionTree();
    };
    Succeed(sent);
    // Without this line the test would also pass if the callback had not run and no nested check
    // had been made.
    EXPECT_GT(reentered, 0);
    EXPECT_EQ(Queued(), 0u) << "nothing from inside the reply";
    EXPECT_EQ(Count(rote().UnionTree, {"2", "2"}), 1);

    // Answered: the next check asks again.
    HotRote::NodeAt(rote().UnionTree, {"1", "2"})->showHot = nullptr;
    rote().CheckUnionTree();
    EXPECT_EQ(Queued(), 1u);
    // Re-entry also when the reply comes straight from the queue.
    HotRote::NodeAt(rote().UnionTree, {"1", "2"})->showHot = [&](bool) { rote().CheckUnionTree(); };
    Apply("s1:2");
    ASSERT_TRUE(AnswerOldestRequest());
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(UnionBadgeTest, AFailedReplyClearsTheGuard) {
    OpenShipWindow();
    // No application names this slot, so a successful reply would put it back to 0; the 3 must
    // survive a failed one.
    HotRote::SetCount(rote().UnionTree, {"1", "4"}, 3);
    // The second pass can queue a request only if the first failure released the guard, so the
    // loop tests the release as well as the two failure states.
    for (int32_t state : {0, 2}) {
        rote().CheckUnionTree();
        ASSERT_EQ(Queued(), 1u) << state;
        Apply("s1:1");
        ASSERT_TRUE(AnswerOldestRequest(state));
        EXPECT_EQ(Count(rote().UnionTree, {"1", "4"}), 3) << "a failed reply sets no slot: " << state;
        EXPECT_EQ(Count(rote().UnionTree, {"1", "1"}), 0) << state;
    }
    rote().CheckUnionTree();
    EXPECT_EQ(Queued(), 1u) << "asked again after the failures";
}

TEST_F(UnionBadgeTest, UnionTaskBadges) {
    JoinUnion(3);
    const auto& builds = Our()->Mission()->UBMissions();
    const auto& growth = Our()->Mission()->UMMissions();
    // State 0 is an open task, which earns a badge; a task with state 1 stays at 0.
    auto task = [](const std::shared_ptr<TreeMap<TreeData::MissionsMapone>>& map, const char* key,
                   int32_t state) {
        auto entry = std::make_shared<TreeData::MissionsMapone>();
        entry->State(state);
        map->Put(key, entry);
    };
    task(builds->MissionsMap(), "11", 0);
    task(builds->MissionsMap(), "12", 1);
    task(growth->MissionsMap(), "21", 0);
    // This is 1,700,000,010, ten seconds into the day. The case that subtracts 20 gets
    // 1,699,999,990, ten seconds before it began.
    const int64_t today = kRefresh - 86400 + 10;
    struct Case {
        const char* name;
        const char* child;
        int32_t times;
        int64_t refreshed;
        bool cached;
        int32_t root;  // -1: not checked (the task nodes' changes reach it)
        // The nodes start at 7, so an expected 7 means that the check did not write them.
        std::vector<std::pair<std::string, int32_t>> nodes;
    } cases[] = {
        {"refreshed today: open tasks raised", "0", 0, today, true, -1, {{"11", 1}, {"12", 0}}},
        {"builds used up: subtree zeroed", "0", 3, today, true, -1, {{"11", 0}, {"12", 0}}},
        {"refreshed before today: only the root", "0", 0, today - 20, true, 1, {{"11", 7}, {"12", 7}}},
        {"growth tasks of today", "1", 1, today, true, 1, {{"21", 1}}},
        {"growth tasks used up", "1", 2, today, true, -1, {{"21", 0}}},
        {"union record not cached: unchanged", "1", 2, today, false, 5, {{"21", 7}}},
    };
    for (const Case& c : cases) {
        // MyUnionId stays "u1" from the first JoinUnion, so the uncached case is still in a union
        // and lacks only its record.
        UnionData::Instance().dic.clear();
        if (c.cached)
            JoinUnion(3);
        for (const auto& [key, count] : c.nodes)
            HotRote::SetCount(rote().PicUnionTaskTree, {c.child, key}, 7);
        // Comes after the nodes, since their changes are passed up to the root and would alter the
        // 5.
        rote().PicUnionTaskTree->hotNum(5);
        // The other kind keeps 0 uses, so its limit cannot affect the result. For growth tasks,
        // with a limit of 2, one use leaves the task raised and two uses zero it.
        builds->Times(c.child == std::string("0") ? c.times : 0);
        growth->Times(c.child == std::string("1") ? c.times : 0);
        builds->RTime(c.refreshed);
        growth->RTime(c.refreshed);
        rote().CheckUnionTasks(c.child);
        if (c.root >= 0) {
            EXPECT_EQ(rote().PicUnionTaskTree->hotNum(), c.root) << c.name;
        }
        for (const auto& [key, count] : c.nodes) {
            EXPECT_EQ(Count(rote().PicUnionTaskTree, {c.child, key}), count) << c.name << " " << key;
        }
    }
}

// With a reset time of 0 the day starts at -86400, so an RTime of 0 falls inside it. No task is
// added here, so the 1 on the root cannot come from a task node.
TEST_F(UnionBadgeTest, NeverRefreshedMissionsRaiseTheRootInAUnion) {
    JoinUnion(3);
    All()->Global()->RefreshTime(0);  // so that time 0 is not before today
    Our()->Mission()->UBMissions()->RTime(0);
    rote().CheckUnionTasks("0");
    EXPECT_EQ(rote().PicUnionTaskTree->hotNum(), 1);
}

// RefreshUnionTask respects the number of builds used, while RefreshPicUnionBuildTree does not:
// with Times still at 3 it gives task 11 its badge back. Task 12, with state 1, stays at 0 even
// then.
TEST_F(UnionBadgeTest, BuildTreeRefreshRaisesOpenBuildTasksAfterTheRefresh) {
    JoinUnion(3);
    const auto& builds = Our()->Mission()->UBMissions();
    for (auto [key, state] : {std::pair{"11", 0}, std::pair{"12", 1}}) {
        auto entry = std::make_shared<TreeData::MissionsMapone>();
        entry->State(state);
        builds->MissionsMap()->Put(key, entry);
    }
    builds->RTime(kRefresh - 100);
    rote().RefreshUnionTask();
    EXPECT_EQ(Count(rote().PicUnionTaskTree, {"0", "11"}), 1);
    builds->Times(3);  // the day's builds used up: the refresh zeroes, the open one comes back
    rote().RefreshUnionTask();
    EXPECT_EQ(Count(rote().PicUnionTaskTree, {"0", "11"}), 0);
    rote().RefreshPicUnionBuildTree();
    EXPECT_EQ(Count(rote().PicUnionTaskTree, {"0", "11"}), 1);
    EXPECT_EQ(Count(rote().PicUnionTaskTree, {"0", "12"}), 0);
}

TEST_F(UnionBadgeTest, MissionChangesReachTheUnionTaskBadges) {
    JoinUnion(3);
    auto entry = std::make_shared<TreeData::MissionsMapone>();
    Our()->Mission()->UMMissions()->MissionsMap()->Put("21", entry);
    Our()->Mission()->UMMissions()->RTime(kRefresh - 100);
    HotCenter& center = HotCenter::Instance();
    center.Init();
    center.CanCheck = true;
    center.CheckSomething(32586240);  // Our.Mission.UBMissions: build tasks only
    // NodeAt gives null for a path that does not exist. This node appears only with the growth
    // check, so its absence shows that a change of the build tasks did not run that check.
    EXPECT_FALSE(HotRote::NodeAt(rote().PicUnionTaskTree, {"1", "21"}));
    center.CheckSomething(807412736);  // Our.Mission.UMMissions
    EXPECT_EQ(Count(rote().PicUnionTaskTree, {"1", "21"}), 1);
}

}  // namespace
}  // namespace farsail::testing
