// Line-up queries: auras over race sets, line-up copies without heroes given away, the
// main line-up test, hero information (own, other, equipment), storing a line-up with its
// hero badges, the window parameters, and the battle scene's speed component.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/LookupsScope.h"
#include "data/generated/TreeData_Free.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_OurTemp.gen.h"
#include "features/badges/HotRote.h"
#include "features/tasks/TaskDataMain.h"
#include "triggers/skill/BattleData.h"
#include "ui/WindowFixture.h"

namespace farsail::testing {
namespace {

using HeroList = TreeList<TreeData::OurBattleHeroListone>;
using ShipMap = TreeMap<TreeData::OurBattleShipDicone>;

// Builds a line-up the way the tests need it: positions count up from 0 in the order of the ids,
// so {1001, 1005, 1003} puts 1003 at position 2.
std::shared_ptr<TreeData::OurBattleDicone> MakeLineUp(
    int32_t kind, std::initializer_list<int32_t> heroes,
    std::initializer_list<std::pair<const char*, int32_t>> ships = {}) {
    auto line = std::make_shared<TreeData::OurBattleDicone>();
    line->Key(kind);
    int32_t slot = 0;
    for (int32_t id : heroes) {
        auto hero = std::make_shared<TreeData::OurBattleHeroListone>();
        hero->Key(id);
        hero->Position(slot++);
        line->OurBattleHeroList()->push_back(hero);
    }
    for (const auto& [key, id] : ships) {
        auto ship = std::make_shared<TreeData::OurBattleShipDicone>();
        // Key and Id differ on purpose: ship 8 gets key 80, so a copy that mixes up the two fields
        // is noticed.
        ship->Key(id * 10);
        ship->Id(id);
        line->OurBattleShipDic()->Put(key, ship);
    }
    return line;
}

// Returns the hero keys in list order, so comparing the result checks both membership and order.
std::vector<int32_t> HeroKeys(const TreeData::OurBattleDicone& line) {
    std::vector<int32_t> keys;
    for (const auto& hero : *line.OurBattleHeroList()) keys.push_back(hero->Key());
    return keys;
}

// The three singletons outlive a test, so they are cleared on both sides of it. As a member,
// lookups is built before the constructor body and destroyed after the destructor body, so both
// clears run while the test's data tree and tables still exist.
class BattleDataTest : public ::testing::Test {
protected:
    BattleDataTest() {
        BattleData::Instance().clear();
        HotRote::Instance().clear();
        TaskDataMain::Instance().clear();
    }
    ~BattleDataTest() override {
        BattleData::Instance().clear();
        HotRote::Instance().clear();
        TaskDataMain::Instance().clear();
    }
    // Adds a hero to the owned heroes, keyed by the id as text. The map holds the same object that
    // is returned, so a test can go on setting fields after the call and the code under test sees
    // them.
    std::shared_ptr<TreeData::HaveHeroDicone> Own(int32_t id) {
        auto hero = std::make_shared<TreeData::HaveHeroDicone>();
        hero->Key(id);
        lookups.root->Our()->Hero()->HaveHeroDic()->Put(std::to_string(id), hero);
        return hero;
    }
    // Dereferences the map of stored line-ups on each call, so it must not be used once a test has
    // set that map to null.
    TreeMap<TreeData::OurBattleDicone>& Stored() { return *lookups.root->Our()->OurBattle()->OurBattleDic(); }

