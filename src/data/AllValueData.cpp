/*
 * Turns text into numbers and back for the tree's value nodes, builds the error texts for keys
 * that cannot be read or written, and works out which keys carry credentials. The ParseKeyValue
 * overloads parse by number type and pass the result to Take, which either stores it or asks
 * Rejected for an error. Rejected and MissingNode both name the key through Describe, which finds
 * its path and kind in the node table. MissingNode repeats the walk from the root to name the
 * first node that is absent.
 */
#include "data/AllValueData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "data/AllValueData_keys.h"
#include "data/generated/TreeData_Root.gen.h"
#include "data/generated/TreeNodes.gen.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Redact.h"

namespace farsail {
namespace {

// Paths of the value nodes whose values carry credentials: the player's state as a
// whole, the account with its password and session token, the SDK record and its token.
constexpr std::array<std::string_view, 6> kCredentialPaths = {
    "Our", "Our.Account", "Our.Account.Password", "Our.Account.Token", "All.SDK", "All.SDK.Token"};

// Scans the table from the start and returns null for a key it does not hold, so callers must test
// the result.
const TreeNodeRow* FindNodeRow(std::int32_t hashcode) {
    for (const TreeNodeRow& row : TreeNodeRows()) {
        if (row.key == hashcode) {
            return &row;
        }
    }
    return nullptr;
}

// Built on the first call and kept for the run. Paths are compared whole, so a child of a listed
// path is covered only when it is listed itself.
const std::vector<std::int32_t>& CredentialKeys() {
    static const std::vector<std::int32_t> keys = [] {
        std::vector<std::int32_t> out;
        for (const TreeNodeRow& row : TreeNodeRows()) {
            if (std::find(kCredentialPaths.begin(), kCredentialPaths.end(), row.path) !=
                kCredentialPaths.end()) {
                out.push_back(row.key);
            }
        }
        return out;
    }();
    return keys;
}

// Gives the key, then its path and kind when the table knows it: 1631601920 starts "key 1631601920
// (Our.Item.Itemlist, ", while a key without a row gives the number alone.
std::string Describe(std::int32_t hashcode) {
    const TreeNodeRow* row = FindNodeRow(hashcode);
    return "key " + Format(hashcode) +
           (row ? std::string(" (") + row->path + ", " + TreeKindName(row->kind) + ")" : std::string());
}

Error Rejected(std::int32_t hashcode, std::string_view text, ParseError error) {
    // The text is replaced before the message is built, so a rejected password or token does not
    // reach whoever logs the error.
    std::string quoted = AllValueData::IsCredentialKey(hashcode) ? std::string(kRedacted) : std::string(text);
    const char* why = error == ParseError::Overflow ? "' is beyond the range of the node"
                                                    : "' is not a number of the node's kind";
    return Error{"SetValue: " + Describe(hashcode) + ": '" + quoted + why};
}

// Writes `out` only after a successful parse, so a rejected text leaves the caller's value as it
// was.
template <typename T>
Result<void> Take(std::int32_t hashcode, std::string_view text, const ParseResult<T>& parsed, T& out) {
    if (!parsed) {
        return Rejected(hashcode, text, parsed.error);
    }
    out = parsed.value;
    return Ok();
}

}  // namespace

std::string KeyValueText(std::int32_t value) {
    return Format(value, {}, NumberFormat::Current());
}
std::string KeyValueText(std::int64_t value) {
    return Format(value, {}, NumberFormat::Current());
}
std::string KeyValueText(float value) {
    return Format(value, {}, NumberFormat::Current());
}

Result<void> ParseKeyValue(std::int32_t hashcode, std::string_view text, std::int32_t& out) {
    return Take(hashcode, text, ParseInt32(text, NumberFormat::Current()), out);
}
Result<void> ParseKeyValue(std::int32_t hashcode, std::string_view text, std::int64_t& out) {
    return Take(hashcode, text, ParseInt64(text, NumberFormat::Current()), out);
}
Result<void> ParseKeyValue(std::int32_t hashcode, std::string_view text, float& out) {
    ParseResult<float> parsed = ParseFloat(text, NumberFormat::Current());
    // The tree holds finite floats only: NaN and the infinities have no JSON form and
    // would make the saved local store unreadable.
    if (parsed && !std::isfinite(parsed.value)) {
        // Marks the result as failed, so Take reports it as beyond the node's range, NaN included.
        parsed.error = ParseError::Overflow;
    }
    return Take(hashcode, text, parsed, out);
}

}  // namespace farsail

using namespace farsail;

AllValueData::AllValueData() = default;

const std::vector<std::int32_t>& AllValueData::CredentialKeys() {
    // The namespace is spelled out because the plain name would find this member again and recurse
    // without end.
    return ::farsail::CredentialKeys();
}

bool AllValueData::IsCredentialKey(std::int32_t hashcode) {
    const auto& keys = CredentialKeys();
    return std::find(keys.begin(), keys.end(), hashcode) != keys.end();
}

std::string AllValueData::GetScrollStrValue(std::int32_t, std::int32_t) const {
    return std::string();
}

// Called once an accessor has met a gap. For "Our.Account.Password" it checks "Our", then
// "Account"; if the second is null the error names "Our.Account". The last segment has no dot
// after it and is not looked up.
Error AllValueData::MissingNode(std::int32_t hashcode) const {
    if (!rootData) {
        return Error{"AllValueData: " + Describe(hashcode) + ": there is no data tree yet"};
    }
    const TreeNodeRow* row = FindNodeRow(hashcode);
    std::string_view path = row ? row->path : "";
    const void* record = rootData.get();
    const TreeClassInfo* cls = &TreeMeta::Info<TreeData::Root>();
    std::size_t start = 0;
    for (std::size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.', dot + 1)) {
        const TreeMemberInfo* m = cls->Find(path.substr(start, dot - start));
        // A segment that is unknown or no plain node cannot be followed further, so the general
        // text below is used.
        if (!m || m->kind != TreeKind::Node) {
            break;
        }
        // The class moves on first because its own slotGet reads the member's slot, found at the
        // member's offset inside the parent record.
        cls = &m->target();
        record = cls->slotGet(static_cast<const char*>(record) + m->offset);
        if (!record) {
            return Error{"AllValueData: " + Describe(hashcode) + ": the node " +
                         std::string(path.substr(0, dot)) + " is missing"};
        }
        start = dot + 1;
    }
    return Error{"AllValueData: " + Describe(hashcode) + ": a node on the path is missing"};
}

AllValueData::~AllValueData() = default;
