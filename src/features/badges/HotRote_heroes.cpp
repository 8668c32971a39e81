// HotRote: the per-hero badges (links, exclusive inscriptions, equipment, the up-star
// activity), the skill-book badges and the bookkeeping of the up-star badge values. A
// hero without a node in HeroTree or SkillBookTree, or without an entry in the task data,
// keeps its badges; the other heroes go on.
#include <memory>
#include <string>
#include <vector>

#include "data/AllValueData.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/badges/HotRote.h"
#include "features/guides/UnLockMgr.h"
#include "features/tasks/TaskDataMain.h"
#include "platform/base/NumberFormat.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "triggers/skill/BattleData.h"
#include "ui/UIToolMain.h"

namespace {

// Works out the badge values of heroes and writes them into HeroTree and SkillBookTree with
// SetCount. CheckHero is the full pass: it takes the owned ids once, does the up-star,
// inscription, star and link badges hero by hero, then the equipment badges for the main line-up.
// The other entry points redo one part after a smaller change. Link, equipment and star handling
// depend on the main line-up, which is read again from the player data at each use.
constexpr int32_t kHeroesUnlock = 25;
constexpr int32_t kInscriptionsUnlock = 17;
constexpr int32_t kEquipmentUnlock = 16;

std::shared_ptr<TreeData::Our> OurData() {
    const auto& root = AllValueData::Instance().rootData;
    return root ? root->Our() : nullptr;
}

// Returns the ids as a copy, and an empty list when there is no player data or no hero map.
// Callers rely on that: a loop over the result has a body that runs only if both were there.
std::vector<std::string> OwnedHeroIds() {
    std::vector<std::string> ids;
    auto our = OurData();
    if (our && our->Hero()->HaveHeroDic()) {
        for (const auto& [key, entry] : *our->Hero()->HaveHeroDic()) {
            ids.push_back(key);
        }
    }
    return ids;
}

}  // namespace

std::vector<std::string> HotRote::MainLineUpHeroIds() {
    std::vector<std::string> ids;
    auto our = OurData();
    if (!our || !our->OurBattle()->OurBattleDic()) {
        return ids;
    }
    // Entry "1" of the battle map is the one treated as the main line-up. A missing entry gives an
    // empty list, so no hero counts as being in it.
    auto main = our->OurBattle()->OurBattleDic()->Find("1");
    if (!main || !main->OurBattleHeroList()) {
        return ids;
    }
    for (const auto& hero : *main->OurBattleHeroList()) {
        if (hero) {
            // Keys are turned into text so that they compare directly with the string ids of the
            // hero map.
            ids.push_back(farsail::Format(hero->Key()));
        }
    }
    return ids;
}

// Builds the whole line-up list on each call, which matters when it is used inside a loop over
// heroes.
bool HotRote::InMainLineUp(const std::string& heroId) {
    for (const std::string& id : MainLineUpHeroIds()) {
        if (id == heroId) {
            return true;
        }
    }
    return false;
}

void HotRote::CheckHero() {
    if (!UnLockMgr::IsUIOpenSystem(kHeroesUnlock)) {
        return;
    }
    auto our = OurData();
    const std::vector<std::string> owned = OwnedHeroIds();
    // `our` and HaveHeroDic are used without a test because a non-empty owned list proves they
    // were present.
    for (const std::string& id : owned) {
        CheckOneHeroUpStar(id);
        CheckOneHeroIns(id);
        CheckOneHeroStar(id, our->Hero()->HaveHeroDic()->Find(id));
        CheckOneHeroLink(id, our->Hero()->HaveHeroDic()->Find(id), owned);
    }
    // Stands outside the loop because it handles the whole line-up in one call and has its own
    // unlock.
    CheckAllHeroEquip();
}

// Copies the hero's count from the up-star activity node in AloneBtnTree to node "6", so the
// activity's count has to be set before this runs.
void HotRote::CheckOneHeroUpStar(const std::string& heroId) {
    // Before the activity registry has built its trees there is no up-star node: 0.
    Tree kind = NodeAt(AloneBtnTree, {"0", "ActiveUpStar", heroId});
    HotRote::SetCount(HeroTree, {heroId, "6"}, kind ? kind->hotNum() : 0);
}

void HotRote::CheckOneHeroIns(const std::string& heroId) {
    if (!UnLockMgr::IsUIOpenSystem(kHeroesUnlock) || !UnLockMgr::IsUIOpenSystem(kInscriptionsUnlock)) {
        return;
    }
    TaskDataMain& tasks = TaskDataMain::Instance();
    auto hero = tasks.haveHeros.find(heroId);
    if (hero != tasks.haveHeros.end() && hero->second) {
        // One inscription with a nonzero ExclusiveHero is enough to clear the badge and stop.
        // Otherwise, also for a hero the task data lacks, CheckHaveHeroIns decides.
        for (const auto& [serial, ins] : hero->second->InsDic) {
            if (ins && ins->ExclusiveHero != 0) {
                HotRote::SetCount(HeroTree, {heroId, "2"}, 0);
                return;
            }
        }
    }
    HotRote::SetCount(HeroTree, {heroId, "2"}, CheckHaveHeroIns(heroId) ? 1 : 0);
}

// An id that is not a number gives false, which the caller turns into a count of 0.
bool HotRote::CheckHaveHeroIns(const std::string& heroId) {
    auto id = farsail::ParseInt32(heroId);
    return id && TaskDataMain::Instance().CheckHaveHeroIns(*id);
}

