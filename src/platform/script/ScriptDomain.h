#pragma once
// The script domain: one loaded script assembly and everything native code does with it.
//
// Two backends implement it: the native registry (classes linked into the process,
// registered by full name; see NativeRegistry.h) and the managed runtime (an
// ECMA-335 assembly loaded from memory; see MonoDomain.h). Callers see the same
// operations on both:
//   - load an assembly and its symbols from two byte buffers (managed runtime only);
//   - list the loaded script types by full name, in the assembly's order;
//   - instantiate a script class by name, or a class deriving from a native base
//     through the cross-binding adaptor registered for that base;
//   - look methods up by name and parameter count and invoke them, statically or on
//     an object;
//   - keep a delegate registry (DelegateRegistry.h) and turn script callables into
//     native callbacks.
// Everything runs on the main thread. Script failures come back as Result failures;
// nothing here logs on behalf of the caller except a refused assembly.
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/script/DelegateRegistry.h"
#include "platform/script/Value.h"

namespace farsail::script {

// The script runtime's messages: "script: ...".
inline constexpr engine::LogDomain kScriptLog{"script: "};

class ScriptDomain;

struct ScriptType {
    std::string fullName;
    bool isClass = false;  // false for interfaces, enumerations and value types
};

// A method found on a script class; opaque to callers.
class MethodHandle {
public:
    virtual ~MethodHandle() = default;
};
using ScriptMethod = std::shared_ptr<const MethodHandle>;

// The native half of a script object deriving from a native class: the script reads the
// native base's members through it (the binding's base class forwards its properties here).
class NativeHalf {
public:
    virtual ~NativeHalf() = default;
    virtual Value GetMember(std::string_view name) const = 0;
};

// Lets script classes derive from a native class: names the native base as scripts see it,
// and builds the native object standing for one script object.
class CrossBindingAdaptor {
public:
    virtual ~CrossBindingAdaptor() = default;
    // Full name of the native base type, e.g. "BaseBehaviour".
    virtual std::string BaseTypeName() const = 0;
    // Builds the native instance bound to `object`; it keeps `object` and may keep `domain`.
    virtual std::shared_ptr<void> CreateInstance(const std::shared_ptr<ScriptDomain>& domain,
                                                 ScriptObject object) const = 0;
};

// Serves the calls script code makes into native code (`Farsail.Script.NativeCall.Invoke(type,
// method, args)` in the binding assembly): the native entry point `type`.`method` with the
// script's arguments (script delegates arrive as script objects; see AsCallable).
using NativeCallHandler =
    std::function<Result<Value>(std::string_view type, std::string_view method, std::span<const Value> args)>;

class ScriptDomain : public std::enable_shared_from_this<ScriptDomain> {
public:
    virtual ~ScriptDomain() = default;

    // Loads the script assembly and its debug symbols (symbols may be empty). Bytes that do not
    // load are refused with a log line and leave the type list empty.
    [[nodiscard]] virtual Result<void> LoadAssembly(std::span<const uint8_t> assembly,
                                                    std::span<const uint8_t> symbols) = 0;
    virtual bool Loaded() const = 0;

    // Every type of the loaded script assembly, in the assembly's order.
    virtual std::vector<ScriptType> LoadedTypes() const = 0;

    // A new instance of the script class `className` (its parameterless constructor runs).
    [[nodiscard]] virtual Result<ScriptObject> Instantiate(std::string_view className) = 0;
    // The first base type of `className` that is not a script type ("BaseBehaviour"), empty when none.
    virtual std::string NativeBaseOf(std::string_view className) const = 0;

    // The method `name` taking `paramCount` parameters declared by the object's script class or one
    // of its script base classes (native bases are not searched); nothing when there is none.
    virtual std::optional<ScriptMethod> FindMethod(const ScriptObject& object, std::string_view name,
                                                   int paramCount) const = 0;
    [[nodiscard]] virtual Result<Value> Invoke(const ScriptMethod& method, const ScriptObject& self,
                                               std::span<const Value> args) = 0;
    // Invokes the static method `method` of `className` that takes `paramCount` parameters.
    [[nodiscard]] virtual Result<Value> InvokeStatic(std::string_view className, std::string_view method,
                                                     int paramCount, std::span<const Value> args) = 0;

    // Tells the script object which native half stands behind it (nullptr to unbind).
    virtual void BindNative(const ScriptObject& object, const NativeHalf* half) = 0;

    // A script delegate (or native callable) in `value` as a plain callable; nothing when it is none.
    virtual std::optional<CallablePtr> AsCallable(const Value& value) const = 0;

    // Native entry points offered to script code. Classes of the native registry call native code
    // directly and never use it.
    void SetNativeCalls(NativeCallHandler handler) { m_nativeCalls = std::move(handler); }
    const NativeCallHandler& NativeCalls() const { return m_nativeCalls; }

    DelegateRegistry& Delegates() { return m_delegates; }
    const DelegateRegistry& Delegates() const { return m_delegates; }

    // Cross-binding adaptors, by native base type name; a later registration replaces an earlier one.
    void RegisterCrossBindingAdaptor(std::shared_ptr<const CrossBindingAdaptor> adaptor);
    const CrossBindingAdaptor* FindAdaptor(std::string_view baseTypeName) const;

    // Instantiates `className` and hands it to the adaptor of its native base, which must be
    // `baseTypeName`. Fails when the class is missing, has another base or no adaptor is registered.
    [[nodiscard]] Result<std::shared_ptr<void>> InstantiateAdapted(std::string_view className,
                                                                   std::string_view baseTypeName);

private:
    DelegateRegistry m_delegates;
    NativeCallHandler m_nativeCalls;
    std::vector<std::shared_ptr<const CrossBindingAdaptor>> m_adaptors;
};

}  // namespace farsail::script
