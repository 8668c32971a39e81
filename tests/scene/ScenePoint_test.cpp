// Scene points: the point files, the level bands, server objects on their points, the small
// spawns, another scene's point set and the boss and ground look-ups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/QueuedRequests.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "net/GameServerNetwork.h"
#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Renderers.h"
#include "scene/SceneFixture.h"
#include "scene/ScenePoint.h"
#include "scene/SceneSer.h"
#include "tables/manager/LookupFixture.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/TableMenu.gen.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec3;
using tables::testing::RowOf;
using tables::testing::Rows;

// These ids have to agree with the scene rows written in SetUp and with the file names the tests
// use: the points of scene 2005 are read from "monsterPoint2005".
constexpr int kSea = 2005;
constexpr int kOtherSea = 2006;
constexpr int kIsland = 5001;
constexpr int kCave = 7001;

// Fixture for code that works through singletons and static scene data. SetUp empties those
// managers and builds a small player tree, and TearDown puts back what other tests may share, so a
// new piece of global state touched here needs a line in both.
class ScenePointTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The services share ownership of these two sources with the fixture, so a test can still
        // add a point file after this line and the next set-up will read it.
        PlatformService<AssetSource>::Install(files);
        PlatformService<tables::TableTextSource>::Install(texts);
        TableCache::Instance().clear();
        TableMgr::Instance().clear();
        SceneSer::Instance().clear();
        ScenePoint::Instance().clear();
        GameServerNetwork::Init();
        GameServerNetwork::isCalling = true;  // requests only queue; the test reads them
        // The player tree is global. The old one is kept here and put back in TearDown; the new
        // one holds just the branches that the tests read or fill.
        oldRoot = AllValueData::Instance().rootData;
        root = std::make_shared<TreeData::Root>();
        root->All(std::make_shared<TreeData::All>());
        root->All()->Sea(std::make_shared<TreeData::Sea>());
        root->Our(std::make_shared<TreeData::Our>());
        root->Our()->Temp(std::make_shared<TreeData::Temp>());
        root->Our()->Scene(std::make_shared<TreeData::Scene>());
        root->Our()->Temp1(std::make_shared<TreeData::Temp1>());
        root->Our()->Temp1()->SeaTemp(std::make_shared<TreeData::SeaTemp>());
        AllValueData::Instance().rootData = root;
        SceneMainData::isEditorTool = false;
        SceneMainData::IsInUnionScene = false;
        SceneMainData::OurRoleLv = 100;
        // Three floors, with floor 0 as the player's. An object whose point lies on floor 1 is
        // therefore placed but hidden.
        SceneMainData::floorDatas =
            MakeFloors({MakeFloor({-100, 100, 0, 50}, 60), MakeFloor({-100, 100, 60, 110}, 60),
                        MakeFloor({-100, 100, 120, 170}, 60)});
        SceneMainData::SetOnFloorData(0);
        SceneMainData::OnVotexTrans.clear();
        // The kind of a scene comes from this table. 2001 and 2005 are both of type 2, yet small
        // spawns appear in 2005 and not in 2001, so the type alone does not decide that.
        texts->Set("scene", Rows({RowOf<Table::scene>({{"id", "2001"}, {"scene_type", "2"}}),
                                  RowOf<Table::scene>({{"id", "2005"}, {"scene_type", "2"}}),
                                  RowOf<Table::scene>({{"id", "2006"}, {"scene_type", "2"}}),
                                  RowOf<Table::scene>({{"id", "5001"}, {"scene_type", "5"}}),
                                  RowOf<Table::scene>({{"id", "7001"}, {"scene_type", "7"}}),
                                  RowOf<Table::scene>({{"id", "1001"}, {"scene_type", "1"}})}));
        std::vector<std::string> types;
        // A numeric explore type is resolved in two steps: id to EnumKey here, then EnumKey to
        // point type. 13 gives "NorMalCave" and so sGround, while 999 has no row and gives none.
        for (auto [id, key] : std::vector<std::pair<const char*, const char*>>{{"1", "NormalSeaMonster"},
                                                                               {"2", "EliteSeaMonster"},
                                                                               {"3", "BossSeaMonster"},
                                                                               {"4", "NormalShip"},
                                                                               {"7", "NormalVortex"},
                                                                               {"10", "NormalIslandMonster"},
                                                                               {"13", "NorMalCave"},
                                                                               {"23", "SaveFisherman"},
                                                                               {"24", "WreckFind"},
                                                                               {"51", "UnionBigBox"}}) {
            types.push_back(RowOf<Table::explore_scene_npc_type>({{"id", id}, {"EnumKey", key}}));
        }
        texts->Set("explore_scene_npc_type", Rows(types));
        npcParent = Make("npcs");
        ServerObjectView(npcParent);
        buildParent = Make("builds");
        ServerObjectView(buildParent);
        SceneSer::Instance().SetUpTrf(npcParent, buildParent);
    }
    void TearDown() override {
        // The managers are emptied while the sources are still installed; the sources go last.
        ScenePoint::Instance().clear();
        SceneSer::Instance().clear();
        TableMgr::Instance().clear();
        TableCache::Instance().clear();
        GameServerNetwork::Init();
        // One test adds a route to this static list. The copy was taken when the fixture object
        // was constructed, before SetUp ran, so it holds the untouched list.
        GameServerNetwork::NeedContinuesCall = keptRoutes;
        AllValueData::Instance().rootData = oldRoot;
        SceneMainData::IsInUnionScene = false;
        SceneMainData::OnVotexTrans.clear();
        PlatformService<tables::TableTextSource>::Reset();
        PlatformService<AssetSource>::Reset();
        SceneTest::TearDown();
    }
    // Makes `id` the current scene of kind `kind`.
    void Current(int id, tableMenu::scene_type kind) {
        // The new parents and SetUpTrf have to follow EnterScene, because objects made before it
        // belong to the scene being left.
        EnterScene(std::to_string(id));
        SceneMainData::SceneId = id;
        SceneMainData::sceneType = kind;
        npcParent = Make("npcs");
        ServerObjectView(npcParent);
        // The scene load took the old parents away.
        buildParent = Make("builds");
        ServerObjectView(buildParent);
        SceneSer::Instance().SetUpTrf(npcParent, buildParent);
    }
    // An explore row; a whole-number npcIds makes it a battle NPC.
    void Pirate(int id, int type, int lv) {
        // A second call with the same id replaces the row.
        auto row = std::make_shared<Table::explore_pirate>();
        row->id = id;
        row->explore_scene_npc_type = type;
        row->npcIds = "5";
        row->Lv = lv;
        TableMgr::Instance().NewExplorePirateTab[id] = row;
    }
    // The explore row of a scene, explore type and level (the small spawns' look-up).
    void LevelRow(int scene, int type, int lv, int id) {
        // Two tables are filled: the row itself under its id, and the path scene, explore type,
        // level to that id. A level without the second entry gets no spawn.
        Pirate(id, type, lv);
        auto& byLevel = TableMgr::Instance().ExploreLvPirate;
        if (!byLevel)
            byLevel.emplace();
        (*byLevel)[scene][type][lv] = id;
    }
    // The position in firsts is the band number, and each band lists its first levels in order.
    // {1, 101, 201} makes band 1 start at level 101. An empty list still creates the outer table,
    // so a test that wants no bands must not call this.
    void Bands(int scene, int type, std::vector<int> firsts) {
        auto& bands = TableMgr::Instance().ExplorNorLvCur;
        if (!bands)
            bands.emplace();
        for (size_t i = 0; i < firsts.size(); ++i) {
            (*bands)[scene][type][static_cast<int>(i)] = {firsts[i], firsts[i] + 1};
        }
    }
    // Sets the band the player has reached for one scene and explore type, stored under a key such
    // as "2005:1". An earlier entry for the same pair is replaced.
    void Rank(int scene, int type, int band) {
        auto dic = std::make_shared<TreeData::MonsterRankDicone>();
        dic->Key(band);
        if (!root->Our()->Temp1()->MonsterRankDic()) {
            root->Our()->Temp1()->MonsterRankDic(
                std::make_shared<farsail::TreeMap<TreeData::MonsterRankDicone>>());
        }
        root->Our()->Temp1()->MonsterRankDic()->Put(std::to_string(scene) + ":" + std::to_string(type), dic);
    }
    // -100 stands for a missing entry, so it cannot be confused with band 0, the value a reset
    // leaves behind.
    int RankOf(int scene, int type) {
        auto dic = root->Our()->Temp1()->MonsterRankDic();
        auto one = dic ? dic->Find(std::to_string(scene) + ":" + std::to_string(type)) : nullptr;
        return one ? one->Key() : -100;
    }
    // A waiting request may sit in the list, where repeats show up separately, or in the
    // dictionary, where a route counts once at most. Both are added up so that the result does not
    // depend on how the route is queued.
    int RankRequests() {
        int n = 0;
        for (const auto& call : GameServerNetwork::lstCallServerDatas) {
            n += call.messageName == "Explore/SetMonsterRank" ? 1 : 0;
        }
        return n + (GameServerNetwork::dicCallServerDatas.ContainsKey("Explore/SetMonsterRank") ? 1 : 0);
    }
    static std::shared_ptr<TreeData::MLstone> Record(const std::string& key, int npcId, int index = 0) {
        auto one = std::make_shared<TreeData::MLstone>();
        one->Key(key);
        one->NpcId(npcId);
        one->Index(index);
        return one;
    }
    // The explore row of npcId must exist by now, since its type is read here; tests call Pirate
    // first.
    std::shared_ptr<SerNpcData> Object(const std::string& key, int npcId, int index = 0) {
        auto data = std::make_shared<SerNpcData>(Record(key, npcId, index), false);
        data->typeId = TableMgr::Instance().GetNewEPTable(npcId)->explore_scene_npc_type;
        return data;
    }
    // A type without points gives an empty list, so a test can compare without checking for the
    // type beforehand.
    static std::vector<int> Levels(const ScenePoint::Points& points, PointType type) {
        std::vector<int> lv;
        if (auto it = points.find(type); it != points.end()) {
            for (const auto& [level, point] : it->second) lv.push_back(level);
        }
        return lv;
    }
    ScenePoint& sp() { return ScenePoint::Instance(); }

    std::shared_ptr<MemoryAssetSource> files = std::make_shared<MemoryAssetSource>();
    std::shared_ptr<tables::MemoryTableTextSource> texts = std::make_shared<tables::MemoryTableTextSource>();
    std::shared_ptr<TreeData::Root> root;
    std::shared_ptr<TreeData::Root> oldRoot;
    // A member initialiser rather than a line in SetUp: it runs before any test body can change
    // the list.
    const std::vector<std::string> keptRoutes = GameServerNetwork::NeedContinuesCall;
    SceneObject* npcParent = nullptr;
    SceneObject* buildParent = nullptr;
};

