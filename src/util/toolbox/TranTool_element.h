#pragma once
// The path look-up the toolbox's sources share: the element at `path` below `item` (item
// itself for the empty path), or null when either is missing.
#include <string_view>

#include "platform/engine/Object.h"
#include "util/toolbox/TranTool.h"

namespace farsail::trantool {

inline farsail::engine::Transform* ElementAt(farsail::engine::Transform* item, std::string_view path) {
    if (TranTool::IsMissing(item)) {
        return nullptr;
    }
    if (path.empty()) {
        return item;
    }
    farsail::engine::Transform* found = item->Find(path);
    return TranTool::IsMissing(found) ? nullptr : found;
}

}  // namespace farsail::trantool
