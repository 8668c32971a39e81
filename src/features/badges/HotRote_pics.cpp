// HotRote: the exploration handbook badges, the handbook item badges of the bag and the
// hero handbook (star steps per hero, new heroes per race and profession).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/AllValueData.h"
#include "data/DataCenterTool.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/badges/HotRote.h"
#include "features/guides/UnLockMgr.h"
#include "platform/base/NumberFormat.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"

namespace {

// Sets the handbook badges in two independent passes. CheckPicExplore hands the place, monster and
// precious records to DataCenterTool and then refreshes the item badges with CheckPicTotal.
// CheckPicHero first updates each owned hero's star step, using CheckPicHero_Cache to skip
// unchanged heroes. Behind a second unlock it then collects the heroes not yet recorded in any
// race or profession entry and tests each such row against them.
constexpr int32_t kExploreUnlock = 31;
constexpr int32_t kHeroBookUnlock = 28;
constexpr int32_t kRaceProfessionUnlock = 39;
constexpr int32_t kRaceUnlock = 40;
constexpr int32_t kProfessionUnlock = 41;
constexpr int32_t kFirstProfessionId = 6;

std::shared_ptr<TreeData::Our> OurData() {
    const auto& root = AllValueData::Instance().rootData;
    return root ? root->Our() : nullptr;
}

// These three small templates give the handbook entry types a common set of plain functions, whose
// addresses ExploreOne passes on.
template <class Entry>
int32_t EntryState(const Entry& e) {
    return e.State();
}
template <class Entry>
int32_t EntryKey(const Entry& e) {
    return e.Key();
}
template <class Entry>
int32_t EntryLv(const Entry& e) {
    return e.Lv();
}

template <class Map>
void ExploreOne(const std::shared_ptr<Map>& map, int32_t tab) {
    if (!map) {
        return;
    }
    using Entry = typename std::decay_t<decltype(*map->begin()->second)>;
    // Entry is deduced inside decltype, which is not evaluated, so an empty map is not
    // dereferenced on the way here.
    DataCenterTool::CheckPicExploreHotTree(*map, tab, &EntryState<Entry>, &EntryKey<Entry>, &EntryLv<Entry>);
}

// The '|' elements of `text` (an empty element between two separators counts too).
bool HasElement(const std::vector<std::string>& elements, std::string_view wanted) {
    return std::find(elements.begin(), elements.end(), wanted) != elements.end();
}

}  // namespace

void HotRote::CheckPicExplore() {
    if (!UnLockMgr::IsUIOpenSystem(kExploreUnlock)) {
        return;
    }
    if (auto our = OurData()) {
        const auto& book = our->Handbook();
        ExploreOne(book->PlaceHandbookDic(), 1);
        ExploreOne(book->MosterHandbookDic(), 2);
        ExploreOne(book->PreciousHandBookDic(), 3);
    }
    // Runs even without player data, as it needs only the table and the item counts.
    CheckPicTotal();
}

void HotRote::CheckPicHero() {
    if (!UnLockMgr::IsUIOpenSystem(kHeroBookUnlock)) {
        return;
    }
    auto our = OurData();
    if (!our) {
        return;
    }
    const auto& heroes = our->Hero()->HaveHeroDic();
    const auto& heroBook = our->Handbook()->HeroHandbookDic();
    const auto& heroRows = *TableCache::Instance().heroTable();

    // Star steps: recomputed only when the handbook state, quality or star changed.
    if (heroes) {
        for (const auto& [key, hero] : *heroes) {
            if (!hero) {
                continue;
            }
            // A hero without a handbook entry keeps the struct's initial state value, and that
            // value is compared and cached like any other.
            CheckPicHeroCacheStruct now;
            if (heroBook) {
                if (auto entry = heroBook->Find(key)) {
                    now.HeroHandBookState = entry->State();
                }
            }
            now.HeroQua = hero->Qua();
            now.HeroStar = hero->Star();
            // All three values must match for a skip; a hero seen for the first time has no cache
            // entry and is always computed.
            if (auto last = CheckPicHero_Cache.find(key);
                last != CheckPicHero_Cache.end() && last->second.HeroHandBookState == now.HeroHandBookState &&
                last->second.HeroQua == now.HeroQua && last->second.HeroStar == now.HeroStar) {
                continue;
            }
            // Stored before the row lookup, so a hero without a table row is not looked up again
            // until one of its values changes.
            CheckPicHero_Cache[key] = now;
            auto row = heroRows.Get(hero->Key());
            if (!row) {
                continue;  // a hero the table lacks has no race node
            }
            SetCount(PicHeroStarTree, {farsail::Format(row->race), key},
                     DataCenterTool::CanUpPicHero(hero->Key()) ? 1 : 0);
        }
    }

    // This lock covers only the race and profession part; the star steps above are already written
    // when it is closed.
    if (!UnLockMgr::IsUIOpenSystem(kRaceProfessionUnlock)) {
        return;
    }

    // Heroes that appear in no element of any race or profession entry are new. Whole
    // elements are compared: hero 12 is not found inside an element "112".
    const auto& other = our->Handbook()->OtherHandBookDic();
    const auto& otherRows = *TableCache::Instance().handbook_otherTable();
    // Merges the elements of all entries, so a hero recorded under its race is not new for its
    // profession either.
    std::vector<std::string> seen;
    if (other) {
        for (const auto& [id, row] : otherRows) {
            if (auto entry = other->Find(farsail::Format(id))) {
                for (auto& element : TextTool::SplitToString(entry->State(), u'|')) {
                    seen.push_back(std::move(element));
                }
            }
        }
    }
    std::vector<decltype(heroRows.Get(0))> fresh;
    if (heroes) {
        for (const auto& [key, hero] : *heroes) {
            if (!HasElement(seen, key)) {
                // A null record is looked up as id 0; if no row comes back, the hero is left out.
                if (auto row = heroRows.Get(hero ? hero->Key() : 0)) {
                    fresh.push_back(row);
                }
            }
        }
    }

    const bool racesOpen = UnLockMgr::IsUIOpenSystem(kRaceUnlock);
    const bool professionsOpen = UnLockMgr::IsUIOpenSystem(kProfessionUnlock);
    for (const auto& [id, row] : otherRows) {
        const std::string idText = farsail::Format(id);
        // Cleared before the checks below, so a row without an entry, or one whose own system is
        // closed, ends at 0.
        SetCount(PicHeroRaceTree, {idText}, 0);
        auto entry = other ? other->Find(idText) : nullptr;
        if (!entry) {
            continue;
        }
        // Ids below 6 are races and the rest are professions, each group with its own unlock.
        const bool isRace = id < kFirstProfessionId;
        if (isRace ? !racesOpen : !professionsOpen) {
            continue;
        }
        // A plain copy of id, because before C++20 a lambda may not capture a structured binding.
        const auto groupId = id;
        const bool hasNew = std::any_of(fresh.begin(), fresh.end(), [&](const auto& hero) {
            // Profession ids are shifted by 5 to follow the races: a hero of race 3 and profession
            // 2 belongs to rows 3 and 7.
            return isRace ? hero->race == groupId : hero->profession + 5 == groupId;
        });
        // A new hero alone is not enough: the entry's state must also hold an element "0". With
        // state "12|0", owned heroes 12 and 15 and no other entries, 15 is new and raises the row
        // it belongs to; with state "12" the row stays at 0.
        if (hasNew && HasElement(TextTool::SplitToString(entry->State(), u'|'), "0")) {
            SetCount(PicHeroRaceTree, {idText}, 1);
        }
    }
}
