#pragma once
// The SDK's promise library: awaitables that deliver one success value or one
// error to the awaiters that subscribe, factories for local ones, the lazy chain
// builder `Tasker`, and `MyTaskAwaiter`, through which an engine routine waits:
//
//   engine::Routine WaitForInit(std::shared_ptr<IAwaitable<int32_t>> init) {
//       int32_t code = co_await init;   // rethrows the error, if that was the outcome
//   }
//
// Errors travel as std::exception_ptr (any exception, standard or not). Nothing
// here takes a lock or switches threads: every callback runs on the thread that
// reports the outcome.
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Routine.h"
#include "sdk/cross/TypeDesc.h"

namespace Tempra::Base::Api {

using Exception = std::exception_ptr;

// The SDK's own cancellation handle (not the platform's disposal interface).
class IDisposable : public virtual Kestrin::Cross::Object {
    KESTRIN_CROSS_INTERFACE(IDisposable, "Tempra.Base.Api.IDisposable")
public:
    virtual void Cancel() = 0;
    virtual bool IsCanceled() = 0;
    KESTRIN_DISPATCH(KESTRIN_METHOD(IDisposable, Cancel), KESTRIN_METHOD(IDisposable, IsCanceled))
};

template <class T>
class IAwaiter : public virtual Kestrin::Cross::Object {
    KESTRIN_CROSS_INTERFACE(IAwaiter, "Tempra.Base.Api.IAwaiter`1")
public:
    virtual void OnSuccess(T t) = 0;
    virtual void OnError(Exception e) = 0;
    virtual void OnSubscribe(std::shared_ptr<IDisposable> disposable) = 0;
    KESTRIN_DISPATCH(KESTRIN_METHOD(IAwaiter, OnSuccess), KESTRIN_METHOD(IAwaiter, OnError),
                     KESTRIN_METHOD(IAwaiter, OnSubscribe))
};

template <class T>
class IAwaitable : public virtual Kestrin::Cross::Object {
    KESTRIN_CROSS_INTERFACE(IAwaitable, "Tempra.Base.Api.IAwaitable`1")
public:
    virtual void Await(std::shared_ptr<IAwaiter<T>> awaiter) = 0;
    KESTRIN_DISPATCH(KESTRIN_METHOD(IAwaitable, Await))
};

template <class T>
using AwaiterPtr = std::shared_ptr<IAwaiter<T>>;
template <class T>
using AwaitablePtr = std::shared_ptr<IAwaitable<T>>;

struct Awaitable {
    enum class AwaitableFlags { Base = 0, TryCaught = 1 };

    template <class T>
    class BaseActionAwaitable : public IAwaitable<T> {
        KESTRIN_CROSS_TYPE(BaseActionAwaitable, "Tempra.Base.Api.Awaitable+BaseActionAwaitable`1")
    public:
        explicit BaseActionAwaitable(std::function<void(AwaiterPtr<T>)> action = {})
            : taskAction(std::move(action)) {}
        void Await(AwaiterPtr<T> awaiter) override { taskAction(std::move(awaiter)); }
        std::function<void(AwaiterPtr<T>)> taskAction;
    };

    // Any exception escaping the action (the awaiter's own callbacks included)
    // goes to the awaiter's OnError; one thrown by that OnError escapes.
    template <class T>
    class TryCaughtActionAwaitable : public IAwaitable<T> {
        KESTRIN_CROSS_TYPE(TryCaughtActionAwaitable, "Tempra.Base.Api.Awaitable+TryCaughtActionAwaitable`1")
    public:
        explicit TryCaughtActionAwaitable(std::function<void(AwaiterPtr<T>)> action = {})
            : taskAction(std::move(action)) {}
        void Await(AwaiterPtr<T> awaiter) override {
            Exception caught;
            try {
                taskAction(awaiter);
            } catch (...) {
                caught = std::current_exception();
            }
            if (caught)
                awaiter->OnError(caught);
        }
        std::function<void(AwaiterPtr<T>)> taskAction;
    };

