// The SDK service access over the in-memory Java side: the manager on -1, the proxy
// registry, service requests on the wire, and the failures that reach the caller.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "common/RemotePlatformDouble.h"
#include "common/SdkFixture.h"
#include "platform/base/PlatformService.h"
#include "sdk/Proxies.gen.h"
#include "sdk/adapter/AheadSetting.h"
#include "sdk/adapter/SDK.h"
#include "sdk/cross/CrossContext.h"
#include "sdk/cross/RunOnMainThread.h"

namespace {

namespace S = OmTechnology::TempraSDK::Services;
namespace KC = Kestrin::Cross;
using Tempra::Adapter::AheadSetting;
using Tempra::Adapter::SDK;
using Tempra::Services::PresetObject::ServiceManagerProxy;

// An interface that crosses but has no service name.
class INamelessService : public virtual KC::Object {
    // This name is what the error text shows when the service name lookup fails.
    KESTRIN_CROSS_INTERFACE(INamelessService, "Tests.Sdk.INamelessService")
};

class ServiceAccess : public farsail::testing::SdkFixture {};

TEST_F(ServiceAccess, TheManagerIsMadeOnceOnMinusOne) {
    // The poll registry is process-wide and may hold entries from earlier, so the test compares
    // the difference and not the total.
    const size_t before = Kestrin::Platform::RunOnMainThread::Instance().Registered();
    auto first = SDK::GetServiceManager();
    auto second = SDK::GetServiceManager();
    ASSERT_NE(first, nullptr);
    // Both requests give the same object. Its id -1 is fixed and known in advance, which is why no
    // remote call is needed to obtain it.
    EXPECT_EQ(first, second);
    auto proxy = std::dynamic_pointer_cast<ServiceManagerProxy>(first);
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->__ref, -1);
    EXPECT_EQ(Kestrin::Platform::RunOnMainThread::Instance().Registered() - before, 1u)
        << "one platform, one poll";
    EXPECT_TRUE(cross().Calls().empty()) << "the manager itself costs no remote call";
}

// The full list is the service map followed by the base proxy types: 51 + 3 = 54 entries. The
// three base types are already in the service map, so only 51 different interfaces remain. Adding
// a service changes these counts.
TEST_F(ServiceAccess, RegistryContents) {
    EXPECT_EQ(AheadSetting::ServiceMap().size(), 51u);
    EXPECT_EQ(AheadSetting::BaseProxyTypes().size(), 3u);
    const auto& all = SDK::AllProxyMaps();
    ASSERT_EQ(all.size(), 54u);
    EXPECT_EQ(&all.front().ApiType(), &AheadSetting::ServiceMap().front().ApiType());
    EXPECT_EQ(&all.back().ApiType(), &AheadSetting::BaseProxyTypes().back().ApiType());

    // Descriptors are compared by address, so this relies on there being one descriptor for each
    // type. Null means the interface is not listed, which differs from a listed interface with an
    // empty alias map.
    auto aliases = [&](const KC::TypeDesc& api) -> const KC::Api::MethodAliasMap* {
        for (const auto& m : AheadSetting::ServiceMap())
            if (&m.ApiType() == &api)
                return &m.MethodsDic();
        return nullptr;
    };
    const auto* awaiter = aliases(KC::DefinitionOf<Tempra::Base::Api::IAwaiter>());
    ASSERT_NE(awaiter, nullptr);
    // The keys are the method names as the Java side sends them, and the values are the names on
    // this side.
    EXPECT_EQ(*awaiter,
              (KC::Api::MethodAliasMap{
                  {"onError", "OnError"}, {"onSubscribe", "OnSubscribe"}, {"onSuccess", "OnSuccess"}}));
    const auto* manager = aliases(KC::TypeOf<S::PresetObject::IServiceManager>());
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->empty());
    const auto* udp = aliases(KC::TypeOf<S::IUDPService>());
    ASSERT_NE(udp, nullptr);
    EXPECT_TRUE(udp->empty()) << "the UDP service's methods carry no mark";
    const auto* device = aliases(KC::TypeOf<S::IDeviceService>());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->size(), 48u);
    // Raising just the first letter would give CheckiOSPermissionGranted, so the alias has to be
    // stored and cannot be worked out from the key.
    EXPECT_EQ(device->at("checkiOSPermissionGranted"), "CheckIOSPermissionGranted");

    // The context's registry after start-up holds every interface once.
    SDK::GetServiceManager();
    // A separate context over its own double, so registering the maps again does not touch the one
    // the SDK uses.
    auto ctx =
        std::make_shared<KC::Impl::CrossContext>(std::make_shared<farsail::testing::RemotePlatformDouble>());
    // The list holds three interfaces twice, so registration must accept a repeated interface
    // without failing.
    ctx->BaseSettings(SDK::AllProxyMaps(), nullptr, nullptr);
    std::set<const KC::TypeDesc*> interfaces;
    for (const auto& m : SDK::AllProxyMaps()) {
        EXPECT_NE(ctx->Storage()->GetProxyTypeData(m.ApiType()), nullptr) << m.ApiType().name;
        interfaces.insert(&m.ApiType());
    }
    EXPECT_EQ(interfaces.size(), 51u) << "the promise pairs stand in both lists";
    EXPECT_EQ(ctx->Storage()->GetProxyTypeData(KC::TypeOf<S::ILoginService>())->ClassType().name,
              "OmTechnology.Adapter.Gen.GenClass_ILoginService");
}

