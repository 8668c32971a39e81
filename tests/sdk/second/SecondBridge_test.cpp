// The second publisher's Java bridge over the in-memory Java side: queued and
// direct calls, the records sent, callbacks from the Java thread, the dispatcher.
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "boot/ChannelConfig.h"
#include "common/ConfigScope.h"
#include "common/EngineFixture.h"
#include "platform/android/FakeCrossAdapter.h"
#include "platform/android/FakeJava.h"
#include "platform/android/FakeSecondBridge.h"
#include "platform/base/Redact.h"
#include "sdk/Records.gen.h"
#include "sdk/cross/TypeDesc.h"
#include "sdk/second/AndroidBridge.h"
#include "sdk/second/Handler.h"
#include "sdk/second/SDK.h"
#include "sdk/second/TarvoUserData.h"

namespace {

using farsail::android::FakeJava;
using farsail::android::FakeSecondBridge;
using farsail::android::JavaCall;
using farsail::android::JavaRef;
using farsail::android::JText;
using farsail::engine::LogLevel;
using Tarvo::SDK;
using Tarvo::Api::Callback;
using Tarvo::Api::JsonObject;
using Tarvo::Api::TVOrder;
using Tarvo::Api::UserInfo;
using Tarvo::Utils::Handler;

class SecondBridge : public farsail::testing::EngineFixture {
protected:
    SecondBridge() { SDK::_isInit = false; }
    ~SecondBridge() override { SDK::_isInit = false; }

    // A callback recording (outcome, code, data text, thread).
    std::shared_ptr<Callback> Recorder(bool success = true, bool error = true) {
        auto cb = std::make_shared<Callback>();
        auto record = [this](const char* what) {
            return [this, what](int32_t code, std::shared_ptr<JsonObject> data) {
                seen.push_back(std::string(what) + ":" + std::to_string(code) + ":" + data->ToJsonString());
                threads.push_back(std::this_thread::get_id());
            };
        };
        if (success) {
            cb->OnSuccess = record("success");
        }
        if (error) {
            cb->OnError = record("error");
        }
        return cb;
    }
    std::vector<std::string> Methods() const {
        std::vector<std::string> out;
        for (const auto& call : bridge->Calls()) {
            out.push_back(call.method);
        }
        return out;
    }
    size_t HostCount() const {
        size_t n = 0;
        for (auto* root : engine.Roots()) {
            n += root->Name() == "SDKComponent" ? 1 : 0;
        }
        return n;
    }

