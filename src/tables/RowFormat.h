#pragma once
// Row formats: how one row text becomes the fields of a row class.
//
// Each generated row class describes its columns once, as a table of
// (cell, kind, field) entries, and every class shares the one cell walker
// below. A row text is split on '↕'; the listed cells are walked in ascending
// order; an empty cell leaves its field at 0 or empty text, any other cell is
// parsed (int32, int64, float) or stored unchanged (text). Cells after the last
// listed one are ignored. The key comes from cell 0 (see KeyRule).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/CellParse.h"

namespace farsail::tables {

enum class CellKind : uint8_t { Int, Long, Float, Text };

enum class KeyRule : uint8_t {
    IntCell0,   // cell 0 is the int field `id` and the key
    TextCell0,  // cell 0 is kept as text in `id`; the key is that text read as an int
    StoryKey,   // cell 0 as an int when it is an integer text, else its second '_' piece
};

// The most cells any row format reads; a generated format asserts it fits.
inline constexpr size_t kMaxReadCells = 64;

template <typename T>
struct Column {
    int16_t cell;
    CellKind kind;
    std::string_view name;
    int32_t T::*i32 = nullptr;
    int64_t T::*i64 = nullptr;
    float T::*f32 = nullptr;
    std::string T::*str = nullptr;

    static constexpr Column Int(int16_t cell, std::string_view name, int32_t T::*field) {
        return {cell, CellKind::Int, name, field, nullptr, nullptr, nullptr};
    }
    static constexpr Column Long(int16_t cell, std::string_view name, int64_t T::*field) {
        return {cell, CellKind::Long, name, nullptr, field, nullptr, nullptr};
    }
    static constexpr Column Float(int16_t cell, std::string_view name, float T::*field) {
        return {cell, CellKind::Float, name, nullptr, nullptr, field, nullptr};
    }
    static constexpr Column Text(int16_t cell, std::string_view name, std::string T::*field) {
        return {cell, CellKind::Text, name, nullptr, nullptr, nullptr, field};
    }
};

template <typename T>
struct RowFormat {
    std::string_view className;
    std::span<const Column<T>> columns;
    int16_t cellCount;  // cells a row must hold: the last listed cell + 1
    KeyRule key;
};

enum class RowFault : uint8_t { None, EmptyKey, BadKey, MissingCells, BadNumber };

// What became of one row text.
struct RowOutcome {
    RowFault fault = RowFault::None;
    int32_t key = 0;
    int16_t cell = -1;            // the cell at fault (MissingCells: the cells found)
    std::string_view field;       // the field of that cell, when there is one
    std::string_view cellText;    // the text of that cell
    int16_t toleratedCell = -1;   // a tolerant cell that was not a number and read as 0
    std::string_view toleratedText;
};

// Splits at most `maxCells` cells off the row; returns how many were found.
size_t SplitCells(std::string_view row, std::string_view* cells, size_t maxCells);

// Key of a row from its cell 0 under the rule; false when there is none.
bool RowKey(KeyRule rule, std::string_view cell0, int32_t& key);

// Logs a faulty row: table (or class) name, row index (npos: a lone Init) and the cell.
void LogRowFault(std::string_view table, size_t rowIndex, const RowOutcome& outcome);

// Fills `row` from one row text. A number cell listed in `tolerantCells` that is
// not a number leaves its field at 0 and is reported in the outcome instead of
// failing the row.
template <typename T>
RowOutcome FillRow(T& row, std::string_view text, const RowFormat<T>& format,
                   std::span<const int16_t> tolerantCells = {}) {
    std::string_view cells[kMaxReadCells];
    RowOutcome outcome;
    size_t found = SplitCells(text, cells, static_cast<size_t>(format.cellCount));
    if (cells[0].empty()) {
        outcome.fault = RowFault::EmptyKey;
        outcome.cell = 0;
        return outcome;
    }
    if (found < static_cast<size_t>(format.cellCount)) {
        outcome.fault = RowFault::MissingCells;
        outcome.cell = static_cast<int16_t>(found);
        return outcome;
    }
    for (const Column<T>& column : format.columns) {
        std::string_view cell = cells[column.cell];
        if (cell.empty()) {
            continue;
        }
        bool ok = true;
        switch (column.kind) {
            case CellKind::Int: {
                int32_t value = 0;
                ok = ParseCellInt32(cell, value);
                if (ok) row.*column.i32 = value;
                break;
            }
            case CellKind::Long: {
                int64_t value = 0;
                ok = ParseCellInt64(cell, value);
                if (ok) row.*column.i64 = value;
                break;
            }
            case CellKind::Float: {
                float value = 0.0f;
                ok = ParseCellFloat(cell, value);
                if (ok) row.*column.f32 = value;
                break;
            }
            case CellKind::Text:
                (row.*column.str).assign(cell.data(), cell.size());
                break;
        }
        if (ok) {
            continue;
        }
        if (column.cell != 0 &&
            std::find(tolerantCells.begin(), tolerantCells.end(), column.cell) != tolerantCells.end()) {
            if (outcome.toleratedCell < 0) {
                outcome.toleratedCell = column.cell;
                outcome.toleratedText = cell;
            }
            continue;
        }
        outcome.fault = column.cell == 0 ? RowFault::BadKey : RowFault::BadNumber;
        outcome.cell = column.cell;
        outcome.field = column.name;
        outcome.cellText = cell;
        return outcome;
    }
    if (!RowKey(format.key, cells[0], outcome.key)) {
        outcome.fault = RowFault::BadKey;
        outcome.cell = 0;
        outcome.cellText = cells[0];
    }
    return outcome;
}

// ITable::Init of every generated class: fills the row, logs a fault under the class name.
template <typename T>
int32_t InitRow(T& row, std::string_view text, const RowFormat<T>& format) {
    RowOutcome outcome = FillRow(row, text, format);
    if (outcome.fault != RowFault::None) {
        LogRowFault(format.className, static_cast<size_t>(-1), outcome);
    }
    return outcome.key;
}

}  // namespace farsail::tables