// Both requests go to the manager's id -1. The service name is the interface name without its
// namespace and leading I, and arguments are JSON texts, so the quotes are part of the expected
// value.
TEST_F(ServiceAccess, ServiceRequestsOnTheWire) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<S::ILoginService>()> get;
        const char* method;
        std::vector<farsail::android::JText> args;
    };
    // The extra argument selects the remote method: without it findDefaultService gets the name
    // alone, with "cn" findService gets the name and the extra.
    const Case cases[] = {
        {"default service",
         [] { return SDK::GetService<S::ILoginService>(); },
         "findDefaultService",
         {std::string("\"LoginService\"")}},
        {"with an extra",
         [] { return SDK::GetService<S::ILoginService>("cn"); },
         "findService",
         {std::string("\"LoginService\""), std::string("\"cn\"")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto service = c.get();
        ASSERT_NE(service, nullptr);
        auto call = LastCall(c.method);
        EXPECT_EQ(call.id, -1);
        EXPECT_EQ(call.args, c.args);
        auto proxy = std::dynamic_pointer_cast<OmTechnology::Adapter::Gen::GenClass_ILoginService>(service);
        ASSERT_NE(proxy, nullptr);
        // Services carry ids given out by the Java side, which are positive here, unlike the
        // manager's fixed -1.
        EXPECT_GT(proxy->__ref, 0) << "a new Java-side object";
    }
    // Nothing is cached: each request asks again and gets a new proxy.
    EXPECT_NE(SDK::GetService<S::ILoginService>(), SDK::GetService<S::ILoginService>());
}

TEST_F(ServiceAccess, AnInterfaceWithoutAServiceNameFailsWithoutACall) {
    // Fetched outside the try, so that the exception below can come only from the name lookup.
    auto manager = SDK::GetServiceManager();
    try {
        manager->GetService<INamelessService>();
        FAIL() << "no error";
    } catch (const KC::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "type:Tests.Sdk.INamelessService not found!");
    }
    // The lookup fails before anything is sent, so the Java side never sees a request without a
    // name.
    EXPECT_TRUE(cross().Calls().empty());
    // The name is cut from the type name letter for letter, so the spelling of the interface is
    // part of the wire format. Renaming this interface would ask for a different service.
    EXPECT_EQ(ServiceManagerProxy::Type2ApiName(KC::TypeOf<S::IUpdateServcie>()), "UpdateServcie");
    EXPECT_EQ(ServiceManagerProxy::Type2ApiName(KC::TypeOf<S::IOmMonitor>()), "OmMonitor");
    EXPECT_EQ(KC::TypeOf<S::ILoginService>().name, "OmTechnology.TempraSDK.Services.ILoginService");
}

