#include "platform/script/NativeRegistry.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace farsail::script {

namespace {

class NativeObjectHandle : public ObjectHandle {
public:
    NativeObjectHandle(std::shared_ptr<const NativeClassInfo> info, std::shared_ptr<void> instance)
        : info(std::move(info)), instance(std::move(instance)) {}
    std::string ClassName() const override { return info->fullName; }

    std::shared_ptr<const NativeClassInfo> info;
    std::shared_ptr<void> instance;
};

class NativeMethodHandle : public MethodHandle {
public:
    explicit NativeMethodHandle(const NativeMethodInfo* method) : method(method) {}
    const NativeMethodInfo* method;
};

const NativeMethodInfo* FindIn(const NativeClassInfo& info, std::string_view name, int paramCount,
                               bool isStatic) {
    for (const auto& m : info.methods) {
        if (m.name == name && m.paramCount == paramCount && m.isStatic == isStatic) {
            return &m;
        }
    }
    return nullptr;
}

}  // namespace

NativeRegistry& NativeRegistry::Process() {
    static NativeRegistry registry;
    return registry;
}

void NativeRegistry::Add(const std::string& assembly, NativeClassInfo info) {
    auto& types = m_assemblies[assembly];
    auto shared = std::make_shared<const NativeClassInfo>(std::move(info));
    auto it = std::find_if(types.begin(), types.end(),
                           [&](const auto& t) { return t->fullName == shared->fullName; });
    if (it != types.end()) {
        *it = std::move(shared);
    } else {
        types.push_back(std::move(shared));
    }
}

std::vector<std::shared_ptr<const NativeClassInfo>> NativeRegistry::Assembly(
    std::string_view assembly) const {
    auto it = m_assemblies.find(assembly);
    return it == m_assemblies.end() ? std::vector<std::shared_ptr<const NativeClassInfo>>{} : it->second;
}

void NativeRegistry::RemoveAssembly(std::string_view assembly) {
    auto it = m_assemblies.find(assembly);
    if (it != m_assemblies.end()) {
        m_assemblies.erase(it);
    }
}

NativeScriptDomain::NativeScriptDomain(const NativeRegistry& registry) : m_registry(registry) {}

Result<void> NativeScriptDomain::LoadLinked(std::string_view name) {
    m_types = m_registry.Assembly(name);
    m_loaded = !m_types.empty();
    if (!m_loaded) {
        return Result<void>::Fail("no linked script assembly named " + std::string(name));
    }
    return Ok();
}

Result<void> NativeScriptDomain::LoadAssembly(std::span<const uint8_t>, std::span<const uint8_t>) {
    engine::Log::Error(
        "script: the native registry cannot load an assembly image; it serves linked classes only");
    return Result<void>::Fail("the native registry loads linked assemblies only");
}

std::vector<ScriptType> NativeScriptDomain::LoadedTypes() const {
    std::vector<ScriptType> out;
    out.reserve(m_types.size());
    for (const auto& t : m_types) {
        out.push_back({t->fullName, t->isClass});
    }
    return out;
}

const NativeClassInfo* NativeScriptDomain::Find(std::string_view className) const {
    for (const auto& t : m_types) {
        if (t->fullName == className) {
            return t.get();
        }
    }
    return nullptr;
}

Result<ScriptObject> NativeScriptDomain::Instantiate(std::string_view className) {
    for (const auto& t : m_types) {
        if (t->fullName == className) {
            if (!t->factory) {
                return Result<ScriptObject>::Fail("type " + t->fullName + " cannot be instantiated");
            }
            return ScriptObject(std::make_shared<NativeObjectHandle>(t, t->factory()));
        }
    }
    return Result<ScriptObject>::Fail("TypeLoadException: no script class " + std::string(className));
}

std::string NativeScriptDomain::NativeBaseOf(std::string_view className) const {
    const NativeClassInfo* info = Find(className);
    return info ? info->nativeBase : std::string();
}

std::optional<ScriptMethod> NativeScriptDomain::FindMethod(const ScriptObject& object, std::string_view name,
                                                           int paramCount) const {
    auto* handle = dynamic_cast<const NativeObjectHandle*>(object.get());
    if (!handle) {
        return std::nullopt;
    }
    const NativeMethodInfo* m = FindIn(*handle->info, name, paramCount, false);
    if (!m) {
        return std::nullopt;
    }
    return ScriptMethod(std::make_shared<NativeMethodHandle>(m));
}

Result<Value> NativeScriptDomain::Invoke(const ScriptMethod& method, const ScriptObject& self,
                                         std::span<const Value> args) {
    auto* m = dynamic_cast<const NativeMethodHandle*>(method.get());
    auto* handle = dynamic_cast<const NativeObjectHandle*>(self.get());
    if (!m || !handle) {
        return Result<Value>::Fail("NullReferenceException: method or object of another backend");
    }
    if (static_cast<int>(args.size()) != m->method->paramCount) {
        return Result<Value>::Fail("TargetParameterCountException: " + m->method->name + " takes " +
                                   std::to_string(m->method->paramCount) + " arguments");
    }
    return m->method->call(handle->instance.get(), args);
}

Result<Value> NativeScriptDomain::InvokeStatic(std::string_view className, std::string_view method,
                                               int paramCount, std::span<const Value> args) {
    const NativeClassInfo* info = Find(className);
    if (!info) {
        return Result<Value>::Fail("TypeLoadException: no script class " + std::string(className));
    }
    const NativeMethodInfo* m = FindIn(*info, method, paramCount, true);
    if (!m) {
        return Result<Value>::Fail("MissingMethodException: " + std::string(className) + "." +
                                   std::string(method) + " with " + std::to_string(paramCount) +
                                   " parameters");
    }
    if (static_cast<int>(args.size()) != paramCount) {
        return Result<Value>::Fail("TargetParameterCountException: " + std::string(method) + " takes " +
                                   std::to_string(paramCount) + " arguments");
    }
    return m->call(nullptr, args);
}

void NativeScriptDomain::BindNative(const ScriptObject& object, const NativeHalf* half) {
    auto* handle = dynamic_cast<const NativeObjectHandle*>(object.get());
    if (handle && handle->info->asBound) {
        handle->info->asBound(handle->instance.get())->m_native = half;
    }
}

std::optional<CallablePtr> NativeScriptDomain::AsCallable(const Value& value) const {
    if (auto* c = std::get_if<CallablePtr>(&value)) {
        if (*c) {
            return *c;
        }
    }
    return std::nullopt;
}

void* NativeScriptDomain::InstanceOf(const ScriptObject& object) {
    auto* handle = dynamic_cast<const NativeObjectHandle*>(object.get());
    return handle ? handle->instance.get() : nullptr;
}

}  // namespace farsail::script
