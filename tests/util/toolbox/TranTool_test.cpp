/*
 * Checks how TranTool turns award texts into AwardData records and records into display text. An
 * item is a row of fields joined by "_", starting with id and amount; a list joins items with a
 * split character and can be raised or lowered by a bonus text. The parser looks up table rows,
 * which the fixture supplies through LookupsScope, so keys such as 3, 4, 900 and 901 in the texts
 * refer to rows added there. A parse result holds an error or a value, and for a single item that
 * value may be a null record.
 */
#include "util/toolbox/TranTool.h"

#include <gtest/gtest.h>

#include "common/LookupsScope.h"

using farsail::testing::LookupsScope;

namespace {

class TranToolAwards : public ::testing::Test {
protected:
    TranToolAwards() {
        // A negative amount selects one of these rows: "5_-3" reads row 3. IsTicket 1 goes with an
        // end time of -1, while 0 leaves the end time at its default.
        scope.AddRowOf<Table::effective_time_type>(3, {{"RealTime", "72"}, {"IsTicket", "1"}});
        scope.AddRowOf<Table::effective_time_type>(4, {{"RealTime", "-1"}, {"IsTicket", "0"}});
        // Field 4 of an item can name one of these rows, and Modify decides whether that id takes
        // the item's place.
        scope.AddRowOf<Table::rand_prop>(900, {{"Modify", "1"}});
        scope.AddRowOf<Table::rand_prop>(901, {{"Modify", "0"}});
        scope.AddRowOf<Table::taskitem>(5, {{"name", "金币"}});
        scope.AddRowOf<Table::taskitem>(6, {{"name", "木材"}});
    }
    LookupsScope scope;
};

TEST_F(TranToolAwards, OneItemReadsEveryField) {
    struct {
        const char* text;
        bool checkRank;
        AwardData want;
    } cases[] = {
        {"5_100", true, AwardData(5, 100, 0, false)},
        {"5_100|6_1", true, AwardData(5, 100, 0, false)},  // only the first item
        {"5_-3", true,
         [] {
             // The -3 is a row key and not an amount, so the amount becomes 1 and the 72 comes
             // from the row's RealTime.
             AwardData a(5, 1, 0, false);
             a.showTime = true;
             a.realTime = 72;
             a.endTime = -1;
             return a;
         }()},
        {"5_-4", true,
         [] {
             AwardData a(5, 1, 0, false);
             a.showTime = true;
             a.realTime = -1;
             return a;
         }()},
        {"5_2_0.5_1", true, AwardData(5, 2, 0.5f, true)},
        {"5_2_0_2", true, AwardData(5, 2, 0, false)},  // the auction flag is exactly 1
        {"5_2_0_0_1_24_-1", true,
         [] {
             // Counting fields from 0, field 4 is 1, field 5 gives the real time 24 and field 6
             // the end time -1.
             AwardData a(5, 2, 0, false);
             a.showTime = true;
             a.realTime = 24;
             a.endTime = -1;
             return a;
         }()},
        {"5_2_0_0_1_24", true, AwardData(5, 2, 0, false)},  // no time without fields 5 and 6
        {"5_2_0_0_0_0_0_1_1_9", true,
         [] {
             // Fields 7 and 8 set the two flags, while the zeros in fields 4 to 6 leave the time
             // hidden.
             AwardData a(5, 2, 0, false);
             a.isDouble = true;
             a.isSpc = true;
             return a;
         }()},
        {"5_2_0_0_0_0_0_0_0_x_y", true, AwardData(5, 2, 0, false)},  // fields after 8 are not read
        {"5_2_0_0_900", true, AwardData(900, 1, 0, false)},          // a random property replaces the item
        {"5_2_0_0_900", false, AwardData(5, 2, 0, false)},           // ... only with the rank check
        {"5_2_0_0_901", true, AwardData(5, 2, 0, false)},            // ... and only when its Modify is set
    };
    for (const auto& c : cases) {
        auto award = TranTool::ToOneAward(c.text, c.checkRank);
        ASSERT_TRUE(award.ok()) << c.text << ": " << award.error();
        // Success alone does not promise a record, so the pointer is checked before the double
        // dereference below.
        ASSERT_TRUE(*award) << c.text;
        const AwardData& a = **award;
        EXPECT_EQ(a.id, c.want.id) << c.text;
        EXPECT_EQ(a.num, c.want.num) << c.text;
        EXPECT_FLOAT_EQ(a.odds, c.want.odds) << c.text;
        EXPECT_EQ(a.goAution, c.want.goAution) << c.text;
        EXPECT_EQ(a.showTime, c.want.showTime) << c.text;
        EXPECT_EQ(a.realTime, c.want.realTime) << c.text;
        EXPECT_EQ(a.endTime, c.want.endTime) << c.text;
        EXPECT_EQ(a.isDouble, c.want.isDouble) << c.text;
        EXPECT_EQ(a.isSpc, c.want.isSpc) << c.text;
    }
}

TEST_F(TranToolAwards, EmptyTextsGiveNothingAndMalformedOnesAreErrors) {
    auto none = TranTool::ToOneAward("");
    ASSERT_TRUE(none.ok());
    // Empty text is a success without a record, which callers have to tell apart from an error.
    EXPECT_EQ(*none, nullptr);
    // One cause each: too few fields, then letters in the id, amount, odds and auction flag, and
    // last a time key without a row.
    for (const char* bad : {"5", "x_1", "5_y", "5_1_z", "5_1_0_q", "5_-9"}) {
        EXPECT_FALSE(TranTool::ToOneAward(bad).ok()) << bad;
        // One bad item fails the whole list, even though the 6_1 before it is well formed.
        EXPECT_FALSE(TranTool::ToAward(std::string("6_1|") + bad).ok()) << bad;
    }
}

TEST_F(TranToolAwards, ListsSkipEmptyItemsAndTakeTheirBonus) {
    struct {
        const char* text;
        const char* bonus;
        char split;
        std::vector<std::pair<int32_t, int64_t>> want;
    } cases[] = {
        {"", "", '|', {}},
        {"|5_1||6_2|", "", '|', {{5, 1}, {6, 2}}},
        {"5_1&6_2", "", '&', {{5, 1}, {6, 2}}},
        {"5_15|6_15", "5_10", '|', {{5, 16}, {6, 15}}},  // 15 * 110 / 100, truncated
        {"5_15", "5_5|5_5", '|', {{5, 16}}},             // percents of one id add up
        {"5_15", "5_-10", '|', {{5, 13}}},               // truncated toward zero
    };
    for (const auto& c : cases) {
        // Percents are summed per id and applied in whole numbers, so a bonus of -10 gives 15 * 90
        // / 100 = 13. Item 6 has no entry in the bonus text and keeps its 15.
        auto awards = TranTool::ToAward(c.text, c.bonus, c.split);
        ASSERT_TRUE(awards.ok()) << c.text << ": " << awards.error();
        std::vector<std::pair<int32_t, int64_t>> got;
        for (const auto& a : *awards) {
            got.emplace_back(a->id, a->num);
        }
        EXPECT_EQ(got, c.want) << c.text << " with " << c.bonus;
    }
    EXPECT_FALSE(TranTool::ToAward("5_1", "5").ok()) << "a bonus item needs two fields";
}

TEST_F(TranToolAwards, DisplayTextNamesEveryRecord) {
    auto awards = TranTool::ToAward("5_100|6_2");
    ASSERT_TRUE(awards.ok());
    // Names are looked up by id in the taskitem rows. The comma stands only between records, so an
    // empty list gives an empty string.
    EXPECT_EQ(TranTool::ToAwardStrs(*awards), "金币*100,木材*2");
    EXPECT_EQ(TranTool::ToAwardStrs({}), "");
}

}  // namespace
