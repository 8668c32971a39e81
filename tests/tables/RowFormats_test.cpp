#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/LogCapture.h"
#include "tables/rows/RowChecks.gen.h"
#include "util/TranslationSource.h"

namespace farsail::tables {
namespace {

// Translation dictionaries as the table manager would build them: every table
// cell id translates to "T(<id>)"; `redirects` sends ids to others.
class FakeTranslations final : public TranslationSource {
public:
    bool Built(TranslationDictionary dictionary) const override {
        return dictionary == TranslationDictionary::Config || dictionary == TranslationDictionary::RepeatIds;
    }
    const std::string* Find(TranslationDictionary dictionary, std::string_view key) const override {
        if (dictionary == TranslationDictionary::RepeatIds) {
            auto it = redirects.find(std::string(key));
            return it == redirects.end() ? nullptr : &it->second;
        }
        if (dictionary != TranslationDictionary::Config) {
            return nullptr;
        }
        asked.emplace_back(key);
        if (!translateAll && !texts.count(std::string(key))) {
            return nullptr;
        }
        return &texts.try_emplace(std::string(key), "T(" + std::string(key) + ")").first->second;
    }
    bool translateAll = true;
    std::map<std::string, std::string> redirects;
    mutable std::map<std::string, std::string> texts;
    mutable std::vector<std::string> asked;
};

class RowFormatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetTranslationSourceProvider([this] { return &translations; });
    }
    void TearDown() override { SetTranslationSourceProvider(nullptr); }
    FakeTranslations translations;
};

// Every row class reads its fixture row (made from the table schema) into the
// right fields, and its translated properties ask for the right ids.
TEST_F(RowFormatsTest, EveryColumnLandsInItsField) {
    testing::LogCapture log;
    EXPECT_EQ(std::size(checks::kRowChecks), 351u);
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
    EXPECT_EQ(translations.asked.size(), 239u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

TEST_F(RowFormatsTest, TranslatedPropertiesFallBackToTheStoredText) {
    translations.translateAll = false;
    translations.texts["Mounts_12_desc"] = "Desc";
    Table::Mounts row;
    row.id = 12;
    row._desc = "描述";
    EXPECT_EQ(row.desc(), "Desc");
    row.id = 13;
    EXPECT_EQ(row.desc(), "描述") << "no translation: the stored text";
    translations.redirects["Mounts_13_desc"] = "Mounts_12_desc";
    EXPECT_EQ(row.desc(), "Desc") << "one redirect";
    row.desc("新");
    EXPECT_EQ(row._desc, "新");
    size_t asked = translations.asked.size();
    row._config_name = "";
    EXPECT_EQ(row.config_name(), "");
    EXPECT_EQ(translations.asked.size(), asked) << "an empty text is not looked up";

    SetTranslationSourceProvider(nullptr);
    EXPECT_EQ(row.desc(), "新") << "no dictionaries: the stored text";
}

TEST_F(RowFormatsTest, TaskRowsTakeTheirPrefixFromTheirOwnTableNameCell) {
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
