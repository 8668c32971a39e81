#pragma once
// The shape of the value handler registry (AllValueData::SetDataDic): node key to
// handler, in the order of registration. The handlers are in data/ValueHandlers.h.
#include <cstdint>
#include <string_view>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"

namespace TreeData {
class Root;
}

namespace farsail {

// Applies the JSON text of one node's value to the tree under `root`, by the node's rule.
using ValueHandler = Result<void> (*)(TreeData::Root* root, std::string_view jsonstr);

using ValueHandlerMap = OrderedMap<std::int32_t, ValueHandler>;

}  // namespace farsail
