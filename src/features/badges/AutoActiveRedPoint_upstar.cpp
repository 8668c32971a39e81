// AutoActiveRedPoint: the up-star activity. Its kind node U (AloneBtnTree/"0"/
// "ActiveUpStar") has one child per hero of HotCenter's trrigerUpStarHeros, 1 while a
// free pack of one of the hero's star rows can still be bought; U itself is set to 0 or
// 1 by the full check, overriding the sum of its children. A hero without a hero row or
// without thresholds, or not owned any more, is skipped; a pack without a recharge row
// does not count.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/AllValueData.h"
#include "data/DataCenterTool.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/activity/AutoActive.h"
#include "features/activity/AutoActiveShow.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "features/badges/HotCenter.h"
#include "platform/base/NumberFormat.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"

namespace {

// The recharge row of a pack given as a price ('*' followed by the price).
constexpr int32_t kPricedPackRecharge = 24;

template <typename T>
bool Holds(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::shared_ptr<TreeData::HaveHeroDicone> Owned(int32_t heroId) {
    // A missing link on the way to the hero dictionary gives null, like a hero that is not owned.
    // The dictionary is keyed by the hero id as decimal text.
    const auto& root = AllValueData::Instance().rootData;
    if (!root || !root->Our() || !root->Our()->Hero() || !root->Our()->Hero()->HaveHeroDic()) {
        return nullptr;
    }
    return root->Our()->Hero()->HaveHeroDic()->Find(farsail::Format(heroId));
}

std::shared_ptr<Table::hero> HeroRow(int32_t heroId) {
    auto heroes = TableCache::Instance().heroTable();
    return heroes ? heroes->Get(heroId) : nullptr;
}

// The bought-count text of the hero's row; empty without an entry.
std::string Bought(const TreeData::ActiveUpStar* data, int32_t heroId, int32_t rowId) {
    if (!data || !data->Data()) {
        return {};
    }
    // Two lookups, first by hero id and then by star row id, both as decimal text. The counts in
    // the result are read by pack position in PackOpen.
    auto entry = data->Data()->Find(farsail::Format(heroId));
    auto state = entry && entry->Buystate() ? entry->Buystate()->Find(farsail::Format(rowId)) : nullptr;
    return state ? state->State() : std::string();
}

// A pack is free when its price is 0 and its recharge row is a free gift (type 10).
bool FreePack(const std::string& pack) {
    // Only the text before the first '#' matters, or the whole text when there is none. "*0#x"
    // gives "*0", a price of 0 with the fixed recharge row; "120#x" names recharge row 120, and
    // the price comes from that row. Text that does not parse makes the pack not free.
    const std::string field = pack.substr(0, pack.find('#'));
    auto recharges = TableCache::Instance().rechargeTable();
    const auto star = field.find('*');
    int32_t rechargeId = 0;
    float price = 0;
    std::shared_ptr<Table::recharge> row;
    if (star != std::string::npos) {
        auto parsed = farsail::ParseFloat(std::string_view(field).substr(star + 1));
        if (!parsed) {
            return false;
        }
        rechargeId = kPricedPackRecharge;
        price = *parsed;
        row = recharges ? recharges->Get(rechargeId) : nullptr;
    } else {
        auto parsed = farsail::ParseInt32(field);
        if (!parsed) {
            return false;
        }
        rechargeId = *parsed;
        row = recharges ? recharges->Get(rechargeId) : nullptr;
        if (row) {
            price = DataCenterTool::GetRecharge_price(row->recharge_price, -1);
        }
    }
    // When the row is missing, price can still be its initial 0, so the row test has to come
    // first.
    return row && price == 0 && row->recharge_type == 10;
}

// The pack test of one position of the hero's quality lists: true (and the hero's node
// set to 1) at the first free pack still below its limit.
bool PackOpen(const std::shared_ptr<HotTree>& heroNode, int32_t heroId, const TreeData::HaveHeroDicone& owned,
              const Table::hero& heroRow, const std::vector<int32_t>& thresholds,
              const std::vector<int32_t>& rowIds, size_t position, const TreeData::ActiveUpStar* data) {
    auto rows = TableCache::Instance().active_up_starTable();
    auto row = rows && position < rowIds.size() ? rows->Get(rowIds[position]) : nullptr;
    // One position indexes both the thresholds and the row ids, so a position past the end of
    // either is refused. The hero's star must reach the threshold here and the row's own Star
    // below.
    if (!row || position >= thresholds.size() || owned.Star() < thresholds[position]) {
        return false;
    }
    // GiftAward nests three separators: '/' between hero kinds, '^' between packs, '#' inside a
    // pack. In "a^b/c", a hero whose Special is 1 gets c and the others get a and b. A special
    // hero has no packs when there is no second list.
    const std::vector<std::string> lists =
        TextTool::SplitToString(farsail::NullableText(row->GiftAward), u'/');
    const size_t list = heroRow.Special == 1 ? 1 : 0;
    if (list >= lists.size() || owned.Star() < row->Star) {
        return false;
    }
    const std::vector<int32_t> limits =
        TextTool::SplitToInt(farsail::NullableText(row->LimitBuy), u'_').value_or(std::vector<int32_t>{});
    const std::string bought = Bought(data, heroId, row->id);
    const std::vector<std::string> packs = TextTool::SplitToString(farsail::NullableText(lists[list]), u'^');
    for (size_t j = 0; j < packs.size(); ++j) {
        // A pack without a limit entry gets 0, and a bought count of 0 is not below that, so it is
        // not offered.
        const int32_t limit = j < limits.size() ? limits[j] : 0;
        // With limits "1_2" and one purchase of each pack, the first is used up and the second is
        // open if it is free. The count is compared first, which spares the recharge lookup for
        // packs that are sold out.
        if (TextTool::StringGetOne(bought, static_cast<int>(j)) < limit && FreePack(packs[j])) {
            // This function writes only 1, so the caller has to set the hero's node to 0
            // beforehand.
            AutoActiveRedPoint::Set(heroNode, 1);
            return true;
        }
    }
    return false;
}

}  // namespace

void AutoActiveRedPoint::InitUpStarConfig() {
    auto table = TableCache::Instance().active_up_starTable();
    if (!table) {
        return;
    }
    // Groups star thresholds and row ids by quality, in table order. Both callers run this on each
    // check, and the Holds tests keep repeated runs from adding the same values again.
    for (const auto& [id, row] : *table) {
        if (!row) {
            continue;
        }
        std::vector<int32_t>& stars = UpStarQualitys[row->Quality];
        if (!Holds(stars, row->Star)) {
            stars.push_back(row->Star);
        }
        std::vector<int32_t>& ids = UpStarConfigIds[row->Quality];
        if (!Holds(ids, row->id)) {
            ids.push_back(row->id);
        }
    }
}

void AutoActiveRedPoint::Run(const ActiveUpStarModel& model) {
    if (!AutoActiveShow::Instance().IsShow(model.Activity->Key())) {
        return;
    }
    // Has to run before the lookups in UpStarQualitys below; with that map empty, every hero would
    // be skipped.
    InitUpStarConfig();
    std::vector<int32_t>& heroes = HotCenter::Instance().trrigerUpStarHeros;
    const TreeData::ActiveUpStar* data = model.ActivityData.get();
    // Tops up HotCenter's own list, held by reference, when it has fewer heroes than the server
    // data has entries.
    if (data && data->Data() && heroes.size() < data->Data()->size()) {
        for (const auto& [key, entry] : *data->Data()) {
            auto heroId = farsail::ParseInt32(key);
            if (!heroId || Holds(heroes, *heroId)) {
                continue;
            }
            auto owned = Owned(*heroId);
            auto heroRow = HeroRow(*heroId);
            auto stars = heroRow ? UpStarQualitys.find(heroRow->hero_quality) : UpStarQualitys.end();
            if (!owned || stars == UpStarQualitys.end()) {
                continue;
            }
            const int32_t star = owned->Star();
            // Reaching one threshold is enough: with thresholds 6 and 8, a hero at star 7 is added
            // and one at 5 is not.
            if (std::any_of(stars->second.begin(), stars->second.end(),
                            [star](int32_t t) { return star >= t; })) {
                heroes.push_back(*heroId);
            }
        }
        std::sort(heroes.begin(), heroes.end());
    }
    if (heroes.empty()) {
        return;
    }
    auto kind = AloneNode("ActiveUpStar");
    if (!kind) {
        return;
    }
    bool any = false;
    // The loop walks a copy, so a change to HotCenter's list while nodes are being set cannot
    // invalidate the iteration.
    const std::vector<int32_t> list = heroes;
    for (int32_t heroId : list) {
        auto heroRow = HeroRow(heroId);
        auto owned = Owned(heroId);
        auto stars = heroRow ? UpStarQualitys.find(heroRow->hero_quality) : UpStarQualitys.end();
        if (!owned || stars == UpStarQualitys.end()) {
            continue;
        }
        const std::string id = farsail::Format(heroId);
        kind->AddTree(id);
        auto heroNode = kind->Child(id);
        // Cleared before the positions are tried, since PackOpen only raises the node to 1. A
        // later position without a free pack therefore does not undo an earlier hit.
        Set(heroNode, 0);
        // InitUpStarConfig fills both maps for a quality together, so one found in UpStarQualitys
        // has its row ids here too.
        const std::vector<int32_t>& rowIds = UpStarConfigIds[heroRow->hero_quality];
        for (size_t i = 0; i < rowIds.size(); ++i) {
            if (PackOpen(heroNode, heroId, *owned, *heroRow, stars->second, rowIds, i, data)) {
                any = true;
            }
        }
    }
    Set(kind, any ? 1 : 0);
}

void AutoActiveRedPoint::CheckActiveUpStarByHeroId(int32_t heroId) {
    // Only heroes already on the list are rechecked; unlike Run, this method does not add any.
    if (!Holds(HotCenter::Instance().trrigerUpStarHeros, heroId)) {
        return;
    }
    InitUpStarConfig();
    auto heroRow = HeroRow(heroId);
    auto stars = heroRow ? UpStarQualitys.find(heroRow->hero_quality) : UpStarQualitys.end();
    if (stars == UpStarQualitys.end()) {
        return;
    }
    auto kind = AloneNode("ActiveUpStar");
    if (!kind) {
        return;
    }
    const std::string id = farsail::Format(heroId);
    kind->AddTree(id);
    auto heroNode = kind->Child(id);
    // Zeroed before the model and ownership tests, so a hero that is no longer owned, or whose
    // activity has no model, ends at 0 and not at its previous value.
    Set(heroNode, 0);
    auto model = AutoActive::Instance().ActiveUpStar("");
    auto owned = Owned(heroId);
    if (!model || !owned) {
        return;
    }
    const std::vector<int32_t>& rowIds = UpStarConfigIds[heroRow->hero_quality];
    for (size_t i = 0; i < rowIds.size(); ++i) {
        // The result is not used: only the hero's node is set here, and the explicit 0 or 1 on the
        // kind node is left to Run.
        PackOpen(heroNode, heroId, *owned, *heroRow, stars->second, rowIds, i, model->ActivityData.get());
    }
}
