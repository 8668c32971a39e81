/*
 * Checks the exploration data singleton against a tree and tables built in memory. Each test
 * writes rows and tree nodes through its LookupsScope, calls ExploreData, and compares the result,
 * the toasts or the captured log lines. The first group covers monsters, counts, times, layers and
 * texts, and a derived fixture covers the text of exploration records. The last group builds the
 * ships panel from a small prefab and presses it. The singletons keep state between calls, so the
 * fixtures clear them around each test.
 */
#include "features/world/ExploreData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/EngineFixture.h"
#include "common/FakeClock.h"
#include "common/LogCapture.h"
#include "common/LookupsScope.h"
#include "common/MemoryBundles.h"
#include "common/QueuedRequests.h"
#include "data/generated/TreeData.gen.h"
#include "features/guides/UnLockMgr.h"
#include "net/GameServerNetwork.h"
#include "platform/base/AssetSource.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "scene/ScenePoint.h"
#include "tables/manager/TableMgr.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIComponentTypes.h"
#include "util/TimeTool.h"

namespace farsail::testing {
namespace {

using engine::LogLevel;

// ExploreData, UnLockMgr and the network state are process-wide, so they are reset on both sides
// of a test. The flag is raised after Init, and requests then wait in the queue until a test
// answers them.
class ExploreDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        ExploreData::Instance().clear();
        UnLockMgr::Instance().clear();
        GameServerNetwork::Init();
        GameServerNetwork::isCalling = true;  // requests only queue
    }
    void TearDown() override {
        GameServerNetwork::Init();
        ExploreData::Instance().clear();
        UnLockMgr::Instance().clear();
    }
    ExploreData& data() { return ExploreData::Instance(); }

    // Writes straight into the table manager's map, where a row with the same id is replaced. The
    // returned pointer is the stored row itself, so a test can still change fields such as Lv
    // before the lookup.
    std::shared_ptr<Table::explore_pirate> Pirate(int32_t id, const std::string& name, int32_t npcType = 1,
                                                  const std::string& npcIds = "",
                                                  const std::string& power = "") {
        auto row = std::make_shared<Table::explore_pirate>();
        row->id = id;
        row->name(name);
        row->explore_scene_npc_type = npcType;
        row->npcIds = npcIds;
        row->PowerCondition = power;
        TableMgr::Instance().NewExplorePirateTab[id] = row;
        return row;
    }
    // Adds a monster to the sea map list; npcId is the id of its explore_pirate row.
    void SeaEntry(const std::string& key, int32_t npcId, float x = 0, float y = 0) {
        auto one = std::make_shared<TreeData::MLstone>();
        one->Key(key);
        one->NpcId(npcId);
        one->X(x);
        one->Y(y);
        scope.root->All()->Sea()->MLst()->push_back(one);
    }
    // Adds a monster to the own temporary list, where ExpId takes the role that NpcId has in the
    // sea map list.
    void MonsterEntry(const std::string& key, int32_t expId) {
        auto one = std::make_shared<TreeData::SeaMonsterListone>();
        one->Key(key);
        one->ExpId(expId);
        scope.root->Our()->Temp1()->SeaTemp()->SeaMonsterList()->push_back(one);
    }
    // The entry is keyed by the decimal text of the type and holds the used and the extra times.
    void Times(int32_t type, int32_t times, int32_t extra) {
        auto one = std::make_shared<TreeData::ExploreDataDicone>();
        one->Times(times);
        one->ExtraTimes(extra);
        scope.root->All()->Explore()->ExploreDataDic()->Put(std::to_string(type), one);
    }

    // As a member it is built before SetUp and destroyed after TearDown, so its tree and rows are
    // there while the singletons are cleared.
    LookupsScope scope;
};

