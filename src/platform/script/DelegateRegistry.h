#pragma once
// Delegate registry of one script domain.
//
// Script callables cross into native code only for what was registered in advance:
//   - action signatures: parameter types of a callback returning nothing;
//   - function signatures: parameter types and result type of a callback returning a value;
//   - convertors: for a named native callback type ("comparison(int)", "predicate(string)",
//     "ListTool.Compare(script object)", ...), a function turning the script callable,
//     already wrapped as the plain action or function of the same types, into a callback of
//     that type.
// A repeated signature registration is accepted and changes nothing; a convertor registered
// again replaces the earlier one. The parameterless action needs no registration. Every
// registration is kept in order so the registered lists can be read back.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/script/Value.h"

namespace farsail::script {

// Turns a wrapped plain callable into a callback of the convertor's target type.
using Convertor = std::function<CallablePtr(CallablePtr wrapped)>;

// The convertor of every family this system uses: the callback it makes holds the wrapped
// callable and forwards arguments and result unchanged. On each call it checks that the wrapped
// callable is exactly `plain` (an invalid-cast failure otherwise); a missing callable fails as a
// null reference.
Convertor ForwardingConvertor(Signature plain);

class DelegateRegistry {
public:
    enum class Kind { Action, Function, Convertor };
    struct Entry {
        Kind kind;
        std::string text;  // signature text, or the convertor's target type
    };

    void RegisterAction(std::vector<std::string> params);
    void RegisterFunction(std::vector<std::string> params, std::string result);
    void RegisterConvertor(std::string targetType, Convertor convertor);

    bool IsRegistered(const Signature& signature) const;
    bool HasConvertor(std::string_view targetType) const;

    // Distinct entries of each kind, in first-registration order.
    const std::vector<Signature>& Actions() const { return m_actionList; }
    const std::vector<Signature>& Functions() const { return m_functionList; }
    const std::vector<std::string>& ConvertorTargets() const { return m_convertorList; }
    // Every registration call, repeats included, in call order.
    const std::vector<Entry>& Log() const { return m_log; }

    // The callback of type `targetType` for the wrapped script callable. A plain target
    // ("action(int)", "function(int) → bool") needs its signature registered; a named target
    // needs its convertor and the callable's signature registered.
    [[nodiscard]] Result<CallablePtr> Convert(const CallablePtr& wrapped, std::string_view targetType) const;

private:
    std::vector<Signature> m_actionList;
    std::vector<Signature> m_functionList;
    std::unordered_set<std::string> m_actionSet;
    std::unordered_set<std::string> m_functionSet;
    std::vector<std::string> m_convertorList;
    std::unordered_map<std::string, Convertor> m_convertors;
    std::vector<Entry> m_log;
};

// A native std::function over a converted callback. A script failure surfaces as ScriptError.
template <typename R, typename... A>
std::function<R(A...)> TypedCallback(CallablePtr callback) {
    return [callback](A... a) -> R {
        std::vector<Value> args{ValueTraits<A>::To(std::move(a))...};
        Result<Value> r = callback->invoke(args);
        if (!r) {
            throw ScriptError(r.failure());
        }
        if constexpr (!std::is_void_v<R>) {
            return ValueTraits<R>::From(r.value());
        }
    };
}

}  // namespace farsail::script
