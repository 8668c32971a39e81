#include "tools/ProtoCenterGo.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "data/TreeJson.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "tools/ProtoCenterCreate.h"
#include "util/TextTool.h"

namespace {

struct Entry {
    std::int32_t key;
    std::string type;
    std::string path;
};

// "<type>_<path>": the type before the first '_', the path up to the second.
Entry Split(std::int32_t key, const std::string& text) {
    auto first = text.find('_');
    if (first == std::string::npos) {
        return {key, text, ""};
    }
    auto second = text.find('_', first + 1);
    return {key, text.substr(0, first),
            text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1)};
}

std::string LastSegment(const std::string& path) {
    auto dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

std::string Underscored(std::string path) {
    for (char& c : path) {
        if (c == '.') {
            c = '_';
        }
    }
    return TextTool::SetFirstToUpper(path);
}

// The entries with their member names (ProtoCenterGo::MemberNames).
std::vector<std::pair<Entry, std::string>> Named(const farsail::OrderedMap<std::int32_t, std::string>& args) {
    std::vector<Entry> entries;
    std::vector<std::string> paths;
    for (const auto& [key, text] : args) {
        entries.push_back(Split(key, text));
        paths.push_back(entries.back().path);
    }
    const std::vector<std::string> names = ProtoCenterGo::MemberNames(paths);
    std::vector<std::pair<Entry, std::string>> out;
    for (size_t i = 0; i < entries.size(); ++i) {
        out.emplace_back(entries[i], names[i]);
    }
    return out;
}

std::string GoType(const Entry& e) {
    const std::string seg = LastSegment(e.path);
    if (e.type == "模块") {
        return "*iproto." + seg;
    }
    if (e.type == "lst") {
        return "[]iproto." + seg + "one";
    }
    if (e.type == "map") {
        return "map[int]iproto." + seg + "one";
    }
    if (e.type == "long") {
        return "int64";
    }
    if (e.type == "float") {
        return "float64";
    }
    return e.type;
}

std::string Fill(std::string text, std::initializer_list<std::string> args) {
    farsail::OrderedMap<std::string, std::string> dic;
    int i = 0;
    for (const std::string& a : args) {
        dic.emplace("{" + farsail::Format(static_cast<std::int64_t>(i++)) + "}", a);
    }
    return ProtoCenterGo::ReplaceFormat(std::move(text), dic);
}

void WriteDatas(const farsail::OrderedMap<std::int32_t, std::string>& datas, std::string& out) {
    out += '{';
    bool first = true;
    for (const auto& [key, text] : datas) {
        if (!first) {
            out += ',';
        }
        first = false;
        out += '"' + farsail::Format(key) + "\":";
        farsail::TreeJson::WriteString(text, out);
    }
    out += '}';
}

}  // namespace

const std::string ProtoCenterGo::structFormatStr = "\r\ntype {0} struct {\r\n{1}}\r\n{2}";
const std::string ProtoCenterGo::mapFormatStr =
    " func(m {0}) ToClientHashMap()  []iproto.ClientData {\r\n    return  []iproto.ClientData{\r\n{1}\r\n    "
    "}\r\n}";

std::vector<std::string> ProtoCenterGo::MemberNames(const std::vector<std::string>& paths) {
    static const std::string kRoot = "rootData.";
    const auto fromNode = [](const std::string& path) { return path.rfind(kRoot, 0) == 0; };
    std::set<std::string> ends;
    bool shared = false;
    for (const std::string& path : paths) {
        if (fromNode(path)) {
            shared |= !ends.insert(LastSegment(path)).second;
        }
    }
    std::vector<std::string> names;
    for (const std::string& path : paths) {
        if (shared && fromNode(path)) {
            std::string name = "Root_" + path.substr(kRoot.size());
            std::replace(name.begin(), name.end(), '.', '_');
            names.push_back(std::move(name));
        } else {
            names.push_back(LastSegment(path));
        }
    }
    return names;
}

std::string ProtoCenterGo::Field::GetClientType() const {
    if (FieldType == "模块") {
        return "std::shared_ptr<TreeData::" + FieldTypeName + ">";
    }
    if (FieldType == "lst") {
        return "std::shared_ptr<farsail::TreeList<TreeData::" + FieldTypeName + "one>>";
    }
    if (FieldType == "map") {
        return "std::shared_ptr<farsail::TreeMap<TreeData::" + FieldTypeName + "one>>";
    }
    if (FieldType == "int") {
        return "std::int32_t";
    }
    if (FieldType == "long") {
        return "std::int64_t";
    }
    if (FieldType == "string") {
        return "std::string";
    }
    return FieldType;
}

