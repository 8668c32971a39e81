#pragma once
// Small shared helpers of the string-call layer: checks and the layer's logger.
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "sdk/cross/TypeDesc.h"

namespace Kestrin::Cross::Impl {

struct ObjectExtension {
    // The value, or an invalid-operation error carrying the message when it is missing.
    template <class P>
    static P IsNotNull(P value, const std::string& message) {
        if (!value)
            throw InvalidOperationException(message);
        return value;
    }
    // The same with a message made only when it is needed.
    template <class P>
    static P IsNotNull(P value, const std::function<std::string()>& message) {
        if (!value)
            throw InvalidOperationException(message());
        return value;
    }
    // Runs the action on the value and gives the value back.
    template <class V, class F>
    static V Also(V value, F&& action) {
        action(value);
        return value;
    }
    // The value as a T: no object stays no object; another class is an invalid-cast error.
    template <class T>
    static T Cast(const Box& value) {
        return value.Get<T>();
    }
    template <class T, class X>
    static T Cast(const std::shared_ptr<X>& value) {
        if (!value)
            return nullptr;
        auto cast = std::dynamic_pointer_cast<typename T::element_type>(value);
        if (!cast)
            ThrowInvalidCast(&TypeOf<X>(), TypeOf<T>());
        return cast;
    }
};

// The layer's diagnostic lines: written to the engine log in development builds only,
// through the senders' clean-up (ServerMono::CleanForLog): free text from the Java side
// shows neither a secret member nor the SDK token, the session token or the password.
struct TempraLogger {
    static bool Enabled();
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception_ptr& error);
    static void LogAssertion(std::string_view) {}
};

}  // namespace Kestrin::Cross::Impl
