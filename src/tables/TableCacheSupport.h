#pragma once
// What the generated TableCache properties share: reading a TableName member's
// table, the load-on-first-use rule and the steps of the byte export.
#include <functional>
#include <vector>

#include "boot/Config.h"
#include "tables/TableBytes.h"
#include "tables/TableReader.h"
#include "tables/rows/RowsRead.gen.h"
#include "tables/rows/TableName.gen.h"

namespace farsail::tables {

// Reads the table of a member: from its byte asset when Config::IsReadTabByBytes
// is set (a missing byte asset gives an empty table), otherwise from its text
// asset (the member's name, exact case) with the tolerant cells its registry
// entry names. The byte form of each class is instantiated next to the class; a
// class without one does not compile here.
template <typename R>
TablePtr<R> ReadTable(TableName name) {
    const TableInfo& info = GetTableInfo(name);
    if (Config::IsReadTabByBytes) {
        return ReadTableByte<R>(info.asset);
    }
    return ReadTable<R>(info.asset, false, info.tolerantCells);
}

// The text read of a member with the editor path: reads nothing, an empty table.
template <typename R>
TablePtr<R> ReadTableEditor(TableName name) {
    return ReadTable<R>(GetTableInfo(name).asset, true);
}

template <typename R>
bool SaveTableByte(const TableDict<R>& table, TableName name) {
    return SaveTableByte(table, GetTableInfo(name).asset);
}

// One step of the byte export: the member's table, already read, is written when `take`
// accepts the member, and the member is then added to `written` if the save succeeded.
template <typename R>
void SaveTakenTableByte(const TablePtr<R>& table, TableName name, const std::function<bool(TableName)>& take,
                        std::vector<TableName>& written) {
    if (take(name) && SaveTableByte(*table, name)) {
        written.push_back(name);
    }
}

// The cached table when it holds rows; otherwise reads it and keeps what was read.
template <typename R>
TablePtr<R> CachedTable(TablePtr<R>& field, TableName name) {
    if (field && !field->empty()) {
        return field;
    }
    field = ReadTable<R>(name);
    return field;
}

}  // namespace farsail::tables
