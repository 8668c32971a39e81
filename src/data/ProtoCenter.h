#pragma once
// ProtoCenter: the request builders and the dispatch of a protocol key to the builder
// of its route. Build() is the one builder of every route that has its request record
// in the route table (RequestRouteRows): it reads each member from its source, writes
// the record in the request form of TreeJson and hands route, text and a continuation
// to the request queue. The dispatch by protocol key keeps every request it was handed
// in `requests` (route, callback and keys unchanged) until the route table holds every
// route; nothing is sent that way and no callback runs. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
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
    // Builds the request of `row` from the data tree (and `keys[0]` for a member that takes
    // it) and queues it under the row's route; the continuation runs `callback`, when there
    // is one, after a successful reply. A route whose record takes the key list, called
    // without one or with an empty one, logs an error naming the route and sends nothing.
    static void Build(const farsail::RequestRouteRow& row, std::function<void()> callback,
                      const std::vector<std::int32_t>* keys = nullptr);
    // The JSON text of the row's request record as the tree holds it now; nullopt when the
    // record needs a key and `keys` holds none.
    static std::optional<std::string> RequestText(const farsail::RequestRouteRow& row,
                                                  const std::vector<std::int32_t>* keys);
    // The route table row of that route; null when the table does not hold it.
    static const farsail::RequestRouteRow* FindRoute(std::string_view route);
    // The requests handed over so far, oldest first.
    static std::vector<ProtocolRequest> requests;
};
