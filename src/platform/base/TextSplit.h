#pragma once
// Splitting of UTF-8 text at one separator given as a UTF-16 code unit, the
// way every text helper splits: every piece between separators, in order,
// empty pieces kept ("a||b" gives "a", "", "b"; the empty text gives one empty
// piece), nothing trimmed. Pieces are views into the text.
#include <string>
#include <string_view>
#include <vector>

namespace farsail::text {

// UTF-8 form of one code unit (a lone surrogate gives U+FFFD, which then only
// matches a U+FFFD in the text).
std::string SeparatorUtf8(char16_t separator);

std::vector<std::string_view> Split(std::string_view text, char16_t separator);

// Calls fn(piece) for every piece, in order, without building a list.
template <typename Fn>
void ForEachPiece(std::string_view text, std::string_view separatorUtf8, Fn&& fn) {
    size_t start = 0;
    while (true) {
        size_t at =
            separatorUtf8.size() == 1 ? text.find(separatorUtf8[0], start) : text.find(separatorUtf8, start);
        if (at == std::string_view::npos) {
            fn(text.substr(start));
            return;
        }
        fn(text.substr(start, at - start));
        start = at + separatorUtf8.size();
    }
}

// Pieces joined by the separator.
std::string Join(const std::vector<std::string_view>& pieces, std::string_view separatorUtf8);

// Every occurrence of `from` replaced by `to` (from must not be empty).
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

}  // namespace farsail::text
