#pragma once
// Protocol keys: the keys of the request routes, sharing the key space of the node keys
// (no protocol key is a node key). A call by protocol key goes to the request builder of
// its route; any other key starts nothing.
//
// The request builders are not part of this build yet: until they are, a call by
// protocol key is kept in RecordedProtocolRequests() with its route, callback and keys,
// nothing is sent and the callback does not run.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/generated/TreeNodes.gen.h"

namespace farsail {

struct ProtocolRequest {
    std::int32_t key;
    std::string route;  // module and action joined by '/'
    std::function<void()> callback;
    std::vector<std::int32_t> keys;
};

// The row of a protocol key; null for any other key, node keys included.
const ProtocolKeyRow* FindProtocolKey(std::int32_t key);

// Starts the request of the row's route with `callback` and `keys` unchanged.
void CallRequestBuilder(const ProtocolKeyRow& row, std::function<void()> callback,
                        std::vector<std::int32_t> keys);

// The calls made so far, oldest first. Main thread only.
std::vector<ProtocolRequest>& RecordedProtocolRequests();

}  // namespace farsail
