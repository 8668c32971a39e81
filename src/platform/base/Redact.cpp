#include "platform/base/Redact.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <vector>

#include "platform/base/Separators.h"

namespace farsail {
namespace {

struct Names {
    std::mutex mutex;
    std::vector<std::string> list{"password",    "passwd",       "pwd",          "token",
                                  "accesstoken", "access_token", "refreshtoken", "refresh_token",
                                  "secret",      "sessionkey",   "session_key",  "sdktoken",
                                  "sdk_token",   "authorization"};
};

Names& SensitiveNames() {
    static Names names;
    return names;
}

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool MatchAt(std::string_view text, size_t at, std::string_view name) {
    if (at + name.size() > text.size()) {
        return false;
    }
    for (size_t i = 0; i < name.size(); ++i) {
        if (Lower(text[at + i]) != name[i]) {
            return false;
        }
    }
    // A URL escape ("%22token") ends a word too.
    const bool afterEscape = at >= 3 && text[at - 3] == '%' &&
                             std::isxdigit(static_cast<unsigned char>(text[at - 2])) &&
                             std::isxdigit(static_cast<unsigned char>(text[at - 1]));
    bool startOk = at == 0 || !IsWordChar(text[at - 1]) || afterEscape;
    size_t end = at + name.size();
    bool endOk = end == text.size() || !IsWordChar(text[end]);
    return startOk && endOk;
}

constexpr std::string_view kStreamSeparator =
    sep::kStreamUtf8;  // between keys and values of a server value stream

// A JSON text carried inside a string writes each quote with one backslash more per
// level down: '"' at the top, \" one level down, \\\" two levels down (2^n - 1
// backslashes). Escaped backslashes double likewise, so the level of a quote is the
// count of trailing one bits of the backslash run before it.
int QuoteLevel(std::string_view text, size_t at) {
    size_t run = 0;
    while (run < at && text[at - 1 - run] == '\\') {
        ++run;
    }
    int level = 0;
    while ((run & 1) != 0) {
        ++level;
        run >>= 1;
    }
    return level;
}

size_t QuoteWidth(int level) {
    return (size_t{1} << level);  // the backslashes and the quote
}

std::string QuoteOf(int level) {
    return std::string(QuoteWidth(level) - 1, '\\') + '"';
}

// The level of the quote that opens at `at` (its backslashes, then '"'), or -1.
int OpeningQuote(std::string_view text, size_t at) {
    size_t run = 0;
    while (at + run < text.size() && text[at + run] == '\\') {
        ++run;
    }
    if (at + run >= text.size() || text[at + run] != '"') {
        return -1;
    }
    int level = 0;
    while ((run & 1) != 0) {
        ++level;
        run >>= 1;
    }
    return run == 0 ? level : -1;  // only the quote's own backslashes
}

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view lower) {
    if (at + lower.size() > text.size()) {
        return false;
    }
    for (size_t i = 0; i < lower.size(); ++i) {
        if (Lower(text[at + i]) != lower[i]) {
            return false;
        }
    }
    return true;
}

// Past blanks; past line breaks too where the name was a JSON member's (raw, or escaped as
// the text at `level` writes them: 2^(level-1) backslashes and n, r or t).
size_t SkipBlanks(std::string_view text, size_t pos, bool lines, int level) {
    for (;;) {
        if (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
            ++pos;
        } else if (lines && pos < text.size() && (text[pos] == '\r' || text[pos] == '\n')) {
            ++pos;
        } else if (lines && level >= 1 && level < 16) {
            const size_t width = size_t{1} << (level - 1);
            size_t run = 0;
            while (pos + run < text.size() && text[pos + run] == '\\') {
                ++run;
            }
            if (run != width || pos + run >= text.size() ||
                std::string_view("nrt").find(text[pos + run]) == std::string_view::npos) {
                return pos;
            }
            pos += run + 1;
        } else {
            return pos;
        }
    }
}

// URL-encoded separators: a space, and the quote and colon of an encoded JSON text.
size_t SkipEncodedBlanks(std::string_view text, size_t pos) {
    for (;;) {
        if (pos < text.size() && text[pos] == '+') {
            ++pos;
        } else if (StartsWithNoCase(text, pos, "%20")) {
            pos += 3;
        } else {
            return pos;
        }
    }
}

// How the value after a sensitive name is written.
struct ValueForm {
    bool stream = false;   // runs to the next stream separator
    bool encoded = false;  // a URL-encoded JSON text (%22name%22%3A...)
    int level = 0;         // of the quote that closed the name (a JSON member)
};

// From just after a name: its closing quote if any, blanks, then ':' or '=' (or the stream
// separator, for node keys). Returns the position of the value's first character, or npos
// when no value follows.
size_t ValueStart(std::string_view text, size_t pos, ValueForm& form) {
    form = ValueForm{};
    if (text.substr(pos, kStreamSeparator.size()) == kStreamSeparator) {
        form.stream = true;
        return pos + kStreamSeparator.size();
    }
    if (StartsWithNoCase(text, pos, "%22")) {
        form.encoded = true;
        pos = SkipEncodedBlanks(text, pos + 3);
        if (!StartsWithNoCase(text, pos, "%3a") && !StartsWithNoCase(text, pos, "%3d")) {
            return std::string_view::npos;
        }
        return SkipEncodedBlanks(text, pos + 3);
    }
    bool member = false;
    if (const int level = OpeningQuote(text, pos); level >= 0) {
        member = true;
        form.level = level;
        pos += QuoteWidth(level);
    } else if (pos < text.size() && text[pos] == '\'') {
        member = true;
        ++pos;
    }
    pos = SkipBlanks(text, pos, member, form.level);
    if (pos >= text.size() || (text[pos] != ':' && text[pos] != '=')) {
        return std::string_view::npos;
    }
    return SkipBlanks(text, pos + 1, member, form.level);
}

// Just past the string that opens at `at` with a quote of `level`, or where the text
// carrying it ends (before the carrier's own quote). Sets `closed` when the string's own
// closing quote was found.
size_t StringEnd(std::string_view text, size_t at, int level, bool& closed) {
    closed = false;
    for (size_t i = at + QuoteWidth(level); i < text.size(); ++i) {
        if (text[i] != '"') {
            continue;
        }
        const int found = QuoteLevel(text, i);
        if (found == level) {
            closed = true;
            return i + 1;
        }
        if (found < level) {
            return i + 1 - QuoteWidth(found);
        }
    }
    return text.size();
}

// Just past the array or object that opens at `at` in the text at `level`, strings and
// nesting included; the end of the text (or of the string carrying it) when cut short.
size_t BracketEnd(std::string_view text, size_t at, int level) {
    int depth = 0;
    bool inString = false;
    for (size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const int found = QuoteLevel(text, i);
            if (found < level) {
                return i + 1 - QuoteWidth(found);
            }
            if (found == level) {
                inString = !inString;
            }
        } else if (!inString && (c == '[' || c == '{')) {
            ++depth;
        } else if (!inString && (c == ']' || c == '}') && --depth == 0) {
            return i + 1;
        }
    }
    return text.size();
}

