/*
 * Tests how the bag manager turns the raw bag into sorted lists and those lists into tabs of ids.
 * ItemsTest fills small tables and a bag; GetItemDatas filters and sorts that bag, and its result
 * goes on to GetItemIds or, for skill books, to GetBookIds. PiecesTest builds its maps by hand and
 * gives them to GetPiecesData, GetPieceIds and GetMaterialCardDatas, which look the ids up in the
 * tables set beforehand. The order also depends on the shared list SceneMainData::newEquip, and
 * time-limited items come from SceneMainData::OverDueDic, so a test sets these before it calls the
 * manager.
 */
#include <gtest/gtest.h>

#include "common/LogCapture.h"
#include "features/bag/BagFixture.h"
#include "tables/rows/TableMenu.gen.h"

namespace farsail::bag::testing {
namespace {

using Keys = std::vector<int32_t>;
using LongKeys = std::vector<int64_t>;

// Every value goes in as text under its column name, so a column renamed in the table has to be
// renamed here as well.
std::string Prop(int32_t id, int32_t type, int32_t canUse, int32_t quality) {
    return RowOf<Table::prop>({{"id", std::to_string(id)},
                               {"prop_type", std::to_string(type)},
                               {"canUse", std::to_string(canUse)},
                               {"Quality", std::to_string(quality)}});
}
std::string Resource(int32_t id, int32_t show, int32_t quality) {
    return RowOf<Table::resource>({{"id", std::to_string(id)},
                                   {"prop_show_type", std::to_string(show)},
                                   {"Quality", std::to_string(quality)}});
}
// `bind` is the id of the prop or resource the row stands for. The row keeps its own type and
// quality: 301 sorts with its quality 6, not with the 4 of resource 200 it is bound to.
std::string BackProp(int32_t id, int32_t bind, int32_t type, int32_t quality) {
    return RowOf<Table::back_prop>({{"id", std::to_string(id)},
                                    {"BindProp", std::to_string(bind)},
                                    {"prop_type", std::to_string(type)},
                                    {"Quality", std::to_string(quality)}});
}

// Sets up ids whose hundreds tell the table: 1xx prop, 2xx resource, 3xx back_prop, 4xx
// skillbooks, 5xx fashion. 600 has no row anywhere.
class ItemsTest : public BagFixture {
protected:
    void SetUp() override {
        BagFixture::SetUp();
        // `Table(...)` calls the fixture's helper, while `Table::prop` names a row type. Both can
        // stand in one statement because lookup before `::` ignores functions.
        Table("prop", {Prop(100, 1, 0, 3), Prop(101, 2, 1, 2), Prop(102, 3, 0, 5), Prop(103, 2, 1, 4)});
        Table("resource", {Resource(200, 1, 4), Resource(201, 3, 5), Resource(202, 2, 1)});
        Table("back_prop", {BackProp(300, 100, 1, 2), BackProp(301, 200, 3, 6), BackProp(302, 999, 1, 9)});
        Table("skillbooks", {RowOf<Table::skillbooks>({{"id", "400"}, {"Quality", "5"}}),
                             RowOf<Table::skillbooks>({{"id", "401"}, {"Quality", "4"}}),
                             RowOf<Table::skillbooks>({{"id", "402"}, {"Quality", "7"}})});
        Table("fashion", {RowOf<Table::fashion>({{"id", "500"}, {"Quality", "3"}})});
        // Four entries are here to be left out of the item list: 102 has a zero count, 201 has
        // show type 3, 302 is bound to 999, which has no row, and 600 is in no table. The books
        // 400 to 402 appear only when books are asked for.
        for (auto [id, num] : std::initializer_list<std::pair<int32_t, int64_t>>{{100, 1},
                                                                                 {101, 2},
                                                                                 {102, 0},
                                                                                 {103, 1},
                                                                                 {200, 5},
                                                                                 {201, 1},
                                                                                 {202, 1},
                                                                                 {300, 1},
                                                                                 {301, 1},
                                                                                 {302, 1},
                                                                                 {400, 1},
                                                                                 {401, 1},
                                                                                 {402, 1},
                                                                                 {500, 3},
                                                                                 {600, 1}}) {
            OwnedItem(id, num);
        }
        // Two time-limited instances of the fashion 500: [count, instance key].
        SceneMainData::OverDueDic[500] = {{0, {"2", "9001"}}, {1, {"1", "9002"}}};
    }
    // Gives a reference into the live tree, so clearing it empties the real bag and pointers taken
    // from it can be compared with those in the results.
    farsail::TreeMap<TreeData::Itemlistone>& Bag() { return *Tree().Our()->Item()->Itemlist(); }
};

// The sort keys apply in turn: usable props, quality falling, marked items, then key falling. In
// quality 3 without marks this gives 9002, 9001, 100. Fashion 500 itself is absent, as its two
// instances take its place.
TEST_F(ItemsTest, BagItemsByQualityMarkAndKeyWithUsablePropsFirst) {
    auto items = Mgr().GetItemDatas(Bag(), false);
    ASSERT_TRUE(items.ok()) << items.error();
    // Usable props 103, 101 lead; then quality 6, 4 (200 > 103 by key), 3, 2, 1.
    EXPECT_EQ(KeysOf(*items), (Keys{103, 101, 301, 200, 9002, 9001, 100, 300, 202}));

    // The mark lifts 100 over 9002 and 9001, which share its quality 3, but not over 200 with
    // quality 4. So the mark is compared after the quality and before the key.
    SceneMainData::newEquip = {100};
    auto marked = Mgr().GetItemDatas(Bag(), false);
    ASSERT_TRUE(marked.ok());
    EXPECT_EQ(KeysOf(*marked), (Keys{103, 101, 301, 200, 100, 9002, 9001, 300, 202}));
}

// The map key and the entry's own Key() differ for an instance: it is found under 9001 but still
// says 500, which is the id its table row has. The count is the instance's own, 2 and 1 out of the
// 3 in the tree.
TEST_F(ItemsTest, TimeLimitedInstancesAreCopiesUnderTheirOwnKeys) {
    auto items = Mgr().GetItemDatas(Bag(), false);
    ASSERT_TRUE(items.ok());
    auto tree = Bag().Find("500");
    for (auto [key, num] : std::initializer_list<std::pair<int32_t, int64_t>>{{9001, 2}, {9002, 1}}) {
        const auto& copy = items->at(key);
        EXPECT_EQ(copy->Key(), 500) << key;
        EXPECT_EQ(copy->Num(), num) << key;
        // A shared entry would let the instance's count overwrite the one in the tree, so the
        // pointers must differ.
        EXPECT_NE(copy.get(), tree.get()) << key;
    }
    EXPECT_EQ(tree->Num(), 3) << "the tree's entry is untouched";
    EXPECT_EQ(items->at(100).get(), Bag().Find("100").get()) << "other entries are the tree's own";
}

// Type 2 props and the fashion instances go to tab 0, type 1 props to tab 1, and resources to tab
// 2. A back_prop row goes by its own binding and type: 300 lands beside prop 100, 301 beside
// resource 200. Tab -1 holds everything, and each tab keeps the order of the sorted input.
TEST_F(ItemsTest, ItemTabs) {
    // Tasks come from the story data and not from the bag. They are added behind the items of tabs
    // 1 and -1, and 7002 is dropped for its zero count.
    MainStoyrMgr::Instance().storyData.HaveTaskIds = {{7001, 3}, {7002, 0}, {7003, 1}};
    auto items = Mgr().GetItemDatas(Bag(), false);
    ASSERT_TRUE(items.ok());
    ItemMgrMain::LongTabs tabs = Mgr().GetItemIds(*items);
    EXPECT_EQ(TabsOf(tabs), (Keys{0, 1, 2, -1}));
    EXPECT_EQ(tabs.at(0), (LongKeys{103, 101, 9002, 9001}));
    EXPECT_EQ(tabs.at(1), (LongKeys{100, 300, 7001, 7003}));
    EXPECT_EQ(tabs.at(2), (LongKeys{301, 200, 202}));
    EXPECT_EQ(tabs.at(-1), (LongKeys{103, 101, 301, 200, 9002, 9001, 100, 300, 202, 7001, 7003}));
}

// The three entries bypass GetItemDatas, which would have filtered them. 201 and 600 still reach
// tab -1 though no other tab takes them, and only 600 is logged; 100 is dropped everywhere for its
// zero count.
TEST_F(ItemsTest, ItemTabsOfOddEntries) {
    // Built by hand: a resource not shown in the bag, an id in no table, a zero count.
    ItemMgrMain::ItemMap odd;
    for (auto [id, num] : std::initializer_list<std::pair<int32_t, int64_t>>{{201, 1}, {600, 2}, {100, 0}}) {
        auto one = std::make_shared<TreeData::Itemlistone>();
        one->Key(id);
        one->Num(num);
        odd.emplace(id, one);
    }
    farsail::testing::LogCapture log;
    ItemMgrMain::LongTabs tabs = Mgr().GetItemIds(odd);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "key:600"));
    EXPECT_FALSE(log.Contains("key:201"));
    EXPECT_TRUE(tabs.at(0).empty());
    EXPECT_TRUE(tabs.at(1).empty());
    EXPECT_TRUE(tabs.at(2).empty());
    EXPECT_EQ(tabs.at(-1), (LongKeys{201, 600}));
}

