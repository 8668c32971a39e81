/*
 * Covers a grid that clones a template into slots, filters and sorts table rows and entries, pages
 * with two buttons and animates a re-sort. ShowItems stores the entries, picks the current table,
 * sorts if asked, then places and names the items; a bad cell stops it midway and the earlier
 * steps stand. Paging and sorting both move things over several frames, so those tests read the
 * marks right after the call and the positions only after ten frames. Tables and entries are
 * shared pointers, which lets a sort by the grid show up in the table the test holds.
 */
#include "ui/widgets/ScrollGrid.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "ui/EventTriggerListener.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::RectTransform;
using ItemData = ScrollGrid::ItemData;
using TableData = ScrollGrid::TableData;

class ScrollGridTest : public farsail::testing::UiFixture {
protected:
    // A grid whose template item (with a click child "btn") sits at (10, -20).
    ScrollGrid& Build(int32_t widthNum = 3, Vec2 space = {100, 120}) {
        // gridObj refers to the grid built last; an earlier one stays in the scene until it is
        // destroyed.
        gridObj = Obj(Element("grid", nullptr));
        SceneObject* tpl =
            Obj(Element("item", gridObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80}, {10, -20}));
        Obj(Element("btn", tpl));
        ScrollGrid* g = gridObj->AddComponent<ScrollGrid>();
        g->WidthNum = widthNum;
        g->Space = space;
        return *g;
    }
    static std::shared_ptr<ItemData> Data(
        std::vector<std::pair<std::string, std::vector<std::string>>> rows) {
        auto d = std::make_shared<ItemData>();
        for (auto& [k, v] : rows) {
            // Entries keep the order in which they are inserted, and the tests on sorting and
            // naming rely on it.
            d->insert({k, v});
        }
        return d;
    }
    static std::vector<std::string> Keys(const ItemData& d) {
        std::vector<std::string> keys;
        for (const auto& [k, v] : d) {
            keys.push_back(k);
        }
        return keys;
    }
    static std::vector<std::string> Keys(const TableData& d) {
        std::vector<std::string> keys;
        for (const auto& [k, v] : d) {
            keys.push_back(k);
        }
        return keys;
    }
    std::vector<std::string> Names(const ScrollGrid& g) const {
        std::vector<std::string> names;
        for (auto* item : g.Items) {
            names.push_back(item->Owner().Name());
        }
        return names;
    }
    static Vec2 At(farsail::engine::Transform* t) { return RectTransform::Of(t)->AnchoredPosition(); }
    static std::shared_ptr<ItemData> Seven() {
        return Data({{"a", {"1"}},
                     {"b", {"2"}},
                     {"c", {"3"}},
                     {"d", {"4"}},
                     {"e", {"5"}},
                     {"f", {"6"}},
                     {"g", {"7"}}});
    }
    SceneObject* gridObj = nullptr;
};

