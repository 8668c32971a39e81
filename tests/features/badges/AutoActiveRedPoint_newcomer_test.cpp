/*
 * Tests the badge checks of activity types 36 to 39 and the forced pop-ups that 38 and 39 queue. A
 * test puts table rows and an activity, lets Init build the trees and run the first check, then
 * changes the model's data in place, calls CheckActive and reads the count of the badge node.
 * Types 38 and 39 also put their opener into SceneMainData::ForceOpenTip when the badge turns on.
 * The last fixture calls those openers against the window manager.
 */
#include <gtest/gtest.h>

#include <string>

#include "features/badges/ActivityBadgesFixture.h"
#include "scene/SceneMainData.h"
#include "ui/WindowFixture.h"
#include "util/TimeTool.h"

namespace farsail::testing {
namespace {

constexpr int64_t kDay = 86400;

class NewcomerBadgesTest : public ActivityBadgesTest {
protected:
    // Conditions on item 30: held once owned.
    static constexpr const char* kHeld = "1_30_1";
    // No test here gives item 31, so a condition on it does not hold.
    static constexpr const char* kNotHeld = "1_31_1";

    NewcomerBadgesTest() { lookups.Own(30, 1); }

    // Compares the openers themselves, not what they would do, so only this very opener is
    // counted. That works because an opener is one lasting object.
    static size_t Queued(const AutoActiveRedPoint::Opener& opener) {
        size_t n = 0;
        for (const auto& action : SceneMainData::ForceOpenTip) {
            n += action == opener ? 1 : 0;
        }
        return n;
    }
};

TEST_F(NewcomerBadgesTest, NewScoopWalksTheTasksAskedForAndUnlockedByDeviceDay) {
    TypeRow(36, {{"ShowType", "5"}});
    // With the 20 points owned below, row 2 (10 points) can be claimed and row 1 (50 points)
    // cannot.
    lookups.AddRowOf<Table::active_new_scoop_system>(1, {{"integral", "50"}});
    lookups.AddRowOf<Table::active_new_scoop_system>(2, {{"integral", "10"}});
    lookups.AddRowOf<Table::active_new_scoop_task>(1, {{"day", "1"}, {"condition", kHeld}});
    lookups.AddRowOf<Table::active_new_scoop_task>(2, {{"day", "2"}, {"condition", kHeld}});
    // Open from day 1 like task 1, but its condition does not hold, so it must not light the badge
    // even on day 2.
    lookups.AddRowOf<Table::active_new_scoop_task>(3, {{"day", "1"}, {"condition", kNotHeld}});
    lookups.Own(329016, 20);
    Put("36:1:1", 36);
    Init();
    // This is the model's own data, so each change below reaches the next check without storing
    // the activity again.
    auto data = AutoActive::Instance().ActiveNewScoop("36:1:1")->ActivityData;
    auto& badges = AutoActiveRedPoint::Instance();
    struct Case {
        const char* name;
        // 0 asks for every task, a positive number for that task alone, and -1 for none.
        int32_t need;
        int64_t started;  // seconds before now on the device clock
        // Both state strings are read by row id from position 0: "01" marks task 1 as claimed, and
        // "001" in integralState marks row 2.
        const char* taskState;
        const char* integralState;
        int32_t task;
        int32_t system;
    } cases[] = {
        {"no task asked for", -1, 0, "", "", 0, 1},
        {"day 1: task 1", 0, kDay - 1, "", "", 1, 1},
        {"day 1: task 2 still locked", 0, kDay - 1, "01", "", 0, 1},
        {"day 2 starts exactly one day after the start", 0, kDay, "01", "", 1, 1},
        {"only task 3 asked for, not done", 3, kDay, "", "", 0, 1},
        {"only task 1 asked for", 1, 0, "", "", 1, 1},
        {"points award claimed, the other needs more points", 0, 0, "", "001", 1, 0},
    };
    for (const Case& c : cases) {
        // Has to be set for each case, since a check puts it back to 0, as the last expectation of
        // the loop confirms.
        badges.needCheckType_ActiveNewScoop = c.need;
        data->StartTime(kNow - c.started);
        data->TaskState(c.taskState);
        data->IntegralState(c.integralState);
        badges.CheckActive("36:1:1");
        EXPECT_EQ(Alone({"ActiveNewScoop", "Task"}), c.task) << c.name;
        EXPECT_EQ(Alone({"ActiveNewScoop", "System"}), c.system) << c.name;
        EXPECT_EQ(badges.needCheckType_ActiveNewScoop, 0) << c.name;
    }
}

TEST_F(NewcomerBadgesTest, NewScoopCountsDaysOnTheDeviceClockNotTheServerClock) {
    TypeRow(36, {{"ShowType", "5"}});
    lookups.AddRowOf<Table::active_new_scoop_task>(2, {{"day", "2"}, {"condition", kHeld}});
    // On the device 86390 seconds have passed since the start, which is still day 1. With the 60
    // seconds of server lead it would be 86450, so day 2, and task 2 would light the badge.
    Put("36:1:1", 36, "{}", kNow - 100, kNow + 100, R"({"StartTime":)" + Format(kNow - kDay + 10) + "}");
    const int32_t oldDiff = TimeTool::DiffToSer;
    TimeTool::DiffToSer = 60;  // the server is a minute ahead: its day 2 has begun
    Init();
    // DiffToSer is static and would carry over into other tests. Init has already run the check,
    // so it can go back before the expectation.
    TimeTool::DiffToSer = oldDiff;
    EXPECT_EQ(Alone({"ActiveNewScoop", "Task"}), 0);
}

TEST_F(NewcomerBadgesTest, FirstGiftSlotsOpenOneGameDayAfterAnother) {
    TypeRow(37, {{"ShowType", "5"}});
    // Row 4 gets no entry and must add nothing to the count; the cases below work on row 5.
    lookups.AddRowOf<Table::active_first_gift_system>(4, {});
    lookups.AddRowOf<Table::active_first_gift_system>(5, {});
    // The next game-day reset, 6 hours ahead. An activation up to and including this second counts
    // as today, a later one as a day not yet begun.
    const int64_t refresh = kNow + 6 * 3600;
    Put("37:1:1", 37);
    Init();
    auto data = AutoActive::Instance().ActiveNewFrist("37:1:1")->ActivityData;
    struct Case {
        const char* name;
        int64_t activated;
        const char* getState;
        int64_t refreshShift;  // game days passed since the activation's day
        int32_t want;
    } cases[] = {
        {"activated today, slot 1 open", kNow, "", 0, 1},
        {"activated today, slot 1 taken, slot 2 not yet", kNow, "01", 0, 0},
        {"next game day: slot 2", kNow, "01", 1, 1},
        {"slots 1 and 2 taken, slot 3 on the third day", kNow, "011", 1, 0},
        {"third day", kNow, "011", 2, 1},
        {"all three taken, many days later", kNow, "0111", 40, 0},
        {"activated after the next reset", refresh + 10, "", 0, 0},
        {"activated at the reset itself still counts from today", refresh, "", 0, 1},
    };
    for (const Case& c : cases) {
        // Days pass by moving the next reset while the clock stays at kNow. A shift of 1 puts it
        // 30 hours ahead, so the activation now lies in the previous game day and slot 2 opens.
        lookups.root->All()->Global()->RefreshTime(refresh + c.refreshShift * kDay);
        auto entry = std::make_shared<TreeData::ActiveFirstGiftDicone>();
        entry->Key(5);
        entry->ActivateTime(c.activated);
        entry->GetState(c.getState);
        // A fresh entry replaces that of the case before, so no taken slots carry over.
        data->ActiveFirstGiftDic()->Put("5", entry);
        AutoActiveRedPoint::Instance().CheckActive("37:1:1");
        EXPECT_EQ(Alone({"ActiveNewFrist"}), c.want) << c.name;
    }
}

TEST_F(NewcomerBadgesTest, SevenDayQueuesItsWindowOnlyWhenTheBadgeTurnsOn) {
    TypeRow(38, {{"ShowType", "5"}});
    lookups.AddRowOf<Table::activity_flash>(38, {{"Tag", kNotHeld}});
    // Row 11 stands for day 1 and row 17 for day 7. Owning 2 of item 410009 opens the first two,
    // and GiftState is read by row id, so row 11 is the digit at position 11.
    for (int32_t id : {11, 12, 13, 14, 15, 16, 17}) {
        lookups.AddRowOf<Table::active_seven_day>(id, {});
    }
    lookups.Own(410009, 2);
    Put("38:1:1", 38);
    Init();
    const auto& opener = AutoActiveRedPoint::SevenDayOpener();
    EXPECT_EQ(Alone({"ActiveSevenDay"}), 1);
    EXPECT_EQ(Queued(opener), 1u);
    EXPECT_EQ(SceneMainData::canForceOpen.at(opener), false) << "its condition does not hold yet";

    // The badge stays on: nothing is queued again, even once the queue has let it go.
    SceneMainData::ForceOpenTip.clear();
    SceneMainData::canForceOpen.clear();
    auto data = AutoActive::Instance().ActiveSevenDay("38:1:1")->ActivityData;
    data->GiftState("000000000001");  // day 1 (row 11) claimed, day 2 still open
    AutoActiveRedPoint::Instance().CheckActive("38:1:1");
    EXPECT_EQ(Alone({"ActiveSevenDay"}), 1);
    EXPECT_EQ(Queued(opener), 0u);

    // Off, then on again: queued again, the same opener object.
    data->GiftState("0000000000011");
    AutoActiveRedPoint::Instance().CheckActive("38:1:1");
    EXPECT_EQ(Alone({"ActiveSevenDay"}), 0);
    // Day 3 opens row 13, which is unclaimed, so the badge turns on and the window is queued
    // again.
    lookups.Own(410009, 3);
    AutoActiveRedPoint::Instance().CheckActive("38:1:1");
    EXPECT_EQ(Alone({"ActiveSevenDay"}), 1);
    EXPECT_EQ(Queued(opener), 1u);
    // The queue and canForceOpen find an opener by identity; a new object on each call would never
    // match the earlier one.
    EXPECT_EQ(&opener, &AutoActiveRedPoint::SevenDayOpener());

    // More than seven days: nothing changes, not even a stale badge.
    lookups.Own(410009, 8);
    data->GiftState("0000000000111");
    AutoActiveRedPoint::Instance().CheckActive("38:1:1");
    EXPECT_EQ(Alone({"ActiveSevenDay"}), 1);
}

TEST_F(NewcomerBadgesTest, TestGiftShowsTheNextDueGiftAndQueuesItsWindowOnce) {
    TypeRow(39, {{"ShowType", "5"}});
    lookups.AddRowOf<Table::activity_flash>(39, {{"Tag", kNotHeld}});
    // Today's game day began 18 hours ago.
    Put("39:1:1", 39, R"({"Items":[{"Id":1,"Day":1},{"Id":2,"Day":2}]})", kNow - 100, kNow + 100,
        R"({"UserCreatTime":)" + Format(kNow) + R"(,"GetAwardTimes":0})");
    Init();
    const auto& opener = AutoActiveRedPoint::PublicTestGiftOpener();
    EXPECT_EQ(Alone({"ActivePublicTestGift"}), 1) << "day 1 gift on the day of creation";
    EXPECT_EQ(Queued(opener), 1u);

    auto data = AutoActive::Instance().ActivePublicTestGift("39:1:1")->ActivityData;
    data->GetAwardTimes(1);
    AutoActiveRedPoint::Instance().CheckActive("39:1:1");
    EXPECT_EQ(Alone({"ActivePublicTestGift"}), 0) << "day 2 gift not yet";

    SceneMainData::ForceOpenTip.clear();
    SceneMainData::canForceOpen.clear();
    // Moves the creation a day back, so this is the account's second game day and the gift of day
    // 2 is due. The badge was off, so turning on queues the window again.
    data->UserCreatTime(kNow - kDay);
    AutoActiveRedPoint::Instance().CheckActive("39:1:1");
    EXPECT_EQ(Alone({"ActivePublicTestGift"}), 1);
    EXPECT_EQ(Queued(opener), 1u);

    // Unchanged day and award count: left as it is.
    HotRote::NodeAt(HotRote::Instance().AloneBtnTree, {"0", "ActivePublicTestGift"})->hotNum(4);
    AutoActiveRedPoint::Instance().CheckActive("39:1:1");
    EXPECT_EQ(Alone({"ActivePublicTestGift"}), 4);

    data->GetAwardTimes(2);  // no gift of day 3
    AutoActiveRedPoint::Instance().CheckActive("39:1:1");
    EXPECT_EQ(Alone({"ActivePublicTestGift"}), 0);

    data->GetAwardTimes(0);
    // The first gift would be due again with no awards taken, but the window ended at kNow + 100,
    // and a hidden activity clears its badge.
    SetNow(kNow + 1000);  // hidden
    AutoActiveRedPoint::Instance().CheckActive("39:1:1");
    EXPECT_EQ(Alone({"ActivePublicTestGift"}), 0);
}

// The openers against the window manager: the pop-up opens, and its close runs the
// completion the forced pop-up queue handed over.
class NewcomerPopUpTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        Serve({"UIActiveSevenDay", "UIActivePublicTestGift"});
        StartScene();
    }
};

