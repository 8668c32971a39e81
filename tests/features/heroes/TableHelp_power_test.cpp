/*
 * Checks the power numbers that TableHelp gives for equipment, inscriptions, pets and skill books
 * against totals worked out by hand. The first two tests call the arithmetic directly; the others
 * write table rows as text through Table, build the player's objects and compare the results. The
 * expected numbers weigh an attribute of type 4 by 2, type 5 by 1.5 and type 7 by 0.25, while type
 * 8 adds nothing. Equipment must load the tables before a test asks for an equipment power.
 */
#include <gtest/gtest.h>

#include <limits>

#include "features/heroes/HeroFixture.h"
#include "tables/rows/TableMenu.gen.h"

namespace farsail::heroes::testing {
namespace {

class PowerTest : public HeroFixture {
protected:
    // heroRace goes only into the hero row; a piece's own race comes from WornWith or Piece. A
    // test that varies the hero's race must therefore call this again for each case.
    void Equipment(int32_t heroRace) {
        // 10: purple Atk piece of suit 1; 11 and 12: more suit 1 pieces; 13: Speed main; 14: no suit.
        Table("equip", {RowOf<Table::equip>({{"id", "10"},
                                             {"quality", "3"},
                                             {"equipSuitId", "1"},
                                             {"MainAdditionValues", "4_1_100"},
                                             {"equip_quality_star", "1"}}),
                        RowOf<Table::equip>({{"id", "11"},
                                             {"quality", "3"},
                                             {"equipSuitId", "1"},
                                             {"MainAdditionValues", "5_1_10"},
                                             {"equip_quality_star", "1"}}),
                        RowOf<Table::equip>({{"id", "12"},
                                             {"quality", "4"},
                                             {"equipSuitId", "1"},
                                             {"MainAdditionValues", "7_1_40"},
                                             {"equip_quality_star", "1"}}),
                        RowOf<Table::equip>({{"id", "13"},
                                             {"quality", "3"},
                                             {"MainAdditionValues", "8_1_50"},
                                             {"equip_quality_star", "1"}}),
                        RowOf<Table::equip>({{"id", "14"},
                                             {"quality", "3"},
                                             {"MainAdditionValues", "4_1_100"},
                                             {"equip_quality_star", "1"}})});
        // Only the 406/407 percentages feed the power of Atk/Def; 5_2_50 is no equipment-only type.
        Table("equip_suit", {RowOf<Table::equip_suit>({{"id", "1"},
                                                       {"towAddition", "406_2_10|5_2_50"},
                                                       {"fourAddition", "406_2_20"},
                                                       {"sixAddition", "407_2_30"}})});
        Table("equip_quality_star",
              {RowOf<Table::equip_quality_star>({{"id", "1"}, {"raceAddition", "10"}})});
        Table("hero", {RowOf<Table::hero>({{"id", "100"}, {"race", std::to_string(heroRace)}})});
    }
    // Piece 1 (equip 10, Def addition 10) worn in slot 0 by hero 100, with `others` more
    // suit pieces in slots 1.. of the purple set.
    std::shared_ptr<TreeData::UserEquipsone> WornWith(int others, int32_t race = 0, int32_t firstSlot = 1) {
        // On its own this piece is worth 100 x 2 + 10 x 1.5 = 215, the figure the suit and race
        // bonuses build on.
        auto piece = Piece(1, 10, 0, 100, race, {{5, 1, 10}});
        Wear(100, 0, 1);
        for (int i = 0; i < others; ++i) {
            // Equip 12 has quality 4, yet it counts toward the purple set: the slot decides the
            // set and the suit id decides the match.
            Piece(2 + i, i % 2 ? 12 : 11, 0, 100);
            Wear(100, firstSlot + i, 2 + i);
        }
        return piece;
    }
};

TEST_F(PowerTest, TruncationRoundsToSevenDigitsThenCutsTowardZero) {
    struct Case {
        float total;
        int64_t power;
    };
    // 1.9999999f is first rounded to 2.000000 and so gives 2, where a bare cut would give 1.
    // 12345678 has eight digits and becomes 12345680. For 279.5 only the cut matters, and -5.7
    // moves toward zero, not down to -6.
    const Case cases[] = {{1.9999999f, 2}, {12345678.0f, 12345680}, {-0.4f, 0}, {-5.7f, -5},
                          {0.5f, 0},       {279.5f, 279},           {0.0f, 0},  {999999.94f, 999999}};
    for (const Case& c : cases) {
        auto p = TableHelp::TruncatePower(c.total);
        ASSERT_TRUE(p.ok());
        EXPECT_EQ(*p, c.power) << c.total;
    }
    EXPECT_FALSE(TableHelp::TruncatePower(std::numeric_limits<float>::infinity()).ok());
}

TEST_F(PowerTest, OneTypeCountsTheFirstThreeEntries) {
    struct Case {
        std::vector<float> base;
        std::vector<float> add;
        float power;  // of Atk, BasePower 2
    };
    // The power is (1 + sum of bonuses) x sum of bases x weight, so the fourth case gives (1 + 1)
    // x 10 x 2 = 40. The second case spells out the order of its float sums because EXPECT_EQ
    // compares exactly, and another order may differ in the last bit.
    const Case cases[] = {
        {{100}, {}, 200},
        {{100}, {0.1f, 0.2f}, (1 + (0.1f + 0.2f)) * 100 * 2},
        {{1, 2, 3, 100}, {}, 12},             // a fourth base entry does not count
        {{10}, {0.5f, 0.25f, 0.25f, 5}, 40},  // nor a fourth bonus
        {{}, {1}, 0},
    };
    for (const Case& c : cases) {
        auto p = TableHelp::CalOneAddType(4, c.base, c.add);
        ASSERT_TRUE(p.ok());
        EXPECT_EQ(*p, c.power);
    }
    // An unknown type must fail; a result of 0 would look like the valid answer for an empty base.
    EXPECT_FALSE(TableHelp::CalOneAddType(77, {1}, {}).ok());
}

TEST_F(PowerTest, EquipmentPowerBySuitCount) {
    Equipment(2);
    // Atk 100 x 2 and Def 10 x 1.5, raised by the suit percentages of the purple set.
    struct Case {
        int others;
        int64_t power;
    };
    // The suit texts add up: four pieces give 100 x (1 + 0.1 + 0.2) x 2 + 15 = 275. Six also raise
    // Def to 10 x 1.3 x 1.5 = 19.5, and the sum 279.5 is cut to 279.
    const Case cases[] = {
        {0, 215},  // one piece: no bonus
        {1, 235},  // 2 pieces: 406 +10%
        {3, 275},  // 4 pieces: +30%
        {4, 275},  // 5 pieces: still the 2- and 4-piece texts
        {5, 279},  // 6 pieces: 407 +30% raises Def (19.5)
    };
    for (const Case& c : cases) {
        // Serials and slots repeat from case to case, so both maps are emptied first; leftover
        // slots would raise the count of a case with fewer pieces.
        Tree().Our()->Item()->UserEquips()->clear();
        Tree().Our()->Hero()->HaveHeroDic()->clear();
        auto piece = WornWith(c.others);
        auto p = TableHelp::GetEquipPower(*piece);
        ASSERT_TRUE(p.ok()) << p.error();
        EXPECT_EQ(*p, c.power) << c.others + 1 << " pieces";
    }
}

TEST_F(PowerTest, EquipmentPowerCountsOnlyTheSetOfItsQuality) {
    Equipment(2);
    // Three suit pieces in the orange set (slots 6..8) do not raise a purple piece.
    auto piece = WornWith(3, 0, 6);
    EXPECT_EQ(*TableHelp::GetEquipPower(*piece), 215);
    // The same piece in the bag: no suit, no race.
    auto bag = Piece(9, 10, 0, 0, 2, {{5, 1, 10}});
    // Race 2 equals the race of hero 100, but this piece names hero 0 and so has no wearer to
    // match. A race bonus would have made it 235.
    EXPECT_EQ(*TableHelp::GetEquipPower(*bag), 215);
}

TEST_F(PowerTest, RaceBonusOnlyForAMatchingWearer) {
    struct Case {
        int32_t heroRace;
        int32_t pieceRace;
        int64_t power;
    };
    // Race and suit percentages are added, not multiplied: 100 x (1 + 0.1 + 0.1) x 2 + 15 = 255,
    // where multiplying would give 257. Def stays at 15, so the race bonus does not reach it.
    const Case cases[] = {
        {2, 2, 255},  // race +10% joins the suit's +10% on Atk
        {3, 2, 235},
        {2, 0, 235},  // a piece without race
    };
    for (const Case& c : cases) {
        Equipment(c.heroRace);
        Tree().Our()->Item()->UserEquips()->clear();
        Tree().Our()->Hero()->HaveHeroDic()->clear();
        auto piece = WornWith(1, c.pieceRace);
        auto p = TableHelp::GetEquipPower(*piece);
        ASSERT_TRUE(p.ok()) << p.error();
        EXPECT_EQ(*p, c.power) << c.heroRace << "/" << c.pieceRace;
    }
}

TEST_F(PowerTest, AwakeningAndSpeed) {
    Equipment(2);
    // Base: main 100, A[4] 10, A[406] 20; the awakening flat 406 is a fourth entry.
    // Bonus: the awakening 406 percentage 50 as 0.5. (1.5 x 130) x 2 = 390.
    auto piece = Piece(1, 14, 0, 0, 0, {{4, 1, 10}, {406, 2, 20}}, {{406, 1, 1000}, {406, 2, 50}});
    // The 406 addition of 20 counts as flat base although its value type is 2; as a percentage it
    // would lead to 110 x 1.7 x 2 = 374. Counting the fourth entry as well would give 1.5 x 1130 x
    // 2 = 3390.
    EXPECT_EQ(*TableHelp::GetEquipPower(*piece), 390);
    auto speed = Piece(2, 13, 5);
    EXPECT_EQ(*TableHelp::GetEquipPower(*speed), 0);
}

TEST_F(PowerTest, ParsedTextsFollowTheTables) {
    Equipment(2);
    auto piece = WornWith(1);
    // This first call gets the 10% text parsed, so a stale copy would show up below as 235 instead
    // of 315.
    ASSERT_EQ(*TableHelp::GetEquipPower(*piece), 235);
    // New suit and main texts after a re-login: the parsed texts of the old rows are not used.
    TableMgr::Instance().clear();
    Table("equip_suit", {RowOf<Table::equip_suit>({{"id", "1"}, {"towAddition", "406_2_50"}})});
    EXPECT_EQ(*TableHelp::GetEquipPower(*piece), 315);  // (1.5 x 100) x 2 + 15
    // The same after the tables alone were read again.
    Table("equip_suit", {RowOf<Table::equip_suit>({{"id", "1"}, {"towAddition", "406_2_0"}})});
    // TableMgr is not cleared this time, so setting the table alone must be enough to replace the
    // parsed text; the old 50% would still give 315.
    EXPECT_EQ(*TableHelp::GetEquipPower(*piece), 215);
}

TEST_F(PowerTest, EquipmentPowerFailures) {
    Equipment(2);
    auto orphan = Piece(1, 10, 0, 555);  // worn by a hero missing from HaveHeroDic
    auto p = TableHelp::GetEquipPower(*orphan);
    ASSERT_FALSE(p.ok());
    EXPECT_EQ(p.error(), "Our.Hero.HaveHeroDic: no hero 555");
    auto unknown = Piece(2, 99);
    EXPECT_EQ(TableHelp::GetEquipPower(*unknown).error(), "equip: no row 99");
    // Counting the suit must fail on this slot and name its serial; skipping it would return a
    // plausible but too low power.
    Wear(100, 0, 3);  // a slot naming a piece that is not owned
    auto worn = Piece(4, 10, 0, 100);
    EXPECT_EQ(TableHelp::GetEquipPower(*worn).error(), "Our.Item.UserEquips: no piece 3");
}

TEST_F(PowerTest, InscriptionPower) {
    Table("inscriptions",
          {RowOf<Table::inscriptions>({{"id", "1"},
                                       {"Addition", "4_1_10|7_1_100"},
                                       {"InscriptionUp_type", "1"},
                                       {"SeniorPower", "50"}}),
           RowOf<Table::inscriptions>(
               {{"id", "2"}, {"Addition", "4_1_10"}, {"heroId", "100"}, {"SeniorPower", "70"}})});
    // The row id is the inscription's level. Its text pairs an InscriptionUp_type with an
    // addition, so type 1 gains Atk 5 at level 2 and nothing at level 1.
    Table("inscriptions_lv_up",
          {RowOf<Table::inscriptions_lv_up>({{"id", "1"}, {"InscriptionUp_type", "1&4_1_0"}}),
           RowOf<Table::inscriptions_lv_up>({{"id", "2"}, {"InscriptionUp_type", "1&4_1_5"}})});
    struct Case {
        int32_t id;
        int32_t lv;
        int64_t power;
    };
    // Row 2 is exclusive because it names a hero: 10 x 2 + 70 = 90 at level 1, while above that
    // its own addition no longer counts.
    const Case cases[] = {
        {1, 1, 95},   // 10 x 2 + 100 x 0.25 + 50
        {1, 2, 105},  // Atk 15 at level 2
        {2, 1, 90},
        {2, 2, 70},  // exclusive above level 1: SeniorPower only
    };
    for (const Case& c : cases) {
        UserInssoneMain ins;
        ins.Id = c.id;
        ins.Lv = c.lv;
        auto p = TableHelp::GetInsPower(ins);
        ASSERT_TRUE(p.ok()) << p.error();
        EXPECT_EQ(*p, c.power) << c.id << " lv " << c.lv;
    }
}

class PetPowerTest : public PowerTest {
protected:
    // The row ids must match what One sets: 3 is its Lv and 1 its Key. The ratio entries count
    // from star 1, so only stars 1 to 3 have one.
    void Pet(const std::string& initAdd, const std::string& multipliers) {
        Table("pets_lvup",
              {RowOf<Table::pets_lvup>({{"id", "3"}, {"attribute", "4_1_100|7_1_1000|5_1_50|8_1_10"}})});
        Table(
            "pets",
            {RowOf<Table::pets>(
                {{"id", "1"}, {"InitAdd", initAdd}, {"Attribute", multipliers}, {"ratio", "100|200|300"}})});
    }
    TreeData::Petsone One(int32_t star) {
        TreeData::Petsone pet;
        pet.Key(1);
        pet.Lv(3);
        pet.Star(star);
        auto trait = std::make_shared<TreeData::Traitsone>();
        trait->AddType(500);
        trait->ValueType(1);
        trait->Value(4);
        pet.Traits()->push_back(trait);
        return pet;
    }
};

TEST_F(PetPowerTest, TraitsConvertToHeroAttributes) {
    Pet("500_1_10|501_1_5", "500_1_2|501_1_3|502_1_1|503_1_1");
    TreeData::Petsone pet = One(2);
    auto traits = TableHelp::GetPetsTraits(pet);
    ASSERT_TRUE(traits.ok());
    ASSERT_EQ(traits->size(), 2u);
    EXPECT_EQ((*traits)[0]->Value(), 14);  // 10 + the owned trait 4
    EXPECT_EQ((*traits)[1]->Value(), 5);
    // Trait 500 becomes type 7 with 14 x 2 = 28, and 501 becomes type 4 with 5 x 3 = 15. The
    // result follows the order of the traits.
    auto hero = TableHelp::GetPetsTraitsHeroAddition(*traits, "500_1_2|501_1_3");
    ASSERT_TRUE(hero.ok());
    EXPECT_EQ((*hero)[0]->AddType(), 7);
    EXPECT_EQ((*hero)[0]->Value(), 28);
    EXPECT_EQ((*hero)[1]->AddType(), 4);
    EXPECT_EQ((*hero)[1]->Value(), 15);
    auto adds = TableHelp::GetPetsAddition(pet);
    ASSERT_TRUE(adds.ok());
    std::vector<float> values;
    for (const auto& a : *adds) {
        values.push_back(a->Value());
    }
    // The converted traits join the level row's values of the same type, 100 + 15 and 1000 + 28,
    // in the order of that row's text.
    EXPECT_EQ(values, (std::vector<float>{115, 1028, 50, 10}));
    // 115 x 2 + 1028 x 0.25 + 50 x 1.5 (Speed skipped) = 562, plus ratio[star 2] 200.
    EXPECT_EQ(*TableHelp::GetPetsPower(pet), 762);
    EXPECT_FALSE(TableHelp::GetPetsPower(One(4)).ok()) << "no ratio for star 4";
    EXPECT_FALSE(TableHelp::GetPetsPower(One(0)).ok());
}

TEST_F(PetPowerTest, TraitFailures) {
    struct Case {
        const char* initAdd;
        const char* multipliers;
        const char* error;
    };
    // 504 fails although it has a multiplier, so the range is checked apart from the lookup.
    // One(1) has a valid ratio, which leaves the traits as the cause of both failures.
    const Case cases[] = {
        {"504_1_1", "504_1_1", "pet trait type outside 500..503: 504"},
        {"500_1_1|502_1_1", "500_1_2", "pet trait 502 has no multiplier in \"500_1_2\""},
    };
    for (const Case& c : cases) {
        Pet(c.initAdd, c.multipliers);
        auto p = TableHelp::GetPetsPower(One(1));
        ASSERT_FALSE(p.ok());
        EXPECT_EQ(p.error(), c.error);
    }
}

TEST_F(PowerTest, SkillBookPower) {
    Table("skillbooks", {RowOf<Table::skillbooks>({{"id", "1"}, {"SkillBookPoints", "1_100|2_250.5|3_400"}}),
                         RowOf<Table::skillbooks>({{"id", "2"}, {"SkillBookPoints", "1_30"}})});
    farsail::TreeMap<TreeData::Skillbooksone> books;
    auto book = [&](const char* key, int32_t id, int32_t star) {
        auto b = std::make_shared<TreeData::Skillbooksone>();
        b->SerId(id);
        b->Star(star);
        books.Put(key, b);
    };
    book("a", 1, 2);
    book("b", 2, 1);
    // Star 2 of row 1 gives 250.5 and star 1 of row 2 gives 30; the sum 280.5 is cut to 280.
    EXPECT_EQ(*TableHelp::GetSkillBookPower(books), 280);
    EXPECT_EQ(*TableHelp::GetSkillBookPower(farsail::TreeMap<TreeData::Skillbooksone>()), 0);
    book("c", 2, 2);
    // Row 2 has points for star 1 only, and one book without points fails the whole sum instead of
    // adding 0.
    EXPECT_FALSE(TableHelp::GetSkillBookPower(books).ok());
}

}  // namespace
}  // namespace farsail::heroes::testing
