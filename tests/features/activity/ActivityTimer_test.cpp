/*
 * Drives the ActivityTimer singleton with a fake clock and checks when its affairs run and when
 * they leave its two maps. An affair that takes the remaining time as text and returns bool sits
 * in callTrackAffair and repeats until its end has passed or it returns false; one that takes
 * nothing sits in callonceTrackAffair and fires once its time has come. The first tests call Tick
 * by hand, while the last one lets the scheduler call it through StartTrackAffair.
 */
#include "features/activity/ActivityTimer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/FakeClock.h"
#include "util/MonoTool.h"

namespace farsail::testing {
namespace {

class ActivityTimerTest : public EngineFixture {
protected:
    // In seconds, as affair times are; FakeClock holds milliseconds, hence the factor of 1000 here
    // and in SetNow.
    static constexpr int64_t kNow = 1700000000;
    // The timer outlives each test. An affair left behind would hold references to locals of a
    // finished test, so it is cleared on both sides.
    ActivityTimerTest() : clock(kNow * 1000) { ActivityTimer::Instance().clear(); }
    ~ActivityTimerTest() override { ActivityTimer::Instance().clear(); }
    ActivityTimer& Timer() { return ActivityTimer::Instance(); }
    void SetNow(int64_t s) { clock.SetMs(s * 1000); }