TEST_F(ScrollGridTest, FirstShowLaysOutRowsAndNamesItemsAfterTheEntryKeys) {
    ScrollGrid& g = Build();
    g.ShowItems(Seven());
    ASSERT_EQ(g.Items.size(), 7u);
    // With three columns, entry i goes to column i % 3 and row i / 3, and rows grow downwards.
    // Entry 4 is in column 1, row 1, so its offset is (100, -120) from the template's place.
    const std::vector<Vec2> offsets = {{0, 0},      {100, 0},    {200, 0}, {0, -120},
                                       {100, -120}, {200, -120}, {0, -240}};
    for (size_t i = 0; i < offsets.size(); ++i) {
        SCOPED_TRACE(i);
        farsail::testing::ExpectNear(At(g.Items[i]), Vec2{10 + offsets[i].x, -20 + offsets[i].y});
        EXPECT_FALSE(g.Items[i]->Owner().ActiveSelf());  // the window shows what it fills
    }
    EXPECT_EQ(Names(g), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g"}));
}

TEST_F(ScrollGridTest, OneRowWithWidthZeroAndClickChildrenCarryTheKeys) {
    ScrollGrid& g = Build(0, {50, 999});
    g.ClickPath = "btn";
    // Width 0 means a single row without end: the third item is at 10 + 2 * 50 = 110, and the
    // vertical spacing of 999 has no effect. With a ClickPath set, the click child takes the entry
    // key as its name and the item itself takes its index, so Find("y") below looks for the
    // renamed "btn".
    g.ShowItems(Data({{"x", {}}, {"y", {}}, {"z", {}}}));
    ASSERT_EQ(g.Items.size(), 3u);
    farsail::testing::ExpectNear(At(g.Items[2]), Vec2{110, -20});
    EXPECT_EQ(Names(g), (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(g.Items[1]->Find("y")->Owner().Name(), "y");
    EXPECT_EQ(g.BtnName, "btn");
}

TEST_F(ScrollGridTest, ALaterShowWithFewerEntriesKeepsTheItemsAndTooManyAreIgnored) {
    ScrollGrid& g = Build();
    g.ShowItems(Seven());
    // Moved and shown by hand, to prove that the next show puts items back into their slots and
    // hides them again, even item 3, for which there is no entry.
    RectTransform::Of(g.Items[0])->SetAnchoredPosition({500, 500});
    g.Items[3]->Owner().SetActive(true);
    g.ShowItems(Data({{"p", {}}, {"q", {}}}));
    ASSERT_EQ(g.Items.size(), 7u);
    farsail::testing::ExpectNear(At(g.Items[0]), Vec2{10, -20});
    EXPECT_FALSE(g.Items[3]->Owner().ActiveSelf());
    EXPECT_EQ(g.Items[0]->Owner().Name(), "p");
    EXPECT_EQ(g.Items[1]->Owner().Name(), "q");
    auto many = Seven();
    // The number of items is fixed by the first show. With eight entries for seven items the first
    // seven are used, the last is left out and a warning gives both counts.
    many->insert({"h", {"8"}});
    g.ShowItems(many);
    EXPECT_EQ(g.Items.size(), 7u);
    EXPECT_EQ(g.Items[6]->Owner().Name(), "g");
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Warning, "8 entries for 7 items"));
}

class ScrollGridTableTest : public ScrollGridTest {
protected:
    void SetUp() override {
        table = std::make_shared<TableData>();
        // The order values do not follow the keys, and "ship" appears twice with another type
        // between, so sorting and grouping both change the sequence visibly.
        const std::vector<std::tuple<std::string, std::string, std::string>> rows = {
            {"101", "ship", "30"}, {"102", "gun", "10"}, {"103", "ship", "20"}, {"104", "sail", "40"}};
        for (auto& [key, type, order] : rows) {
            (*table)[key] = {{"type", type}, {"order", order}};
        }
    }
    ScrollGrid& BuildTable() {
        ScrollGrid& g = Build();
        g.tabelName = "prop";
        g.filter = "type";
        g.Table = table;
        g.IsFilterByOwn = false;
        return g;
    }
    std::shared_ptr<TableData> table;
};

TEST_F(ScrollGridTableTest, FilterGroupsWithAllAndWithoutAGroup) {
    ScrollGrid& g = BuildTable();
    g.IsHaveAll = true;
    g.ShowItems(Data({}), "all");
    EXPECT_EQ(Keys(*g.CurrentTable), (std::vector<std::string>{"101", "102", "103", "104"}));
    ASSERT_TRUE(g.FilterTabels);
    // Groups are listed by first appearance in the table, with "all" put in front because
    // IsHaveAll is set.
    EXPECT_EQ(Keys(*g.FilterTabels), (std::vector<std::string>{"all", "ship", "gun", "sail"}));
    g.ShowItems(Data({}), "ship");
    EXPECT_EQ(Keys(*g.CurrentTable), (std::vector<std::string>{"101", "103"}));
    g.ShowItems(Data({}), "");
    // An empty group name means no filter, and the grid then uses the very same table object
    // rather than a copy, so a sort would reorder the caller's table.
    EXPECT_EQ(g.CurrentTable, table);  // Table itself
    g.ShowItems(Data({}), "anchor");   // unknown group: stops with a line naming it
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "\"anchor\""));
    EXPECT_EQ(g.CurrentTable, table);
}

