#include "tables/RowFormat.h"

#include <string>

#include "platform/engine/Log.h"
#include "util/Utf16.h"

namespace farsail::tables {
namespace {

constexpr std::string_view kCellFlag = "\xE2\x86\x95";  // '↕'

std::string RowPlace(std::string_view table, size_t rowIndex) {
    std::string text = "读表: ";
    text.append(table);
    if (rowIndex != static_cast<size_t>(-1)) {
        text.append(" 行 ");
        text.append(std::to_string(rowIndex));
    }
    return text;
}

std::string_view FaultText(RowFault fault) {
    switch (fault) {
        case RowFault::EmptyKey: return "主键为空";
        case RowFault::BadKey: return "主键不是整数";
        case RowFault::MissingCells: return "单元格不足";
        case RowFault::BadNumber: return "不是数字";
        case RowFault::None: break;
    }
    return "";
}

}  // namespace

size_t SplitCells(std::string_view row, std::string_view* cells, size_t maxCells) {
    size_t count = 0;
    size_t start = 0;
    while (count < maxCells) {
        size_t at = row.find(kCellFlag, start);
        if (at == std::string_view::npos) {
            cells[count++] = row.substr(start);
            break;
        }
        cells[count++] = row.substr(start, at - start);
        start = at + kCellFlag.size();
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

void LogRowFault(std::string_view table, size_t rowIndex, const RowOutcome& outcome) {
    std::string text = RowPlace(table, rowIndex);
    text.append(" 列 ");
    text.append(std::to_string(outcome.cell));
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
