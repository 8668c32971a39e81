#pragma once
// The walk over the protocol events of the data tree schema (the module "Proto"): one
// GoProtoData record per event, in event order, with its route (module names and event
// name joined by '/'), comment, parameters and return values. The records feed the Go
// server definitions and the test API (ProtoCenterGo, ProtoCreateTestApi). The C++
// request builders and the protocol-key branch of the same routes are written by the
// build's own generator (schema/tree/generate_tree.py), not by this walk. Tool target only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Result.h"
#include "tools/NodeTree.h"
#include "platform/base/OrderedMap.h"

// One protocol event.
struct GoProtoData {
    std::string funName;                                  // the route
    std::string Name;                                     // the event's comment
    farsail::OrderedMap<std::int32_t, std::string> inDatas;   // node key -> "<type>_<path>"
    farsail::OrderedMap<std::int32_t, std::string> outDatas;  // the same for return values
};

class ProtoCenterCreate {
public:
    // The value-node map of the run: node key text -> record.
    static inline farsail::OrderedMap<std::string, UIFrame::ClassToolData> keyValueClass;
    // Protocol key text -> route, in event order.
    static inline farsail::OrderedMap<std::string, std::string> ProtoKeyValue;

    // The whole run on the module "Proto": resets the state, walks the events, then writes
    // the Go server definitions and the test API (each when its folder is set). A return
    // value without its node, or a node listed twice among an event's parameters or
    // returns, stops the run before any file is written.
    [[nodiscard]] static farsail::Result<void> CreateProtoFun(
        const UIFrame::NodeTree& tree, const farsail::OrderedMap<std::string, UIFrame::ClassToolData>& _keyValueClass);

    // The walk from `tree` with the route prefix `dirName`. A parameter without its node
    // logs two errors and skips its event (no record, nothing below it walked).
    [[nodiscard]] static farsail::Result<void> LoopProtoEvent(const UIFrame::NodeTree& tree,
                                                              const std::string& dirName);
};
