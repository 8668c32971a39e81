#include "tools/debug/ExcelTool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/LogCapture.h"
#include "common/TempDir.h"
#include "platform/base/FileUtil.h"
#include "tools/debug/ZipParts.h"

namespace {

using farsail::engine::LogLevel;
using farsail::testing::LogCapture;
using farsail::testing::MakeZip;
using farsail::testing::TempDir;
using farsail::testing::ZipEntries;

std::vector<std::string> ReadAll(const std::string& path, const ExcelTool::Caps& caps = {}) {
    std::vector<std::string> rows;
    ExcelTool::Read(
        path, [&](const std::string& row) { rows.push_back(row); }, caps);
    return rows;
}

// A workbook as another program writes it: shared strings, inline strings, numbers,
// booleans, a part this tool knows nothing of.
std::vector<std::pair<std::string, std::string>> ForeignWorkbook(
    const std::string& sheetTarget = "worksheets/sheet1.xml", const std::string& sheetXml = "") {
    const std::string sheet = !sheetXml.empty() ? sheetXml : R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cols><col min="1" max="1" width="20"/></cols><sheetData>
<row r="2"><c r="A2" t="s"><v>0</v></c></row>
<row r="11"><c r="A11" t="s"><v>0</v></c><c r="B11" t="inlineStr"><is><t>inline</t></is></c><c r="D11"><v>3.5</v></c></row>
<row r="12"><c r="B12" t="s"><v>1</v></c></row>
<row r="13"><c r="A13" t="b"><v>1</v></c><c r="C13" t="s"><v>1</v></c></row>
</sheetData><mergeCells count="1"><mergeCell ref="A1:B1"/></mergeCells></worksheet>)";
    return {
        {"[Content_Types].xml",
         R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/></Types>)"},
        {"_rels/.rels",
         R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml",
         R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Hero" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target=")" +
             sheetTarget +
             R"("/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)"},
        {"xl/sharedStrings.xml",
         R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>远帆</t></si><si><r><t>rich </t></r><r><t>text</t></r></si></sst>)"},
        {"xl/worksheets/sheet1.xml", sheet},
        {"docProps/app.xml", "<Properties>kept as it was</Properties>"},
    };
}

TEST(ExcelToolTest, ReadsSharedInlineNumberAndBooleanCellsFromRowIndexTen) {
    TempDir dir;
    const std::string path = (dir / "foreign.xlsx").string();
    MakeZip(path, ForeignWorkbook());
    EXPECT_EQ(ReadAll(path), (std::vector<std::string>{"远帆ωinlineωω3.5", "1ωωrich text"}))
        << "row 2 is before index 10, row 12 has an empty column A";
}

TEST(ExcelToolTest, WrittenSheetsReadBackInWorkbookOrder) {
    TempDir dir;
    const std::string path = (dir / "new.xlsx").string();
    LogCapture log;
    ExcelTool::Write(path, "First", [](ExcelSheet& s) {
        s.Set(0, 0, "header, skipped");
        s.Set(10, 0, "a");
        s.Set(10, 1, "b");
        s.Set(10, 3, "d");  // column C empty in the middle
        s.Set(11, 1, "no column A");
        s.Set(12, 0, "远");
    });
    ExcelTool::Write(path, "Second", [](ExcelSheet& s) { s.Set(20, 0, "second sheet"); });
    EXPECT_TRUE(log.Contains(LogLevel::Error, "表 First 不存在, 新建表 First"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "表 Second 不存在, 新建表 Second"));
    EXPECT_EQ(ReadAll(path), (std::vector<std::string>{"aωbωωd", "远", "second sheet"}));

    // Writing an existing sheet keeps its cells and writes no line.
    log.Clear();
    ExcelTool::Write(path, "First", [](ExcelSheet& s) {
        EXPECT_EQ(s.Get(10, 1), "b");
        s.Set(10, 1, "");
        s.Set(13, 0, "added");
    });
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(ReadAll(path), (std::vector<std::string>{"aωωωd", "远", "added", "second sheet"}));
}

