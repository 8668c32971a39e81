/*
 * Exercises the Regex wrapper, whose compile and search calls return either a value or an error
 * text. Matches are read by passing the subject to Group again, so the subject has to stay
 * available beside them.
 */
#include "util/RegexTool.h"

#include <gtest/gtest.h>

using farsail::Regex;
using farsail::RegexEscape;

TEST(RegexTool, FindGroupsAndReplace) {
    auto regex = Regex::Compile("(?i)\\\\u([0-9a-f]{4})");
    ASSERT_TRUE(regex.ok()) << regex.error();
    std::string subject = "a\\u8FDC-\\U5e06";
    auto all = regex->FindAll(subject);
    ASSERT_TRUE(all.ok());
    ASSERT_EQ(all->size(), 2u);
    EXPECT_EQ((*all)[0].Group(subject, 1), "8FDC");
    EXPECT_EQ((*all)[1].Group(subject, 1), "5e06");
    auto replaced = regex->Replace(
        subject, [&](const farsail::RegexMatch& m) { return "<" + std::string(m.Group(subject, 1)) + ">"; });
    ASSERT_TRUE(replaced.ok());
    EXPECT_EQ(*replaced, "a<8FDC>-<5e06>");
}

TEST(RegexTool, EmptyMatchesAdvanceOneCharacter) {
    auto regex = Regex::Compile("x*");
    ASSERT_TRUE(regex.ok());
    std::string subject = "远xx帆";
    auto all = regex->FindAll(subject);
    ASSERT_TRUE(all.ok());
    std::vector<std::string> texts;
    for (const auto& m : *all) {
        texts.emplace_back(m.Group(subject));
    }
    // The empty matches lie before 远, before 帆 and at the end. After an empty match the search
    // must step over a whole character, three bytes for 远, or it would land inside it.
    EXPECT_EQ(texts, (std::vector<std::string>{"", "xx", "", ""}));
}

TEST(RegexTool, OptionsAndInvalidInput) {
    auto dot = Regex::Compile("a.b", {.singleLine = true});
    ASSERT_TRUE(dot.ok());
    EXPECT_TRUE(*dot->IsMatch("a\nb"));
    auto plain = Regex::Compile("a.b");
    EXPECT_FALSE(*plain->IsMatch("a\nb"));
    auto line = Regex::Compile("^b$", {.multiLine = true});
    EXPECT_TRUE(*line->IsMatch("a\nb\nc"));
    auto caseless = Regex::Compile("abc", {.ignoreCase = true});
    EXPECT_TRUE(*caseless->IsMatch("xABCx"));
    EXPECT_TRUE(*caseless->IsMatch("\xFF\xFE abc"))
        << "invalid UTF-8 in the subject does not fail the search";

    auto broken = Regex::Compile("(unclosed");
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.error().find("(unclosed"), std::string::npos);
    EXPECT_FALSE(Regex::Compile(std::string(70000, 'a')).ok());
}

TEST(RegexTool, CatastrophicBacktrackingHitsTheBudget) {
    auto regex = Regex::Compile("^(a+)+$");
    ASSERT_TRUE(regex.ok());
    // The 40 letters can be split among the nested repeats in exponentially many ways, and the
    // final ! defeats them all. Giving up must be an error, distinct from "no match".
    auto result = regex->IsMatch(std::string(40, 'a') + "!");
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("^(a+)+$"), std::string::npos);
}

TEST(RegexTool, EscapedTextMatchesItselfOnly) {
    // The explicit length 3 keeps the embedded zero byte, which would otherwise end the string
    // after a.
    const std::string texts[] = {".*+?^$|()[]{}\\/-#", "a b\tc", "远(帆)", "\\E\\Q", std::string("a\0b", 3)};
    for (const std::string& text : texts) {
        auto regex = Regex::Compile("^" + RegexEscape(text) + "$");
        ASSERT_TRUE(regex.ok()) << regex.error();
        EXPECT_TRUE(*regex->IsMatch(text)) << text;
        EXPECT_FALSE(*regex->IsMatch(text + "x")) << text;
    }
    auto dot = Regex::Compile(RegexEscape("."));
    EXPECT_FALSE(*dot->IsMatch("a"));
}