TEST_F(ScenePointTest, TypeTables) {
    struct Case {
        const char* key;
        PointType type;
    };
    // Several table keys share one point type, so the mapping cannot be turned round. The last
    // case shows that an unknown key gives none and does not fail.
    const Case byKey[] = {
        {"NormalSeaMonster", PointType::sMonster}, {"BossIslandMonster", PointType::bMonster},
        {"NorMalCave", PointType::sGround},        {"SeaRandomBox", PointType::FishermanAndTimeBox},
        {"Fissure", PointType::TimeCrack},         {"UnionEventMos2", PointType::mMonster},
        {"FallShip", PointType::ShipWrkSnaTrea},   {"NoSuchKey", PointType::none}};
    for (const Case& c : byKey) {
        EXPECT_EQ(sp().GetPointTypeByTab(std::string(c.key)), c.type) << c.key;
    }
    EXPECT_EQ(sp().GetPointTypeByTab(13), PointType::sGround);
    EXPECT_EQ(sp().GetPointTypeByTab(999), PointType::none);
    EXPECT_EQ(ScenePoint::GetPointTypeName(PointType::sShip), "小海盗船");
    EXPECT_EQ(ScenePoint::GetPointTypeName(PointType::timeLimitGroud), "限时宝窟");
    EXPECT_EQ(ScenePoint::GetPointTypeName(PointType::none), "");
    // The key is a prefix chosen by explore type, then scene, 0 and level. Later tests find spawns
    // in the registry by exactly this text.
    EXPECT_EQ(sp().GetSerKey(4, "2001", 3), "NShip:2001:0:3");
    EXPECT_EQ(sp().GetSerKey(1, "2001", 12), "NSeaMons:2001:0:12");
    // The way back from point type to explore type needs to know whether the scene is a sea: small
    // monsters are 1 at sea and 10 on land. A result of 0 means the type does not exist there.
    EXPECT_EQ(sp().ExploreTypeOf(PointType::sMonster, true), 1);
    EXPECT_EQ(sp().ExploreTypeOf(PointType::sMonster, false), 10);
    EXPECT_EQ(sp().ExploreTypeOf(PointType::sVortex, false), 0);
    EXPECT_EQ(sp().TabPointPath.at(PointType::bShip), "pirateshipbig");
    EXPECT_EQ(ScenePoint::IsLandPointY.at(PointType::sGround).x, 2);
    EXPECT_FALSE(ScenePoint::SeaPointY.contains(PointType::sVortex));
}

