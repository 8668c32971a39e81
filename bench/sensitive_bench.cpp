// Filtering a 100 KB chat text against a word list of 20 000 words.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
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

// 20 000 words and a 100 KB chat text holding some of them.
struct Corpus {
    std::vector<std::string> words;
    std::string text;

    Corpus() {
        std::mt19937 rng(20261227);
        for (int i = 0; i < 20000; ++i) {
            words.push_back(RandomWord(rng, 2 + static_cast<int>(rng() % 4)));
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

const Corpus& TheCorpus() {
    static const Corpus corpus;
    return corpus;
}

void BM_SensitiveFilter100KB(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    farsail::engine::Engine engine;
    SensitiveMgr& mgr = SensitiveMgr::Instance();
    for (const std::string& word : corpus.words) {
        mgr.SensitiveRootAddWord(word);
    }
    for (auto _ : state) {
        std::string out = mgr.SensitiveFilter(corpus.text);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(corpus.text.size()));
}
BENCHMARK(BM_SensitiveFilter100KB)->Unit(benchmark::kMicrosecond);

void BM_SensitiveBuild20000Words(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    farsail::engine::Engine engine;
    for (auto _ : state) {
        SensitiveMgr& mgr = SensitiveMgr::Instance();
        for (const std::string& word : corpus.words) {
            mgr.SensitiveRootAddWord(word);
        }
        benchmark::DoNotOptimize(mgr.SensitiveRoot);
        mgr.Clear();
    }
}
BENCHMARK(BM_SensitiveBuild20000Words)->Unit(benchmark::kMillisecond);

}  // namespace
