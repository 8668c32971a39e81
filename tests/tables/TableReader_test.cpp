/*
 * Tests the way from table text to typed rows: splitting into rows and cells, parsing numbers,
 * building keys, and the log lines for rows that are left out. Small case tables cover the
 * splitters and cell parsers, then ReadTableText runs on whole texts built with Row. The ReadTable
 * tests install a text or asset source as a process-wide service and reset it at the end, because
 * the following tests depend on which service is installed. One generated test compares the table
 * reader with the separate path through SplitRows and FillRow.
 */
#include "tables/TableReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/LogCapture.h"
#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "tables/CellParse.h"
#include "tables/TableCacheSupport.h"
#include "tables/rows/Rows.gen.h"

namespace farsail::tables {
namespace {

using engine::LogLevel;
using farsail::testing::LogCapture;

// "⋚" and "↕" as they stand in table files.
const std::string R = "\xE2\x8B\x9A";
// R ends a row and C parts two cells. Both begin with the byte E2, so a splitter has to look at
// all three bytes before it cuts.
const std::string C = "\xE2\x86\x95";

// Puts separators only between cells: {"a", ""} becomes "a↕", which reads back as two cells, while
// a single empty cell is an empty string.
std::string Row(std::vector<std::string> cells) {
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i) {
        out += (i ? C : "") + cells[i];
    }
    return out;
}

// Lists keys in the order the table yields them, so comparing the result checks file order as well
// as content.
std::vector<int32_t> Keys(const TableDict<Table::clientPath>& table) {
    std::vector<int32_t> keys;
    for (const auto& [key, row] : table) {
        keys.push_back(key);
    }
    return keys;
}

TEST(SplitRows, SeparatorsLineBreaksAndBom) {
    struct Case {
        std::string text;
        std::vector<std::string> rows;
    };
    // One CR LF directly after a row separator belongs to that separator; other line breaks are
    // content. The last empty piece is dropped, but an empty piece between two separators remains
    // a row, so row numbers still match the text.
    const std::vector<Case> cases = {
        {"a" + R + "b", {"a", "b"}},
        {"a" + R + "\r\nb", {"a", "b"}},          // "⋚\r\n" is one separator
        {"a" + R + "\r\n\r\nb", {"a", "\r\nb"}},  // only the first CR LF goes
        {"a" + R + "\nb", {"a", "\nb"}},          // LF alone stays
        {"a\r\nb" + R + "c", {"a\r\nb", "c"}},    // CR LF inside a row stays
        {"only one", {"only one"}},
        {"a" + R + "b" + R, {"a", "b"}},  // one trailing empty piece tolerated
        {"a" + R + "b" + R + "\r\n", {"a", "b"}},
        {"a" + R + R + "b", {"a", "", "b"}},  // inner empty pieces kept
        {"\xEF\xBB\xBF"
         "a" +
             R + "b",
         {"a", "b"}},  // BOM dropped
    };
    for (const Case& c : cases) {
        std::vector<std::string_view> rows = SplitRows(c.text);
        // The rows are views into c.text, so they are copied into strings for the comparison while
        // that text is still alive.
        EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.end()), c.rows) << c.text;
    }
}

TEST(SplitCells, EmptyCellsAtBothEndsAndTruncation) {
    struct Case {
        std::string row;
        size_t max;
        std::vector<std::string> cells;
    };
    // n separators make n + 1 cells: a lone separator gives two empty cells, and an empty row
    // gives one.
    const std::vector<Case> cases = {
        {"a" + C + "b" + C + "c", 8, {"a", "b", "c"}},
        {"a" + C, 8, {"a", ""}},
        {C + "b", 8, {"", "b"}},
        {C, 8, {"", ""}},
        {"", 8, {""}},
        {"a" + C + "b" + C + "c", 2, {"a", "b"}},  // stops after the cells a class reads
        {"a\xE2\x86", 8, {"a\xE2\x86"}},           // a cut separator is text
        {"表" + C + "↔", 8, {"表", "↔"}},
    };
    for (const Case& c : cases) {
        // Room for eight cells, so max must not be larger than 8 in any case above.
        std::string_view cells[8];
        // Returns how many cells were filled; entries past that count are not looked at.
        size_t found = SplitCells(c.row, cells, c.max);
        EXPECT_EQ(std::vector<std::string>(cells, cells + found), c.cells) << c.row;
    }
}