TEST_F(ScenePointTest, PointFileEntriesKeepTheirOrderAndBadOnesAreSkipped) {
    Current(kCave, tableMenu::scene_type::Cave);
    // Entries are split by "|" and read as type↕level_x#y#floor. The first one is type 2, level 1,
    // x 35.5, y 120, floor 2. The list also holds a repeated key (0↕1), a key without a level, an
    // x that is no number, and a type 3 entry that a cave does not use; those must not stop the
    // entries after them.
    files->tables["monsterPoint7001"] =
        "2↕1_35.5#120#2|0↕1_10#20#0|0↕1_11#21#1|bad_1#2#0|0↕2_x#1#0|3↕1_5#5#0|0↕3_-4.25#7#1";
    // This file has a simpler form, index_x#y#z. Its third number ends up in z, whereas in the
    // file above it is the floor and z stays 0.
    files->tables["normonsterPoint7001"] = "0_1#2#0|1_3.5#4#1";
    sp().Init({});
    EXPECT_FALSE(sp().IsSea);
    // Level 1 appears once although the file names it twice, and level 2 is absent because its x
    // could not be read.
    EXPECT_EQ(Levels(sp().OnScenePointPoses, PointType::sMonster), (std::vector<int>{1, 3}));
    EXPECT_FALSE(sp().OnScenePointPoses.contains(PointType::sVortex));  // no explore type on islands
    auto boss = sp().OnScenePointPoses.at(PointType::bMonster).at(1);
    EXPECT_EQ(boss->pointPos, (Vec3{35.5f, 120, 0}));
    EXPECT_EQ(boss->floor, 2);
    EXPECT_TRUE(boss->isEmpty);
    auto third = sp().OnScenePointPoses.at(PointType::sMonster).at(3);
    EXPECT_EQ(third->pointPos, (Vec3{-4.25f, 7, 0}));
    EXPECT_EQ(sp().OnScenePointPoses.begin()->first, PointType::bMonster);  // file order
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "0↕1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad_1#2#0"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "0↕2_x#1#0"));
    EXPECT_EQ(sp().OnScenePointPosesNor.at(1), (Vec3{3.5f, 4, 1}));
    EXPECT_NE(sp().OnScenePointPosesNor.size(), 0u);

    Current(kIsland, tableMenu::scene_type::Island);  // no files at all
    // Filled beforehand so that the null check below proves Init drops old markers even when the
    // scene has no point file.
    sp().editorPointDataNor = std::make_shared<ScenePoint::Markers>();
    sp().Init({});
    EXPECT_TRUE(sp().OnScenePointPoses.empty());
    EXPECT_EQ(sp().editorPointDataNor, nullptr);
    EXPECT_TRUE(log.Contains("找不到:monsterPoint5001"));
}