    FakeClock clock;
};

TEST_F(ActivityTimerTest, RepeatingAffairRunsAtOnceCountsDownToZeroThenDrops) {
    std::vector<std::string> texts;
    // The std::function type decides the kind of affair: bool(const std::string&) is a repeating
    // one, void() a one-shot.
    Timer().TrackAffairADD(kNow + 10, "k", std::function<bool(const std::string&)>([&](const std::string& t) {
                               texts.push_back(t);
                               return true;
                           }),
                           false);
    ASSERT_EQ(texts.size(), 1u) << "called at once";
    EXPECT_EQ(texts.back(), "00:00:10");
    SetNow(kNow + 9);
    Timer().Tick();
    EXPECT_EQ(texts.back(), "00:00:01");
    SetNow(kNow + 10);
    Timer().Tick();
    // With nothing left the text is "0", not "00:00:00".
    EXPECT_EQ(texts.back(), "0") << "the end second itself";
    SetNow(kNow + 11);
    // One second past the end the affair is dropped without a call, so the texts stay at three:
    // "00:00:10", "00:00:01" and "0".
    Timer().Tick();
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_TRUE(Timer().callTrackAffair.empty());
}

TEST_F(ActivityTimerTest, PastRepeatingAffairNotCalledAtAddingAndFalseDrops) {
    int calls = 0;
    Timer().TrackAffairADD(kNow - 5, "past", std::function<bool(const std::string&)>([&](const std::string&) {
                               ++calls;
                               return true;
                           }),
                           false);
    Timer().TrackAffairADD(kNow + 50, "no", std::function<bool(const std::string&)>([&](const std::string&) {
                               ++calls;
                               return false;
                           }),
                           false);
    EXPECT_EQ(calls, 1) << "only the future one at adding";
    // The false returned at adding did not drop "no": this tick calls it a second time and only
    // then drops it, while "past" goes without a call.
    Timer().Tick();
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(Timer().callTrackAffair.empty());
    Timer().Tick();
    EXPECT_EQ(calls, 2);
}

TEST_F(ActivityTimerTest, OneShotFiresOnceAtTheNextTickAndCanReAddItself) {
    int fired = 0;
    Timer().TrackAffairADD(kNow - 100, "once", std::function<void()>([&] {
                               ++fired;
                               // Adds under the key that is running right now. If the tick erased
                               // by key after the call, it would take this new affair with it.
                               Timer().TrackAffairADD(kNow + 100, "once",
                                                      std::function<void()>([&] { fired += 10; }), false);
                           }),
                           false);
    EXPECT_EQ(fired, 0) << "nothing at adding";
    Timer().Tick();
    EXPECT_EQ(fired, 1);
    ASSERT_EQ(Timer().callonceTrackAffair.size(), 1u) << "the affair added under its own key stays";
    // The clock has not moved, so the re-added affair, due at kNow + 100, waits. Once due it adds
    // 10, which gives 1 + 10 = 11.
    Timer().Tick();
    EXPECT_EQ(fired, 1);
    SetNow(kNow + 100);
    Timer().Tick();
    EXPECT_EQ(fired, 11);
}

TEST_F(ActivityTimerTest, DecThenAddKeepsTheNewAffairAndClearKeepsPersistent) {
    int old = 0, fresh = 0;
    Timer().TrackAffairADD(kNow, "k", std::function<void()>([&] { ++old; }), false);
    // Removal and re-adding both come before the tick, so a removal that took effect late by key
    // would lose the new affair.
    Timer().TrackAffairDEC("k");
    Timer().TrackAffairADD(kNow, "k", std::function<void()>([&] { ++fresh; }), false);
    Timer().Tick();
    EXPECT_EQ(old, 0);
    EXPECT_EQ(fresh, 1);

    // One key can sit in both maps at once. Clear goes by the last argument: the affair added with
    // true stays, the one-shot added with false goes.
    Timer().TrackAffairADD(kNow + 60, "both",
                           std::function<bool(const std::string&)>([](const std::string&) { return true; }),
                           true);
    Timer().TrackAffairADD(kNow + 60, "both", std::function<void()>([] {}), false);
    Timer().Clear();
    EXPECT_EQ(Timer().callTrackAffair.count("both"), 1u);
    EXPECT_TRUE(Timer().callonceTrackAffair.empty());
}

TEST_F(ActivityTimerTest, ThrowingAffairIsLoggedAndTheOthersSurvive) {
    // A repeating affair is called while being added, so the throw is held back until all affairs
    // are in place.
    bool armed = false;
    int later = 0;
    auto bad = std::function<bool(const std::string&)>([&](const std::string&) -> bool {
        if (armed) {
            throw std::runtime_error("boom");
        }
        return true;
    });
    auto good = std::function<bool(const std::string&)>([&](const std::string&) {
        ++later;
        return true;
    });
    Timer().TrackAffairADD(kNow + 60, "bad", bad, false);
    Timer().TrackAffairADD(kNow + 60, "good", good, false);
    Timer().TrackAffairADD(kNow - 1, "oncebad",
                           std::function<void()>([] { throw std::runtime_error("boom"); }), false);
    Timer().TrackAffairADD(kNow - 1, "oncegood", std::function<void()>([&] { later += 100; }), false);
    Timer().TrackAffairADD(kNow + 60, "oncelater", std::function<void()>([] {}), false);
    armed = true;
    // Adding "good" has already called it once. From zero, the tick yields 1 from "good" and 100
    // from "oncegood", together 101.
    later = 0;
    Timer().Tick();
    EXPECT_EQ(later, 101) << "the affairs after the throwing ones still ran";
    EXPECT_EQ(Timer().callTrackAffair.count("bad"), 0u);
    EXPECT_EQ(Timer().callTrackAffair.count("good"), 1u);
    EXPECT_EQ(Timer().callonceTrackAffair.count("oncelater"), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad failed"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "oncebad failed"));
}

TEST_F(ActivityTimerTest, TickRunsEveryHalfSecondOfRealTimeAndRestartsAfterReLogin) {
    int calls = 0;
    Timer().TrackAffairADD(kNow + 3600, "count",
                           std::function<bool(const std::string&)>([&](const std::string&) {
                               ++calls;
                               return true;
                           }),
                           false);
    // Forgets the call made at adding, so that only ticks are counted from here.
    calls = 0;
    engine.SetTimeScale(0.0f);  // a paused battle does not stall the tick
    Timer().StartTrackAffair();
    EXPECT_EQ(calls, 1) << "the first tick at once";
    Timer().StartTrackAffair();
    EXPECT_EQ(calls, 1) << "a second start does nothing";
    // Ticks fall at 0.5 and 1.0 seconds, which with the one at the start makes three; the extra
    // hundredth keeps the second clear of the edge.
    RunFor(1.01f);
    EXPECT_EQ(calls, 3);

    // Re-login: the scheduler goes, the timer forgets its tick and its ordinary affairs.
    MonoTool::Instance().Clear();
    // Needed for the next StartTrackAffair to work: a timer that still counts as started ignores
    // it, as the second start above showed.
    Timer().ReLoginReset();
    EXPECT_TRUE(Timer().callTrackAffair.empty());
    Timer().TrackAffairADD(kNow + 3600, "count",
                           std::function<bool(const std::string&)>([&](const std::string&) {
                               ++calls;
                               return true;
                           }),
                           true);
    calls = 0;
    Timer().StartTrackAffair();
    RunFor(0.51f);
    // One tick at once and one at 0.5 seconds.
    EXPECT_EQ(calls, 2) << "a new tick runs";
}

}  // namespace
}  // namespace farsail::testing
