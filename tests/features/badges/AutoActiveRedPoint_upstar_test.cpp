/*
 * Checks the badges of activity type 33, which show per owned hero whether a free pack is still
 * open. Table rows give star thresholds and packs per hero quality, the hero tree gives the owned
 * star, and the activity data gives the bought counts. CheckActive joins them over the hero list
 * in HotCenter and writes a child per hero under the kind node, while CheckActiveUpStarByHeroId
 * does so for a single hero. Bought counts are put into the stored model, so Put() and Init() have
 * to come before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/TreeJson.h"
#include "data/generated/TreeData_Our.gen.h"
#include "features/badges/ActivityBadgesFixture.h"
#include "features/badges/HotCenter.h"

namespace farsail::testing {
namespace {

constexpr const char* kKey = "33:1:1";

// Sets up two threshold rows for quality 4 and heroes that differ in quality or in the Special
// flag. HotCenter is a singleton whose hero list outlives a test, so it is cleared both before and
// after.
class UpStarBadgesTest : public ActivityBadgesTest {
protected:
    UpStarBadgesTest() {
        HotCenter::Instance().clear();
        lookups.AddRowOf<Table::recharge_price>(1, {{"recharge", "1#0"}});
        lookups.AddRowOf<Table::recharge_price>(2, {{"recharge", "1#6"}});
        Free(501, 1);
        // 502 passes the free-gift type but points to price row 2 with amount 6, so it shows that
        // the type alone is not enough for a pack to count.
        Free(502, 2);  // a free-gift row with a price
        Paid(503);
        Free(24, 1);  // the row of the packs written with a price
        // Row 1, star 3: ordinary packs 502 (priced) and 501 (free, limit 1); special pack 503.
        // Row 2, star 5: ordinary pack priced 6; special pack priced 0 (limit 2).
        Row(1, 4, 3, "1_1", "502#1^501#1/503#1");
        Row(2, 4, 5, "2", "*6#1/*0#1");
        lookups.AddRowOf<Table::hero>(7, {{"hero_quality", "4"}});
        lookups.AddRowOf<Table::hero>(8, {{"hero_quality", "4"}, {"Special", "1"}});
        lookups.AddRowOf<Table::hero>(9, {{"hero_quality", "5"}});  // no thresholds
        TypeRow(33, {{"ShowType", "5"}});
    }
    ~UpStarBadgesTest() override { HotCenter::Instance().clear(); }

    // In a gift string, '/' parts the ordinary packs from those of special heroes and '^' parts
    // the packs of one list. Limits are matched by position: "1_1" gives 502 and 501 a limit of 1
    // each.
    void Row(int32_t id, int32_t quality, int32_t star, const std::string& limits, const std::string& gifts) {
        lookups.AddRowOf<Table::active_up_star>(id, {{"Quality", Format(quality)},
                                                     {"Star", Format(star)},
                                                     {"LimitBuy", limits},
                                                     {"GiftAward", gifts}});
    }
    // The cases call this again for the same hero and rely on the new star replacing the old one.
    void Own(int32_t hero, int32_t star) {
        auto entry = std::make_shared<TreeData::HaveHeroDicone>();
        entry->Key(hero);
        entry->Star(star);
        lookups.root->Our()->Hero()->HaveHeroDic()->Put(Format(hero), entry);
    }
    // The data of the stored model: bought counts of rows 1 and 2 per hero.
    void Bought(const std::string& heroes) {
        auto data = TreeJson::Read<TreeData::ActiveUpStar>(R"({"Data":{)" + heroes + "}}");
        // A failed assertion here returns from this helper only, and the calling test goes on with
        // the old data.
        ASSERT_TRUE(data) << data.error();
        AutoActive::Instance().ActiveUpStar(kKey)->ActivityData = data.value();
    }
    // Entry(7, "01", "") gives hero 7 a State of "01" for row 1. Positions start at 0 in the
    // hero's own pack list, so this is one purchase of the second pack, 501.
    static std::string Entry(int32_t hero, const std::string& row1, const std::string& row2) {
        return "\"" + Format(hero) + R"(":{"Key":)" + Format(hero) + R"(,"Buystate":{"1":{"State":")" + row1 +
               R"("},"2":{"State":")" + row2 + R"("}}})";
    }
    static std::vector<int32_t>& heroes() { return HotCenter::Instance().trrigerUpStarHeros; }
};

TEST_F(UpStarBadgesTest, FreePacksBelowTheirLimitsShowPerHero) {
    Put(kKey, 33);
    Init();
    struct Case {
        const char* name;
        int32_t hero;
        int32_t star;
        const char* row1;
        const char* row2;
        int32_t want;
    } cases[] = {
        {"star equal to the threshold, free pack unbought", 7, 3, "", "", 1},
        {"star below every threshold", 7, 2, "", "", 0},
        {"free pack bought up to its limit", 7, 3, "01", "", 0},
        {"priced pack of the higher row never counts", 7, 5, "01", "", 0},
        {"special hero: only the second lists", 8, 3, "", "", 0},
        {"special hero: price 0 pack of the higher row", 8, 5, "11", "1", 1},
        {"special hero: that pack bought out", 8, 5, "", "2", 0},
    };
    // The list is cut down to the hero of the case. Hero 8 at star 5 reaches both rows: 503 in row
    // 1 is paid, and the price 0 pack of row 2 has 1 purchase against a limit of 2, so the result
    // is 1.
    for (const Case& c : cases) {
        Own(c.hero, c.star);
        Bought(Entry(c.hero, c.row1, c.row2));
        heroes() = {c.hero};
        AutoActiveRedPoint::Instance().CheckActive(kKey);
        EXPECT_EQ(Alone({"ActiveUpStar", Format(c.hero)}), c.want) << c.name;
        EXPECT_EQ(Alone({"ActiveUpStar"}), c.want) << c.name << ": the kind node is 0 or 1";
    }
}

TEST_F(UpStarBadgesTest, CheckExtendsTheHeroListFromTheDataAndSetsTheKindNodeToOne) {
    Own(7, 3);
    Own(8, 5);
    Own(9, 9);
    Put(kKey, 33);
    Init();
    // 9 has no thresholds, 11 is not owned, 12 has no hero row.
    Bought(Entry(8, "", "") + "," + Entry(7, "", "") + "," + Entry(9, "", "") + "," + Entry(11, "", "") +
           "," + Entry(12, "", ""));
    AutoActiveRedPoint::Instance().CheckActive(kKey);
    // The list starts empty and is filled from the data, which names 8 before 7; the expected
    // order is by hero id.
    EXPECT_EQ(heroes(), (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(Alone({"ActiveUpStar", "7"}), 1);
    EXPECT_EQ(Alone({"ActiveUpStar", "8"}), 1);
    EXPECT_EQ(Alone({"ActiveUpStar"}), 1) << "not the sum of its children";

    // One hero recomputed alone: the kind node moves with its children until the next full check.
    Bought(Entry(8, "", "2") + "," + Entry(7, "", ""));
    // Hero 8 goes from 1 to 0 and takes that 1 off the kind node, which drops to 0 although hero 7
    // still shows 1. The full check afterwards sets the kind node to 1 again.
    AutoActiveRedPoint::Instance().CheckActiveUpStarByHeroId(8);
    EXPECT_EQ(Alone({"ActiveUpStar", "8"}), 0);
    EXPECT_EQ(Alone({"ActiveUpStar"}), 0);
    AutoActiveRedPoint::Instance().CheckActive(kKey);
    EXPECT_EQ(Alone({"ActiveUpStar"}), 1);

    // A hero outside the list, or without thresholds, is not recomputed.
    AutoActiveRedPoint::Instance().CheckActiveUpStarByHeroId(9);
    EXPECT_EQ(Alone({"ActiveUpStar", "9"}), -1);
}

TEST_F(UpStarBadgesTest, HiddenActivityAndLooksUpsThatRepeatChangeNothing) {
    Own(7, 3);
    Put(kKey, 33);
    Init();
    Bought(Entry(7, "", ""));
    heroes() = {7};
    AutoActiveRedPoint::Instance().CheckActive(kKey);
    ASSERT_EQ(Alone({"ActiveUpStar", "7"}), 1);
    auto& badges = AutoActiveRedPoint::Instance();
    // The two lists run in parallel: index 0 is star 3 with row 1, index 1 is star 5 with row 2. A
    // second fill that appended to only one of them, or to both, would break the pairing or repeat
    // packs.
    EXPECT_EQ(badges.UpStarQualitys.at(4), (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(badges.UpStarConfigIds.at(4), (std::vector<int32_t>{1, 2}));
    badges.InitUpStarConfig();
    EXPECT_EQ(badges.UpStarConfigIds.at(4), (std::vector<int32_t>{1, 2})) << "a second fill adds nothing";

    // While the activity is visible this purchase would bring the count to 0, so the 1 that stays
    // shows that the check stops before it reaches the nodes.
    Bought(Entry(7, "01", ""));
    SetNow(kNow + 1000);
    AutoActiveRedPoint::Instance().CheckActive(kKey);
    EXPECT_EQ(Alone({"ActiveUpStar", "7"}), 1) << "hidden: nodes unchanged";
}

}  // namespace
}  // namespace farsail::testing
