// Cross-binding adaptors over both backends.
#include "boot/InterfaceIUIAdaptor.h"

#include <gtest/gtest.h>

#include "common/ScriptAssemblies.h"
#include "platform/script/NativeRegistry.h"

namespace farsail::testing {
namespace {

using script::Value;
using script::ValueTraits;

// Record of the native test classes. It is shared by all native domains, and Probe.Take joins the
// entries with ";" and empties it.
std::vector<std::string> g_events;

struct NUILogin : script::NativeBound {
    void BaseInit() {
        // Reads param through the bound native object, so the event shows which value the script
        // side sees at the moment of the call.
        g_events.push_back("UILogin.BaseInit:" + ValueTraits<std::string>::From(NativeMember("param")));
    }
    // The count belongs to the object, so two windows of this class both start at 1.
    void Update() { g_events.push_back("UILogin.Update:" + std::to_string(++frames)); }
    void Destory() { g_events.push_back("UILogin.Destory"); }
    int frames = 0;
};
// Has no Update, which makes it the case of a script method that cannot be found.
struct NUIShop : script::NativeBound {
    void BaseInit() { g_events.push_back("UIShop.BaseInit"); }
};
struct NCountdown {
    int left = 2;
};
// Declares nothing, so a call through an adaptor has to fall back to its default.
struct NSilent {};

std::shared_ptr<script::ScriptDomain> NativeDomain() {
    static script::NativeRegistry registry;
    // Registration runs on the first call alone. The registry is static and serves the later
    // domains too, so running it again would enter the same classes a second time.
    static bool once = [] {
        using script::NativeClassBuilder;
        NativeClassBuilder<script::NativeBound>("Probe")
            .Static("Take", 0,
                    [](std::span<const Value>) -> script::Result<Value> {
                        std::string s;
                        // The separator goes before every entry but the first, so a single event
                        // carries no ";".
                        for (size_t i = 0; i < g_events.size(); ++i) s += (i ? ";" : "") + g_events[i];
                        g_events.clear();
                        return Value(s);
                    })
            .Register("T", registry);
        NativeClassBuilder<NUILogin>("UILogin")
            .Base("BaseBehaviour")
            .Method("BaseInit", &NUILogin::BaseInit)
            .Method("Update", &NUILogin::Update)
            .Method("Destory", &NUILogin::Destory)
            .Register("T", registry);
        NativeClassBuilder<NUIShop>("UIShop")
            .Base("BaseBehaviour")
            .Method("BaseInit", &NUIShop::BaseInit)
            .Register("T", registry);
        NativeClassBuilder<NCountdown>("Countdown")
            .Method(
                "get_Current", 0,
                [](NCountdown& c, std::span<const Value>) -> script::Result<Value> { return Value(c.left); })
            .Method("MoveNext", 0,
                    [](NCountdown& c, std::span<const Value>) -> script::Result<Value> {
                        // Counts down first and tests afterwards. From 2 the calls leave 1, 0 and
                        // -1, and the third one returns false.
                        return Value(--c.left >= 0);
                    })
            .Method("Reset", 0,
                    [](NCountdown& c, std::span<const Value>) -> script::Result<Value> {
                        c.left = 2;
                        return Value();
                    })
            .Method("Dispose", 0,
                    [](NCountdown&, std::span<const Value>) -> script::Result<Value> {
                        g_events.push_back("Countdown.Dispose");
                        return Value();
                    })
            .Method("ToString", 0,
                    [](NCountdown& c, std::span<const Value>) -> script::Result<Value> {
                        return Value("countdown " + std::to_string(c.left));
                    })
            .Register("T", registry);
        NativeClassBuilder<NSilent>("Silent").Register("T", registry);
        return true;
    }();
    (void)once;
    // Every call builds a new domain over the shared registry, so adaptors registered in one test
    // do not show up in the next.
    auto domain = std::make_shared<script::NativeScriptDomain>(registry);
    EXPECT_TRUE(domain->LoadLinked("T").ok());
    return domain;
}

// A backend is a name for the test report and a function that makes a loaded domain without any
// adaptor.
struct Backend {
    const char* name;
    std::shared_ptr<script::ScriptDomain> (*make)();
};

class AdaptorTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        g_events.clear();
        domain = GetParam().make();
        ASSERT_TRUE(domain);
        // Has to come before Window is used: without an adaptor for the base class,
        // InstantiateAdapted refuses.
        domain->RegisterCrossBindingAdaptor(std::make_shared<InterfaceIUIAdaptor>());
        // Clearing g_events covers the native side alone. This call empties the record of
        // whichever backend is running.
        Take();
    }
    std::string Take() {
        auto r = domain->InvokeStatic("Probe", "Take", 0, {});
        // A failed call yields a text that no test expects, so it shows up in the comparison
        // instead of passing for an empty record.
        return r ? ValueTraits<std::string>::From(r.value()) : std::string("<no Probe>");
    }
    std::shared_ptr<InterfaceIUIAdaptor::Adaptor> Window(const char* name) {
        auto made = domain->InstantiateAdapted(name, "BaseBehaviour");
        EXPECT_TRUE(made.ok()) << made.error();
        if (!made)
            return nullptr;
        // The cast goes to BaseBehaviour first, the native base that was asked for. The dynamic
        // cast then finds the adaptor and gives null if the object is something else.
        auto base = std::static_pointer_cast<BaseBehaviour>(made.value());
        return std::dynamic_pointer_cast<InterfaceIUIAdaptor::Adaptor>(base);
    }
    std::shared_ptr<script::ScriptDomain> domain;
};