TEST_F(ExploreDataTest, MonsterConfigComesFromEitherListOrARowId) {
    Pirate(10, "海怪");
    Pirate(20, "海盗");
    Pirate(30, "巨鲸");
    SeaEntry("m1", 10);
    MonsterEntry("s1", 20);
    MonsterEntry("m1", 30);  // the sea map list is asked first
    struct Case {
        std::string key;
        // -1 means that no row id is given and the key decides.
        int32_t tabId;
        bool found;
        bool withMonster;
        int32_t row;  // 0: no config
    };
    // "m1" is in both lists and gives row 10 from the sea map list, not row 30. "s1" is only in
    // the other list, so the config has row 20 but no monster entry. With row id 20 even "m1"
    // gives row 20.
    const std::vector<Case> cases = {
        {"m1", -1, true, true, 10},    {"s1", -1, true, false, 20}, {"gone", -1, false, false, 0},
        {"gone", 30, true, false, 30}, {"m1", 20, true, false, 20},  // a row id wins over the lists
    };
    for (const Case& c : cases) {
        // The config starts out non-null, so a null afterwards shows that a failed lookup resets
        // the caller's pointer.
        std::shared_ptr<ExploreConfig> config = std::make_shared<ExploreConfig>();
        EXPECT_EQ(data().GetConfigByKey(c.key, config, c.tabId), c.found) << c.key << " " << c.tabId;
        if (c.row == 0) {
            EXPECT_EQ(config, nullptr) << c.key;
            continue;
        }
        ASSERT_NE(config, nullptr) << c.key;
        ASSERT_NE(config->config, nullptr) << c.key;
        EXPECT_EQ(config->config->id, c.row) << c.key << " " << c.tabId;
        // The monster entry and the key are filled only when the sea map list supplied the answer;
        // otherwise the key stays empty.
        EXPECT_EQ(config->monster != nullptr, c.withMonster) << c.key << " " << c.tabId;
        EXPECT_EQ(config->key, c.withMonster ? c.key : "") << c.key;
    }
    ASSERT_NE(data().GetItemByKey("m1"), nullptr);
    EXPECT_EQ(data().GetItemByKey("m1")->NpcId(), 10);
    // GetItemByKey looks only in the sea map list, so the key of the other list finds nothing.
    EXPECT_EQ(data().GetItemByKey("s1"), nullptr);
}

TEST_F(ExploreDataTest, StaminaCheckAndCostText) {
    // The cost is the usePs column of the row for the monster's type: type 1 costs 0 and type 2
    // costs 5.
    scope.AddRowOf<Table::explore_scene_npc_type>(1, {{"usePs", "0"}});
    scope.AddRowOf<Table::explore_scene_npc_type>(2, {{"usePs", "5"}});
    Pirate(10, "海怪");
    SeaEntry("m1", 10);
    struct Case {
        std::string key;
        bool isSmall;
        int32_t type;
        int64_t stamina;
        bool ok;
    };
    const std::vector<Case> cases = {
        {"m1", false, 1, 0, true},   // no cost: fine without stamina
        {"m1", false, 2, 4, false},  // one short
        {"m1", false, 2, 5, true},   // exactly enough
        {"gone", true, 1, 0, true},  // a small monster is never gone
        {"gone", true, 2, 4, false},
    };
    for (const Case& c : cases) {
        // The check compares the cost with this value, so it is set before each call.
        SceneMainData::FirstPSTime = c.stamina;
        LogCapture log;
        EXPECT_EQ(data().AsertMonsterPs(c.key, c.isSmall, c.type), c.ok)
            << c.key << " " << c.type << " " << c.stamina;
        EXPECT_TRUE(log.Contains(LogLevel::Info, "needPs:" + std::string(c.type == 2 ? "5" : "0")));
        EXPECT_TRUE(log.Contains(LogLevel::Info, "nowPs:" + std::to_string(c.stamina)));
    }
    // A lack of stamina is reported by the result alone; no toast is shown for it.
    EXPECT_TRUE(scope.Toasts().empty());
    // The cost text is an item id and the cost joined by an underscore.
    EXPECT_EQ(data().GetMonsterPs("m1", false, 2), "320008_5");
    EXPECT_EQ(data().GetMonsterPs("gone", true, 1), "320008_0");
    EXPECT_TRUE(scope.Toasts().empty());

    // With 100 stamina and a cost of 0, the refusal can only come from the missing monster.
    SceneMainData::FirstPSTime = 100;
    EXPECT_FALSE(data().AsertMonsterPs("gone", false, 1));
    EXPECT_EQ(scope.Toasts(), (std::vector<std::string>{"怪物已刷新"}));
    // Empties the toasts so that the next comparison sees only the one from GetMonsterPs.
    Msg::Clear();
    EXPECT_EQ(data().GetMonsterPs("gone", false, 2), "");
    EXPECT_EQ(scope.Toasts(), (std::vector<std::string>{"怪物已刷新"}));
}