    LookupsScope lookups;
};

TEST_F(BattleDataTest, AurasOfMixedRaceSets) {
    // Heroes 1..6 of races 1..6 repeated as needed: unit id = race * 100 + n.
    for (int32_t race = 1; race <= 6; ++race) {
        // Six units per race are enough for the largest case, six of one race: race 3 gets the ids
        // 300 to 305.
        for (int32_t n = 0; n < 6; ++n)
            lookups.AddRowOf<Table::hero>(race * 100 + n, {{"race", std::to_string(race)}});
    }
    // The aura rows carry only their ids. The order of these ids is also the order in which the
    // results are expected.
    for (int32_t id : {3, 6, 7, 8, 9, 10, 11, 12, 13}) lookups.AddRowOf<Table::lineup_aura>(id, {});
    // Turns a list of races into unit ids that have rows in the hero table. The position in the
    // list supplies the last digit, so no id repeats within a case: {5, 5, 5, 4, 4, 4} becomes
    // 500, 501, 502, 403, 404, 405.
    auto units = [](std::initializer_list<int32_t> races) {
        std::vector<int32_t> ids;
        int32_t n = 0;
        for (int32_t r : races) ids.push_back(r * 100 + (n++ % 6));
        return ids;
    };
    // The checked aura need not be one that holds. For 1,1,2,2,3,3 aura 8 holds, while the count
    // is read from aura 9, which has its three races in the second map but still fails for lack of
    // race 5.
    struct Case {
        const char* name;
        std::vector<int32_t> units;
        std::vector<int32_t> hit;  // active aura ids
        int32_t aura;              // an aura whose second-map count is checked
        int32_t raceClassCount;
    } cases[] = {
        {"5,5,5,4,4,4: 6 holds, 13 lacks two of races 1-3", units({5, 5, 5, 4, 4, 4}), {6}, 13, 0},
        {"1,1,2,2,3,3: 8 holds, 9 lacks race 5", units({1, 1, 2, 2, 3, 3}), {8}, 9, 3},
        {"1,1,2,2,4,4: 10 holds with two races", units({1, 1, 2, 2, 4, 4}), {10}, 10, 2},
        {"3,3,3,2,2,2: 7's empty first map always holds", units({3, 3, 3, 2, 2, 2}), {7}, 7, 2},
        {"3,3,3 only: 7 needs two races", units({3, 3, 3}), {}, 7, 1},
        {"5,5,5,1,1,1: 12 needs one race of three", units({5, 5, 5, 1, 1, 1}), {12}, 12, 1},
        {"six of race 3: aura 3 asks six of its own race", units({3, 3, 3, 3, 3, 3}), {3}, 7, 1},
        {"five of race 3 are not enough", units({3, 3, 3, 3, 3}), {}, 3, 0},
    };
    for (const Case& c : cases) {
        std::vector<Aura> auras = BattleData::GetAura(c.units);
        std::vector<int32_t> order, hit;
        for (const Aura& a : auras) {
            order.push_back(a.CfgId);
            if (a.Hit) {
                hit.push_back(a.CfgId);
            }
            // The order check below requires every aura id to appear exactly once, so this
            // comparison runs once per case and cannot be skipped unnoticed.
            if (a.CfgId == c.aura) {
                EXPECT_EQ(a.RaceClassCount, c.raceClassCount) << c.name;
            }
        }
        // Auras that do not hold are returned too, with Hit false. The result therefore has the
        // same nine entries for every line-up, and only the flags and counts change.
        EXPECT_EQ(order, (std::vector<int32_t>{3, 6, 7, 8, 9, 10, 11, 12, 13})) << "table order: " << c.name;
        EXPECT_EQ(hit, c.hit) << c.name;
    }
}

TEST_F(BattleDataTest, RacesOfHeroesAndBattleNpcs) {
    // This row supplies the bounds that decide which table a unit id is looked up in: npc_battle
    // between 5000 and 6000, hero otherwise.
    lookups.AddRowOf<Table::all_type>(11, {{"minId", "5000"}, {"maxIdId", "6000"}});
    lookups.AddRowOf<Table::npc_battle>(5500, {{"race", "4"}});
    // Id 5000 has a row in both tables with different races, so the counts show which one was
    // read: race 4 would mean the NPC row, race 2 the hero row.
    lookups.AddRowOf<Table::npc_battle>(5000, {{"race", "4"}});  // on the bound: a hero id
    lookups.AddRowOf<Table::hero>(5000, {{"race", "2"}});
    lookups.AddRowOf<Table::hero>(1001, {{"race", "2"}});
    // Repeated units count each time, so 5500 twice gives race 4 a count of 2, while 5000 and 1001
    // give race 2 its count of 2. 7777 lies outside the bounds without a hero row and 5600 inside
    // them without an NPC row; neither adds an entry.
    const Aura::RaceCounts races = BattleData::GetLineUpRace({5500, 5500, 5000, 1001, 7777, 5600});
    EXPECT_EQ(races.size(), 2u);
    EXPECT_EQ(races.at(4), 2) << "battle NPCs strictly between the bounds";
    EXPECT_EQ(races.at(2), 2) << "the bound itself is a hero; units without rows are not counted";
}

TEST_F(BattleDataTest, CopiesDropHeroesGivenAwayAndAreNewObjects) {
    Own(1001);
    Own(1003);
    // Only 1001 and 1003 were added as owned heroes, so 1005 in the middle is the one the copies
    // must leave out.
    auto original = MakeLineUp(2, {1001, 1005, 1003}, {{"0", 7}, {"1", 8}});
    Stored().Put("2", original);

    BattleData& battle = BattleData::Instance();
    battle.SetViewBattleList(original);
    auto view = battle.GetBattleList();
    ASSERT_TRUE(view);
    EXPECT_EQ(view, battle.ViewbattleList);
    EXPECT_EQ(HeroKeys(*view), (std::vector<int32_t>{1001, 1003})) << "1005 was given away";
    // 1003 is now second in the list but keeps position 2. Dropping a hero leaves a gap instead of
    // moving the later heroes up.
    EXPECT_EQ(view->OurBattleHeroList()->back()->Position(), 2) << "positions kept";
    ASSERT_EQ(view->OurBattleShipDic()->size(), 2u);
    EXPECT_EQ(view->OurBattleShipDic()->Find("1")->Id(), 8);
    EXPECT_EQ(view->OurBattleShipDic()->Find("1")->Key(), 80);

    // Changing the copy and then reading the original shows that the entries themselves were
    // copied, not just the list and map that hold them.
    view->OurBattleHeroList()->front()->Key(9);
    view->OurBattleShipDic()->Find("0")->Id(99);
    EXPECT_EQ(original->OurBattleHeroList()->front()->Key(), 1001) << "the copy shares no hero entry";
    EXPECT_EQ(original->OurBattleShipDic()->Find("0")->Id(), 7) << "the copy shares no ship entry";

    // The static call with a kind reads the stored line-ups and copies with the same filter. It
    // still finds 1001 because the change to key 9 above touched only the viewed copy.
    auto stored = BattleData::GetBattleInfo(2);
    EXPECT_NE(stored, original);
    EXPECT_EQ(HeroKeys(*stored), (std::vector<int32_t>{1001, 1003}));
    // A kind that is not stored gives an empty line-up instead of null, so callers can walk its
    // hero list without a check.
    auto missing = BattleData::GetBattleInfo(4);
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->OurBattleHeroList()->empty());
}

TEST_F(BattleDataTest, RivalLineUpIsTheEntryItself) {
    auto rival = std::make_shared<TreeData::BattleTypeInfoone>();
    rival->Key(3);
    lookups.root->Our()->Temp()->UserInfo()->BattleTypeInfo()->Put("3", rival);
    // Unlike the player's own line-ups, a rival's is handed out without copying, so changes made
    // through the returned pointer reach the data tree.
    EXPECT_EQ(BattleData::GetRivalBattleInfo(3), rival);
    auto none = BattleData::GetRivalBattleInfo(5);
    ASSERT_TRUE(none);
    // For an unknown kind the caller gets a fresh empty object that is not added to the map; the
    // size check below would otherwise read 2.
    EXPECT_NE(none, rival);
    EXPECT_EQ(lookups.root->Our()->Temp()->UserInfo()->BattleTypeInfo()->size(), 1u) << "nothing stored";
}

TEST_F(BattleDataTest, MainLineUpMembership) {
    // The cases share one map and run in order. The one without line-up 1 has to come first,
    // because later cases store a "1" that is replaced but never removed.
    struct Case {
        const char* name;
        std::shared_ptr<TreeData::OurBattleDicone> main;  // line-up "1"
        bool nullList;
        std::string hero;
        bool in;
    } cases[] = {
        {"no line-up 1", nullptr, false, "1001", false},
        {"line-up 1 without a hero list", MakeLineUp(1, {1001}), true, "1001", false},
        {"in line-up 1", MakeLineUp(1, {1002, 1001}), false, "1001", true},
        {"not in line-up 1", MakeLineUp(1, {1002}), false, "1001", false},
        {"whole id only", MakeLineUp(1, {10011}), false, "1001", false},
    };
    // Hero 1001 is in line-up 2 throughout, so the cases that expect false also show that only
    // line-up 1 is searched.
    Stored().Put("2", MakeLineUp(2, {1001}));  // another kind never counts
    for (const Case& c : cases) {
        if (c.main) {
            if (c.nullList)
                c.main->OurBattleHeroList(nullptr);
            Stored().Put("1", c.main);
        }
        EXPECT_EQ(BattleData::CheckHeroInBattle(c.hero), c.in) << c.name;
    }
    // The map itself is taken away last, since every case above stores into it. A missing map must
    // read as "not in the line-up".
    lookups.root->Our()->OurBattle()->OurBattleDic(nullptr);
    EXPECT_FALSE(BattleData::CheckHeroInBattle("1001")) << "no line-up map";
}

TEST_F(BattleDataTest, OtherPlayersHeroIsTheLastMatchingEntry) {
    auto shown = lookups.root->Our()->Temp()->UserInfo()->BattleInfo()->BattleInfoHeroList();
    // Appends one shown hero. The level serves as a label that tells entries of the same hero and
    // side apart.
    auto entry = [&](int32_t hero, int32_t side, int32_t lv) {
        auto e = std::make_shared<TreeData::BattleInfoHeroListone>();
        e->HeroId(hero);
        e->LeftOrRight(side);
        e->Lv(lv);
        shown->push_back(e);
        return e;
    };
    entry(1001, 0, 1);
    auto later = entry(1001, 0, 2);
    auto right = entry(1001, 1, 3);
    entry(1002, 0, 4);
    // Two entries match hero 1001 on side 0, with levels 1 and 2; the later one wins. Side 1 has
    // its own entry, so the side is part of the match.
    EXPECT_EQ(BattleData::GetHeroInfo(1001, 0, false, false), later);
    EXPECT_EQ(BattleData::GetHeroInfo(1001, 1, false, false), right);

    // No matching entry (or isMe): the own hero's information.
    auto own = Own(1003);
    own->Lv(40);
    // 1003 is not among the shown heroes, so the search finds nothing and the answer is built from
    // the owned hero, level 40.
    auto mine = BattleData::GetHeroInfo(1003, 0, false, false);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->Lv(), 40);
    // 1001 is shown but not owned. With isMe set the shown entries are passed over, and the empty
    // entry with level 0 comes back instead of level 2.
    EXPECT_EQ(BattleData::GetHeroInfo(1001, 0, true, false)->Lv(), 0) << "isMe ignores the shown battle";
}

