#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/LogCapture.h"
#include "tables/ConfigText.h"
#include "tables/rows/RowChecks.gen.h"

namespace farsail::tables {
namespace {

// Every row class reads its fixture row (made from the table schema) into the
// right fields, and its translated properties ask for the right ids.
TEST(RowFormats, EveryColumnLandsInItsField) {
    std::vector<std::string> asked;
    SetConfigTextTranslator([&](const std::string& text, const std::string& id) {
        asked.push_back(id);
        return "T(" + id + ")" + text;
    });
    testing::LogCapture log;
    std::vector<checks::RowCheck> all = checks::AllRowChecks();
    EXPECT_EQ(all.size(), 351u);
    size_t translated = 0;
    for (const checks::RowCheck& check : all) {
        std::vector<checks::TranslatedProbe> probes;
        std::vector<std::string> errors = check.run(check.rowText, probes);
        EXPECT_TRUE(errors.empty()) << check.className << ": " << ::testing::PrintToString(errors);
        for (const checks::TranslatedProbe& probe : probes) {
            EXPECT_EQ(probe.value.rfind("T(" + probe.expectId + ")", 0), 0u)
                << check.className << " " << probe.value;
        }
        translated += probes.size();
    }
    EXPECT_EQ(translated, 239u);
    EXPECT_EQ(asked.size(), 239u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    SetConfigTextTranslator(nullptr);
}

TEST(RowFormats, TranslatedPropertiesWithoutTranslation) {
    Table::Mounts row;
    row._desc = "描述";
    row.id = 12;
    EXPECT_EQ(row.desc(), "描述") << "no translator: the stored text";
    row.desc("新");
    EXPECT_EQ(row._desc, "新");

    int calls = 0;
    SetConfigTextTranslator([&](const std::string& text, const std::string& id) {
        ++calls;
        return id == "Mounts_12_desc" ? std::string("Desc") : text;
    });
    EXPECT_EQ(row.desc(), "Desc");
    row._config_name = "";
    EXPECT_EQ(row.config_name(), "");
    EXPECT_EQ(calls, 1) << "an empty text is not looked up";

    // main rows take their prefix from their own TableName cell; an empty one gives "_<id>_<column>".
    Table::main task;
    task.id = 5;
    task._title = "标题";
    std::string lastId;
    SetConfigTextTranslator([&](const std::string& text, const std::string& id) {
        lastId = id;
        return text;
    });
    task.TableName = "side";
    (void)task.title();
    EXPECT_EQ(lastId, "side_5_title");
    task.TableName = "";
    (void)task.title();
    EXPECT_EQ(lastId, "_5_title");
    Table::pub pubRow;
    pubRow.id = 9;
    pubRow._title = "x";
    pubRow.TableName = "other";
    (void)pubRow.title();
    EXPECT_EQ(lastId, "pub_9_title") << "pub keeps its fixed name";
    SetConfigTextTranslator(nullptr);
}

}  // namespace
}  // namespace farsail::tables