// Query parameters (after '?' or '&') whose name holds one of these, in any case, carry a secret.
constexpr std::string_view kSensitiveQueryParts[] = {"token", "pwd", "password", "sign", "key"};

bool IsQueryNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '%' ||
           c == '[' || c == ']';
}

// At `pos` just after '?' or '&': the length of "name=" when name is a sensitive query
// parameter, else 0.
size_t SensitiveQueryName(std::string_view text, size_t pos) {
    size_t end = pos;
    while (end < text.size() && IsQueryNameChar(text[end])) {
        ++end;
    }
    if (end == pos || end >= text.size() || text[end] != '=') {
        return 0;
    }
    std::string lower(text.substr(pos, end - pos));
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    for (std::string_view part : kSensitiveQueryParts) {
        if (lower.find(part) != std::string::npos) {
            return end + 1 - pos;
        }
    }
    return 0;
}

}  // namespace

void AddSensitiveName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    Names& names = SensitiveNames();
    std::lock_guard lock(names.mutex);
    if (std::find(names.list.begin(), names.list.end(), lower) == names.list.end()) {
        names.list.push_back(std::move(lower));
    }
}

bool IsSensitiveName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    Names& names = SensitiveNames();
    std::lock_guard lock(names.mutex);
    return std::find(names.list.begin(), names.list.end(), lower) != names.list.end();
}