TEST_F(ScrollGridTableTest, OwnedRowsFollowTheItemDataOrderAndATableIsAwaited) {
    ScrollGrid& g = BuildTable();
    g.Table = nullptr;
    g.IsFilterByOwn = true;
    g.ShowItems(Data({{"103", {"5"}}, {"101", {"9"}}}));
    EXPECT_TRUE(g.Items.empty());  // waits for the table
    g.Table = table;
    // Rows follow the entries and not the table: 103 comes before 101, 999 has no row and drops
    // out, and the unowned 102 and 104 are left out. The item count is still taken from the whole
    // table, hence four.
    g.ShowItems(Data({{"103", {"5"}}, {"999", {"1"}}, {"101", {"9"}}}), "ship");
    EXPECT_EQ(Keys(*g.CurrentTable), (std::vector<std::string>{"103", "101"}));
    EXPECT_EQ(g.Items.size(), 4u);  // one per table row
}

TEST_F(ScrollGridTableTest, BothSortsInBothDirections) {
    struct Case {
        bool upToDown;
        std::vector<std::string> items;
    };
    // Column 1 holds 1, 30 and 7 for a, b and c. Going down gives 30, 7, 1, that is b, c, a;
    // compared as text, "7" would come before "30". The direction applies to the entries only, and
    // the table is ascending in both runs.
    for (const Case& c : std::vector<Case>{{true, {"b", "c", "a"}}, {false, {"a", "c", "b"}}}) {
        SCOPED_TRACE(c.upToDown);
        ScrollGrid& g = BuildTable();
        g.IsUpToDown = c.upToDown;
        g.ShowItems(Data({{"a", {"x", "1"}}, {"b", {"y", "30"}}, {"c", {"z", "7"}}}), "", "order", 1);
        // Unfiltered: the table itself is reordered by "order", ascending.
        EXPECT_EQ(Keys(*table), (std::vector<std::string>{"102", "103", "101", "104"}));
        EXPECT_EQ(Keys(*g.ItemDatas), c.items);
        EXPECT_EQ(g.Items[0]->Owner().Name(), c.items[0]);
        // Each pass builds its own grid, so the old one is removed first. The table is shared by
        // both passes and enters the second one already sorted.
        engine.DestroyImmediate(gridObj);
    }
}

TEST_F(ScrollGridTableTest, BadCellsStopTheCallNamingKeyAndColumn) {
    ScrollGrid& g = BuildTable();
    (*table)["102"]["order"] = "ten";
    g.ShowItems(Data({{"a", {"1"}}}), "", "order");
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "row \"102\" column \"order\""));
    (*table)["102"]["order"] = "10";
    g.ShowItems(Data({{"a", {"1"}}, {"b", {"x"}}}), "", "", 0);
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "entry \"b\" column 0"));
    // The entries are stored before they are sorted, so the failed sort leaves them in place in
    // their given order.
    EXPECT_EQ(Keys(*g.ItemDatas), (std::vector<std::string>{"a", "b"}));  // earlier work kept
    // Row 104 is not a "ship" itself, but grouping reads the type of every row, so its missing
    // column stops the call.
    table->at("104").erase("type");
    ScrollGrid& fresh = BuildTable();
    fresh.ShowItems(Data({}), "ship");
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "row \"104\" has no column \"type\""));
}

TEST_F(ScrollGridTest, AddAndCutKeepTheirBoundsAndTheFifthAddPagesOneColumn) {
    ScrollGrid& g = Build(0, {100, 0});
    SceneObject* add = Make("add");
    SceneObject* cut = Make("cut");
    g.AddButton = add;
    g.CutButton = cut;
    std::vector<std::string> chosen;
    g.ClickItemEvent = [&](SceneObject* o) { chosen.push_back(o->Name()); };
    g.ShowItems(Data({{"a", {}}, {"b", {}}, {"c", {}}, {"d", {}}, {"e", {}}, {"f", {}}, {"g", {}}}));
    RunFrames(1);  // binds the buttons
    auto press = [](SceneObject* o) { EventTriggerListener::Get(o)->onClick(o); };
    press(cut);
    // The index counts from 1, and a cut at the first item leaves it there.
    EXPECT_EQ(g.ChooseItemIndex, 1);
    for (int i = 0; i < 4; ++i) {
        press(add);
    }
    EXPECT_FLOAT_EQ(At(&gridObj->GetTransform()).x, 0);
    EXPECT_EQ(g.ChooseItemIndex, 5);
    // Choosing beyond the last visible item shifts the window by one: first 1 to 2, last 5 to 6.
    // The grid itself slides left by one column, 100 units, over the next frames.
    press(add);  // 5 -> 6 passes LastShowItemIndex 5
    EXPECT_EQ(g.ChooseItemIndex, 6);
    EXPECT_EQ(g.FirstItemIndex, 2);
    EXPECT_EQ(g.LastShowItemIndex, 6);
    RunFrames(10);
    EXPECT_NEAR(At(&gridObj->GetTransform()).x, -100, 1);
    EXPECT_FALSE(g.isMoveing);
    press(add);
    press(add);  // at the last item it stays
    EXPECT_EQ(g.ChooseItemIndex, 7);
    // The event receives the item object, which bears the entry key as its name since no ClickPath
    // is set.
    EXPECT_EQ(chosen.back(), "g");
}

