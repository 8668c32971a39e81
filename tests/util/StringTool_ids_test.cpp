/*
 * Checks the id rules, table lookups, path suffixes and unlock texts of StringTool. Tests that
 * need tables or player data create a LookupsScope, fill it and then call the static functions,
 * which read that data. The unlock tests share a fixture with a small condition table, and
 * messages shown to the player are read back as toasts.
 */
#include <gtest/gtest.h>

#include "common/ConfigScope.h"
#include "common/FakeTranslations.h"
#include "common/LogCapture.h"
#include "common/LookupsScope.h"
#include "util/StringTool.h"

using farsail::testing::FakeTranslations;
using farsail::testing::LookupsScope;

// The two ranges end differently: 109999 is outside the first, while 359999 is inside the second.
// The scale follows the same test, 1.3 inside and 1.6 outside.
TEST(StringToolIds, HeroSkeletonRangesAndScale) {
    for (int id : {100000, 109998, 350000, 359999}) {
        EXPECT_TRUE(StringTool::IsHeroId(id)) << id;
        EXPECT_FLOAT_EQ(StringTool::GetSkelScale(id), 1.3f) << id;
    }
    for (int id : {99999, 109999, 349999, 360000}) {
        EXPECT_FALSE(StringTool::IsHeroId(id)) << id;
        EXPECT_FLOAT_EQ(StringTool::GetSkelScale(id), 1.6f) << id;
    }
}

// Id 1 is in both tables and the hero table wins, id 2 is found only in the NPC table, and id 3
// comes back unchanged. A second argument other than 0 overrides them all.
TEST(StringToolIds, HeroIdFollowsHeroThenNpcTableThenItself) {
    LookupsScope scope;
    // Both maps are optional, so each has to be created before rows can go in.
    scope.Manager().ModifyHeroId.emplace();
    scope.Manager().ModifyHeroId->emplace(1, 100001);
    scope.Manager().ModifyNpcId.emplace();
    scope.Manager().ModifyNpcId->emplace(1, 7);
    scope.Manager().ModifyNpcId->emplace(2, 350002);
    EXPECT_EQ(StringTool::ModifyHeroId(1, 0), 100001);
    EXPECT_EQ(StringTool::ModifyHeroId(2, 0), 350002);
    EXPECT_EQ(StringTool::ModifyHeroId(3, 0), 3);
    EXPECT_EQ(StringTool::ModifyHeroId(1, 55), 55);
    EXPECT_TRUE(StringTool::IsMoifyHeroId(2));
    EXPECT_FALSE(StringTool::IsMoifyHeroId(3));
    // Pets follow the same override rule: 0 leaves the id alone, 9 replaces it.
    EXPECT_EQ(StringTool::ModifyPetId(4, 0), 4);
    EXPECT_EQ(StringTool::ModifyPetId(4, 9), 9);
}

TEST(StringToolIds, ShipSkinFallsBackWithoutRow) {
    LookupsScope scope;
    {
        // The inner block limits the capture to the one call that is expected to log.
        farsail::testing::LogCapture log;  // the missing table is logged
        EXPECT_EQ(StringTool::ModifyShipSkinId(1), 139999) << "no table";
    }
    scope.AddRow("ship_skin", 10, 1, {{4, "130500"}});
    // A missing table and a missing row give the same fallback; only the row for skin 1 changes
    // the result.
    EXPECT_EQ(StringTool::ModifyShipSkinId(1), 130500);
    EXPECT_EQ(StringTool::ModifyShipSkinId(2), 139999);
}

TEST(StringToolIds, NumberRules) {
    struct {
        int island, sea;
    } seas[] = {{6001, 1010}, {6005, 1010}, {6006, 1011}, {6011, 1012}};
    // Five islands share a sea: 6001 to 6005 belong to 1010, 6006 starts 1011 and 6011 starts
    // 1012.
    for (auto c : seas) {
        EXPECT_EQ(StringTool::GetIslandSeaId(c.island), c.sea) << c.island;
    }
    struct {
        int section, real;
    } sections[] = {{1, 1}, {7, 7}, {8, 1}, {14, 7}, {15, 1}, {0, 0}, {-5, -5}};
    for (auto c : sections) {
        EXPECT_EQ(StringTool::GetRealSectionId(c.section), c.real) << c.section;
    }
    EXPECT_FLOAT_EQ(StringTool::ModifyRota(300.0f), 300.0f);
    // Large angles become their negative equivalent: 350 - 360 = -10, while 300 is left alone.
    EXPECT_FLOAT_EQ(StringTool::ModifyRota(350.0f), -10.0f);
    // Only y is converted; x keeps its 350.
    auto v = StringTool::ModifyRotaVec({350.0f, 350.0f});
    EXPECT_FLOAT_EQ(v.x, 350.0f);
    EXPECT_FLOAT_EQ(v.y, -10.0f);
}

