#pragma once
// Small readers the badge checks share: the player's branch of the data tree and the
// decimal text of an id.
#include <cstdint>
#include <memory>
#include <string>

#include "data/AllValueData.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "platform/base/NumberFormat.h"

namespace farsail::badges {

// Our of the current data tree, or null before the tree exists.
inline std::shared_ptr<TreeData::Our> OurData() {
    const auto& root = AllValueData::Instance().rootData;
    return root ? root->Our() : nullptr;
}

inline std::string Id(int64_t id) {
    return farsail::Format(id);
}

}  // namespace farsail::badges