TEST_F(ExploreDataTest, CountsScoresAndSends) {
    scope.AddRowOf<Table::explore_scene_npc_type>(3, {{"DayTimes", "5"}, {"DayDesc", "每日五次"}});
    scope.AddRowOf<Table::explore_scene_npc_type>(4, {{"DayTimes", "2"}});
    Times(3, 2, 1);
    Times(6, 4, 7);  // an entry without a row
    struct Case {
        int32_t type;
        int64_t cur, extra, day;
    };
    // The day limit is DayTimes plus the extra times: type 3 gives 5 + 1 = 6. Type 4 has no entry
    // and keeps its 2, type 6 has no row and gives 0 + 7, and type 9 has neither and gives 0.
    for (const Case& c : std::vector<Case>{{3, 2, 1, 6}, {4, 0, 0, 2}, {6, 4, 7, 7}, {9, 0, 0, 0}}) {
        EXPECT_EQ(data().GetCurNum(c.type), c.cur) << c.type;
        EXPECT_EQ(data().GetSeaTimes(c.type), c.cur) << c.type;
        EXPECT_EQ(data().GetExtraTimes(c.type), c.extra) << c.type;
        EXPECT_EQ(data().GetDayTimes(c.type), c.day) << c.type;
    }
    EXPECT_EQ(data().GetDescText(3), "每日五次");
    EXPECT_EQ(data().GetDescText(9), "");

    auto score = std::make_shared<TreeData::SeaScoreDicone>();
    score->Score(88);
    scope.root->All()->ExploreServ()->SeaScoreDic()->Put("2", score);
    EXPECT_EQ(data().GetSeaScore(2), 88);
    EXPECT_EQ(data().GetSeaScore(3), 0);
    // The pointer is the tree's own node, not a copy, so it must not be kept beyond the tree.
    EXPECT_EQ(data().GetExploreServ(), scope.root->All()->ExploreServ().get());

    // The mere presence of an entry blocks sending; nothing in it is filled in.
    scope.root->All()->Explore()->CaveSendDic()->Put("100001", std::make_shared<TreeData::CaveSendDicone>());
    EXPECT_FALSE(data().CaveCanSend(100001));
    EXPECT_TRUE(data().CaveCanSend(100002));

    // The row names the item that serves as the score, so the result is the owned count of 300001.
    scope.AddRowOf<Table::explore_type>(2, {{"RankProp", "300001"}});
    scope.Own(300001, 42);
    EXPECT_EQ(data().GetExploreScore(2), 42);
}

// Each pair is level_times, and the last pair whose level is reached counts: at level 45 the pairs
// 1, 30 and 60 give 5. A level below the first pair still gets the first pair's times, as level 0
// gets 3. Without one readable pair the limit is 0.
TEST_F(ExploreDataTest, AssistFightLimitFollowsTheLevelPairs) {
    struct Case {
        std::string pairs;
        int32_t lv;
        int64_t times;
    };
    const std::vector<Case> cases = {
        {"1_3|30_5|60_8", 0, 3},  {"1_3|30_5|60_8", 10, 3}, {"1_3|30_5|60_8", 30, 5},
        {"1_3|30_5|60_8", 45, 5}, {"1_3|30_5|60_8", 70, 8}, {"", 70, 0},
        {"|1_3||30_5|", 45, 5},                            // empty pairs skipped
        {"1_3|x_4|30_5", 20, 3},  {"1_3|30|30_5", 40, 5},  // malformed pairs skipped
        {"bad", 10, 0},
    };
    scope.AddRowOf<Table::explore_system>(1, {});
    auto row = TableCache::Instance().explore_systemTable()->Get(1);
    ASSERT_NE(row, nullptr);
    for (const Case& c : cases) {
        // Rewrites the cached row in place. This works because the cache hands out the row it
        // holds, so the call below sees the new text.
        row->AssistFightTimes = c.pairs;
        scope.root->Our()->Role()->Lv(c.lv);
        LogCapture log;
        EXPECT_EQ(data().GetAssistFightMaxTimes(), c.times) << c.pairs << " at " << c.lv;
    }
}

