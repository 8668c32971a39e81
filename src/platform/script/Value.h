#pragma once
// Values that cross between native code and the script runtime.
//
// A `Value` is what a script call takes and gives back: nothing, a number, a
// text, a script object or a callable. Script objects are opaque handles owned
// by their backend; callables carry the plain signature they were made for, so
// the delegate registry can check them. Errors raised by script code come back
// as an `Error` (message and stack) inside a `Result`.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/Result.h"

namespace farsail::script {

// An instance living in a script runtime (a script object, a delegate, a boxed value).
class ObjectHandle {
public:
    virtual ~ObjectHandle() = default;
    // Full name of the object's class, e.g. "UILogin".
    virtual std::string ClassName() const = 0;
};
using ScriptObject = std::shared_ptr<ObjectHandle>;

struct Callable;
using CallablePtr = std::shared_ptr<const Callable>;

// Objects of the native side handed through a script call untouched (a transform, a record).
struct NativeObject {
    std::shared_ptr<void> object;
    std::string typeName;
};

using Value = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, ScriptObject,
                           CallablePtr, NativeObject>;

// A failing script call reports a `Result` whose `failure()` holds the error text and,
// when the runtime has one, its stack trace.
using farsail::Error;
using farsail::Ok;
using farsail::Result;

// Thrown by typed native callbacks (see DelegateRegistry) when the script side fails;
// the untyped paths return Result instead.
class ScriptError : public std::runtime_error {
public:
    explicit ScriptError(Error failure)
        : std::runtime_error(failure.message), m_failure(std::move(failure)) {}
    const Error& failure() const { return m_failure; }

private:
    Error m_failure;
};

// A plain callback signature in the registry's notation: "(int, int) → int", "(string)".
// Parameter and result types are type words ("int", "script object", "TreeData.Mailsone", ...).
struct Signature {
    std::vector<std::string> params;
    std::optional<std::string> result;  // empty for an action

    static Signature Action(std::vector<std::string> params) { return {std::move(params), std::nullopt}; }
    static Signature Function(std::vector<std::string> params, std::string result) {
        return {std::move(params), std::move(result)};
    }
    bool IsAction() const { return !result.has_value(); }
    std::string Text() const;
    // The plain type name of this signature: "action(int)", "action", "function(int, int) → int".
    std::string PlainTypeName() const;
    bool operator==(const Signature&) const = default;
};

// A script callable wrapped as the plain action or function of `signature`.
struct Callable {
    Signature signature;
    std::function<Result<Value>(std::span<const Value>)> invoke;
};

// Conversions between Value and C++ types used by typed callbacks and native classes.
template <typename T>
struct ValueTraits;

template <>
struct ValueTraits<bool> {
    static Value To(bool v) { return v; }
    static bool From(const Value& v) { return std::holds_alternative<bool>(v) && std::get<bool>(v); }
};
template <>
struct ValueTraits<int32_t> {
    static Value To(int32_t v) { return v; }
    static int32_t From(const Value& v) {
        if (auto* i = std::get_if<int32_t>(&v))
            return *i;
        if (auto* l = std::get_if<int64_t>(&v))
            return static_cast<int32_t>(*l);
        return 0;
    }
};
template <>
struct ValueTraits<int64_t> {
    static Value To(int64_t v) { return v; }
    static int64_t From(const Value& v) {
        if (auto* l = std::get_if<int64_t>(&v))
            return *l;
        if (auto* i = std::get_if<int32_t>(&v))
            return *i;
        return 0;
    }
};
template <>
struct ValueTraits<float> {
    static Value To(float v) { return v; }
    static float From(const Value& v) {
        auto* f = std::get_if<float>(&v);
        return f ? *f : 0.0f;
    }
};
template <>
struct ValueTraits<double> {
    static Value To(double v) { return v; }
    static double From(const Value& v) {
        auto* d = std::get_if<double>(&v);
        return d ? *d : 0.0;
    }
};
template <>
struct ValueTraits<std::string> {
    static Value To(std::string v) { return v; }
    static std::string From(const Value& v) {
        auto* s = std::get_if<std::string>(&v);
        return s ? *s : std::string();
    }
};
template <>
struct ValueTraits<ScriptObject> {
    static Value To(ScriptObject v) { return v ? Value(std::move(v)) : Value(); }
    static ScriptObject From(const Value& v) {
        auto* o = std::get_if<ScriptObject>(&v);
        return o ? *o : nullptr;
    }
};
template <>
struct ValueTraits<Value> {
    static Value To(Value v) { return v; }
    static Value From(const Value& v) { return v; }
};

}  // namespace farsail::script