bool ProtoCenterGo::Field::IsBaseType() const {
    return FieldType != "模块" && FieldType != "lst" && FieldType != "map";
}

std::string ProtoCenterGo::ReplaceFormat(std::string str,
                                         const farsail::OrderedMap<std::string, std::string>& dic) {
    for (const auto& [from, to] : dic) {
        if (from.empty()) {
            continue;
        }
        str = farsail::text::ReplaceAll(str, from, to);
    }
    return str;
}

void ProtoCenterGo::ForArg(const farsail::OrderedMap<std::int32_t, std::string>& args,
                           const std::function<void(const Field&)>& action) {
    for (const auto& [e, name] : Named(args)) {
        Field f;
        f.FieldName = name;
        f.FieldType = e.type;
        f.FieldTypeName = LastSegment(e.path);
        f.FieldDesc = name;
        f.Hash = farsail::Format(e.key);
        action(f);
    }
}

std::string ProtoCenterGo::ToStruct(const std::string& className,
                                    const farsail::OrderedMap<std::int32_t, std::string>& args, bool toMap) {
    std::string fields;
    std::string datas;
    for (const auto& [e, name] : Named(args)) {
        fields += "\t" + name + " " + GoType(e) + " // " + Underscored(e.path) + "\n";
        datas += "          iproto.ClientData{  Code :\"1\", Key: \"" + farsail::Format(e.key) +
                 "\" ,Data : m." + name + " },\n";
    }
    std::string method = toMap ? Fill(mapFormatStr, {className, datas}) : std::string();
    return Fill(structFormatStr, {className, fields, method});
}

std::string ProtoCenterGo::IndexText(const std::vector<GoProtoData>& records, const std::string& apiList) {
    std::string json = "[";
    for (size_t i = 0; i < records.size(); ++i) {
        const GoProtoData& r = records[i];
        if (i > 0) {
            json += ',';
        }
        json += "{\"funName\":";
        farsail::TreeJson::WriteString(r.funName, json);
        json += ",\"Name\":";
        farsail::TreeJson::WriteString(r.Name, json);
        json += ",\"inDatas\":";
        WriteDatas(r.inDatas, json);
        json += ",\"outDatas\":";
        WriteDatas(r.outDatas, json);
        json += '}';
    }
    json += ']';
    return Fill(
        "package iproto_auto\r\n\r\ntype ApiProto struct {\r\n\tService  string\r\n    Action   string\r\n   "
        " Name "
        "string\r\n\tRequest  interface{}\r\n\tResponse interface{}\r\n}\r\n\r\nvar (\r\n\tServices = "
        "[]ApiProto{\r\n{0}\r\n\t}\r\n    PostStr = `{1}`\r\n)\r\n",
        {apiList, json});
}

farsail::Result<farsail::OrderedMap<std::string, std::string>> ProtoCenterGo::GoFiles() {
    farsail::OrderedMap<std::string, std::string> services;
    std::string apiList;
    for (const GoProtoData& r : GoKeyValue) {
        auto slash = r.funName.find('/');
        if (slash == std::string::npos) {
            return farsail::Error{"route " + r.funName + " names no service"};
        }
        const std::string service = r.funName.substr(0, slash);
        std::string action = r.funName.substr(slash + 1);
        action = action.substr(0, action.find('/'));
        services[service] += ToStruct(service + action + "Request", r.inDatas, false) +
                             ToStruct(service + action + "Response", r.outDatas, true);
        apiList += "\t\tApiProto{Service: \"" + service + "\", Action: \"" + action + "\",Name :\"" + r.Name +
                   "\",Request: " + service + action + "Request{ }, Response: " + service + action +
                   "Response{ } }, \n";
    }
    farsail::OrderedMap<std::string, std::string> files;
    for (const auto& [service, text] : services) {
        files.emplace(service + ".go", "package iproto_auto\n\nimport \"Korvel/Server/iproto\" \n" + text);
    }
    files.emplace("index.go", IndexText(GoKeyValue, apiList));
    return files;
}

farsail::Result<void> ProtoCenterGo::WriteGoFiles(
    const farsail::OrderedMap<std::string, std::string>& files) {
    if (ProtoPath.empty()) {
        return farsail::Ok();
    }
    const std::filesystem::path folder(ProtoPath);
    for (const auto& [name, text] : files) {
        if (auto written = TextTool::WriteByUTF8((folder / name).string(), text); !written) {
            return written;
        }
    }
    return farsail::Ok();
}

farsail::Result<void> ProtoCenterGo::CreateToGo() {
    auto files = GoFiles();
    if (!files) {
        return farsail::Error{files.error()};
    }
    return WriteGoFiles(*files);
}
