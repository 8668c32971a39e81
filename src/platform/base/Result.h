#pragma once
// Result of a fallible operation: a value, or an error text naming what failed
// (file, table, row, field or node key). Every library of the program reports
// failure through this one type.
#include <string>
#include <utility>
#include <variant>

namespace farsail {

struct Error {
    std::string message;
    // The stack trace of the failing runtime, where it gives one (script calls); empty otherwise.
    std::string stack = {};
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::move(value)) {}      // NOLINT: implicit on purpose
    Result(Error error) : m_state(std::move(error)) {}  // NOLINT
    static Result Fail(std::string message, std::string stack = {}) {
        return Result(Error{std::move(message), std::move(stack)});
    }

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Precondition: ok().
    T& value() & { return std::get<0>(m_state); }
    const T& value() const& { return std::get<0>(m_state); }
    T&& value() && { return std::get<0>(std::move(m_state)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Precondition: !ok().
    const std::string& error() const { return std::get<1>(m_state).message; }
    const Error& failure() const { return std::get<1>(m_state); }

    T value_or(T fallback) const& { return ok() ? value() : std::move(fallback); }

private:
    std::variant<T, Error> m_state;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}  // NOLINT
    static Result Fail(std::string message, std::string stack = {}) {
        return Result(Error{std::move(message), std::move(stack)});
    }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    // Precondition: !ok().
    const std::string& error() const { return m_error.message; }
    const Error& failure() const { return m_error; }

private:
    Error m_error;
    bool m_failed = false;
};

inline Result<void> Ok() {
    return {};
}

}  // namespace farsail
