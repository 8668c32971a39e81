/*
 * Round-trips tables between their text form and their byte form and checks that damaged bytes are
 * refused. The two difference helpers compare results cell by cell, and FixtureText gives the
 * codec tests and the cache tests the same two-row texts. The refusal tests start from one valid
 * Mounts encoding and break it in a known way. The cache tests choose between text and byte assets
 * with Config::IsReadTabByBytes; a table taken from text must be followed by a cache clear before
 * the switch is tested, because a loaded table is answered without a second read.
 */
#include "tables/TableBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "boot/Config.h"
#include "common/ConfigScope.h"
#include "common/LogCapture.h"
#include "platform/base/Limits.h"
#include "tables/manager/TableMgrFixture.h"
#include "tables/manager/TableMgr_readers.h"
#include "tables/rows/RowChecks.gen.h"
#include "tables/rows/RowList.gen.h"
#include "util/SerializeHelper1.h"

namespace farsail::tables {
namespace {

using testing::Rows;

// Field-by-field difference of two rows of one class; "" when equal.
std::string RowDifference(const ITable& a, const ITable& b, const RowFormat& format) {
    // Follows the class's column list and reaches each cell through the member pointer that fits
    // the column's kind, so one function serves every row class. Both rows must be of the class
    // the format describes.
    for (const Column& c : format.columns) {
        bool same = true;
        switch (c.kind) {
            case CellKind::Int:
                same = a.*c.i32 == b.*c.i32;
                break;
            case CellKind::Long:
                same = a.*c.i64 == b.*c.i64;
                break;
            case CellKind::Float:
                // Compares bit patterns, because == would treat 0.0f and -0.0f as equal and a NaN
                // as different from itself. The byte form has to bring back the exact bits.
                same = std::bit_cast<uint32_t>(a.*c.f32) == std::bit_cast<uint32_t>(b.*c.f32);
                break;
            case CellKind::Text:
                same = a.*c.str == b.*c.str;
                break;
        }
        if (!same) {
            // Stops at the first differing column, so a failed test names one column even when
            // several differ.
            return std::string(c.name);
        }
    }
    return std::string();
}

// Row-by-row difference of two tables of one class; "" when equal.
std::string TableDifference(const RowOps& ops, const void* a, const void* b) {
    // Checked before the loop, which takes its bound from a and would otherwise index past the end
    // of a shorter b.
    if (ops.size(a) != ops.size(b)) {
        return "row count";
    }
    for (size_t i = 0; i < ops.size(a); ++i) {
        auto [keyA, rowA] = ops.row(a, i);
        auto [keyB, rowB] = ops.row(b, i);
        // Rows are paired by position and not looked up by key, so order counts: keys 7, 3 against
        // 3, 7 give "key order" even if the rows themselves match.
        if (keyA != keyB) {
            return "key order";
        }
        if (std::string field = RowDifference(*rowA, *rowB, ops.format); !field.empty()) {
            return "field " + field;
        }
    }
    return std::string();
}

// Typed front for the overload above. The addresses lose their type on the way, so taking both
// tables as TableDict<R> and the operations from the same R is what keeps the casts matched.
template <typename R>
std::string TableDifference(const TableDict<R>& a, const TableDict<R>& b) {
    return TableDifference(R::Ops(), &a, &b);
}

// Two rows of the class's fixture row: key 7, then the same cells under key 3.
std::string FixtureText(std::string_view className) {
    for (const checks::RowCheck& check : checks::kRowChecks) {
        if (className == check.className) {
            std::string row = check.rowText;
            // Reuses the row from its first cell separator onwards and puts a new key before it:
            // "7↕a↕b" becomes "3↕a↕b". The smaller key comes second, so a reader that sorted its
            // keys would show up as a changed order.
            return Rows({row, "3" + row.substr(row.find("\xE2\x86\x95"))});
        }
    }
    // An unknown class name gives empty text and not an error; the callers notice it when they
    // find fewer than two rows.
    return std::string();
}

// Takes each class from text to table to bytes and back to a second table, then compares the two
// tables. It works through the type-erased RowOps, so one loop handles classes that share no
// template argument.
TEST(TableBytes, EveryRowClassRoundTripsToItsTextLoad) {
    int checked = 0;
    for (const checks::RowCheck& check : checks::kRowChecks) {
        // A class without a byte form is passed over before the counter, which is why the expected
        // total below is one less than the number of classes.
        if (!check.serializable) {
            continue;
        }
        const std::string_view name = check.className;
        const RowOps& ops = check.ops();
        // The generated check and the operations it names must belong to one class, since the
        // fixture text is picked by name but parsed with ops.
        ASSERT_EQ(ops.format.className, name);
        std::shared_ptr<void> text = ops.makeTable();
        ReadRows(FixtureText(name), {name}, ops, text.get());
        // Two empty tables would compare equal, so without this count a text that failed to load
        // would pass the round trip unnoticed.
        ASSERT_EQ(ops.size(text.get()), 2u) << name;
        std::string bytes = EncodeTable(ops, text.get());
        std::shared_ptr<void> back = ops.makeTable();
        Result<void> decoded = DecodeTable(bytes, ops, back.get());
        ASSERT_TRUE(decoded) << name << ": " << decoded.error();
        EXPECT_EQ(TableDifference(ops, text.get(), back.get()), "") << name;
        ++checked;
    }
    EXPECT_EQ(checked, kRowClassCount - 1) << "every class but StoryExcel has a byte form";
}

// The byte form the codec writes for a class is the one the row operations write.
TEST(TableBytes, TheClassCodecWritesTheSharedByteForm) {
    TablePtr<Table::Mounts> text = ReadTableText<Table::Mounts>(FixtureText("Mounts"), {"Mounts"});
    // Compares the complete strings, so both encoders have to agree on each byte, row order
    // included.
    EXPECT_EQ(SerializeHelper1::FormatInstanceToMemory(*text), EncodeTable(Table::Mounts::Ops(), text.get()));
}

// Holds a valid Mounts table and its encoding, built anew for each test. The bad inputs are made
// from these, so each differs from good bytes only in what its test breaks.
class TableBytesRefusal : public ::testing::Test {
protected:
    void SetUp() override {
        text = ReadTableText<Table::Mounts>(FixtureText("Mounts"), {"Mounts"});
        bytes = SerializeHelper1::FormatInstanceToMemory(*text);
    }
    TablePtr<Table::Mounts> text;
    std::string bytes;
};

TEST_F(TableBytesRefusal, OtherClassesSchemasAndOversizedBytesAreRefused) {
    // These bytes are valid for Mounts and fail only because another row class is asked for.
    EXPECT_FALSE(SerializeHelper1::MemoryToInstance<TableDict<Table::Barrage_system>>(bytes));
    EXPECT_FALSE(SerializeHelper1::MemoryToInstance<TableDict<Table::Mounts>>(std::string_view()));
    std::string oversized = bytes;
    // One byte past the cap, with the valid encoding still at the front and zeros after it.
    oversized.resize(limits::kMaxAssetBytes + 1, '\0');
    EXPECT_FALSE(SerializeHelper1::MemoryToInstance<TableDict<Table::Mounts>>(oversized));

    // The same envelope with a column count that is not the class's.
    std::string other = asset::Encode("Mounts", [](asset::Writer& w) {
        // The body is an array of two items: the column count, then a map from key to row. With an
        // empty map there is no row to object to, which leaves the count as the only thing wrong.
        w.Array(2);
        w.Int(3);
        w.Map(0);
    });
    auto refused = SerializeHelper1::MemoryToInstance<TableDict<Table::Mounts>>(other);
    ASSERT_FALSE(refused);
    // Looks into the message to make sure the count caused the refusal and not some earlier check
    // of the envelope.
    EXPECT_NE(refused.error().find("column"), std::string::npos) << refused.error();

    // A repeated key.
    std::string repeated = asset::Encode("Mounts", [&](asset::Writer& w) {
        w.Array(2);
        w.Int(static_cast<int64_t>(Table::Mounts::Format().columns.size()));
        w.Map(2);
        for (int i = 0; i < 2; ++i) {
            w.Int(7);
            // Key 7 is the first row of the fixture text. The same well-formed row is packed
            // twice, so nothing but the repeated key can be at fault.
            PackRow(w, *text->at(7), Table::Mounts::Format());
        }
    });
    EXPECT_FALSE(SerializeHelper1::MemoryToInstance<TableDict<Table::Mounts>>(repeated));
}

// Calls DecodeTable on a table the test owns, because what is left in it after a failure can't be
// seen through MemoryToInstance, which returns only the error. The first two files hold a good row
// before the bad entry, so rows already decoded must be gone again when the call fails.
TEST_F(TableBytesRefusal, ARefusedFileLeavesAnEmptyTable) {
    const size_t columns = Table::Mounts::Format().columns.size();
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a repeated key after a good row", asset::Encode("Mounts",
                                                          [&](asset::Writer& w) {
                                                              w.Array(2);
                                                              w.Int(static_cast<int64_t>(columns));
                                                              w.Map(2);
                                                              for (int i = 0; i < 2; ++i) {
                                                                  w.Int(7);
                                                                  PackRow(w, *text->at(7),
                                                                          Table::Mounts::Format());
                                                              }
                                                          })},
        {"a row of the wrong kind after a good row", asset::Encode("Mounts",
                                                                   [&](asset::Writer& w) {
                                                                       w.Array(2);
                                                                       w.Int(static_cast<int64_t>(columns));
                                                                       w.Map(2);
                                                                       w.Int(7);
                                                                       PackRow(w, *text->at(7),
                                                                               Table::Mounts::Format());
                                                                       w.Int(8);
                                                                       // The map announces a second entry; its key 8 is
                                                                       // fine, but a plain integer stands where the packed
                                                                       // row belongs.
                                                                       w.Int(1);
                                                                   })},
        {"cut short", bytes.substr(0, bytes.size() - 2)},
    };
    for (const auto& [name, file] : cases) {
        auto table = std::make_shared<TableDict<Table::Mounts>>();
        EXPECT_FALSE(DecodeTable(file, Table::Mounts::Ops(), table.get())) << name;
        EXPECT_TRUE(table->empty()) << name;
    }
}

