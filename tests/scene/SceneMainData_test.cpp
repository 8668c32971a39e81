#include "scene/SceneMainData.h"

#include <gtest/gtest.h>

#include "common/FakeClock.h"
#include "common/LogCapture.h"
#include "common/LookupsScope.h"
#include "data/CacheData.h"
#include "data/generated/TreeData_Local.gen.h"
#include "util/TimeTool.h"

using farsail::testing::LookupsScope;

namespace {

TEST(SceneMainData, HooksRunOnlyForTheirKeys) {
    LookupsScope scope;
    std::vector<std::string> seen;
    SceneMainData::dic[7] = [&](std::string_view v) { seen.push_back("pre:" + std::string(v)); };
    SceneMainData::afterDic[7] = [&](std::string_view v) { seen.push_back("after:" + std::string(v)); };
    SceneMainData::afterCallbacks[8] = [&](std::string_view v) {
        seen.push_back("callback:" + std::string(v));
    };
    farsail::testing::LogCapture log;
    for (std::int32_t key : {7, 8, 9}) {
        SceneMainData::PreHandle(key, "v" + std::to_string(key));
        SceneMainData::AfterHandle(key, "v" + std::to_string(key));
        SceneMainData::AfterCallbackHandel(key, "v" + std::to_string(key));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"pre:v7", "after:v7", "callback:v8"}));
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Info, "v7")) << "a hooked value is logged first";
    EXPECT_FALSE(log.Contains("v9"));
    SceneMainData::Clear();
    SceneMainData::PreHandle(7, "again");
    EXPECT_EQ(seen.size(), 3u) << "Clear drops the hooks";
}

TEST(SceneMainData, ProfilesExpireAfterUserInfoTime) {
    LookupsScope scope;
    farsail::testing::FakeClock clock(1'700'000'000'000LL, 0);
    SceneMainData::userInfoTime = 10;
    auto one = std::make_shared<RoleInfoOne>();
    one->Key = "8";
    SceneMainData::SetRoleInfoOne(one);
    auto replaced = std::make_shared<RoleInfoOne>();
    replaced->Key = "8";
    replaced->Name = "new";
    SceneMainData::SetRoleInfoOne(replaced);
    ASSERT_EQ(SceneMainData::roleInfos.size(), 1u);
    EXPECT_EQ(SceneMainData::roleInfos.at("8")->Name, "new");
    clock.AdvanceMs(9'000);
    SceneMainData::ClearRoleInfo();
    EXPECT_TRUE(SceneMainData::HasRoleInfo("8"));
    clock.AdvanceMs(1'000);
    SceneMainData::ClearRoleInfo();
    EXPECT_FALSE(SceneMainData::HasRoleInfo("8"));
}

TEST(SceneMainData, DefaultLocalSettings) {
    LookupsScope scope;
    SceneMainData::SetDefaultLocalData();
    const auto& setting = *scope.root->Local()->GameSetting();
    EXPECT_FLOAT_EQ(setting.Bgvolue(), 0.6f);
    EXPECT_FLOAT_EQ(setting.Soundvolue(), 0.4f);
    EXPECT_EQ(setting.QualityLevel(), 1);
}

}  // namespace
