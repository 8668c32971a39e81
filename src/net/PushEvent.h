#pragma once
// PushEvent: handlers of push events by event id, for the scripts, which register
// handlers, decode the payloads (net/PushRecords.gen.h) and call what they find here.
// Nothing in the native code raises a push event. Handlers are shared handles compared
// by identity: the same handle may stand in a list more than once, removing takes out
// its first entry, and a list that becomes empty stays. The re-login reset drops the
// singleton, so every login starts empty. Main thread only (Single2).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "net/PushRecords.gen.h"
#include "platform/base/OrderedMap.h"

class PushEvent : public Single2<PushEvent> {
public:
    using Handler =
        std::shared_ptr<const std::function<void(const std::string&, const std::vector<std::string>&)>>;
    static Handler MakeHandler(std::function<void(const std::string&, const std::vector<std::string>&)> fn) {
        return std::make_shared<
            const std::function<void(const std::string&, const std::vector<std::string>&)>>(std::move(fn));
    }

    // The id that names no event: ignored by Add and Remove.
    static constexpr int32_t kNoEvent = -1;

    farsail::OrderedMap<int32_t, std::vector<Handler>> RecMessageEvent;

    // Appends `fun` to the list of `eventId` (made when missing), then drops null entries.
    void AddOneEvent(int32_t eventId, Handler fun);
    // Removes the first entry that is the same handle as `fun`.
    void RemoveOneEvent(int32_t eventId, const Handler& fun);
    // Removes the null entries of the list of `eventId`, keeping the order of the rest.
    void CheckoutOne(int32_t eventId);
};
