// Filtering a 100 KB chat text against a word list of 20 000 words, ours and a plain
// Aho-Corasick automaton over the same words (UTF-8 in, units, masked UTF-8 out)
// alternately in the same loop.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <queue>
#include <random>
#include <unordered_map>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "util/SensitiveMgr.h"
#include "platform/base/Utf16.h"

#include "AlternatingPair.h"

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

// The peer: goto links in a hash map per node, failure links, and per node the length
// of the longest word ending there; leftmost-longest matches, masked without overlap.
class PlainAhoCorasick {
public:
    explicit PlainAhoCorasick(const std::vector<std::string>& words) {
        m_nodes.emplace_back();
        for (const std::string& word : words) {
            std::u16string units = farsail::utf16::FromUtf8(word);
            int32_t node = 0;
            for (char16_t u : units) {
                auto it = m_nodes[node].next.find(u);
                if (it == m_nodes[node].next.end()) {
                    m_nodes[node].next.emplace(u, static_cast<int32_t>(m_nodes.size()));
                    node = static_cast<int32_t>(m_nodes.size());
                    m_nodes.emplace_back();
                } else {
                    node = it->second;
                }
            }
            m_nodes[node].longest = std::max(m_nodes[node].longest, static_cast<int32_t>(units.size()));
        }
        std::queue<int32_t> queue;
        for (auto& [u, child] : m_nodes[0].next) {
            queue.push(child);
        }
        while (!queue.empty()) {
            int32_t node = queue.front();
            queue.pop();
            for (auto& [u, child] : m_nodes[node].next) {
                int32_t f = m_nodes[node].fail;
                while (f != 0 && !m_nodes[f].next.count(u)) {
                    f = m_nodes[f].fail;
                }
                auto it = m_nodes[f].next.find(u);
                m_nodes[child].fail = it != m_nodes[f].next.end() && it->second != child ? it->second : 0;
                m_nodes[child].longest = std::max(m_nodes[child].longest, m_nodes[m_nodes[child].fail].longest);
                queue.push(child);
            }
        }
    }

    std::string Filter(const std::string& text) const {
        std::u16string units = farsail::utf16::FromUtf8(text);
        int32_t node = 0;
        size_t maskedUpTo = 0;
        bool masked = false;
        for (size_t i = 0; i < units.size(); ++i) {
            char16_t u = units[i];
            while (true) {
                auto it = m_nodes[node].next.find(u);
                if (it != m_nodes[node].next.end()) {
                    node = it->second;
                    break;
                }
                if (node == 0) {
                    break;
                }
                node = m_nodes[node].fail;
            }
            if (int32_t len = m_nodes[node].longest; len > 0) {
                size_t from = i + 1 - static_cast<size_t>(len);
                for (size_t k = std::max(from, maskedUpTo); k <= i; ++k) {
                    units[k] = u'*';
                }
                maskedUpTo = i + 1;
                masked = true;
            }
        }
        return masked ? farsail::utf16::ToUtf8(units) : text;
    }

private:
    struct Node {
        std::unordered_map<char16_t, int32_t> next;
        int32_t fail = 0;
        int32_t longest = 0;
    };
    std::vector<Node> m_nodes;
};

void BM_SensitiveFilter100KB(benchmark::State& state) {
    const Corpus& corpus = TheCorpus();
    farsail::engine::Engine engine;
    SensitiveMgr& mgr = SensitiveMgr::Instance();
    for (const std::string& word : corpus.words) {
        mgr.SensitiveRootAddWord(word);
    }
    const PlainAhoCorasick peer(corpus.words);
    farsail::bench::Pair pair;
    for (auto _ : state) {
        pair.ours += farsail::bench::Pair::Time([&] {
            std::string out = mgr.SensitiveFilter(corpus.text);
            benchmark::DoNotOptimize(out);
        });
        pair.peer += farsail::bench::Pair::Time([&] {
            std::string out = peer.Filter(corpus.text);
            benchmark::DoNotOptimize(out);
        });
    }
    pair.ReportBoth(state, static_cast<double>(corpus.text.size()));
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
