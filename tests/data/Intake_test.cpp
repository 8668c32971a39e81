/*
 * Feeds key/value streams to AllValueData::SetDataByServerJson and checks what each pair sets off,
 * in which order, and what is left after a failure. For a pair with a value, the task caches read
 * it first, then come the pre-hook, the handler that changes the tree, the after-hook and the
 * script calls; SetCallbackAfterHandel is a separate pass over the returned items. Hooks and
 * scripts write into one `calls` list, so a single comparison covers the whole order. Further
 * tests cover log lines, toasts and item listeners. Hooks, listeners and the script recorder are
 * global state that points into a running test, which is why set-up and tear-down reset them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "boot/Launch.h"
#include "common/LogCapture.h"
#include "common/Toasts.h"
#include "data/TreeJson.h"
#include "features/TaskData.h"
#include "features/tasks/TaskDataMain.h"
#include "platform/base/Redact.h"
#include "platform/script/NativeRegistry.h"
#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/Msg.h"
#include "ui/UIManager.h"

namespace farsail::testing {
namespace {

constexpr std::int32_t kSerBackId = 1746023040;
constexpr std::int32_t kSerBackMessage = -2121917184;
constexpr std::int32_t kRoleName = 214198656;
// This sign frames the payload: text before the first one and after the second is cut off.
const std::string M = "\xE2\x99\x82";  // '♂'
// This sign separates the items of a stream, keys and values alike.
const std::string P = "\xE2\x9C\x9F";  // '✟'

// Joins items into a stream. The separator is written once `out` holds something, so an empty item
// keeps its place unless it comes first: {"1", "", "2", ""} becomes 1✟✟2✟.
std::string Stream(std::initializer_list<std::string> items) {
    std::string out;
    for (const std::string& item : items) {
        out += (out.empty() ? "" : P) + item;
    }
    return out;
}

// What the scripts' "MainCallFix" was called with, and the badge key at the time.
std::vector<std::string>* g_scriptCalls = nullptr;

void Record(const char* function) {
    // The script functions stay registered after a test has ended, so without a list to write to
    // they do nothing. Tests also set the pointer to null to keep script lines out of their
    // expected list.
    if (g_scriptCalls != nullptr) {
        g_scriptCalls->push_back(std::string("script:") + function + ":" +
                                 std::to_string(SceneMainData::CheckSomeOneId));
    }
}

struct MainCallFix {};

// Returns a value so that it can initialise a static variable. The registered functions capture
// nothing and find the running test through g_scriptCalls.
bool RegisterScripts() {
    script::NativeClassBuilder<MainCallFix>("MainCallFix")
        .Static("CheckSideTask", [] { Record("CheckSideTask"); })
        .Static("HotCenterCheckSomething", [] { Record("HotCenterCheckSomething"); })
        .Register("HotFix");
    return true;
}

class IntakeTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // SetUp runs for every test, but the registration belongs to the process; the static local
        // makes it happen once.
        static bool registered = RegisterScripts();
        (void)registered;
        Launch::ResetStatics();
        g_scriptCalls = &calls;
        // One known error id, 104. ErrorTextAfterACompletedStream sets it against ids without a
        // row.
        tables->Set("err_message", Table({Row(5, {{0, "104"}, {1, "密码错误"}})}));
    }
    void TearDown() override {
        g_scriptCalls = nullptr;
        // The hooks capture this fixture; none may outlive it.
        SceneMainData::dic.clear();
        SceneMainData::afterDic.clear();
        SceneMainData::afterCallbacks.clear();
        Launch::ResetStatics();
        UIManager::OpenUIName.clear();
        DataTest::TearDown();
    }
    // Hooks `key` in the three hook tables; each records its step, the key and the
    // player's name as the tree holds it then.
    void Hook(std::int32_t key) {
        // Makes one hook body. Step name and key are copied into it, while the player's name is
        // read when the hook runs, which shows whether the handler has already changed the tree.
        auto step = [this, key](std::string name) {
            return [this, key, name](std::string_view) {
                calls.push_back(name + ":" + std::to_string(key) + ":" + root().Our()->Role()->Name());
            };
        };
        SceneMainData::dic[key] = step("pre");
        SceneMainData::afterDic[key] = step("after");
        // These entries run in the SetCallbackAfterHandel pass and not during the intake, so no
        // "callback:" line is expected from SetDataByServerJson.
        SceneMainData::afterCallbacks[key] = step("callback");
    }
    std::vector<std::string> toasts() const { return WaitingToasts(); }
    std::vector<std::string> calls;
};

TEST_F(IntakeTest, AHookedCredentialKeyLeavesNoValueInTheLog) {
    // Marks the key itself as a sensitive name, so its value must be logged as ***. Key 77 is not
    // marked; there the "token" field inside the JSON has to be masked.
    AddSensitiveName("424242");
    Hook(424242);
    Hook(77);
    LogCapture log;
    ASSERT_TRUE(
        data().SetDataByServerJson(Stream({"424242", "\"hunter2\"", "77", R"({"token":"abc"})"}), "r"));
    EXPECT_FALSE(log.Contains("hunter2"));
    EXPECT_FALSE(log.Contains("abc"));
    EXPECT_TRUE(log.Contains("424242: ***"));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "pre:424242:"), calls.end()) << "the hook itself runs";
}

TEST_F(IntakeTest, EachPairRunsTheStepsInOrder) {
    // With this name set, CheckSideTask is expected for each pair. Tests that leave it empty list
    // HotCenterCheckSomething alone.
    UIManager::OpenUIName = "UIMain";
    Hook(214198656);
    Hook(77);
    auto items = data().SetDataByServerJson(Stream({"214198656", "\"Ann\"", "77", "5"}), "Role/Get");
    ASSERT_TRUE(items);
    // In the expected list below, CheckSideTask still sees the key of the pair before, 0 at the
    // start, because CheckSomeOneId is set between the two script calls. HotCenterCheckSomething
    // then sees the current key.
    EXPECT_EQ(*items, (std::vector<std::string>{"214198656", "\"Ann\"", "77", "5"}));
    // The handler runs between the two hooks: the pre-hook sees no name, the after-hook "Ann".
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "pre:214198656:", "after:214198656:Ann", "script:CheckSideTask:0",
                         "script:HotCenterCheckSomething:214198656", "pre:77:Ann", "after:77:Ann",
                         "script:CheckSideTask:214198656", "script:HotCenterCheckSomething:77"}));
    EXPECT_EQ(root().Our()->Role()->Name(), "Ann");
}

TEST_F(IntakeTest, NullValueRunsOnlyTheItemCheckAndThePassSkipsIt) {
    Hook(1631601920);
    Hook(214198656);
    std::vector<std::int64_t> told;
    // Item 9 is not in the tree, so its listener is told 0. That one notice shows that the item
    // check runs although the value is null.
    data().AddItemChangeEvent(9, AllValueData::MakeItemListener([&](std::int64_t n) { told.push_back(n); }));
    auto items = data().SetDataByServerJson(Stream({"1631601920", "null", "214198656", "null"}), "push");
    ASSERT_TRUE(items);
    // Null pairs stay in the returned items; it is the later callback pass that leaves them out.
    EXPECT_EQ(items->size(), 4u);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(told, (std::vector<std::int64_t>{0}));
    data().SetCallbackAfterHandel(*items);
    EXPECT_TRUE(calls.empty());
}

TEST_F(IntakeTest, ActivityDataListSkipsTheBadgeCall) {
    Hook(77);
    Hook(-2085777920);
    ASSERT_TRUE(data().SetDataByServerJson(Stream({"77", "1", "-2085777920", "[]"}), "push"));
    EXPECT_EQ(calls, (std::vector<std::string>{"pre:77:", "after:77:", "script:HotCenterCheckSomething:77",
                                               "pre:-2085777920:", "after:-2085777920:"}));
    // The second pair makes no badge call and leaves the badge key at the last pair that did.
    EXPECT_EQ(SceneMainData::CheckSomeOneId, 77);
}

TEST_F(IntakeTest, TheTaskCachesReadEachPairBeforeItsHandler) {
    // Records the size of the task cache beside the size of the tree. In a pre-hook the cache is
    // one ahead, "cache 1:tree 0", since it has read the pair and the handler has not run yet.
    auto seen = [this](std::string step, std::int32_t key) {
        return [this, step, key](std::string_view) {
            calls.push_back(step + ":" + std::to_string(key) + ":cache " +
                            std::to_string(TaskDataMain::Instance().userEquips.size()) + ":tree " +
                            std::to_string(root().Our()->Item()->UserEquips()->size()));
        };
    };
    g_scriptCalls = nullptr;
    for (std::int32_t key : {-416420480, 1501018624}) {
        SceneMainData::dic[key] = seen("pre", key);
        SceneMainData::afterDic[key] = seen("after", key);
    }
    ASSERT_TRUE(
        data().SetDataByServerJson(Stream({"-416420480", R"({"11":{"Key":11,"Id":501}})", "-416420480",
                                           R"({"12":{"Key":12,"Id":502,"HeroId":7}})", "1501018624",
                                           R"({"7":{"Key":7,"Lv":3,"Equips":{"1":{"EquipSerId":12}}}})"}),
                                   "r"));
    EXPECT_EQ(calls,
              (std::vector<std::string>{"pre:-416420480:cache 1:tree 0", "after:-416420480:cache 1:tree 1",
                                        "pre:-416420480:cache 2:tree 1", "after:-416420480:cache 2:tree 2",
                                        "pre:1501018624:cache 2:tree 2", "after:1501018624:cache 2:tree 2"}));
    auto hero = TaskDataMain::Instance().haveHeros.find("7");
    ASSERT_NE(hero, TaskDataMain::Instance().haveHeros.end());
    // The payload files the equipment under "1" with EquipSerId 12. The cache files it under that
    // id and links it to the entry of userEquips, which works because the equipment pairs came
    // first.
    EXPECT_EQ(hero->second->Equips.at("12"), TaskDataMain::Instance().userEquips.at("12"));
}

TEST_F(IntakeTest, StreamCutAndSplit) {
    struct Case {
        std::string text;
        std::optional<std::vector<std::string>> items;
        bool errorLine;
    };
    // Without the framing sign the whole text is the payload, and with one sign it runs to the
    // end. Keys must be decimal and fit 32 bits: 4294967296 is 2 to the power of 32 and fails. An
    // empty text gives no items and no error line.
    const std::vector<Case> cases = {
        {Stream({"1", "2"}), std::vector<std::string>{"1", "2"}, false},
        {"head" + M + Stream({"1", "2"}) + M + "tail", std::vector<std::string>{"1", "2"}, false},
        {"head" + M + Stream({"1", "2"}), std::vector<std::string>{"1", "2"}, false},
        {Stream({"1", "", "2", ""}), std::vector<std::string>{"1", "", "2", ""}, false},
        {M + M, std::nullopt, true},                        // one empty item: an unpaired key
        {Stream({"1", "2", "3"}), std::nullopt, true},      // unpaired last key
        {Stream({"x1", "2"}), std::nullopt, true},          // not a number
        {Stream({"4294967296", "2"}), std::nullopt, true},  // beyond 32 bits
        {"", std::nullopt, false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto items = data().SetDataByServerJson(c.text, "r");
        EXPECT_EQ(items, c.items) << c.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errorLine ? 1u : 0u) << c.text;
    }
    // A new capture starts with no lines. The empty reply is reported at Info level, which is why
    // the case above expects no error.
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
    // Items are counted from 0 and two make a pair, so item 2 is the key of pair 1. Units are
    // characters and not UTF-8 bytes: "密码hunter2" has 2 + 7 = 9, though it takes 13 bytes. The
    // second case adds a fourth item, so the count is even and the number check is the one that
    // fails.
    const std::vector<Case> cases = {
        {Stream({"214198656", "\"pw-start", "hunter2-tail\""}),
         "pair 1: the key at item 2 (13 units) has no value"},
        {Stream({"214198656", "\"pw-start", "hunter2-tail\"", "1"}),
         "pair 1: the key at item 2 (13 units) is not a 32-bit decimal number"},
        {Stream({"密码hunter2"}), "pair 0: the key at item 0 (9 units) has no value"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(data().SetDataByServerJson(c.text, "r"));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.said)) << c.said;
        // Looks through the lines of all levels, as the text could leak through a lower one too.
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.message.find("hunter2"), std::string::npos) << line.message;
        }
    }
}

TEST_F(IntakeTest, FailureKeepsEarlierPairsAndShowsNothing) {
    // Records its run before it throws, so the last entry of `calls` shows that nothing was
    // recorded after the failure.
    SceneMainData::afterDic[99] = [this](std::string_view) {
        calls.push_back("after:99");
        throw std::runtime_error("boom");
    };
    LogCapture log;
    std::string text =
        Stream({"214198656", "\"Ann\"", "-2121917184", "\"bad\"", "99", "1", "214198656", "\"Bob\""});
    EXPECT_FALSE(data().SetDataByServerJson(text, "r"));
    // Pairs before the failing one stay applied, there is no rollback, and the later pair with
    // "Bob" is never reached.
    EXPECT_EQ(root().Our()->Role()->Name(), "Ann");
    EXPECT_EQ(root().SerBack()->Message(), "bad") << "no toast step: the message waits";
    EXPECT_TRUE(toasts().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
    EXPECT_EQ(calls.back(), "after:99") << "the badge call of the failed pair does not run";

    // A hook on another key ends the intake the same way, before the value lands.
    SceneMainData::dic[1] = [](std::string_view) { throw std::runtime_error("thrown"); };
    LogCapture again;
    EXPECT_FALSE(data().SetDataByServerJson(Stream({"1", "2"}), "r"));
    EXPECT_TRUE(again.Contains(engine::LogLevel::Error, "thrown"));

    // An int is not derived from std::exception. It must still be caught inside the intake and
    // give exactly one error line.
    SceneMainData::dic[1] = [](std::string_view) { throw 42; };
    LogCapture odd;
    EXPECT_FALSE(data().SetDataByServerJson(Stream({"1", "2"}), "r"));
    EXPECT_EQ(odd.Count(engine::LogLevel::Error), 1u);
}

TEST_F(IntakeTest, KeyWithoutHandlerRunsTheHooksAndChangesNothing) {
    Hook(12345);
    // Comparing the whole tree as JSON catches a change in any place it writes out, not just in
    // the role name.
    const std::string before = TreeJson::Write(root());
    ASSERT_TRUE(data().SetDataByServerJson(Stream({"12345", "\"Ann\""}), "r"));
    EXPECT_EQ(TreeJson::Write(root()), before);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "pre:12345:", "after:12345:", "script:HotCenterCheckSomething:12345"}));
}

TEST_F(IntakeTest, HooksSeeThePairsAppliedSoFar) {
    auto names = [this](std::string step) {
        return [this, step](std::string_view) {
            calls.push_back(step + ":" + root().Our()->Role()->Name() + ":" +
                            std::to_string(root().Our()->Item()->Itemlist()->size()));
        };
    };
    // Turns script recording off, so the list below holds the hook lines alone.
    g_scriptCalls = nullptr;
    for (std::int32_t key : {214198656, 1631601920}) {
        SceneMainData::dic[key] = names("pre");
        SceneMainData::afterDic[key] = names("after");
    }
    // Item 4 exists beforehand and is removed by the entry with Key -4, while item 5 is added. The
    // size is 1 before and after, so the two Find checks at the end are what proves the change.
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
    // The text of the err_message row wins over the server's text if the id has a row. Without a
    // row the server's text is shown, and an empty one queues no toast.
    const std::vector<Case> cases = {
        {"104", "\"server text\"", {"密码错误"}},
        {"0", "\"server text\"", {"server text"}},
        {"555", "\"server text\"", {"server text"}},  // no such row: the server's text
        {"555", "\"\"", {}},
        {"0", "\"\"", {}},
    };
    for (const Case& c : cases) {
        // Toasts wait in a global queue, so those of the case before must be dropped for the lists
        // to match.
        Msg::Clear();
        ASSERT_TRUE(data().SetDataByServerJson(Stream({"1746023040", c.id, "-2121917184", c.message}), "r"));
        EXPECT_EQ(toasts(), c.toasts) << c.id << " " << c.message;
        // Id and message are reset once handled, so the same error is not shown again after the
        // next stream.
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
    auto copy = std::make_shared<Table::back_prop>();
    copy->id = 6;
    TableMgr::Instance().BackProp["5"] = copy;
    // The base tear-down does not clear TableMgr. A destructor does it even when an ASSERT leaves
    // the test early.
    struct Restore {
        ~Restore() { TableMgr::Instance().clear(); }
    } restore;

    std::vector<std::string> told;
    // `late` and `second` are declared before `first`, whose body refers to both. It captures them
    // by reference, so it sees the value given to `second` further down.
    AllValueData::ItemListener late =
        AllValueData::MakeItemListener([&](std::int64_t n) { told.push_back("late:" + std::to_string(n)); });
    AllValueData::ItemListener second;
    AllValueData::ItemListener first = AllValueData::MakeItemListener([&](std::int64_t n) {
        told.push_back("first:" + std::to_string(n));
        data().DelItemChangeEvent(5, second);  // removed during the notice: still told this time
        data().AddItemChangeEvent(5, late);    // added during the notice: told next time
    });
    second = AllValueData::MakeItemListener(
        [&](std::int64_t n) { told.push_back("second:" + std::to_string(n)); });
    AllValueData::ItemListener failing =
        AllValueData::MakeItemListener([](std::int64_t) { throw std::runtime_error("listener failed"); });
    // Goes in ahead of the listener that records "eight": the failure must be logged and must not
    // keep the next listener of the same item from being told.
    data().AddItemChangeEvent(8, failing);
    data().AddItemChangeEvent(5, first);
    data().AddItemChangeEvent(5, second);
    data().DelItemChangeEvent(3, first);  // id 3 registered, no listener
    data().AddItemChangeEvent(8, AllValueData::MakeItemListener(
                                     [&](std::int64_t n) { told.push_back("eight:" + std::to_string(n)); }));

    LogCapture log;
    // The payload changes no item, yet the listeners are told. Item 8 was registered before item 5
    // and comes first, with 0 as it is not in the tree; item 5 gives 12 + 3 = 15.
    ASSERT_TRUE(data().SetDataByServerJson(Stream({"1631601920", "{}"}), "r"));
    EXPECT_EQ(told, (std::vector<std::string>{"eight:0", "first:15", "second:15"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "listener failed"));

    told.clear();
    // The notice has already removed `second` and added `late`, so without `first` only `late` is
    // left for item 5.
    data().DelItemChangeEvent(5, first);
    data().RefreshItem({5, 3, 404});  // an id nobody registered has no listeners
    EXPECT_EQ(told, (std::vector<std::string>{"late:15"}));
}

TEST_F(IntakeTest, CallbackPassSkipsNullAndGoesOnAfterAFailure) {
    for (std::int32_t key : {1, 2, 3, 4}) {
        SceneMainData::afterCallbacks[key] = [this, key](std::string_view value) {
            calls.push_back("callback:" + std::to_string(key) + ":" + std::string(value));
            if (key == 1) {
                throw std::runtime_error("bad hook");
            }
        };
    }
    LogCapture log;
    // Key 1 throws and is logged, 2 is passed over for its null value, and 3 still runs. Key 4 has
    // a hook but no pair here, so nothing is recorded for it.
    data().SetCallbackAfterHandel({"1", "x", "2", "null", "3", "y", "5", "z"});
    EXPECT_EQ(calls, (std::vector<std::string>{"callback:1:x", "callback:3:y"})) << "5 has no hook";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "bad hook"));
}

}  // namespace
}  // namespace farsail::testing

namespace farsail::testing {
namespace {

// Runs on the plain DataTest fixture, so g_scriptCalls is null and no script call is recorded.
TEST_F(DataTest, TheReplyErrorIsQueuedAsAToast) {
    root().SerBack()->Message("hello");  // left by a stream that failed
    // The literal is split after \x9F because a hex escape takes in all hex digits that follow and
    // would swallow the 2. The stream itself brings no message; completing it is enough to show
    // the one left in the tree.
    ASSERT_TRUE(
        data().SetDataByServerJson("1\xE2\x9C\x9F"
                                   "2",
                                   "r"));
    EXPECT_EQ(WaitingToasts(), (std::vector<std::string>{"hello"}));
    // The first toast is still waiting when the same text comes again, so the queue keeps one
    // entry, while the message in the tree is emptied all the same.
    root().SerBack()->Message("hello");
    ASSERT_TRUE(
        data().SetDataByServerJson("1\xE2\x9C\x9F"
                                   "2",
                                   "r"));
    EXPECT_EQ(WaitingToasts(), (std::vector<std::string>{"hello"})) << "the same text waits once";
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
    // Not the same method as the lower-case clear() the fixture calls. Item listeners and the tree
    // survive it, so code that wants those gone has to drop them itself, as ResetNeighbours does
    // with ItemChangeEvent.
    data().Clear();
    EXPECT_TRUE(data().IntEvents.empty());
    EXPECT_TRUE(data().ScrObjectEvents.empty());
    EXPECT_EQ(data().ItemChangeEvent.at(7).size(), 1u);
    EXPECT_EQ(data().rootData, tree);
}

}  // namespace
}  // namespace farsail::testing
