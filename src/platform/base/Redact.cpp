#include "platform/base/Redact.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/base/Separators.h"

namespace farsail {
namespace {

enum class Secret { None, Value, Line };

// A word that names a secret wherever it stands in a name. `inWord`: also as the end of a
// longer word (accesstoken, clientsecret, JSESSIONID); `joined`: also written as two words
// (PassWord, SessionId, session_id). Any of them also in the plural. A Line word names a
// header whose credentials run to the end of its line.
struct SecretWord {
    std::string_view word;
    Secret secret;
    bool inWord;
    bool joined;
};
constexpr SecretWord kSecretWords[] = {
    {"password", Secret::Value, true, true}, {"passwd", Secret::Value, true, true},
    {"passcode", Secret::Value, true, true}, {"passphrase", Secret::Value, true, true},
    {"pwd", Secret::Value, true, false},     {"token", Secret::Value, true, false},
    {"secret", Secret::Value, true, false},  {"sessionid", Secret::Value, true, true},
    {"sessid", Secret::Value, true, true},   {"sid", Secret::Value, false, false},
    {"cookie", Secret::Line, true, false},   {"authorization", Secret::Line, true, false},
};

// WordsSecret passes over the words that end unlike every one of these, the plural's 's' aside.
static_assert(std::none_of(std::begin(kSecretWords), std::end(kSecretWords),
                           [](const SecretWord& secret) { return secret.word.ends_with('s'); }));

// Words that name a signature as the last word of a name (OrderSign, sign_v2; not SignDay).
constexpr std::string_view kSignatureWords[] = {"sign", "signature", "sig"};

// Words that make a following "key" a credential (api_key, appKey, APIKEY; secretKey holds
// a secret word anyway); a bare Key or StoryKey names no secret.
constexpr std::string_view kKeyQualifiers[] = {
    "access",     "aes",  "api",    "app",     "auth",    "client", "encrypt",
    "encryption", "hmac", "master", "private", "session", "sign",   "signing",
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
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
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
    uint32_t width = 1;  // in the text (small, so a unit travels in a register)
};

constexpr uint8_t kMaxUrlDepth = 8;
constexpr size_t kMaxJsonRun = size_t{1} << 15;

Unit UnitAt(std::string_view text, size_t pos) {
    Unit unit;
    unit.c = text[pos];
    if (unit.c != '%' && unit.c != '\\') {
        return unit;
    }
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
    unit.width = static_cast<uint32_t>(std::min<size_t>(run, UINT32_MAX));
    const size_t at = pos + run;
    if (std::has_single_bit(run) && run <= kMaxJsonRun && at < text.size() && text[at] == 'u') {
        const int high = HexByte(text, at + 1);
        const int low = HexByte(text, at + 3);
        if (high >= 0 && low >= 0) {
            const int code = high * 256 + low;
            unit.c = code < 0x80 ? static_cast<char>(code) : '\0';
            unit.other = code >= 0x80;
            unit.depth = static_cast<uint8_t>(1 + std::countr_zero(run));
            unit.width = static_cast<uint32_t>(run + 5);
        }
    }
    return unit;
}

bool SameKind(const Unit& a, const Unit& b) {
    return a.depth == b.depth && a.url == b.url;
}

// Letters, digits and "_-[]" (a query name such as user[password] included); a dot only
// inside a name (see ReadName).
bool IsNameChar(const Unit& unit) {
    if (unit.other) {
        return false;
    }
    const char c = unit.c;
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '[' || c == ']';
}

// The value of `count` hex digits from `at`, each written as itself or escaped; `at` moves
// past them. -1 when they are not there.
int HexUnits(std::string_view text, size_t& at, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
        if (at >= text.size()) {
            return -1;
        }
        const Unit digit = UnitAt(text, at);
        const int d = digit.other ? -1 : HexDigit(digit.c);
        if (d < 0) {
            return -1;
        }
        value = value * 16 + d;
        at += digit.width;
    }
    return value;
}

constexpr int kMaxMixedLayers = 4;

// A unit as UnitAt reads it, and where an escape writes the start of an escape of the other
// kind (%5Cu0074: the backslash of \u0074 URL-encoded; \u002574: the '%' of %74 written
// as a JSON escape), the character that the inner escape writes.
Unit MixedUnitAt(std::string_view text, size_t pos) {
    Unit unit = UnitAt(text, pos);
    for (int layer = 0; layer < kMaxMixedLayers && unit.depth > 0 && !unit.other; ++layer) {
        size_t at = pos + unit.width;
        int code = -1;
        bool json = false;
        if (unit.c == '\\' && at < text.size()) {
            if (const Unit u = UnitAt(text, at); u.c == 'u' && !u.other) {
                at += u.width;
                code = HexUnits(text, at, 4);
                json = true;
            }
        } else if (unit.c == '%') {
            code = HexUnits(text, at, 2);
        }
        if (code < 0) {
            break;
        }
        unit.other = json && code >= 0x80;
        unit.c = unit.other ? '\0' : static_cast<char>(code);
        unit.width = static_cast<uint32_t>(at - pos);
    }
    return unit;
}

// Most characters stand for themselves: those take no call.
inline Unit NameUnitAt(std::string_view text, size_t pos) {
    const char c = text[pos];
    return c != '%' && c != '\\' ? Unit{.c = c} : MixedUnitAt(text, pos);
}

// Just past the name that starts at `pos`; `name` gets it decoded. A dot between two name
// characters joins the parts of one name (password.new, token.v2); a host and its port
// ("keys.example:443") are left to the address reader (AppendAuthority).
size_t ReadName(std::string_view text, size_t pos, std::string& name) {
    name.clear();
    while (pos < text.size()) {
        const Unit unit = NameUnitAt(text, pos);
        if (unit.c == '.' && !unit.other) {
            const size_t next = pos + unit.width;
            if (name.empty() || next >= text.size() || !IsNameChar(NameUnitAt(text, next))) {
                break;
            }
        } else if (!IsNameChar(unit)) {
            break;
        }
        name.push_back(unit.c);
        pos += unit.width;
    }
    return pos;
}

// A word and its plural.
bool IsWordOrPlural(std::string_view word, std::string_view target) {
    return word == target ||
           (word.size() == target.size() + 1 && word.back() == 's' && word.starts_with(target));
}

bool Matches(std::string_view word, const SecretWord& secret) {
    if (IsWordOrPlural(word, secret.word)) {
        return true;
    }
    if (!secret.inWord) {
        return false;
    }
    return word.ends_with(secret.word) ||
           (word.ends_with('s') && word.substr(0, word.size() - 1).ends_with(secret.word));
}

// Whether `first` then `second` write `target` (or its plural) as two words.
bool JoinedIs(std::string_view first, std::string_view second, std::string_view target) {
    return !first.empty() && first.size() < target.size() && target.starts_with(first) &&
           IsWordOrPlural(second, target.substr(first.size()));
}

bool IsIn(std::string_view word, std::span<const std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// A key word made a credential: "key" after a qualifier, or one word of both (apikey).
bool IsCredentialKey(std::string_view previous, std::string_view word) {
    if (IsWordOrPlural(word, "key")) {
        return IsIn(previous, kKeyQualifiers);
    }
    if (word.ends_with('s')) {
        word.remove_suffix(1);
    }
    return word.size() > 3 && word.ends_with("key") && IsIn(word.substr(0, word.size() - 3), kKeyQualifiers);
}

enum class CharKind { Upper, Lower, Digit, Other };

CharKind KindOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return CharKind::Upper;
    }
    if (c >= 'a' && c <= 'z') {
        return CharKind::Lower;
    }
    return c >= '0' && c <= '9' ? CharKind::Digit : CharKind::Other;
}

