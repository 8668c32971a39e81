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
        {"tokens are fine, TokenCount=3", "tokens are fine, TokenCount=***"},  // a name holding a secret word
        {"no secrets here", "no secrets here"},
        {"token", "token"},
        // Query parameters whose name holds token, pwd, password, sign or key, in any case.
        {"http://h/x/Y?sdk_token=abc&uid=1", "http://h/x/Y?sdk_token=***&uid=1"},
        {"https://h/p?a=1&appKey=k1&SIGN=ff00#top", "https://h/p?a=1&appKey=***&SIGN=***#top"},
        {"refused: https://h/p?userPassword=x y", "refused: https://h/p?userPassword=*** y"},
        {"https://h/p?my_pwd_2=&next=1", "https://h/p?my_pwd_2=***&next=1"},
        {"https://h/p?monkey=x&signal=y", "https://h/p?monkey=***&signal=***"},
        {"https://h/p?uid=7&lang=en", "https://h/p?uid=7&lang=en"},
        {"https://h/key=1", "https://h/key=***"},  // a pair in a path reads as any other
        {"https://keys.example:8443/p?uid=1", "https://keys.example:8443/p?uid=1"},  // a host and its port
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
        {"Proxy-Authorization: Basic S1\r\nX: 1", "Proxy-Authorization: ***\r\nX: 1"},
        // Cookies, whatever their names: every cookie value is a credential.
        {"Cookie: sid=S1; lang=en\r\nAccept: */*", "Cookie: ***\r\nAccept: */*"},
        {"Set-Cookie: SESSION=S1; Path=/; HttpOnly", "Set-Cookie: ***"},
        {R"({"headers":"Cookie: a=S1; b=S2\r\nX: 1"})", R"({"headers":"Cookie: ***\r\nX: 1"})"},
        {R"({"cookie":"a=S1; b=S2"})", R"({"cookie":"***"})"},
        // Names written with JSON escapes, which a JSON reader takes as the plain name, and a
        // text whose quotes, colons or pairs are escaped so.
        {R"({"\u0074oken":"S1","x":1})", R"({"\u0074oken":"***","x":1})"},
        {R"({"\u0050ASSWORD":"S1"})", R"({"\u0050ASSWORD":"***"})"},
        {R"({"Data":"{\"\\u0074oken\":\"S1\"}"})", R"({"Data":"{\"\\u0074oken\":\"***\"}"})"},
        {R"({"d":"{\u0022token\u0022:\u0022S1\u0022,\u0022x\u0022:1}"})",
         R"({"d":"{\u0022token\u0022:\u0022***\u0022,\u0022x\u0022:1}"})"},
        {R"({"form":"token\u003dS1\u0026uid\u003d7"})", R"({"form":"token\u003d***\u0026uid\u003d7"})"},
        // The SDK's token under each of its names, and in a form body.
        {R"({"sdk_token":"S1","sdkToken":"S2","SdkToken":"S3","sdkTokens":4})",
         R"({"sdk_token":"***","sdkToken":"***","SdkToken":"***","sdkTokens":***})"},
        {"sdk_token=S1&uid=7", "sdk_token=***&uid=7"},
        {"uid=7&sdk_token=S1", "uid=7&sdk_token=***"},
        // URL-encoded JSON.
        {"data=%7B%22Token%22%3A%22S1%22%2C%22x%22%3A1%7D",
         "data=%7B%22Token%22%3A%22***%22%2C%22x%22%3A1%7D"},
        {"d=%7b%22token%22%3a+%22S1%5c%22S2%22%7d", "d=%7b%22token%22%3a+%22***%22%7d"},
        {"%22Password%22%3A12345%2C%22x%22%3A1", "%22Password%22%3A***%2C%22x%22%3A1"},
        {"%22Tokens%22%3A%22x%22", "%22Tokens%22%3A%22***%22"},
        {"%22Token%22%3A%5B%22S1%22%5D%2C%22x%22%3A1", "%22Token%22%3A***%2C%22x%22%3A1"},
        // URL-encoding inside a query value, once or twice more: the pairs of an address in
        // it, and JSON in it; a value's own escaped '&' stays in the value.
        {"https://h/login?next=%2Fpay%3Fuid%3D7%26access_token%3DS1%26v%3D2",
         "https://h/login?next=%2Fpay%3Fuid%3D7%26access_token%3D***%26v%3D2"},
        {"https://h/a?r=%252Fb%253Fsign%253DS1%2526x%253D1",
         "https://h/a?r=%252Fb%253Fsign%253D***%2526x%253D1"},
        {"https://h/a?q=%257B%2522token%2522%253A%2522S1%2522%257D",
         "https://h/a?q=%257B%2522token%2522%253A%2522***%2522%257D"},
        {"https://h/a?token=S1%26S2&uid=7", "https://h/a?token=***&uid=7"},
        {"https://h/p?%74oken=S1&uid=7", "https://h/p?%74oken=***&uid=7"},  // an escaped name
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

// One rule for every name, in a member, a form pair and a query: the name holds token,
// pwd, passwd, password, secret, sign, key, authorization or cookie, in any case.
TEST(Redact, MembersPairsAndQueriesAgree) {
    struct Name {
        const char* name;
        bool secret;
    };
    const Name names[] = {
        {"user_token", true}, {"gameToken", true},    {"TokenCount", true}, {"userPassword", true},
        {"passwd", true},     {"my_pwd_2", true},     {"appKey", true},     {"client_secret", true},
        {"SIGNATURE", true},  {"x-auth-token", true}, {"uid", false},       {"lang", false},
        {"Level", false},     {"tok_en", false},
    };
    for (const Name& n : names) {
        const std::string name = n.name;
        for (const std::string& text : {R"({")" + name + R"(":"S1","x":1})", name + "=S1&x=1",
                                        "https://h/p?uid=7&" + name + "=S1&x=1", name + ": S1"}) {
            EXPECT_EQ(farsail::Redact(text).find("S1") == std::string::npos, n.secret) << text;
        }
        EXPECT_EQ(farsail::IsSensitiveName(name), n.secret) << name;
    }
}

TEST(Redact, AddedNodeKeyHidesItsStreamValue) {
    farsail::AddSensitiveName("1408");
    EXPECT_EQ(farsail::Redact("128\u271F5\u271F1408\u271F\"tok\"\u271F256\u271F1"),
              "128\u271F5\u271F1408\u271F***\u271F256\u271F1");
    EXPECT_EQ(farsail::Redact("{\"1408\":\"tok\"}"), "{\"1408\":\"***\"}");
}
