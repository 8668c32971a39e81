#pragma once
// Engine log: every message of the process passes through here. Listeners run on
// the thread that logged (the remote error log hands its records to the main
// thread itself); writing and listener changes are safe from any thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace farsail::engine {

// Assert: a failed assertion of the game's code, beside the four plain levels.
enum class LogLevel { Info, Warning, Error, Exception, Assert };

// "Info", "Warning", "Error", "Exception", "Assert".
std::string_view LogLevelName(LogLevel level);

// The one process log; static, safe from any thread.
class Log {
public:
    using Listener = std::function<void(LogLevel level, std::string_view message, std::string_view stack)>;

    // Echoes (when on) and hands the message to every listener, unless logging is off.
    static void Write(LogLevel level, std::string_view message, std::string_view stack = {});
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Exception(std::string_view message, std::string_view stack = {}) {
        Write(LogLevel::Exception, message, stack);
    }
    static void Assert(std::string_view message, std::string_view stack = {}) {
        Write(LogLevel::Assert, message, stack);
    }

    // Returns an id for RemoveListener. A listener must not add or remove listeners.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // When off, messages reach neither stderr nor listeners.
    static void SetEnabled(bool enabled);
    static bool Enabled();
    // Whether a message of `level` written now reaches stderr.
    static bool Echoes(LogLevel level);

    // Echo of every level to stderr (on by default outside tests), or of none.
    static void SetEcho(bool echo);
    // Echo to stderr of `lowest` and the levels above it only (a tool keeps its stderr for
    // warnings and errors); the listeners still get every message.
    static void SetEchoFrom(LogLevel lowest);
};

// The messages of one library, each behind the library's prefix; every library
// logs through its one domain (kEngineLog here, the others beside their code).
class LogDomain {
public:
    explicit constexpr LogDomain(std::string_view prefix) : m_prefix(prefix) {}
    // The message behind the prefix, at the level of the call.
    void Info(std::string_view message) const { Log::Info(Prefixed(message)); }
    void Warning(std::string_view message) const { Log::Warning(Prefixed(message)); }
    void Error(std::string_view message) const { Log::Error(Prefixed(message)); }
    void Exception(std::string_view message, std::string_view stack = {}) const {
        Log::Exception(Prefixed(message), stack);
    }

private:
    std::string Prefixed(std::string_view message) const {
        std::string out(m_prefix);
        out.append(message);
        return out;
    }
    std::string_view m_prefix;
};

// The engine stand-in's messages: "engine: ...".
inline constexpr LogDomain kEngineLog{"engine: "};

}  // namespace farsail::engine
