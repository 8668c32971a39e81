/*
 * Works out which auras a line-up earns, keeps the player's line-ups and collects what battle
 * windows show about a hero. Race counts of the units are matched against fixed rules, and each
 * aura comes back with its conditions and a hit flag. Stored line-ups sit in the player's data
 * tree under the battle type as text; DefendBattleInfo and GetBattleInfo give filtered copies, and
 * SetBattleData writes a changed one back. battleInfo and battleList hold a line-up handed over
 * for display, apart from the tree.
 */
#include "triggers/skill/BattleData.h"

#include <optional>
#include <utility>

#include "data/AllValueData.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_OurTemp.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/badges/HotRote.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/UIManager.h"

namespace {

using farsail::Format;

// Null while there is no root or the root has no Our part, so each caller tests the result first.
std::shared_ptr<TreeData::Our> OurData() {
    const auto& root = AllValueData::Instance().rootData;
    return root ? root->Our() : nullptr;
}

// The fixed aura conditions: first map, second map (empty for none), races of the second
// map that must hold. Any other aura id n asks six units of race n.
struct AuraRule {
    int32_t id;
    Aura::RaceCounts first;
    Aura::RaceCounts second;
    int32_t secondNeeded;
};

// Built on the first call and shared afterwards. Rule 6 needs three units of race 5 and three of
// race 4; rule 9 needs two of race 5 plus two of the three races in its second map.
const std::vector<AuraRule>& AuraRules() {
    static const std::vector<AuraRule> rules = {
        {6, {{5, 3}, {4, 3}}, {}, 0},
        {7, {}, {{3, 3}, {2, 3}, {1, 3}}, 2},
        {8, {{3, 2}, {2, 2}, {1, 2}}, {}, 0},
        {9, {{5, 2}}, {{3, 2}, {2, 2}, {1, 2}}, 2},
        {10, {{4, 2}}, {{3, 2}, {2, 2}, {1, 2}}, 2},
        {11, {{4, 3}}, {{3, 3}, {2, 3}, {1, 3}}, 1},
        {12, {{5, 3}}, {{3, 3}, {2, 3}, {1, 3}}, 1},
        {13, {{5, 2}, {4, 2}}, {{3, 2}, {2, 2}, {1, 2}}, 1},
    };
    return rules;
}

std::shared_ptr<BattleData::LineUp> EmptyLineUp() {
    return std::make_shared<BattleData::LineUp>();
}

// One new attribute line per line of `from` (an equipment's additions or awakening lines).
template <typename Line, typename From>
void CopyAdditions(const std::shared_ptr<farsail::TreeList<From>>& from, farsail::TreeList<Line>& to) {
    if (!from) {
        return;
    }
    for (const auto& add : *from) {
        if (!add) {
            continue;
        }
        auto line = std::make_shared<Line>();
        line->Key(add->Key());
        line->AddType(add->AddType());
        line->ValueType(add->ValueType());
        line->Value(add->Value());
        to.push_back(std::move(line));
    }
}

// A hero's slot gives just the serial id of a piece; level, race and attribute lines come from the
// player's owned equipment. A slot that is empty or names a piece not found there is left out, so
// callers must not expect every slot. The map itself is never null.
std::shared_ptr<farsail::TreeMap<TreeData::BEquipDicone>> GetMyBEquipDic(const TreeData::HaveHeroDicone& hero,
                                                                         const TreeData::Our& our) {
    auto result = std::make_shared<farsail::TreeMap<TreeData::BEquipDicone>>();
    const auto& owned = our.Item()->UserEquips();
    if (!hero.Equips() || !owned) {
        return result;
    }
    for (const auto& [slot, item] : *hero.Equips()) {
        auto equip = item ? owned->Find(Format(item->EquipSerId())) : nullptr;
        if (!equip) {
            continue;
        }
        auto entry = std::make_shared<TreeData::BEquipDicone>();
        entry->Key(equip->Key());
        entry->Lv(equip->Lv());
        entry->Race(equip->Race());
        entry->State(equip->State());
        entry->CfgId(equip->Id());
        entry->Awakenlv(equip->AwakenLv());
        CopyAdditions(equip->Additions(), *entry->BEAdditions());
        CopyAdditions(equip->AwakenAdditions(), *entry->BEAwakenAdd());
        result->Put(slot, std::move(entry));
    }
    return result;
}

std::shared_ptr<farsail::TreeMap<TreeData::BInsDicone>> GetMyBInsDic(const TreeData::HaveHeroDicone& hero,
                                                                     const TreeData::Our& our) {
    auto result = std::make_shared<farsail::TreeMap<TreeData::BInsDicone>>();
    const auto& owned = our.Item()->UserInss();
    if (!hero.InsDic() || !owned) {
        return result;
    }
    // Joined by serial id as the equipment is, and unmatched slots are skipped in the same way.
    for (const auto& [slot, item] : *hero.InsDic()) {
        auto ins = item ? owned->Find(Format(item->InsSerId())) : nullptr;
        if (!ins) {
            continue;
        }
        auto entry = std::make_shared<TreeData::BInsDicone>();
        entry->Key(ins->Key());
        entry->Lv(ins->Lv());
        entry->CfgId(ins->Id());
        result->Put(slot, std::move(entry));
    }
    return result;
}

}  // namespace