TEST_F(ScrollGridTest, ASortAnimationGlidesItemsToTheirNewSlotsAndClearsItsMarks) {
    ScrollGrid& g = Build(0, {100, 0});
    g.ShowItems(Data({{"a", {"1"}}, {"b", {"3"}}, {"c", {"2"}}}));
    // Items are hidden after a show, and a sort moves only active ones, so they have to be
    // switched on first.
    for (auto* item : g.Items) {
        item->Owner().SetActive(true);
    }
    g.SortByOldPos(0, 0, 0);
    EXPECT_TRUE(ScrollGrid::IsSortMoving);
    EXPECT_EQ(Keys(*g.ItemDatas), (std::vector<std::string>{"b", "c", "a"}));
    // SortNum is the number of items the animation waits for. IsSortMoving is static, so it is one
    // mark for all grids and must be cleared when the last item arrives.
    EXPECT_EQ(g.SortNum, 3);
    RunFrames(10);
    EXPECT_FALSE(ScrollGrid::IsSortMoving);
    EXPECT_FALSE(g.isMoveing);
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Info, "MoveOver"));
    // b went to slot 0, c to slot 1, a to slot 2 (local x 10, 110, 210).
    EXPECT_FLOAT_EQ(g.Items[1]->LocalPosition().x, 10);
    EXPECT_FLOAT_EQ(g.Items[2]->LocalPosition().x, 110);
    EXPECT_FLOAT_EQ(g.Items[0]->LocalPosition().x, 210);
    // A hidden item does not move and is not waited for.
    g.Items[0]->Owner().SetActive(false);
    // The new values 9, 3 and 2 give the order a, b, c, so b and c each move one slot to the
    // right. Only these two are counted; waiting for the hidden a would keep the mark set for
    // good.
    g.SortByOldPos(0, 0, 0, Data({{"a", {"9"}}, {"b", {"3"}}, {"c", {"2"}}}));
    EXPECT_EQ(g.SortNum, 2);
    RunFrames(10);
    EXPECT_FALSE(ScrollGrid::IsSortMoving);
}

TEST_F(ScrollGridTest, ASortAlreadyInPlaceEndsAtOnceAndPagingMovesAgainAfterASort) {
    ScrollGrid& g = Build(0, {100, 0});
    g.AddButton = Make("add");
    g.CutButton = Make("cut");
    // Set to 1 so that a single add passes the visible page.
    g.LastShowItemIndex = 1;
    g.ShowItems(Data({{"a", {"3"}}, {"b", {"2"}}, {"c", {"1"}}}));
    for (auto* item : g.Items) {
        item->Owner().SetActive(true);
    }
    RunFrames(1);
    // The values 3, 2, 1 are already in descending order, so no item has a way to go. The marks
    // must be down as soon as the call returns, because no arrival will follow to clear them.
    g.SortByOldPos(0, 0, 0);
    EXPECT_FALSE(ScrollGrid::IsSortMoving);
    EXPECT_FALSE(g.isMoveing);
    // A move mark left over from the sort would block paging; the slide to -100 shows that the
    // grid is free to move again.
    g.ClickAdd(nullptr);  // passes the page: the move starts
    EXPECT_TRUE(g.isMoveing);
    RunFrames(10);
    EXPECT_NEAR(At(&gridObj->GetTransform()).x, -100, 1);
}

}  // namespace
