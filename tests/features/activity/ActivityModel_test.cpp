/*
 * Checks how a model is built from an activity record and its data entry. Create keeps the record
 * pointer itself but parses the two JSON texts, the record's Config and the entry's Data, into
 * objects that belong to the new model. Blank texts give default objects, null arguments give
 * none, and a text that does not map makes Create fail with an error. The tests use one pair of
 * configuration and data types for all of this and need no data tree.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/TreeJson.h"
#include "data/generated/TreeData_Activity.gen.h"
#include "features/activity/ActivityConfigs.gen.h"
#include "features/activity/ActivityModel.h"

namespace farsail::testing {
namespace {

using FreebuyModel = ActivityModel<Activity::ActiveFreebuy, TreeData::ActiveFreebuy>;

// The key matters only to the error test, which looks for it in the message.
std::shared_ptr<TreeData::Activitysone> Record(const std::string& config) {
    auto record = std::make_shared<TreeData::Activitysone>();
    record->Key("act4");
    record->Config(config);
    return record;
}

std::shared_ptr<TreeData::ActivityDataListone> Entry(const std::string& data) {
    auto entry = std::make_shared<TreeData::ActivityDataListone>();
    entry->Key("act4");
    entry->Data(data);
    return entry;
}

TEST(ActivityModel, MapsTheConfigurationAndTheData) {
    auto record = Record(R"({"Items":[{"Id":1,"Round":2,"Wares":[[1,100,5]]}],"Unknown":1})");
    auto entry = Entry(R"({"Key":"act4","Round":2,"BuyState":"01"})");
    auto made = FreebuyModel::Create(record, entry);
    ASSERT_TRUE(made) << made.error();
    const FreebuyModel& model = *made.value();
    EXPECT_EQ(model.Activity, record) << "the tree's record itself";
    ASSERT_TRUE(model.ActivityConfig);
    ASSERT_EQ(model.ActivityConfig->Items()->size(), 1u);
    EXPECT_EQ(model.ActivityConfig->Items()->at(0)->Round(), 2);
    ASSERT_TRUE(model.ActivityData);
    EXPECT_EQ(model.ActivityData->Round(), 2);
    EXPECT_EQ(model.ActivityData->BuyState(), "01");
    EXPECT_FALSE(model.isClose);
}

// The data text is parsed once, inside Create. Two models of one entry therefore start equal but
// separate: neither a new text in the entry nor a change made through one model reaches the other.
TEST(ActivityModel, ModelsHoldTheirOwnDataObjects) {
    auto record = Record("{}");
    auto entry = Entry(R"({"Round":3})");
    auto first = FreebuyModel::Create(record, entry);
    auto second = FreebuyModel::Create(record, entry);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.value()->ActivityData, second.value()->ActivityData);
    EXPECT_EQ(TreeJson::Write(*first.value()->ActivityData), TreeJson::Write(*second.value()->ActivityData));
    entry->Data(R"({"Round":9})");
    EXPECT_EQ(first.value()->ActivityData->Round(), 3)
        << "a later change of the entry does not reach the model";
    first.value()->ActivityData->Round(7);
    EXPECT_EQ(second.value()->ActivityData->Round(), 3);
}

TEST(ActivityModel, EmptyTextsGiveDefaultsAndMissingPartsGiveNone) {
    auto made = FreebuyModel::Create(Record(""), Entry(""));
    ASSERT_TRUE(made) << made.error();
    ASSERT_TRUE(made.value()->ActivityConfig);
    ASSERT_TRUE(made.value()->ActivityConfig->Items()) << "the class's default: an empty list";
    EXPECT_TRUE(made.value()->ActivityConfig->Items()->empty());
    ASSERT_TRUE(made.value()->ActivityData);
    EXPECT_EQ(made.value()->ActivityData->Round(), 0);

    // A missing record or entry is not an error. Create succeeds, and users of the model must
    // check each part for null before reading it.
    auto none = FreebuyModel::Create(nullptr, nullptr);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none.value()->Activity);
    EXPECT_FALSE(none.value()->ActivityConfig);
    EXPECT_FALSE(none.value()->ActivityData);
    FreebuyModel empty;
    EXPECT_FALSE(empty.Activity || empty.ActivityConfig || empty.ActivityData || empty.isClose);
}

TEST(ActivityModel, TextsThatDoNotMapAreErrorsNamingTheActivity) {
    struct Case {
        std::string config;
        std::string data;
        std::string part;
    };
    const Case cases[] = {
        {R"({"Items":{"a":1}})", "{}", "Config"},
        {"{", "{}", "Config"},
        {"{}", R"({"Round":"x"})", "Data"},
        {"{}", "[", "Data"},
    };
    // In each row one of the two texts is good, so the part named in the error shows which one was
    // refused: a bad Config gives "activity act4: Config", and a bad Data names Data.
    for (const Case& c : cases) {
        auto made = FreebuyModel::Create(Record(c.config), Entry(c.data));
        ASSERT_FALSE(made) << c.config << " " << c.data;
        EXPECT_NE(made.error().find("activity act4: " + c.part), std::string::npos) << made.error();
    }
}

}  // namespace
}  // namespace farsail::testing
