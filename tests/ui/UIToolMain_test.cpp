#include "ui/UIToolMain.h"

#include <gtest/gtest.h>

#include "common/FakeTranslations.h"
#include "common/LogCapture.h"
#include "common/LookupsScope.h"
#include "data/generated/TreeData_Our.gen.h"
#include "scene/SceneMainData.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::LogLevel;
using farsail::testing::FakeTranslations;
using farsail::testing::LogCapture;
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

// Rows for one id in every range the columns tell apart.
class ItemRangesTest : public ::testing::Test {
protected:
    LookupsScope scope;
    FakeTranslations english{Language::English};

    void SetUp() override {
        auto& words = english.Build(&TableMgr::gameMscs);
        words["任务道具"] = "Task item";
        words["英雄"] = "Hero";
        words["积分"] = "Score";
        english.Build(&TableMgr::RepeatIds);
        english.Build(&TableMgr::configMscs)["prop_type_7_name"] = "Chests";

        // Tables every look-up probes exist (a missing table text logs its own line).
        scope.AddRowOf<Table::rand_prop>(1, {});
        scope.AddRowOf<Table::all_type>(9, {{"name", "其他"}, {"minId", "900000"}, {"maxIdId", "900001"}});
        scope.AddRowOf<Table::prop_type>(7, {{"name", "宝箱类"}, {"minId", "300000"}, {"maxIdId", "600000"}});
        scope.AddRowOf<Table::taskitem>(500, {{"name", "信"}, {"Desc", "一封信"}});
        scope.AddRowOf<Table::taskitem>(99999, {{"name", "海图"}, {"Desc", "任务用"}});
        scope.AddRowOf<Table::hero>(100000, {{"name", "不读"}, {"Desc", "英雄描述"}, {"hero_quality", "5"}});
        scope.AddRowOf<Table::prop>(100000, {{"name", "英雄礼包"},
                                             {"Desc", "礼包"},
                                             {"Quality", "2"},
                                             {"prop_type", "7"},
                                             {"prop_from_type", "9"}});
        scope.AddRowOf<Table::hero>(100001, {{"name", "船长"}, {"Desc", "勇敢"}, {"hero_quality", "4"}});
        scope.AddRowOf<Table::hero>(109999, {{"name", "大副"}, {"Desc", "能干"}, {"hero_quality", "3"}});
        scope.AddRowOf<Table::npc_battle>(110001, {{"name", "海盗"}});
        scope.AddRowOf<Table::prop>(110001, {{"name", "不读"},
                                             {"Desc", "海盗描述"},
                                             {"Quality", "1"},
                                             {"prop_type", "7"},
                                             {"prop_from_type", "9"}});
        scope.AddRowOf<Table::prop>(300001, {{"name", "宝箱"},
                                             {"Desc", "开"},
                                             {"Quality", "2"},
                                             {"prop_type", "7"},
                                             {"prop_from_type", "7"}});
        scope.AddRowOf<Table::piece_type>(2, {{"name", "装备碎片"}});
        scope.AddRowOf<Table::piece>(310001, {{"name", "碎片"},
                                              {"desc", "合成"},
                                              {"prop_from_type", "3|4"},
                                              {"piece_type", "2"},
                                              {"Quality", "3"}});
        scope.AddRowOf<Table::resource>(
            320001, {{"name", "金币"}, {"Desc", "钱"}, {"prop_from_type", "5"}, {"Quality", "4"}});
        scope.AddRowOf<Table::resource>(
            329003, {{"name", "活动币"}, {"Desc", "活动"}, {"prop_from_type", "5"}, {"Quality", "4"}});
        scope.AddRowOf<Table::resource>(
            329099, {{"name", "活动票"}, {"Desc", "票"}, {"prop_from_type", "5"}, {"Quality", "1"}});
        scope.AddRowOf<Table::prop>(360000,
                                    {{"name", "杂物"}, {"Desc", "杂"}, {"Quality", "1"}, {"prop_type", "7"}});
        scope.AddRowOf<Table::role_core_value>(419999, {{"name", "声望"}});
        scope.AddRowOf<Table::equip_type>(2, {{"name", "武器"}});
        scope.AddRowOf<Table::equip>(330001, {{"equip_type", "2"}});
        for (int32_t id : {470001, 479998, 479999}) {
            scope.AddRowOf<Table::equip_ex>(id, {{"name", "变体" + std::to_string(id)},
                                                 {"desc", "变体描述"},
                                                 {"quality", "5"},
                                                 {"prop_from_type", "8"},
                                                 {"EquipId", "330001"}});
        }
        scope.AddRowOf<Table::prop>(
            500000, {{"name", "图鉴"}, {"Desc", "卡"}, {"prop_from_type", "12"}, {"Quality", "5"}});
        scope.AddRowOf<Table::prop>(510000, {{"name", "卡包"},
                                             {"Desc", "包"},
                                             {"Quality", "3"},
                                             {"prop_type", "7"},
                                             {"prop_from_type", "12"}});
        scope.AddRowOf<Table::pets>(
            540000, {{"name", "鹦鹉"}, {"desc", "会说话"}, {"prop_from_type", "2"}, {"Quality", "4"}});
        scope.AddRowOf<Table::Mounts>(
            570000, {{"config_name", "海马"}, {"desc", "快"}, {"prop_from_type", "1"}, {"Quality", "3"}});
        scope.AddRowOf<Table::Mounts>(589999, {{"config_name", "巨鲸"}, {"desc", "大"}, {"Quality", "5"}});
        scope.AddRowOf<Table::prop>(589999, {{"name", "不读"},
                                             {"Desc", "不读"},
                                             {"Quality", "2"},
                                             {"prop_type", "7"},
                                             {"prop_from_type", "12"}});
    }
};

