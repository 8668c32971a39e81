/*
 * Sends each message first to stderr, if its level is high enough, and then to the registered
 * listeners. All state sits in one LogState: the mutex covers the listener list and the id
 * counter, while the two switches are atomics, so a disabled log returns without locking.
 */
#include "platform/engine/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace farsail::engine {
namespace {

// One above the highest level, so the comparison in Write fails for all of them: Assert is 4, this
// is 5.
constexpr int kNoEcho = static_cast<int>(LogLevel::Assert) + 1;

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    std::atomic<bool> enabled{true};
    // The lowest level echoed to stderr; kNoEcho echoes none.
    std::atomic<int> echoFrom{std::getenv("FARSAIL_TEST") == nullptr ? static_cast<int>(LogLevel::Info)
                                                                     : kNoEcho};
};

// Never destroyed: a worker may still log while the process exits.
LogState& State() {
    static auto* state = new LogState;
    return *state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "Info";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Error:
            return "Error";
        case LogLevel::Exception:
            return "Exception";
        case LogLevel::Assert:
            return "Assert";
    }
    return "Info";
}

void Log::Write(LogLevel level, std::string_view message, std::string_view stack) {
    LogState& state = State();
    if (!state.enabled.load(std::memory_order_relaxed)) {
        return;
    }
    if (static_cast<int>(level) >= state.echoFrom.load(std::memory_order_relaxed)) {
        // The views need not end in a null byte, so their lengths are passed as precision.
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(LogLevelName(level).size()),
                     LogLevelName(level).data(), static_cast<int>(message.size()), message.data());
    }
    // Held while the listeners run, so they see one message at a time. std::mutex is not
    // recursive: a listener must not write to the log itself while logging is on.
    std::lock_guard lock(state.mutex);
    for (auto& [id, listener] : state.listeners) {
        listener(level, message, stack);
    }
}

int Log::AddListener(Listener listener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    int id = state.nextId++;
    state.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    LogState& state = State();
    // Waits for a delivery in progress on another thread, so once this returns the removed
    // listener is no longer running.
    std::lock_guard lock(state.mutex);
    // Ids are handed out in rising order and not reused; an unknown id removes nothing.
    std::erase_if(state.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetEnabled(bool enabled) {
    State().enabled.store(enabled);
}
bool Log::Enabled() {
    return State().enabled.load();
}
bool Log::Echoes(LogLevel level) {
    const LogState& state = State();
    return state.enabled.load() && static_cast<int>(level) >= state.echoFrom.load();
}
void Log::SetEcho(bool echo) {
    State().echoFrom.store(echo ? static_cast<int>(LogLevel::Info) : kNoEcho);
}
void Log::SetEchoFrom(LogLevel lowest) {
    State().echoFrom.store(static_cast<int>(lowest));
}

}  // namespace farsail::engine
