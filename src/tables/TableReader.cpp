#include "tables/TableReader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/base/Limits.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/base/Separators.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"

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

namespace {

// Where the next byte 0xE2 at or after `p` stands, `end` when none: eight bytes a step
// (the first byte of a word that equals 0xE2 is found exactly: borrows only run upward from
// it), so a cell of a few bytes costs a load or two instead of a library search's set-up.
const char* FindLeadByte(const char* p, const char* end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    while (std::endian::native == std::endian::little && end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        word ^= kOnes * 0xE2;  // bytes equal to 0xE2 are now zero
        const std::uint64_t zeros = (word - kOnes) & ~word & kHighs;
        if (zeros != 0) {
            return p + std::countr_zero(zeros) / 8;
        }
        p += 8;
    }
    while (p != end && static_cast<unsigned char>(*p) != 0xE2) {
        ++p;
    }
    return p;
}

// The cells (at most `maxCells`) of the row that starts at `start`, in one walk over the
// lead bytes 0xE2 that '↕' and '⋚' share; `found` tells how many. Returns where the
// row's '⋚' stands, npos when the row runs to the end of the text.
size_t ScanRow(std::string_view text, size_t start, std::string_view* cells, size_t maxCells, size_t& found) {
    const char* const base = text.data();
    const char* const end = base + text.size();
    // A separator is three bytes: a lead byte in the last two is none.
    const char* const lastLead = text.size() >= 2 ? end - 2 : base;
    const char* cell = base + start;
    const char* p = cell;
    found = 0;
    while (true) {
        const char* hit = p < lastLead ? FindLeadByte(p, lastLead) : lastLead;
        if (hit == lastLead) {
            if (found < maxCells) {
                cells[found++] = std::string_view(cell, static_cast<size_t>(end - cell));
            }
            return std::string_view::npos;
        }
        const bool rowFlag = hit[1] == '\x8B' && hit[2] == '\x9A';
        if (rowFlag || (hit[1] == '\x86' && hit[2] == '\x95')) {
            if (found < maxCells) {
                cells[found++] = std::string_view(cell, static_cast<size_t>(hit - cell));
            }
            if (rowFlag) {
                return static_cast<size_t>(hit - base);
            }
            cell = hit + 3;
            p = cell;
        } else {
            p = hit + 1;
        }
    }
}

// Rows are made in blocks (one allocation each) of at most kBlockRows, the first sized
// from its row's bytes for the whole text when that is fewer; the table's room is
// reserved once from the same guess.
class RowBlocks {
public:
    explicit RowBlocks(const RowOps& ops) : m_ops(ops) {}

    // A fresh row to fill; `rowBytes` is the length of the row just found.
    ITable* Next(void* table, size_t textLeft, size_t rowBytes) {
        if (m_used == m_count) {
            m_seenBytes += rowBytes;
            const size_t perRow = std::max<size_t>(1, m_seenBytes / (m_rows + 1));
            const size_t expected = std::max<size_t>(8, textLeft / perRow + textLeft / perRow / 16 + 1);
            if (m_rows == 0) {
                m_ops.reserve(table, expected);
            }
            // Blocks stay small enough to be made and then filled while they are in the
            // cache (a block is made whole: one for the whole table would be written twice).
            m_count = std::min(expected, kBlockRows);
            m_block = m_ops.makeBlock(m_count);
            m_used = 0;
        } else {
            m_seenBytes += rowBytes;
        }
        return m_ops.blockAt(m_block.get(), m_used);
    }
    // The row handed out last is kept (or made fresh again for the next one).
    bool Keep(void* table, int32_t key, ITable* row) {
        if (!m_ops.insertFromBlock(table, key, m_block, row)) {
            m_ops.renew(row);
            return false;
        }
        ++m_used;
        ++m_rows;
        return true;
    }
    void Drop(ITable* row) { m_ops.renew(row); }

private:
    static constexpr size_t kBlockRows = 64;
    const RowOps& m_ops;
    std::shared_ptr<void> m_block;
    size_t m_count = 0;
    size_t m_used = 0;
    size_t m_rows = 0;       // rows kept so far
    size_t m_seenBytes = 0;  // bytes of the rows found so far
};

}  // namespace

void ReadRows(std::string_view text, const ReadOptions& options, const RowOps& ops, void* table) {
    if (text.empty()) {
        return;
    }
    if (text.substr(0, kBom.size()) == kBom) {
        text.remove_prefix(kBom.size());
    }
    const auto maxCells = static_cast<size_t>(ops.format.cellCount);
    std::string_view cells[kMaxReadCells];
    RowBlocks blocks(ops);
    size_t tolerated = 0;
    size_t firstToleratedRow = 0;
    RowOutcome firstTolerated;
    size_t start = 0;
    for (size_t i = 0;; ++i) {
        size_t found = 0;
        const size_t at = ScanRow(text, start, cells, maxCells, found);
        const bool last = at == std::string_view::npos;
        size_t next = last ? text.size() : at + kRowFlag.size();
        if (!last && text.substr(next, kLineBreak.size()) == kLineBreak) {
            next += kLineBreak.size();
        }
        if (last && start == text.size() && i > 0) {
            break;  // the empty piece after the last separator: the file's end
        }
        for (size_t c = found; c < maxCells; ++c) {
            cells[c] = std::string_view();
        }
        ITable* row = blocks.Next(table, text.size() - start, next - start);
        RowOutcome outcome = FillCells(*row, cells, found, ops.format, options.tolerantCells);
        if (outcome.fault != RowFault::None) {
            LogRowFault(options.table, i, outcome);
            blocks.Drop(row);
        } else {
            if (outcome.toleratedCell >= 0 && tolerated++ == 0) {
                firstToleratedRow = i;
                firstTolerated = outcome;
            }
            if (!blocks.Keep(table, outcome.key, row)) {
                LogDuplicateKey(options.table, i, outcome.key);
            }
        }
        if (last) {
            break;
        }
        start = next;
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
