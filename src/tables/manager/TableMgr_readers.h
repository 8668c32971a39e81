#pragma once
// TableMgr's one-table readers (declared in TableMgr.h): kept apart, since the
// generated row readers they need are long and few callers read a table directly.
#include <string_view>

#include "tables/TableCacheSupport.h"
#include "tables/manager/TableMgr.h"

template <typename T>
farsail::tables::TablePtr<T> TableMgr::ReadTable(TableName name) const {
    return farsail::tables::ReadTable<T>(name);
}

template <typename T>
farsail::tables::TablePtr<T> TableMgr::ReadTable(std::string_view name, bool isUseEditor) const {
    return farsail::tables::ReadTable<T>(name, isUseEditor);
}

template <typename T>
farsail::tables::TablePtr<T> TableMgr::ReadTableByte(TableName name) const {
    return farsail::tables::ReadTableByte<T>(farsail::tables::AssetName(name));
}

template <typename T>
farsail::tables::TablePtr<T> TableMgr::ReadTableEditor(TableName name) const {
    return farsail::tables::ReadTableEditor<T>(name);
}

template <typename T>
bool TableMgr::SaveTableByte(const farsail::tables::TableDict<T>& t, TableName name) const {
    return farsail::tables::SaveTableByte(t, name);
}
