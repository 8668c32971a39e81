/*
 * Turns a word list into a trie and masks the words it finds in a text. Init leads to
 * InitSensitive, which parses the list and adds each word to the FilterNope nodes; the next filter
 * call has Flat copy them into a FlatTrie, and MaskUtf8 scans with that copy. One template,
 * ScanWords, serves both trie forms, so they share the same matching rules. Positions are counted
 * in UTF-16 code units, while SensitiveFilter takes and returns UTF-8.
 */
#include "util/SensitiveMgr.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "boot/Config.h"
#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"

namespace farsail::sensitive {

// "foo_1|bar|a_b_c" gives just "foo": the second entry has no '_' and the third has two.
std::vector<std::string> ParseWordList(std::string_view text) {
    std::vector<std::string> words;
    size_t start = 0;
    // The bound is <= so that the piece behind the last '|' is handled too; for it bar is
    // text.size(), which moves start past the end and stops the loop.
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) {
            bar = text.size();
        }
        std::string_view entry = text.substr(start, bar - start);
        start = bar + 1;
        if (utf16::Length(entry) <= 1) {
            continue;
        }
        size_t first = entry.find('_');
        if (first == std::string_view::npos || entry.find('_', first + 1) != std::string_view::npos) {
            continue;  // one field, or three and more
        }
        words.emplace_back(entry.substr(0, first));
    }
    return words;
}

