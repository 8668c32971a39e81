#include "platform/base/Json.h"

#include <gtest/gtest.h>

using farsail::JsonDepth;
using farsail::ParseJsonBounded;

TEST(BoundedJson, DepthIgnoresBracketsInsideStrings) {
    EXPECT_EQ(JsonDepth(R"({"a":[1,{"b":"[[[{{"}]})"), 3u);
    EXPECT_EQ(JsonDepth(R"("\"[")"), 0u);
    EXPECT_EQ(JsonDepth("5"), 0u);
}

TEST(BoundedJson, RefusesTooDeepOrInvalidText) {
    rapidjson::Document doc;
    std::string deep = std::string(200, '[') + std::string(200, ']');
    auto tooDeep = ParseJsonBounded(deep, doc);
    ASSERT_FALSE(tooDeep.ok());
    EXPECT_NE(tooDeep.error().find("nesting"), std::string::npos);

    EXPECT_FALSE(ParseJsonBounded("{\"a\":", doc).ok());
    ASSERT_TRUE(ParseJsonBounded(R"({"Key":"7","List":[1,2]})", doc).ok());
    EXPECT_STREQ(doc["Key"].GetString(), "7");
}
