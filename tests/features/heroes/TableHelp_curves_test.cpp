/*
 * Checks the level, cost and refund lookups of TableHelp against small tables whose sums can be
 * done by hand. SetUp writes the equipment and inscription rows before each test, while the skill
 * and awakening tests put part of their data straight into the TableMgr singleton, where the
 * lookups find it. A lookup that can fail returns a result holding either a value, read with *, or
 * an error, seen through ok() and error(). The case tables run one level through several lookups,
 * so each row shows how their answers relate at that level.
 */
#include <gtest/gtest.h>

#include "features/heroes/HeroFixture.h"
#include "tables/rows/TableMenu.gen.h"

namespace farsail::heroes::testing {
namespace {

// Equipment at level L pays entry L of NeedExps, counted from 0, while an inscription at level L
// goes up by paying row L + 1. Keep this offset in mind when adding cases. Equip 3 points at curve
// row 9, which the table does not have, to provoke a lookup error.
class CurvesTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        // Equip 1: three level-ups 100, 200, 300 (N = 3); equip 2: an empty curve.
        Table("equip", {RowOf<Table::equip>({{"id", "1"}, {"equip_lv_up", "1"}, {"quality", "4"}}),
                        RowOf<Table::equip>({{"id", "2"}, {"equip_lv_up", "2"}}),
                        RowOf<Table::equip>({{"id", "3"}, {"equip_lv_up", "9"}})});
        Table("equip_lv_up",
              {RowOf<Table::equip_lv_up>(
                   {{"id", "1"}, {"NeedExps", "100|200|300"}, {"giveExps", "10|20|30|5000000000"}}),
               RowOf<Table::equip_lv_up>({{"id", "2"}})});
        // Inscriptions: rows 1..4 cost 10, 20, 30, 40; the cap of quality row 1 is 3.
        Table("inscriptions_lv_up", {RowOf<Table::inscriptions_lv_up>({{"id", "1"}, {"NeedExps", "10"}}),
                                     RowOf<Table::inscriptions_lv_up>({{"id", "2"}, {"NeedExps", "20"}}),
                                     RowOf<Table::inscriptions_lv_up>({{"id", "3"}, {"NeedExps", "30"}}),
                                     RowOf<Table::inscriptions_lv_up>({{"id", "4"}, {"NeedExps", "40"}})});
        // quality_limit is the id of a row in inscriptions_limit. Its cap of 3 lies below the 4
        // cost rows, which lets the tests tell the two bounds apart.
        Table("inscriptions", {RowOf<Table::inscriptions>({{"id", "7"}, {"quality_limit", "1"}})});
        Table("inscriptions_limit",
              {RowOf<Table::inscriptions_limit>({{"id", "1"}, {"limit", "3"}, {"giveExps", "66"}})});
    }
    static TreeData::UserEquipsone Equip(int32_t lv) {
        TreeData::UserEquipsone e;
        e.Id(1);
        e.Lv(lv);
        return e;
    }
    static UserInssoneMain Ins(int32_t lv) {
        UserInssoneMain i;
        i.Id = 7;
        i.Lv = lv;
        return i;
    }
};

