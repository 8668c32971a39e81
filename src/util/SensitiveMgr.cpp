#include "util/SensitiveMgr.h"

#include <optional>
#include <utility>

#include "boot/Config.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"
#include "util/AssetSource.h"
#include "util/Utf16.h"

namespace farsail::sensitive {

std::vector<std::string> ParseWordList(std::string_view text) {
    std::vector<std::string> words;
    size_t start = 0;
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

// One pass with a cursor node, the start of the current candidate and the last code
// unit of the longest word found from that start. After masking a word the scan
// resumes right behind it; a failed candidate is never rescanned from inside.
bool MaskWords(const FilterNope& root, std::u16string& units) {
    constexpr size_t kNone = static_cast<size_t>(-1);
    const FilterNope* cursor = &root;
    size_t start = 0;
    size_t end = kNone;
    bool masked = false;
    auto mask = [&](size_t from, size_t through) {
        for (size_t k = from; k <= through; ++k) {
            units[k] = u'*';
        }
        masked = true;
    };
    size_t i = 0;
    while (i < units.size()) {
        const char16_t c = units[i];
        if (IsSkipped(c)) {
            if (start == i) {
                start = i + 1;
            }
            ++i;
            continue;
        }
        if (const FilterNope* next = cursor->getNextSubNode(c)) {
            cursor = next;
            if (next->isEndWord()) {
                end = i;
            }
            ++i;
            continue;
        }
        if (end != kNone) {
            mask(start, end);
            cursor = &root;
            i = end + 1;
            start = i;
            end = kNone;
            continue;
        }
        // From the root itself the look-up above already failed.
        const FilterNope* first = cursor == &root ? nullptr : root.getNextSubNode(c);
        if (first != nullptr) {
            cursor = first;
            start = i;
            if (first->isEndWord()) {
                end = i;
            }
        } else {
            cursor = &root;
            start = i + 1;
        }
        ++i;
    }
    if (end != kNone) {
        mask(start, end);
    }
    return masked;
}

}  // namespace farsail::sensitive

using farsail::engine::Log;

void SensitiveMgr::Init() {
    if (isInit) {
        return;
    }
    isInit = true;
    InitSensitive();
}

void SensitiveMgr::InitSensitive() {
    SensitiveRoot = std::make_shared<FilterNope>();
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
    if (!hasAddStr.emplace(word, true).second) {
        return;
    }
    FilterNope* node = SensitiveRoot.get();
    for (char16_t unit : farsail::utf16::FromUtf8(word)) {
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
    node->setEndWord(true);
}

std::string SensitiveMgr::SensitiveFilter(const std::string& words) const {
    if (words.empty()) {
        return words;
    }
    std::u16string units = farsail::utf16::FromUtf8(words);
    if (!farsail::sensitive::MaskWords(*SensitiveRoot, units)) {
        return words;
    }
    return farsail::utf16::ToUtf8(units);
}
