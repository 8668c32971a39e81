#include "ui/UIToolMain.h"

#include <gtest/gtest.h>

#include "common/LookupsScope.h"

using farsail::testing::LookupsScope;

namespace {

TEST(UIToolMain, NamesAndDescriptionsOfItems) {
    LookupsScope scope;
    scope.AddRowOf<Table::prop>(300001, {{"name", "宝箱"}, {"Desc", "打开获得奖励。"}});
    struct {
        int32_t time;
        std::string name;
    } names[] = {
        {-3, "宝箱"}, {-2, "宝箱(限时)"}, {-1, "宝箱(永久)"}, {30, "宝箱(1天6小时)"}, {5, "宝箱(5小时)"}};
    for (const auto& c : names) {
        EXPECT_EQ(UIToolMain::GetIconName(300001, c.time), c.name) << c.time;
    }
    EXPECT_EQ(UIToolMain::GetIconName(300002, -3), "") << "no row";

    struct {
        int32_t realTime, endTime;
        std::string desc;
    } descs[] = {
        {-3, -3, "打开获得奖励。"},
        {-1, 48, "打开获得奖励。在2天内在背包使用该道具后,可获得永久的【宝箱】使用权,否则过期后会进行回收。"},
        {24, -1, "打开获得奖励。背包内使用该道具后,可获得1天的【宝箱】使用权。"},
        {-2, 0, "打开获得奖励。榜单结算后,可获得限时的【宝箱】使用权,直到下次榜单结算后失效。"},
        {-1, 0, "打开获得奖励。榜单结算后,可获得永久的【宝箱】使用权。"},
    };
    for (const auto& c : descs) {
        EXPECT_EQ(UIToolMain::GetIconMsc(300001, c.realTime, c.endTime), c.desc)
            << c.realTime << " " << c.endTime;
    }
}

}  // namespace