TEST_F(ScenePointTest, SmallSpawnLevelsFollowTheBand) {
    Bands(kSea, 1, {1, 101, 201});
    struct Case {
        int lv, nowcut, rank;
        int expected;
    };
    // The result is the band's first level plus (lv - 1) % 50. Level 100 in band 1 gives 101 + 49
    // = 150, and level 51 starts again at 101. The remainder keeps its sign, so -3 gives 101 - 4 =
    // 97. A nowcut of -1 means the player's own band: level 60 with rank 2 gives 201 + 9 = 210.
    const Case cases[] = {
        {1, 1, 0, 101}, {50, 1, 0, 150}, {51, 1, 0, 101}, {100, 1, 0, 150}, {-3, 1, 0, 97},
        {51, 0, 0, 1},  {7, 2, 0, 207},  {1, -1, 1, 101}, {60, -1, 2, 210}, {60, -1, 0, 10},
    };
    for (const Case& c : cases) {
        Rank(kSea, 1, c.rank);
        EXPECT_EQ(sp().ModifyCurLv(c.lv, kSea, PointType::sMonster, c.nowcut), c.expected)
            << c.lv << " in band " << c.nowcut << " / " << c.rank;
    }
    // Each band used above exists, so nothing had to be reset and no request was queued.
    EXPECT_EQ(RankRequests(), 0);
    // The band's split file was asked for: the levels 51 to 100 of the normal sea monsters.
    const auto& added = TableMgr::Instance().AddedNewExplorePiratePath;
    EXPECT_NE(std::find(added.begin(), added.end(), "explore/NormalSeaMonster/NormalSeaMonster^51-100"),
              added.end());
    // Other types keep their level; outside sea and island scenes nothing changes.
    EXPECT_EQ(sp().ModifyCurLv(51, kSea, PointType::bMonster, 1), 51);
    EXPECT_EQ(sp().ModifyCurLv(51, kCave, PointType::sMonster, 1), 51);
    EXPECT_EQ(sp().ModifyCurLv(51, 1001, PointType::sMonster, 1), 51);
}

TEST_F(ScenePointTest, LevelShiftByTheLastNormalLevel) {
    auto& last = TableMgr::Instance().ExplorNorLastMax;
    // The shift is the first number of the entry minus one: 41 gives 40 for the sea, 21 gives 20
    // for the island. The medium monsters are looked up as explore type 2 at sea and 11 on the
    // island.
    last.emplace();
    (*last)[kSea][2] = {41, 60};
    (*last)[kIsland][11] = {21};
    // Scene 0 in the next call stands for the current scene, so the id has to be set before it.
    SceneMainData::SceneId = kSea;
    EXPECT_EQ(sp().ModifyLv(PointType::mMonster, 0), 40);
    EXPECT_EQ(sp().ModifyLv(PointType::mMonster, kIsland), 20);
    EXPECT_EQ(sp().ModifyLv(PointType::mMonster, kCave), 0);  // no entry
    EXPECT_EQ(sp().ModifyLv(PointType::mMonster, 1001), 0);   // a main city
    EXPECT_EQ(sp().ModifyLv(PointType::bMonster, kSea), 0);

    Current(kSea, tableMenu::scene_type::Sea);
    // Both points have level 2 in the file. The medium monster moves to 2 + 40 = 42 during set-up,
    // while the boss keeps 2.
    files->tables["monsterPoint2005"] = "1↕2_1#2#0|2↕2_3#4#0";
    sp().InitData();
    EXPECT_EQ(sp().modifyLvs(),
              (std::vector<PointType>{PointType::mMonster, PointType::sShip, PointType::sVortex}));
    EXPECT_EQ(Levels(sp().OnScenePointPoses, PointType::mMonster), std::vector<int>{42});
    EXPECT_EQ(Levels(sp().OnScenePointPoses, PointType::bMonster),
              std::vector<int>{2});  // not in the sea set
}

