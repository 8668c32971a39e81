/*
 * Covers the two hero lists of the up-star activity. TrrigerUpStar collects owned heroes whose
 * star has reached a threshold of their quality, and OverUpStar picks from that list the heroes
 * whose packs are bought out. The fixture supplies the threshold rows and heroes, while owned
 * heroes and buy records are set per test. Both lists live in the shared HotCenter, which is
 * cleared before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/generated/TreeData_Our.gen.h"
#include "features/badges/ActivityBadgesFixture.h"
#include "features/badges/HotCenter.h"

namespace farsail::testing {
namespace {

class UpStarListsTest : public ActivityBadgesTest {
protected:
    UpStarListsTest() {
        HotCenter::Instance().clear();
        // Quality 4: thresholds 3 and 5 (row 3 repeats star 3); quality 6: threshold 1.
        Row(1, 4, 3, "1_2");
        Row(2, 4, 5, "1");
        Row(3, 4, 3, "1");
        Row(4, 6, 1, "1");
        // Heroes 7, 8 and 11 have quality 4 and hero 12 has quality 6. Hero 13 has quality 9, for
        // which no threshold row exists.
        for (auto [hero, quality] : {std::pair{7, 4}, {8, 4}, {11, 4}, {12, 6}, {13, 9}}) {
            lookups.AddRowOf<Table::hero>(hero, {{"hero_quality", Format(quality)}});
        }
    }
    ~UpStarListsTest() override { HotCenter::Instance().clear(); }

    void Row(int32_t id, int32_t quality, int32_t star, const std::string& limits) {
        lookups.AddRowOf<Table::active_up_star>(
            id, {{"Quality", Format(quality)}, {"Star", Format(star)}, {"LimitBuy", limits}});
    }
    // Calling it again for the same hero replaces the entry, which is how a test raises a star.
    void Own(int32_t hero, int32_t star) {
        auto entry = std::make_shared<TreeData::HaveHeroDicone>();
        entry->Key(hero);
        entry->Star(star);
        lookups.root->Our()->Hero()->HaveHeroDic()->Put(Format(hero), entry);
    }
    // Builds a new map without the hero and swaps it in; the remaining entries are shared, not
    // copied.
    void Disown(int32_t hero) {
        auto owned = std::make_shared<farsail::TreeMap<TreeData::HaveHeroDicone>>();
        for (const auto& [key, entry] : *lookups.root->Our()->Hero()->HaveHeroDic()) {
            if (key != Format(hero)) {
                owned->Put(key, entry);
            }
        }
        lookups.root->Our()->Hero()->HaveHeroDic(owned);
    }
    // A stored up-star model that is not shown, so storing it runs no badge check.
    void UpStarData(const std::string& data) {
        // The time window ends 100 before kNow, so the activity is stored but not shown, and the
        // inner result is false.
        auto stored = AutoActive::Instance().SetData(Record("33:1:1", 33, "{}", kNow - 200, kNow - 100),
                                                     Entry("33:1:1", data));
        ASSERT_TRUE(stored);
        ASSERT_FALSE(*stored);
    }
    static HotCenter& center() { return HotCenter::Instance(); }
};

TEST_F(UpStarListsTest, TriggerListTakesOwnedHeroesThatReachedAThresholdSortedWithoutRepeats) {
    Own(8, 2);  // below every threshold of its quality
    Own(7, 3);  // equal to the smallest one
    Own(12, 1);
    Own(13, 9);                              // a quality without thresholds
    Own(99, 9);                              // no hero row
    center().trrigerUpStarHeros = {12, 11};  // 11 appended out of order, not owned
    Own(11, 5);
    center().TrrigerUpStar();
    // 7 is in at exactly star 3, 12 at star 1, and 11 once although it was already listed. 8 is
    // missing with star 2 below 3.
    EXPECT_EQ(center().trrigerUpStarHeros, (std::vector<int32_t>{7, 11, 12}));
    ASSERT_TRUE(center().qualitys);
    EXPECT_EQ(center().qualitys->at(4), (std::vector<int32_t>{3, 5, 3}))
        << "one threshold per row, table order";

    Disown(7);
    Own(8, 3);
    center().TrrigerUpStar();
    EXPECT_EQ(center().trrigerUpStarHeros, (std::vector<int32_t>{8, 11, 12})) << "7 is no longer owned";
}

TEST_F(UpStarListsTest, OverListTakesHeroesWhosePacksAreAllBoughtUpToTheirLimits) {
    // Star 5 reaches rows 1, 2 and 3 (thresholds 3, 5, 3), so each needs a full record: "12" for
    // the limits 1_2 means one and two bought. At star 4 row 2 is still out of reach, so the hero
    // is not done even with every pack recorded as bought.
    struct Case {
        const char* name;
        int32_t star;
        const char* row1;  // bought counts of row 1 (limits 1_2), none for no record
        const char* row3;  // of row 3 (limit 1)
        bool done;
    } cases[] = {
        {"all bought", 5, "12", "1", true},
        {"one counter short", 5, "11", "1", false},
        {"counter text shorter than the limits", 5, "1", "1", false},
        {"one row without a buy record", 5, "12", nullptr, false},
        {"star below the second threshold", 4, "12", "1", false},
    };
    for (const Case& c : cases) {
        // A hero already on the done list is not examined again, so each case has to start from
        // empty lists.
        center().clear();
        AutoActive::Instance().clear();
        Own(7, c.star);
        // The Buystate object is left open here so that row 3 can be added.
        std::string state = R"({"1":{"State":")" + std::string(c.row1) + R"("},"2":{"State":"1"})";
        if (c.row3) {
            state += R"(,"3":{"State":")" + std::string(c.row3) + R"("})";
        }
        // The four braces close Buystate, the hero, Data and the whole record.
        UpStarData(R"({"Data":{"7":{"Key":7,"Buystate":)" + state + "}}}}");
        center().trrigerUpStarHeros = {7};
        center().OverUpStar();
        EXPECT_EQ(center().overUpStarHeros, c.done ? std::vector<int32_t>{7} : std::vector<int32_t>{})
            << c.name;
    }
}

TEST_F(UpStarListsTest, OverListSkipsHeroesWithoutDataAndNeverExaminesADoneHeroAgain) {
    Own(7, 5);
    Own(12, 1);
    UpStarData(
        R"({"Data":{"7":{"Key":7,"Buystate":{"1":{"State":"12"},"2":{"State":"1"},"3":{"State":"1"}}}}})");
    center().trrigerUpStarHeros = {7, 12};
    center().OverUpStar();
    EXPECT_EQ(center().overUpStarHeros, (std::vector<int32_t>{7})) << "12 has no data entry";
    center().OverUpStar();
    EXPECT_EQ(center().overUpStarHeros, (std::vector<int32_t>{7}));

    // Without an up-star activity nothing is examined.
    AutoActive::Instance().clear();
    // The trigger list still holds 7 and 12, so an empty result can only come from the missing
    // activity.
    center().overUpStarHeros.clear();
    center().OverUpStar();
    EXPECT_TRUE(center().overUpStarHeros.empty());
}

}  // namespace
}  // namespace farsail::testing
