#include "tools/ClassDemo.h"

#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "tools/ProtoCenterGo.h"

namespace {

// The property template; its placeholders are replaced in this order.
constexpr const char* kProperty =
    "TYPENAME _FIELDNAME = DEFAULTVALUE;\r\n"
    "        public: TYPENAME FIELDNAME() const  //MSCTEXT\r\n"
    "            {\r\n"
    "                return _FIELDNAME;\r\n"
    "            }\r\n"
    "            void FIELDNAME(TYPENAME value)\r\n"
    "            {\r\n"
    "                if (value == _FIELDNAME) return;\r\n"
    "                _FIELDNAME = value;\r\n"
    "            }\r\n"
    "\t    private:";

}  // namespace

const std::string ClassDemo::GoStr =
    "package iproto\r\n\r\ntype ClientData struct {\r\n\tCode string\r\n\tKey  string\r\n\tData "
    "interface{}\r\n}"
    "\r\n\r\n\r\n\r\nconst (\r\nkeyvalue\r\n)\r\nvar (\r\n\tIProtoMap = "
    "map[string]string{\r\nvaluekey\r\n\t}\r\n)";

std::string ClassDemo::GetSetFun(const std::string& fieldName, const std::string& typeName, int EventType,
                                 const std::string& keyStr, const std::string& defauleValue,
                                 const std::string& msc, bool parentIsLst) {
    return GetSetFunStr(fieldName, typeName, EventType, keyStr, defauleValue, msc, parentIsLst);
}

std::string ClassDemo::GetSetFunStr(const std::string& fieldName, const std::string& typeName, int,
                                    const std::string&, const std::string& defauleValue,
                                    const std::string& msc, bool) {
    std::string text = farsail::text::ReplaceAll(kProperty, "FIELDNAME", fieldName);
    text = farsail::text::ReplaceAll(text, "TYPENAME", typeName);
    text = farsail::text::ReplaceAll(text, "DEFAULTVALUE", defauleValue);
    return farsail::text::ReplaceAll(text, "MSCTEXT", msc);
}

std::string ClassDemo::GetSwitchFun(const std::string& inSwitch,
                                    const farsail::OrderedMap<std::string, std::string>& caseDatas,
                                    bool isHaveReturn, const std::string& defaultStr) {
    std::string cases;
    for (const auto& [key, value] : caseDatas) {
        if (!cases.empty()) {
            cases += "\n        ";
        }
        cases += isHaveReturn ? "case " + key + ": return " + value + ";"
                              : "case " + key + ": " + value + "; break;";
    }
    std::string text =
        "        switch (" + inSwitch + ")\r\n        {\r\n        " + cases + "\r\n        }\r\n";
    if (isHaveReturn) {
        text += "        return " + defaultStr + ";\r\n";
    }
    return text;
}

const std::string ClassDemo::ProtoBanner =
    "// generated, do not edit: written by schema/tree/generate_tree.py or farsail-treetool from "
    "schema/tree/*.txt\n";

const std::string ClassDemo::ProtoScriptStr =
    ProtoBanner +
    "#include \"data/ProtoCenter.h\"\n\n#include <utility>\n\n#include "
    "\"data/generated/TreeDataFwd.gen.h\"\n\n"
    "namespace farsail {\n\nnamespace {\n\nMEMBERROWS\nconst RequestRouteRow kRoutes[] = {\nROUTEROWS};\n\n"
    "}  // namespace\n\nstd::span<const RequestRouteRow> RequestRouteRows() { return kRoutes; }\n\n"
    "}  // namespace farsail\n\nBUILDERS";

const std::string ClassDemo::ProtoDeclareStr =
    ProtoBanner +
    "// The request builders of ProtoCenter, one per route; included inside the class (public).\n"
    "// callback: run after a successful reply; keys: the key list of a record that takes keys[0].\n"
    "DECLARATIONS";