// With the flag set, the same bag yields the books alone, by falling quality: 402 (7), 400 (5),
// 401 (4). The book tabs 4, 5 and 6 are the qualities themselves, so 402 is found under -1 only.
TEST_F(ItemsTest, SkillBooks) {
    auto books = Mgr().GetItemDatas(Bag(), true);
    ASSERT_TRUE(books.ok());
    EXPECT_EQ(KeysOf(*books), (Keys{402, 400, 401}));
    auto tabs = Mgr().GetBookIds(*books);
    ASSERT_TRUE(tabs.ok());
    EXPECT_EQ(TabsOf(*tabs), (Keys{-1, 4, 5, 6}));
    EXPECT_EQ(tabs->at(-1), (LongKeys{402, 400, 401}));
    EXPECT_EQ(tabs->at(4), (LongKeys{401}));
    EXPECT_EQ(tabs->at(5), (LongKeys{400}));
    EXPECT_TRUE(tabs->at(6).empty()) << "quality 7 has no tab of its own";
}

// One bad instance must not cost the others: 9003 is listed although the records around it fail.
TEST_F(ItemsTest, UnreadableOrCollidingInstancesAreLeftOutAndLogged) {
    // In turn: a count that is no number, a record without a key, a good one, and one whose key
    // 101 is already taken by a prop. The three bad ones account for the at least three errors
    // expected below.
    SceneMainData::OverDueDic[500] = {{0, {"x", "9001"}}, {1, {"1"}}, {2, {"4", "9003"}}, {3, {"6", "101"}}};
    farsail::testing::LogCapture log;
    auto items = Mgr().GetItemDatas(Bag(), false);
    ASSERT_TRUE(items.ok());
    EXPECT_FALSE(items->contains(9001));
    EXPECT_EQ(items->at(9003)->Num(), 4);
    // Key 101 was listed first by the prop 101 itself; that entry stays.
    EXPECT_EQ(items->at(101).get(), Bag().Find("101").get());
    // The count is still the prop's 2, not the 6 of the instance that wanted the same key.
    EXPECT_EQ(items->at(101)->Num(), 2);
    EXPECT_GE(log.Count(engine::LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains("101"));
}

// OverDueDic still holds the two instances of 500 here, yet the list is empty, so instances are
// reached only through their item's entry in the bag. The tabs exist even with nothing in them, so
// callers can look each one up.
TEST_F(ItemsTest, EmptyBagGivesEveryTabEmpty) {
    Bag().clear();
    auto items = Mgr().GetItemDatas(Bag(), false);
    auto books = Mgr().GetItemDatas(Bag(), true);
    ASSERT_TRUE(items.ok() && books.ok());
    EXPECT_TRUE(items->empty());
    EXPECT_TRUE(books->empty());
    ItemMgrMain::LongTabs tabs = Mgr().GetItemIds(*items);
    auto bookTabs = Mgr().GetBookIds(*books);
    ASSERT_TRUE(bookTabs.ok());
    EXPECT_EQ(TabsOf(tabs), (Keys{0, 1, 2, -1}));
    EXPECT_EQ(TabsOf(*bookTabs), (Keys{-1, 4, 5, 6}));
    for (const auto& [tab, ids] : tabs) {
        EXPECT_TRUE(ids.empty()) << tab;
    }
    for (const auto& [tab, ids] : *bookTabs) {
        EXPECT_TRUE(ids.empty()) << tab;
    }
}

// ------------------------------------------------------------------ pieces and cards

using Flat = std::vector<std::pair<int32_t, int64_t>>;

// The entries keep the order they are written in, which the unsorted result of GetPiecesData is
// later compared against.
ItemMgrMain::PieceMap Pieces(const Flat& entries) {
    ItemMgrMain::PieceMap out;
    for (auto [id, num] : entries) {
        out.emplace(id, std::make_shared<ItemlistoneMain>(id, num, 0, 0, 0));
    }
    return out;
}

// The piece rows 810 to 813 are equal in type and quality, so that only mark, count and id can
// separate them. 806 and 900 have no row on purpose.
class PiecesTest : public BagFixture {
protected:
    void SetUp() override {
        BagFixture::SetUp();
        auto row = [](int32_t id, int32_t type, int32_t quality) {
            return RowOf<Table::piece>({{"id", std::to_string(id)},
                                        {"piece_type", std::to_string(type)},
                                        {"Quality", std::to_string(quality)}});
        };
        Table("piece",
              {row(800, 2, 3), row(801, 1, 4), row(802, 1, 5), row(803, 3, 4), row(804, 2, 6), row(805, 6, 1),
               row(810, 1, 3), row(811, 1, 3), row(812, 1, 3), row(813, 1, 3), row(814, 1, 4)});
    }
};

// A null hot map means no sorting at all. Zero counts (803) and ids without a row (806) are
// dropped either way, and the entries are shared with the input, not copied.
TEST_F(PiecesTest, HotNumbersOrderPieces) {
    auto input = Pieces({{800, 5}, {801, 1}, {802, 2}, {803, 0}, {804, 7}, {806, 3}, {805, 1}});
    auto plain = Mgr().GetPiecesData(input, nullptr);
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(KeysOf(*plain), (Keys{800, 801, 802, 804, 805})) << "input order, held pieces only";
    EXPECT_EQ(plain->at(800).get(), input.at(800).get());

    // Hot 2 first; among hot 1 quality decides before type; a missing id reads 0.
    ItemMgrMain::HotMap hots{{"800", 2}, {"801", 1}, {"802", 1}, {"804", 1}};
    // Hot numbers are looked up by the id as text. 804 leads the hot 1 group with quality 6
    // although its type 2 is behind the type 1 of 802 and 801.
    auto hot = Mgr().GetPiecesData(input, &hots);
    ASSERT_TRUE(hot.ok());
    EXPECT_EQ(KeysOf(*hot), (Keys{800, 804, 802, 801, 805}));
}

// With equal hot numbers, 814 leads by quality 4. Then 811 and 812 with count 4 go before 810 and
// 813 with count 1, and the lower id wins within each pair.
TEST_F(PiecesTest, TiesGoByTypeQualityMarkCountAndId) {
    auto input = Pieces({{805, 1}, {810, 1}, {811, 4}, {812, 4}, {813, 1}, {814, 1}});
    // An empty map is not the same as a null one: every id reads 0 and the list is still sorted.
    ItemMgrMain::HotMap none;
    struct Case {
        std::vector<int32_t> marks;
        Keys keys;
    };
    const Case cases[] = {
        {{}, {814, 811, 812, 810, 813, 805}},
        {{813}, {814, 813, 811, 812, 810, 805}},
        // Two marked pieces are equal on the mark; count, then id decide between them.
        {{813, 810}, {814, 810, 813, 811, 812, 805}},
        {{805}, {814, 811, 812, 810, 813, 805}},  // the type comes before the mark
    };
    for (const Case& c : cases) {
        SceneMainData::newEquip = c.marks;
        auto sorted = Mgr().GetPiecesData(input, &none);
        ASSERT_TRUE(sorted.ok());
        EXPECT_EQ(KeysOf(*sorted), c.keys) << c.marks.size() << " marks";
    }
}

// The tab is the piece type. 805 has type 6, which has no tab, so it shows up under -1 only. An id
// without a row makes the whole call fail here, where GetPiecesData just leaves it out.
TEST_F(PiecesTest, PieceTabs) {
    auto tabs = Mgr().GetPieceIds(Pieces({{800, 1}, {801, 1}, {803, 0}, {805, 2}, {802, 1}}));
    ASSERT_TRUE(tabs.ok());
    EXPECT_EQ(TabsOf(*tabs), (Keys{1, 2, 3, 4, 5, -1}));
    EXPECT_EQ(tabs->at(1), (Keys{801, 802}));
    EXPECT_EQ(tabs->at(2), (Keys{800}));
    EXPECT_TRUE(tabs->at(3).empty()) << "a zero count is skipped";
    EXPECT_EQ(tabs->at(-1), (Keys{800, 801, 805, 802}));
    auto missing = Mgr().GetPieceIds(Pieces({{900, 1}}));
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("piece"), std::string::npos);
    EXPECT_NE(missing.error().find("900"), std::string::npos);
    auto empty = Mgr().GetPieceIds({});
    ASSERT_TRUE(empty.ok());
    for (const auto& [tab, ids] : *empty) {
        EXPECT_TRUE(ids.empty()) << tab;
    }
}

