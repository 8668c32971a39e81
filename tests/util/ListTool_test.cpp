/*
 * Checks the ListTool helpers for ordered maps, lists and queues. Many of them depend on insertion
 * order, so results are mostly compared as whole key or value lists. Bad input is answered in
 * different ways, and callers rely on which one applies: a default value, a log line, an
 * exception, an empty optional or a failed result. Callbacks often record their calls, since how
 * often and in what order they run is part of the behaviour.
 */
#include "util/ListTool.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/LogCapture.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::Vec2;
using farsail::testing::LogCapture;
using IntMap = farsail::OrderedMap<int32_t, int32_t>;
using TextMap = farsail::OrderedMap<std::string, int32_t>;

// Returns the keys in the map's own order, so comparing the result also checks that order.
template <class M>
std::vector<typename M::key_type> KeysOf(const M& m) {
    std::vector<typename M::key_type> out;
    for (const auto& e : m) {
        out.push_back(e.first);
    }
    return out;
}

TEST(ListTool, LookupsReturnTheDefaultForMissingEntries) {
    farsail::OrderedMap<int32_t, std::shared_ptr<std::string>> rows;
    // 7 goes in before 3, so a lookup by key and one by position give different rows: GetOne at 0
    // is "seven".
    rows.emplace(7, std::make_shared<std::string>("seven"));
    rows.emplace(3, std::make_shared<std::string>("three"));
    EXPECT_EQ(*ListTool::GetConfigById(rows, 3), "three");
    EXPECT_EQ(ListTool::GetConfigById(rows, 4), nullptr);
    EXPECT_EQ(*ListTool::GetOne(rows, 0), "seven");
    EXPECT_EQ(*ListTool::GetOne(rows, 1), "three");
    // Positions just outside both ends give null instead of reading past the map.
    EXPECT_EQ(ListTool::GetOne(rows, -1), nullptr);
    EXPECT_EQ(ListTool::GetOne(rows, 2), nullptr);

    TextMap scores{{"a", 5}, {"b", 9}};
    int calls = 0;
    auto twice = [&](int32_t v) {
        ++calls;
        return int64_t{v} * 2;
    };
    EXPECT_EQ(ListTool::TryGetValue(scores, std::string("b"), twice), 18);
    EXPECT_EQ(ListTool::TryGetValue(scores, std::string("z"), twice), 0);
    // The converter runs for the key that was found and not for the missing one, which gives the
    // default of the converter's result type.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ListTool::First(scores, [](int32_t v) { return v > 6; }), 9);
    // No value passes the condition, so the default 0 comes back; a caller can't tell that from a
    // stored 0.
    EXPECT_EQ(ListTool::First(scores, [](int32_t v) { return v > 60; }), 0);
}

TEST(ListTool, GetFirstLogsWhileGetFirstKeyRaises) {
    LogCapture log;
    IntMap empty;
    EXPECT_EQ(ListTool::GetFirst(empty), 0);
    // A null map is treated like an empty one: a log line and the default value. With GetFirst and
    // GetMax that makes three lines.
    EXPECT_EQ(ListTool::GetLast(static_cast<const IntMap*>(nullptr)), 0);
    EXPECT_EQ(ListTool::GetMax(empty, [](int32_t v) { return v; }), 0);
    EXPECT_EQ(log.Count(LogLevel::Info), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "no have first"));
    // A key has no usable default here, so the call throws. FAIL catches the case in which it
    // returns normally.
    try {
        (void)ListTool::GetFirstKey(empty);
        FAIL() << "GetFirstKey of an empty map must raise";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "no have first");
    }

    // The first entry is the one added first, key 4, although 2 is smaller.
    IntMap m{{4, 40}, {2, 20}, {9, 90}};
    EXPECT_EQ(ListTool::GetFirst(m), 40);
    EXPECT_EQ(ListTool::GetLast(m), 90);
    EXPECT_EQ(ListTool::GetFirstKey(m), 4);
}

