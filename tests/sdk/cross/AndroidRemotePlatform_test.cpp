// The Android remote platform over the in-memory Java side: the "invoke" reply
// rules, the per-frame poll of calls from Java and the deferred release.
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "common/EngineFixture.h"
#include "platform/android/FakeCrossAdapter.h"
#include "platform/android/FakeJava.h"
#include "platform/base/PlatformService.h"
#include "sdk/adapter/AheadSetting.h"
#include "sdk/adapter/Preset.h"
#include "sdk/cross/AndroidRemotePlatform.h"
#include "sdk/cross/CrossContext.h"
#include "sdk/cross/CrossFacade.h"
#include "sdk/cross/Errors.h"

namespace {

namespace KC = Kestrin::Cross;
using farsail::android::FakeCrossAdapter;
using farsail::android::FakeJava;
using farsail::android::JArg;
using farsail::android::JavaInterop;
using farsail::android::JField;
using farsail::android::JObject;
using farsail::android::JText;
using farsail::android::JValue;
using farsail::engine::LogLevel;
using KC::Api::Text;
using Kestrin::Platform::AndroidRemotePlatform;
using Kestrin::Platform::RunOnMainThread;

// The reference text of a Java-side object, read as a record.
struct JavaRefRecord : public virtual KC::Object {
    KESTRIN_CROSS_TYPE(JavaRefRecord, "Tests.JavaRefRecord")
public:
    int64_t __ref = 0;
    std::string __type;
    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("__ref", &JavaRefRecord::__ref),
                               farsail::json::Field("__type", &JavaRefRecord::__type));
    }
};

// The SDK's error text, read as a record.
struct ErrorRecord : public virtual KC::Object {
    KESTRIN_CROSS_TYPE(ErrorRecord, "Tests.ErrorRecord")
public:
    int32_t code = 0;
    std::string message;
    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("code", &ErrorRecord::code),
                               farsail::json::Field("message", &ErrorRecord::message));
    }
};

// An engine-side object whose methods carry the Java side's names.
class IJavaAwaiter : public virtual KC::Object {
    KESTRIN_CROSS_INTERFACE(IJavaAwaiter, "Tests.IJavaAwaiter")
public:
    virtual void onSubscribe(std::shared_ptr<JavaRefRecord> disposable) = 0;
    virtual void onSuccess(std::string value) = 0;
    virtual void onError(std::shared_ptr<ErrorRecord> error) = 0;
    KESTRIN_DISPATCH(KESTRIN_METHOD(IJavaAwaiter, onSubscribe), KESTRIN_METHOD(IJavaAwaiter, onSuccess),
                     KESTRIN_METHOD(IJavaAwaiter, onError))
};

class RecordingAwaiter : public IJavaAwaiter {
    KESTRIN_CROSS_TYPE(RecordingAwaiter, "Tests.RecordingAwaiter")
public:
    void onSubscribe(std::shared_ptr<JavaRefRecord> d) override {
        Seen("subscribe", d ? d->__type : "<none>");
    }
    void onSuccess(std::string v) override { Seen("success", v); }
    void onError(std::shared_ptr<ErrorRecord> e) override {
        Seen("error", e ? std::to_string(e->code) + " " + e->message : "<none>");
    }
    void Seen(const std::string& what, const std::string& text) {
        events.push_back(what + ":" + text);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
};

// The "__ref" of a reference text.
int64_t JavaId(const std::string& refText) {
    rapidjson::Document doc;
    doc.Parse(refText.c_str());
    return doc.IsObject() && doc.HasMember("__ref") ? doc["__ref"].GetInt64() : -10000;
}

class AndroidWire : public farsail::testing::EngineFixture {
protected:
    AndroidWire() {
        facade = AndroidRemotePlatform::Create();
        context = dynamic_cast<KC::Export::DelegateCrossFacade&>(*facade).Context();
        facade->BaseSettings({}, &Tempra::Adapter::AheadSetting::FromRemote,
                             &Tempra::Adapter::AheadSetting::ToRemote);
        platform = context->RemotePlatform();
    }