// The one rule, on the words of the decoded `name`: runs of letters split where the case
// turns (userAccessToken: user access token; APIKey: api key; SessionId: session id; SId:
// s id), runs of digits, and anything else (. _ - [ ]) only splitting. `lower` is scratch.
Secret WordsSecret(std::string_view name, std::string& lower) {
    lower.assign(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    Secret found = Secret::None;
    std::string_view previous;
    std::string_view last;  // the last word that is no version (2, v2)
    size_t i = 0;
    while (i < name.size()) {
        const CharKind kind = KindOf(name[i]);
        if (kind == CharKind::Other) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        if (kind == CharKind::Digit) {
            while (end < name.size() && KindOf(name[end]) == CharKind::Digit) {
                ++end;
            }
        } else {
            while (kind == CharKind::Upper && end < name.size() && KindOf(name[end]) == CharKind::Upper) {
                ++end;
            }
            if (end < name.size() && KindOf(name[end]) == CharKind::Lower) {
                if (end - i > 1) {
                    --end;  // APIKey: the last capital starts the next word
                } else {
                    while (end < name.size() && KindOf(name[end]) == CharKind::Lower) {
                        ++end;
                    }
                }
            }
        }
        const std::string_view word = std::string_view(lower).substr(i, end - i);
        const bool version = kind == CharKind::Digit ||
                             (word == "v" && end < name.size() && KindOf(name[end]) == CharKind::Digit);
        if (!version) {
            last = word;
        }
        const char ending = word.size() > 1 && word.back() == 's' ? word[word.size() - 2] : word.back();
        for (const SecretWord& secret : kSecretWords) {
            if (secret.word.back() != ending) {
                continue;  // neither the word nor its plural ends as this one does
            }
            if (Matches(word, secret) || (secret.joined && JoinedIs(previous, word, secret.word))) {
                if (secret.secret == Secret::Line) {
                    return Secret::Line;
                }
                found = Secret::Value;
            }
        }
        if (IsCredentialKey(previous, word)) {
            found = Secret::Value;
        }
        previous = word;
        i = end;
    }
    if (IsIn(last, kSignatureWords)) {
        found = Secret::Value;
    }
    return found;
}

// The words' rule, or a name added at start-up.
Secret SecretOf(std::string_view name, std::string& lower, const std::vector<std::string>& added) {
    const Secret found = WordsSecret(name, lower);
    if (found == Secret::None && std::find(added.begin(), added.end(), lower) != added.end()) {
        return Secret::Value;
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

// Whether a pair starts at `pos`: a name, blanks, then ':' or '='.
bool StartsPair(std::string_view text, size_t pos) {
    std::string name;
    size_t end = ReadName(text, pos, name);
    if (end == pos) {
        return false;
    }
    while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) {
        ++end;
    }
    if (end >= text.size()) {
        return false;
    }
    const Unit separator = UnitAt(text, end);
    return !separator.other && (separator.c == ':' || separator.c == '=');
}

// Just past the line break at `at`, raw or escaped (a power-of-two run of backslashes, then r
// or n, once or as a pair); npos when none is there.
size_t LineBreakEnd(std::string_view text, size_t at) {
    if (at < text.size() && (text[at] == '\r' || text[at] == '\n')) {
        return text.substr(at, 2) == "\r\n" ? at + 2 : at + 1;
    }
    size_t pos = at;
    for (int part = 0; part < 2; ++part) {
        size_t run = 0;
        while (pos + run < text.size() && text[pos + run] == '\\') {
            ++run;
        }
        if (!std::has_single_bit(run) || pos + run >= text.size() ||
            (text[pos + run] != 'r' && text[pos + run] != 'n')) {
            break;
        }
        pos += run + 1;
    }
    return pos == at ? std::string_view::npos : pos;
}

// Just past a line break at `at` and the blank that folds the next line onto this one (a
// header's continuation), raw or escaped; npos when the next line is no continuation.
size_t FoldedLineEnd(std::string_view text, size_t at) {
    const size_t pos = LineBreakEnd(text, at);
    if (pos == std::string_view::npos || pos >= text.size()) {
        return std::string_view::npos;
    }
    if (text[pos] == ' ' || text[pos] == '\t') {
        return pos + 1;
    }
    size_t run = 0;
    while (pos + run < text.size() && text[pos + run] == '\\') {
        ++run;
    }
    return std::has_single_bit(run) && pos + run < text.size() && text[pos + run] == 't'
               ? pos + run + 1
               : std::string_view::npos;
}

// Where the value of a pair or a header starts when its own line holds none: on the next
// line (password=\r\nS1, the break raw or escaped), unless that line is a pair of its own
// (a header without a value, then the next header) or empty.
size_t ValueOnNextLine(std::string_view text, size_t pos) {
    size_t next = LineBreakEnd(text, pos);
    if (next == std::string_view::npos) {
        return pos;
    }
    while (next < text.size() && (text[next] == ' ' || text[next] == '\t')) {
        ++next;
    }
    if (next >= text.size() || LineBreakEnd(text, next) != std::string_view::npos || StartsPair(text, next)) {
        return pos;
    }
    return next;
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
    bool member = false;   // the name was quoted (a JSON member)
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
    form.member = member;
    const size_t start = SkipBlanks(text, pos + separator.width, member, form.level);
    return member ? start : ValueOnNextLine(text, start);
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

// From just past the colon of "://": just past the two slashes (written as the colon is, or
// as JSON's escaped slash \/), or npos.
size_t AuthorityStart(std::string_view text, size_t at) {
    for (int slashes = 0; slashes < 2; ++slashes) {
        if (at >= text.size()) {
            return std::string_view::npos;
        }
        const Unit slash = UnitAt(text, at);
        if (!slash.other && slash.c == '/') {
            at += slash.width;
            continue;
        }
        size_t run = 0;
        while (at + run < text.size() && text[at + run] == '\\') {
            ++run;
        }
        if (run == 0 || at + run >= text.size() || text[at + run] != '/') {
            return std::string_view::npos;
        }
        at += run + 1;
    }
    return at;
}

// Appends the authority of an address that starts at `at` (past "//"), the address written
// as `kind` (its colon), with the password of user:password@ hidden, and returns just past
// it. Its host and port are no pair (token.example:8443).
size_t AppendAuthority(std::string_view text, size_t at, const Unit& kind, std::string& out) {
    size_t colon = std::string_view::npos;
    size_t userEnd = std::string_view::npos;  // the last '@'
    size_t end = at;
    while (end < text.size()) {
        const Unit unit = UnitAt(text, end);
        if (EndsValue(unit, kind, "/?#&\"'<> \t\r\n\\")) {
            break;
        }
        if (EndsValue(unit, kind, "@")) {
            userEnd = end;
        } else if (colon == std::string_view::npos && EndsValue(unit, kind, ":")) {
            colon = end;
        }
        end += unit.width;
    }
    if (userEnd != std::string_view::npos && colon < userEnd) {
        const size_t password = colon + UnitAt(text, colon).width;
        out.append(text.substr(at, password - at));
        out.append(kRedacted);
        out.append(text.substr(userEnd, end - userEnd));
    } else {
        out.append(text.substr(at, end - at));
    }
    return end;
}

// Just past the '>' of an opening tag whose name ends at `at`, its '<' written as `kind`;
// npos when no tag opens there, it closes itself, or another '<' comes first.
size_t OpeningTagEnd(std::string_view text, size_t at, const Unit& kind) {
    if (at >= text.size()) {
        return std::string_view::npos;
    }
    if (const Unit first = UnitAt(text, at); !EndsValue(first, kind, "> \t\r\n/")) {
        return std::string_view::npos;
    }
    char last = '\0';
    while (at < text.size()) {
        const Unit unit = UnitAt(text, at);
        if (EndsValue(unit, kind, "<")) {
            return std::string_view::npos;
        }
        at += unit.width;
        if (EndsValue(unit, kind, ">")) {
            return last == '/' ? std::string_view::npos : at;
        }
        last = unit.other ? '\0' : unit.c;
    }
    return std::string_view::npos;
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
    std::string decoded;
    for (size_t pos = 0; pos < name.size();) {
        const Unit unit = NameUnitAt(name, pos);
        decoded.push_back(unit.other ? '\0' : unit.c);
        pos += unit.width;
    }
    std::string lower;
    return SecretOf(decoded, lower, *AddedNamesNow()) != Secret::None;
}

std::string Redact(std::string_view text) {
    std::shared_ptr<const std::vector<std::string>> added;
    std::string name;
    std::string lower;
    std::string out;
    out.reserve(text.size());
    Unit before;  // the unit before the current one, as read
    size_t pos = 0;
    while (pos < text.size()) {
        const Unit unit = NameUnitAt(text, pos);
        if (!IsNameChar(unit)) {
            if (!unit.other && unit.c == ':') {
                if (const size_t authority = AuthorityStart(text, pos + unit.width);
                    authority != std::string_view::npos) {
                    out.append(text.substr(pos, authority - pos));
                    pos = AppendAuthority(text, authority, unit, out);
                    before = Unit{};
                    continue;
                }
            }
            out.append(text.substr(pos, unit.width));
            pos += unit.width;
            before = unit;
            continue;
        }
        const bool query = !before.other && (before.c == '?' || before.c == '&');
        const bool markup = !before.other && before.c == '<';
        const Unit tag = before;
        const size_t nameEnd = ReadName(text, pos, name);
        before = Unit{.c = 'a'};
        ValueForm form;
        const size_t value = ValueStart(text, nameEnd, form);
        Secret secret = Secret::None;
        if ((value != std::string_view::npos && value < text.size()) || markup) {
            if (!added) {
                added = AddedNamesNow();
            }
            secret = SecretOf(name, lower, *added);
        }
        if (secret == Secret::None) {
            out.append(text.substr(pos, nameEnd - pos));
            pos = nameEnd;
            continue;
        }
        if (const size_t content = markup ? OpeningTagEnd(text, nameEnd, tag) : std::string_view::npos;
            content != std::string_view::npos) {
            // An element's text, to the next tag.
            size_t end = content;
            while (end < text.size()) {
                const Unit next = UnitAt(text, end);
                if (EndsValue(next, tag, "<")) {
                    break;
                }
                end += next.width;
            }
            out.append(text.substr(pos, content - pos));
            out.append(kRedacted);
            pos = end;
            before = Unit{};
            continue;
        }
        if (value == std::string_view::npos || value >= text.size()) {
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
                    // A header's value goes on over a folded line (a break, then a blank).
                    const size_t folded =
                        header && !form.member ? FoldedLineEnd(text, end) : std::string_view::npos;
                    if (folded == std::string_view::npos) {
                        break;
                    }
                    end = folded;
                    continue;
                }
                end += next.width;
            }
            out.append(kRedacted);
        }
        pos = std::min(end, text.size());
        before = Unit{};
    }
    return out;
}

}  // namespace farsail
