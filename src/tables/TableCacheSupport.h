#pragma once
// What the generated TableCache properties share: reading a TableName member's
// table and the load-on-first-use rule.
#include "tables/TableReader.h"
#include "tables/rows/RowsRead.gen.h"
#include "tables/rows/TableName.gen.h"

namespace farsail::tables {

// Reads the table of a member from its text asset (the member's name, exact case),
// with the tolerant cells its registry entry names. The text form is the one in
// use; the byte form (read instead when the byte-table setting is on) joins here
// with the byte reader.
template <typename R>
TablePtr<R> ReadTable(TableName name) {
    const TableInfo& info = GetTableInfo(name);
    return ReadTable<R>(info.asset, false, info.tolerantCells);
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
