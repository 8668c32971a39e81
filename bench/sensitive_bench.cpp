// Filtering a 100 KB chat text against a word list of 20 000 words.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "util/SensitiveMgr.h"
#include "util/Utf16.h"

namespace {

// Common CJK ideographs, with some Latin letters mixed in as chat text has.
char32_t RandomChar(std::mt19937& rng) {
    if (rng() % 5 == 0) {
        return U'a' + static_cast<char32_t>(rng() % 26);
    }
    return 0x4E00 + static_cast<char32_t>(rng() % 3000);
}

std::string RandomWord(std::mt19937& rng, int length) {
    std::string word;
    for (int i = 0; i < length; ++i) {
        farsail::utf16::AppendUtf8(word, RandomChar(rng));
    }
    return word;
}

struct Fixture {
    SensitiveMgr mgr;
    std::string text;

    Fixture() {
        std::mt19937 rng(20261227);
        std::vector<std::string> words;
        for (int i = 0; i < 20000; ++i) {
            words.push_back(RandomWord(rng, 2 + static_cast<int>(rng() % 4)));
            mgr.SensitiveRootAddWord(words.back());
        }
        // Chat lines of random text with a forbidden word every few lines.
        while (text.size() < 100 * 1024) {
            text += RandomWord(rng, 10 + static_cast<int>(rng() % 30));
            if (rng() % 3 == 0) {
                text += words[rng() % words.size()];
            }
            text += rng() % 4 == 0 ? " & " : "\n";
        }
    }
};

void BM_SensitiveFilter100KB(benchmark::State& state) {
    static Fixture fixture;
    for (auto _ : state) {
        std::string out = fixture.mgr.SensitiveFilter(fixture.text);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(fixture.text.size()));
}
BENCHMARK(BM_SensitiveFilter100KB)->Unit(benchmark::kMicrosecond);

void BM_SensitiveBuild20000Words(benchmark::State& state) {
    std::mt19937 rng(7);
    std::vector<std::string> words;
    for (int i = 0; i < 20000; ++i) {
        words.push_back(RandomWord(rng, 2 + static_cast<int>(rng() % 4)));
    }
    for (auto _ : state) {
        SensitiveMgr mgr;
        for (const std::string& word : words) {
            mgr.SensitiveRootAddWord(word);
        }
        benchmark::DoNotOptimize(mgr.SensitiveRoot);
    }
}
BENCHMARK(BM_SensitiveBuild20000Words)->Unit(benchmark::kMillisecond);

}  // namespace