    // Action form: the action receives each subscribing awaiter.
    template <class T, class F>
    requires std::invocable<F&, AwaiterPtr<T>>
    static AwaitablePtr<T> Create(F action, AwaitableFlags flag = AwaitableFlags::Base) {
        std::function<void(AwaiterPtr<T>)> fn(std::move(action));
        if (flag != AwaitableFlags::Base)
            return std::make_shared<TryCaughtActionAwaitable<T>>(std::move(fn));
        return std::make_shared<BaseActionAwaitable<T>>(std::move(fn));
    }
    // Function form: each subscriber's OnSuccess receives func().
    template <class T, class F>
    requires(std::invocable<F&> && !std::invocable<F&, AwaiterPtr<T>>) static AwaitablePtr<T> Create(
        F func, AwaitableFlags flag = AwaitableFlags::Base) {
        return Create<T>([func = std::move(func)](AwaiterPtr<T> a) mutable { a->OnSuccess(func()); }, flag);
    }
};

// Forwards only the first outcome; the awaiter closes once that outcome's
// callback has returned, so a callback that throws leaves it open.
template <class T>
class FilteredAwaiter : public IAwaiter<T> {
public:
    void OnSuccess(T t) override {
        if (hadPassed)
            return;
        OnFilteredSuccess(std::move(t));
        hadPassed = true;
    }
    void OnError(Exception e) override {
        if (hadPassed)
            return;
        OnFilteredError(std::move(e));
        hadPassed = true;
    }
    void OnSubscribe(std::shared_ptr<IDisposable> d) override {
        if (disposable)
            disposable(std::move(d));
    }
    virtual void OnFilteredSuccess(T t) = 0;
    virtual void OnFilteredError(Exception e) = 0;

    bool hadPassed = false;
    std::function<void(std::shared_ptr<IDisposable>)> disposable;
};

struct Awaiter {
    enum class AwaiterFlags { OneChance = 0, Base = 1 };

    template <class T>
    class BaseActionAwaiter : public IAwaiter<T> {
        KESTRIN_CROSS_TYPE(BaseActionAwaiter, "Tempra.Base.Api.Awaiter+BaseActionAwaiter`1")
    public:
        void OnSuccess(T t) override { onSuccess(std::move(t)); }
        void OnError(Exception e) override { onError(std::move(e)); }
        void OnSubscribe(std::shared_ptr<IDisposable> d) override { disposable(std::move(d)); }
        std::function<void(T)> onSuccess;
        std::function<void(Exception)> onError;
        std::function<void(std::shared_ptr<IDisposable>)> disposable;
    };

    template <class T>
    class FilteredActionAwaiter : public FilteredAwaiter<T> {
        KESTRIN_CROSS_TYPE(FilteredActionAwaiter, "Tempra.Base.Api.Awaiter+FilteredActionAwaiter`1")
    public:
        void OnFilteredSuccess(T t) override { onSuccess(std::move(t)); }
        void OnFilteredError(Exception e) override { onError(std::move(e)); }
        std::function<void(T)> onSuccess;
        std::function<void(Exception)> onError;
    };

    // The subscription listener that ignores the handle it is given.
    static void ListenDisposable(std::shared_ptr<IDisposable>) {}