TEST_F(ScenePointTest, APlayerPastTheLastBandIsResetOncePerSetUp) {
    struct Case {
        const char* name;
        std::vector<int> bands;
        int rank;  // -1: no entry
        int againNextSetUp;
    };
    // Two ways to have no usable band: rank 5 where only bands 0 and 1 exist, and no rank entry
    // with no band table. Both are reset to band 0, but in the second case there is still no band
    // to find, so the next set-up asks again.
    const Case cases[] = {{"band past the last", {1, 51}, 5, 0}, {"no entry and no bands", {}, -1, 1}};
    // Every request of the route is kept (not folded into the one already waiting), so a
    // request per point would show.
    GameServerNetwork::NeedContinuesCall.push_back("Explore/SetMonsterRank");
    for (const Case& c : cases) {
        // Both cases run in one test body, so queue, band table and ranks are emptied here;
        // otherwise requests of the first case would be counted in the second.
        GameServerNetwork::Init();
        GameServerNetwork::isCalling = true;
        TableMgr::Instance().ExplorNorLvCur.reset();
        root->Our()->Temp1()->MonsterRankDic(nullptr);
        if (!c.bands.empty())
            Bands(kSea, 1, c.bands);
        if (c.rank >= 0)
            Rank(kSea, 1, c.rank);
        Current(kSea, tableMenu::scene_type::Sea);
        // Three points of the same type, each of which needs the band. The single request expected
        // below shows that the reset happens once for the set-up and not once per point.
        files->tables["monsterPoint2005"] = "0↕1_1#2#0|0↕2_3#4#0|0↕3_5#6#0";
        sp().InitData();
        EXPECT_EQ(Levels(sp().OnScenePointPoses, PointType::sMonster), (std::vector<int>{1, 2, 3})) << c.name;
        // The band is already 0 in the local data before any answer has arrived, which is why the
        // remaining points find a valid one.
        EXPECT_EQ(RankOf(kSea, 1), 0) << c.name;
        // The request's scene and explore type are passed through the shared Temp node, so they
        // must be there when it is queued.
        EXPECT_EQ(root->Our()->Temp()->Id(), kSea) << c.name;
        EXPECT_EQ(root->Our()->Temp()->IdType(), 1) << c.name;
        EXPECT_EQ(RankRequests(), 1) << c.name;
        // Answering takes the request off the queue, so the count after the second set-up holds
        // new requests only.
        ASSERT_TRUE(AnswerOldestRequest().has_value());
        EXPECT_EQ(RankOf(kSea, 1), 0) << c.name;
        sp().InitData();  // the next set-up: band 0 now stands, unless there are no bands at all
        EXPECT_EQ(RankRequests(), c.againNextSetUp) << c.name;
    }
}

TEST_F(ScenePointTest, ServerObjectsTakeTheirPoints) {
    Current(kSea, tableMenu::scene_type::Sea);
    // The boss levels stand as 7, 3, 9 on purpose. Index 0 must give x 1 and index 2 must give x
    // 4, which holds for file order; sorting by level would put x 3 first.
    files->tables["monsterPoint2005"] = "2↕7_1#10#0|0↕4_2#20#1|2↕3_3#30#2|2↕9_4#40#1|11↕6_5#50#0";
    sp().InitData();
    // No boss point has level 60, so a boss can be found through its index alone. The other rows
    // are matched by level: 4 and 6 have points, 5 has none.
    Pirate(30, 3, 60);
    Pirate(10, 1, 4);
    Pirate(11, 1, 5);
    Pirate(24, 24, 6);
    struct Case {
        const char* name;
        int npcId, index;
        bool found;
        float x;
        int floor;
    };
    const Case cases[] = {
        {"the boss of index 2 is the third boss point", 30, 2, true, 4, 1},
        {"the first boss point", 30, 0, true, 1, 0},
        {"a boss index past the points", 30, 3, false, 0, -1},
        {"by level", 10, 0, true, 2, 1},
        {"a level without a point", 11, 0, false, 0, -1},
        {"another type by level", 24, 0, true, 5, 0},
    };
    for (const Case& c : cases) {
        auto data = Object("k", c.npcId, c.index);
        sp().AddOneOnPoint(data);
        // The object holds its point weakly while the point holds the object in oldData, so the
        // two do not keep each other alive.
        auto point = data->pointData.lock();
        EXPECT_EQ(point != nullptr, c.found) << c.name;
        // Without a point the object keeps floor -1 and x 0.
        EXPECT_EQ(data->Floor, c.floor) << c.name;
        EXPECT_EQ(data->serData->X(), c.x) << c.name;
        if (point) {
            EXPECT_FALSE(point->isEmpty) << c.name;
            EXPECT_EQ(point->oldData, data) << c.name;
            EXPECT_EQ(point->tabData->id, c.npcId) << c.name;
            EXPECT_EQ(data->serData->Y(), point->pointPos.y) << c.name;
            // The point is freed through the object, which still knows where it was put, and can
            // then take another one.
            sp().RemoveOnOnePoint(data);
            EXPECT_TRUE(point->isEmpty) << c.name;
        }
    }
}