TEST_P(AdaptorTest, ForwardsBaseInitAndUpdateWhileDestoryStaysTheBases) {
    auto ui = Window("UILogin");
    ASSERT_TRUE(ui);
    // Stores the parameter and reaches no script code; the recorded BaseInit comes from the
    // separate call further down.
    ui->BaseInitIL({}, "p7", nullptr);
    EXPECT_EQ(ui->param, "p7");
    ui->BaseInit();
    ui->Update();
    ui->Destory();
    ui->BaseOpenUIName("UITip");
    // Destory and BaseOpenUIName leave no event, although the script class has a Destory of its
    // own: the adaptor does not forward them.
    EXPECT_EQ(Take(), "UILogin.BaseInit:p7;UILogin.Update:1");
}

TEST_P(AdaptorTest, MissingScriptMethodIsSearchedOnce) {
    auto shop = Window("UIShop");
    ASSERT_TRUE(shop);
    for (int i = 0; i < 3; ++i) shop->Update();
    shop->BaseInit();
    shop->BaseInit();
    // A search that found nothing is remembered too, so three updates cost one lookup.
    EXPECT_EQ(shop->UpdateLookups(), 1);
    EXPECT_EQ(shop->BaseInitLookups(), 1);
    // The second BaseInit still reaches the script, through the method found the first time.
    EXPECT_EQ(Take(), "UIShop.BaseInit;UIShop.BaseInit");
}

TEST_P(AdaptorTest, ScriptObjectOutlivingItsAdaptorReadsNothing) {
    auto ui = Window("UILogin");
    ASSERT_TRUE(ui);
    ui->param = "bound";
    // Keeps the script object alive past its adaptor, so its link to the native side leads nowhere
    // when BaseInit runs.
    script::ScriptObject kept = ui->ILInstance();
    ui.reset();
    auto init = domain->FindMethod(kept, "BaseInit", 0);
    ASSERT_TRUE(init);
    ASSERT_TRUE(domain->Invoke(*init, kept, {}).ok());
    // The call succeeds and param reads as empty, not as the "bound" that was set before.
    EXPECT_EQ(Take(), "UILogin.BaseInit:");
}

TEST_P(AdaptorTest, InstantiationNeedsTheMatchingNativeBaseAndAnAdaptor) {
    // The class exists but was not declared with BaseBehaviour as its base. The next line asks for
    // a class that does not exist at all.
    EXPECT_FALSE(domain->InstantiateAdapted("Countdown", "BaseBehaviour").ok());
    EXPECT_FALSE(domain->InstantiateAdapted("Missing", "BaseBehaviour").ok());
    // A new domain without the adaptor that SetUp registers: the same UILogin that works elsewhere
    // is refused here.
    auto fresh = GetParam().make();
    EXPECT_FALSE(fresh->InstantiateAdapted("UILogin", "BaseBehaviour").ok());
}

TEST_P(AdaptorTest, RoutineAdapterDrivesAScriptRoutine) {
    auto object = domain->Instantiate("Countdown");
    ASSERT_TRUE(object.ok()) << object.error();
    auto routine = RoutineAdapter::Wrap(domain, object.value());
    std::vector<int32_t> seen;
    while (routine->MoveNext()) seen.push_back(ValueTraits<int32_t>::From(routine->Current()));
    // The countdown starts at 2 and moves before it is read, so 1 and 0 are seen. The move that
    // ends the loop leaves -1, which ToString shows next.
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(routine->ToString(), "countdown -1");
    routine->Reset();
    // Reset puts back the starting value, readable before the next move.
    EXPECT_EQ(ValueTraits<int32_t>::From(routine->Current()), 2);
    routine->Dispose();
    EXPECT_EQ(Take(), "Countdown.Dispose");

    auto silent = domain->Instantiate("Silent");
    ASSERT_TRUE(silent.ok());
    auto quiet = RoutineAdapter::Wrap(domain, silent.value());
    // Without a ToString of its own the routine answers with its class name.
    EXPECT_EQ(quiet->ToString(), "Silent");
    // A missing MoveNext counts as the end, so a loop over such an object stops at once.
    EXPECT_FALSE(quiet->MoveNext());
    quiet->Dispose();  // declares none: nothing runs
    EXPECT_EQ(Take(), "");
}