std::string Redact(std::string_view text) {
    std::vector<std::string> names;
    {
        Names& all = SensitiveNames();
        std::lock_guard lock(all.mutex);
        names = all.list;
    }
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        if (pos > 0 && (text[pos - 1] == '?' || text[pos - 1] == '&')) {
            if (size_t query = SensitiveQueryName(text, pos); query != 0) {
                out.append(text.substr(pos, query));
                out.append(kRedacted);
                pos += query;
                while (pos < text.size() &&
                       std::string_view("&#;,}] \t\r\n\"'").find(text[pos]) == std::string_view::npos) {
                    ++pos;
                }
                continue;
            }
        }
        size_t matched = 0;
        for (const std::string& name : names) {
            if (MatchAt(text, pos, name)) {
                matched = std::max(matched, name.size());
            }
        }
        if (matched == 0) {
            out.push_back(text[pos++]);
            continue;
        }
        ValueForm form;
        size_t value = ValueStart(text, pos + matched, form);
        if (value == std::string_view::npos || value >= text.size()) {
            out.append(text.substr(pos, matched));
            pos += matched;
            continue;
        }
        out.append(text.substr(pos, value - pos));
        size_t end = value;
        bool closed = false;
        if (form.stream) {
            end = std::min(text.find(kStreamSeparator, value), text.size());
            out.append(kRedacted);
        } else if (form.encoded) {
            // An encoded string runs to the next encoded quote not escaped by an encoded backslash.
            const bool quoted = StartsWithNoCase(text, value, "%22");
            end = quoted ? value + 3 : value;
            while (end < text.size()) {
                if (quoted && StartsWithNoCase(text, end, "%22") &&
                    !(end >= 3 && StartsWithNoCase(text, end - 3, "%5c"))) {
                    closed = true;
                    end += 3;
                    break;
                }
                if (!quoted && (text[end] == '%' || std::string_view("&,;}] \t\r\n\"").find(text[end]) !=
                                                        std::string_view::npos)) {
                    break;
                }
                ++end;
            }
            out.append(quoted ? text.substr(value, 3) : std::string_view());
            out.append(kRedacted);
            if (closed) {
                out.append(text.substr(end - 3, 3));
            }
        } else if (text[value] == '[' || text[value] == '{') {
            end = BracketEnd(text, value, form.level);
            out.append(kRedacted);
        } else if (const int level = OpeningQuote(text, value); level >= form.level) {
            end = StringEnd(text, value, level, closed);
            out.append(QuoteOf(level));
            out.append(kRedacted);
            if (closed) {
                out.append(QuoteOf(level));
            }
        } else {
            // A header's credentials may hold blanks ("Bearer abc"): they run to the line's end.
            const bool header = matched == std::string_view("authorization").size() &&
                                StartsWithNoCase(text, pos, "authorization");
            const std::string_view stops = header           ? std::string_view("\r\n\"\\")
                                           : form.level > 0 ? std::string_view(",&;}] \t\r\n\"\\")
                                                            : std::string_view(",&;}] \t\r\n\"");
            while (end < text.size() && stops.find(text[end]) == std::string_view::npos) {
                ++end;
            }
            out.append(kRedacted);
        }
        pos = std::min(end, text.size());
    }
    return out;
}

}  // namespace farsail