TEST_F(TableBytesRefusal, SeededMutationsNeverCrashTheReader) {
    // A fixed seed gives the same sequence on each run, since the standard defines the output of
    // mt19937, so a failing round can be reproduced.
    std::mt19937 random(20261227);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string mutated = bytes;
        // One to four edits, applied one after another to the same copy; later edits work on what
        // earlier ones left.
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // The modulo needs a non-empty string. That holds because the truncation below keeps
            // at + 1 bytes, so at least one, and the other edits don't shrink the string.
            size_t at = random() % mutated.size();
            switch (random() % 4) {
                case 0:
                    mutated[at] = static_cast<char>(random());
                    break;
                case 1:
                    // Flips a single bit: the shift runs from 0 to 7, which stays within the byte.
                    mutated[at] ^= static_cast<char>(1u << (random() % 8));
                    break;
                case 2:
                    mutated.resize(at + 1);
                    break;
                default:
                    mutated.insert(at, 1, static_cast<char>(random()));
                    break;
            }
        }
        auto read = SerializeHelper1::MemoryToInstance<TableDict<Table::Mounts>>(mutated);
        // An edit may merely change a cell's value and still leave a valid table, so acceptance is
        // no failure here. What must hold is that an accepted table has no null rows.
        if (read) {
            ++accepted;
            for (const auto& [key, row] : **read) {
                ASSERT_TRUE(row) << "an accepted table holds its rows";
            }
        }
    }
    // Asks only that at least one of the 3000 rounds is refused; how many get through depends on
    // where the edits land.
    EXPECT_LT(accepted, 3000) << "mutations must be refused";
}

