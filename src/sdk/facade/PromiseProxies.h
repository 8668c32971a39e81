/*
 * Forwards the calls of three promise contracts to objects on the Java side. Each override passes
 * the inherited context and reference, with a Java method name, to
 * NativeInvocationHandler::Invoke, whose explicit template arguments give the result type first
 * and then the argument types. The ProxyClassOf specializations at the end map the two generic
 * contracts to their proxies, so code holding only the contract type can find the class.
 */
#pragma once
// Proxies of the promise contracts: a promise, awaiter or cancellation handle living
// on the Java side, used like a local one. Instances exist for every reference type
// and for int, long, float and double.
#include <memory>

#include "sdk/adapter/Boxes.h"
#include "sdk/adapter/Promise.h"
#include "sdk/cross/NativeProxy.h"

namespace OmTechnology::Adapter::Gen {

class GenClass_IDisposable : public Kestrin::Cross::Impl::BaseNativeProxy,
                             public Tempra::Base::Api::IDisposable {
    KESTRIN_CROSS_TYPE(GenClass_IDisposable, "OmTechnology.Adapter.Gen.GenClass_IDisposable")
public:
    // The Java call is typed as returning CrossVoid, and that result is dropped because the
    // contract returns nothing.
    void Cancel() override {
        Kestrin::Cross::Impl::NativeInvocationHandler::Invoke<
            std::shared_ptr<Tempra::Base::Boxed::CrossVoid>>(_crossContext, __ref, "cancel");
    }
    bool IsCanceled() override {
        return Kestrin::Cross::Impl::NativeInvocationHandler::Invoke<bool>(_crossContext, __ref,
                                                                           "isCanceled");
    }
};

template <class T>
class GenClass_IAwaitable_1 : public Kestrin::Cross::Impl::BaseNativeProxy,
                              public Tempra::Base::Api::IAwaitable<T> {
    // The suffix after the backtick is the .NET notation for a generic type with one type
    // parameter.
    KESTRIN_CROSS_TYPE(GenClass_IAwaitable_1, "OmTechnology.Adapter.Gen.GenClass_IAwaitable_1`1")
public:
    // The awaiter goes as a reference to a local object.
    void Await(std::shared_ptr<Tempra::Base::Api::IAwaiter<T>> awaiter) override {
        Kestrin::Cross::Impl::NativeInvocationHandler::Invoke<
            std::shared_ptr<Tempra::Base::Boxed::CrossVoid>, std::shared_ptr<Tempra::Base::Api::IAwaiter<T>>>(
            this->_crossContext, this->__ref, "await", awaiter);
    }
};

template <class T>
class GenClass_IAwaiter_1 : public Kestrin::Cross::Impl::BaseNativeProxy,
                            public Tempra::Base::Api::IAwaiter<T> {
    KESTRIN_CROSS_TYPE(GenClass_IAwaiter_1, "OmTechnology.Adapter.Gen.GenClass_IAwaiter_1`1")
public:
    using Void = std::shared_ptr<Tempra::Base::Boxed::CrossVoid>;
    // T is named explicitly, so the value goes out as the contract's type: for IAwaiter<double>
    // the call is Invoke<Void, double>.
    void OnSuccess(T t) override {
        Kestrin::Cross::Impl::NativeInvocationHandler::Invoke<Void, T>(this->_crossContext, this->__ref,
                                                                       "onSuccess", t);
    }
    void OnError(Tempra::Base::Api::Exception e) override {
        Kestrin::Cross::Impl::NativeInvocationHandler::Invoke<Void, Tempra::Base::Api::Exception>(
            this->_crossContext, this->__ref, "onError", e);
    }
    void OnSubscribe(std::shared_ptr<Tempra::Base::Api::IDisposable> disposable) override {
        Kestrin::Cross::Impl::NativeInvocationHandler::Invoke<
            Void, std::shared_ptr<Tempra::Base::Api::IDisposable>>(this->_crossContext, this->__ref,
                                                                   "onSubscribe", disposable);
    }
};

}  // namespace OmTechnology::Adapter::Gen

// Stands at global scope because a specialization has to be declared in a namespace enclosing its
// primary template, and it must be seen before the first use that would instantiate it for an
// IAwaitable.
template <class T>
struct Kestrin::Cross::ProxyClassOf<Tempra::Base::Api::IAwaitable<T>> {
    using type = OmTechnology::Adapter::Gen::GenClass_IAwaitable_1<T>;
};
template <class T>
struct Kestrin::Cross::ProxyClassOf<Tempra::Base::Api::IAwaiter<T>> {
    using type = OmTechnology::Adapter::Gen::GenClass_IAwaiter_1<T>;
};
