#pragma once
// The errors of the string-call layer. Each carries its message and, where a
// failure wraps another, that failure as its cause (any exception, standard or not).
#include <exception>
#include <stdexcept>
#include <string>

namespace Kestrin::Cross {

// The general error; base of every error the layer raises itself.
class CrossException : public std::runtime_error {
public:
    explicit CrossException(const std::string& message, std::exception_ptr cause = nullptr)
        : std::runtime_error(message), m_cause(std::move(cause)) {}
    const std::exception_ptr& InnerException() const { return m_cause; }

private:
    std::exception_ptr m_cause;
};

#define KESTRIN_CROSS_ERROR(Name)             \
    class Name : public CrossException {      \
    public:                                   \
        using CrossException::CrossException; \
    }

KESTRIN_CROSS_ERROR(InvalidOperationException);
// A key added twice to a dictionary.
KESTRIN_CROSS_ERROR(ArgumentException);
KESTRIN_CROSS_ERROR(InvalidCastException);
KESTRIN_CROSS_ERROR(KeyNotFoundException);
KESTRIN_CROSS_ERROR(MissingMethodException);
KESTRIN_CROSS_ERROR(AmbiguousMatchException);
KESTRIN_CROSS_ERROR(IndexOutOfRangeException);
KESTRIN_CROSS_ERROR(NullReferenceException);
// A number or truth text that does not read (FormatException) or is out of range.
KESTRIN_CROSS_ERROR(FormatException);
KESTRIN_CROSS_ERROR(OverflowException);
// A JSON text that does not parse or does not fit the declared type.
KESTRIN_CROSS_ERROR(JsonException);
// A method called from the Java side failed; the cause is its own error.
KESTRIN_CROSS_ERROR(TargetInvocationException);

#undef KESTRIN_CROSS_ERROR

// The message of any exception ("unknown exception" for one that is not standard).
std::string DescribeException(const std::exception_ptr& error);

}  // namespace Kestrin::Cross
