/*
 * Checks the cached equipment, inscriptions and heroes that task conditions read, and the
 * side-task list built from mission progress. Table rows are written as text before each test;
 * node values are then sent in by key, and the caches are read back through heroes() or data().
 * Heroes refer to the same piece and inscription records the other two maps hold, so a batch
 * normally sends those before the heroes. The side-task list is a snapshot that changes when
 * SetMGTaskData runs, not when a mission value arrives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/LogCapture.h"
#include "data/TreeJson.h"
#include "features/tasks/TaskFixture.h"
#include "platform/engine/Engine.h"
#include "tables/rows/TableMenu.gen.h"

namespace farsail::testing {
namespace {

// The rows give hero 1001 class 1 and hero 1002 class 2. Pieces 501, 502, 503 and 505 are of type
// 1 and 504 is of type 2. Inscription 601 names hero 1001 in heroId and 602 names none. Several
// tests rest on these pairings, so a changed row can alter results far from here.
class CacheTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        texts->Set("hero", Rows({RowOf<Table::hero>({{"id", "1001"}, {"hero_classify", "1"}}),
                                 RowOf<Table::hero>({{"id", "1002"}, {"hero_classify", "2"}})}));
        texts->Set("equip", Rows({Equip(501, 1, 1, 3), Equip(502, 1, 2, 4), Equip(503, 1, 3, 5),
                                  Equip(504, 2, 1, 3), Equip(505, 1, 1, 4)}));
        texts->Set(
            "inscriptions",
            Rows({RowOf<Table::inscriptions>({{"id", "601"}, {"prop_quality", "5"}, {"heroId", "1001"}}),
                  RowOf<Table::inscriptions>({{"id", "602"}, {"prop_quality", "3"}, {"heroId", "0"}})}));
    }
    // Builds one equip row. The three numbers after the id are type, part and quality, so
    // Equip(505, 1, 1, 4) has the part of 501 but a higher quality. The star is 1 throughout.
    static std::string Equip(int id, int type, int part, int quality) {
        return RowOf<Table::equip>({{"id", std::to_string(id)},
                                    {"equip_type", std::to_string(type)},
                                    {"equip_part_type", std::to_string(part)},
                                    {"quality", std::to_string(quality)},
                                    {"star", "1"}});
    }
    // Builds one member without outer braces, so callers can join several with commas and add the
    // braces. The serial identifies the owned piece and the id its table row: Piece(11, 501, 1001)
    // is serial 11, made from row 501 and worn by hero 1001.
    static std::string Piece(int serial, int id, int heroId) {
        return "\"" + std::to_string(serial) + "\":{\"Key\":" + std::to_string(serial) +
               ",\"Id\":" + std::to_string(id) + ",\"Lv\":3,\"HeroId\":" + std::to_string(heroId) + "}";
    }
    // Equips and InsDic are written by slot, counting from 1, with the serial inside: {11, 99}
    // becomes slot "1" with serial 11 and slot "2" with serial 99. Level, star, quality and power
    // are fixed numbers that the first test reads back.
    static std::string Hero(int id, const std::vector<int>& equips, const std::vector<int>& inss = {}) {
        std::string out = "\"" + std::to_string(id) + "\":{\"Key\":" + std::to_string(id) +
                          ",\"Lv\":9,\"Star\":4,\"Qua\":3,\"Power\":77,\"Equips\":{";
        for (std::size_t i = 0; i < equips.size(); ++i) {
            // The std::string is needed because the conditional yields a character pointer, and
            // two pointers cannot be joined with a plus.
            out += (i ? "," : "") + std::string("\"") + std::to_string(i + 1) +
                   "\":{\"EquipSerId\":" + std::to_string(equips[i]) + "}";
        }
        out += "},\"InsDic\":{";
        for (std::size_t i = 0; i < inss.size(); ++i) {
            out += (i ? "," : "") + std::string("\"") + std::to_string(i + 1) +
                   "\":{\"InsSerId\":" + std::to_string(inss[i]) + "}";
        }
        return out + "}}";
    }
    std::vector<std::string> Keys(const TaskDataMain::Map<UserEquipsoneMain>& m) {
        std::vector<std::string> out;
        for (const auto& [k, v] : m) {
            out.push_back(k);
        }
        return out;
    }
    const HaveHeroDiconeMain& Owned(const std::string& id) { return *heroes().haveHeros.at(id); }
};

TEST_F(CacheTest, TheFiveNodeKeysRefreshTheirMaps) {
    Apply({{keys::kUserEquips, "{" + Piece(11, 501, 1001) + "," + Piece(12, 502, 0) + "}"},
           {keys::kUserInss, R"({"21":{"Key":21,"Id":601,"Lv":7,"HeroId":1001}})"},
           {keys::kHaveHeroDic, "{" + Hero(1001, {11, 99}, {21, 21}) + "}"}});
    ASSERT_EQ(heroes().userEquips.size(), 2u);
    const UserEquipsoneMain& piece = *heroes().userEquips.at("11");
    EXPECT_EQ(piece.Id, 501);
    // Type, PartType and Quality are not in the value sent; they come from equip row 501, found
    // through Id. The inscription's Quality and ExclusiveHero and the hero's Classify below are
    // filled from their tables in the same way.
    EXPECT_EQ(piece.Type, 1);
    EXPECT_EQ(piece.PartType, 1);
    EXPECT_EQ(piece.Quality, 3);
    EXPECT_EQ(piece.HeroId, 1001);
    const InsDiconeMain& ins = *heroes().userInss.at("21");
    EXPECT_EQ(ins.Quality, 5);
    EXPECT_EQ(ins.ExclusiveHero, 1001);
    const HaveHeroDiconeMain& hero = Owned("1001");
    EXPECT_EQ(hero.Lv, 9);
    EXPECT_EQ(hero.Star, 4);
    EXPECT_EQ(hero.Qua, 3);
    EXPECT_EQ(hero.Classify, 1);
    EXPECT_EQ(hero.Power, 77);
    ASSERT_EQ(hero.Equips.size(), 1u) << "serial 99 is not in the cache";
    // The hero's map is keyed by the piece's serial "11", not by the slot "1" used in the value.
    // Comparing the pointers shows that hero and equipment cache hold one record, so a change to
    // it is seen from both.
    EXPECT_EQ(hero.Equips.at("11"), heroes().userEquips.at("11")) << "shared record";
    EXPECT_EQ(hero.InsDic.size(), 1u) << "a serial listed twice is taken once";

    // The object forms: Our.Item refreshes both maps, Our.Hero the heroes.
    Apply({{keys::kOurItem,
            "{\"UserEquips\":{" + Piece(13, 503, 0) + R"(},"UserInss":{"22":{"Key":22,"Id":602,"Lv":1}}})"},
           {keys::kOurHero, "{\"HaveHeroDic\":{" + Hero(1002, {13}) + "}}"}});
    EXPECT_TRUE(heroes().userEquips.contains("13"));
    EXPECT_TRUE(heroes().userInss.contains("22"));
    EXPECT_EQ(Owned("1002").Equips.size(), 1u);
    EXPECT_EQ(Owned("1002").Classify, 2);
}

TEST_F(CacheTest, Removals) {
    Apply({{keys::kUserEquips,
            "{" + Piece(11, 501, 0) + "," + Piece(12, 502, 0) + "," + Piece(13, 503, 0) + "}"},
           {keys::kUserInss, R"({"21":{"Key":21,"Id":601},"22":{"Key":22,"Id":602}})"},
           {keys::kHaveHeroDic, "{" + Hero(1001, {}) + "," + Hero(1002, {}) + "}"}});
    // A piece leaves the cache in two ways: by a negative Key, as for 11, or by an Id of 0 under a
    // positive Key, as for 12. Inscriptions follow the same two rules.
    data().RefreshTaskDataMain(keys::kUserEquips, R"({"11":{"Key":-11},"12":{"Key":12,"Id":0}})");
    data().RefreshTaskDataMain(keys::kUserInss, R"({"21":{"Key":-21,"Id":601},"22":{"Key":22,"Id":0}})");
    // The member name "1001" selects the hero and the Key only supplies the sign, so -5 still
    // removes 1001.
    data().RefreshTaskDataMain(keys::kHaveHeroDic, R"({"1001":{"Key":-5}})");
    EXPECT_EQ(Keys(heroes().userEquips), (std::vector<std::string>{"13"}));
    EXPECT_TRUE(heroes().userInss.empty());
    EXPECT_FALSE(heroes().haveHeros.contains("1001"));
    EXPECT_TRUE(heroes().haveHeros.contains("1002"));
}

TEST_F(CacheTest, HeroBeforeAnyEquipmentHasNoEquips) {
    // Serial 11 is not cached yet, so the hero gets no entry for it, neither an empty one nor a
    // placeholder.
    Apply({{keys::kHaveHeroDic, "{" + Hero(1001, {11}) + "}"}});
    EXPECT_TRUE(Owned("1001").Equips.empty());
    // An equipment delta naming the owned wearer attaches the piece.
    Apply({{keys::kUserEquips, "{" + Piece(11, 501, 1001) + "}"}});
    ASSERT_EQ(Owned("1001").Equips.size(), 1u);
    EXPECT_EQ(Owned("1001").Equips.at("11"), heroes().userEquips.at("11"));
}

TEST_F(CacheTest, AValueThatMapsToNothingRebuildsFromTheTreeInOrder) {
    // The tree holds heroes, equipment and inscriptions the caches have not seen.
    data().RefreshTaskDataMain(keys::kUserEquips, "{}");
    auto tree = TreeJson::Read<TreeData::Root>(
        R"({"Our":{"Item":{"UserEquips":{)" + Piece(11, 501, 1001) +
        R"(},"UserInss":{"21":{"Key":21,"Id":601,"HeroId":1001}}},"Hero":{"HaveHeroDic":{)" +
        Hero(1001, {11}, {21}) + "}}}}");
    ASSERT_TRUE(tree) << tree.error();
    // The tree is swapped directly, without a refresh, so the caches know nothing of its contents.
    // The assertion on the next line confirms that before the rebuild is triggered.
    AllValueData::Instance().rootData = tree.value();
    ASSERT_TRUE(heroes().haveHeros.empty());
    // A blank value sent under the heroes key alone has to load all three maps. Equipment and
    // inscriptions must be filled before the heroes, otherwise serials 11 and 21 would not be
    // found and the hero would have neither.
    data().RefreshTaskDataMain(keys::kHaveHeroDic, "  ");
    ASSERT_TRUE(heroes().haveHeros.contains("1001"));
    EXPECT_EQ(Owned("1001").Equips.at("11"), heroes().userEquips.at("11"));
    EXPECT_EQ(Owned("1001").InsDic.at("21"), heroes().userInss.at("21"));
}

TEST_F(CacheTest, APieceThatChangesWearerLeavesTheFormerWearer) {
    Apply({{keys::kUserEquips, "{" + Piece(900, 501, 1001) + "}"},
           {keys::kUserInss, R"({"21":{"Key":21,"Id":601,"Lv":7,"HeroId":1001}})"},
           {keys::kHaveHeroDic, "{" + Hero(1001, {900}, {21}) + "," + Hero(1002, {}) + "}"}});
    ASSERT_TRUE(Owned("1001").Equips.contains("900"));
    // No hero value is sent here. The changed HeroId alone has to take the piece and the
    // inscription from 1001 and give them to 1002.
    Apply({{keys::kUserEquips, "{" + Piece(900, 501, 1002) + "}"},
           {keys::kUserInss, R"({"21":{"Key":21,"Id":601,"Lv":7,"HeroId":1002}})"}});
    EXPECT_FALSE(Owned("1001").Equips.contains("900"));
    EXPECT_FALSE(Owned("1001").InsDic.contains("21"));
    EXPECT_EQ(Owned("1002").Equips.at("900"), heroes().userEquips.at("900"));
    EXPECT_EQ(Owned("1002").InsDic.at("21"), heroes().userInss.at("21"));
    const TaskData::Dic empty;
    // If the former wearer kept its entry, the shared record would be reachable through both
    // heroes and this count could come out as 2.
    EXPECT_EQ(data().GetAssertValue("17_3066_1_1", &empty), 1) << "the piece counts once";
    EXPECT_EQ(data().GetAssertValue("17_3064_1", &empty), 1);
    // Taken off: no wearer keeps it.
    Apply({{keys::kUserEquips, "{" + Piece(900, 501, 0) + "}"}});
    EXPECT_FALSE(Owned("1002").Equips.contains("900"));
}

TEST_F(CacheTest, ValuesThatDoNotMapChangeNothing) {
    Apply({{keys::kUserEquips, "{" + Piece(11, 501, 0) + "}"}});
    // The brackets are balanced, so the text is well-formed JSON; it is expected to be refused all
    // the same, with 200 levels of nesting below the inscription.
    std::string deep(200, '[');
    deep += std::string(200, ']');
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {keys::kUserEquips, "{bad"},
        {keys::kUserEquips, R"({"12":{"Key":"x","Id":502}})"},
        {keys::kHaveHeroDic, R"({"1001":{"Key":1001,"Lv":"high"}})"},
        {keys::kOurItem, R"({"UserEquips":[1,2]})"},
        {keys::kUserInss, R"({"22":{"Key":22,"Id":602,"More":)" + deep + "}}"},
    };
    for (const auto& [key, value] : cases) {
        // A fresh capture for each case keeps the count to that value alone: exactly one error,
        // and it has to name the node key.
        LogCapture log;
        data().RefreshTaskDataMain(key, value);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << value;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::to_string(key))) << value;
    }
    EXPECT_EQ(Keys(heroes().userEquips), (std::vector<std::string>{"11"}));
    EXPECT_TRUE(heroes().userInss.empty());
    EXPECT_TRUE(heroes().haveHeros.empty());
    LogCapture log;
    // The same broken text under a key the caches do not follow must stay silent, which shows that
    // the key is checked before the value is parsed.
    data().RefreshTaskDataMain(12345, "{bad");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << "other keys are not read";
}

TEST_F(CacheTest, EditorToolBattleKeepsTheHeroes) {
    engine::Engine engine;
    // Registers an empty scene, loads it and runs two frames so that the switch can finish before
    // the next refresh. The ASSERT inside returns from the lambda only; the test itself would
    // carry on after a failed load.
    auto enter = [&](const std::string& name) {
        engine.RegisterScene(name, [](engine::Engine&) {});
        ASSERT_TRUE(engine.LoadSceneAsync(name).ok()) << name;
        engine.Step(1.0f / 60);
        engine.Step(1.0f / 60);
    };
    SceneMainData::isEditorTool = true;
    enter("Battle");
    // The value is dropped as long as the editor flag is set and the scene is Battle. The same
    // value sent from City below is taken, so the flag alone does not block heroes.
    Apply({{keys::kHaveHeroDic, "{" + Hero(1001, {}) + "}"}});
    EXPECT_TRUE(heroes().haveHeros.empty());
    enter("City");
    Apply({{keys::kHaveHeroDic, "{" + Hero(1001, {}) + "}"}});
    EXPECT_TRUE(heroes().haveHeros.contains("1001"));
}

TEST_F(CacheTest, UnwornExclusiveInscription) {
    // Inscription 21 is exclusive to 1001 but worn by 1002, and 22 is unworn but exclusive to
    // nobody. Neither condition is enough alone: the check needs an unworn inscription that is
    // exclusive to the hero asked for.
    Apply({{keys::kUserInss, R"({"21":{"Key":21,"Id":601,"HeroId":1002},"22":{"Key":22,"Id":602}})"}});
    EXPECT_FALSE(heroes().CheckHaveHeroIns(1001)) << "worn";
    Apply({{keys::kUserInss, R"({"21":{"Key":21,"Id":601,"HeroId":0}})"}});
    EXPECT_TRUE(heroes().CheckHaveHeroIns(1001));
    EXPECT_FALSE(heroes().CheckHaveHeroIns(1002));
}

TEST_F(CacheTest, HeroEquipTiers) {
    // Hero 1001 (class 1) wears 501 (part 1, quality 3: slot 0). Spare type-1 pieces: 502
    // (slot 8, tier 1), 503 (slot 15, tier 2) and 505 (slot 6, tier 1); 504 is another type.
    Apply(
        {{keys::kUserEquips, "{" + Piece(11, 501, 1001) + "," + Piece(12, 502, 0) + "," + Piece(13, 503, 0) +
                                 "," + Piece(14, 504, 0) + "," + Piece(15, 505, -1) + "}"},
         {keys::kHaveHeroDic, "{" + Hero(1001, {11}) + "," + Hero(1002, {}) + "}"}});
    struct Case {
        bool open32;
        bool open33;
        // One mark for each tier, 1 when a spare piece would fill a slot that the hero leaves
        // open. It is a mark and not a count: 502 and 505 both belong to tier 1, yet the expected
        // value is 1.
        std::array<std::int32_t, 3> tiers;
    };
    // Unlock 32 opens tier 1 and unlock 33 opens tier 2, each independently of the other. Tier 0
    // stays 0 for hero 1001 in all four cases, because its slot 0 is filled by 501 and no other
    // spare type-1 piece belongs to that tier.
    const std::vector<Case> cases = {{false, false, {0, 0, 0}},
                                     {true, false, {0, 1, 0}},
                                     {false, true, {0, 0, 1}},
                                     {true, true, {0, 1, 1}}};
    for (const Case& c : cases) {
        texts->Set(
            "unlock",
            Rows({RowOf<Table::unlock>({{"id", "32"}, {"OpenCondition1", c.open32 ? "6_0" : "6_9"}}),
                  RowOf<Table::unlock>({{"id", "33"}, {"OpenCondition1", c.open33 ? "6_0" : "6_9"}})}));
        // The unlock rows have just been rewritten, so rows cached from the previous case must be
        // dropped, or the check could go on using the old conditions.
        TableCache::Instance().clear();
        // The line-up may name a hero who is not owned: "7" adds no entry. The result covers the
        // owned heroes, and 1002 gets zeros even though spare piece 504 would fit it.
        auto result = heroes().CheckHeroEquip({"1001", "7"});
        ASSERT_EQ(result.size(), 2u);
        EXPECT_EQ(result.at("1001"), c.tiers) << c.open32 << c.open33;
        EXPECT_EQ(result.at("1002"), (std::array<std::int32_t, 3>{0, 0, 0})) << "not in the line-up";
    }
    // Hero 1002 (class 2) leaves slot 0 empty while the spare type-2 piece 504 fits it;
    // once it wears a slot-0 piece, the spare no longer counts.
    EXPECT_EQ(heroes().CheckHeroEquip({"1002"}).at("1002")[0], 1);
    // Piece 18 is a second copy of row 504, now worn by 1002. Spare piece 14 is still in the
    // cache, so the mark drops because the slot is filled and not because the spare is gone.
    Apply({{keys::kUserEquips, "{" + Piece(18, 504, 1002) + "}"},
           {keys::kHaveHeroDic, "{" + Hero(1002, {18}) + "}"}});
    EXPECT_EQ(heroes().CheckHeroEquip({"1002"}).at("1002")[0], 0);
}

class SideTaskTest : public TaskTest {
protected:
    void SetUp() override {
        TaskTest::SetUp();
        // Group 7: steps 7001 (no need), 7002 (main progress 12 and step 5001); group 5: 5001, 5002.
        texts->Set("side_mission",
                   Rows({Step(5001, 5, "1_100_1", "0|0", ""), Step(5002, 5, "1_100_9|2_100_1", "0", ""),
                         Step(7001, 7, "", "0|0", ""), Step(7002, 7, "1_100_1", "12|5001", ""),
                         Step(8001, 8, "1_100_1", "0", "40"), Step(9001, 9, "1_100_1", "", "")}));
        texts->Set("unlock", Rows({RowOf<Table::unlock>({{"id", "40"}, {"OpenCondition1", "1_100_50"}})}));
        texts->Set("assert_type", Rows({RowOf<Table::assert_type>({{"id", "1"}, {"IsProp", "1"}}),
                                        RowOf<Table::assert_type>({{"id", "2"}, {"IsProp", "1"}})}));
        Apply({{keys::kItemlist, R"({"100":{"Key":100,"Num":3,"Add":3},"410069":{"Key":410069,"Num":12}})"}});
    }
    // OpenCondition holds numbers separated by "|": the main progress needed, then a step that
    // must be finished, with 0 meaning no need. The condition text uses the same separator for
    // several conditions, so step 5002 has two.
    static std::string Step(int id, int group, const std::string& condition, const std::string& open,
                            const std::string& unionId) {
        return RowOf<Table::side_mission>({{"id", std::to_string(id)},
                                           {"task_type", std::to_string(group)},
                                           {"condition", condition},
                                           {"OpenCondition", open},
                                           {"Union", unionId}});
    }
    // Ids are returned in display order, so comparing the vector checks the sorting as well as the
    // selection.
    std::vector<std::int32_t> Shown() {
        std::vector<std::int32_t> ids;
        for (const auto& item : data().ShowGMDatas) {
            ids.push_back(item->GMTable->id);
        }
        return ids;
    }
};

TEST_F(SideTaskTest, CanShow) {
    // mainIndex and overSide are set by hand here, so CanShow is tested without the list rebuild
    // that otherwise fills them.
    data().mainIndex = 12;
    EXPECT_TRUE(data().CanShow(0, {0, 0}, ""));
    EXPECT_FALSE(data().CanShow(0, {12, 5001}, "")) << "5001 not finished";
    data().overSide = {5001};
    EXPECT_TRUE(data().CanShow(0, {12, 5001}, ""));
    // Step 5001 is still finished, but progress 11 is below the 12 required: both needs must hold
    // at the same time.
    data().mainIndex = 11;
    EXPECT_FALSE(data().CanShow(0, {12, 5001}, ""));
    EXPECT_FALSE(data().CanShow(0, {}, "")) << "no number: the step does not show";
    EXPECT_FALSE(data().CanShow(0, {0}, "40")) << "unlock 40 closed";
    EXPECT_TRUE(data().CanShow(0, {0}, "41")) << "no unlock row: open";
    EXPECT_FALSE(data().CanShow(0, {0}, "x"));
}

TEST_F(SideTaskTest, TheListShowsTheNextStepOfEveryGroup) {
    Apply({{keys::kMission, R"({"Missions":{"MissionsMap":{"0":{"Key":0,"Level":3},"5":{"Key":5,"Level":1},)"
                            R"("7":{"Key":7,"Level":2}}}})"},
           {keys::kFirsthId, "5"}});
    data().SetMGTaskData();
    EXPECT_EQ(data().mainIndex, 12);
    EXPECT_EQ(data().gmdatas.size(), 3u);
    // Level counts the finished steps of a group. Group 5 at level 1 has finished 5001, and group
    // 7 at level 2 has finished 7001 and 7002.
    EXPECT_EQ(data().overSide, (std::vector<std::int32_t>{5001, 7001, 7002}));
    // Group 5 shows 5002 (not done), group 7 is through its steps, group 8 needs unlock 40, group 9
    // has no open condition number; 5002 is of the first group.
    ASSERT_EQ(Shown(), (std::vector<std::int32_t>{5002}));
    const GMItem& item = *data().ShowGMDatas[0];
    // The second condition is met with 3 of 1 and the first is not with 3 of 9, so the state stays
    // 0: a step is done only when all its conditions are.
    EXPECT_EQ(item.Cur, (std::vector<std::int64_t>{3, 3}));
    EXPECT_EQ(item.Max, (std::vector<std::int64_t>{9, 1}));
    EXPECT_EQ(item.States, 0);

    // A snapshot: the mission map changing does not change the list until the next rebuild.
    Apply({{keys::kMission, R"({"Missions":{"MissionsMap":{"0":{"Key":0,"Level":3}}}})"}});
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{5002}));
    data().SetMGTaskData();
    // The new mission value has no entry for groups 5 and 7, so both start again at their first
    // step. Both steps count as done: 5001 needs 1 and has 3, and 7001 has nothing to meet.
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{5001, 7001}));
    EXPECT_EQ(data().ShowGMDatas[1]->Cur, (std::vector<std::int64_t>{0})) << "a step without conditions";
    EXPECT_EQ(data().ShowGMDatas[1]->States, 1);
}

TEST_F(SideTaskTest, SortPutsDoneThenTheFirstGroupThenTheRest) {
    // Fills in just the fields the sort and Shown() read: the row's id and group, and the item's
    // state.
    auto item = [](int id, int group, int state) {
        auto row = std::make_shared<Table::side_mission>();
        row->id = id;
        row->task_type = group;
        auto g = std::make_shared<GMItem>();
        g->GMTable = row;
        g->States = state;
        return g;
    };
    Apply({{keys::kFirsthId, "7"}});
    data().ShowGMDatas = {item(1, 5, 0), item(2, 7, 0), item(3, 6, 1),
                          item(4, 7, 1), item(5, 8, 0), item(6, 7, 0)};
    data().GMTaskSort();
    std::vector<std::int32_t> ids = Shown();
    // Items 3 and 4 are done and lead, and 3 stays ahead of 4 although 4 belongs to the first
    // group 7. Next come 2 and 6, the unfinished items of group 7, and then 1 and 5. Within each
    // block the items stand in the order they were given.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{3, 4, 2, 6, 1, 5}));
}

}  // namespace
}  // namespace farsail::testing
