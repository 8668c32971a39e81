/*
 * Checks the badge counts that HotRote keeps for friends, mail, teams, rank lists and handbook
 * awards. A test writes table rows and player data through `lookups`, calls a check method on the
 * HotRote singleton and reads the count back from a tree node. HotRote, ActivityTimer and the tip
 * hook outlive a single test, so the fixtures reset what they use before or after each one. The
 * first fixture runs HotInit in its constructor. The second leaves that call to the test, which
 * can then add its data first.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeClock.h"
#include "common/LookupsScope.h"
#include "data/DataCenterTool.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "features/activity/ActivityTimer.h"
#include "features/badges/HotRote.h"
#include "scene/SceneMainData.h"

namespace {

using Tree = HotRote::Tree;
using farsail::testing::kNow;

// Entry must be named by the caller, while List is deduced from the pointer. Just the key is set,
// so the checks see default values in the other fields, and nothing here stops the same key from
// being pushed twice.
template <typename Entry, typename List>
void Push(const std::shared_ptr<List>& list, const std::string& key) {
    auto entry = std::make_shared<Entry>();
    entry->Key(key);
    list->push_back(entry);
}

// The clock and the lookups are members, so they are ready before the constructor body uses them
// and still exist while the destructor body clears the singletons.
class SocialBadgeTest : public ::testing::Test {
protected:
    // kNow is in seconds and the clock takes milliseconds, hence the factor of 1000. The value 20
    // in the friend_system row is the limit that the gift test runs into with its twenty sent
    // entries.
    SocialBadgeTest() : clock(kNow * 1000) {
        HotRote::Instance().clear();
        ActivityTimer::Instance().clear();
        lookups.AddRowOf<Table::friend_system>(1, {{"FriendMaxLimit", "20"}});
        rote().HotInit();
    }
    ~SocialBadgeTest() override {
        HotRote::Instance().clear();
        ActivityTimer::Instance().clear();
        // The team test installs a lambda that holds a reference to a local vector. Left in place,
        // it would refer to a destroyed object once that test has ended.
        SceneMainData::AddTipStr = nullptr;
    }
    static HotRote& rote() { return HotRote::Instance(); }
    // A missing node is recorded as a failure without ending the test. The -1 matches no count
    // expected in these tests, and the null pointer is not dereferenced.
    static int32_t Count(const Tree& root, std::initializer_list<std::string> path) {
        Tree node = HotRote::NodeAt(root, path);
        EXPECT_TRUE(node);
        return node ? node->hotNum() : -1;
    }
    std::shared_ptr<TreeData::Friend> Friend() const { return lookups.root->Our()->Friend(); }
    std::shared_ptr<TreeData::Team> Team() const { return lookups.root->All()->Team(); }

    farsail::testing::FakeClock clock;
    farsail::testing::LookupsScope lookups;
};

// An application counts only if its key is in none of the three lists filled below. For "black",
// "block" and "mate" each key is found in one list, so the badge is 0. In the first case
// "stranger" is left over, which gives 1.
TEST_F(SocialBadgeTest, FriendApplicationsSkipBlockedAndKnownPlayers) {
    struct Case {
        std::vector<std::string> apps;
        int32_t badge;
    } cases[] = {
        {{"black", "stranger"}, 1},
        {{"black", "block", "mate"}, 0},
        {{}, 0},
        {{"mate", "stranger"}, 1},
    };
    Push<TreeData::BlackRoleListone>(lookups.root->Our()->Black()->BlackRoleList(), "black");
    Push<TreeData::BlockRoleListone>(lookups.root->Our()->Block()->BlockRoleList(), "block");
    Push<TreeData::FriendListone>(Friend()->FriendList(), "mate");
    for (const Case& c : cases) {
        // Zeroed before each case so that a 1 left by the previous case cannot pass for the result
        // of this one.
        HotRote::NodeAt(rote().FriendTree, {"0"})->hotNum(0);
        Friend()->AppList()->clear();
        for (const auto& key : c.apps) {
            Push<TreeData::AppListone>(Friend()->AppList(), key);
        }
        rote().CheckApplyFriendTree();
        EXPECT_EQ(Count(rote().FriendTree, {"0"}), c.badge) << c.apps.size() << " applications";
    }
}

// The badge depends on both the friends and the length of the sent list. With 20 entries of which
// two are friends, "c" has no gift yet, but the limit of 20 is used up and the badge falls from 1
// to 0. When all three friends are in the list the check writes nothing, so the last two cases
// differ only in the preset and keep it.
TEST_F(SocialBadgeTest, FriendGiftsFollowTheSentListAndTheLimit) {
    struct Case {
        int sent;        // entries in the sent list
        int gifted;      // of the three friends, how many are in it
        int32_t before;  // badge before the check
        int32_t after;
    } cases[] = {
        {2, 2, 0, 1},   // one friend not yet gifted
        {20, 2, 1, 0},  // the limit is reached
        {3, 3, 1, 1},   // everybody gifted: unchanged
        {3, 3, 0, 0},
    };
    for (const char* key : {"a", "b", "c"}) {
        Push<TreeData::FriendListone>(Friend()->FriendList(), key);
    }
    for (const Case& c : cases) {
        Friend()->FriendGiftSendList()->clear();
        const char* keys[] = {"a", "b", "c"};
        for (int i = 0; i < c.sent; ++i) {
            // The first `gifted` entries are friends and the rest are filler such as "other2".
            // `gifted` must not exceed 3, the size of `keys`. The sum on the right makes both
            // branches a std::string.
            Push<TreeData::FriendGiftSendListone>(Friend()->FriendGiftSendList(),
                                                  i < c.gifted ? keys[i] : "other" + std::to_string(i));
        }
        HotRote::NodeAt(rote().FriendTree, {"2", "0"})->hotNum(c.before);
        rote().CheckFriendLiveTree();
        EXPECT_EQ(Count(rote().FriendTree, {"2", "0"}), c.after)
            << c.sent << " sent, " << c.gifted << " gifted";
    }
}

// Follows one node through both ways of being raised. An end time already past sets the badge
// during the check itself, while one in the future puts an affair into ActivityTimer, which sets
// the badge from Tick.
TEST_F(SocialBadgeTest, FriendTreeRaisedAtOnceOrWhenItsTimeComes) {
    Friend()->TreeCD()->NextTime(kNow - 5);
    rote().CheckFriendLiveTree();
    EXPECT_EQ(Count(rote().FriendTree, {"1", "1"}), 1) << "time has passed";

    // The first half left this badge at 1. Without the reset the later zeros could not show that
    // the check is waiting for the timer.
    HotRote::NodeAt(rote().FriendTree, {"1", "1"})->hotNum(0);
    Friend()->TreeCD()->NextTime(kNow + 30);
    rote().CheckFriendLiveTree();
    rote().CheckFriendLiveTree();  // registering again replaces the pending affair
    EXPECT_EQ(Count(rote().FriendTree, {"1", "1"}), 0);
    ActivityTimer& timer = ActivityTimer::Instance();
    ASSERT_EQ(timer.callonceTrackAffair.size(), 1u);
    EXPECT_TRUE(timer.callonceTrackAffair.begin()->second->isPersistence);
    timer.Clear();  // a persistent affair survives the clearing
    // One second before the end time nothing may happen yet. The tick at exactly kNow + 30 already
    // fires, so the bound is inclusive.
    clock.SetMs((kNow + 29) * 1000);
    timer.Tick();
    EXPECT_EQ(Count(rote().FriendTree, {"1", "1"}), 0);
    clock.SetMs((kNow + 30) * 1000);
    timer.Tick();
    EXPECT_EQ(Count(rote().FriendTree, {"1", "1"}), 1);
    EXPECT_EQ(Count(rote().FriendTree, {"1"}), 1) << "the count reaches the parent";
}

TEST_F(SocialBadgeTest, TreeOfAnotherTypeRegistersNothing) {
    Friend()->TreeType(1);
    Friend()->TreeCD()->NextTime(kNow - 5);
    // Start-up has already raised this badge, because no end time was set then. It has to be
    // lowered first for the 0 below to say anything about this check.
    HotRote::NodeAt(rote().FriendTree, {"1", "1"})->hotNum(0);
    rote().CheckFriendLiveTree();
    EXPECT_EQ(Count(rote().FriendTree, {"1", "1"}), 0);
    EXPECT_TRUE(ActivityTimer::Instance().callonceTrackAffair.empty());
}

// Both conditions are needed: one tree with one watering left gives 1, no watering left gives 0,
// and three waterings without a tree also give 0.
TEST_F(SocialBadgeTest, WateringNeedsTreesAndTimesLeft) {
    struct Case {
        bool tree;
        int32_t times;
        int32_t badge;
    } cases[] = {{true, 1, 1}, {true, 0, 0}, {false, 3, 0}};
    for (const Case& c : cases) {
        Friend()->FriendTreeList()->clear();
        if (c.tree) {
            Push<TreeData::FriendTreeListone>(Friend()->FriendTreeList(), "t");
        }
        Friend()->WaterCD()->CurTimes(c.times);
        rote().SetCanWaterTree();
        EXPECT_EQ(Count(rote().FriendTree, {"1", "0"}), c.badge) << c.tree << " " << c.times;
    }
}

// The mails are walked in list order, and the first one that is unread or holds an unclaimed award
// settles both badges. In the second case the unread mail comes first, so unread is 1 and the
// award behind it is not counted. In the first case a read mail is passed over and the next one
// sets the award badge, leaving unread at 0 although that mail is unread too.
TEST_F(SocialBadgeTest, FirstDecidingMailSetsTheMailBadges) {
    struct MailSpec {
        int32_t read;
        std::string awards;
        int32_t state;
    };
    struct Case {
        std::vector<MailSpec> mails;
        int32_t unread;
        int32_t award;
    } cases[] = {
        {{{1, "", 0}, {0, "1_2_3", 0}}, 0, 1},
        {{{0, "", 0}, {1, "1_2_3", 0}}, 1, 0},
        {{{1, "1_2_3", 1}, {1, "", 0}}, 0, 0},  // claimed award, all read
        {{{0, "1_2_3", 0}}, 0, 1},              // the award test comes first
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        auto mails = lookups.root->Our()->Mail()->Mails();
        mails->clear();
        for (const MailSpec& m : c.mails) {
            auto mail = std::make_shared<TreeData::Mailsone>();
            mail->IsRead(m.read);
            mail->Awards(m.awards);
            mail->State(m.state);
            mails->push_back(mail);
        }
        rote().CheckNewEmail();
        EXPECT_EQ(Count(rote().EmailTree, {"0"}), c.unread) << c.mails.size() << " mails";
        EXPECT_EQ(Count(rote().EmailTree, {"1"}), c.award) << c.mails.size() << " mails";
    }
}

// The two badges exclude each other. With the player "me" as leader, applications count and a
// waiting invitation is ignored; under the leader "other" applications do not count.
TEST_F(SocialBadgeTest, TeamApplicationsAndInvitations) {
    struct Case {
        std::string leader;
        bool apps;
        bool invites;
        int32_t leaderBadge;
        int32_t inviteBadge;
    } cases[] = {
        {"me", true, true, 1, 0}, {"other", true, false, 0, 0}, {"me", false, false, 0, 0},
        {"", true, true, 0, 1},   {"", false, false, 0, 0},
    };
    lookups.root->Our()->Role()->UserId("me");
    std::vector<std::string> notices;
    // The hook collects the texts by reference, and the list is emptied before each check, so the
    // size compared below belongs to one case. One notice is expected exactly where the invitation
    // badge is raised.
    SceneMainData::AddTipStr = [&](const std::string& text) { notices.push_back(text); };
    for (const Case& c : cases) {
        Team()->MyTeam()->LeaderId(c.leader);
        Team()->TeamTemp()->TeamAppList()->clear();
        Team()->TeamInvitationTemp()->TeamInvitationList()->clear();
        if (c.apps) {
            Push<TreeData::TeamAppListone>(Team()->TeamTemp()->TeamAppList(), "x");
        }
        if (c.invites) {
            Push<TreeData::TeamInvitationListone>(Team()->TeamInvitationTemp()->TeamInvitationList(), "y");
        }
        notices.clear();
        rote().CheckApplyTeamTree();
        EXPECT_EQ(Count(rote().TeamTree, {"0"}), c.leaderBadge) << "leader " << c.leader;
        EXPECT_EQ(Count(rote().TeamTree, {"1"}), c.inviteBadge) << "leader " << c.leader;
        EXPECT_EQ(notices.size(), c.inviteBadge == 1 ? 1u : 0u);
    }
}

// While CurCaveId is set the check empties the application list and leaves the badges as they
// were. The invitation badge is preset to 1 with no invitation present, so an evaluation would
// have lowered it.
TEST_F(SocialBadgeTest, TeamInACaveDropsApplicationsAndKeepsBadges) {
    lookups.root->Our()->Role()->UserId("me");
    Team()->MyTeam()->LeaderId("me");
    Team()->MyTeam()->CurCaveId("cave");
    Push<TreeData::TeamAppListone>(Team()->TeamTemp()->TeamAppList(), "x");
    HotRote::NodeAt(rote().TeamTree, {"1"})->hotNum(1);
    rote().CheckApplyTeamTree();
    EXPECT_TRUE(Team()->TeamTemp()->TeamAppList()->empty());
    EXPECT_EQ(Count(rote().TeamTree, {"0"}), 0);
    EXPECT_EQ(Count(rote().TeamTree, {"1"}), 1);
}

// The badge must be 1 even though the hook throws, so an exception from the notice neither escapes
// the check nor costs the badge. An unset hook has to be tolerated as well.
TEST_F(SocialBadgeTest, FailingNoticeHookIsIgnored) {
    Push<TreeData::TeamInvitationListone>(Team()->TeamInvitationTemp()->TeamInvitationList(), "y");
    SceneMainData::AddTipStr = [](const std::string&) { throw std::runtime_error("no window"); };
    EXPECT_NO_THROW(rote().CheckApplyTeamTree());
    EXPECT_EQ(Count(rote().TeamTree, {"1"}), 1);
    SceneMainData::AddTipStr = nullptr;
    EXPECT_NO_THROW(rote().CheckApplyTeamTree());
}

TEST_F(SocialBadgeTest, RankListsByPositionAndState) {
    struct Entry {
        int32_t id;
        int32_t activate;
        int32_t worship;
    };
    auto put = [&](const Entry& e) {
        auto entry = std::make_shared<TreeData::RankMapone>();
        entry->Key(e.id);
        entry->Activate(e.activate);
        entry->Worship(e.worship);
        lookups.root->All()->Rank()->RankMap()->Put(std::to_string(e.id), entry);
    };
    // 7 is a count that these checks do not produce, so finding it afterwards means the node was
    // not written.
    for (const char* id : {"1", "2", "3", "4", "20"}) {
        HotRote::NodeAt(rote().RankListTree, {id})->hotNum(7);
    }
    put({1, 0, 0});
    put({2, 1, 0});
    // Two entries let the check look at the first two positions only, ids 1 and 2. Id 1 has
    // neither Activate nor Worship set and gets 1; id 2 is activated and gets 0.
    rote().CheckRankList();
    struct Want {
        const char* id;
        int32_t count;
    } wants[] = {{"1", 1}, {"2", 0}, {"3", 7}, {"4", 7}, {"20", 7}};
    for (const Want& w : wants) {
        EXPECT_EQ(Count(rote().RankListTree, {w.id}), w.count) << "rank " << w.id;
    }
    // Three entries, but rank id 3 is not among them: position 2 is evaluated and finds nothing.
    put({20, 0, 1});
    rote().CheckRankList();
    EXPECT_EQ(Count(rote().RankListTree, {"3"}), 7);
    EXPECT_EQ(Count(rote().RankListTree, {"20"}), 7) << "position 4 lies beyond three entries";
    put({4, 0, 0});
    put({3, 0, 1});
    // With five entries all five positions are evaluated, so id 20 finally loses its 7. Its
    // Worship value of 1 gives 0.
    rote().CheckRankList();
    EXPECT_EQ(Count(rote().RankListTree, {"3"}), 0);
    EXPECT_EQ(Count(rote().RankListTree, {"4"}), 1);
    EXPECT_EQ(Count(rote().RankListTree, {"20"}), 0);
}

}  // namespace

namespace {

// Tiers in `awards` are separated by "^", and the number before "&" is the count a tier needs,
// here 10, 20 and 30. Type 4 gets no row on purpose, as one test asks for it.
class AwardTierTest : public ::testing::Test {
protected:
    AwardTierTest() {
        HotRote::Instance().clear();
        for (int32_t type : {1, 2, 3, 5, 6, 7}) {
            lookups.AddRowOf<Table::handbook_type>(type, {{"awards", "10&1_1_1^20&1_1_2^30&1_1_3"}});
        }
    }
    ~AwardTierTest() override { HotRote::Instance().clear(); }
    void Collect(int n) {
        // Places: each collected place is an entry of state 1 (see the handbook counters).
        for (int i = 0; i < n; ++i) {
            // Ids start at 500 in each call, so calling with 10 and then 20 covers 500 to 519 and
            // not thirty different places.
            const int32_t id = 500 + i;
            lookups.AddRowOf<Table::place>(id, {});
            auto entry = std::make_shared<TreeData::PlaceHandbookDicone>();
            entry->Key(id);
            entry->State(1);
            lookups.root->Our()->Handbook()->PlaceHandbookDic()->Put(std::to_string(id), entry);
        }
    }
    void Marks(const std::string& state) {
        auto entry = std::make_shared<TreeData::HandbookScoreDicone>();
        entry->Key(1);
        entry->State(state);
        lookups.root->Our()->Handbook()->HandbookScoreDic()->Put("1", entry);
    }
    farsail::testing::LookupsScope lookups;
};

// With 25 places, tiers 1 and 2 are reached. The state text is read from its right end: in "010"
// the last character leaves tier 1 waiting and the middle one marks tier 2 as claimed, which gives
// 1. In "011" both are claimed, which gives 0. A text shorter than the tiers leaves the others
// unclaimed, so "0" gives 2.
TEST_F(AwardTierTest, ReachedUnclaimedTiersCount) {
    Collect(25);
    std::string marks;
    ASSERT_EQ(DataCenterTool::GetTotalItem(1, marks)[0], 25) << "fixture: 25 places collected";
    EXPECT_EQ(HotRote::Instance().CheckPicTree(1), 2) << "no score entry: tiers 1 and 2 reached";
    struct Case {
        std::string state;
        int32_t waiting;
    } cases[] = {{"010", 1}, {"011", 0}, {"0", 2}, {"", 2}, {"001", 1}};
    for (const Case& c : cases) {
        Marks(c.state);
        EXPECT_EQ(HotRote::Instance().CheckPicTree(1), c.waiting) << "state '" << c.state << "'";
    }
    EXPECT_EQ(HotRote::Instance().CheckPicTree(4), 0) << "no handbook_type row";
}

TEST_F(AwardTierTest, PlaceRootFollowsItsOwnGate) {
    Collect(10);
    HotRote::Instance().HotInit();
    EXPECT_EQ(HotRote::Instance().PicPlaceTree->hotNum(), 1) << "start-up sets the root";
    // Lock 29 (equipment and places) but not 31.
    lookups.AddRowOf<Table::unlock>(29, {{"OpenCondition1", "1_100_50"}});
    Collect(20);
    HotRote::Instance().CheckPicPlaceTree();
    EXPECT_EQ(HotRote::Instance().PicPlaceTree->hotNum(), 1) << "closed gate keeps the root";
}

}  // namespace
