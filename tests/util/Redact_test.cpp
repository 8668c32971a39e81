/*
 * Checks that farsail::Redact puts *** in place of secret values in JSON, query strings,
 * header-like lines and U+271F streams, and leaves other text as it was.
 */
#include "util/Redact.h"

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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(farsail::Redact(c.input), c.expected) << c.input;
    }
}

TEST(Redact, AddedNodeKeyHidesItsStreamValue) {
    farsail::AddSensitiveName("1408");
    // Keys and values alternate between the U+271F marks, so only the field after 1408 is hidden,
    // here together with its quotes; in JSON the quotes stay.
    EXPECT_EQ(farsail::Redact("128\u271F5\u271F1408\u271F\"tok\"\u271F256\u271F1"),
              "128\u271F5\u271F1408\u271F***\u271F256\u271F1");
    EXPECT_EQ(farsail::Redact("{\"1408\":\"tok\"}"), "{\"1408\":\"***\"}");
}
