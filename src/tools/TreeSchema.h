#pragma once
// The data tree schema as the developer tools hold it: the record classes with
// their members in declaration order, the value nodes with their node keys in
// tree order, and the protocol keys of the request routes. Read from the three
// text files of schema/tree/ (classes.txt, nodes.txt, protocol.txt), the same
// files the build's generator reads; Validate() checks what the tree promises:
//   - node keys and protocol keys are signed 32-bit, non-zero multiples of 128,
//     unique, and no protocol key is a node key;
//   - every member is int, long, float, text, node, list, map or maptext;
//   - a child node's class is named like its member and stands at one place, a
//     list's or map's entry class is the member's name with "one" appended and
//     never serves both a list and a map; a class declared twice (a shared entry
//     class) has the same members each time;
//   - the value node rows are exactly the members reachable from Root through
//     child nodes, in tree order, with matching kind, rule word and class, and
//     the per-kind counts the file states;
//   - the routes of each module (a route's segments but the last) stand together
//     in protocol.txt, the order in which the tools walk them.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Result.h"

namespace farsail {

struct TreeSchemaMember {
    std::string name;
    std::string kind;    // int long float text node list map maptext
    std::string target;  // class of a node, entry class of a list or map; "" otherwise
    int line = 0;
};

struct TreeSchemaClass {
    std::string name;
    std::string tag;  // "" (in the tree), "free", "global" (outside TreeData), "display"
    std::vector<TreeSchemaMember> members;
    std::vector<std::vector<std::string>> ctors;  // display records only
    int line = 0;

    const TreeSchemaMember* Find(const std::string& member) const;
    bool InTreeData() const { return tag.empty() || tag == "free"; }
};

struct TreeSchemaNode {
    std::int64_t key = 0;
    std::string path;
    std::string kind;
    std::string rule;
    std::string className;
    int line = 0;
};

struct TreeSchemaRoute {
    std::int64_t key = 0;
    std::string route;
    int line = 0;
};

// One member of a route's request record (routes.txt): its name, its type and its source:
// the node key of a node of nodes.txt (given there by path, or as a bare key), or the
// caller's key list (fromKeys).
struct TreeSchemaRequestMember {
    std::string name;
    std::string type;    // int long text node list map
    std::string source;  // as written: a node path, a node key or "keys[0]"
    bool fromKeys = false;
    std::int64_t nodeKey = 0;
    int line = 0;
};

struct TreeSchemaRequest {
    std::string route;
    std::vector<TreeSchemaRequestMember> members;
    int line = 0;
};

class TreeSchema {
public:
    // Reads classes.txt, nodes.txt and protocol.txt of `folder`, and routes.txt when the
    // folder has one; fails on a missing file, a line that does not parse or a request
    // member whose source is no node path, node key or "keys[0]" (file and line named).
    [[nodiscard]] static Result<TreeSchema> Load(const std::filesystem::path& folder);

    // Every broken rule, one message per line; ok when the schema holds.
    [[nodiscard]] Result<void> Validate() const;

    // A TreeData class by name; null when there is none.
    const TreeSchemaClass* FindClass(const std::string& name) const;

    std::vector<TreeSchemaClass> classes;  // in file order, repeated declarations merged
    std::vector<TreeSchemaNode> nodes;
    std::vector<TreeSchemaRoute> routes;
    std::vector<TreeSchemaRequest> requests;  // routes.txt, in file order
    std::map<std::string, int> statedCounts;  // "@counts" of nodes.txt
    int statedRouteCount = -1;                // "@count" of protocol.txt

private:
    std::vector<std::string> m_loadErrors;  // repeated declarations that differ
};

}  // namespace farsail
