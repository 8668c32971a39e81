// One behaviour table, run on both backends: the native registry with classes linked into the
// test, and the managed runtime with the C# test assembly compiled by the build.
#include "platform/script/ScriptDomain.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/LogCapture.h"
#include "common/ScriptAssemblies.h"
#include "platform/script/MonoDomain.h"
#include "platform/script/NativeRegistry.h"

namespace farsail::script {
namespace {

// ---- native twin of the C# test assembly ----
std::vector<std::string> g_events;

// Joins the recorded events with ";" and then empties the list, so each call returns what happened
// since the last one: "a" and "b" give "a;b", and no events give an empty string.
Result<Value> Take(std::span<const Value>) {
    std::string s;
    for (size_t i = 0; i < g_events.size(); ++i) s += (i ? ";" : "") + g_events[i];
    g_events.clear();
    return Value(s);
}

CallablePtr MakeNative(Signature sig, std::function<Result<Value>(std::span<const Value>)> fn) {
    return std::make_shared<Callable>(Callable{std::move(sig), std::move(fn)});
}

// The parameter is read from the native half at the time of the call. Without a bound half the
// text after the colon is empty.
struct NativeUILogin : NativeBound {
    void BaseInit() {
        g_events.push_back("UILogin.BaseInit:" + ValueTraits<std::string>::From(NativeMember("param")));
    }
    void Update() { g_events.push_back("UILogin.Update"); }
};
// Declares no Update, which the method lookup test depends on.
struct NativeUIShop : NativeBound {
    void BaseInit() { g_events.push_back("UIShop.BaseInit"); }
};
// Carries no state; it backs Probe, which has static methods alone, and PlainValue.
struct NativeValue {};

// The same assertions run against the C# assembly, so names, parameter counts, results and message
// texts here must agree with it. The order of the Register calls matters too, since the type list
// is expected in that order.
void RegisterNativeTestAssembly(NativeRegistry& registry) {
    NativeClassBuilder<NativeValue>("Probe")
        .Static("Take", 0, Take)
        .Static("Twice", 1,
                [](std::span<const Value> a) -> Result<Value> {
                    return Value(ValueTraits<int32_t>::From(a[0]) * 2);
                })
        .Static("Greet", 2,
                [](std::span<const Value> a) -> Result<Value> {
                    std::string name = ValueTraits<std::string>::From(a[0]);
                    return Value(ValueTraits<bool>::From(a[1]) ? "HELLO " + name : "hello " + name);
                })
        .Static("Fail", 0,
                [](std::span<const Value>) {
                    // Failures are returned as values, with the exception's type name at the front
                    // of the message as the tests expect.
                    return Result<Value>::Fail("System.InvalidOperationException: probe failure");
                })
        .Static("MakeComparison", 0,
                [](std::span<const Value>) -> Result<Value> {
                    // The callable records its arguments before returning -7, so a test can check
                    // the values going in as well as the one coming out.
                    return Value(MakeNative(Signature::Function({"int", "int"}, "int"),
                                            [](std::span<const Value> a) -> Result<Value> {
                                                g_events.push_back(
                                                    "cmp:" + std::to_string(std::get<int32_t>(a[0])) + "," +
                                                    std::to_string(std::get<int32_t>(a[1])));
                                                return Value(-7);
                                            }));
                })
        .Static("MakeUnregistered", 0,
                [](std::span<const Value>) -> Result<Value> {
                    // No test registers a signature from long to long, so converting this one has
                    // to be refused.
                    return Value(MakeNative(Signature::Function({"long"}, "long"),
                                            [](std::span<const Value> a) -> Result<Value> { return a[0]; }));
                })
        .Static("MakeThrowing", 0,
                [](std::span<const Value>) -> Result<Value> {
                    // The signature is the same as that of MakeComparison, so the conversion
                    // succeeds and the error appears when the callback is called.
                    return Value(
                        MakeNative(Signature::Function({"int", "int"}, "int"), [](std::span<const Value>) {
                            return Result<Value>::Fail("System.InvalidOperationException: comparison failed");
                        }));
                })
        .Register("HotFixTest", registry);
    NativeClassBuilder<NativeUILogin>("UILogin")
        .Base("BaseBehaviour")
        .Method("BaseInit", &NativeUILogin::BaseInit)
        .Method("Update", &NativeUILogin::Update)
        .Register("HotFixTest", registry);
    NativeClassBuilder<NativeUIShop>("UIShop")
        .Base("BaseBehaviour")
        .Method("BaseInit", &NativeUIShop::BaseInit)
        .Register("HotFixTest", registry);
    // Marked as not a class, so it is listed among the types with isClass false.
    NativeClassBuilder<NativeValue>("PlainValue").NotAClass().Register("HotFixTest", registry);
}

// ---- the backends ----
struct Backend {
    const char* name;
    // Has to return a domain with the test assembly already loaded, since SetUp calls into Probe
    // at once.
    std::function<std::shared_ptr<ScriptDomain>()> make;
};

std::shared_ptr<ScriptDomain> MakeNativeDomain() {
    // The registry is shared by the native domains of the whole run and outlives them. The comma
    // expression in the next line makes the registration part of a static initializer, so it
    // happens once however many tests ask for a domain.
    static NativeRegistry registry;
    static bool registered = (RegisterNativeTestAssembly(registry), true);
    (void)registered;
    auto domain = std::make_shared<NativeScriptDomain>(registry);
    // An ASSERT macro cannot be used here, because it returns without a value and this function
    // has to return one.
    EXPECT_TRUE(domain->LoadLinked("HotFixTest").ok());
    return domain;
}

class ScriptDomainTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // Clears the native list, which is shared between tests; the Take call at the end does the
        // same for whichever backend is running and drops anything recorded while loading.
        g_events.clear();
        domain = GetParam().make();
        // A fatal failure in SetUp makes the framework skip the test body, so tests can use domain
        // without checking it again.
        ASSERT_TRUE(domain);
        Take();
    }
    // Calls Take through the domain and so reads the events of the backend under test. Inside the
    // fixture this name hides the free function. Reading also empties the list, so a test that
    // needs the events twice must keep the string.
    std::string Take() {
        auto r = domain->InvokeStatic("Probe", "Take", 0, {});
        EXPECT_TRUE(r.ok()) << r.error();
        return r ? ValueTraits<std::string>::From(r.value()) : std::string();
    }
    // Runs one of Probe's factories and unwraps the delegate. A value that is not a delegate gives
    // null along with a recorded failure, so a caller that goes on to use the pointer asserts it
    // first.
    CallablePtr CallableFrom(const char* factory) {
        auto made = domain->InvokeStatic("Probe", factory, 0, {});
        EXPECT_TRUE(made.ok()) << made.error();
        auto callable = domain->AsCallable(made.value());
        EXPECT_TRUE(callable.has_value());
        return callable ? *callable : nullptr;
    }
    std::shared_ptr<ScriptDomain> domain;
};