TEST(ListTool, GetMaxAndMinScoreEveryValue) {
    IntMap m{{1, 30}, {2, -10}, {3, 70}, {4, 5}};
    auto score = [](int32_t v) { return v; };
    EXPECT_EQ(ListTool::GetMax(m, score), 70);
    EXPECT_EQ(ListTool::GetMin(m, score), -10);
    // The score only ranks; what comes back is the value itself. Negated, the scores are -30, 10,
    // -70 and -5, so the value -10 wins, not its score 10.
    EXPECT_EQ(ListTool::GetMax(m, [](int32_t v) { return -v; }), -10);
    EXPECT_EQ(KeysOf(m), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST(ListTool, KeysValuesAndNullMaps) {
    TextMap m{{"x", 1}, {"y", 2}, {"z", 3}};
    EXPECT_EQ(ListTool::GetKeys(m), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(ListTool::GeValues(m), (std::vector<int32_t>{1, 2, 3}));
    // A null map gives no list at all, which is different from the empty list of an empty map.
    EXPECT_FALSE(ListTool::GetKeys(static_cast<const TextMap*>(nullptr)).has_value());
    EXPECT_FALSE(ListTool::GeValues(static_cast<const TextMap*>(nullptr)).has_value());
    ASSERT_TRUE(ListTool::GetKeys(&m).has_value());
    // Without a condition no key is filtered out. The template types are spelled out because
    // nullptr gives nothing to deduce them from.
    EXPECT_EQ((ListTool::DicToKeyList<std::string, int32_t>(m, nullptr)),
              (std::vector<std::string>{"x", "y", "z"}));
    // The condition sees the value, but the key is collected: y goes because its value is 2.
    EXPECT_EQ((ListTool::DicToKeyList<std::string, int32_t>(m, [](const int32_t& v) { return v != 2; })),
              (std::vector<std::string>{"x", "z"}));
    IntMap im{{5, 1}, {6, 0}};
    EXPECT_EQ(ListTool::ToKeyList<int32_t>(im, [](const int32_t& v) { return v == 0; }),
              (std::vector<int32_t>{6}));
}

TEST(ListTool, ListHelpers) {
    EXPECT_EQ(ListTool::Backward(std::vector<int>{1, 2, 3}), (std::vector<int>{3, 2, 1}));
    // Returns what the second list has and the first lacks, in order and with repeats, so c
    // appears twice.
    EXPECT_EQ(ListTool::GetNoHavesIn(std::vector<std::string>{"a", "b"},
                                     std::vector<std::string>{"c", "a", "d", "c"}),
              (std::vector<std::string>{"c", "d", "c"}));
    // An empty list has no match, even for a condition that accepts everything.
    EXPECT_FALSE(ListTool::IsExist(std::vector<int>{}, [](int) { return true; }));
    EXPECT_TRUE(ListTool::IsExist(std::vector<int>{1, 4}, [](int v) { return v == 4; }));

    struct Case {
        std::vector<int> a, b;
        bool same;
    };
    for (const Case& c : {Case{{}, {}, true}, Case{{1, 2}, {1, 2}, true}, Case{{1, 2}, {2, 1}, false},
                          Case{{1, 2}, {1, 2, 3}, false}}) {
        EXPECT_EQ(ListTool::IsSame(c.a, c.b), c.same);
    }
}

TEST(ListTool, LstToStrBySpiltCutsOneCodeUnit) {
    EXPECT_EQ(ListTool::LstToStrBySpilt({"a", "b"}, "|"), "a|b");
    // The separator is put behind each item and then one code unit is cut from the end. Of ", "
    // that takes the space and leaves the comma, so only separators of one unit vanish fully.
    EXPECT_EQ(ListTool::LstToStrBySpilt({"a", "b"}, ", "), "a, b,");
    EXPECT_EQ(ListTool::LstToStrBySpilt({}, "|"), "");
    // A code unit here is not a byte: 、 takes three bytes in UTF-8 but is removed whole.
    EXPECT_EQ(ListTool::LstToStrBySpilt({"甲", "乙"}, "、"), "甲、乙");
}

TEST(ListTool, KeyConversions) {
    // Spaces around the number and a leading plus are accepted. Converting back gives the plain
    // form, so " 12 " returns as "12".
    farsail::OrderedMap<std::string, std::string> m{{" 12 ", "a"}, {"-3", "b"}, {"+7", "c"}};
    auto ints = ListTool::ChangeKeyToInt(m);
    ASSERT_TRUE(ints.ok()) << ints.error();
    EXPECT_EQ(KeysOf(*ints), (std::vector<int32_t>{12, -3, 7}));
    EXPECT_EQ(ints->at(-3), "b");
    auto back = ListTool::ChangeKeyToString(*ints);
    EXPECT_EQ(KeysOf(back), (std::vector<std::string>{"12", "-3", "7"}));

    // Different texts, same number: both keys become 1. The conversion fails and names the second
    // key instead of dropping a row.
    auto dup = ListTool::ChangeKeyToInt(farsail::OrderedMap<std::string, int>{{"1", 1}, {"01", 2}});
    ASSERT_FALSE(dup.ok());
    EXPECT_NE(dup.error().find("\"01\""), std::string::npos);
    EXPECT_FALSE(ListTool::ChangeKeyToInt(farsail::OrderedMap<std::string, int>{{"1.5", 1}}).ok());
    // Above the int32 limit of 2147483647, so it is refused instead of wrapping; the 64 bit form
    // below takes it.
    EXPECT_FALSE(ListTool::ChangeKeyToInt(farsail::OrderedMap<std::string, int>{{"3000000000", 1}}).ok());
    auto longs = ListTool::ChangeKeyToLong(farsail::OrderedMap<std::string, int>{{"3000000000", 1}});
    ASSERT_TRUE(longs.ok());
    EXPECT_EQ(ListTool::ChangeLongKeyToString(*longs).begin()->first, "3000000000");
}

TEST(ListTool, ChangeValueToKeyAndUniq) {
    LogCapture log;
    auto swapped = ListTool::ChangeValueToKey(IntMap{{1, 10}, {2, 20}});
    EXPECT_EQ(KeysOf(swapped), (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(swapped.at(20), 2);
    // 1 and 3 share the value 10, which would be one key for two rows. The result is then empty,
    // not the part built so far, and an error is logged.
    EXPECT_TRUE(ListTool::ChangeValueToKey(IntMap{{1, 10}, {2, 20}, {3, 10}}).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "有相同键值"));

    farsail::OrderedMap<std::string, std::string> m{{"k1", "a1"}, {"k2", "b1"}, {"k3", "a2"}};
    auto uniq = ListTool::Uniq(m, [](const std::string& v) { return v.substr(0, 1); });
    ASSERT_EQ(KeysOf(uniq), (std::vector<std::string>{"a", "b"}));
    // a1 and a2 both give the key a; the first one stays.
    EXPECT_EQ(uniq.at("a"), "a1");
}

TEST(ListTool, LstToDicRejectsRepeatedKeys) {
    std::vector<std::string> items{"ax", "by"};
    auto first = [](const std::string& s) { return s.substr(0, 1); };
    auto ok = ListTool::LstToDic<std::string>(items, first);
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok->at("b"), "by");
    // "az" gives the key a again, after "ax". Unlike Uniq, this fails and names the key.
    items.push_back("az");
    auto bad = ListTool::LstToDic<std::string>(items, first);
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("\"a\""), std::string::npos);
}

TEST(ListTool, SortReturnsANewMapInOrder) {
    IntMap m{{1, 30}, {2, 10}, {3, 20}};
    auto byValue = [](const std::pair<int32_t, int32_t>& a, const std::pair<int32_t, int32_t>& b) {
        // Negative puts a first, positive puts b first, zero means equal. The small values here
        // can't overflow the subtraction.
        return a.second - b.second;
    };
    auto sorted = ListTool::Sort(m, byValue);
    EXPECT_EQ(KeysOf(sorted), (std::vector<int32_t>{2, 3, 1}));
    EXPECT_EQ(KeysOf(m), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_TRUE(ListTool::Sort(IntMap{}, byValue).empty());

    // A comparison that is not an order must not break the sort.
    IntMap big;
    for (int i = 0; i < 200; ++i) {
        big.emplace(i, i % 7);
    }
    // Says that both a comes before b and b before a. std::sort has undefined behaviour with such
    // a comparison, so the helper must cope with it and keep the 200 entries.
    auto broken = ListTool::Sort(big, [](const auto&, const auto&) { return -1; });
    EXPECT_EQ(broken.size(), 200u);

    std::vector<int> arr{3, 1, 2};
    // The list form sorts in place and returns the same list, while the map form above leaves its
    // input alone.
    std::vector<int>& same = ListTool::Sort(arr, [](int a, int b) { return a - b; });
    EXPECT_EQ(&same, &arr);
    EXPECT_EQ(arr, (std::vector<int>{1, 2, 3}));
}

TEST(ListTool, SortFirstMiddeDownGroupsAndDrops) {
    std::vector<int32_t> groups{-1, 2, 0, 3, 1};
    std::vector<std::string> items{"m1", "p2", "z0", "x3", "p1"};
    // Looks up the item's position and takes the group at that place, so the two lists must stay
    // in step and the item must be present.
    auto classify = [&](const std::string& s) {
        return groups[std::find(items.begin(), items.end(), s) - items.begin()];
    };
    // Groups -1, 0, 1 and 2 follow each other; x3 is in group 3 and is dropped.
    EXPECT_EQ(ListTool::SortFirstMiddeDown<std::string>(items, classify),
              (std::vector<std::string>{"m1", "z0", "p1", "p2"}));

    TextMap m{{"a", 2}, {"b", -1}, {"c", 9}, {"d", 2}, {"e", 0}};
    auto out = ListTool::SortFirstMiddeDown<std::string, int32_t>(
        m, [](const std::pair<std::string, int32_t>& p) { return p.second; });
    // c has 9 and is dropped. a and d are both in group 2 and keep their order.
    EXPECT_EQ(KeysOf(out), (std::vector<std::string>{"b", "e", "a", "d"}));
}

TEST(ListTool, RandomSortListKeepsEveryItem) {
    std::vector<int> in{1, 2, 3, 4, 5, 6, 7, 8};
    auto out = ListTool::RandomSortList(in);
    // The shuffle works on a copy. Sorting the result then makes the check independent of the
    // random order.
    EXPECT_EQ(in, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, in);
}

TEST(ListTool, Aggregates) {
    IntMap m{{1, -5}, {2, -2}};
    // Max starts from 0, so values below zero never win: -5 and -2 give 0.
    EXPECT_EQ(ListTool::Max(m, [](int32_t v) { return v; }), 0);
    EXPECT_EQ(ListTool::Max(IntMap{}, [](int32_t v) { return v; }), 0);
    EXPECT_EQ(ListTool::Max(IntMap{{1, 4}, {2, 9}}, [](int32_t v) { return v; }), 9);
    EXPECT_EQ(ListTool::Sum(m, [](int32_t v) { return v; }), -7);
    // The second form also gets the key: -5 * 1 + -2 * 2 = -9.
    EXPECT_EQ(ListTool::Sum(m, [](int32_t v, int32_t k) { return v * k; }), -9);
    EXPECT_EQ(ListTool::Sum(std::vector<int>{1, 2, 3}, [](int v) { return v; }), 6);
    EXPECT_EQ(ListTool::Sum(IntMap{}, [](int32_t v) { return v; }), 0);
}

// Declared out of numeric order on purpose for the enum walk below.
enum class Kind { B = 5, A = 1, C = 9 };

}  // namespace

// A specialization has to stand in a namespace that encloses the template, so the unnamed
// namespace is closed around it. It must also come before the first use of the enum walk.
template <>
struct farsail::EnumValues<Kind> {
    // Listed as declared, B, A, C; the walk has to put them in order of value: 1, 5, 9.
    static constexpr Kind values[] = {Kind::B, Kind::A, Kind::C};
};

namespace {

TEST(ListTool, Walks) {
    std::vector<int> list{1, 2};
    std::vector<std::string> seen;
    ListTool::Foreach(list,
                      [&](int32_t i, int v) { seen.push_back(std::to_string(i) + ":" + std::to_string(v)); });
    ListTool::ForeachBack(list, [&](int v) { seen.push_back(std::to_string(v)); });
    // A null list is walked as an empty one, so "null" must not show up.
    ListTool::Foreach(static_cast<const std::vector<int>*>(nullptr),
                      [&](int32_t, int) { seen.push_back("null"); });
    EXPECT_EQ(seen, (std::vector<std::string>{"0:1", "1:2", "2", "1"}));

    // The count is read again before every step.
    std::vector<int> growing{1};
    // The list grows while it is walked: 1 appends 2, 2 appends 3, and 3 appends nothing.
    // Appending may move the storage, so the walk can't hold an iterator across the callback; v is
    // a copy for the same reason.
    ListTool::Foreach(growing, [&](int v) {
        if (v < 3) {
            growing.push_back(v + 1);
        }
    });
    EXPECT_EQ(growing, (std::vector<int>{1, 2, 3}));

    TextMap m{{"a", 1}, {"b", 2}};
    std::string walked;
    ListTool::ForeachFor(m, [&](const std::string& k, int32_t v, int32_t i) {
        walked += k + std::to_string(v) + std::to_string(i);
    });
    ListTool::ForeachFor(m, [&](const std::pair<std::string, int32_t>& p, int32_t i) {
        walked += p.first + std::to_string(i);
    });
    // The first walk gives key, value and index, "a10" and "b21"; the pair form adds key and
    // index, "a0" and "b1".
    EXPECT_EQ(walked, "a10b21a0b1");

    std::vector<Kind> kinds;
    ListTool::ForeachEnmu<Kind>([&](Kind k) { kinds.push_back(k); });
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::A, Kind::B, Kind::C}));
}