class TableBytesFiles : public testing::TableMgrFixture {
protected:
    void TearDown() override {
        // The switch is global state. It is put back before the base fixture tears down, so later
        // tests read text again.
        Config::IsReadTabByBytes = false;
        TableMgrFixture::TearDown();
    }
    farsail::testing::ConfigScope scope;
};

TEST_F(TableBytesFiles, TheSwitchReadsByteAssetsAndAMissingOneIsEmpty) {
    texts->Set("Mounts", FixtureText("Mounts"));
    TablePtr<Table::Mounts> fromText = TableCache::Instance().MountsTable();
    ASSERT_EQ(fromText->size(), 2u);
    // The byte asset is made from the table just read from text, which makes that table the
    // reference for the comparison below.
    assets->assets["Res/tablebyte/Mounts"] = SerializeHelper1::FormatInstanceToMemory(*fromText);
    // Without the clear the next access would return the table already loaded. fromText stays
    // usable because the test shares its ownership.
    TableCache::Instance().clear();
    // With the text emptied, two rows can come only from the byte asset.
    texts->Set("Mounts", "");

    Config::IsReadTabByBytes = true;
    TablePtr<Table::Mounts> fromBytes = TableCache::Instance().MountsTable();
    EXPECT_EQ(TableDifference(*fromText, *fromBytes), "");
    // Reads once more directly through TableMgr, without the cache in between.
    EXPECT_EQ(TableMgr::Instance().ReadTableByte<Table::Mounts>(TableName::Mounts)->size(), 2u);

    // No byte asset was stored for this table. Callers get a non-null table without rows, so they
    // need not check the pointer.
    TablePtr<Table::Barrage_system> missing = TableCache::Instance().Barrage_systemTable();
    ASSERT_TRUE(missing) << "a missing byte file gives an empty table";
    EXPECT_TRUE(missing->empty());
}