class FakeHalf : public NativeHalf {
public:
    // Knows a single member; other names give an empty Value.
    Value GetMember(std::string_view name) const override {
        return name == "param" ? Value(std::string("p1")) : Value();
    }
};

TEST_P(ScriptDomainTest, ListsTypesInAssemblyOrderWithTheirKind) {
    auto types = domain->LoadedTypes();
    // Gives an iterator into the list, so comparing two of them with less-than compares the
    // positions of the types in it.
    auto find = [&](const std::string& n) {
        return std::find_if(types.begin(), types.end(), [&](const ScriptType& t) { return t.fullName == n; });
    };
    ASSERT_NE(find("Probe"), types.end());
    ASSERT_NE(find("UILogin"), types.end());
    ASSERT_NE(find("PlainValue"), types.end());
    EXPECT_LT(find("Probe"), find("UILogin"));
    EXPECT_LT(find("UILogin"), find("UIShop"));
    EXPECT_TRUE(find("UILogin")->isClass);
    EXPECT_FALSE(find("PlainValue")->isClass);
    EXPECT_EQ(domain->NativeBaseOf("UILogin"), "BaseBehaviour");
    // A class with no native base gives an empty string, not an error.
    EXPECT_EQ(domain->NativeBaseOf("Probe"), "");
}

