// [separators] Lists, nested lists, maps, vectors, points and story keys.
#include "util/TextTool.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/base/NumberDigits.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/base/Utf16.h"

using farsail::Error;
using farsail::NullableText;
using farsail::text::ForEachPiece;
using farsail::text::ReplaceAll;
using farsail::text::SeparatorUtf8;
using farsail::text::Split;

namespace {

// ---- number items ----
// White space around an item is allowed; the rest must be the whole number.

bool ParseInteger(std::string_view item, int32_t& out) {
    if (farsail::number::ReadPlainDigits(item, out)) {
        return true;  // the usual item: digits only
    }
    auto parsed = farsail::ParseInt32(item);
    // The result is stored even when parsing fails, so callers must go by the returned bool and
    // not by what out holds afterwards.
    out = parsed.value;
    return parsed.has_value();
}

// Same steps at 64 bits; the type of out picks the overload, which lets ReadList call ParseInteger
// for both integer widths.
bool ParseInteger(std::string_view item, int64_t& out) {
    if (farsail::number::ReadPlainDigits(item, out)) {
        return true;
    }
    auto parsed = farsail::ParseInt64(item);
    out = parsed.value;
    return parsed.has_value();
}

bool ParseFloatItem(std::string_view item, float& out) {
    // Both steps have to succeed: the item is read as a double, then narrowed to a float with the
    // item at hand. If either declines, the general parser below decides.
    if (double plain = 0; farsail::number::ReadPlainDouble(item, plain) &&
                          farsail::number::NarrowToNearestFloat(plain, item, out)) {
        return true;  // the usual item: an ASCII decimal
    }
    auto parsed = farsail::ParseFloat(item);
    out = parsed.value;
    return parsed.has_value();
}

// ---- error texts ----

std::string Shown(std::string_view text) {
    // The limit counts UTF-16 units, not UTF-8 bytes. A text of exactly 80 units is quoted whole;
    // one of 81 is cut to its first 80 and followed by dots.
    constexpr size_t kShownUnits = 80;
    if (farsail::utf16::Length(text) <= kShownUnits) {
        return "\"" + std::string(text) + "\"";
    }
    return "\"" + farsail::utf16::Substring(text, 0, kShownUnits) + "...\"";
}

// The index counts from zero. SplitToLong on "5|x" at '|' reports malformed number "x" (item 1) in
// "5|x".
Error Malformed(std::string_view operation, std::string_view item, size_t index, std::string_view text) {
    return Error{"TextTool." + std::string(operation) + ": malformed number " + Shown(item) + " (item " +
                 farsail::Format(index) + ") in " + Shown(text)};
}

// Serves every complaint that is not about a number's spelling, repeated keys included; `what`
// must read well before " in " and the quoted text.
Error Missing(std::string_view operation, std::string_view what, std::string_view text) {
    return Error{"TextTool." + std::string(operation) + ": " + std::string(what) + " in " + Shown(text)};
}

Error NullText(std::string_view operation) {
    return Error{"TextTool." + std::string(operation) + ": null text"};
}

// ---- list readers ----

enum class EmptyItem { Malformed, Zero };

// Where the next byte `b` at or after `p` stands, `end` when none: eight bytes a step (the
// first byte of a word equal to `b` is found exactly: borrows only run upward from it), so
// an item of a few bytes costs a load or two instead of a library search's set-up.
const char* FindByte(const char* p, const char* end, char b) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHighs = 0x8080808080808080ull;
    const std::uint64_t pattern = kOnes * static_cast<unsigned char>(b);
    // The byte order matters because the lowest byte of the word has to be the one at the lowest
    // address. On other machines this loop is skipped and the byte loop below does all the work.
    // The length test keeps the eight-byte load inside the text.
    while (std::endian::native == std::endian::little && end - p >= 8) {
        std::uint64_t word;
        // memcpy because p may stand at any address, where reading through a uint64_t pointer
        // would be undefined.
        std::memcpy(&word, p, sizeof word);
        word ^= pattern;  // bytes equal to b are now zero
        const std::uint64_t zeros = (word - kOnes) & ~word & kHighs;
        if (zeros != 0) {
            // A match in byte k sets bit 8k + 7, so dividing by 8 gives k back: for byte 2, bit
            // 23, and 23 / 8 = 2. Flags above the lowest one may be false, which is why only the
            // lowest is used.
            return p + std::countr_zero(zeros) / 8;
        }
        p += 8;
    }
    // Handles the last seven bytes or fewer.
    while (p != end && *p != b) {
        ++p;
    }
    return p;
}

