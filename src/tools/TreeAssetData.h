#pragma once
// Holder of the data tree schema and its generation run.
//
// One run walks the schema from its root once, depth first, a parent before its
// children: every keyed node gets a ClassToolData record under its node key
// (keyValueClass), its path name "Root_Our_Temp_StrId" (keyValue) and, by path
// name, the record again (objTo). The request module "Proto" is registered like
// any node but not descended. A node key used twice ends the run before anything
// is produced. From the records the run gives the server's key index text and the
// client's key parts: the walkers from the root, the value handlers and the bodies of
// AllValueData's key accessors, in the C++ the build's own generator
// (schema/tree/generate_tree.py) writes from the same schema files, which the build
// compiles; this holder is the developer tools' view.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "tools/NodeTree.h"

namespace farsail {
class TreeSchema;
}
class AllValueData;

namespace UIFrame {

class TreeAssetData {
public:
    static const std::vector<std::string> HaveJosnType;  // kinds whose nodes are classes
    static const std::vector<std::string> LstType;       // collection kinds
    static constexpr int OneItemHeight = 20;
    static constexpr int Range = 10000;
    static constexpr int Height = 16;

    // An empty schema root named "root".
    TreeAssetData();

    // Makes a new schema root `name` with its box component `height` high; logs "createRoot".
    void CreateRoot(const std::string& name, float height);
    const std::shared_ptr<RootTree>& Root() const { return _root; }

    // Every schema node under its key, parents before children.
    void InitAllTree();
    std::shared_ptr<NodeTree> GetTree(std::int32_t key) const;

    // The walk alone: fresh keyValueClass, keyValue and objTo. Fails on a key used twice.
    [[nodiscard]] farsail::Result<void> LoopTreeToGetFunStr();

    // The request routes' step of the run (after LoopTreeToGetFunStr): the protocol-event
    // walk over cacheProtoTree with the value-node map, then the request-builder files, the
    // Go definitions and the test API (ProtoCenterCreate::CreateProtoFun). Without a module
    // "Proto" nothing runs.
    [[nodiscard]] farsail::Result<void> CreateProto() const;

    // The server's key index ("index"): the key-map template with one constant and one
    // map entry per registered node, in walk order. Run LoopTreeToGetFunStr first.
    std::string KeyIndexText() const;

    // The client's step of the run (after LoopTreeToGetFunStr), in `folder`, one part after
    // the other: the walkers (kWalkFile) and SetInit's registrations, the value handlers
    // with their table (ValueHandlers<n>.gen.cpp, ValueHandlers.gen.cpp), written whole; then
    // the bodies of GetStrValue, GetObjectValue and SetValue rewritten in their sources
    // AllValueData_<method>.gen.cpp (TextTool's method rewrite), which must be there. One
    // case or handler per record in walk order, none for members of list and map entries,
    // table-bound members and protocol events. A scalar type or map value type the data tree
    // has no kind for is the error before any part is written; a missing source, or one
    // without the method, ends the step there with the parts before it written.
    [[nodiscard]] farsail::Result<void> RewriteAllValueData(const std::string& folder) const;

    // One generation run: the walk, the request routes' step, the client's step in
    // Config::AutoTreeDataPath(), then the key index written as the file "index" in
    // Config::AutoGoTreeDataPath(). A failed step ends the run; the steps before it stay
    // done (a failed walk writes nothing).
    [[nodiscard]] farsail::Result<void> CreateKeyValue();

    // Not part of a run: a fresh walk, then the body of AllValueData::SetOneData in the source
    // kSetOneDataFile of Config::AutoTreeDataPath() rewritten to one case per record (as
    // RewriteAllValueData counts them) that runs that record's handler of the table.
    [[nodiscard]] farsail::Result<void> changeSetOneFun();

    static constexpr const char* kWalkFile = "AllValueData_walk.gen.h";
    static constexpr const char* kSetOneDataFile = "AllValueData_handlers.cpp";

    // Where the editor keeps the schema: Config::DataCenterPath().
    static std::string TreeSavePath();

    // Loads the schema files into schema nodes under a fresh root: child nodes as modules,
    // lists and maps with their entry members as children, scalars as fields. Entry
    // members carry no key in the files; they stay at key 0 and the walk skips them.
    // The request records of routes.txt go under the module "Proto": one module per
    // route segment but the last, and a protocol event (keyed by the route's protocol
    // key) whose parameters part lists "<member>_<source node key>" in record order; a
    // member read from the caller's key list names node key 0, and a member that reads a
    // node key no node has is "<member>_<key>_<type>".
    [[nodiscard]] farsail::Result<void> BuildFromSchema(const farsail::TreeSchema& schema);

    // ---- the local store (data/LocalStore.h) ----
    // Loads the store into AllValueData.rootData; a holder whose AllData is the
    // AllValueData singleton and whose _rootStr is the text read. `path` is not
    // used: the file is always Config::DataCenterJsonPath(). A file that cannot be
    // read is the error.
    [[nodiscard]] static farsail::Result<std::shared_ptr<TreeAssetData>> ReadDataNodeManager(
        const std::string& path);
    // Writes the store from the live tree and keeps the text written in _rootStr.
    [[nodiscard]] farsail::Result<void> OnlySaveData();
    // The tools' save: the store (OnlySaveData), then one generation run (CreateKeyValue).
    // A store that cannot be written is the error and no run follows.
    [[nodiscard]] farsail::Result<void> SaveToFile();
    AllValueData* AllData = nullptr;

    std::string _rootStr;
    std::map<std::int32_t, std::shared_ptr<NodeTree>> AllTree;
    farsail::OrderedMap<std::string, ClassToolData> keyValueClass;  // node key text -> record
    farsail::OrderedMap<std::string, std::string> keyValue;         // node key text -> path name
    farsail::OrderedMap<std::string, ClassToolData> objTo;          // path name -> record
    std::shared_ptr<NodeTree> cacheProtoTree;                       // the request module

private:
    void AddRequests(const farsail::TreeSchema& schema);

    // The schema node of each record of the last walk, by node key text.
    std::map<std::string, std::shared_ptr<const NodeTree>> m_recordNodes;

    std::shared_ptr<RootTree> _root;
};

}  // namespace UIFrame
