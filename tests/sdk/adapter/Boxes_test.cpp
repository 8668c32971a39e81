// The SDK's errors: reading an error text, the constructors, the conversion error.
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/adapter/Boxes.h"

namespace {

namespace KC = Kestrin::Cross;
using Tempra::Base::ConvertEx;
using Tempra::Base::NativeEx;

// Reading is all or nothing. A text that is not a JSON object, or one known field of the wrong
// type, such as "1001" as a string, gives the unknown message, code 0 and empty strings, with the
// reading failure kept as the inner exception.
TEST(NativeEx, CreateNativeExReadsTheErrorTextAndNeverFails) {
    struct Case {
        std::string text;
        std::string what;
        int32_t code;
        std::string message;
        int32_t subCode;
        std::string subMsg;
        std::string traceId;
        bool hasCause;
    };
    const std::string unknown(Tempra::Base::kNativeExUnknown);
    // A JSON null counts as absent: code becomes 0 and strings become empty, while the message is
    // still taken. Extra keys are skipped, and sub_msg is one of them, because SubMsg is filled
    // from sub_message.
    const std::vector<Case> cases = {
        {R"({"code":1001,"message":"登录失败","sub_code":7,"sub_message":"token expired","trace_id":"tr-9"})",
         "登录失败", 1001, "登录失败", 7, "token expired", "tr-9", false},
        {R"({"code":5,"message":"m","extra":{"deep":[1,2]},"sub_msg":"ignored"})", "m", 5, "m", 0, "", "",
         false},
        {R"({"code":null,"message":"only","sub_code":null,"sub_message":null,"trace_id":null})", "only", 0,
         "only", 0, "", "", false},
        {"not json", unknown, 0, unknown, 0, "", "", true},
        {R"({"code":"1001"})", unknown, 0, unknown, 0, "", "", true},
        {R"({"message":42})", unknown, 0, unknown, 0, "", "", true},
        {"[1,2]", unknown, 0, unknown, 0, "", "", true},
        {"null", unknown, 0, unknown, 0, "", "", true},
        {"", unknown, 0, unknown, 0, "", "", true},
    };
    for (const auto& c : cases) {
        NativeEx ex = NativeEx::CreateNativeEx(c.text);
        EXPECT_EQ(ex.what(), c.what) << c.text;
        EXPECT_EQ(ex.Code, c.code) << c.text;
        EXPECT_EQ(ex.Message, c.message) << c.text;
        EXPECT_EQ(ex.SubCode, c.subCode) << c.text;
        EXPECT_EQ(ex.SubMsg, c.subMsg) << c.text;
        EXPECT_EQ(ex.TraceId, c.traceId) << c.text;
        // The inner exception tells a text that could not be read from a real remote error, since
        // code 0 occurs in both.
        EXPECT_EQ(ex.InnerException() != nullptr, c.hasCause) << c.text;
    }
}

TEST(NativeEx, ConstructorsAndConvertEx) {
    const std::string unknown(Tempra::Base::kNativeExUnknown);
    EXPECT_EQ(NativeEx().what(), unknown);
    NativeEx withMessage("plain");
    EXPECT_EQ(withMessage.what(), std::string("plain"));
    EXPECT_EQ(withMessage.Message, "plain");
    // A cause alone does not lend its text to what(); it has to be described through
    // InnerException().
    NativeEx withCause(std::make_exception_ptr(std::runtime_error("inner")));
    EXPECT_EQ(withCause.what(), unknown);
    EXPECT_EQ(KC::DescribeException(withCause.InnerException()), "inner");

    // Built from a cause, the error shows just the order's name, so "x" does not appear in what().
    // Built from a string, it shows both parts.
    ConvertEx ordered(ConvertEx::Order::ToObjectArray, std::make_exception_ptr(std::runtime_error("x")));
    EXPECT_STREQ(ordered.what(), "ToObjectArray");
    EXPECT_EQ(ordered.order, ConvertEx::Order::ToObjectArray);
    EXPECT_STREQ(ConvertEx(ConvertEx::Order::ToSingleString, "bad").what(),
                 "order: ToSingleString, info: bad");
}

}  // namespace
