#include "platform/base/Json.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include "platform/base/Concat.h"
#include "platform/base/NumberFormat.h"

namespace farsail {

namespace {

// The length of the number token at text[at] ('-' or a digit) and whether RapidJSON's
// number grammar may refuse it as too big, which it does by magnitude alone: a token of
// the JSON number form whose magnitude (the decimal exponent of its leading digit) is 308
// or more, one whose integer part alone has 309 or more digits (the grammar gives up on
// them before it sees the exponent: "2" and 308 zeros "e-1", which is 2e307), or a zero
// whose exponent passes 308 ("0e400", which is 0).
size_t NumberToken(std::string_view text, size_t at, bool& pastGrammar) {
    auto digitAt = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    size_t i = at;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    // The JSON form: an integer part without a leading zero, fraction and exponent digits.
    bool form = digitAt(i) && !(text[i] == '0' && digitAt(i + 1));
    int64_t leading = -1;  // decimal exponent of the leading digit, before the exponent part
    bool nonZero = false;
    for (; digitAt(i); ++i) {
        if (nonZero || text[i] != '0') {
            nonZero = true;
            ++leading;
        }
    }
    const bool longInteger = leading >= 308;
    if (i < text.size() && text[i] == '.') {
        form = form && digitAt(i + 1);
        for (++i; digitAt(i); ++i) {
            if (!nonZero && text[i] == '0') {
                --leading;
            } else {
                nonZero = true;
            }
        }
    }
    int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        form = form && digitAt(i);
        // Capped far above any digit count a text within the size caps can hold.
        for (; digitAt(i); ++i) {
            exponent = std::min<int64_t>(exponent * 10 + (text[i] - '0'), int64_t{1} << 50);
        }
        exponent = negative ? -exponent : exponent;
    }
    pastGrammar = form && (nonZero ? longInteger || leading + exponent >= 308 : exponent > 308);
    return std::max<size_t>(i - at, 1);
}

// A number token of the text: where it starts and its length.
struct NumberSpan {
    size_t at = 0;
    size_t length = 0;
};

// One pass over the text outside strings: the nesting depth, and the number tokens the
// grammar may refuse, in text order.
struct Survey {
    size_t depth = 0;
    std::vector<NumberSpan> pastGrammar;
};

Survey SurveyText(std::string_view text, bool numbers) {
    Survey survey;
    size_t depth = 0;
    ForEachOutsideStrings(text, [&](size_t i) {
        const char c = text[i];
        if (c == '[' || c == '{') {
            survey.depth = std::max(survey.depth, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        } else if (numbers && (c == '-' || (c >= '0' && c <= '9'))) {
            bool pastGrammar = false;
            const size_t length = NumberToken(text, i, pastGrammar);
            if (pastGrammar) {
                survey.pastGrammar.push_back({i, length});
            }
            return i + length - 1;
        }
        return i;
    });
    return survey;
}

// Builds the document from the reader's events. Numbers arrive as their text and are
// converted here, each to its correctly rounded value (the reader's own conversion is not
// correctly rounded); texts are copied out of the parsed buffer.
class DocumentBuilder {
public:
    // `buffer`: the text parsed, a copy of `text` in which each token of `blanked` stands
    // as a blank, "0" and blanks; its own text is read from `text`.
    DocumentBuilder(rapidjson::Document& doc, std::string_view text, const char* buffer,
                    const std::vector<NumberSpan>& blanked, HugeNumbers huge, size_t maxDepth)
        : m_doc(doc),
          m_text(text),
          m_buffer(buffer),
          m_blanked(blanked),
          m_huge(huge),
          m_maxDepth(maxDepth) {}

    // The offset of the first number past the double range, npos when none.
    size_t tooBigAt = std::string_view::npos;
    // Whether the text nests deeper than maxDepth (the parse stops where it would).
    bool tooDeep = false;

    bool Null() { return m_doc.Null(); }
    bool Bool(bool b) { return m_doc.Bool(b); }
    // The reader gives every number as text (RawNumber); these complete the handler.
    bool Int(int i) { return m_doc.Int(i); }
    bool Uint(unsigned u) { return m_doc.Uint(u); }
    bool Int64(int64_t i) { return m_doc.Int64(i); }
    bool Uint64(uint64_t u) { return m_doc.Uint64(u); }
    bool Double(double d) { return m_doc.Double(d); }
    bool RawNumber(const char* str, rapidjson::SizeType length, bool) {
        const auto at = static_cast<size_t>(str - m_buffer);
        std::string_view token(str, length);
        while (m_next < m_blanked.size() && m_blanked[m_next].at + 1 < at) {
            ++m_next;
        }
        if (m_next < m_blanked.size() && m_blanked[m_next].at + 1 == at) {
            const NumberSpan& own = m_blanked[m_next];
            return Number(m_text.substr(own.at, own.length), own.at);
        }
        return Number(token, at);
    }
    bool String(const char* str, rapidjson::SizeType length, bool) { return m_doc.String(str, length, true); }
    bool StartObject() { return Deeper() && m_doc.StartObject(); }
    bool Key(const char* str, rapidjson::SizeType length, bool) { return m_doc.Key(str, length, true); }
    bool EndObject(rapidjson::SizeType members) {
        --m_depth;
        return m_doc.EndObject(members);
    }
    bool StartArray() { return Deeper() && m_doc.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --m_depth;
        return m_doc.EndArray(elements);
    }

private:
    // One level deeper; false past the cap, so the reader (which recurses per level) never
    // goes deeper than the cap either.
    bool Deeper() {
        tooDeep = ++m_depth > m_maxDepth;
        return !tooDeep;
    }

    // An integer within 64 bits takes the type the reader itself gives it (32 bits before
    // 64, unsigned without a '-'); every other number is a double.
    bool Number(std::string_view token, size_t at) {
        const bool negative = token.front() == '-';
        uint64_t magnitude = 0;
        bool wide = false;
        size_t i = negative ? 1 : 0;
        for (; i < token.size(); ++i) {
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(token[i]) - '0');
            if (digit > 9) {
                break;
            }
            wide |= __builtin_mul_overflow(magnitude, 10u, &magnitude);
            wide |= __builtin_add_overflow(magnitude, digit, &magnitude);
        }
        if (i == token.size() && !wide) {
            if (!negative) {
                return magnitude <= UINT32_MAX ? m_doc.Uint(static_cast<unsigned>(magnitude))
                                               : m_doc.Uint64(magnitude);
            }
            if (magnitude <= uint64_t{1} << 31) {
                return m_doc.Int(static_cast<int>(-static_cast<int64_t>(magnitude)));
            }
            if (magnitude <= uint64_t{1} << 63) {
                return m_doc.Int64(static_cast<int64_t>(~magnitude + 1));
            }
        }
        double value = 0;
        if (number::ReadJsonDouble(token, value)) {
            return m_doc.Double(value);
        }
        if (tooBigAt == std::string_view::npos) {
            tooBigAt = at;
        }
        return m_huge == HugeNumbers::AsNaN && m_doc.Double(std::numeric_limits<double>::quiet_NaN());
    }

    rapidjson::Document& m_doc;
    std::string_view m_text;
    const char* m_buffer;
    const std::vector<NumberSpan>& m_blanked;
    size_t m_next = 0;  // the first entry of m_blanked not yet passed
    HugeNumbers m_huge;
    size_t m_maxDepth;
    size_t m_depth = 0;
};

// How one parse ended.
struct ParseEnd {
    rapidjson::ParseResult result;
    size_t tooBigAt = std::string_view::npos;
    bool tooDeep = false;
};

}  // namespace

