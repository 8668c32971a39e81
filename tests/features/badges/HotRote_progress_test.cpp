/*
 * Checks the badges fed by progress, allowances, timers, pieces and gifts, with the time held at
 * kNow. Tests add table rows, run HotInit to build the nodes, then change the player's data and
 * call one check at a time. Some checks write both 0 and 1, some only raise, and some write only
 * when a count has changed, so most cases preset the node to make the difference visible.
 * ClosedGatesLeaveTheirBadges runs seven of the checks with open and then closed gates.
 */
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeClock.h"
#include "common/LookupsScope.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_OurTemp1.gen.h"
#include "features/badges/BadgeCounts.h"
#include "features/badges/HotRote.h"

namespace {

using Tree = HotRote::Tree;
using farsail::testing::kNow;

class ProgressBadgeTest : public ::testing::Test {
protected:
    // The clock takes kNow times 1000, while the end and expiry times in the tests are in the same
    // unit as kNow itself.
    ProgressBadgeTest() : clock(kNow * 1000) { HotRote::Instance().clear(); }
    ~ProgressBadgeTest() override { HotRote::Instance().clear(); }
    static HotRote& rote() { return HotRote::Instance(); }
    std::shared_ptr<TreeData::Our> Our() const { return lookups.root->Our(); }
    // Level table rows: `chapters` chapters of seven sections each.
    void Chapters(int chapters) {
        // Ids run on across chapters: section s of chapter c has id (c - 1) * 7 + s. Chapter 2
        // starts at id 8, and three chapters fill 1 to 21.
        int32_t id = 1;
        for (int c = 1; c <= chapters; ++c) {
            for (int s = 1; s <= 7; ++s) {
                lookups.AddRowOf<Table::level>(
                    id++, {{"chapter", std::to_string(c)}, {"section", std::to_string(s)}});
            }
        }
    }