namespace {

// The trie of FilterNope nodes as the scan sees it.
struct NodeTrie {
    using Node = const FilterNope*;
    static constexpr Node kNoNode = nullptr;
    const FilterNope& root;
    Node Root() const { return &root; }
    Node Next(Node node, char16_t unit) const { return node->getNextSubNode(unit); }
    bool IsEnd(Node node) const { return node->isEndWord(); }
};

// Offers ScanWords the same names as NodeTrie. It holds only a reference, so the FlatTrie must
// outlive the scan.
struct FlatView {
    using Node = FlatTrie::Node;
    static constexpr Node kNoNode = FlatTrie::kNoNode;
    const FlatTrie& trie;
    Node Root() const { return FlatTrie::kRoot; }
    Node Next(Node node, char16_t unit) const { return trie.Next(node, unit); }
    bool IsEnd(Node node) const { return trie.IsEnd(node); }
};

// One pass with a cursor node, the start of the current candidate and the last code
// unit of the longest word found from that start. After masking a word the scan
// resumes right behind it; a failed candidate is never rescanned from inside.
// mask(from, through) gets each masked range, in order; true when there was one.
template <typename Trie, typename Mask>
bool ScanWords(const Trie& trie, std::u16string_view units, Mask&& mask) {
    using Node = typename Trie::Node;
    constexpr size_t kNone = static_cast<size_t>(-1);
    const Node root = trie.Root();
    Node cursor = root;
    size_t start = 0;
    size_t end = kNone;
    bool masked = false;
    size_t i = 0;
    // At the top of each round start equals i exactly when cursor is the root, that is, when no
    // candidate is open.
    while (i < units.size()) {
        const char16_t c = units[i];
        if (IsSkipped(c)) {
            // With no candidate open, start moves along, so " ab" masks from 1. Inside a candidate
            // it stays and the cursor waits: "a b" matches the word "ab" and is masked from 0
            // through 2.
            if (start == i) {
                start = i + 1;
            }
            ++i;
            continue;
        }
        if (Node next = trie.Next(cursor, c); next != Trie::kNoNode) {
            cursor = next;
            // A word end is only noted, as a longer word may follow on the same path.
            if (trie.IsEnd(next)) {
                end = i;
            }
            ++i;
            continue;
        }
        // With the words "ab" and "abcd", the text "abcx" fails at 'x' with end = 1: units 0 and 1
        // are masked and the scan goes back to 'c', which may begin another word.
        if (end != kNone) {
            mask(start, end);
            masked = true;
            cursor = root;
            i = end + 1;
            start = i;
            end = kNone;
            continue;
        }
        // From the root itself the look-up above already failed.
        const Node first = cursor == root ? Trie::kNoNode : trie.Next(root, c);
        // The unit that broke the candidate may begin a new one. With the word "ab", the second
        // 'a' of "aab" fails below the first, becomes start = 1, and units 1 and 2 are masked.
        if (first != Trie::kNoNode) {
            cursor = first;
            start = i;
            if (trie.IsEnd(first)) {
                end = i;
            }
        } else {
            cursor = root;
            start = i + 1;
        }
        ++i;
    }
    // A text that ends inside a candidate never reaches the masking branch in the loop, so a word
    // noted by then is masked here.
    if (end != kNone) {
        mask(start, end);
        masked = true;
    }
    return masked;
}

template <typename Trie>
bool MaskUnits(const Trie& trie, std::u16string& units) {
    // Writing into units during the scan works because the length stays the same and the scan
    // resumes behind the masked range, so it reads no '*' written here.
    return ScanWords(trie, units, [&](size_t from, size_t through) {
        for (size_t k = from; k <= through; ++k) {
            units[k] = u'*';
        }
    });
}

// Bytes of the shortest UTF-8 form of cp; MaskUtf8 compares it with the bytes actually read to
// notice longer forms.
size_t Utf8Length(char32_t cp) {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

}  // namespace

bool MaskWords(const FilterNope& root, std::u16string& units) {
    return MaskUnits(NodeTrie{root}, units);
}

// The words "ab", "ac" and "b" give root children a = 1 and b = 2, then b = 3 and c = 4 below node
// 1. m_keys is a, b, b, c, m_targets is 1, 2, 3, 4, and node 1 has first = 2 and count = 2.
FlatTrie::FlatTrie(const FilterNope& root) : m_first(65536, kNoNode) {
    // Breadth first: a node's children get consecutive numbers and one run of keys.
    std::vector<const FilterNope*> order{&root};
    m_nodes.push_back(NodeInfo{0, 0, root.isEndWord()});
    std::vector<std::pair<char16_t, const FilterNope*>> children;
    for (size_t at = 0; at < order.size(); ++at) {
        children.clear();
        for (const auto& [unit, child] : order[at]->subNodes) {
            children.emplace_back(unit, child.get());
        }
        // FlatTrie::Next does a binary search in nodes with more than 8 children, so each run of
        // keys must be in ascending order; the hash map gives no order.
        std::sort(children.begin(), children.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        // Fill info before the loop below: its push_back on m_nodes can move the array and leave
        // this reference dangling.
        NodeInfo& info = m_nodes[at];
        info.first = static_cast<uint32_t>(m_keys.size());
        info.count = static_cast<uint32_t>(children.size());
        for (const auto& [unit, child] : children) {
            // order and m_nodes grow together, so the size before the push is the child's index in
            // both.
            auto index = static_cast<Node>(order.size());
            order.push_back(child);
            m_nodes.push_back(NodeInfo{0, 0, child->isEndWord()});
            m_keys.push_back(unit);
            m_targets.push_back(index);
            if (at == 0) {
                m_first[unit] = index;
            }
        }
    }
}

bool FlatTrie::Mask(std::u16string& units) const {
    return MaskUnits(FlatView{*this}, units);
}

std::optional<std::string> FlatTrie::MaskUtf8(std::string_view text) const {
    // Units of the text; any byte sequence that would not come back as itself from
    // units (invalid UTF-8) sends the text the long way, through the units.
    std::u16string units;
    units.reserve(text.size());
    bool exact = true;
    for (size_t pos = 0; pos < text.size();) {
        auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            units.push_back(b);
            ++pos;
            continue;
        }
        size_t from = pos;
        char32_t cp = utf16::DecodeUtf8(text, pos);
        // U+FFFD may stand for broken bytes or be really in the text; only its own three bytes EF
        // BF BD count as exact.
        if (cp == 0xFFFD || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF || pos - from != Utf8Length(cp)) {
            exact = exact && cp == 0xFFFD && text.substr(from, pos - from) == "\xEF\xBF\xBD";
        }
        if (cp >= 0x10000) {
            // U+1F600 becomes 0xF600 here, which gives the pair D83D DE00.
            cp -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    if (!exact) {
        // Without a match the caller keeps its own bytes, even the invalid ones.
        if (!Mask(units)) {
            return std::nullopt;
        }
        return utf16::ToUtf8(units);
    }
    std::vector<std::pair<size_t, size_t>> ranges;
    // This scan only collects ranges and leaves units unmasked, since splitsPair still has to see
    // the surrogates.
    if (!ScanWords(FlatView{*this}, units,
                   [&](size_t from, size_t through) { ranges.emplace_back(from, through); })) {
        return std::nullopt;
    }
    // Copy the bytes between the ranges; a range that ends or begins inside a surrogate
    // pair writes the other half as U+FFFD, as the units' own text would.
    auto splitsPair = [&](size_t from, size_t through) {
        auto isLow = [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
        auto isHigh = [](char16_t u) { return u >= 0xD800 && u <= 0xDBFF; };
        return isLow(units[from]) || (through + 1 < units.size() && isHigh(units[through]));
    };
    for (const auto& [from, through] : ranges) {
        if (splitsPair(from, through)) {
            for (const auto& [f, t] : ranges) {
                std::fill(units.begin() + static_cast<std::ptrdiff_t>(f),
                          units.begin() + static_cast<std::ptrdiff_t>(t) + 1, u'*');
            }
            return utf16::ToUtf8(units);
        }
    }
    std::string out;
    // Enough for the result: a character has at least as many bytes as code units, so its '*'
    // never take more room.
    out.reserve(text.size());
    size_t unit = 0;
    size_t pos = 0;
    for (const auto& [from, through] : ranges) {
        // Walk code points up to the range; valid UTF-8: the lead byte gives the length.
        size_t copyFrom = pos;
        // In "éab" with units 1 through 2 masked, 'é' moves pos by 2 and unit by 1. A four-byte
        // character counts as two units. No range splits a pair here, so unit lands exactly on
        // from.
        while (unit < from) {
            auto b = static_cast<unsigned char>(text[pos]);
            size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            pos += len;
            unit += len == 4 ? 2 : 1;
        }
        out.append(text, copyFrom, pos - copyFrom);
        out.append(through - from + 1, '*');
        while (unit <= through) {
            auto b = static_cast<unsigned char>(text[pos]);
            size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            pos += len;
            unit += len == 4 ? 2 : 1;
        }
    }
    out.append(text, pos, std::string_view::npos);
    return out;
}

}  // namespace farsail::sensitive

using farsail::engine::Log;

void SensitiveMgr::Init() {
    if (isInit) {
        return;
    }
    // Set before the load, so a missing list is not tried again by a later Init.
    isInit = true;
    InitSensitive();
}

void SensitiveMgr::InitSensitive() {
    SensitiveRoot = std::make_shared<FilterNope>();
    m_flat.reset();
    hasAddStr.clear();  // a rebuilt trie must take every word again
    const std::string path = Config::SensitiveFilterPath();
    std::optional<std::string> text =
        farsail::PlatformService<farsail::AssetSource>::Get().LoadTableJson(path);
    if (!text || text->empty()) {
        Log::Warning("SensitiveMgr: word list \"" + Config::TableJsonPath() + path +
                     "\" is missing or empty; no words are filtered");
        return;
    }
    for (const std::string& word : farsail::sensitive::ParseWordList(*text)) {
        SensitiveRootAddWord(word);
    }
}

void SensitiveMgr::SensitiveRootAddWord(const std::string& word) {
    // The key is the word as given: "a b" and "ab" both pass, but end on the same node.
    if (!hasAddStr.emplace(word, true).second) {
        return;
    }
    FilterNope* node = SensitiveRoot.get();
    for (char16_t unit : farsail::utf16::FromUtf8(word)) {
        // The scan steps over spaces without a look-up, so a node keyed by a space could never be
        // reached.
        if (unit == u' ') {
            continue;
        }
        FilterNope* next = node->getNextSubNode(unit);
        if (next == nullptr) {
            auto child = std::make_shared<FilterNope>();
            next = child.get();
            node->addSubNode(unit, std::move(child));
        }
        node = next;
    }
    // For an empty word this marks the root, which has no effect: the scan tests only nodes
    // reached by a step.
    node->setEndWord(true);
    // The root's address stays the same when a word is added, so Flat would not notice the change
    // by its pointer test.
    m_flat.reset();
}

const farsail::sensitive::FlatTrie& SensitiveMgr::Flat() const {
    // The pointer test covers a SensitiveRoot replaced from outside, as the member is public. The
    // returned reference holds until the next added word or rebuild.
    if (!m_flat || m_flatOf != SensitiveRoot.get()) {
        m_flat = std::make_unique<farsail::sensitive::FlatTrie>(*SensitiveRoot);
        m_flatOf = SensitiveRoot.get();
    }
    return *m_flat;
}

std::string SensitiveMgr::SensitiveFilter(const std::string& words) const {
    if (words.empty()) {
        return words;
    }
    std::optional<std::string> masked = Flat().MaskUtf8(words);
    return masked ? std::move(*masked) : words;
}
