#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "common/LogCapture.h"
#include "data/TreeJson.h"
#include "util/GameLookups.h"

namespace farsail::testing {
namespace {

constexpr std::int32_t kSerBackId = 1746023040;
constexpr std::int32_t kSerBackMessage = -2121917184;
constexpr std::int32_t kRoleName = 214198656;
const std::string M = "\xE2\x99\x82";  // '♂'
const std::string P = "\xE2\x9C\x9F";  // '✟'

std::string Stream(std::initializer_list<std::string> items) {
    std::string out;
    for (const std::string& item : items) {
        out += (out.empty() ? "" : P) + item;
    }
    return out;
}

class IntakeTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        IntakeHooks& h = IntakeHooks::Current();
        auto record = [this](std::string step) {
            return [this, step](std::int32_t key, std::string_view) -> Result<void> {
                calls.push_back(step + ":" + std::to_string(key));
                return Ok();
            };
        };
        h.refreshTaskDataMain = record("task");
        h.preHandle = record("pre");
        h.afterHandle = record("after");
        h.afterCallbackHandle = record("callback");
        // The registry's handler, recorded.
        h.valueHandler = [this](std::int32_t key, std::string_view value) -> Result<void> {
            calls.push_back("handler:" + std::to_string(key));
            return AllValueData::Instance().SetOneData(key, value);
        };
        h.callScript = [this](const std::string& fun) -> Result<void> {
            calls.push_back("script:" + fun + ":" + std::to_string(IntakeHooks::Current().checkSomeOneId));
            return Ok();
        };
        h.showMessage = [this](const std::string& text) { toasts.push_back(text); };
        tables->Set("err_message", Table({Row(5, {{0, "104"}, {1, "密码错误"}})}));
    }
    std::vector<std::string> calls;
    std::vector<std::string> toasts;
};

TEST_F(IntakeTest, EachPairRunsTheStepsInOrder) {
    IntakeHooks::Current().openUIName = [] { return std::string("UIMain"); };
    auto items = data().SetDataByServerJson(Stream({"214198656", "\"Ann\"", "77", "5"}), "Role/Get");
    ASSERT_TRUE(items);
    EXPECT_EQ(*items, (std::vector<std::string>{"214198656", "\"Ann\"", "77", "5"}));
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "task:214198656", "pre:214198656", "handler:214198656", "after:214198656",
                         "script:CheckSideTask:0", "script:HotCenterCheckSomething:214198656",
                         "task:77", "pre:77", "handler:77", "after:77", "script:CheckSideTask:214198656",
                         "script:HotCenterCheckSomething:77"}));
    EXPECT_EQ(root().Our()->Role()->Name(), "Ann");
}

TEST_F(IntakeTest, NullValueRunsOnlyTheItemCheckAndThePassSkipsIt) {
    std::vector<std::int64_t> told;
    data().AddItemChangeEvent(9, AllValueData::MakeItemListener([&](std::int64_t n) { told.push_back(n); }));
    auto items = data().SetDataByServerJson(Stream({"1631601920", "null", "214198656", "null"}), "push");
    ASSERT_TRUE(items);
    EXPECT_EQ(items->size(), 4u);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(told, (std::vector<std::int64_t>{0}));
    data().SetCallbackAfterHandel(*items);
    EXPECT_TRUE(calls.empty());
}

TEST_F(IntakeTest, ActivityDataListSkipsTheBadgeCall) {
    ASSERT_TRUE(data().SetDataByServerJson(Stream({"77", "1", "-2085777920", "[]"}), "push"));
    EXPECT_EQ(calls, (std::vector<std::string>{"task:77", "pre:77", "handler:77", "after:77",
                                               "script:HotCenterCheckSomething:77", "task:-2085777920",
                                               "pre:-2085777920", "handler:-2085777920", "after:-2085777920"}));
    EXPECT_EQ(IntakeHooks::Current().checkSomeOneId, 77);
}

TEST_F(IntakeTest, StreamCutAndSplit) {
    struct Case {
        std::string text;
        std::optional<std::vector<std::string>> items;
        bool errorLine;
    };
    const std::vector<Case> cases = {
        {Stream({"1", "2"}), std::vector<std::string>{"1", "2"}, false},
        {"head" + M + Stream({"1", "2"}) + M + "tail", std::vector<std::string>{"1", "2"}, false},
        {"head" + M + Stream({"1", "2"}), std::vector<std::string>{"1", "2"}, false},
        {Stream({"1", "", "2", ""}), std::vector<std::string>{"1", "", "2", ""}, false},
        {M + M, std::nullopt, true},                      // one empty item: an unpaired key
        {Stream({"1", "2", "3"}), std::nullopt, true},    // unpaired last key
        {Stream({"x1", "2"}), std::nullopt, true},        // not a number
        {Stream({"4294967296", "2"}), std::nullopt, true},  // beyond 32 bits
        {"", std::nullopt, false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto items = data().SetDataByServerJson(c.text, "r");
        EXPECT_EQ(items, c.items) << c.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errorLine ? 1u : 0u) << c.text;
    }
    LogCapture log;
    EXPECT_FALSE(data().SetDataByServerJson("", "r"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "服务器返回为空!"));
}

