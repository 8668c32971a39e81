#include "tools/ProtoCenterCreate.h"

#include <set>

#include "platform/engine/Log.h"
#include "tools/ProtoCenterGo.h"
#include "tools/ProtoCreateTestApi.h"
#include "platform/base/NumberFormat.h"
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

std::string TypeAndPath(const UIFrame::ClassToolData& record) {
    return (record.isNorType ? record.newTypeName : record.oldTypeName) + "_" + record.valueStr;
}

std::string LastSegment(const std::string& path) {
    auto dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

}  // namespace

farsail::Result<void> ProtoCenterCreate::CreateProtoFun(
    const UIFrame::NodeTree& tree, const farsail::OrderedMap<std::string, UIFrame::ClassToolData>& _keyValueClass) {
    ProtoCenterGo::GoKeyValue.clear();
    keyValueClass = _keyValueClass;
    ProtoKeyValue.clear();
    if (auto walked = LoopProtoEvent(tree, ""); !walked) {
        return walked;
    }
    if (auto go = ProtoCenterGo::CreateToGo(); !go) {
        return go;
    }
    return ProtoCreateTestApi::Build(ProtoCenterGo::GoKeyValue);
}

farsail::Result<void> ProtoCenterCreate::LoopProtoEvent(const UIFrame::NodeTree& tree, const std::string& dirName) {
    if (dynamic_cast<const ProtoEventTree*>(&tree)) {
        GoProtoData record;
        std::set<std::string> names;
        bool sharedName = false;
        const auto* parameters = tree.GetComponent<UIFrame::InComponent>();
        for (const std::string& text : parameters ? parameters->hashCodes : std::vector<std::string>{}) {
            const std::string key = KeyField(text);
            if (key == "0") {
                // Read from the caller's key list: no node; listed as key 0, path "keys.<member>".
                const std::string member = text.substr(0, text.find('_'));
                if (!record.inDatas.emplace(0, "int_keys." + member).second) {
                    return farsail::Error{"protocol event " + tree.Name + ": two members read the key list"};
                }
                sharedName |= !names.insert(member).second;
                continue;
            }
            auto found = keyValueClass.find(key);
            if (found == keyValueClass.end()) {
                Log::Error(key);
                Log::Error("协议事件" + tree.ComponentText(0) + ": 有参数被删除!key:" + key);
                return farsail::Ok();
            }
            const std::int32_t k = farsail::ParseInt32(key).value;
            if (!record.inDatas.emplace(k, TypeAndPath(found->second)).second) {
                return farsail::Error{"protocol event " + tree.Name + ": node " + key + " is a parameter twice"};
            }
            sharedName |= !names.insert(LastSegment(found->second.valueStr)).second;
        }
        const auto* returns = tree.GetComponent<UIFrame::HashCodeShowComponent>();
        for (const std::string& text : returns ? returns->hashCodes : std::vector<std::string>{}) {
            const std::string key = KeyField(text);
            auto found = keyValueClass.find(key);
            if (found == keyValueClass.end()) {
                Log::Error("可能存在已经被删除的字段还存在协议字段的参数或返回值中：" + key);
                return farsail::Error{"protocol event " + tree.Name + ": return value " + key + " has no node"};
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
        ProtoKeyValue.emplace(farsail::Format(tree.hashCode), record.funName);
        record.Name = tree.ComponentText(3);
        ProtoCenterGo::GoKeyValue.push_back(std::move(record));
    }
    const std::string prefix = tree.Name == "Proto" ? dirName : dirName + TextTool::SetFirstToUpper(tree.Name) + "/";
    for (const auto& child : tree.tran().childs) {
        if (auto walked = LoopProtoEvent(*child, prefix); !walked) {
            return walked;
        }
    }
    return farsail::Ok();
}
