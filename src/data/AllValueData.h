#pragma once
// AllValueData: the one owner of the player data tree's root for the whole run.
//
// Theory of operation. `rootData` stays empty until the local store loads (or the
// scripts set it); from then on everyone reads the tree from it at the moment of
// use, since a server value may replace any node object. Every value node of the
// tree has a fixed node key (schema/tree/nodes.txt); the accessors reach a node by
// its key, walking from the root at every call and keeping nothing:
//   - GetStrValue / SetValue know exactly the scalar keys (int, long, float, text),
//     GetObjectValue exactly the composite ones (node, list, map, text map); any
//     other key (0, a protocol key, a key of the other group) gives "", no effect
//     or null, and is no error;
//   - numbers are written and read in the NumberFormat::Current() culture (the
//     invariant one unless the device culture was set): integers as plain decimal
//     digits, floats in the general 7-digit form ("1.234568E+07", "1E-05");
//     SetValue reads integers with blanks and a sign around the digits, floats
//     also with group separators and an exponent, and text unchanged;
//   - a missing node on the path (no root yet, or a node set to null) is an error
//     naming the key and the node; a text the node's kind rejects is an error and
//     leaves the node as it was. Nothing here logs.
// The dispatch is generated from the schema (AllValueData_<accessor>.gen.cpp, one
// switch over the constant keys per accessor).
//
// Sections of this class, one file each:
//   AllValueData.cpp            construction, credential keys, accessor helpers
//   AllValueData_*.gen.cpp      the generated key dispatch
//   AllValueData_handlers.cpp   the value handler registry and the calls by protocol key
// (the server value intake joins in AllValueData_<concern>.cpp)
//
// Credentials: the values under the keys of Our, Our.Account (Password, Token) and
// All.SDK (Token) never reach a log; the constructor registers those keys with the
// redaction of every log line, and error texts here never quote their values.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Single2.h"
#include "data/ValueHandlerMap.h"
#include "util/Result.h"

namespace TreeData {
class Root;
}

class AllValueData : public Single2<AllValueData> {
public:
    AllValueData();

    // The current tree; empty until the local store (or the scripts) set it.
    std::shared_ptr<TreeData::Root> rootData;

    // ---- node key accessors --------------------------------------------------------------------

    // The scalar node of the key as text; "" for a key that names no scalar node.
    farsail::Result<std::string> GetStrValue(std::int32_t hashcode) const;
    // Reads `value` by the kind of the key's scalar node and stores it (the setter
    // stores only a changed value); no effect for a key that names no scalar node.
    farsail::Result<void> SetValue(std::int32_t hashcode, std::string_view value);
    // The live composite node of the key (node, list or map object, not a copy), whose
    // type the caller knows from the key; null for a key that names no composite node.
    farsail::Result<std::shared_ptr<void>> GetObjectValue(std::int32_t hashcode) const;
    // Always "".
    std::string GetScrollStrValue(std::int32_t hashcode, std::int32_t key) const;

    // Whether the key's value carries credentials (see above).
    static bool IsCredentialKey(std::int32_t hashcode);

    // ---- value handlers and protocol keys (AllValueData_handlers.cpp) --------------------------

    // The value handler of every value node under its node key, in table order; empty
    // until the first value arrives, then filled once for the life of this instance.
    farsail::ValueHandlerMap SetDataDic;

    // Empties the registry and registers the 976 handlers in table order.
    void SetInit();
    // Runs the handler of `hashcode` with `jsonstr` (filling the registry first when it is
    // empty) and passes its failure on; a key without a handler does nothing.
    [[nodiscard]] farsail::Result<void> SetOneData(std::int32_t hashcode, std::string_view jsonstr);
    // Starts the request of a protocol key with `callback` and `keys` unchanged; any other
    // key, node keys included, does nothing and the callback never runs.
    void CallServerByKey(std::int32_t key, std::function<void()> callback, std::vector<std::int32_t> keys);

private:
    // The error of a key whose path meets a missing node.
    farsail::Error MissingNode(std::int32_t hashcode) const;
};
