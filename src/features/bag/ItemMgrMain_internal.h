#pragma once
// Shared pieces of the ItemMgrMain source files: choice slot reading, the inscription
// type positions, the sub-attribute test and the table handles of one call.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/TreeData.h"
#include "features/bag/ItemMgrMain.h"
#include "features/heroes/TableHelp_internal.h"

namespace farsail::bag {

using Err = farsail::Error;
using farsail::heroes::Cache;
using farsail::heroes::RowOf;

// Element 0 of a slot that is present with at least one element.
inline std::optional<int32_t> Single(const ItemMgrMain::ChoiceMap* choose, int32_t slot) {
    if (!choose) {
        return std::nullopt;
    }
    auto it = choose->find(slot);
    if (it == choose->end() || it->second.empty()) {
        return std::nullopt;
    }
    return it->second.front();
}

// The elements of a slot that is present with at least one element, else null.
inline const std::vector<int32_t>* Multi(const ItemMgrMain::ChoiceMap* choose, int32_t slot) {
    if (!choose) {
        return nullptr;
    }
    auto it = choose->find(slot);
    return it == choose->end() || it->second.empty() ? nullptr : &it->second;
}

// The key of a data-tree map entry as a 32-bit integer; a key that is not decimal text
// is logged with the node's name and the entry left out.
bool ParseTreeKey(std::string_view key, std::string_view node, int32_t& out);

// A set of 32-bit ids (the new-item marks), built once per call.
using IdSet = std::unordered_set<int32_t>;
inline IdSet ToSet(const std::vector<int32_t>& ids) {
    return IdSet(ids.begin(), ids.end());
}

// Worn-state slot: 1 worn only, 2 not worn only, anything else all.
inline bool PassWorn(std::optional<int32_t> choice, int32_t heroId) {
    if (!choice) {
        return true;
    }
    if (*choice == 1) {
        return heroId != 0;
    }
    if (*choice == 2) {
        return heroId == 0;
    }
    return true;
}

// Appraisal slot: 1 appraised (State 1), 2 not yet (0), 3 cannot be (-1); else all.
inline bool PassAppraisal(std::optional<int32_t> choice, int32_t state) {
    if (!choice) {
        return true;
    }
    switch (*choice) {
        case 1:
            return state == 1;
        case 2:
            return state == 0;
        case 3:
            return state == -1;
        default:
            return true;
    }
}

// The sub-attribute options chosen (indexes of TableHelp::addtionlist), as the flat
// (type, kind) pairs they name; an index outside the list names nothing.
class SubAttributePick {
public:
    explicit SubAttributePick(const std::vector<int32_t>* picks);
    bool Active() const { return m_active; }
    // Whether one of the piece's additions is a named pair; every addition inspected must
    // have its hero_value row. A piece without additions never passes.
    farsail::Result<bool> Pass(const TreeData::UserEquipsone& equip) const;

private:
    bool m_active = false;
    std::vector<std::pair<int32_t, int32_t>> m_named;
};

// The star, appraisal and sub-attribute slots of an equipment list, in this order. The
// star slot reads s = choice + 2: below 3 no filter, 3 stars up to 3, above 3 exactly s.
farsail::Result<bool> PassEquipRest(const Table::equip& row, const TreeData::UserEquipsone& equip,
                                    std::optional<int32_t> star, std::optional<int32_t> appraisal,
                                    const SubAttributePick& subs);

// Inscription type id -> its position among the common types in ascending id.
using TypePositions = std::unordered_map<int32_t, int32_t>;
TypePositions InsTypePositions();
// Whether the type's position is one of the chosen elements (a type not among the
// common ones has no position and never passes).
inline bool PassTypes(const TypePositions& positions, const std::vector<int32_t>& chosen, int32_t modifyId) {
    auto it = positions.find(modifyId);
    return it != positions.end() && std::find(chosen.begin(), chosen.end(), it->second) != chosen.end();
}

// The slots of an inscription list, read once per call: 1 worn, 2 quality (0 all, else
// prop_quality = choice + 2), 3 star (above 0: exactly that star), 4 types (positions).
class InsSlots {
public:
    explicit InsSlots(const ItemMgrMain::ChoiceMap* choose);
    bool Pass(const Table::inscriptions& row, int32_t heroId) const;

private:
    std::optional<int32_t> m_worn, m_quality, m_star;
    const std::vector<int32_t>* m_types = nullptr;
    TypePositions m_positions;
};

// Three-way comparisons: negative puts a first.
inline int Desc(int64_t a, int64_t b) {
    return a > b ? -1 : (a < b ? 1 : 0);
}
inline int Asc(int64_t a, int64_t b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}
// Marked entries first.
inline int MarkedFirst(bool a, bool b) {
    return a == b ? 0 : (a ? -1 : 1);
}

// The sort option of the bag lists: 1 higher quality first, 2 lower, 3 more stars,
// 4 fewer, 5 higher level, 6 lower; any other value chooses nothing.
inline int SortChoice(int32_t sortArg, int32_t qa, int32_t qb, int32_t sa, int32_t sb, int32_t la,
                      int32_t lb) {
    switch (sortArg) {
        case 1:
            return Desc(qa, qb);
        case 2:
            return Asc(qa, qb);
        case 3:
            return Desc(sa, sb);
        case 4:
            return Asc(sa, sb);
        case 5:
            return Desc(la, lb);
        case 6:
            return Asc(la, lb);
        default:
            return 0;
    }
}

// The pick of SplitTabs that leaves an entry out of every tab.
inline constexpr int32_t kLeftOut = std::numeric_limits<int32_t>::min();

// A tab split of a list: the tabs of `order` first (empty, in this order), then each entry
// under the tab `pick(key, value)` names and under -1 (all); a pick of -1 lists the entry
// under -1 alone, kLeftOut leaves it out, and an error ends the split.
template <typename TabMap, typename Map, typename Pick>
farsail::Result<TabMap> SplitTabs(std::initializer_list<int32_t> order, const Map& datas, Pick pick) {
    TabMap tabs;
    for (int32_t tab : order) {
        tabs[tab];
    }
    for (const auto& [key, value] : datas) {
        farsail::Result<int32_t> tab = pick(key, value);
        if (!tab) {
            return Err{tab.error()};
        }
        if (*tab == kLeftOut) {
            continue;
        }
        if (*tab != -1) {
            tabs[*tab].push_back(key);
        }
        tabs[-1].push_back(key);
    }
    return tabs;
}

// The entries of a map in a new order given by a three-way comparison of their
// precomputed keys; ties keep the input order.
template <typename Map, typename Entry, typename Compare>
Map Rebuild(std::vector<Entry>& entries, Compare compare) {
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& a, const Entry& b) { return compare(a, b) < 0; });
    Map out;
    out.reserve(entries.size());
    for (const Entry& e : entries) {
        out.emplace(e.key, e.record);
    }
    return out;
}

}  // namespace farsail::bag