TEST_F(ExploreDataTest, NextRefreshCountsFromTheGameDay) {
    // The clock is fixed, so the time taken in the test and the time read inside RefreshTime agree
    // to the second.
    FakeClock clock(1'700'000'000'000);
    TableMgr::Instance().ExploreNpcType.emplace();
    // The position in this list picks the interval at the same position in RefreshInterval: type 5
    // has 600, type 7 has 3600 and type 0 has 0.
    TableMgr::Instance().ExploreNpcType->emplace(2, std::vector<int32_t>{5, 7, 0});
    scope.AddRowOf<Table::explore_type>(2, {{"RefreshInterval", "600|3600|0"}});
    scope.AddRowOf<Table::explore_type>(3, {{"RefreshInterval", "0"}});
    TableMgr::Instance().ExploreNpcType->emplace(3, std::vector<int32_t>{7});
    const int64_t now = TimeTool::SerNowUtcTimeInt();
    // The tree holds the end of the game day. One day of 86400 s earlier is its start, from which
    // the intervals are counted.
    scope.root->All()->Global()->RefreshTime(now - 5000 + 86400);  // 5000 s into the game day
    struct Case {
        int32_t exploreType;
        int32_t npcType;
        int64_t next;
        bool logged;
    };
    // The next refresh is now plus the rest of the running interval. 5000 mod 3600 is 1400, which
    // leaves 2200; 5000 mod 600 is 200, which leaves 400; and 5000 mod 1800 is 1400, which also
    // leaves 400.
    const std::vector<Case> cases = {
        {2, 7, now + 2200, false},  // 3600 - 5000 mod 3600
        {2, 5, now + 400, false},   // 600 - 5000 mod 600
        {2, 9, now + 400, false},   // no match: 1800 - 5000 mod 1800
        {2, 0, now + 400, false},   // type 0 never matches
        {3, 7, now + 400, true},    // an interval of 0: 1800, logged
    };
    for (const Case& c : cases) {
        data().CurExploreType(c.exploreType);
        data().RecordCurSceneNpcType(c.npcType);
        LogCapture log;
        EXPECT_EQ(data().RefreshTime(), c.next) << c.exploreType << " " << c.npcType;
        // Both an unmatched type and an interval of 0 fall back to 1800 s, but only the interval
        // of 0 is logged as an error.
        EXPECT_EQ(log.Contains(LogLevel::Error, "1800 used"), c.logged) << c.exploreType << " " << c.npcType;
    }
}

TEST_F(ExploreDataTest, LayersTakeTheLastRectangleAndIncludeEdges) {
    // A layer is the 1-based place of its rectangle in the text. The malformed third piece is
    // skipped but keeps its number, so the last rectangle is layer 4.
    scope.AddRowOf<Table::scene_road>(7, {{"Plane", "0_0_10_10|5_5_20_20|1_x_2_2|30_30_40_40"}});
    scope.AddRowOf<Table::scene_road>(8, {{"Plane", ""}});
    struct Case {
        int32_t scene;
        float x, y;
        int32_t layer;
    };
    // The point (5, 5) lies in both of the first two rectangles and gets 2, the later one. (15,
    // 4.9) is too far right for the first and too low for the second, so it gets 0, as do scenes
    // with an empty plane or no row.
    const std::vector<Case> cases = {
        {7, 0, 0, 1},     {7, 4.9f, 4.9f, 1}, {7, 5, 5, 2},  {7, 10, 10, 2}, {7, 20, 20, 2},
        {7, 15, 4.9f, 0}, {7, 35, 40, 4},     {7, -1, 0, 0}, {8, 1, 1, 0},   {9, 1, 1, 0},
    };
    LogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ(data().GetLayer(c.scene, c.x, c.y), c.layer)
            << c.scene << " (" << c.x << ", " << c.y << ")";
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "1_x_2_2"));
    // The arguments are the value, the lower and the upper bound, with both bounds included.
    EXPECT_TRUE(ExploreData::isInNum(3, 3, 3));
    EXPECT_FALSE(ExploreData::isInNum(3.5f, 1, 3));
}

TEST_F(ExploreDataTest, PositionsRoundHalvesToEven) {
    scope.AddRowOf<Table::scene>(3001, {{"name", "海湾"}});
    struct Case {
        float x, y;
        std::string text;
    };
    // 12.5 goes down to 12 while 13.5 goes up to 14, and -2.5 becomes -2. Rounding halves away
    // from zero would give 13 and -3.
    for (const Case& c : std::vector<Case>{{12.5f, 13.5f, "坐标：海湾( 12, 14)"},
                                           {0.4f, -2.5f, "坐标：海湾( 0, -2)"},
                                           {7.6f, 99.5f, "坐标：海湾( 8, 100)"}}) {
        EXPECT_EQ(data().GetCurPosition(3001, c.x, c.y), c.text);
    }
    // This overload gets only an entry, so the scene name comes from the current scene id. 1.5 and
    // 2.5 both round to 2.
    SceneMainData::SceneId = 3001;
    TreeData::MLstone entry;
    entry.X(1.5f);
    entry.Y(2.5f);
    EXPECT_EQ(data().GetCurPosition(entry), "坐标：海湾( 2, 2)");
}

