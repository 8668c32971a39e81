#include "tools/ProtoCreateTestApi.h"

#include <filesystem>

#include "platform/base/TextSplit.h"
#include "tools/ProtoCenterCreate.h"
#include "tools/ProtoCenterGo.h"
#include "util/TextTool.h"

namespace {

// One event; its placeholder words are replaced in this order: 服务, 接口, 入参列表,
// 返回值列表, 返回值赋值列表.
constexpr const char* kEvent =
    "    struct 服务接口Req {\n"
    "入参列表"
    "    };\n"
    "    struct 服务接口Resp {\n"
    "        std::map<std::string, std::string> Data;\n"
    "返回值列表"
    "    };\n"
    "    static 服务接口Resp Post服务_接口(const 服务接口Req& req,\n"
    "                                     const std::map<std::string, std::string>* header = nullptr) {\n"
    "        std::map<std::string, std::string> map =\n"
    "            Http::GetGameRespMap(Http::Post(Config::HttoAddress + \"服务/接口\", "
    "JsonMapper::ToJson(req), header));\n"
    "        服务接口Resp resp;\n"
    "        resp.Data = map;\n"
    "返回值赋值列表"
    "        return resp;\n"
    "    }\n";

constexpr const char* kFile =
    "#pragma once\n"
    "#include <cstdint>\n#include <map>\n#include <memory>\n#include <string>\n#include <vector>\n\n"
    "#include \"boot/Config.h\"\n#include \"data/TreeData.h\"\n#include \"net/Http.h\"\n"
    "#include \"platform/base/JsonMapper.h\"\n#include \"util/StringTool.h\"\n\n"
    "class ProtoEditorApi {\npublic:\n协议};\n";

}  // namespace

std::string ProtoCreateTestApi::Text(const std::vector<GoProtoData>& protoList) {
    std::string events;
    for (const GoProtoData& r : protoList) {
        auto slash = r.funName.find('/');
        const std::string service = r.funName.substr(0, slash);
        std::string action = slash == std::string::npos ? std::string() : r.funName.substr(slash + 1);
        action = action.substr(0, action.find('/'));
        std::string in;
        ProtoCenterGo::ForArg(r.inDatas, [&](const ProtoCenterGo::Field& f) {
            in += "        " + f.GetClientType() + " " + f.FieldName + ";\n";
        });
        std::string out;
        std::string assign;
        ProtoCenterGo::ForArg(r.outDatas, [&](const ProtoCenterGo::Field& f) {
            out += "        " + f.GetClientType() + " " + f.FieldName + ";\n";
            if (f.FieldType == "string") {
                assign += "            resp." + f.FieldName + " = StringTool::CutBeginLast(map[\"" + f.Hash +
                          "\"]);\n";
            } else {
                assign += "            resp." + f.FieldName + " = Http::TryToObject<" + f.GetClientType() +
                          ">(map, \"" + f.Hash + "\");\n";
            }
        });
        std::string text = farsail::text::ReplaceAll(kEvent, "服务", service);
        text = farsail::text::ReplaceAll(text, "接口", action);
        text = farsail::text::ReplaceAll(text, "入参列表", in);
        text = farsail::text::ReplaceAll(text, "返回值列表", out);
        events += farsail::text::ReplaceAll(text, "返回值赋值列表", assign);
    }
    return farsail::text::ReplaceAll(kFile, "协议", events);
}

farsail::Result<void> ProtoCreateTestApi::Build(const std::vector<GoProtoData>& protoList) {
    if (OutputFolder.empty()) {
        return farsail::Ok();
    }
    return TextTool::WriteByUTF8((std::filesystem::path(OutputFolder) / "ProtoEditorApi.h").string(),
                                 Text(protoList));
}