// ---------------------------------------------------------------- auras

std::string Aura::GetName(int32_t CfgId) {
    auto row = TableCache::Instance().lineup_auraTable()->Get(CfgId);
    return row ? row->name : std::string();
}

std::string Aura::GetAttributes(int32_t CfgId) {
    auto row = TableCache::Instance().lineup_auraTable()->Get(CfgId);
    return row ? row->Addition : std::string();
}

std::vector<Aura> BattleData::GetAura(const std::vector<int32_t>& list) {
    const Aura::RaceCounts races = GetLineUpRace(list);
    std::vector<Aura> auras;
    for (const auto& [id, row] : *TableCache::Instance().lineup_auraTable()) {
        Aura aura = GetCondition(id);
        // A mustCount of 0 asks for the whole first map. Rule 7 has an empty one, which needs 0 of
        // 0 and so passes, leaving the decision to the second map.
        const bool first = aura.Condition.empty() || AuraIsOk(races, aura.Condition[0], 0);
        bool second = true;
        if (aura.Condition.size() > 1) {
            // With two units each of races 5, 3 and 2, rule 9 passes its first map and meets two
            // races of the second; 2 >= 2, so the aura hits.
            aura.RaceClassCount = RaceClassCount(races, aura.Condition[1]);
            second = aura.RaceClassCount >= aura.RaceClassMaxCount;
        }
        aura.Hit = first && second;
        auras.push_back(std::move(aura));
    }
    return auras;
}

Aura::RaceCounts BattleData::GetLineUpRace(const std::vector<int32_t>& list) {
    TableCache& tables = TableCache::Instance();
    auto bounds = tables.all_typeTable()->Get(11);
    Aura::RaceCounts races;
    for (int32_t unit : list) {
        std::optional<int32_t> race;
        // Both bounds are exclusive. An id between them is looked up among the battle NPCs alone:
        // if its row is missing, the hero table is not tried, and the unit is logged and left out
        // of the counts. Without a bounds row every unit is taken as a hero.
        if (bounds && unit > bounds->minId && unit < bounds->maxIdId) {
            if (auto npc = tables.npc_battleTable()->Get(unit)) {
                race = npc->race;
            }
        } else if (auto hero = tables.heroTable()->Get(unit)) {
            race = hero->race;
        }
        if (race) {
            ++races[*race];
        } else {
            farsail::engine::Log::Warning("BattleData.GetLineUpRace: unit " + Format(unit) +
                                          " has no table row");
        }
    }
    return races;
}

