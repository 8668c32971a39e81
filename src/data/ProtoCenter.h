#pragma once
// ProtoCenter: the request builders, one static per route (ProtoCenter::Hero_LvUp(callback,
// keys) and so on, generated from the route data), each a thin call of Build(), the one
// table-driven builder: it reads each member of the route's record from its source, writes
// the record in the request form of TreeJson and hands route, text and a continuation to
// the request queue. AllValueData::CallServerByKey dispatches a protocol key to the static
// of its route. A route whose record the route data does not hold yet logs an error naming
// it and sends nothing. Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/generated/TreeNodes.gen.h"

class ProtoCenter {
public:
#include "data/generated/ProtoCenter_routes.gen.h"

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
    // The builder of a route whose record the route data does not hold: logs one error
    // naming the route; nothing is sent and no callback runs.
    static void NoRecord(std::string_view route);
};