TEST(CellParse, StrictAndLocaleIndependent) {
    struct IntCase {
        std::string text;
        bool ok;
        int64_t value;
    };
    // White space around the number and a single plus sign are accepted, anything else left over
    // is refused. The limits are exact: -2147483648 still fits, 2147483648 is one too many and
    // fails instead of wrapping round.
    for (const IntCase& c : std::vector<IntCase>{{"42", true, 42},
                                                 {" 42 ", true, 42},
                                                 {"5\r\n", true, 5},
                                                 {"+7", true, 7},
                                                 {"-2147483648", true, INT32_MIN},
                                                 {"007", true, 7},
                                                 {"2147483648", false, 0},
                                                 {"1,000", false, 0},
                                                 {"5a", false, 0},
                                                 {"", false, 0},
                                                 {"-", false, 0},
                                                 {"+-1", false, 0},
                                                 {"1.0", false, 0}}) {
        int32_t value = 0;
        EXPECT_EQ(ParseCellInt32(c.text, value), c.ok) << c.text;
        // On a refusal only the return value counts; the test makes no promise about what is left
        // in value.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    int64_t big = 0;
    // 5000000001 is too large for 32 bits, so this fails if the parser goes through an int on the
    // way.
    EXPECT_TRUE(ParseCellInt64("5000000001", big));
    EXPECT_EQ(big, 5000000001);
    struct FloatCase {
        std::string text;
        bool ok;
        float value;
    };
    // Unlike integers, floats may contain thousands commas: "1,000.5" is 1000.5 here, while
    // "1,000" was refused above. "nan" and "inf" are refused, although common library parsers read
    // them.
    for (const FloatCase& c : std::vector<FloatCase>{{"2.5", true, 2.5f},
                                                     {"-0.25", true, -0.25f},
                                                     {"3", true, 3.0f},
                                                     {"1e3", true, 1000.0f},
                                                     {" 0.5 ", true, 0.5f},
                                                     {"+0.5", true, 0.5f},
                                                     {"1,000.5", true, 1000.5f},
                                                     {"nan", false, 0},
                                                     {"inf", false, 0},
                                                     {"", false, 0},
                                                     {"1.5x", false, 0}}) {
        float value = 0;
        EXPECT_EQ(ParseCellFloat(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(ReadTableText, KeepsTableOrderAndCells) {
    // Keys 30, 5, 12 are out of order on purpose. A line break follows the first row separator but
    // not the second, and both forms must read alike.
    std::string text =
        Row({"30", "p/30", "d"}) + R + "\r\n" + Row({"5", "", "x\r\ny"}) + R + Row({"12", "p/12", ""});
    auto table = ReadTableText<Table::clientPath>(text, {"clientPath"});
    EXPECT_EQ(Keys(*table), (std::vector<int32_t>{30, 5, 12}));
    EXPECT_EQ(table->at(30)->path, "p/30");
    EXPECT_EQ(table->at(5)->path, "");       // empty cell leaves the field empty
    EXPECT_EQ(table->at(5)->des, "x\r\ny");  // line breaks inside a cell stay
    EXPECT_EQ(table->at(12)->id, 12);
}

TEST(ReadTableText, MalformedRowsAreSkippedAndLogged) {
    struct Case {
        std::string badRow;
        std::string fragment;  // what the log line must say, after "读表: t 行 1"
    };
    // The bad row stands between two good ones and rows count from 0, so the log calls it row 1.
    // clientPath reads cells 0 to 2, which is why a row of two cells is reported as lacking column
    // 2.
    const std::vector<Case> cases = {
        {Row({"9", "a"}), "读表: t 行 1 列 2: 单元格不足"},
        {Row({"x9", "a", "b"}), "读表: t 行 1 列 0 (id): 主键不是整数 \"x9\""},
        {Row({"", "a", "b"}), "读表: t 行 1 列 0: 主键为空"},
        {Row({"1", "dup", "b"}), "读表: t 行 1: 主键重复 1"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::string text = Row({"1", "first", "d"}) + R + c.badRow + R + Row({"2", "last", "d"});
        auto table = ReadTableText<Table::clientPath>(text, {"t"});
        // The row after the bad one is still there: a fault costs its own row and doesn't end the
        // read.
        EXPECT_EQ(Keys(*table), (std::vector<int32_t>{1, 2})) << c.badRow;
        EXPECT_EQ(table->at(1)->path, "first") << "the first row of a key wins";
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.fragment)) << c.badRow;
        // One line per rejected row, so a broken table doesn't log several errors for the same
        // row.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << c.badRow;
    }
}

TEST(ReadTableText, BadNumberCellNamesItsColumn) {
    LogCapture log;
    // The first row fails at column 2 and the second at column 3. Only the row with key 3 is
    // valid, so one bad number drops its whole row, not just the cell.
    std::string text = Row({"1", "n", "x", "3", "1", "2"}) + R + Row({"2", "n", "2.5", "three", "1", "2"}) +
                       R + Row({"3", "n", "2.5", "3", "1", "2"});
    auto table = ReadTableText<Table::Barrage_system>(text, {"Barrage_system"});
    ASSERT_EQ(table->size(), 1u);
    EXPECT_TRUE(table->contains(3));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "读表: Barrage_system 行 0 列 2 (Hight): 不是数字 \"x\", 跳过此行"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "读表: Barrage_system 行 1 列 3 (Maximum): 不是数字 \"three\""));
}

TEST(ReadTableText, ExtraCellsAreIgnoredAndFloatsKeepFractions) {
    // The class reads six cells and the row has eight. The empty fourth cell gives Maximum 0 and
    // is no fault, unlike a cell with text that isn't a number.
    auto table =
        ReadTableText<Table::Barrage_system>(Row({"4", "n", "2.5", "", "0.75", "6", "extra", "more"}), {"b"});
    ASSERT_EQ(table->size(), 1u);
    const Table::Barrage_system& row = *table->at(4);
    EXPECT_EQ(row.Hight, 2.5f);
    EXPECT_EQ(row.Maximum, 0);
    EXPECT_EQ(row.speed, 0.75f);
    EXPECT_EQ(row.timeinterval, 6);
}

TEST(ReadTableText, EveryReadBuildsNewRows) {
    std::string text = Row({"1", "p", "d"});
    auto a = ReadTableText<Table::clientPath>(text, {"t"});
    auto b = ReadTableText<Table::clientPath>(text, {"t"});
    EXPECT_NE(a, b);
    // The rows must be separate objects as well, so changing a row from one read can't show up in
    // another.
    EXPECT_NE(a->at(1), b->at(1));
}

TEST(ReadTableText, RowsLeftOutLeaveNothingInTheRowsAfterThem) {
    LogCapture log;
    // The rejected rows carry text while the good rows after them have empty cells, and an empty
    // cell doesn't write its field. If a row object were reused without being reset, "dup-des"
    // would turn up in row 2 and "bad-des" in row 3.
    std::string text = Row({"1", "first", "d"}) + R + Row({"1", "dup", "dup-des"}) + R + Row({"2", "", ""}) +
                       R + Row({"x", "bad", "bad-des"}) + R + Row({"3", "", ""});
    auto table = ReadTableText<Table::clientPath>(text, {"t"});
    EXPECT_EQ(Keys(*table), (std::vector<int32_t>{1, 2, 3}));
    for (int32_t key : {2, 3}) {
        EXPECT_EQ(table->at(key)->path, "") << key;
        EXPECT_EQ(table->at(key)->des, "") << key;
    }
}

TEST(ReadTableText, RowsOfVeryUnevenLengthsAllLoadAndOutliveTheirTable) {
    // A short first row makes the first guess of rows per text far too high, long later
    // rows far too low: either way every row is read and each stays valid on its own.
    std::string text = Row({"0", "", ""});
    for (int i = 1; i <= 300; ++i) {
        // The middle cell is 0 to 240 characters long, depending on i % 7. Row 299 has 299 % 7 =
        // 5, so 200 characters.
        text += R + "\r\n" +
                Row({std::to_string(i), std::string(static_cast<size_t>(i % 7) * 40, 'p'),
                     "d" + std::to_string(i)});
    }
    auto table = ReadTableText<Table::clientPath>(text, {"t"});
    // Rows 1 to 300 and the short row 0 before them.
    ASSERT_EQ(table->size(), 301u);
    std::shared_ptr<Table::clientPath> kept = table->at(299);
    for (int i = 1; i <= 300; ++i) {
        ASSERT_EQ(table->at(i)->path.size(), static_cast<size_t>(i % 7) * 40) << i;
        ASSERT_EQ(table->at(i)->des, "d" + std::to_string(i)) << i;
    }
    // Drops the last reference to the table while one row is still held. That row must keep its
    // own memory alive, however the reader allocates its rows.
    table.reset();
    EXPECT_EQ(kept->id, 299);
    EXPECT_EQ(kept->des, "d299");
}

// The reader finds cells word by word; SplitRows and FillRow (the row splitter and the
// cell splitter of a lone Init) find them with the text search. Generated texts with other
// characters of the separators' lead byte at every position, short and long cells and
// texts that end mid-row must read the same rows, keys and cells both ways.
TEST(ReadTableText, ReadsTheRowsSplitRowsAndFillRowGive) {
    // Some pieces are separators that lack their last byte. No piece begins with a byte that could
    // complete one, so joining pieces can't form a separator, and rows and cells are cut only
    // where R and C are added below.
    const std::vector<std::string> pieces = {
        "a",        "",         "12",   "-3",     "\xE2\x80\xA6",        "\xE2",
        "\xE2\x86", "\xE2\x8B", "普通", "x\r\ny", "long_piece_of_text_", "\r\n"};
    uint32_t seed = 77;
    auto next = [&](uint32_t bound) {
        // The multiplication wraps modulo 2^32, which is defined for unsigned values, so the texts
        // are the same on each platform. The low bits of such a generator repeat quickly, hence
        // the shift.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    LogCapture quiet;  // rows with too few cells or bad keys are logged and left out both ways
    for (int round = 0; round < 400; ++round) {
        std::string text;
        const uint32_t rows = 1 + next(12);
        for (uint32_t r = 0; r < rows; ++r) {
            // 0 to 4 cells after the key. clientPath needs two, so 0 or 1 makes a row that is
            // rejected and 3 or 4 leave extra cells to ignore.
            const uint32_t cells = next(5);
            std::string row = std::to_string(next(40));  // keys repeat: the first row of a key is kept
            for (uint32_t c = 0; c < cells; ++c) {
                row += C;
                for (uint32_t k = next(4); k > 0; --k) {
                    row += pieces[next(static_cast<uint32_t>(pieces.size()))];
                }
            }
            text += row;
            // Rows before the last one need the separator; the last gets one about half the time,
            // so texts end both ways.
            if (r + 1 < rows || next(2) == 0) {
                text += R + (next(2) ? "\r\n" : "");
            }
        }
        auto table = ReadTableText<Table::clientPath>(text, {"t"});
        std::vector<std::pair<int32_t, std::vector<std::string>>> expected;
        std::vector<int32_t> seen;
        for (std::string_view piece : SplitRows(text)) {
            Table::clientPath row;
            // The reference path fills a fresh row for each piece and learns of faults from the
            // outcome, where ReadTableText logs them and moves on.
            RowOutcome outcome = FillRow(row, piece, Table::clientPath::Format());
            // Repeats the reader's rules: faulty rows drop out and the first valid row of a key
            // wins. A faulty row's key isn't remembered, so a later good row may still use it.
            if (outcome.fault != RowFault::None ||
                std::find(seen.begin(), seen.end(), outcome.key) != seen.end()) {
                continue;
            }
            seen.push_back(outcome.key);
            expected.push_back({outcome.key, {std::to_string(row.id), row.path, row.des}});
        }
        // Must be an assert, since the loop below indexes expected by the table's row number.
        ASSERT_EQ(table->size(), expected.size()) << round;
        size_t i = 0;
        for (const auto& [key, row] : *table) {
            EXPECT_EQ(key, expected[i].first) << round;
            EXPECT_EQ((std::vector<std::string>{std::to_string(row->id), row->path, row->des}),
                      expected[i].second)
                << round;
            ++i;
        }
    }
}

// A row class that counts the rows the reader makes.
struct CountingRow final : ITable {
    // Static, so it keeps its value between tests; a test has to set it to 0 before it counts.
    static inline int made = 0;
    int32_t id = 0;
    CountingRow() { ++made; }
    int32_t Init(std::string_view row) override { return InitRow(*this, row, Format()); }
    static const RowFormat& Format() {
        // The column list and the format are function statics, so the reference returned stays
        // valid after the call.
        static constexpr Column kColumns[] = {Column::Int(0, "id", &CountingRow::id)};
        static constexpr RowFormat kFormat{"CountingRow", kColumns, 1, KeyRule::IntCell0};
        return kFormat;
    }
    static const RowOps& Ops() { return RowOpsOf<CountingRow>(); }
};

TEST(ReadTable, MissingAssetAndEditorReadGiveEmptyTablesWithoutRows) {
    auto source = std::make_shared<MemoryTableTextSource>();
    source->Set("empty", "");
    farsail::PlatformService<farsail::tables::TableTextSource>::Install(source);
    LogCapture log;
    CountingRow::made = 0;
    EXPECT_TRUE(ReadTable<CountingRow>("nothing", false)->empty());
    EXPECT_TRUE(ReadTable<CountingRow>("empty", false)->empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "找不到:nothing"));
    // The second argument marks the editor read, which returns an empty table before it asks the
    // source or logs.
    EXPECT_TRUE(ReadTable<CountingRow>("nothing", true)->empty());
    // An empty result must not cost a row: not one was constructed in the three reads.
    EXPECT_EQ(CountingRow::made, 0);
    EXPECT_EQ(source->Requests(), (std::vector<std::string>{"nothing", "empty"}))
        << "the editor read asks nothing";
    // The next test needs this slot empty, because a text source that is still installed would be
    // asked before the asset source.
    farsail::PlatformService<farsail::tables::TableTextSource>::Reset();
}

TEST(ReadTable, WithoutASourceTablesComeFromTheAssetSource) {
    auto assets = std::make_shared<MemoryAssetSource>();
    assets->tables["clientPath"] = Row({"1", "Res/x", "d"});
    farsail::PlatformService<farsail::AssetSource>::Install(assets);
    // With no table text source installed, the read falls back to the asset source and asks it by
    // table name.
    auto table = ReadTable<Table::clientPath>("clientPath", false);
    ASSERT_EQ(table->size(), 1u);
    EXPECT_EQ(table->at(1)->path, "Res/x");
    EXPECT_TRUE(ReadTable<Table::clientPath>("hero", false)->empty());
    EXPECT_EQ(assets->requests, (std::vector<std::string>{"clientPath", "hero"}));
    farsail::PlatformService<farsail::AssetSource>::Reset();
}

TEST(ReadTable, TableStoredInAnotherFormatReadsMismatchedCellsAsZero) {
    // side rows carry a text timelimit (cell 11) where Table::main reads an int.
    std::vector<std::string> cells(28, "");
    // 28 cells, 0 to 27. Those left empty read as 0 or as empty text, so only cell 11 can fail.
    cells[0] = "3";
    cells[11] = "3天";
    cells[25] = "77";
    cells[27] = "side";
    auto source = std::make_shared<MemoryTableTextSource>();
    source->Set("side", Row(cells));
    farsail::PlatformService<farsail::tables::TableTextSource>::Install(source);
    {
        LogCapture log;
        // Taking the TableName lets the read look up which cells side tolerates. "3天" in cell 11
        // then becomes 0, and the table gets one warning that quotes the first such cell.
        auto side = ReadTable<Table::main>(TableName::side);
        ASSERT_EQ(side->size(), 1u);
        EXPECT_EQ(side->at(3)->timelimit, 0);
        // Cells after the tolerated one are parsed as usual.
        EXPECT_EQ(side->at(3)->myBattleId, 77);
        EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                 "读表: side 1 行的数字列不是数字, 按 0 读取 (首个: 行 0 列 11 \"3天\")"));
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
    {
        LogCapture log;
        auto strict = ReadTable<Table::main>("side", false);  // without the tolerance the row is malformed
        EXPECT_TRUE(strict->empty());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "列 11 (timelimit): 不是数字"));
    }
    farsail::PlatformService<farsail::tables::TableTextSource>::Reset();
}

