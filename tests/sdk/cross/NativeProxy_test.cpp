// Remote proxies and the native invocation.
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/SdkTestTypes.h"

namespace {

using namespace farsail::testing::sdk;
using KC::Api::Text;
using Tempra::Base::NativeEx;

// Builds the proxy by reading a reference text, so it gets its context the same way as one that
// arrives in a reply. For id 5 the text is {"__ref":5,"__type":"remotePlatform"}. The result is
// null if the converter made some other class.
std::shared_ptr<EchoProxy> ProxyOf(Bridge& bridge, int64_t id) {
    return std::dynamic_pointer_cast<EchoProxy>(bridge.Read<std::shared_ptr<IEcho>>(
        R"({"__ref":)" + std::to_string(id) + R"(,"__type":"remotePlatform"})"));
}

TEST(NativeProxy, ArgumentsAreConvertedByTheirDeclaredTypes) {
    Bridge bridge;
    auto proxy = ProxyOf(bridge, 5);
    ASSERT_NE(proxy, nullptr);
    auto record = std::make_shared<RecEcho>();
    record->Id = 8;
    // The first template argument is the result type, and the rest are the declared parameter
    // types that choose the conversion.
    proxy->Call<int32_t, int32_t, std::string, bool, float>("mixed", 3, "a\"b", true, 2.5f);
    // One object is passed under two declared types, so the difference in the two texts comes from
    // the declaration and not from the object.
    proxy->Call<int32_t, std::shared_ptr<Rec>, std::shared_ptr<IEcho>>("record", record, record);
    proxy->Call<int32_t>("none");
    proxy->Call<int32_t, int32_t, int32_t, int32_t, int32_t, int64_t>("five", 1, 2, 3, 4, 5);

    auto calls = bridge.remote->Calls();
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].id, 5);
    EXPECT_EQ(calls[0].method, "mixed");
    EXPECT_EQ(calls[0].args, (std::vector<Text>{"3", R"("a\"b")", "True", "2.5"}));
    // The same object: as a record it is data, as an interface a new reference.
    EXPECT_EQ(calls[1].args, (std::vector<Text>{R"({"Id":8,"Name":"","Next":null,"Tags":[]})",
                                                R"({"__ref":0,"__type":"engine"})"}));
    EXPECT_TRUE(calls[2].args.empty());
    EXPECT_EQ(calls[3].args, (std::vector<Text>{"1", "2", "3", "4", "5"}));
    // Sent as data, a proxy is its reference text; the context is never written.
    EXPECT_EQ(bridge.Send<std::shared_ptr<EchoProxy>>(proxy), R"({"__ref":5,"__type":"remotePlatform"})");
}

TEST(NativeProxy, RepliesBecomeResultsOrRaisedErrors) {
    Bridge bridge;
    auto proxy = ProxyOf(bridge, 9);
    ASSERT_NE(proxy, nullptr);

    // The reply carries a result and an error together. The error wins: the 5 is dropped and the
    // call raises.
    bridge.remote->Answer("both", "5", R"({"code":7,"message":"refused","trace_id":"t-1"})");
    try {
        proxy->Call<int32_t>("both");
        ADD_FAILURE() << "an error reply must raise";
    } catch (const NativeEx& e) {
        EXPECT_EQ(e.Code, 7);
        EXPECT_EQ(e.TraceId, "t-1");
        EXPECT_STREQ(e.what(), "refused");
    }

    // With no result text, the call returns the default of the declared type: 0, false, an empty
    // string or a null pointer.
    bridge.remote->Answer("nothing", std::nullopt);
    EXPECT_EQ(proxy->Call<int32_t>("nothing"), 0);
    EXPECT_EQ(proxy->Call<bool>("nothing"), false);
    EXPECT_EQ(proxy->Call<std::string>("nothing"), "");
    EXPECT_EQ(proxy->Call<std::shared_ptr<IEcho>>("nothing"), nullptr);

    bridge.remote->Answer("say", "{not json at all");
    proxy->Say("hi");  // a CrossVoid result is ignored whatever it holds

    struct Case {
        std::string reply;
        std::function<std::string()> call;
        std::string expected;
    };
    // The calls are stored, not run, here. They all use the method name "r", so the loop must set
    // the answer just before it runs each one.
    const std::vector<Case> cases = {
        {"41", [&] { return std::to_string(proxy->Call<int32_t>("r")); }, "41"},
        {"true", [&] { return std::to_string(proxy->Call<bool>("r")); }, "1"},
        {"1234567890123", [&] { return std::to_string(proxy->Call<int64_t>("r")); }, "1234567890123"},
        {"0.5", [&] { return std::to_string(proxy->Call<float>("r")); }, "0.500000"},
        {R"("text")", [&] { return proxy->Call<std::string>("r"); }, "text"},
        {R"({"Id":4,"Tags":["x"]})",
         [&] { return std::to_string(proxy->Call<std::shared_ptr<Rec>>("r")->Id); }, "4"},
        {R"({"__ref":12})",
         [&] {
             return std::to_string(
                 std::dynamic_pointer_cast<EchoProxy>(proxy->Call<std::shared_ptr<IEcho>>("r"))->__ref);
         },
         "12"},
    };
    for (const auto& c : cases) {
        bridge.remote->Answer("r", c.reply);
        EXPECT_EQ(c.call(), c.expected) << c.reply;
    }
    // A reply that doesn't fit the result type raises the converter's own exception, not NativeEx,
    // which stands for an error sent by the other side.
    bridge.remote->Answer("r", "abc");
    EXPECT_THROW(proxy->Call<int32_t>("r"), KC::FormatException);
}

TEST(NativeProxy, ReleaseCallsUnRefOnlyWithAContext) {
    Bridge bridge;
    { auto unbound = std::make_shared<EchoProxy>(); }
    // The unbound proxy was destroyed at the closing brace above and had no context to send a
    // release through.
    EXPECT_TRUE(bridge.remote->UnRefs().empty());
    { auto bound = ProxyOf(bridge, 21); }
    // Leaving the block drops the last pointer to the bound proxy, and its id is released exactly
    // once.
    EXPECT_EQ(bridge.remote->UnRefs(), std::vector<int64_t>{21});
}

TEST(NativeProxy, ReleaseOnAnotherThreadReachesTheRemotePlatform) {
    Bridge bridge;
    auto proxy = ProxyOf(bridge, 33);
    // The pointer is moved into the lambda, so the worker holds the sole reference and the proxy
    // is destroyed on that thread. With a copy left in the test, the reset wouldn't be the
    // release. The lambda is mutable because reset changes its captured pointer.
    std::thread worker([p = std::move(proxy)]() mutable { p.reset(); });
    worker.join();
    EXPECT_EQ(bridge.remote->UnRefs(), std::vector<int64_t>{33});
}

}  // namespace