TEST_F(ExploreDataTest, AwardTextsBreakLinesAndEndWithAFullStop) {
    scope.AddRowOf<Table::prop>(300001, {{"name", "宝箱"}});
    scope.AddRowOf<Table::prop>(300002, {{"name", "金币袋"}});
    struct Case {
        std::string awards;
        int32_t perLine;
        bool autoNewline;
        std::string text;
    };
    // Items are joined by commas, and the last one ends with a full stop instead. If nothing is
    // left after dropping zero counts, the text is empty and has no full stop.
    const std::vector<Case> cases = {
        {"", 30, true, ""},
        {"300001_5", 30, false, "宝箱*5。"},
        {"300001_0", 30, false, ""},  // zero counts are left out
        {"300001_5|300002_12", 30, false, "宝箱*5,金币袋*12。"},
        // "宝箱*5," is 5 units: a break after it, the second break at 10 units.
        {"300001_5|300002_12|300001_1", 5, true, "宝箱*5,\n金币袋*12,\n宝箱*1。"},
        {"300001_5|300002_12", 5, false, "宝箱*5,金币袋*12。"},
    };
    for (const Case& c : cases) {
        // The line width is a public field of the singleton and stays from case to case, so it is
        // set before each call. With autoNewline false it has no effect.
        data()._AutoNewLineCount_Award = c.perLine;
        EXPECT_EQ(data().GetAwardsMsc(c.awards, c.autoNewline), c.text) << c.awards << " / " << c.perLine;
    }
}

TEST_F(ExploreDataTest, HeroAndUserNames) {
    scope.AddRowOf<Table::hero>(100001, {{"name", "艾拉"}});
    scope.AddRowOf<Table::hero>(100002, {{"name", "贝恩"}});
    LogCapture log;
    // The second part of each pair is the hero id. An unknown id or a piece without an id is
    // skipped, and the comma after the last name stays, which the record texts count on.
    EXPECT_EQ(data().GetHeroListName("1_100001|1_100002"), "艾拉,贝恩,");
    EXPECT_EQ(data().GetHeroListName("1_100001|1_999|x"), "艾拉,");
    EXPECT_EQ(data().GetHeroListName(""), "");
    EXPECT_EQ(ExploreData::GetUserListName({"甲", "乙"}), "甲,乙,");
    EXPECT_EQ(ExploreData::GetUserListName({}), "");
}

// Adds the rows that a record text needs. The pirate row is left to each test, because its name
// and level are what the tests vary.
class ExploreRecordTest : public ExploreDataTest {
protected:
    void SetUp() override {
        ExploreDataTest::SetUp();
        scope.AddRowOf<Table::prop>(300001, {{"name", "宝箱"}});
        scope.AddRowOf<Table::hero>(100001, {{"name", "艾拉"}});
        scope.AddRowOf<Table::scene>(3001, {{"name", "海湾"}});
        // In the results N becomes the pirate's name, P the scene, X and Y the point, A the
        // awards, H the heroes, U the users and D the damage. F leaves nothing behind in the texts
        // checked here.
        scope.AddRowOf<Table::record_explore>(1,
                                              {{"Content", "在N(PF:X,Y)击败海盗\n获得A\n英雄H队友U伤害D"}});
    }
    // Returned by value, so a test can change one field without touching another record. EptType 1
    // selects the record_explore row, and CfgId selects the pirate.
    TreeData::EptRecoredTempListone Record(int32_t cfgId = 10) {
        TreeData::EptRecoredTempListone one;
        one.EptType(1);
        one.CfgId(cfgId);
        one.SceneId(3001);
        one.Awards("300001_2|300001_3");
        one.HeroList("1_100001");
        one.Damage(1250);
        return one;
    }
};

// The two awards of 300001 are added up, 2 + 3 = 5, before they are written. The commas after the
// names come from the name lists, not from the template. Without a point for the pirate the place
// reads 0,0.
TEST_F(ExploreRecordTest, RecordTextFillsEveryTokenOnce) {
    Pirate(10, "黑胡子");
    EXPECT_EQ(data().EptRecord(Record(), {"甲"}),
              "在<color=#ff7679>黑胡子(海湾:0,0)</color>击败海盗\n获得宝箱*5。\n英雄艾拉,队友甲,伤害1250");
}

// The inserted names contain H, U, D and A. If the tokens were replaced one after another over the
// whole text, the A of "HUD-A" would turn into the awards, so inserted text must not be searched
// again.
TEST_F(ExploreRecordTest, NamesHoldingTokenLettersAreNotRewritten) {
    Pirate(11, "HUD-A");
    scope.AddRowOf<Table::hero>(100002, {{"name", "Dan"}});
    TreeData::EptRecoredTempListone one = Record(11);
    one.HeroList("1_100002");
    EXPECT_EQ(data().EptRecord(one, {"AHU"}),
              "在<color=#ff7679>HUD-A(海湾:0,0)</color>击败海盗\n获得宝箱*5。\n英雄Dan,队友AHU,伤害1250");
}

