#include "platform/base/Redact.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <utility>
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
    {"password", Secret::Value, true, true},      {"passwd", Secret::Value, true, true},
    {"passcode", Secret::Value, true, true},      {"passphrase", Secret::Value, true, true},
    {"pwd", Secret::Value, true, false},          {"token", Secret::Value, true, false},
    {"secret", Secret::Value, true, false},       {"sessionid", Secret::Value, true, true},
    {"sessid", Secret::Value, true, true},        {"sid", Secret::Value, false, false},
    {"credential", Secret::Value, true, false},   {"cookie", Secret::Line, true, false},
    {"authorization", Secret::Line, true, false},
};

// Ordinary words that begin with a secret word's letters; any other word that does
// (secretkey, tokenid, passwordhash) is a secret word run together with the next.
constexpr std::string_view kOrdinaryWords[] = {
    "secretary", "secretaries", "secretarial", "secretariat",  "secrete",      "secreted",  "secretes",
    "secreting", "secretion",   "secretions",  "secretive",    "secretly",     "secretory", "tokenism",
    "tokenise",  "tokenised",   "tokeniser",   "tokenising",   "tokenisation", "tokenize",  "tokenized",
    "tokenizer", "tokenizers",  "tokenizing",  "tokenization",
};

// Names sensitive only as the whole name, in any case (pass=, Auth:, a session cookie).
constexpr std::string_view kWholeNames[] = {"pass", "auth", "session"};

// The part after a name's last dot that makes it a file name (secret.json: not found).
constexpr std::string_view kFileTypes[] = {"json", "txt", "xml", "csv", "log", "bytes",
                                           "bin",  "dat", "png", "jpg", "zip", "html"};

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
// A quote may also be written as an HTML entity (&quot;, &#34;): JSON quoted in an error page.
enum class Escape : uint8_t { Json, Url, Html };

struct Unit {
    char c = 0;
    bool other = false;            // a JSON escape of a character outside ASCII
    Escape escape = Escape::Json;  // the kind of escape, when depth > 0
    uint8_t depth = 0;             // 0: written as itself; else 1 per encoding (URL) or per level (JSON)
    uint32_t width = 1;            // in the text (small, so a unit travels in a register)
};

constexpr uint8_t kMaxUrlDepth = 8;
constexpr size_t kMaxJsonRun = size_t{1} << 15;