// The three entries serve levels 0 to 2. At level 0 the full cost is 100 + 200 + 300 = 600, and
// 300 experience pays 100 + 200 and lands on level 2. At level 2 the same 300 pays the last entry
// and lands on 3.
TEST_F(CurvesTest, EquipmentCurveAtTheEnds) {
    struct Case {
        int32_t lv;
        int32_t need, last, full;
        int32_t nextWith0, nextWith300;
    };
    const Case cases[] = {
        {0, 100, 100, 600, 0, 2},
        {2, 300, 300, 300, 2, 3},
        {3, 300, 2147483647, 0, 3, 3},  // lv = N: the last entry; the top level has no next cost
    };
    for (const Case& c : cases) {
        EXPECT_EQ(*TableHelp::EuqopLvNeedExp(1, c.lv), c.need) << c.lv;
        EXPECT_EQ(*TableHelp::EquipLvLastNeedExp(1, c.lv), c.last) << c.lv;
        EXPECT_EQ(*TableHelp::EquipLvFullNeedExp(1, c.lv), c.full) << c.lv;
        EXPECT_EQ(*TableHelp::EquipNextLv(1, 0, c.lv), c.nextWith0) << c.lv;
        EXPECT_EQ(*TableHelp::EquipNextLv(1, 300, c.lv), c.nextWith300) << c.lv;
    }
    EXPECT_EQ(*TableHelp::EquipNextLv(1, 100, 0), 1) << "exactly the next cost advances one level";
    EXPECT_EQ(*TableHelp::EquipNextLv(1, 99, 0), 0);
    // With a third argument the entries are summed from the old level up to, but not including,
    // the new one: 0 to 3 gives 600 and 1 to 2 gives entry 1 alone. An old level of 3 gives 0 even
    // though the target 9 lies beyond the list, whereas 0 to 4 fails below.
    EXPECT_EQ(*TableHelp::EuqopLvNeedExp(1, 0, 3), 600);
    EXPECT_EQ(*TableHelp::EuqopLvNeedExp(1, 1, 2), 200);
    EXPECT_EQ(*TableHelp::EuqopLvNeedExp(1, 3, 9), 0) << "oldlv at N";
    EXPECT_EQ(*TableHelp::EuqopMaxLv(1), 11) << "the text length, not N";
    EXPECT_EQ(*TableHelp::EuqopMaxLv(2), 0);
    // giveExps has four entries, one more than NeedExps, so level 3 is still inside the list here
    // and level 4 fails. Its last value does not fit in 32 bits, so the result must stay 64-bit.
    EXPECT_EQ(*TableHelp::EuqopLvGiveExp(1, 3), 5000000000);
    EXPECT_EQ(*TableHelp::EuqopLvGiveExp(1, 0), 10);

    // Outside the list: failures, not reads past the end.
    EXPECT_FALSE(TableHelp::EuqopLvNeedExp(1, 4).ok());
    EXPECT_FALSE(TableHelp::EuqopLvNeedExp(1, -1).ok());
    // Curve row 2 exists but has no NeedExps, so even entry 0 is missing.
    EXPECT_FALSE(TableHelp::EuqopLvNeedExp(2, 0).ok());
    EXPECT_FALSE(TableHelp::EuqopLvNeedExp(1, 0, 4).ok());
    EXPECT_FALSE(TableHelp::EquipLvFullNeedExp(1, 4).ok());
    EXPECT_FALSE(TableHelp::EuqopLvGiveExp(1, 4).ok());
    EXPECT_FALSE(TableHelp::EquipNextLv(1, 0, -1).ok());
    // The message names the curve row that equip 3 refers to, not the equip id.
    EXPECT_EQ(TableHelp::EuqopMaxLv(3).error(), "equip_lv_up: no row 9");
}

