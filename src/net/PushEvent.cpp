/*
 * Keeps lists of handlers by event id and turns two kinds of JSON payload into values. Adding a
 * handler also sweeps its list through CheckoutOne, while the decoders stand apart and share no
 * state with the lists.
 */
#include "net/PushEvent.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "platform/base/Json.h"
#include "platform/base/Redact.h"
#include "platform/engine/Log.h"

using farsail::engine::Log;

void PushEvent::AddOneEvent(int32_t eventId, Handler fun) {
    if (eventId == kNoEvent) {
        return;
    }
    // A null handle, or one around an empty function, is appended and swept out again at once,
    // though the list made for it stays.
    RecMessageEvent[eventId].push_back(std::move(fun));
    CheckoutOne(eventId);
}

void PushEvent::RemoveOneEvent(int32_t eventId, const Handler& fun) {
    if (eventId == kNoEvent) {
        return;
    }
    auto it = RecMessageEvent.find(eventId);
    if (it == RecMessageEvent.end()) {
        return;
    }
    std::vector<Handler>& list = it.value();
    auto found = std::find(list.begin(), list.end(), fun);
    if (found != list.end()) {
        // Takes out one entry only, so a handle added twice needs two removals.
        list.erase(found);
    }
}

void PushEvent::CheckoutOne(int32_t eventId) {
    auto it = RecMessageEvent.find(eventId);
    if (it == RecMessageEvent.end()) {
        return;
    }
    std::vector<Handler>& list = it.value();
    std::erase_if(list, [](const Handler& h) { return h == nullptr || !*h; });
}

farsail::OrderedMap<std::string, std::string> PushEnterRoom::ToData(std::string_view jsonStr) {
    farsail::OrderedMap<std::string, std::string> out;
    rapidjson::Document doc;
    bool ok = farsail::ParseJsonObject(jsonStr, doc).ok();
    if (ok) {
        for (auto m = doc.MemberBegin(); m != doc.MemberEnd(); ++m) {
            // One value that is not a string rejects the whole object: {"a":"1","b":2} gives an
            // empty map, the same result as {}.
            if (!m->value.IsString()) {
                ok = false;
                break;
            }
            // A repeated name keeps its last value. The explicit lengths preserve zero characters
            // inside names and values.
            out.insert_or_assign(std::string(m->name.GetString(), m->name.GetStringLength()),
                                 std::string(m->value.GetString(), m->value.GetStringLength()));
        }
    }
    if (!ok) {
        Log::Error(farsail::Redact(jsonStr));
        return {};
    }
    return out;
}

// Hands a decoding failure to the caller, where PushEnterRoom logs it and returns an empty map.
farsail::Result<PushTemOver> PushTemOver::ToData(std::string_view jsonStr) {
    return farsail::json::FromJson<PushTemOver>(jsonStr);
}
