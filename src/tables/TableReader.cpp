#include "tables/TableReader.h"

#include <cstring>

#include "platform/base/Limits.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"
#include "util/NumberFormat.h"
#include "util/Separators.h"
#include "util/Utf16.h"

namespace farsail::tables {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kRowFlag = sep::kRowUtf8;
constexpr std::string_view kLineBreak = "\r\n";

// Next '⋚' at or after `from`; npos when none. Every cell separator also starts
// with 0xE2, so the two bytes after each 0xE2 are checked in place.
size_t FindRowFlag(std::string_view text, size_t from) {
    const char* const base = text.data();
    const char* const end = base + text.size();
    const char* p = base + from;
    while (end - p >= 3) {
        p = static_cast<const char*>(std::memchr(p, 0xE2, static_cast<size_t>(end - p - 2)));
        if (p == nullptr) {
            return std::string_view::npos;
        }
        if (p[1] == '\x8B' && p[2] == '\x9A') {
            return static_cast<size_t>(p - base);
        }
        ++p;
    }
    return std::string_view::npos;
}

}  // namespace

std::vector<std::string_view> SplitRows(std::string_view text) {
    if (text.substr(0, kBom.size()) == kBom) {
        text.remove_prefix(kBom.size());
    }
    std::vector<std::string_view> rows;
    size_t start = 0;
    while (true) {
        size_t at = FindRowFlag(text, start);
        if (at == std::string_view::npos) {
            rows.push_back(text.substr(start));
            break;
        }
        rows.push_back(text.substr(start, at - start));
        start = at + kRowFlag.size();
        if (text.substr(start, kLineBreak.size()) == kLineBreak) {
            start += kLineBreak.size();
        }
    }
    if (rows.size() > 1 && rows.back().empty()) {
        rows.pop_back();
    }
    return rows;
}

namespace {

void LogDuplicateKey(std::string_view table, size_t rowIndex, int32_t key) {
    engine::Log::Error("读表: " + std::string(table) + " 行 " + Format(rowIndex) + ": 主键重复 " +
                       Format(key) + ", 跳过此行");
}

void LogToleratedCells(std::string_view table, size_t count, size_t firstRow, const RowOutcome& first) {
    engine::Log::Warning("读表: " + std::string(table) + " " + Format(count) +
                         " 行的数字列不是数字, 按 0 读取 (首个: 行 " + Format(firstRow) + " 列 " +
                         Format(first.toleratedCell) + " \"" + utf16::Substring(first.toleratedText, 0, 64) +
                         "\")");
}

}  // namespace

void ReadRows(std::string_view text, const ReadOptions& options, const RowOps& ops, void* table) {
    if (text.empty()) {
        return;
    }
    std::vector<std::string_view> rows = SplitRows(text);
    ops.reserve(table, rows.size());
    size_t tolerated = 0;
    size_t firstToleratedRow = 0;
    RowOutcome firstTolerated;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::shared_ptr<ITable> row = ops.make();
        RowOutcome outcome = FillRow(*row, rows[i], ops.format, options.tolerantCells);
        if (outcome.fault != RowFault::None) {
            LogRowFault(options.table, i, outcome);
            continue;
        }
        if (outcome.toleratedCell >= 0 && tolerated++ == 0) {
            firstToleratedRow = i;
            firstTolerated = outcome;
        }
        if (!ops.insert(table, outcome.key, std::move(row))) {
            LogDuplicateKey(options.table, i, outcome.key);
        }
    }
    if (tolerated > 0) {
        LogToleratedCells(options.table, tolerated, firstToleratedRow, firstTolerated);
    }
}

std::string LoadTableText(std::string_view path) {
    std::string text = farsail::PlatformService<farsail::tables::TableTextSource>::Get().LoadTableText(path);
    if (text.size() > limits::kMaxTableTextBytes) {
        engine::Log::Error(TooLargeLine(path, text.size()));
        return std::string();
    }
    return text;
}

}  // namespace farsail::tables