    // The engine id of a callable sent across.
    int64_t SendAction(std::function<void(int32_t)> action) {
        context->Converter()->ValueToString(KC::TypeOf<std::function<void(int32_t)>>(),
                                            KC::Box::Of<std::function<void(int32_t)>>(std::move(action)));
        return lastId++;
    }
    int64_t SendAwaiter(std::shared_ptr<RecordingAwaiter> awaiter) {
        context->Converter()->ValueToString(KC::TypeOf<std::shared_ptr<IJavaAwaiter>>(),
                                            KC::Box::Of<std::shared_ptr<IJavaAwaiter>>(awaiter));
        return lastId++;
    }
    bool EngineHolds(int64_t id) {
        try {
            context->ReferenceManager()->Get(id);
            return true;
        } catch (const KC::CrossException&) {
            return false;
        }
    }

    farsail::PlatformServiceScope<JavaInterop, FakeJava> java =
        farsail::PlatformServiceScope<JavaInterop, FakeJava>::Make();
    FakeCrossAdapter adapter{*java};
    std::shared_ptr<KC::Export::ICrossFacade> facade;
    std::shared_ptr<KC::Api::ICrossContext> context;
    std::shared_ptr<KC::Api::IRemotePlatform> platform;
    int64_t lastId = 0;
};

TEST_F(AndroidWire, InvokeRepliesOfEveryShape) {
    struct Row {
        std::string name;
        std::optional<std::vector<JText>> reply;  // nothing: a null reply
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"null reply", std::nullopt, "NullReference"},
        {"empty", std::vector<JText>{}, "InvalidOperation:paramsIntPtrArray.Length must be 1 or 2"},
        {"one result", std::vector<JText>{"\"r\""}, "\"r\"|<null>"},
        {"one null", std::vector<JText>{std::nullopt}, "<null>|<null>"},
        {"two, error null", std::vector<JText>{"7", std::nullopt}, "7|<null>"},
        {"two, error set", std::vector<JText>{"7", "{\"code\":1}"}, "7|{\"code\":1}"},
        {"error without result", std::vector<JText>{std::nullopt, "{\"code\":2}"}, "<null>|{\"code\":2}"},
        {"three", std::vector<JText>{"a", "b", "c"},
         "InvalidOperation:paramsIntPtrArray.Length must be 1 or 2"},
    };
    for (const Row& row : rows) {
        std::vector<JArg> received;
        java->Register(FakeCrossAdapter::kClassName, "invoke", [&](const std::vector<JArg>& args) -> JValue {
            received = args;
            return row.reply ? java->NewStringArray(*row.reply) : JObject{0};
        });
        std::string got;
        try {
            auto reply = platform->Invoke(-1, "find\"Service", {"\"LoginService\"", std::nullopt, ""});
            got = reply.result.value_or("<null>") + "|" + reply.error.value_or("<null>");
        } catch (const KC::NullReferenceException&) {
            got = "NullReference";
        } catch (const KC::InvalidOperationException& e) {
            got = std::string("InvalidOperation:") + e.what();
        }
        EXPECT_EQ(got, row.expected) << row.name;
        ASSERT_EQ(received.size(), 3u) << row.name;
        EXPECT_EQ(received[0].kind, JArg::Kind::Long);
        EXPECT_EQ(received[0].longValue, -1);
        EXPECT_EQ(received[1].text, JText("find\"Service"));
        EXPECT_EQ(received[2].texts, (std::vector<JText>{"\"LoginService\"", std::nullopt, ""})) << row.name;
        EXPECT_EQ(java->LiveLocalHandles(), 0u) << row.name;
    }
}

TEST_F(AndroidWire, DevelopmentBuildLinesAreRedactedAndOnlyInDevelopmentBuilds) {
    adapter.DeclareService("LoginService");
    platform->Invoke(-1, "findDefaultService", {"\"LoginService\""});
    EXPECT_FALSE(log.Contains("AndroidNative Invoke"));

    engine.App().isDevelopmentBuild = true;
    platform->Invoke(-1, "findService", {"\"LoginService\"", "{\"access_token\":\"s3cret\"}"});
    EXPECT_TRUE(
        log.Contains("AndroidNative Invoke CallStatic before funRef = -1, funName = findService, arg = "));
    EXPECT_TRUE(log.Contains("AndroidNative Invoke CallStatic after msgArray = "));
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.message.find("s3cret"), std::string::npos) << line.message;
    }
}

