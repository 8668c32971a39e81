/*
 * Checks the badges that HotRote computes per hero: up-star, inscriptions, links, stars and skill
 * books. The fixture adds three heroes to the table and to the owned ones before HotInit, so their
 * nodes exist when a test starts. Tests often preset a node to a value the check would not give,
 * so that a lowered count can be told from one that was never touched.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/LookupsScope.h"
#include "data/generated/TreeData_Free.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "features/badges/HotRote.h"
#include "features/tasks/TaskDataMain.h"

namespace {

class HeroBadgeTest : public ::testing::Test {
protected:
    // The rows and owned heroes come before HotInit, which builds the hero nodes from them. A hero
    // added later needs InitHeroTree again.
    HeroBadgeTest() {
        HotRote::Instance().clear();
        TaskDataMain::Instance().clear();
        for (int32_t id : {1001, 1002, 1003}) {
            lookups.AddRowOf<Table::hero>(id, {{"race", "1"}});
            Own(id);
        }
        rote().HotInit();
    }
    ~HeroBadgeTest() override {
        HotRote::Instance().clear();
        TaskDataMain::Instance().clear();
    }
    static HotRote& rote() { return HotRote::Instance(); }
    void Own(int32_t id) {
        auto hero = std::make_shared<TreeData::HaveHeroDicone>();
        hero->Key(id);
        lookups.root->Our()->Hero()->HaveHeroDic()->Put(std::to_string(id), hero);
    }
    // Stores the main line-up under key 1; a second call replaces the first line-up.
    void LineUp(std::initializer_list<int32_t> ids) {
        auto entry = std::make_shared<TreeData::OurBattleDicone>();
        entry->Key(1);
        for (int32_t id : ids) {
            auto hero = std::make_shared<TreeData::OurBattleHeroListone>();
            hero->Key(id);
            entry->OurBattleHeroList()->push_back(hero);
        }
        lookups.root->Our()->OurBattle()->OurBattleDic()->Put("1", entry);
    }
    // A missing node is a test failure and answers -1, so it cannot be mistaken for a count of 0.
    static int32_t Child(const std::string& hero, const std::string& child) {
        auto node = HotRote::NodeAt(rote().HeroTree, {hero, child});
        EXPECT_TRUE(node);
        return node ? node->hotNum() : -1;
    }
    farsail::testing::LookupsScope lookups;
};

TEST_F(HeroBadgeTest, UpStarChildFollowsTheActivityNode) {
    // Preset to 1, so the 0 expected below shows that the check lowers the badge when there is no
    // activity registry.
    HotRote::NodeAt(rote().HeroTree, {"1001", "6"})->hotNum(1);
    ASSERT_FALSE(rote().AloneBtnTree) << "fixture: no activity registry yet";
    rote().CheckOneHeroUpStar("1001");
    EXPECT_EQ(Child("1001", "6"), 0);
    // Builds by hand the path "0", "ActiveUpStar", "1001" that the check reads. Hero 1001 takes
    // over the count 3 of that node; hero 1002 has no node there and gets 0.
    rote().AloneBtnTree = std::make_shared<HotTree>();
    rote().AloneBtnTree->AddTree("0");
    rote().AloneBtnTree->Child("0")->AddTree("ActiveUpStar");
    auto kind = rote().AloneBtnTree->Child("0")->Child("ActiveUpStar");
    kind->AddTree("1001");
    kind->Child("1001")->hotNum(3);
    struct Case {
        const char* hero;
        int32_t count;
    } cases[] = {{"1001", 3}, {"1002", 0}};
    for (const Case& c : cases) {
        rote().CheckOneHeroUpStar(c.hero);
        EXPECT_EQ(Child(c.hero, "6"), c.count) << c.hero;
    }
    EXPECT_NO_THROW(rote().CheckOneHeroUpStar("999")) << "a hero without a node";
}

TEST_F(HeroBadgeTest, ExclusiveInscriptionsWornOrFree) {
    auto& tasks = TaskDataMain::Instance();
    // A hero who wears one inscription in slot s1; the last constructor argument is the hero it is
    // exclusive to, with 0 for none.
    auto hero = [](int32_t exclusive) {
        auto h = std::make_shared<HaveHeroDiconeMain>();
        h->InsDic["s1"] = std::make_shared<InsDiconeMain>(1, 1, 1001, exclusive);
        return h;
    };
    struct Case {
        int32_t wornExclusive;  // ExclusiveHero of the inscription the hero wears
        int32_t freeFor;        // ExclusiveHero of the free inscription
        int32_t badge;
    } cases[] = {
        {0, 1001, 1},     // a free one for him
        {1001, 1001, 0},  // wears an exclusive one: 0 although another is free
        {0, 1002, 0},     // the free one is someone else's
    };
    for (const Case& c : cases) {
        // Both maps start empty in each case, so no worn or free inscription is left over from the
        // one before.
        tasks.haveHeros.clear();
        tasks.userInss.clear();
        tasks.haveHeros["1001"] = hero(c.wornExclusive);
        tasks.userInss["s2"] = std::make_shared<InsDiconeMain>(1, 1, 0, c.freeFor);
        rote().CheckOneHeroIns("1001");
        EXPECT_EQ(Child("1001", "2"), c.badge) << c.wornExclusive << "/" << c.freeFor;
    }
}

TEST_F(HeroBadgeTest, InscriptionRowsNameTheirHero) {
    lookups.AddRowOf<Table::inscriptions>(1, {{"heroId", "1002"}});
    lookups.AddRowOf<Table::inscriptions>(2, {{"heroId", "0"}});
    lookups.AddRowOf<Table::inscriptions>(3, {{"heroId", "1003"}});
    auto worn = std::make_shared<TreeData::InsDicone>();
    // Fills slot 0 of hero 1003, which is what keeps his badge at 0 further down.
    lookups.root->Our()->Hero()->HaveHeroDic()->Find("1003")->InsDic()->Put("0", worn);
    for (const char* id : {"1001", "1002", "1003"}) {
        // 5 is neither of the results 0 and 1, so a count still at 5 proves the check did not
        // touch that hero.
        HotRote::NodeAt(rote().HeroTree, {id, "2"})->hotNum(5);
    }
    // Row 2 names hero 0, which is no hero, so nothing may change; the same holds for an id
    // without a row.
    rote().CheckInsHaveHero(2);
    rote().CheckInsHaveHero(7);  // no row
    EXPECT_EQ(Child("1001", "2"), 5);
    EXPECT_EQ(Child("1002", "2"), 5);
    // Row 1 names hero 1002, whose slot 0 is empty, so his badge becomes 1 while the others are
    // left alone.
    rote().CheckInsHaveHero(1);
    EXPECT_EQ(Child("1002", "2"), 1);
    rote().CheckInsHaveHero(3);
    EXPECT_EQ(Child("1003", "2"), 0) << "slot 0 already filled";
}

TEST_F(HeroBadgeTest, LinksOnlyForTheMainLineUp) {
    LineUp({1002});
    for (const char* id : {"1001", "1003"}) {
        // Heroes outside the line-up start at 1, since the check has to take the badge away from
        // them and not just skip them.
        HotRote::NodeAt(rote().HeroTree, {id, "1"})->hotNum(1);
    }
    rote().CheckAllHeroLink();
    EXPECT_EQ(Child("1001", "1"), 0);
    EXPECT_EQ(Child("1003", "1"), 0);
    EXPECT_EQ(HotRote::MainLineUpHeroIds(), std::vector<std::string>{"1002"});
}

// The answer says whether the badge must be set again. Outside the line-up it is true only when
// the flag differs from the last one stored, so for 1001 the flags true, true, false, false give
// true, false, true, false. The first call has nothing stored and counts as a change.
TEST_F(HeroBadgeTest, StarBookkeepingSkipsRepeatsOutsideTheLineUp) {
    LineUp({1002});
    struct Step {
        const char* hero;
        bool flag;
        bool answer;
    } steps[] = {
        {"1001", true, true}, {"1001", true, false}, {"1001", false, true}, {"1001", false, false},
        {"1002", true, true}, {"1002", true, true},  // a line-up hero always recomputes
    };
    for (const Step& s : steps) {
        EXPECT_EQ(rote()._CheckOneHeroStar_NeedSet(s.hero, s.flag), s.answer) << s.hero << " " << s.flag;
        // The flag is remembered in each step, whether or not the answer was true.
        EXPECT_EQ(rote().lastHeroStarHot.at(s.hero), s.flag);
    }
}

TEST_F(HeroBadgeTest, SkillBookBadgeForAnOpenableSlotOfALineUpHero) {
    // Hero 1004: two slots; slot 1 opens by star alone, slot 2 at star 3 with 5 pieces.
    lookups.AddRowOf<Table::hero>(
        1004, {{"race", "1"}, {"SkillBookNum", "2"}, {"Piece", "200001"}, {"profession", "2"}});
    lookups.AddRowOf<Table::skillbook_system>(1, {{"Star", "1"}});
    lookups.AddRowOf<Table::skillbook_system>(2, {{"Star", "3"}, {"piece", "5"}});
    lookups.AddRowOf<Table::skillbooks>(7, {{"Type", "1"}, {"profession_type", "2"}});
    // Hero 1004 was added after the fixture's HotInit, so the trees are built again to give him
    // his nodes.
    rote().InitHeroTree();
    Own(1004);
    // Points at the stored entry itself, so the changes to star and slots below are what
    // CheckSkillBook reads.
    auto hero = lookups.root->Our()->Hero()->HaveHeroDic()->Find("1004");
    // The first case meets all conditions: in the line-up, star 4 against 3, 5 pieces against 5,
    // one book, and slot 2 not opened. Each of the next five breaks exactly one of them. The last
    // starts at 1 with a piece missing and stays at 1, because this check only raises the badge.
    struct Case {
        const char* name;
        bool inLineUp;
        int64_t pieces;
        int64_t books;
        int32_t star;
        bool slotOpened;
        int32_t start;
        int32_t badge;
    } cases[] = {
        {"slot 2 can be opened now", true, 5, 1, 4, false, 0, 1},
        {"one piece short", true, 4, 1, 4, false, 0, 0},
        {"not in the main line-up", false, 5, 1, 4, false, 0, 0},
        {"no skill book to equip", true, 5, 0, 4, false, 0, 0},
        {"slot 2 opened before", true, 5, 1, 4, true, 0, 0},
        {"star below slot 2", true, 5, 1, 2, false, 0, 0},
        {"never lowered here", true, 4, 1, 4, false, 1, 1},
    };
    for (const Case& c : cases) {
        c.inLineUp ? LineUp({1002, 1004}) : LineUp({1002});
        lookups.Own(200001, c.pieces);
        lookups.Own(7, c.books);
        hero->Star(c.star);
        // Removes the slot that an earlier case may have opened.
        hero->SkillbooksPos()->clear();
        if (c.slotOpened) {
            auto pos = std::make_shared<TreeData::SkillbooksPosone>();
            // The key is the slot number, so this marks slot 2 as opened.
            pos->Key(2);
            hero->SkillbooksPos()->push_back(pos);
        }
        HotRote::NodeAt(rote().SkillBookTree, {"1004", "0"})->hotNum(c.start);
        rote().CheckSkillBook();
        EXPECT_EQ(HotRote::NodeAt(rote().SkillBookTree, {"1004", "0"})->hotNum(), c.badge) << c.name;
    }
    // Hero 1002 was in the line-up in all cases, but his row has no SkillBookNum.
    EXPECT_EQ(HotRote::NodeAt(rote().SkillBookTree, {"1002", "0"})->hotNum(), 0)
        << "no slots: nothing to open";
}

}  // namespace