// Calls fn(piece) for every piece of `text` at `sep`, as text::ForEachPiece splits, while
// fn returns true.
template <typename Fn>
void ForEachItem(std::string_view text, std::string_view sep, Fn&& fn) {
    // Separators outside ASCII take several UTF-8 bytes, which a single-byte search can't match.
    if (sep.size() != 1) {
        bool going = true;
        // ForEachPiece goes on to the end whatever happens, so the flag turns the remaining calls
        // into no-ops once fn has returned false.
        ForEachPiece(text, sep, [&](std::string_view piece) { going = going && fn(piece); });
        return;
    }
    const char separator = sep[0];
    const char* start = text.data();
    const char* const end = start + text.size();
    while (true) {
        const char* at = FindByte(start, end, separator);
        // The rest after the last separator is a piece too, even when empty: "1|" gives "1" and
        // "", and an empty text gives one empty piece.
        if (at == end) {
            fn(std::string_view(start, static_cast<size_t>(end - start)));
            return;
        }
        if (!fn(std::string_view(start, static_cast<size_t>(at - start)))) {
            return;
        }
        start = at + 1;
    }
}

// The number of pieces ForEachItem gives, for lists sized once (a longer separator: none
// counted).
size_t PieceCount(std::string_view text, std::string_view sep) {
    // The count only sizes a reserve, so returning 0 costs some regrowth of the list but never a
    // wrong result.
    if (sep.size() != 1) {
        return 0;
    }
    return static_cast<size_t>(std::count(text.begin(), text.end(), sep[0])) + 1;
}

// Reads all items or fails at the first bad one, dropping what was read so far. With "1||3" at
// '|', EmptyItem::Zero gives 1, 0, 3, while EmptyItem::Malformed gives an error for item 1.
template <typename T>
TextTool::Parsed<std::vector<T>> ReadList(std::string_view operation, std::string_view text,
                                          std::string_view sep, EmptyItem empty) {
    std::vector<T> out;
    out.reserve(PieceCount(text, sep));
    std::string_view bad;
    size_t badIndex = 0;
    bool failed = false;
    ForEachItem(text, sep, [&](std::string_view piece) {
        T value{};
        bool ok;
        // The value keeps its zero initialisation here, as the number parsers are not asked about
        // an empty piece.
        if (piece.empty() && empty == EmptyItem::Zero) {
            ok = true;
        } else if constexpr (std::is_same_v<T, float>) {
            ok = ParseFloatItem(piece, value);
        } else {
            ok = ParseInteger(piece, value);
        }
        if (!ok) {
            failed = true;
            bad = piece;
            // Every accepted item has been appended, so the list's size is the index of the
            // failing one. The view in `bad` points into `text` and stays valid for the message
            // after the loop.
            badIndex = out.size();
            return false;
        }
        out.push_back(value);
        return true;
    });
    if (failed) {
        return Malformed(operation, bad, badIndex, text);
    }
    return out;
}

template <typename T>
TextTool::Parsed<std::vector<T>> SplitList(std::string_view operation, NullableText str, char16_t c,
                                           EmptyItem empty) {
    // Tested before ReadList, which would see an empty text as one empty item and give either an
    // error or a list holding a single zero.
    if (!str || str->empty()) {
        return std::vector<T>{};
    }
    return ReadList<T>(operation, *str, SeparatorUtf8(c), empty);
}