TEST(RowKeys, StoryExcelAndTextIds) {
    struct Case {
        std::string cell0;
        bool ok;
        int32_t key;
    };
    // A whole number is the key itself; otherwise the key is the number after the first
    // underscore, so "talk_15_2" gives 15 and not 2. Without a number there the row is left out.
    for (const Case& c : std::vector<Case>{{"12", true, 12},
                                           {"+12", true, 12},
                                           {"talk_12", true, 12},
                                           {"talk_15_2", true, 15},
                                           {"a_7_b", true, 7},
                                           {"talk", false, 0},
                                           {"talk_x", false, 0},
                                           {"-", false, 0}}) {
        LogCapture log;
        auto table = ReadTableText<Table::StoryExcel>(Row({c.cell0, "t", "", "n"}), {"StoryExcel"});
        ASSERT_EQ(table->size(), c.ok ? 1u : 0u) << c.cell0;
        if (c.ok) {
            EXPECT_EQ(table->begin()->first, c.key) << c.cell0;
            // The id field keeps the cell as written, while the key is only the number taken from
            // it.
            EXPECT_EQ(table->begin()->second->id, c.cell0);
        }
    }
    auto msgs = ReadTableText<Table::gamemsg>(Row({"0042", "文本", "ui", "tw", "en"}), {"gamemsg"});
    ASSERT_TRUE(msgs->contains(42));
    // Leading zeros are lost in the key 42 but kept in id, so code that needs the written form
    // must use id.
    EXPECT_EQ(msgs->at(42)->id, "0042");
}

