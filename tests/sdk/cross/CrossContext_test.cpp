// The call context, the facade, the proxy registry and the shared helpers.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "common/SdkTestTypes.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "sdk/OmSdk.h"
#include "sdk/cross/Helpers.h"

namespace {

using namespace farsail::testing::sdk;
using KC::Api::IAttachCrossContext;
using KC::Api::ICrossContext;

class RecordingPart : public IAttachCrossContext {
public:
    RecordingPart(std::string name, std::vector<std::string>& log, bool fails = false)
        : m_name(std::move(name)), m_log(log), m_fails(fails) {}
    std::function<void()> OnProvide(ICrossContext&) override {
        if (m_fails)
            throw std::runtime_error("attach failed: " + m_name);
        m_log.push_back("provide:" + m_name);
        return [this] { m_log.push_back("step:" + m_name); };
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    bool m_fails;
};

TEST(CrossContext, AttachesEveryPartBeforeAnyDeferredStep) {
    std::vector<std::string> log;
    auto remote = std::make_shared<farsail::testing::RemotePlatformDouble>();
    std::vector<std::shared_ptr<IAttachCrossContext>> parts = {std::make_shared<RecordingPart>("a", log),
                                                               std::make_shared<RecordingPart>("b", log),
                                                               std::make_shared<RecordingPart>("c", log)};
    auto context = std::make_shared<KC::Impl::CrossContext>(remote, parts);
    EXPECT_EQ(
        log, (std::vector<std::string>{"provide:a", "provide:b", "provide:c", "step:a", "step:b", "step:c"}));
    EXPECT_EQ(context->RemotePlatform(), remote);
}

TEST(CrossContext, APartThatFailsToAttachRaisesAndNoDeferredStepRuns) {
    std::vector<std::string> log;
    std::vector<std::shared_ptr<IAttachCrossContext>> parts = {
        std::make_shared<RecordingPart>("a", log), std::make_shared<RecordingPart>("b", log, true),
        std::make_shared<RecordingPart>("c", log)};
    EXPECT_THROW(KC::Impl::CrossContext(std::make_shared<farsail::testing::RemotePlatformDouble>(), parts),
                 std::runtime_error);
    EXPECT_EQ(log, std::vector<std::string>{"provide:a"});
}

TEST(CrossContext, TheFourPartsAreWiredToEachOther) {
    Bridge bridge(false);
    auto& ctx = *bridge.context;
    ASSERT_NE(ctx.Converter(), nullptr);
    ASSERT_NE(ctx.LocalPlatform(), nullptr);
    ASSERT_NE(ctx.ReferenceManager(), nullptr);
    ASSERT_NE(ctx.Storage(), nullptr);
    EXPECT_NE(dynamic_cast<KC::Impl::DefaultConverter*>(ctx.Converter().get()), nullptr);
    EXPECT_NE(dynamic_cast<KC::Export::ProxyTypeStorage*>(ctx.Storage().get()), nullptr);
    // The converter reaches the reference table, the local platform the converter and the table.
    auto echo = std::make_shared<LocalEcho>();
    std::string text = bridge.Send<std::shared_ptr<IEcho>>(echo);
    EXPECT_EQ(text, R"({"__ref":0,"__type":"engine"})");
    auto reply = bridge.Local().Invoke(0, "add", {"2", "3"});
    EXPECT_EQ(reply.result, "5");
}

TEST(ProxyRegistry, ALaterMapForTheSameInterfaceReplacesTheEarlier) {
    KC::Export::ProxyTypeStorage storage;
    storage.Put(KC::TypeOf<IEcho>(), KC::TypeOf<EchoProxy>(), {{"add", "Add"}});
    storage.Put(KC::TypeOf<IEcho>(), KC::TypeOf<LocalEcho>(), {{"sum", "Add"}});
    auto data = storage.GetProxyTypeData(KC::TypeOf<IEcho>());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(&data->ClassType(), &KC::TypeOf<LocalEcho>());
    EXPECT_EQ(data->MethodAliasDict(), (KC::Api::MethodAliasMap{{"sum", "Add"}}));
    EXPECT_EQ(storage.Count(), 1u);
}

TEST(ProxyRegistry, GetTypeClosesAGenericDefinitionOverTheTypeArguments) {
    Bridge bridge(false);
    auto* storage = bridge.context->Storage().get();
    struct Case {
        const KC::TypeDesc* type;
        const KC::TypeDesc* expected;
    };
    const std::vector<Case> cases = {
        {&KC::TypeOf<IProbe<std::shared_ptr<Rec>>>(), &KC::TypeOf<ProbeProxy<std::shared_ptr<Rec>>>()},
        {&KC::TypeOf<IProbe<int32_t>>(), &KC::TypeOf<ProbeProxy<int32_t>>()},
        {&KC::TypeOf<IEcho>(), &KC::TypeOf<EchoProxy>()},
        {&KC::TypeOf<IDup>(), nullptr},
        {&KC::TypeOf<IBare<int32_t>>(), nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KC::Export::ProxyTypeStorageExtension::GetType(storage, *c.type), c.expected)
            << c.type->name;
    }
    EXPECT_EQ(KC::TypeOf<IProbe<int32_t>>().definition, &KC::DefinitionOf<IProbe>());
    EXPECT_EQ(KC::TypeOf<ProbeProxy<int32_t>>().name, "Tests.ProbeProxy`1[System.Int32]");
    try {
        KC::Export::ProxyTypeStorageExtension::GetType(nullptr, KC::TypeOf<IEcho>());
        ADD_FAILURE() << "a missing registry must fail";
    } catch (const KC::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "proxyTypeStorage != null");
    }
}

TEST(ProxyRegistry, GetMakesANewProxyAndFailsForAnUnregisteredType) {
    Bridge bridge(false);
    auto& storage = dynamic_cast<KC::Export::ProxyTypeStorage&>(*bridge.context->Storage());
    auto first = storage.Get<IEcho>();
    auto second = storage.Get<IEcho>();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(std::dynamic_pointer_cast<EchoProxy>(first), nullptr);
    EXPECT_EQ(storage.GetProxyTypeData(KC::TypeOf<IDup>()), nullptr);
    EXPECT_THROW(storage.Get(KC::TypeOf<IDup>()), KC::KeyNotFoundException);
}

TEST(CrossFacade, WithoutAPresetTheEngineSideMinusOneStaysEmpty) {
    auto remote = std::make_shared<farsail::testing::RemotePlatformDouble>();
    auto facade = KC::Export::CrossFacadeFactory::Create(remote);
    auto& context = *dynamic_cast<KC::Export::DelegateCrossFacade&>(*facade).Context();
    EXPECT_EQ(remote->LocalPlatform(), context.LocalPlatform());
    try {
        context.ReferenceManager()->Get(KC::Api::GlobalDefine::REF_PRESET);
        ADD_FAILURE() << "the preset id must be empty";
    } catch (const KC::CrossException& e) {
        EXPECT_STREQ(e.what(), "objRef: -1 not found!");
    }
}

TEST(CrossFacade, APresetObjectBecomesMinusOneAndTheRemotePresetIsAProxy) {
    auto remote = std::make_shared<farsail::testing::RemotePlatformDouble>();
    auto echo = std::make_shared<LocalEcho>();
    auto facade = KC::Export::CrossFacadeFactory::Create(
        remote, {&KC::TypeOf<IEcho>(), KC::Box::Of<std::shared_ptr<IEcho>>(echo)});
    facade->BaseSettings({{KC::TypeOf<IEcho>(), KC::TypeOf<EchoProxy>(), {{"add", "Add"}}}},
                         &Tempra::Adapter::AheadSetting::FromRemote,
                         &Tempra::Adapter::AheadSetting::ToRemote);
    auto& context = *dynamic_cast<KC::Export::DelegateCrossFacade&>(*facade).Context();
    auto preset = context.ReferenceManager()->Get(KC::Api::GlobalDefine::REF_PRESET);
    EXPECT_EQ(preset.value.Get<std::shared_ptr<IEcho>>(), echo);

    remote->Answer("add", "9");
    auto proxy = facade->GetRemotePresetObject<IEcho>();
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->Add(4, 5), 9);
    ASSERT_EQ(remote->Calls().size(), 1u);
    EXPECT_EQ(remote->Calls()[0].id, KC::Api::GlobalDefine::REF_PRESET);
    EXPECT_THROW(facade->GetRemotePresetObject<IDup>(), KC::InvalidOperationException);
}