// Row 7 of prop_type gives the range, and both ends are exclusive: 1000 and 2000 are out. All
// types other than 2 form one group, so 1100 of type 3 goes before 1600 of type 1 by its lower id
// at equal quality 4. 1800 leads that group with its own quality 5, not the 4 of the card it is
// bound to.
TEST_F(PiecesTest, MaterialCardsInsideTheRange) {
    Table("prop_type", {RowOf<Table::prop_type>({{"id", "7"}, {"minId", "1000"}, {"maxIdId", "2000"}})});
    Table("prop", {Prop(1000, 2, 0, 5), Prop(1500, 2, 0, 3), Prop(1600, 1, 0, 4), Prop(1700, 2, 0, 4),
                   Prop(2000, 2, 0, 5), Prop(1100, 3, 0, 4), Prop(1550, 2, 0, 6)});
    Table("back_prop", {BackProp(1800, 1600, 1, 5), BackProp(1900, 200, 1, 6)});
    Table("resource", {Resource(200, 1, 1)});
    auto cards = Mgr().GetMaterialCardDatas(Pieces({{1000, 1},
                                                    {1500, 1},
                                                    {1600, 1},
                                                    {1700, 1},
                                                    {2000, 1},
                                                    {1100, 1},
                                                    {1800, 1},
                                                    {1900, 1},
                                                    {1200, 1},
                                                    {1550, 0}}));
    ASSERT_TRUE(cards.ok()) << cards.error();
    // prop_type 2 first, each group by quality then id; both bounds, a card bound to a
    // resource, an id without a row and a zero count are left out.
    EXPECT_EQ(KeysOf(*cards), (Keys{1700, 1500, 1800, 1100, 1600}));

    // Sets the table again without row 7. The call then has no range to work with and must fail
    // instead of returning an empty list.
    Table("prop_type", {RowOf<Table::prop_type>({{"id", "6"}, {"minId", "1"}, {"maxIdId", "2"}})});
    auto noRange = Mgr().GetMaterialCardDatas(Pieces({{1500, 1}}));
    ASSERT_FALSE(noRange.ok());
    EXPECT_NE(noRange.error().find("prop_type"), std::string::npos);
}

}  // namespace
}  // namespace farsail::bag::testing