TEST_F(AndroidWire, OnePassHandlesAMixedQueueAndGoesOnAfterFailures) {
    std::vector<int32_t> calls;
    const int64_t action = SendAction([&](int32_t v) { calls.push_back(v); });
    const int64_t kept = SendAction([](int32_t) {});
    adapter.CallEngine(action, "call", {"5"});
    adapter.CallEngine(action, "call", {"not a number"});  // conversion fails
    adapter.CallEngine(99, "call", {"1"});                 // unknown ref
    adapter.CallEngine(action, "call", {});                // too few params
    adapter.PushRaw({{"messageType", int32_t{3}}, {"ref", action}});
    adapter.CallEngine(action, "call", {"6"});
    adapter.ReleaseEngine(action);
    adapter.CallEngine(kept, "nosuchmethod", {});  // missing method

    RunFrames(1);
    EXPECT_EQ(calls, (std::vector<int32_t>{5, 6}));
    EXPECT_FALSE(EngineHolds(action));
    EXPECT_TRUE(EngineHolds(kept));
    EXPECT_EQ(adapter.Pending(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AndroidNative call from Java failed: ref = 99"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "funcName = nosuchmethod"));
    EXPECT_EQ(java->LiveLocalHandles(), 0u);
}

TEST_F(AndroidWire, ABrokenMessageEndsThePassAndTheNextFramePollsAgain) {
    struct Row {
        std::string name;
        FakeCrossAdapter::Message message;
    };
    const std::vector<Row> rows = {
        {"messageType of another type", {{"messageType", JText("1")}, {"ref", int64_t{0}}}},
        {"messageType missing", {{"ref", int64_t{0}}}},
        {"ref missing", {{"messageType", int32_t{1}}, {"funcName", JText("call")}}},
        {"ref of another type", {{"messageType", int32_t{2}}, {"ref", int32_t{0}}}},
        {"funcName of another type",
         {{"messageType", int32_t{1}}, {"ref", int64_t{0}}, {"funcName", int32_t{4}}}},
    };
    int ran = 0;
    const int64_t action = SendAction([&](int32_t) { ++ran; });
    for (const Row& row : rows) {
        ran = 0;
        log.Clear();
        adapter.PushRaw(row.message);
        adapter.CallEngine(action, "call", {"1"});
        RunFrames(1);
        EXPECT_EQ(ran, 0) << row.name;
        EXPECT_EQ(log.Count(LogLevel::Exception), 1u) << row.name;
        EXPECT_EQ(java->LiveLocalHandles(), 0u) << row.name;
        RunFrames(1);
        EXPECT_EQ(ran, 1) << row.name;
        EXPECT_EQ(adapter.Pending(), 0u) << row.name;
    }
}

TEST_F(AndroidWire, AReleaseAskedDuringAPassReachesJavaOnALaterFrame) {
    std::vector<size_t> unrefsSeenInPass;
    bool asked = false;
    RunOnMainThread::Instance().Add(RunOnMainThread::MakeFunc([&] {
        if (!asked) {
            asked = true;
            platform->UnRef(42);
        }
        unrefsSeenInPass.push_back(adapter.Unrefs().size());
        return false;
    }));
    RunFrames(1);
    EXPECT_TRUE(adapter.Unrefs().empty());
    RunFrames(1);
    EXPECT_EQ(adapter.Unrefs(), std::vector<int64_t>{42});
    RunFrames(2);
    EXPECT_EQ(adapter.Unrefs(), std::vector<int64_t>{42});  // tried once
    ASSERT_FALSE(unrefsSeenInPass.empty());
    EXPECT_EQ(unrefsSeenInPass[0], 0u);
}

TEST_F(AndroidWire, AReleaseFromAnotherThreadRunsOnTheFrameThread) {
    std::thread other([&] { platform->UnRef(8); });
    other.join();
    std::thread::id unrefThread;
    java->Register(FakeCrossAdapter::kClassName, "unref", [&](const std::vector<JArg>&) -> JValue {
        unrefThread = std::this_thread::get_id();
        return std::monostate{};
    });
    RunFrames(1);
    EXPECT_EQ(unrefThread, std::this_thread::get_id());
}

TEST_F(AndroidWire, AFailedReleaseIsLoggedOnceAndNeverRetried) {
    adapter.FailUnref(true);
    platform->UnRef(7);
    RunFrames(4);
    EXPECT_EQ(adapter.Unrefs(), std::vector<int64_t>{7});
    size_t lines = 0;
    for (const auto& line : log.Lines()) {
        lines += line.message.find("unref 7 failed") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1u);
}

TEST_F(AndroidWire, PromiseOutcomesFromTheJavaThreadReachTheAwaiterOnTheFrameThread) {
    adapter.Respond("LoginService", "login", FakeCrossAdapter::Responder::Promise());
    auto found = platform->Invoke(-1, "findDefaultService", {"\"LoginService\""});
    ASSERT_TRUE(found.result);
    ASSERT_FALSE(found.error);
    const int64_t service = JavaId(*found.result);
    auto promiseText = platform->Invoke(service, "login", {});
    ASSERT_EQ(adapter.Promises().size(), 1u);
    const int64_t promise = adapter.Promises()[0];
    EXPECT_EQ(promiseText.result, FakeCrossAdapter::RefText(promise));

    auto awaiter = std::make_shared<RecordingAwaiter>();
    const int64_t awaiterId = SendAwaiter(awaiter);
    platform->Invoke(promise, "await",
                     {R"({"__ref":)" + std::to_string(awaiterId) + R"(,"__type":"engine"})"});
    EXPECT_EQ(adapter.AwaiterOf(promise), awaiterId);

    adapter.Resolve(promise, {true, "\"done\""});
    java->WaitJavaIdle();
    EXPECT_TRUE(awaiter->events.empty());  // nothing runs on the Java thread
    RunFrames(1);
    ASSERT_EQ(awaiter->events.size(), 2u);
    EXPECT_EQ(awaiter->events[0], "subscribe:remotePlatform");
    EXPECT_EQ(awaiter->events[1], "success:done");
    for (auto id : awaiter->threads) {
        EXPECT_EQ(id, std::this_thread::get_id());
        EXPECT_NE(id, java->JavaThreadId());
    }
    EXPECT_EQ(java->LiveLocalHandles(), 0u);
}

TEST_F(AndroidWire, AnUnknownAliasAnswersTheErrorTextWithItsFiveKeys) {
    auto reply = platform->Invoke(-1, "findDefaultService", {"\"NoSuchService\""});
    EXPECT_FALSE(reply.result);
    ASSERT_TRUE(reply.error);
    for (const char* key : {"\"code\"", "\"message\"", "\"sub_code\"", "\"sub_message\"", "\"trace_id\""}) {
        EXPECT_NE(reply.error->find(key), std::string::npos) << key;
    }

    adapter.Respond("PayService", "pay", FakeCrossAdapter::Responder::Result("1"));
    const int64_t service = JavaId(*platform->Invoke(-1, "findDefaultService", {"\"PayService\""}).result);
    EXPECT_EQ(platform->Invoke(service, "pay", {}).result, Text("1"));
    platform->UnRef(service);
    RunFrames(1);
    EXPECT_EQ(adapter.Unrefs(), std::vector<int64_t>{service});
    auto afterRelease = platform->Invoke(service, "pay", {});
    EXPECT_FALSE(afterRelease.result);
    EXPECT_TRUE(afterRelease.error);
}

TEST_F(AndroidWire, ABurstOfCallsFromTheJavaThreadArrivesCompleteAndInOrder) {
    std::vector<int32_t> seen;
    std::vector<std::thread::id> threads;
    const int64_t action = SendAction([&](int32_t v) {
        seen.push_back(v);
        threads.push_back(std::this_thread::get_id());
    });
    java->RunOnJavaThread([&] {
        for (int i = 0; i < 1000; ++i) {
            adapter.CallEngine(action, "call", {std::to_string(i)});
        }
    });
    java->WaitJavaIdle();
    RunFrames(1);
    ASSERT_EQ(seen.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(seen[static_cast<size_t>(i)], i);
        ASSERT_EQ(threads[static_cast<size_t>(i)], std::this_thread::get_id());
    }
    EXPECT_EQ(java->LiveLocalHandles(), 0u);
}

}  // namespace

namespace {

// Through the wire: the reply of one service method as "result|error".
std::string Ask(KC::Api::IRemotePlatform& platform, const std::string& alias, const std::string& method) {
    auto found = platform.Invoke(-1, "findDefaultService", {"\"" + alias + "\""});
    if (found.error) {
        return "no service";
    }
    auto reply = platform.Invoke(JavaId(*found.result), method, {});
    return reply.result.value_or("<null>") + "|" + (reply.error ? "error" : "<null>");
}

TEST_F(AndroidWire, TheBuiltInAnswersServeStartUp) {
    adapter.UseBuiltInAnswers();
    EXPECT_EQ(Ask(*platform, "DeviceService", "isSupportGoogleServices"), "false|<null>");
    EXPECT_EQ(Ask(*platform, "DeviceService", "getTrackingAuthorizationStatus"), "3|<null>");
    EXPECT_EQ(Ask(*platform, "CrashService", "setCustomKey"), "<null>|<null>");
    EXPECT_EQ(Ask(*platform, "AnyService", "anything"), "<null>|<null>");

    // "initializeSDK" answers a promise that resolves at the poll after the await.
    ASSERT_EQ(Ask(*platform, "PackageService", "initializeSDK").rfind("{\"__ref\":", 0), 0u);
    const int64_t promise = adapter.Promises().back();
    auto awaiter = std::make_shared<RecordingAwaiter>();
    const int64_t awaiterId = SendAwaiter(awaiter);
    platform->Invoke(promise, "await",
                     {R"({"__ref":)" + std::to_string(awaiterId) + R"(,"__type":"engine"})"});
    RunFrames(1);
    ASSERT_EQ(awaiter->events.size(), 2u);
    EXPECT_EQ(awaiter->events[1], "success:");
}

TEST_F(AndroidWire, AnAnswersFileOverridesPerAliasAndMethod) {
    struct Row {
        std::string file;
        bool ok;
    };
    const std::vector<Row> rows = {
        {R"({"LoginService":{"login":{"promise":{"error":{"code":3,"message":"no"},"frames":2}}}})", true},
        {R"({"PayService":{"pay":{"error":"{\"code\":9}"}},"ShareService":{"share":{"result":"\"ok\""}}})",
         true},
        {R"({"PayService":{"pay":{}}})", false},
        {R"({"PayService":{"pay":{"promise":{"frames":1}}}})", false},
        {R"({"PayService":{"pay":{"promise":{"success":"1","frames":-1}}}})", false},
        {R"({"PayService":7})", false},
        {R"([1])", false},
        {"{", false},
    };
    for (const Row& row : rows) {
        FakeJava other;
        FakeCrossAdapter fresh(other);
        EXPECT_EQ(static_cast<bool>(fresh.LoadAnswers(row.file)), row.ok) << row.file;
    }
    ASSERT_TRUE(adapter.LoadAnswers(rows[1].file));
    EXPECT_EQ(Ask(*platform, "PayService", "pay"), "<null>|error");
    EXPECT_EQ(Ask(*platform, "ShareService", "share"), "\"ok\"|<null>");
    EXPECT_EQ(Ask(*platform, "LoginService", "login"), "no service");

    ASSERT_TRUE(adapter.LoadAnswers(rows[0].file));
    Ask(*platform, "LoginService", "login");
    const int64_t promise = adapter.Promises().back();
    auto awaiter = std::make_shared<RecordingAwaiter>();
    const int64_t awaiterId = SendAwaiter(awaiter);
    platform->Invoke(promise, "await",
                     {R"({"__ref":)" + std::to_string(awaiterId) + R"(,"__type":"engine"})"});
    RunFrames(1);
    EXPECT_TRUE(awaiter->events.empty());
    RunFrames(1);
    ASSERT_EQ(awaiter->events.size(), 2u);
    EXPECT_EQ(awaiter->events[1], "error:3 no");
}

}  // namespace
