#pragma once
// Managed-runtime backend: a real ECMA-335 runtime (Mono) hosting the script assembly.
//
// The runtime starts once per process, on first use; every MonoScriptDomain is an
// application domain of its own, unloaded when the domain and every object handle,
// method and callable made from it are gone. A domain first loads the binding assembly
// (our C# declarations of the native base classes, e.g. `BaseBehaviour`), whose types
// are not listed, then the script assembly and its symbols, both from memory.
//
// Script classes deriving from a binding class reach their native half through the
// binding's `Farsail.Script.NativeBound` base (BindNative sets it). Script delegates
// become Callables whose signature is read from the delegate's Invoke method: primitive
// types by their type words, script classes as "script object", any other type by its
// runtime name. Script exceptions come back as failures with message and stack trace.
// Main thread only.
#include <memory>

#include "platform/script/ScriptDomain.h"

namespace farsail::script {

class MonoScriptDomain : public ScriptDomain {
public:
    // A fresh domain with the binding assembly loaded. Fails when the binding bytes do not load.
    [[nodiscard]] static Result<std::shared_ptr<MonoScriptDomain>> Create(
        std::span<const uint8_t> bindingAssembly);
    ~MonoScriptDomain() override;

    [[nodiscard]] Result<void> LoadAssembly(std::span<const uint8_t> assembly,
                                            std::span<const uint8_t> symbols) override;
    bool Loaded() const override;
    std::vector<ScriptType> LoadedTypes() const override;
    [[nodiscard]] Result<ScriptObject> Instantiate(std::string_view className) override;
    std::string NativeBaseOf(std::string_view className) const override;
    std::optional<ScriptMethod> FindMethod(const ScriptObject& object, std::string_view name,
                                           int paramCount) const override;
    [[nodiscard]] Result<Value> Invoke(const ScriptMethod& method, const ScriptObject& self,
                                       std::span<const Value> args) override;
    [[nodiscard]] Result<Value> InvokeStatic(std::string_view className, std::string_view method,
                                             int paramCount, std::span<const Value> args) override;
    void BindNative(const ScriptObject& object, const NativeHalf* half) override;
    std::optional<CallablePtr> AsCallable(const Value& value) const override;

    struct State;
    const std::shared_ptr<State>& SharedState() const { return m_state; }

private:
    explicit MonoScriptDomain(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};

}  // namespace farsail::script
