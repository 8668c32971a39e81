/*
 * Checks the starting values of the GameTools statics, the two height tables and the trimming of
 * the run log. These are shared by the whole program, so a test that changes one has to put it
 * back.
 */
#include "util/GameTools.h"

#include <gtest/gtest.h>

namespace {

TEST(GameTools, InitialValues) {
    EXPECT_FALSE(GameTools::IsReLogin);
    EXPECT_TRUE(GameTools::isOpenLog);
    EXPECT_EQ(GameTools::ShowWaitMilliSeconds, 300);
    EXPECT_EQ(GameTools::speed, 1.0f);
    EXPECT_EQ(GameTools::VersionId(), 0);
    EXPECT_EQ(GameTools::DiffectAssets, nullptr);
    EXPECT_EQ(GameTools::BeginTime.time_since_epoch().count(), -62135596800000LL);
}

TEST(GameTools, TriggerHeightTables) {
    ASSERT_EQ(GameTools::StoryTriggerHeight.size(), 23u);
    ASSERT_EQ(GameTools::TriggerHeight.size(), 17u);
    // The tables keep insertion order, so the first and last entries are fixed as well.
    EXPECT_EQ(GameTools::StoryTriggerHeight.begin()->first, "相机震动");
    EXPECT_EQ((GameTools::StoryTriggerHeight.end() - 1)->first, "进入战斗");
    EXPECT_EQ(GameTools::StoryTriggerHeight.at("补充"), 510);
    EXPECT_EQ(GameTools::StoryTriggerHeight.at("时机"), 50);
    EXPECT_EQ(GameTools::TriggerHeight.at("飞行物"), 600);
    EXPECT_EQ((GameTools::TriggerHeight.end() - 1)->first, "屏幕颜色变化");
    // The sum covers the heights that are not checked one by one.
    int sum = 0;
    for (const auto& [kind, height] : GameTools::TriggerHeight) {
        sum += height;
    }
    EXPECT_EQ(sum, 4040);
}

TEST(GameTools, RunLogKeepsTheNewestWholeEntries) {
    // Emptied before and after, as the log is static.
    GameTools::RunLog.clear();
    GameTools::AppendRunLog("\n开始时间:0.5");
    GameTools::AppendRunLog("\n对话:FatherTrigger:场景准备");
    EXPECT_EQ(GameTools::RunLog, "\n开始时间:0.5\n对话:FatherTrigger:场景准备");

    const std::string entry = "\n结束:NoFather:" + std::string(100, 'x');
    for (int i = 0; i < 30000; ++i) {
        GameTools::AppendRunLog(entry);
    }
    EXPECT_LE(GameTools::RunLog.size(), GameTools::kMaxRunLogBytes);
    EXPECT_GE(GameTools::RunLog.size(), GameTools::kMaxRunLogBytes / 2 - entry.size());
    EXPECT_EQ(GameTools::RunLog.rfind(entry, 0), 0u);  // starts at an entry boundary
    // A whole multiple of the entry length shows that no entry was cut; together with the check
    // above, the two earlier entries are gone.
    EXPECT_EQ(GameTools::RunLog.size() % entry.size(), 0u);
    GameTools::RunLog.clear();
}

}  // namespace