TEST_F(ScenePointTest, UnionSceneSlotsAndTheFirstCave) {
    Current(kSea, tableMenu::scene_type::Sea);
    // In the union scene the server index picks the point and the row's level is ignored: the rows
    // below have level 9, which no point has. Monster index 3 takes level 3, fisherman indexes 3
    // and 4 take levels 4 and 5, and the big box with index 0 takes level 6.
    files->tables["monsterPoint2005"] = "0↕3_1#10#0|10↕4_2#20#1|10↕5_3#30#2|10↕6_4#40#1";
    sp().InitData();
    SceneMainData::IsInUnionScene = true;
    Pirate(10, 1, 9);
    Pirate(23, 23, 9);
    Pirate(51, 51, 9);
    struct Case {
        int npcId, index;
        float x;
    };
    for (const Case& c : {Case{10, 3, 1}, Case{23, 3, 2}, Case{23, 4, 3}, Case{51, 0, 4}}) {
        auto data = Object("k", c.npcId, c.index);
        sp().AddOneOnPoint(data);
        EXPECT_EQ(data->serData->X(), c.x) << c.npcId << " index " << c.index;
    }
    // The flag is global and would change the look-up for the island part below.
    SceneMainData::IsInUnionScene = false;

    Current(kIsland, tableMenu::scene_type::Island);
    // The cave's row has level 2, and a level 2 point exists at x 7. The object still goes to x 6,
    // the first ground point in the file.
    files->tables["monsterPoint5001"] = "7↕4_6#10#1|7↕2_7#20#2";
    sp().InitData();
    Pirate(13, 13, 2);
    auto cave = Object("c", 13);
    sp().AddOneOnPoint(cave);
    EXPECT_EQ(cave->serData->X(), 6);
    EXPECT_EQ(cave->Floor, 1);
}

TEST_F(ScenePointTest, ARegisteredObjectIsPlacedOnItsPointAndFreesItOnRemoval) {
    Current(kSea, tableMenu::scene_type::Sea);
    // On the view, x becomes the local position and y the rotation about the x axis: 12.5 is a
    // position and 70 an angle. The angle is compared with a tolerance because it is read back
    // from a rotation.
    files->tables["monsterPoint2005"] = "2↕1_12.5#70#1";
    sp().InitData();
    Pirate(30, 3, 1);
    SceneSer::Instance().AddOne(Record("boss", 30), {});
    auto data = SceneSer::Instance().SerInSceneDatas.at("boss");
    SceneObject* view = data->item.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetTransform().LocalPosition().x, 12.5f);
    EXPECT_NEAR(view->GetTransform().LocalEulerAngles().x, 70, 1e-3);
    EXPECT_EQ(data->Floor, 1);
    EXPECT_FALSE(view->ActiveSelf());  // on another floor than the player's
    auto* group = view->GetComponent<engine::SortingGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->sortingOrder, 30);
    auto point = sp().OnScenePointPoses.at(PointType::bMonster).at(1);
    EXPECT_FALSE(point->isEmpty);
    // Removal by key has to reach the point as well; a point left occupied would look taken to
    // later objects.
    SceneSer::Instance().RemoveOne("boss");
    EXPECT_TRUE(point->isEmpty);
}