TEST(ObjectExtension, CastIsNotNullAndAlso) {
    using KC::Impl::ObjectExtension;
    EXPECT_EQ(ObjectExtension::Cast<std::shared_ptr<IEcho>>(KC::Box()), nullptr);
    auto echo = std::make_shared<LocalEcho>();
    EXPECT_EQ(ObjectExtension::Cast<std::shared_ptr<IEcho>>(KC::Box::Of<std::shared_ptr<LocalEcho>>(echo)),
              echo);
    EXPECT_THROW(ObjectExtension::Cast<std::shared_ptr<IEcho>>(KC::Box::Of(std::make_shared<Rec>())),
                 KC::InvalidCastException);
    EXPECT_THROW(ObjectExtension::Cast<int32_t>(KC::Box::Of<std::string>("7")), KC::InvalidCastException);
    std::shared_ptr<Rec> none;
    EXPECT_EQ((ObjectExtension::Cast<std::shared_ptr<IEcho>, Rec>(none)), nullptr);
    EXPECT_THROW((ObjectExtension::Cast<std::shared_ptr<IEcho>, Rec>(std::make_shared<Rec>())),
                 KC::InvalidCastException);

    int made = 0;
    try {
        ObjectExtension::IsNotNull(none, std::function<std::string()>([&] {
                                       ++made;
                                       return std::string("rec missing");
                                   }));
        ADD_FAILURE();
    } catch (const KC::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "rec missing");
    }
    auto rec = std::make_shared<Rec>();
    EXPECT_EQ(ObjectExtension::IsNotNull(rec, std::function<std::string()>([&] {
                                             ++made;
                                             return std::string("unused");
                                         })),
              rec);
    EXPECT_EQ(made, 1);
    EXPECT_THROW(ObjectExtension::IsNotNull(none, "plain"), KC::InvalidOperationException);
    EXPECT_EQ(ObjectExtension::Also(rec, [](const std::shared_ptr<Rec>& r) { r->Id = 3; })->Id, 3);
}

