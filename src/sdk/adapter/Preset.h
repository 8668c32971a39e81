/*
 * Carries callables over the bridge in both directions through CallableType, which describes each
 * std::function signature. Outbound, EngineActionText wraps a callable without result in an
 * EngineAction, obtains a reference id for it and returns that id as JSON. Inbound, RemoteCallable
 * reads a proxy from JSON, gives it the cross context and returns a std::function that invokes
 * "call" on the Java object. InvokeCallable runs a callable on boxed arguments. Descriptors refer
 * to one another by pointer, so they live in function-local statics.
 */
#pragma once
// Callables across the bridge: local callables handed to the Java side become
// engine actions in the reference table; Java-side function objects come back as
// proxy actions and proxy functions. This header also describes the callable
// types (std::function) to the call layer, so any file that names a callable in a
// crossing signature includes it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/adapter/Boxes.h"
#include "sdk/cross/Api.h"
#include "sdk/cross/NativeProxy.h"
#include "sdk/cross/RefObject.h"

namespace Tempra::Adapter::Preset {

template <class... A>
class IEngineAction : public virtual Kestrin::Cross::Object {
    KESTRIN_CROSS_INTERFACE(IEngineAction, "Tempra.Adapter.Preset.IEngineAction")
public:
    virtual void call(A... args) = 0;
    KESTRIN_DISPATCH(KESTRIN_METHOD(IEngineAction, call))
};

// A local callable the Java side calls with "call".
template <class... A>
class EngineAction : public IEngineAction<A...> {
    KESTRIN_CROSS_TYPE(EngineAction, "Tempra.Adapter.Preset.EngineAction")
public:
    // Leaves _action empty; call then throws std::bad_function_call until an action is assigned.
    EngineAction() = default;
    explicit EngineAction(std::function<void(A...)> action) : _action(std::move(action)) {}
    void call(A... args) override { _action(std::move(args)...); }

    std::function<void(A...)> _action;
};

template <class... A>
class IProxyAction : public virtual Kestrin::Cross::Object {
    KESTRIN_CROSS_INTERFACE(IProxyAction, "Tempra.Adapter.Preset.IProxyAction")
public:
    virtual std::function<void(A...)> GetAction() = 0;
};

template <class R, class... A>
class IProxyFunc : public virtual Kestrin::Cross::Object {
    KESTRIN_CROSS_INTERFACE(IProxyFunc, "Tempra.Adapter.Preset.IProxyFunc")
public:
    virtual std::function<R(A...)> GetFunc() = 0;
};

// A Java-side function object without result; the action it gives keeps it alive.
template <class... A>
class ProxyAction : public Kestrin::Cross::Impl::BaseNativeProxy, public IProxyAction<A...> {
    KESTRIN_CROSS_TYPE(ProxyAction, "Tempra.Adapter.Preset.ProxyAction")
public:
    std::function<void(A...)> GetAction() override {
        // Needs a proxy already owned by a shared_ptr. The lambda captures this pointer instead of
        // a bare this, so the action stays usable after the caller drops the proxy.
        auto self = std::dynamic_pointer_cast<ProxyAction>(this->shared_from_this());
        return [self](A... args) {
            // The context and the reference are read from the proxy at each call, not when the
            // action is made. CrossVoid fills the result type that Invoke asks for, and the value
            // is dropped.
            Kestrin::Cross::Impl::NativeInvocationHandler::Invoke<std::shared_ptr<Base::Boxed::CrossVoid>,
                                                                  A...>(self->_crossContext, self->__ref,
                                                                        "call", args...);
        };
    }
};

// A Java-side function object with a result (result type first, then the arguments).
template <class R, class... A>
class ProxyFunc : public Kestrin::Cross::Impl::BaseNativeProxy, public IProxyFunc<R, A...> {
    KESTRIN_CROSS_TYPE(ProxyFunc, "Tempra.Adapter.Preset.ProxyFunc")
public:
    std::function<R(A...)> GetFunc() override {
        auto self = std::dynamic_pointer_cast<ProxyFunc>(this->shared_from_this());
        return [self](A... args) -> R {
            return Kestrin::Cross::Impl::NativeInvocationHandler::Invoke<R, A...>(
                self->_crossContext, self->__ref, "call", args...);
        };
    }
};

// The definitions of the callable types with n type arguments.
template <size_t N>
const Kestrin::Cross::TypeDesc& ActionDefinition() {
    // One static per N gives the definition a lasting address, which CallableType stores. N = 2
    // passes "System.Action`2".
    static const Kestrin::Cross::TypeDesc desc =
        Kestrin::Cross::detail::MakeDefinition("System.Action`" + std::to_string(N));
    return desc;
}
template <size_t N>
const Kestrin::Cross::TypeDesc& FuncDefinition() {
    // N counts the result too: a function of two arguments uses N = 3 and passes "System.Func`3".
    static const Kestrin::Cross::TypeDesc desc =
        Kestrin::Cross::detail::MakeDefinition("System.Func`" + std::to_string(N));
    return desc;
}

namespace detail {

[[noreturn]] void ThrowNullProxy();

// Reads a P through its own descriptor and makes it ready to call. Text that yields a null proxy
// throws instead of giving a callable with nothing behind it.
template <class P>
std::shared_ptr<P> ReadProxy(std::string_view text, Kestrin::Cross::Api::ICrossContext& context) {
    const auto& type = Kestrin::Cross::TypeOf<P>();
    auto proxy = type.readJson(text).template Get<std::shared_ptr<P>>();
    if (!proxy)
        ThrowNullProxy();
    // Must happen before the callable runs, since the lambdas of GetAction and GetFunc invoke
    // through _crossContext.
    proxy->SetCrossContext(context.shared_from_this());
    return proxy;
}

}  // namespace detail

}  // namespace Tempra::Adapter::Preset

