/*
 * Checks the badges that depend on the bag, on unlock gates and on stored states: hero stars,
 * ten-draws, play awards and handbook totals. Tests add table rows first, then run HotInit, then
 * change the player's data and call one check directly. A badge is usually preset to a number the
 * check does not write, such as 5 or 7, so that a written 0 can be told from a node left alone.
 * The shared HotRote instance is cleared around each test because it remembers earlier counts and
 * answers.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boot/Config.h"
#include "common/LookupsScope.h"
#include "data/generated/TreeData_Our.gen.h"
#include "features/badges/BadgeCounts.h"
#include "features/badges/HotRote.h"

namespace {

using Tree = HotRote::Tree;

class ItemBadgeTest : public ::testing::Test {
protected:
    ItemBadgeTest() { HotRote::Instance().clear(); }
    ~ItemBadgeTest() override { HotRote::Instance().clear(); }
    static HotRote& rote() { return HotRote::Instance(); }
    // The condition asks for one of item 999, which no test here hands out, so the gate is shut
    // from this call to the end of the test. A gate without a row counts as open, which is why
    // tests run freely until they call this.
    void Close(int32_t unlock) { lookups.AddRowOf<Table::unlock>(unlock, {{"OpenCondition1", "1_999_1"}}); }

    farsail::testing::LookupsScope lookups;
};

// Puts hero 1001 into the main line-up, so repeated answers are written too and the case loop need
// not clear any remembered answer between rows.
class ItemHeroStarTest : public ItemBadgeTest {
protected:
    ItemHeroStarTest() {
        lookups.AddRowOf<Table::hero>(1001, {{"hero_quality", "3"}, {"Piece", "9001"}});
        // The hero's Qua of 3 selects this row and the table quality of 3 selects "3_40" within
        // it. At star 5 the hero therefore needs 40 pieces, two of 8001 and one of 8002.
        lookups.AddRowOf<Table::hero_quality>(
            3, {{"MaxStar", "5"}, {"piece", "2_99|3_40"}, {"needItems", "8001_2|8002_1"}});
        // The first needItems entry for quality 3 is "3#8004_2", so two of 8004 are enough. The
        // 8003 entry belongs to quality 4 and the later 8005 entry is passed over: holding one
        // 8004 and one 8005 still gives 0.
        lookups.AddRowOf<Table::hero_up_star>(2, {{"levelPiece", "3_10|4_90"},
                                                  {"needHeroStar", "1"},
                                                  {"needItems", "4#8003_1^3#8004_2^3#8005_1"}});
        // With needHeroStar at 0 the star index is not looked at, so index 5 passes here while it
        // blocks the star 2 row. There are no needItems, so ten pieces alone are enough.
        lookups.AddRowOf<Table::hero_up_star>(3, {{"levelPiece", "3_10"}, {"needHeroStar", "0"}});
        hero = std::make_shared<TreeData::HaveHeroDicone>();
        hero->Key(1001);
        hero->Qua(3);
        lookups.root->Our()->Hero()->HaveHeroDic()->Put("1001", hero);
        // In the main line-up every result is written.
        auto entry = std::make_shared<TreeData::OurBattleDicone>();
        entry->Key(1);
        auto member = std::make_shared<TreeData::OurBattleHeroListone>();
        member->Key(1001);
        entry->OurBattleHeroList()->push_back(member);
        lookups.root->Our()->OurBattle()->OurBattleDic()->Put("1", entry);
        rote().HotInit();
    }
    std::shared_ptr<TreeData::HaveHeroDicone> hero;
};

TEST_F(ItemHeroStarTest, TopStarMaxStarAndUpStarRules) {
    struct Case {
        const char* what;
        int32_t star;
        int32_t starIndex;
        std::vector<std::pair<int32_t, int64_t>> bag;
        int32_t badge;
    } cases[] = {
        {"max star", Config::HeroMaxStarLv, 0, {{9001, 999}, {8001, 9}, {8002, 9}}, 0},
        {"top star, all held", 5, 0, {{9001, 40}, {8001, 2}, {8002, 1}}, 1},
        {"top star, one item short", 5, 0, {{9001, 40}, {8001, 2}, {8002, 0}}, 0},
        {"top star, pieces short", 5, 0, {{9001, 39}, {8001, 2}, {8002, 1}}, 0},
        {"up star, first matching entry held", 2, 0, {{9001, 10}, {8004, 2}}, 1},
        {"up star, star index 5", 2, 5, {{9001, 100}, {8004, 2}}, 0},
        {"up star, first matching entry short", 2, 0, {{9001, 10}, {8004, 1}, {8005, 1}}, 0},
        {"up star, pieces short", 2, 0, {{9001, 9}, {8004, 2}}, 0},
        {"no star-index rule", 3, 5, {{9001, 10}}, 1},
    };
    for (const Case& c : cases) {
        for (int32_t item : {9001, 8001, 8002, 8003, 8004, 8005}) {
            lookups.Own(item, 0);
        }
        for (auto [item, count] : c.bag) {
            lookups.Own(item, count);
        }
        hero->Star(c.star);
        hero->StarIndex(c.starIndex);
        // The 7 must be replaced by 0 or 1 in each row, which proves that the check reached its
        // write.
        farsail::testing::PresetBadge(rote().HeroTree, {"1001", "4"}, 7);
        rote().CheckOneHeroStar("1001", hero);
        EXPECT_EQ(farsail::testing::BadgeCount(rote().HeroTree, {"1001", "4"}), c.badge) << c.what;
    }
}

TEST_F(ItemHeroStarTest, UnchangedResultOutsideTheLineUpIsNotWritten) {
    // An empty entry under the same key takes the hero out of the line-up, and from then on an
    // answer equal to the last one is skipped.
    lookups.root->Our()->OurBattle()->OurBattleDic()->Put("1", std::make_shared<TreeData::OurBattleDicone>());
    hero->Star(3);
    lookups.Own(9001, 10);
    rote().CheckOneHeroStar("1001", hero);
    ASSERT_EQ(farsail::testing::BadgeCount(rote().HeroTree, {"1001", "4"}), 1);
    farsail::testing::PresetBadge(rote().HeroTree, {"1001", "4"}, 7);
    rote().CheckOneHeroStar("1001", hero);
    EXPECT_EQ(farsail::testing::BadgeCount(rote().HeroTree, {"1001", "4"}), 7);
    lookups.Own(9001, 0);
    // The sweep compares with the answer that CheckOneHeroStar remembered: it was 1, the pieces
    // are gone, so 0 is written over the 7.
    rote().CheckAllHeroStar();
    EXPECT_EQ(farsail::testing::BadgeCount(rote().HeroTree, {"1001", "4"}), 0)
        << "a changed result is written";
}

TEST_F(ItemHeroStarTest, MissingRowsLeaveTheBadge) {
    // The hero is still in the line-up here, so the 7 survives because the check stops at the
    // missing row, not because the answer is unchanged.
    farsail::testing::PresetBadge(rote().HeroTree, {"1001", "4"}, 7);
    hero->Star(9);  // no hero_up_star row
    rote().CheckOneHeroStar("1001", hero);
    hero->Star(2);
    hero->Qua(8);  // no hero_quality row
    rote().CheckOneHeroStar("1001", hero);
    rote().CheckOneHeroStar("1001", nullptr);
    EXPECT_EQ(farsail::testing::BadgeCount(rote().HeroTree, {"1001", "4"}), 7);
}

TEST_F(ItemBadgeTest, DrawBadgeRisesOnlyWhenTheCountReachesTheNeed) {
    // Only the first pair sets the need: ten of 501. Item 502 is not given to the player, yet the
    // badge still rises.
    lookups.AddRowOf<Table::draw_card>(7, {{"drawTen", "501_10|502_5"}});
    rote().HotInit();
    struct Case {
        int64_t count;
        // The badge rises when the remembered count was below 10 and the new one is not. Going
        // from 8 to 12 crosses the need and gives 1, 12 to 15 was already past it and gives 0, and
        // after the drop to 5 the step to 11 crosses it again.
        int32_t badge;
    } steps[] = {{8, 0}, {12, 1}, {15, 0}, {5, 0}, {11, 1}};
    for (const Case& s : steps) {
        lookups.Own(501, s.count);
        farsail::testing::PresetBadge(rote().DrawTree, {"7"}, 0);
        rote().CheckDrawTreeOne(7);
        EXPECT_EQ(farsail::testing::BadgeCount(rote().DrawTree, {"7"}), s.badge) << s.count;
        // The count is remembered even when the badge is not raised; the next step is measured
        // against it.
        EXPECT_EQ(rote().oldDrawTreeData->at(7), s.count);
    }
    lookups.Own(501, 0);
    farsail::testing::PresetBadge(rote().DrawTree, {"7"}, 1);
    rote().CheckDrawTreeOne(7);
    EXPECT_EQ(farsail::testing::BadgeCount(rote().DrawTree, {"7"}), 1) << "never lowered here";
}

TEST_F(ItemBadgeTest, FirstDrawCheckAfterStartRaisesReachedDraws) {
    lookups.AddRowOf<Table::draw_card>(7, {{"drawTen", "501_10"}});
    lookups.AddRowOf<Table::draw_card>(8, {{"drawTen", "502_10"}});
    lookups.AddRowOf<Table::draw_card>(9, {{"drawTen", ""}});
    lookups.Own(501, 10);
    lookups.Own(502, 9);
    // HotInit runs the draw check itself, so no explicit call follows. With no earlier count
    // remembered, holding exactly ten of 501 counts as reaching the need, while nine of 502 does
    // not.
    rote().HotInit();
    EXPECT_EQ(farsail::testing::BadgeCount(rote().DrawTree, {"7"}), 1);
    EXPECT_EQ(farsail::testing::BadgeCount(rote().DrawTree, {"8"}), 0);
    EXPECT_EQ(rote().oldDrawTreeData->count(9), 0u) << "a draw without a ten-draw entry";
}

TEST_F(ItemBadgeTest, PlayAwardBadge) {
    // A play lights the badge when its state is 0, it has lockAwards and its lockId gate is open;
    // a lockId of 0 asks for no gate. One such play is enough for the shared node "0".
    lookups.AddRowOf<Table::play_daily>(1, {{"lockAwards", "1_5"}, {"lockId", "0"}});
    lookups.AddRowOf<Table::play_daily>(2, {{"lockAwards", ""}, {"lockId", "0"}});
    lookups.AddRowOf<Table::play_daily>(3, {{"lockAwards", "1_5"}, {"lockId", "66"}});
    rote().HotInit();
    auto states = lookups.root->Our()->Play()->PlayDaily();
    auto state = [&](int32_t id, int32_t value) {
        auto entry = std::make_shared<TreeData::PlayDailyone>();
        entry->Key(id);
        entry->State(value);
        states->Put(std::to_string(id), entry);
    };
    struct Case {
        int32_t s1, s2, s3;
        bool lock66Closed;
        int32_t badge;
    } cases[] = {
        {0, 1, 1, false, 1},
        {1, 0, 1, false, 0},  // no lock awards
        {1, 1, 0, true, 0},   // its unlock is closed
        {1, 1, 1, false, 0},
    };
    for (const Case& c : cases) {
        state(1, c.s1);
        state(2, c.s2);
        state(3, c.s3);
        // The gate is not opened again, so rows after this one also run with 66 closed. A new row
        // that expects play 3 to count has to come earlier.
        if (c.lock66Closed) {
            Close(66);
        }
        farsail::testing::PresetBadge(rote().PlayTree, {"0"}, 5);
        rote().CheckAwardPlayTree();
        EXPECT_EQ(farsail::testing::BadgeCount(rote().PlayTree, {"0"}), c.badge) << c.s1 << c.s2 << c.s3;
    }
    // Gate 42 guards the whole check. All three states are 1 by now, so a check that ran would
    // have written 0 over the 5.
    Close(42);
    farsail::testing::PresetBadge(rote().PlayTree, {"0"}, 5);
    rote().CheckAwardPlayTree();
    EXPECT_EQ(farsail::testing::BadgeCount(rote().PlayTree, {"0"}), 5) << "play awards locked";
}

TEST_F(ItemBadgeTest, HandbookTotalsFollowTheBag) {
    lookups.AddRowOf<Table::handbook_detailed>(61, {{"handbook_type", "1"}});
    lookups.AddRowOf<Table::handbook_detailed>(62, {{"handbook_type", "2"}});
    lookups.AddRowOf<Table::handbook_detailed>(63, {{"handbook_type", "3"}});
    lookups.AddRowOf<Table::handbook_detailed>(64, {{"handbook_type", "3"}});
    rote().HotInit();
    lookups.Own(61, 1);
    // Two are held but the badge is 1: it shows whether the item is held, not how many.
    lookups.Own(64, 2);
    rote().CheckPicTotal();
    const std::pair<const char*, const char*> nodes[] = {{"1", "61"}, {"2", "62"}, {"3", "63"}, {"3", "64"}};
    const int32_t first[] = {1, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(farsail::testing::BadgeCount(rote().PicExploreTree, {nodes[i].first, nodes[i].second}),
                  first[i])
            << nodes[i].second;
    }
    lookups.Own(64, 0);
    // Gate 31 stops CheckPicExplore, which also runs these totals, but CheckPicTotal called
    // directly does not ask for it.
    Close(31);  // no gate applies to the totals
    rote().CheckPicTotal();
    EXPECT_EQ(farsail::testing::BadgeCount(rote().PicExploreTree, {"3", "64"}), 0);
    EXPECT_EQ(farsail::testing::BadgeCount(rote().PicExploreTree, {"1", "61"}), 1);
}

}  // namespace
