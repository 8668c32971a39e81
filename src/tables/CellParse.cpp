#include "tables/CellParse.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace farsail::tables {
namespace {

std::string_view TrimBlanks(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

template <typename Int>
bool ParseInteger(std::string_view text, Int& out) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    if (text.empty()) {
        return false;
    }
    Int value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        return false;
    }
    out = value;
    return true;
}

}  // namespace

bool ParseCellInt32(std::string_view text, int32_t& out) {
    return ParseInteger(text, out);
}

bool ParseCellInt64(std::string_view text, int64_t& out) {
    return ParseInteger(text, out);
}

bool ParseCellFloat(std::string_view text, float& out) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return false;
    }
    float value = 0.0f;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return false;
    }
    out = negative ? -value : value;
    return true;
}

std::string KeyText(int32_t key) {
    char buffer[16];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, key);
    (void)ec;
    return std::string(buffer, ptr);
}

bool IsIntText(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    size_t i = (text.front() == '+' || text.front() == '-') ? 1 : 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace farsail::tables
