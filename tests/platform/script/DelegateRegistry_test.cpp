/*
 * Checks the steps by which a script delegate becomes a typed native callback. A signature and a
 * convertor are registered, Convert picks the convertor by its target name, and TypedCallback
 * wraps the result for native callers. Failures come back as results up to that last wrapper,
 * which throws ScriptError instead.
 */
#include "platform/script/DelegateRegistry.h"

#include <gtest/gtest.h>

namespace farsail::script {
namespace {

CallablePtr MakeCallable(Signature sig, std::function<Result<Value>(std::span<const Value>)> fn) {
    return std::make_shared<Callable>(Callable{std::move(sig), std::move(fn)});
}

// Ignores its arguments and returns a fixed number, so a test can tell by the result which
// callable was run.
CallablePtr Comparison(int result) {
    return MakeCallable(Signature::Function({"int", "int"}, "int"),
                        [result](std::span<const Value>) -> Result<Value> { return Value(result); });
}

TEST(DelegateRegistry, RepeatedSignaturesAreAcceptedOnceAndConvertorsReplaced) {
    DelegateRegistry r;
    r.RegisterAction({"int"});
    r.RegisterAction({"int"});
    r.RegisterFunction({"int", "int"}, "int");
    r.RegisterFunction({"int", "int"}, "int");
    r.RegisterConvertor("comparison(int)", [](CallablePtr) { return Comparison(1); });
    r.RegisterConvertor("comparison(int)", ForwardingConvertor(Signature::Function({"int", "int"}, "int")));
    EXPECT_EQ(r.Actions().size(), 1u);
    EXPECT_EQ(r.Functions().size(), 1u);
    EXPECT_EQ(r.ConvertorTargets(), std::vector<std::string>{"comparison(int)"});
    // The log has an entry for each of the six calls, repeats included, while the lists above hold
    // one entry per signature.
    EXPECT_EQ(r.Log().size(), 6u);

    // The later convertor is in force: the script's value comes through, not the first convertor's 1.
    auto converted = r.Convert(Comparison(-7), "comparison(int)");
    ASSERT_TRUE(converted.ok()) << converted.error();
    auto cmp = TypedCallback<int32_t, int32_t, int32_t>(converted.value());
    EXPECT_EQ(cmp(1, 2), -7);
}

TEST(DelegateRegistry, ConversionNeedsRegisteredSignatureAndConvertor) {
    DelegateRegistry r;
    r.RegisterConvertor("predicate(string)", ForwardingConvertor(Signature::Function({"string"}, "bool")));
    auto predicate =
        MakeCallable(Signature::Function({"string"}, "bool"), [](std::span<const Value> a) -> Result<Value> {
            return Value(std::get<std::string>(a[0]) == "yes");
        });
    // Signature not registered yet.
    EXPECT_FALSE(r.Convert(predicate, "predicate(string)").ok());
    // The same conversion now succeeds although the convertor was there all along, so both parts
    // are needed and their order is free.
    r.RegisterFunction({"string"}, "bool");
    auto ok = r.Convert(predicate, "predicate(string)");
    ASSERT_TRUE(ok.ok());
    auto typed = TypedCallback<bool, std::string>(ok.value());
    EXPECT_TRUE(typed("yes"));
    EXPECT_FALSE(typed("no"));
    // No convertor for this target; the plain target needs none.
    EXPECT_FALSE(r.Convert(predicate, "predicate(int)").ok());
    // Here the target is the signature's own plain type name, so the registered signature is
    // enough.
    EXPECT_TRUE(r.Convert(predicate, "function(string) \u2192 bool").ok());
    // The parameterless action needs no registration.
    auto action =
        MakeCallable(Signature::Action({}), [](std::span<const Value>) -> Result<Value> { return Value(); });
    EXPECT_TRUE(r.Convert(action, "action").ok());
    EXPECT_FALSE(r.Convert(nullptr, "action").ok());
}

TEST(DelegateRegistry, ForwardedCallbackChecksTheWrappedTypeOnEveryCall) {
    // Wrapping does not look at the callable: a wrong signature or a null pointer is accepted by c
    // and shows up as a failed result when invoked.
    Convertor c = ForwardingConvertor(Signature::Function({"int", "int"}, "int"));
    auto mismatched = c(MakeCallable(Signature::Function({"int"}, "int"),
                                     [](std::span<const Value>) -> Result<Value> { return Value(0); }));
    Value args[] = {Value(1), Value(2)};
    auto r = mismatched->invoke(args);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().find("InvalidCastException"), std::string::npos);
    auto missing = c(nullptr)->invoke(args);
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("NullReferenceException"), std::string::npos);

    // A script failure passes through unchanged and surfaces as ScriptError in the typed view.
    auto failing = c(MakeCallable(Signature::Function({"int", "int"}, "int"), [](std::span<const Value>) {
        return Result<Value>::Fail("boom", "at Script");
    }));
    auto typed = TypedCallback<int32_t, int32_t, int32_t>(failing);
    try {
        typed(1, 2);
        FAIL() << "expected a script error";
    } catch (const ScriptError& e) {
        // Message and stack both survive the change from result to exception.
        EXPECT_EQ(e.failure().message, "boom");
        EXPECT_EQ(e.failure().stack, "at Script");
    }
}

TEST(Signature, TextsFollowTheRegistryNotation) {
    EXPECT_EQ(Signature::Function({"int", "int"}, "int").Text(), "(int, int) \u2192 int");
    EXPECT_EQ(Signature::Action({"string"}).Text(), "(string)");
    // A parameterless action is written without brackets, but a function keeps them even when
    // empty, as on the next line.
    EXPECT_EQ(Signature::Action({}).PlainTypeName(), "action");
    EXPECT_EQ(Signature::Function({}, "bool").PlainTypeName(), "function() \u2192 bool");
}

}  // namespace
}  // namespace farsail::script
