#pragma once
// Cross-binding adaptors: how script classes derive from native classes.
//
// `InterfaceIUIAdaptor` lets script window classes derive from `BaseBehaviour`: for each script
// object it builds an `Adaptor`, a `BaseBehaviour` whose `BaseInit` and `Update` call the
// script's overrides (each looked up once per object, a miss remembered too) while
// `BaseOpenUIName` and `Destory` stay the base's empty ones. The adaptor is also the script
// object's native half: script code reads `param` from it.
//
// `RoutineAdapter` lets a script routine (a script class implementing the enumerator
// interfaces) be driven from native code: `MoveNext`, `Current`, `Reset`, `Dispose` and
// `ToString` are forwarded.
//
// `InterfaceISerializationBinderAdaptor` lets a script class serve as the binary serialiser's
// type binder: `BindToType(assemblyName, typeName)` is forwarded to the script's override.
// The start-up registers only the first two (Launch::OnScriptRuntimeInit); code that wants
// script binders registers this one with its domain itself.
//
// Script failures inside forwarded operations surface as farsail::script::ScriptError.
#include <memory>
#include <optional>
#include <string>

#include "platform/script/ScriptDomain.h"
#include "ui/BaseBehaviour.h"

namespace farsail::boot {

// One forwarded script method: searched on first use, then remembered (found or not).
class ForwardedMethod {
public:
    ForwardedMethod(std::string name, int paramCount) : m_name(std::move(name)), m_paramCount(paramCount) {}
    // Invokes the script method when the class has one; nothing otherwise. Throws ScriptError on failure.
    script::Value Call(script::ScriptDomain& domain, const script::ScriptObject& self,
                       std::span<const script::Value> args = {});
    bool Found(script::ScriptDomain& domain, const script::ScriptObject& self);
    int Lookups() const { return m_lookups; }

private:
    std::string m_name;
    int m_paramCount;
    bool m_got = false;
    int m_lookups = 0;
    std::optional<script::ScriptMethod> m_method;
};

}  // namespace farsail::boot

class InterfaceIUIAdaptor : public farsail::script::CrossBindingAdaptor {
public:
    class Adaptor : public BaseBehaviour, public farsail::script::NativeHalf {
    public:
        Adaptor(std::shared_ptr<farsail::script::ScriptDomain> appdomain,
                farsail::script::ScriptObject instance);
        ~Adaptor() override;
        Adaptor(const Adaptor&) = delete;
        Adaptor& operator=(const Adaptor&) = delete;

        void BaseInit() override;
        void Update() override;
        // Calls the base operation "BaseInitIL" of the script class's base type. Not an override:
        // the host binds windows through BaseBehaviour::BaseInitIL.
        void BaseInitIL(farsail::boot::TransformRef tran, std::string param,
                        std::function<void()> openCallback);

        const farsail::script::ScriptObject& ILInstance() const { return m_instance; }
        // How often each forwarded method was searched (at most once per object).
        int BaseInitLookups() const { return m_baseInit.Lookups(); }
        int UpdateLookups() const { return m_update.Lookups(); }

        farsail::script::Value GetMember(std::string_view name) const override;

    private:
        std::shared_ptr<farsail::script::ScriptDomain> m_appdomain;
        farsail::script::ScriptObject m_instance;
        farsail::boot::ForwardedMethod m_baseInit{"BaseInit", 0};
        farsail::boot::ForwardedMethod m_update{"Update", 0};
    };

    std::string BaseTypeName() const override { return "BaseBehaviour"; }
    // Returns the Adaptor as a BaseBehaviour pointer.
    std::shared_ptr<void> CreateInstance(const std::shared_ptr<farsail::script::ScriptDomain>& domain,
                                         farsail::script::ScriptObject object) const override;
};

class RoutineAdapter : public farsail::script::CrossBindingAdaptor {
public:
    class Adaptor {
    public:
        Adaptor(std::shared_ptr<farsail::script::ScriptDomain> appdomain,
                farsail::script::ScriptObject instance);
        farsail::script::Value Current();
        bool MoveNext();
        void Reset();
        void Dispose();
        // The script's text conversion, or its class's full name when it declares none.
        std::string ToString();
        const farsail::script::ScriptObject& ILInstance() const { return m_instance; }

    private:
        farsail::script::Value CallFirst(farsail::boot::ForwardedMethod& a,
                                         farsail::boot::ForwardedMethod& b);

        std::shared_ptr<farsail::script::ScriptDomain> m_appdomain;
        farsail::script::ScriptObject m_instance;
        farsail::boot::ForwardedMethod m_current{"get_Current", 0};
        farsail::boot::ForwardedMethod m_currentExplicit{"System.Collections.IEnumerator.get_Current", 0};
        farsail::boot::ForwardedMethod m_moveNext{"MoveNext", 0};
        farsail::boot::ForwardedMethod m_reset{"Reset", 0};
        farsail::boot::ForwardedMethod m_dispose{"Dispose", 0};
        farsail::boot::ForwardedMethod m_disposeExplicit{"System.IDisposable.Dispose", 0};
        farsail::boot::ForwardedMethod m_toString{"ToString", 0};
    };

    // The enumerator interface the engine's routine runner takes.
    std::string BaseTypeName() const override { return "System.Collections.IEnumerator"; }
    // Returns a RoutineAdapter::Adaptor.
    std::shared_ptr<void> CreateInstance(const std::shared_ptr<farsail::script::ScriptDomain>& domain,
                                         farsail::script::ScriptObject object) const override;
    // Typed form of CreateInstance for native callers handed a script routine.
    static std::shared_ptr<Adaptor> Wrap(const std::shared_ptr<farsail::script::ScriptDomain>& domain,
                                         farsail::script::ScriptObject object);
};

// The binary serialiser's type binder: the type recorded under an assembly and a type name.
class SerializationBinder {
public:
    virtual ~SerializationBinder() = default;
    // The bound type as the binder gives it; nothing when it binds none.
    virtual farsail::script::Value BindToType(const std::string& assemblyName,
                                              const std::string& typeName) = 0;
};

class InterfaceISerializationBinderAdaptor : public farsail::script::CrossBindingAdaptor {
public:
    class SerializationBinderAdaptor : public SerializationBinder {
    public:
        SerializationBinderAdaptor(std::shared_ptr<farsail::script::ScriptDomain> appdomain,
                                   farsail::script::ScriptObject instance);
        // What the script's "BindToType" returns; nothing when the script class has none.
        farsail::script::Value BindToType(const std::string& assemblyName,
                                          const std::string& typeName) override;
        const farsail::script::ScriptObject& ILInstance() const { return m_instance; }
        int BindToTypeLookups() const { return m_bindToType.Lookups(); }

    private:
        std::shared_ptr<farsail::script::ScriptDomain> m_appdomain;
        farsail::script::ScriptObject m_instance;
        farsail::boot::ForwardedMethod m_bindToType{"BindToType", 2};
    };

    std::string BaseTypeName() const override { return "System.Runtime.Serialization.SerializationBinder"; }
    // Returns the SerializationBinderAdaptor as a SerializationBinder pointer.
    std::shared_ptr<void> CreateInstance(const std::shared_ptr<farsail::script::ScriptDomain>& domain,
                                         farsail::script::ScriptObject object) const override;
};
