/*
 * Fixes the exact order that the GameTools sorts give to tables whose cells are texts. Row keys
 * are compared after each sort, since ties and the starting order are part of the result. Failing
 * sorts must return an error and leave the order alone.
 */
#include <gtest/gtest.h>

#include "common/LogCapture.h"
#include "util/GameTools.h"

namespace {

using farsail::engine::LogLevel;
using Table = GameTools::ItemTable;

std::vector<std::string> Keys(const Table& t) {
    std::vector<std::string> out;
    for (const auto& e : t) {
        out.push_back(e.first);
    }
    return out;
}

TEST(GameToolsSort, SelectionByValueDependsOnStartingOrder) {
    Table t{{"A", {"2"}}, {"B", {"2"}}, {"C", {"1"}}};
    ASSERT_TRUE(GameTools::Sort(t, 0).ok());
    // C is swapped with A, which puts A behind its equal B. A stable sort would give C, A, B.
    EXPECT_EQ(Keys(t), (std::vector<std::string>{"C", "B", "A"}));

    Table n{{"x", {"0", "10"}}, {"y", {"0", "-3"}}, {"z", {"0", "7"}}};
    ASSERT_TRUE(GameTools::Sort(n, 1).ok());
    // Cells are compared as numbers: as texts, "10" would come before "7".
    EXPECT_EQ(Keys(n), (std::vector<std::string>{"y", "z", "x"}));
}

TEST(GameToolsSort, SortThreeDescendsOnTheDecidingColumn) {
    farsail::testing::LogCapture log;
    Table t{{"A", {"1", "5", "0"}}, {"B", {"1", "7", "0"}}, {"C", {"2", "0", "0"}}};
    ASSERT_TRUE(GameTools::SortThree(0, 1, 2, t).ok());
    // Column 0 puts C first with 2. A and B tie there, and column 1 decides with 7 over 5.
    EXPECT_EQ(Keys(t), (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "0:1:2"));

    // "01" and "1" differ as texts, so column 0 decides; equal values keep the first row in front.
    Table same{{"P", {"01", "3"}}, {"Q", {"1", "9"}}};
    ASSERT_TRUE(GameTools::SortThree(0, 1, 1, same).ok());
    EXPECT_EQ(Keys(same), (std::vector<std::string>{"P", "Q"}));

    Table five{{"a", {"1", "1", "1", "1", "1"}}, {"b", {"1", "1", "1", "1", "2"}}};
    log.Clear();
    ASSERT_TRUE(GameTools::SortFive(0, 1, 2, 3, 4, five).ok());
    // The rows tie on four columns and the fifth decides, larger first. The log line still names
    // just the first three columns.
    EXPECT_EQ(Keys(five), (std::vector<std::string>{"b", "a"}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "0:1:2"));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "0:1:2:3"));
    ASSERT_TRUE(GameTools::SortFour(3, 2, 1, 0, five).ok());
}

TEST(GameToolsSort, CompareTo) {
    auto r = GameTools::CompareTo(0, 1, 2, {"1", "2", "9"}, {"1", "3", "0"});
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(*r);  // column 1 decides: 2 < 3
    auto last = GameTools::CompareTo(0, 1, 2, {"1", "2", "9"}, {"1", "2", "10"});
    ASSERT_TRUE(last.ok());
    EXPECT_TRUE(*last);  // all equal before: the last column decides
    // The rows differ in column 1, but x and y are not numbers, so there is an error instead of an
    // answer.
    EXPECT_FALSE(GameTools::CompareTo(0, 1, 2, {"1", "x", "9"}, {"1", "y", "10"}).ok());
}

TEST(GameToolsSort, FailuresLeaveTheTableAsItWas) {
    Table t{{"A", {"3"}}, {"B", {"x"}}, {"C", {"1"}}};
    auto r = GameTools::Sort(t, 0);
    ASSERT_FALSE(r.ok());
    // The message names the row that could not be read as a number.
    EXPECT_NE(r.error().find("\"B\""), std::string::npos);
    EXPECT_EQ(Keys(t), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(GameTools::Sort(t, 4).ok());
    EXPECT_FALSE(GameTools::SortThree(0, 5, 6, t).ok());
    EXPECT_EQ(Keys(t), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(GameToolsSort, SortIntoAndSortTwice) {
    Table into{{"K", {"0"}}};
    Table rows{{"a", {"5"}}, {"b", {"2"}}};
    ASSERT_TRUE(GameTools::Sort(into, 0, rows).ok());
    // The new rows are sorted among themselves, b with 2 before a with 5, and stand behind K.
    EXPECT_EQ(Keys(into), (std::vector<std::string>{"K", "b", "a"}));
    // Their keys are in the table by now, so the repeat fails and adds no row.
    EXPECT_FALSE(GameTools::Sort(into, 0, rows).ok());
    EXPECT_EQ(into.size(), 3u);

    Table t{{"A", {"x", "3"}}, {"B", {"y", "1"}}, {"C", {"x", "2"}}};
    ASSERT_TRUE(GameTools::SortTwice(t, 0, 1).ok());
    // Column 0 groups the rows as plain text and column 1 orders them within a group. B has the
    // lowest number but stays behind both x rows.
    EXPECT_EQ(Keys(t), (std::vector<std::string>{"C", "A", "B"}));
}

TEST(GameToolsSort, SmallMaps) {
    farsail::OrderedMap<uint32_t, int32_t> m{{1, 30}, {2, -1}, {3, 7}};
    GameTools::Sort(m);
    std::vector<uint32_t> keys;
    for (const auto& e : m) {
        keys.push_back(e.first);
    }
    EXPECT_EQ(keys, (std::vector<uint32_t>{2, 3, 1}));

    GameTools::FieldTable f{{"r1", {{"lv", "9"}}}, {"r2", {{"lv", "3"}}}};
    ASSERT_TRUE(GameTools::SortDictionary(f, "lv").ok());
    EXPECT_EQ(f.begin()->first, "r2");
    // A field that the rows lack is an error, and the order from the sort before stays.
    EXPECT_FALSE(GameTools::SortDictionary(f, "missing").ok());
    EXPECT_EQ(f.begin()->first, "r2");

    farsail::OrderedMap<int32_t, std::string> d{{7, "seven"}, {3, "three"}, {5, "five"}};
    // The number is a position, not a key: 0 finds key 7, which was added first. After its removal
    // the others move up by one.
    EXPECT_EQ(GameTools::GetDictionaryItem(d, 0), "seven");
    GameTools::RemoveDictionaryItem(d, 0);
    EXPECT_EQ(GameTools::GetDictionaryItem(d, 0), "three");
    EXPECT_EQ(GameTools::GetDictionaryItem(d, 1), "five");
}

}  // namespace