TEST(ListTool, QueuesAndDelAll) {
    std::deque<int> q;
    ListTool::Add(q, 1);
    ListTool::Add(q, 2);
    // First in, first out: 1 comes back before 2. The third removal finds the queue empty and
    // gives an error.
    auto front = ListTool::Remove(q);
    ASSERT_TRUE(front.ok());
    EXPECT_EQ(*front, 1);
    ASSERT_TRUE(ListTool::Remove(q).ok());
    EXPECT_FALSE(ListTool::Remove(q).ok());

    IntMap m{{1, 1}};
    ListTool::DelAll(&m);
    EXPECT_TRUE(m.empty());
    // A null map is accepted and ignored.
    ListTool::DelAll(static_cast<IntMap*>(nullptr));
}

TEST(ListTool, RemoveFirstSavePos) {
    struct Case {
        std::vector<Vec2> in, out;
    };
    // A run of equal points at the front goes as a whole: two times (1, 2) before (3, 4) leaves
    // (3, 4). If the list is nothing but equal points, one of three stays, yet a single point
    // leaves the list empty. (1, 2) and (1, 3) differ in y, so just the first goes.
    const Case cases[] = {
        {{{1, 2}, {1, 2}, {3, 4}}, {{3, 4}}}, {{{1, 2}, {3, 4}}, {{3, 4}}},
        {{{1, 2}, {1, 2}, {1, 2}}, {{1, 2}}}, {{{1, 2}}, {}},
        {{{1, 2}, {1, 3}}, {{1, 3}}},
    };
    for (const Case& c : cases) {
        std::vector<Vec2> poses = c.in;
        ASSERT_TRUE(ListTool::RemoveFirstSavePos(poses).ok());
        EXPECT_EQ(poses, c.out);
    }
    std::vector<Vec2> empty;
    EXPECT_FALSE(ListTool::RemoveFirstSavePos(empty).ok());
}