TEST_F(BattleDataTest, OwnHeroInformationWithEquipmentAndInscriptions) {
    auto hero = Own(1001);
    hero->Lv(30);
    hero->Star(4);
    hero->Qua(3);
    hero->Hp(500);
    hero->Att(60);
    hero->Def(70);
    hero->Mr(80);
    hero->Speed(90);
    hero->Power(0x1'0000'0005LL);  // cut to 32 bits: 5
    // Equipment power is cut to its low 32 bits as well: 0x200000007 becomes 7.
    hero->EquipPower(0x2'0000'0007LL);
    hero->InsPower(11);
    hero->Fashion(6);
    // A hero's slot holds only a serial number, and the item itself lives in the bag under that
    // number as text. Slot "1" leads to serial 77 and from there to the bag entry "77".
    auto equipSlot = std::make_shared<TreeData::Equipsone>();
    equipSlot->EquipSerId(77);
    hero->Equips()->Put("1", equipSlot);
    auto gone = std::make_shared<TreeData::Equipsone>();
    gone->EquipSerId(78);  // not in the bag any more
    hero->Equips()->Put("2", gone);
    auto insSlot = std::make_shared<TreeData::InsDicone>();
    insSlot->InsSerId(55);
    hero->InsDic()->Put("0", insSlot);

    // The item's fields all get different values, so a field copied from the wrong source shows up
    // in the checks below.
    auto equip = std::make_shared<TreeData::UserEquipsone>();
    equip->Key(77);
    equip->Id(3001);
    equip->Lv(9);
    equip->Race(2);
    equip->State(1);
    equip->AwakenLv(3);
    auto add = std::make_shared<TreeData::Additionsone>();
    add->Key(1);
    add->AddType(4);
    add->ValueType(2);
    add->Value(12.5f);
    equip->Additions()->push_back(add);
    auto awaken = std::make_shared<TreeData::AwakenAdditionsone>();
    awaken->AddType(8);
    equip->AwakenAdditions()->push_back(awaken);
    lookups.root->Our()->Item()->UserEquips()->Put("77", equip);
    auto ins = std::make_shared<TreeData::UserInssone>();
    ins->Key(55);
    ins->Id(4001);
    ins->Lv(2);
    lookups.root->Our()->Item()->UserInss()->Put("55", ins);

    // The last argument decides whether equipment is included. Without it the basic values are
    // filled in, but the equipment map stays empty and EquipPower stays 0.
    auto plain = BattleData::GetHeroInfo(1001, 0, true, false);
    EXPECT_EQ(plain->HeroId(), 1001);
    EXPECT_EQ(plain->Lv(), 30);
    EXPECT_EQ(plain->Star(), 4);
    EXPECT_EQ(plain->Qua(), 3);
    EXPECT_EQ(plain->Hp(), 500);
    EXPECT_EQ(plain->Attr(), 60);
    EXPECT_EQ(plain->Def(), 70);
    EXPECT_EQ(plain->Mr(), 80);
    EXPECT_EQ(plain->Speed(), 90);
    EXPECT_EQ(plain->Power(), 5);
    // Power and FightPower are both filled from the hero's single Power value, cut to 5.
    EXPECT_EQ(plain->FightPower(), 5);
    EXPECT_EQ(plain->Fashion(), 6);
    // The skill book map is shared with the owned hero, not copied, so a change through either
    // object is seen by both.
    EXPECT_EQ(plain->Skillbooks(), hero->Skillbooks()) << "the same map";
    EXPECT_TRUE(plain->BEquipDic()->empty());
    EXPECT_EQ(plain->EquipPower(), 0);

    auto full = BattleData::GetHeroInfo(1001, 0, true, true);
    EXPECT_EQ(full->EquipPower(), 7);
    EXPECT_EQ(full->InsPower(), 11);
    ASSERT_EQ(full->BEquipDic()->size(), 1u) << "an equipment missing from the bag is skipped";
    // Worn equipment is keyed by the hero's slot, "1", while its Key is the serial 77 and its
    // CfgId the item id 3001. Slot "2" points to serial 78, which has no bag entry, and leaves
    // nothing behind.
    auto worn = full->BEquipDic()->Find("1");
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->Key(), 77);
    EXPECT_EQ(worn->CfgId(), 3001);
    EXPECT_EQ(worn->Lv(), 9);
    EXPECT_EQ(worn->Race(), 2);
    EXPECT_EQ(worn->State(), 1);
    EXPECT_EQ(worn->Awakenlv(), 3);
    ASSERT_EQ(worn->BEAdditions()->size(), 1u);
    EXPECT_EQ(worn->BEAdditions()->front()->AddType(), 4);
    EXPECT_EQ(worn->BEAdditions()->front()->ValueType(), 2);
    EXPECT_FLOAT_EQ(worn->BEAdditions()->front()->Value(), 12.5f);
    ASSERT_EQ(worn->BEAwakenAdd()->size(), 1u);
    EXPECT_EQ(worn->BEAwakenAdd()->front()->AddType(), 8);
    // Inscriptions follow the same path through their own bag: slot "0" holds serial 55, which
    // leads to item 4001.
    auto carved = full->BInsDic()->Find("0");
    ASSERT_TRUE(carved);
    EXPECT_EQ(carved->CfgId(), 4001);
    EXPECT_EQ(carved->Lv(), 2);
    EXPECT_EQ(carved->Key(), 55);

    // HeroId 0 is how a caller can tell this entry from a real hero, since the pointer is never
    // null here.
    auto stranger = BattleData::GetHeroInfo(1009, 0, true, true);
    ASSERT_TRUE(stranger) << "a hero not owned gives an empty entry";
    EXPECT_EQ(stranger->HeroId(), 0);
}

