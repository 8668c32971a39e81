/*
 * Checks copying a record and taking the difference between a local record and the server's.
 * Records are compared as tuples of all ten fields, so a difference that carries one field too
 * many fails just like one that misses a field.
 */
#include "scene/FollowData.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

// The tuple holds copies of the values, so it stays valid after the temporary record it was built
// from is gone. A field left out here would go untested in every case below.
auto Fields(const FollowData& d) {
    return std::make_tuple(d.taskType, d.tabStoryId, d.followNpcId, d.beginTime, d.isBattled, d.TimeLimit,
                           d.battleTime, d.BattleId, d.isNeedReEnter, d.findNpcId);
}

// Each number is non-zero and each flag true, so a field that was not carried over shows up
// against a default record.
FollowData Filled() {
    FollowData d;
    d.taskType = 2;
    d.tabStoryId = 10101;
    d.followNpcId = 33;
    d.beginTime = 4.5f;
    d.isBattled = true;
    d.TimeLimit = 120;
    d.battleTime = 9;
    d.BattleId = 7;
    d.isNeedReEnter = true;
    d.findNpcId = 44;
    return d;
}

TEST(FollowData, CopyKeepsAllTenFields) {
    const FollowData a = Filled();
    EXPECT_EQ(Fields(*a.Copy()), Fields(a));
}

// One field changed on the server's copy: the difference holds exactly that field, and
// never tabStoryId.
TEST(FollowData, GetDiffCarriesEachChangedFieldButTheStoryId) {
    struct Case {
        const char* name;
        std::function<void(FollowData&)> change;
        std::function<void(FollowData&)> expect;  // applied to a default record
    } cases[] = {
        {"taskType", [](FollowData& d) { d.taskType = 5; }, [](FollowData& d) { d.taskType = 2; }},
        {"tabStoryId", [](FollowData& d) { d.tabStoryId = 1; }, [](FollowData&) {}},
        {"followNpcId", [](FollowData& d) { d.followNpcId = 1; }, [](FollowData& d) { d.followNpcId = 33; }},
        {"beginTime", [](FollowData& d) { d.beginTime = 1; }, [](FollowData& d) { d.beginTime = 4.5f; }},
        {"isBattled", [](FollowData& d) { d.isBattled = false; }, [](FollowData& d) { d.isBattled = true; }},
        {"TimeLimit", [](FollowData& d) { d.TimeLimit = 1; }, [](FollowData& d) { d.TimeLimit = 120; }},
        {"battleTime", [](FollowData& d) { d.battleTime = 1; }, [](FollowData& d) { d.battleTime = 9; }},
        {"BattleId", [](FollowData& d) { d.BattleId = 3; }, [](FollowData& d) { d.BattleId = 7; }},
        {"isNeedReEnter", [](FollowData& d) { d.isNeedReEnter = false; },
         [](FollowData& d) { d.isNeedReEnter = true; }},
        {"findNpcId", [](FollowData& d) { d.findNpcId = 1; }, [](FollowData& d) { d.findNpcId = 44; }},
    };
    const FollowData mine = Filled();
    for (const Case& c : cases) {
        // Only the server's side is changed, while the expected value is the local one: with
        // taskType 5 on the server and 2 here, the difference holds 2. Fields that agree stay at
        // their defaults, and the tabStoryId row therefore expects an entirely default record.
        FollowData ser = Filled();
        c.change(ser);
        FollowData expected;
        c.expect(expected);
        EXPECT_EQ(Fields(*mine.GetDiff(ser)), Fields(expected)) << c.name;
    }
    // Here nine fields differ at once, which shows that they are carried independently of each
    // other.
    EXPECT_EQ(Fields(*mine.GetDiff(FollowData())), Fields([] {
                  FollowData all = Filled();
                  all.tabStoryId = 0;
                  return all;
              }()))
        << "against defaults: everything but the story id";
}

}  // namespace