TEST_F(IntakeTest, ErrorLinesNameABadKeyByPositionAndLengthOnly) {
    // A password holding the pair separator splits the stream: its tail lands in a key's place.
    struct Case {
        std::string text;
        std::string said;
    };
    const std::vector<Case> cases = {
        {Stream({"214198656", "\"pw-start", "hunter2-tail\""}), "pair 1: the key at item 2 (13 units) has no value"},
        {Stream({"214198656", "\"pw-start", "hunter2-tail\"", "1"}),
         "pair 1: the key at item 2 (13 units) is not a 32-bit decimal number"},
        {Stream({"密码hunter2"}), "pair 0: the key at item 0 (9 units) has no value"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(data().SetDataByServerJson(c.text, "r"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.said)) << c.said;
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.message.find("hunter2"), std::string::npos) << line.message;
        }
    }
}

TEST_F(IntakeTest, FailureKeepsEarlierPairsAndShowsNothing) {
    IntakeHooks::Current().afterHandle = [this](std::int32_t key, std::string_view) -> Result<void> {
        calls.push_back("after:" + std::to_string(key));
        if (key == 99) {
            return Error{"boom"};
        }
        return Ok();
    };
    LogCapture log;
    std::string text = Stream({"214198656", "\"Ann\"", "-2121917184", "\"bad\"", "99", "1", "214198656", "\"Bob\""});
    EXPECT_FALSE(data().SetDataByServerJson(text, "r"));
    EXPECT_EQ(root().Our()->Role()->Name(), "Ann");
    EXPECT_EQ(root().SerBack()->Message(), "bad") << "no toast step: the message waits";
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
    EXPECT_EQ(calls.back(), "after:99") << "the badge call of the failed pair does not run";

    // A thrown error ends the intake the same way.
    IntakeHooks::Current().preHandle = [](std::int32_t, std::string_view) -> Result<void> {
        throw std::runtime_error("thrown");
    };
    LogCapture again;
    EXPECT_FALSE(data().SetDataByServerJson(Stream({"1", "2"}), "r"));
    EXPECT_TRUE(again.Contains(engine::LogLevel::Error, "thrown"));

    IntakeHooks::Current().preHandle = [](std::int32_t, std::string_view) -> Result<void> { throw 42; };
    LogCapture odd;
    EXPECT_FALSE(data().SetDataByServerJson(Stream({"1", "2"}), "r"));
    EXPECT_EQ(odd.Count(engine::LogLevel::Error), 1u);
}

TEST_F(IntakeTest, KeyWithoutHandlerRunsTheHooksAndChangesNothing) {
    IntakeHooks::Current().valueHandler = nullptr;
    const std::string before = TreeJson::Write(root());
    ASSERT_TRUE(data().SetDataByServerJson(Stream({"12345", "\"Ann\""}), "r"));
    EXPECT_EQ(TreeJson::Write(root()), before);
    EXPECT_EQ(calls, (std::vector<std::string>{"task:12345", "pre:12345", "after:12345",
                                               "script:HotCenterCheckSomething:12345"}));
}

TEST_F(IntakeTest, HooksSeeThePairsAppliedSoFar) {
    IntakeHooks& h = IntakeHooks::Current();
    h.valueHandler = nullptr;  // the handler registry itself
    auto names = [this](std::string step) {
        return [this, step](std::int32_t, std::string_view) -> Result<void> {
            calls.push_back(step + ":" + root().Our()->Role()->Name() + ":" +
                            std::to_string(root().Our()->Item()->Itemlist()->size()));
            return Ok();
        };
    };
    h.preHandle = names("pre");
    h.afterHandle = names("after");
    h.refreshTaskDataMain = nullptr;
    h.callScript = [](const std::string&) { return Ok(); };
    auto gone = std::make_shared<TreeData::Itemlistone>();
    gone->Key(4);
    root().Our()->Item()->Itemlist()->Put("4", gone);
    ASSERT_TRUE(data().SetDataByServerJson(
        Stream({"214198656", "\"Ann\"", "1631601920", R"({"5":{"Key":5,"Num":2},"4":{"Key":-4}})"}), "r"));
    EXPECT_EQ(calls, (std::vector<std::string>{"pre::1", "after:Ann:1", "pre:Ann:1", "after:Ann:1"}));
    ASSERT_TRUE(root().Our()->Item()->Itemlist()->Find("5"));
    EXPECT_FALSE(root().Our()->Item()->Itemlist()->Find("4"));
}

TEST_F(IntakeTest, ErrorTextAfterACompletedStream) {
    struct Case {
        std::string id;
        std::string message;
        std::vector<std::string> toasts;
    };
    const std::vector<Case> cases = {
        {"104", "\"server text\"", {"密码错误"}},
        {"0", "\"server text\"", {"server text"}},
        {"555", "\"server text\"", {"server text"}},  // no such row: the server's text
        {"555", "\"\"", {}},
        {"0", "\"\"", {}},
    };
    for (const Case& c : cases) {
        toasts.clear();
        ASSERT_TRUE(data().SetDataByServerJson(Stream({"1746023040", c.id, "-2121917184", c.message}), "r"));
        EXPECT_EQ(toasts, c.toasts) << c.id << " " << c.message;
        EXPECT_EQ(root().SerBack()->Id(), 0);
        EXPECT_EQ(root().SerBack()->Message(), "");
    }
}