TEST_F(ItemRangesTest, EveryColumnOverTheRangeEdges) {
    struct Case {
        int32_t id;
        const char* name;
        const char* desc;
        const char* type;       // GetCheckIconTypeName
        const char* typeShown;  // GetIconTypeName
        const char* source;
        const char* icon;
        const char* quality;
        const char* star;
    } cases[] = {
        {500, "信", "一封信", "任务道具", "Task item", "6", "prop/500", "propqualitybg/3", "propstarbg/3"},
        {99999, "海图", "任务用", "任务道具", "Task item", "", "prop/99999", "propqualitybg/3",
         "propstarbg/3"},
        {100000, "英雄礼包", "英雄描述", "英雄", "Hero", "", "prop/100000", "propqualitybg/2",
         "propstarbg/2"},
        {100001, "船长", "勇敢", "英雄", "Hero", "", "heroicons/100001", "heroquaboxsmallbg/4",
         "propstarbg/4"},
        {109999, "大副", "能干", "英雄", "Hero", "", "heroicons/109999", "heroquaboxsmallbg/3",
         "propstarbg/3"},
        {110001, "海盗", "海盗描述", "宝箱类", "Chests", "", "prop/110001", "propqualitybg/1",
         "propstarbg/1"},
        {300001, "宝箱", "开", "宝箱类", "Chests", "7", "prop/300001", "propqualitybg/2", "propstarbg/2"},
        {310001, "碎片", "合成", "装备碎片", "装备碎片", "3|4", "heropiece/310001", "propqualitypiecebg/3",
         "propstarbg/3"},
        {320001, "金币", "钱", "资源", "资源", "5", "prop/320001", "propqualitybg/4", "propstarbg/4"},
        {329003, "活动币", "活动", "活动道具", "活动道具", "5", "prop/329003", "propqualitybg/4",
         "propstarbg/4"},
        {329099, "活动票", "票", "活动道具", "活动道具", "5", "prop/329099", "propqualitybg/1",
         "propstarbg/1"},
        {360000, "杂物", "杂", "宝箱类", "Chests", "", "prop/360000", "propqualitybg/1", "propstarbg/1"},
        {419999, "声望", "声望", "积分", "Score", "", "prop/419999", "", "propstarbg/1"},
        {470001, "变体470001", "变体描述", "武器", "武器", "8", "equip/330001", "propqualitybg/5",
         "propstarbg/5"},
        {479998, "变体479998", "变体描述", "武器", "武器", "8", "equip/330001", "propqualitybg/5",
         "propstarbg/5"},
        {479999, "变体479999", "变体描述", "武器", "武器", "8", "prop/479999", "propqualitybg/5",
         "propstarbg/5"},
        {500000, "图鉴", "卡", "图鉴卡片", "图鉴卡片", "12", "handbookdetailed/500000", "propqualitybg/0",
         "propstarbg/1"},
        {510000, "卡包", "包", "宝箱类", "Chests", "", "prop/510000", "propqualitybg/3", "propstarbg/1"},
        {540000, "鹦鹉", "会说话", "宠物", "宠物", "2", "pets/540000", "petsqualitybg/4", "propstarbg/4"},
        {570000, "海马", "快", "坐骑", "坐骑", "1", "Mountsicon/570000", "petsqualitybg/3", "propstarbg/3"},
        {589999, "巨鲸", "大", "宝箱类", "Chests", "", "prop/589999", "propqualitybg/2", "propstarbg/2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(UIToolMain::GetIconName(c.id, -3), c.name);
        EXPECT_EQ(UIToolMain::GetIconMsc(c.id, -3, -3), c.desc);
        EXPECT_EQ(UIToolMain::GetCheckIconTypeName(c.id), c.type);
        EXPECT_EQ(UIToolMain::GetIconTypeName(c.id), c.typeShown);
        EXPECT_EQ(UIToolMain::GetPropFrom(c.id), c.source);
        EXPECT_EQ(UIToolMain::GetIconPath(c.id), c.icon);
        EXPECT_EQ(UIToolMain::GetIconQuaBg(c.id), c.quality);
        EXPECT_EQ(UIToolMain::GetIconStarQuaBg(c.id), c.star);
    }
}

TEST_F(ItemRangesTest, CoreValueAtTheRangeEndLogsItsTwoLines) {
    LogCapture log;
    EXPECT_EQ(UIToolMain::GetIconQuaBg(419999), "");
    EXPECT_EQ(UIToolMain::GetIconStarQuaBg(419999), "propstarbg/1");
    std::vector<std::string> errors;
    for (const auto& line : log.Lines()) {
        if (line.level == LogLevel::Error) {
            errors.push_back(line.message);
        }
    }
    EXPECT_EQ(errors, (std::vector<std::string>{"419999", "出现核心数值物品(非道具),联系程序!"}));
}

TEST_F(ItemRangesTest, MissingRowsGiveEmptyTextsWithOneLineEach) {
    struct Case {
        int32_t id;
        const char* line;
    } cases[] = {
        {12345, "找不到任务道具:12345"}, {330002, "equip: no row 330002"}, {540001, "pets: no row 540001"}};
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(UIToolMain::GetIconName(c.id, -3), "") << c.id;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.id;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.line)) << c.id;
    }
    LogCapture log;
    EXPECT_EQ(UIToolMain::GetIconQuaBg(540001), "");
    EXPECT_EQ(UIToolMain::GetIconTypeName(330002), "");
    EXPECT_EQ(UIToolMain::GetPropFrom(330002), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST_F(ItemRangesTest, TimeLimitedItemsNameTheirGrantedItemAndDuration) {
    SceneMainData::OverDueRealKey = {{390001, 100001}, {390002, 100001}};
    SceneMainData::OverDueTime = {{390001, 0}, {390002, 48}};
    SceneMainData::OverDueEndTime = {{390002, 1}};
    EXPECT_EQ(UIToolMain::GetIconName(390001, -3), "船长(永久)");
    EXPECT_EQ(UIToolMain::GetIconName(390002, -3), "船长(2天)");
    EXPECT_EQ(UIToolMain::GetIconName(390001, -2), "船长(永久)(限时)");
    EXPECT_EQ(UIToolMain::GetIconName(100001, 48), "船长(2天)");
    EXPECT_EQ(UIToolMain::GetIconMsc(390001, -3, -3), "勇敢背包内使用道具后,可获得永久的【船长】使用权。");
    EXPECT_EQ(UIToolMain::GetIconMsc(390002, -3, -3),
              "勇敢在剩余时间内使用该道具后,可获得2天的【船长】使用权,否则过期后会进行回收。");
    // Categories and sprites follow the redirect.
    EXPECT_EQ(UIToolMain::GetCheckIconTypeName(390001), "英雄");
    EXPECT_EQ(UIToolMain::GetIconPath(390001), "heroicons/100001");
    EXPECT_EQ(UIToolMain::GetIconQuaBg(390002), "heroquaboxsmallbg/4");
    // A source does not.
    EXPECT_EQ(UIToolMain::GetPropFrom(390001), "");
}

TEST_F(ItemRangesTest, ARedirectCycleStopsWithOneErrorLine) {
    SceneMainData::OverDueRealKey = {{390001, 390002}, {390002, 390001}};
    LogCapture log;
    EXPECT_EQ(UIToolMain::GetIconPath(390001), "prop/390001");
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "390001"));
    log.Clear();
    const std::string name = UIToolMain::GetIconName(390001, -3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "time-limited redirect")) << name;
}

