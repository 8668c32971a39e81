// The story progress cache: whole and difference forms, the own lists of a loaded cache,
// bad keys, and the follow record's copy and difference.
#include "triggers/story/StoryCache.h"
#include "triggers/StoryFixture.h"

namespace farsail::testing {
namespace {

class StoryProgress : public StoryFixture {};

// The server form uses text for its keys: task type number, then story id, then the list of
// finished steps. "0" stands for main, "1" for side, "2" for pub and "5" for unionManage.
ServerStory ServerForm() {
    ServerStory ser;
    ser.followData->BattleId = 3;
    ser.followData->tabStoryId = 10101;
    ser.OverIndexs["0"]["1001"] = {1, 2};
    ser.OverIndexs["0"]["1002"] = {5};
    ser.OverIndexs["2"]["3001"] = {7};
    // The id does not fit into 32 bits, so it also checks that the key survives the way from text
    // to number and back.
    ser.HaveTaskIds["900000000001"] = 4;
    ser.TaskIconIs["11"] = 1;
    // Flags travel as 1 and 0 and become true and false in the cache.
    ser.SerchState["1020300"] = 1;
    ser.SerchState["1020301"] = 0;
    return ser;
}

TEST_F(StoryProgress, ANewCacheHasNoFinishedSteps) {
    StoryCache cache;
    // A new cache has no map at all, not an empty one, so both checks below have to answer without
    // reading it.
    EXPECT_FALSE(cache.OverIndexs.has_value());
    EXPECT_TRUE(cache.IsOverIsEmpty(TaskType::main, 1001));
    EXPECT_FALSE(cache.IsOverIndex(TaskType::main, 1001, 1));
}

TEST_F(StoryProgress, TheServerFormLoadsAndAnswersTheStepChecks) {
    // The server form is a temporary that ends with this statement, so the cache must hold its own
    // serData for the later comparisons.
    std::shared_ptr<StoryCache> cache = ServerForm().GetStoryCache();
    ASSERT_TRUE(cache->OverIndexs);
    EXPECT_TRUE(cache->IsOverIndex(TaskType::main, 1001, 2));
    EXPECT_FALSE(cache->IsOverIndex(TaskType::main, 1001, 3));
    // There is no entry for side at all, and the check must answer false for it just as for a step
    // missing from a list.
    EXPECT_FALSE(cache->IsOverIndex(TaskType::side, 1001, 1));
    EXPECT_FALSE(cache->IsOverIsEmpty(TaskType::pub, 3001));
    EXPECT_TRUE(cache->IsOverIsEmpty(TaskType::pub, 3002));
    EXPECT_EQ(cache->HaveTaskIds.at(900000000001), 4);
    EXPECT_TRUE(cache->SerchState.at(1020300));
    EXPECT_FALSE(cache->SerchState.at(1020301));
    EXPECT_EQ(cache->followData->BattleId, 3);
    EXPECT_EQ(cache->serData->OverIndexs.at("0").at("1001"), (std::vector<int32_t>{1, 2}));

    std::shared_ptr<ServerStory> whole = cache->GetSerStory();
    EXPECT_EQ(whole->OverIndexs.at("0").at("1002"), (std::vector<int32_t>{5}));
    EXPECT_EQ(whole->HaveTaskIds.at("900000000001"), 4);
    EXPECT_EQ(whole->SerchState.at("1020301"), 0);
    EXPECT_TRUE(whole->needDelHaveTaskIdsKey.empty());
    // Even the whole form carries followData as a difference: the cache has 3 and serData has 3,
    // so the field stays 0.
    EXPECT_EQ(whole->followData->BattleId, 0);  // unchanged since loading
}

TEST_F(StoryProgress, ItsOwnServerFormGivesAnEmptyDifference) {
    std::shared_ptr<ServerStory> diff = ServerForm().GetStoryCache()->GetDifSerStory();
    // Each task type in the cache gets an outer entry even when no story below it changed, so 2 is
    // the expected size and the inner maps are empty.
    ASSERT_EQ(diff->OverIndexs.size(), 2u);
    EXPECT_TRUE(diff->OverIndexs.at("0").empty());
    EXPECT_TRUE(diff->OverIndexs.at("2").empty());
    EXPECT_TRUE(diff->HaveTaskIds.empty());
    EXPECT_TRUE(diff->TaskIconIs.empty());
    EXPECT_TRUE(diff->SerchState.empty());
    EXPECT_TRUE(diff->needDelOverIndexsKey.empty());
    EXPECT_TRUE(diff->needDelHaveTaskIdsKey.empty());
    EXPECT_TRUE(diff->needDelTaskIconIsKey.empty());
    EXPECT_TRUE(diff->needSerchStateKey.empty());
}

TEST_F(StoryProgress, TheDifferenceHoldsWhatChanged) {
    ServerStory ser = ServerForm();
    ser.OverIndexs["5"]["4001"] = {1};  // a task type only on the server
    std::shared_ptr<StoryCache> cache = ser.GetStoryCache();
    auto& main = (*cache->OverIndexs)[TaskType::main];
    // A changed story is sent as its full list {1, 2, 3}, not as the added step 3 alone.
    main[1001] = {1, 2, 3};  // grown (a new list)
    main[1002] = {5};        // unchanged
    main[1003] = {2, 1};     // new story
    (*cache->OverIndexs)[TaskType::pub].erase(3001);
    // Removing a whole task type leaves no trace in the difference, neither as data nor as a key
    // to delete. Removing one story of a type that stays, as with 3001 above, gives a delete key.
    cache->OverIndexs->erase(TaskType::unionManage);
    cache->SerchState[1020302] = true;  // found here only
    cache->SerchState.erase(1020301);   // only on the server
    cache->HaveTaskIds[900000000001] = 6;
    cache->TaskIconIs.erase(11);
    cache->followData->BattleId = 7;

    std::shared_ptr<ServerStory> diff = cache->GetDifSerStory();
    // Only 1001 and 1003 count; 1002 equals the server's list and is left out.
    EXPECT_EQ(diff->OverIndexs.at("0").size(), 2u);
    EXPECT_EQ(diff->OverIndexs.at("0").at("1001"), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(diff->OverIndexs.at("0").at("1003"), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(diff->OverIndexs.count("5"), 0u);
    EXPECT_EQ(diff->needDelOverIndexsKey.at("2"), (std::vector<std::string>{"3001"}));
    EXPECT_EQ(diff->needDelOverIndexsKey.count("5"), 0u);
    EXPECT_EQ(diff->SerchState.at("1020302"), 1);
    EXPECT_EQ(diff->SerchState.size(), 1u);
    // An entry gone from the cache is reported by key, while a new or changed one is sent with its
    // value.
    EXPECT_EQ(diff->needSerchStateKey, (std::vector<std::string>{"1020301"}));
    EXPECT_EQ(diff->HaveTaskIds.at("900000000001"), 6);
    EXPECT_EQ(diff->needDelTaskIconIsKey, (std::vector<std::string>{"11"}));
    EXPECT_EQ(diff->followData->BattleId, 7);
    EXPECT_EQ(diff->followData->taskType, 0);
    // The difference changes neither side.
    EXPECT_EQ(cache->serData->OverIndexs.at("0").at("1001"), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(cache->serData->SerchState.count("1020302"), 0u);

    // An emptied list is still an entry, so it is sent as an empty list and not as a key to
    // delete.
    main[1002] = {};
    main[1001] = {2, 1};
    EXPECT_EQ(cache->GetDifSerStory()->OverIndexs.at("0").at("1002"), std::vector<int32_t>{});
}

TEST_F(StoryProgress, AListChangedInPlaceShowsInTheDifference) {
    std::shared_ptr<StoryCache> cache = ServerForm().GetStoryCache();
    (*cache->OverIndexs)[TaskType::main][1001].push_back(3);
    // Works only while the cache and serData have separate lists; with a shared one, the added
    // step would be on both sides and the difference would be empty.
    std::shared_ptr<ServerStory> diff = cache->GetDifSerStory();
    ASSERT_EQ(diff->OverIndexs.at("0").count("1001"), 1u);
    EXPECT_EQ(diff->OverIndexs.at("0").at("1001"), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(StoryProgress, BadKeysAreSkippedWithOneErrorEach) {
    ServerStory ser = ServerForm();
    ser.OverIndexs["x"]["1"] = {1};
    ser.OverIndexs["9"]["1"] = {1};  // no task type 9
    // The outer key is valid and only the story id is bad, so the side entry is still created and
    // stays empty.
    ser.OverIndexs["1"]["y"] = {1};
    ser.HaveTaskIds["12a"] = 1;
    ser.SerchState[""] = 1;
    std::shared_ptr<StoryCache> cache = ser.GetStoryCache();
    // One error for each of the five bad keys added above. The valid entries beside them load as
    // usual, as the sizes below show.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 5u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "12a"));
    EXPECT_EQ(cache->OverIndexs->size(), 3u);  // main, pub, side (empty)
    EXPECT_TRUE(cache->OverIndexs->at(TaskType::side).empty());
    EXPECT_EQ(cache->HaveTaskIds.size(), 1u);
    EXPECT_EQ(cache->SerchState.size(), 2u);
}

TEST_F(StoryProgress, FollowRecordsCopyAndDiffer) {
    FollowData a;
    a.taskType = 1;
    a.tabStoryId = 10101;
    a.beginTime = 2.5f;
    a.BattleId = 7;
    a.isNeedReEnter = true;
    std::shared_ptr<FollowData> copy = a.Copy();
    EXPECT_EQ(copy->tabStoryId, 10101);
    EXPECT_EQ(copy->beginTime, 2.5f);
    EXPECT_TRUE(copy->isNeedReEnter);
    // Starts equal to a, so each later change isolates the effect of one field.
    FollowData b = a;
    b.tabStoryId = 10102;
    // A different tabStoryId alone gives a blank record. isNeedReEnter is true on both sides and
    // therefore comes back false.
    std::shared_ptr<FollowData> same = a.GetDiff(b);
    EXPECT_EQ(same->tabStoryId, 0);
    EXPECT_EQ(same->BattleId, 0);
    EXPECT_FALSE(same->isNeedReEnter);
    b.BattleId = 3;
    // The value comes from the record the method is called on, 7 from a and not 3 from b; taskType
    // and beginTime are equal and stay 0.
    std::shared_ptr<FollowData> diff = a.GetDiff(b);
    EXPECT_EQ(diff->BattleId, 7);
    EXPECT_EQ(diff->taskType, 0);
    EXPECT_EQ(diff->beginTime, 0);
}

}  // namespace
}  // namespace farsail::testing
