/*
 * Checks which activities are shown, comparing the expected answer both with what storing a record
 * and its entry returns and with AutoActiveShow::IsShow for the same key. The number before the
 * first colon of a key picks the rule: some types go by their time window, others by their data,
 * owned items or table rows. Times are set relative to kNow, and the last part of a key keeps the
 * cases of a test apart.
 */
#include "features/activity/AutoActiveShow.h"

#include <gtest/gtest.h>

#include <string>

#include "features/activity/ActivityFixture.h"

namespace farsail::testing {
namespace {

using AutoActiveShowTest = ActivityFixture;

struct WindowCase {
    int32_t type;
    int64_t show;
    int64_t hide;
    bool shown;
};

TEST_F(AutoActiveShowTest, WindowEdges) {
    const int64_t n = kNow;
    // The edges differ by type. Both 6 and 27 are still hidden in the show second itself, but in
    // the hide second 27 is shown and 6 is not.
    const WindowCase cases[] = {
        {6, n, n + 100, false},   {6, n - 100, n, false},      {6, n - 1, n + 1, true},
        {27, n - 100, n, true},   {27, n - 100, n - 1, false}, {27, n, n + 10, false},
        {44, n - 1, n + 1, true}, {41, n + 1, n + 9, false},   {33, n - 9, n - 1, false},
    };
    for (const WindowCase& c : cases) {
        // Builds the key from the offsets to now, such as "6:1:0_100", so no case replaces the
        // model of another.
        const std::string key =
            std::to_string(c.type) + ":1:" + std::to_string(c.show - n) + "_" + std::to_string(c.hide - n);
        EXPECT_EQ(Store(Record(key, c.type, "{}", c.show, c.hide), Entry(key)), c.shown);
        EXPECT_EQ(AutoActiveShow::Instance().IsShow(key), c.shown) << key;
    }
}

TEST_F(AutoActiveShowTest, OneDayReturnEndsAtItsEndTime) {
    auto record = Record("10:1:1", 10);
    record->EndTime(kNow - 1);
    EXPECT_FALSE(Store(record, Entry("10:1:1")));
    EXPECT_FALSE(AutoActiveShow::Instance().IsShow("10:1:1"));
    // The record is changed without storing it again: the model holds the same object, so the next
    // IsShow sees the new end.
    record->EndTime(kNow);
    EXPECT_TRUE(AutoActiveShow::Instance().IsShow("10:1:1")) << "the end second itself counts";
}

TEST_F(AutoActiveShowTest, KeysWithoutRuleOrModelAreHidden) {
    for (int32_t type : {9, 29, 31, 45}) {
        const std::string key = std::to_string(type) + ":1:1";
        EXPECT_FALSE(Store(Record(key, type), Entry(key)));
        EXPECT_FALSE(AutoActiveShow::Instance().IsShow(key)) << key;
    }
    EXPECT_FALSE(AutoActiveShow::Instance().IsShow("6:1:404")) << "no model";
    EXPECT_FALSE(AutoActiveShow::Instance().IsShow("x:1:1"));
    // Asked twice on purpose; the count of log lines below must still be one.
    EXPECT_FALSE(AutoActiveShow::Instance().IsShow("x:1:1"));
    size_t logged = 0;
    for (const LogLine& line : log.Lines()) {
        logged += line.message.find("x:1:1") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(logged, 1u) << "a key without a type number is logged once";
}

TEST_F(AutoActiveShowTest, FreeBuyRounds) {
    const int64_t today = kNow - 60;
    // The last second of the previous game day. The next reset is 6 hours ahead, so the current
    // game day began 18 hours ago, and this lies one second before that.
    const int64_t yesterday = kNow + 6 * 3600 - 86400 - 1;
    // The highest configured round is 3, placed in the middle so that reading only the last item
    // would give a wrong answer. At round 3 the activity shows only if the last buy was today; at
    // round 2 a round is left, so yesterday's buy does not hide it.
    struct Case {
        int round;
        int64_t lastBuy;
        bool shown;
    } cases[] = {{3, yesterday, false}, {3, today, true}, {2, yesterday, true}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string key = "4:1:" + std::to_string(++n);
        EXPECT_EQ(Store(Record(key, 4, R"({"Items":[{"Round":1},{"Round":3},{"Round":2}]})"),
                        Entry(key, R"({"Round":)" + std::to_string(c.round) + R"(,"LastBuyTime":)" +
                                       std::to_string(c.lastBuy) + "}")),
                  c.shown);
        EXPECT_EQ(AutoActiveShow::Instance().IsShow(key), c.shown) << key;
    }
}

TEST_F(AutoActiveShowTest, OnlineAwardGrandAndOrdinaryPaths) {
    // OnlineTime below lies 900 seconds back, so grand item 5 (600) is reached and grand item 6
    // (1200) is not. The lowest grand id, 5, bounds the ordinary awards although 6 is listed
    // first: an AwardState of 4 leaves none, 3 still leaves item 4.
    const std::string config =
        R"({"Items":[{"Id":4,"Time":0},{"Id":6,"Time":1200,"IsGrand":true},{"Id":5,"Time":600,"IsGrand":true}]})";
    const int64_t yesterday = kNow + 6 * 3600 - 86400 - 1;
    struct Case {
        int big;
        int award;
        int64_t lastGet;
        bool shown;
    } cases[] = {
        {0, 4, yesterday, true},   // grand item 5 due, its bit unset
        {1, 4, yesterday, false},  // grand claimed, ordinary up to g - 1, not today
        {1, 4, kNow - 10, true},   // ... claimed today
        {1, 3, yesterday, true},   // ordinary awards left
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string key = "5:1:" + std::to_string(++n);
        EXPECT_EQ(Store(Record(key, 5, config),
                        Entry(key, R"({"OnlineTime":)" + std::to_string(kNow - 900) + R"(,"BigAwardState":)" +
                                       std::to_string(c.big) + R"(,"AwardState":)" + std::to_string(c.award) +
                                       R"(,"LastGetTime":)" + std::to_string(c.lastGet) + "}")),
                  c.shown);
        EXPECT_EQ(AutoActiveShow::Instance().IsShow(key), c.shown) << key;
    }
}

TEST_F(AutoActiveShowTest, GiftClassesByOpenCondition) {
    lookups.AddRowOf<Table::active_gift_type>(1, {{"OpenCondition", "1_999999"}});
    lookups.AddRowOf<Table::active_gift_type>(2, {{"OpenCondition", ""}});
    // One item of an open gift class is enough to show the activity, wherever it stands in the
    // list. Class 3 has no row and counts as closed.
    struct Case {
        std::string config;
        bool shown;
    } cases[] = {
        {R"({"Items":[]})", false},
        {R"({"Items":[{"GiftClass":1}]})", false},
        {R"({"Items":[{"GiftClass":1},{"GiftClass":2}]})", true},
        {R"({"Items":[{"GiftClass":3}]})", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string key = "19:1:" + std::to_string(++n);
        EXPECT_EQ(Store(Record(key, 19, c.config), Entry(key)), c.shown);
        EXPECT_EQ(AutoActiveShow::Instance().IsShow(key), c.shown) << c.config;
    }
}

TEST_F(AutoActiveShowTest, BackGiftSteps) {
    const std::string config =
        R"({"Tasks":{"a":{"Type":1},"b":{"Type":2}},"Levels":[{"Id":1,"Score":10},{"Id":2,"Score":20}]})";
    const std::string twoDaysBack = std::to_string(kNow - 2 * 86400);
    // The second case has everything claimed and is hidden. Each later one changes a single thing
    // and is shown for it: an owned item, an open digit in BuyState, a Give of 19 against the top
    // score of 20, or level 2 unclaimed. LevelState is read by level id from position 0, so "011"
    // marks levels 1 and 2.
    struct Case {
        std::string data;
        int64_t items;
        bool shown;
    } cases[] = {
        {R"({"EndAwardTime":0})", 0, true},
        {R"({"EndAwardTime":)" + twoDaysBack + R"(,"BuyState":"011","Give":20,"LevelState":"011"})", 0,
         false},
        {R"({"EndAwardTime":)" + twoDaysBack + R"(,"BuyState":"011","Give":20,"LevelState":"011"})", 1, true},
        {R"({"EndAwardTime":)" + twoDaysBack + R"(,"BuyState":"010","Give":20,"LevelState":"011"})", 0, true},
        {R"({"EndAwardTime":)" + twoDaysBack + R"(,"BuyState":"011","Give":19,"LevelState":"011"})", 0, true},
        {R"({"EndAwardTime":)" + twoDaysBack + R"(,"BuyState":"011","Give":20,"LevelState":"010"})", 0, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Set anew for each case; the single item of the third would otherwise keep the later ones
        // shown for the wrong reason.
        lookups.Own(329001, c.items);
        const std::string key = "20:1:" + std::to_string(++n);
        EXPECT_EQ(Store(Record(key, 20, config), Entry(key, c.data)), c.shown);
        EXPECT_EQ(AutoActiveShow::Instance().IsShow(key), c.shown) << c.data << " items " << c.items;
    }
}

}  // namespace
}  // namespace farsail::testing
