/*
 * Checks the badge that tells whether hero 1001 can gain a star with the pieces and items the
 * player holds. The fixture fills the tables, puts the hero into the player's data and then runs
 * HotInit, which gives the badge tree the node 1001/4 that Badge() reads. Each test changes the
 * star, the quality or the bag, runs CheckAllHeroStar and reads that node back. HotRote is one
 * shared instance, so it is cleared before and after each test.
 */
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/LookupsScope.h"
#include "data/generated/TreeData_Our.gen.h"
#include "features/badges/HotRote.h"

namespace {

constexpr int32_t kPiece = 5001;

class HeroStarTest : public ::testing::Test {
protected:
    HeroStarTest() {
        HotRote::Instance().clear();
        // This quality 3 selects the "3_" entry in the piece lists, while the hero's own Qua of 2
        // selects the hero_quality row. With "2_10|3_40|3_99" the need is 40, the first match.
        lookups.AddRowOf<Table::hero>(1001, {{"hero_quality", "3"}, {"Piece", std::to_string(kPiece)}});
        // Quality 2 tops out at star 5: quality-3 heroes need 40 pieces and two of item 6001.
        lookups.AddRowOf<Table::hero_quality>(
            2, {{"MaxStar", "5"}, {"piece", "2_10|3_40|3_99"}, {"needItems", "6001_2"}});
        // Star 3: 20 pieces, and the first quality-3 entry's items (the later one is not read).
        lookups.AddRowOf<Table::hero_up_star>(
            3, {{"levelPiece", "2_5|3_20"}, {"needItems", "2#7001_1^3#7002_2|7003_1^3#7004_9"}});
        // Star 4 also needs the star index not to be 5.
        lookups.AddRowOf<Table::hero_up_star>(4, {{"levelPiece", "3_10"}, {"needHeroStar", "1"}});
        hero = std::make_shared<TreeData::HaveHeroDicone>();
        hero->Key(1001);
        hero->Qua(2);
        lookups.root->Our()->Hero()->HaveHeroDic()->Put("1001", hero);
        rote().HotInit();
    }
    ~HeroStarTest() override { HotRote::Instance().clear(); }
    static HotRote& rote() { return HotRote::Instance(); }
    static HotRote::Tree Badge() { return HotRote::NodeAt(rote().HeroTree, {"1001", "4"}); }
    std::shared_ptr<TreeData::HaveHeroDicone> hero;
    farsail::testing::LookupsScope lookups;
};

TEST_F(HeroStarTest, StarRuleCases) {
    struct Case {
        const char* name;
        int32_t star, starIndex;
        int64_t pieces;
        std::map<int32_t, int64_t> bag;
        int32_t badge;
    } cases[] = {
        {"top star level, pieces held", 15, 0, 999, {{6001, 9}}, 0},
        {"top of quality, all held", 5, 0, 40, {{6001, 2}}, 1},
        {"top of quality, one item short", 5, 0, 40, {{6001, 1}}, 0},
        {"top of quality, one piece short", 5, 0, 39, {{6001, 2}}, 0},
        {"up-star, all held", 3, 0, 20, {{7002, 2}, {7003, 1}}, 1},
        {"up-star, one piece short", 3, 0, 19, {{7002, 2}, {7003, 1}}, 0},
        {"up-star, an extra item short", 3, 0, 20, {{7002, 2}}, 0},
        {"up-star, star index 5", 4, 5, 10, {}, 0},
        {"up-star, star index 4", 4, 4, 10, {}, 1},
    };
    for (const Case& c : cases) {
        // Counts from the previous case would otherwise carry over. Items 7001 and 7004 stay at 0
        // throughout, so the passing star 3 case also shows that neither is asked for.
        for (int32_t item : {6001, 7001, 7002, 7003, 7004}) {
            lookups.Own(item, 0);
        }
        for (const auto& [item, num] : c.bag) {
            lookups.Own(item, num);
        }
        lookups.Own(kPiece, c.pieces);
        hero->Star(c.star);
        hero->StarIndex(c.starIndex);
        // The last answer per hero is remembered and an equal one is not written. Two neighbouring
        // cases that both expect 0 would leave the preset 7 in place without this.
        rote().lastHeroStarHot.clear();
        Badge()->hotNum(7);
        rote().CheckAllHeroStar();
        EXPECT_EQ(Badge()->hotNum(), c.badge) << c.name;
    }
}

TEST_F(HeroStarTest, UnchangedResultOutsideTheLineUpIsNotWritten) {
    hero->Star(3);
    lookups.Own(kPiece, 20);
    lookups.Own(7002, 2);
    lookups.Own(7003, 1);
    rote().CheckAllHeroStar();
    ASSERT_EQ(Badge()->hotNum(), 1);
    Badge()->hotNum(7);
    rote().CheckAllHeroStar();
    EXPECT_EQ(Badge()->hotNum(), 7) << "same answer: left alone";
    lookups.Own(kPiece, 0);
    rote().CheckAllHeroStar();
    EXPECT_EQ(Badge()->hotNum(), 0) << "a changed answer is written";
}

TEST_F(HeroStarTest, MissingRowsKeepTheBadge) {
    // Plenty of pieces, so a shortage cannot explain a badge that stays at 7.
    lookups.Own(kPiece, 999);
    for (int32_t star : {7, 2}) {  // star 7 has no hero_up_star row; quality 9 has no row
        hero->Star(star);
        hero->Qua(star == 2 ? 9 : 2);
        Badge()->hotNum(7);
        rote().CheckAllHeroStar();
        EXPECT_EQ(Badge()->hotNum(), 7) << "star " << star;
    }
    EXPECT_NO_THROW(rote().CheckOneHeroStar("1001", nullptr));
}

}  // namespace