    template <class T>
    static AwaiterPtr<T> Create(std::function<void(T)> onSuccess, std::function<void(Exception)> onError,
                                AwaiterFlags flags = AwaiterFlags::OneChance) {
        return Create<T>(std::move(onSuccess), std::move(onError), &ListenDisposable, flags);
    }
    // Flags Base gives an awaiter that forwards everything; any other value one
    // that forwards only the first outcome.
    template <class T>
    static AwaiterPtr<T> Create(std::function<void(T)> onSuccess, std::function<void(Exception)> onError,
                                std::function<void(std::shared_ptr<IDisposable>)> disposable,
                                AwaiterFlags flags) {
        if (flags == AwaiterFlags::Base) {
            auto a = std::make_shared<BaseActionAwaiter<T>>();
            a->onSuccess = std::move(onSuccess);
            a->onError = std::move(onError);
            a->disposable = std::move(disposable);
            return a;
        }
        auto a = std::make_shared<FilteredActionAwaiter<T>>();
        a->onSuccess = std::move(onSuccess);
        a->onError = std::move(onError);
        a->disposable = std::move(disposable);
        return a;
    }
};

// The root of a chain: keeps the awaiter that subscribed last; its dispatch
// action sends that awaiter the number -1.
class Source : public IAwaitable<int32_t> {
    KESTRIN_CROSS_TYPE(Source, "Tempra.Base.Api.Source")
public:
    void Await(AwaiterPtr<int32_t> awaiter) override { _base = std::move(awaiter); }
    std::function<void()> DispatchAction();

private:
    AwaiterPtr<int32_t> _base;
};

template <class T = void>
class Tasker;

// The value type of an awaitable (any class deriving from IAwaitable<V>).
template <class V>
V AwaitedValueOf(const IAwaitable<V>*);
template <class A>
struct AwaitableValue {
    using type = decltype(AwaitedValueOf(std::declval<typename A::element_type*>()));
};

// A lazy chain over a source: building runs nothing; every Await, and every
// subscription to ToTask(), subscribes the chain anew and starts its source.
template <class T>
class Tasker {
public:
    Tasker(AwaitablePtr<T> base, std::function<void()> dispatchAction)
        : _base(std::move(base)), dispatch(std::move(dispatchAction)) {}

    template <class F, class R = std::decay_t<std::invoke_result_t<F&, T>>>
    Tasker<R> Map(F func) const {
        auto prev = _base;
        auto action = [prev, func = std::move(func)](AwaiterPtr<R> d) {
            prev->Await(Awaiter::Create<T>([d, func](T t) mutable { d->OnSuccess(func(std::move(t))); },
                                           [d](Exception e) { d->OnError(std::move(e)); }));
        };
        return Tasker<R>(Awaitable::Create<R>(std::move(action), Awaitable::AwaitableFlags::TryCaught),
                         dispatch);
    }

    template <class F>
    auto TaskMap(F func) const {
        using Value = typename AwaitableValue<std::decay_t<std::invoke_result_t<F&, T>>>::type;
        auto prev = _base;
        auto action = [prev, func = std::move(func)](AwaiterPtr<Value> d) {
            prev->Await(Awaiter::Create<T>(
                [d, func](T t) mutable {
                    func(std::move(t))
                        ->Await(Awaiter::Create<Value>([d](Value r) { d->OnSuccess(std::move(r)); },
                                                       [d](Exception e) { d->OnError(std::move(e)); }));
                },
                [d](Exception e) { d->OnError(std::move(e)); }));
        };
        return Tasker<Value>(
            Awaitable::Create<Value>(std::move(action), Awaitable::AwaitableFlags::TryCaught), dispatch);
    }

    Tasker<T> DoOnError(std::function<AwaitablePtr<T>(Exception)> func) const {
        auto prev = _base;
        auto action = [prev, func = std::move(func)](AwaiterPtr<T> d) {
            prev->Await(Awaiter::Create<T>([d](T t) { d->OnSuccess(std::move(t)); },
                                           [d, func](Exception ex) {
                                               Exception failed;
                                               try {
                                                   func(ex)->Await(Awaiter::Create<T>(
                                                       [d](T t) { d->OnSuccess(std::move(t)); },
                                                       [d](Exception e) { d->OnError(std::move(e)); }));
                                               } catch (...) {
                                                   failed = std::current_exception();
                                               }
                                               if (failed)
                                                   d->OnError(failed);
                                           }));
        };
        return Tasker<T>(Awaitable::Create<T>(std::move(action), Awaitable::AwaitableFlags::TryCaught),
                         dispatch);
    }

    // Subscribing runs the chain inside TryCaught protection.
    AwaitablePtr<T> ToTask() const {
        auto base = _base;
        auto start = dispatch;
        return Awaitable::Create<T>(
            [base, start](AwaiterPtr<T> d) {
                base->Await(Awaiter::Create<T>([d](T t) { d->OnSuccess(std::move(t)); },
                                               [d](Exception e) { d->OnError(std::move(e)); }));
                start();
            },
            Awaitable::AwaitableFlags::TryCaught);
    }

