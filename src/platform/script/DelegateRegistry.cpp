/*
 * Records which script callback signatures may cross into native code and converts wrapped
 * callables to native callback types. Signatures are compared through their text form, which
 * serves as the key for registration and lookup. Convert checks the callable and its signature
 * first, then returns it unchanged for its own plain type or passes it to the convertor registered
 * under the target name.
 */
#include "platform/script/DelegateRegistry.h"

namespace farsail::script {

namespace {
std::string JoinParams(const std::vector<std::string>& params) {
    std::string out;
    for (size_t i = 0; i < params.size(); ++i) {
        if (i)
            out += ", ";
        out += params[i];
    }
    return out;
}
}  // namespace

// Gives "(int, string)" for an action and "(int) → bool" for a function; with no parameters the
// brackets remain.
std::string Signature::Text() const {
    std::string text = "(" + JoinParams(params) + ")";
    if (result)
        text += " \u2192 " + *result;
    return text;
}

// Gives "action" without brackets when there is nothing to pass, otherwise "action(int)" or
// "function(int) → bool". Convert compares target names with this exact spelling, spaces included.
std::string Signature::PlainTypeName() const {
    if (IsAction()) {
        return params.empty() ? "action" : "action(" + JoinParams(params) + ")";
    }
    return "function(" + JoinParams(params) + ") \u2192 " + *result;
}

Convertor ForwardingConvertor(Signature plain) {
    return [plain = std::move(plain)](CallablePtr wrapped) -> CallablePtr {
        auto converted = std::make_shared<Callable>();
        converted->signature = plain;
        // Both checks run when the callback is invoked, so a wrong or missing callable still
        // converts and fails only at the call. The lambda holds its own reference to the wrapped
        // callable, which keeps it alive as long as the callback.
        converted->invoke = [plain, wrapped](std::span<const Value> args) -> Result<Value> {
            if (!wrapped) {
                return Result<Value>::Fail(
                    "NullReferenceException: the converted callback has no script callable");
            }
            if (!(wrapped->signature == plain)) {
                return Result<Value>::Fail("InvalidCastException: " + wrapped->signature.PlainTypeName() +
                                           " is not " + plain.PlainTypeName());
            }
            return wrapped->invoke(args);
        };
        return converted;
    };
}

void DelegateRegistry::RegisterAction(std::vector<std::string> params) {
    Signature s = Signature::Action(std::move(params));
    std::string text = s.Text();
    // Logged before the duplicate test, so repeats appear in the log but not in the list of
    // distinct signatures. The text is taken before the signature is moved away.
    m_log.push_back({Kind::Action, text});
    if (m_actionSet.insert(text).second) {
        m_actionList.push_back(std::move(s));
    }
}

void DelegateRegistry::RegisterFunction(std::vector<std::string> params, std::string result) {
    Signature s = Signature::Function(std::move(params), std::move(result));
    std::string text = s.Text();
    m_log.push_back({Kind::Function, text});
    if (m_functionSet.insert(text).second) {
        m_functionList.push_back(std::move(s));
    }
}

void DelegateRegistry::RegisterConvertor(std::string targetType, Convertor convertor) {
    m_log.push_back({Kind::Convertor, targetType});
    // The map copies the name, which leaves it free to be moved into the list below. A replaced
    // convertor keeps its first position there.
    auto [it, inserted] = m_convertors.insert_or_assign(targetType, std::move(convertor));
    if (inserted) {
        m_convertorList.push_back(std::move(targetType));
    }
}

// The action without parameters always passes; a function without parameters still has to be
// registered.
bool DelegateRegistry::IsRegistered(const Signature& signature) const {
    if (signature.IsAction()) {
        return signature.params.empty() || m_actionSet.count(signature.Text()) > 0;
    }
    return m_functionSet.count(signature.Text()) > 0;
}

bool DelegateRegistry::HasConvertor(std::string_view targetType) const {
    return m_convertors.count(std::string(targetType)) > 0;
}

Result<CallablePtr> DelegateRegistry::Convert(const CallablePtr& wrapped, std::string_view targetType) const {
    if (!wrapped) {
        return Result<CallablePtr>::Fail("NullReferenceException: no script callable to convert to " +
                                         std::string(targetType));
    }
    // Comes before the target is looked at, so even a named target with a convertor fails when the
    // callable's own signature is unregistered.
    if (!IsRegistered(wrapped->signature)) {
        return Result<CallablePtr>::Fail("delegate signature " + wrapped->signature.Text() +
                                         " is not registered");
    }
    // For a callable "(int) → bool", the target "function(int) → bool" returns the same pointer
    // with no new wrapper. Any other name, such as "action(int)", needs a convertor.
    if (targetType == wrapped->signature.PlainTypeName()) {
        return wrapped;
    }
    auto it = m_convertors.find(std::string(targetType));
    if (it == m_convertors.end()) {
        return Result<CallablePtr>::Fail("no delegate convertor registered for " + std::string(targetType));
    }
    return it->second(wrapped);
}

}  // namespace farsail::script
