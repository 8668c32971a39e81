#include "platform/base/Redact.h"

#include <gtest/gtest.h>

struct RedactCase {
    const char* input;
    const char* expected;
};

TEST(Redact, RemovesSecretsInEveryForm) {
    const RedactCase cases[] = {
        {R"({"Account":"sea","Token":"abc.def","Level":3})", R"({"Account":"sea","Token":"***","Level":3})"},
        {R"({"Password" : "p\"w", "x":1})", R"({"Password" : "***", "x":1})"},
        {"POST /Account/Check?uid=7&pwd=hunter2&v=1", "POST /Account/Check?uid=7&pwd=***&v=1"},
        {"token: 9f8e7d\r\napitime: 1", "token: ***\r\napitime: 1"},
        {"tokens are fine, TokenCount=3", "tokens are fine, TokenCount=3"},
        {"no secrets here", "no secrets here"},
        {"token", "token"},
        // Query parameters whose name holds token, pwd, password, sign or key, in any case.
        {"http://h/x/Y?sdk_token=abc&uid=1", "http://h/x/Y?sdk_token=***&uid=1"},
        {"https://h/p?a=1&appKey=k1&SIGN=ff00#top", "https://h/p?a=1&appKey=***&SIGN=***#top"},
        {"refused: https://h/p?userPassword=x y", "refused: https://h/p?userPassword=*** y"},
        {"https://h/p?my_pwd_2=&next=1", "https://h/p?my_pwd_2=***&next=1"},
        {"https://h/p?monkey=x&signal=y", "https://h/p?monkey=***&signal=***"},
        {"https://h/p?uid=7&lang=en", "https://h/p?uid=7&lang=en"},
        {"https://h/key=1", "https://h/key=1"},
        // The whole value of an array or object member, nested brackets and strings included.
        {R"({"Token":["S1"]})", R"({"Token":***})"},
        {R"({"Token":[["a","]"],{"b":"S1"}],"x":1})", R"({"Token":***,"x":1})"},
        {R"({"password": {"v":"S1"}, "x":1})", R"({"password": ***, "x":1})"},
        {R"({"Token":["S1", "S2")", R"({"Token":***)"},
        // After an escaped quote, at the top and inside a JSON text carried as a string.
        {R"({"Password":"a\"S1"})", R"({"Password":"***"})"},
        {R"({"Password":"a\\"})", R"({"Password":"***"})"},
        {R"({"Data":"{\"Password\":\"a\\\"S1\",\"x\":1}"})", R"({"Data":"{\"Password\":\"***\",\"x\":1}"})"},
        {R"({"Data":"{\"Token\":[\"S1\"]}"})", R"({"Data":"{\"Token\":***}"})"},
        // Line breaks around the colon of a member, raw or escaped in a carried text.
        {"{\"Token\":\n\"S1\",\"x\":1}", "{\"Token\":\n\"***\",\"x\":1}"},
        {"{\"Token\"\r\n : \r\n \"S1\"}", "{\"Token\"\r\n : \r\n \"***\"}"},
        {"{\"Token\":\n[\"S1\"]}", "{\"Token\":\n***}"},
        {R"({"Data":"{\"Token\":\n\"S1\"}"})", R"({"Data":"{\"Token\":\n\"***\"}"})"},
        {"token:\r\napitime: 1", "token:***\r\napitime: 1"},  // a header without a value: the next line stays
        // The authorization header, whatever its scheme.
        {"Authorization: Bearer eyJ.S1.x\r\nAccept: */*", "Authorization: ***\r\nAccept: */*"},
        {"authorization:S1S2", "authorization:***"},
        {"AUTHORIZATION: Basic dXNlcjpTMQ==", "AUTHORIZATION: ***"},
        {R"({"headers":"Authorization: Bearer S1\r\nAccept: */*"})",
         R"({"headers":"Authorization: ***\r\nAccept: */*"})"},
        {R"({"Authorization":"Bearer S1"})", R"({"Authorization":"***"})"},
        // The SDK's token under each of its names, and in a form body.
        {R"({"sdk_token":"S1","sdkToken":"S2","SdkToken":"S3","sdkTokens":4})",
         R"({"sdk_token":"***","sdkToken":"***","SdkToken":"***","sdkTokens":4})"},
        {"sdk_token=S1&uid=7", "sdk_token=***&uid=7"},
        {"uid=7&sdk_token=S1", "uid=7&sdk_token=***"},
        // URL-encoded JSON.
        {"data=%7B%22Token%22%3A%22S1%22%2C%22x%22%3A1%7D",
         "data=%7B%22Token%22%3A%22***%22%2C%22x%22%3A1%7D"},
        {"d=%7b%22token%22%3a+%22S1%5c%22S2%22%7d", "d=%7b%22token%22%3a+%22***%22%7d"},
        {"%22Password%22%3A12345%2C%22x%22%3A1", "%22Password%22%3A***%2C%22x%22%3A1"},
        {"%22Tokens%22%3A%22x%22", "%22Tokens%22%3A%22x%22"},
        // JSON carried two levels down, and three.
        {R"({"A":"{\"B\":\"{\\\"Token\\\":\\\"S1\\\",\\\"x\\\":1}\"}"})",
         R"({"A":"{\"B\":\"{\\\"Token\\\":\\\"***\\\",\\\"x\\\":1}\"}"})"},
        {R"({"A":"{\"B\":\"{\\\"Token\\\":[\\\"S1\\\"],\\\"x\\\":1}\"}"})",
         R"({"A":"{\"B\":\"{\\\"Token\\\":***,\\\"x\\\":1}\"}"})"},
        {R"({"A":"{\"B\":\"{\\\"Token\\\":\\n\\\"S1\\\\\\\"S2\\\"}\"}"})",
         R"({"A":"{\"B\":\"{\\\"Token\\\":\\n\\\"***\\\"}\"}"})"},
        {R"(["{\"C\":\"{\\\"D\\\":\\\"{\\\\\\\"Token\\\\\\\":\\\\\\\"S1\\\\\\\"}\\\"}\"}"])",
         R"(["{\"C\":\"{\\\"D\\\":\\\"{\\\\\\\"Token\\\\\\\":\\\\\\\"***\\\\\\\"}\\\"}\"}"])"},
        // A value opened by a deeper quote than its name's.
        {R"(token=\"S1 S2\" x)", R"(token=\"***\" x)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(farsail::Redact(c.input), c.expected) << c.input;
    }
}

TEST(Redact, AddedNodeKeyHidesItsStreamValue) {
    farsail::AddSensitiveName("1408");
    EXPECT_EQ(farsail::Redact("128\u271F5\u271F1408\u271F\"tok\"\u271F256\u271F1"),
              "128\u271F5\u271F1408\u271F***\u271F256\u271F1");
    EXPECT_EQ(farsail::Redact("{\"1408\":\"tok\"}"), "{\"1408\":\"***\"}");
}