TEST_F(ItemRangesTest, FashionNamesAndIconsFollowTheRoleIcon) {
    scope.AddRowOf<Table::fashion>(380001,
                                   {{"show_name", "海军服_海军裙"}, {"spineId", "12"}, {"Quality", "4"}});
    // A third piece is never part of the name.
    scope.AddRowOf<Table::fashion>(380002,
                                   {{"show_name", "礼服_长裙_旧款"}, {"spineId", "12"}, {"Quality", "4"}});
    struct Case {
        int32_t id;
        int32_t roleIcon;
        const char* name;
        int32_t icon;
    } cases[] = {{380001, 1, "海军裙", 1300121}, {380001, 3, "海军裙", 1300121},
                 {380001, 4, "海军服", 1300122}, {380001, 0, "海军服", 1300122},
                 {380002, 2, "长裙", 1300121},   {380002, 5, "礼服", 1300122}};
    for (const Case& c : cases) {
        SceneMainData::OurRoleIcon = c.roleIcon;
        EXPECT_EQ(UIToolMain::GetIconName(c.id, -3), c.name) << c.id << " " << c.roleIcon;
        EXPECT_EQ(UIToolMain::ModifyFashionId(c.id), c.icon) << c.id << " " << c.roleIcon;
        EXPECT_EQ(UIToolMain::GetIconPath(c.id), "fashion/" + std::to_string(c.icon)) << c.roleIcon;
    }
    EXPECT_EQ(UIToolMain::GetCheckIconTypeName(380001), "主角皮肤");
}

