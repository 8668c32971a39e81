#include "platform/base/Json.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Utf16.h"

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

TEST(BoundedJson, ALoneSurrogateEscapeReadsAsTheReplacementCharacter) {
    const char* const kFffd = "\xEF\xBF\xBD";
    struct Case {
        std::string text;   // the value of "s"
        std::string value;  // as read
        size_t mended;      // escapes rewritten by MendLoneSurrogateEscapes
    };
    const Case cases[] = {
        {R"(x\ud800y)", std::string("x") + kFffd + "y", 1},
        {R"(\uDBFF)", kFffd, 1},
        {R"(\ud800\u0041)", std::string(kFffd) + "A", 1},
        {R"(\ud800\ud800\udc00)", std::string(kFffd) + "\xF0\x90\x80\x80", 1},  // the second makes a pair
        {R"(\udc00)", kFffd, 1},
        {R"(\ud83d\ude00)", "\xF0\x9F\x98\x80", 0},
        {R"(\\ud800)", "\\ud800", 0},  // an escaped backslash, then text
        {R"(\u00e9\n)", "\xC3\xA9\n", 0},
    };
    for (const Case& c : cases) {
        const std::string json = "{\"s\":\"" + c.text + "\"}";
        rapidjson::Document doc;
        auto parsed = farsail::ParseJsonObject(json, doc);
        ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
        std::string value(doc["s"].GetString(), doc["s"].GetStringLength());
        farsail::utf16::MendSurrogates(value);  // what the readers do with an escaped lone low one
        EXPECT_EQ(value, c.value) << c.text;
        std::string copy = json;
        EXPECT_EQ(farsail::MendLoneSurrogateEscapes(copy.data(), copy.size()), c.mended) << c.text;
        EXPECT_EQ(copy.size(), json.size()) << c.text;
    }
}
