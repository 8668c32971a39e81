/*
 * Checks how names, monsters and battle line-ups lead to skeleton ids, and how stored offsets and
 * effect names are attached to a skeleton. The first test fills the name, position and effect
 * lookups and then moves real transforms in a small scene. The second goes through the static
 * lookups, whose answer also depends on the shared scene type, so that is set before the calls.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "tables/manager/LookupFixture.h"
#include "tables/rows/TableMenu.gen.h"

namespace farsail::tables {
namespace {

using testing::RowOf;
using testing::Rows;

class SkeletonLookupsTest : public testing::LookupFixture {};

TEST_F(SkeletonLookupsTest, NamesPositionsAndEffects) {
    texts->Set("hero", Rows({RowOf<Table::hero>({{"id", "1"}, {"name", "甲"}, {"allname", "小甲|甲甲"}}),
                             RowOf<Table::hero>({{"id", "2"}, {"name", "甲"}, {"allname", "乙"}}),
                             RowOf<Table::hero>({{"id", "3"}}), RowOf<Table::hero>({{"id", "4"}})}));
    // Both monsters share ModifyId 500. From id to name the first row wins, while from name to id
    // each name keeps its own entry.
    texts->Set("monster",
               Rows({RowOf<Table::monster>({{"id", "10"}, {"name", "鲨"}, {"ModifyId", "500"}}),
                     RowOf<Table::monster>({{"id", "11"}, {"name", "大鲨"}, {"ModifyId", "500"}})}));
    // Each entry is a skeleton id followed by the heights of top, middle and down.
    texts->Set("spineposcache", "100:1.5:0.8:0|101:1:2:3");
    assets->tables["spineEffect"] = "Res/Spine/a_fx1#fx2|Res/Spine/b_";
    TableMgr& mgr = Mgr();
    mgr.InitSkelNames();
    mgr.AddSkelPos();
    mgr.ReadSkelEffect();

    EXPECT_EQ(mgr.SkelNames->at("甲"), 1);
    EXPECT_EQ(mgr.SkelNames->at(""), 3) << "empty names share the key, the first wins";
    EXPECT_EQ(mgr.SkelNickNames->at("小甲"), 1);
    EXPECT_EQ(mgr.SkelNickNames->at("乙"), 2);
    // "小甲|甲甲" gives only its first part, and heroes without such a text add nothing, which leaves
    // two entries.
    EXPECT_EQ(mgr.SkelNickNames->size(), 2u);
    EXPECT_EQ(mgr.MonsterNames->at(500), "鲨");
    EXPECT_EQ(mgr.MonsterIds->at("大鲨"), 500);
    EXPECT_EQ(mgr.skelEffectPaths->at("Res/Spine/a"), (std::vector<std::string>{"fx1", "fx2"}));
    // A path with nothing after the underscore still gets a key, with an empty list.
    EXPECT_TRUE(mgr.skelEffectPaths->at("Res/Spine/b").empty());

    engine::Engine engine;
    engine::SceneObject* skel = engine.CreateObject("skel", nullptr);
    engine::Transform& t = skel->GetTransform();
    engine::Transform& top = engine.CreateObject("top", &t)->GetTransform();
    engine::Transform& middle = engine.CreateObject("middle", &t)->GetTransform();
    engine::Transform& down = engine.CreateObject("down", &t)->GetTransform();
    // The stored height of down is 0, the same as where a new object may start, so it is moved
    // away first to make the reset visible.
    down.SetLocalPosition({9, 9, 9});
    mgr.SetSkelPos(100, t);
    EXPECT_EQ(top.LocalPosition(), (engine::Vec3{0, 1.5f, 0}));
    EXPECT_EQ(middle.LocalPosition(), (engine::Vec3{0, 0.8f, 0}));
    EXPECT_EQ(down.LocalPosition(), (engine::Vec3{0, 0, 0}));
    mgr.SetSkelPos(999, t);
    EXPECT_EQ(top.LocalPosition(), (engine::Vec3{0, 1.5f, 0})) << "no entry: nothing moves";
}

TEST_F(SkeletonLookupsTest, MonsterAndLineUpSkeletons) {
    texts->Set("monster",
               Rows({RowOf<Table::monster>({{"id", "10"}, {"ModifyId", "500"}, {"SeaModifyId", "501"}}),
                     RowOf<Table::monster>({{"id", "11"}, {"ModifyId", "600"}})}));
    texts->Set("hero", Rows({RowOf<Table::hero>({{"id", "100"}, {"ModifyId", "105"}})}));
    // Ids 1 to 10 are looked up in the table battle/b_1. Id 50, used at the end, lies outside that
    // range.
    texts->Set("battle/battleTable", "1-10:battle/b_1,");
    texts->Set(
        "battle/b_1",
        Rows({RowOf<Table::battle_array>({{"id", "1"}, {"npcInfo", "100_1|200_2"}, {"MonsterId", "10"}}),
              RowOf<Table::battle_array>({{"id", "2"}, {"npcInfo", "300_1"}, {"MonsterId", "77"}})}));

    struct Case {
        int32_t monster;
        bool real;
        int32_t sceneType;
        int32_t want;
    };
    // The sea id 501 is used only with the flag set and scene type 2. Monster 11 has no sea id and
    // falls back to 600, and monster 12 has no row and gets the default 110018.
    const Case cases[] = {
        {10, true, 2, 501}, {10, false, 2, 500},   {10, true, 1, 500},
        {11, true, 2, 600}, {12, true, 2, 110018},
    };
    for (const Case& c : cases) {
        SceneMainData::sceneType = static_cast<tableMenu::scene_type>(c.sceneType);
        EXPECT_EQ(TableMgr::GetMonsterSkelId(c.monster, c.real), c.want)
            << c.monster << " " << c.real << " " << c.sceneType;
    }

    TableMgr& mgr = Mgr();
    mgr.Init();
    // The loop leaves the shared scene type at its last case, so it is set again for the checks
    // below.
    SceneMainData::sceneType = tableMenu::scene_type::Sea;
    EXPECT_EQ(TableMgr::GetOutBattleSkelID(1, true), 501);
    EXPECT_EQ(TableMgr::GetOutBattleSkelID(2, true), 110018) << "a monster without a row";
    // "100_1|200_2" yields unit 100, whose hero row redirects to 105. Unit 300 in line-up 2 has no
    // hero row and is returned as it is.
    EXPECT_EQ(TableMgr::GetSkelByFirstBattlenpcInfo(1), 105) << "the first unit, redirected";
    EXPECT_EQ(TableMgr::GetSkelByFirstBattlenpcInfo(2), 300);
    farsail::testing::LogCapture log;
    // An unknown line-up gives 0 here, but the default skeleton in the call below.
    EXPECT_EQ(TableMgr::GetSkelByFirstBattlenpcInfo(50), 0);
    EXPECT_EQ(TableMgr::GetOutBattleSkelID(50, true), 110018);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "找不到战斗Id:50"));
}

}  // namespace
}  // namespace farsail::tables
