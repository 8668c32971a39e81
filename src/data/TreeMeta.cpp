#include "data/TreeMeta.h"

#include <cstring>

namespace farsail {

const char* TreeKindName(TreeKind kind) {
    switch (kind) {
        case TreeKind::Int: return "int";
        case TreeKind::Long: return "long";
        case TreeKind::Float: return "float";
        case TreeKind::Text: return "text";
        case TreeKind::Node: return "node";
        case TreeKind::List: return "list";
        case TreeKind::Map: return "map";
        case TreeKind::TextMap: return "maptext";
    }
    return "?";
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
    const TreeClassInfo* bare = nullptr;
    for (const TreeClassInfo* info : AllClasses()) {
        if (name == info->qualifiedName) {
            return info;
        }
        if (!bare && name == info->name) {
            bare = info;
        }
    }
    return bare;
}

}  // namespace farsail
