// farsail-tableexport as a program: a table is written only from a text that was read, and
// a run that did not write every table says so and ends with 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

#include "common/ProgramRun.h"
#include "common/TempDir.h"
#include "platform/base/FileUtil.h"
#include "tables/rows/RowChecks.gen.h"
#include "tables/rows/TableName.gen.h"

namespace farsail::testing {
namespace {

namespace fs = std::filesystem;

// A text of one fixture row for every table, in `folder`.
void WriteEveryText(const fs::path& folder) {
    fs::create_directories(folder);
    // Tables and fixture rows are joined by the row class's name. A table whose class has no
    // fixture row gets no text here, and the run that expects 320 of 320 would then fail.
    for (const tables::TableInfo& info : tables::AllTables()) {
        for (const tables::checks::RowCheck& check : tables::checks::kRowChecks) {
            if (info.rowClass == check.className) {
                std::ofstream(folder / (std::string(info.asset) + ".txt"), std::ios::binary) << check.rowText;
            }
        }
    }
}

std::set<std::string> BytesFiles(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    // With the error code a folder that is not there gives an empty set instead of an exception.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // A folder named like a table's file is not counted; the case of the failing save puts one
        // there.
        if (entry.is_regular_file() && entry.path().extension() == ".bytes") {
            names.insert(entry.path().stem().string());
        }
    }
    return names;
}

ProgramRun Export(const TempDir& dir, const fs::path& texts, const fs::path& data) {
    return RunProgramIn(dir.path(), FARSAIL_TABLEEXPORT,
                        "--tables \"" + texts.string() + "\" --data \"" + data.string() + "\"");
}

TEST(TableExportProgram, EveryTableWithItsTextIsWrittenAndTheRunEndsWithZero) {
    TempDir dir;
    WriteEveryText(dir / "texts");
    const ProgramRun run = Export(dir, dir / "texts", dir / "data");
    EXPECT_EQ(run.status, 0) << run.err;
    // A position of 0 means the output starts with this text; the folder's path that follows is
    // left unchecked.
    EXPECT_EQ(run.out.find("wrote 320 of 320 byte tables to "), 0u) << run.out;
    EXPECT_EQ(run.err.find("not written"), std::string::npos) << run.err;
    EXPECT_EQ(BytesFiles(dir / "data/Res/tablebyte").size(), 320u);
}

TEST(TableExportProgram, TablesWithoutATextOrNotSavedAreNamedAndGetNoFile) {
    const auto all = tables::AllTables();
    // The four indexes ascend because the summary is expected to name the missed tables in the
    // order of AllTables.
    const std::string gone(all[0].asset), emptied(all[10].asset), keptOld(all[20].asset),
        blocked(all[30].asset);
    struct Case {
        const char* name;
        bool everyText;  // all texts but the ones removed below; otherwise an empty folder
        std::string stdoutStart;
        std::string summary;
    };
    // In the first case the removed, the emptied and the kept-old table count as without a text
    // and the blocked one as not saved: 3 + 1 = 4, and 320 - 4 = 316 are written. In the second
    // the summary names five tables and counts the rest: 320 - 5 = 315.
    const Case cases[] = {
        {"four tables missed", true, "wrote 316 of 320 byte tables to ",
         "4 of 320 byte tables not written (3 without a text in TEXTS, 1 not saved): " + gone + ", " +
             emptied + ", " + keptOld + ", " + blocked + "\n"},
        {"no text at all", false, "wrote 0 of 320 byte tables to ",
         "320 of 320 byte tables not written (320 without a text in TEXTS, 0 not saved): " +
             std::string(all[0].asset) + ", " + std::string(all[1].asset) + ", " + std::string(all[2].asset) +
             ", " + std::string(all[3].asset) + ", " + std::string(all[4].asset) + " and 315 more\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path texts = dir / "texts";
        fs::create_directories(texts);
        const fs::path bytes = dir / "data/Res/tablebyte";
        fs::create_directories(bytes);
        if (c.everyText) {
            WriteEveryText(texts);
            fs::remove(texts / (gone + ".txt"));
            // Opening with trunc is enough to empty the file: the text exists but holds nothing,
            // and counts as missing.
            std::ofstream(texts / (emptied + ".txt"), std::ios::binary | std::ios::trunc);
            fs::remove(texts / (keptOld + ".txt"));
            // A folder in the file's place: that table's save fails.
            fs::create_directories(bytes / (blocked + ".bytes"));
        }
        // The file of an earlier export stays as it was when its text is missing now.
        std::ofstream(bytes / (keptOld + ".bytes"), std::ios::binary) << "earlier export";
        const ProgramRun run = Export(dir, texts, dir / "data");
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(run.out.find(c.stdoutStart), 0u) << run.out;
        std::string summary = c.summary;
        // The texts folder is new for each case, so its path takes the place of the five letters
        // "TEXTS" only here.
        summary.replace(summary.find("TEXTS"), 5, texts.string());
        EXPECT_NE(run.err.find("farsail-tableexport: " + summary), std::string::npos) << run.err;
        const std::set<std::string> files = BytesFiles(bytes);
        // The earlier export's file counts as well: 316 written + 1 kept = 317, or that one alone
        // when there was no text.
        EXPECT_EQ(files.size(), c.everyText ? 317u : 1u);
        // The kept-old table is left out of this list, since its earlier file must still be there.
        for (const std::string& missed : {gone, emptied, blocked}) {
            EXPECT_EQ(files.count(missed), 0u) << missed;
        }
        EXPECT_EQ(*ReadFileBytes(bytes / (keptOld + ".bytes")), "earlier export");
    }
}

}  // namespace
}  // namespace farsail::testing