TEST(RowKeys, SkillTagTypeReadsCell23AndSkipsTheRest) {
    // Cells 2 to 22 keep this filler. The row loads only if the reader passes over them without
    // parsing.
    std::vector<std::string> cells(24, "not a number");
    cells[0] = "5";
    cells[1] = "n";
    cells[23] = "A";
    auto table = ReadTableText<Table::skill_tag_type>(Row(cells), {"skill_tag_type"});
    ASSERT_EQ(table->size(), 1u);
    EXPECT_EQ(table->at(5)->a, "A");
    // 23 cells are left, 0 to 22, so the last one the class reads is missing and the row is
    // refused.
    cells.pop_back();
    LogCapture log;
    EXPECT_TRUE(ReadTableText<Table::skill_tag_type>(Row(cells), {"skill_tag_type"})->empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "列 23: 单元格不足"));
}

TEST(Init, LoneInitLogsUnderTheClassName) {
    LogCapture log;
    Table::Barrage_system row;
    // A failed Init returns 0 where a good one returns the key. The log line has no row number,
    // since a lone row has no place in a table.
    EXPECT_EQ(row.Init(Row({"8", "n", "x", "1", "1", "1"})), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "读表: Barrage_system 列 2 (Hight): 不是数字"));
    // The same object can be filled after a failed attempt; the earlier fault doesn't stick to it.
    EXPECT_EQ(row.Init(Row({"8", "n", "1", "1", "1", "1"})), 8);
}

}  // namespace
}  // namespace farsail::tables