// Unlike SplitList it has no shortcut for an empty text, which therefore reaches ReadList and
// fails as malformed item 0.
template <typename T>
TextTool::Parsed<std::vector<T>> ToList(std::string_view operation, NullableText str, char16_t c) {
    if (!str) {
        return NullText(operation);
    }
    return ReadList<T>(operation, *str, SeparatorUtf8(c), EmptyItem::Malformed);
}

// Vector coordinates from the first `count` pieces of `text` at `c`.
farsail::Result<std::vector<float>> Coordinates(std::string_view operation, NullableText str, char16_t c,
                                                size_t count, bool dropParentheses) {
    if (!str) {
        return NullText(operation);
    }
    // The pieces below are views into this copy, so it has to live until the last coordinate is
    // read. Error texts quote the untouched *str instead.
    std::string text(*str);
    if (dropParentheses) {
        for (char& ch : text) {
            if (ch == '(' || ch == ')') {
                // A space replaces the parenthesis because number items may have white space
                // around them: "(1,2,3)" becomes " 1,2,3 " and splits into " 1", "2" and "3 ".
                ch = ' ';
            }
        }
    }
    std::vector<std::string_view> pieces = Split(text, c);
    // Only too few pieces are refused. Pieces after the first `count` are neither read nor
    // checked, so "1,2,x" is a valid pair.
    if (pieces.size() < count) {
        return Missing(operation, "needs " + farsail::Format(count) + " coordinates", *str);
    }
    std::vector<float> out(count);
    for (size_t i = 0; i < count; ++i) {
        if (!ParseFloatItem(pieces[i], out[i])) {
            return Malformed(operation, pieces[i], i, *str);
        }
    }
    return out;
}

TextTool::Parsed<TextTool::Vector2> Vector2Of(std::string_view operation, NullableText str, char16_t c,
                                              bool dropParentheses) {
    auto xy = Coordinates(operation, str, c, 2, dropParentheses);
    if (!xy) {
        // The error text is passed on unchanged in a result of the other type; it already names
        // the operation and the item.
        return Error{xy.error()};
    }
    return TextTool::Vector2{(*xy)[0], (*xy)[1]};
}

TextTool::Parsed<TextTool::Vector3> Vector3Of(std::string_view operation, NullableText str, char16_t c,
                                              bool dropParentheses) {
    auto xyz = Coordinates(operation, str, c, 3, dropParentheses);
    if (!xyz) {
        return Error{xyz.error()};
    }
    return TextTool::Vector3{(*xyz)[0], (*xyz)[1], (*xyz)[2]};
}

}  // namespace

// ---- flat lists ----

TextTool::Parsed<std::vector<int32_t>> TextTool::SplitToInt(NullableText str, char16_t c) {
    return SplitList<int32_t>("SplitToInt", str, c, EmptyItem::Zero);
}

TextTool::Parsed<std::vector<int64_t>> TextTool::SplitToLong(NullableText str, char16_t c) {
    return SplitList<int64_t>("SplitToLong", str, c, EmptyItem::Malformed);
}

TextTool::Parsed<std::vector<float>> TextTool::SplitToFloat(NullableText str, char16_t c) {
    return SplitList<float>("SplitToFloat", str, c, EmptyItem::Malformed);
}

// Nothing is parsed, so there is no error to return. Empty pieces are kept: "a||b" at '|' gives
// "a", "" and "b".
std::vector<std::string> TextTool::SplitToString(NullableText str, char16_t c) {
    std::vector<std::string> out;
    if (!str || str->empty()) {
        return out;
    }
    ForEachPiece(*str, SeparatorUtf8(c), [&](std::string_view piece) { out.emplace_back(piece); });
    return out;
}

