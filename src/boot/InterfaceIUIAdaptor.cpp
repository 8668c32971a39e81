/*
 * Passes native calls on to script objects and gives the script domain native objects to stand for
 * them. Each adaptor holds its domain, its script instance and one ForwardedMethod per script
 * method; a call goes through Found, which searches once, and then through the domain's Invoke. A
 * method the script class lacks yields an empty Value, while a failing one throws ScriptError. The
 * CreateInstance methods hand the adaptors out as untyped pointers, so the type stored there must
 * match the type the receiver casts back to.
 */
#include "boot/InterfaceIUIAdaptor.h"

namespace farsail::boot {

bool ForwardedMethod::Found(script::ScriptDomain& domain, const script::ScriptObject& self) {
    // The first domain and object decide the lookup for good and later ones are not compared, so
    // one ForwardedMethod must stay with one script object, as the adaptors' fields do.
    if (!m_got) {
        m_method = domain.FindMethod(self, m_name, m_paramCount);
        m_got = true;
        ++m_lookups;
    }
    return m_method.has_value();
}

script::Value ForwardedMethod::Call(script::ScriptDomain& domain, const script::ScriptObject& self,
                                    std::span<const script::Value> args) {
    // The empty Value looks the same as that of a script method returning nothing; callers that
    // must tell them apart ask Found first, as CallFirst and ToString do.
    if (!Found(domain, self)) {
        return script::Value();
    }
    script::Result<script::Value> r = domain.Invoke(*m_method, self, args);
    if (!r) {
        throw script::ScriptError(r.failure());
    }
    return std::move(r).value();
}

}  // namespace farsail::boot

using farsail::script::ScriptDomain;
using farsail::script::ScriptObject;
using farsail::script::Value;

// ---- InterfaceIUIAdaptor ----

InterfaceIUIAdaptor::Adaptor::Adaptor(std::shared_ptr<ScriptDomain> appdomain, ScriptObject instance)
    : m_appdomain(std::move(appdomain)), m_instance(std::move(instance)) {
    // The domain is given a plain pointer to this adaptor, so the destructor has to take it back;
    // a copy would break that pairing.
    m_appdomain->BindNative(m_instance, this);
}

InterfaceIUIAdaptor::Adaptor::~Adaptor() {
    m_appdomain->BindNative(m_instance, nullptr);
}

void InterfaceIUIAdaptor::Adaptor::BaseInit() {
    (void)m_baseInit.Call(*m_appdomain, m_instance);
}

void InterfaceIUIAdaptor::Adaptor::Update() {
    (void)m_update.Call(*m_appdomain, m_instance);
}

void InterfaceIUIAdaptor::Adaptor::BaseInitIL(farsail::boot::TransformRef tran, std::string param,
                                              std::function<void()> openCallback) {
    // A script class cannot override the base's non-virtual BaseInitIL, so the operation found on
    // its base type is always the native one.
    BaseBehaviour::BaseInitIL(std::move(tran), std::move(param), std::move(openCallback));
}

// Names other than these two give an empty Value, not an error.
Value InterfaceIUIAdaptor::Adaptor::GetMember(std::string_view name) const {
    if (name == "param")
        return param;
    if (name == "enabled")
        return enabled;
    return Value();
}

std::shared_ptr<void> InterfaceIUIAdaptor::CreateInstance(const std::shared_ptr<ScriptDomain>& domain,
                                                          ScriptObject object) const {
    // Converted to BaseBehaviour before the type is erased: Adaptor has two bases, and
    // Launch::AddOnUI casts the untyped pointer straight back to BaseBehaviour, so the address
    // must already be that of this base.
    std::shared_ptr<BaseBehaviour> adaptor = std::make_shared<Adaptor>(domain, std::move(object));
    return adaptor;
}

// ---- RoutineAdapter ----

RoutineAdapter::Adaptor::Adaptor(std::shared_ptr<ScriptDomain> appdomain, ScriptObject instance)
    : m_appdomain(std::move(appdomain)), m_instance(std::move(instance)) {}

Value RoutineAdapter::Adaptor::CallFirst(farsail::boot::ForwardedMethod& a,
                                         farsail::boot::ForwardedMethod& b) {
    // A script class may implement the member under its plain name or under the interface's full
    // name; the plain one wins, and with neither the result is an empty Value.
    if (a.Found(*m_appdomain, m_instance))
        return a.Call(*m_appdomain, m_instance);
    return b.Call(*m_appdomain, m_instance);
}

Value RoutineAdapter::Adaptor::Current() {
    return CallFirst(m_current, m_currentExplicit);
}

bool RoutineAdapter::Adaptor::MoveNext() {
    return farsail::script::ValueTraits<bool>::From(m_moveNext.Call(*m_appdomain, m_instance));
}

void RoutineAdapter::Adaptor::Reset() {
    (void)m_reset.Call(*m_appdomain, m_instance);
}

void RoutineAdapter::Adaptor::Dispose() {
    (void)CallFirst(m_dispose, m_disposeExplicit);
}

std::string RoutineAdapter::Adaptor::ToString() {
    if (m_toString.Found(*m_appdomain, m_instance)) {
        return farsail::script::ValueTraits<std::string>::From(m_toString.Call(*m_appdomain, m_instance));
    }
    return m_instance->ClassName();
}

std::shared_ptr<void> RoutineAdapter::CreateInstance(const std::shared_ptr<ScriptDomain>& domain,
                                                     ScriptObject object) const {
    return Wrap(domain, std::move(object));
}

std::shared_ptr<RoutineAdapter::Adaptor> RoutineAdapter::Wrap(const std::shared_ptr<ScriptDomain>& domain,
                                                              ScriptObject object) {
    return std::make_shared<Adaptor>(domain, std::move(object));
}

// ---- InterfaceISerializationBinderAdaptor ----

InterfaceISerializationBinderAdaptor::SerializationBinderAdaptor::SerializationBinderAdaptor(
    std::shared_ptr<ScriptDomain> appdomain, ScriptObject instance)
    : m_appdomain(std::move(appdomain)), m_instance(std::move(instance)) {}

Value InterfaceISerializationBinderAdaptor::SerializationBinderAdaptor::BindToType(
    const std::string& assemblyName, const std::string& typeName) {
    // The order and number of arguments must fit the two-parameter method that m_bindToType
    // searches for.
    const Value args[] = {Value(assemblyName), Value(typeName)};
    return m_bindToType.Call(*m_appdomain, m_instance, args);
}

std::shared_ptr<void> InterfaceISerializationBinderAdaptor::CreateInstance(
    const std::shared_ptr<ScriptDomain>& domain, ScriptObject object) const {
    // Stored as the base type for the same reason as in InterfaceIUIAdaptor::CreateInstance.
    std::shared_ptr<SerializationBinder> binder =
        std::make_shared<SerializationBinderAdaptor>(domain, std::move(object));
    return binder;
}
