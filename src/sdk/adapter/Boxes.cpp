/*
 * Implements the SDK's two exception types: NativeEx, filled from the error text the SDK sends,
 * and ConvertEx, which names the failed conversion step.
 */
#include "sdk/adapter/Boxes.h"

#include "platform/base/JsonMapper.h"

namespace Tempra::Base {

// Only the base class gets the unknown-error text; Message stays empty.
NativeEx::NativeEx() : CrossException(std::string(kNativeExUnknown)) {}

NativeEx::NativeEx(const std::string& message) : CrossException(message), Message(message) {}

NativeEx::NativeEx(std::exception_ptr inner)
    : CrossException(std::string(kNativeExUnknown), std::move(inner)), Message(kNativeExUnknown) {}

NativeEx::NativeEx(const NativeExData& data)
    : CrossException(data.Message),
      Code(data.Code),
      Message(data.Message),
      SubCode(data.SubCode),
      SubMsg(data.SubMessage),
      TraceId(data.TraceId) {}

NativeEx NativeEx::CreateNativeEx(std::string_view text) {
    // Three failures end as the unknown error with a cause: text that does not parse, a parse that
    // yields no record, and anything thrown on the way.
    try {
        auto data = farsail::json::FromJson<std::shared_ptr<NativeExData>>(text);
        if (!data) {
            return NativeEx(std::make_exception_ptr(Kestrin::Cross::JsonException(data.error())));
        }
        if (!data.value()) {
            return NativeEx(std::make_exception_ptr(Kestrin::Cross::NullReferenceException(
                "Object reference not set to an instance of an object.")));
        }
        return NativeEx(*data.value());
    } catch (...) {
        return NativeEx(std::current_exception());
    }
}

std::string_view ConvertEx::OrderName(Order order) {
    switch (order) {
        case Order::ToSingleString:
            return "ToSingleString";
        case Order::ToArrayString:
            return "ToArrayString";
        case Order::ToSingleObject:
            return "ToSingleObject";
        case Order::ToObjectArray:
            return "ToObjectArray";
    }
    // Reached only by a value outside the four enumerators.
    return "Unknown";
}

ConvertEx::ConvertEx(Order order, std::exception_ptr inner)
    : CrossException(std::string(OrderName(order)), std::move(inner)), order(order) {}

// In both constructors order means the parameter, so the base text can use it before the member is
// set. ToArrayString with "x" reads "order: ToArrayString, info: x".
ConvertEx::ConvertEx(Order order, const std::string& info)
    : CrossException("order: " + std::string(OrderName(order)) + ", info: " + info), order(order) {}

}  // namespace Tempra::Base
