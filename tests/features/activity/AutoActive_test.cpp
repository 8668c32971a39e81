/*
 * Covers how AutoActive turns a record and its data entry into a stored model: which types get
 * one, when storing also runs the red point check, and how lookup, replacement and visiting order
 * behave. SetData returns a result that can be an error; its value, if there is one, tells whether
 * the activity is shown. A hidden activity can therefore be stored successfully.
 */
#include "features/activity/AutoActive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/activity/ActivityFixture.h"

namespace farsail::testing {
namespace {

using AutoActiveTest = ActivityFixture;

TEST_F(AutoActiveTest, TypesWithoutModelStoreNothingAndHaveNoWindow) {
    for (int32_t type : {0, 1, 2, 3, 29, 31, 45}) {
        const std::string key = std::to_string(type) + ":1:1";
        auto made = AutoActive::Instance().SetData(Record(key, type), Entry(key));
        // Two separate answers: the result holds no error, yet its value is false because nothing
        // is there to show.
        ASSERT_TRUE(made) << type;
        EXPECT_FALSE(made.value()) << type;
        EXPECT_FALSE(AutoActive::Instance().GetUIName(type)) << type;
        EXPECT_FALSE(AutoActive::Instance().RecordOf(type, key)) << type;
    }
    EXPECT_TRUE(AutoActive::Instance()._ActiveFreebuys.empty());
}

TEST_F(AutoActiveTest, HiddenModelIsStoredWithoutCheckShownModelIsCheckedOnce) {
    // The window opens 10 seconds from now, which makes the model hidden but still stored.
    auto hidden = Record("4:1:1", 4, "{}", kNow + 10, kNow + 100);
    auto made = AutoActive::Instance().SetData(hidden, Entry("4:1:1", R"({"Round":0})"));
    ASSERT_TRUE(made);
    EXPECT_FALSE(made.value());
    ASSERT_TRUE(AutoActive::Instance().ActiveFreebuy("4:1:1"));
    EXPECT_EQ(AutoActive::Instance().ActiveFreebuy("4:1:1")->Activity, hidden);
    EXPECT_TRUE(AutoActiveRedPoint::Instance().checked_ActiveFreebuy.empty());

    // Shown: rounds are left (configuration round 2 above data round 0).
    auto shown = Record("4:1:2", 4, R"({"Items":[{"Round":2}]})");
    made = AutoActive::Instance().SetData(shown, Entry("4:1:2"));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made.value());
    const auto& checked = AutoActiveRedPoint::Instance().checked_ActiveFreebuy;
    // A size of one proves that the hidden model above added nothing, and the next line that the
    // check received the stored model itself, not another one.
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(checked[0], AutoActive::Instance().ActiveFreebuy("4:1:2"));
}

TEST_F(AutoActiveTest, EmptyKeyIsTheFirstStoredAndReplacementKeepsOrder) {
    EXPECT_FALSE(AutoActive::Instance().ActiveTask(""));
    EXPECT_TRUE(Store(Record("18:1:1", 18), Entry("18:1:1")));
    EXPECT_TRUE(Store(Record("18:1:2", 18), Entry("18:1:2")));
    auto first = AutoActive::Instance().ActiveTask("");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Activity->Key(), "18:1:1");
    auto again = Record("18:1:1", 18);
    // Stored last, yet it takes over the place of the model it replaces. Had it gone to the end,
    // the lookup below would answer with 18:1:2.
    EXPECT_TRUE(Store(again, Entry("18:1:1", R"({"BuyState":"1"})")));
    auto replaced = AutoActive::Instance().ActiveTask("");
    // Replacing makes a new model instead of refilling the old one, so a pointer taken earlier
    // keeps the old state.
    EXPECT_NE(replaced, first);
    EXPECT_EQ(replaced->Activity, again);
    EXPECT_EQ(replaced->ActivityData->BuyState(), "1");
    EXPECT_FALSE(AutoActive::Instance().ActiveTask("18:1:9")) << "a key without a model answers none";
}

TEST_F(AutoActiveTest, ForeachGoesByAscendingTypeThenStoringOrder) {
    EXPECT_TRUE(Store(Record("44:1:1", 44), Entry("44:1:1")));
    // Both models of type 4 are hidden and are visited all the same. They are stored after 44 and
    // against their key order, which tells the type order from the storing order.
    EXPECT_FALSE(Store(Record("4:1:2", 4), Entry("4:1:2")));
    EXPECT_FALSE(Store(Record("4:1:1", 4), Entry("4:1:1")));
    std::vector<std::string> seen;
    AutoActive::Instance().Foreach([&](const auto& record) {
        seen.push_back(record->Key());
        // Storing while visiting does not disturb the visit.
        EXPECT_TRUE(Store(Record("44:1:1", 44), Entry("44:1:1")));
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"4:1:2", "4:1:1", "44:1:1"}));
}

TEST_F(AutoActiveTest, WindowTemplates) {
    EXPECT_EQ(AutoActive::Instance().GetUIName(30), "UIActiveEveryOneOrb");
    EXPECT_FALSE(AutoActive::Instance().GetUIName(31));
    EXPECT_EQ(AutoActive::Instance().GetUIName(32), "UIActiveNewComer");
    EXPECT_EQ(AutoActive::Instance().GetUIName(4), "UIActiveFreebuy");
    // This matches the 46 types from 0 to 45 less the seven without a model in the first test.
    EXPECT_EQ(AutoActive::Instance().uiName.size(), 39u);
}

TEST_F(AutoActiveTest, EmptyConfigurationKindIgnoresConfigurationKeys) {
    // Numbers in Items do no harm here because this kind reads no keys; the model still gets a
    // configuration object.
    auto made = AutoActive::Instance().SetData(Record("7:1:1", 7, R"({"Items":[1,2],"Any":{"x":1}})"),
                                               Entry("7:1:1"));
    ASSERT_TRUE(made) << made.error();
    EXPECT_TRUE(made.value());
    ASSERT_TRUE(AutoActive::Instance().ActiveSignDay("7:1:1"));
    EXPECT_TRUE(AutoActive::Instance().ActiveSignDay("7:1:1")->ActivityConfig);
}

TEST_F(AutoActiveTest, UnmappableTextIsAnErrorAndKeepsTheOldModel) {
    EXPECT_FALSE(Store(Record("4:1:1", 4), Entry("4:1:1", R"({"Round":1})")));
    auto old = AutoActive::Instance().ActiveFreebuy("4:1:1");
    // Items is a number where a list is needed, so mapping the record's configuration fails before
    // the stored model is touched.
    auto made = AutoActive::Instance().SetData(Record("4:1:1", 4, R"({"Items":7})"), Entry("4:1:1"));
    EXPECT_FALSE(made);
    EXPECT_EQ(AutoActive::Instance().ActiveFreebuy("4:1:1"), old);
    // Here the data entry is at fault, with JSON that breaks off, and under a new key no
    // half-built model may remain.
    made = AutoActive::Instance().SetData(Record("4:1:5", 4), Entry("4:1:5", "{"));
    EXPECT_FALSE(made);
    EXPECT_FALSE(AutoActive::Instance().ActiveFreebuy("4:1:5"));
}

}  // namespace
}  // namespace farsail::testing
