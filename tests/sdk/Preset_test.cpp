// Bridge presets, boxes, the SDK errors and the adapter's singleton.
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SdkTestTypes.h"
#include "common/EngineFixture.h"
#include "sdk/adapter/Singleton.h"

namespace {

using namespace sdktest;
using KC::Api::Text;
using Tempra::Base::ConvertEx;
using Tempra::Base::NativeEx;
using Tempra::Base::Boxed::CrossBool;
using Tempra::Base::Boxed::CrossVoid;

TEST(NativeEx, CreateNativeExReadsTheErrorTextAndNeverFails) {
    struct Case {
        std::string text;
        std::string what;
        int32_t code;
        std::string message;
        int32_t subCode;
        std::string subMsg;
        std::string traceId;
        bool hasCause;
    };
    const std::string unknown(Tempra::Base::kNativeExUnknown);
    // Missing or null fields fall back to 0 or empty text and unknown keys are skipped, so
    // "sub_msg" does not fill SubMsg; the key read is "sub_message". A field of the wrong type,
    // such as a quoted code, spoils the whole text: the result is the unknown error, with the
    // parse failure as its cause.
    const std::vector<Case> cases = {
        {R"({"code":1001,"message":"登录失败","sub_code":7,"sub_message":"token expired","trace_id":"tr-9"})",
         "登录失败", 1001, "登录失败", 7, "token expired", "tr-9", false},
        {R"({"code":5,"message":"m","extra":{"deep":[1,2]},"sub_msg":"ignored"})", "m", 5, "m", 0, "", "", false},
        {R"({"code":null,"message":"only","sub_code":null,"sub_message":null,"trace_id":null})", "only", 0, "only", 0,
         "", "", false},
        {"not json", unknown, 0, unknown, 0, "", "", true},
        {R"({"code":"1001"})", unknown, 0, unknown, 0, "", "", true},
        {R"({"message":42})", unknown, 0, unknown, 0, "", "", true},
        {"[1,2]", unknown, 0, unknown, 0, "", "", true},
        {"null", unknown, 0, unknown, 0, "", "", true},
        {"", unknown, 0, unknown, 0, "", "", true},
    };
    for (const auto& c : cases) {
        NativeEx ex = NativeEx::CreateNativeEx(c.text);
        EXPECT_EQ(ex.what(), c.what) << c.text;
        EXPECT_EQ(ex.Code, c.code) << c.text;
        EXPECT_EQ(ex.Message, c.message) << c.text;
        EXPECT_EQ(ex.SubCode, c.subCode) << c.text;
        EXPECT_EQ(ex.SubMsg, c.subMsg) << c.text;
        EXPECT_EQ(ex.TraceId, c.traceId) << c.text;
        // The cause is what tells a text that could not be read from a genuine remote error.
        EXPECT_EQ(ex.InnerException() != nullptr, c.hasCause) << c.text;
    }
}

TEST(NativeEx, ConstructorsAndConvertEx) {
    const std::string unknown(Tempra::Base::kNativeExUnknown);
    EXPECT_EQ(NativeEx().what(), unknown);
    NativeEx withMessage("plain");
    EXPECT_EQ(withMessage.what(), std::string("plain"));
    EXPECT_EQ(withMessage.Message, "plain");
    // The cause does not lend its text to what(); a caller has to describe the inner exception to
    // see it.
    NativeEx withCause(std::make_exception_ptr(std::runtime_error("inner")));
    EXPECT_EQ(withCause.what(), unknown);
    EXPECT_EQ(KC::DescribeException(withCause.InnerException()), "inner");

    // With a cause but no text, what() is the bare name of the step; the text "x" does not appear.
    // With a text, both are joined.
    ConvertEx ordered(ConvertEx::Order::ToObjectArray, std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_STREQ(ordered.what(), "ToObjectArray");
    EXPECT_EQ(ordered.order, ConvertEx::Order::ToObjectArray);
    EXPECT_STREQ(ConvertEx(ConvertEx::Order::ToSingleString, "bad").what(), "order: ToSingleString, info: bad");
}

TEST(Presets, CrossBoolIsTrueOnlyForExactlyTrue) {
    Bridge bridge;
    struct Case {
        Text text;
        std::string expected;
    };
    // The comparison is exact, with no trimming and no folding of case. Every text yields a box,
    // even one that only means false; a missing text yields no box at all.
    const std::vector<Case> cases = {
        {"true", "true"}, {"True", "false"}, {"TRUE", "false"}, {" true", "false"},
        {"false", "false"}, {"", "false"}, {"1", "false"}, {std::nullopt, "none"},
    };
    for (const auto& c : cases) {
        auto box = bridge.Read<std::shared_ptr<CrossBool>>(c.text);
        // Tests the pointer before the value, to keep "no box" apart from a box holding false.
        std::string got = !box ? "none" : (static_cast<bool>(*box) ? "true" : "false");
        EXPECT_EQ(got, c.expected) << c.text.value_or("<null>");
    }
}

TEST(Presets, CrossVoidGivesNoValueWhateverTheText) {
    Bridge bridge;
    // Broken JSON is in the list because the text must not be parsed: parsing would throw here.
    for (const Text& text : std::vector<Text>{"", "null", R"({"a":1})", "garbage{", std::nullopt}) {
        EXPECT_EQ(bridge.Read<std::shared_ptr<CrossVoid>>(text), nullptr) << text.value_or("<null>");
    }
}

TEST(Presets, ALocalActionGoesAsAnEngineActionAndRunsOnCall) {
    Bridge bridge;
    std::vector<int64_t> seen;
    std::function<void(int64_t, int64_t)> progress = [&](int64_t done, int64_t total) {
        seen.push_back(done);
        seen.push_back(total);
    };
    // Sending registers the function with the bridge and passes only a reference to it. A new
    // bridge numbers from 0, so the second function below gets 1.
    std::string text = bridge.Send<std::function<void(int64_t, int64_t)>>(progress);
    EXPECT_EQ(text, R"({"__ref":0,"__type":"engine"})");
    using Contract = Tempra::Adapter::Preset::IEngineAction<int64_t, int64_t>;
    // Compares addresses, so this relies on TypeOf giving the same descriptor for the same type
    // each time.
    EXPECT_EQ(bridge.References().Get(0).type, &KC::TypeOf<Contract>());
    // Arguments arrive as text and are converted to the types in the contract. 8589934592 is 2 to
    // the power of 33, so a conversion through 32 bits would lose it.
    auto reply = bridge.Local().Invoke(0, "call", {"4096", "8589934592"});
    EXPECT_FALSE(reply.result.has_value());
    EXPECT_EQ(seen, (std::vector<int64_t>{4096, 8589934592LL}));

    int plain = 0;
    std::function<void()> done = [&] { ++plain; };
    EXPECT_EQ(bridge.Send<std::function<void()>>(done), R"({"__ref":1,"__type":"engine"})");
    EXPECT_EQ(bridge.References().Get(1).type, &KC::TypeOf<Tempra::Adapter::Preset::IEngineAction<>>());
    bridge.Local().Invoke(1, "call", {});
    EXPECT_EQ(plain, 1);
}

TEST(Presets, ARemoteActionCallsCallAndRaisesTheConvertedError) {
    Bridge bridge;
    // The reference names an object on the other side; what comes back is a local function whose
    // calls are forwarded to id 44.
    auto action = bridge.Read<std::function<void(int32_t)>>(R"({"__ref":44,"__type":"remotePlatform"})");
    ASSERT_TRUE(action);
    action(5);
    auto calls = bridge.remote->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, 44);
    EXPECT_EQ(calls[0].method, "call");
    EXPECT_EQ(calls[0].args, std::vector<Text>{"5"});

    // The last argument is the error reply. The proxy turns it into an exception at the place of
    // the call.
    bridge.remote->Answer("call", std::nullopt, R"({"code":9,"message":"gone"})");
    try {
        action(6);
        ADD_FAILURE() << "an error reply must raise";
    } catch (const NativeEx& e) {
        EXPECT_EQ(e.Code, 9);
        EXPECT_STREQ(e.what(), "gone");
    }
    // The proxy lives as long as the action holds it.
    EXPECT_TRUE(bridge.remote->UnRefs().empty());
    // Dropping the last holder destroys the proxy, which then tells the remote side once that id
    // 44 is no longer needed.
    action = nullptr;
    EXPECT_EQ(bridge.remote->UnRefs(), std::vector<int64_t>{44});

    // A null reference throws on reading instead of giving an empty function that would fail only
    // when called. An id that is not a number is a JSON error.
    EXPECT_THROW(bridge.Read<std::function<void(int32_t)>>("null"), KC::NullReferenceException);
    EXPECT_THROW(bridge.Read<std::function<void(int32_t)>>(R"({"__ref":"x"})"), KC::JsonException);
}

TEST(Presets, ARemoteFunctionReturnsTheConvertedReply) {
    Bridge bridge;
    // The reference works without a "__type" here.
    auto progress = bridge.Read<std::function<float(std::string, int32_t)>>(R"({"__ref":3})");
    ASSERT_TRUE(progress);
    bridge.remote->Answer("call", "0.75");
    EXPECT_FLOAT_EQ(progress("pack", 2), 0.75f);
    // Each argument is sent as JSON text, which is why the string keeps its quotes and the number
    // has none.
    EXPECT_EQ(bridge.remote->Calls().back().args, (std::vector<Text>{R"("pack")", "2"}));
    auto plain = bridge.Read<std::function<void()>>(R"({"__ref":4})");
    plain();
    EXPECT_EQ(bridge.remote->Calls().back().id, 4);
    EXPECT_TRUE(bridge.remote->Calls().back().args.empty());
}

// These tests need the engine's log and its build flag, so a plain TEST will not do.
class PresetLog : public farsail::testing::EngineFixture {};

TEST_F(PresetLog, TheErrorPresetLogsOnlyInDevelopmentBuildsAndRedacts) {
    Bridge bridge;
    const std::string text = R"({"code":1,"message":"pay failed","token":"s3cret"})";
    engine.App().isDevelopmentBuild = false;
    // The log keeps its entries, so the silent case has to run before the one that writes.
    bridge.Converter().StringToValue(&KC::TypeOf<std::exception_ptr>(), text);
    EXPECT_FALSE(log.Contains("fromRemoteConvertDic"));
    engine.App().isDevelopmentBuild = true;
    auto error = bridge.Converter().StringToValue(&KC::TypeOf<std::exception_ptr>(), text).Get<std::exception_ptr>();
    EXPECT_TRUE(log.Contains("fromRemoteConvertDic s = "));
    // The line is logged, but the value of the token must not be in it.
    EXPECT_FALSE(log.Contains("s3cret"));
    EXPECT_EQ(KC::DescribeException(error), "pay failed");
}

// Counts constructions. The counter is atomic because the racing threads could each run the
// constructor if the singleton let them.
struct Counted {
    static inline std::atomic<int> made{0};
    Counted() { ++made; }
};

// Throws on the first construction only; every later one succeeds.
struct Fragile {
    static inline std::atomic<int> attempts{0};
    Fragile() {
        if (++attempts == 1) throw std::runtime_error("first construction fails");
    }
};

TEST(Singleton, MadeOnceWhileThreadsRace) {
    using Tempra::GameLogic::Core::Singleton;
    std::vector<std::thread> threads;
    // Sized before the threads start, so each writes to its own slot and the vector never
    // reallocates under them.
    std::vector<Counted*> seen(8, nullptr);
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&seen, i] { seen[i] = &Singleton<Counted>::Instance(); });
    }
    // All threads must have ended before seen is read.
    for (auto& t : threads) t.join();
    EXPECT_EQ(Counted::made.load(), 1);
    for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(Singleton, AThrowingConstructorLeavesItEmpty) {
    using Tempra::GameLogic::Core::Singleton;
    EXPECT_THROW(Singleton<Fragile>::Instance(), std::runtime_error);
    // The failed attempt must not count as made, so this call constructs again. The next one
    // reuses the object, which leaves the count at 2. Singleton and counter last as long as the
    // process, so another test needs a type of its own.
    Fragile& made = Singleton<Fragile>::Instance();
    EXPECT_EQ(&made, &Singleton<Fragile>::Instance());
    EXPECT_EQ(Fragile::attempts.load(), 2);
}

}  // namespace