TextTool::Parsed<std::vector<int32_t>> TextTool::ToListInt(NullableText str, char16_t c) {
    return ToList<int32_t>("ToListInt", str, c);
}

TextTool::Parsed<std::vector<int64_t>> TextTool::ToListLong(NullableText str, char16_t c) {
    return ToList<int64_t>("ToListLong", str, c);
}

TextTool::Parsed<std::vector<float>> TextTool::ToListFloat(NullableText str, char16_t c) {
    return ToList<float>("ToListFloat", str, c);
}

// ---- nested lists and maps ----

std::vector<std::vector<std::string>> TextTool::SplitToString2(NullableText str, char16_t first,
                                                               char16_t second) {
    std::vector<std::vector<std::string>> out;
    if (!str || str->empty()) {
        return out;
    }
    // Encoded once here instead of again for every outer piece.
    std::string inner = SeparatorUtf8(second);
    ForEachPiece(*str, SeparatorUtf8(first), [&](std::string_view piece) {
        // The reference stays valid during the inner split because `out` does not grow until the
        // next outer piece. An empty outer piece still gives a list with one empty text: "a_b|"
        // becomes {"a", "b"} and {""}.
        std::vector<std::string>& list = out.emplace_back();
        ForEachPiece(piece, inner, [&](std::string_view field) { list.emplace_back(field); });
    });
    return out;
}

// Every inner list has to hold at least one number, so an empty text or a trailing outer separator
// is an error and not an empty list.
TextTool::Parsed<std::vector<std::vector<int32_t>>> TextTool::ToListListInt(NullableText str, char16_t cBig,
                                                                            char16_t c2) {
    if (!str) {
        return NullText("ToListListInt");
    }
    const std::string outer = SeparatorUtf8(cBig);
    const std::string inner = SeparatorUtf8(c2);
    std::vector<std::vector<int32_t>> out;
    out.reserve(PieceCount(*str, outer));
    std::optional<Error> failure;
    ForEachItem(*str, outer, [&](std::string_view piece) {
        auto list = ReadList<int32_t>("ToListListInt", piece, inner, EmptyItem::Malformed);
        if (!list) {
            // ReadList quotes only the inner piece, and its item index counts within that piece;
            // the whole text is added so that the piece can be found.
            failure = Error{list.error() + " of " + Shown(*str)};
            return false;
        }
        out.push_back(std::move(*list));
        return true;
    });
    if (failure) {
        return std::move(*failure);
    }
    return out;
}

// Reads "1_10|2_20" at '|' and '_' as 1 to 10 and 2 to 20, in a single pass. An empty text is an
// error here, since its one entry has an empty field; ToMap returns an empty map for it.
TextTool::Parsed<farsail::OrderedMap<int32_t, int32_t>> TextTool::ToMapInt(NullableText str, char16_t cBig,
                                                                           char16_t c2) {
    if (!str) {
        return NullText("ToMapInt");
    }
    farsail::OrderedMap<int32_t, int32_t> out;
    std::string inner = SeparatorUtf8(c2);
    std::optional<Error> failure;
    ForEachPiece(*str, SeparatorUtf8(cBig), [&](std::string_view piece) {
        // ForEachPiece can't be stopped, so both callbacks return at once after a failure. This
        // also keeps the first error from being replaced by a later one.
        if (failure) {
            return;
        }
        // Every field is read (a malformed one is the error); the first two are key and value.
        int32_t fields[2] = {0, 0};
        size_t count = 0;
        ForEachPiece(piece, inner, [&](std::string_view field) {
            if (failure) {
                return;
            }
            int32_t value = 0;
            if (!ParseInteger(field, value)) {
                // count has not been raised yet, so it is the zero-based index of the bad field
                // within its entry.
                failure = Error{Malformed("ToMapInt", field, count, piece).message + " of " + Shown(*str)};
                return;
            }
            // Keeps further fields out of the two-element array; count still rises for them.
            if (count < 2) {
                fields[count] = value;
            }
            ++count;
        });
        if (failure) {
            return;
        }
        if (count < 2) {
            failure = Missing("ToMapInt", "entry " + Shown(piece) + " has no value", *str);
        } else if (!out.emplace(fields[0], fields[1]).second) {
            // emplace leaves the existing entry alone and reports false, so a repeated key is
            // noticed without a separate look-up.
            failure = Missing("ToMapInt", "repeated key " + farsail::Format(fields[0]), *str);
        }
    });
    if (failure) {
        return std::move(*failure);
    }
    return out;
}