    farsail::testing::FakeClock clock;
    farsail::testing::LookupsScope lookups;
};

TEST_F(ProgressBadgeTest, LevelChaptersTakeTheirHighestSectionBelowTheCurrent) {
    Chapters(3);
    rote().HotInit();
    // Each chapter's highest section below the current one is compared with the claimed one:
    // higher gives 1, otherwise 0, and a chapter with no such section is not written. For {9, 7},
    // chapter 1 ends at 7, which is claimed, so 0; chapter 2 ends at 8, so 1; chapter 3 has none
    // and keeps its 5.
    struct Case {
        int32_t sectionId;
        int32_t claimed;
        std::vector<int32_t> chapters;  // chapters 1..3 afterwards (all preset to 5)
    } cases[] = {
        {9, 7, {0, 1, 5}},         // sections 1..8: chapter 1 ends with section 7, chapter 2 with 8
        {1, 0, {5, 5, 5}},         // no section below the first
        {16, 3, {1, 1, 1}},        // chapter 3 reached through section 15
        {INT_MAX, 21, {0, 0, 0}},  // beyond the table: only its 21 sections count
        {INT_MAX, 20, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        for (const char* chapter : {"1", "2", "3"}) {
            farsail::testing::PresetBadge(rote().LevelTree, {chapter}, 5);
        }
        // INT_MAX stands far past the 21 rows, so the check has to stop at the end of the table
        // instead of counting up to the section id.
        Our()->Level()->SectionId(c.sectionId);
        // Despite its name this call sets a value: the last section whose award was claimed.
        Our()->Level()->GetSectionId(c.claimed);
        rote().CheckLevelTree();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(farsail::testing::BadgeCount(rote().LevelTree, {std::to_string(i + 1)}), c.chapters[i])
                << c.sectionId << "/" << c.claimed << " chapter " << i + 1;
        }
    }
}

TEST_F(ProgressBadgeTest, PayTiersRaiseOnTheFirstReachedUnclaimed) {
    // Condition cells: currency 1 (the configured one) and another currency that must not be read.
    struct Tier {
        const char* condition;
    };
    // The amount to reach is the third number divided by the fourth, read from the cell for
    // currency 1. The tiers therefore need 6, 30 and 98.
    const Tier tiers[] = {{"2#1_1_1_1|1#1_1_6_1"}, {"1#1_1_60_2"}, {"1#1_1_98_1"}};
    int32_t id = 1;
    for (const Tier& t : tiers) {
        lookups.AddRowOf<Table::recharge_total_award>(id++, {{"Condition", t.condition}});
    }
    rote().HotInit();
    // At 40, tiers 1 and 2 are reached. "010" has a 1 for tier 1 and a 0 for tier 2, so the badge
    // rises; "011" has claimed both, and tier 3 at 98 is still out of reach.
    struct Case {
        float recharged;
        const char* state;
        int32_t badge;
    } cases[] = {
        // Character i of the state text is tier i's (character 0 belongs to no tier).
        {40, "010", 1},  // tier 2 (60/2 = 30) reached and unclaimed
        {40, "011", 0},  // both reached tiers claimed
        {40, "11", 1},   // tier 2 has no character yet: unclaimed
        {5, "", 0},      // none reached (the other currency's 1 is not used)
        {98, "0111", 0}, {98, "0110", 1},
    };
    for (const Case& c : cases) {
        // The check does not lower a badge, so a 1 from the previous row would hide a row that
        // expects 0.
        farsail::testing::PresetBadge(rote().PayTree, {"0"}, 0);
        Our()->Role()->RechargeValue(c.recharged);
        Our()->Recharge()->AwardLevel(c.state);
        rote().CheckPay();
        EXPECT_EQ(farsail::testing::BadgeCount(rote().PayTree, {"0"}), c.badge)
            << c.recharged << " " << c.state;
    }
    Our()->Recharge()->AwardLevel("011");
    Our()->Role()->RechargeValue(40);
    farsail::testing::PresetBadge(rote().PayTree, {"0"}, 1);
    rote().CheckPay();
    EXPECT_EQ(farsail::testing::BadgeCount(rote().PayTree, {"0"}), 1) << "the check only raises";
}

TEST_F(ProgressBadgeTest, MalformedPayTiersAreSkippedKeepingPositions) {
    // The first condition has too few numbers and the second would divide by zero. Only the third
    // can be read, and it needs 6.
    const char* conditions[] = {"1#1_6", "1#1_1_6_0", "1#1_1_6_1"};
    int32_t id = 1;
    for (const char* condition : conditions) {
        lookups.AddRowOf<Table::recharge_total_award>(id++, {{"Condition", condition}});
    }
    rote().HotInit();
    Our()->Role()->RechargeValue(10);
    // "0110" marks only tier 3 unclaimed and raises the badge. "0001" leaves the two unreadable
    // tiers unclaimed and must not, so a skipped tier neither counts nor shifts the characters of
    // the tiers after it.
    for (const char* state : {"0110", "0001"}) {
        farsail::testing::PresetBadge(rote().PayTree, {"0"}, 0);
        Our()->Recharge()->AwardLevel(state);
        rote().CheckPay();
        // Only tier 3 can be read; its state is character 3.
        EXPECT_EQ(farsail::testing::BadgeCount(rote().PayTree, {"0"}), state[3] == '0' ? 1 : 0) << state;
    }
}

TEST_F(ProgressBadgeTest, AllowancesLeftLightTheirBadges) {
    // Only the first number of AutoFight is used: 2 from this row plus 1 from the valid card 10
    // makes 3 fights. Counting the second number, or the 4 of the expired card 11, would light the
    // badge in rows that expect 0.
    lookups.AddRowOf<Table::honor_lv>(0, {{"AutoFight", "2|9"}, {"PvpTimes", "1"}});
    lookups.AddRowOf<Table::welfare_card>(10, {{"AutoFight", "1|1"}});
    lookups.AddRowOf<Table::welfare_card>(11, {{"AutoFight", "4"}});
    lookups.AddRowOf<Table::pvp_system>(1, {{"DayTimes", "3"}, {"AddPassiveTimes", "1"}});
    lookups.AddRowOf<Table::ladder_system>(1, {{"AwardTimes", "3"}});
    lookups.AddRowOf<Table::explore_scene_npc_type>(6, {{"DayTimes", "2"}});
    rote().HotInit();
    auto card = [&](int32_t id, int64_t expire) {
        auto entry = std::make_shared<TreeData::WelfareCardone>();
        entry->Key(id);
        entry->ExpireTime(expire);
        Our()->Recharge()->WelfareCard()->Put(std::to_string(id), entry);
    };
    card(10, kNow + 60);  // held: +1
    card(11, kNow - 60);  // expired: not counted
    auto used = std::make_shared<TreeData::AutoFightNumone>();
    used->Key(1);
    Our()->Temp1()->AutoFightNum()->Put("1", used);
    // With 3 allowed, 2 used raises the badge and 3 used does not. The third row starts at 1 and
    // stays there, since this check does not lower a badge.
    struct FightCase {
        int32_t used;
        int32_t preset;
        int32_t badge;
    } fights[] = {{2, 0, 1}, {3, 0, 0}, {3, 1, 1}, {4, 0, 0}};
    for (const FightCase& c : fights) {
        // Changes the object already stored in the dictionary, so no second Put is needed.
        used->Num(c.used);
        farsail::testing::PresetBadge(rote().AutoFightTree, {"0"}, c.preset);
        rote().CheckAutoFight();
        EXPECT_EQ(farsail::testing::BadgeCount(rote().AutoFightTree, {"0"}), c.badge) << "used " << c.used;
    }

    // Arena total 3 + 1 + 1 (VIP) = 5.
    for (auto [passive, badge] : std::vector<std::pair<int32_t, int32_t>>{{4, 1}, {5, 0}, {0, 1}}) {
        // No preset in this loop: passing from 1 to 0 and back to 1 shows that the check writes
        // both results. The ladder loop below works in the same way.
        Our()->Temp1()->PvpTem()->PvpPassive()->Times(passive);
        rote().CheckSport();
        EXPECT_EQ(farsail::testing::BadgeCount(rote().SportTree, {"0"}), badge) << "passive " << passive;
    }
    for (auto [awarded, badge] : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {3, 0}, {2, 1}}) {
        Our()->LadderRace()->AwardTimes(awarded);
        rote().CheckLadder();
        EXPECT_EQ(farsail::testing::BadgeCount(rote().LadderTree, {"0"}), badge) << "ladder " << awarded;
    }
    // There is no explore entry for type 6 yet, which counts as nothing used out of the 2 a day.
    rote().CheckEptShip();
    EXPECT_EQ(farsail::testing::BadgeCount(rote().EptShipTree, {"0"}), 1) << "no times used yet";
    auto explore = std::make_shared<TreeData::ExploreDataDicone>();
    explore->Key(6);
    explore->Times(3);
    explore->ExtraTimes(1);
    lookups.root->All()->Explore()->ExploreDataDic()->Put("6", explore);
    rote().CheckEptShip();
    EXPECT_EQ(farsail::testing::BadgeCount(rote().EptShipTree, {"0"}), 0) << "2 + 1 extra all used";
    // Now 2 + 2 = 4 are allowed and 3 are used, so one is left.
    explore->ExtraTimes(2);
    rote().CheckEptShip();
    EXPECT_EQ(farsail::testing::BadgeCount(rote().EptShipTree, {"0"}), 1);
}

