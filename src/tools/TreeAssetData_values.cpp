// The client's step of a generation run: from the records of the walk, the walkers from the
// root, the value handlers (SetInit's registrations) and the bodies of AllValueData's key
// accessors, as the build's generator writes them from the same schema; and the rewrite of
// SetOneData.
#include <filesystem>
#include <map>
#include <vector>

#include "boot/Config.h"
#include "platform/base/FileUtil.h"
#include "tools/ClassDemo.h"
#include "tools/TreeAssetData.h"
#include "util/TextTool.h"

namespace UIFrame {

namespace {

// The records of the walk as value nodes, in walk order: members of list and map entries,
// table-bound members and protocol events are no value nodes of the tree.
farsail::Result<std::vector<ClassDemo::ValueNode>> ValueNodes(
    const farsail::OrderedMap<std::string, ClassToolData>& records,
    const std::map<std::string, std::shared_ptr<const NodeTree>>& schemaNodes) {
    const std::string root = "rootData.";
    std::vector<ClassDemo::ValueNode> nodes;
    std::map<std::string, std::string> classOf;  // path of a node record -> its class
    for (const auto& [key, record] : records) {
        auto found = schemaNodes.find(key);
        const NodeTree* schemaNode = found == schemaNodes.end() ? nullptr : found->second.get();
        if (record.isListOrMap || dynamic_cast<const TableFieldTree*>(schemaNode) ||
            dynamic_cast<const ProtoEventTree*>(schemaNode)) {
            continue;
        }
        ClassDemo::ValueNode node;
        node.key = key;
        node.path =
            record.valueStr.rfind(root, 0) == 0 ? record.valueStr.substr(root.size()) : record.valueStr;
        const auto dot = node.path.rfind('.');
        node.name = dot == std::string::npos ? node.path : node.path.substr(dot + 1);
        node.parent = "Root";
        if (dot != std::string::npos) {
            auto parent = classOf.find(node.path.substr(0, dot));
            if (parent == classOf.end()) {
                return farsail::Error{"node " + node.path + " (" + key +
                                      ") is not held by a node of the tree"};
            }
            node.parent = parent->second;
        }
        const std::string& type = record.newTypeName;
        if (record.isNorType) {
            if (type != "int" && type != "long" && type != "float" && type != "string") {
                return farsail::Error{"node " + node.path + " (" + key + ") is of type " + type +
                                      ", which the data tree does not hold"};
            }
            node.kind = type == "string" ? "text" : type;
        } else if (record.oldTypeName == "模块") {
            node.kind = "node";
            node.className = type;
            classOf.emplace(node.path, type);
        } else if (record.oldTypeName == "lst" || record.mapOneType.empty()) {
            node.kind = record.oldTypeName == "lst" ? "list" : "map";
            node.className = type + "one";
        } else if (record.mapOneType == "string") {
            node.kind = "maptext";
        } else {
            return farsail::Error{"node " + node.path + " (" + key + ") is a map of " + record.mapOneType +
                                  ", which the data tree does not hold"};
        }
        nodes.push_back(std::move(node));
    }
    return nodes;
}

// The body of `method` in the source `path` replaced by `body` (TextTool's method rewrite). A
// source without the method would be written back unchanged; that is the error instead.
farsail::Result<void> Rewrite(const std::filesystem::path& path, const std::string& method,
                              const std::string& body) {
    auto text = TextTool::GetClassStrByRepaceFun(path.string(), method, body);
    if (!text) {
        return farsail::Error{text.error()};
    }
    if (text->find("\n" + body + "\n") == std::string::npos) {
        return farsail::Error{path.string() + " has no method " + method};
    }
    return farsail::WriteFileAtomic(path, *text);
}

}  // namespace

farsail::Result<void> TreeAssetData::RewriteAllValueData(const std::string& folder) const {
    auto nodes = ValueNodes(keyValueClass, m_recordNodes);
    if (!nodes) {
        return farsail::Error{nodes.error()};
    }
    const std::filesystem::path dir(folder);
    if (auto written = TextTool::WriteByUTF8((dir / kWalkFile).string(), ClassDemo::GetWalkStr(*nodes));
        !written) {
        return written;
    }
    for (const auto& [name, text] : ClassDemo::GetValueHandlerFiles(*nodes)) {
        if (auto written = TextTool::WriteByUTF8((dir / name).string(), text); !written) {
            return written;
        }
    }
    const std::pair<const char*, std::string> accessors[] = {
        {"GetStrValue", ClassDemo::GetStrValueBody(*nodes)},
        {"GetObjectValue", ClassDemo::GetObjectValueBody(*nodes)},
        {"SetValue", ClassDemo::SetValueBody(*nodes)},
    };
    for (const auto& [method, body] : accessors) {
        const std::string name(method);
        if (auto rewritten =
                Rewrite(dir / ("AllValueData_" + name + ".gen.cpp"), "AllValueData::" + name, body);
            !rewritten) {
            return rewritten;
        }
    }
    return farsail::Ok();
}

farsail::Result<void> TreeAssetData::changeSetOneFun() {
    if (auto walked = LoopTreeToGetFunStr(); !walked) {
        return walked;
    }
    auto nodes = ValueNodes(keyValueClass, m_recordNodes);
    if (!nodes) {
        return farsail::Error{nodes.error()};
    }
    return Rewrite(std::filesystem::path(Config::AutoTreeDataPath()) / kSetOneDataFile,
                   "AllValueData::SetOneData", ClassDemo::SetOneDataBody(*nodes));
}

}  // namespace UIFrame