Aura BattleData::GetCondition(int32_t id) {
    Aura aura;
    aura.CfgId = id;
    for (const AuraRule& rule : AuraRules()) {
        if (rule.id == id) {
            // Pushed even when empty, because GetAura reads index 0 as the first map and index 1
            // as the second.
            aura.Condition.push_back(rule.first);
            if (!rule.second.empty()) {
                aura.Condition.push_back(rule.second);
                aura.RaceClassMaxCount = rule.secondNeeded;
            }
            return aura;
        }
    }
    // Id 3, for instance, gets the single condition of six units of race 3.
    aura.Condition.push_back({{id, 6}});
    return aura;
}

bool BattleData::AuraIsOk(const Aura::RaceCounts& dic, const Aura::RaceCounts& must, int32_t mustCount) {
    const int32_t needed = mustCount == 0 ? static_cast<int32_t>(must.size()) : mustCount;
    return RaceClassCount(dic, must) >= needed;
}

// Counts the races that reach their number, not units: six units of race 3 against two each of
// races 3, 2 and 1 give 1, as a surplus in one race does not help another.
int32_t BattleData::RaceClassCount(const Aura::RaceCounts& dic, const Aura::RaceCounts& must) {
    int32_t met = 0;
    for (const auto& [race, count] : must) {
        auto held = dic.find(race);
        if (held != dic.end() && held->second >= count) {
            ++met;
        }
    }
    return met;
}

bool BattleData::MatchCondition(int32_t, const std::string&) {
    return true;
}
bool BattleData::MatchCondition(const std::vector<int32_t>&, const std::vector<std::string>&) {
    return true;
}
bool BattleData::MatchPower(int32_t, const std::vector<int64_t>&, int32_t) {
    return true;
}

// ---------------------------------------------------------------- stored line-ups

std::shared_ptr<BattleData::LineUps> BattleData::DefendBattleInfo() {
    auto our = OurData();
    if (!our || !our->OurBattle()->OurBattleDic()) {
        return std::make_shared<LineUps>();
    }
    // Callers may edit this copy; the tree keeps its line-ups until SetBattleData is called.
    return CopyDic(*our->OurBattle()->OurBattleDic());
}

std::shared_ptr<BattleData::LineUp> BattleData::GetBattleInfo(int32_t key) {
    auto found = DefendBattleInfo()->Find(Format(key));
    return found ? found : EmptyLineUp();
}

std::shared_ptr<TreeData::BattleTypeInfoone> BattleData::GetRivalBattleInfo(int32_t key) {
    auto our = OurData();
    const auto& rival = our ? our->Temp()->UserInfo()->BattleTypeInfo() : nullptr;
    auto found = rival ? rival->Find(Format(key)) : nullptr;
    // A rival entry that is found is the tree's own object, neither copied nor filtered, so a
    // change to it is seen by other readers.
    return found ? found : std::make_shared<TreeData::BattleTypeInfoone>();
}

// Makes new records and filters on the way: heroes the player does not own are dropped, and
// without player data haveHero is false for each, so none remain. Ships are not checked for
// ownership. A null entry still becomes an empty line-up under its key, so the copy has the same
// keys as the source.
std::shared_ptr<BattleData::LineUps> BattleData::CopyDic(const LineUps& dic) {
    auto copy = std::make_shared<LineUps>();
    for (const auto& [key, entry] : dic) {
        auto line = EmptyLineUp();
        if (entry) {
            line->Key(entry->Key());
            if (const auto& heroes = entry->OurBattleHeroList()) {
                for (const auto& hero : *heroes) {
                    if (hero && haveHero(hero->Key())) {
                        auto kept = std::make_shared<TreeData::OurBattleHeroListone>();
                        kept->Key(hero->Key());
                        kept->Position(hero->Position());
                        line->OurBattleHeroList()->push_back(std::move(kept));
                    }
                }
            }
            if (const auto& ships = entry->OurBattleShipDic()) {
                for (const auto& [slot, ship] : *ships) {
                    auto kept = std::make_shared<TreeData::OurBattleShipDicone>();
                    if (ship) {
                        kept->Key(ship->Key());
                        kept->Id(ship->Id());
                    }
                    line->OurBattleShipDic()->Put(slot, std::move(kept));
                }
            }
        }
        copy->Put(key, std::move(line));
    }
    return copy;
}

