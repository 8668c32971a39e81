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
// when no value follows; `stream` tells that the value runs to the next stream separator.
size_t ValueStart(std::string_view text, size_t pos, bool& stream) {
    stream = false;
    if (text.substr(pos, kStreamSeparator.size()) == kStreamSeparator) {
        stream = true;
        return pos + kStreamSeparator.size();
    }
    if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'')) {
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
        size_t value = ValueStart(text, pos + matched, stream);
        if (value == std::string_view::npos || value >= text.size()) {
            out.append(text.substr(pos, matched));
            pos += matched;
            continue;
        }
        out.append(text.substr(pos, value - pos));
        size_t end = value;
        if (stream) {
            end = std::min(text.find(kStreamSeparator, value), text.size());
            out.append(kRedacted);
        } else if (text[value] == '"') {
            end = value + 1;
            while (end < text.size() && text[end] != '"') {
                end += text[end] == '\\' ? 2 : 1;
            }
            out.push_back('"');
            out.append(kRedacted);
            if (end < text.size()) {
                out.push_back('"');
                ++end;
            }
        } else {
            while (end < text.size() &&
                   std::string_view(",&;}] \t\r\n\"").find(text[end]) == std::string_view::npos) {
                ++end;
            }
            out.append(kRedacted);
        }
        pos = std::min(end, text.size());
    }
    return out;
}

}  // namespace farsail
