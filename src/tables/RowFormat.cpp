/*
 * Turns one row of table text into the fields of a row object and its key. SplitCells cuts the
 * text at each '↕', FillCells parses the cells into members by the format's column list, and
 * RowKey derives the key last. Faults travel back in a RowOutcome, which the caller may log, as
 * InitRow does through LogRowFault. The cells are views into the row text, so that text has to
 * stay alive and unchanged while they are used.
 */
#include "tables/RowFormat.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>

#include "platform/base/NumberFormat.h"
#include "platform/base/Separators.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "tables/CellParse.h"

namespace farsail::tables {
namespace {

constexpr std::string_view kCellFlag = sep::kCellUtf8;

std::string RowPlace(std::string_view table, size_t rowIndex) {
    std::string text = "读表: ";
    text.append(table);
    if (rowIndex != static_cast<size_t>(-1)) {
        text.append(" 行 ");
        text.append(Format(rowIndex));
    }
    return text;
}

std::string_view FaultText(RowFault fault) {
    switch (fault) {
        case RowFault::EmptyKey:
            return "主键为空";
        case RowFault::BadKey:
            return "主键不是整数";
        case RowFault::MissingCells:
            return "单元格不足";
        case RowFault::BadNumber:
            return "不是数字";
        case RowFault::None:
            break;
    }
    return "";
}

}  // namespace

// Returns how many cells were found and sets the unused entries to empty views. "a↕b↕" with room
// for four gives "a", "b", "" and a count of 3. Text after the last allowed cell is dropped, and
// an empty row still counts as one empty cell.
size_t SplitCells(std::string_view row, std::string_view* cells, size_t maxCells) {
    const char* const end = row.data() + row.size();
    const char* start = row.data();
    size_t count = 0;
    while (count < maxCells) {
        const char* p = start;
        const char* flag = nullptr;
        // Every '↕' starts with 0xE2; other three-byte characters of that lead byte are passed over.
        while (end - p >= 3) {
            // Ending the search two bytes before the end keeps p[1] and p[2] inside the row when a
            // lead byte is found.
            p = static_cast<const char*>(std::memchr(p, 0xE2, static_cast<size_t>(end - p - 2)));
            if (p == nullptr) {
                break;
            }
            if (p[1] == '\x86' && p[2] == '\x95') {
                flag = p;
                break;
            }
            ++p;
        }
        if (flag == nullptr) {
            cells[count++] = std::string_view(start, static_cast<size_t>(end - start));
            break;
        }
        cells[count++] = std::string_view(start, static_cast<size_t>(flag - start));
        start = flag + kCellFlag.size();
    }
    for (size_t i = count; i < maxCells; ++i) {
        cells[i] = std::string_view();
    }
    return count;
}

bool RowKey(KeyRule rule, std::string_view cell0, int32_t& key) {
    switch (rule) {
        case KeyRule::IntCell0:
        case KeyRule::TextCell0:
            return ParseCellInt32(cell0, key);
        // The key is a plain integer or the number after the first '_': "ab_12_3" gives 12, and so
        // does "ab_12", where no second '_' is found and the whole rest is taken. "abc" has no '_'
        // and fails.
        case KeyRule::StoryKey: {
            if (IsIntText(cell0)) {
                return ParseCellInt32(cell0, key);
            }
            size_t first = cell0.find('_');
            if (first == std::string_view::npos) {
                return false;
            }
            std::string_view rest = cell0.substr(first + 1);
            return ParseCellInt32(rest.substr(0, rest.find('_')), key);
        }
    }
    return false;
}

RowOutcome FillRow(ITable& row, std::string_view text, const RowFormat& format,
                   std::span<const int16_t> tolerantCells) {
    // SplitCells may write cellCount entries into the fixed array below, so a format has to stay
    // within 1 to kMaxReadCells.
    assert(format.cellCount > 0 && static_cast<size_t>(format.cellCount) <= kMaxReadCells &&
           "row format too wide");
    std::string_view cells[kMaxReadCells];
    size_t found = SplitCells(text, cells, static_cast<size_t>(format.cellCount));
    return FillCells(row, cells, found, format, tolerantCells);
}

// Stops at the first fault that is not tolerated. Columns handled before it stay written, so a row
// with a fault may be partly filled.
RowOutcome FillCells(ITable& row, const std::string_view* cells, size_t found, const RowFormat& format,
                     std::span<const int16_t> tolerantCells) {
    RowOutcome outcome;
    if (cells[0].empty()) {
        outcome.fault = RowFault::EmptyKey;
        outcome.cell = 0;
        return outcome;
    }
    if (found < static_cast<size_t>(format.cellCount)) {
        outcome.fault = RowFault::MissingCells;
        // Cells count from 0, so this is the first missing one: 3 found out of 5 reports cell 3.
        outcome.cell = static_cast<int16_t>(found);
        return outcome;
    }
    for (const Column& column : format.columns) {
        std::string_view cell = cells[column.cell];
        // An empty cell is no fault; the member keeps the value it had before the call.
        if (cell.empty()) {
            continue;
        }
        bool ok = true;
        switch (column.kind) {
            case CellKind::Int: {
                int32_t value = 0;
                ok = ParseCellInt32(cell, value);
                if (ok)
                    row.*column.i32 = value;
                break;
            }
            case CellKind::Long: {
                int64_t value = 0;
                ok = ParseCellInt64(cell, value);
                if (ok)
                    row.*column.i64 = value;
                break;
            }
            case CellKind::Float: {
                float value = 0.0f;
                ok = ParseCellFloat(cell, value);
                if (ok)
                    row.*column.f32 = value;
                break;
            }
            case CellKind::Text:
                (row.*column.str).assign(cell.data(), cell.size());
                break;
        }
        if (ok) {
            continue;
        }
        // Cell 0 carries the key and is never tolerated. For a listed cell the member keeps its
        // earlier value, and only the first such cell is noted in the outcome.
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
    // Cell 0 may have filled a Text column, which accepts anything, so the key still has to prove
    // readable here.
    if (!RowKey(format.key, cells[0], outcome.key)) {
        outcome.fault = RowFault::BadKey;
        outcome.cell = 0;
        outcome.cellText = cells[0];
    }
    return outcome;
}

int32_t InitRow(ITable& row, std::string_view text, const RowFormat& format) {
    RowOutcome outcome = FillRow(row, text, format);
    if (outcome.fault != RowFault::None) {
        LogRowFault(format.className, static_cast<size_t>(-1), outcome);
    }
    return outcome.key;
}

// Row 5 of table T with "x1" in cell 2, field hp, logs: 读表: T 行 5 列 2 (hp): 不是数字 "x1", 跳过此行. An
// index of size_t(-1), as InitRow passes, leaves out both the row number and the closing note that
// the row is skipped.
void LogRowFault(std::string_view table, size_t rowIndex, const RowOutcome& outcome) {
    std::string text = RowPlace(table, rowIndex);
    text.append(" 列 ");
    text.append(Format(outcome.cell));
    if (!outcome.field.empty()) {
        text.append(" (");
        text.append(outcome.field);
        text.append(")");
    }
    text.append(": ");
    text.append(FaultText(outcome.fault));
    if (outcome.fault == RowFault::BadNumber || outcome.fault == RowFault::BadKey) {
        text.append(" \"");
        text.append(utf16::Substring(outcome.cellText, 0, 64));
        text.append("\"");
    }
    if (rowIndex != static_cast<size_t>(-1)) {
        text.append(", 跳过此行");
    }
    engine::Log::Error(text);
}

}  // namespace farsail::tables
