#pragma once
// The request-builder generator of the data tree schema, a step of the tree tool's save
// after the walk over the value nodes. It walks the protocol events of the module "Proto":
// one GoProtoData record per event, in event order, with its route (module names and event
// name joined by '/'), comment, parameters and return values, and one request builder per
// event (ClassDemo::GetProtoFun). It writes the builder files into OutputFolder: the request
// records and builders (ProtoCenter_routes.gen.h, ProtoCenter_routes.gen.cpp) and the
// protocol-key branch (AllValueData_CallServerByKey.gen.cpp), the same C++ the build's
// generator (schema/tree/generate_tree.py) writes from the schema files; then it starts the
// Go server definitions and the test API (ProtoCenterGo, ProtoCreateTestApi) on the records.
// An empty OutputFolder writes no builder file. Tool target only.
//
// A parameter text is "<member>_<node key>"; node key 0 is the member read from the
// caller's key list; "<member>_<node key>_<type>" is a member of that scalar type that reads
// a node key no node has (it sends the empty text's value), which is not a deleted node.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "tools/ClassDemo.h"
#include "tools/NodeTree.h"

// One protocol event.
struct GoProtoData {
    std::string funName;                                      // the route
    std::string Name;                                         // the event's comment
    farsail::OrderedMap<std::int32_t, std::string> inDatas;   // node key -> "<type>_<path>"
    farsail::OrderedMap<std::int32_t, std::string> outDatas;  // the same for return values
};

class ProtoCenterCreate {
public:
    // The value-node map of the run: node key text -> record.
    static inline farsail::OrderedMap<std::string, UIFrame::ClassToolData> keyValueClass;
    // The request builders gathered so far, in event order.
    static inline std::vector<ClassDemo::ProtoFun> ProtoFuns;
    // Protocol key text -> route, in event order.
    static inline farsail::OrderedMap<std::string, std::string> ProtoKeyValue;
    // The folder of the builder files; empty: none is written.
    static inline std::string OutputFolder;

    // The whole run on the module "Proto": resets the state, walks the events, writes the
    // builder files, then the Go server definitions and the test API (each when its folder
    // is set). A return value without its node, a node listed twice among an event's
    // parameters or returns, or a member no request can send stops the run before any file
    // is written.
    [[nodiscard]] static farsail::Result<void> CreateProtoFun(
        const UIFrame::NodeTree& tree,
        const farsail::OrderedMap<std::string, UIFrame::ClassToolData>& _keyValueClass);

    // The walk from `tree` with the route prefix `dirName`. A parameter without its node
    // logs two errors and skips its event (no record, builder or branch case, nothing below
    // it walked).
    [[nodiscard]] static farsail::Result<void> LoopProtoEvent(const UIFrame::NodeTree& tree,
                                                              const std::string& dirName);

    // The text of the builder files from the gathered builders.
    static std::string DeclarationsText();
    static std::string BuildersText();
    // The protocol-key branch: one case per route of ProtoKeyValue, in event order.
    static std::string CallServerByKeyText();
    // Writes the protocol-key branch into OutputFolder.
    [[nodiscard]] static farsail::Result<void> CallServerByKey();

    static constexpr const char* kDeclarationsFile = "ProtoCenter_routes.gen.h";
    static constexpr const char* kBuildersFile = "ProtoCenter_routes.gen.cpp";
    static constexpr const char* kBranchFile = "AllValueData_CallServerByKey.gen.cpp";
};
