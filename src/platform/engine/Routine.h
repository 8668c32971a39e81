#pragma once
// Routines: resumable steps run by the frame loop on the main thread, written as
// C++20 coroutines returning `Routine`. A routine does nothing until a behaviour
// starts it (Behaviour::StartRoutine); its first step then runs inside the start
// call. Each `co_await` names what the next step waits for:
//   co_await NextFrame{};            after the updates of the next frame
//   co_await EndOfFrame{};           at the end of this frame (after rendering)
//   co_await WaitSeconds{t};         t seconds of scaled game time, checked per frame
//   co_await WaitUntil{predicate};   the first frame on which predicate() is true
// A stopped routine is destroyed where it waits: none of its remaining code runs.
//
// Compiler hazard (g++ 12): a temporary with a destructor inside a co_await operand
// is destroyed twice, so `co_await WaitUntil{[text] {...}}` with a capture that owns
// memory frees it twice. Name the awaiter first when the predicate captures anything
// that is not trivially destructible:
//   WaitUntil ready{[text] { return ...; }};
//   co_await ready;
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace farsail::engine {

// What a suspended routine waits for (set by the awaiters below).
enum class RoutineWait { None, NextFrame, EndOfFrame, Seconds, Until };

// The coroutine type of a routine; owns its frame until a host takes it.
class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        float seconds = 0;
        std::function<bool()> until;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Holds a coroutine not yet handed to a host.
    bool Valid() const { return static_cast<bool>(m_handle); }
    // Hands the coroutine over to the engine.
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    void Reset() {
        if (m_handle) {
            m_handle.destroy();
            m_handle = {};
        }
    }
    Handle m_handle;
};

namespace detail {
template <RoutineWait Kind>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Kind; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// co_await: after the updates of the next frame.
struct NextFrame : detail::SimpleWait<RoutineWait::NextFrame> {};
// co_await: at the end of this frame.
struct EndOfFrame : detail::SimpleWait<RoutineWait::EndOfFrame> {};

// co_await: seconds of scaled game time.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = RoutineWait::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

// co_await: the first frame on which the predicate is true.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = RoutineWait::Until;
        h.promise().until = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

// Names one started routine. Empty when the start failed; stays valid to hold after
// the routine ended (Running() is then false).
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : m_id(id) {}
    uint64_t Id() const { return m_id; }
    bool Empty() const { return m_id == 0; }
    // Started and neither finished nor stopped, in the current engine.
    bool Running() const;
    bool operator==(const RoutineHandle&) const = default;

private:
    uint64_t m_id = 0;
};

}  // namespace farsail::engine
