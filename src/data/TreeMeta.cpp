/*
 * Looks up kinds, members and classes by exact, case-sensitive text with linear scans, giving null
 * or an empty optional when nothing matches.
 */
#include "data/TreeMeta.h"

namespace farsail {

const char* TreeKindName(TreeKind kind) {
    switch (kind) {
        case TreeKind::Int:
            return "int";
        case TreeKind::Long:
            return "long";
        case TreeKind::Float:
            return "float";
        case TreeKind::Text:
            return "text";
        case TreeKind::Node:
            return "node";
        case TreeKind::List:
            return "list";
        case TreeKind::Map:
            return "map";
        case TreeKind::TextMap:
            return "maptext";
    }
    // Reached only by a value outside the enum; TreeKindNamed never compares against it, so "?"
    // names no kind.
    return "?";
}

std::optional<TreeKind> TreeKindNamed(std::string_view name) {
    // A new kind must be added here as well as to the switch above, or its name is not found.
    for (TreeKind kind : {TreeKind::Int, TreeKind::Long, TreeKind::Float, TreeKind::Text, TreeKind::Node,
                          TreeKind::List, TreeKind::Map, TreeKind::TextMap}) {
        if (name == TreeKindName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

const TreeMemberInfo* TreeClassInfo::Find(std::string_view member) const {
    for (const auto& m : members) {
        if (member == m.name) {
            return &m;
        }
    }
    return nullptr;
}

const TreeClassInfo* TreeMeta::FindClass(std::string_view name) {
    const TreeClassInfo* outside = nullptr;
    for (const TreeClassInfo* info : AllClasses()) {
        std::string_view qualified = info->qualifiedName;
        if (qualified == name) {
            if (qualified.substr(0, 9) == "TreeData.") {
                return info;
            }
            // A bare-name match is only remembered, because a later "TreeData." class may still
            // win: "X" returns "TreeData.X" even when a plain "X" comes first in the table.
            outside = info;
        } else if (qualified.substr(0, 9) == "TreeData." && qualified.substr(9) == name) {
            return info;
        }
    }
    return outside;
}

}  // namespace farsail
