// HotCenter: the up-star activity's hero lists. Neither operation sets a badge; the
// up-star gift badges and the script assembly act on the lists. A hero without a hero
// row, or not owned any more, is skipped; without an up-star activity nothing is added.
#include <algorithm>
#include <memory>
#include <string>

#include "data/AllValueData.h"
#include "data/generated/TreeData_Activity.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/activity/AutoActive.h"
#include "features/badges/HotCenter.h"
#include "platform/base/NumberFormat.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"

namespace {

// Keeps two lists of hero ids for the up-star activity: heroes whose star reaches at least one
// step configured for their quality, and heroes who have bought out the steps of their quality.
// Both operations first make sure the quality-to-stars index exists, then walk heroes against the
// configuration tables. OverUpStar draws its candidates from the list that TrrigerUpStar fills, so
// a newly qualified hero is considered only after TrrigerUpStar has run.
bool Holds(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Null stands for login data missing at some step, so callers test the result before they walk it.
std::shared_ptr<farsail::TreeMap<TreeData::HaveHeroDicone>> OwnedHeroes() {
    const auto& root = AllValueData::Instance().rootData;
    if (!root || !root->Our() || !root->Our()->Hero()) {
        return nullptr;
    }
    return root->Our()->Hero()->HaveHeroDic();
}

}  // namespace

void HotCenter::BuildQualitys() {
    if (qualitys) {
        return;
    }
    // Engaged before the table is tested, so callers can dereference qualitys even without a
    // table; the index is then empty and no hero matches.
    qualitys.emplace();
    auto table = TableCache::Instance().active_up_starTable();
    if (!table) {
        return;
    }
    for (const auto& [id, row] : *table) {
        if (row) {
            (*qualitys)[row->Quality].push_back(row->Star);
        }
    }
}

void HotCenter::TrrigerUpStar() {
    BuildQualitys();
    auto owned = OwnedHeroes();
    auto heroes = TableCache::Instance().heroTable();
    if (owned && heroes) {
        for (const auto& [key, entry] : *owned) {
            auto heroId = farsail::ParseInt32(key);
            auto row = heroId ? heroes->Get(*heroId) : nullptr;
            if (!row || !entry || Holds(trrigerUpStarHeros, *heroId)) {
                continue;
            }
            auto stars = qualitys->find(row->hero_quality);
            if (stars == qualitys->end()) {
                continue;
            }
            // One reached step is enough. With steps at stars 5 and 7 for his quality, a hero at
            // star 6 enters through the 5, while a hero at star 4 stays out.
            for (int32_t star : stars->second) {
                if (star <= entry->Star()) {
                    trrigerUpStarHeros.push_back(*heroId);
                    break;
                }
            }
        }
    }
    // Runs even when nothing could be added: ids no longer owned leave the list, and without hero
    // data the list is emptied.
    std::erase_if(trrigerUpStarHeros,
                  [&](int32_t id) { return !owned || !owned->contains(farsail::Format(id)); });
    std::sort(trrigerUpStarHeros.begin(), trrigerUpStarHeros.end());
}

void HotCenter::OverUpStar() {
    BuildQualitys();
    auto model = AutoActive::Instance().ActiveUpStar("");
    auto owned = OwnedHeroes();
    auto heroes = TableCache::Instance().heroTable();
    auto rows = TableCache::Instance().active_up_starTable();
    if (!model || !model->ActivityData || !model->ActivityData->Data() || !owned || !heroes || !rows) {
        return;
    }
    const auto& data = *model->ActivityData->Data();
    // A copy: the walk appends to the other list only.
    const std::vector<int32_t> candidates = trrigerUpStarHeros;
    for (int32_t heroId : candidates) {
        const std::string key = farsail::Format(heroId);
        auto entry = data.Find(key);
        auto hero = owned->Find(key);
        auto heroRow = heroes->Get(heroId);
        if (Holds(overUpStarHeros, heroId) || !entry || !hero || !heroRow) {
            continue;
        }
        // Stays true only if each row of the hero's quality is reached and bought to its limits;
        // rows of other qualities do not count.
        bool done = true;
        for (const auto& [id, row] : *rows) {
            if (!row || row->Quality != heroRow->hero_quality) {
                continue;
            }
            auto bought = entry->Buystate() ? entry->Buystate()->Find(farsail::Format(row->id)) : nullptr;
            if (row->Star > hero->Star() || !bought) {
                done = false;
                break;
            }
            // Limits that do not read as numbers cannot be shown reached.
            auto limits = TextTool::SplitToInt(farsail::NullableText(row->LimitBuy), u'_');
            if (!limits) {
                done = false;
                break;
            }
            // Limit i is compared with the value at position i of the purchase state. A LimitBuy
            // of "2_1" needs at least 2 at position 0 and at least 1 at position 1.
            for (size_t i = 0; i < limits->size(); ++i) {
                if (TextTool::StringGetOne(bought->State(), static_cast<int>(i)) < (*limits)[i]) {
                    done = false;
                    break;
                }
            }
            if (!done) {
                break;
            }
        }
        if (done) {
            overUpStarHeros.push_back(heroId);
        }
    }
}
