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
#include <vector>

#include "tables/RowFormat.h"
#include "tables/TableDict.h"
#include "tables/TableTextSource.h"

namespace farsail::tables {

// Row pieces of a table text, in order (see the rules above).
std::vector<std::string_view> SplitRows(std::string_view text);

struct ReadOptions {
    std::string_view table = {};             // names the table in log lines
    std::span<const int16_t> tolerantCells = {};  // number cells that read a non-number as 0
};

void LogDuplicateKey(std::string_view table, size_t rowIndex, int32_t key);
void LogToleratedCells(std::string_view table, size_t count, size_t firstRow, const RowOutcome& first);
// The text of `path` from the current source ("" and a log line when there is none).
std::string LoadTableText(std::string_view path);

template <typename R>
TablePtr<R> ReadTableText(std::string_view text, const ReadOptions& options) {
    auto table = std::make_shared<TableDict<R>>();
    if (text.empty()) {
        return table;
    }
    std::vector<std::string_view> rows = SplitRows(text);
    table->reserve(rows.size());
    const RowFormat<R>& format = R::Format();
    size_t tolerated = 0;
    size_t firstToleratedRow = 0;
    RowOutcome firstTolerated;
    for (size_t i = 0; i < rows.size(); ++i) {
        auto row = std::make_shared<R>();
        RowOutcome outcome = FillRow(*row, rows[i], format, options.tolerantCells);
        if (outcome.fault != RowFault::None) {
            LogRowFault(options.table, i, outcome);
            continue;
        }
        if (outcome.toleratedCell >= 0 && tolerated++ == 0) {
            firstToleratedRow = i;
            firstTolerated = outcome;
        }
        if (!table->try_emplace(outcome.key, std::move(row)).second) {
            LogDuplicateKey(options.table, i, outcome.key);
        }
    }
    if (tolerated > 0) {
        LogToleratedCells(options.table, tolerated, firstToleratedRow, firstTolerated);
    }
    return table;
}

// Reads the table asset at `path` below the table folder. With isUseEditor set
// nothing is read and the table is empty.
template <typename R>
TablePtr<R> ReadTable(std::string_view path, bool isUseEditor, std::span<const int16_t> tolerantCells = {}) {
    if (isUseEditor) {
        return std::make_shared<TableDict<R>>();
    }
    std::string text = LoadTableText(path);
    return ReadTableText<R>(text, ReadOptions{path, tolerantCells});
}

}  // namespace farsail::tables
