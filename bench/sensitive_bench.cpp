// Filtering a 100 KB chat text against a word list of 20 000 words, ours and a dense
// Aho-Corasick automaton over the same words (UTF-8 in, units, masked UTF-8 out) in
// the same loop, the side that runs first alternating.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <queue>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/Utf16.h"
#include "platform/engine/Engine.h"
#include "util/SensitiveMgr.h"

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

// The peer: the usual dense Aho-Corasick over UTF-16 units. The trie is built with
// hash maps, then flattened: the root's links in a table of all 65 536 units, every
// other node's links in one sorted array slice (units and targets side by side), the
// failure links resolved once; per node the length of the longest word ending there.
// Leftmost-longest matches, masked without overlap.
class PlainAhoCorasick {
public:
    explicit PlainAhoCorasick(const std::vector<std::string>& words) {
        std::vector<std::unordered_map<char16_t, int32_t>> next(1);
        std::vector<int32_t> longest(1, 0);
        for (const std::string& word : words) {
            std::u16string units = farsail::utf16::FromUtf8(word);
            int32_t node = 0;
            for (char16_t u : units) {
                auto it = next[static_cast<size_t>(node)].find(u);
                if (it == next[static_cast<size_t>(node)].end()) {
                    const int32_t made = static_cast<int32_t>(next.size());
                    next[static_cast<size_t>(node)].emplace(u, made);
                    next.emplace_back();
                    longest.push_back(0);
                    node = made;
                } else {
                    node = it->second;
                }
            }
            longest[static_cast<size_t>(node)] =
                std::max(longest[static_cast<size_t>(node)], static_cast<int32_t>(units.size()));
        }
        const size_t count = next.size();
        // Flatten the links: node n's are m_units/m_targets[m_first[n] .. m_first[n + 1]), sorted.
        m_first.assign(count + 1, 0);
        for (size_t n = 0; n < count; ++n) {
            std::vector<std::pair<char16_t, int32_t>> links(next[n].begin(), next[n].end());
            std::sort(links.begin(), links.end());
            m_first[n] = static_cast<int32_t>(m_units.size());
            for (auto [u, child] : links) {
                m_units.push_back(u);
                m_targets.push_back(child);
            }
        }
        m_first[count] = static_cast<int32_t>(m_units.size());
        m_root.assign(65536, 0);
        for (auto [u, child] : next[0]) {
            m_root[u] = child;
        }
        m_fail.assign(count, 0);
        m_longest = longest;
        std::queue<int32_t> queue;
        for (auto [u, child] : next[0]) {
            queue.push(child);
        }
        while (!queue.empty()) {
            const int32_t node = queue.front();
            queue.pop();
            for (int32_t e = m_first[static_cast<size_t>(node)]; e < m_first[static_cast<size_t>(node) + 1];
                 ++e) {
                const char16_t u = m_units[static_cast<size_t>(e)];
                const int32_t child = m_targets[static_cast<size_t>(e)];
                int32_t f = m_fail[static_cast<size_t>(node)];
                int32_t to = 0;
                while (true) {
                    to = Step(f, u);
                    if (to >= 0 || f == 0) {
                        break;
                    }
                    f = m_fail[static_cast<size_t>(f)];
                }
                m_fail[static_cast<size_t>(child)] = to > 0 && to != child ? to : 0;
                m_longest[static_cast<size_t>(child)] =
                    std::max(m_longest[static_cast<size_t>(child)],
                             m_longest[static_cast<size_t>(m_fail[static_cast<size_t>(child)])]);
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
            const char16_t u = units[i];
            while (true) {
                const int32_t to = Step(node, u);
                if (to >= 0) {
                    node = to;
                    break;
                }
                node = m_fail[static_cast<size_t>(node)];
            }
            if (int32_t len = m_longest[static_cast<size_t>(node)]; len > 0) {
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
    // The node's link for u; -1 for none (the root always has one: itself when unlinked).
    int32_t Step(int32_t node, char16_t u) const {
        if (node == 0) {
            return m_root[u];
        }
        const char16_t* first = m_units.data() + m_first[static_cast<size_t>(node)];
        const char16_t* last = m_units.data() + m_first[static_cast<size_t>(node) + 1];
        const char16_t* at = last - first <= 8 ? std::find(first, last, u) : std::lower_bound(first, last, u);
        return at != last && *at == u ? m_targets[static_cast<size_t>(at - m_units.data())] : -1;
    }

    std::vector<int32_t> m_root;   // 65 536 entries: the root's links (0: back to the root)
    std::vector<int32_t> m_first;  // per node, where its links start; one more at the end
    std::vector<char16_t> m_units;
    std::vector<int32_t> m_targets;
    std::vector<int32_t> m_fail;
    std::vector<int32_t> m_longest;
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
        pair.Run(
            [&] {
                std::string out = mgr.SensitiveFilter(corpus.text);
                benchmark::DoNotOptimize(out);
            },
            [&] {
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