const std::string ClassDemo::CallServerByKeyStr =
    ProtoBanner +
    "// The call by protocol key: each protocol key starts the request builder of its route; any\n"
    "// other key (node keys included) starts nothing.\n"
    "#include \"data/AllValueData.h\"\n#include \"data/ProtoCenter.h\"\n\n#include <utility>\n\n"
    "void AllValueData::CallServerByKey(std::int32_t hashcode, std::function<void()> callback,\n"
    "                                   std::vector<std::int32_t> keys) {\n    switch (hashcode) {\n"
    "BRANCH        default:\n            break;\n    }\n}\n";

std::string ClassDemo::FillFrame(const std::string& frame,
                                 std::initializer_list<std::pair<const char*, std::string>> parts) {
    std::string text = frame;
    std::size_t from = 0;
    for (const auto& [marker, value] : parts) {
        const std::string m(marker);
        const std::size_t at = text.find(m, from);
        if (at == std::string::npos) {
            continue;
        }
        text.replace(at, m.size(), value);
        from = at + value.size();
    }
    return text;
}

farsail::Result<ClassDemo::ProtoFun> ClassDemo::GetProtoFun(
    const std::string& funName, std::int32_t protocolKey, std::size_t row,
    const farsail::OrderedMap<std::string, UIFrame::ClassToolData>& parameters) {
    const std::string name = farsail::text::ReplaceAll(funName, "/", "_");
    const std::string index = farsail::Format(static_cast<std::int64_t>(row));
    std::vector<std::string> paths;
    for (const auto& [key, record] : parameters) {
        paths.push_back(record.valueStr);
    }
    const std::vector<std::string> names = ProtoCenterGo::MemberNames(paths);
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (names[i] == names[j]) {
                return farsail::Error{"request " + funName + ": two members are named " + names[i]};
            }
        }
    }
    std::string members;
    std::size_t i = 0;
    for (const auto& [key, record] : parameters) {
        std::string kind;
        std::string target = "nullptr";
        if (record.isNorType) {
            if (record.newTypeName == "int") {
                kind = "Int";
            } else if (record.newTypeName == "long") {
                kind = "Long";
            } else if (record.newTypeName == "string") {
                kind = "Text";
            } else {
                return farsail::Error{"request " + funName + ": member " + names[i] + " of type " +
                                      record.newTypeName + " cannot be sent"};
            }
        } else if (record.oldTypeName == "模块") {
            kind = "Node";
            target = "&TreeMeta::Info<TreeData::" + record.newTypeName + ">";
        } else if ((record.oldTypeName == "lst" || record.oldTypeName == "map") &&
                   record.mapOneType.empty()) {
            kind = record.oldTypeName == "lst" ? "List" : "Map";
            target = "&TreeMeta::Info<TreeData::" + record.newTypeName + "one>";
        } else {
            return farsail::Error{"request " + funName + ": member " + names[i] + " (" + record.oldTypeName +
                                  ") cannot be sent"};
        }
        const bool fromKeys = key == "0";
        members += "    {\"" + names[i] + "\", TreeKind::" + kind + ", " + (fromKeys ? "true" : "false") +
                   ", " + key + ", " + target + "},\n";
        ++i;
    }
    ProtoFun fun;
    fun.declaration = "static void " + name +
                      "(std::function<void()> callback = {}, const std::vector<std::int32_t>& keys = {});\n";
    if (!members.empty()) {
        fun.members = "const RequestMemberRow kMembers" + index + "[] = {\n" + members + "};\n";
    }
    fun.route = "    {" + farsail::Format(protocolKey) + ", \"" + funName + "\", " +
                (members.empty() ? std::string("{}") : "kMembers" + index) + "},\n";
    fun.builder = "void ProtoCenter::" + name +
                  "(std::function<void()> callback, const std::vector<std::int32_t>& keys) {\n"
                  "    Build(farsail::RequestRouteRows()[" +
                  index + "], std::move(callback), &keys);\n}\n";
    return fun;
}

std::string ClassDemo::GetCallServerCase(const std::string& protocolKey, const std::string& funName) {
    return "        case " + protocolKey +
           ":\n            ProtoCenter::" + farsail::text::ReplaceAll(funName, "/", "_") +
           "(std::move(callback), keys);\n            break;\n";
}