// The folder follows from the id range: 10000 to 10999, 11000 to 11999 and 12000 to 12999 have
// their own, and ids on either side fall back to "king".
TEST(StringToolIds, ArtFolders) {
    struct {
        uint32_t id;
        const char* path;
    } cases[] = {{9999, "king/9999"},     {10000, "minster/10000"}, {10999, "minster/10999"},
                 {11999, "beauty/11999"}, {12000, "npc/12000"},     {12999, "npc/12999"},
                 {13000, "king/13000"}};
    for (auto c : cases) {
        EXPECT_EQ(StringTool::ChangeToMinterPath(c.id), c.path);
    }
    // The signed overload converts to unsigned, so -1 wraps to 4294967295 and lands in the
    // fallback folder.
    EXPECT_EQ(StringTool::ChangeToMinterPath(int32_t{-1}), "king/4294967295");
    auto fromText = StringTool::ChangeToMinterPath(std::string_view("11000"));
    ASSERT_TRUE(fromText.ok());
    EXPECT_EQ(*fromText, "beauty/11000");
    // The text form is stricter: "-1" is an error here and does not wrap. 4294967296 is one more
    // than 32 bits can hold.
    for (std::string_view bad : {"-1", "abc", "4294967296", ""}) {
        EXPECT_FALSE(StringTool::ChangeToMinterPath(bad).ok()) << bad;
    }
}

// Counting starts at id 2, with 15 steps to a part and 7 parts to a chapter. For 106: 104 / 15 = 6
// remainder 14, so part 7, step 15. For 107: 105 fills the chapter and gives 2-1-1. Ids 0 and 1
// are held at the first label.
TEST(StringToolIds, LevelLabels) {
    FakeTranslations fake;
    LookupsScope scope;
    auto& level = *scope.root->Our()->Level();
    struct {
        int id;
        const char* label;
    } cases[] = {{2, "1-1-1"},   {16, "1-1-15"}, {17, "1-2-1"}, {106, "1-7-15"},
                 {107, "2-1-1"}, {0, "1-1-1"},   {1, "1-1-1"}};
    for (auto c : cases) {
        level.OnLevelId(c.id);
        EXPECT_EQ(StringTool::dealLevel(), c.label) << c.id;
    }
    // Comes last because level refers into the data tree, so it must not be used after this call.
    scope.NoTree();
    EXPECT_EQ(StringTool::dealLevel(), "1-1-1") << "no data tree yet";
}

TEST(StringToolIds, PathsWithTableSuffix) {
    farsail::testing::ConfigScope config;
    EXPECT_EQ(StringTool::ModifyTablePath("Res/table/a"), "Res/table/a");
    Config::modifyTabName = "_x";
    // The suffix goes onto both the folder and the file name here, while the skill path below gets
    // it only on the folder.
    EXPECT_EQ(StringTool::ModifyTablePath("table/table"), "table_x/table_x");
    EXPECT_EQ(StringTool::ModifySkillPath("Res/Skill/s"), "Res/Skill_x/s");
}

TEST(StringToolIds, BlackBlockAndFriendLists) {
    LookupsScope scope;
    // Asked before anything is filled in: empty lists simply answer no.
    EXPECT_FALSE(StringTool::InBlackLis(5));
    EXPECT_FALSE(StringTool::IsFriend("5"));
    SceneMainData::BlackRoleIds = {5};
    SceneMainData::BlockRoleIds = {6};
    // "70" is put in front of "7", so the lookup has to compare whole keys and go on past the
    // first entry.
    for (const char* key : {"70", "7"}) {
        auto entry = std::make_shared<TreeData::FriendListone>();
        entry->Key(key);
        scope.root->Our()->Friend()->FriendList()->push_back(entry);
    }
    EXPECT_TRUE(StringTool::InBlackLis(5));
    EXPECT_FALSE(StringTool::InBlackLis(6));
    EXPECT_TRUE(StringTool::InBlockLis(6));
    EXPECT_TRUE(StringTool::IsFriend("7"));
    EXPECT_FALSE(StringTool::IsFriend("8"));
}