Unit UnitAt(std::string_view text, size_t pos) {
    Unit unit;
    unit.c = text[pos];
    if (unit.c != '%' && unit.c != '\\' && unit.c != '&') {
        return unit;
    }
    if (unit.c == '&') {
        for (const std::string_view entity : {std::string_view("&quot;"), std::string_view("&#34;")}) {
            if (text.substr(pos, entity.size()) == entity) {
                unit.c = '"';
                unit.escape = Escape::Html;
                unit.depth = 1;
                unit.width = static_cast<uint32_t>(entity.size());
                break;
            }
        }
        return unit;
    }
    if (unit.c == '%') {
        if (const int value = HexByte(text, pos + 1); value >= 0) {
            unit.c = static_cast<char>(value);
            unit.escape = Escape::Url;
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
    return a.depth == b.depth && a.escape == b.escape;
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
    return c != '%' && c != '\\' && c != '&' ? Unit{.c = c} : MixedUnitAt(text, pos);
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

// A word that starts with a secret word and goes on (secretkey), unless it is an ordinary word.
Secret StartSecret(std::string_view word) {
    if (word.size() < 4 || std::string_view("acpst").find(word[0]) == std::string_view::npos) {
        return Secret::None;  // no secret word starts otherwise
    }
    for (const SecretWord& secret : kSecretWords) {
        if (secret.inWord && word.size() > secret.word.size() && word.starts_with(secret.word)) {
            return IsIn(word, kOrdinaryWords) ? Secret::None : secret.secret;
        }
    }
    return Secret::None;
}

// What one word names, `previous` the word before it.
Secret WordSecret(std::string_view previous, std::string_view word) {
    Secret found = Secret::None;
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
    return found == Secret::None ? StartSecret(word) : found;
}

// A run of letters split at its case changes, read as one word whatever its case
// (pAsSwOrD): only the words that count inside a longer word (not sid, nor a signature).
Secret RunSecret(std::string_view run) {
    const char ending = run.back() == 's' ? run[run.size() - 2] : run.back();
    for (const SecretWord& secret : kSecretWords) {
        if (secret.inWord && secret.word.back() == ending && Matches(run, secret)) {
            return secret.secret;
        }
    }
    return IsCredentialKey({}, run) ? Secret::Value : StartSecret(run);
}

Secret Stronger(Secret a, Secret b) {
    return a == Secret::Line || b == Secret::Line     ? Secret::Line
           : a == Secret::Value || b == Secret::Value ? Secret::Value
                                                      : Secret::None;
}

// The one rule, on the words of the decoded `name`: runs of letters split where the case
// turns (userAccessToken: user access token; APIKey: api key; SessionId: session id; SId:
// s id), runs of digits, and anything else (. _ - [ ]) only splitting. `lower` is scratch.
Secret WordsSecret(std::string_view name, std::string& lower) {
    lower.assign(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), Lower);
    if (lower.size() <= 7 && IsIn(lower, kWholeNames)) {
        return Secret::Value;
    }
    if (const size_t dot = lower.rfind('.');
        dot != std::string::npos && IsIn(std::string_view(lower).substr(dot + 1), kFileTypes)) {
        return Secret::None;
    }
    Secret found = Secret::None;
    std::string_view previous;
    std::string_view last;  // the last word that is no version (2, v2)
    size_t run = 0;         // where the current run of letters starts
    int runWords = 0;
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
        found = Stronger(found, WordSecret(previous, word));
        if (found == Secret::Line) {
            return found;
        }
        if (kind != CharKind::Digit) {
            if (runWords++ == 0) {
                run = i;
            }
            const CharKind next = end < name.size() ? KindOf(name[end]) : CharKind::Other;
            if (next != CharKind::Upper && next != CharKind::Lower) {
                if (runWords > 1) {
                    found = Stronger(found, RunSecret(std::string_view(lower).substr(run, end - run)));
                }
                runWords = 0;
            }
        }
        previous = word;
        i = end;
    }
    if (IsIn(last, kSignatureWords)) {
        found = Stronger(found, Secret::Value);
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
    bool header = false;   // name: value, a blank or a line break after the colon
    int level = 0;         // of the raw quote that closed the name (a JSON member)
    Unit text;             // how the text around the pair is written: the escaped quote, else the separator
};

// From just after a name: its closing quote if any, blanks, then ':' or '=' (or the stream
// separator, for node keys), each as written or escaped; also written as :=, =>, == or .=.
// Returns the position of the value's first character, or npos when no value follows.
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
        // JSON quoted in markup keeps its own blanks and line breaks.
        const bool html = quote.escape == Escape::Html;
        pos =
            html ? SkipBlanks(text, pos + quote.width, true, 0) : SkipEscapedBlanks(text, pos + quote.width);
        if (pos >= text.size()) {
            return std::string_view::npos;
        }
        const Unit separator = UnitAt(text, pos);
        if (separator.c != ':' && separator.c != '=') {
            return std::string_view::npos;
        }
        pos += separator.width;
        return html ? SkipBlanks(text, pos, true, 0) : SkipEscapedBlanks(text, pos);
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
    if (pos + 1 < text.size() && text[pos] == '.' && text[pos + 1] == '=') {
        ++pos;  // password.=
    }
    if (pos >= text.size()) {
        return std::string_view::npos;
    }
    const Unit separator = UnitAt(text, pos);
    if (separator.c != ':' && separator.c != '=') {
        return std::string_view::npos;
    }
    form.text = separator;
    form.member = member;
    size_t after = pos + separator.width;
    while (after < text.size() && (text[after] == '=' || (text[after] == '>' && separator.c == '='))) {
        ++after;  // :=, =>, ==
    }
    if (member) {
        return SkipBlanks(text, after, true, form.level);
    }
    if (separator.c == ':' && after == pos + separator.width && after < text.size()) {
        if (separator.depth > 0) {
            after = SkipEscapedBlanks(text, after);
        }
        const size_t start = SkipBlanks(text, after, false, 0);
        form.header = start > pos + separator.width || LineBreakEnd(text, start) != std::string_view::npos;
        return ValueOnNextLine(text, start);
    }
    return ValueOnNextLine(text, SkipBlanks(text, after, false, 0));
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

// The same two for a JSON text whose quotes are escaped as `kind` (%22, \u0022, &quot;): where
// the closing quote of the string whose opening quote ends at `at` starts (npos when the
// text ends first), and just past the array or object that opens at `at`, its brackets
// escaped so or written as themselves.
size_t EscapedClosingQuote(std::string_view text, size_t at, const Unit& kind) {
    bool escape = false;
    for (size_t i = at; i < text.size();) {
        const Unit unit = UnitAt(text, i);
        if (kind.escape == Escape::Html && unit.depth == 0 && unit.c == '\\') {
            escape = (unit.width & 1) != 0;  // markup leaves JSON's backslashes as they are
        } else if (!SameKind(unit, kind)) {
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
        const bool same = SameKind(unit, kind);
        if (same && unit.c == '"') {
            const size_t close = EscapedClosingQuote(text, i + unit.width, kind);
            i = close == std::string_view::npos ? text.size() : close + UnitAt(text, close).width;
        } else {
            i += unit.width;
            if (!same && unit.depth > 0) {
                continue;
            }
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
    // An HTML entity stands where the text would hold the character itself.
    return unit.depth == 0 || unit.escape == Escape::Html ||
           (unit.escape == kind.escape && unit.depth <= kind.depth);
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

// Just past a bare value, or the rest of one after the string or brackets it opens with:
// at the first of its stops, written as the text around the pair is (or less deeply).
size_t BareValueEnd(std::string_view text, size_t end, const ValueForm& form, Secret secret, bool query) {
    const std::string_view stops = secret == Secret::Line && form.text.c == ':' ? std::string_view("\r\n\"\\")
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
    return end;
}

// Whether the quote that ends just before `at` closes the text that quotes a header: the
// text's end, a line break or , } ] : follows it.
bool ClosesQuotingText(std::string_view text, size_t at) {
    return at >= text.size() || std::string_view(",}]:\r\n").find(text[at]) != std::string_view::npos;
}

// Just past a header's credentials from `end`: to the end of its line, folded lines and
// quoted strings included (Digest username="a", response="b"), or to a quote that closes
// the text quoting the header ({"h":"Authorization: Bearer a"}).
size_t HeaderValueEnd(std::string_view text, size_t end, const Unit& kind) {
    while (end < text.size()) {
        const Unit unit = UnitAt(text, end);
        const bool raw = unit.depth == 0;
        if (EndsValue(unit, kind, "\r\n") ||
            (raw && unit.c == '\\' && LineBreakEnd(text, end) != std::string_view::npos)) {
            const size_t folded = FoldedLineEnd(text, end);
            if (folded == std::string_view::npos) {
                break;
            }
            end = folded;
            continue;
        }
        if (raw && (unit.c == '"' ||
                    (unit.c == '\\' && end + unit.width < text.size() && text[end + unit.width] == '"'))) {
            const size_t at = unit.c == '"' ? end : end + unit.width;  // the quote character
            const int level = QuoteLevel(text, at);
            const size_t start = at + 1 - QuoteWidth(level);
            if (ClosesQuotingText(text, at + 1)) {
                return start;
            }
            bool closed = false;
            end = StringEnd(text, start, level, closed);
            if (!closed) {
                return end;
            }
            continue;
        }
        if (!unit.other && unit.c == '"') {
            if (ClosesQuotingText(text, end + unit.width)) {
                return end;
            }
            const size_t close = EscapedClosingQuote(text, end + unit.width, unit);
            if (close == std::string_view::npos) {
                return text.size();
            }
            end = close + UnitAt(text, close).width;
            continue;
        }
        end += unit.width;
    }
    return end;
}

bool IsBase64Url(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Just past a JSON web token that starts at `pos` (three or more base64url parts between
// dots, the first starting "eyJ", the encoded '{"'), or npos.
size_t JwtEnd(std::string_view text, size_t pos) {
    if (text.substr(pos, 3) != "eyJ") {
        return std::string_view::npos;
    }
    size_t end = pos;
    int dots = 0;
    for (;;) {
        const size_t part = end;
        while (end < text.size() && IsBase64Url(text[end])) {
            ++end;
        }
        if (end == part && dots < 2) {
            return std::string_view::npos;  // the header and the payload are never empty
        }
        if (end >= text.size() || text[end] != '.' ||
            (dots >= 2 && (end + 1 >= text.size() || !IsBase64Url(text[end + 1])))) {
            break;
        }
        ++dots;
        ++end;
    }
    return dots >= 2 ? end : std::string_view::npos;
}

// The credentials after the word Bearer (any case) and a blank, wherever they stand: where
// they start and just past them, or npos.
std::pair<size_t, size_t> BearerCredentials(std::string_view text, std::string_view name, size_t at) {
    constexpr auto none = std::pair(std::string_view::npos, std::string_view::npos);
    if (name.size() != 6 ||
        !std::equal(name.begin(), name.end(), "bearer", [](char a, char b) { return Lower(a) == b; })) {
        return none;
    }
    const size_t afterName = at;
    while (at < text.size()) {
        const Unit unit = UnitAt(text, at);
        if (unit.other || (unit.c != ' ' && unit.c != '\t' && unit.c != '+')) {
            break;
        }
        at += unit.width;
    }
    const size_t start = at;
    while (at < text.size()) {
        const Unit unit = UnitAt(text, at);
        if (unit.other ||
            !(IsBase64Url(unit.c) || std::string_view(".~+/=").find(unit.c) != std::string_view::npos)) {
            break;
        }
        at += unit.width;
    }
    return start > afterName && at > start ? std::pair(start, at) : none;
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
        if (const size_t jwt = text[pos] == 'e' ? JwtEnd(text, pos) : std::string_view::npos;
            jwt != std::string_view::npos) {
            out.append(kRedacted);
            pos = jwt;
            before = Unit{};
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
            if (const auto [start, end] = value == std::string_view::npos
                                              ? BearerCredentials(text, name, nameEnd)
                                              : std::pair(std::string_view::npos, std::string_view::npos);
                start != std::string_view::npos) {
                out.append(text.substr(pos, start - pos));
                out.append(kRedacted);
                pos = end;
                before = Unit{};
                continue;
            }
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
        const bool member = form.member || form.escaped;
        size_t end = value;
        if (form.stream) {
            end = std::min(text.find(kStreamSeparator, value), text.size());
            out.append(kRedacted);
        } else if (!member && form.text.c == ':' && (form.header || secret == Secret::Line)) {
            end = HeaderValueEnd(text, value, form.text);
            out.append(kRedacted);
        } else {
            // A string, an array or an object the value opens with, read whole.
            const Unit first = UnitAt(text, value);
            const bool escapedValue = form.text.depth > 0 && SameKind(first, form.text);
            const bool bracket = text[value] == '[' || text[value] == '{';
            const int level = form.escaped ? -1 : OpeningQuote(text, value);
            size_t close = std::string_view::npos;  // an escaped string's closing quote
            bool closed = false;                    // a raw string's
            enum class Opened { None, EscapedString, Brackets, String } opened = Opened::None;
            if ((escapedValue || first.escape == Escape::Html) && first.c == '"' && first.depth > 0) {
                opened = Opened::EscapedString;
                close = EscapedClosingQuote(text, value + first.width, first);
                end = close == std::string_view::npos ? text.size() : close + UnitAt(text, close).width;
            } else if ((escapedValue && (first.c == '[' || first.c == '{')) || (form.escaped && bracket)) {
                opened = Opened::Brackets;
                end = EscapedBracketEnd(text, value, form.text);
            } else if (!form.escaped && bracket) {
                opened = Opened::Brackets;
                end = BracketEnd(text, value, form.level);
            } else if (level >= form.level) {
                opened = Opened::String;
                end = StringEnd(text, value, level, closed);
            }
            // A member's value is what JSON reads; a pair's runs on to its end.
            const size_t rest =
                member && opened != Opened::None ? end : BareValueEnd(text, end, form, secret, query);
            if (rest > end || opened == Opened::None) {
                end = rest;
                out.append(kRedacted);
            } else if (opened == Opened::EscapedString) {
                out.append(text.substr(value, first.width));
                out.append(kRedacted);
                if (close != std::string_view::npos) {
                    out.append(text.substr(close, end - close));
                }
            } else if (opened == Opened::Brackets) {
                out.append(kRedacted);
            } else {
                out.append(QuoteOf(level));
                out.append(kRedacted);
                if (closed) {
                    out.append(QuoteOf(level));
                }
            }
        }
        pos = std::min(end, text.size());
        before = Unit{};
    }
    return out;
}

}  // namespace farsail