namespace Kestrin::Cross {

template <class R, class... A>
struct CallableType<R(A...)> {
    using Fn = std::function<R(A...)>;
    static constexpr bool kAction = std::is_void_v<R>;

    static const TypeDesc& Get() {
        // Make runs once per signature, on first use; later calls return the same object, so
        // pointers to it stay valid.
        static const TypeDesc desc = Make();
        return desc;
    }

private:
    static TypeDesc Make() {
        TypeDesc d;
        d.isDelegate = true;
        d.arguments = {&TypeOf<A>()...};
        if constexpr (kAction) {
            // An action without arguments has no definition and keeps this plain name. With
            // arguments, void(int32_t, std::string) takes ActionDefinition<2> and gets its name
            // from JoinNames below.
            if constexpr (sizeof...(A) == 0) {
                d.name = "System.Action";
            } else {
                d.definition = &Tempra::Adapter::Preset::ActionDefinition<sizeof...(A)>();
            }
            // Set for callables without a result only; a function with one leaves it unset.
            d.engineActionText = &EngineActionText;
        } else {
            // The result goes last here, although ProxyFunc takes it first: bool(int32_t) gives
            // the arguments int32_t, bool and FuncDefinition<2>.
            d.arguments.push_back(&TypeOf<R>());
            d.definition = &Tempra::Adapter::Preset::FuncDefinition<sizeof...(A) + 1>();
        }
        if (d.definition != nullptr)
            d.name = detail::JoinNames(d.definition->name, d.arguments);
        // Static because the descriptor keeps its address after Make has returned.
        static const Method method = [] {
            Method m;
            m.name = "Invoke";
            m.params = {&TypeOf<A>()...};
            if constexpr (!kAction)
                m.result = &TypeOf<R>();
            m.invoke = &InvokeCallable;
            return m;
        }();
        d.delegateMethod = &method;
        d.remoteCallable = &RemoteCallable;
        return d;
    }

    // args must hold one box per parameter, in order; box i is read as the decayed type of
    // parameter i.
    static Box InvokeCallable(const Box& receiver, std::vector<Box>& args) {
        return Call(receiver.Get<Fn>(), args, std::index_sequence_for<A...>{});
    }
    template <size_t... I>
    static Box Call(const Fn& fn, std::vector<Box>& args, std::index_sequence<I...>) {
        // An empty function is reported as a null receiver before an argument is unboxed.
        if (!fn)
            detail::ThrowNullReceiver();
        if constexpr (kAction) {
            fn(args[I].template Get<std::decay_t<A>>()...);
            // No result is expressed as a default Box.
            return Box();
        } else {
            return Box::Of<std::decay_t<R>>(fn(args[I].template Get<std::decay_t<A>>()...));
        }
    }

    // The proxy pointer is a temporary here; the returned Fn holds its own share of the proxy.
    // Types are decayed, so a const std::string& parameter uses a proxy over std::string, whose
    // function then converts to Fn.
    static Box RemoteCallable(std::string_view text, Api::ICrossContext& context) {
        namespace P = Tempra::Adapter::Preset;
        if constexpr (kAction) {
            return Box::Of<Fn>(
                P::detail::ReadProxy<P::ProxyAction<std::decay_t<A>...>>(text, context)->GetAction());
        } else {
            return Box::Of<Fn>(
                P::detail::ReadProxy<P::ProxyFunc<std::decay_t<R>, std::decay_t<A>...>>(text, context)
                    ->GetFunc());
        }
    }

    static std::string EngineActionText(const Box& callable, Api::IReferenceManager& references) {
        namespace P = Tempra::Adapter::Preset;
        using Action = P::EngineAction<std::decay_t<A>...>;
        using Contract = P::IEngineAction<std::decay_t<A>...>;
        // Held as the contract type so that the box made from it matches the TypeOf<Contract>()
        // passed to Ref. Each call makes a new wrapper, even for the same callable.
        std::shared_ptr<Contract> action = std::make_shared<Action>(callable.Get<Fn>());
        int64_t id = references.Ref(TypeOf<Contract>(), Box::Of(action));
        return Bean::RefObject::Engine(id).ToJson();
    }
};

}  // namespace Kestrin::Cross