    farsail::testing::ConfigScope config;
    FakeJava& java = *config.java;
    std::unique_ptr<FakeSecondBridge>& bridge = config.bridge;
    std::vector<std::string> seen;
    std::vector<std::thread::id> threads;
};

TEST_F(SecondBridge, QueuedCallsReachJavaTogetherAtTheNextDrainInCallOrder) {
    SDK::Init(nullptr);
    SDK::Login();
    SDK::GetGlobalUserId(Recorder());
    SDK::LogOut();
    SDK::EnterMiniGame();
    EXPECT_TRUE(bridge->Calls().empty());
    RunFrames(1);
    EXPECT_EQ(Methods(), (std::vector<std::string>{"login", "getGlobalUserId", "logOut", "enterMiniGame"}));
    for (const auto& call : bridge->Calls()) {
        EXPECT_EQ(call.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(java.LiveLocalHandles(), 0u);
}

TEST_F(SecondBridge, ACallbackWithoutOnSuccessIgnoresASuccessAndStillDeliversAnError) {
    SDK::Init(nullptr);
    SDK::SetLoginCallback(Recorder(false, true));
    RunFrames(1);
    ASSERT_EQ(bridge->Proxies().size(), 1u);
    JavaRef proxy = bridge->Proxies()[0];
    bridge->Answer(proxy, "onSuccess", 0, R"({"uid":"1"})");
    bridge->Answer(proxy, "onError", 7, R"({"msg":"x"})");
    java.WaitJavaIdle();
    EXPECT_TRUE(seen.empty());  // nothing runs on the Java thread
    RunFrames(1);
    EXPECT_EQ(seen, std::vector<std::string>{R"(error:7:{"msg":"x"})"});
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_EQ(threads[0], std::this_thread::get_id());
    EXPECT_TRUE(java.JavaThreadErrors().empty());
    EXPECT_EQ(java.LiveLocalHandles(), 0u);  // both payloads released, the ignored one too
}

TEST_F(SecondBridge, ABurstOfCallbacksFromTheJavaThreadArrivesCompleteAndInOrder) {
    SDK::Init(nullptr);
    SDK::SetPayCallback(Recorder());
    RunFrames(1);
    JavaRef proxy = bridge->Proxies().at(0);
    for (int i = 0; i < 1000; ++i) {
        bridge->Answer(proxy, "onSuccess", i, "{}");
    }
    java.WaitJavaIdle();
    RunFrames(1);
    ASSERT_EQ(seen.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(seen[static_cast<size_t>(i)], "success:" + std::to_string(i) + ":{}");
        ASSERT_EQ(threads[static_cast<size_t>(i)], std::this_thread::get_id());
    }
}

TEST_F(SecondBridge, AnOrderAndARoleCrossFieldByFieldInOrder) {
    SDK::Init(nullptr);
    auto order = std::make_shared<TVOrder>(TVOrder::Builder().SetAmount("6.00").Build());
    auto role = std::make_shared<UserInfo>(UserInfo::Builder()
                                               .SetRoleId("r1")
                                               .SetRoleName("名")
                                               .SetRoleLevel("12")
                                               .SetVipLevel("3")
                                               .SetServerId("s9")
                                               .SetServerName("九服")
                                               .SetExtraExt("e")
                                               .Build());
    SDK::PayOrder(order);
    SDK::UpdateRoleData("http://u", role, Recorder());
    java.ClearCalls();
    RunFrames(1);
    auto calls = bridge->Calls();
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_EQ(calls[0].objects.size(), 1u);
    EXPECT_EQ(java.ClassOf(calls[0].objects[0]), "com.tarvo.game.tvsdk.model.TVOrder");
    std::vector<std::string> fieldOrder;
    for (const JavaCall& c : java.Calls()) {
        if (c.kind == JavaCall::Kind::FieldSet) {
            fieldOrder.push_back(c.method + "=" + c.argTexts.at(0).value_or("null"));
        }
    }
    EXPECT_EQ(fieldOrder, (std::vector<std::string>{"amount=6.00", "orderid=", "ordername=", "serverid=",
                                                    "servername=", "productid=", "productname=", "roleid=",
                                                    "rolename=", "notifyurl=", "orderext="}));

    EXPECT_EQ(calls[1].method, "updateRoleData");
    EXPECT_EQ(calls[1].texts, std::vector<JText>{"http://u"});
    ASSERT_EQ(calls[1].objects.size(), 2u);
    EXPECT_EQ(java.ClassOf(calls[1].objects[0]), "com.tarvo.game.tvsdk.model.TVRoleData");
    EXPECT_EQ(java.ClassOf(calls[1].objects[1]), "com.kv.Tide.Tarvo.Interface.ICallback");
    using Call = std::pair<std::string, std::vector<JText>>;
    EXPECT_EQ(java.ReceivedCalls(calls[1].objects[0]), (std::vector<Call>{{"setRoleId", {"r1"}},
                                                                          {"setRoleName", {"名"}},
                                                                          {"setRoleLevel", {"12"}},
                                                                          {"setVipLevel", {"3"}},
                                                                          {"setServerid", {"s9"}},
                                                                          {"setServerName", {"九服"}},
                                                                          {"setExtraInfo", {"e"}}}));
    EXPECT_EQ(java.LiveLocalHandles(), 0u);
}

TEST_F(SecondBridge, InitMakesOneHostKeptAcrossLoads) {
    SDK::Init(nullptr);
    SDK::Init(nullptr);
    Handler::Init();
    EXPECT_EQ(HostCount(), 1u);
    auto* host = engine.FindActive("SDKComponent");
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->KeptAcrossLoads());
}

TEST_F(SecondBridge, AnActionEnqueuedDuringTheDrainRunsNextFrame) {
    Handler::Init();
    std::vector<std::string> ran;
    Handler::RunOnUiThread([&] {
        ran.push_back("first");
        Handler::RunOnUiThread([&] { ran.push_back("second"); });
    });
    Handler::RunOnUiThread([&] { throw std::runtime_error("action broke"); });
    Handler::RunOnUiThread([&] { ran.push_back("after the failure"); });
    RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "after the failure"}));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "action broke"));
    RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "after the failure", "second"}));
}

TEST_F(SecondBridge, BeforeInitACallbackIsLoggedAndDroppedAndAQueuedCallRaises) {
    EXPECT_THROW(SDK::Login(), Tarvo::Utils::NoUiThreadError);
    auto handle = Tarvo::Android::AndroidUtils::GetCallbackJavaProxy(Recorder());
    JavaRef proxy = java.Resolve(handle);
    java.ReleaseLocal(handle);
    bridge->Answer(proxy, "onSuccess", 1, R"({"a":1})");
    java.WaitJavaIdle();
    EXPECT_TRUE(java.JavaThreadErrors().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "UI thread does not exist, please call Init first!"));
    Handler::Init();
    RunFrames(1);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(java.LiveLocalHandles(), 0u);
}

