/*
 * Queries TableMgr with no table text and no asset in the sources, first on a cleared manager and
 * then after Init, and pins the empty value each query gives. The part after the loop looks at the
 * maps that Init leaves behind.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "tables/manager/LookupFixture.h"

namespace farsail::tables {
namespace {

class EmptyTablesTest : public testing::LookupFixture {};

// No table or asset at all: every query answers its empty value.
TEST_F(EmptyTablesTest, EveryQueryReturnsItsEmptyValue) {
    farsail::testing::LogCapture log;
    for (bool afterInit : {false, true}) {
        SCOPED_TRACE(afterInit ? "after Init" : "before Init");
        // Both singletons are cleared for each pass, so the pass after Init does not run on maps
        // that queries of the first pass have built.
        TableMgr::Instance().clear();
        TableCache::Instance().clear();
        TableMgr& mgr = Mgr();
        if (afterInit) {
            mgr.Init();
            EXPECT_FALSE(log.Contains("failed")) << "no Init step fails on empty tables";
        }
        EXPECT_TRUE(mgr.GetBattleAward(1).empty());
        EXPECT_EQ(mgr.GetExplorePirate(1, 1, 1), nullptr);
        // Kind 99 has no row to name it, so the folder and file names are empty and just the
        // separators remain.
        EXPECT_EQ(mgr.TypeExploreData(99, "1", ""), "explore//");
        EXPECT_EQ(mgr.GetInsMscByInsStar(1, 1), "");
        EXPECT_EQ(mgr.GetInsMscByInsId(1), "");
        EXPECT_FALSE(mgr.IsHaveLinkHot({"1"}, "1", {1}));
        // The empty answer here is a list with one 0, the entry that stands ahead of real skin
        // ids, so callers cannot test it with empty().
        EXPECT_EQ(mgr.GetPetSkin(1), (std::vector<int32_t>{0}));
        EXPECT_TRUE(mgr.SetPetStarData().empty());
        EXPECT_EQ(mgr.GetPropName(1), " 缺少道具");
        EXPECT_EQ(mgr.GetMaxEquipValue("a", 1, 1), -1);
        EXPECT_TRUE(mgr.GetFashionShopData().empty());
        EXPECT_EQ(mgr.GetShipSkillYardName(1), "");
        EXPECT_EQ(mgr.GetSkillBook(1), nullptr);
        mgr.InitCityWarTable();
        EXPECT_TRUE(mgr.CityWarScene.empty() && mgr.CityWarNorMonster.empty());
        mgr.InitStoryMainNpcPos();
        EXPECT_TRUE(mgr.StoryMainNpcPos.empty() && mgr.npcNameMap.empty() && mgr.npcTaskFind.empty());
        engine::Engine engine;
        engine::Transform& t = engine.CreateObject("skel", nullptr)->GetTransform();
        // Returns nothing to compare; the call has to get through with no position known for id 1.
        mgr.SetSkelPos(1, t);
        // These two fall back to a fixed skeleton id, while GetSkelByFirstBattlenpcInfo answers 0.
        EXPECT_EQ(TableMgr::GetMonsterSkelId(1, true), 110018);
        EXPECT_EQ(TableMgr::GetOutBattleSkelID(1, true), 110018);
        EXPECT_EQ(TableMgr::GetSkelByFirstBattlenpcInfo(1), 0);
        mgr.GetSkelId();
    }
    // After Init the built maps exist and are empty (or hold their fixed content).
    TableMgr& mgr = Mgr();
    // The manager is still the one of the last pass, on which Init ran. at() throws for an absent
    // key, so kind 3 must be present even though its map is empty.
    EXPECT_TRUE(mgr.LinkHeros->empty() && mgr.ModifyHeroId->empty() && mgr.InsLock->at(3).empty());
    EXPECT_TRUE(mgr.LevelIds->empty() && mgr.SceneMainSea->empty() && mgr.MonsterType->empty());
    EXPECT_TRUE(mgr.LastStoryIds->at(0).empty() && mgr.TaskItemNearDatas->at(0).empty());
    EXPECT_EQ(mgr.SideStoryLast->at(1), 0);
    EXPECT_TRUE(mgr.skelPos->empty() && mgr.skelEffectPaths->empty() && mgr.ExploreLvPirate->empty());
    EXPECT_EQ(mgr.ShipSkillRound->size(), 3u);
    EXPECT_EQ(mgr.EquipAwakenMax, 0);
    EXPECT_TRUE(mgr.OpenBattleSpeedLv->empty());
}

}  // namespace
}  // namespace farsail::tables
