// The generated service proxies over the in-memory Java side: the Java names and
// argument texts they send, and every result kind converted back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/SdkFixture.h"
#include "sdk/Proxies.gen.h"
#include "sdk/adapter/SDK.h"

namespace {

namespace S = OmTechnology::TempraSDK::Services;
namespace A = Tempra::Base::Api;
using farsail::android::FakeCrossAdapter;
using farsail::android::JText;
using Tempra::Adapter::SDK;

class Proxies : public farsail::testing::SdkFixture {};

// Checks the alias, method name and argument texts of each call as Java receives them; the replies
// are not looked at here.
TEST_F(Proxies, MethodsGoOutUnderTheirJavaNamesWithTheirArgumentTexts) {
    struct Case {
        const char* alias;
        // The exact name on the Java side. It cannot be derived from the C++ name by one rule:
        // CheckIOSPermissionGranted becomes checkiOSPermissionGranted, while SendMessage keeps its
        // capital.
        const char* java;
        std::function<void()> call;
        // One JSON text for each argument: strings carry their quotes, numbers do not, and a
        // method without arguments sends an empty list.
        std::vector<JText> args;
    };
    const Case cases[] = {
        {"DeviceService",
         "checkiOSPermissionGranted",
         [] { SDK::GetService<S::IDeviceService>()->CheckIOSPermissionGranted("camera"); },
         {std::string("\"camera\"")}},
        {"DeviceService", "getOmDeviceId", [] { SDK::GetService<S::IDeviceService>()->GetOmDeviceId(); }, {}},
        {"UDPService",
         "SendMessage",
         [] { SDK::GetService<S::IUDPService>()->SendMessage("c1", "hi"); },
         {std::string("\"c1\""), std::string("\"hi\"")}},
        {"UDPService",
         "CreateUDPClient",
         [] { SDK::GetService<S::IUDPService>()->CreateUDPClient(5000); },
         {std::string("5000")}},
        {"NetService",
         "cdnDownload",
         [] {
             // Only the file name is set, so the two remaining texts of the record must go out as
             // null rather than be left out.
             auto info = std::make_shared<S::DownloadInfo>();
             info->FileName = "a.zip";
             SDK::GetService<S::INetService>()->cdnDownload(
                 info, [](std::function<std::shared_ptr<S::DownloadProgress>()>) {});
         },
         // The progress action: the first local object this context hands over.
         {std::string(R"({"downloadPath":null,"fileName":"a.zip","savePath":null})"),
          std::string(R"({"__ref":0,"__type":"engine"})")}},
        {"CrashService",
         "setCustomKey",
         [] { SDK::GetService<S::ICrashService>()->SetCustomKey("k", "v"); },
         {std::string("\"k\""), std::string("\"v\"")}},
        {"CrashService",
         "sendSystemSignal",
         [] { SDK::GetService<S::ICrashService>()->SendSystemSignal(-3); },
         {std::string("-3")}},
        {"PackageService",
         "setEngineLanguage",
         [] { SDK::GetService<S::IPackageService>()->SetEngineLanguage("en"); },
         {std::string("\"en\"")}},
        {"AccountService",
         "getBindingList",
         [] { SDK::GetService<S::IAccountService>()->GetBindingList(); },
         {}},
        {"UpdateServcie",
         "jumpToUpdateGame",
         [] { SDK::GetService<S::IUpdateServcie>()->JumpToUpdateGame(); },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.java);
        c.call();
        // Looked up by the Java name, so a proxy that sends another name leaves nothing here that
        // matches the row.
        auto call = LastCall(c.java);
        EXPECT_EQ(call.alias, c.alias);
        EXPECT_EQ(call.args, c.args);
    }
}

// Log returns nothing, yet an error reply surfaces as an exception from the call itself. The proxy
// therefore has to read the reply even when there is no value to convert.
TEST_F(Proxies, AMethodWithoutResultWaitsForItsReply) {
    cross().Respond("CrashService", "log",
                    FakeCrossAdapter::Responder::Error(FakeCrossAdapter::ErrorText(7, "full")));
    auto crash = SDK::GetService<S::ICrashService>();
    try {
        crash->Log("line");
        // Reached only if the call returned normally, that is, if the error reply was dropped.
        FAIL() << "the error reply was not read";
    } catch (const Tempra::Base::NativeEx& e) {
        EXPECT_EQ(e.Code, 7);
        EXPECT_EQ(e.Message, "full");
    }
    // The line was sent before the error came back, so the call is recorded in spite of the
    // exception.
    EXPECT_EQ(LastCall("log").args, std::vector<JText>{std::string("\"line\"")});
}

// A callback crosses to Java as a reference to an engine-side object. The test takes the number
// out of the argument and calls the object through it, as Java would do later.
TEST_F(Proxies, ARegisteredCrashEventRunsWhenJavaCallsIt) {
    int ran = 0;
    SDK::GetService<S::ICrashService>()->RegisterCrashEvent([&] { ++ran; });
    auto call = LastCall("registerCrashEvent");
    ASSERT_EQ(call.args.size(), 1u);
    const int64_t ref = RefOf(call.args[0]);
    // Stops the test when the argument holds no usable reference, before the number is used for a
    // call.
    ASSERT_GE(ref, 0) << call.args[0].value_or("null");
    EXPECT_NE(call.args[0]->find("engine"), std::string::npos) << "a reference to a local object";
    // Registering alone must not run the callback.
    EXPECT_EQ(ran, 0);
    cross().CallEngine(ref, "call", {});
    RunFrames(2);
    EXPECT_EQ(ran, 1);
}

// One result of each kind: bool, number, record, list of records, map of records, action and
// promise. The replies are set up first, since a proxy reads its reply during the call.
TEST_F(Proxies, ResultKindsComeBackConverted) {
    cross().Respond("DeviceService", "isSupportGoogleServices", FakeCrossAdapter::Responder::Result("true"));
    cross().Respond("DeviceService", "getTrackingAuthorizationStatus",
                    FakeCrossAdapter::Responder::Result("2"));
    // The four fields have different values, so mixed-up ones can be told apart; "x" is not a
    // field of the record and must be ignored.
    cross().Respond("DeviceService", "getSafeRectArea",
                    FakeCrossAdapter::Responder::Result(R"({"bottom":1,"left":2,"right":3,"top":4,"x":9})"));
    cross().Respond(
        "PayService", "getProductLocalizePrice",
        FakeCrossAdapter::Responder::Result(R"([{"productId":"a","price":"6"},{"productId":"b"}])"));
    cross().Respond("AssetPackService", "getPackLocations",
                    FakeCrossAdapter::Responder::Result(R"({"base":{"path":"/p","packStorageMethod":1}})"));
    cross().Respond("AdService", "registerStatusListener",
                    FakeCrossAdapter::Responder::Result(FakeCrossAdapter::RefText(4242)));
    cross().Respond("AccountService", "getBindingList", FakeCrossAdapter::Responder::Promise());

    auto device = SDK::GetService<S::IDeviceService>();
    EXPECT_TRUE(device->IsSupportGoogleServices());
    EXPECT_EQ(device->GetTrackingAuthorizationStatus(), 2);
    auto area = device->GetSafeRectArea();
    ASSERT_NE(area, nullptr);
    // Folds the four fields into one number with a digit for each: 1 + 2*10 + 3*100 + 4*1000 =
    // 4321. Swapping two of them changes the result.
    EXPECT_EQ(area->Bottom + area->Left * 10 + area->Right * 100 + area->Top * 1000, 4321);

    auto prices = SDK::GetService<S::IPayService>()->GetProductLocalizePrice({"a", "b"});
    ASSERT_EQ(prices.size(), 2u);
    EXPECT_EQ(prices[0]->Price, "6");
    // The second record came without a price, which must not keep the rest of it from being read.
    EXPECT_EQ(prices[1]->ProductId, "b");
    EXPECT_EQ(LastCall("getProductLocalizePrice").args, std::vector<JText>{std::string(R"(["a","b"])")});

    auto packs = SDK::GetService<S::IAssetPackService>()->GetPackLocations();
    // Checked before the lookup below, because operator[] on a map would add a null entry for a
    // missing key.
    ASSERT_EQ(packs.count("base"), 1u);
    EXPECT_EQ(packs["base"]->Path, "/p");
    EXPECT_EQ(packs["base"]->PackStorageMethod, 1);

    // An action the Java side gives back calls its Java-side object.
    auto unregister =
        SDK::GetService<S::IAdService>()->RegisterStatusListener([](std::map<std::string, int32_t>) {});
    ASSERT_TRUE(unregister);
    // The returned function is a call to Java object 4242. That the call fails is expected; what
    // counts is that it went to this id, which the next check reads from the recorded calls.
    EXPECT_ANY_THROW(unregister()) << "the fake holds no object 4242";
    EXPECT_EQ(LastCall("call").id, 4242);

    // The proxy returns while the Java promise is still open; the list comes only through the
    // awaiter, once ResolveLast settles it.
    auto bindings = SDK::GetService<S::IAccountService>()->GetBindingList();
    ASSERT_NE(bindings, nullptr);
    std::vector<std::string> got;
    bindings->Await(A::Awaiter::Create<std::vector<std::string>>([&](std::vector<std::string> v) { got = v; },
                                                                 [](std::exception_ptr) {}));
    ResolveLast(true, std::string(R"(["google","apple"])"));
    EXPECT_EQ(got, (std::vector<std::string>{"google", "apple"}));
}

// The reply is a JSON text where the record needs an object. The conversion must throw, not hand
// back a null or an area full of defaults.
TEST_F(Proxies, AReferenceWhereARecordIsExpectedRaisesTheMappersError) {
    cross().Respond("DeviceService", "getSafeRectArea", FakeCrossAdapter::Responder::Result("\"text\""));
    EXPECT_ANY_THROW(SDK::GetService<S::IDeviceService>()->GetSafeRectArea());
}

}  // namespace
