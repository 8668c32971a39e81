// Bridge presets: callables both ways, the error text and the two boxes.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "common/SdkTestTypes.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"

namespace {

using namespace farsail::testing::sdk;
using KC::Api::Text;
using Tempra::Base::NativeEx;
using Tempra::Base::Boxed::CrossBool;
using Tempra::Base::Boxed::CrossVoid;

// The comparison is exact, with no trimming and no case folding, so " true" and "True" both give
// false instead of an error.
TEST(Presets, CrossBoolIsTrueOnlyForExactlyTrue) {
    Bridge bridge;
    struct Case {
        Text text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"true", "true"},   {"True", "false"}, {"TRUE", "false"}, {" true", "false"},
        {"false", "false"}, {"", "false"},     {"1", "false"},    {std::nullopt, "none"},
    };
    for (const auto& c : cases) {
        auto box = bridge.Read<std::shared_ptr<CrossBool>>(c.text);
        // A missing text gives no box at all, which differs from a box holding false; the empty
        // string gives the latter.
        std::string got = !box ? "none" : (static_cast<bool>(*box) ? "true" : "false");
        EXPECT_EQ(got, c.expected) << c.text.value_or("<null>");
    }
}

// The text is not even parsed as far as the caller can tell: "garbage{" gives a null pointer just
// as "null" does, and raises nothing.
TEST(Presets, CrossVoidGivesNoValueWhateverTheText) {
    Bridge bridge;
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
    // Sending a callable stores it in the bridge's reference table and puts just its id on the
    // wire. The first object sent from a new bridge gets id 0, the next one id 1.
    std::string text = bridge.Send<std::function<void(int64_t, int64_t)>>(progress);
    EXPECT_EQ(text, R"({"__ref":0,"__type":"engine"})");
    using Contract = Tempra::Adapter::Preset::IEngineAction<int64_t, int64_t>;
    // The reference is registered under the engine action contract with the same argument types,
    // not under std::function, and "call" is looked up on that contract.
    EXPECT_EQ(bridge.References().Get(0).type, &KC::TypeOf<Contract>());
    // Arguments arrive as JSON texts, one for each parameter. 8589934592 is 2 to the power 33, so
    // a conversion that passed through 32 bits would lose it.
    auto reply = bridge.Local().Invoke(0, "call", {"4096", "8589934592"});
    EXPECT_FALSE(reply.result.has_value());
    EXPECT_EQ(seen, (std::vector<int64_t>{4096, 8589934592LL}));

    int plain = 0;
    std::function<void()> done = [&] { ++plain; };
    // An action without parameters uses the contract with an empty argument list and is called
    // with no texts.
    EXPECT_EQ(bridge.Send<std::function<void()>>(done), R"({"__ref":1,"__type":"engine"})");
    EXPECT_EQ(bridge.References().Get(1).type, &KC::TypeOf<Tempra::Adapter::Preset::IEngineAction<>>());
    bridge.Local().Invoke(1, "call", {});
    EXPECT_EQ(plain, 1);
}

TEST(Presets, ARemoteActionCallsCallAndRaisesTheConvertedError) {
    Bridge bridge;
    // A remotePlatform reference is read as a callable around a proxy for id 44. Calling it sends
    // the method "call" to that id, with each argument turned into JSON text.
    auto action = bridge.Read<std::function<void(int32_t)>>(R"({"__ref":44,"__type":"remotePlatform"})");
    ASSERT_TRUE(action);
    action(5);
    auto calls = bridge.remote->Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].id, 44);
    EXPECT_EQ(calls[0].method, "call");
    EXPECT_EQ(calls[0].args, std::vector<Text>{"5"});

    // The third argument is the error text of the reply. It goes through the error conversion, so
    // the caller catches a NativeEx with code 9 and message "gone".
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
    // Dropping the last holder of the proxy sends the one release for id 44. Releasing earlier
    // would leave the action calling an object the remote side may have let go.
    action = nullptr;
    EXPECT_EQ(bridge.remote->UnRefs(), std::vector<int64_t>{44});

    // A callable cannot be read from null: the result is an exception, not an empty std::function
    // that would fail later at the call. A reference id that is not a number fails as a JSON
    // error.
    EXPECT_THROW(bridge.Read<std::function<void(int32_t)>>("null"), KC::NullReferenceException);
    EXPECT_THROW(bridge.Read<std::function<void(int32_t)>>(R"({"__ref":"x"})"), KC::JsonException);
}

TEST(Presets, ARemoteFunctionReturnsTheConvertedReply) {
    Bridge bridge;
    // The reference has no __type here and is still read as a remote object.
    auto progress = bridge.Read<std::function<float(std::string, int32_t)>>(R"({"__ref":3})");
    ASSERT_TRUE(progress);
    bridge.remote->Answer("call", "0.75");
    EXPECT_FLOAT_EQ(progress("pack", 2), 0.75f);
    // The string argument keeps its JSON quotes on the wire, while the number is bare.
    EXPECT_EQ(bridge.remote->Calls().back().args, (std::vector<Text>{R"("pack")", "2"}));
    auto plain = bridge.Read<std::function<void()>>(R"({"__ref":4})");
    plain();
    EXPECT_EQ(bridge.remote->Calls().back().id, 4);
    EXPECT_TRUE(bridge.remote->Calls().back().args.empty());
}

class PresetLog : public farsail::testing::EngineFixture {};

TEST_F(PresetLog, TheErrorPresetLogsOnlyInDevelopmentBuildsAndRedacts) {
    Bridge bridge;
    const std::string text = R"({"code":1,"message":"pay failed","token":"s3cret"})";
    // The build without logging has to come first: the log keeps its lines, so the absence of the
    // preset's line could not be checked after the development run.
    engine.App().isDevelopmentBuild = false;
    bridge.Converter().StringToValue(&KC::TypeOf<std::exception_ptr>(), text);
    EXPECT_FALSE(log.Contains("fromRemoteConvertDic"));
    engine.App().isDevelopmentBuild = true;
    auto error =
        bridge.Converter().StringToValue(&KC::TypeOf<std::exception_ptr>(), text).Get<std::exception_ptr>();
    EXPECT_TRUE(log.Contains("fromRemoteConvertDic s = "));
    // Redaction touches the log alone; the exception is still made from the full text and
    // describes itself as "pay failed".
    EXPECT_FALSE(log.Contains("s3cret"));
    EXPECT_EQ(KC::DescribeException(error), "pay failed");

    // The SDK token and the authorization header in free text are hidden too.
    AllValueData& values = AllValueData::Instance();
    // The second text carries the token inside a sentence, with no key beside it, so it can be
    // hidden only by comparing with the token currently held in the shared data. That is why the
    // token is stored before the conversion.
    values.rootData = std::make_shared<TreeData::Root>();
    values.rootData->All()->SDK()->Token("sdk-tok-93");
    bridge.Converter().StringToValue(
        &KC::TypeOf<std::exception_ptr>(),
        R"({"code":2,"message":"sdk-tok-93 refused, Authorization: Bearer a1b2"})");
    // The values are a process-wide instance, so they are emptied here to keep this token out of
    // later tests.
    values.clear();
    // This shows that the line was really logged. Without it, the two checks below would also pass
    // on a message that never reached the log.
    EXPECT_TRUE(log.Contains("refused"));
    EXPECT_FALSE(log.Contains("sdk-tok-93"));
    EXPECT_FALSE(log.Contains("a1b2"));
}

}  // namespace