TEST_F(TableBytesFiles, ExportWritesOneFilePerTableInItsRowFormat) {
    // The side table has no row class of its own; its rows are Table::main, so main's fixture text
    // fits it.
    texts->Set("side", FixtureText("main"));
    texts->Set("Mounts", FixtureText("Mounts"));
    farsail::testing::LogCapture log;
    // One file for each of the 320 registered tables, including those that have no text.
    EXPECT_EQ(TableCache::Instance().WriteAllTabToBytes(), 320);

    const std::filesystem::path folder = TableMgr::TableByteSavePath();
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The comparison adds 0 or 1, so other files in the folder are not counted.
        files += entry.path().extension() == ".bytes";
    }
    EXPECT_EQ(files, 320u);
    // The file carries the table's name but is decoded with the class of its rows, which for side
    // is main.
    auto side = SerializeHelper1::FileToInstance<TableDict<Table::main>>((folder / "side.bytes").string());
    ASSERT_TRUE(side) << side.error();
    EXPECT_EQ(TableDifference(**side, *TableCache::Instance().sideTable()), "");
    // hero was given no text. Its file still exists and decodes to a table without rows, which is
    // different from a missing file.
    auto empty = SerializeHelper1::FileToInstance<TableDict<Table::hero>>((folder / "hero.bytes").string());
    ASSERT_TRUE(empty);
    EXPECT_TRUE((*empty)->empty());
}

TEST_F(TableBytesFiles, ExportOfTheTakenTablesAsksAfterEachReadAndWritesOnlyThose) {
    texts->Set("side", FixtureText("main"));
    texts->Set("Mounts", FixtureText("Mounts"));
    farsail::testing::LogCapture log;
    std::vector<TableName> asked;
    // The callback decides for each table whether its file is written, and the call returns the
    // names that were.
    const std::vector<TableName> written = TableCache::Instance().WriteTabsToBytes([&](TableName name) {
        asked.push_back(name);
        EXPECT_FALSE(texts->Requests().empty());
        // The latest request must be for the table now asked about. This pins the order to read,
        // ask, then go on to the next table; reading everything first would leave the last table's
        // name here.
        EXPECT_EQ(texts->Requests().back(), AssetName(name)) << "asked once its table was read";
        return name == TableName::Mounts || name == TableName::side;
    });
    ASSERT_EQ(asked.size(), 320u);
    for (size_t i = 0; i < asked.size(); ++i) {
        // Tables are offered in the order of their enum values, 0 to 319, each once.
        EXPECT_EQ(static_cast<size_t>(asked[i]), i);
    }
    std::vector<TableName> taken{TableName::Mounts, TableName::side};
    // The result comes in enum order, so the expected names are sorted by value and the test
    // needn't know which of the two is lower.
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(written, taken);
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(TableMgr::TableByteSavePath())) {
        files.insert(entry.path().filename().string());
    }
    // Compares the exact set of names, so a file written for a declined table would fail the test
    // as an extra entry.
    EXPECT_EQ(files, (std::set<std::string>{"Mounts.bytes", "side.bytes"}));
}

TEST_F(TableBytesFiles, ReadAllTabReadsEveryTableAgain) {
    texts->Set("Mounts", FixtureText("Mounts"));
    TablePtr<Table::Mounts> before = TableCache::Instance().MountsTable();
    TableCache::Instance().ReadAllTab();
    TablePtr<Table::Mounts> after = TableCache::Instance().MountsTable();
    // Compares pointers, not contents: the cache must hold a newly built table after ReadAllTab,
    // even though the text did not change.
    EXPECT_NE(before, after);
    EXPECT_EQ(before->size(), 2u) << "a caller keeps the old rows";
    EXPECT_EQ(TableDifference(*before, *after), "");
    const size_t reads = texts->Requests().size();
    // One read for the first access and 320 for ReadAllTab make 321.
    EXPECT_GE(reads, 321u);
    EXPECT_EQ(TableCache::Instance().MountsTable(), after) << "answered without a second read";
    // An unchanged request count shows that the access above was answered from the cache.
    EXPECT_EQ(texts->Requests().size(), reads);
}

}  // namespace
}  // namespace farsail::tables