TEST_F(ExploreRecordTest, ThePlaceTakesThePiratesPointInTheScene) {
    auto files = std::make_shared<MemoryAssetSource>();
    // The memory source has to be installed before the points are read. ScenePoint is cleared here
    // and at the end, so that no points from another source are used and none of these remain.
    PlatformService<AssetSource>::Install(files);
    ScenePoint::Instance().clear();
    scope.AddRowOf<Table::scene>(2006, {{"name", "远海"}, {"scene_type", "2"}});
    scope.AddRowOf<Table::explore_scene_npc_type>(3, {{"EnumKey", "BossSeaMonster"}});
    // The number before the underscore is the pirate's level, and the first two numbers after it
    // are the point. The record cuts the fraction off, so 12.7 and -4.9 become 12 and -4, unlike
    // GetCurPosition, which rounds.
    files->tables["monsterPoint2006"] = "2↕2_12.7#-4.9#1|2↕3_30#5#0";
    struct Case {
        int32_t lv;
        std::string place;
    };
    for (const Case& c :
         std::vector<Case>{{2, "黑旗(远海:12,-4)"}, {3, "黑旗(远海:30,5)"}, {4, "黑旗(远海:0,0)"}}) {
        // Each pass replaces row 12 with a new one. Level 4 has no point in the table and falls
        // back to 0,0.
        auto row = Pirate(12, "黑旗", 3);
        row->Lv = c.lv;
        TreeData::EptRecoredTempListone one = Record(12);
        one.SceneId(2006);
        EXPECT_NE(data().EptRecord(one, {}).find("<color=#ff7679>" + c.place + "</color>"), std::string::npos)
            << c.lv << ": " << data().EptRecord(one, {});
    }
    ScenePoint::Instance().clear();
    PlatformService<AssetSource>::Reset();
}

