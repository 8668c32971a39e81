#pragma once
// The generation run over the data tree schema: for the client one C++ class for the root
// and for every module (but "Proto"), list entry and map entry with children, in the
// namespace TreeData (<class>.h into Config::AutoTreeDataPath()); for the game server one Go
// struct for the root and for every module, list entry and map entry, and one proto3 file
// holding one message for each (<struct>.go into Config::AutoGoTreeDataPath(),
// "protobuf.proto" into Config::AutoProtoTreeDataPath()). Reading a node's
// ClassStr, GoStr or ProtoStr builds its own class, struct or message depth first
// (NodeTree.h), so a child is complete before its parent is written. The classes are the
// template's form of the record classes; the build compiles the ones its own generator
// (schema/tree/generate_tree.py) writes from the same schema. Tool target only.
#include <string>

#include "platform/base/Result.h"

namespace UIFrame {
class NodeTree;
}
class RootTree;

class CreateJsonClass {
public:
    // The whole run on the schema root: its ClassStr, its GoStr, then its ProtoStr, each left
    // out when its flag is false. The first failed write is the error; a root without children
    // writes nothing.
    [[nodiscard]] static farsail::Result<void> Create(const RootTree& root, bool classes = true,
                                                      bool structs = true, bool proto = true);

    // The C++ class `className` of the node's children: one member per child, in order, each
    // child's ClassStr (an empty one too), closed by the generated-code comment, in the
    // namespace TreeData, written into Config::AutoTreeDataPath().
    static void CreateClass(const UIFrame::NodeTree& node, const std::string& className);

    // The Go struct `className` of the node's children (non-empty member texts, in order),
    // written into Config::AutoGoTreeDataPath().
    static void CreateGo(const UIFrame::NodeTree& node, const std::string& className);
    // The proto3 message `className` of the node's children, into ProtoBufBody::Result.
    static void CreateProtoBuf(const UIFrame::NodeTree& node, const std::string& className);
    // The proto3 file step of the root (the root's ProtoStr): "protobuf.proto" written into
    // Config::AutoProtoTreeDataPath().
    static void CreateProtoFile(const UIFrame::NodeTree& root, const std::string& className);

private:
    static void Fail(const farsail::Result<void>& written);
    static inline std::string s_error;
};