TEST_F(ScenePointTest, SmallSpawnsArePlacedOnePerFrame) {
    Current(kSea, tableMenu::scene_type::Sea);
    Bands(kSea, 1, {1});
    Rank(kSea, 1, 0);
    files->tables["monsterPoint2005"] = "0↕1_1#10#0|0↕2_2#10#0|0↕3_3#10#0|5↕1_4#10#0";
    sp().InitData();
    LevelRow(kSea, 1, 1, 101);
    LevelRow(kSea, 1, 3, 103);  // level 2 has no row: skipped
    LevelRow(kSea, 4, 1, 401);
    // The text is explore type and level joined by "_", so "1_12" is read as small sea monsters,
    // level 12.
    SceneSer::Instance().isDieScenePointKey = "1_12";
    sp().AddSmallMaster();
    EXPECT_EQ(sp().OverPointType, PointType::sMonster);
    EXPECT_EQ(sp().OverPointLv, 12);
    auto& reg = SceneSer::Instance().SerInSceneDatas;
    // The monsters' first point and the ship's at once, then one point per frame each.
    EXPECT_EQ(reg.size(), 2u);
    EXPECT_TRUE(reg.contains("NSeaMons:2005:0:1"));
    EXPECT_TRUE(reg.contains("NShip:2005:0:1"));
    RunFrames(1);
    // The frame for level 2 is used up although nothing is placed, so the count stays at 2 and
    // level 3 arrives one frame later.
    EXPECT_EQ(reg.size(), 2u);
    RunFrames(1);
    EXPECT_EQ(reg.size(), 3u);
    EXPECT_TRUE(reg.contains("NSeaMons:2005:0:3"));
    EXPECT_EQ(reg.at("NSeaMons:2005:0:3")->item.Get()->GetTransform().LocalPosition().x, 3);
    // Only keys that were really placed are remembered, in the order of placing, so level 2 is
    // missing.
    EXPECT_EQ(sp().smallKeys.at(PointType::sMonster),
              (std::vector<std::string>{"NSeaMons:2005:0:1", "NSeaMons:2005:0:3"}));

    // A manager dropped while its spawns are placed: the routine stops.
    SceneSer::Instance().SerInSceneDatas.clear();
    int done = 0;
    // The first point is placed inside this call, before the manager is cleared. The count of 1
    // after three more frames shows that levels 2 and 3 were given up, and the callback still ran
    // once.
    sp().AddSmallBase(PointType::sMonster, [&] { ++done; });
    ScenePoint::Instance().clear();
    RunFrames(3);
    EXPECT_EQ(SceneSer::Instance().SerInSceneDatas.size(), 1u);
    EXPECT_EQ(done, 1);
}

TEST_F(ScenePointTest, NoSmallSpawnsOutsideTheirScenes) {
    struct Case {
        int scene;
        tableMenu::scene_type kind;
    };
    for (const Case& c :
         {Case{2001, tableMenu::scene_type::Sea}, Case{1001, tableMenu::scene_type::MainCity}}) {
        // A band, a point and a level row are all present for both scenes, so the empty registry
        // can only come from the scene itself.
        Current(c.scene, c.kind);
        Bands(c.scene, 1, {1});
        files->tables["monsterPoint" + std::to_string(c.scene)] = "0↕1_1#10#0";
        sp().InitData();
        LevelRow(c.scene, 1, 1, 101);
        sp().AddSmallMaster();
        RunFrames(2);
        EXPECT_TRUE(SceneSer::Instance().SerInSceneDatas.empty()) << c.scene;
        // No routine may be left waiting either, or spawns could still appear in a later frame.
        EXPECT_TRUE(sp().addSmallIE.empty()) << c.scene;
    }
}

TEST_F(ScenePointTest, ResetSmallPlacesTheSpawnsAgain) {
    Current(kIsland, tableMenu::scene_type::Island);
    Bands(kIsland, 10, {1});
    Rank(kIsland, 10, 0);
    files->tables["monsterPoint5001"] = "0↕1_1#10#0|0↕2_2#10#0";
    sp().InitData();
    LevelRow(kIsland, 10, 1, 101);
    LevelRow(kIsland, 10, 2, 102);
    int done = 0;
    sp().ResetSmall(PointType::sMonster, [&] { ++done; });  // no spawn list yet
    RunFrames(2);
    EXPECT_EQ(done, 1);
    auto& reg = SceneSer::Instance().SerInSceneDatas;
    ASSERT_EQ(reg.size(), 2u);
    // A separate reference to the first view. The reset reuses the same keys, so the registry
    // would lead to the new object, while this reference turns null when the old one is destroyed.
    engine::Ref<SceneObject> oldView = reg.at("NIslandMons:5001:0:1")->item;
    ASSERT_NE(oldView.Get(), nullptr);
    sp().ResetSmall(PointType::sMonster, [&] { ++done; });
    EXPECT_EQ(oldView.Get(), nullptr);  // destroyed at once
    RunFrames(2);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(reg.size(), 2u);
    // Two keys and not four: the old list is replaced, not extended.
    EXPECT_EQ(sp().smallKeys.at(PointType::sMonster).size(), 2u);

    // Level 7 has no explore row. The call logs that and returns, and an empty callback is
    // accepted.
    sp().AddOneSmallBase(PointType::sMonster, 7, {});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "探险表里面没有7等级的怪"));
}

