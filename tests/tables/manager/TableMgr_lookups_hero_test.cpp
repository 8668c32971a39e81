/*
 * Fills the hero, skin, inscription and pet tables in memory, runs the single TableMgr Init steps
 * that build maps from them, and checks the maps and the queries. The rows contain gaps, repeats
 * and references to absent rows, which pins down which row wins and what a miss returns. Texts are
 * set ahead of the Init steps, since those steps read them.
 */
#include <gtest/gtest.h>

#include "tables/manager/LookupFixture.h"
#include "util/RegexTool.h"

namespace farsail::tables {
namespace {

using testing::RowOf;
using testing::Rows;

class HeroLookupsTest : public testing::LookupFixture {};

TEST_F(HeroLookupsTest, StarRoleLevelsAndInscriptionSlots) {
    // BinsNum 2 first at star 3; a count of 0 adds nothing; count 1 is never taken, so slot 0 is a gap.
    texts->Set("hero_star_role", Rows({RowOf<Table::hero_star_role>({{"id", "1"},
                                                                     {"star", "1"},
                                                                     {"curCommonSkill", "1"},
                                                                     {"CurBigSkill", "1"},
                                                                     {"BinsNum", "0"},
                                                                     {"YinsNum", "1"}}),
                                       RowOf<Table::hero_star_role>({{"id", "2"},
                                                                     {"star", "3"},
                                                                     {"curCommonSkill", "1"},
                                                                     {"CurBigSkill", "2"},
                                                                     {"BinsNum", "2"},
                                                                     {"YinsNum", "1"}}),
                                       RowOf<Table::hero_star_role>({{"id", "3"},
                                                                     {"star", "5"},
                                                                     {"curCommonSkill", "2"},
                                                                     {"CurBigSkill", "2"},
                                                                     {"BinsNum", "2"},
                                                                     {"RinsNum", "3"}})}));
    TableMgr& mgr = Mgr();
    mgr.InitSkillLvData();
    mgr.InitLockInsNum();

    struct Case {
        // Points into the manager's own maps, so the manager must not be cleared or built again
        // while the cases are in use.
        const IntMap<int32_t>* map;
        std::vector<std::pair<int32_t, int32_t>> want;
    };
    // The two kinds of map hold different values. The skill maps give the id of the first row with
    // a level: curCommonSkill 2 first stands in row 3, at star 5, and the map says 3. The InsLock
    // maps give the star, under the count less one: BinsNum 2 at star 3 becomes slot 1 with value
    // 3, and RinsNum 3 at star 5 becomes slot 2 with value 5.
    const Case cases[] = {
        {&*mgr.norSkillNextLvStars, {{1, 1}, {2, 3}}},
        {&*mgr.bigSkillNextLvStars, {{1, 1}, {2, 2}}},
        {&mgr.InsLock->at(3), {{1, 3}}},
        {&mgr.InsLock->at(4), {{0, 1}}},
        {&mgr.InsLock->at(5), {{2, 5}}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Copied into a vector so that the order of iteration is compared too, which lookups by
        // key would not show.
        std::vector<std::pair<int32_t, int32_t>> got(cases[i].map->begin(), cases[i].map->end());
        EXPECT_EQ(got, cases[i].want) << "case " << i;
    }
    std::vector<int32_t> kinds;
    for (const auto& [kind, slots] : *mgr.InsLock) {
        kinds.push_back(kind);
    }
    // Kind 3 is filled from BinsNum, 4 from YinsNum and 5 from RinsNum.
    EXPECT_EQ(kinds, (std::vector<int32_t>{3, 4, 5}));
}

TEST_F(HeroLookupsTest, RelationsSkinsInscriptionsAndPets) {
    texts->Set(
        "hero_relations",
        Rows({RowOf<Table::hero_relations>({{"id", "1"}, {"heroId", "100"}, {"targetHeroIds", "200"}}),
              RowOf<Table::hero_relations>({{"id", "2"}, {"heroId", "100"}, {"targetHeroIds", "300"}})}));
    texts->Set("hero", Rows({RowOf<Table::hero>({{"id", "100"}, {"Piece", "7"}, {"ModifyId", "101"}}),
                             RowOf<Table::hero>({{"id", "200"}, {"Piece", "8"}})}));
    texts->Set("hero_skin",
               Rows({RowOf<Table::hero_skin>({{"id", "9001"}, {"name", "S1"}, {"HeroId", "100"}}),
                     RowOf<Table::hero_skin>({{"id", "9002"}, {"name", "S2"}, {"HeroId", "100"}})}));
    texts->Set("fashion", Rows({RowOf<Table::fashion>({{"id", "8001"}, {"name", "F1"}})}));
    // Rows 1 and 2 belong to no hero and share type 4; rows 10 and 11 repeat hero 100 at star 1,
    // so each map has to choose one; row 12 names skill 6, which gets no skill_effect row.
    texts->Set(
        "inscriptions",
        Rows({RowOf<Table::inscriptions>({{"id", "1"}, {"desc", "共享"}, {"heroId", "0"}, {"ModifyId", "4"}}),
              RowOf<Table::inscriptions>({{"id", "2"}, {"desc", "又"}, {"heroId", "0"}, {"ModifyId", "4"}}),
              RowOf<Table::inscriptions>({{"id", "10"}, {"star", "1"}, {"heroId", "100"}, {"skillId", "5"}}),
              RowOf<Table::inscriptions>({{"id", "11"}, {"star", "1"}, {"heroId", "100"}, {"skillId", "5"}}),
              RowOf<Table::inscriptions>(
                  {{"id", "12"}, {"star", "2"}, {"heroId", "100"}, {"skillId", "6"}})}));
    // The effect row for skillId 5 has the id 5001, so the skill number alone is not the key of
    // this table.
    texts->Set("skill_effect", Rows({RowOf<Table::skill_effect>({{"id", "5001"}, {"desc", "攻击+10%"}})}));
    texts->Set("pet_skin", Rows({RowOf<Table::pet_skin>({{"id", "7001"}, {"PetId", "1"}})}));
    // Groups are split at '^' and their parts at '#', the first part being the star. Star 1 comes
    // twice, and its parts are appended: a, b, then c, d.
    texts->Set("pets", Rows({RowOf<Table::pets>({{"id", "1"}, {"ConsumStar", "1#a#b^1#c#d^2#e#f"}})}));
    TableMgr& mgr = Mgr();
    mgr.InitLinkHeros();
    mgr.InitModifyHeros();
    mgr.InitHeroSkin();
    mgr.InitSkinName();
    mgr.InitInsTypes();
    mgr.InitUpStarFild();

    // Keyed by the target hero, with the relation rows as values: 300 is the target of relation 2.
    EXPECT_EQ(mgr.LinkedHeros->at(300).front()->id, 2);
    // Hero 200 leaves ModifyId empty and therefore gets no entry.
    EXPECT_EQ(mgr.ModifyHeroId->size(), 1u);
    // A 0 leads the list ahead of the skin ids. A hero without skins has no entry at all, unlike a
    // pet, which gets a list holding just the 0.
    EXPECT_EQ(mgr.HeroSkin->at(100), (std::vector<int32_t>{0, 9001, 9002}));
    EXPECT_FALSE(mgr.HeroSkin->contains(200));
    // Names from fashion and hero_skin land in one map, so the ids of both tables share one range
    // of keys.
    EXPECT_EQ(mgr.AllSkinName->at(8001), "F1");
    EXPECT_EQ(mgr.AllSkinName->at(9002), "S2");
    EXPECT_EQ(mgr.InsTypes->at(4), "共享") << "the first shared inscription of a type";
    EXPECT_EQ(mgr.InsSkill->at(100).at(1), 11) << "the later row of one hero and star";
    // Skill 5 stands in two rows but is listed once.
    EXPECT_EQ(mgr.InsSkillLvNum->at(100), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(mgr.upStarFields->at(100)->ins, 10) << "the earlier star-1 row";
    // Hero 200 has no inscription rows and still gets an entry, with ins 0 and the piece from its
    // hero row.
    EXPECT_EQ(mgr.upStarFields->at(200)->ins, 0);
    EXPECT_EQ(mgr.upStarFields->at(200)->stone, 300092);
    EXPECT_EQ(mgr.upStarFields->at(200)->piece, 8);

    EXPECT_EQ(mgr.GetInsMscByInsStar(100, 1), RegexTool::ChangeNumColor("攻击+10%"));
    // Shows that the colouring really alters this text; without it the line above would also pass
    // if ChangeNumColor gave its input back.
    EXPECT_NE(mgr.GetInsMscByInsStar(100, 1), "攻击+10%");
    // The star lookup goes through InsSkill to row 11, the id lookup straight to row 10; the texts
    // agree because both rows name skill 5.
    EXPECT_EQ(mgr.GetInsMscByInsId(10), mgr.GetInsMscByInsStar(100, 1));
    EXPECT_EQ(mgr.GetInsMscByInsStar(100, 9), "");
    EXPECT_EQ(mgr.GetInsMscByInsStar(100, 2), "") << "no skill_effect row for skill 6";

    // IsHaveLinkHot: owned by exact text, not yet linked.
    struct Case {
        std::vector<std::string> have;
        std::string hero;
        std::vector<int32_t> linked;
        bool want;
    };
    // The linked list holds relation ids, not hero ids: 1 rules out the relation to 200, and
    // owning 300 still leaves relation 2 open. "0200" is not the text "200". Relations count from
    // heroId to target, so 200 has none of its own, and a hero that is no number gives false.
    const Case cases[] = {
        {{"200"}, "100", {}, true},   {{"200"}, "100", {1}, false}, {{"200", "300"}, "100", {1}, true},
        {{"0200"}, "100", {}, false}, {{"200"}, "200", {}, false},  {{"200"}, "x", {}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(mgr.IsHaveLinkHot(cases[i].have, cases[i].hero, cases[i].linked), cases[i].want)
            << "case " << i;
    }

    EXPECT_EQ(mgr.GetPetSkin(1), (std::vector<int32_t>{0, 7001}));
    EXPECT_EQ(mgr.GetPetSkin(2), (std::vector<int32_t>{0}));
    // Pet 2 is in neither pets nor pet_skin, so this entry comes from the query above: asking for
    // an unknown pet adds to the map.
    EXPECT_TRUE(mgr.PetSkin->contains(2)) << "a pet without skins keeps its [0]";
    const auto& stars = mgr.SetPetStarData();
    EXPECT_EQ(stars.at(1).at(1), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Same address: a second call hands out the same map object, not another copy.
    EXPECT_EQ(&stars, &mgr.SetPetStarData());
}

}  // namespace
}  // namespace farsail::tables