TEST_F(ProgressBadgeTest, ClosedGatesLeaveTheirBadges) {
    lookups.AddRowOf<Table::honor_lv>(0, {{"AutoFight", "5"}});
    lookups.AddRowOf<Table::pvp_system>(1, {{"DayTimes", "3"}});
    lookups.AddRowOf<Table::ladder_system>(1, {{"AwardTimes", "3"}});
    lookups.AddRowOf<Table::explore_scene_npc_type>(6, {{"DayTimes", "2"}});
    lookups.AddRowOf<Table::draw_card>(7, {{"drawTen", "501_10"}});
    lookups.Own(501, 20);
    // This and the data around it give each check a reason to raise its badge, so that a 0 further
    // down can only come from the closed gate.
    auto task = std::make_shared<TreeData::TaskListone>();
    task->Endtime(kNow - 1);
    Our()->HeroExam()->TaskList()->push_back(task);
    auto events = std::make_shared<TreeData::SeaEventDataAllone>();
    auto event = std::make_shared<TreeData::SeaEventDataone>();
    event->BeginTime(kNow - 10);
    event->EndTime(kNow + 10);
    events->SeaEventData()->push_back(event);
    Our()->SeaEvent()->SeaEventDataAll()->Put("1", events);
    rote().HotInit();
    struct Case {
        int32_t unlock;
        std::function<void()> check;
        // A pointer to member lets one loop read a different tree for each row.
        Tree HotRote::*root;
        std::string child;
    } cases[] = {
        {53, [] { rote().CheckAutoFight(); }, &HotRote::AutoFightTree, "0"},
        {18, [] { rote().CheckSport(); }, &HotRote::SportTree, "0"},
        {52, [] { rote().CheckLadder(); }, &HotRote::LadderTree, "0"},
        {8, [] { rote().CheckEptShip(); }, &HotRote::EptShipTree, "0"},
        {62, [] { rote().CheckHeroExam(); }, &HotRote::HeroExamTree, "0"},
        {35, [] { rote().CheckAide(); }, &HotRote::AutoAidtTree, "0"},
        {24, [] { rote().CheckDrawTree(); }, &HotRote::DrawTree, "7"},
    };
    for (const Case& c : cases) {
        farsail::testing::PresetBadge(rote().*c.root, {c.child}, 0);
        c.check();
        EXPECT_EQ(farsail::testing::BadgeCount(rote().*c.root, {c.child}), 1) << "open gate " << c.unlock;
        // A draw badge rises only when the count crosses its need, and HotInit has already
        // remembered 20. Clearing after each row makes the last row, the draw check, start afresh;
        // clearing after that row lets the closed pass blame the gate rather than an unchanged
        // count. Moving the draw row to the front would break the open pass.
        rote().oldDrawTreeData->clear();
    }
    // Until here these gates had no row and so counted as open. All of them are closed before the
    // second pass begins.
    for (const Case& c : cases) {
        lookups.AddRowOf<Table::unlock>(c.unlock, {{"OpenCondition1", "1_100_50"}});
    }
    for (const Case& c : cases) {
        farsail::testing::PresetBadge(rote().*c.root, {c.child}, 0);
        c.check();
        EXPECT_EQ(farsail::testing::BadgeCount(rote().*c.root, {c.child}), 0) << "closed gate " << c.unlock;
    }
}

