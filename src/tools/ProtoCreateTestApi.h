#pragma once
// The test API of the request routes for the tool target: the class ProtoEditorApi, C++
// text with one request struct, one response struct and one synchronous post function
// per protocol-event record. Written as ProtoEditorApi.h into OutputFolder (UTF-8 without
// a byte order mark); an empty OutputFolder writes nothing. The text is not compiled
// into this program. Tool target only.
#include <string>
#include <vector>

#include "platform/base/Result.h"

struct GoProtoData;

class ProtoCreateTestApi {
public:
    static inline std::string OutputFolder;

    [[nodiscard]] static farsail::Result<void> Build(const std::vector<GoProtoData>& protoList);
    // The file text for the records.
    static std::string Text(const std::vector<GoProtoData>& protoList);
};
