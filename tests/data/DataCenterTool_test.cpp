/*
 * Checks the DataCenterTool functions against small in-memory tables and a hand-filled player
 * tree. The fixture writes the table texts, derives the treasure map of TableMgr from the prop
 * rows, and the tests then put handbook or hero entries under root() before they call the static
 * functions. Expected totals are therefore sums over both sources: which rows exist, and which
 * entries the player holds. Tables, tree and TableMgr are process-wide singletons, so whatever a
 * test changes there has to be undone before the next one.
 */
#include "data/DataCenterTool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataFixture.h"
#include "common/LogCapture.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableMenu.gen.h"

namespace farsail::testing {
namespace {

class DataCenterToolTest : public DataTest {
protected:
    // The base SetUp has to run first: it creates the `tables` source that the lines below write
    // to and empties the row cache, so that rows are read from these texts. Cells left out of a
    // Row read "0".
    void SetUp() override {
        DataTest::SetUp();
        // place: id, name, desc, title, award, handbookscore, ModifyId
        tables->Set("place",
                    Table({Row(7, {{0, "1"}, {1, "港口"}, {2, "d1"}, {4, "1_2"}, {5, "10"}, {6, "31"}}),
                           Row(7, {{0, "2"}, {5, "20"}})}));
        // monster: handbookscore cell 5
        tables->Set("monster", Table({Row(11, {{0, "11"}, {5, "7"}})}));
        // prop: prop_type cell 6, handbookscore cell 18; only type 4 is a treasure
        tables->Set("prop", Table({Row(23, {{0, "21"}, {6, "4"}, {18, "3"}}),
                                   Row(23, {{0, "22"}, {6, "4"}, {18, "4"}}),
                                   Row(23, {{0, "23"}, {6, "1"}, {18, "50"}})}));
        // Equipment and inscriptions carry their score in cell 16. Equipment adds up to 5 + 6 = 11
        // and inscriptions to 8, which are the second numbers expected for types 5 and 6.
        tables->Set("equip", Table({Row(21, {{0, "31"}, {16, "5"}}), Row(21, {{0, "32"}, {16, "6"}})}));
        tables->Set("inscriptions", Table({Row(21, {{0, "41"}, {16, "8"}})}));
        // hero: hero_quality cell 7; handbook_hero: qualityCondition cell 2
        tables->Set("hero", Table({Row(27, {{0, "100"}, {7, "3"}})}));
        // Hero 100 has quality 3, which picks this row. Its condition lists one quality_star pair
        // per handbook state: state 0 asks for quality 2 and star 1, state 1 for quality 3 and
        // star 2.
        tables->Set("handbook_hero", Table({Row(4, {{0, "3"}, {2, "2_1|3_2"}})}));
        // The table manager's treasures: the prop rows of prop_type 4.
        TableMgr::Instance().clear();
        auto& treasures = TableMgr::Instance().TreasureData.emplace();
        // Reading propTable() parses the prop text, so that text must be set before this loop.
        // Props 21 and 22 get in; prop 23 with its score of 50 stays out and would show up at once
        // in a wrong total.
        for (const auto& [id, row] : *TableCache::Instance().propTable()) {
            if (row->prop_type == 4) {
                treasures[id] = row;
            }
        }
        tables->Set("recharge_price", Table({Row(5, {{0, "1"}, {3, "1#6.00|2#0.99"}})}));
    }
    void TearDown() override {
        // The base TearDown clears the row cache but not TableMgr, so the treasures would
        // otherwise carry over into the next test.
        TableMgr::Instance().clear();
        DataTest::TearDown();
    }
    // Builds a handbook entry of any of the entry types. The level is set where the type has an Lv
    // setter and dropped where it has none, so one helper serves both kinds.
    template <typename E>
    static std::shared_ptr<E> Entry(std::int32_t key, std::int32_t lv = 0) {
        auto e = std::make_shared<E>();
        e->Key(key);
        if constexpr (requires { e->Lv(lv); }) {
            e->Lv(lv);
        }
        return e;
    }
    // Stores the score marks under the type number. A second call for the same type replaces the
    // earlier marks, which NextScoreStep relies on in its loop.
    void SetMarks(std::int32_t typ, std::string marks) {
        auto e = std::make_shared<TreeData::HandbookScoreDicone>();
        e->Key(typ);
        e->State(std::move(marks));
        root().Our()->Handbook()->HandbookScoreDic()->Put(std::to_string(typ), e);
    }
};

TEST_F(DataCenterToolTest, GetTotalItemPerType) {
    TreeData::Handbook& book = *root().Our()->Handbook();
    book.PlaceHandbookDic()->Put("1", Entry<TreeData::PlaceHandbookDicone>(1, 2));
    book.PlaceHandbookDic()->Put("9", Entry<TreeData::PlaceHandbookDicone>(9, 5));  // no such place
    book.MosterHandbookDic()->Put("11", Entry<TreeData::MosterHandbookDicone>(11, 1));
    book.PreciousHandBookDic()->Put("21", Entry<TreeData::PreciousHandBookDicone>(21, 3));
    book.PreciousHandBookDic()->Put("99",
                                    Entry<TreeData::PreciousHandBookDicone>(99, 0));  // no treasure: counts
    book.EquipHandbookDic()->Put("31", Entry<TreeData::EquipHandbookDicone>(31));
    book.EquipHandbookDic()->Put("39", Entry<TreeData::EquipHandbookDicone>(39));
    book.InsHandbookDic()->Put("41", Entry<TreeData::InsHandbookDicone>(41));
    SetMarks(1, "0101");
    SetMarks(4, "011");
    SetMarks(7, "01");

    struct Case {
        std::int32_t typ;
        std::array<std::int32_t, 4> total;
        std::string state;
    };
    // The numbers are: first and second the held and possible amount, third the next score step,
    // fourth the score, filled for type 7 alone. Place 9 has no row and is not counted in type 1,
    // while key 99 does count in type 3. For type 5, entry 31 gives 5 and entry 39, without a row,
    // adds nothing.
    const std::vector<Case> cases = {
        {1, {1, 2, 2, 0}, "0101"},
        {2, {1, 1, 0, 0}, "0"},
        {3, {2, 2, 0, 0}, "0"},
        {4, {0, 0, 2, 0}, "011"},
        {5, {5, 11, 0, 0}, "0"},
        {6, {8, 8, 0, 0}, "0"},
        // Lv 2+5+1+3+0; 20 x (2 places + 1 monster + 2 treasures); scores 10 + 7 + 3 (keys 9 and 99 add 0)
        {7, {11, 100, 1, 20}, "01"},
        {8, {0, 0, 0, 0}, "0"},
    };
    for (const Case& c : cases) {
        // A start value that no case expects proves that the out parameter is written even for
        // types without marks, which give "0".
        std::string state = "unset";
        EXPECT_EQ(DataCenterTool::GetTotalItem(c.typ, state), c.total) << c.typ;
        EXPECT_EQ(state, c.state) << c.typ;
    }
}

TEST_F(DataCenterToolTest, NextScoreStep) {
    // The results fit this reading: the step is the position of the first '0' after the front
    // character, or the last position if there is none. "0101" stops at 2, "00" at 1, and "011"
    // runs to its end at 2. The 'a' in "1a1" is passed over like a '1'.
    const std::vector<std::pair<std::string, std::int32_t>> cases = {{"0", 0},    {"01", 1}, {"011", 2},
                                                                     {"0101", 2}, {"00", 1}, {"1a1", 2}};
    for (const auto& [marks, next] : cases) {
        SetMarks(2, marks);
        std::string state;
        EXPECT_EQ(DataCenterTool::GetTotalItem(2, state)[2], next) << marks;
    }
}

TEST_F(DataCenterToolTest, CanUpPicHeroBranches) {
    EXPECT_FALSE(DataCenterTool::CanUpPicHero(100)) << "not owned";
    auto hero = std::make_shared<TreeData::HaveHeroDicone>();
    hero->Key(100);
    hero->Qua(2);
    hero->Star(1);
    root().Our()->Hero()->HaveHeroDic()->Put("100", hero);
    EXPECT_TRUE(DataCenterTool::CanUpPicHero(100)) << "owned, no handbook entry";

    auto entry = std::make_shared<TreeData::HeroHandbookDicone>();
    entry->Key(100);
    root().Our()->Handbook()->HeroHandbookDic()->Put("100", entry);
    struct Case {
        std::int32_t state, qua, star;
        bool can;
    };
    // Quality and star must both be reached: star 5 does not make up for quality 1. States 2 and
    // -1 have no pair in "2_1|3_2", so even quality 9 with star 9 is refused.
    const std::vector<Case> cases = {
        {0, 2, 1, true},  {0, 1, 5, false}, {0, 2, 0, false},  {1, 3, 2, true},
        {1, 2, 2, false}, {2, 9, 9, false}, {-1, 9, 9, false},
    };
    for (const Case& c : cases) {
        entry->State(c.state);
        hero->Qua(c.qua);
        hero->Star(c.star);
        EXPECT_EQ(DataCenterTool::CanUpPicHero(100), c.can) << c.state << " " << c.qua << " " << c.star;
    }
}

TEST_F(DataCenterToolTest, RefreshTodayBoundary) {
    // The refresh time lies 86,400 seconds after 1,700,000,000, so the window opens exactly one
    // day earlier and includes its first second.
    root().All()->Global()->RefreshTime(1'700'086'400);
    EXPECT_TRUE(DataCenterTool::isInRefreshTodayTime(std::int32_t{1'700'000'000}));
    EXPECT_FALSE(DataCenterTool::isInRefreshTodayTime(std::int32_t{1'699'999'999}));
    EXPECT_TRUE(DataCenterTool::isInRefreshTodayTime(std::int64_t{1'700'000'000} + (std::int64_t{1} << 32)))
        << "the 64-bit form keeps the low 32 bits";
    root().All()->Global()->RefreshTime(0);
    EXPECT_TRUE(DataCenterTool::isInRefreshTodayTime(std::int32_t{0}));
}

TEST_F(DataCenterToolTest, IsHaveBinaryReadsEveryBitIncludingTheSign) {
    EXPECT_TRUE(DataCenterTool::IsHaveBinary(0b100, 2));
    EXPECT_FALSE(DataCenterTool::IsHaveBinary(0b100, 1));
    EXPECT_TRUE(DataCenterTool::IsHaveBinary(INT32_MIN, 31));
    // 63 modulo 32 is 31, the sign bit, which is set in -1. In the same way bit 32 of the value 1
    // is read as bit 0.
    EXPECT_TRUE(DataCenterTool::IsHaveBinary(-1, 63)) << "bit number modulo 32";
    EXPECT_FALSE(DataCenterTool::IsHaveBinary(INT32_MAX, 31));
    EXPECT_TRUE(DataCenterTool::IsHaveBinary(1, 32));
}

TEST_F(DataCenterToolTest, PricesByCurrency) {
    auto table = TableCache::Instance().recharge_priceTable();
    // The cell is picked by a callback, so the lookup works for any price column. Here it holds
    // "1#6.00|2#0.99": currency 2 gives "0.99", and an unlisted currency or row id gives an empty
    // text.
    std::function<std::string(const Table::recharge_price&)> cell = [](const Table::recharge_price& r) {
        return r.recharge;
    };
    EXPECT_EQ(DataCenterTool::GetPieceSource(*table, cell, 1, 2), "0.99");
    EXPECT_EQ(DataCenterTool::GetPieceSource(*table, cell, 1, 3), "");
    EXPECT_EQ(DataCenterTool::GetPieceSource(*table, cell, 404, 1), "");
    EXPECT_EQ(DataCenterTool::GetRecharge_price(1, 1), 6.0f);
    // Currency -1 stands for the configured one, so this call finds the dollar price. The setting
    // is global and is put back to Rmb below; EXPECT_EQ does not leave the test, so that line is
    // reached even when the check fails.
    Config::Dollar = Dollarsign::Dollar;
    EXPECT_EQ(DataCenterTool::GetRecharge_price(1, -1), 0.99f);
    Config::Dollar = Dollarsign::Rmb;
    LogCapture log;
    EXPECT_EQ(DataCenterTool::GetRecharge_price(1, 3), 0.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(DataCenterToolTest, GetConfigItem) {
    auto entry = std::make_shared<TreeData::PlaceHandbookDicone>();
    entry->State(2);
    entry->Lv(4);
    root().Our()->Handbook()->PlaceHandbookDic()->Put("1", entry);
    // Texts come from the table row, State and Lv from the player's entry. The path of a place
    // uses its ModifyId, 31, and not its id.
    auto place = DataCenterTool::GetConfigItem(1, 1);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->Id, 1);
    EXPECT_EQ(place->Name, "港口");
    EXPECT_EQ(place->Desc, "d1");
    EXPECT_EQ(place->Awards, "1_2");
    EXPECT_EQ(place->Path, "place/31");
    EXPECT_EQ(place->State, 2);
    EXPECT_EQ(place->Lv, 4);
    // No entry was stored for treasure 21, so its state falls back to 0, and its path is built
    // from its own id.
    auto treasure = DataCenterTool::GetConfigItem(3, 21);
    ASSERT_TRUE(treasure);
    EXPECT_EQ(treasure->Path, "prop/21");
    EXPECT_EQ(treasure->State, 0);
    EXPECT_FALSE(DataCenterTool::GetConfigItem(3, 23)) << "a prop that is no treasure";
    EXPECT_FALSE(DataCenterTool::GetConfigItem(1, 404));
    EXPECT_FALSE(DataCenterTool::GetConfigItem(5, 31));
}

}  // namespace
}  // namespace farsail::testing
