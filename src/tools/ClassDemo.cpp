#include "tools/ClassDemo.h"

#include <algorithm>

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

// ---- the client's key parts

namespace {

std::string Number(std::size_t n) {
    return farsail::Format(static_cast<std::int64_t>(n));
}

bool IsScalar(const ClassDemo::ValueNode& node) {
    return node.kind == "int" || node.kind == "long" || node.kind == "float" || node.kind == "text";
}

// One case of an accessor's switch: reach the node's parent, then `statement`.
std::string AccessorCase(const ClassDemo::ValueNode& node, const std::string& statement) {
    return "        case " + node.key + ": {  // " + node.path +
           "\n            auto* n = treewalk::" + node.parent +
           "(r);\n            if (!n) return MissingNode(" + node.key + ");\n            " + statement +
           "\n        }\n";
}

std::string AccessorBody(const std::string& cases, const std::string& otherKey) {
    return "    TreeData::Root* r = rootData.get();\n    switch (hashcode) {\n" + cases +
           "        default:\n            " + otherKey + "\n    }";
}

const char* ScalarParse(const std::string& kind) {
    if (kind == "int") {
        return "ParseIntValue";
    }
    if (kind == "long") {
        return "ParseLongValue";
    }
    return kind == "float" ? "ParseFloatValue" : "CutTextValue";
}

const char* ScalarCpp(const std::string& kind) {
    if (kind == "int") {
        return "std::int32_t";
    }
    return kind == "long" ? "std::int64_t" : "float";
}

std::string Handler(const ClassDemo::ValueNode& node, std::size_t index) {
    const std::string store = "        [](auto& n, auto v) { n." + node.name + "(std::move(v)); });\n}\n";
    const std::string at = node.key + ", \"" + node.path + "\", ";
    const std::string parent = "treewalk::" + node.parent + "(r), json";
    std::string text = "Result<void> H" + Number(index) +
                       "(TreeData::Root* r, std::string_view json) {  // " + node.path + "\n    return ";
    if (IsScalar(node)) {
        return text + "ApplyScalar(" + at + parent + ", &" + ScalarParse(node.kind) + ",\n" + store;
    }
    if (node.kind == "node") {
        return text + "ApplyReplace<TreeData::" + node.className + ">(" + at + parent + ",\n" + store;
    }
    if (node.kind == "maptext") {
        return text + "ApplyTextMap(" + at + parent + ",\n" + store;
    }
    const bool list = node.kind == "list";
    return text + (list ? "ApplyList" : "ApplyMap") + "<TreeData::" + node.className + ">(" + at +
           "json, [r]() -> " + (list ? "TreeListBase" : "TreeMapBase") +
           "* {\n        auto* n = treewalk::" + node.parent + "(r);\n        return n ? n->" + node.name +
           "().get() : nullptr;\n    });\n}\n";
}

}  // namespace

std::string ClassDemo::GetWalkStr(const std::vector<ValueNode>& nodes) {
    std::string text =
        ProtoBanner +
        "#pragma once\n// Walks from the tree root to each node class, null when a node on the way "
        "is missing.\n#include \"data/generated/TreeData.gen.h\"\n\nnamespace farsail::treewalk "
        "{\n\ninline TreeData::Root* Root(TreeData::Root* r) { return r; }\n";
    for (const ValueNode& node : nodes) {
        if (node.kind == "node") {
            text += "inline TreeData::" + node.className + "* " + node.className +
                    "(TreeData::Root* r) { auto* p = " + node.parent + "(r); return p ? p->" + node.name +
                    "().get() : nullptr; }\n";
        }
    }
    return text + "\n}  // namespace farsail::treewalk\n";
}

std::string ClassDemo::GetStrValueBody(const std::vector<ValueNode>& nodes) {
    std::string cases;
    for (const ValueNode& node : nodes) {
        if (IsScalar(node)) {
            cases += AccessorCase(node, "return KeyValueText(n->" + node.name + "());");
        }
    }
    return AccessorBody(cases, "return std::string();");
}

std::string ClassDemo::SetValueBody(const std::vector<ValueNode>& nodes) {
    std::string cases;
    for (const ValueNode& node : nodes) {
        if (node.kind == "text") {
            cases +=
                AccessorCase(node, "n->" + node.name + "(std::string(value));\n            return Ok();");
        } else if (IsScalar(node)) {
            cases += AccessorCase(node, std::string(ScalarCpp(node.kind)) +
                                            " v{};\n            if (auto e = ParseKeyValue(" + node.key +
                                            ", value, v); !e) return e;\n            n->" + node.name +
                                            "(v);\n            return Ok();");
        }
    }
    return AccessorBody(cases, "return Ok();");
}

std::string ClassDemo::GetObjectValueBody(const std::vector<ValueNode>& nodes) {
    std::string cases;
    for (const ValueNode& node : nodes) {
        if (!IsScalar(node)) {
            cases += AccessorCase(node, "return std::shared_ptr<void>(n->" + node.name + "());");
        }
    }
    return AccessorBody(cases, "return std::shared_ptr<void>();");
}

std::vector<std::pair<std::string, std::string>> ClassDemo::GetValueHandlerFiles(
    const std::vector<ValueNode>& nodes) {
    constexpr std::size_t kChunks = 3;  // sources that compile in parallel
    const std::size_t perChunk = (nodes.size() + kChunks - 1) / kChunks;
    std::vector<std::pair<std::string, std::string>> files;
    for (std::size_t chunk = 0; chunk < kChunks; ++chunk) {
        std::string text =
            ProtoBanner + "// The value handlers of the data tree, part " + Number(chunk + 1) + " of " +
            Number(kChunks) +
            ", in tree order.\n#include \"data/ValueHandlers.h\"\n#include "
            "\"data/generated/AllValueData_walk.gen.h\"\n\nnamespace farsail::value_handlers {\n\n";
        for (std::size_t i = chunk * perChunk; i < std::min(nodes.size(), (chunk + 1) * perChunk); ++i) {
            text += Handler(nodes[i], i);
        }
        files.emplace_back("ValueHandlers" + Number(chunk) + ".gen.cpp",
                           text + "\n}  // namespace farsail::value_handlers\n");
    }
    std::string declarations;
    std::string rows;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        declarations += "Result<void> H" + Number(i) + "(TreeData::Root* r, std::string_view json);\n";
        rows +=
            "    {" + nodes[i].key + ", \"" + nodes[i].path + "\", &value_handlers::H" + Number(i) + "},\n";
    }
    files.emplace_back(
        "ValueHandlers.gen.cpp",
        ProtoBanner +
            "// The table of the data tree's value handlers, one per value node, in tree order.\n"
            "#include \"data/ValueHandlers.h\"\n\nnamespace farsail {\n\nnamespace value_handlers "
            "{\n\n" +
            declarations +
            "\n}  // namespace value_handlers\n\nnamespace {\n\nconst ValueHandlerRow kHandlers[] = "
            "{\n" +
            rows +
            "};\n\n}  // namespace\n\nstd::span<const ValueHandlerRow> ValueHandlerRows() { return "
            "kHandlers; }\n\n}  // namespace farsail\n");
    return files;
}

std::string ClassDemo::SetOneDataBody(const std::vector<ValueNode>& nodes) {
    std::string cases;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        cases += "        case " + nodes[i].key + ":  // " + nodes[i].path +
                 "\n            return farsail::ValueHandlerRows()[" + Number(i) +
                 "].apply(rootData.get(), jsonstr);\n";
    }
    return "    switch (hashcode) {\n" + cases + "        default:\n            return farsail::Ok();\n    }";
}