TEST_F(ExploreRecordTest, MissingRowsGiveTheEmptyText) {
    LogCapture log;
    // Any one missing row empties the whole text: first the pirate, then the record template of
    // type 5, then scene 4.
    EXPECT_EQ(data().EptRecord(Record(99), {}), "");  // no explore_pirate row
    EXPECT_TRUE(log.Contains(LogLevel::Error, "explore_pirate row 99"));
    Pirate(10, "黑胡子");
    TreeData::EptRecoredTempListone one = Record();
    one.EptType(5);
    EXPECT_EQ(data().EptRecord(one, {}), "");
    // Starts from a good record again, so the next check has only the missing scene against it.
    one = Record();
    one.SceneId(4);
    EXPECT_EQ(data().EptRecord(one, {}), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scene row 4"));
}

TEST_F(ExploreRecordTest, MarkPlacementFindsTheFirstLineHoldingTheText) {
    Pirate(10, "黑胡子");
    struct Case {
        std::string find;
        bool with;
        std::optional<std::string> prefix;
    };
    // The prefix is cut from the raw template, with its tokens still in place. Each earlier line
    // shrinks to its line break, so text on the third line starts with two of them. The flag says
    // whether the searched text itself is included.
    const std::vector<Case> cases = {
        {"击败", false, "在N(PF:X,Y)"},    {"击败", true, "在N(PF:X,Y)击败"}, {"获得", true, "\n获得"},
        {"伤害", false, "\n\n英雄H队友U"}, {"不存在", false, std::nullopt},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto [prefix, name] = data()._WithOutLineEptcord(Record(), c.find, c.with);
        EXPECT_EQ(prefix, c.prefix) << c.find;
        // The pirate's name is returned even when the text is not found and the prefix is empty.
        EXPECT_EQ(name, "黑胡子");
        EXPECT_EQ(log.Contains(LogLevel::Info, "Can't find " + c.find), !c.prefix.has_value()) << c.find;
    }
}

// The exploration type of the NPC's row picks the source. Type 5 takes the power condition as it
// stands, type 2 adds its parts, 100 + 200 + 300 = 600, and type 1 ignores it and uses the
// battle_array power. Battle 701 has no row here, so the 9000 comes from 702.
TEST_F(ExploreDataTest, SuggestedPowerByExplorationType) {
    scope.AddRowOf<Table::explore_scene_npc_type>(1, {{"explore_type", "5"}});
    scope.AddRowOf<Table::explore_scene_npc_type>(2, {{"explore_type", "2"}});
    scope.AddRowOf<Table::explore_scene_npc_type>(3, {{"explore_type", "1"}});
    auto battle = std::make_shared<Table::battle_array>();
    battle->id = 702;
    battle->Power = 9000;
    TableMgr::Instance().NewBattleArrayTab[702] = battle;
    EXPECT_EQ(data().GetSuggestPower(*Pirate(1, "a", 1, "701|702", "1234")), 1234);
    EXPECT_EQ(data().GetSuggestPower(*Pirate(2, "b", 2, "701|702", "100|200|300")), 600);
    EXPECT_EQ(data().GetSuggestPower(*Pirate(3, "c", 3, "701|702", "5")), 9000);
}

TEST_F(ExploreDataTest, CurrentTypeIsStoredOnlyWhenItsUnlockIsOpen) {
    // ArgOther ties an unlock row to an exploration type. Type 3 needs 9 of item 300001 and type 4
    // needs 1; with 2 owned, only type 4 is open.
    scope.AddRowOf<Table::unlock>(
        40, {{"unlock_class", "1"}, {"ArgOther", "3"}, {"OpenCondition1", "1_300001_9"}});
    scope.AddRowOf<Table::unlock>(
        41, {{"unlock_class", "1"}, {"ArgOther", "4"}, {"OpenCondition1", "1_300001_1"}});
    scope.Own(300001, 2);
    // The return value is the requested type in both cases, so only CurExploreType shows whether
    // it was stored.
    EXPECT_EQ(data().RecordCurexploreType(3), 3);
    EXPECT_EQ(data().CurExploreType(), 1) << "closed: the type is not stored";
    EXPECT_EQ(data().RecordCurexploreType(4), 4);
    EXPECT_EQ(data().CurExploreType(), 4);
}

TEST_F(ExploreDataTest, SceneLayoutsAreKeptPerName) {
    auto layout = std::make_shared<SceneData>();
    layout->sceneName = "海湾";
    // Filling the layout cache by hand lets the first lookup succeed without a scene file.
    SceneMainData::CacheSceneDatas.insert_or_assign("3001", layout);
    EXPECT_EQ(data().GetSceneData("3001"), layout);
    SceneMainData::CacheSceneDatas.clear();  // the layout cache forgets it; the keeper does not
    EXPECT_EQ(data().GetSceneData("3001"), layout);
    EXPECT_EQ(data().sceneData.size(), 1u);
    LogCapture log;
    // Nothing is stored for a failed name, so a null never stands in for a layout in later calls.
    EXPECT_EQ(data().GetSceneData("9999"), nullptr);
    EXPECT_FALSE(data().sceneData.contains("9999")) << "a failed read is not kept";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scene 9999"));
}

TEST_F(ExploreDataTest, LogIsFetchedOncePerRun) {
    data().CurExploreType(6);
    int calls = 0;
    data().OpenLog([&calls] { ++calls; });
    EXPECT_FALSE(data().IsFirstOpen);
    // The request is prepared in the tree: the current exploration type goes into IdType and 1
    // into Num.
    EXPECT_EQ(scope.root->Our()->Temp()->IdType(), 6);
    EXPECT_EQ(scope.root->Our()->Temp()->Num(), 1);
    EXPECT_EQ(calls, 0) << "the callback waits for the reply";
    // The fixture keeps requests queued, so the reply arrives only here, and with it the first
    // callback.
    std::optional<CallServerData> call = AnswerOldestRequest();
    ASSERT_TRUE(call);
    EXPECT_EQ(call->messageName, "Explore/Search");
    EXPECT_EQ(calls, 1);

    // IsFirstOpen is already false, so the callback runs inside the call itself.
    data().OpenLog([&calls] { ++calls; });
    EXPECT_EQ(calls, 2) << "a second call runs at once";
    EXPECT_FALSE(AnswerOldestRequest()) << "and sends nothing";
}

}  // namespace
}  // namespace farsail::testing

namespace farsail::testing {
namespace {

// The dispatched ships panel: a press toggles it; its list shows each ship once.
using engine::SceneObject;
using engine::Transform;

// The node names matter, since the panel is reached by "icon", "scroll", "gird" and "text". The
// list starts inactive, and its one child "0" is the cell with a default text.
const char* kDispatch = R"({"name": "Dispatch", "components": [{"type": "RectTransform"}], "children": [
  {"name": "icon", "components": [{"type": "RectTransform"}]},
  {"name": "scroll", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [300, 400]},
    {"type": "LoopScroll"}], "children": [
    {"name": "gird", "components": [{"type": "RectTransform", "sizeDelta": [10, 10]}], "children": [
      {"name": "0", "components": [{"type": "RectTransform", "sizeDelta": [300, 50]}], "children": [
        {"name": "text", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "航行中"}]}]}]}]}]})";

