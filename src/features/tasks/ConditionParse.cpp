/*
 * Turns condition texts into shared, read-only number lists and checks that a list is long enough
 * for its kind. ParseCondition looks in one static map first and parses only on a miss. The map is
 * used without a lock, so calls must not overlap.
 */
#include "features/tasks/ConditionParse.h"

#include <functional>
#include <string>
#include <unordered_map>

#include "util/TextTool.h"

namespace farsail::tasks {
namespace {

// Together with std::equal_to<>, is_transparent lets find take a string_view without building a
// std::string.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

using Cache =
    std::unordered_map<std::string, std::shared_ptr<const ParsedCondition>, TextHash, std::equal_to<>>;

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

std::shared_ptr<const ParsedCondition> ParseCondition(std::string_view text) {
    Cache& cache = TheCache();
    if (auto it = cache.find(text); it != cache.end()) {
        return it->second;
    }
    // An empty or malformed text is cached too, with ok false and arr empty, so it is not parsed
    // again on each call.
    auto parsed = std::make_shared<ParsedCondition>();
    if (!text.empty()) {
        TextTool::Parsed<std::vector<std::int64_t>> fields = TextTool::SplitToLong(text, u'_');
        if (fields) {
            parsed->arr = std::move(fields.value());
            parsed->ok = true;
        }
    }
    // Clearing before the insert keeps the new entry. Results handed out earlier stay valid
    // through their shared_ptr.
    if (cache.size() >= kMaxCachedConditions) {
        cache.clear();
    }
    cache.emplace(std::string(text), parsed);
    return parsed;
}

void ClearConditionCache() {
    TheCache().clear();
}

std::size_t CachedConditionCount() {
    return TheCache().size();
}

bool HasValueFields(const std::vector<std::int64_t>& arr) {
    if (arr.empty()) {
        return false;
    }
    // need counts the kind in arr[0] as well: {17, 3070, 5} has three fields but needs four, so it
    // gives false.
    std::size_t need = 2;
    switch (arr[0]) {
        case 6:
        case 23:
            need = 1;
            break;
        case 28:
            need = 3;
            break;
        case 17:
            // arr[1] selects the count for this kind, so it must exist before it is read.
            if (arr.size() < 2) {
                return false;
            }
            switch (arr[1]) {
                case 3062:
                case 3063:
                case 3065:
                case 3066:
                case 3067:
                case 3068:
                case 3069:
                case 3094:
                case 3095:
                case 3096:
                case 3101:
                case 3102:
                case 3103:
                case 3104:
                    need = 3;
                    break;
                case 3070:
                case 3099:
                    need = 4;
                    break;
                default:
                    need = 2;
            }
            break;
        default:
            need = 2;
    }
    return arr.size() >= need;
}

}  // namespace farsail::tasks
