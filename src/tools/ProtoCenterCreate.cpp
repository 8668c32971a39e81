#include "tools/ProtoCenterCreate.h"

#include <filesystem>
#include <set>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "tools/ProtoCenterGo.h"
#include "tools/ProtoCreateTestApi.h"
#include "util/TextTool.h"

using farsail::engine::Log;

namespace {

// The second '_'-separated field of a parameter or return text.
std::string KeyField(const std::string& text) {
    auto first = text.find('_');
    if (first == std::string::npos) {
        return "";
    }
    auto second = text.find('_', first + 1);
    return text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

// The third '_'-separated field of a parameter text: the type of a member that reads a node
// key no node has; empty when there is none.
std::string TypeField(const std::string& text) {
    auto first = text.find('_');
    auto second = first == std::string::npos ? first : text.find('_', first + 1);
    return second == std::string::npos ? "" : text.substr(second + 1);
}

UIFrame::ClassToolData OwnMember(const std::string& type, const std::string& path) {
    UIFrame::ClassToolData record;
    record.isNorType = true;
    record.newTypeName = type;
    record.valueStr = path;
    return record;
}

std::string TypeAndPath(const UIFrame::ClassToolData& record) {
    return (record.isNorType ? record.newTypeName : record.oldTypeName) + "_" + record.valueStr;
}

std::string LastSegment(const std::string& path) {
    auto dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

}  // namespace

farsail::Result<void> ProtoCenterCreate::CreateProtoFun(
    const UIFrame::NodeTree& tree,
    const farsail::OrderedMap<std::string, UIFrame::ClassToolData>& _keyValueClass) {
    ProtoCenterGo::GoKeyValue.clear();
    ProtoFuns.clear();
    keyValueClass = _keyValueClass;
    ProtoKeyValue.clear();
    if (auto walked = LoopProtoEvent(tree, ""); !walked) {
        return walked;
    }
    // The server's files are made before anything is written, so a route they cannot take
    // stops the run with nothing written.
    auto goFiles = ProtoCenterGo::GoFiles();
    if (!goFiles) {
        return farsail::Error{goFiles.error()};
    }
    if (!OutputFolder.empty()) {
        const std::filesystem::path folder(OutputFolder);
        if (auto written = TextTool::WriteByUTF8((folder / kDeclarationsFile).string(), DeclarationsText());
            !written) {
            return written;
        }
        if (auto written = TextTool::WriteByUTF8((folder / kBuildersFile).string(), BuildersText());
            !written) {
            return written;
        }
        if (auto branch = CallServerByKey(); !branch) {
            return branch;
        }
    }
    if (auto go = ProtoCenterGo::WriteGoFiles(*goFiles); !go) {
        return go;
    }
    return ProtoCreateTestApi::Build(ProtoCenterGo::GoKeyValue);
}

std::string ProtoCenterCreate::DeclarationsText() {
    std::string declarations;
    for (const ClassDemo::ProtoFun& fun : ProtoFuns) {
        declarations += fun.declaration;
    }
    return ClassDemo::FillFrame(ClassDemo::ProtoDeclareStr, {{"DECLARATIONS", declarations}});
}

std::string ProtoCenterCreate::BuildersText() {
    std::string members;
    std::string routes;
    std::string builders;
    for (const ClassDemo::ProtoFun& fun : ProtoFuns) {
        members += fun.members;
        routes += fun.route;
        builders += fun.builder;
    }
    return ClassDemo::FillFrame(ClassDemo::ProtoScriptStr,
                                {{"MEMBERROWS", members}, {"ROUTEROWS", routes}, {"BUILDERS", builders}});
}

std::string ProtoCenterCreate::CallServerByKeyText() {
    std::string cases;
    for (const auto& [key, route] : ProtoKeyValue) {
        cases += ClassDemo::GetCallServerCase(key, route);
    }
    return ClassDemo::FillFrame(ClassDemo::CallServerByKeyStr, {{"BRANCH", cases}});
}

farsail::Result<void> ProtoCenterCreate::CallServerByKey() {
    if (OutputFolder.empty()) {
        return farsail::Ok();
    }
    return TextTool::WriteByUTF8((std::filesystem::path(OutputFolder) / kBranchFile).string(),
                                 CallServerByKeyText());
}

farsail::Result<void> ProtoCenterCreate::LoopProtoEvent(const UIFrame::NodeTree& tree,
                                                        const std::string& dirName) {
    if (dynamic_cast<const ProtoEventTree*>(&tree)) {
        GoProtoData record;
        farsail::OrderedMap<std::string, UIFrame::ClassToolData> parameterMap;
        std::set<std::string> names;
        bool sharedName = false;
        const auto* parameters = tree.GetComponent<UIFrame::InComponent>();
        for (const std::string& text : parameters ? parameters->hashCodes : std::vector<std::string>{}) {
            const std::string key = KeyField(text);
            const std::string member = text.substr(0, text.find('_'));
            if (key == "0") {
                // Read from the caller's key list: no node; listed as key 0, path "keys.<member>".
                if (!record.inDatas.emplace(0, "int_keys." + member).second) {
                    return farsail::Error{"protocol event " + tree.Name + ": two members read the key list"};
                }
                parameterMap.emplace(key, OwnMember("int", "keys." + member));
                continue;
            }
            auto found = keyValueClass.find(key);
            const std::string ownType = TypeField(text);
            if (found == keyValueClass.end() && !ownType.empty()) {
                // A member that reads a node key no node has: its own type, its name as path.
                const std::int32_t k = farsail::ParseInt32(key).value;
                if (!record.inDatas.emplace(k, ownType + "_" + member).second) {
                    return farsail::Error{"protocol event " + tree.Name + ": node " + key +
                                          " is a parameter twice"};
                }
                parameterMap.emplace(key, OwnMember(ownType, member));
                continue;
            }
            if (found == keyValueClass.end()) {
                Log::Error(key);
                Log::Error("协议事件" + tree.ComponentText(0) + ": 有参数被删除!key:" + key);
                return farsail::Ok();
            }
            const std::int32_t k = farsail::ParseInt32(key).value;
            if (!record.inDatas.emplace(k, TypeAndPath(found->second)).second) {
                return farsail::Error{"protocol event " + tree.Name + ": node " + key +
                                      " is a parameter twice"};
            }
            parameterMap.emplace(key, found->second);
            sharedName |= !names.insert(LastSegment(found->second.valueStr)).second;
        }
        const auto* returns = tree.GetComponent<UIFrame::HashCodeShowComponent>();
        for (const std::string& text : returns ? returns->hashCodes : std::vector<std::string>{}) {
            const std::string key = KeyField(text);
            auto found = keyValueClass.find(key);
            if (found == keyValueClass.end()) {
                Log::Error("可能存在已经被删除的字段还存在协议字段的参数或返回值中：" + key);
                return farsail::Error{"protocol event " + tree.Name + ": return value " + key +
                                      " has no node"};
            }
            if (!record.outDatas.emplace(farsail::ParseInt32(key).value, TypeAndPath(found->second)).second) {
                return farsail::Error{"protocol event " + tree.Name + ": node " + key + " is returned twice"};
            }
        }
        record.funName = dirName + TextTool::SetFirstToUpper(tree.Name);
        if (sharedName) {
            Log::Warning("Request " + record.funName +
                         ": two parameters end in the same name; its members are named by their full paths");
        }
        auto fun = ClassDemo::GetProtoFun(record.funName, tree.hashCode, ProtoFuns.size(), parameterMap);
        if (!fun) {
            return farsail::Error{fun.error()};
        }
        ProtoFuns.push_back(std::move(*fun));
        ProtoKeyValue.emplace(farsail::Format(tree.hashCode), record.funName);
        record.Name = tree.ComponentText(3);
        ProtoCenterGo::GoKeyValue.push_back(std::move(record));
    }
    const std::string prefix =
        tree.Name == "Proto" ? dirName : dirName + TextTool::SetFirstToUpper(tree.Name) + "/";
    for (const auto& child : tree.tran().childs) {
        if (auto walked = LoopProtoEvent(*child, prefix); !walked) {
            return walked;
        }
    }
    return farsail::Ok();
}