TEST_F(SecondBridge, AJavaFailureAtTheDrainIsLoggedAndLeavesNoHandles) {
    SDK::Init(nullptr);
    auto order = std::make_shared<TVOrder>(TVOrder::Builder().Build());
    Tarvo::Android::AndroidBridge::Instance().CallStatic("noSuchMethod", {std::string("t"), Recorder()});
    Tarvo::Android::AndroidClassName::OrderInfoClassName = "com.missing.Order";
    SDK::PayOrder(order);  // the conversion fails
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "java.lang.NoSuchMethodError"));
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "java.lang.ClassNotFoundException"));
    EXPECT_TRUE(bridge->Calls().empty());
    EXPECT_EQ(java.LiveLocalHandles(), 0u);
}

TEST_F(SecondBridge, DirectCallsUseTheCurrentNameAndRaiseWhenTheClassIsMissing) {
    bridge->SetChannelId("c42");
    bridge->SetMetaDataStr("k", "v");
    EXPECT_EQ(SDK::GetChannelId(), JText("c42"));
    EXPECT_EQ(SDK::GetMetaDataStr("k", "d"), JText("v"));
    EXPECT_EQ(SDK::GetMetaDataStr("other", "d"), JText("d"));
    EXPECT_EQ(SDK::getMetaDataInt("kv_channel_id", 0), 0);
    bridge->SetMetaDataInt("kv_channel_id", 15);
    EXPECT_EQ(SDK::getMetaDataInt("kv_channel_id", 0), 15);
    Tarvo::Android::AndroidClassName::CrosserClassName = "com.kv.Tide.gone.Bridge.Bridge";
    EXPECT_THROW(SDK::GetChannelId(), farsail::android::JavaException);
    size_t lookups = 0;
    for (const JavaCall& c : java.Calls()) {
        lookups += c.kind == JavaCall::Kind::ClassLookup ? 1 : 0;
    }
    EXPECT_EQ(lookups, 6u);  // a fresh class handle for every direct call
}

TEST_F(SecondBridge, TheRewrittenNamesOfStartUpAreTheOnesUsed) {
    struct Row {
        std::string path;
        std::string bridgeClass, callbackClass, orderClass, roleClass;
    };
    const std::vector<Row> rows = {
        {"", "com.kv.Tide.Tarvo.Bridge.Bridge", "com.kv.Tide.Tarvo.Interface.ICallback",
         "com.tarvo.game.tvsdk.model.TVOrder", "com.tarvo.game.tvsdk.model.TVRoleData"},
        {"porvane", "com.kv.Tide.porvane.Bridge.Bridge", "com.kv.Tide.porvane.Interface.ICallback",
         "com.tarvo.game.qx_sdk.model.TVOrder", "com.tarvo.game.qx_sdk.model.TVRoleData"},
        {"teslin", "com.kv.Tide.teslin.Bridge.Bridge", "com.kv.Tide.teslin.Interface.ICallback",
         "com.tarvo.game.tvsdk.model.TVOrder", "com.tarvo.game.tvsdk.model.TVRoleData"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        farsail::testing::ConfigScope scope;  // its own Java side, so the bridge class is made afresh
        FakeSecondBridge named(*scope.java,
                               {row.bridgeClass, row.callbackClass, row.orderClass, row.roleClass});
        std::ofstream(Config::ConfigJsonPath(), std::ios::binary)
            << R"({"ChannelId":3,"Path":")" + row.path + "\"}";
        farsail::boot::ReadChannelConfig(farsail::boot::ChannelRead::Full);
        Handler::Init();
        SDK::PayOrder(std::make_shared<TVOrder>(TVOrder::Builder().Build()));
        SDK::UpdateRoleDataENTER(std::make_shared<UserInfo>(UserInfo::Builder().Build()), Recorder());
        RunFrames(1);
        auto calls = named.Calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(scope.java->ClassOf(calls[0].objects.at(0)), row.orderClass);
        EXPECT_EQ(scope.java->ClassOf(calls[1].objects.at(0)), row.roleClass);
        EXPECT_EQ(scope.java->ClassOf(calls[1].objects.at(1)), row.callbackClass);
    }
}

