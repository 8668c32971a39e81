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
#include <memory>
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
};