TEST_F(IntakeTest, ItemListenersAreToldFromASnapshot) {
    auto item = std::make_shared<TreeData::Itemlistone>();
    item->Key(5);
    item->Num(12);
    root().Our()->Item()->Itemlist()->Put("5", item);
    // Item 5 is bound to the back-pack item 6, whose count adds to it.
    auto bound = std::make_shared<TreeData::Itemlistone>();
    bound->Key(6);
    bound->Num(3);
    root().Our()->Item()->Itemlist()->Put("6", bound);
    lookups::TableManagerOf().BackPropId = [](std::string_view id) -> std::optional<std::int32_t> {
        return id == "5" ? std::optional<std::int32_t>(6) : std::nullopt;
    };
    struct Restore {
        ~Restore() { lookups::TableManagerOf().BackPropId = nullptr; }
    } restore;

    std::vector<std::string> told;
    AllValueData::ItemListener late = AllValueData::MakeItemListener([&](std::int64_t n) {
        told.push_back("late:" + std::to_string(n));
    });
    AllValueData::ItemListener second;
    AllValueData::ItemListener first = AllValueData::MakeItemListener([&](std::int64_t n) {
        told.push_back("first:" + std::to_string(n));
        data().DelItemChangeEvent(5, second);  // removed during the notice: still told this time
        data().AddItemChangeEvent(5, late);    // added during the notice: told next time
    });
    second = AllValueData::MakeItemListener([&](std::int64_t n) { told.push_back("second:" + std::to_string(n)); });
    AllValueData::ItemListener failing =
        AllValueData::MakeItemListener([](std::int64_t) { throw std::runtime_error("listener failed"); });
    data().AddItemChangeEvent(8, failing);
    data().AddItemChangeEvent(5, first);
    data().AddItemChangeEvent(5, second);
    data().DelItemChangeEvent(3, first);  // id 3 registered, no listener
    data().AddItemChangeEvent(8, AllValueData::MakeItemListener([&](std::int64_t n) {
        told.push_back("eight:" + std::to_string(n));
    }));

    LogCapture log;
    ASSERT_TRUE(data().SetDataByServerJson(Stream({"1631601920", "{}"}), "r"));
    EXPECT_EQ(told, (std::vector<std::string>{"eight:0", "first:15", "second:15"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "listener failed"));

    told.clear();
    data().DelItemChangeEvent(5, first);
    data().RefreshItem({5, 3, 404});  // an id nobody registered has no listeners
    EXPECT_EQ(told, (std::vector<std::string>{"late:15"}));
}

TEST_F(IntakeTest, CallbackPassSkipsNullAndGoesOnAfterAFailure) {
    IntakeHooks::Current().afterCallbackHandle = [this](std::int32_t key, std::string_view) -> Result<void> {
        calls.push_back("callback:" + std::to_string(key));
        return key == 1 ? Result<void>(Error{"bad hook"}) : Ok();
    };
    LogCapture log;
    data().SetCallbackAfterHandel({"1", "x", "2", "null", "3", "y"});
    EXPECT_EQ(calls, (std::vector<std::string>{"callback:1", "callback:3"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad hook"));
}

}  // namespace
}  // namespace farsail::testing

namespace farsail::testing {
namespace {

TEST_F(DataTest, DefaultToastGoesThroughTheProgramsToastSeam) {
    std::vector<std::string> shown;
    lookups::PresentationOf().ShowToast = [&](const std::string& text) { shown.push_back(text); };
    IntakeHooks::Current().callScript = [](const std::string&) { return Ok(); };
    root().SerBack()->Message("hello");  // left by a stream that failed
    ASSERT_TRUE(data().SetDataByServerJson("1\xE2\x9C\x9F" "2", "r"));
    lookups::PresentationOf().ShowToast = nullptr;
    EXPECT_EQ(shown, (std::vector<std::string>{"hello"}));
    EXPECT_EQ(root().SerBack()->Message(), "");
}

}  // namespace
}  // namespace farsail::testing

namespace farsail::testing {
namespace {

TEST_F(DataTest, ClearEmptiesOnlyTheTypedListenerMaps) {
    auto tree = AllValueData::Instance().rootData;
    data().IntEvents[5] = [](std::int32_t) {};
    data().ScrObjectEvents[6] = [](const std::shared_ptr<void>&, std::int32_t) {};
    data().AddItemChangeEvent(7, AllValueData::MakeItemListener([](std::int64_t) {}));
    data().Clear();
    EXPECT_TRUE(data().IntEvents.empty());
    EXPECT_TRUE(data().ScrObjectEvents.empty());
    EXPECT_EQ(data().ItemChangeEvent.at(7).size(), 1u);
    EXPECT_EQ(data().rootData, tree);
}

}  // namespace
}  // namespace farsail::testing
