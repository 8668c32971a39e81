// Number formatting and parsing: every request field, tree value text and shown amount
// passes here. Each case formats or reads a batch of 1 000 values, ours and the peer
// (std::to_chars / std::from_chars into the same std::string or value) alternating.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "AlternatingPair.h"
#include "platform/base/NumberFormat.h"

namespace {

using farsail::bench::Pair;

// Runs batches of 1 000 generated values through the project's number functions and through the
// standard charconv calls. Values supplies the numbers, FormatPair and ParsePair hold the two
// timed loops, and each benchmark only chooses a type, a starting value and the two conversions.
// The parsing cases turn their numbers into text before timing starts, so both sides read the same
// strings.
constexpr int kBatch = 1000;

template <typename T>
std::vector<T> Values(T first, T step) {
    // Each value is the negated previous one plus one to seven steps, which mixes signs. From
    // 123456 with step 7919 come -115537 and then 131375. The additions cancel over 14 values, so
    // the sequence returns to its start, apart from rounding in floating types, and does not drift
    // towards overflow.
    std::vector<T> out;
    T v = first;
    for (int i = 0; i < kBatch; ++i) {
        out.push_back(v);
        v = static_cast<T>(v * static_cast<T>(-1) + step * static_cast<T>(i % 7 + 1));
    }
    return out;
}

template <typename T, typename Ours, typename Peer>
void FormatPair(benchmark::State& state, const std::vector<T>& values, Ours ours, Peer peer) {
    Pair pair;
    size_t bytes = 0;
    for (auto _ : state) {
        pair.Run(
            [&] {
                for (T v : values) {
                    std::string s = ours(v);
                    bytes += s.size();
                    benchmark::DoNotOptimize(s.data());
                }
            },
            [&] {
                for (T v : values) {
                    char buf[64];
                    // The peer writes into the buffer and returns the end of the text. Both
                    // arguments are evaluated before the string is built, so it copies finished
                    // characters.
                    std::string s(buf, peer(buf, v));
                    bytes += s.size();
                    benchmark::DoNotOptimize(s.data());
                }
            });
    }
    benchmark::DoNotOptimize(bytes);
    pair.ReportBoth(state, kBatch);
}

void BM_FormatFloatG7(benchmark::State& state) {
    auto values = Values<float>(1234.5678f, 0.37f * 7919);
    FormatPair(
        state, values, [](float v) { return farsail::Format(v); },
        [](char* buf, float v) {
            // Seven significant digits: 1234.5678 becomes 1234.568.
            return std::to_chars(buf, buf + 64, v, std::chars_format::general, 7).ptr;
        });
}
BENCHMARK(BM_FormatFloatG7);

void BM_FormatDoubleG15(benchmark::State& state) {
    auto values = Values<double>(1.0 / 3, 1.7 * 7919);
    FormatPair(
        state, values, [](double v) { return farsail::Format(v); },
        [](char* buf, double v) {
            // Fifteen significant digits, so a third is written as 0. followed by fifteen threes.
            return std::to_chars(buf, buf + 64, v, std::chars_format::general, 15).ptr;
        });
}
BENCHMARK(BM_FormatDoubleG15);

void BM_FormatDoubleF2(benchmark::State& state) {
    auto values = Values<double>(0.4567, 13.0013);
    // Fixed notation grows with the magnitude, but these values stay below 100 and fit the 64
    // characters easily. The second value, 12.5446, becomes 12.54.
    FormatPair(
        state, values, [](double v) { return farsail::Format(v, "F2"); },
        [](char* buf, double v) { return std::to_chars(buf, buf + 64, v, std::chars_format::fixed, 2).ptr; });
}
BENCHMARK(BM_FormatDoubleF2);

void BM_FormatInt32(benchmark::State& state) {
    auto values = Values<int32_t>(123456, 7919);
    FormatPair(
        state, values, [](int32_t v) { return farsail::Format(v); },
        [](char* buf, int32_t v) { return std::to_chars(buf, buf + 64, v).ptr; });
}
BENCHMARK(BM_FormatInt32);

void BM_FormatInt64(benchmark::State& state) {
    // The start has 13 digits and lies beyond the 32-bit range, so the wide path is exercised.
    auto values = Values<int64_t>(1234567890123, 7919);
    FormatPair(
        state, values, [](int64_t v) { return farsail::Format(v); },
        [](char* buf, int64_t v) { return std::to_chars(buf, buf + 64, v).ptr; });
}
BENCHMARK(BM_FormatInt64);

// T cannot be deduced from the arguments, so callers name it. It sets the type the peer parses
// into and the kind of checksum.
template <typename T, typename Ours>
void ParsePair(benchmark::State& state, const std::vector<std::string>& texts, Ours ours) {
    Pair pair;
    // An integer checksum wraps: a signed one would overflow after a few thousand values.
    using Sum = std::conditional_t<std::is_integral_v<T>, uint64_t, T>;
    Sum sum{};
    for (auto _ : state) {
        pair.Run(
            [&] {
                for (const std::string& t : texts) {
                    sum += static_cast<Sum>(ours(t));
                }
            },
            [&] {
                for (const std::string& t : texts) {
                    // from_chars leaves its target unchanged when it finds no number, so the zero
                    // start keeps the sum defined. Adding each result keeps the parsing from being
                    // dropped as unused.
                    T v{};
                    std::from_chars(t.data(), t.data() + t.size(), v);
                    sum += static_cast<Sum>(v);
                }
            });
    }
    benchmark::DoNotOptimize(sum);
    pair.ReportBoth(state, kBatch);
}

void BM_ParseInt32(benchmark::State& state) {
    std::vector<std::string> texts;
    for (int32_t v : Values<int32_t>(1234567, 7919)) {
        texts.push_back(std::to_string(v));
    }
    ParsePair<int32_t>(state, texts, [](const std::string& t) { return farsail::ParseInt32(t).value; });
}
BENCHMARK(BM_ParseInt32);

void BM_ParseDouble(benchmark::State& state) {
    std::vector<std::string> texts;
    for (double v : Values<double>(12345.678, 17.25)) {
        char buf[64];
        // Nine significant digits keep the decimals: the first text is 12345.678 and the second
        // -12328.428.
        texts.emplace_back(buf, std::to_chars(buf, buf + 64, v, std::chars_format::general, 9).ptr);
    }
    ParsePair<double>(state, texts, [](const std::string& t) { return farsail::ParseDouble(t).value; });
}
BENCHMARK(BM_ParseDouble);

}  // namespace