// The type binder adaptor over the test assembly's binder class. The start-up does not
// register it, so the test does.
TEST(SerializationBinderAdaptor, ForwardsBindToTypeToTheScriptOverride) {
    std::shared_ptr<script::ScriptDomain> domain = LoadedMonoDomain();
    ASSERT_TRUE(domain);
    domain->RegisterCrossBindingAdaptor(std::make_shared<InterfaceISerializationBinderAdaptor>());
    const char* base = "System.Runtime.Serialization.SerializationBinder";
    ASSERT_NE(domain->FindAdaptor(base), nullptr);
    auto made = domain->InstantiateAdapted("ProbeBinder", base);
    ASSERT_TRUE(made.ok()) << made.error();
    auto binder = std::static_pointer_cast<SerializationBinder>(made.value());
    auto* adaptor =
        dynamic_cast<InterfaceISerializationBinderAdaptor::SerializationBinderAdaptor*>(binder.get());
    ASSERT_NE(adaptor, nullptr);
    EXPECT_EQ(adaptor->ILInstance()->ClassName(), "ProbeBinder");

    struct Case {
        const char* assembly;
        const char* type;
        // Whether the script finds a type. If so, the result holds a script object; if not, it
        // holds the empty alternative.
        bool bound;
        const char* recorded;
    } cases[] = {
        {"HotFix", "Probe", true, "BindToType:HotFix,Probe->Probe"},
        {"Main", "System.String", true, "BindToType:Main,System.String->System.String"},
        {"", "NoSuchType", false, "BindToType:,NoSuchType->none"},
    };
    for (const Case& c : cases) {
        Value type = binder->BindToType(c.assembly, c.type);
        EXPECT_EQ(std::holds_alternative<script::ScriptObject>(type), c.bound) << c.type;
        EXPECT_EQ(std::holds_alternative<std::monostate>(type), !c.bound) << c.type;
        auto taken = domain->InvokeStatic("Probe", "Take", 0, {});
        ASSERT_TRUE(taken.ok());
        // Take empties the record, so this line belongs to the current case. It shows that both
        // names arrive unchanged and in order, the empty assembly name included.
        EXPECT_EQ(ValueTraits<std::string>::From(taken.value()), c.recorded);
    }
    EXPECT_EQ(adaptor->BindToTypeLookups(), 1) << "the script method is searched once";
    EXPECT_FALSE(domain->InstantiateAdapted("UILogin", base).ok()) << "a window class is no binder";
}

// A binder class without its own BindToType binds nothing, and is searched once.
TEST(SerializationBinderAdaptor, AClassWithoutTheMethodBindsNothing) {
    // A registry of its own under the name "B" keeps this class out of the "T" set used by the
    // other tests.
    static script::NativeRegistry registry;
    static bool once = [] {
        script::NativeClassBuilder<NSilent>("SilentBinder")
            .Base("System.Runtime.Serialization.SerializationBinder")
            .Register("B", registry);
        return true;
    }();
    (void)once;
    auto domain = std::make_shared<script::NativeScriptDomain>(registry);
    ASSERT_TRUE(domain->LoadLinked("B").ok());
    domain->RegisterCrossBindingAdaptor(std::make_shared<InterfaceISerializationBinderAdaptor>());
    auto made =
        domain->InstantiateAdapted("SilentBinder", "System.Runtime.Serialization.SerializationBinder");
    ASSERT_TRUE(made.ok()) << made.error();
    auto binder = std::static_pointer_cast<SerializationBinder>(made.value());
    EXPECT_TRUE(std::holds_alternative<std::monostate>(binder->BindToType("HotFix", "Probe")));
    // The repeated call is what gives the lookup count below its meaning: a failed search must not
    // be made again.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(binder->BindToType("HotFix", "Probe")));
    auto* adaptor =
        dynamic_cast<InterfaceISerializationBinderAdaptor::SerializationBinderAdaptor*>(binder.get());
    ASSERT_NE(adaptor, nullptr);
    EXPECT_EQ(adaptor->BindToTypeLookups(), 1);
}

// Runs each AdaptorTest once per backend. The lambda for the second one captures nothing, so it
// fits the plain function pointer, and it converts the result to the base class pointer that the
// field returns.
INSTANTIATE_TEST_SUITE_P(
    Backends, AdaptorTest,
    ::testing::Values(Backend{"Native", &NativeDomain},
                      Backend{"Mono",
                              [] { return std::shared_ptr<script::ScriptDomain>(LoadedMonoDomain()); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace farsail::testing
