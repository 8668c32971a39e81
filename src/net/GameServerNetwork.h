#pragma once
// GameServerNetwork: the single-flight request queue in front of the main sender.
//
// Theory of operation
// - Every request builder and the scripts hand a route, a JSON body and a callback
//   to CallServer. At most one queued request is in flight; the others wait in two
//   collections: the pending list for the routes of NeedContinuesCall (all kept,
//   oldest first, always served first) and the pending map for every other route
//   (one entry per route: a second call of a waiting route is dropped and its
//   callback never runs; a route in flight does not block a new call).
// - The pending map keeps its entries in numbered slots. A removed entry frees its
//   slot; a new entry takes the most recently freed slot that is still free, else
//   the slot after the highest ever used; the next entry sent is the one in the
//   lowest occupied slot. Init forgets all slots.
// - After the main sender has applied a reply to the data tree it runs the reply
//   continuation, which reads TreeData.SerBack.State: 1 or 7 run the caller's
//   callback; 8 leads to the re-login notice and 9 to the forced-update dialog, and
//   the queue then stays stopped until Init; any other state (also an empty reply)
//   releases IsLock and IsUIChanging without the callback. Then the next request goes.
// - A failure of the main sender (no network, time-out, an unusable reply) ends the
//   request without the continuation: the queue stays stopped until the re-login
//   runs Init.
// Main thread only; nothing is locked.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct CallServerData {
    using Callback = std::function<void(const std::string& text)>;

    CallServerData() = default;
    CallServerData(std::string messageName, std::string data, Callback callback)
        : messageName(std::move(messageName)), data(std::move(data)), callback(std::move(callback)) {}

    std::string messageName;  // the route
    std::string data;         // the JSON body as the builder made it
    Callback callback;        // may be empty
};

// The pending map: route to request, in slot order (see above).
class PendingCallMap {
public:
    bool ContainsKey(const std::string& route) const { return m_slotOf.count(route) != 0; }
    size_t size() const { return m_slotOf.size(); }
    bool empty() const { return m_slotOf.empty(); }
    // The waiting request of a route. Precondition: ContainsKey(route).
    const CallServerData& at(const std::string& route) const { return *m_slots[m_slotOf.at(route)]; }
    // Adds the request unless its route is in the map already; false when it was.
    bool TryAdd(CallServerData call);
    // The entry in the lowest occupied slot. Precondition: !empty().
    const CallServerData& First() const;
    bool Remove(const std::string& route);
    // Removes the first entry and hands it over. Precondition: !empty().
    CallServerData TakeFirst();
    // Empties the map and forgets every slot.
    void Clear();
    // The routes in slot order.
    std::vector<std::string> Routes() const;

private:
    void FreeSlot(std::unordered_map<std::string, size_t>::iterator it);

    std::vector<std::optional<CallServerData>> m_slots;
    std::vector<size_t> m_freed;  // most recently freed last
    std::unordered_map<std::string, size_t> m_slotOf;
    size_t m_lowest = 0;  // no occupied slot below it
};

class GameServerNetwork {
public:
    static inline std::vector<std::string> NeedContinuesCall = {"Common/GetUsers", "Common/GetUnions"};
    // A queued request is in flight, or the queue is stopped.
    static inline bool isCalling = false;
    // The request most recently sent; never cleared.
    static inline CallServerData OnCallData;
    static inline PendingCallMap dicCallServerDatas;
    static inline std::vector<CallServerData> lstCallServerDatas;

    static void CallServer(const std::string& messageName, const std::string& data,
                           CallServerData::Callback callback);
    // Back to idle with empty collections; OnCallData stays.
    static void Init();

    // Sends the next waiting request, or marks the queue idle when none waits.
    static void UseCallData();
    // The next waiting request, taken out of its collection; nothing when none waits.
    static std::optional<CallServerData> TakeNext();
    // The reply continuation of a sent request, given the reply text: true when the
    // queue goes on with the next request, false when it stays stopped (states 8, 9).
    static bool OnReply(const CallServerData& calldata, const std::string& text);

private:
    static void Send(const CallServerData& calldata);
    // The forced-update dialog; while it cannot open, tried again every frame.
    static void ShowForcedUpdate();
};