// Needs real scene objects, so it builds on EngineFixture. The component types are registered
// before the prefab is used, because its JSON names components by type.
class ShipPanelTest : public EngineFixture {
protected:
    void SetUp() override {
        ui::RegisterUIComponentTypes();
        OpenBundle("res/prefab/uiprefab/dispatch", {TemplateAsset("Dispatch", kDispatch)});
        canvas = Make("canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        ExploreData::Instance().clear();
        scope.AddRowOf<Table::scene>(3001, {{"name", "海湾"}});
        // A single rectangle from 0 to 100 gives scene 3001 one layer, which decides whether a
        // ship's place can be written out.
        scope.AddRowOf<Table::scene_road>(3001, {{"Plane", "0_0_100_100"}});
    }
    void TearDown() override { ExploreData::Instance().clear(); }
    // The scene is stored as text, and the entry is keyed by the decimal text of the ship's key.
    void Ship(int key, const std::string& scene, float x, float y) {
        auto one = std::make_shared<TreeData::SeaSendDicone>();
        one->Key(key);
        one->SceneId(scene);
        one->X(x);
        one->Y(y);
        scope.root->Our()->Hero()->SeaSendDic()->Put(std::to_string(key), one);
    }
    LookupsScope scope;
    SceneObject* canvas = nullptr;
};

// The panel is created even without ships; it is only inactive, so the caller still gets an
// object.
TEST_F(ShipPanelTest, HiddenWithoutShipsOut) {
    SceneObject* panel = ExploreData::Instance().InitShipSit(&canvas->GetTransform());
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(ShipPanelTest, PressesToggleAndTheListShowsEachShipOnce) {
    // Four ships give three cells: ship 2 repeats the place of ship 1, and ship 3 at x 200 lies
    // outside the plane, so its cell keeps the prefab's text.
    Ship(1, "3001", 10, 20);
    Ship(2, "3001", 10, 20);   // the same place again: left out
    Ship(3, "3001", 200, 20);  // on no layer: the cell text is left as it is
    Ship(4, "3001", 40.5f, 60);
    SceneObject* panel = ExploreData::Instance().InitShipSit(&canvas->GetTransform());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveSelf());
    auto* listener = panel->GetComponent<EventTriggerListener>();
    ASSERT_NE(listener, nullptr);
    ASSERT_TRUE(listener->onClick);
    Transform* scroll = panel->GetTransform().Find("scroll");
    Transform* icon = panel->GetTransform().Find("icon");

    // Calls the handler directly, as a press would. The first press shows the list, moves the
    // panel up and turns the icon.
    listener->onClick(panel);
    EXPECT_TRUE(scroll->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(engine::ui::RectTransform::Of(panel)->AnchoredPosition().y, 250);
    // Euler angles are read back from 0 to 360, so a turn to -90 shows as 270.
    EXPECT_NEAR(icon->LocalEulerAngles().z, 270, 0.01f);  // -90
    std::vector<std::string> names;
    std::vector<std::string> texts;
    Transform* content = scroll->Find("gird");
    for (int i = 0; i < content->ChildCount(); ++i) {
        Transform* cell = content->Child(i);
        // Inactive cells are not shown to the player and do not count.
        if (!cell->Owner().ActiveSelf())
            continue;
        names.push_back(cell->Owner().Name());
        texts.push_back(cell->Find("text")->Owner().GetComponent<engine::ui::Text>()->GetText());
    }
    // Names and texts are sorted, so the check does not depend on the order in which the cells
    // were filled. The place keeps its fraction here: 40.5 is not rounded.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"0", "1", "2"}));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"海湾（1层:10,20）", "海湾（1层:40.5,60）", "航行中"}));

    // The second press must restore the closed state in full: list hidden, panel back at 0 and
    // icon at 180.
    listener->onClick(panel);
    EXPECT_FALSE(scroll->Owner().ActiveSelf());
    EXPECT_FLOAT_EQ(engine::ui::RectTransform::Of(panel)->AnchoredPosition().y, 0);
    EXPECT_NEAR(icon->LocalEulerAngles().z, 180, 0.01f);
}

}  // namespace
}  // namespace farsail::testing
