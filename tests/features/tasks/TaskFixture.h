/*
 * Puts the process-wide task state into a known condition around each test built on TaskTest.
 * Apply turns key and value pairs into one text stream and hands it to AllValueData, and the tests
 * then reach the filled tree through root() and the singletons through data() and heroes().
 * Because those singletons outlive a single test, the same reset runs before and after the body.
 */
#pragma once
// Shared set-up of the task tests: tables served from memory (rows by column
// name), a fresh data tree filled through the server value intake, fresh task
// singletons and world-scene state, and an empty condition cache.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "features/TaskData.h"
#include "features/tasks/ConditionParse.h"
#include "features/tasks/TaskDataMain.h"
#include "scene/SceneMainData.h"
#include "tables/manager/LookupFixture.h"
#include "triggers/MainStoyrMgr.h"

namespace farsail::testing {

using tables::testing::RowOf;
using tables::testing::Rows;

// Node keys of the tree values the cases set.
namespace keys {
// The keys are signed, and Apply writes them in decimal with their minus sign.
inline constexpr std::int32_t kItemlist = 1631601920;
inline constexpr std::int32_t kOurHero = -779870080;
inline constexpr std::int32_t kHaveHeroDic = 1501018624;
inline constexpr std::int32_t kHeroFirstDic = 1175522816;
inline constexpr std::int32_t kOurItem = -951540608;
inline constexpr std::int32_t kUserEquips = -416420480;
inline constexpr std::int32_t kUserInss = -1919347328;
inline constexpr std::int32_t kPets = 589941888;
inline constexpr std::int32_t kInsStarNums = -2144301440;
inline constexpr std::int32_t kFriendList = 1056645248;
inline constexpr std::int32_t kMyUnionId = -1890536704;
inline constexpr std::int32_t kMission = 1148905984;
inline constexpr std::int32_t kOurBattleDic = 1591916160;
inline constexpr std::int32_t kRoleAction = -1277296640;
inline constexpr std::int32_t kRole = 1636313984;
inline constexpr std::int32_t kSerlst = -1223234048;
inline constexpr std::int32_t kFirstKillMap = -597248384;
inline constexpr std::int32_t kOnMainTaskId = -1792557568;
inline constexpr std::int32_t kAwardTimes = 1592215680;
inline constexpr std::int32_t kFirsthId = 83638784;
}  // namespace keys

class TaskTest : public tables::testing::TableMgrFixture {
protected:
    // The base fixture comes first. The new root has to be in place before a test calls Apply or
    // root(), since clear() comes just before it.
    void SetUp() override {
        TableMgrFixture::SetUp();
        AllValueData::Instance().clear();
        AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();
        ResetTaskState();
    }
    // Undoes SetUp in reverse, with the base fixture last.
    void TearDown() override {
        ResetTaskState();
        AllValueData::Instance().clear();
        TableMgrFixture::TearDown();
    }
    // The condition cache goes together with the singletons, so nothing parsed for one test is
    // still held in the next.
    static void ResetTaskState() {
        TaskData::Instance().clear();
        TaskDataMain::Instance().clear();
        MainStoyrMgr::Instance().clear();
        SceneMainData::OurRoleLv = 0;
        SceneMainData::isEditorTool = false;
        SceneMainData::Clear();
        SceneMainData::CheckSomeOneId = 0;
        tasks::ClearConditionCache();
    }

    // Applies key, value, key, value, ... as one server value stream.
    void Apply(std::initializer_list<std::pair<std::int32_t, std::string>> pairs) {
        // The separator goes before every pair but the first, and between key and value:
        // {1,"5"},{2,"7"} becomes four fields, 1, 5, 2 and 7. A value that holds the separator
        // itself would look like an extra field.
        std::string stream;
        for (const auto& [key, value] : pairs) {
            stream += (stream.empty() ? "" : "\xE2\x9C\x9F") + std::to_string(key) + "\xE2\x9C\x9F" + value;
        }
        // A failed ASSERT leaves only this helper; the calling test body goes on.
        ASSERT_TRUE(AllValueData::Instance().SetDataByServerJson(stream, "test")) << stream;
    }

    // Dereferences without a check, so it is valid only between SetUp and TearDown.
    TreeData::Root& root() { return *AllValueData::Instance().rootData; }
    TaskData& data() { return TaskData::Instance(); }
    TaskDataMain& heroes() { return TaskDataMain::Instance(); }
};

}  // namespace farsail::testing
