#include "platform/base/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/NumberSpellings.h"
#include "platform/base/JsonMapper.h"
#include "platform/base/Utf16.h"

using farsail::JsonDepth;
using farsail::ParseJsonBounded;

TEST(BoundedJson, DepthIgnoresBracketsInsideStrings) {
    EXPECT_EQ(JsonDepth(R"({"a":[1,{"b":"[[[{{"}]})"), 3u);
    EXPECT_EQ(JsonDepth(R"("\"[")"), 0u);
    EXPECT_EQ(JsonDepth("5"), 0u);
}

TEST(BoundedJson, RefusesTooDeepOrInvalidText) {
    rapidjson::Document doc;
    std::string deep = std::string(200, '[') + std::string(200, ']');
    auto tooDeep = ParseJsonBounded(deep, doc);
    ASSERT_FALSE(tooDeep.ok());
    EXPECT_NE(tooDeep.error().find("nesting"), std::string::npos);
    // The cap itself is the deepest nesting taken, a number past the grammar's range inside
    // it among them.
    const size_t cap = farsail::limits::kMaxJsonDepth;
    EXPECT_TRUE(ParseJsonBounded(std::string(cap, '[') + "0e400" + std::string(cap, ']'), doc).ok());
    EXPECT_FALSE(ParseJsonBounded(std::string(cap + 1, '[') + std::string(cap + 1, ']'), doc).ok());
    EXPECT_FALSE(ParseJsonBounded(R"([[1]])", doc, 1).ok());
    EXPECT_TRUE(ParseJsonBounded(R"([1,[2]])", doc, 2).ok());

    EXPECT_FALSE(ParseJsonBounded("{\"a\":", doc).ok());
    ASSERT_TRUE(ParseJsonBounded(R"({"Key":"7","List":[1,2]})", doc).ok());
    EXPECT_STREQ(doc["Key"].GetString(), "7");
}

TEST(BoundedJson, ALoneSurrogateEscapeReadsAsTheReplacementCharacter) {
    const char* const kFffd = "\xEF\xBF\xBD";
    struct Case {
        std::string text;   // the value of "s"
        std::string value;  // as read
        size_t mended;      // escapes rewritten by MendLoneSurrogateEscapes
    };
    const Case cases[] = {
        {R"(x\ud800y)", std::string("x") + kFffd + "y", 1},
        {R"(\uDBFF)", kFffd, 1},
        {R"(\ud800\u0041)", std::string(kFffd) + "A", 1},
        {R"(\ud800\ud800\udc00)", std::string(kFffd) + "\xF0\x90\x80\x80", 1},  // the second makes a pair
        {R"(\udc00)", kFffd, 1},
        {R"(\ud83d\ude00)", "\xF0\x9F\x98\x80", 0},
        {R"(\\ud800)", "\\ud800", 0},  // an escaped backslash, then text
        {R"(\u00e9\n)", "\xC3\xA9\n", 0},
    };
    for (const Case& c : cases) {
        const std::string json = "{\"s\":\"" + c.text + "\"}";
        rapidjson::Document doc;
        auto parsed = farsail::ParseJsonObject(json, doc);
        ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
        std::string value(doc["s"].GetString(), doc["s"].GetStringLength());
        farsail::utf16::MendSurrogates(value);  // what the readers do with an escaped lone low one
        EXPECT_EQ(value, c.value) << c.text;
        std::string copy = json;
        EXPECT_EQ(farsail::MendLoneSurrogateEscapes(copy.data(), copy.size()), c.mended) << c.text;
        EXPECT_EQ(copy.size(), json.size()) << c.text;
    }
}

namespace {

template <class F>
bool SameBits(F a, F b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Finite values of every exponent, both signs, subnormals among them (never -0, which the
// writer writes as 0): random bit patterns.
template <class F, class Bits>
std::vector<F> RandomPatterns(std::mt19937_64& random, size_t count) {
    std::vector<F> out;
    while (out.size() < count) {
        const auto bits = static_cast<Bits>(random());
        F value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value) && !(value == 0 && std::signbit(value))) {
            out.push_back(value);
        }
    }
    return out;
}

// Where `read` first differs from `written`, for the failure text; empty when they agree.
template <class F>
std::string FirstDifference(const std::vector<F>& written, const std::vector<F>& read) {
    if (read.size() != written.size()) {
        return "read " + std::to_string(read.size()) + " of " + std::to_string(written.size());
    }
    for (size_t i = 0; i < written.size(); ++i) {
        if (!SameBits(read[i], written[i])) {
            char text[96];
            std::snprintf(text, sizeof text, "[%zu] %.17g read as %.17g", i, static_cast<double>(written[i]),
                          static_cast<double>(read[i]));
            return text;
        }
    }
    return "";
}

std::vector<double> DoublesOf(std::string_view json) {
    rapidjson::Document doc;
    std::vector<double> out;
    if (farsail::ParseJsonBounded(json, doc).ok() && doc.IsArray()) {
        for (const auto& v : doc.GetArray()) {
            out.push_back(v.GetDouble());
        }
    }
    return out;
}

// Every `step`-th number of a written array ("[a,b,...]"), each spelled by `spell`, as an
// array text.
template <class Spell>
std::string Respelled(std::string_view array, size_t step, Spell spell) {
    std::string out = "[";
    size_t index = 0;
    for (size_t at = 1; at < array.size(); ++index) {
        const size_t end = array.find_first_of(",]", at);
        if (index % step == 0) {
            out += (out.size() > 1 ? "," : "") + spell(array.substr(at, end - at));
        }
        at = end + 1;
    }
    return out + "]";
}

template <class F>
std::vector<F> EveryNth(const std::vector<F>& values, size_t step) {
    std::vector<F> out;
    for (size_t i = 0; i < values.size(); i += step) {
        out.push_back(values[i]);
    }
    return out;
}

}  // namespace

// Doubles (uniform ones as the game's amounts and coordinates, random bit patterns of every
// exponent, the limits) and floats written by the writer read back as themselves, bit for
// bit, through every reader of the base layer: the bounded parse, the mapper's double and
// float members, and the mapper's AnyValue (whose text reads back as the same numbers).
TEST(JsonNumbers, WrittenNumbersReadBackAsThemselvesInEveryReader) {
    std::mt19937_64 random(20261228);
    using Double = std::numeric_limits<double>;
    std::vector<double> doubles = {Double::max(),
                                   -Double::max(),
                                   Double::min(),
                                   -Double::min(),
                                   Double::denorm_min(),
                                   -Double::denorm_min(),
                                   std::nextafter(Double::min(), 0.0),
                                   std::nextafter(Double::max(), 0.0),
                                   0.0,
                                   1.0,
                                   0.1,
                                   1e23,
                                   197537.20919826542,
                                   9007199254740993.0};
    std::uniform_real_distribution<double> amounts(0, 1e6);
    for (int i = 0; i < 150000; ++i) {
        doubles.push_back(amounts(random));
    }
    for (double d : RandomPatterns<double, uint64_t>(random, 150000)) {
        doubles.push_back(d);
    }
    const std::string text = farsail::json::ToJson(doubles);

    EXPECT_EQ(FirstDifference(doubles, DoublesOf(text)), "") << "the bounded parse";
    auto mapped = farsail::json::FromJson<std::vector<double>>(text);
    ASSERT_TRUE(mapped) << mapped.error();
    EXPECT_EQ(FirstDifference(doubles, *mapped), "") << "the mapper's double members";
    auto any = farsail::json::FromJson<farsail::json::AnyValue>(text);
    ASSERT_TRUE(any) << any.error();
    EXPECT_EQ(FirstDifference(doubles, DoublesOf(any->json)), "") << "the mapper's AnyValue";

    using Float = std::numeric_limits<float>;
    std::vector<float> floats = {
        Float::max(), -Float::max(), Float::min(), Float::denorm_min(), std::nextafter(Float::min(), 0.0f),
        0.0f,         0.1f,          16777216.0f};
    for (float f : RandomPatterns<float, uint32_t>(random, 100000)) {
        floats.push_back(f);
    }
    const std::string floatText = farsail::json::ToJson(floats);
    auto narrowed = farsail::json::FromJson<std::vector<float>>(floatText);
    ASSERT_TRUE(narrowed) << narrowed.error();
    EXPECT_EQ(FirstDifference(floats, *narrowed), "") << "the mapper's float members";

    // The same numbers spelled longer, for the same decimal values: "0." and more than 19
    // digits, and an integer part of 309 or more digits with a negative exponent.
    using farsail::testing::FractionSpelling;
    using farsail::testing::LongIntegerSpelling;
    const std::pair<const char*, std::string (*)(std::string_view)> spellings[] = {
        {"0. and 19+ digits", [](std::string_view t) { return FractionSpelling(t); }},
        {"a 309-digit integer", [](std::string_view t) { return LongIntegerSpelling(t); }},
    };
    constexpr size_t kStep = 20;
    for (const auto& [name, spell] : spellings) {
        const std::string longer = Respelled(text, kStep, spell);
        EXPECT_EQ(FirstDifference(EveryNth(doubles, kStep), DoublesOf(longer)), "")
            << name << ": the bounded parse";
        auto longMapped = farsail::json::FromJson<std::vector<double>>(longer);
        ASSERT_TRUE(longMapped) << name << ": " << longMapped.error().substr(0, 200);
        EXPECT_EQ(FirstDifference(EveryNth(doubles, kStep), *longMapped), "")
            << name << ": the mapper's doubles";
        auto longNarrowed = farsail::json::FromJson<std::vector<float>>(Respelled(floatText, kStep, spell));
        ASSERT_TRUE(longNarrowed) << name << ": " << longNarrowed.error().substr(0, 200);
        EXPECT_EQ(FirstDifference(EveryNth(floats, kStep), *longNarrowed), "")
            << name << ": the mapper's floats";
    }
}

// A number whose integer part has 309 or more digits reads as its value where its exponent
// brings it back into the double range, in every reader built on the bounded parse; only one
// whose value rounds past the range is refused.
TEST(JsonNumbers, LongIntegerPartsWithANegativeExponentReadAsTheirValue) {
    const std::string zeros(308, '0');
    const double kRefused = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string text;
        double value;  // NaN: refused
    };
    const Case cases[] = {
        {"2" + zeros + "e-1", 2e307},
        {"-2" + zeros + "e-1", -2e307},
        {"1" + zeros + "0e-2", 1e307},
        {"2" + zeros + ".75e-308", 2.0},
        {"17976931348623157" + zeros.substr(0, 292) + "0e-1", std::numeric_limits<double>::max()},
        {"1" + zeros + "0" + std::string(400, '0') + "e-700", 1e9},
        {"2" + zeros + "0e-1", kRefused},
        {"-1" + zeros + "00e-1", kRefused},
    };
    for (const Case& c : cases) {
        const std::string json = "[" + c.text + ",7]";
        const std::string shown = c.text.substr(0, 20) + "...";
        rapidjson::Document doc;
        auto parsed = ParseJsonBounded(json, doc);
        auto mapped = farsail::json::FromJson<std::vector<double>>(json);
        rapidjson::Document lenient;
        ASSERT_TRUE(ParseJsonBounded(json, lenient, farsail::HugeNumbers::AsNaN).ok()) << shown;
        ASSERT_EQ(lenient.Size(), 2u) << shown;
        EXPECT_EQ(lenient[1].GetInt(), 7) << shown;
        if (std::isnan(c.value)) {
            ASSERT_FALSE(parsed.ok()) << shown;
            EXPECT_NE(parsed.error().find("Number too big to be stored in double."), std::string::npos)
                << parsed.error();
            ASSERT_FALSE(mapped) << shown;
            EXPECT_NE(mapped.error().find("Number too big to be stored in double."), std::string::npos)
                << mapped.error();
            EXPECT_TRUE(std::isnan(lenient[0].GetDouble())) << shown;
            continue;
        }
        ASSERT_TRUE(parsed.ok()) << shown << ": " << parsed.error();
        EXPECT_TRUE(SameBits(doc[0].GetDouble(), c.value)) << shown << ": " << doc[0].GetDouble();
        EXPECT_EQ(doc[1].GetInt(), 7) << shown;
        ASSERT_TRUE(mapped) << shown << ": " << mapped.error();
        EXPECT_TRUE(SameBits((*mapped)[0], c.value)) << shown;
        EXPECT_TRUE(SameBits(lenient[0].GetDouble(), c.value)) << shown;
    }
}

// An integer within 64 bits reads as the integer type the parse always gave it; any other
// number (a fraction, an exponent, more digits) as the correctly rounded double.
TEST(JsonNumbers, IntegersKeepTheirTypesAndLongerOnesReadAsDoubles) {
    enum Type { Int, Uint, Int64, Uint64, Double };
    struct Case {
        const char* text;
        Type type;
        double value;
    };
    const Case cases[] = {
        {"0", Int, 0},
        {"-0", Int, 0},
        {"2147483647", Int, 2147483647.0},
        {"2147483648", Uint, 2147483648.0},
        {"4294967295", Uint, 4294967295.0},
        {"4294967296", Int64, 4294967296.0},
        {"-2147483648", Int, -2147483648.0},
        {"-2147483649", Int64, -2147483649.0},
        {"9223372036854775807", Int64, 9223372036854775807.0},
        {"9223372036854775808", Uint64, 9223372036854775808.0},
        {"18446744073709551615", Uint64, 18446744073709551615.0},
        {"-9223372036854775808", Int64, -9223372036854775808.0},
        {"18446744073709551616", Double, 18446744073709551616.0},
        {"-9223372036854775809", Double, -9223372036854775809.0},
        {"123456789012345678901234567890", Double, 0x1.8ee90ff6c373ep+96},
        {"1.0", Double, 1.0},
        {"-0.0", Double, -0.0},
        {"1e2", Double, 100.0},
    };
    for (const Case& c : cases) {
        rapidjson::Document doc;
        ASSERT_TRUE(ParseJsonBounded(std::string("[") + c.text + "]", doc).ok()) << c.text;
        const rapidjson::Value& v = doc[0];
        switch (c.type) {
            case Int:
                EXPECT_TRUE(v.IsInt()) << c.text;
                break;
            case Uint:
                EXPECT_TRUE(v.IsUint() && !v.IsInt()) << c.text;
                break;
            case Int64:
                EXPECT_TRUE(v.IsInt64() && !v.IsInt() && !v.IsUint()) << c.text;
                break;
            case Uint64:
                EXPECT_TRUE(v.IsUint64() && !v.IsInt64()) << c.text;
                break;
            case Double:
                EXPECT_TRUE(v.IsDouble()) << c.text;
                break;
        }
        const double value = v.GetDouble();
        EXPECT_TRUE(SameBits(value, c.value)) << c.text << ": " << value;
    }
}

// Numbers the grammar refuses by magnitude alone ("0e400", "1e400") are read again from
// their own text; the text around them is judged as it stands, so a malformed neighbour is
// still refused, in both ways of taking a number past the range.
TEST(JsonNumbers, NumbersPastTheGrammarLeaveTheirNeighboursAsTheyStand) {
    for (const char* malformed : {"[1e400, 12-1e400]", "[1e400, -e400]", "[0e400, 01e400]", "[1e400, 1.e400]",
                                  "[0e400, 1e+]", "[0e400 0e400]", "[1e400.5]", "[0e400,]", "{0e400:1}"}) {
        rapidjson::Document doc;
        EXPECT_FALSE(ParseJsonBounded(malformed, doc).ok()) << malformed;
        EXPECT_FALSE(ParseJsonBounded(malformed, doc, farsail::HugeNumbers::AsNaN).ok()) << malformed;
    }
    rapidjson::Document doc;
    ASSERT_TRUE(
        ParseJsonBounded("[1e400,-0e400,12,-1e999,17976931348623157e292]", doc, farsail::HugeNumbers::AsNaN)
            .ok());
    ASSERT_EQ(doc.Size(), 5u);
    EXPECT_TRUE(std::isnan(doc[0].GetDouble()));
    EXPECT_TRUE(doc[1].IsDouble() && doc[1].GetDouble() == 0 && std::signbit(doc[1].GetDouble()));
    EXPECT_EQ(doc[2].GetInt(), 12);
    EXPECT_TRUE(std::isnan(doc[3].GetDouble()));
    EXPECT_EQ(doc[4].GetDouble(), std::numeric_limits<double>::max());
}
