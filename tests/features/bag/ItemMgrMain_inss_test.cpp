/*
 * Checks the inscription list: GetInsData turns the tree's entries into records, filters them and
 * can stack identical ones, GetInss sorts a map of records, and GetInsIds splits it into tabs.
 * Besides their results, the calls leave state on the manager, SameIns from GetInsData and
 * insIdsCount from GetInsIds, and the tests read it right after the call that set it. Unlike the
 * equipment list, GetInsData returns inventory order and leaves sorting to a separate call.
 */
#include <gtest/gtest.h>

#include "features/bag/BagFixture.h"

namespace farsail::bag::testing {
namespace {

using Choice = ItemMgrMain::ChoiceMap;
using Keys = std::vector<int32_t>;

class InssTest : public BagFixture {
protected:
    void SetUp() override {
        BagFixture::SetUp();
        // id, quality, star, type (ModifyId), hero; types first named 3, 1, 2.
        InsTable({InsRow(1, 3, 1, 3), InsRow(2, 4, 2, 1), InsRow(3, 5, 3, 2), InsRow(4, 4, 2, 9, 100001),
                  InsRow(5, 3, 4, 3)});
        // key, id, lv, exp, hero
        OwnedIns(1, 1, 1, 0, 0);
        OwnedIns(2, 2, 3, 5, 100001);
        OwnedIns(3, 1, 1, 0, 0);  // the same as 1
        OwnedIns(4, 3, 2, 0, 0);
        OwnedIns(5, 4, 1, 0, 100001);
        OwnedIns(6, 5, 1, 0, 0);
        OwnedIns(7, 1, 1, 0, 100002);  // worn by another hero: not the same as 1
    }
};

TEST_F(InssTest, FiltersOfTheInscriptionList) {
    struct Case {
        const char* what;
        // Slot 1 is worn, 2 quality, 3 star and 4 type. Quality values 1, 2 and 3 stand for
        // qualities 3, 4 and 5, while a star value is the star count itself.
        Choice choose;
        Keys keys;
    };
    // Type 9 belongs to a row bound to hero 100001, so it takes no position among the common
    // types. That leaves 1, 2, 3, and positions {0, 1} keep key 2 (type 1) and key 4 (type 2).
    const Case cases[] = {
        {"no filter", {}, {1, 2, 3, 4, 5, 6, 7}},
        {"worn", {{1, {1}}}, {2, 5, 7}},
        {"not worn", {{1, {2}}}, {1, 3, 4, 6}},
        {"quality: all", {{2, {0}}}, {1, 2, 3, 4, 5, 6, 7}},
        {"quality: purple", {{2, {1}}}, {1, 3, 6, 7}},
        {"quality: orange", {{2, {2}}}, {2, 5}},
        {"quality: red", {{2, {3}}}, {4}},
        {"star: all", {{3, {0}}}, {1, 2, 3, 4, 5, 6, 7}},
        {"star 1", {{3, {1}}}, {1, 3, 7}},
        {"star 4", {{3, {4}}}, {6}},
        // Positions among the common types in ascending id: 0 -> type 1, 2 -> type 3.
        {"type at 0", {{4, {0}}}, {2}},
        {"type at 2", {{4, {2}}}, {1, 3, 6, 7}},
        {"types at 0 and 1", {{4, {0, 1}}}, {2, 4}},
        {"types: empty slot", {{4, {}}}, {1, 2, 3, 4, 5, 6, 7}},
        {"quality slot present but empty", {{2, {}}}, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        auto list = Mgr().GetInsData(&c.choose, false);
        ASSERT_TRUE(list.ok()) << c.what << ": " << list.error();
        EXPECT_EQ(KeysOf(*list), c.keys) << c.what;
    }
    // A null choice pointer is accepted and means the same as an empty choice.
    auto none = Mgr().GetInsData(nullptr, false);
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(KeysOf(*none), (Keys{1, 2, 3, 4, 5, 6, 7}));
    const UserInssoneMain& two = *none->at(2);
    EXPECT_EQ(std::vector<int32_t>({two.Key, two.Id, two.Lv, two.Exp, two.HeroId, two.Num}),
              (std::vector<int32_t>{2, 2, 3, 5, 100001, 1}));
}

TEST_F(InssTest, IdenticalInscriptionsStackUnderTheFirstKey) {
    // Keys 1, 3 and 8 now agree in row, level, experience and wearer, so they merge into one
    // record under key 1 with Num 3.
    OwnedIns(8, 1, 1, 0, 0);
    auto stacked = Mgr().GetInsData(nullptr, true);
    ASSERT_TRUE(stacked.ok());
    EXPECT_EQ(KeysOf(*stacked), (Keys{1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(stacked->at(1)->Num, 3);
    EXPECT_EQ(stacked->at(7)->Num, 1);
    // The signature is row id, level, experience and wearer, mapped to the key that holds the
    // stack. Eight inscriptions with two merged away leave six signatures.
    EXPECT_EQ(Mgr().SameIns.at("1:1:0:0"), 1);
    EXPECT_EQ(Mgr().SameIns.at("1:1:0:100002"), 7);
    EXPECT_EQ(Mgr().SameIns.size(), 6u);

    auto tabs = Mgr().GetInsIds(*stacked);
    ASSERT_TRUE(tabs.ok());
    EXPECT_EQ(TabsOf(*tabs), (Keys{0, 1, -1}));
    // The hero bound to the row decides the tab, not the wearer: key 2 is worn by 100001 but its
    // row is common, so it stays in tab 0. Key 5 has a row bound to that hero and goes to tab 1.
    EXPECT_EQ(tabs->at(0), (Keys{1, 2, 4, 6, 7}));
    EXPECT_EQ(tabs->at(1), (Keys{5}));
    EXPECT_EQ(tabs->at(-1), (Keys{1, 2, 4, 5, 6, 7}));
    // Counts add up Num rather than records: tab 0 lists five keys, and the stack of three makes
    // it 3 + 1 + 1 + 1 + 1 = 7.
    EXPECT_EQ(Mgr().insIdsCount.at(0), 7);
    EXPECT_EQ(Mgr().insIdsCount.at(1), 1);
    EXPECT_EQ(Mgr().insIdsCount.at(-1), 8);

    // Without stacking each is its own record, and the signatures are forgotten.
    auto single = Mgr().GetInsData(nullptr, false);
    ASSERT_TRUE(single.ok());
    EXPECT_EQ(single->size(), 8u);
    EXPECT_TRUE(Mgr().SameIns.empty());
    // An empty map still sets the counts again, so the 7 and 8 from the earlier call do not
    // linger.
    ASSERT_TRUE(Mgr().GetInsIds(ItemMgrMain::InsMap{}).ok());
    EXPECT_EQ(Mgr().insIdsCount.at(0), 0);
    EXPECT_EQ(Mgr().insIdsCount.at(-1), 0);
}

TEST_F(InssTest, SortChoiceThenQualityStarLevelMarkAndKey) {
    auto list = Mgr().GetInsData(nullptr, false);
    ASSERT_TRUE(list.ok());
    // 7 is named before 3 on purpose of the check: marked records still go by key among
    // themselves, giving 3, 7.
    SceneMainData::newIns = {7, 3};
    struct Case {
        int32_t sortArg;
        bool needNewSort;
        Keys keys;
    };
    // The new mark counts only after the sort choice, quality, star and level. With {0, true} the
    // marked 3 and 7 pass their equal, key 1, but stay behind 6, which has the same quality and
    // more stars.
    const Case cases[] = {
        {0, false, {4, 2, 5, 6, 1, 3, 7}}, {1, false, {4, 2, 5, 6, 1, 3, 7}},
        {2, false, {6, 1, 3, 7, 2, 5, 4}}, {3, false, {6, 4, 2, 5, 1, 3, 7}},
        {4, false, {1, 3, 7, 2, 5, 4, 6}}, {5, false, {2, 4, 5, 6, 1, 3, 7}},
        {6, false, {5, 6, 1, 3, 7, 4, 2}}, {0, true, {4, 2, 5, 6, 3, 7, 1}},
        {4, true, {3, 7, 1, 2, 5, 4, 6}},
    };
    for (const Case& c : cases) {
        auto sorted = Mgr().GetInss(*list, c.sortArg, c.needNewSort);
        ASSERT_TRUE(sorted.ok());
        EXPECT_EQ(KeysOf(*sorted), c.keys) << "SortArg " << c.sortArg << " new " << c.needNewSort;
    }
    // The order does not hang on the input order.
    ItemMgrMain::InsMap reversed;
    for (int32_t key : {7, 6, 5, 4, 3, 2, 1}) {
        reversed.emplace(key, list->at(key));
    }
    auto again = Mgr().GetInss(reversed, 0, false);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(KeysOf(*again), (Keys{4, 2, 5, 6, 1, 3, 7}));
}

TEST_F(InssTest, MissingRowFailsTheCall) {
    OwnedIns(9, 42);
    auto list = Mgr().GetInsData(nullptr, true);
    ASSERT_FALSE(list.ok());
    EXPECT_NE(list.error().find("inscriptions"), std::string::npos) << list.error();
    EXPECT_NE(list.error().find("42"), std::string::npos) << list.error();
    // The record is built by hand because GetInsData already fails on row 42; this way sorting and
    // tab building each meet the absent row themselves.
    ItemMgrMain::InsMap odd{{9, std::make_shared<UserInssoneMain>(9, 42, 1, 0, 0, 1)}};
    EXPECT_FALSE(Mgr().GetInss(odd, 0, false).ok());
    EXPECT_FALSE(Mgr().GetInsIds(odd).ok());
}

TEST_F(InssTest, EmptyInventoryGivesEveryTabEmpty) {
    // The fixture's SetUp has already added seven inscriptions, so they are cleared first.
    Tree().Our()->Item()->UserInss()->clear();
    auto list = Mgr().GetInsData(nullptr, true);
    ASSERT_TRUE(list.ok());
    EXPECT_TRUE(list->empty());
    auto tabs = Mgr().GetInsIds(*list);
    ASSERT_TRUE(tabs.ok());
    EXPECT_EQ(TabsOf(*tabs), (Keys{0, 1, -1}));
    // Tabs and counts have to exist even with nothing to show, since at(tab) throws for a key that
    // is not there.
    for (const auto& [tab, keys] : *tabs) {
        EXPECT_TRUE(keys.empty()) << tab;
        EXPECT_EQ(Mgr().insIdsCount.at(tab), 0) << tab;
    }
}

}  // namespace
}  // namespace farsail::bag::testing
