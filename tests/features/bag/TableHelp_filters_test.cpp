/*
 * Tests the filter groups that TableHelp::GetFilterDatas builds for equipment and inscriptions,
 * depending on the wear and bag flags. The fixture provides the tables that option names come
 * from, and Outline shortens each group to one line that is compared with the constants below.
 * Each call also refills the shared lists addtionNamelist and addtionlist from hero_value,
 * whatever kind is asked for. Some tests replace hero_value or the translations first, because the
 * names are read during the call.
 */
#include <gtest/gtest.h>

#include "common/FakeTranslations.h"
#include "features/bag/BagFixture.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/ComponentMgr.h"

namespace farsail::bag::testing {
namespace {

// GetFilterDatas takes the kind as a plain integer, so the enum values are cast once here.
constexpr int32_t kEquip = static_cast<int32_t>(tableMenu::all_type::Equip);
constexpr int32_t kIns = static_cast<int32_t>(tableMenu::all_type::Inscriptions);

// Type 3 is named by rows 1 and 4, and the first name, 暴击, is the one kept. Row 5 with type 9
// carries a non-zero fifth argument, which makes it exclusive and keeps its type out of the
// options.
class FiltersTest : public BagFixture {
protected:
    void SetUp() override {
        BagFixture::SetUp();
        Table("equip_type", {RowOf<Table::equip_type>({{"id", "1"}, {"name", "武器"}}),
                             RowOf<Table::equip_type>({{"id", "2"}, {"name", "头盔"}})});
        Table("equip_part_type", {RowOf<Table::equip_part_type>({{"id", "1"}, {"name", "头部"}}),
                                  RowOf<Table::equip_part_type>({{"id", "2"}, {"name", "胸甲"}})});
        // Types first named in the order 3, 1, 2; an exclusive row and a repeat add none.
        InsTable({InsRow(1, 3, 1, 3, 0, 0, "暴击"), InsRow(2, 3, 1, 1, 0, 0, "吸血鬼"),
                  InsRow(3, 3, 1, 2, 0, 0, "闪避"), InsRow(4, 3, 1, 3, 0, 0, "别名"),
                  InsRow(5, 3, 1, 9, 100001, 0, "专属")});
    }
    // "title|option count|first option|last option" of each group.
    static std::vector<std::string> Outline(const std::vector<std::shared_ptr<FilterData>>& groups) {
        // Options between the first and the last are not seen here, so a wrong one in the middle
        // passes. The tests that care compare the whole `filter` list.
        std::vector<std::string> out;
        for (const auto& g : groups) {
            std::string line = g->title + "|" + std::to_string(g->filter.size());
            if (!g->filter.empty()) {
                line += "|" + g->filter.front() + "|" + g->filter.back();
            }
            out.push_back(line);
        }
        return out;
    }
};

// The long and short sort groups begin and end alike and differ only in their 7 or 5 options, so
// the count in the line is what tells them apart.
const std::string kSortLong = "排 序|7|默 认|等级升序";
const std::string kSortShort = "排 序|5|默 认|等级升序";
const std::string kWorn = "穿 戴|3|默 认|未穿戴";
const std::string kEquipQuality = "品 质|4|全 部|红 装";
const std::string kEquipStar = "星 级|4|全 部|五 星";
const std::string kAppraisal = "鉴定状态|4|全 部|不可鉴定";
const std::string kSub = "副属性筛选|4|攻 击|防 御";
const std::string kType = "类 型|3|全 部|头盔";
const std::string kPart = "部 位|3|全 部|胸甲";
const std::string kInsQuality = "品 质|4|全 部|红 色";
const std::string kInsStar = "星 级|5|全 部|4 星";
// The two inscription type lines differ only in the space inside the last option.
const std::string kInsTypeSpaced = "类型筛选|3|吸血鬼|暴 击";
const std::string kInsTypePlain = "类型筛选|3|吸血鬼|暴击";

// For equipment the flags add up: with both set, the 5 wear groups are followed by the 7 bag
// groups, 12 in all, repeats included. For inscriptions either flag adds the worn group and
// removes the spacing, and both together still give a single list of 5. A kind without filters,
// such as 35 or 0, is a success with no groups.
TEST_F(FiltersTest, GroupsOfEachKindAndView) {
    struct Case {
        int32_t kind;
        bool wear;
        bool bag;
        std::vector<std::string> groups;
    };
    const Case cases[] = {
        {kEquip, false, false, {kSortLong, kType, kEquipQuality, kPart, kEquipStar, kAppraisal, kSub}},
        {kEquip, true, false, {kSortShort, kWorn, kEquipStar, kAppraisal, kSub}},
        {kEquip, false, true, {kSortLong, kWorn, kEquipQuality, kPart, kEquipStar, kAppraisal, kSub}},
        {kEquip,
         true,
         true,
         {kSortShort, kWorn, kEquipStar, kAppraisal, kSub, kSortLong, kWorn, kEquipQuality, kPart, kEquipStar,
          kAppraisal, kSub}},
        {kIns, false, false, {kSortLong, kInsQuality, kInsStar, kInsTypeSpaced}},
        {kIns, true, false, {kSortLong, kWorn, kInsQuality, kInsStar, kInsTypePlain}},
        {kIns, false, true, {kSortLong, kWorn, kInsQuality, kInsStar, kInsTypePlain}},
        {kIns, true, true, {kSortLong, kWorn, kInsQuality, kInsStar, kInsTypePlain}},
        {35, false, true, {}},
        {0, false, false, {}},
    };
    for (const Case& c : cases) {
        auto groups = TableHelp::GetFilterDatas(c.kind, c.wear, c.bag);
        ASSERT_TRUE(groups.ok()) << groups.error();
        EXPECT_EQ(Outline(*groups), c.groups) << c.kind << " wear " << c.wear << " bag " << c.bag;
    }
}

// Spacing inscription types depends on the flags, but sub-attributes are always spaced, so each
// list is checked in full.
TEST_F(FiltersTest, TwoCharacterNamesAreSpacedWhereTheViewAsks) {
    auto neither = TableHelp::GetFilterDatas(kIns, false, false);
    auto bag = TableHelp::GetFilterDatas(kIns, false, true);
    auto equip = TableHelp::GetFilterDatas(kEquip, false, true);
    ASSERT_TRUE(neither.ok() && bag.ok() && equip.ok());
    // Ascending type id, whatever order the table first names them in.
    EXPECT_EQ(neither->back()->filter, (std::vector<std::string>{"吸血鬼", "闪 避", "暴 击"}));
    EXPECT_EQ(bag->back()->filter, (std::vector<std::string>{"吸血鬼", "闪避", "暴击"}));
    // Sub-attributes in the order 4, 7, 6, 5, spaced in every view; a three-character name stays.
    EXPECT_EQ(equip->back()->filter, (std::vector<std::string>{"攻 击", "生命值", "魔 抗", "防 御"}));
    // Two UTF-16 units, not two bytes: "é!" is three bytes and is spaced, "A" and "ABC" stay.
    Table("hero_value", {RowOf<Table::hero_value>({{"id", "4"}, {"name", "AB"}}),
                         RowOf<Table::hero_value>({{"id", "5"}, {"name", "A"}}),
                         RowOf<Table::hero_value>({{"id", "6"}, {"name", "ABC"}}),
                         RowOf<Table::hero_value>({{"id", "7"}, {"name", "é!"}})});
    auto mixed = TableHelp::GetFilterDatas(kEquip, true, false);
    ASSERT_TRUE(mixed.ok()) << mixed.error();
    // Rows are read in the order 4, 7, 6, 5, which is why the name of row 7 comes second and that
    // of row 5 last.
    EXPECT_EQ(mixed->back()->filter, (std::vector<std::string>{"A B", "é !", "ABC", "A"}));
}

// The lists are shared state that outlives a call, so leftovers such as "stale" must be replaced
// and not added to. Names are stored without the spacing shown in the filter options.
TEST_F(FiltersTest, AttributeNamesAreRebuiltOnEveryCall) {
    TableHelp::addtionNamelist() = {"stale"};
    // Kind 35 yields no groups, yet the names are refilled all the same.
    auto none = TableHelp::GetFilterDatas(35, true, true);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(TableHelp::addtionNamelist(), (std::vector<std::string>{"攻击", "生命值", "魔抗", "防御"}));
    Table("hero_value", {RowOf<Table::hero_value>({{"id", "4"}, {"name", "力量"}}),
                         RowOf<Table::hero_value>({{"id", "5"}, {"name", "护甲"}}),
                         RowOf<Table::hero_value>({{"id", "6"}, {"name", "抗性"}}),
                         RowOf<Table::hero_value>({{"id", "7"}, {"name", "体力"}})});
    ASSERT_TRUE(TableHelp::GetFilterDatas(kIns, false, false).ok());
    EXPECT_EQ(TableHelp::addtionNamelist(), (std::vector<std::string>{"力量", "体力", "抗性", "护甲"}));
    // Each entry starts with the hero_value id and stands at the same index as its name in the
    // other list.
    EXPECT_EQ(TableHelp::addtionlist(), (std::vector<std::string>{"4_1", "7_1", "6_1", "5_1"}));
}

// Row 4 is found and row 7 is the next one read, so the error names 7. The names change only once
// all four rows have been found; a half-filled list would not match its keys.
TEST_F(FiltersTest, MissingAttributeRowFailsWithoutChangingTheNames) {
    TableHelp::addtionNamelist() = {"kept"};
    Table("hero_value", {RowOf<Table::hero_value>({{"id", "4"}, {"name", "攻击"}})});
    auto groups = TableHelp::GetFilterDatas(kEquip, false, false);
    ASSERT_FALSE(groups.ok());
    EXPECT_NE(groups.error().find("hero_value"), std::string::npos) << groups.error();
    EXPECT_NE(groups.error().find('7'), std::string::npos) << groups.error();
    EXPECT_EQ(TableHelp::addtionNamelist(), (std::vector<std::string>{"kept"}));
}

// The lookup key is the source text with its inner space, "排 序", so changing the spacing in code
// loses the translation. One entry for "默 认" serves both groups.
TEST_F(FiltersTest, FixedTextsAreTranslated) {
    farsail::testing::FakeTranslations english(Language::English);
    auto& game = english.Build(&TableMgr::gameMscs);
    game["排 序"] = "Sort";
    game["默 认"] = "Default";
    game["穿 戴"] = "Worn";
    auto groups = TableHelp::GetFilterDatas(kIns, true, false);
    ASSERT_TRUE(groups.ok()) << groups.error();
    EXPECT_EQ((*groups)[0]->title, "Sort");
    EXPECT_EQ((*groups)[0]->filter.front(), "Default");
    EXPECT_EQ((*groups)[1]->title, "Worn");
    EXPECT_EQ((*groups)[1]->filter.front(), "Default");
}

}  // namespace
}  // namespace farsail::bag::testing
