/*
 * Checks how the award texts and records of TranTool are parsed, merged, raised by a percentage
 * and written out again. Texts go in as `id_count` pieces joined by `|`, come back as a result
 * that holds either shared records or an error, and are mostly compared as plain id and count
 * pairs. Lookup rows that the fixture adds before each test decide what a negative count means.
 * Two promises run through the cases: counts stay exact within 64 bits or are refused, and the
 * merge leaves the records passed to it untouched.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/LookupsScope.h"
#include "util/toolbox/TranTool.h"

using farsail::testing::LookupsScope;

namespace {

using Pairs = std::vector<std::pair<int32_t, int64_t>>;

// Reduces the records to id and count in their order, so one comparison covers the number of
// records, their sequence and both values. The other fields are lost here and need checks of their
// own.
Pairs IdsAndCounts(const TranTool::Awards& awards) {
    Pairs out;
    for (const auto& a : awards) {
        out.emplace_back(a->id, a->num);
    }
    return out;
}

class TranToolAwardForms : public ::testing::Test {
protected:
    // A count of -3 selects time kind 3, the row added here. Such a record gets a count of 1, is
    // marked as timed and takes 72 from `RealTime`. A negative count without a matching row is
    // refused.
    TranToolAwardForms() {
        scope.AddRowOf<Table::effective_time_type>(3, {{"RealTime", "72"}, {"IsTicket", "1"}});
        scope.AddRowOf<Table::rand_prop>(900, {{"Modify", "1"}});
    }
    LookupsScope scope;
};

// The bonus text names an id and a percentage to add to that id's count. Doubling
// 4000000000000000000 has to go through 4e20, far beyond 64 bits, although the result fits; 9e18
// plus 10 percent is 9.9e18 and does not. For 15 with -250 percent the exact result is -22.5,
// which becomes -22.
TEST_F(TranToolAwardForms, BonusOnLargeCountsStaysExactOrIsRefused) {
    struct Case {
        const char* text;
        const char* bonus;
        bool ok;
        int64_t want;
    } cases[] = {
        {"5_4000000000000000000", "5_100", true, 8000000000000000000},  // the product passes 64 bits
        {"5_-4000000000000000000", "5_0", false, 0},                    // a time kind without its row
        {"5_9000000000000000000", "5_10", false, 0},                    // the result passes 64 bits
        {"5_15", "5_-250", true, -22},                                  // truncated toward zero
    };
    for (const Case& c : cases) {
        auto awards = TranTool::ToAward(c.text, c.bonus);
        ASSERT_EQ(awards.ok(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ((*awards)[0]->num, c.want) << c.text;
        }
    }
    // A refused bonus leaves the caller's records as they were.
    auto records = TranTool::ToAward("6_1|5_9000000000000000000");
    ASSERT_TRUE(records.ok());
    // Id 6 comes first and could be doubled without trouble, while id 5 overflows. The count of 6
    // must still be 1 afterwards, so the records may change only once the whole bonus is known to
    // fit.
    EXPECT_FALSE(TranTool::ToAward(*records, "6_100|5_10").ok());
    EXPECT_EQ(IdsAndCounts(*records), (Pairs{{6, 1}, {5, 9000000000000000000}}));
}

// The bonus is applied after the merge: 5 and 5 give 10, and 10 percent makes 11, whereas raising
// each 5 separately would truncate to 5 and end at 10. Empty pieces between or after separators
// are skipped. Once a time kind of an id is in the list, later records of that id are appended
// unmerged, even with each other.
TEST_F(TranToolAwardForms, RemovalMergesEqualIdsButKeepsPiecesAndTimes) {
    struct Case {
        const char* text;
        const char* bonus;
        Pairs want;
    } cases[] = {
        {"12_5|12_3|330000_1|330000_1", "", {{12, 8}, {330000, 1}, {330000, 1}}},
        {"470000_2|470000_2|12_1||12_1|", "", {{470000, 2}, {470000, 2}, {12, 2}}},
        {"12_-3|12_4|12_5", "", {{12, 1}, {12, 4}, {12, 5}}},  // the first is a time kind
        {"12_1_0_0_1_5_6|12_4", "", {{12, 5}}},                // a time through field 4 is dropped
        {"12_5|7_1|12_5", "12_10", {{12, 11}, {7, 1}}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        auto merged = TranTool::ToRemovalAward(c.text, c.bonus);
        ASSERT_TRUE(merged.ok()) << c.text << ": " << merged.error();
        EXPECT_EQ(IdsAndCounts(*merged), c.want) << c.text;
    }
    // A record not merged keeps its id, count, odds and auction flag only; one appended
    // after a time kind of its id keeps every field.
    auto timed = TranTool::ToRemovalAward("12_1_0.5_1_1_5_6_1_1|7_-3|7_2_0.5_1_0_0_0_1_1");
    ASSERT_TRUE(timed.ok());
    ASSERT_EQ(timed->size(), 3u);
    const AwardData& fresh = *(*timed)[0];
    EXPECT_EQ(fresh.odds, 0.5f);
    EXPECT_TRUE(fresh.goAution);
    EXPECT_FALSE(fresh.showTime);
    EXPECT_EQ(fresh.realTime, 0);
    EXPECT_EQ(fresh.endTime, 0);
    EXPECT_FALSE(fresh.isDouble);
    EXPECT_FALSE(fresh.isSpc);
    EXPECT_TRUE((*timed)[1]->showTime);
    EXPECT_EQ((*timed)[1]->realTime, 72);
    EXPECT_TRUE((*timed)[2]->isDouble);
    EXPECT_TRUE((*timed)[2]->isSpc);
    // One unreadable piece refuses the whole text, even when the pieces before it are good.
    EXPECT_FALSE(TranTool::ToRemovalAward("12_1|x_1").ok());
}

// A merged count past the 64-bit range: the text form refuses it as the bonus does, the
// record form keeps the two records apart as they came.
TEST_F(TranToolAwardForms, MergedCountsStayInTheSixtyFourBitRange) {
    const std::string outOfRange = ": the count of item 12 leaves the 64-bit range";
    struct TextCase {
        const char* text;
        const char* bonus;
        const char* refusedBy;  // null: merged
        Pairs want;
    } texts[] = {
        {"12_9223372036854775807|12_1", "", "award", {}},
        {"7_1|12_9223372036854775800|12_7|12_1", "", "award", {}},
        {"12_9223372036854775806|12_1", "", nullptr, {{12, INT64_MAX}}},
        {"12_9223372036854775806|12_1", "12_10", "bonus", {}},
    };
    for (const TextCase& c : texts) {
        auto merged = TranTool::ToRemovalAward(c.text, c.bonus);
        if (c.refusedBy == nullptr) {
            ASSERT_TRUE(merged.ok()) << c.text << ": " << merged.error();
            EXPECT_EQ(IdsAndCounts(*merged), c.want) << c.text;
            continue;
        }
        ASSERT_FALSE(merged.ok()) << c.text;
        const std::string& error = merged.error();
        // `rfind` from position 0 can match only at the start, so this tests a prefix. The size
        // check that follows keeps the subtraction in `substr` from wrapping around.
        EXPECT_EQ(error.rfind(c.refusedBy, 0), 0u) << error;
        ASSERT_GE(error.size(), outOfRange.size()) << error;
        EXPECT_EQ(error.substr(error.size() - outOfRange.size()), outOfRange) << error;
    }

    struct RecordCase {
        Pairs in;
        Pairs want;
    } records[] = {
        {{{12, INT64_MAX}, {12, 1}}, {{12, INT64_MAX}, {12, 1}}},
        {{{12, INT64_MIN}, {12, -1}}, {{12, INT64_MIN}, {12, -1}}},
        {{{12, INT64_MAX - 1}, {12, 1}}, {{12, INT64_MAX}}},
        {{{12, INT64_MIN}, {12, INT64_MAX}}, {{12, -1}}},
        // A later count that fits still merges into the first record of its id.
        {{{12, INT64_MAX}, {12, 1}, {12, -5}}, {{12, INT64_MAX - 5}, {12, 1}}},
    };
    for (const RecordCase& c : records) {
        TranTool::Awards in;
        for (const auto& [id, num] : c.in) {
            in.push_back(std::make_shared<AwardData>(id, num, 0.0f, false));
        }
        // The record form has no error to return, so a pair that would overflow simply stays
        // apart. The sum of the smallest and the largest value is -1 and merges normally.
        EXPECT_EQ(IdsAndCounts(TranTool::ToRemovalAward(in)), c.want) << c.in.front().second;
        EXPECT_EQ(IdsAndCounts(in), c.in);
    }
}

TEST_F(TranToolAwardForms, RecordMergeNeverIncreasesTheCallersRecords) {
    auto own = TranTool::ToAward("12_5|12_3|7_1");
    ASSERT_TRUE(own.ok());
    TranTool::Awards merged = TranTool::ToRemovalAward(*own);
    EXPECT_EQ(IdsAndCounts(merged), (Pairs{{12, 8}, {7, 1}}));
    EXPECT_EQ(IdsAndCounts(*own), (Pairs{{12, 5}, {12, 3}, {7, 1}}));
    // Compares pointers, not contents: the result must hold a record of its own, or adding 3 to it
    // would show up in the caller's list.
    EXPECT_NE(merged[0], (*own)[0]);

    // The first record time-limited through field 4: it loses its time, the second merges
    // into it, and a bonus applied in place on the result leaves the caller's records alone.
    auto timed = TranTool::ToAward("12_1_0_0_1_5_6|12_3");
    ASSERT_TRUE(timed.ok());
    ASSERT_TRUE((*timed)[0]->showTime);
    TranTool::Awards fromTimed = TranTool::ToRemovalAward(*timed);
    EXPECT_EQ(IdsAndCounts(fromTimed), (Pairs{{12, 4}}));
    EXPECT_FALSE(fromTimed[0]->showTime);
    for (const auto& record : fromTimed) {
        EXPECT_NE(record, (*timed)[0]);
        EXPECT_NE(record, (*timed)[1]);
    }
    // This overload changes the records it is given: 4 plus 100 percent becomes 8. It would reach
    // the caller's list if the merge had shared even one record.
    ASSERT_TRUE(TranTool::ToAward(fromTimed, "12_100").ok());
    EXPECT_EQ(IdsAndCounts(fromTimed), (Pairs{{12, 8}}));
    EXPECT_EQ(IdsAndCounts(*timed), (Pairs{{12, 1}, {12, 3}}));
}

TEST_F(TranToolAwardForms, WrittenFormsReadBack) {
    EXPECT_EQ(TranTool::ToAwardStr(TranTool::Awards{std::make_shared<AwardData>(12, 5, 0.0f, false)}),
              "12_5_0_0_0_0_0_0_0");
    // This form writes 1 for the count, whatever the record holds.
    EXPECT_EQ(TranTool::ToAwardOne(TranTool::Awards{std::make_shared<AwardData>(12, 5, 0.0f, false),
                                                    std::make_shared<AwardData>(7, 9, 0.0f, false)}),
              "12_1|7_1");
    // The short form drops the odds and keeps id and count, with the bonus already applied: 15
    // plus 10 percent is 16.5, cut to 16.
    auto shortForm = TranTool::ToAwardStr("12_5_0.5|7_15", "7_10");
    ASSERT_TRUE(shortForm.ok());
    EXPECT_EQ(*shortForm, "12_5|7_16");

    for (const char* text :
         {"12_5_0.1_1_1_48_-1_1_0", "12_-3_0.3333_0_0_0_0_0_1", "8_9000000000_0.0001234"}) {
        // Parsed records are compared rather than texts, because the written form spells out
        // fields the input may leave off. The odds must match exactly, so enough digits have to be
        // written to restore the same float.
        auto first = TranTool::ToAward(text, {}, '|', false);
        ASSERT_TRUE(first.ok()) << text;
        const std::string written = TranTool::ToAwardStr(*first);
        auto again = TranTool::ToAward(written, {}, '|', false);
        ASSERT_TRUE(again.ok()) << written;
        const AwardData& a = *(*first)[0];
        const AwardData& b = *(*again)[0];
        EXPECT_EQ(a.id, b.id) << written;
        EXPECT_EQ(a.num, b.num) << written;
        EXPECT_EQ(a.odds, b.odds) << written;
        EXPECT_EQ(a.goAution, b.goAution) << written;
        EXPECT_EQ(a.showTime, b.showTime) << written;
        EXPECT_EQ(a.realTime, b.realTime) << written;
        EXPECT_EQ(a.endTime, b.endTime) << written;
        EXPECT_EQ(a.isDouble, b.isDouble) << written;
        EXPECT_EQ(a.isSpc, b.isSpc) << written;
    }
}

// Accepts `-` as well as `_` between the fields and ignores whatever follows the count. Both an
// empty text and `0` mean no awards. Unlike the removal form, a trailing `|` is an error.
TEST_F(TranToolAwardForms, TaskFormReadsIdAndCountOnly) {
    struct Case {
        const char* text;
        bool ok;
        Pairs want;
    } cases[] = {
        {"", true, {}},
        {"0", true, {}},
        {"12-5", true, {{12, 5}}},
        {"12_5_1_1|7-3", true, {{12, 5}, {7, 3}}},
        {"12", false, {}},
        {"12_5|", false, {}},
        {"12_x", false, {}},
    };
    for (const Case& c : cases) {
        auto awards = TranTool::ToTaskAward(c.text);
        ASSERT_EQ(awards.ok(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(IdsAndCounts(*awards), c.want) << c.text;
        }
    }
}

// `^` separates the days and `#` the key from its list; a third `#` part is ignored. A repeated
// key, a key without a list and an unreadable award each refuse the whole text.
TEST_F(TranToolAwardForms, PerDayFormKeysEachList) {
    auto days = TranTool::ToDayAward("1#12_5|7_1^2#8_2#ignored");
    ASSERT_TRUE(days.ok()) << days.error();
    ASSERT_EQ(days->size(), 2u);
    EXPECT_EQ(days->begin()->first, "1");
    EXPECT_EQ(IdsAndCounts(days->at("1")), (Pairs{{12, 5}, {7, 1}}));
    EXPECT_EQ(IdsAndCounts(days->at("2")), (Pairs{{8, 2}}));
    auto none = TranTool::ToDayAward("");
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->empty());
    for (const char* bad : {"1#12_5^1#7_1", "1#12_5^2", "1#12"}) {
        EXPECT_FALSE(TranTool::ToDayAward(bad).ok()) << bad;
    }
}

}  // namespace
