/*
 * Checks, with two pattern rows, that GetLockTitle puts "(0/1)" where a row's text has "xxx",
 * drops "yyy", leaves other text alone, and answers an unmatched condition with "开发中" plus the
 * condition itself.
 */
#include "features/TaskData.h"

#include <gtest/gtest.h>

#include "common/LookupsScope.h"

using farsail::testing::LookupsScope;

namespace {

TEST(TaskData, LockTitleIsTheKindTextAtProgressZeroOfOne) {
    LookupsScope scope;
    scope.AddRowOf<Table::active_task_type>(1, {{"Demo", "1_10"}, {"DemoShow", "主角达到10级xxxyyy"}});
    scope.AddRowOf<Table::active_task_type>(2, {{"Demo", "2_3"}, {"DemoShow", "通关第3章"}});
    EXPECT_EQ(TaskData::Instance().GetLockTitle("1_10"), "主角达到10级(0/1)");
    EXPECT_EQ(TaskData::Instance().GetLockTitle("2_3"), "通关第3章");
    EXPECT_EQ(TaskData::Instance().GetLockTitle("9_9"), "开发中9_9")
        << "no row with this pattern: the fallback of the kind";
}

}  // namespace