TEST(ExcelToolTest, MWriteClearsTheSheetFirst) {
    TempDir dir;
    const std::string path = (dir / "m.xlsx").string();
    ExcelTool::Write(path, "S", [](ExcelSheet& s) {
        s.Set(10, 0, "old");
        s.Set(11, 0, "old too");
    });
    ExcelTool::mWrite(path, "S", [](ExcelSheet& s) {
        EXPECT_TRUE(s.Cells().empty());
        s.Set(15, 0, "new");
    });
    EXPECT_EQ(ReadAll(path), std::vector<std::string>{"new"});
}

TEST(ExcelToolTest, WriteKeepsTheOtherPartsAsTheyWere) {
    TempDir dir;
    const std::string path = (dir / "foreign.xlsx").string();
    MakeZip(path, ForeignWorkbook());
    const auto before = ZipEntries(path);
    ExcelTool::Write(path, "Hero", [](ExcelSheet& s) {
        EXPECT_EQ(s.Get(10, 0), "远帆");
        EXPECT_EQ(s.Get(10, 3), "3.5");
        s.Set(14, 0, "mine");
    });
    const auto after = ZipEntries(path);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
        if (name == "xl/worksheets/sheet1.xml") {
            EXPECT_NE(after.at(name).find("<mergeCell ref=\"A1:B1\"/>"), std::string::npos)
                << "only the cell data of the sheet is rewritten";
            continue;
        }
        EXPECT_EQ(after.at(name), bytes) << name;
    }
    EXPECT_EQ(ReadAll(path), (std::vector<std::string>{"远帆ωinlineωω3.5", "1ωωrich text", "mine"}));
}

TEST(ExcelToolTest, BadWorkbooksRaiseAndLeaveNothingOpen) {
    TempDir dir;
    struct Case {
        std::string what;
        std::function<void(const std::string&)> make;
        ExcelTool::Caps caps;
    };
    const std::vector<Case> cases = {
        {"not a zip",
         [](const std::string& p) { ASSERT_TRUE(farsail::WriteFileAtomic(p, "plain text").ok()); },
         {}},
        {"truncated",
         [](const std::string& p) {
             MakeZip(p, ForeignWorkbook());
             std::string bytes = farsail::ReadFileBytes(p).value_or("");
             ASSERT_TRUE(farsail::WriteFileAtomic(p, bytes.substr(0, bytes.size() / 2)).ok());
         },
         {}},
        {"too many entries", [](const std::string& p) { MakeZip(p, ForeignWorkbook()); },
         ExcelTool::Caps{3, 1 << 20}},
        {"part over its cap", [](const std::string& p) { MakeZip(p, ForeignWorkbook()); },
         ExcelTool::Caps{100, 200}},
        {"malformed XML",
         [](const std::string& p) {
             MakeZip(p, ForeignWorkbook("worksheets/sheet1.xml", "<worksheet><sheetData>"));
         },
         {}},
        {"sheet outside the archive",
         [](const std::string& p) { MakeZip(p, ForeignWorkbook("../../../etc/passwd")); },
         {}},
        {"sheet part missing",
         [](const std::string& p) { MakeZip(p, ForeignWorkbook("worksheets/none.xml")); },
         {}},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / ("bad_" + std::to_string(&c - cases.data()) + ".xlsx")).string();
        c.make(path);
        const std::string bytes = farsail::ReadFileBytes(path).value_or("");
        const size_t fds = farsail::testing::OpenFds();
        EXPECT_THROW(ReadAll(path, c.caps), std::runtime_error) << c.what;
        EXPECT_THROW(ExcelTool::Write(
                         path, "Hero", [](ExcelSheet& s) { s.Set(10, 0, "x"); }, c.caps),
                     std::runtime_error)
            << c.what;
        EXPECT_EQ(farsail::testing::OpenFds(), fds) << c.what;
        EXPECT_EQ(farsail::ReadFileBytes(path).value_or(""), bytes) << "left as it was: " << c.what;
    }
}

TEST(ExcelToolTest, ColumnNames) {
    struct Case {
        std::string ref;
        int32_t index;
    };
    for (const Case& c : {Case{"A1", 0}, Case{"Z9", 25}, Case{"AA10", 26}, Case{"AB3", 27}, Case{"12", -1}}) {
        EXPECT_EQ(ExcelTool::ColumnIndex(c.ref), c.index) << c.ref;
        if (c.index >= 0) {
            EXPECT_EQ(ExcelTool::ColumnName(c.index), c.ref.substr(0, c.ref.find_first_of("0123456789")));
        }
    }
}

}  // namespace