TEST_F(ServiceAccess, AJavaErrorReachesTheCallerAsNativeEx) {
    // Only the declared aliases are found now.
    auto java = std::make_shared<farsail::android::FakeJava>();
    farsail::PlatformService<farsail::android::JavaInterop>::Install(java);
    farsail::android::FakeCrossAdapter only(*java);
    only.DeclareService("PayService");
    // The SDK keeps its manager, so it has to be reset for the next request to be built over the
    // newly installed Java side.
    SDK::Reset();
    EXPECT_NE(SDK::GetService<S::IPayService>(), nullptr);
    try {
        // LoginService was not declared on this adapter, so the lookup is answered with an error.
        // It comes back through the bridge as a NativeEx with code 404 and a message naming the
        // service.
        SDK::GetService<S::ILoginService>();
        FAIL() << "no error";
    } catch (const Tempra::Base::NativeEx& e) {
        EXPECT_EQ(e.Code, 404);
        EXPECT_NE(e.Message.find("LoginService"), std::string::npos);
    }
    // Puts the fixture's own Java side back, after dropping the manager that was built over the
    // local one.
    SDK::Reset();
    farsail::PlatformService<farsail::android::JavaInterop>::Install(config.java);
}

TEST_F(ServiceAccess, OnSuccessFromJavaReachesALocalAwaiterThroughItsAlias) {
    SDK::GetServiceManager();
    // The answer is set up before Review is called, so that the call returns a promise the test
    // can settle later.
    cross().Respond("ReviewService", "review", Responder::Promise());
    auto review = SDK::GetService<S::IReviewService>()->Review();
    std::vector<std::string> seen;
    // Awaiting a remote promise sends the local awaiter across to the Java side, which later calls
    // it under the name onSuccess. Without the alias to OnSuccess that call would find no method.
    review->Await(Tempra::Base::Api::Awaiter::Create<std::shared_ptr<Tempra::Base::Boxed::CrossBool>>(
        [&](std::shared_ptr<Tempra::Base::Boxed::CrossBool> v) {
            seen.push_back(v && v->Value ? "true" : "false");
        },
        [&](std::exception_ptr) { seen.push_back("error"); }));
    // The value arrives as the text "true" and is turned into a CrossBool before the callback
    // runs. A null box would be recorded as "false".
    ResolveLast(true, std::string("true"));
    EXPECT_EQ(seen, std::vector<std::string>{"true"});
}

TEST_F(ServiceAccess, AFailedSetupIsRetriedOverOnePoll) {
    auto bare = std::make_shared<farsail::android::FakeJava>();
    farsail::PlatformService<farsail::android::JavaInterop>::Install(bare);
    SDK::Reset();
    // Counted before the failing attempt, so the check further down covers both attempts together.
    const size_t before = Kestrin::Platform::RunOnMainThread::Instance().Registered();
    EXPECT_ANY_THROW(SDK::GetServiceManager()) << "the adapter class is not there yet";
    // Adds the adapter to the same Java side that just failed. No reset follows, so the next
    // request must itself start the setup again and not return a half-built manager.
    farsail::android::FakeCrossAdapter late(*bare);
    late.UseBuiltInAnswers();
    auto manager = SDK::GetServiceManager();
    ASSERT_NE(manager, nullptr);
    // One registration for two attempts: a second poll would pick up the same messages and could
    // deliver an answer twice.
    EXPECT_EQ(Kestrin::Platform::RunOnMainThread::Instance().Registered() - before, 1u);
    // The one poll answers a promise exactly once.
    late.Respond("ReviewService", "review", Responder::Promise());
    int answers = 0;
    // The Base flag matters here: a one-chance awaiter would drop a second answer and hide the
    // very duplicate this counts. Errors are counted as well, so any extra outcome shows.
    SDK::GetService<S::IReviewService>()->Review()->Await(
        Tempra::Base::Api::Awaiter::Create<std::shared_ptr<Tempra::Base::Boxed::CrossBool>>(
            [&](std::shared_ptr<Tempra::Base::Boxed::CrossBool>) { ++answers; },
            [&](std::exception_ptr) { ++answers; }, [](std::shared_ptr<Tempra::Base::Api::IDisposable>) {},
            Tempra::Base::Api::Awaiter::AwaiterFlags::Base));
    late.Resolve(late.Promises().back(), {true, std::string("true")});
    // The Java side has to finish its work before frames are run, because the answer is delivered
    // to the awaiter by the poll during a frame. Several frames are run so that a repeated
    // delivery would have time to show.
    bare->WaitJavaIdle();
    RunFrames(3);
    EXPECT_EQ(answers, 1);
    // Later tests expect the fixture's Java side, so the manager built over the local one is
    // dropped first.
    SDK::Reset();
    farsail::PlatformService<farsail::android::JavaInterop>::Install(config.java);
}

}  // namespace