// Keys and values are copied as written, with no trimming and no number check, so " a" and "a" are
// different keys.
TextTool::Parsed<farsail::OrderedMap<std::string, std::string>> TextTool::ToMap(NullableText str,
                                                                                char16_t cBig, char16_t c2) {
    farsail::OrderedMap<std::string, std::string> out;
    if (!str || str->empty()) {
        return out;
    }
    for (std::string_view piece : Split(*str, cBig)) {
        std::vector<std::string_view> parts = Split(piece, c2);
        // A trailing outer separator ends up here, as its empty entry has one part. Parts after
        // the second are ignored: "a:b:c" at ':' maps a to b.
        if (parts.size() < 2) {
            return Missing("ToMap", "entry " + Shown(piece) + " has no value", *str);
        }
        if (!out.emplace(std::string(parts[0]), std::string(parts[1])).second) {
            return Missing("ToMap", "repeated key " + Shown(parts[0]), *str);
        }
    }
    return out;
}

// ---- vectors and points ----

TextTool::Parsed<TextTool::Vector2> TextTool::StringToVector2(NullableText str) {
    return Vector2Of("StringToVector2", str, u',', true);
}

TextTool::Parsed<TextTool::Vector3> TextTool::StringToVector3(NullableText str) {
    return Vector3Of("StringToVector3", str, u',', true);
}

// Parentheses become spaces before the split, so a parenthesis can't serve as splitStr.
TextTool::Parsed<TextTool::Vector3> TextTool::StringToVector3(NullableText str, char16_t splitStr) {
    return Vector3Of("StringToVector3", str, splitStr, true);
}

// Parentheses are not replaced for this form, so "(1:2:3)" fails at item 0.
TextTool::Parsed<TextTool::Vector3> TextTool::StringToVector3Base(NullableText str) {
    return Vector3Of("StringToVector3Base", str, u':', false);
}

TextTool::Parsed<TextTool::Vector2> TextTool::ToVector2(NullableText str) {
    return Vector2Of("ToVector2", str, u'_', false);
}

// "1_2|3_4" gives the points (1, 2) and (3, 4). One bad point fails the whole list, and a trailing
// '|' counts as a bad point because its empty piece has no second coordinate.
TextTool::Parsed<std::vector<TextTool::Vector2>> TextTool::SplitToPos(NullableText str) {
    std::vector<Vector2> out;
    if (!str || str->empty()) {
        return out;
    }
    for (std::string_view point : Split(*str, u'|')) {
        auto xy = Vector2Of("SplitToPos", point, u'_', false);
        if (!xy) {
            return Error{xy.error() + " of " + Shown(*str)};
        }
        out.push_back(*xy);
    }
    return out;
}