void BattleData::SetViewBattleList(std::shared_ptr<LineUp> myBattleList) {
    battleList = std::move(myBattleList);
}

// The line-up is wrapped in a map to pass through CopyDic's filter; "3" serves here just to put it
// in and take it out. Each call replaces ViewbattleList with a new copy, so edits to an earlier
// one do not carry over.
std::shared_ptr<BattleData::LineUp> BattleData::GetBattleList() {
    LineUps only;
    only.Put("3", battleList ? battleList : EmptyLineUp());
    ViewbattleList = CopyDic(only)->Find("3");
    return ViewbattleList;
}

void BattleData::SetBattleData(int32_t Type, const LineUps& newBattleInfo) {
    auto our = OurData();
    auto entry = newBattleInfo.Find(Format(Type));
    if (!our || !entry) {
        farsail::engine::Log::Error("BattleData.SetBattleData: no line-up " + Format(Type) + " to store");
        return;
    }
    if (!our->OurBattle()->OurBattleDic()) {
        our->OurBattle()->OurBattleDic(std::make_shared<LineUps>());
    }
    // The caller's line-up goes into the tree without being copied, so later changes to that
    // object change the stored one too.
    our->OurBattle()->OurBattleDic()->Put(Format(Type), entry);
    // Checked after the store; run earlier, whatever these read from the line-ups would be the old
    // state.
    HotRote& badges = HotRote::Instance();
    badges.CheckAllHeroEquip();
    badges.CheckAllHeroLink();
    badges.CheckAllHeroStar();
}

bool BattleData::CheckHeroInBattle(const std::string& heroId) {
    auto our = OurData();
    const auto& dic = our ? our->OurBattle()->OurBattleDic() : nullptr;
    // Only the line-up under "1" counts; a hero placed solely in another one gives false.
    auto main = dic ? dic->Find("1") : nullptr;
    if (!main || !main->OurBattleHeroList()) {
        return false;
    }
    for (const auto& hero : *main->OurBattleHeroList()) {
        if (hero && Format(hero->Key()) == heroId) {
            return true;
        }
    }
    return false;
}

bool BattleData::haveHero(int32_t heroId) {
    auto our = OurData();
    return our && our->Hero()->HaveHeroDic() && our->Hero()->HaveHeroDic()->contains(Format(heroId));
}

bool BattleData::havePet(int32_t PetId) {
    auto our = OurData();
    return our && our->Item()->Pets() && our->Item()->Pets()->contains(Format(PetId));
}

void BattleData::SetBattleInfo(int32_t Type,
                               std::shared_ptr<farsail::TreeList<TreeData::OurBattleHeroListone>> heroIds,
                               std::shared_ptr<farsail::TreeMap<TreeData::OurBattleShipDicone>> shipIds) {
    auto line = EmptyLineUp();
    line->Key(Type);
    line->OurBattleHeroList(std::move(heroIds));
    line->OurBattleShipDic(std::move(shipIds));
    // The map is replaced as a whole and then holds this one type. The lists are taken over as
    // passed, without the ownership filter of CopyDic.
    battleInfo = std::make_shared<LineUps>();
    battleInfo->Put(Format(Type), std::move(line));
}

// ---------------------------------------------------------------- hero information

