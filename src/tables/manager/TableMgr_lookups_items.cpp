// TableMgr: item and equipment lookups: art redirections, merge needs of
// materials, treasures, one name dictionary over the nine item tables,
// equipment awakening, back_prop by bound item, mount positions and the
// fashion shop by type. Init steps in table order; FashionShopData on first query.
#include <algorithm>

#include "tables/manager/TableMgrRecords.h"
#include "tables/manager/TableMgr_lookups.h"
#include "util/StringTool.h"

using namespace farsail::tables::lookups;

namespace {

constexpr int32_t kMergeMaterialFirst = 300000;
// Added to the first id, this gives the last one that counts, so the range is 300000 to 309999
// with both ends included.
constexpr int32_t kMergeMaterialSpan = 9999;

// Maps a row key to the cell that cellOf picks. Rows whose cell is 0 are left out, so a key that
// isn't found means there is no redirection.
template <typename Rows, typename CellOf>
TableMgr::IntMap<int32_t> Redirects(const Rows& rows, CellOf cellOf) {
    TableMgr::IntMap<int32_t> out;
    for (const auto& [key, row] : *rows) {
        if (int32_t to = cellOf(*row); to != 0) {
            out.emplace(key, to);
        }
    }
    return out;
}

template <typename Rows>
void AddNames(TableMgr::IntMap<std::string>& names, const Rows& rows) {
    for (const auto& [key, row] : *rows) {
        // An id that already has a name keeps it without a log line, and name() isn't called for
        // the row that loses.
        if (!names.contains(key)) {
            names.emplace(key, row->name());
        }
    }
}

}  // namespace

void TableMgr::InitModifyInss() {
    if (!ModifyInsId) {
        ModifyInsId =
            Redirects(Cache().inscriptionsTable(), [](const Table::inscriptions& r) { return r.ModifyId; });
    }
}

void TableMgr::InitPieceInss() {
    if (!ModifyPieceId) {
        ModifyPieceId = Redirects(Cache().pieceTable(), [](const Table::piece& r) { return r.Icon; });
    }
}

void TableMgr::InitPropInss() {
    if (!ModifyPropId) {
        ModifyPropId.emplace();
    }
}

// One check on ModifyEquipId guards both results, so EquipIdQua must always be filled in the same
// run. It lists each quality once, in the order the table first shows it, not sorted.
void TableMgr::InitModifyEquip() {
    if (ModifyEquipId) {
        return;
    }
    auto equips = Cache().equipTable();
    ModifyEquipId = Redirects(equips, [](const Table::equip& r) { return r.ModifyId; });
    EquipIdQua.emplace();
    for (const auto& [key, row] : *equips) {
        if (std::find(EquipIdQua->begin(), EquipIdQua->end(), row->quality) == EquipIdQua->end()) {
            EquipIdQua->push_back(row->quality);
        }
    }
}

// Goes from a material to the prop that is made from it: the key is the id in usepiece, and the
// value holds the prop's key and the number needed. When several props need the same material,
// only the first in table order is kept.
void TableMgr::InitMergeItemDatas() {
    if (MergeItemDatas) {
        return;
    }
    MergeItemDatas.emplace();
    for (const auto& [key, row] : *Cache().propTable()) {
        if (row->usepiece.empty()) {
            continue;
        }
        std::shared_ptr<AwardData> a = OneAwardOf(row->usepiece, true, "prop usepiece");
        if (!a) {
            continue;
        }
        // Widened to 64 bits so that subtracting from a very low id can't overflow. Id 300092
        // gives 92 and is kept, while 310000 gives 10000 and is dropped.
        const int64_t offset = int64_t{a->id} - kMergeMaterialFirst;
        if (offset >= 0 && offset <= kMergeMaterialSpan) {
            AddFirst(*MergeItemDatas, a->id, std::make_shared<MergeData>(key, a->num),
                     "MergeItemDatas (prop)");
        }
    }
}

void TableMgr::InitTreasureDatas() {
    TreasureData.emplace();
    for (const auto& [key, row] : *Cache().propTable()) {
        if (row->prop_type == 4) {
            TreasureData->emplace(row->id, row);
        }
    }
}

// The order of these calls is the order of precedence, because AddNames never replaces a name. An
// id found in both prop and piece shows the prop's name, and hero names only fill what is left.
void TableMgr::GetPropName() {
    TableCache& c = Cache();
    AddNames(PropNames, c.propTable());
    AddNames(PropNames, c.equipTable());
    AddNames(PropNames, c.inscriptionsTable());
    AddNames(PropNames, c.handbook_detailedTable());
    AddNames(PropNames, c.taskitemTable());
    AddNames(PropNames, c.resourceTable());
    AddNames(PropNames, c.rand_propTable());
    AddNames(PropNames, c.pieceTable());
    AddNames(PropNames, c.heroTable());
}

std::string TableMgr::GetPropName(int32_t id) {
    // An empty dictionary stands for one not built yet, so the first query fills it and later ones
    // only search it.
    if (PropNames.empty()) {
        GetPropName();
    }
    if (auto it = PropNames.find(id); it != PropNames.end()) {
        return it->second;
    }
    // An unknown id yields a visible "missing item" text rather than an empty string.
    return StringTool::ChangeTextStr(std::string_view(" 缺少道具"));
}

