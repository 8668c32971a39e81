#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/LogCapture.h"
#include "platform/base/Result.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/RowChecks.gen.h"

namespace farsail::tables {
namespace {

// The table manager's cell dictionaries, built (empty) for every case: the test puts
// in the translations it wants, "T(<id>)" by convention.
class RowFormatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TableMgr::Instance().clear();
        TableMgr::Instance().RepeatIds.emplace();
        TableMgr::Instance().configMscs.emplace();
    }
    void TearDown() override { TableMgr::Instance().clear(); }
    static void Translate(const std::string& id) { (*TableMgr::Instance().configMscs)[id] = "T(" + id + ")"; }
    static TableMgr::TextMap& Redirects() { return *TableMgr::Instance().RepeatIds; }
    static TableMgr::TextMap& Texts() { return *TableMgr::Instance().configMscs; }
};

// Every row class reads its fixture row (made from the table schema) into the
// right fields, and its translated properties ask for the right ids.
TEST_F(RowFormatsTest, EveryColumnLandsInItsField) {
    testing::LogCapture log;
    EXPECT_EQ(std::size(checks::kRowChecks), 351u);
    // First the ids the translated properties name, then every one of them translated.
    std::vector<std::string> ids;
    for (const checks::RowCheck& check : checks::kRowChecks) {
        std::vector<checks::TranslatedProbe> probes;
        (void)check.run(check.rowText, probes);
        for (const checks::TranslatedProbe& probe : probes) {
            ids.push_back(probe.expectId);
        }
    }
    for (const std::string& id : ids) {
        Translate(id);
    }
    size_t translated = 0;
    for (const checks::RowCheck& check : checks::kRowChecks) {
        std::vector<checks::TranslatedProbe> probes;
        std::vector<std::string> errors = check.run(check.rowText, probes);
        EXPECT_TRUE(errors.empty()) << check.className << ": " << ::testing::PrintToString(errors);
        for (const checks::TranslatedProbe& probe : probes) {
            EXPECT_EQ(probe.value, "T(" + probe.expectId + ")") << check.className;
        }
        translated += probes.size();
    }
    EXPECT_EQ(translated, 239u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RowFormatsTest, TranslatedPropertiesFallBackToTheStoredText) {
    Texts()["Mounts_12_desc"] = "Desc";
    Texts()["Mounts_13_config_name"] = "never";
    Table::Mounts row;
    row.id = 12;
    row._desc = "描述";
    EXPECT_EQ(row.desc(), "Desc");
    row.id = 13;
    EXPECT_EQ(row.desc(), "描述") << "no translation: the stored text";
    Redirects()["Mounts_13_desc"] = "Mounts_12_desc";
    EXPECT_EQ(row.desc(), "Desc") << "one redirect";
    row.desc("新");
    EXPECT_EQ(row._desc, "新");
    row._config_name = "";
    EXPECT_EQ(row.config_name(), "") << "an empty text is not looked up";

    TableMgr::Instance().clear();
    EXPECT_EQ(row.desc(), "新") << "no dictionaries: the stored text";
}

TEST_F(RowFormatsTest, TaskRowsTakeTheirPrefixFromTheirOwnTableNameCell) {
    for (const char* id : {"side_5_title", "_5_title", "pub_9_title", "pub_talk_3_msc", "other_9_title"}) {
        Translate(id);
    }
    Table::main task;
    task.id = 5;
    task._title = "标题";
    task.TableName = "side";
    EXPECT_EQ(task.title(), "T(side_5_title)");
    task.TableName = "";
    EXPECT_EQ(task.title(), "T(_5_title)");
    Table::pub pubRow;
    pubRow.id = 9;
    pubRow._title = "x";
    pubRow.TableName = "other";
    EXPECT_EQ(pubRow.title(), "T(pub_9_title)") << "pub keeps its fixed name";
    Table::main_talk talk;
    talk.id = 3;
    talk._msc = "话";
    talk.TableName = "pub_talk";
    EXPECT_EQ(talk.msc(), "T(pub_talk_3_msc)");
}

}  // namespace
}  // namespace farsail::tables