    // Runs the chain outside any protection: a synchronous failure escapes.
    void Await(std::function<void(T)> onSuccess, std::function<void(Exception)> onError) const {
        _base->Await(Awaiter::Create<T>(std::move(onSuccess), std::move(onError)));
        dispatch();
    }

    AwaitablePtr<T> _base;
    std::function<void()> dispatch;
};

// The chain factories: Tasker<>::Just(5).Map(...).Await(...).
template <>
class Tasker<void> {
public:
    template <class T>
    static Tasker<T> Create(AwaitablePtr<T> awaitable) {
        return Root().TaskMap([awaitable](int32_t) { return awaitable; });
    }
    template <class T>
    static Tasker<T> Just(T value) {
        return Root().Map([value](int32_t) { return value; });
    }
    template <class T>
    static AwaitablePtr<T> Error(Exception ex) {
        return Create<T>(Awaitable::Create<T>([ex](AwaiterPtr<T> a) { a->OnError(ex); },
                                              Awaitable::AwaitableFlags::TryCaught))
            .ToTask();
    }
    template <class T>
    static AwaitablePtr<T> Success(T value) {
        return Create<T>(Awaitable::Create<T>([value](AwaiterPtr<T> a) { a->OnSuccess(value); },
                                              Awaitable::AwaitableFlags::TryCaught))
            .ToTask();
    }

private:
    static Tasker<int32_t> Root() {
        auto source = std::make_shared<Source>();
        return Tasker<int32_t>(source, source->DispatchAction());
    }
};

// What an engine routine waits on: `co_await` is ready when completed, otherwise
// registers a continuation and resumes in the frame after the outcome; the
// result is GetResult(), which rethrows a stored error.
template <class T>
class MyTaskAwaiter {
public:
    MyTaskAwaiter() : m_state(std::make_shared<State>()) {}

    bool IsCompleted() const { return m_state->IsCompleted; }
    T GetResult() const {
        if (m_state->_exception)
            std::rethrow_exception(m_state->_exception);
        return m_state->Result;
    }
    // Continuations run in registration order; one registered after completion runs at once.
    void OnCompleted(std::function<void()> continuation) {
        if (m_state->IsCompleted) {
            continuation();
            return;
        }
        m_state->_continuation.push_back(std::move(continuation));
    }
    void UnsafeOnCompleted(std::function<void()> continuation) { OnCompleted(std::move(continuation)); }

    void ReportResult(T result, Exception error) {
        m_state->Result = std::move(result);
        m_state->_exception = std::move(error);
        m_state->IsCompleted = true;
        auto continuations = std::move(m_state->_continuation);
        m_state->_continuation.clear();
        for (auto& c : continuations) c();
    }

    bool await_ready() const { return IsCompleted(); }
    void await_suspend(farsail::engine::Routine::Handle routine) {
        auto woken = std::make_shared<bool>(false);
        OnCompleted([woken] { *woken = true; });
        routine.promise().wait = farsail::engine::RoutineWait::Until;
        routine.promise().until = [woken] { return *woken; };
    }
    T await_resume() const { return GetResult(); }

private:
    struct State {
        bool IsCompleted = false;
        T Result{};
        Exception _exception;
        std::vector<std::function<void()>> _continuation;
    };
    std::shared_ptr<State> m_state;
};

struct AsyncExtension {
    template <class T>
    static MyTaskAwaiter<T> GetAwaiter(const AwaitablePtr<T>& awaitable) {
        MyTaskAwaiter<T> m;
        awaitable->Await(Awaiter::Create<T>([m](T t) mutable { m.ReportResult(std::move(t), nullptr); },
                                            [m](Exception e) mutable { m.ReportResult(T{}, std::move(e)); },
                                            &Awaiter::ListenDisposable, Awaiter::AwaiterFlags::OneChance));
        return m;
    }
};

template <class T>
MyTaskAwaiter<T> operator co_await(const AwaitablePtr<T>& awaitable) {
    return AsyncExtension::GetAwaiter(awaitable);
}

}  // namespace Tempra::Base::Api

// The promise contracts' proxies are part of their descriptors (a promise that comes
// back from the Java side becomes one), so they are known wherever the contracts are.
#include "sdk/facade/PromiseProxies.h"