TEST_F(ProgressBadgeTest, HeroExamTasksByPosition) {
    rote().HotInit();
    auto add = [&](int64_t end) {
        auto task = std::make_shared<TreeData::TaskListone>();
        task->Endtime(end);
        Our()->HeroExam()->TaskList()->push_back(task);
    };
    add(kNow - 5);  // finished
    add(kNow + 5);  // running
    add(0);         // not sent
    for (const char* child : {"0", "1", "2", "3", "4"}) {
        farsail::testing::PresetBadge(rote().HeroExamTree, {child}, 7);
    }
    rote().CheckHeroExam();
    // Task i writes node i. An end time of 0 is earlier than now, yet the third task gives 0 and
    // not 1. Nodes 3 and 4 have no task and keep the preset 7.
    const int32_t expected[] = {1, 0, 0, 7, 7};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(farsail::testing::BadgeCount(rote().HeroExamTree, {std::to_string(i)}), expected[i]) << i;
    }
    // Makes six tasks for five nodes: positions 3 to 5 are finished, so node 4 becomes 1 and
    // position 5 must be skipped.
    for (int i = 0; i < 3; ++i) {
        add(kNow - 1);
    }
    rote().CheckHeroExam();
    EXPECT_EQ(farsail::testing::BadgeCount(rote().HeroExamTree, {"4"}), 1)
        << "a sixth task has no node and is passed over";
}

TEST_F(ProgressBadgeTest, SeaAidFollowsRunningEvents) {
    rote().HotInit();
    auto events = std::make_shared<TreeData::SeaEventDataAllone>();
    // The list is stored first and filled afterwards; the check sees the later events because the
    // stored object is the same one.
    Our()->SeaEvent()->SeaEventDataAll()->Put("3", events);
    auto add = [&](int64_t begin, int64_t end) {
        auto event = std::make_shared<TreeData::SeaEventDataone>();
        event->BeginTime(begin);
        event->EndTime(end);
        events->SeaEventData()->push_back(event);
    };
    // An event runs from its begin time up to, but not including, its end time. One that begins in
    // a second and one that ends right now both leave 0, while one that begins now and ends a
    // second later gives 1.
    add(kNow + 1, kNow + 100);  // not begun
    add(kNow - 100, kNow);      // ended now
    rote().CheckAide();
    EXPECT_EQ(farsail::testing::BadgeCount(rote().AutoAidtTree, {"0"}), 0);
    add(kNow, kNow + 1);
    rote().CheckAide();
    EXPECT_EQ(farsail::testing::BadgeCount(rote().AutoAidtTree, {"0"}), 1);
}

