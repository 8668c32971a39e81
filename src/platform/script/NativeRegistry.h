#pragma once
// Native registry backend: the script assembly of builds without the managed runtime.
//
// Classes linked into the process register under an assembly name ("HotFix") with their
// full name, their native base type name (when they derive from a native class through an
// adaptor), a factory and their methods by name and parameter count. A NativeScriptDomain
// opened on that assembly name then serves the ScriptDomain operations exactly like the
// managed runtime: listing types, instantiating, finding and invoking methods, static calls,
// cross-binding adaptors and the delegate registry. Registration happens before main (see
// NativeClassBuilder) or in tests; lookups are main-thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/script/ScriptDomain.h"

namespace farsail::script {

// Base of native script classes that read their native half (the adaptor's base members).
class NativeBound {
public:
    virtual ~NativeBound() = default;
    const NativeHalf* Native() const { return m_native; }
    // Reads a member of the native base ("param"); nothing when unbound.
    Value NativeMember(std::string_view name) const { return m_native ? m_native->GetMember(name) : Value(); }

private:
    friend class NativeScriptDomain;
    const NativeHalf* m_native = nullptr;
};

struct NativeMethodInfo {
    std::string name;
    int paramCount = 0;
    bool isStatic = false;
    // `self` is the instance made by the class factory (nullptr for static methods).
    std::function<Result<Value>(void* self, std::span<const Value> args)> call;
};

struct NativeClassInfo {
    std::string fullName;
    std::string nativeBase;  // empty when the class derives from no native class
    bool isClass = true;
    std::function<std::shared_ptr<void>()> factory;  // empty for types that are not instantiated
    std::function<NativeBound*(void*)> asBound;      // empty when instances are not NativeBound
    std::vector<NativeMethodInfo> methods;
    // Native classes an instance may be used as directly (the reflection path), by C++ type.
    std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(const std::shared_ptr<void>&)>>
        upcasts;
};

class NativeRegistry {
public:
    // The registry of the process, filled by the classes linked into it.
    static NativeRegistry& Process();

    // Adds a class to `assembly`; a class registered again under the same full name replaces the first.
    void Add(const std::string& assembly, NativeClassInfo info);
    // Types of `assembly` in registration order; empty when nothing was registered under that name.
    std::vector<std::shared_ptr<const NativeClassInfo>> Assembly(std::string_view assembly) const;
    void RemoveAssembly(std::string_view assembly);

private:
    std::map<std::string, std::vector<std::shared_ptr<const NativeClassInfo>>, std::less<>> m_assemblies;
};

class NativeScriptDomain : public ScriptDomain {
public:
    explicit NativeScriptDomain(const NativeRegistry& registry = NativeRegistry::Process());

    // Opens the linked assembly `name` (the reflected "HotFix"); fails when nothing is registered
    // under that name.
    [[nodiscard]] Result<void> LoadLinked(std::string_view name);

    // Byte images are a managed-runtime form; this backend refuses them.
    [[nodiscard]] Result<void> LoadAssembly(std::span<const uint8_t> assembly,
                                            std::span<const uint8_t> symbols) override;
    bool Loaded() const override { return m_loaded; }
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

    // The native instance behind a script object of this backend (nullptr for other handles).
    static void* InstanceOf(const ScriptObject& object);

    // A new instance of `className` used directly as the native class B (the reflection path of
    // builds without the managed runtime); nullptr when there is no such class or it is not a B.
    template <typename B>
    std::shared_ptr<B> InstantiateAs(std::string_view className) const {
        const NativeClassInfo* info = Find(className);
        if (!info || !info->factory)
            return nullptr;
        auto it = info->upcasts.find(std::type_index(typeid(B)));
        if (it == info->upcasts.end())
            return nullptr;
        return std::static_pointer_cast<B>(it->second(info->factory()));
    }

private:
    const NativeClassInfo* Find(std::string_view className) const;

    const NativeRegistry& m_registry;
    bool m_loaded = false;
    std::vector<std::shared_ptr<const NativeClassInfo>> m_types;
};

// Builds and registers a native script class of type T:
//   NativeClassBuilder<UILogin>("UILogin").Base("BaseBehaviour").Method("Update",
//   &UILogin::Update).Register("HotFix");
template <typename T>
class NativeClassBuilder {
public:
    explicit NativeClassBuilder(std::string fullName) {
        m_info.fullName = std::move(fullName);
        if constexpr (std::is_default_constructible_v<T> && std::is_class_v<T>) {
            m_info.factory = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        }
        if constexpr (std::is_base_of_v<NativeBound, T>) {
            m_info.asBound = [](void* self) -> NativeBound* { return static_cast<T*>(self); };
        }
    }
    NativeClassBuilder& Base(std::string nativeBase) {
        m_info.nativeBase = std::move(nativeBase);
        return *this;
    }
    // Instances may be used directly as the native class B (T derives from B).
    template <typename B>
    NativeClassBuilder& As() {
        static_assert(std::is_base_of_v<B, T>);
        m_info.upcasts[std::type_index(typeid(B))] = [](const std::shared_ptr<void>& p) {
            return std::static_pointer_cast<void>(
                std::static_pointer_cast<B>(std::static_pointer_cast<T>(p)));
        };
        return *this;
    }
    NativeClassBuilder& NotAClass() {
        m_info.isClass = false;
        m_info.factory = nullptr;
        return *this;
    }
    // A parameterless member returning nothing.
    NativeClassBuilder& Method(std::string name, void (T::*fn)()) {
        m_info.methods.push_back(
            {std::move(name), 0, false, [fn](void* self, std::span<const Value>) -> Result<Value> {
                 (static_cast<T*>(self)->*fn)();
                 return Value();
             }});
        return *this;
    }
    // A member taking and returning Values.
    NativeClassBuilder& Method(std::string name, int paramCount,
                               std::function<Result<Value>(T&, std::span<const Value>)> fn) {
        m_info.methods.push_back(
            {std::move(name), paramCount, false,
             [fn](void* self, std::span<const Value> args) { return fn(*static_cast<T*>(self), args); }});
        return *this;
    }
    NativeClassBuilder& Static(std::string name, void (*fn)()) {
        m_info.methods.push_back(
            {std::move(name), 0, true, [fn](void*, std::span<const Value>) -> Result<Value> {
                 fn();
                 return Value();
             }});
        return *this;
    }
    NativeClassBuilder& Static(std::string name, int paramCount,
                               std::function<Result<Value>(std::span<const Value>)> fn) {
        m_info.methods.push_back({std::move(name), paramCount, true,
                                  [fn](void*, std::span<const Value> args) { return fn(args); }});
        return *this;
    }
    void Register(const std::string& assembly, NativeRegistry& registry = NativeRegistry::Process()) {
        registry.Add(assembly, std::move(m_info));
    }

private:
    NativeClassInfo m_info;
};

}  // namespace farsail::script