// train is the cost from lv up to addlv, cut at N = 3, less the sumExp already gathered: lv 2 with
// 50 and addlv 9 gives 300 - 50 = 250. At level 3 it is -1, which is distinct from the 0 given
// when addlv asks for no further level.
TEST_F(CurvesTest, EquipmentTrainingAndLevelByExperience) {
    struct Case {
        int32_t lv;
        int32_t sumExp, addlv;
        int32_t train;
        int64_t useExp;
        int32_t byExp;
    };
    const Case cases[] = {
        {0, 30, 2, 270, 0, 0},                         // 100 - 30 + 200; useExp 0: the current level
        {0, 0, 3, 600, 99, 0},                         // the cost of level 0 not met
        {0, 0, 0, 0, 100, 1},                          // nothing up to addlv; exactly level 0's cost
        {2, 50, 9, 250, 299, 2}, {3, 0, 9, -1, 0, 3},  // at the cap
        {3, 0, 9, -1, 10, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(*TableHelp::GetEquipTrainLv(Equip(c.lv), c.sumExp, c.addlv), c.train) << c.lv;
        EXPECT_EQ(*TableHelp::GetEquipNextLvByExp(Equip(c.lv), c.useExp), c.byExp) << c.lv;
    }
    EXPECT_EQ(*TableHelp::GetEquipNextLvByExp(Equip(0), 600), 3);
}

// InsNextLv gives the level reached and is bounded by the 4 rows, not by the cap.
// GetInsNextLvByExp gives one level beyond the one reached, held to the cap of 3: from level 0, 25
// pays 10 but not the next 20, so it answers 2, and an inscription already at level 4 answers 3.
TEST_F(CurvesTest, InscriptionCurve) {
    ASSERT_EQ(TableHelp::InsMaxLv(), 4);
    struct Case {
        int32_t lv;
        int32_t need;             // InsLvNeedExp
        int32_t next35;           // InsNextLv with 35
        // From level 0 this is rows 1 to 3 less 5, 60 - 5 = 55; from level 1 it starts at row 2,
        // 50 - 5 = 45.
        int32_t toThree;          // GetInsLvNeedExp(insData, 5, 3)
        int32_t byExp0, byExp25;  // GetInsNextLvByExp
    };
    const Case cases[] = {
        {0, 0, 2, 55, 1, 2},  // lv 0 has no row: InsLvNeedExp fails (checked below)
        {1, 10, 2, 45, 2, 3},
        {3, 30, 3, 0, 3, 3},  // at the cap of 3
        {4, 40, 4, 0, 3, 3},  // lv = InsMaxLv: nothing further
    };
    for (const Case& c : cases) {
        // Level 0 yields a failed result that must not be dereferenced, so the 0 in its need
        // column is a filler.
        if (c.lv > 0) {
            EXPECT_EQ(*TableHelp::InsLvNeedExp(7, c.lv), c.need) << c.lv;
        }
        EXPECT_EQ(*TableHelp::InsNextLv(7, 35, c.lv), c.next35) << c.lv;
        EXPECT_EQ(*TableHelp::GetInsLvNeedExp(Ins(c.lv), 5, 3), c.toThree) << c.lv;
        EXPECT_EQ(*TableHelp::GetInsNextLvByExp(Ins(c.lv), 0), c.byExp0) << c.lv;
        EXPECT_EQ(*TableHelp::GetInsNextLvByExp(Ins(c.lv), 25), c.byExp25) << c.lv;
    }
    EXPECT_FALSE(TableHelp::InsLvNeedExp(7, 0).ok()) << "no row 0";
    EXPECT_EQ(*TableHelp::InsLvNeedExp(7, 9), 40) << "capped at InsMaxLv";
    EXPECT_EQ(*TableHelp::InsNextLv(7, 100, 0), 4) << "every row taken: 10+20+30+40";
    EXPECT_EQ(*TableHelp::InsNextLv(7, 10, 0), 1) << "exactly row 1";

    // Both ends count here: rows 1 to 3 make 10 + 20 + 30 = 60.
    EXPECT_EQ(*TableHelp::InsLvFullNeedExp(7, 1, 3), 60);
    EXPECT_EQ(*TableHelp::InsLvFullNeedExp(7, 5, 3), 30) << "lv above canUpMaxLv: the single row";
    EXPECT_EQ(*TableHelp::InsGiveExp(7, 99), 66);

    // In the integer forms the first argument is the current level, not an inscription id. A
    // target of 5 exceeds the 4 rows, so the cost counts as 0 and 0 - 5 leaves -5; the form
    // without a gathered amount gives 0 for the same target.
    EXPECT_EQ(*TableHelp::GetInsLvNeedExp(1, 5, 3), 45);
    EXPECT_EQ(*TableHelp::GetInsLvNeedExp(1, 5, 5), -5) << "more levels than rows";
    EXPECT_EQ(*TableHelp::GetInsLvNeedExp(3, 0, 3), 0);
    EXPECT_EQ(*TableHelp::GetInsLvNeedExp(1, 3), 50);
    EXPECT_EQ(*TableHelp::GetInsLvNeedExp(1, 5), 0);
    EXPECT_EQ(*TableHelp::GetInsLvNeedExp(3, 3), 0);
    // The UserInssoneMain form handles a target beyond the rows differently: it adds the rows
    // there are, 20 + 30 + 40 = 90, and the cap of 3 does not stop it.
    EXPECT_EQ(*TableHelp::GetInsLvNeedExp(Ins(1), 0, 9), 90) << "stops past the row count";
    EXPECT_EQ(*TableHelp::GetInsLvNeedExp(Ins(2), 0, 1), 0) << "addlv below the next level";

    UserInssoneMain unknown;
    unknown.Id = 8;
    EXPECT_EQ(TableHelp::GetInsNextLvByExp(unknown, 1).error(), "inscriptions: no row 8");
}

// skill_type picks the map, 1 the big one and 2 the nor one. Both are keyed by the level to reach,
// so a skill at level 1 looks up key 2. From level 2 the key 3 is absent and the call fails, as it
// does for skill 3, which has no row.
TEST_F(CurvesTest, SkillStars) {
    Table("skill_effect", {RowOf<Table::skill_effect>({{"id", "1"}, {"skill_type", "1"}}),
                           RowOf<Table::skill_effect>({{"id", "2"}, {"skill_type", "2"}})});
    TableMgr& mgr = TableMgr::Instance();
    mgr.bigSkillNextLvStars.emplace();
    mgr.norSkillNextLvStars.emplace();
    mgr.bigSkillNextLvStars->emplace(2, 5);
    mgr.norSkillNextLvStars->emplace(2, 3);
    EXPECT_EQ(*TableHelp::GetSkillNextStar(1, 1), 5);
    EXPECT_EQ(*TableHelp::GetSkillNextStar(2, 1), 3);
    EXPECT_FALSE(TableHelp::GetSkillNextStar(2, 2).ok());
    EXPECT_FALSE(TableHelp::GetSkillNextStar(3, 1).ok());
}

TEST_F(CurvesTest, AwakeningRefundsByBand) {
    // Bands [1, 5] and [6, open] (row ids that do not match: the i-th band goes with the i-th
    // cost); quality 4 pays 300001 x 2 + 300002 x 1 per level in the first band and 300001 x 5 in
    // the second, quality 3 other items.
    auto award = [](int32_t id, int64_t num) {
        auto a = std::make_shared<AwardData>();
        a->id = id;
        a->num = num;
        return a;
    };
    TableMgr& mgr = TableMgr::Instance();
    mgr.EquipAwakenLv[1] = {1, 5};
    mgr.EquipAwakenLv[2] = {6, -1};
    // The outer key is the cost row id and the inner key the quality. Equip 1 has quality 4, so
    // the quality 3 entry must stay out of its refund.
    mgr.EquipAwakenNeed[7][4] = {award(300001, 2), award(300002, 1)};
    mgr.EquipAwakenNeed[8][4] = {award(300001, 5)};
    mgr.EquipAwakenNeed[8][3] = {award(9, 9)};
    struct Case {
        int32_t awaken;
        int64_t first, second;
    };
    const Case cases[] = {
        {0, 0, 0},
        {3, 6, 3},  // 3 levels of the closed band
        {5, 10, 5},
        {8, 25, 5},  // 5 levels of the first band, 3 of the open one: 10 + 15
    };
    for (const Case& c : cases) {
        TreeData::UserEquipsone e;
        e.Id(1);
        e.AwakenLv(c.awaken);
        auto refund = TableHelp::GetEquipAwakenResetStone(e);
        ASSERT_TRUE(refund.ok()) << refund.error();
        // An item with nothing to refund may be absent from the map, so absence reads as 0.
        auto get = [&](int32_t id) { return refund->contains(id) ? refund->at(id) : 0; };
        EXPECT_EQ(get(300001), c.first) << c.awaken;
        EXPECT_EQ(get(300002), c.second) << c.awaken;
        EXPECT_FALSE(refund->contains(9)) << "another quality's items";
    }
}

}  // namespace
}  // namespace farsail::heroes::testing