TEST(SecondBridgeJson, ReadsOfEveryKindAndTheJavaErrors) {
    auto java = std::make_shared<FakeJava>();
    const std::string text =
        R"({"i":5,"s":"t","num":"12","l":8589934592,"d":1.5,"b":true,"n":null,"o":{"x":1},"a":[1,2]})";
    struct Row {
        std::string read;
        std::string key;
        std::string expected;  // or "JSONException"
    };
    const std::vector<Row> rows = {
        {"int", "i", "5"},
        {"int", "num", "12"},
        {"int", "s", "JSONException"},
        {"int", "zz", "JSONException"},
        {"string", "s", "t"},
        {"string", "i", "5"},
        {"string", "n", "JSONException"},
        {"long", "l", "8589934592"},
        {"double", "d", "1.500000"},
        {"bool", "b", "true"},
        {"bool", "i", "JSONException"},
        {"isNull", "n", "true"},
        {"isNull", "zz", "true"},
        {"isNull", "i", "false"},
        {"has", "n", "true"},
        {"has", "zz", "false"},
        {"object", "o", R"({"x":1})"},
        {"object", "a", "JSONException"},
        {"array", "a", "2"},
        {"array", "o", "JSONException"},
    };
    for (const Row& row : rows) {
        auto json = std::make_shared<JsonObject>(java, java->NewJson(text));
        std::string got;
        try {
            if (row.read == "int")
                got = std::to_string(json->GetInt(row.key));
            if (row.read == "string")
                got = json->GetString(row.key);
            if (row.read == "long")
                got = std::to_string(json->GetLong(row.key));
            if (row.read == "double")
                got = std::to_string(json->GetDouble(row.key));
            if (row.read == "bool")
                got = json->GetBoolean(row.key) ? "true" : "false";
            if (row.read == "isNull")
                got = json->IsNull(row.key) ? "true" : "false";
            if (row.read == "has")
                got = json->Has(row.key) ? "true" : "false";
            if (row.read == "object")
                got = json->GetJsonObject(row.key)->ToJsonString();
            if (row.read == "array")
                got = std::to_string(json->GetJsonArray(row.key)->Length());
        } catch (const farsail::android::JavaException& e) {
            got = e.JavaClass() == "org.json.JSONException" ? "JSONException" : e.JavaClass();
        }
        EXPECT_EQ(got, row.expected) << row.read << " " << row.key;
    }
    auto json = std::make_shared<JsonObject>(java, java->NewJson(R"({"k":[1]})"));
    EXPECT_EQ(json->ToJsonString(), R"({"k":[1]})");
    EXPECT_EQ(json->ToJsonString(2), "{\n  \"k\": [\n    1\n  ]\n}");
    EXPECT_EQ(json->GetJsonArray("k")->ToJsonString(), "[1]");
    json.reset();
    EXPECT_EQ(java->LiveLocalHandles(), 0u);
}

TEST(SecondBridgeUserData, DefaultsAndTheTokenKeptOutOfLogs) {
    TarvoUserData::Instance().clear();
    TarvoUserData& data = TarvoUserData::Instance();
    EXPECT_EQ(data.gameid, 1231);
    EXPECT_EQ(data.dataType, 0);
    EXPECT_EQ(data.TarvoSDKjc, 0u);
    EXPECT_TRUE(farsail::IsSensitiveName("Tarvo_access_token"));
    EXPECT_TRUE(farsail::IsSensitiveName("access_token"));
    EXPECT_EQ(farsail::Redact(R"({"Tarvo_access_token":"s3cr3t"})").find("s3cr3t"), std::string::npos);
}

}  // namespace

namespace {

TEST(SecondBridgeJson, NumbersPastTheRangeNarrowAsJavaDoes) {
    auto java = std::make_shared<farsail::android::FakeJava>();
    const std::string text =
        R"({"big":1e308,"small":-1e308,"wide":8589934593,"neg":-2147483649,"frac":-2.75,"huge":18446744073709551615})";
    // A number past the range of a double is refused as org.json refuses an infinity.
    for (const char* infinite : {R"({"big":2e308})", R"({"a":[1,{"b":-1e400}]})"}) {
        try {
            java->NewJson(infinite);
            ADD_FAILURE() << infinite << " was read";
        } catch (const farsail::android::JavaException& e) {
            EXPECT_EQ(e.JavaClass(), "org.json.JSONException") << infinite;
        }
    }
    auto json = std::make_shared<Tarvo::Api::JsonObject>(java, java->NewJson(text));
    struct Row {
        const char* key;
        int32_t asInt;
        int64_t asLong;
    };
    const Row rows[] = {
        {"big", 2147483647, INT64_MAX},
        {"small", -2147483647 - 1, INT64_MIN},
        {"wide", 1, 8589934593},  // the low 32 bits of the whole number
        {"neg", 2147483647, -2147483649},
        {"frac", -2, -2},  // toward zero
        {"huge", -1, -1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(json->GetInt(row.key), row.asInt) << row.key;
        EXPECT_EQ(json->GetLong(row.key), row.asLong) << row.key;
    }
}

}  // namespace
