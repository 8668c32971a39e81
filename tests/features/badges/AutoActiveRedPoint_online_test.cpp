/*
 * Checks the badge counts and timers of activity type 5 by writing its data, letting
 * AutoActiveRedPoint work on it, and reading back the HotRote tree and ActivityTimer. Each test
 * puts its rows in place with Open and PutOnline before Init; later updates come from CheckActive
 * or from a timer tick after the clock has moved. Ordinary awards are counted in child "0" of the
 * activity's node and grand awards in child "1". The tree and the timers are singletons that keep
 * their state between checks.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "features/badges/ActivityBadgesFixture.h"

namespace farsail::testing {
namespace {

// Ordinary awards listed out of order: id 1 falls due at 90 s, id 2 at 90 + 150, id 3 at
// 240 + 400. Grand awards 20, 21 and 22 at 1000, 2000 and 3000 s.
constexpr const char* kOrdinary = R"({"Id":2,"Time":150},{"Id":1,"Time":90},{"Id":3,"Time":400})";
constexpr const char* kGrand = R"({"Id":21,"Time":2000,"IsGrand":true},{"Id":20,"Time":1000,"IsGrand":true},)"
                               R"({"Id":22,"Time":3000,"IsGrand":true})";

class OnlineAwardTest : public ActivityBadgesTest {
protected:
    void Open(const std::string& condition = "") {
        TypeRow(5, {{"ShowType", "2"}, {"OpenCondition", condition}});
    }

    // `items` is a comma-separated list without its brackets, so two lists can be joined with a
    // comma. `onlineTime` is the moment the online count starts, not a duration: kNow - 60 means
    // 60 seconds online. Ordinary claims use the bit numbered like the award's id, while
    // `bigAwardState` counts bits from the smallest grand id, so 3 claims 20 and 21.
    void PutOnline(const std::string& key, const std::string& items, int64_t onlineTime,
                   int32_t awardState = 0, int32_t bigAwardState = 0) {
        Put(key, 5, R"({"Items":[)" + items + "]}", kNow - 100, kNow + 100,
            R"({"OnlineTime":)" + Format(onlineTime) + R"(,"AwardState":)" + Format(awardState) +
                R"(,"BigAwardState":)" + Format(bigAwardState) + "}");
    }
    std::shared_ptr<TreeData::ActiveOnlineAward> Data(const std::string& key) {
        return AutoActive::Instance().ActiveOnlineAward(key)->ActivityData;
    }
    // The end time of the live one-shot timer under `timerKey`, none without one.
    static std::optional<int64_t> Timer(const std::string& timerKey) {
        auto& once = ActivityTimer::Instance().callonceTrackAffair;
        auto found = once.find(timerKey);
        // An entry whose flag is set counts as no timer, just like a missing or null one.
        if (found == once.end() || !found->second || found->second->flag) {
            return std::nullopt;
        }
        EXPECT_TRUE(found->second->isPersistence) << timerKey;
        return found->second->time;
    }
    static std::string Left(const std::string& key) { return AutoActiveRedPoint::OnlineAwardLeftKey(key); }
    static std::string Right(const std::string& key, int32_t id) {
        return AutoActiveRedPoint::OnlineAwardRightKey(key, id);
    }
    static int32_t Part(const std::string& key, const char* part) {
        return Count(HotRote::Instance().BonuTree, {"0", key, part});
    }
};

TEST_F(OnlineAwardTest, OrdinaryAwardsFallDueByRunningSumsWithATimerAtTheNextSum) {
    Open();
    constexpr int64_t kStart = kNow - 10000;
    PutOnline("5:1:1", kOrdinary, kStart);
    Init();
    struct Case {
        int64_t elapsed;
        int32_t awardState;  // bit i: ordinary award i claimed
        int32_t want;
        int64_t timerAt;  // online seconds of the timer, 0 for none
    } cases[] = {
        {60, 0, 0, 90},         // nothing due yet
        {100, 1 << 1, 0, 240},  // the due award claimed, the next one ahead
        {100, 0, 1, 0},         // an unclaimed award due: no timer
        {300, (1 << 1) | (1 << 2), 0, 640},
        {700, (1 << 1) | (1 << 2) | (1 << 3), 0, 0},  // everything claimed
        {700, (1 << 1) | (1 << 3), 1, 0},
    };
    for (const Case& c : cases) {
        // Without this, the 240 s timer of the second case could still be found in the third,
        // which expects none.
        ActivityTimer::Instance().clear();
        Data("5:1:1")->OnlineTime(kNow - c.elapsed);
        Data("5:1:1")->AwardState(c.awardState);
        AutoActiveRedPoint::Instance().CheckActive("5:1:1");
        EXPECT_EQ(Part("5:1:1", "0"), c.want) << c.elapsed << " state " << c.awardState;
        // In the first case 60 s have passed and the sum is 90, so the timer ends at kNow - 60 +
        // 90, half a minute from now.
        const std::optional<int64_t> want =
            c.timerAt ? std::optional<int64_t>(kNow - c.elapsed + c.timerAt) : std::nullopt;
        EXPECT_EQ(Timer(Left("5:1:1")), want) << c.elapsed << " state " << c.awardState;
    }
}

TEST_F(OnlineAwardTest, GrandAwardsCountFromTheSmallestIdAndTimeEachAwardNotYetDue) {
    Open();
    const int64_t start = kNow - 2500;
    PutOnline("5:1:1", kGrand, start, 0, 1);  // grand 20 claimed (bit 0)
    Init();
    EXPECT_EQ(Part("5:1:1", "1"), 1) << "21 is due and unclaimed";
    // Grand times are each measured from the start and not summed: 22 falls due at start + 3000,
    // which is kNow + 500.
    EXPECT_EQ(Timer(Right("5:1:1", 22)), start + 3000);
    EXPECT_EQ(Timer(Right("5:1:1", 20)), std::nullopt);
    EXPECT_EQ(Timer(Right("5:1:1", 21)), std::nullopt);

    // Unchanged online time and state: the grand part skips, the ordinary part recomputes.
    auto node = HotRote::NodeAt(HotRote::Instance().BonuTree, {"0", "5:1:1"});
    // 6 is a marker that no calculation here would give. Where it survives, the part was skipped;
    // where it turns to 0, the part was recomputed, as this activity has no ordinary awards.
    node->Child("1")->hotNum(6);
    node->Child("0")->hotNum(6);
    AutoActiveRedPoint::Instance().CheckActive("5:1:1");
    EXPECT_EQ(Part("5:1:1", "1"), 6);
    EXPECT_EQ(Part("5:1:1", "0"), 0);

    // The claim of 21 recomputes.
    Data("5:1:1")->BigAwardState(3);
    AutoActiveRedPoint::Instance().CheckActive("5:1:1");
    EXPECT_EQ(Part("5:1:1", "1"), 0);
}

TEST_F(OnlineAwardTest, TimersRaiseTheBadgeThroughTheTimerTickWhenTheAwardFallsDue) {
    Open();
    const int64_t start = kNow - 2500;
    // Ordinary awards 1 to 3 and grand awards 20 and 21 are claimed, which leaves 22 as the only
    // one that can raise a count.
    PutOnline("5:1:1", std::string(kOrdinary) + "," + kGrand, start, (1 << 1) | (1 << 2) | (1 << 3), 3);
    Init();
    ASSERT_EQ(Part("5:1:1", "0"), 0);
    ASSERT_EQ(Part("5:1:1", "1"), 0);
    ActivityTimer::Instance().Tick();
    EXPECT_EQ(Part("5:1:1", "1"), 0) << "not yet due";
    SetNow(start + 3000);
    ActivityTimer::Instance().Tick();
    EXPECT_EQ(Part("5:1:1", "1"), 1);
    ActivityTimer::Instance().Tick();
    EXPECT_EQ(Part("5:1:1", "1"), 1) << "each timer fires once";
}

TEST_F(OnlineAwardTest, TwoActivitiesKeepTheirOwnTimers) {
    Open();
    PutOnline("5:1:1", kOrdinary, kNow - 60);           // next due at +90
    PutOnline("5:1:2", kOrdinary, kNow - 200, 1 << 1);  // next due at +240
    Init();
    EXPECT_EQ(Timer(Left("5:1:1")), kNow + 30);
    EXPECT_EQ(Timer(Left("5:1:2")), kNow + 40);
    SetNow(kNow + 30);
    // At this moment 5:1:2 has 230 s online, still 10 short of its sum of 240.
    ActivityTimer::Instance().Tick();
    EXPECT_EQ(Part("5:1:1", "0"), 1);
    EXPECT_EQ(Part("5:1:2", "0"), 0);
    SetNow(kNow + 40);
    ActivityTimer::Instance().Tick();
    EXPECT_EQ(Part("5:1:2", "0"), 1);
}

TEST_F(OnlineAwardTest, FailedOpenConditionRegistersNoTimer) {
    Open("1_31_1");
    PutOnline("5:1:1", kOrdinary, kNow - 60);
    // With an empty condition the same data gives a timer at kNow + 30, as in the test before this
    // one.
    Init();
    EXPECT_EQ(Part("5:1:1", "0"), 0);
    EXPECT_EQ(Timer(Left("5:1:1")), std::nullopt);
}

}  // namespace
}  // namespace farsail::testing
