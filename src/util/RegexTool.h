#pragma once
// Regular expressions of the text helpers, over PCRE2 in UTF mode.
//
// Every search runs under the match and depth budget of platform/base/Limits.h, so a
// pattern with catastrophic backtracking fails with an error instead of
// hanging the main thread. Subjects are UTF-8; invalid bytes never match and
// never make a search fail. Offsets are byte offsets into the subject.
// A global search goes on after each match; after an empty match the next search
// starts one character (one UTF-8 sequence) further on, so it never matches the
// same empty place twice.
//
// Text that is to be matched literally inside a pattern (a marker, a name)
// always goes through RegexEscape first.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"

namespace farsail {

struct RegexOptions {
    bool ignoreCase = false;
    bool multiLine = false;   // '^' and '$' also at line breaks
    bool singleLine = false;  // '.' also matches a line break
};

struct RegexMatch {
    struct Span {
        size_t begin = 0;
        size_t end = 0;
        bool matched = false;
    };
    // groups[0] is the whole match.
    std::vector<Span> groups;

    size_t Begin() const { return groups[0].begin; }
    size_t End() const { return groups[0].end; }
    // Text of group n in `subject` (empty when the group did not take part).
    std::string_view Group(std::string_view subject, size_t n = 0) const;
};

class Regex {
public:
    // Errors name the pattern and the compiler's message.
    [[nodiscard]] static Result<Regex> Compile(std::string_view pattern, RegexOptions options = {});

    // First match at or after byte offset `start`; nullopt when there is none.
    [[nodiscard]] Result<std::optional<RegexMatch>> Find(std::string_view subject, size_t start = 0) const;
    [[nodiscard]] Result<bool> IsMatch(std::string_view subject) const;
    // Every match in order.
    [[nodiscard]] Result<std::vector<RegexMatch>> FindAll(std::string_view subject) const;
    // Every match replaced by what `replacement` makes of it.
    [[nodiscard]] Result<std::string> Replace(
        std::string_view subject, const std::function<std::string(const RegexMatch&)>& replacement) const;

    const std::string& Pattern() const { return m_pattern; }

private:
    struct Compiled;
    Regex(std::string pattern, std::shared_ptr<const Compiled> compiled);

    std::string m_pattern;
    std::shared_ptr<const Compiled> m_compiled;
};

// `text` with every ASCII character that is not a letter or digit escaped, so
// that the result matches exactly `text` wherever it is put into a pattern.
std::string RegexEscape(std::string_view text);

}  // namespace farsail

// RegexTool: the rich-text rewriters of description texts and the unescaping
// of "\uXXXX" sequences. Static; the patterns are compiled once and only read.
class RegexTool {
public:
    // The 27 single-character placeholders of the classic number colouring, kept
    // for the texts that refer to them; ChangeNumColor itself needs none.
    static const std::vector<std::string> spcstr;
    // A backslash, 'u' or 'U', and four hexadecimal digits (either case), the digits captured.
    static const farsail::Regex regutf8;

    // Numbers and percentages in red, bracketed terms in orange; a text that is
    // empty or already holds "<color" is returned unchanged. Longer numbers are
    // coloured first, so a number inside a longer one is not coloured twice,
    // and a bracketed term holding a number keeps plain brackets.
    static std::string ChangeNumColor(std::string_view str);
    // Every escape of regutf8 replaced by the one UTF-16 unit it names; an
    // escaped surrogate pair becomes the character, a lone surrogate U+FFFD.
    static std::string ToUTF8(std::string_view str);
    // The same rewrite for a JSON text, keeping it valid and equal in meaning: only an
    // escape that is one (its backslash not itself escaped, a lower-case 'u') is
    // decoded; escapes of control characters, of '"' and '\\', and lone surrogates
    // stay as written; an escaped surrogate pair becomes its character.
    static std::string ToUTF8Json(std::string_view str);
};