TEST_F(ItemRangesTest, ScoreDescriptionsComeFromTheirExploreType) {
    scope.AddRowOf<Table::role_core_value>(410005, {{"name", "探索分"}});
    scope.AddRowOf<Table::explore_type>(3, {{"scoredesc", "探索获得"}, {"RankProp", "410005"}});
    EXPECT_EQ(UIToolMain::GetIconMsc(410005, -3, -3), "探索分");
    scope.Manager().InitScoreIds();
    EXPECT_EQ(UIToolMain::GetIconMsc(410005, -3, -3), "探索获得");
}

TEST_F(ItemRangesTest, SpanTables) {
    scope.AddRowOf<Table::all_type>(1, {{"name", "道具"}, {"minId", "10000"}, {"maxIdId", "330000"}});
    scope.AddRowOf<Table::all_type>(2, {{"name", "装备"}, {"minId", "330000"}, {"maxIdId", "340000"}});
    scope.AddRowOf<Table::all_type>(3, {{"name", "铭文"}, {"minId", "340000"}, {"maxIdId", "350000"}});
    struct Case {
        int32_t id;
        const char* item;
        const char* kind;
        const char* prop;
        const char* propShown;
    } cases[] = {
        {9999, "任务道具", "item", "任务道具", "Task item"},
        {10000, "道具", "item", "", ""},
        {330001, "装备", "equip", "宝箱类", "Chests"},
        {340000, "铭文", "ins", "宝箱类", "Chests"},
        {350000, "", "item", "宝箱类", "Chests"},
        {600000, "", "item", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIToolMain::GetItemType(c.id), c.item) << c.id;
        EXPECT_EQ(UIToolMain::GetItemTypeItemName(c.id), c.kind) << c.id;
        EXPECT_EQ(UIToolMain::CheckGetPropType(c.id), c.prop) << c.id;
        EXPECT_EQ(UIToolMain::GetPropType(c.id), c.propShown) << c.id;
    }
}