void TableMgr::InitEquipAwaken() {
    EquipAwakenNeed.clear();
    EquipAwakenAddition.clear();
    EquipAwakenLv.clear();
    for (const auto& [key, row] : *Cache().equip_awakenTable()) {
        const int32_t i = row->id;
        const std::string where = "equip_awaken " + farsail::Format(i);
        std::vector<std::string_view> lv = Split(row->awakenLv, u'|');
        // Only a cell with exactly two parts sets a level range; otherwise the row has no entry in
        // EquipAwakenLv.
        if (!row->awakenLv.empty() && lv.size() == 2) {
            const int32_t lo = IntOr(lv[0]);
            const int32_t hi = IntOr(lv[1]);
            EquipAwakenLv[i] = {lo, hi};
            // -1 is taken although it is lower than the maximum so far: upper bounds 10, 20, -1 in
            // that order leave -1. Since a later, higher bound replaces it again, the row order
            // matters.
            if (hi > EquipAwakenMax || hi == -1) {
                EquipAwakenMax = hi;
            }
        }
        // Made before the cell is checked, so each row has an entry even without needs. The same
        // holds for the additions below.
        IntMap<std::vector<std::shared_ptr<AwardData>>>& need = EquipAwakenNeed[i];
        if (!row->AwakenNeed.empty()) {
            for (std::string_view entry : Split(row->AwakenNeed, u'^')) {
                // An entry "0&300001_5|300002_3" gives key 2 with two costs, 5 of 300001 and 3 of
                // 300002. Parts after a second '&' are ignored.
                std::vector<std::string_view> parts = Split(entry, u'&');
                if (parts.size() < 2) {
                    farsail::engine::Log::Error(where + ": AwakenNeed entry \"" + std::string(entry) +
                                                "\" left out");
                    continue;
                }
                std::vector<std::shared_ptr<AwardData>> costs;
                for (std::string_view cost : Split(parts[1], u'|')) {
                    std::vector<std::string_view> f = Split(cost, u'_');
                    auto award = std::make_shared<AwardData>();
                    award->id = IntOr(f[0]);
                    // A cost without '_' keeps its id and gets the amount 0.
                    award->num = f.size() > 1 ? IntOr(f[1]) : 0;
                    costs.push_back(std::move(award));
                }
                // The number in the cell is stored shifted by 2, so 0 becomes key 2 and 1 becomes
                // key 3. The additions use the same shift; change both together, or needs and
                // additions of one step no longer share a key.
                AddFirst(need, IntOr(parts[0]) + 2, std::move(costs), where + " AwakenNeed");
            }
        }
        IntMap<std::string>& addition = EquipAwakenAddition[i];
        if (!row->addition.empty()) {
            for (std::string_view entry : Split(row->addition, u'^')) {
                std::vector<std::string_view> parts = Split(entry, u'&');
                if (parts.size() < 2) {
                    farsail::engine::Log::Error(where + ": addition entry \"" + std::string(entry) +
                                                "\" left out");
                    continue;
                }
                AddFirst(addition, IntOr(parts[0]) + 2, std::string(parts[1]), where + " addition");
            }
        }
    }
}

void TableMgr::InitEquipAdditions() {
    EquipMaxAdditions.emplace();
}

int32_t TableMgr::GetMaxEquipValue(std::string_view desc, int32_t quality, int32_t star) const {
    if (!EquipMaxAdditions) {
        return -1;
    }
    // The key is the description followed directly by quality and star, so "atk", 5 and 1 look up
    // "atk51". Whatever fills the map must join them in the same way. -1 means that nothing was
    // found.
    auto it = EquipMaxAdditions->find(std::string(desc) + farsail::Format(quality) + farsail::Format(star));
    return it == EquipMaxAdditions->end() ? -1 : it->second;
}

// The key is BindProp written as text, so look it up with the formatted id. When several rows bind
// the same prop, the first one stays.
void TableMgr::InitBackProp() {
    TextKeyMap<std::shared_ptr<Table::back_prop>> map;
    for (const auto& [key, row] : *Cache().back_propTable()) {
        map.emplace(farsail::Format(row->BindProp), row);
    }
    BackProp = std::move(map);
}

void TableMgr::InitMounts() {
    MountInfo.clear();
    for (const auto& [key, row] : *Cache().MountsTable()) {
        // Made before the cell is checked, so a mount without positions is found with an empty
        // map.
        TextMap& positions = MountInfo[row->id];
        if (row->PosInfo.empty()) {
            continue;
        }
        for (std::string_view part : Split(row->PosInfo, u'|')) {
            if (!part.empty()) {
                // The text before '_' becomes the key, but the value keeps the whole part:
                // "1_0_2|2_3_4" gives "1" -> "1_0_2" and "2" -> "2_3_4".
                AddFirst(positions, std::string(Before(part, '_')), std::string(part),
                         "Mounts " + farsail::Format(row->id) + " PosInfo");
            }
        }
    }
}

// Groups the rows by type and then by id. An id only has to be unique within its type, and a
// repeat there keeps the first row.
const TableMgr::IntMap<TableMgr::RowMap<Table::Fashion_shop>>& TableMgr::GetFashionShopData() {
    if (!FashionShopData) {
        FashionShopData.emplace();
        for (const auto& [key, row] : *Cache().Fashion_shopTable()) {
            AddFirst((*FashionShopData)[row->type], row->id, row, "Fashion_shop");
        }
    }
    return *FashionShopData;
}
