#pragma once
// GameServerNetwork: the single-flight request queue of the game server.
//
// So far only the waiting side is here: a call is queued by the queue's rules (the
// routes of NeedContinuesCall in a list that is served first and never drops; any
// other route in a map by route, a call whose route already waits is dropped and
// its callback never runs). Sending, the reply continuation and re-login come with
// the transport; until then queued requests wait. Static members only; main
// thread only.
#include <functional>
#include <string>
#include <vector>

#include "util/OrderedMap.h"

// One request: its route, its JSON body and the callback taking the reply text.
class CallServerData {
public:
    CallServerData() = default;
    CallServerData(std::string _messageName, std::string _data,
                   std::function<void(const std::string&)> _callback)
        : messageName(std::move(_messageName)), data(std::move(_data)), callback(std::move(_callback)) {}

    std::string messageName;
    std::string data;
    std::function<void(const std::string& reply)> callback;  // may be empty
};

class GameServerNetwork {
public:
    // Routes that are always queued, in order.
    static std::vector<std::string> NeedContinuesCall;
    // True while a request is in flight or the queue is stopped.
    static bool isCalling;
    // The pending map (route -> request) and the pending list, oldest first.
    static farsail::OrderedMap<std::string, CallServerData> dicCallServerDatas;
    static std::vector<CallServerData> lstCallServerDatas;

    // Queues the request of `messageName` with the JSON body `data`.
    static void CallServer(const std::string& messageName, const std::string& data,
                           std::function<void(const std::string& reply)> callback);
    // Idle, both the map and the list emptied.
    static void Init();
};
