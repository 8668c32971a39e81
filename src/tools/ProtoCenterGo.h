#pragma once
// The game server's side of the request routes, from the protocol-event records: one Go
// file per service (the first route segment) with a request and a response struct per
// event, and "index.go" listing every event as an API entry with the records as JSON.
// Written into ProtoPath (UTF-8 without a byte order mark); an empty ProtoPath writes
// nothing. Tool target only.
#include <functional>
#include <string>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "tools/ProtoCenterCreate.h"

class ProtoCenterGo {
public:
    // One parameter or return value.
    struct Field {
        std::string FieldName;
        std::string FieldType;      // a scalar's type text, or "模块", "lst", "map"
        std::string FieldTypeName;  // the last '.'-separated segment of the path
        std::string FieldArgType;
        std::string FieldDesc;  // the same as FieldName
        std::string FieldValue;
        std::string Hash;  // the node key in decimal

        // The member type in C++ (record, list or map of the tree, else the scalar type).
        std::string GetClientType() const;
        bool IsBaseType() const;
    };

    static inline std::vector<GoProtoData> GoKeyValue;
    static inline std::string ProtoPath;

    static const std::string structFormatStr;
    static const std::string mapFormatStr;

    // The service files and the index. A route without '/' fails before any file is written.
    [[nodiscard]] static farsail::Result<void> CreateToGo();
    // Their names and texts (the service files in order of first appearance, then
    // "index.go"), and the writing of them into ProtoPath.
    [[nodiscard]] static farsail::Result<farsail::OrderedMap<std::string, std::string>> GoFiles();
    [[nodiscard]] static farsail::Result<void> WriteGoFiles(
        const farsail::OrderedMap<std::string, std::string>& files);
    // The Go struct of a parameter or return map; with `toMap`, its client-data method after it.
    static std::string ToStruct(const std::string& className,
                                const farsail::OrderedMap<std::int32_t, std::string>& args, bool toMap);
    static void ForArg(const farsail::OrderedMap<std::int32_t, std::string>& args,
                       const std::function<void(const Field&)>& action);
    // The member names of a request or response, one per tree path, in order; the request
    // records of the client (ClassDemo::GetProtoFun) follow the same rule, so the names are
    // the JSON keys both sides use. A path from the tree root ("rootData.Our.Temp.Id") names
    // its member by its last segment, unless two such paths end in the same segment: then
    // each of them is "Root_" and the rest of its path with '.' replaced by '_'
    // (Root_Our_Temp_Id). Any other path (the caller's key list "keys.Key", a member that
    // reads a node key no node has) names its member by its last segment.
    static std::vector<std::string> MemberNames(const std::vector<std::string>& paths);
    // Every occurrence of each key of `dic` replaced by its value, key after key.
    static std::string ReplaceFormat(std::string str,
                                     const farsail::OrderedMap<std::string, std::string>& dic);
    static void CreateHttp() {}
    static void CreateToProtoBuf() {}

    // The text of "index.go" for the records (the API list and the records as JSON).
    static std::string IndexText(const std::vector<GoProtoData>& records, const std::string& apiList);
};
