#pragma once
// Row formats: how one row text becomes the fields of a row class.
//
// Each generated row class describes its columns once, as a table of
// (cell, kind, field) entries, and every class shares the one cell walker
// below. A row text is split on '↕'; the listed cells are walked in ascending
// order; an empty cell leaves its field at 0 or empty text, any other cell is
// parsed (int32, int64, float) or stored unchanged (text). Cells after the last
// listed one are ignored. The key comes from cell 0 (see KeyRule).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "tables/ITable.h"

namespace farsail::tables {

enum class CellKind : uint8_t { Int, Long, Float, Text };

enum class KeyRule : uint8_t {
    IntCell0,   // cell 0 is the int field `id` and the key
    TextCell0,  // cell 0 is kept as text in `id`; the key is that text read as an int
    StoryKey,   // cell 0 as an int when it is an integer text, else its second '_' piece
};

// The most cells any row format reads (the generator refuses more).
inline constexpr size_t kMaxReadCells = 64;

// One column: its cell and the field it fills. Fields are named as members of
// ITable (a row class's own members converted to its base), so one walker
// serves every class.
struct Column {
    int16_t cell;
    CellKind kind;
    std::string_view name;
    int32_t ITable::*i32 = nullptr;
    int64_t ITable::*i64 = nullptr;
    float ITable::*f32 = nullptr;
    std::string ITable::*str = nullptr;

    template <typename T>
    static constexpr Column Int(int16_t cell, std::string_view name, int32_t T::*field) {
        return {cell, CellKind::Int, name, static_cast<int32_t ITable::*>(field), nullptr, nullptr, nullptr};
    }
    template <typename T>
    static constexpr Column Long(int16_t cell, std::string_view name, int64_t T::*field) {
        return {cell, CellKind::Long, name, nullptr, static_cast<int64_t ITable::*>(field), nullptr, nullptr};
    }
    template <typename T>
    static constexpr Column Float(int16_t cell, std::string_view name, float T::*field) {
        return {cell, CellKind::Float, name, nullptr, nullptr, static_cast<float ITable::*>(field), nullptr};
    }
    template <typename T>
    static constexpr Column Text(int16_t cell, std::string_view name, std::string T::*field) {
        return {
            cell, CellKind::Text, name, nullptr, nullptr, nullptr, static_cast<std::string ITable::*>(field)};
    }
};

struct RowFormat {
    std::string_view className;
    std::span<const Column> columns;
    int16_t cellCount;  // cells a row must hold: the last listed cell + 1
    KeyRule key;
};

enum class RowFault : uint8_t { None, EmptyKey, BadKey, MissingCells, BadNumber };

// What became of one row text.
struct RowOutcome {
    RowFault fault = RowFault::None;
    int32_t key = 0;
    int16_t cell = -1;           // the cell at fault (MissingCells: the cells found)
    std::string_view field;      // the field of that cell, when there is one
    std::string_view cellText;   // the text of that cell
    int16_t toleratedCell = -1;  // a tolerant cell that was not a number and read as 0
    std::string_view toleratedText;
};

// Splits at most `maxCells` cells off the row; returns how many were found.
size_t SplitCells(std::string_view row, std::string_view* cells, size_t maxCells);

// Key of a row from its cell 0 under the rule; false when there is none.
bool RowKey(KeyRule rule, std::string_view cell0, int32_t& key);

// Logs a faulty row: table (or class) name, row index (npos: a lone Init) and the cell.
void LogRowFault(std::string_view table, size_t rowIndex, const RowOutcome& outcome);

// Fills `row` (whose class `format` describes) from one row text. A number cell
// listed in `tolerantCells` that is not a number leaves its field at 0 and is
// reported in the outcome instead of failing the row.
RowOutcome FillRow(ITable& row, std::string_view text, const RowFormat& format,
                   std::span<const int16_t> tolerantCells = {});

// FillRow over cells already split (SplitCells with maxCells = format.cellCount).
RowOutcome FillCells(ITable& row, const std::string_view* cells, size_t found, const RowFormat& format,
                     std::span<const int16_t> tolerantCells = {});

// ITable::Init of every generated class: fills the row, logs a fault under the class name.
int32_t InitRow(ITable& row, std::string_view text, const RowFormat& format);

}  // namespace farsail::tables