TEST_F(ScenePointTest, AnotherScenesPointsWithItsObjects) {
    Current(kSea, tableMenu::scene_type::Sea);
    files->tables["monsterPoint2005"] = "2↕1_1#10#0";
    sp().InitData();
    // Written after the set-up of the current scene, since GetScenePoint reads the other scene's
    // file when it is called.
    files->tables["monsterPoint2006"] = "2↕1_11#10#0|2↕2_12#10#1|0↕1_13#10#2|0↕2_14#10#0";
    Bands(kOtherSea, 1, {1, 51});
    // Band 1 starts at 51, so file levels 1 and 2 become 51 and 52. Only 52 has a row, which is
    // why the point of level 51 stays empty.
    LevelRow(kOtherSea, 1, 52, 152);
    Pirate(30, 3, 1);
    auto list = std::make_shared<farsail::TreeList<TreeData::SeaMonsterListone>>();
    auto boss = std::make_shared<TreeData::SeaMonsterListone>();
    boss->Key("b1");
    boss->ExpId(30);
    // Index 1 is the second boss point, level 2, counted from zero.
    boss->Index(1);
    list->push_back(boss);
    root->Our()->Temp1()->SeaTemp()->SeaMonsterList(list);

    // The result is a separate set of points that carry their objects in oldData. The caller owns
    // it, and the manager's own points must not be touched.
    ScenePoint::Points points = sp().GetScenePoint(kOtherSea, 1);
    EXPECT_EQ(Levels(points, PointType::sMonster), (std::vector<int>{51, 52}));
    auto bossPoint = points.at(PointType::bMonster).at(2);
    ASSERT_NE(bossPoint->oldData, nullptr);
    EXPECT_EQ(bossPoint->oldData->serData->Key(), "b1");
    EXPECT_TRUE(points.at(PointType::bMonster).at(1)->isEmpty);
    auto spawn = points.at(PointType::sMonster).at(52);
    ASSERT_NE(spawn->oldData, nullptr);
    EXPECT_EQ(spawn->oldData->serData->Key(), "NSeaMons:2006:0:52");
    EXPECT_TRUE(points.at(PointType::sMonster).at(51)->isEmpty);
    // The current scene's points stay as they were.
    EXPECT_EQ(Levels(sp().OnScenePointPoses, PointType::bMonster), std::vector<int>{1});
    EXPECT_TRUE(sp().OnScenePointPoses.at(PointType::bMonster).at(1)->isEmpty);
}

TEST_F(ScenePointTest, BossAndGroundPositions) {
    Current(kSea, tableMenu::scene_type::Sea);
    // This file covers several scenes, with entries of the form scene↕type↕index_x#y#floor. The
    // last entry has no coordinates and must read as not found.
    files->tables["monsterPointAll"] = "2005↕2↕0_10.5#31.5#0|2005↕2↕1_11.5#-2.5#3|2005↕7↕0_bad";
    sp().InitData();
    struct Case {
        int type, index;
        const char* text;
    };
    // Floors are shown counting from 1, and halves round to the even number: 10.5 gives 10, 31.5
    // gives 32, 11.5 gives 12 and -2.5 gives -2.
    const Case cases[] = {
        {2, 0, "1层 (10, 32) "}, {2, 1, "4层 (12, -2) "}, {2, 2, "找不到数据"}, {7, 0, "找不到数据"}};
    for (const Case& c : cases) {
        EXPECT_EQ(sp().GetBossAndGround(kSea, c.type, c.index), c.text) << c.type << "/" << c.index;
    }
    // The team text takes its arguments as strings, keeps the fractions and has different spacing,
    // so the two texts are not interchangeable.
    EXPECT_EQ(sp().GetBossAndGroundInTeam("2005", "2", "1"), "4层(11.5, -2.5)");
    EXPECT_EQ(sp().GetBossAndGroundInTeam("2005", "2", "9"), "找不到数据");
}

TEST_F(ScenePointTest, SceneSetUpWritesTheSceneIdIntoThePlayerData) {
    SceneSer::Instance().Init({}, npcParent, 3001);
    // The id is kept twice, as text in the player tree and as a number in the scene data, and one
    // set-up call has to write both.
    EXPECT_EQ(root->Our()->Scene()->SceneId(), "3001");
    EXPECT_EQ(SceneMainData::SceneId, 3001);
}

TEST_F(ScenePointTest, PickedBoxesInJson) {
    // The id does not fit in 32 bits, so a narrower type on the way would show. It is written as a
    // JSON string, not as a number.
    SceneMainData::OurRoleId = 123456789012;
    PickBox box(3, "box7", 99);
    // The whole text is compared, so field order counts, and a new box starts with isSucc false.
    EXPECT_EQ(box.ToJson(),
              R"({"eventType":3,"userId":"123456789012","boxSerId":"box7","endTime":99,"isSucc":false})");
    auto back = PickBox::ToData(R"({"eventType":4,"userId":"9","boxSerId":"b","endTime":5,"isSucc":true})");
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->eventType, 4);
    EXPECT_EQ(back->userId, "9");
    EXPECT_EQ(back->boxSerId, "b");
    EXPECT_EQ(back->endTime, 5);
    EXPECT_TRUE(back->isSucc);
    // Text that breaks off in the middle gives a result that is not ok, so callers have to check
    // it before reading the box.
    EXPECT_FALSE(PickBox::ToData("{\"eventType\":").ok());
}

}  // namespace
}  // namespace farsail::testing