TEST(ListTool, FunNearIndexCallSequences) {
    struct Case {
        int32_t target, len, count;
        std::vector<std::string> calls;
    };
    // Calls alternate upwards from the target and downwards from the one below it. A callback that
    // returns true ends its side, and the other side goes on. The refused call counts towards len:
    // with target 9 and len 4, "+10" is refused and only "-7" follows. With target 0 and count 1
    // both sides end after three calls, well short of len 9.
    const Case cases[] = {
        {5, 4, 10, {"+5", "-4", "+6", "-3"}},  {0, 4, 10, {"+0", "--1", "+1", "+2"}},
        {9, 4, 10, {"+9", "-8", "+10", "-7"}}, {9, 5, 10, {"+9", "-8", "+10", "-7", "-6"}},
        {0, 9, 1, {"+0", "--1", "+1"}},        {3, 1, 10, {"+3"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> calls;
        ListTool::FunNearIndex(
            c.target, c.len,
            [&](int32_t i) {
                // The sign marks the direction and the number follows, so "--1" is the downward
                // call with -1.
                calls.push_back("+" + std::to_string(i));
                return i >= c.count;
            },
            [&](int32_t i) {
                calls.push_back("-" + std::to_string(i));
                return i < 0;
            });
        EXPECT_EQ(calls, c.calls) << "target " << c.target << " len " << c.len;
    }
}

}  // namespace