size_t JsonDepth(std::string_view text) {
    return SurveyText(text, false).depth;
}

namespace {

// The code unit of the four hex digits at text[at..at+4), or -1.
int HexUnit(const char* text, size_t size, size_t at) {
    if (at + 4 > size) {
        return -1;
    }
    const ParseResult<uint32_t> unit = ParseHex(std::string_view(text + at, 4));
    return unit ? static_cast<int>(*unit) : -1;
}

bool IsHigh(int unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLow(int unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

namespace {

// The lone surrogate escapes of the text, each rewritten as "\uFFFD" when `mend` is set.
template <bool mend, class Char>
size_t LoneSurrogateEscapes(Char* text, size_t size) {
    size_t mended = 0;
    size_t i = 0;
    while (i < size) {
        const void* hit = std::memchr(text + i, '\\', size - i);
        if (hit == nullptr) {
            break;
        }
        i = static_cast<size_t>(static_cast<const char*>(hit) - text);
        if (i + 1 >= size || text[i + 1] != 'u') {
            i += 2;  // another escape (an escaped backslash among them)
            continue;
        }
        const int unit = HexUnit(text, size, i + 2);
        if (IsHigh(unit) && i + 7 < size && text[i + 6] == '\\' && text[i + 7] == 'u' &&
            IsLow(HexUnit(text, size, i + 8))) {
            i += 12;  // a pair
            continue;
        }
        if (IsHigh(unit) || IsLow(unit)) {
            if constexpr (mend) {
                std::memcpy(text + i + 2, "FFFD", 4);
            }
            ++mended;
        }
        i += 6;
    }
    return mended;
}

}  // namespace

size_t MendLoneSurrogateEscapes(char* text, size_t size) {
    return LoneSurrogateEscapes<true>(text, size);
}

namespace {

// One parse of `text` into `doc`, in a copy of its own in which a lone surrogate escape is
// mended (the reader stops at a lone high one and turns a lone low one into ill-formed
// UTF-8) and each number of `blanked` stands as a blank, "0" and blanks (never joined to
// what stands before it; such a number has at least five characters).
ParseEnd ParseCopy(std::string_view text, rapidjson::Document& doc, HugeNumbers huge, size_t maxDepth,
                   const std::vector<NumberSpan>& blanked) {
    std::string buffer(text);
    LoneSurrogateEscapes<true>(buffer.data(), buffer.size());
    for (const NumberSpan& number : blanked) {
        std::memset(buffer.data() + number.at, ' ', number.length);
        buffer[number.at + 1] = '0';
    }
    // Numbers reach the builder as the text where they stand, texts to be copied out.
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
    ParseEnd end;
    auto build = [&](rapidjson::Document& target) {
        DocumentBuilder builder(target, text, buffer.data(), blanked, huge, maxDepth);
        rapidjson::InsituStringStream stream(buffer.data());
        rapidjson::Reader reader;
        end.result = reader.Parse<kFlags>(stream, builder);
        end.tooBigAt = builder.tooBigAt;
        end.tooDeep = builder.tooDeep;
        return !end.result.IsError();
    };
    doc.Populate(build);
    return end;
}

}  // namespace

Result<void> ParseJsonBounded(std::string_view text, rapidjson::Document& doc, HugeNumbers huge,
                              size_t maxDepth, size_t maxBytes) {
    if (text.size() > maxBytes) {
        return Error{"json: text of " + std::to_string(text.size()) + " bytes exceeds the limit"};
    }
    ParseEnd end = ParseCopy(text, doc, huge, maxDepth, {});
    if (end.result.Code() == rapidjson::kParseErrorNumberTooBig) {
        // The grammar refuses a number by its magnitude alone, before its value is known
        // ("0e400" is 0): once more with every such number blanked, its value read from its
        // own text.
        end = ParseCopy(text, doc, huge, maxDepth, SurveyText(text, true).pastGrammar);
    }
    if (end.tooDeep) {
        return Error{"json: nesting deeper than " + std::to_string(maxDepth)};
    }
    if (end.tooBigAt != std::string_view::npos && (huge == HugeNumbers::Refuse || end.result.IsError())) {
        return Error{Concat("json: ", rapidjson::GetParseError_En(rapidjson::kParseErrorNumberTooBig),
                            " at offset ", std::to_string(end.tooBigAt))};
    }
    if (end.result.IsError()) {
        return Error{std::string("json: ") + rapidjson::GetParseError_En(end.result.Code()) + " at offset " +
                     std::to_string(end.result.Offset())};
    }
    return Ok();
}

Result<void> ParseJsonBounded(std::string_view text, rapidjson::Document& doc, size_t maxDepth,
                              size_t maxBytes) {
    return ParseJsonBounded(text, doc, HugeNumbers::Refuse, maxDepth, maxBytes);
}

Result<void> ParseJsonObject(std::string_view text, rapidjson::Document& doc, size_t maxDepth,
                             size_t maxBytes) {
    if (Result<void> parsed = ParseJsonBounded(text, doc, maxDepth, maxBytes); !parsed) {
        return parsed;
    }
    if (!doc.IsObject()) {
        return Error{"json: not an object"};
    }
    return Ok();
}

}  // namespace farsail
