/*
 * Checks how HotRote builds its badge trees from table rows, how counts climb through linked
 * roots, and how the achievement and exploration checks write to them. The base fixture adds a
 * small set of rows but leaves HotInit to the test, so a test can add rows first or examine the
 * state before start-up. The achievement fixture builds on it and does run HotInit, after adding
 * its own levels. Because HotRote is a singleton, its trees and caches are cleared around each
 * test.
 */
#include "features/badges/HotRote.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/LogCapture.h"
#include "common/LookupsScope.h"
#include "data/DataCenterTool.h"
#include "data/generated/TreeData_Our.gen.h"
#include "scene/SceneMainData.h"

namespace {

using Tree = HotRote::Tree;

// Gives the child keys in the order in which the node holds them, so comparisons also check the
// order. A null node gives an empty list, just like a node without children.
std::vector<std::string> Ids(const Tree& node) {
    std::vector<std::string> ids;
    if (node) {
        for (const auto& entry : node->childs) {
            ids.push_back(entry.first);
        }
    }
    return ids;
}

using Ids_ = std::vector<std::string>;

// The rows are deliberately small and partly out of order. Heroes of race 3 come before and after
// the one of race 1, for example, which makes both grouping and order visible in the expected
// shapes.
class HotRoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        HotRote::Instance().clear();
        lookups.AddRowOf<Table::achieve_class_type>(1, {});
        lookups.AddRowOf<Table::achieve_class_type>(2, {});
        lookups.AddRowOf<Table::achieve_type>(10, {{"achieve_class_type", "1"}});
        lookups.AddRowOf<Table::achieve_type>(20, {{"achieve_class_type", "2"}});
        lookups.AddRowOf<Table::achieve_type>(11, {{"achieve_class_type", "1"}});
        lookups.AddRowOf<Table::hero>(1001, {{"race", "3"}});
        lookups.AddRowOf<Table::hero>(1002, {{"race", "1"}});
        lookups.AddRowOf<Table::hero>(1003, {{"race", "3"}});
        lookups.AddRowOf<Table::draw_card>(1, {{"drawTen", "x"}});
        lookups.AddRowOf<Table::draw_card>(2, {{"drawTen", ""}});
        lookups.AddRowOf<Table::place>(501, {});
        lookups.AddRowOf<Table::monster>(601, {});
        // Detailed rows join the tab named by their handbook_type, next to the places in tab 1 and
        // the monsters in tab 2. Id 501 is both a place and a detailed row and must appear once,
        // so tab 1 holds 501 and 700.
        lookups.AddRowOf<Table::handbook_detailed>(700, {{"handbook_type", "1"}});
        lookups.AddRowOf<Table::handbook_detailed>(501, {{"handbook_type", "1"}});  // already there
        lookups.AddRowOf<Table::handbook_detailed>(701, {{"handbook_type", "2"}});
        lookups.AddRowOf<Table::piece>(9001, {{"piece_type", "2"}});
        lookups.AddRowOf<Table::prop>(8001, {{"prop_type", "2"}});
        lookups.AddRowOf<Table::prop>(8002, {{"prop_type", "1"}});
        lookups.AddRowOf<Table::daily_mission>(3, {});
    }
    void TearDown() override {
        HotRote::Instance().clear();
        // The flag is static, so a test that sets it would otherwise pass the editor mode on to
        // later tests.
        SceneMainData::isEditorTool = false;
    }
    static HotRote& rote() { return HotRote::Instance(); }

    farsail::testing::LookupsScope lookups;
    farsail::testing::LogCapture log;
};

