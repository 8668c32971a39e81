#pragma once
// The table reader: one table text -> a new table in memory.
//
// Text form: rows separated by '⋚' (a "⋚\r\n" counts as one '⋚'; any other CR or
// LF stays in its cell), cells by '↕', cell 0 the row's key; a UTF-8 BOM in front
// is dropped. Every read builds a new dictionary and new rows, in text order.
//
// Malformed data never stops a read: a row with an empty cell 0, too few cells,
// a key or number cell that is not a number, or a key seen before is logged
// with the table name and its row index (0-based) and left out; the other rows
// load, the first row of a key wins. One empty piece after the last separator
// is taken as the file's end. Cells a table reads tolerantly (a table stored in
// another table's format) read a non-number as 0, logged once per table.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/ITable.h"
#include "tables/RowFormat.h"
#include "tables/TableDict.h"
#include "tables/TableTextSource.h"

namespace farsail::tables {

// Row pieces of a table text, in order (see the rules above).
std::vector<std::string_view> SplitRows(std::string_view text);

struct ReadOptions {
    std::string_view table = {};                  // names the table in log lines
    std::span<const int16_t> tolerantCells = {};  // number cells that read a non-number as 0
};

// Text of `path` from the current table text source.
std::string LoadTableText(std::string_view path);

// The per-class steps of a table: the reader, the byte form and the checks over
// every class share one loop each; a row class contributes only these (its
// generated Ops() returns RowOpsOf<itself>()).
struct RowOps {
    const RowFormat& format;
    std::shared_ptr<ITable> (*make)();
    // Adds the row under the key; false when the key is already there.
    bool (*insert)(void* table, int32_t key, std::shared_ptr<ITable>&& row);
    void (*reserve)(void* table, size_t rows);
    // The number of rows, and row `index` (in table order) with its key.
    size_t (*size)(const void* table);
    std::pair<int32_t, const ITable*> (*row)(const void* table, size_t index);
    // A new empty table of the class.
    std::shared_ptr<void> (*makeTable)();
    // Rows made together: a block of `count` fresh rows in one allocation, the row at
    // `index` in it, a row made fresh again in place, and a row of the block added under
    // the key (its pointer shares the block's ownership; false when the key is there).
    std::shared_ptr<void> (*makeBlock)(size_t count);
    ITable* (*blockAt)(void* block, size_t index);
    void (*renew)(ITable* row);
    bool (*insertFromBlock)(void* table, int32_t key, const std::shared_ptr<void>& block, ITable* row);
    // Empties the table.
    void (*clear)(void* table);
};

// Splits, fills and inserts every row of `text` (see the rules above).
void ReadRows(std::string_view text, const ReadOptions& options, const RowOps& ops, void* table);

namespace detail {

template <typename R>
std::shared_ptr<ITable> MakeRow() {
    return std::make_shared<R>();
}

template <typename R>
bool InsertRow(void* table, int32_t key, std::shared_ptr<ITable>&& row) {
    return static_cast<TableDict<R>*>(table)->TryAdd(key, std::static_pointer_cast<R>(std::move(row)));
}

template <typename R>
void ReserveRows(void* table, size_t rows) {
    static_cast<TableDict<R>*>(table)->reserve(rows);
}

template <typename R>
size_t RowCount(const void* table) {
    return static_cast<const TableDict<R>*>(table)->size();
}

template <typename R>
std::pair<int32_t, const ITable*> RowAt(const void* table, size_t index) {
    const auto& entry =
        *(static_cast<const TableDict<R>*>(table)->begin() + static_cast<std::ptrdiff_t>(index));
    return {entry.first, entry.second.get()};
}

template <typename R>
std::shared_ptr<void> MakeTable() {
    return std::make_shared<TableDict<R>>();
}

template <typename R>
std::shared_ptr<void> MakeBlock(size_t count) {
    return std::make_shared<R[]>(count);
}

template <typename R>
ITable* BlockAt(void* block, size_t index) {
    return static_cast<R*>(block) + index;
}

template <typename R>
void Renew(ITable* row) {
    R* r = static_cast<R*>(row);
    std::destroy_at(r);
    std::construct_at(r);
}

template <typename R>
bool InsertFromBlock(void* table, int32_t key, const std::shared_ptr<void>& block, ITable* row) {
    return static_cast<TableDict<R>*>(table)->TryAdd(key, std::shared_ptr<R>(block, static_cast<R*>(row)));
}

template <typename R>
void ClearRows(void* table) {
    *static_cast<TableDict<R>*>(table) = TableDict<R>{};
}

}  // namespace detail

// The row operations of R; instantiated once per class, by its generated Ops().
template <typename R>
const RowOps& RowOpsOf() {
    static const RowOps ops{
        R::Format(),          &detail::MakeRow<R>, &detail::InsertRow<R>,       &detail::ReserveRows<R>,
        &detail::RowCount<R>, &detail::RowAt<R>,   &detail::MakeTable<R>,       &detail::MakeBlock<R>,
        &detail::BlockAt<R>,  &detail::Renew<R>,   &detail::InsertFromBlock<R>, &detail::ClearRows<R>};
    return ops;
}

template <typename R>
TablePtr<R> ReadTableText(std::string_view text, const ReadOptions& options) {
    auto table = std::make_shared<TableDict<R>>();
    ReadRows(text, options, R::Ops(), table.get());
    return table;
}

// Reads the table asset at `path` below the table folder. With isUseEditor set
// nothing is read and the table is empty.
template <typename R>
TablePtr<R> ReadTable(std::string_view path, bool isUseEditor, std::span<const int16_t> tolerantCells = {}) {
    std::string text = isUseEditor ? std::string() : LoadTableText(path);
    return ReadTableText<R>(text, ReadOptions{path, tolerantCells});
}

}  // namespace farsail::tables
