/*
 * Finds a protocol key's row by binary search over row pointers, which the first call sorts and
 * later calls reuse.
 */
#include "data/ProtocolKeys.h"

#include <algorithm>
#include <vector>

namespace farsail {

const ProtocolKeyRow* FindProtocolKey(std::int32_t key) {
    static const std::vector<const ProtocolKeyRow*> kSorted = [] {
        std::vector<const ProtocolKeyRow*> rows;
        for (const auto& row : ProtocolKeyRows()) {
            rows.push_back(&row);
        }
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->key < b->key; });
        return rows;
    }();
    auto it = std::lower_bound(kSorted.begin(), kSorted.end(), key,
                               [](auto* row, std::int32_t k) { return row->key < k; });
    // The search stops at the first key not below the wanted one: with keys 10 and 20, asking for
    // 15 lands on 20, and the equality test makes that null.
    return it != kSorted.end() && (*it)->key == key ? *it : nullptr;
}

}  // namespace farsail
