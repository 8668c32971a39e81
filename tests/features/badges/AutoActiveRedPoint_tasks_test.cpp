/*
 * Checks the badges of the activities built from tasks, of types 17, 20, 22, 23, 25, 41 and 43.
 * Task and Tasks build the config text, Put stores it with the activity's state, and Init and
 * CheckActive turn both into counts in HotRote's trees. What a check recomputes depends on the
 * values it last saw and on a needCheckType field, through which a test requests one task type.
 * Those fields and showIndex sit on the one AutoActiveRedPoint instance, so they carry over from
 * check to check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/generated/TreeData_Local.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "features/badges/ActivityBadgesFixture.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "features/badges/HotRote.h"

namespace farsail::testing {
namespace {

// One task: `id`, chain `type`, `group`, sub-type `sType`, complete when item 30 reaches
// `need` (the tests own 5 of it).
std::string Task(int32_t id, int32_t type, int32_t need, int32_t group = 0, int32_t sType = 0) {
    return "\"t" + Format(id) + R"(":{"Id":)" + Format(id) + R"(,"Type":)" + Format(type) + R"(,"Group":)" +
           Format(group) + R"(,"SType":)" + Format(sType) + R"(,"Condition":[1,30,)" + Format(need) + "]}";
}

// Returns the "Tasks" member without the outer braces, so that a caller can append further members
// such as "Levels" or "Extra" before closing the object.
std::string Tasks(const std::vector<std::string>& tasks) {
    std::string text = R"("Tasks":{)";
    for (size_t i = 0; i < tasks.size(); ++i) {
        text += (i ? "," : "") + tasks[i];
    }
    return text + "}";
}

class TaskBadgesTest : public ActivityBadgesTest {
protected:
    // Runs before every test body, so the amount is in place when Init makes its calculations. A
    // task that needs 5 or less is complete, and one that needs 9 is not.
    TaskBadgesTest() { lookups.Own(30, 5); }
};

TEST_F(TaskBadgesTest, FirstGiftShowsTheFirstGroupWithAnUnclaimedType) {
    TypeRow(20, {{"ShowType", "2"}});
    // Groups 1 (types 1, 2), 2 (type 3) and 3 (type 4); listed out of Id order.
    const std::string config =
        "{" + Tasks({Task(4, 4, 1, 3), Task(2, 2, 1, 1), Task(3, 3, 1, 2), Task(1, 1, 1, 1)}) + "}";
    Put("20:1:1", 20, config);
    Put("20:1:2", 20, "{" + Tasks({Task(1, 1, 1, 1), Task(2, 2, 1, 2), Task(3, 3, 1, 5)}) + "}");
    Put("20:1:3", 20);
    Init();
    auto model = AutoActive::Instance().ActiveBackGift("20:1:1");
    ASSERT_TRUE(model);
    // The claim text is indexed by task type, and position 0 belongs to no type here. "011"
    // therefore claims types 1 and 2, which are the whole of group 1, and the walk moves on to
    // group 2.
    struct Case {
        const char* buyState;
        int32_t shown;
    } cases[] = {
        {"", 1},      {"011", 2},  // group 1 claimed
        {"0101", 1},               // type 2 of group 1 still open
        {"0111", 3},               // the walk stops at the group numbered like the group count
        {"01111", 3},              // every group claimed: the last one reached
    };
    auto& badges = AutoActiveRedPoint::Instance();
    for (const Case& c : cases) {
        model->ActivityData->BuyState(c.buyState);
        auto groups = badges.CheckFirstGift(*model);
        // CheckFirstGift returns all groups and leaves the number of the shown one in showIndex.
        // Every call overwrites that field, so it has to be read before the next call.
        EXPECT_EQ(badges.showIndex, c.shown) << c.buyState;
        ASSERT_EQ(groups.size(), 3u);
        std::vector<int32_t> order;
        for (const auto& [group, list] : groups) {
            for (const auto& task : list) {
                // Packs group and id into one number: 34 is task 4 in group 3.
                order.push_back(group * 10 + task->Id());
            }
        }
        EXPECT_EQ(order, (std::vector<int32_t>{11, 12, 23, 34})) << "ascending group, then Id";
    }

    // Groups 1, 2 and 5 all claimed: no group is numbered 3, so the walk ends at 5.
    auto other = AutoActive::Instance().ActiveBackGift("20:1:2");
    ASSERT_TRUE(other);
    other->ActivityData->BuyState("0111");
    badges.CheckFirstGift(*other);
    EXPECT_EQ(badges.showIndex, 5);
    auto none = AutoActive::Instance().ActiveBackGift("20:1:3");
    ASSERT_TRUE(none);
    EXPECT_TRUE(badges.CheckFirstGift(*none).empty());
    EXPECT_EQ(badges.showIndex, 0);
}

TEST_F(TaskBadgesTest, BackGiftChecksItsFifthTypeAgainstThePreviousGroup) {
    TypeRow(20, {{"ShowType", "2"}});
    // Group 1: chain of type 15 (first step claimed, second complete). Group 2: types 11 to
    // 14 (14 incomplete), then type 15 (incomplete) at the fifth position.
    const std::string config =
        "{" +
        Tasks({Task(1, 15, 1, 1), Task(2, 15, 5, 1), Task(21, 11, 5, 2), Task(22, 12, 5, 2),
               Task(23, 13, 5, 2), Task(24, 14, 9, 2), Task(25, 15, 9, 2)}) +
        R"(,"Levels":[{"Id":1,"Score":10},{"Id":2,"Score":20},{"Id":3,"Score":5}]})";
    Put("20:1:1", 20, config, kNow - 100, kNow + 100,
        R"({"BuyState":"0000000000000001","Give":10,"LevelState":"0001"})");
    Init();
    auto& badges = AutoActiveRedPoint::Instance();
    EXPECT_EQ(badges.showIndex, 2);
    auto& tree = HotRote::Instance().BonuTree;
    for (const char* type : {"11", "12", "13"}) {
        EXPECT_EQ(Count(tree, {"0", "20:1:1", type}), 1) << type;
    }
    EXPECT_EQ(Count(tree, {"0", "20:1:1", "14"}), 0);
    EXPECT_EQ(Count(tree, {"0", "20:1:1", "15"}), 1) << "group 1's chain decides the fifth type";
    // "Give" is compared with each level's score: 10 reaches levels 1 and 3 but not the 20 of
    // level 2, and the '1' at position 3 of LevelState takes level 3 away.
    EXPECT_EQ(Count(tree, {"0", "20:1:1", "Give"}), 1) << "level 1 reached; 2 not reached; 3 claimed";

    // A requested type is checked in the shown group only, and nothing else is recomputed.
    auto node = HotRote::NodeAt(tree, {"0", "20:1:1"});
    // 7 is a marker: a full recompute would set this node back to 1.
    node->Child("11")->hotNum(7);
    badges.needCheckType_ActiveBackGift = 15;
    badges.CheckActive("20:1:1");
    // The same node showed 1 after Init. The request looks at task 25 only, and that task is
    // incomplete.
    EXPECT_EQ(Count(tree, {"0", "20:1:1", "15"}), 0);
    EXPECT_EQ(Count(tree, {"0", "20:1:1", "11"}), 7);
    // A handled request resets itself to 0, so the next check is an ordinary one again.
    EXPECT_EQ(badges.needCheckType_ActiveBackGift, 0);

    SetNow(kNow + 1000);
    badges.CheckActive("20:1:1");
    EXPECT_EQ(Count(tree, {"0", "20:1:1"}), 0) << "hidden: the subtree is zeroed";
}

TEST_F(TaskBadgesTest, CityWarSetsSubTypeAndTypeUntilItsEnd) {
    TypeRow(41, {{"ShowType", "5"}});
    // The sub-type comes first in the node path and the type below it, so task 1 is found under
    // "7", "2".
    auto record = Put("41:1:1", 41, "{" + Tasks({Task(1, 2, 5, 0, 7), Task(2, 3, 9, 0, 8)}) + "}", kNow - 100,
                      kNow + 100, R"({"TaskState":""})");
    Init();
    auto& tree = HotRote::Instance().CityWarTree;
    EXPECT_EQ(Count(tree, {"0", "41:1:1", "7", "2"}), 1);
    EXPECT_EQ(Count(tree, {"0", "41:1:1", "8", "3"}), 0);

    // Ended but still shown: a complete task shows 0.
    record->EndTime(kNow - 10);
    auto& badges = AutoActiveRedPoint::Instance();
    // The task and its claim are unchanged, so the request is what has type 2 looked at again
    // after the end time moved.
    badges.needCheckType_ActiveCityWar = 2;
    badges.CheckActive("41:1:1");
    EXPECT_EQ(Count(tree, {"0", "41:1:1", "7", "2"}), 0);
    EXPECT_EQ(badges.needCheckType_ActiveCityWar, 0);

    // Hidden: nothing changes.
    record->EndTime(kNow + 100);
    // 4 is a marker. A hidden activity of this kind keeps its counts even with a request waiting,
    // unlike type 20, whose subtree is zeroed.
    HotRote::NodeAt(tree, {"0", "41:1:1", "7", "2"})->hotNum(4);
    SetNow(kNow + 1000);
    badges.needCheckType_ActiveCityWar = 2;
    badges.CheckActive("41:1:1");
    EXPECT_EQ(Count(tree, {"0", "41:1:1", "7", "2"}), 4);
}

// The two kinds with score levels: a request waits while the data changes.
TEST_F(TaskBadgesTest, ScoreLevelKindsHandleARequestOnlyOnUnchangedData) {
    // `root` and `need` are pointers to members, so the same steps run on either tree and either
    // request field. The nodes differ too: type 22 has one per activity key, while type 43 has a
    // single node named after the kind.
    struct Kind {
        int32_t type;
        const char* showType;
        std::vector<std::string> node;  // below the group root's "0"
        HotRote::Tree HotRote::*root;
        int32_t AutoActiveRedPoint::*need;
    } kinds[] = {
        {22, "2", {"22:1:1"}, &HotRote::BonuTree, &AutoActiveRedPoint::needCheckType_ActiveNobleEveryone},
        {43,
         "5",
         {"ActiveSeasonTask"},
         &HotRote::AloneBtnTree,
         &AutoActiveRedPoint::needCheckType_ActiveSeasonTask},
    };
    const std::string config = "{" + Tasks({Task(1, 2, 5)}) +
                               R"(,"Levels":[{"Id":1,"Score":10},{"Id":2,"Score":11},{"Id":3,"Score":1}]})";
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.type);
        // Both kinds run in one test body, so the data and the tree of the first have to go before
        // the second is set up.
        Reset();
        HotRote::Instance().clear();
        const std::string key = Format(k.type) + ":1:1";
        TypeRow(k.type, {{"ShowType", k.showType}});
        Put(key, k.type, config, kNow - 100, kNow + 100, R"({"BuyState":"","Score":10,"LevelState":"0001"})");
        Init();
        auto node = HotRote::Instance().*k.root;
        node = node->Child("0");
        for (const auto& id : k.node) {
            node = node ? node->Child(id) : nullptr;
        }
        ASSERT_TRUE(node);
        EXPECT_EQ(node->Child("2")->hotNum(), 1);
        auto level = node->Child("Level");
        ASSERT_TRUE(level);
        EXPECT_EQ(level->Child("1")->hotNum(), 1) << "a score equal to the level's reaches it";
        EXPECT_EQ(level->Child("2")->hotNum(), 0);
        EXPECT_EQ(level->Child("3")->hotNum(), 0) << "claimed";

        auto& badges = AutoActiveRedPoint::Instance();
        auto data = AutoActive::Instance().ActiveNobleEveryone(key);
        auto season = AutoActive::Instance().ActiveSeasonTask(key);
        // The key belongs to one of the two kinds, so whichever lookup gives a model receives the
        // new state. The score is set the same way further down.
        auto setState = [&](const std::string& text) {
            data ? data->ActivityData->BuyState(text) : season->ActivityData->BuyState(text);
        };
        // No task has type 9, so a child "9" can only come from handling the request. That makes
        // it visible which of the next two checks did so.
        badges.*k.need = 9;
        // Position 2 marks type 2 as claimed. The first check spends itself on this change and
        // leaves the request standing; the second finds the data unchanged and handles it.
        setState("001");
        badges.CheckActive(key);
        EXPECT_EQ(node->Child("2")->hotNum(), 0);
        EXPECT_FALSE(node->Child("9")) << "the request is not handled on changed data";
        EXPECT_EQ(badges.*k.need, 9);
        badges.CheckActive(key);
        ASSERT_TRUE(node->Child("9"));
        EXPECT_EQ(node->Child("9")->hotNum(), 0);
        EXPECT_EQ(badges.*k.need, 0);

        // Levels skip on an unchanged score and state; a new score recomputes them.
        level->Child("2")->hotNum(6);
        // Level 2 needs 11 and the score is still 10, so a recompute would turn the marker 6 into
        // 0.
        badges.CheckActive(key);
        EXPECT_EQ(level->Child("2")->hotNum(), 6);
        data ? data->ActivityData->Score(11) : season->ActivityData->Score(11);
        badges.CheckActive(key);
        EXPECT_EQ(level->Child("2")->hotNum(), 1);
    }
}

TEST_F(TaskBadgesTest, SeasonTaskHiddenZeroesItsKindNode) {
    TypeRow(43, {{"ShowType", "5"}});
    Put("43:1:1", 43, "{" + Tasks({Task(1, 2, 5)}) + "}", kNow - 100, kNow + 100, R"({"BuyState":""})");
    Init();
    ASSERT_EQ(Alone({"ActiveSeasonTask"}), 1);
    // The task stays complete and unclaimed, so the drop to 0 comes from the activity being
    // hidden.
    SetNow(kNow + 1000);
    AutoActiveRedPoint::Instance().CheckActive("43:1:1");
    EXPECT_EQ(Alone({"ActiveSeasonTask"}), 0);
}

TEST_F(TaskBadgesTest, EquipForgingStepsOpenByDayNumber) {
    TypeRow(23, {{"ShowType", "2"}});
    // Role created now: the next reset is the end of day 1.
    lookups.root->Our()->Role()->CTime(kNow);
    // The sub-type is the day on which a task opens. Both tasks are complete, so on day 1 only the
    // day keeps task 2 at 0.
    Put("23:1:1", 23, "{" + Tasks({Task(1, 2, 5, 0, 1), Task(2, 3, 5, 0, 2)}) + "}", kNow - 100, kNow + 100,
        R"({"BuyState":""})");
    Init();
    EXPECT_EQ(Bonu("23:1:1"), 1);
    EXPECT_EQ(Count(HotRote::Instance().BonuTree, {"0", "23:1:1", "2"}), 1);
    EXPECT_EQ(Count(HotRote::Instance().BonuTree, {"0", "23:1:1", "3"}), 0) << "its day has not come";
    // Moving the role's creation back by 86400 s makes today its second day. The activity's own
    // data does not change, so type 3 is requested to have it looked at again.
    lookups.root->Our()->Role()->CTime(kNow - 86400);
    auto& badges = AutoActiveRedPoint::Instance();
    badges.needCheckType_ActiveEquipForging = 3;
    badges.CheckActive("23:1:1");
    EXPECT_EQ(Count(HotRote::Instance().BonuTree, {"0", "23:1:1", "3"}), 1);
    EXPECT_EQ(badges.needCheckType_ActiveEquipForging, 0);
}

TEST_F(TaskBadgesTest, EyeQuickExtrasCountReachedUnclaimedPlayCounts) {
    TypeRow(25, {{"ShowType", "2"}});
    Put("25:1:1", 25,
        "{" + Tasks({Task(1, 2, 9)}) +
            R"(,"Extra":[{"Id":0,"NeedTimes":3},{"Id":1,"NeedTimes":3},{"Id":2,"NeedTimes":4}]})",
        kNow - 100, kNow + 100, R"({"BuyState":"","PlayTime":3,"ExtraGetState":1})");
    Init();
    auto& tree = HotRote::Instance().BonuTree;
    EXPECT_EQ(Count(tree, {"0", "25:1:1", "2"}), 0);
    EXPECT_EQ(Count(tree, {"0", "25:1:1", "Extra"}), 1) << "extra 0 claimed, 2 not reached";
    auto data = AutoActive::Instance().ActiveEyeQuick("25:1:1")->ActivityData;
    data->PlayTime(4);
    AutoActiveRedPoint::Instance().CheckActive("25:1:1");
    EXPECT_EQ(Count(tree, {"0", "25:1:1", "Extra"}), 2);
}

TEST_F(TaskBadgesTest, GrowthRankWalksItsBaselinesAndKeepsOneRecordPerActivity) {
    TypeRow(17, {{"ShowType", "4"}});
    // The rank row decides the group: isCross "1" puts the activity under "1" of the tree and "0"
    // under "0".
    lookups.AddRowOf<Table::growth_rank>(5, {{"OpenCondition", ""}, {"isCross", "1"}});
    lookups.AddRowOf<Table::growth_rank>(6, {{"OpenCondition", ""}, {"isCross", "0"}});
    const std::string config = "{" + Tasks({Task(1, 2, 5), Task(2, 3, 5)}) + "}";
    // Only type 2 has a baseline. Task 2 has type 3 and is complete as well, but without a
    // baseline it reads as -1 and not as 1.
    const std::string data = R"({"BuyState":"","BeginData":{"2":{"Value":0}}})";
    // RankId links the activity to its rank row and is set before Init, which needs it to place
    // the activity in a group.
    Put("17:1:1", 17, config, kNow - 100, kNow + 100, data)->RankId(5);
    Put("17:1:2", 17, config, kNow - 100, kNow + 100, data)->RankId(6);
    Init();
    auto& tree = HotRote::Instance().ActiveTree;
    EXPECT_EQ(Count(tree, {"1", "17:1:1", "2"}), 1) << "cross-server ranking";
    EXPECT_EQ(Count(tree, {"1", "17:1:1", "3"}), -1) << "no baseline of type 3";
    EXPECT_EQ(Count(tree, {"0", "17:1:2", "2"}), 1);

    // Each activity keeps its own last-seen values: checking the other in between does
    // not make an unchanged one recompute.
    HotRote::NodeAt(tree, {"1", "17:1:1", "2"})->hotNum(8);
    auto& badges = AutoActiveRedPoint::Instance();
    badges.CheckActive("17:1:2");
    badges.CheckActive("17:1:1");
    EXPECT_EQ(Count(tree, {"1", "17:1:1", "2"}), 8);

    // A '1' at position 2 claims type 2; this change of data makes the check recompute and
    // replaces the marker.
    AutoActive::Instance().ActiveGrowthRank("17:1:1")->ActivityData->BuyState("001");
    badges.CheckActive("17:1:1");
    EXPECT_EQ(Count(tree, {"1", "17:1:1", "2"}), 0);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "17"));
}

// No TypeRow call is made for type 17, so the activity's node is added to group "0" by hand. The
// check has to report the absent row and still count the complete task.
TEST_F(TaskBadgesTest, GrowthRankLogsAMissingTypeRowAndGoesOn) {
    lookups.AddRowOf<Table::growth_rank>(5, {{"OpenCondition", ""}});
    Put("17:1:1", 17, "{" + Tasks({Task(1, 2, 5)}) + "}", kNow - 100, kNow + 100,
        R"({"BuyState":"","BeginData":{"2":{"Value":0}}})")
        ->RankId(5);
    Init();
    HotRote::Instance().ActiveTree->Child("0")->AddTree("17:1:1");
    // Drops what Init logged, so the error found below comes from this check.
    log.Clear();
    AutoActiveRedPoint::Instance().CheckActive("17:1:1");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "17"));
    EXPECT_EQ(Count(HotRote::Instance().ActiveTree, {"0", "17:1:1", "2"}), 1);
}

}  // namespace
}  // namespace farsail::testing
