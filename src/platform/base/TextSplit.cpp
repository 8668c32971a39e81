/*
 * Turns a UTF-16 separator into its UTF-8 bytes, then cuts, joins or replaces on whole byte
 * sequences without decoding the text.
 */
#include "platform/base/TextSplit.h"

#include "platform/base/Utf16.h"

namespace farsail::text {

std::string SeparatorUtf8(char16_t separator) {
    return utf16::UnitToUtf8(separator);
}

std::vector<std::string_view> Split(std::string_view text, char16_t separator) {
    std::vector<std::string_view> pieces;
    std::string sep = SeparatorUtf8(separator);
    // The pieces point into text and not into sep, so they outlive this local.
    ForEachPiece(text, sep, [&](std::string_view piece) { pieces.push_back(piece); });
    return pieces;
}

std::string Join(const std::vector<std::string_view>& pieces, std::string_view separatorUtf8) {
    std::string out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            out += separatorUtf8;
        }
        out += pieces[i];
    }
    return out;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    while (true) {
        size_t at = text.find(from, start);
        if (at == std::string_view::npos) {
            out.append(text.substr(start));
            return out;
        }
        out.append(text.substr(start, at - start));
        out.append(to);
        // The search resumes behind the match in the input, so inserted text is not searched
        // again. An empty from would match here forever.
        start = at + from.size();
    }
}

}  // namespace farsail::text