TEST_P(ScriptDomainTest, StaticCallsByNameAndParameterCount) {
    Value twiceArgs[] = {Value(21)};
    auto twice = domain->InvokeStatic("Probe", "Twice", 1, twiceArgs);
    ASSERT_TRUE(twice.ok()) << twice.error();
    EXPECT_EQ(std::get<int32_t>(twice.value()), 42);
    // Covers text outside ASCII and a bool in one call, so both have to cross into the script and
    // back unchanged.
    Value greetArgs[] = {Value(std::string("远帆")), Value(true)};
    auto greet = domain->InvokeStatic("Probe", "Greet", 2, greetArgs);
    ASSERT_TRUE(greet.ok()) << greet.error();
    EXPECT_EQ(std::get<std::string>(greet.value()), "HELLO 远帆");

    EXPECT_FALSE(domain->InvokeStatic("NoSuchClass", "Twice", 1, twiceArgs).ok());
    EXPECT_FALSE(domain->InvokeStatic("Probe", "NoSuchMethod", 0, {}).ok());
    // Twice exists with one parameter; asking for it with none must fail, because the count is
    // part of the lookup.
    EXPECT_FALSE(domain->InvokeStatic("Probe", "Twice", 0, {}).ok());
    auto failed = domain->InvokeStatic("Probe", "Fail", 0, {});
    ASSERT_FALSE(failed.ok());
    // The message is searched for its parts, so a backend may add text of its own around them.
    EXPECT_NE(failed.error().find("InvalidOperationException"), std::string::npos);
    EXPECT_NE(failed.error().find("probe failure"), std::string::npos);
}

TEST_P(ScriptDomainTest, MethodsAreFoundOnTheScriptClassOnly) {
    auto login = domain->Instantiate("UILogin");
    ASSERT_TRUE(login.ok()) << login.error();
    EXPECT_EQ(login.value()->ClassName(), "UILogin");
    EXPECT_TRUE(domain->FindMethod(login.value(), "Update", 0).has_value());
    // The name matches but the parameter count does not.
    EXPECT_FALSE(domain->FindMethod(login.value(), "Update", 1).has_value());
    auto shop = domain->Instantiate("UIShop");
    ASSERT_TRUE(shop.ok());
    // UIShop declares no Update; the native base's is not a script method.
    EXPECT_FALSE(domain->FindMethod(shop.value(), "Update", 0).has_value());
    EXPECT_FALSE(domain->Instantiate("Missing").ok());
}

TEST_P(ScriptDomainTest, ScriptObjectsReadTheirNativeHalf) {
    auto login = domain->Instantiate("UILogin");
    ASSERT_TRUE(login.ok());
    FakeHalf half;
    // The domain receives a plain pointer to a local object, so the half has to stay alive while
    // it is bound.
    domain->BindNative(login.value(), &half);
    auto init = domain->FindMethod(login.value(), "BaseInit", 0);
    ASSERT_TRUE(init);
    ASSERT_TRUE(domain->Invoke(*init, login.value(), {}).ok());
    // A null pointer removes the binding. The method found earlier can still be invoked, and it
    // now reads an empty parameter.
    domain->BindNative(login.value(), nullptr);
    ASSERT_TRUE(domain->Invoke(*init, login.value(), {}).ok());
    // One string shows both calls in order: "p1" while bound, nothing after the colon once
    // unbound.
    EXPECT_EQ(Take(), "UILogin.BaseInit:p1;UILogin.BaseInit:");
}

TEST_P(ScriptDomainTest, ScriptDelegatesBecomeNativeCallbacksWithValuesIntact) {
    // Both registrations are needed before Convert, and they are made on this domain's own
    // registry.
    domain->Delegates().RegisterFunction({"int", "int"}, "int");
    domain->Delegates().RegisterConvertor("comparison(int)",
                                          ForwardingConvertor(Signature::Function({"int", "int"}, "int")));
    CallablePtr script = CallableFrom("MakeComparison");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->signature.Text(), "(int, int) \u2192 int");
    auto converted = domain->Delegates().Convert(script, "comparison(int)");
    ASSERT_TRUE(converted.ok()) << converted.error();
    auto compare = TypedCallback<int32_t, int32_t, int32_t>(converted.value());
    EXPECT_EQ(compare(3, 4), -7);
    // The arguments reached the script in the right order, and the comparison ran once.
    EXPECT_EQ(Take(), "cmp:3,4");

    EXPECT_FALSE(
        domain->Delegates().Convert(CallableFrom("MakeUnregistered"), "function(long) \u2192 long").ok());

    auto throwing = domain->Delegates().Convert(CallableFrom("MakeThrowing"), "comparison(int)");
    ASSERT_TRUE(throwing.ok());
    try {
        // The conversion itself succeeded; calling the typed callback is what turns the script's
        // failure into a C++ exception.
        TypedCallback<int32_t, int32_t, int32_t>(throwing.value())(1, 2);
        FAIL() << "the script error must reach the native caller";
    } catch (const ScriptError& e) {
        EXPECT_NE(e.failure().message.find("comparison failed"), std::string::npos);
    }
}

