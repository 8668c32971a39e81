// Number formatting and parsing: every request field, tree value text and shown amount passes here.
#include "util/NumberFormat.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FormatFloat(benchmark::State& state) {
    float v = 1234.5678f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(farsail::Format(v));
        v += 0.37f;
    }
}
BENCHMARK(BM_FormatFloat);

void BM_FormatDouble(benchmark::State& state) {
    double v = 1.0 / 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(farsail::Format(v));
        v += 1.7;
    }
}
BENCHMARK(BM_FormatDouble);

void BM_FormatDoubleF2(benchmark::State& state) {
    double v = 0.4567;
    for (auto _ : state) {
        benchmark::DoNotOptimize(farsail::Format(v, "F2"));
        v += 0.0013;
    }
}
BENCHMARK(BM_FormatDoubleF2);

void BM_FormatInt(benchmark::State& state) {
    int32_t v = 123456;
    for (auto _ : state) {
        benchmark::DoNotOptimize(farsail::Format(v));
        ++v;
    }
}
BENCHMARK(BM_FormatInt);

void BM_ParseInt(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(farsail::ParseInt32("1234567").value);
    }
}
BENCHMARK(BM_ParseInt);

void BM_ParseDouble(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(farsail::ParseDouble("12345.678").value);
    }
}
BENCHMARK(BM_ParseDouble);

}  // namespace
