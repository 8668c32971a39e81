#pragma once
// ProtoCenter: the request builders, one per route, and the dispatch of a protocol
// key to the builder of its route. The builders themselves are generated from the
// request schema, which this build does not hold yet: until then the dispatch keeps
// every request it was handed in `requests` (route, callback and keys unchanged);
// nothing is sent and no callback runs. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/generated/TreeNodes.gen.h"

// One request handed to the builder of a route.
struct ProtocolRequest {
    std::int32_t key;
    std::string route;  // module and action joined by '/'
    std::function<void()> callback;
    std::vector<std::int32_t> keys;
};

class ProtoCenter {
public:
    // Starts the request of the row's route with `callback` and `keys` unchanged.
    static void CallByKey(const farsail::ProtocolKeyRow& row, std::function<void()> callback,
                          std::vector<std::int32_t> keys);
    // The requests handed over so far, oldest first.
    static std::vector<ProtocolRequest> requests;
};