// Starts from an inscription and finds the hero it names; a heroId of 0 means there is none to
// update. It writes the same node "2" as CheckOneHeroIns, so the later of the two calls decides
// the value.
void HotRote::CheckInsHaveHero(int32_t InsId) {
    if (!UnLockMgr::IsUIOpenSystem(kHeroesUnlock) || !UnLockMgr::IsUIOpenSystem(kInscriptionsUnlock)) {
        return;
    }
    auto row = TableCache::Instance().inscriptionsTable()->Get(InsId);
    if (!row || row->heroId == 0) {
        return;
    }
    const std::string heroId = farsail::Format(row->heroId);
    auto our = OurData();
    auto hero = our && our->Hero()->HaveHeroDic() ? our->Hero()->HaveHeroDic()->Find(heroId) : nullptr;
    // True for an owned hero whose InsDic is missing or has no entry "0". A hero that is not owned
    // gives false, so its count is set to 0.
    const bool free = hero && !(hero->InsDic() && hero->InsDic()->Find("0"));
    HotRote::SetCount(HeroTree, {heroId, "2"}, free ? 1 : 0);
}

void HotRote::CheckOneHeroLink(const std::string& heroId,
                               const std::shared_ptr<TreeData::HaveHeroDicone>& data,
                               const std::vector<std::string>& allMyHeroIds) {
    // A hero outside the main line-up is set to 0 and not merely skipped, so leaving the line-up
    // clears the badge at the next check.
    if (!InMainLineUp(heroId)) {
        HotRote::SetCount(HeroTree, {heroId, "1"}, 0);
        return;
    }
    // Ids of the relations already in the hero's record; the link test receives them together with
    // all owned ids.
    std::vector<int32_t> linked;
    if (data && data->RelatIds()) {
        for (const auto& relation : *data->RelatIds()) {
            if (relation) {
                linked.push_back(relation->Id());
            }
        }
    }
    HotRote::SetCount(HeroTree, {heroId, "1"},
                      TableMgr::Instance().IsHaveLinkHot(allMyHeroIds, heroId, linked) ? 1 : 0);
}

void HotRote::CheckAllHeroEquip() {
    if (!UnLockMgr::IsUIOpenSystem(kEquipmentUnlock)) {
        return;
    }
    for (const auto& [heroId, counts] : TaskDataMain::Instance().CheckHeroEquip(MainLineUpHeroIds())) {
        for (int tier = 0; tier < 3; ++tier) {
            // The three counts go to nodes "0", "1" and "2" under "5". A hero absent from the
            // result keeps its earlier counts.
            HotRote::SetCount(HeroTree, {heroId, "5", farsail::Format(tier)}, counts[tier]);
        }
    }
}

void HotRote::CheckAllHeroLink() {
    if (!UnLockMgr::IsUIOpenSystem(kHeroesUnlock)) {
        return;
    }
    auto our = OurData();
    const std::vector<std::string> owned = OwnedHeroIds();
    // All owned heroes are redone, because the full owned list is an input to each hero's link
    // test.
    for (const std::string& id : owned) {
        CheckOneHeroLink(id, our->Hero()->HaveHeroDic()->Find(id), owned);
    }
}

// Says whether the star badge must be written, and records the flag when it must. For a hero
// outside the line-up, flags true, true, false give write, skip, write; a line-up hero is written
// each time. Since true also updates the memory, the caller should write the badge right after it.
bool HotRote::_CheckOneHeroStar_NeedSet(const std::string& heroId, bool flag) {
    auto last = lastHeroStarHot.find(heroId);
    // InMainLineUp comes last because it rebuilds the line-up list; a changed flag settles the
    // answer without it.
    if (last != lastHeroStarHot.end() && last->second == flag && !InMainLineUp(heroId)) {
        return false;
    }
    lastHeroStarHot[heroId] = flag;
    return true;
}

void HotRote::CheckSkillBook() {
    if (!UnLockMgr::IsUIOpenSystem(kHeroesUnlock)) {
        return;
    }
    auto our = OurData();
    for (const std::string& id : OwnedHeroIds()) {
        // Heroes that are not in battle are passed over and keep the badge they have.
        if (!BattleData::CheckHeroInBattle(id)) {
            continue;
        }
        auto heroId = farsail::ParseInt32(id);
        auto hero = our->Hero()->HaveHeroDic()->Find(id);
        if (!heroId || !hero) {
            continue;
        }
        // The two calls differ only in the third argument: false gives the slots open now, true
        // those that can be opened.
        const auto open = UIToolMain::ShowPosUnLock(*heroId, hero, false, 0);
        const auto openable = UIToolMain::ShowPosUnLock(*heroId, hero, true, 0);
        // Stands in for a missing Skillbooks map, so GetShowBooks can be called with a reference
        // either way.
        const farsail::TreeMap<TreeData::Skillbooksone> none;
        if (UIToolMain::GetShowBooks(*heroId, hero->Skillbooks() ? *hero->Skillbooks() : none).empty()) {
            continue;
        }
        // The first slot that is closed now but can be opened raises the hero's badge.
        for (const auto& [slot, canOpen] : openable) {
            auto now = open.find(slot);
            // A slot absent from `open` counts as closed. With slots 1 and 2 openable and only
            // slot 1 open, slot 1 compares equal, slot 2 differs and raises the badge.
            if (canOpen != (now != open.end() && now->second)) {
                // This method writes only 1: a hero with no differing slot keeps its present
                // count.
                HotRote::SetCount(SkillBookTree, {id, "0"}, 1);
                break;
            }
        }
    }
}
