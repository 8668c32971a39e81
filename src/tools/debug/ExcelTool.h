#pragma once
// ExcelTool: reads and writes Office Open XML workbooks (.xlsx) by sheet, for the
// tool target.
//
// - Read: every sheet in workbook order; every row from index 10 (row number 11) on
//   whose cell in column A is not empty gives one text: its cells from column A to the
//   row's last cell joined by "ω", empty cells as the empty text. Shared strings,
//   inline strings, numbers and booleans read as their stored text.
// - Write / mWrite: open the workbook or create it, take the sheet by name or (with an
//   error line) add it, hand it to the callback (mWrite clears every cell first) and
//   save by atomic replace. Every other part of the archive is carried over as it was;
//   of the sheet's own part only its cell data is rewritten (cells as inline strings,
//   numbers and booleans as they were).
// The workbook is outside data: the entry count and each part's size are capped, a
// sheet reference must name a part inside the archive, and every failure (not a zip,
// over a cap, malformed XML) raises std::runtime_error; the archive is closed also then.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "platform/base/Limits.h"

class ExcelSheet {
public:
    enum class Kind { Text, Number, Boolean };
    struct Cell {
        std::string text;
        Kind kind = Kind::Text;
    };

    explicit ExcelSheet(std::string name) : m_name(std::move(name)) {}
    const std::string& Name() const { return m_name; }

    // Rows and columns count from 0 (row 0 is row number 1, column 0 is column A).
    // The text of a cell; empty when the cell is empty.
    std::string Get(int32_t row, int32_t column) const;
    // Stores a text; the empty text empties the cell.
    void Set(int32_t row, int32_t column, std::string text);
    // Empties every cell.
    void Clear() { m_cells.clear(); }

    // The cells by (row, column), in order.
    const std::map<std::pair<int32_t, int32_t>, Cell>& Cells() const { return m_cells; }
    void Put(int32_t row, int32_t column, Cell cell) { m_cells[{row, column}] = std::move(cell); }

private:
    std::string m_name;
    std::map<std::pair<int32_t, int32_t>, Cell> m_cells;
};

// The caps of one workbook.
struct ExcelCaps {
    size_t maxEntries = farsail::limits::kMaxZipEntries;
    // Largest unpacked part (an XML part or any part carried over).
    uint64_t maxPartBytes = 64ull * 1024 * 1024;
};

class ExcelTool {
public:
    using Caps = ExcelCaps;
    static constexpr const char* kJoin = "ω";
    static constexpr int32_t kFirstRowIndex = 10;

    static void Read(const std::string& path, const std::function<void(const std::string&)>& callback,
                     const Caps& caps = {});
    static void Write(const std::string& path, const std::string& name,
                      const std::function<void(ExcelSheet&)>& callback, const Caps& caps = {});
    static void mWrite(const std::string& path, const std::string& name,
                       const std::function<void(ExcelSheet&)>& callback, const Caps& caps = {});

    // "A" -> 0, "AB" -> 27; -1 when the reference has no column letters.
    static int32_t ColumnIndex(std::string_view cellRef);
    static std::string ColumnName(int32_t column);
};
