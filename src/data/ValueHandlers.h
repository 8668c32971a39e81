#pragma once
// Value handlers: one per value node of the data tree (976, generated from
// schema/tree/nodes.txt in tree order), each turning the JSON text of its node's
// value into the tree by one of four rules:
//   - scalar parse (int, long, float, string): the whole text is parsed strictly at
//     the node's width ('.' decimal point whatever the culture); a text node keeps
//     the text less its first and last UTF-16 unit, escapes not decoded;
//   - object replace (node classes and the one text map): a fresh object is read
//     from the text and stored, so the old one leaves the tree with everything
//     below it, and later values walk into the new one;
//   - list merge by record key and map merge by entry key (MergeListRecords,
//     MergeMapEntries below): the value is a delta applied record by record.
// A handler walks from the root it is given at the moment of use, keeps nothing,
// tells nobody, and reports a failure as an error naming the node key and path;
// what a failing scalar parse or replace leaves is the tree as it was, what a
// failing merge leaves is the records before the failing one applied.
//
// The registry that AllValueData fills on its first value (SetDataDic) is built
// from ValueHandlerRows() in table order.
// Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "data/TreeJson.h"
#include "data/TreeMeta.h"
#include "data/ValueHandlerMap.h"
#include "platform/base/Result.h"

namespace farsail {

struct ValueHandlerRow {
    std::int32_t key;
    const char* path;
    ValueHandler apply;
};

// The generated handlers, one per value node, in tree order.
std::span<const ValueHandlerRow> ValueHandlerRows();

// Empties `registry` and adds every handler under its node key, in table order.
void FillValueHandlers(ValueHandlerMap& registry);

// ---- scalar parse --------------------------------------------------------------------------------

// The whole text as a number of the node's width: blanks around, an optional sign, decimal
// digits (floats: an optional fraction and exponent), nothing else; out of range fails.
Result<std::int32_t> ParseIntValue(std::string_view json);
Result<std::int64_t> ParseLongValue(std::string_view json);
Result<float> ParseFloatValue(std::string_view json);
// The text less its first and last UTF-16 unit (the quotes of a JSON string), nothing decoded;
// the empty text stays empty, a text of one unit fails.
Result<std::string> CutTextValue(std::string_view json);

// ---- collection merges ---------------------------------------------------------------------------

// Applies `incoming` (records of `cls`, as read from the value, in order) to `list`:
// a record whose key text starts with "-" removes every stored record whose key text
// is the rest and is not stored; any other record replaces the first stored record of
// its key text in place, or is appended when there is none or its key text is empty.
// Fails at a null record (and, on a list that holds a null record, at a scan that meets
// it) and when `list` is null while a record is still to be applied; the records before
// the failing one stay applied. One index per call: linear in both sizes.
Result<void> MergeListRecords(TreeListBase* list, const TreeListBase& incoming, const TreeClassInfo& cls);

// Applies `incoming` (entries of `cls` under their member names, in order) to `map`: an
// entry whose Key is below 0 removes its member name and is not stored, any other entry
// replaces the entry under its member name in place or is added at the end. Fails at a
// null entry and when `map` is null while an entry is still to be applied.
Result<void> MergeMapEntries(TreeMapBase* map, const TreeMapBase& incoming, const TreeClassInfo& cls);

// ---- what the generated handlers call ------------------------------------------------------------

// "<path> (<key>): <what>".
Error ValueError(std::int32_t key, const char* path, std::string_view what);
Error MissingNode(std::int32_t key, const char* path);

// A number or text node: `parse` reads the value (ParseIntValue, ParseLongValue,
// ParseFloatValue or CutTextValue), `store` sets it on the parent.
template <typename Parent, typename T, typename Store>
Result<void> ApplyScalar(std::int32_t key, const char* path, Parent* parent, std::string_view json,
                         Result<T> (*parse)(std::string_view), Store store) {
    if (!parent) {
        return MissingNode(key, path);
    }
    Result<T> value = parse(json);
    if (!value) {
        return ValueError(key, path, value.error());
    }
    store(*parent, std::move(value.value()));
    return Ok();
}

template <typename Node, typename Parent, typename Store>
Result<void> ApplyReplace(std::int32_t key, const char* path, Parent* parent, std::string_view json,
                          Store store) {
    if (!parent) {
        return MissingNode(key, path);
    }
    auto record = TreeJson::ReadRecord(json, TreeMeta::Info<Node>());
    if (!record) {
        return ValueError(key, path, record.error());
    }
    store(*parent, std::static_pointer_cast<Node>(std::move(record.value())));
    return Ok();
}

template <typename Parent, typename Store>
Result<void> ApplyTextMap(std::int32_t key, const char* path, Parent* parent, std::string_view json,
                          Store store) {
    if (!parent) {
        return MissingNode(key, path);
    }
    auto map = TreeJson::ReadTextMap(json);
    if (!map) {
        return ValueError(key, path, map.error());
    }
    store(*parent, std::make_shared<TreeTextMap>(std::move(map.value())));
    return Ok();
}

// `locate` walks from the root to the node's collection (null when a node on the way, or the
// collection itself, is missing); it runs only after the value has been read.
template <typename Entry, typename Locate>
Result<void> ApplyList(std::int32_t key, const char* path, std::string_view json, Locate locate) {
    auto incoming = TreeJson::ReadList(json, TreeMeta::Info<Entry>());
    if (!incoming) {
        return ValueError(key, path, incoming.error());
    }
    auto merged = MergeListRecords(locate(), incoming.value(), TreeMeta::Info<Entry>());
    if (!merged) {
        return ValueError(key, path, merged.error());
    }
    return Ok();
}

template <typename Entry, typename Locate>
Result<void> ApplyMap(std::int32_t key, const char* path, std::string_view json, Locate locate) {
    auto incoming = TreeJson::ReadMap(json, TreeMeta::Info<Entry>());
    if (!incoming) {
        return ValueError(key, path, incoming.error());
    }
    auto merged = MergeMapEntries(locate(), incoming.value(), TreeMeta::Info<Entry>());
    if (!merged) {
        return ValueError(key, path, merged.error());
    }
    return Ok();
}

}  // namespace farsail