// Takes the pair from the last parenthesised group, so "seat(3)(1.5,2)" gives (1.5, 2); a text
// without such a group is read whole as the pair.
TextTool::Parsed<TextTool::Vector2> TextTool::SitStrGetPos(NullableText sitStr) {
    if (!sitStr) {
        return NullText("SitStrGetPos");
    }
    std::string_view text = *sitStr;
    size_t close = text.rfind(')');
    // The search for '(' runs backwards from the last ')', and is skipped when there is none.
    size_t open = close == std::string_view::npos ? std::string_view::npos : text.rfind('(', close);
    if (open != std::string_view::npos) {
        text = text.substr(open + 1, close - open - 1);
    }
    // All numbers in the group are parsed, so a malformed third one is an error here, unlike in
    // Coordinates. An empty group gives an empty list, which the size test then refuses.
    auto numbers = SplitList<float>("SitStrGetPos", text, u',', EmptyItem::Malformed);
    if (!numbers) {
        return Error{numbers.error()};
    }
    if (numbers->size() < 2) {
        return Missing("SitStrGetPos", "needs 2 coordinates", *sitStr);
    }
    return Vector2{(*numbers)[0], (*numbers)[1]};
}

// ---- other operations ----

std::string TextTool::CutFirstByChar(std::string_view str, char16_t c) {
    // The separator may take several bytes in UTF-8, hence the step over sep.size() below and not
    // over one byte. "a|b|c" at '|' leaves "b|c".
    std::string sep = SeparatorUtf8(c);
    size_t at = str.find(sep);
    if (at == std::string_view::npos) {
        return std::string(str);
    }
    return std::string(str.substr(at + sep.size()));
}

int32_t TextTool::ToInt(NullableText str) {
    int32_t value = -1;
    // IsInt comes first, so *str is read only for a text it has accepted. The literal -1 below is
    // needed because a failed ParseInteger may have overwritten value.
    if (!StringTool::IsInt(str) || !ParseInteger(*str, value)) {
        return -1;
    }
    return value;
}

// The pattern starts with the bar, so the entry goes together with its separator: "a|♩-1|b"
// becomes "a|b". The same entry at the very start of the text, with no bar before it, stays.
std::string TextTool::CutNoUse(std::string_view str) {
    return ReplaceAll(str, "|♩-1", "");
}

// Only the pair is replaced; a carriage return standing alone is kept.
std::string TextTool::Cufeed(std::string_view str) {
    return ReplaceAll(str, "\r\n", "\n");
}

std::string TextTool::CutLinefeed(std::string_view str) {
    std::u16string in = farsail::utf16::FromUtf8(str);
    std::u16string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        char16_t c = in[i];
        // A backslash at the very end has nothing to escape and is copied as it is.
        if (c != u'\\' || i + 1 == in.size()) {
            out.push_back(c);
            ++i;
            continue;
        }
        char16_t e = in[i + 1];
        // Units consumed by the escape, backslash included. Cases that read further raise it; the
        // others leave it at 2.
        size_t used = 2;
        switch (e) {
            case u'n':
                out.push_back(u'\n');
                break;
            case u'r':
                out.push_back(u'\r');
                break;
            case u't':
                out.push_back(u'\t');
                break;
            case u'a':
                out.push_back(u'\a');
                break;
            case u'b':
                out.push_back(u'\b');
                break;
            case u'e':
                out.push_back(u'\x1B');
                break;
            case u'f':
                out.push_back(u'\f');
                break;
            case u'v':
                out.push_back(u'\v');
                break;
            case u'x':
            case u'u': {
                const size_t digits = e == u'x' ? 2 : 4;
                // The length is checked first because substr would quietly give a shorter piece at
                // the end of the text. "\x4" at the end therefore counts as incomplete.
                const farsail::ParseResult<uint32_t> value =
                    i + 2 + digits <= in.size()
                        ? farsail::ParseHex(std::u16string_view(in).substr(i + 2, digits))
                        : farsail::ParseResult<uint32_t>{};
                if (value) {
                    out.push_back(static_cast<char16_t>(*value));
                    used = 2 + digits;
                } else {
                    // Only the backslash and the letter are copied here; whatever follows is
                    // handled as ordinary text by the next rounds.
                    out.append(in, i, 2);
                }
                break;
            }
            case u'c':
                if (i + 2 < in.size() &&
                    ((in[i + 2] >= u'A' && in[i + 2] <= u'Z') || (in[i + 2] >= u'a' && in[i + 2] <= u'z'))) {
                    // The low five bits are the same for both cases of a letter: 'A' (0x41) and
                    // 'a' (0x61) both give 1.
                    out.push_back(static_cast<char16_t>(in[i + 2] & 0x1F));
                    used = 3;
                } else {
                    out.append(in, i, 2);
                }
                break;
            default:
                if (e >= u'0' && e <= u'7') {
                    unsigned value = 0;
                    size_t k = i + 1;
                    // Reads at most three octal digits, the first being e itself. "\101" gives 1 *
                    // 64 + 0 * 8 + 1 = 65, the letter A, and uses four units.
                    while (k < in.size() && k < i + 4 && in[k] >= u'0' && in[k] <= u'7') {
                        value = value * 8 + (in[k] - u'0');
                        ++k;
                    }
                    // Three digits can reach 511, so the value is cut to eight bits: "\777" gives
                    // 255.
                    out.push_back(static_cast<char16_t>(value & 0xFF));
                    used = k - i;
                } else if ((e >= u'A' && e <= u'Z') || (e >= u'a' && e <= u'z') || (e >= u'8' && e <= u'9') ||
                           e == u'_') {
                    out.append(in, i, 2);  // not an escape: kept as written
                } else {
                    // An escaped backslash is used up here together with its partner, so in "\\n"
                    // the n stays a letter and no line break appears.
                    out.push_back(e);  // escaped punctuation, space or any other character
                }
        }
        i += used;
    }
    return farsail::utf16::ToUtf8(out);
}

