#include "tools/TypeMgr.h"

#include "tables/rows/RowTypes.gen.h"

namespace {

const farsail::tables::RowTypeInfo* ByFullName(std::string_view typeName) {
    for (const farsail::tables::RowTypeInfo& type : farsail::tables::AllRowTypes()) {
        if (type.fullName == typeName) {
            return &type;
        }
    }
    return nullptr;
}

}  // namespace

const farsail::tables::RowTypeInfo* TypeMgr::GetTypeByStr(std::string_view typeName) {
    if (const farsail::tables::RowTypeInfo* type = ByFullName(typeName)) {
        return type;
    }
    for (const farsail::tables::RowTypeInfo& type : farsail::tables::AllRowTypes()) {
        if (type.name == typeName) {
            return &type;
        }
    }
    return nullptr;
}

std::vector<std::string> TypeMgr::GetTypeFieldNames(std::string_view typeName) {
    std::vector<std::string> names;
    if (const farsail::tables::RowTypeInfo* type = ByFullName(typeName)) {
        for (const farsail::tables::RowColumnInfo& column : type->columns) {
            names.emplace_back(column.name);
        }
    }
    return names;
}

farsail::OrderedMap<std::string, std::string> TypeMgr::GetTypeFieldNamesAndTypes(std::string_view typeName) {
    farsail::OrderedMap<std::string, std::string> fields;
    if (const farsail::tables::RowTypeInfo* type = ByFullName(typeName)) {
        for (const farsail::tables::RowColumnInfo& column : type->columns) {
            fields.emplace(std::string(column.name), std::string(column.type));
        }
    }
    return fields;
}

void TypeMgr::GetTypeDes(std::string_view typeName, const std::function<void()>& callback) {
    // No class this look-up knows has a described property: there is nothing to log.
}
