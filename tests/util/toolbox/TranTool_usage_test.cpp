/*
 * Runs award texts through TranTool's readers and compares the records that come back, or the
 * error, with hand-written expectations. The fixture fills small equip, inscriptions and hero
 * tables, the selector texts pick rows from them, and the tests walk lists of cases that pair a
 * reader with a text. Successful results are reduced to id and count pairs, so order and repeats
 * count in the comparison. Malformed or oversized texts must fail as a whole, with a message that
 * contains a given fragment.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/LookupsScope.h"
#include "platform/base/Limits.h"
#include "util/toolbox/TranTool.h"

using farsail::limits::kMaxAwardRecordsPerCall;
using farsail::testing::LookupsScope;

namespace {

using Pairs = std::vector<std::pair<int32_t, int64_t>>;
using Reader = std::function<farsail::Result<TranTool::Awards>(std::string_view)>;

// Keeps the order and the duplicates of the awards, so a row picked by two selectors shows up
// twice. Other award fields are dropped and therefore go unchecked here.
Pairs IdsAndCounts(const TranTool::Awards& awards) {
    Pairs out;
    for (const auto& a : awards) {
        out.emplace_back(a->id, a->num);
    }
    return out;
}

// One text that must be read without error. Names repeat between cases, which is why failure
// messages print the text beside the name.
struct Case {
    const char* name;
    Reader read;
    std::string text;
    Pairs want;
};

// One text that must be refused. The fragment is searched for anywhere in the error, so the rest
// of the wording may change freely.
struct BadCase {
    const char* name;
    Reader read;
    std::string text;
    const char* named;  // a part of the text the error must name
};

// The lambdas fix the argument list, giving one signature to functions that also take a second
// argument. That lets a single case list mix them.
const Reader kEquip = [](std::string_view s) { return TranTool::GetEquip(s); };
const Reader kIns = [](std::string_view s) { return TranTool::GetIns(s); };
const Reader kInsExclusive = [](std::string_view s) { return TranTool::GetIns(s, true); };
const Reader kHero = [](std::string_view s) { return TranTool::GetHero(s); };
const Reader kEquipFilter = [](std::string_view s) { return TranTool::GetEquipWithoutSuitType(s); };
const Reader kUsed = [](std::string_view s) { return TranTool::ToGetUsed(s); };
const Reader kSpecial = [](std::string_view s) { return TranTool::ToAwardSpc(s); };

// `count` copies of `item` joined by `separator`.
std::string Repeated(const std::string& item, size_t count, char separator) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        // The separator goes only between items. A trailing '&' would add an empty selector, which
        // GetEquip reports as an error.
        if (i > 0) {
            out += separator;
        }
        out += item;
    }
    return out;
}

class TranToolUsageForms : public ::testing::Test {
protected:
    TranToolUsageForms() {
        // Table order differs from key order on purpose.
        scope.AddRowOf<Table::equip>(
            330002, {{"quality", "3"}, {"star", "3"}, {"equip_type", "2"}, {"equip_suit_type", "5"}});
        // Shares star and equip_type with 330003 but quality and suit with 330002, so a selector
        // must compare the right column to tell them apart.
        scope.AddRowOf<Table::equip>(
            330001, {{"quality", "3"}, {"star", "2"}, {"equip_type", "1"}, {"equip_suit_type", "5"}});
        scope.AddRowOf<Table::equip>(
            330003, {{"quality", "4"}, {"star", "2"}, {"equip_type", "1"}, {"equip_suit_type", "6"}});
        scope.AddRowOf<Table::inscriptions>(
            470001, {{"rand_quality", "2"}, {"star", "1"}, {"heroId", "0"}, {"prop_quality", "5"}});
        scope.AddRowOf<Table::inscriptions>(
            470002, {{"rand_quality", "3"}, {"star", "1"}, {"heroId", "0"}, {"prop_quality", "5"}});
        // The only inscription with a non-zero heroId. Plain GetIns leaves it out, the exclusive
        // form returns nothing else, and ToAwardSpc finds it by prop_quality 6.
        scope.AddRowOf<Table::inscriptions>(
            470003, {{"rand_quality", "2"}, {"star", "1"}, {"heroId", "9"}, {"prop_quality", "6"}});
        // Differs from 470001 only in star, which shows that star takes part in the match.
        scope.AddRowOf<Table::inscriptions>(
            470004, {{"rand_quality", "2"}, {"star", "2"}, {"heroId", "0"}, {"prop_quality", "5"}});
        scope.AddRowOf<Table::hero>(101, {{"hero_quality", "4"}, {"profession", "1"}, {"race", "2"}});
        scope.AddRowOf<Table::hero>(102, {{"hero_quality", "5"}, {"profession", "1"}, {"race", "3"}});
        scope.AddRowOf<Table::hero>(103, {{"hero_quality", "4"}, {"profession", "2"}, {"race", "3"}});
    }
    void Expect(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            auto got = c.read(c.text);
            // A fatal assertion leaves only this helper, so the calling test carries on after it.
            // It also keeps the next line from dereferencing a failed result.
            ASSERT_TRUE(got.ok()) << c.name << " " << c.text << ": " << got.error();
            EXPECT_EQ(IdsAndCounts(*got), c.want) << c.name << " " << c.text;
        }
    }
    LookupsScope scope;
};

TEST_F(TranToolUsageForms, SelectorWalksListMatchingRowsInTableOrderPerSelector) {
    // Equip fields are quality, star, equip_type and equip_suit_type, with 0 matching any value:
    // "0_2_1_0" skips 330002 and gives 330001, 330003. Inscription fields are rand_quality, star
    // and count, and only the first takes 0 as a wildcard. Hero fields are hero_quality,
    // profession and race. The filter form compares field 1 with quality and field 2 with star.
    Expect({
        {"equip", kEquip, "0_0_0_0", {{330002, 1}, {330001, 1}, {330003, 1}}},
        {"equip", kEquip, "3_0_0_0", {{330002, 1}, {330001, 1}}},
        {"equip", kEquip, "0_2_1_0", {{330001, 1}, {330003, 1}}},
        {"equip", kEquip, "0_0_0_6", {{330003, 1}}},
        {"equip", kEquip, "3_2_1_5_99", {{330001, 1}}},  // later fields are ignored
        {"equip", kEquip, "3_2_0_0&3_0_0_0", {{330001, 1}, {330002, 1}, {330001, 1}}},
        {"equip", kEquip, "9_0_0_0", {}},
        {"equip", kEquip, "", {}},
        {"ins", kIns, "0_1_4", {{470001, 4}, {470002, 4}}},
        {"ins", kIns, "2_1_4", {{470001, 4}}},
        {"ins", kIns, "0_0_4", {}},  // the star matches exactly
        {"ins", kIns, "2_2_7&2_1_1", {{470004, 7}, {470001, 1}}},
        {"ins exclusive", kInsExclusive, "0_1_4", {{470003, 4}}},
        {"ins exclusive", kInsExclusive, "3_1_4", {}},
        {"hero", kHero, "4_0_0", {{101, 1}, {103, 1}}},
        {"hero", kHero, "0_1_3", {{102, 1}}},
        {"hero", kHero, "0_0_0", {{101, 1}, {102, 1}, {103, 1}}},
        {"hero", kHero, "0_2_2", {}},
        {"filter", kEquipFilter, "0_3", {{330002, 1}, {330001, 1}}},  // missing fields are 0
        {"filter", kEquipFilter, "9_3_2_9", {{330001, 1}}},           // fields 0 and 3 not compared
        {"filter", kEquipFilter, "0_0_2", {{330001, 1}, {330003, 1}}},
        {"filter", kEquipFilter, "5", {{330002, 1}, {330001, 1}, {330003, 1}}},
    });
}

TEST_F(TranToolUsageForms, UsageItemsReadByTheirKind) {
    // Items are split at '|', and the last '^' number before the first '#' picks the reader: 1 is
    // an award list, 2 and 4 equip, 3 inscriptions, 6 exclusive inscriptions, 7 heroes, 8 the
    // filter. Kinds 5 and 9 and an empty kind add nothing, and their payload is not parsed, as
    // "9#x" shows.
    Expect({
        {"award list", kUsed, "1#12_5&7_3", {{12, 5}, {7, 3}}},
        {"last number is the kind", kUsed, "0^1#12_5", {{12, 5}}},
        {"empty numbers", kUsed, "^^4#0_0_0_5", {{330002, 1}, {330001, 1}}},
        {"equip", kUsed, "9^2#3_0_0_0", {{330002, 1}, {330001, 1}}},
        {"payload after the last #", kUsed, "2#1_1_1_1#0_0_0_6", {{330003, 1}}},
        {"ins", kUsed, "3#0_1_2", {{470001, 2}, {470002, 2}}},
        {"ins exclusive", kUsed, "6#0_1_2", {{470003, 2}}},
        {"hero", kUsed, "7#0_1_3", {{102, 1}}},
        {"filter", kUsed, "8#0_4", {{330003, 1}}},
        {"ignored kinds", kUsed, "5#12_5|9#x|#", {}},
        {"in order", kUsed, "1#12_5|5#1_1|7#0_1_3|1#7_2", {{12, 5}, {102, 1}, {7, 2}}},
        {"empty", kUsed, "", {}},
    });
    // The second argument is an id and a percentage added to that id's counts. With "12_50", 10
    // becomes 15 while id 7 keeps its 3. The single 12 would be 1.5 and stays 1, so fractions are
    // dropped per record, before any summing.
    auto bonus = TranTool::ToGetUsed("1#12_10&7_3|1#12_1", "12_50");
    ASSERT_TRUE(bonus.ok()) << bonus.error();
    EXPECT_EQ(IdsAndCounts(*bonus), (Pairs{{12, 15}, {7, 3}, {12, 1}}));
}

TEST_F(TranToolUsageForms, SpecialTextsReadOnlyTheirSecondPart) {
    // Only the text between the first and second '^' is read, so "8_8" after the second one never
    // appears. Here 0 is an ordinary value, not a wildcard. Equip payloads are quality, star, suit
    // and count: "3_2_5_4" gives four of 330001. Inscription payloads are prop_quality, star and
    // count, with heroId ignored.
    Expect({
        {"pairs", kSpecial, "x^1#0#12_5&7_3", {{12, 5}, {7, 3}}},
        {"equip exact", kSpecial, "x^2#0#3_2_5_4", {{330001, 4}}},
        {"equip zeros match nothing", kSpecial, "x^2#0#0_0_0_4", {}},
        {"equip two selectors", kSpecial, "x^2#0#3_3_5_1&4_2_6_2", {{330002, 1}, {330003, 2}}},
        {"ins exact", kSpecial, "x^3#0#5_1_6", {{470001, 6}, {470002, 6}}},
        {"ins hero-bound too", kSpecial, "^3#0#6_1_2", {{470003, 2}}},
        {"other kind", kSpecial, "x^4#0#anything", {}},
        {"items in order",
         kSpecial,
         "x^1#0#12_5|3#0#6_1_2|9|1#y#7_1^1#0#8_8",
         {{12, 5}, {470003, 2}, {7, 1}}},
        {"empty second part", kSpecial, "1#0#12_5^", {}},
        {"empty", kSpecial, "", {}},
    });
}

TEST_F(TranToolUsageForms, MalformedTextsAreErrorsNamingTheItem) {
    // Field numbers in the errors start at 0, so the x in "3_2_x_0" is field 2. A wholly empty
    // text is valid, yet "0_0_0_0&" fails on its empty last selector. "a^1#12_5" fails although 1
    // is the deciding kind, and "1#12_5|2#0_0" fails despite its good first item.
    const std::vector<BadCase> cases = {
        {"too few fields", kEquip, "3_2_1", "\"3_2_1\""},
        {"not a number", kEquip, "3_2_x_0", "field 2"},
        {"empty selector", kEquip, "0_0_0_0&", "\"\""},
        {"too few fields", kIns, "2_1", "\"2_1\""},
        {"too few fields", kInsExclusive, "2", "\"2\""},
        {"too few fields", kHero, "4_0", "\"4_0\""},
        {"not a number", kEquipFilter, "0_a", "field 1"},
        {"not a number", kEquipFilter, "x_3", "field 0"},
        {"kind not a number", kUsed, "a^1#12_5", "\"a\""},
        {"award item too short", kUsed, "1#12", "\"12\""},
        {"time kind without its row", kUsed, "1#12_-99", "effective_time_type"},
        {"selector too short", kUsed, "1#12_5|2#0_0", "\"0_0\""},
        {"no caret", kSpecial, "1#0#12_5", "'^'"},
        {"no payload", kSpecial, "x^1#0", "\"1#0\""},
        {"pair too short", kSpecial, "x^1#0#12", "\"12\""},
        {"count past 32 bits", kSpecial, "x^1#0#12_99999999999", "field 1"},
        {"equip selector too short", kSpecial, "x^2#0#3_2_5", "\"3_2_5\""},
        {"ins selector too short", kSpecial, "x^3#0#5_1", "\"5_1\""},
    };
    for (const BadCase& c : cases) {
        auto got = c.read(c.text);
        ASSERT_FALSE(got.ok()) << c.name << " " << c.text;
        EXPECT_NE(got.error().find(c.named), std::string::npos) << c.name << ": " << got.error();
    }
    // The bonus text has its own check: an id without a percentage fails the call even though the
    // award text is well formed.
    auto bonus = TranTool::ToGetUsed("1#12_5", "12");
    ASSERT_FALSE(bonus.ok());
    EXPECT_NE(bonus.error().find("bonus \"12\""), std::string::npos) << bonus.error();
}

TEST_F(TranToolUsageForms, OneCallGivesAtMostTheCapOfRecords) {
    // "3_0_0_0" matches two equipment rows.
    ASSERT_EQ(kMaxAwardRecordsPerCall % 2, 0u);
    // Two rows per selector make half the cap in selectors land exactly on the cap. This relies on
    // the fixture keeping exactly two equip rows of quality 3.
    const size_t half = kMaxAwardRecordsPerCall / 2;
    const std::string atCap = Repeated("3_0_0_0", half, '&');
    const std::string pastCap = atCap + "&3_0_0_0";
    const std::string limit = std::to_string(kMaxAwardRecordsPerCall);

    // Reaching the cap exactly is still allowed; only going beyond it is an error.
    auto full = TranTool::GetEquip(atCap);
    ASSERT_TRUE(full.ok()) << full.error().substr(0, 200);
    EXPECT_EQ(full->size(), kMaxAwardRecordsPerCall);
    auto used = TranTool::ToGetUsed("2#" + atCap);
    ASSERT_TRUE(used.ok());
    EXPECT_EQ(used->size(), kMaxAwardRecordsPerCall);

    // The cap covers the whole call, not one item: a single award before or after a full equip
    // item is enough to fail. The special selector "3_2_5_1" matches one row, so it takes cap + 1
    // copies to go over.
    const std::vector<std::pair<Reader, std::string>> over = {
        {kEquip, pastCap},
        {kUsed, "2#" + pastCap},
        {kUsed, "1#12_1|2#" + atCap},       // the walk passes the cap
        {kUsed, "2#" + atCap + "|1#12_1"},  // the award list passes it
        {kSpecial, "x^2#0#" + Repeated("3_2_5_1", kMaxAwardRecordsPerCall + 1, '&')},
        {kSpecial, "x^1#0#" + Repeated("12_1", kMaxAwardRecordsPerCall + 1, '&')},
    };
    for (const auto& [read, text] : over) {
        auto got = read(text);
        // Texts and errors are cut short in the messages because the generated inputs can be very
        // long.
        ASSERT_FALSE(got.ok()) << text.substr(0, 40);
        EXPECT_NE(got.error().find("more than " + limit), std::string::npos) << got.error().substr(0, 200);
    }
}

}  // namespace
