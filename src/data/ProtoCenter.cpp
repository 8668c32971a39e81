/*
 * Turns a row of the route table into a JSON object and hands it to the server queue. Build asks
 * RequestText for the text; RequestText walks the row's members and lets WriteMember append each
 * value, taken from the live tree in AllValueData or from the caller's key list. RequestText
 * rejects an absent or empty key list before WriteMember indexes it, so the two have to change
 * together. No text is cached here: each call reads the tree as it stands.
 */
#include "data/ProtoCenter.h"

#include <memory>
#include <utility>

#include "data/AllValueData.h"
#include "data/TreeJson.h"
#include "net/GameServerNetwork.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"

using farsail::JsonForm;
using farsail::RequestMemberRow;
using farsail::RequestRouteRow;
using farsail::TreeJson;
using farsail::TreeKind;

namespace {

// A key without a value becomes the empty text, which the number cases turn into 0 and the text
// case writes as an empty string.
std::string TextOf(std::int32_t key) {
    auto text = AllValueData::Instance().GetStrValue(key);
    return text ? std::move(text.value()) : std::string();
}

// One member's value: integers are parsed from their node's text (a text that does not
// parse, such as the empty text of a key that names no node, gives 0); composite nodes
// are written whole as they stand now.
void WriteMember(const RequestMemberRow& m, const std::vector<std::int32_t>* keys, std::string& out) {
    if (m.fromKeys) {
        // Only the first key is used; RequestText has already checked that the list exists and is
        // not empty.
        out.append(farsail::Format((*keys)[0]));
        return;
    }
    switch (m.kind) {
        case TreeKind::Int: {
            auto v = farsail::ParseInt32(TextOf(m.nodeKey));
            out.append(farsail::Format(v ? v.value : std::int32_t{0}));
            return;
        }
        case TreeKind::Long: {
            auto v = farsail::ParseInt64(TextOf(m.nodeKey));
            out.append(farsail::Format(v ? v.value : std::int64_t{0}));
            return;
        }
        case TreeKind::Text:
            TreeJson::WriteString(TextOf(m.nodeKey), out, JsonForm::Request);
            return;
        // Node, List and Map leave the switch here and share the object lookup below.
        default:
            break;
    }
    auto object = AllValueData::Instance().GetObjectValue(m.nodeKey);
    // The pointer is borrowed, so object must stay in scope until the value is written.
    const void* raw = object ? object.value().get() : nullptr;
    // The member's name and colon are already in the text, so something must follow them to keep
    // the JSON valid.
    if (!raw || !m.target) {
        out.append("null");
        return;
    }
    // Lists and maps of the tree derive from their base alone, so the object is its base.
    switch (m.kind) {
        case TreeKind::Node:
            TreeJson::WriteRecord(raw, m.target(), out, JsonForm::Request);
            return;
        case TreeKind::List:
            TreeJson::WriteList(*static_cast<const farsail::TreeListBase*>(raw), m.target(), out,
                                JsonForm::Request);
            return;
        case TreeKind::Map:
            TreeJson::WriteMap(*static_cast<const farsail::TreeMapBase*>(raw), m.target(), out,
                               JsonForm::Request);
            return;
        default:
            out.append("null");
    }
}

}  // namespace

std::optional<std::string> ProtoCenter::RequestText(const RequestRouteRow& row,
                                                    const std::vector<std::int32_t>* keys) {
    std::string out = "{";
    for (const RequestMemberRow& m : row.members) {
        // Returning here discards the partly built text, so a caller gets a whole record or none.
        if (m.fromKeys && (!keys || keys->empty())) {
            return std::nullopt;
        }
        // The text starts as a lone brace of size 1, so only later members get a comma: a=1 and
        // b=2 give {"a":1,"b":2}.
        if (out.size() > 1) {
            out.push_back(',');
        }
        out.push_back('"');
        // The name goes in unescaped, so names in the route data must contain nothing that JSON
        // would escape.
        out.append(m.name);
        out.append("\":");
        WriteMember(m, keys, out);
    }
    out.push_back('}');
    return out;
}

void ProtoCenter::Build(const RequestRouteRow& row, std::function<void()> callback,
                        const std::vector<std::int32_t>* keys) {
    std::optional<std::string> text = RequestText(row, keys);
    if (!text) {
        farsail::engine::Log::Error(std::string("Request ") + row.route +
                                    " needs a key list and was given none");
        return;
    }
    GameServerNetwork::CallServer(row.route, *text, [callback = std::move(callback)](const std::string&) {
        // Calling an empty std::function throws, so a request made without a callback is tested
        // for here.
        if (callback) {
            callback();
        }
    });
}

// A linear scan on the exact text: the first matching row wins, and the caller does not own the
// row returned.
const RequestRouteRow* ProtoCenter::FindRoute(std::string_view route) {
    for (const RequestRouteRow& row : farsail::RequestRouteRows()) {
        if (route == row.route) {
            return &row;
        }
    }
    return nullptr;
}

void ProtoCenter::NoRecord(std::string_view route) {
    farsail::engine::Log::Error("Request " + std::string(route) +
                                " has no request record in the route data; nothing sent");
}
