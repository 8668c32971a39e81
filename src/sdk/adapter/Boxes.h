#pragma once
// The boxes the service interfaces use as type arguments, and the SDK's errors.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <tuple>

#include "sdk/cross/TypeDesc.h"

namespace Tempra::Base::Boxed {

// A reference box for a boolean; tests as its value.
class CrossBool : public virtual Kestrin::Cross::Object {
    KESTRIN_CROSS_TYPE(CrossBool, "Tempra.Base.Boxed.CrossBool")
public:
    CrossBool() = default;
    CrossBool(bool value) : Value(value) {}  // NOLINT: converts from a boolean like the box it stands for
    explicit operator bool() const { return Value; }

    bool Value = false;

    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("Value", &CrossBool::Value));
    }
};

// The result type of operations that return nothing.
class CrossVoid : public virtual Kestrin::Cross::Object {
    KESTRIN_CROSS_TYPE(CrossVoid, "Tempra.Base.Boxed.CrossVoid")
public:
    static constexpr auto JsonMembers() { return std::tuple<>(); }
};

}  // namespace Tempra::Base::Boxed

namespace Tempra::Base {

// The wire record of an SDK error.
struct NativeExData {
    int32_t Code = 0;
    std::string Message;
    int32_t SubCode = 0;
    std::string SubMessage;
    std::string TraceId;

    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("code", &NativeExData::Code),
                               farsail::json::Field("message", &NativeExData::Message),
                               farsail::json::Field("sub_code", &NativeExData::SubCode),
                               farsail::json::Field("sub_message", &NativeExData::SubMessage),
                               farsail::json::Field("trace_id", &NativeExData::TraceId));
    }
};

inline constexpr std::string_view kNativeExUnknown = "NativeEx 未知错误";

// An error of the SDK's Java side.
class NativeEx : public Kestrin::Cross::CrossException {
public:
    NativeEx();
    explicit NativeEx(const std::string& message);
    explicit NativeEx(std::exception_ptr inner);
    explicit NativeEx(const NativeExData& data);

    // Reads an SDK error text; never fails (an unreadable text gives the unknown
    // error with the reading failure as cause).
    static NativeEx CreateNativeEx(std::string_view text);

    int32_t Code = 0;
    std::string Message;
    int32_t SubCode = 0;
    std::string SubMsg;
    std::string TraceId;
};

// Names the conversion step that failed.
class ConvertEx : public Kestrin::Cross::CrossException {
public:
    enum class Order { ToSingleString = 0, ToArrayString = 1, ToSingleObject = 2, ToObjectArray = 3 };
    static std::string_view OrderName(Order order);

    ConvertEx(Order order, std::exception_ptr inner);
    ConvertEx(Order order, const std::string& info);

    Order order;
};

}  // namespace Tempra::Base