TEST_F(ItemRangesTest, SourcesOfOneKind) {
    scope.AddRowOf<Table::achieve>(1, {{"name", "初航"}, {"awards", "300001_1|320001_5"}});
    scope.AddRowOf<Table::achieve>(2, {{"name", "远航"}, {"awards", "320001_1"}});
    scope.AddRowOf<Table::achieve>(3, {{"name", "归航"}, {"awards", "300001_2"}});
    scope.AddRowOf<Table::honor_lv>(1, {{"name", "一级"}, {"awards", "300001_1"}});
    scope.AddRowOf<Table::prop_from_type>(3, {{"Title", "成就"}});
    scope.AddRowOf<Table::prop_from_type>(7, {{"Title", "商店"}, {"Mark", "shop"}});
    scope.AddRowOf<Table::prop_from_type>(30, {{"Title", "活动"}, {"Mark", "act"}});
    EXPECT_EQ(UIToolMain::GetPropFrom(300001, 3), "初航,归航");
    EXPECT_EQ(UIToolMain::GetPropFrom(300001, 4), "一级解锁");
    EXPECT_EQ(UIToolMain::GetPropFrom(360000, 3), "成就") << "nothing collected";
    EXPECT_EQ(UIToolMain::GetPropFrom(300001, 7), "shop");
    EXPECT_EQ(UIToolMain::GetPropFrom(300001, 30), "活动");
}