TEST_F(BattleDataTest, StoringALineUpRerunsTheHeroBadges) {
    for (int32_t id : {1001, 1002}) {
        lookups.AddRowOf<Table::hero>(id, {{"race", "1"}});
        Own(id)->Star(15);  // the top star: the up-star badge becomes 0
        TaskDataMain::Instance().haveHeros[std::to_string(id)] = std::make_shared<HaveHeroDiconeMain>();
    }
    HotRote& rote = HotRote::Instance();
    rote.HotInit();
    // These helpers name the badge nodes by their path below the hero id: "1" for the link, "4"
    // for the up-star and "5", "0" for an equipment badge.
    auto link = [&](const std::string& hero) { return HotRote::NodeAt(rote.HeroTree, {hero, "1"}); };
    auto star = [&](const std::string& hero) { return HotRote::NodeAt(rote.HeroTree, {hero, "4"}); };
    auto equip = [&](const std::string& hero) { return HotRote::NodeAt(rote.HeroTree, {hero, "5", "0"}); };
    // Every badge starts from a value other than 0, so a later 0 proves that its check ran.
    // Setting them after HotInit keeps its own results out of the picture.
    for (const char* hero : {"1001", "1002"}) {
        link(hero)->hotNum(1);
        star(hero)->hotNum(1);
        equip(hero)->hotNum(7);
    }
    TreeMap<TreeData::OurBattleDicone> edited;
    auto line = MakeLineUp(1, {1002});
    edited.Put("1", line);
    // The kind must be a key of the edited map. Asking for 3 when only "1" is there stores nothing
    // and leaves the badges at their starting values.
    BattleData::SetBattleData(3, edited);
    EXPECT_FALSE(Stored().contains("3")) << "kind 3 is not in the edited map";
    EXPECT_EQ(link("1001")->hotNum(), 1) << "nothing ran";

    BattleData::SetBattleData(1, edited);
    // The edited line-up is stored by pointer, so the caller and the data tree share one object
    // from here on.
    EXPECT_EQ(Stored().Find("1"), line) << "stored as handed in";
    // Only 1002 is in the new line-up, yet both heroes are checked again: a hero left out can
    // change its badges too.
    for (const char* hero : {"1001", "1002"}) {
        EXPECT_EQ(equip(hero)->hotNum(), 0) << "equipment check ran: " << hero;
        EXPECT_EQ(star(hero)->hotNum(), 0) << "up-star check ran: " << hero;
    }
    EXPECT_EQ(link("1001")->hotNum(), 0) << "link check ran: outside the line-up";
}

