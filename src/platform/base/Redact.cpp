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
                                  "secret",      "sessionkey",   "session_key"};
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
    bool startOk = at == 0 || !IsWordChar(text[at - 1]);
    size_t end = at + name.size();
    bool endOk = end == text.size() || !IsWordChar(text[end]);
    return startOk && endOk;
}

constexpr std::string_view kStreamSeparator =
    sep::kStreamUtf8;  // between keys and values of a server value stream

// From just after a name: optional closing quote, blanks, then ':' or '=' (or the stream
// separator, for node keys). Returns the position of the value's first character, or npos
// when no value follows; `stream` tells that the value runs to the next stream separator,
// `nested` that the name closed with an escaped quote (a JSON text carried inside a string).
size_t ValueStart(std::string_view text, size_t pos, bool& stream, bool& nested) {
    stream = false;
    nested = false;
    if (text.substr(pos, kStreamSeparator.size()) == kStreamSeparator) {
        stream = true;
        return pos + kStreamSeparator.size();
    }
    if (text.substr(pos, 2) == "\\\"") {
        nested = true;
        pos += 2;
    } else if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'')) {
        ++pos;
    }
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
        ++pos;
    }
    if (pos >= text.size() || (text[pos] != ':' && text[pos] != '=')) {
        return std::string_view::npos;
    }
    ++pos;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
        ++pos;
    }
    return pos;
}

// Just past the string that opens at `at` (a quote; with `nested` an escaped quote), or
// where the text carrying a nested string ends (its own closing quote, not consumed).
// Sets `closed` when the string's own closing quote was found.
size_t StringEnd(std::string_view text, size_t at, bool nested, bool& closed) {
    closed = false;
    if (!nested) {
        size_t i = at + 1;
        while (i < text.size()) {
            if (text[i] == '\\') {
                i += 2;
            } else if (text[i] == '"') {
                closed = true;
                return i + 1;
            } else {
                ++i;
            }
        }
        return text.size();
    }
    // One level down every character of the inner text is written as itself or as '\' and it.
    auto unit = [&](size_t i) { return text[i] == '\\' && i + 1 < text.size() ? size_t{2} : size_t{1}; };
    size_t i = at + 2;
    while (i < text.size()) {
        if (text[i] == '"') {
            return i;  // the carrying string ends
        }
        if (text[i] != '\\' || i + 1 >= text.size()) {
            ++i;
            continue;
        }
        const char inner = text[i + 1];
        i += 2;
        if (inner == '"') {
            closed = true;
            return i;
        }
        if (inner == '\\' && i < text.size()) {
            i += unit(i);  // the inner text's own escape takes the next character along
        }
    }
    return text.size();
}

// Just past the array or object that opens at `at`, strings and nesting included; the
// end of the text (or of the string carrying it, with `nested`) when it is cut short.
size_t BracketEnd(std::string_view text, size_t at, bool nested) {
    int depth = 0;
    size_t i = at;
    bool closed = false;
    while (i < text.size()) {
        const char c = text[i];
        if (!nested && c == '"') {
            i = StringEnd(text, i, false, closed);
            continue;
        }
        if (nested) {
            if (c == '"') {
                return i;
            }
            if (c == '\\') {
                i = i + 1 < text.size() && text[i + 1] == '"' ? StringEnd(text, i, true, closed) : i + 2;
                continue;
            }
        }
        if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}') && --depth == 0) {
            return i + 1;
        }
        ++i;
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
        bool stream = false;
        bool nested = false;
        size_t value = ValueStart(text, pos + matched, stream, nested);
        if (value == std::string_view::npos || value >= text.size()) {
            out.append(text.substr(pos, matched));
            pos += matched;
            continue;
        }
        out.append(text.substr(pos, value - pos));
        size_t end = value;
        bool closed = false;
        if (stream) {
            end = std::min(text.find(kStreamSeparator, value), text.size());
            out.append(kRedacted);
        } else if (text[value] == '[' || text[value] == '{') {
            end = BracketEnd(text, value, nested);
            out.append(kRedacted);
        } else if (!nested && text[value] == '"') {
            end = StringEnd(text, value, false, closed);
            out.push_back('"');
            out.append(kRedacted);
            if (closed) {
                out.push_back('"');
            }
        } else if (nested && text.substr(value, 2) == "\\\"") {
            end = StringEnd(text, value, true, closed);
            out.append("\\\"");
            out.append(kRedacted);
            if (closed) {
                out.append("\\\"");
            }
        } else {
            const std::string_view stops =
                nested ? std::string_view(",&;}] \t\r\n\"\\") : std::string_view(",&;}] \t\r\n\"");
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
