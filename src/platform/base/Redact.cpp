#include "platform/base/Redact.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/Separators.h"

namespace farsail {
namespace {

// A name holding one of these words (in any case, after decoding) names a secret; the
// words marked so name a header whose credentials run to the end of its line.
struct SecretWord {
    std::string_view word;
    bool wholeLine;
};
constexpr SecretWord kSecretWords[] = {
    {"token", false}, {"pwd", false}, {"passwd", false},       {"password", false}, {"secret", false},
    {"sign", false},  {"key", false}, {"authorization", true}, {"cookie", true},
};

// Names added at start-up (member names, decimal node keys): sensitive as whole names.
struct Names {
    std::mutex mutex;
    std::shared_ptr<const std::vector<std::string>> list = std::make_shared<const std::vector<std::string>>();
};

Names& AddedNames() {
    static Names names;
    return names;
}

std::shared_ptr<const std::vector<std::string>> AddedNamesNow() {
    Names& names = AddedNames();
    std::lock_guard lock(names.mutex);
    return names.list;
}

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = Lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The byte that two hex digits at `at` write, or -1.
int HexByte(std::string_view text, size_t at) {
    if (at + 1 >= text.size()) {
        return -1;
    }
    const int high = HexDigit(text[at]);
    const int low = HexDigit(text[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// One character as a reader of the text takes it: written as itself, as a URL escape
// (%74; %2574 once the encoded text is encoded again, and so on) or as a JSON escape
// (\u0074; its backslash doubled once per level of a JSON text carried in a string, so
// any run of 2^k backslashes). A run of backslashes that starts no escape is one unit.
struct Unit {
    char c = 0;
    bool other = false;  // a JSON escape of a character outside ASCII
    bool url = false;    // a URL escape (else a JSON escape, when depth > 0)
    uint8_t depth = 0;   // 0: written as itself; else 1 per encoding (URL) or per level (JSON)
    size_t width = 1;    // in the text
};

constexpr uint8_t kMaxUrlDepth = 8;
constexpr size_t kMaxJsonRun = size_t{1} << 15;

Unit UnitAt(std::string_view text, size_t pos) {
    Unit unit;
    unit.c = text[pos];
    if (unit.c == '%') {
        if (const int value = HexByte(text, pos + 1); value >= 0) {
            unit.c = static_cast<char>(value);
            unit.url = true;
            unit.depth = 1;
            unit.width = 3;
            while (unit.c == '%' && unit.depth < kMaxUrlDepth) {
                const int inner = HexByte(text, pos + unit.width);
                if (inner < 0) {
                    break;
                }
                unit.c = static_cast<char>(inner);
                ++unit.depth;
                unit.width += 2;
            }
        }
        return unit;
    }
    if (unit.c != '\\') {
        return unit;
    }
    size_t run = 0;
    while (pos + run < text.size() && text[pos + run] == '\\') {
        ++run;
    }
    unit.width = run;
    const size_t at = pos + run;
    if (std::has_single_bit(run) && run <= kMaxJsonRun && at < text.size() && text[at] == 'u') {
        const int high = HexByte(text, at + 1);
        const int low = HexByte(text, at + 3);
        if (high >= 0 && low >= 0) {
            const int code = high * 256 + low;
            unit.c = code < 0x80 ? static_cast<char>(code) : '\0';
            unit.other = code >= 0x80;
            unit.depth = static_cast<uint8_t>(1 + std::countr_zero(run));
            unit.width = run + 5;
        }
    }
    return unit;
}

bool SameKind(const Unit& a, const Unit& b) {
    return a.depth == b.depth && a.url == b.url;
}

// Letters, digits and "_-[]" (a query name such as user[password] included); a dot ends a
// name, so a host and its port ("keys.example:443") read as no pair.
bool IsNameChar(const Unit& unit) {
    if (unit.other) {
        return false;
    }
    const unsigned char c = static_cast<unsigned char>(unit.c);
    return std::isalnum(c) || c == '_' || c == '-' || c == '[' || c == ']';
}

// Just past the name that starts at `pos`; `lower` gets it decoded, in lower case.
size_t ReadName(std::string_view text, size_t pos, std::string& lower) {
    lower.clear();
    while (pos < text.size()) {
        const Unit unit = UnitAt(text, pos);
        if (!IsNameChar(unit)) {
            break;
        }
        lower.push_back(Lower(unit.c));
        pos += unit.width;
    }
    return pos;
}

enum class Secret { None, Value, Line };

// The one rule: a name holding a secret word, or a name added at start-up.
Secret SecretOf(std::string_view lower, const std::vector<std::string>& added) {
    Secret found = Secret::None;
    for (const SecretWord& secret : kSecretWords) {
        if (lower.find(secret.word) != std::string_view::npos) {
            if (secret.wholeLine) {
                return Secret::Line;
            }
            found = Secret::Value;
        }
    }
    if (found == Secret::None && std::find(added.begin(), added.end(), lower) != added.end()) {
        found = Secret::Value;
    }
    return found;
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

// Past the blanks of an escaped text: '+' and escaped spaces.
size_t SkipEscapedBlanks(std::string_view text, size_t pos) {
    while (pos < text.size()) {
        const Unit unit = UnitAt(text, pos);
        if (unit.c != '+' && !(unit.c == ' ' && unit.depth > 0)) {
            break;
        }
        pos += unit.width;
    }
    return pos;
}

// How the value after a sensitive name is written.
struct ValueForm {
    bool stream = false;   // runs to the next stream separator
    bool escaped = false;  // the name closed by an escaped quote (%22name%22, \u0022name\u0022)
    int level = 0;         // of the raw quote that closed the name (a JSON member)
    Unit text;             // how the text around the pair is written: the escaped quote, else the separator
};

// From just after a name: its closing quote if any, blanks, then ':' or '=' (or the stream
// separator, for node keys), each as written or escaped. Returns the position of the
// value's first character, or npos when no value follows.
size_t ValueStart(std::string_view text, size_t pos, ValueForm& form) {
    form = ValueForm{};
    if (text.substr(pos, kStreamSeparator.size()) == kStreamSeparator) {
        form.stream = true;
        return pos + kStreamSeparator.size();
    }
    if (pos >= text.size()) {
        return std::string_view::npos;
    }
    if (const Unit quote = UnitAt(text, pos); quote.c == '"' && quote.depth > 0) {
        form.escaped = true;
        form.text = quote;
        pos = SkipEscapedBlanks(text, pos + quote.width);
        if (pos >= text.size()) {
            return std::string_view::npos;
        }
        const Unit separator = UnitAt(text, pos);
        if (separator.c != ':' && separator.c != '=') {
            return std::string_view::npos;
        }
        return SkipEscapedBlanks(text, pos + separator.width);
    }
    bool member = false;
    if (const int level = OpeningQuote(text, pos); level >= 0) {
        member = true;
        form.level = level;
        pos += QuoteWidth(level);
    } else if (text[pos] == '\'') {
        member = true;
        ++pos;
    }
    pos = SkipBlanks(text, pos, member, form.level);
    if (pos >= text.size()) {
        return std::string_view::npos;
    }
    const Unit separator = UnitAt(text, pos);
    if (separator.c != ':' && separator.c != '=') {
        return std::string_view::npos;
    }
    form.text = separator;
    return SkipBlanks(text, pos + separator.width, member, form.level);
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

// The same two for a JSON text whose structure is escaped as `kind` (%22, \u0022): where
// the closing quote of the string whose opening quote ends at `at` starts (npos when the
// text ends first), and just past the array or object that opens at `at`.
size_t EscapedClosingQuote(std::string_view text, size_t at, const Unit& kind) {
    bool escape = false;
    for (size_t i = at; i < text.size();) {
        const Unit unit = UnitAt(text, i);
        if (!SameKind(unit, kind)) {
            escape = false;
        } else if (escape) {
            escape = false;
        } else if (unit.c == '\\') {
            escape = true;
        } else if (unit.c == '"') {
            return i;
        }
        i += unit.width;
    }
    return std::string_view::npos;
}

size_t EscapedBracketEnd(std::string_view text, size_t at, const Unit& kind) {
    int depth = 0;
    for (size_t i = at; i < text.size();) {
        const Unit unit = UnitAt(text, i);
        if (!SameKind(unit, kind)) {
            i += unit.width;
        } else if (unit.c == '"') {
            const size_t close = EscapedClosingQuote(text, i + unit.width, kind);
            i = close == std::string_view::npos ? text.size() : close + UnitAt(text, close).width;
        } else {
            i += unit.width;
            if (unit.c == '[' || unit.c == '{') {
                ++depth;
            } else if ((unit.c == ']' || unit.c == '}') && --depth == 0) {
                return i;
            }
        }
    }
    return text.size();
}

// Whether `unit` ends a bare value in a text written as `kind`: one of `stops` written as
// itself, or escaped as the text is (or less deeply).
bool EndsValue(const Unit& unit, const Unit& kind, std::string_view stops) {
    if (unit.other || stops.find(unit.c) == std::string_view::npos) {
        return false;
    }
    return unit.depth == 0 || (unit.url == kind.url && unit.depth <= kind.depth);
}

}  // namespace

void AddSensitiveName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    Names& names = AddedNames();
    std::lock_guard lock(names.mutex);
    if (std::find(names.list->begin(), names.list->end(), lower) == names.list->end()) {
        auto more = std::make_shared<std::vector<std::string>>(*names.list);
        more->push_back(std::move(lower));
        names.list = std::move(more);
    }
}

bool IsSensitiveName(std::string_view name) {
    std::string lower;
    for (size_t pos = 0; pos < name.size();) {
        const Unit unit = UnitAt(name, pos);
        lower.push_back(unit.other ? '\0' : Lower(unit.c));
        pos += unit.width;
    }
    return SecretOf(lower, *AddedNamesNow()) != Secret::None;
}

std::string Redact(std::string_view text) {
    std::shared_ptr<const std::vector<std::string>> added;
    std::string name;
    std::string out;
    out.reserve(text.size());
    char before = '\0';  // the character before the current one, as read
    size_t pos = 0;
    while (pos < text.size()) {
        const Unit unit = UnitAt(text, pos);
        if (!IsNameChar(unit)) {
            out.append(text.substr(pos, unit.width));
            pos += unit.width;
            before = unit.other ? '\0' : unit.c;
            continue;
        }
        const bool query = before == '?' || before == '&';
        const size_t nameEnd = ReadName(text, pos, name);
        before = 'a';
        ValueForm form;
        const size_t value = ValueStart(text, nameEnd, form);
        Secret secret = Secret::None;
        if (value != std::string_view::npos && value < text.size()) {
            if (!added) {
                added = AddedNamesNow();
            }
            secret = SecretOf(name, *added);
        }
        if (secret == Secret::None) {
            out.append(text.substr(pos, nameEnd - pos));
            pos = nameEnd;
            continue;
        }
        out.append(text.substr(pos, value - pos));
        size_t end = value;
        const Unit first = UnitAt(text, value);
        const bool escapedValue = form.text.depth > 0 && SameKind(first, form.text);
        if (form.stream) {
            end = std::min(text.find(kStreamSeparator, value), text.size());
            out.append(kRedacted);
        } else if (escapedValue && first.c == '"') {
            const size_t close = EscapedClosingQuote(text, value + first.width, form.text);
            out.append(text.substr(value, first.width));
            out.append(kRedacted);
            end = text.size();
            if (close != std::string_view::npos) {
                end = close + UnitAt(text, close).width;
                out.append(text.substr(close, end - close));
            }
        } else if (escapedValue && (first.c == '[' || first.c == '{')) {
            end = EscapedBracketEnd(text, value, form.text);
            out.append(kRedacted);
        } else if (!form.escaped && (text[value] == '[' || text[value] == '{')) {
            end = BracketEnd(text, value, form.level);
            out.append(kRedacted);
        } else if (const int level = form.escaped ? -1 : OpeningQuote(text, value); level >= form.level) {
            bool closed = false;
            end = StringEnd(text, value, level, closed);
            out.append(QuoteOf(level));
            out.append(kRedacted);
            if (closed) {
                out.append(QuoteOf(level));
            }
        } else {
            // A header's credentials may hold blanks ("Bearer abc", "a=1; b=2"): they run to
            // the line's end.
            const bool header = secret == Secret::Line && form.text.c == ':';
            const std::string_view stops = header           ? std::string_view("\r\n\"\\")
                                           : query          ? std::string_view("&#;,}] \t\r\n\"'")
                                           : form.level > 0 ? std::string_view(",&;}] \t\r\n\"\\")
                                                            : std::string_view(",&;}] \t\r\n\"");
            while (end < text.size()) {
                const Unit next = UnitAt(text, end);
                if (EndsValue(next, form.text, stops)) {
                    break;
                }
                end += next.width;
            }
            out.append(kRedacted);
        }
        pos = std::min(end, text.size());
        before = '\0';
    }
    return out;
}

}  // namespace farsail
