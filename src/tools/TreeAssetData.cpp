/*
 * Builds a tree of nodes from the schema, walks it into lookup tables and turns those tables into
 * generated text. BuildFromSchema hangs the schema's classes under a fresh root, with AddRequests
 * adding the request routes, and LoopTreeToGetFunStr then fills keyValueClass, keyValue, objTo,
 * m_recordNodes and cacheProtoTree. CreateProto, RewriteAllValueData and KeyIndexText read what
 * that walk left, so it has to come first; CreateKeyValue runs them in this order and stops at the
 * first failure. AllTree is a separate index by key, filled by InitAllTree and read by GetTree,
 * which the walk neither uses nor refreshes.
 */
#include "tools/TreeAssetData.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "boot/Config.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "tools/ClassDemo.h"
#include "tools/ProtoCenterCreate.h"
#include "tools/TreeSchema.h"
#include "util/TextTool_files.h"

namespace UIFrame {

namespace {

// Changes just an ASCII lower-case first letter ("our" becomes "Our"); empty text and names that
// start with another character come back unchanged.
std::string UpperFirst(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

bool Holds(const std::vector<std::string>& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The schema files say "text" where the node components and the generated code say "string"; other
// kinds have the same name on both sides.
std::string SchemaType(const std::string& kind) {
    return kind == "text" ? "string" : kind;
}

}  // namespace

const std::vector<std::string> TreeAssetData::HaveJosnType = {"模块", "lst", "map"};
const std::vector<std::string> TreeAssetData::LstType = {"lst", "map"};

TreeAssetData::TreeAssetData() {
    CreateRoot("root", Height + 4);
}

void TreeAssetData::CreateRoot(const std::string& name, float height) {
    farsail::engine::Log::Info("createRoot");
    // Replaces the whole tree. AllTree and the tables of an earlier walk still hold the old nodes
    // until InitAllTree and LoopTreeToGetFunStr run again.
    _root = std::make_shared<RootTree>(name);
    _root->isRoot = true;
    auto* box = _root->AddComponent<BoxComponent>();
    box->Init(_root.get(), name, 30, height);
}

void TreeAssetData::InitAllTree() {
    AllTree.clear();
    std::function<void(const std::shared_ptr<NodeTree>&)> add = [&](const std::shared_ptr<NodeTree>& node) {
        // emplace keeps the first node met for a key, so nodes that share a key, such as entry
        // members at key 0, leave a single entry here.
        AllTree.emplace(node->hashCode, node);
        for (const auto& child : node->tran().childs) {
            add(child);
        }
    };
    add(_root);
}

// Answers from the last InitAllTree, with null for a key that is not in it; nodes added to the
// tree since then are not found.
std::shared_ptr<NodeTree> TreeAssetData::GetTree(std::int32_t key) const {
    auto it = AllTree.find(key);
    return it == AllTree.end() ? nullptr : it->second;
}

farsail::Result<void> TreeAssetData::LoopTreeToGetFunStr() {
    keyValueClass.clear();
    keyValue.clear();
    objTo.clear();
    m_recordNodes.clear();
    cacheProtoTree.reset();
    // Holds the first duplicate key found. The walk goes on with the siblings after it, but the
    // tables are emptied at the end, so no caller sees a partial result.
    std::string failure;
    std::function<void(const std::shared_ptr<NodeTree>&, const std::string&, const std::string&,
                       const std::string&, bool)>
        walk = [&](const std::shared_ptr<NodeTree>& node, const std::string& access,
                   const std::string& pathName, const std::string& raw, bool inside) {
            std::string nodeAccess = access;
            std::string nodePath = pathName;
            std::string nodeRaw = raw;
            bool childInside = inside;
            if (!node->isRoot) {
                // Class and path names use the capitalised name, while nodeRaw keeps the name as
                // the node has it.
                std::string n = UpperFirst(node->Name);
                nodeAccess += "." + n;
                nodePath += "_" + n;
                nodeRaw += "." + node->Name;
                ClassToolData record;
                record.valueStr = nodeAccess;
                record.oldTypeName = node->TypeName;
                // For modules, lists and maps the type is the node's own name as a class; other
                // nodes take it from their field type component, or get an empty type if they have
                // none.
                if (Holds(HaveJosnType, node->TypeName)) {
                    record.newTypeName = n;
                } else {
                    const auto* type = node->GetComponent<FieldTypeComponent>();
                    record.newTypeName = type ? type->currentName : "";
                    record.isNorType = true;
                }
                // The list or map node itself is still a value of the tree; what lies below it is
                // marked as entry content. Once set, the flag is handed down to all deeper levels.
                if (inside) {
                    record.isListOrMap = true;
                } else if (dynamic_cast<LstTree*>(node.get()) || dynamic_cast<MapTree*>(node.get())) {
                    childInside = true;
                    // A map without child nodes has no entry class to describe its values, so the
                    // value type is read from the node's component. With children mapOneType stays
                    // empty, which ValueNodes reads as a map of class entries.
                    if (dynamic_cast<MapTree*>(node.get()) && node->tran().childCount() == 0) {
                        record.mapOneType = node->ComponentText(1);
                    }
                }
                // The raw path starts with the root's name, so for a root named "root" and a child
                // "our" the text becomes "AllValueData.Instance.rootData.our   Our".
                record.Name = ReplaceAll("AllValueData.Instance." + nodeRaw, ".root.", ".rootData.") + "   " +
                              record.newTypeName;
                // Members of entries without a key of their own are walked but not registered.
                if (!(inside && node->hashCode == 0)) {
                    // Outside lists and maps key 0 counts as a key like others, so two such nodes
                    // at key 0 end the walk with the duplicate error.
                    std::string key = farsail::Format(node->hashCode);
                    if (keyValueClass.count(key)) {
                        if (failure.empty()) {
                            failure = "node key " + key + " is used twice (" + keyValue[key] + " and " +
                                      nodePath + ")";
                        }
                        return;
                    }
                    // The same key text goes into keyValueClass, keyValue and m_recordNodes
                    // together; ValueNodes relies on this to find the schema node of a record.
                    keyValueClass.emplace(key, record);
                    keyValue.emplace(key, nodePath);
                    objTo.emplace(nodePath, record);
                    m_recordNodes.emplace(key, node);
                }
                if (dynamic_cast<ModuleTree*>(node.get()) && node->Name == "Proto") {
                    // Returning here keeps the request modules and protocol events below out of
                    // the tables; CreateProto works on them through cacheProtoTree instead.
                    cacheProtoTree = node;
                    return;
                }
            }
            for (const auto& child : node->tran().childs) {
                walk(child, nodeAccess, nodePath, nodeRaw, childInside);
            }
        };
    // These are the prefixes for the three spellings. A node "temp" under "our" ends up with
    // access "rootData.Our.Temp", path name "Root_Our_Temp" and raw path "root.our.temp".
    walk(_root, "rootData", "Root", _root->Name, false);
    if (!failure.empty()) {
        keyValueClass.clear();
        keyValue.clear();
        objTo.clear();
        m_recordNodes.clear();
        return farsail::Error{failure};
    }
    return farsail::Ok();
}

farsail::Result<void> TreeAssetData::CreateProto() const {
    if (!cacheProtoTree) {
        return farsail::Ok();
    }
    return ProtoCenterCreate::CreateProtoFun(*cacheProtoTree, keyValueClass);
}

std::string TreeAssetData::KeyIndexText() const {
    std::string constants;
    std::string entries;
    for (const auto& [key, pathName] : keyValue) {
        // The walk appends "_" and then the name, so an empty name leaves the underscore at the
        // end of the path name.
        if (!pathName.empty() && pathName.back() == '_') {
            continue;  // a node without a name
        }
        // Key 256 with path name Root_Our gives the constant line Root_Our = "256" and the map
        // line "256": "Root_Our", the first indented by one tab and the second by two. The line
        // break goes before each line but the first, so neither block ends with one.
        constants += (constants.empty() ? "" : "\r\n") + ("\t" + pathName + " = \"" + key + "\"");
        entries += (entries.empty() ? "" : "\r\n") + ("\t\t\"" + key + "\": \"" + pathName + "\",");
    }
    std::string text = ClassDemo::GoStr;
    // Both placeholder words are 8 characters long and must stand in the template: with npos as
    // position, replace throws std::out_of_range.
    text.replace(text.find("keyvalue"), 8, constants);
    text.replace(text.find("valuekey"), 8, entries);
    return text;
}

farsail::Result<void> TreeAssetData::CreateKeyValue() {
    if (farsail::Result<void> walked = LoopTreeToGetFunStr(); !walked) {
        return walked;
    }
    if (farsail::Result<void> routes = CreateProto(); !routes) {
        return routes;
    }
    if (farsail::Result<void> client = RewriteAllValueData(Config::AutoTreeDataPath()); !client) {
        return client;
    }
    // The index is written last, so a failure in an earlier step leaves the previous index file as
    // it was.
    return farsail::TextToolFiles::WriteByUTF8(
        (std::filesystem::path(Config::AutoGoTreeDataPath()) / "index").string(), KeyIndexText());
}

std::string TreeAssetData::TreeSavePath() {
    return Config::DataCenterPath();
}

farsail::Result<void> TreeAssetData::BuildFromSchema(const farsail::TreeSchema& schema) {
    // Maps the dotted path of a value node to its key; if a path has two rows, the first one
    // counts.
    std::map<std::string, std::int64_t> keys;
    for (const auto& row : schema.nodes) {
        keys.emplace(row.path, row.key);
    }
    const farsail::TreeSchemaClass* rootClass = schema.FindClass("Root");
    // Checked before CreateRoot, so a schema without this class leaves the holder's present tree
    // in place.
    if (!rootClass) {
        return farsail::Error{"the schema has no class Root"};
    }
    CreateRoot("root", Height + 4);
    // Names of the classes being expanded from the root down to the current node. Just ancestors
    // are on it, so two siblings of the same class are both expanded.
    std::vector<std::string> chain;
    std::function<void(const farsail::TreeSchemaClass&, NodeTree&, const std::string&, bool)> fill =
        [&](const farsail::TreeSchemaClass& k, NodeTree& parent, const std::string& path, bool inside) {
            // Without this stop the recursion would not end. If Itemone holds a list of Itemone,
            // the inner list node is created but gets no children.
            if (std::find(chain.begin(), chain.end(), k.name) != chain.end()) {
                return;  // an entry that holds a collection of its own class
            }
            chain.push_back(k.name);
            for (const auto& m : k.members) {
                std::shared_ptr<NodeTree> node;
                const farsail::TreeSchemaClass* target =
                    m.target.empty() ? nullptr : schema.FindClass(m.target);
                if (m.kind == "node") {
                    node = std::make_shared<ModuleTree>(m.name);
                } else if (m.kind == "list") {
                    node = std::make_shared<LstTree>(m.name);
                } else if (m.kind == "map" || m.kind == "maptext") {
                    node = std::make_shared<MapTree>(m.name);
                    const farsail::TreeSchemaMember* key = target ? target->Find("Key") : nullptr;
                    // The component of a map holds the type of its entries' "Key" member; a map
                    // whose class is not found, or has no such member, falls back to "string".
                    node->GetComponent<FieldTypeComponent>()->currentName =
                        m.kind == "maptext" ? "string" : SchemaType(key ? key->kind : "text");
                } else {
                    node = std::make_shared<FieldTree>(m.name);
                    node->GetComponent<FieldTypeComponent>()->currentName = SchemaType(m.kind);
                }
                node->GetComponent<NameComponent>()->currentName = m.name;
                std::string p = path.empty() ? m.name : path + "." + m.name;
                if (!inside) {
                    auto it = keys.find(p);
                    // A path without a row gets key 0. The cast expects keys in the signed 32-bit
                    // range, which TreeSchema::Validate checks and this method does not.
                    node->hashCode = it == keys.end() ? 0 : static_cast<std::int32_t>(it->second);
                }
                // Nodes are attached in the order of the class members, and that order becomes the
                // order of the walk and so of the generated lines.
                node->tran().SetParent(&parent.tran());
                if (target) {
                    // Below a list or map the flag stays true, even through child nodes, so entry
                    // members are not looked up in the key table.
                    fill(*target, *node, p, inside || m.kind != "node");
                }
            }
            chain.pop_back();
        };
    // The empty start path keeps first-level names free of a leading dot, as in "Our" and
    // "Our.Temp", the form the paths of the node rows have.
    fill(*rootClass, *_root, "", false);
    AddRequests(schema);
    return farsail::Ok();
}

void TreeAssetData::AddRequests(const farsail::TreeSchema& schema) {
    if (schema.requests.empty()) {
        return;
    }
    // A "Proto" node that came from the schema's classes is reused, so the requests join its
    // children.
    std::shared_ptr<NodeTree> proto = _root->tran().FindChild("Proto");
    if (!proto) {
        proto = std::make_shared<ModuleTree>("Proto");
        proto->GetComponent<NameComponent>()->currentName = "Proto";
        proto->tran().SetParent(&_root->tran());
    }
    std::map<std::string, std::int64_t> protocolKey;
    for (const auto& r : schema.routes) {
        protocolKey.emplace(r.route, r.key);
    }
    std::set<std::int64_t> nodeKeys;
    for (const auto& n : schema.nodes) {
        nodeKeys.insert(n.key);
    }
    for (const auto& request : schema.requests) {
        NodeTree* parent = proto.get();
        std::string rest = request.route;
        // Cuts the route at its slashes: "user/bag/open" gives the modules user and bag and leaves
        // "open" as the event's name. FindChild lets routes with the same leading segments share
        // their modules.
        for (auto slash = rest.find('/'); slash != std::string::npos; slash = rest.find('/')) {
            std::string module = rest.substr(0, slash);
            rest = rest.substr(slash + 1);
            std::shared_ptr<NodeTree> child = parent->tran().FindChild(module);
            if (!child) {
                child = std::make_shared<ModuleTree>(module);
                child->GetComponent<NameComponent>()->currentName = module;
                child->tran().SetParent(&parent->tran());
            }
            // The raw pointer stays valid after child goes out of scope because the parent's child
            // list owns the node.
            parent = child.get();
        }
        auto event = std::make_shared<ProtoEventTree>(rest);
        event->GetComponent<NameComponent>()->currentName = rest;
        auto key = protocolKey.find(request.route);
        // A route without a protocol row still gets its event, at key 0.
        event->hashCode = key == protocolKey.end() ? 0 : static_cast<std::int32_t>(key->second);
        auto* parameters = event->GetComponent<InComponent>();
        for (const auto& m : request.members) {
            // A member read from the caller's key list names node key 0 (no node has it); a
            // member that reads a node key no node has carries its type as a third field.
            std::string text = m.name + "_" + farsail::Format(m.fromKeys ? 0 : m.nodeKey);
            if (!m.fromKeys && !nodeKeys.count(m.nodeKey)) {
                text += "_" + SchemaType(m.type);
            }
            // A member Id that reads node 256 is listed as "Id_256", one from the caller's key
            // list as "Id_0", and a string member whose key 512 no node has as "Id_512_string".
            parameters->hashCodes.push_back(std::move(text));
        }
        event->tran().SetParent(&parent->tran());
    }
}

}  // namespace UIFrame
