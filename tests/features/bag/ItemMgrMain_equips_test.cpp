/*
 * Checks the equipment list from inventory to tabs: SetEquipData reads the pieces from the tree,
 * filters and sorts them, SortEquipData orders a given map again, and GetEquipIds splits the
 * ordered map into tabs of keys. The tests compare key sequences, so the iteration order of the
 * map is part of the result. Config rows come from the fixture, while each test adds its own
 * pieces before it calls the manager.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/LogCapture.h"
#include "features/bag/BagFixture.h"
#include "tables/rows/TableMenu.gen.h"

namespace farsail::bag::testing {
namespace {

using Choice = ItemMgrMain::ChoiceMap;
using Keys = std::vector<int32_t>;

class EquipsTest : public BagFixture {
protected:
    void SetUp() override {
        BagFixture::SetUp();
        // id, quality, star, part
        Table("equip", {EquipRow(1, 3, 4, 1), EquipRow(2, 4, 3, 2), EquipRow(3, 5, 2, 1),
                        EquipRow(4, 3, 5, 2), EquipRow(5, 4, 5, 1), EquipRow(6, 6, 5, 1)});
    }
    // Default order 12, 14, 11, 13, 10: quality, then star, then level.
    void Owned5() {
        // Piece 12 has quality 5, 14 and 11 share quality 4 with stars 5 and 3, and 13 and 10
        // share quality 3 with stars 5 and 4. The levels follow another order, so a sort by level
        // gives a different sequence.
        Owned(10, 1, 5, 0, 1, {{4, 1, 10}});
        // The second addition is 5_2. It shares its type with 5_1 and shows that the sub-attribute
        // filter compares both numbers.
        Owned(11, 2, 3, 100001, 0, {{7, 1, 10}, {5, 2, 3}});
        Owned(12, 3, 1, 0, -1);
        Owned(13, 4, 7, 100002, 1, {{6, 1, 10}});
        Owned(14, 5, 2, 0, 0, {{5, 1, 10}});
    }
};

TEST_F(EquipsTest, EachSlotFiltersItsOwnWay) {
    Owned5();
    struct Case {
        const char* what;
        // Slot 0 carries the sort choice; 1 is worn, 2 quality, 3 part, 4 star, 5 appraisal and 6
        // sub-attributes. These numbers differ from the ones used when filtering for a single
        // slot.
        Choice choose;
        Keys keys;
    };
    // Slots combine as "and": not worn leaves 12, 14 and 10, and orange (quality 4) then leaves
    // 14. Values inside the sub-attribute slot combine as "or". An empty list there filters
    // nothing, while an index past the list matches no piece and empties the result.
    const Case cases[] = {
        {"no choice", {}, {12, 14, 11, 13, 10}},
        {"worn only", {{1, {1}}}, {11, 13}},
        {"not worn only", {{1, {2}}}, {12, 14, 10}},
        {"worn: other value", {{1, {0}}}, {12, 14, 11, 13, 10}},
        {"quality: all", {{2, {0}}}, {12, 14, 11, 13, 10}},
        {"quality: purple", {{2, {1}}}, {13, 10}},
        {"quality: orange", {{2, {2}}}, {14, 11}},
        {"quality: red", {{2, {3}}}, {12}},
        {"part: all", {{3, {0}}}, {12, 14, 11, 13, 10}},
        {"part 2", {{3, {2}}}, {11, 13}},
        {"star: all", {{4, {0}}}, {12, 14, 11, 13, 10}},
        {"star: three and below", {{4, {1}}}, {12, 11}},
        {"star: four", {{4, {2}}}, {10}},
        {"star: five", {{4, {3}}}, {14, 13}},
        {"appraised", {{5, {1}}}, {13, 10}},
        {"not yet appraised", {{5, {2}}}, {14, 11}},
        {"cannot be appraised", {{5, {3}}}, {12}},
        {"appraisal: all", {{5, {0}}}, {12, 14, 11, 13, 10}},
        {"sub-attribute 4_1", {{6, {0}}}, {10}},
        {"sub-attribute 7_1", {{6, {1}}}, {11}},
        {"sub-attribute 6_1", {{6, {2}}}, {13}},
        {"sub-attribute 5_1 (not 5_2)", {{6, {3}}}, {14}},
        {"sub-attributes 7_1 or 5_1", {{6, {1, 3}}}, {14, 11}},
        {"sub-attribute index past the list names nothing", {{6, {9}}}, {}},
        {"sub-attributes: empty slot", {{6, {}}}, {12, 14, 11, 13, 10}},
        {"quality slot present but empty", {{2, {}}}, {12, 14, 11, 13, 10}},
        {"not worn and orange", {{1, {2}}, {2, {2}}}, {14}},
        {"sorted by fewer stars", {{0, {4}}}, {12, 11, 10, 14, 13}},
    };
    for (const Case& c : cases) {
        auto list = Mgr().SetEquipData(c.choose);
        ASSERT_TRUE(list.ok()) << c.what << ": " << list.error();
        EXPECT_EQ(KeysOf(*list), c.keys) << c.what;
    }
    // The records are the tree's own entries.
    auto all = Mgr().SetEquipData({});
    ASSERT_TRUE(all.ok());
    // This compares addresses, so an equal copy of the record would fail.
    EXPECT_EQ(all->at(12).get(), Tree().Our()->Item()->UserEquips()->Find("12").get());
}

TEST_F(EquipsTest, SortChoiceThenQualityStarLevel) {
    Owned5();
    auto all = Mgr().SetEquipData({});
    ASSERT_TRUE(all.ok());
    struct Case {
        int32_t sortArg;
        Keys keys;
    };
    // 2 sorts by lower quality, 3 and 4 by more and fewer stars, 5 and 6 by higher and lower
    // level; 0, 1 and 7 give the default order. Only the chosen key is reversed: under 2 the
    // quality 3 pieces come first, yet 13 with star 5 still precedes 10 with star 4.
    const Case cases[] = {
        {0, {12, 14, 11, 13, 10}}, {1, {12, 14, 11, 13, 10}}, {2, {13, 10, 14, 11, 12}},
        {3, {14, 13, 10, 11, 12}}, {4, {12, 11, 10, 14, 13}}, {5, {13, 10, 11, 14, 12}},
        {6, {12, 14, 11, 10, 13}}, {7, {12, 14, 11, 13, 10}},
    };
    for (const Case& c : cases) {
        auto sorted = Mgr().SortEquipData(*all, c.sortArg, false);
        ASSERT_TRUE(sorted.ok()) << sorted.error();
        EXPECT_EQ(KeysOf(*sorted), c.keys) << "SortArg " << c.sortArg;
    }
}

// The worn state has no say: 21 (not worn) precedes 22 (worn), but 20 (worn) precedes 23 (not
// worn), so within one State the smaller key wins.
TEST_F(EquipsTest, TiesGoByNewMarkThenStateThenKeyWhateverTheInputOrder) {
    // Same row and level: only the marks, the worn state, State and the key differ.
    Owned(20, 1, 0, 100001, 0);
    Owned(21, 1, 0, 0, 1);
    Owned(22, 1, 0, 100002, 1);
    Owned(23, 1, 0, 0, 0);
    // The mark must be set before the list is built, because SetEquipData already sorts with it:
    // 23 leads although its State is 0.
    SceneMainData::newEquip = {23};
    auto forward = Mgr().SetEquipData({});
    ASSERT_TRUE(forward.ok());
    ItemMgrMain::EquipMap reversed;
    for (int32_t key : {23, 22, 21, 20}) {
        reversed.emplace(key, forward->at(key));
    }
    struct Case {
        const ItemMgrMain::EquipMap* input;
        bool needNewSort;
        Keys keys;
    };
    const Case cases[] = {
        {&*forward, true, {23, 21, 22, 20}},
        {&reversed, true, {23, 21, 22, 20}},
        {&*forward, false, {21, 22, 20, 23}},
        {&reversed, false, {21, 22, 20, 23}},
    };
    for (const Case& c : cases) {
        auto sorted = Mgr().SortEquipData(*c.input, 0, c.needNewSort);
        ASSERT_TRUE(sorted.ok());
        EXPECT_EQ(KeysOf(*sorted), c.keys) << "needNewSort " << c.needNewSort;
    }
    // Sorting leaves its input alone: forward still starts with the marked 23 after it was sorted
    // without marks.
    EXPECT_EQ(KeysOf(*forward), (Keys{23, 21, 22, 20}));
}

TEST_F(EquipsTest, TabsByQuality) {
    Owned5();
    Owned(15, 6, 0);  // quality 6 has no tab of its own
    auto list = Mgr().SetEquipData({});
    ASSERT_TRUE(list.ok());
    auto tabs = Mgr().GetEquipIds(*list);
    ASSERT_TRUE(tabs.ok());
    EXPECT_EQ(TabsOf(*tabs), (Keys{-1, 3, 4, 5}));
    // Tab -1 holds every piece in list order, so 15 is still reachable there and leads with the
    // highest quality.
    EXPECT_EQ(tabs->at(-1), (Keys{15, 12, 14, 11, 13, 10}));
    EXPECT_EQ(tabs->at(3), (Keys{13, 10}));
    EXPECT_EQ(tabs->at(4), (Keys{14, 11}));
    EXPECT_EQ(tabs->at(5), (Keys{12}));
}

TEST_F(EquipsTest, EmptyInventoryGivesEveryTabEmpty) {
    auto list = Mgr().SetEquipData({{1, {1}}, {6, {0}}});
    ASSERT_TRUE(list.ok());
    EXPECT_TRUE(list->empty());
    auto tabs = Mgr().GetEquipIds(*list);
    ASSERT_TRUE(tabs.ok());
    EXPECT_EQ(TabsOf(*tabs), (Keys{-1, 3, 4, 5}));
    for (const auto& [tab, keys] : *tabs) {
        EXPECT_TRUE(keys.empty()) << tab;
    }
}

// Two kinds of bad data are told apart: an entry whose key is not a number is logged and skipped,
// while a config row that is needed and absent fails the whole call with the table named in the
// error.
TEST_F(EquipsTest, BadDataFailsOrIsLeftOut) {
    Owned5();
    {
        farsail::testing::LogCapture log;
        auto odd = std::make_shared<TreeData::UserEquipsone>();
        // Row 1 exists, so the key is the only thing wrong with this entry.
        odd->Id(1);
        Tree().Our()->Item()->UserEquips()->Put("x7", odd);
        auto list = Mgr().SetEquipData({});
        ASSERT_TRUE(list.ok());
        EXPECT_EQ(KeysOf(*list), (Keys{12, 14, 11, 13, 10}));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "x7")) << "the odd key is logged";
        // Removed so that the failures below come from their own pieces alone.
        Tree().Our()->Item()->UserEquips()->Erase("x7");
    }
    // An addition type without its hero_value row, inspected by the sub-attribute filter.
    Owned(16, 1, 0, 0, 1, {{99, 1, 1}});
    auto unnamed = Mgr().SetEquipData({{6, {0}}});
    ASSERT_FALSE(unnamed.ok());
    EXPECT_NE(unnamed.error().find("hero_value"), std::string::npos) << unnamed.error();
    EXPECT_TRUE(Mgr().SetEquipData({}).ok()) << "not inspected without the filter";
    // A piece whose row is missing.
    Owned(17, 77, 0);
    auto missing = Mgr().SetEquipData({});
    // This fails with no filter chosen, since sorting by quality and star needs the row of each
    // piece.
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("equip"), std::string::npos) << missing.error();
    EXPECT_NE(missing.error().find("77"), std::string::npos) << missing.error();
}

}  // namespace
}  // namespace farsail::bag::testing