class TempraLoggerTest : public farsail::testing::EngineFixture {};

TEST_F(TempraLoggerTest, WritesOnlyInDevelopmentBuildsAndRedacts) {
    using KC::Impl::TempraLogger;
    engine.App().isDevelopmentBuild = false;
    TempraLogger::Log("quiet line");
    TempraLogger::LogError("quiet error");
    TempraLogger::LogException(std::make_exception_ptr(std::runtime_error("quiet exception")));
    EXPECT_FALSE(log.Contains("quiet"));

    engine.App().isDevelopmentBuild = true;
    TempraLogger::Log(R"(login {"token":"s3cret"})");
    TempraLogger::LogWarning("loud warning");
    TempraLogger::LogException(std::make_exception_ptr(std::runtime_error("loud exception")));
    TempraLogger::LogAssertion("assertion line");
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Info, "login"));
    EXPECT_FALSE(log.Contains("s3cret"));
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Warning, "loud warning"));
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Exception, "loud exception"));
    EXPECT_FALSE(log.Contains("assertion line"));
}

TEST_F(TempraLoggerTest, FreeTextFromTheJavaSideShowsNoCurrentSecret) {
    using KC::Impl::TempraLogger;
    engine.App().isDevelopmentBuild = true;
    AllValueData& values = AllValueData::Instance();
    values.rootData = std::make_shared<TreeData::Root>();
    values.rootData->Our()->Account()->Token("sess-tok-41");
    values.rootData->Our()->Account()->Password("pw-sec-77");
    values.rootData->All()->SDK()->Token("sdk-tok-93");
    OmSdk::userToken = "login-tok-15";
    TempraLogger::Log(
        R"(fromRemoteConvertDic s = {"code":7,"message":"bad token sdk-tok-93 / login-tok-15"})");
    TempraLogger::LogError("java: session sess-tok-41 password pw-sec-77");
    OmSdk::userToken.reset();
    values.clear();
    EXPECT_TRUE(log.Contains("fromRemoteConvertDic s = "));
    EXPECT_TRUE(log.Contains("bad token"));
    for (const char* secret : {"sess-tok-41", "pw-sec-77", "sdk-tok-93", "login-tok-15"}) {
        EXPECT_FALSE(log.Contains(secret)) << secret;
    }
}

}  // namespace