TEST_F(HotRoteTest, BuildersGiveTheirShapes) {
    rote().HotInit();
    ASSERT_TRUE(rote().InitRedPointed);
    struct Case {
        Tree node;
        Ids_ ids;
    } cases[] = {
        {rote().FriendTree, {"0", "1", "2"}},
        {HotRote::NodeAt(rote().FriendTree, {"1"}), {"0", "1", "2"}},
        {HotRote::NodeAt(rote().FriendTree, {"2"}), {"0"}},
        {rote().AchievementTree, {"1", "2"}},
        {HotRote::NodeAt(rote().AchievementTree, {"1"}), {"10", "11"}},
        {rote().HeroTree, {"1001", "1002", "1003"}},
        {HotRote::NodeAt(rote().HeroTree, {"1002"}), {"0", "1", "2", "3", "4", "5", "6"}},
        {HotRote::NodeAt(rote().HeroTree, {"1002", "5"}), {"0", "1", "2"}},
        {rote().SkillBookTree, {"-1", "1001", "1002", "1003"}},
        {rote().PicExploreTree, {"1", "2", "3"}},
        {HotRote::NodeAt(rote().PicExploreTree, {"1"}), {"501", "700"}},
        {HotRote::NodeAt(rote().PicExploreTree, {"1", "501"}), {"0", "1"}},
        {HotRote::NodeAt(rote().PicExploreTree, {"2"}), {"601", "701"}},
        {rote().PicHeroStarTree, {"3", "1"}},
        {HotRote::NodeAt(rote().PicHeroStarTree, {"3"}), {"1001", "1003"}},
        {rote().DrawTree, {"1"}},
        {HotRote::NodeAt(rote().BagTree, {"0"}), {"1", "2", "3", "4", "5"}},
        {HotRote::NodeAt(rote().BagTree, {"0", "2"}), {"9001"}},
        {HotRote::NodeAt(rote().BagTree, {"1"}), {"8001"}},
        {HotRote::NodeAt(rote().TaskTree, {"3"}), {"active", "3"}},
        {rote().RankListTree, {"1", "2", "3", "4", "20"}},
        {HotRote::NodeAt(rote().UnionTree, {"2"}), {"0", "1", "2", "3", "4"}},
        {rote().HeroExamTree, {"0", "1", "2", "3", "4"}},
        {rote().PicTree, {"0", "1", "2", "3", "4", "5"}},
        {rote().ShowMenu2Tree, {"0", "1", "2", "3", "4"}},
        {rote().PicPlaceTree, {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The null test has to come first. PicPlaceTree is expected to have no children, and a
        // missing root would give the same empty list.
        ASSERT_TRUE(cases[i].node) << "case " << i;
        EXPECT_EQ(Ids(cases[i].node), cases[i].ids) << "case " << i;
    }
    EXPECT_TRUE(rote().FriendTree->isRoot);
    EXPECT_TRUE(rote().oldDrawTreeData.has_value());
    // Compares pointers: the sixth child of PicTree is the skill book root itself, so a count set
    // in one is seen through the other.
    EXPECT_EQ(rote().PicTree->Child("5"), rote().SkillBookTree);
}

// A leaf of the friend tree raises FriendTree, then SocialTree, then ShowMenu2Tree. PicPlaceTree
// has no such link: raising its child changes its own root to 1, while PicTree stays at 0 and the
// menu keeps the 1 that came from the friend tree.
TEST_F(HotRoteTest, LinkedRootsReachTheCompositesAndStandAloneOnesDoNot) {
    rote().HotInit();
    // Start-up raised the friend tree's cool-down badge (no end time yet): start from zero.
    HotRote::NodeAt(rote().FriendTree, {"1", "1"})->hotNum(0);
    HotRote::NodeAt(rote().FriendTree, {"1", "2"})->hotNum(1);
    EXPECT_EQ(rote().FriendTree->hotNum(), 1);
    EXPECT_EQ(rote().SocialTree->hotNum(), 1);
    EXPECT_EQ(rote().ShowMenu2Tree->hotNum(), 1);
    rote().PicPlaceTree->AddTree("x");
    rote().PicPlaceTree->Child("x")->hotNum(1);
    EXPECT_EQ(rote().PicPlaceTree->hotNum(), 1);
    EXPECT_EQ(rote().PicTree->hotNum(), 0);
    EXPECT_EQ(rote().ShowMenu2Tree->hotNum(), 1);
}

TEST_F(HotRoteTest, StartUpRunsOncePerLoginAndNotInTheEditorBattle) {
    SceneMainData::isEditorTool = true;
    // The editor tool's "Battle" scene is not current in a test, so the guard passes.
    rote().HotInit();
    ASSERT_TRUE(rote().InitRedPointed);
    Tree friends = rote().FriendTree;
    // Emptying the children makes a rebuild visible. Both the unchanged pointer and the still
    // empty children show that the second HotInit returned early.
    rote().FriendTree->childs.clear();  // the script emptied it
    rote().HotInit();
    EXPECT_EQ(rote().FriendTree, friends);
    EXPECT_TRUE(rote().FriendTree->childs.empty()) << "a second start-up changes nothing";
}

TEST_F(HotRoteTest, PrivateChatPartnersAndPushedNodes) {
    // The channel row has to exist before HotInit so that the chat tree has a node "7" for the
    // partner to be added under.
    lookups.AddRowOf<Table::chat_channel_type>(7, {});
    rote().HotInit();
    rote().AddAndSetOnePrivateChatTree("42");
    rote().AddAndSetPushTemTree("guide");
    EXPECT_EQ(Ids(HotRote::NodeAt(rote().ChatTree, {"7"})), Ids_{"42"});
    EXPECT_EQ(Ids(rote().PushTemTree), Ids_{"guide"});
}

// HotInit has not run here, so the trees are not built. The calls must return quietly, and the
// bare last one would fail the test too if it threw.
TEST_F(HotRoteTest, ChecksBeforeStartUpDoNothing) {
    EXPECT_NO_THROW(rote().CheckAchievement(-1));
    EXPECT_NO_THROW(DataCenterTool::CheckPicExploreStatus(501, 1));
    rote().AddAndSetOnePrivateChatTree("1");
}

// ---------------------------------------------------------------- achievements

class AchievementTest : public HotRoteTest {
protected:
    // The base goes first because it clears HotRote and adds type 10. The levels must be in place
    // before HotInit, whose first sweep already evaluates and caches the types.
    void SetUp() override {
        HotRoteTest::SetUp();
        // Type 10: three levels; level n needs n of item 100.
        for (int level = 1; level <= 3; ++level) {
            lookups.AddRowOf<Table::achieve>(1000 + level, {{"achieve_type", "10"},
                                                            {"level", std::to_string(level)},
                                                            {"condition", "1_100_" + std::to_string(level)}});
        }
        rote().HotInit();
    }
    void Claimed(int32_t type, int32_t level) {
        auto entry = std::make_shared<TreeData::AchieveMapone>();
        entry->Key(type);
        entry->GetLevel(level);
        lookups.root->Our()->Achieve()->AchieveMap()->Put(std::to_string(type), entry);
    }
    // The path is class 1, then type 10, following the achieve_class_type given in the base rows.
    static int32_t Badge() { return HotRote::NodeAt(rote().AchievementTree, {"1", "10"})->hotNum(); }
};

// The level after the claimed one decides. With 2 claimed, level 3 needs three items, so 2 owned
// give 0 and 3 give 1. The cases without an entry must stay in front, since nothing removes the
// entry once Claimed has added it.
TEST_F(AchievementTest, TheNextUnclaimedLevelDecides) {
    struct Case {
        int32_t claimed;  // -1: no entry
        int64_t owned;
        int32_t badge;
    } cases[] = {
        {-1, 0, 0}, {-1, 1, 1},             // no entry: level 1 decides
        {2, 2, 0},  {2, 3, 1},  {3, 9, 0},  // every level claimed
    };
    for (const Case& c : cases) {
        if (c.claimed >= 0) {
            Claimed(10, c.claimed);
        }
        lookups.Own(100, c.owned);
        rote().CheckAchievement(10);
        EXPECT_EQ(Badge(), c.badge) << c.claimed << " claimed, " << c.owned << " owned";
    }
}

// The cache remembers the claimed level at which a type was last computed, and a sweep recomputes
// a type only if that level has changed. Newly owned items alone do not count as a change, so
// their effect shows after a single check or the next claim.
TEST_F(AchievementTest, SweepsSkipUnchangedLevels) {
    // Start-up swept once with nothing owned.
    EXPECT_EQ(rote().CheckAchievement_Cache.at(10), 0);
    EXPECT_EQ(rote().CheckAchievement_Cache.at(20), 0) << "a type without rows is cached too";
    lookups.Own(100, 1);
    rote().CheckAchievement(-1);
    EXPECT_EQ(Badge(), 0) << "claimed level unchanged: not recomputed";
    rote().CheckAchievement(10);
    EXPECT_EQ(Badge(), 1) << "the single form always recomputes";
    Claimed(10, 1);
    rote().CheckAchievement(-1);
    EXPECT_EQ(Badge(), 0) << "level 2 needs two";
    // Two items would now satisfy level 2, but the claimed level is still the cached 1. The 0
    // therefore shows that the sweep skipped the type, not that the condition failed.
    lookups.Own(100, 2);
    Claimed(10, 1);
    rote().CheckAchievement(-1);
    EXPECT_EQ(Badge(), 0) << "still level 1: skipped";
}

TEST_F(AchievementTest, LockedAchievementsTouchNothing) {
    lookups.AddRowOf<Table::unlock>(12, {{"OpenCondition1", "1_999_1"}});
    lookups.Own(100, 1);
    // Start-up has filled the cache, so it is emptied to show that neither form stores anything
    // while locked. The one owned item would have raised the badge had level 1 been evaluated.
    rote().CheckAchievement_Cache.clear();
    rote().CheckAchievement(-1);
    rote().CheckAchievement(10);
    EXPECT_EQ(Badge(), 0);
    EXPECT_TRUE(rote().CheckAchievement_Cache.empty());
}

// ---------------------------------------------------------------- exploration handbook

TEST_F(HotRoteTest, ExplorationHandbookBadges) {
    // The nodes for 501 and 700 must exist before the check, which looks entries up and does not
    // add them. Entry 999 has no node, so it is only logged.
    rote().HotInit();
    farsail::OrderedMap<std::string, std::shared_ptr<int>> entries{{"501", std::make_shared<int>(1)},
                                                                   {"700", std::make_shared<int>(0)},
                                                                   {"999", std::make_shared<int>(1)}};
    auto state = [](int s) { return s; };
    auto ignored = [](int) { return 0; };
    // The first callback turns an entry into its state: 1 for id 501 raises the leaf "1" below it,
    // and 0 for id 700 leaves that node at 0. The other two callbacks return 0 and add nothing.
    DataCenterTool::CheckPicExploreHotTree(entries, 1, state, ignored, ignored);
    EXPECT_EQ(HotRote::NodeAt(rote().PicExploreTree, {"1", "501", "1"})->hotNum(), 1);
    EXPECT_EQ(HotRote::NodeAt(rote().PicExploreTree, {"1", "700"})->hotNum(), 0);
    EXPECT_TRUE(log.Contains("探险图鉴标签1缺少key:999"));
    // A root count of 1 comes from id 501 alone, which confirms that the unknown entry 999 was not
    // counted.
    EXPECT_EQ(rote().PicExploreTree->hotNum(), 1);

    lookups.Own(601, 2);
    DataCenterTool::CheckPicExploreStatus(601, 2);
    EXPECT_EQ(HotRote::NodeAt(rote().PicExploreTree, {"2", "601"})->hotNum(), 1);
}

// Both checks look at the number held of item 601 but answer in opposite ways. The status check
// gives 1 for two held and 0 for none; the treasure check gives 1 for none and 0 for one or two.
TEST_F(HotRoteTest, ExplorationItemChecksAreOppositeTests) {
    rote().HotInit();
    using Check = void (*)(std::int32_t, std::int32_t);
    struct Case {
        const char* what;
        Check check;
        std::int64_t owned;
        std::int32_t badge;
    } cases[] = {
        {"status, none held", &DataCenterTool::CheckPicExploreStatus, 0, 0},
        {"status, two held", &DataCenterTool::CheckPicExploreStatus, 2, 1},
        {"treasure, none held", &DataCenterTool::CheckPicExploreTreasue, 0, 1},
        {"treasure, one held", &DataCenterTool::CheckPicExploreTreasue, 1, 0},
        {"treasure, two held", &DataCenterTool::CheckPicExploreTreasue, 2, 0},
    };
    for (const Case& c : cases) {
        // Preset to the opposite of the expected value, so a check that writes nothing fails in
        // each case.
        HotRote::NodeAt(rote().PicExploreTree, {"2", "601"})->hotNum(1 - c.badge);
        lookups.Own(601, c.owned);
        c.check(601, 2);
        EXPECT_EQ(HotRote::NodeAt(rote().PicExploreTree, {"2", "601"})->hotNum(), c.badge) << c.what;
    }

    // A node the tab lacks is not created; a tab that does not exist is left alone.
    DataCenterTool::CheckPicExploreTreasue(602, 2);
    DataCenterTool::CheckPicExploreTreasue(601, 9);
    EXPECT_EQ(Ids(HotRote::NodeAt(rote().PicExploreTree, {"2"})), (Ids_{"601", "701"}));
    EXPECT_FALSE(HotRote::NodeAt(rote().PicExploreTree, {"9"}));

    // While the handbook (system 31) is locked nothing changes.
    lookups.AddRowOf<Table::unlock>(31, {{"OpenCondition1", "1_999_1"}});
    HotRote::NodeAt(rote().PicExploreTree, {"2", "601"})->hotNum(0);
    // With none held the treasure check would raise the badge to 1, so the 0 that remains shows
    // that the lock stopped it.
    lookups.Own(601, 0);
    DataCenterTool::CheckPicExploreTreasue(601, 2);
    EXPECT_EQ(HotRote::NodeAt(rote().PicExploreTree, {"2", "601"})->hotNum(), 0);
}

}  // namespace
