#pragma once
// The fixed templates of the developer tools' generators: the text of one data-class
// property, of a multi-way branch over keys, the Go file that maps node keys to tree
// paths, the pieces of the request-builder files (ProtoCenterCreate) and of the client's key
// parts (TreeAssetData). Text only; nothing here writes a file.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "tools/NodeTree.h"

class ClassDemo {
public:
    // The Go key-map file; the data-tree tool replaces "keyvalue" and "valuekey".
    static const std::string GoStr;

    // The property text of one data-class member: the private storage "_<fieldName>" of
    // `typeName` set to `defauleValue`, then the public accessors (the write accessor
    // returns at once when the new value equals the stored one). Lines end in "\r\n";
    // `EventType`, `keyStr` and `parentIsLst` change nothing in the text.
    static std::string GetSetFun(const std::string& fieldName, const std::string& typeName, int EventType,
                                 const std::string& keyStr, const std::string& defauleValue,
                                 const std::string& msc, bool parentIsLst);
    static std::string GetSetFunStr(const std::string& fieldName, const std::string& typeName, int EventType,
                                    const std::string& keyStr, const std::string& defauleValue,
                                    const std::string& msc, bool parentIsLst);

    // A switch over `inSwitch` with one case per entry of `caseDatas` (key -> value or
    // statement text, in insertion order). With `isHaveReturn` each case returns its value
    // and the default `defaultStr` follows the branch; without, each case runs its
    // statement and leaves the branch.
    static std::string GetSwitchFun(const std::string& inSwitch,
                                    const farsail::OrderedMap<std::string, std::string>& caseDatas,
                                    bool isHaveReturn, const std::string& defaultStr);

    // ---- the request-builder files: the same C++ the build's generator writes
    // (ProtoCenter_routes.gen.h, ProtoCenter_routes.gen.cpp, AllValueData_CallServerByKey.gen.cpp).

    // The first line of every file the tool writes as the build's generator does (the three
    // request-builder files and the client's key parts below).
    static const std::string ProtoBanner;
    // The frame of ProtoCenter_routes.gen.cpp: "MEMBERROWS" takes the member rows of every
    // record, "ROUTEROWS" the route rows, "BUILDERS" the builder definitions.
    static const std::string ProtoScriptStr;
    // The frame of ProtoCenter_routes.gen.h: "DECLARATIONS" takes the builder declarations.
    static const std::string ProtoDeclareStr;
    // The frame of AllValueData_CallServerByKey.gen.cpp: "BRANCH" takes the cases.
    static const std::string CallServerByKeyStr;

    // The pieces of one request builder.
    struct ProtoFun {
        std::string declaration;  // the static's declaration, one line
        std::string members;      // the record's member rows; empty for a record without members
        std::string route;        // the record's row of the route table
        std::string builder;      // the static's definition: Build() on the record's row
    };
    // The builder of route `funName` (protocol key `protocolKey`) whose record is row `row`
    // of the route table. `parameters`: node key text -> record, in record order; key "0" is
    // the member read from the caller's key list (valueStr "keys.<member>"), a record whose
    // valueStr does not start with "rootData." is a member read from a node key no node has.
    // Members are named by ProtoCenterGo::MemberNames. A scalar type or a map without entry
    // class that no request member can have is the error.
    [[nodiscard]] static farsail::Result<ProtoFun> GetProtoFun(
        const std::string& funName, std::int32_t protocolKey, std::size_t row,
        const farsail::OrderedMap<std::string, UIFrame::ClassToolData>& parameters);
    // The case of the protocol-key branch for one route.
    static std::string GetCallServerCase(const std::string& protocolKey, const std::string& funName);

    // ---- the client's key parts: the same C++ the build's generator writes (the walkers
    // AllValueData_walk.gen.h, the bodies of AllValueData_<accessor>.gen.cpp, the value handlers
    // ValueHandlers<n>.gen.cpp and their table ValueHandlers.gen.cpp).

    // One value node of the run as the key parts name it.
    struct ValueNode {
        std::string key;        // the node key in decimal
        std::string path;       // the member names from the root's child down, joined by '.'
        std::string parent;     // the class of the node that holds it ("Root" at the top)
        std::string name;       // its member name
        std::string kind;       // int long float text node list map maptext
        std::string className;  // node class, or entry class of a list or map; "" otherwise
    };
    // The walkers from the root to every node class (AllValueData_walk.gen.h).
    static std::string GetWalkStr(const std::vector<ValueNode>& nodes);
    // The bodies (between the head line and the closing brace) of AllValueData's accessors: a
    // switch over the node key with one case per scalar node (GetStrValue, SetValue) or per
    // composite node (GetObjectValue); any other key gives "", does nothing or gives null.
    static std::string GetStrValueBody(const std::vector<ValueNode>& nodes);
    static std::string SetValueBody(const std::vector<ValueNode>& nodes);
    static std::string GetObjectValueBody(const std::vector<ValueNode>& nodes);
    // The value handlers, one per node in order, and their table: file name -> text.
    static std::vector<std::pair<std::string, std::string>> GetValueHandlerFiles(
        const std::vector<ValueNode>& nodes);
    // The body of AllValueData::SetOneData: one case per node that runs the node's handler of the
    // table; any other key does nothing.
    static std::string SetOneDataBody(const std::vector<ValueNode>& nodes);

    // `frame` with each marker's first occurrence after the previous insertion replaced, in order.
    static std::string FillFrame(const std::string& frame,
                                 std::initializer_list<std::pair<const char*, std::string>> parts);
};