TEST_F(ProgressBadgeTest, PiecesCombineOnlyForHeroesAndPetsNotOwned) {
    struct Row {
        int32_t id;
        int32_t type;
        const char* target;
        int32_t canCompose;
    } rows[] = {
        {701, 1, "1001_1", 1},       // owned hero
        {702, 1, "1002_1", 1},       // hero not owned
        {703, 4, "31_1", 1},         // owned pet
        {704, 4, "32_1", 1},         // pet not owned
        {705, 2, "900_1", 0},        // cannot be combined
        {706, 2, "900_1|901_1", 1},  // several targets
        {707, 3, "", 1},             // no target: never written
    };
    for (const Row& r : rows) {
        lookups.AddRowOf<Table::piece>(r.id, {{"piece_type", std::to_string(r.type)},
                                              {"TargetId", r.target},
                                              {"useNum", "10"},
                                              {"CanCompose", std::to_string(r.canCompose)}});
        // Fifty is well above the useNum of 10, so a 0 in the first sweep comes from ownership or
        // CanCompose and not from the count.
        lookups.Own(r.id, 50);
    }
    auto hero = std::make_shared<TreeData::HaveHeroDicone>();
    hero->Key(1001);
    Our()->Hero()->HaveHeroDic()->Put("1001", hero);
    auto pet = std::make_shared<TreeData::Petsone>();
    // The pet has no fields set: being present under the key "31" is what makes it owned.
    Our()->Item()->Pets()->Put("31", pet);
    rote().HotInit();
    // A row without a target is skipped before any write, and the 4 proves it, since a computed
    // result would be 0 or 1.
    farsail::testing::PresetBadge(rote().BagTree, {"0", "3", "707"}, 4);
    // 0 sweeps all pieces, while a piece id, as further down, checks just that one.
    rote().CheckBagPiece(0);
    const std::pair<int32_t, int32_t> expected[] = {{701, 0}, {702, 1}, {703, 0}, {704, 1},
                                                    {705, 0}, {706, 1}, {707, 4}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(farsail::testing::BadgeCount(
                      rote().BagTree, {"0", std::to_string(rows[i].type), std::to_string(rows[i].id)}),
                  expected[i].second)
            << rows[i].id;
    }
    lookups.Own(702, 9);
    rote().CheckBagPiece(702);
    EXPECT_EQ(farsail::testing::BadgeCount(rote().BagTree, {"0", "1", "702"}), 0) << "one piece short";
    EXPECT_NO_THROW(rote().CheckBagPiece(999)) << "an unknown piece";
}

TEST_F(ProgressBadgeTest, GiftBadgeIsWrittenOnRiseAndOnZero) {
    lookups.AddRowOf<Table::prop>(801, {{"prop_type", "2"}});
    lookups.AddRowOf<Table::prop>(802, {{"prop_type", "1"}});
    rote().HotInit();
    // The last count is remembered per prop, and a badge is written as 1 on a rise and as 0
    // whenever none is left. From 3 to 2 nothing is written, so the 5 stays; 2 to 4 is a rise; 4
    // to 4 is no change. The second 0 is written although the count is the same, and the 1 after
    // it is a rise again.
    struct Case {
        int64_t count;
        int32_t preset;  // the badge before the check
        int32_t badge;
    } cases[] = {
        {3, 0, 1},  // first sight
        {2, 5, 5},  // fell: not written
        {4, 5, 1},  // rose: written
        {4, 5, 5},  // unchanged
        {0, 5, 0},  // none left
        {0, 5, 0},  // stays written at 0
        {1, 0, 1},
    };
    for (const Case& c : cases) {
        lookups.Own(801, c.count);
        farsail::testing::PresetBadge(rote().BagTree, {"1", "801"}, c.preset);
        rote().CheckBagGift(801);
        EXPECT_EQ(farsail::testing::BadgeCount(rote().BagTree, {"1", "801"}), c.badge) << c.count;
    }
    lookups.Own(802, 3);
    // An id of 0 sweeps the props with prop_type 2, so 802 with type 1 gets no remembered count
    // until it is checked by its own id.
    rote().CheckBagGift(0);
    EXPECT_EQ(rote().bagGiftNum.count(802), 0u) << "the sweep reads gift props only";
    rote().CheckBagGift(802);
    EXPECT_EQ(rote().bagGiftNum.at(802), 3) << "a single check reads any prop";
}

}  // namespace
