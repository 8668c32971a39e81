/*
 * Checks the handbook badges: hero star steps, new heroes by race and profession, collected places
 * and held items. The fixture opens the gates and adds two heroes before HotInit, because start-up
 * already runs the hero check and its result is tested. Tests then edit the handbook entries,
 * heroes, bag or gates, call CheckPicHero, CheckPicExplore or CheckPicTotal, and read nodes
 * through Count. A closed gate may either zero its badges or leave them untouched, and the tests
 * keep the two apart by presetting the nodes.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/LookupsScope.h"
#include "data/generated/TreeData_Our.gen.h"
#include "features/badges/HotRote.h"

namespace {

class HandbookBadgeTest : public ::testing::Test {
protected:
    HandbookBadgeTest() {
        HotRote::Instance().clear();
        // Heroes 12 (race 1, profession 1) and 112 (race 2, profession 2).
        lookups.AddRowOf<Table::hero>(12, {{"race", "1"}, {"profession", "1"}});
        lookups.AddRowOf<Table::hero>(112, {{"race", "2"}, {"profession", "2"}});
        // Entries 1 and 2 stand for races 1 and 2, while 6 and 7 stand for professions 1 and 2.
        // Hero 12 thus counts for entries 1 and 6, and hero 112 for entries 2 and 7.
        for (int32_t id : {1, 2, 6, 7}) {
            lookups.AddRowOf<Table::handbook_other>(id, {});
        }
        for (int32_t id : {301, 302}) {
            lookups.AddRowOf<Table::handbook_detailed>(id, {{"handbook_type", "1"}});
        }
        lookups.AddRowOf<Table::handbook_detailed>(303, {{"handbook_type", "2"}});
        lookups.AddRowOf<Table::place>(301, {});
        lookups.AddRowOf<Table::place>(302, {});
        // The gates used here open while the player holds one of a key item each.
        for (int32_t gate : {28, 31, 39, 40, 41}) {
            lookups.AddRowOf<Table::unlock>(gate,
                                            {{"OpenCondition1", "1_" + std::to_string(Key(gate)) + "_1"}});
            // Has to happen before HotInit: with gate 28 closed the start-up check would leave the
            // star badges at 0.
            SetOpen(gate, true);
        }
        Own(12, 1, 2);
        Own(112, 1, 2);
        rote().HotInit();
    }
    ~HandbookBadgeTest() override { HotRote::Instance().clear(); }
    static HotRote& rote() { return HotRote::Instance(); }
    // Adds a hero, unlike lookups.Own, which sets an item count. A second call with the same id
    // puts a new object in place of the earlier one, which is how tests change a hero's star or
    // quality.
    void Own(int32_t id, int32_t qua, int32_t star) {
        auto hero = std::make_shared<TreeData::HaveHeroDicone>();
        hero->Key(id);
        hero->Qua(qua);
        hero->Star(star);
        lookups.root->Our()->Hero()->HaveHeroDic()->Put(std::to_string(id), hero);
    }
    // The state is a list split by "|": hero ids already listed, plus a "0" for a free element.
    void Other(int32_t id, const std::string& state) {
        auto entry = std::make_shared<TreeData::OtherHandBookDicone>();
        entry->Key(id);
        entry->State(state);
        lookups.root->Our()->Handbook()->OtherHandBookDic()->Put(std::to_string(id), entry);
    }
    // Gate 28 gets key item 990028, for example. The large offset keeps the keys away from the
    // item ids the tests count, such as 301.
    static int32_t Key(int32_t gate) { return 990000 + gate; }
    void SetOpen(int32_t gate, bool open) { lookups.Own(Key(gate), open ? 1 : 0); }
    void Lock(int32_t gate) { SetOpen(gate, false); }
    // A missing node records a failure and returns -1, a value no test expects, so the test goes
    // on without using a null node.
    static int32_t Count(const HotRote::Tree& root, std::initializer_list<std::string> path) {
        auto node = HotRote::NodeAt(root, path);
        EXPECT_TRUE(node);
        return node ? node->hotNum() : -1;
    }
    farsail::testing::LookupsScope lookups;
};

TEST_F(HandbookBadgeTest, StarBadgeRecomputedOnlyWhenTheHeroChanged) {
    // Without a handbook entry a hero's first step can be taken.
    EXPECT_EQ(Count(rote().PicHeroStarTree, {"1", "12"}), 1) << "start-up ran the check";
    EXPECT_EQ(Count(rote().PicHeroStarTree, {"2", "112"}), 1);
    // Start-up remembered hero 12 at quality 1, star 2. The next check finds the same values and
    // leaves this 0, and only star 3 makes it compute and write 1 again.
    HotRote::NodeAt(rote().PicHeroStarTree, {"1", "12"})->hotNum(0);
    rote().CheckPicHero();
    EXPECT_EQ(Count(rote().PicHeroStarTree, {"1", "12"}), 0) << "unchanged hero: not written again";
    Own(12, 1, 3);
    rote().CheckPicHero();
    EXPECT_EQ(Count(rote().PicHeroStarTree, {"1", "12"}), 1) << "a new star recomputes";
    // The count comes first because the [] below would insert an empty entry if the key were
    // missing.
    ASSERT_TRUE(rote().CheckPicHero_Cache.count("12"));
    EXPECT_EQ(rote().CheckPicHero_Cache["12"].HeroStar, 3);
}

TEST_F(HandbookBadgeTest, NewHeroesByRaceAndProfession) {
    struct Case {
        const char* name;
        std::string race1, race2, prof6, prof7;  // states of handbook_other 1, 2, 6, 7
        int32_t locked;                          // an unlock id to close, or 0
        // A badge is 1 when its entry has a "0" element and one of its heroes is listed in no
        // entry. In the first row hero 112 appears only under race 1, yet that also makes it old
        // for entries 2 and 7, which go to 0. Unlike the star badges, these are worked out again
        // on each call although the heroes have not changed.
        int32_t r1, r2, p6, p7;
    } cases[] = {
        // Hero 12 is listed only as part of "112": whole elements decide, so 12 is new.
        {"id inside a longer element", "112|0", "0", "0", "0", 0, 1, 0, 1, 0},
        {"both heroes listed", "12|0", "112|0", "0|12", "0|112", 0, 0, 0, 0, 0},
        {"no free element", "5|6", "7", "8", "9", 0, 0, 0, 0, 0},
        {"races locked", "0", "0", "0", "0", 40, 0, 0, 1, 1},
        {"professions locked", "0", "0", "0", "0", 41, 1, 1, 0, 0},
        {"race and profession badges locked", "0", "0", "0", "0", 39, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Other(1, c.race1);
        Other(2, c.race2);
        Other(6, c.prof6);
        Other(7, c.prof7);
        if (c.locked) {
            Lock(c.locked);
        }
        // Gates 40 and 41 write 0 over the preset 5 for their own pair of nodes, while gate 39
        // skips all four and leaves the 9.
        for (const char* id : {"1", "2", "6", "7"}) {
            HotRote::NodeAt(rote().PicHeroRaceTree, {id})->hotNum(c.locked == 39 ? 9 : 5);
        }
        rote().CheckPicHero();
        // -1 means that the row's own numbers apply; 9 means that all four nodes must be
        // unchanged.
        const int32_t keep = c.locked == 39 ? 9 : -1;
        EXPECT_EQ(Count(rote().PicHeroRaceTree, {"1"}), keep >= 0 ? keep : c.r1) << c.name;
        EXPECT_EQ(Count(rote().PicHeroRaceTree, {"2"}), keep >= 0 ? keep : c.r2) << c.name;
        EXPECT_EQ(Count(rote().PicHeroRaceTree, {"6"}), keep >= 0 ? keep : c.p6) << c.name;
        EXPECT_EQ(Count(rote().PicHeroRaceTree, {"7"}), keep >= 0 ? keep : c.p7) << c.name;
        // Opens the gate again so that the next row differs from this one only in its own lock.
        if (c.locked) {
            SetOpen(c.locked, true);
        }
    }
}

TEST_F(HandbookBadgeTest, RaceWithoutEntryIsZeroed) {
    Other(1, "0");
    HotRote::NodeAt(rote().PicHeroRaceTree, {"2"})->hotNum(4);
    rote().CheckPicHero();
    EXPECT_EQ(Count(rote().PicHeroRaceTree, {"1"}), 1);
    EXPECT_EQ(Count(rote().PicHeroRaceTree, {"2"}), 0) << "no entry: set to 0, never raised";
}

TEST_F(HandbookBadgeTest, HeroBookLockedTouchesNothing) {
    Lock(28);
    Other(1, "0");
    HotRote::NodeAt(rote().PicHeroStarTree, {"1", "12"})->hotNum(7);
    // A changed hero, so the star badge would be computed again if the gate were open. The free
    // element set for race 1 does the same for the race badge.
    Own(12, 2, 5);
    rote().CheckPicHero();
    EXPECT_EQ(Count(rote().PicHeroStarTree, {"1", "12"}), 7);
    EXPECT_EQ(Count(rote().PicHeroRaceTree, {"1"}), 0);
}

TEST_F(HandbookBadgeTest, ExploreEntriesThenBagTotals) {
    auto place = [&](int32_t id, int32_t state) {
        auto entry = std::make_shared<TreeData::PlaceHandbookDicone>();
        entry->Key(id);
        entry->State(state);
        lookups.root->Our()->Handbook()->PlaceHandbookDic()->Put(std::to_string(id), entry);
    };
    // State 1 lights the leaf 1/301/1, while the bag lights its parent 1/301. They are separate
    // facts: place 302 has an entry with state 0 and no item, so both of its badges are 0.
    place(301, 1);
    place(302, 0);
    lookups.Own(301, 2);
    // Preset to 1 so that the bag pass has to lower them; a fresh node would read 0 even if the
    // pass had not run.
    HotRote::NodeAt(rote().PicExploreTree, {"1", "302"})->hotNum(1);
    HotRote::NodeAt(rote().PicExploreTree, {"2", "303"})->hotNum(1);
    rote().CheckPicExplore();
    EXPECT_EQ(Count(rote().PicExploreTree, {"1", "301", "1"}), 1) << "collected place";
    EXPECT_EQ(Count(rote().PicExploreTree, {"1", "302", "1"}), 0);
    // The item badges follow the bag: 301 held, 302 and 303 not.
    EXPECT_EQ(Count(rote().PicExploreTree, {"1", "302"}), 0);
    EXPECT_EQ(Count(rote().PicExploreTree, {"2", "303"}), 0);
    // A lower bound, since this node is also the parent of the place leaf and the test does not
    // fix how the two add up.
    EXPECT_GE(Count(rote().PicExploreTree, {"1", "301"}), 1);
    lookups.Own(301, 0);
    rote().CheckPicTotal();
    EXPECT_EQ(Count(rote().PicExploreTree, {"1", "301"}), 0) << "the bag holds none any more";
}

TEST_F(HandbookBadgeTest, ExploreLockedLeavesEntries) {
    Lock(31);
    auto entry = std::make_shared<TreeData::PlaceHandbookDicone>();
    entry->Key(301);
    entry->State(1);
    lookups.root->Our()->Handbook()->PlaceHandbookDic()->Put("301", entry);
    // With the gate open, place 301 and item 302 would each light a badge, so both zeros come from
    // the gate.
    lookups.Own(302, 1);
    rote().CheckPicExplore();
    EXPECT_EQ(Count(rote().PicExploreTree, {"1", "301", "1"}), 0);
    EXPECT_EQ(Count(rote().PicExploreTree, {"1", "302"}), 0) << "the bag totals are not run either";
}

}  // namespace