TEST_F(BattleDataTest, EditedLineUpHoldsTheListsHandedIn) {
    auto heroes = std::make_shared<HeroList>();
    auto ships = std::make_shared<ShipMap>();
    BattleData& battle = BattleData::Instance();
    battle.SetBattleInfo(4, heroes, ships);
    // Without an argument this returns the map being edited, with one entry per edited kind. The
    // overload that takes a kind reads the stored line-ups instead.
    auto info = battle.GetBattleInfo();
    ASSERT_EQ(info->size(), 1u);
    auto line = info->Find("4");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->Key(), 4);
    // Both containers are kept by pointer, so edits the caller makes to them later show in the
    // edited line-up.
    EXPECT_EQ(line->OurBattleHeroList(), heroes);
    EXPECT_EQ(line->OurBattleShipDic(), ships);
    EXPECT_FALSE(BattleData::havePet(7));
    lookups.root->Our()->Item()->Pets()->Put("7", std::make_shared<TreeData::Petsone>());
    EXPECT_TRUE(BattleData::havePet(7));
}

// ---------------------------------------------------------------- windows

class BattleWindowsTest : public WindowFixture {
protected:
    void SetUp() override {
        // A static local is initialised only once per process, so the window classes are
        // registered for the first test and not again for each later one.
        static bool registered = [] {
            for (const char* name : {"UIEptLayoutHeroTip", "UIPvpCheckOtherTip"}) {
                script::NativeClassBuilder<TestWindow>(name)
                    .Base("BaseBehaviour")
                    .template As<BaseBehaviour>()
                    .Register("HotFix");
            }
            return true;
        }();
        (void)registered;
        WindowFixture::SetUp();
        BattleData::Instance().clear();
        Serve({"UIEptLayoutHeroTip", "UIPvpCheckOtherTip"});
        StartScene();
    }
    // The edited line-up is dropped before the base class takes down the windows and the scene.
    void TearDown() override {
        BattleData::Instance().clear();
        WindowFixture::TearDown();
    }
};