void TextTool::GetData(std::string_view, const std::vector<char16_t>&) {}

TextTool::Parsed<std::string> TextTool::GetStoryId(NullableText str) {
    if (!str || str->empty()) {
        return std::string("0");
    }
    std::vector<std::string_view> parts = Split(*str, u'-');
    // Parts after the third are ignored. The first part is never parsed and goes into the result
    // as written.
    if (parts.size() < 3) {
        return Missing("GetStoryId", "story key needs three parts", *str);
    }
    std::string out(parts[0]);
    for (size_t i = 1; i <= 2; ++i) {
        int32_t value = 0;
        if (!ParseInteger(parts[i], value)) {
            return Malformed("GetStoryId", parts[i], i, *str);
        }
        // Pads a one-digit number to two places, which gives the fixed widths GetStrStoryId relies
        // on when it cuts the number apart again.
        if (value <= 9) {
            out += '0';
        }
        out += parts[i];
    }
    return out;
}

// An ill-formed key is passed on as an error, while a well-formed one whose joined text is no
// 32-bit integer gives 0. A null or empty key also gives 0, through the text "0".
TextTool::Parsed<int32_t> TextTool::GetStoryIdInt(NullableText str) {
    auto id = GetStoryId(str);
    if (!id) {
        return Error{id.error()};
    }
    int32_t value = 0;
    if (!StringTool::IsInt(*id) || !ParseInteger(*id, value)) {
        return 0;
    }
    return value;
}

// Cuts from the right: the last two digits are the third part, the two before them the second, and
// all the rest the first.
std::string TextTool::GetStrStoryId(int32_t id) {
    std::string digits = farsail::Format(id);
    if (digits.size() < 5) {
        // Without the zeros, n - 4 below would wrap around for fewer than four digits and leave
        // the first part empty for exactly four.
        digits.insert(0, 5 - digits.size(), '0');
    }
    std::string_view all = digits;
    // Going through a number drops the padding, so "02" is written as 2.
    auto number = [](std::string_view part) {
        int32_t value = 0;
        ParseInteger(part, value);
        return farsail::Format(value);
    };
    size_t n = all.size();
    return number(all.substr(0, n - 4)) + "-" + number(all.substr(n - 4, 2)) + "-" +
           number(all.substr(n - 2));
}
