// Splitting and number parsing of a 1 MB separator text, the shape of the
// table cells and server values the text parsers read. Each case runs ours and the
// peer (a plain string_view split with std::from_chars into the same result type)
// alternately in the same loop.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "AlternatingPair.h"

#include "util/TextTool.h"

namespace {

using farsail::bench::Pair;

// Compares the TextTool parsers with a plain split over generated texts of about 1 MB. The text
// functions each build their string once, on first use, from a fixed seed, and return a reference
// to it. Every case gives Run one lambda per side; Run repeats the pair, then reports time per
// text byte and throughput. PlainSplit and PlainNumber are the building blocks of all the peers.
constexpr size_t kTextBytes = 1u << 20;

// "17_3|2048_1|..." : integer pairs, '|' between items, '_' between fields.
const std::string& PairText() {
    // Built by the first caller, before its measuring loop starts, and shared by later cases.
    static const std::string text = [] {
        std::string out;
        unsigned seed = 12345;
        int key = 0;
        // The size is checked before an item is added, so the text ends with a whole item and may
        // run a few bytes past the limit.
        while (out.size() < kTextBytes) {
            // Unsigned arithmetic wraps by definition, so the same seed yields the same text on
            // every run.
            seed = seed * 1103515245u + 12345u;
            // The separator goes before every item but the first, so the text has no empty piece
            // at either end.
            if (!out.empty()) {
                out += '|';
            }
            // Keys count up from 0 and so never repeat, which gives the map cases one entry per
            // item. With 32-bit unsigned the first item is "0_16254".
            out += std::to_string(key++) + "_" + std::to_string(seed % 100000);
        }
        return out;
    }();
    return text;
}

// "12|-7|30045|..." : integers.
const std::string& IntText() {
    static const std::string text = [] {
        std::string out;
        unsigned seed = 99;
        while (out.size() < kTextBytes) {
            seed = seed * 1103515245u + 12345u;
            if (!out.empty()) {
                out += '|';
            }
            // The cast comes before the subtraction so that results can be negative. Values run
            // from -1000000 to 999999 and fit int32_t, so the int and long cases can share this
            // text.
            out += std::to_string(static_cast<int>(seed % 2000000) - 1000000);
        }
        return out;
    }();
    return text;
}

// "1.5|-20.25|..." : floats.
const std::string& FloatText() {
    static const std::string text = [] {
        std::string out;
        unsigned seed = 7;
        while (out.size() < kTextBytes) {
            seed = seed * 1103515245u + 12345u;
            if (!out.empty()) {
                out += '|';
            }
            // The fraction is not padded: a remainder of 5 gives ".5", not ".05". With 32-bit
            // unsigned the first item is "1764.64".
            out += std::to_string(static_cast<int>(seed % 20000) - 10000) + "." + std::to_string(seed % 100);
        }
        return out;
    }();
    return text;
}

// The peer's split: calls fn(piece) for every piece between separators.
template <typename Fn>
void PlainSplit(std::string_view text, char sep, Fn&& fn) {
    // Yields one piece more than there are separators: "a||b" gives "a", "" and "b", and an empty
    // text gives one empty piece. The pieces are views into the text, so fn must copy what it
    // wants to keep beyond the text's lifetime.
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            // The rest after the last separator, possibly empty.
            fn(text.substr(start));
            return;
        }
        fn(text.substr(start, at - start));
        start = at + 1;
    }
}

template <typename T>
T PlainNumber(std::string_view piece) {
    // The value-initialised 0 is what remains when the piece does not start with a number or the
    // number is out of range, since from_chars then leaves v alone. Reading stops at the first
    // character that does not fit, so "12x" gives 12.
    T v{};
    std::from_chars(piece.data(), piece.data() + piece.size(), v);
    return v;
}