TEST_F(BattleWindowsTest, WindowsOpenWithTheirParameterTexts) {
    // The expected event is the window name followed by its parameters joined with '#'. The edit
    // case leaves the second field empty where the show case has the user id: 2##4#5#1 against
    // 1#u77#2#3#0.
    struct Case {
        const char* name;
        std::function<void(BattleData::CloseCallback)> open;
        const char* event;
        bool full;
    } cases[] = {
        {"edit",
         [](auto cb) {
             BattleData::Instance().OpenSetBattleUI(4, std::make_shared<HeroList>(), nullptr, cb, 5, 1);
         },
         "UIEptLayoutHeroTip.BaseInit:2##4#5#1", true},
        {"show", [](auto cb) { BattleData::OpenShowBattleUI(2, "u77", cb, 3, 0); },
         "UIEptLayoutHeroTip.BaseInit:1#u77#2#3#0", true},
        {"compare", [](auto cb) { BattleData::OpenPvpCheckOherUI(6, "u88", cb); },
         "UIPvpCheckOtherTip.BaseInit:u88#6", false},
    };
    for (const Case& c : cases) {
        // The callback holds a reference to this local, so the window has to be closed within the
        // same round of the loop, as happens below.
        std::vector<std::string> closed;
        c.open([&](const std::string& text) { closed.push_back(text); });
        RunFrames(2);
        EXPECT_EQ(TakeEvents(), std::vector<std::string>{c.event}) << c.name;
        // The window name is the event text up to the first dot, which gives UIPvpCheckOtherTip
        // for the compare case.
        const std::string window = std::string(c.event).substr(0, std::string(c.event).find('.'));
        const bool full = std::find(UIManager::FullNames.begin(), UIManager::FullNames.end(), window) !=
                          UIManager::FullNames.end();
        EXPECT_EQ(full, c.full) << c.name;
        // The text given on closing has to reach the callback passed on opening, exactly once.
        UIManager::CloseTip("chosen", window);
        RunFrames(2);
        EXPECT_EQ(closed, std::vector<std::string>{"chosen"}) << c.name;
        // Events from closing are discarded, so the next case compares only what its own window
        // reports.
        TakeEvents();
    }
    // The first case put kind 4 there; opening and closing the other two windows must not have
    // removed it.
    auto info = BattleData::Instance().GetBattleInfo();
    ASSERT_TRUE(info && info->Find("4")) << "editing stores the edited line-up first";
}

TEST_F(BattleWindowsTest, SpeedComponentIsTheInstanceWhileItLives) {
    engine::SceneObject* scene = Make("battle");
    BattleCollectData* speeds = scene->AddComponent<BattleCollectData>();
    EXPECT_EQ(BattleCollectData::Instance.Get(), speeds);
    EXPECT_FLOAT_EQ(speeds->oneSpeed, 1.0f);
    EXPECT_FLOAT_EQ(speeds->twoSpeed, 1.5f);
    EXPECT_FLOAT_EQ(speeds->threeSpeed, 2.0f);
    // The object is gone at once, so speeds dangles from here on. Only Instance may still be
    // asked.
    engine.DestroyImmediate(scene);
    EXPECT_EQ(BattleCollectData::Instance.Get(), nullptr) << "reads as missing once destroyed";
}

}  // namespace
}  // namespace farsail::testing
