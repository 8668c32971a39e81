#include <gtest/gtest.h>

#include <map>

#include "platform/base/Utf16.h"
#include "util/StringTool.h"

namespace utf16 = farsail::utf16;

TEST(StringToolTraditional, CharactersAndPhrases) {
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        // One character, by itself and inside the words that give it another form.
        {"发", "發"},
        {"头发", "頭髮"},
        {"后", "後"},
        {"皇后", "皇后"},
        {"干", "乾"},
        {"干部", "幹部"},
        {"这里", "這裡"},
        {"一只船", "一隻船"},
        {"船长获得了新皮肤", "船長獲得了新皮膚"},
        {"第3个奖励", "第3個獎勵"},
        {"😀舰队", "😀艦隊"},
        // Already traditional, empty, and without Chinese: unchanged.
        {"遠帆紀事", "遠帆紀事"},
        {"", ""},
        {"Lv.10 <color=#ff7679>OK</color>", "Lv.10 <color=#ff7679>OK</color>"},
        {"😀", "😀"},
    };
    for (auto c : cases) {
        const std::string out = StringTool::ToTraditional(c.in);
        EXPECT_EQ(out, c.out) << c.in;
        EXPECT_EQ(utf16::Length(out), utf16::Length(c.in)) << c.in;
    }
}

namespace {

// A transform by a table of replacements, the longest first at each place, like a
// transform that reads words; what no entry covers is copied.
std::u16string ByTable(std::u16string_view text, const std::map<std::u16string, std::u16string>& table) {
    std::u16string out;
    for (size_t at = 0; at < text.size();) {
        const std::pair<const std::u16string, std::u16string>* longest = nullptr;
        for (const auto& entry : table) {
            if ((longest == nullptr || entry.first.size() > longest->first.size()) &&
                text.substr(at, entry.first.size()) == entry.first) {
                longest = &entry;
            }
        }
        if (longest == nullptr) {
            out += text[at++];
            continue;
        }
        out += longest->second;
        at += longest->first.size();
    }
    return out;
}

}  // namespace

TEST(StringToolTraditional, CharactersKeepTheirLength) {
    // "a" grows to two units, "中" to a surrogate pair and "𠀀" shrinks to one unit; "xy"
    // is a word whose letters have other forms alone.
    const std::map<std::u16string, std::u16string> table = {{u"a", u"AA"},  {u"b", u"B"},   {u"中", u"𠀁"},
                                                            {u"𠀀", u"国"}, {u"xy", u"XY"}, {u"x", u"1"},
                                                            {u"y", u"2"}};
    auto transform = [&](std::u16string_view text) { return ByTable(text, table); };
    struct {
        const char* in;
        const char* out;
    } cases[] = {
        // Every result lines up: the whole text is taken, words included.
        {"bxy", "BXY"},
        {"x b y", "1 B 2"},
        // A length changes: each character alone, the changing ones kept.
        {"bab", "BaB"},
        {"b中b", "B中B"},
        {"b𠀀b", "B𠀀B"},
        {"xya", "12a"},
        {"", ""},
    };
    for (auto c : cases) {
        const std::string out = farsail::TransformKeepingLength(c.in, transform);
        EXPECT_EQ(out, c.out) << c.in;
        EXPECT_EQ(utf16::Length(out), utf16::Length(c.in)) << c.in;
    }
}