TEST_F(NewcomerPopUpTest, OpenersOpenTheirPopUpAndPassItsCloseOn) {
    struct Case {
        const AutoActiveRedPoint::Opener* opener;
        std::string window;
    } cases[] = {
        {&AutoActiveRedPoint::SevenDayOpener(), "UIActiveSevenDay"},
        {&AutoActiveRedPoint::PublicTestGiftOpener(), "UIActivePublicTestGift"},
    };
    for (const Case& c : cases) {
        // Throws away events left from the previous case, so the comparison below sees only this
        // opener's window.
        TakeEvents();
        int closed = 0;
        (**c.opener)([&] { ++closed; });
        // The opener only starts the opening; the window is expected after these frames have run.
        RunFrames(2);
        EXPECT_EQ(TakeEvents(), std::vector<std::string>{c.window + ".BaseInit:"});
        EXPECT_EQ(UIManager::OpenTipNames, std::vector<std::string>{c.window});
        UIManager::CloseTip("0", "");
        RunFrames(1);
        EXPECT_EQ(closed, 1) << c.window;

        (**c.opener)({});  // run at once by the queue: no completion
        RunFrames(2);
        // The window opens the same way without a completion, and closing it must cope with having
        // nothing to call.
        EXPECT_EQ(UIManager::OpenTipNames, std::vector<std::string>{c.window});
        UIManager::CloseTip("0", "");
        RunFrames(1);
        EXPECT_TRUE(UIManager::OpenTipNames.empty()) << c.window;
    }
}

}  // namespace
}  // namespace farsail::testing