std::shared_ptr<TreeData::BattleInfoHeroListone> BattleData::GetHeroInfo(int32_t heroId, int32_t LeftOrRight,
                                                                         bool isMe, bool haveAllInfo) {
    auto our = OurData();
    // For another player's hero the shown battle information comes first, matched by side as well
    // as id. The loop runs to the end, so the last match wins. With no match, the player's own
    // hero of that id is used.
    if (!isMe && our) {
        std::shared_ptr<TreeData::BattleInfoHeroListone> last;
        if (const auto& shown = our->Temp()->UserInfo()->BattleInfo()->BattleInfoHeroList()) {
            for (const auto& entry : *shown) {
                if (entry && entry->LeftOrRight() == LeftOrRight && entry->HeroId() == heroId) {
                    last = entry;
                }
            }
        }
        if (last) {
            return last;
        }
    }
    if (!our || !our->Hero()) {
        return nullptr;
    }
    auto info = std::make_shared<TreeData::BattleInfoHeroListone>();
    const auto& owned = our->Hero()->HaveHeroDic();
    auto hero = owned ? owned->Find(Format(heroId)) : nullptr;
    // Null means there is no player data, while a hero not owned gives an info with no field set;
    // callers have to tell the two apart.
    if (!hero) {
        return info;
    }
    info->HeroId(heroId);
    info->Lv(hero->Lv());
    info->Star(hero->Star());
    info->Qua(hero->Qua());
    info->Hp(hero->Hp());
    info->Attr(hero->Att());
    info->Def(hero->Def());
    info->Mr(hero->Mr());
    info->Speed(hero->Speed());
    info->Power(static_cast<int32_t>(hero->Power()));
    info->FightPower(static_cast<int32_t>(hero->Power()));
    info->Fashion(hero->Fashion());
    info->Skillbooks(hero->Skillbooks());
    if (haveAllInfo) {
        info->BEquipDic(GetMyBEquipDic(*hero, *our));
        info->BInsDic(GetMyBInsDic(*hero, *our));
        info->EquipPower(static_cast<int32_t>(hero->EquipPower()));
        info->InsPower(static_cast<int32_t>(hero->InsPower()));
    }
    return info;
}

// ---------------------------------------------------------------- windows

void BattleData::OpenSetBattleUI(int32_t Type,
                                 std::shared_ptr<farsail::TreeList<TreeData::OurBattleHeroListone>> heroIds,
                                 std::shared_ptr<farsail::TreeMap<TreeData::OurBattleShipDicone>> shipIds,
                                 CloseCallback callback, int32_t teamMax, int32_t All) {
    // Has to come before OpenTip, so that battleInfo already holds the line-up when the window
    // opens.
    SetBattleInfo(Type, std::move(heroIds), std::move(shipIds));
    // The second field is empty where OpenShowBattleUI puts the user id, which keeps the later
    // fields in place: type 3, teamMax 5 and All 0 give "2##3#5#0".
    UIManager::OpenTip("UIEptLayoutHeroTip", "2##" + Format(Type) + "#" + Format(teamMax) + "#" + Format(All),
                       std::move(callback), {}, {}, true);
}

void BattleData::OpenShowBattleUI(int32_t Type, const std::string& userid, CloseCallback callback,
                                  int32_t teamMax, int32_t All) {
    farsail::engine::Log::Error(Format(Type) + "-------");
    UIManager::OpenTip("UIEptLayoutHeroTip",
                       "1#" + userid + "#" + Format(Type) + "#" + Format(teamMax) + "#" + Format(All),
                       std::move(callback), {}, {}, true);
}

void BattleData::OpenPvpCheckOherUI(int32_t Type, const std::string& userid, CloseCallback callback) {
    UIManager::OpenTip("UIPvpCheckOtherTip", userid + "#" + Format(Type), std::move(callback), {}, {}, false);
}

// ---------------------------------------------------------------- battle scene speeds

void BattleCollectData::OnCreate() {
    // The object created last takes the place of an earlier one.
    Instance = this;
}
