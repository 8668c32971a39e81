#pragma once
// Protocol keys: the keys of the request routes, sharing the key space of the node keys
// (no protocol key is a node key). A call by protocol key goes to the request builder of
// its route (ProtoCenter); any other key starts nothing.
#include <cstdint>

#include "data/generated/TreeNodes.gen.h"

namespace farsail {

// The row of a protocol key; null for any other key, node keys included.
const ProtocolKeyRow* FindProtocolKey(std::int32_t key);

}  // namespace farsail
