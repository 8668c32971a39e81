#pragma once
// Sensitive-word filter: masks forbidden words in player input.
//
// The forbidden words live in a trie of FilterNope nodes keyed by UTF-16 code
// unit, built by the first Init of the SensitiveMgr component (on the carrier
// "Single") from the word list "SensitiveFilter" of the table JSON folder and
// only read afterwards; the re-login reset destroys the component and the next
// start-up builds a new trie. SensitiveFilter scans the text once, left to
// right, and replaces each forbidden word (with the skipped characters inside
// it) by one '*' per code unit, so the result keeps the input's length.
// Matching is exact per code unit: no case or width folding. Main thread only.
//
// A missing word list is logged; the trie then stays empty and the filter
// returns every text unchanged.
//
// The filter scans a flat copy of the trie (FlatTrie), made on the first filter after
// SensitiveRootAddWord or InitSensitive changed it; words reach the trie through those two.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "boot/SingleMono2.h"

// One trie node.
class FilterNope {
public:
    bool end = false;  // a forbidden word ends here
    std::unordered_map<char16_t, std::shared_ptr<FilterNope>> subNodes;

    void addSubNode(char16_t key, std::shared_ptr<FilterNope> node) { subNodes[key] = std::move(node); }
    // The child for key, or null.
    FilterNope* getNextSubNode(char16_t key) const {
        auto it = subNodes.find(key);
        return it == subNodes.end() ? nullptr : it->second.get();
    }
    bool isEndWord() const { return end; }
    void setEndWord(bool value) { end = value; }
};

namespace farsail::sensitive {

// The forbidden words of a word-list text: entries split at '|'; entries of at most one
// code unit are ignored; an entry contributes its first field only when it has exactly
// two '_'-separated fields.
std::vector<std::string> ParseWordList(std::string_view text);

// Characters that never begin a candidate and are masked when they lie inside a word.
inline bool IsSkipped(char16_t unit) {
    return unit == u' ' || unit == u'&' || unit == u'|' || unit == u'\uFF06' || unit == u'\uFF5C';
}

// Masks every forbidden word of the trie below root in units; true when anything was masked.
bool MaskWords(const FilterNope& root, std::u16string& units);

// A read-only copy of a FilterNope trie laid out for the scan: a dense table for the
// first code unit, then per node its children's units sorted in one array.
class FlatTrie {
public:
    using Node = uint32_t;
    static constexpr Node kRoot = 0;
    static constexpr Node kNoNode = static_cast<Node>(-1);

    explicit FlatTrie(const FilterNope& root);

    Node Next(Node node, char16_t unit) const {
        if (node == kRoot) {
            return m_first[unit];
        }
        const NodeInfo& info = m_nodes[node];
        const char16_t* keys = m_keys.data() + info.first;
        uint32_t count = info.count;
        if (count <= 8) {
            for (uint32_t k = 0; k < count; ++k) {
                if (keys[k] == unit) {
                    return m_targets[info.first + k];
                }
            }
            return kNoNode;
        }
        const char16_t* at = std::lower_bound(keys, keys + count, unit);
        return at != keys + count && *at == unit ? m_targets[info.first + static_cast<uint32_t>(at - keys)]
                                                 : kNoNode;
    }
    bool IsEnd(Node node) const { return m_nodes[node].end; }

    // Same masking as MaskWords over this copy.
    bool Mask(std::u16string& units) const;
    // The UTF-8 text with every word masked (one '*' per code unit); nullopt when nothing is masked.
    std::optional<std::string> MaskUtf8(std::string_view text) const;

private:
    struct NodeInfo {
        uint32_t first = 0;  // children in m_keys / m_targets
        uint32_t count = 0;
        bool end = false;
    };
    std::vector<Node> m_first;  // 65 536 entries: the root's child per unit, or kNoNode
    std::vector<NodeInfo> m_nodes;
    std::vector<char16_t> m_keys;
    std::vector<Node> m_targets;
};

}  // namespace farsail::sensitive

class SensitiveMgr : public SingleMono2<SensitiveMgr> {
public:
    bool isInit = false;
    std::shared_ptr<FilterNope> SensitiveRoot = std::make_shared<FilterNope>();
    std::unordered_map<std::string, bool> hasAddStr;  // words already added

    // Builds the trie on the first call; later calls do nothing.
    void Init();
    // Starts a new empty trie and adds every word of the word list, read through the
    // installed asset source.
    void InitSensitive();
    // Adds one word (spaces inside it are left out); a repeated word is added once.
    void SensitiveRootAddWord(const std::string& word);
    // words with every forbidden word masked by '*', one per UTF-16 code unit.
    std::string SensitiveFilter(const std::string& words) const;

private:
    // The flat copy of SensitiveRoot the filter scans; made again after a word is added
    // or the trie is replaced.
    const farsail::sensitive::FlatTrie& Flat() const;
    mutable std::unique_ptr<farsail::sensitive::FlatTrie> m_flat;
    mutable const FilterNope* m_flatOf = nullptr;
};
