#pragma once
// Test access to any value node by its path, through the member tables only (not the
// generated walkers the handlers use), so the two cross-check each other.
#include <string>
#include <string_view>

#include "data/TreeMeta.h"
#include "data/generated/TreeData.gen.h"

namespace farsail::testing {

struct NodeSlot {
    void* owner = nullptr;  // the record holding the member; null when a node on the way is missing
    const TreeMemberInfo* member = nullptr;
};

inline NodeSlot SlotAt(TreeData::Root& root, std::string_view path) {
    void* record = &root;
    const TreeClassInfo* cls = &TreeMeta::Info<TreeData::Root>();
    while (true) {
        auto dot = path.find('.');
        const TreeMemberInfo* m = cls->Find(path.substr(0, dot));
        if (!m) {
            return {};
        }
        if (dot == std::string_view::npos) {
            return {record, m};
        }
        cls = &m->target();
        record = cls->slotGet(static_cast<char*>(record) + m->offset);
        if (!record) {
            return {};
        }
        path.remove_prefix(dot + 1);
    }
}

// The scalar at `path` as text (numbers through the one formatter); "<missing>" when absent.
inline std::string ScalarText(TreeData::Root& root, std::string_view path) {
    NodeSlot s = SlotAt(root, path);
    if (!s.owner) {
        return "<missing>";
    }
    switch (s.member->kind) {
        case TreeKind::Int:
            return Format(TreeField<std::int32_t>(s.owner, *s.member));
        case TreeKind::Long:
            return Format(TreeField<std::int64_t>(s.owner, *s.member));
        case TreeKind::Float:
            return Format(TreeField<float>(s.owner, *s.member), "R");
        case TreeKind::Text:
            return TreeField<std::string>(s.owner, *s.member);
        default:
            return "<composite>";
    }
}

// The object (node, list, map or text map) held at `path`; null when absent.
inline const void* ObjectAt(TreeData::Root& root, std::string_view path) {
    NodeSlot s = SlotAt(root, path);
    if (!s.owner) {
        return nullptr;
    }
    const void* slot = static_cast<char*>(s.owner) + s.member->offset;
    switch (s.member->kind) {
        case TreeKind::Node:
            return s.member->target().slotGet(slot);
        case TreeKind::List:
            return s.member->target().listOf(slot);
        case TreeKind::Map:
            return s.member->target().mapOf(slot);
        case TreeKind::TextMap:
            return TreeField<std::shared_ptr<TreeTextMap>>(s.owner, *s.member).get();
        default:
            return nullptr;
    }
}

}  // namespace farsail::testing
