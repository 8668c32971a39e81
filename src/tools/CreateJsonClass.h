#pragma once
// The generation run over the data tree schema for the game server: one Go struct for the
// root and for every module, list entry and map entry, and one proto3 file holding one
// message for each (Go into AutoGoTreeDataPath, "protobuf.proto" into AutoProtoTreeDataPath;
// an empty folder setting skips that output). Reading a node's GoStr or ProtoStr builds its
// own struct or message depth first (NodeTree.h), so a child is complete before its parent
// is written. The C++ record classes of the same schema are written by the build's own
// generator (schema/tree/generate_tree.py), not by this run. Tool target only.
#include <string>

#include "platform/base/Result.h"

namespace UIFrame {
class NodeTree;
}
class RootTree;

class CreateJsonClass {
public:
    static inline std::string AutoGoTreeDataPath;
    static inline std::string AutoProtoTreeDataPath;

    // The whole run on the schema root: its GoStr, then its ProtoStr. The first failed
    // write is the error; a root without children writes nothing.
    [[nodiscard]] static farsail::Result<void> Create(const RootTree& root);

    // The Go struct `className` of the node's children (non-empty member texts, in order).
    static void CreateGo(const UIFrame::NodeTree& node, const std::string& className);
    // The proto3 message `className` of the node's children, into ProtoBufBody::Result.
    static void CreateProtoBuf(const UIFrame::NodeTree& node, const std::string& className);
    // The proto3 file step of the root (the root's ProtoStr).
    static void CreateProtoFile(const UIFrame::NodeTree& root, const std::string& className);

private:
    static void Fail(const farsail::Result<void>& written);
    static inline std::string s_error;
};