// Rows of the "unlock" table and the texts of their conditions. Row 1 fills both condition
// columns, row 2 only the second and row 3 neither; id 9, used by the tests, has no row.
class StringToolUnlock : public ::testing::Test {
protected:
    // The condition text standing for a name: "A" -> "9_1", "B" -> "9_2", ...
    static std::string Condition(const char* name) { return "9_" + std::to_string(name[0] - 'A' + 1); }
    StringToolUnlock() {
        // Columns 5 and 6 become groups 1 and 2. '|' separates the conditions inside a group.
        scope.AddRow("unlock", 11, 1, {{5, Condition("A") + "|" + Condition("B")}, {6, Condition("C")}});
        scope.AddRow("unlock", 11, 2, {{5, ""}, {6, Condition("C")}});
        scope.AddRow("unlock", 11, 3, {{5, ""}, {6, ""}});
        int32_t id = 1;
        // "X" is the 24th letter, so its condition is "9_24", the one the exploration test uses.
        // The shown text is the name in angle brackets.
        for (const char* name : {"A", "B", "C", "X"}) {
            scope.AddRowOf<Table::active_task_type>(
                id, {{"Demo", Condition(name)}, {"DemoShow", std::string("<") + name + ">"}});
            ++id;
        }
    }
    FakeTranslations fake;
    LookupsScope scope;
};

TEST_F(StringToolUnlock, ConditionGroups) {
    auto groups = StringTool::GetLockCondition(1);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups.begin()->first, 1);
    EXPECT_EQ(groups.at(1), (std::vector<std::string>{Condition("A"), Condition("B")}));
    EXPECT_EQ(groups.at(2), (std::vector<std::string>{Condition("C")}));
    // An empty column still gives a group, with an empty list; a missing row gives no groups at
    // all.
    EXPECT_TRUE(StringTool::GetLockCondition(2).at(1).empty());
    EXPECT_TRUE(StringTool::GetLockCondition(9).empty());
    EXPECT_EQ(StringTool::GetLockConditionList(1),
              (std::vector<std::string>{Condition("A"), Condition("B"), Condition("C")}));
    EXPECT_TRUE(StringTool::GetLockConditionList(9).empty());
}

// Conditions of one group are joined by "且" and groups by "或". An empty group adds no joining
// word, so row 2 reads only "<C>解锁".
TEST_F(StringToolUnlock, DescriptionReturnedOrShown) {
    EXPECT_EQ(StringTool::LockDesc(1, true), "<A>且<B>或<C>解锁");
    EXPECT_EQ(StringTool::LockDesc(2, true), "<C>解锁");
    EXPECT_EQ(StringTool::LockDesc(3, true), "");
    EXPECT_EQ(StringTool::LockDesc(9, true), "");
    EXPECT_TRUE(scope.Toasts().empty());

    // With false the text is shown as a toast and the return value is empty. Row 3 has nothing to
    // say and shows none, so a single toast is left from the two calls.
    EXPECT_EQ(StringTool::LockDesc(1, false), "");
    EXPECT_EQ(StringTool::LockDesc(3, false), "");
    EXPECT_EQ(scope.Toasts(), (std::vector<std::string>{"<A>且<B>或<C>解锁"}));
}

TEST_F(StringToolUnlock, TranslatedJoinWords) {
    // The sentence itself is an entry too: the joined conditions replace {0}, so a translation can
    // put its own words before them.
    FakeTranslations english(Language::English);
    english.Build(&TableMgr::gameMscs)["且"] = " and ";
    english.Build(&TableMgr::gameMscs)["或"] = " or ";
    english.Build(&TableMgr::gameMscs)["{0}解锁"] = "Unlock: {0}";
    EXPECT_EQ(StringTool::LockDesc(1, true), "Unlock: <A> and <B> or <C>");
}

// A level of 0 or an empty condition leaves out its part together with the joining word.
TEST_F(StringToolUnlock, ExplorationGate) {
    struct {
        int lv;
        const char* condition;
        const char* text;
    } cases[] = {{5, "", "达成探险5级解锁"}, {5, "9_24", "达成探险5级或<X>解锁"}, {0, "9_24", "<X>解锁"}};
    for (auto c : cases) {
        EXPECT_EQ(StringTool::LockConditionDesc(c.lv, c.condition, true), c.text);
        EXPECT_TRUE(scope.Toasts().empty());
        EXPECT_EQ(StringTool::LockConditionDesc(c.lv, c.condition, false), "");
        ASSERT_EQ(scope.Toasts().size(), 1u);
        EXPECT_EQ(scope.Toasts()[0], c.text);
        // Empties the toasts for the next round, which begins by expecting none.
        Msg::Clear();
    }
}
