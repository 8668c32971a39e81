// Splitting and number parsing of a 1 MB separator text, the shape of the
// table cells and server values the text parsers read.
#include <benchmark/benchmark.h>

#include <string>

#include "util/TextTool.h"

namespace {

constexpr size_t kTextBytes = 1u << 20;

// "17_3|2048_1|..." : integer pairs, '|' between items, '_' between fields.
const std::string& PairText() {
    static const std::string text = [] {
        std::string out;
        unsigned seed = 12345;
        int key = 0;
        while (out.size() < kTextBytes) {
            seed = seed * 1103515245u + 12345u;
            if (!out.empty()) {
                out += '|';
            }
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
            out += std::to_string(static_cast<int>(seed % 20000) - 10000) + "." + std::to_string(seed % 100);
        }
        return out;
    }();
    return text;
}

void Finish(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_SplitToString(benchmark::State& state) {
    const std::string& text = PairText();
    for (auto _ : state) {
        auto pieces = TextTool::SplitToString(text, '|');
        benchmark::DoNotOptimize(pieces.data());
    }
    Finish(state, text.size());
}
BENCHMARK(BM_SplitToString);

void BM_SplitToString2(benchmark::State& state) {
    const std::string& text = PairText();
    for (auto _ : state) {
        auto lists = TextTool::SplitToString2(text, '|', '_');
        benchmark::DoNotOptimize(lists.data());
    }
    Finish(state, text.size());
}
BENCHMARK(BM_SplitToString2);

void BM_SplitToInt(benchmark::State& state) {
    const std::string& text = IntText();
    for (auto _ : state) {
        auto numbers = TextTool::SplitToInt(text, '|');
        if (!numbers.ok()) {
            state.SkipWithError(numbers.error().c_str());
            return;
        }
        benchmark::DoNotOptimize(numbers->data());
    }
    Finish(state, text.size());
}
BENCHMARK(BM_SplitToInt);

void BM_SplitToFloat(benchmark::State& state) {
    const std::string& text = FloatText();
    for (auto _ : state) {
        auto numbers = TextTool::SplitToFloat(text, '|');
        if (!numbers.ok()) {
            state.SkipWithError(numbers.error().c_str());
            return;
        }
        benchmark::DoNotOptimize(numbers->data());
    }
    Finish(state, text.size());
}
BENCHMARK(BM_SplitToFloat);

void BM_ToMapInt(benchmark::State& state) {
    const std::string& text = PairText();
    for (auto _ : state) {
        auto map = TextTool::ToMapInt(text, '|', '_');
        if (!map.ok()) {
            state.SkipWithError(map.error().c_str());
            return;
        }
        benchmark::DoNotOptimize(map->size());
    }
    Finish(state, text.size());
}
BENCHMARK(BM_ToMapInt);

void BM_ToListListInt(benchmark::State& state) {
    const std::string& text = PairText();
    for (auto _ : state) {
        auto lists = TextTool::ToListListInt(text, '|', '_');
        if (!lists.ok()) {
            state.SkipWithError(lists.error().c_str());
            return;
        }
        benchmark::DoNotOptimize(lists->data());
    }
    Finish(state, text.size());
}
BENCHMARK(BM_ToListListInt);

}  // namespace