// Runs each TEST_P above once per backend. The last argument builds the end of the test name from
// Backend::name, so names must be unique and made of letters and digits. The Mono factory converts
// its pointer to the base type to match the signature of make.
INSTANTIATE_TEST_SUITE_P(
    Backends, ScriptDomainTest,
    ::testing::Values(Backend{"Native", MakeNativeDomain},
                      Backend{"Mono",
                              [] { return std::shared_ptr<ScriptDomain>(testing::LoadedMonoDomain()); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonoScriptDomain, RefusedBytesLeaveTheTypeListEmpty) {
    // Has to exist before the load, or the error logged there would not be captured.
    testing::LogCapture log;
    auto created = MonoScriptDomain::Create(testing::BindingAssemblyBytes());
    ASSERT_TRUE(created.ok());
    // Starts with the two letters of a real executable header but is no assembly, so the load has
    // to fail and leave nothing half registered.
    std::vector<uint8_t> garbage = {'M', 'Z', 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_FALSE(created.value()->LoadAssembly(garbage, {}).ok());
    EXPECT_FALSE(created.value()->Loaded());
    EXPECT_TRUE(created.value()->LoadedTypes().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused the script assembly"));
    // The domain stays usable for a good assembly.
    EXPECT_TRUE(created.value()->LoadAssembly(testing::HotFixTestAssemblyBytes(), {}).ok());
    EXPECT_FALSE(created.value()->LoadedTypes().empty());
}

TEST(NativeScriptDomain, UnknownLinkedAssemblyIsRefused) {
    // A local, empty registry, not the one shared by MakeNativeDomain, so no assembly name can be
    // found in it.
    NativeRegistry registry;
    NativeScriptDomain domain(registry);
    EXPECT_FALSE(domain.LoadLinked("HotFix").ok());
    EXPECT_FALSE(domain.Loaded());
    EXPECT_TRUE(domain.LoadedTypes().empty());
}

}  // namespace
}  // namespace farsail::script

namespace farsail::script {
namespace {

TEST(MonoScriptDomain, ScriptPassesADelegateToNativeCodeAndGetsItsResultBack) {
    auto domain = testing::LoadedMonoDomain();
    ASSERT_TRUE(domain);
    domain->Delegates().RegisterFunction({"int", "int"}, "int");
    domain->Delegates().RegisterConvertor("comparison(int)",
                                          ForwardingConvertor(Signature::Function({"int", "int"}, "int")));
    std::vector<std::string> seen;
    // The handler belongs to the domain, so it captures a raw pointer; a shared pointer to the
    // same domain would form a cycle and keep it from being released.
    domain->SetNativeCalls([&, raw = domain.get()](std::string_view type, std::string_view method,
                                                   std::span<const Value> args) -> Result<Value> {
        seen.push_back(std::string(type) + "." + std::string(method));
        // Compare is the one entry point offered. Any other name gives a failure whose text the
        // script side is expected to receive.
        if (method != "Compare")
            return Result<Value>::Fail("no entry point " + std::string(method));
        auto script = raw->AsCallable(args[0]);
        if (!script)
            return Result<Value>::Fail("not a delegate");
        auto converted = raw->Delegates().Convert(*script, "comparison(int)");
        if (!converted)
            return converted.failure();
        // The first argument is the delegate and the other two are the numbers. Calling it
        // re-enters the script while the script's own call to native code is still running.
        return Value(TypedCallback<int32_t, int32_t, int32_t>(converted.value())(
            ValueTraits<int32_t>::From(args[1]), ValueTraits<int32_t>::From(args[2])));
    });
    Value args[] = {Value(3), Value(4)};
    auto r = domain->InvokeStatic("Probe", "CompareInNative", 2, args);
    ASSERT_TRUE(r.ok()) << r.error();
    // The -7 has passed from the delegate to native code, back to the calling script method and
    // out again as its result.
    EXPECT_EQ(std::get<int32_t>(r.value()), -7);
    auto events = domain->InvokeStatic("Probe", "Take", 0, {});
    EXPECT_EQ(std::get<std::string>(events.value()), "cmp:3,4");

    auto refused = domain->InvokeStatic("Probe", "CallMissingNative", 0, {});
    // The call succeeds although the native one failed: the script turned the failure into the
    // text that it returns.
    ASSERT_TRUE(refused.ok()) << refused.error();
    EXPECT_EQ(std::get<std::string>(refused.value()), "Host.Missing: no entry point Missing");
    EXPECT_EQ(seen, (std::vector<std::string>{"Host.Compare", "Host.Missing"}));
}

TEST(MonoScriptDomain, DelegateSignaturesUseTheRegistryTypeWords) {
    auto domain = testing::LoadedMonoDomain();
    ASSERT_TRUE(domain);
    auto signature = [&](const char* factory) {
        auto made = domain->InvokeStatic("Probe", factory, 0, {});
        EXPECT_TRUE(made.ok()) << made.error();
        auto callable = domain->AsCallable(made.value());
        return callable ? (*callable)->signature.Text() : std::string("<none>");
    };
    EXPECT_EQ(signature("MakePairComparison"),
              "(pair(int, script object), pair(int, script object)) \u2192 int");
    // Type words nest: the parameters are a list and a dictionary, and the returned type is itself
    // a delegate type.
    EXPECT_EQ(signature("MakeNested"), "(list(string), dict(string, string)) \u2192 action(int)");
    EXPECT_EQ(signature("MakeAction"), "(string)");
    EXPECT_EQ(signature("MakePredicate"), "(string) \u2192 bool");
    // Not a delegate.
    EXPECT_FALSE(
        domain->AsCallable(domain->InvokeStatic("Probe", "Twice", 1, std::vector<Value>{Value(1)}).value()));
}

TEST(MonoScriptDomain, ObjectsAndArgumentsSurviveCollections) {
    auto domain = testing::LoadedMonoDomain();
    ASSERT_TRUE(domain);
    // This object and the delegate below are held by native handles alone during the loop, so the
    // handles have to keep them from being collected.
    auto login = domain->Instantiate("UILogin");
    ASSERT_TRUE(login.ok());
    auto callable = domain->AsCallable(domain->InvokeStatic("Probe", "MakeFunc", 0, {}).value());
    ASSERT_TRUE(callable);
    for (int i = 0; i < 300; ++i) {
        // Long strings put pressure on the collector, and the letter changes with each pass, so a
        // result left over from the previous one would be noticed.
        std::string name(2000, static_cast<char>('a' + i % 26));
        Value args[] = {Value(name), Value(false)};
        auto r = domain->InvokeStatic("Probe", "Greet", 2, args);
        ASSERT_TRUE(r.ok()) << r.error();
        ASSERT_EQ(std::get<std::string>(r.value()), "hello " + name);
        // Forces a collection at passes 0, 50, 100, 150, 200 and 250, in the middle of ordinary
        // calls.
        if (i % 50 == 0) {
            ASSERT_TRUE(domain->InvokeStatic("Probe", "Collect", 0, {}).ok());
        }
    }
    EXPECT_EQ(login.value()->ClassName(), "UILogin");
    EXPECT_TRUE(domain->FindMethod(login.value(), "Update", 0).has_value());
    Value pair[] = {Value(4), Value(2)};
    // The delegate from before the loop still runs and gives 42 for the arguments 4 and 2.
    auto r = (*callable)->invoke(pair);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(std::get<int32_t>(r.value()), 42);
}

TEST(MonoScriptDomain, DomainsCoexistAndUnloadIndependently) {
    auto first = testing::LoadedMonoDomain();
    auto second = testing::LoadedMonoDomain();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->InvokeStatic("MainCallFix", "Exit", 0, {}).ok());
    // Static state belongs to each domain.
    EXPECT_EQ(std::get<std::string>(second->InvokeStatic("Probe", "Take", 0, {}).value()), "");
    auto kept = first->Instantiate("UILogin");
    ASSERT_TRUE(kept.ok());
    first.reset();  // the object handle keeps the domain's runtime state alive
    EXPECT_EQ(kept.value()->ClassName(), "UILogin");
    // Assigning a failure drops the object, the last handle this test holds on the first domain.
    // The second domain must still work after that.
    kept = Result<ScriptObject>::Fail("dropped");
    EXPECT_TRUE(second->InvokeStatic("MainCallFix", "Exit", 0, {}).ok());
    // "Exit" comes from the second domain's own call; the first domain's event does not appear
    // beside it.
    EXPECT_EQ(std::get<std::string>(second->InvokeStatic("Probe", "Take", 0, {}).value()), "Exit");
}

}  // namespace
}  // namespace farsail::script