template <typename Ours, typename Peer>
void Run(benchmark::State& state, const std::string& text, Ours ours, Peer peer) {
    Pair pair;
    for (auto _ : state) {
        pair.Run([&] { ours(); }, [&] { peer(); });
    }
    // Passes the text length as the amount of work per run, so the reported times are per byte.
    pair.ReportBoth(state, static_cast<double>(text.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_SplitToString(benchmark::State& state) {
    const std::string& text = PairText();
    Run(
        state, text,
        [&] {
            // The result is created and destroyed inside the lambda, as in the peer, so freeing
            // its memory counts for both sides.
            auto pieces = TextTool::SplitToString(text, '|');
            benchmark::DoNotOptimize(pieces.data());
        },
        [&] {
            std::vector<std::string> pieces;
            PlainSplit(text, '|', [&](std::string_view p) { pieces.emplace_back(p); });
            benchmark::DoNotOptimize(pieces.data());
        });
}
BENCHMARK(BM_SplitToString);

void BM_SplitToString2(benchmark::State& state) {
    const std::string& text = PairText();
    Run(
        state, text,
        [&] {
            auto lists = TextTool::SplitToString2(text, '|', '_');
            benchmark::DoNotOptimize(lists.data());
        },
        [&] {
            std::vector<std::vector<std::string>> lists;
            PlainSplit(text, '|', [&](std::string_view p) {
                // The reference stays valid because the outer vector does not grow until the inner
                // split is done. "5_17" becomes the list {"5", "17"}.
                auto& list = lists.emplace_back();
                PlainSplit(p, '_', [&](std::string_view f) { list.emplace_back(f); });
            });
            benchmark::DoNotOptimize(lists.data());
        });
}
BENCHMARK(BM_SplitToString2);

template <typename T, typename Ours>
void NumberList(benchmark::State& state, const std::string& text, Ours ours) {
    // T is named by the caller and sets the peer's element type; it must match what ours() parses
    // to for the comparison to be even. ours() returns a result that holds either the numbers or
    // an error.
    Run(
        state, text,
        [&] {
            auto numbers = ours();
            if (!numbers.ok()) {
                state.SkipWithError(numbers.error().c_str());
            }
            benchmark::DoNotOptimize(numbers->data());
        },
        [&] {
            std::vector<T> numbers;
            PlainSplit(text, '|', [&](std::string_view p) { numbers.push_back(PlainNumber<T>(p)); });
            benchmark::DoNotOptimize(numbers.data());
        });
}

void BM_SplitToInt(benchmark::State& state) {
    const std::string& text = IntText();
    NumberList<int32_t>(state, text, [&] { return TextTool::SplitToInt(text, '|'); });
}
BENCHMARK(BM_SplitToInt);

void BM_SplitToLong(benchmark::State& state) {
    const std::string& text = IntText();
    NumberList<int64_t>(state, text, [&] { return TextTool::SplitToLong(text, '|'); });
}
BENCHMARK(BM_SplitToLong);

void BM_SplitToFloat(benchmark::State& state) {
    const std::string& text = FloatText();
    NumberList<float>(state, text, [&] { return TextTool::SplitToFloat(text, '|'); });
}
BENCHMARK(BM_SplitToFloat);

void BM_ToMapInt(benchmark::State& state) {
    const std::string& text = PairText();
    Run(
        state, text,
        [&] {
            auto map = TextTool::ToMapInt(text, '|', '_');
            if (!map.ok()) {
                state.SkipWithError(map.error().c_str());
                // SkipWithError does not leave the lambda by itself, so this return keeps the
                // failed result from being dereferenced.
                return;
            }
            benchmark::DoNotOptimize(map->size());
        },
        [&] {
            farsail::OrderedMap<int32_t, int32_t> map;
            PlainSplit(text, '|', [&](std::string_view p) {
                // Every item of PairText has exactly one '_', so both halves exist: "5_17" is
                // stored as 5 -> 17. For a repeated key emplace would keep the first value.
                size_t at = p.find('_');
                map.emplace(PlainNumber<int32_t>(p.substr(0, at)), PlainNumber<int32_t>(p.substr(at + 1)));
            });
            benchmark::DoNotOptimize(map.size());
        });
}
BENCHMARK(BM_ToMapInt);

void BM_ToListListInt(benchmark::State& state) {
    const std::string& text = PairText();
    Run(
        state, text,
        [&] {
            auto lists = TextTool::ToListListInt(text, '|', '_');
            if (!lists.ok()) {
                state.SkipWithError(lists.error().c_str());
                return;
            }
            benchmark::DoNotOptimize(lists->data());
        },
        [&] {
            std::vector<std::vector<int32_t>> lists;
            PlainSplit(text, '|', [&](std::string_view p) {
                // The same nested split as in the string case, with each field parsed straight
                // from its view and no string made in between.
                auto& list = lists.emplace_back();
                PlainSplit(p, '_', [&](std::string_view f) { list.push_back(PlainNumber<int32_t>(f)); });
            });
            benchmark::DoNotOptimize(lists.data());
        });
}
BENCHMARK(BM_ToListListInt);

}  // namespace