TEST_F(ItemRangesTest, PieceFramesAndIconChains) {
    scope.AddRowOf<Table::piece>(310002,
                                 {{"piece_type", "1"}, {"TargetId", "100001|100002"}, {"Quality", "4"}});
    scope.AddRowOf<Table::piece>(310003,
                                 {{"piece_type", "1"}, {"TargetId", "100001|100002"}, {"Quality", "3"}});
    scope.AddRowOf<Table::piece>(
        310004, {{"piece_type", "1"}, {"TargetId", "100001"}, {"Quality", "3"}, {"Icon", "100001"}});
    scope.AddRowOf<Table::piece>(310005, {{"piece_type", "4"}, {"Quality", "2"}, {"Icon", "7"}});
    scope.AddRowOf<Table::piece>(310006, {{"piece_type", "2"}, {"Icon", "310007"}});
    scope.AddRowOf<Table::piece>(310007, {{"piece_type", "2"}, {"Icon", "310006"}});
    scope.Manager().InitPieceInss();
    struct Case {
        int32_t id;
        const char* icon;
        const char* quality;
        const char* star;
    } cases[] = {
        {310002, "heropiece/310002", "propqualitypiecebg/5", "propstarbg/5"},
        {310003, "heropiece/310003", "propqualitypiecebg/2", "propstarbg/2"},
        {310004, "heroicons/100001", "heroquaboxsmallpiecebg/3", "propstarbg/3"},
        {310005, "piece/7", "petsqualitypiecebg/2", "propstarbg/2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIToolMain::GetIconPath(c.id), c.icon) << c.id;
        EXPECT_EQ(UIToolMain::GetIconQuaBg(c.id), c.quality) << c.id;
        EXPECT_EQ(UIToolMain::GetIconStarQuaBg(c.id), c.star) << c.id;
    }
    LogCapture log;
    EXPECT_FALSE(UIToolMain::GetIconPath(310006).empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "a piece icon cycle stops with one line";
}

TEST_F(ItemRangesTest, RandomItemsShowTheIconOfTheirModifyItem) {
    scope.AddRowOf<Table::rand_prop>(600001, {{"name", "随机箱"}, {"Modify", "100001"}, {"Quality", "2"}});
    scope.AddRowOf<Table::rand_prop>(600002, {{"Modify", "600003"}});
    scope.AddRowOf<Table::rand_prop>(600003, {{"Modify", "600002"}});
    EXPECT_EQ(UIToolMain::GetIconPath(600001), "heroicons/100001");
    EXPECT_EQ(UIToolMain::GetIconQuaBg(600001), "propqualitybg/2");
    EXPECT_EQ(UIToolMain::GetIconStarQuaBg(600001), "propstarbg/2");
    EXPECT_EQ(UIToolMain::GetCheckIconTypeName(600001), "随机道具");
    LogCapture log;
    EXPECT_EQ(UIToolMain::GetIconPath(600002).rfind("prop/", 0), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "a Modify cycle stops with one line";
}

TEST_F(ItemRangesTest, SmallReaders) {
    scope.AddRowOf<Table::hero>(100002,
                                {{"race", "2"}, {"profession", "3"}, {"hero_quality", "4"}, {"star", "5"}});
    EXPECT_EQ(UIToolMain::GetHeroRace(100002), 2);
    EXPECT_EQ(UIToolMain::GetHeroProfession(100002), 3);
    EXPECT_EQ(UIToolMain::GetHeroBaseQuality(100002), 4);
    EXPECT_EQ(UIToolMain::GetHeroBaseStar(100002), 5);
    EXPECT_EQ(UIToolMain::ModifySkillId(1201, 3), 1201003);
    EXPECT_EQ(UIToolMain::ModifyHeroId("100002", 0), 100002);
    EXPECT_EQ(UIToolMain::ModifyHeroId("100002", 350009), 350009);
    scope.AddRowOf<Table::icon_bg>(450001, {{"name", "金框"}});
    EXPECT_EQ(UIToolMain::GetRoleIconBgName(450001), "金框");
    EXPECT_EQ(UIToolMain::GetRoleIconBgName(450002), "默认头像框");
    EXPECT_EQ(UIToolMain::GetVotexSceneId(7), "5100");
    EXPECT_EQ(UIToolMain::GetFilterIconPath("种族", 2), "race/2");
    EXPECT_EQ(UIToolMain::GetFilterIconPath("职业", 3), "profession/3");
    EXPECT_EQ(UIToolMain::GetFilterIconPath("职业", 0), "职业");
    EXPECT_EQ(UIToolMain::GetFilterIconPath("品质", 1), "品质");

    auto held = std::make_shared<TreeData::HaveOverDueLstone>();
    held->EndTime(-1);
    scope.root->Our()->Item()->HaveOverDueLst()->Put("380001", held);
    auto ended = std::make_shared<TreeData::HaveOverDueLstone>();
    ended->EndTime(1);
    scope.root->Our()->Item()->HaveOverDueLst()->Put("380002", ended);
    EXPECT_TRUE(UIToolMain::HaveOverDue(380001));
    EXPECT_FALSE(UIToolMain::HaveOverDue(380002));
    EXPECT_FALSE(UIToolMain::HaveOverDue(380003));
}

}  // namespace
