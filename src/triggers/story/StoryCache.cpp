/*
 * Converts story progress between the number-keyed cache and the text-keyed server form, and works
 * out what has changed since the cache was made. GetStoryCache parses the text keys and stores a
 * copy of the server form in serData. The game then changes the cache's own maps, and
 * GetDifSerStory compares them with serData to give new or changed entries plus the keys to
 * remove. GetSerStory writes the maps out whole, whatever serData holds. Nothing here updates
 * serData after loading, so repeated differences are taken against the same base.
 */
#include "triggers/story/StoryCache.h"

#include <algorithm>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"

namespace {

// A cast from int32_t to the enum accepts a number that names no task type, so GetStoryCache
// checks here before it casts.
bool IsTaskType(int32_t value) {
    return std::any_of(std::begin(kAllTaskTypes), std::end(kAllTaskTypes),
                       [value](TaskType t) { return static_cast<int32_t>(t) == value; });
}

std::string TypeText(TaskType type) {
    return farsail::Format(static_cast<int32_t>(type));
}

// T is int32_t or int64_t, and its size picks the parser of that width. Text that does not parse
// gives one error line, in which `what` names the map, and nullopt, so the caller drops that entry
// and goes on with the rest.
template <class T>
std::optional<T> Key(const std::string& text, const char* what) {
    farsail::ParseResult<T> value;
    if constexpr (sizeof(T) == 8) {
        value = farsail::ParseInt64(text);
    } else {
        value = farsail::ParseInt32(text);
    }
    if (!value) {
        farsail::engine::Log::Error(std::string("剧情进度键不是数字:") + what + ":" + text);
        return std::nullopt;
    }
    return *value;
}

// Entries of `mine` (by number) that `theirs` (by text) lacks or holds otherwise go to
// `out`; keys of `theirs` whose number `mine` lacks go to `removed`.
template <class K, class V, class W, class F>
void DiffMap(const farsail::OrderedMap<K, V>& mine, const ServerStory::Map<W>& theirs,
             ServerStory::Map<W>& out, std::vector<std::string>& removed, F toServer) {
    // With mine {5: 2, 6: 1} and theirs {"5": 1, "7": 1}, this loop puts "5": 2 and "6": 1 in
    // `out`, and the next one puts "7" in `removed`. Values are compared in server form, after
    // toServer.
    for (const auto& [key, value] : mine) {
        const std::string text = farsail::Format(key);
        auto found = theirs.find(text);
        if (found == theirs.end() || found->second != toServer(value)) {
            out[text] = toServer(value);
        }
    }
    for (const auto& [text, value] : theirs) {
        farsail::ParseResult<int64_t> number = farsail::ParseInt64(text);
        // Text that is not a number counts as missing from `mine`, so a key that loading skipped
        // is listed for removal. The test of `number` must come first, because the lookup reads
        // its value.
        if (!number || mine.find(static_cast<K>(*number)) == mine.end()) {
            removed.push_back(text);
        }
    }
}

}  // namespace

std::shared_ptr<StoryCache> ServerStory::GetStoryCache() const {
    auto cache = std::make_shared<StoryCache>();
    // The cache gets its own FollowData, so that changes made in play do not reach the one serData
    // points to and vanish from the difference.
    cache->followData = followData ? followData->Copy() : std::make_shared<FollowData>();
    // Makes the map present even when the server sent no progress, since an absent map stands for
    // progress that was not loaded.
    cache->OverIndexs.emplace();
    for (const auto& [typeText, stories] : OverIndexs) {
        std::optional<int32_t> type = Key<int32_t>(typeText, "OverIndexs");
        if (!type) {
            continue;
        }
        if (!IsTaskType(*type)) {
            farsail::engine::Log::Error("剧情进度任务类型未知:" + typeText);
            continue;
        }
        StoryCache::Steps& steps = (*cache->OverIndexs)[static_cast<TaskType>(*type)];
        for (const auto& [storyText, list] : stories) {
            if (std::optional<int32_t> story = Key<int32_t>(storyText, "OverIndexs")) {
                steps[*story] = list;
            }
        }
    }
    for (const auto& [text, value] : HaveTaskIds) {
        if (std::optional<int64_t> key = Key<int64_t>(text, "HaveTaskIds")) {
            cache->HaveTaskIds[*key] = value;
        }
    }
    for (const auto& [text, value] : TaskIconIs) {
        if (std::optional<int64_t> key = Key<int64_t>(text, "TaskIconIs")) {
            cache->TaskIconIs[*key] = value;
        }
    }
    for (const auto& [text, value] : SerchState) {
        if (std::optional<int32_t> key = Key<int32_t>(text, "SerchState")) {
            cache->SerchState[*key] = value != 0;
        }
    }
    // Copying the form copies its maps but only the pointer to followData, so serData and this
    // form share one FollowData object.
    cache->serData = std::make_shared<ServerStory>(*this);
    return cache;
}

// Progress that is not loaded, an unknown type and an unknown story all answer false, the same as
// a step that is not finished.
bool StoryCache::IsOverIndex(TaskType taskType, int32_t id, int32_t onIndex) const {
    if (!OverIndexs) {
        return false;
    }
    auto type = OverIndexs->find(taskType);
    if (type == OverIndexs->end()) {
        return false;
    }
    auto story = type->second.find(id);
    return story != type->second.end() &&
           std::find(story->second.begin(), story->second.end(), onIndex) != story->second.end();
}

// Also true while the progress is not loaded, so this answer alone does not tell a fresh story
// from missing progress.
bool StoryCache::IsOverIsEmpty(TaskType taskType, int32_t id) const {
    if (!OverIndexs) {
        return true;
    }
    auto type = OverIndexs->find(taskType);
    if (type == OverIndexs->end()) {
        return true;
    }
    auto story = type->second.find(id);
    return story == type->second.end() || story->second.empty();
}

std::shared_ptr<ServerStory> StoryCache::GetSerStory() const {
    auto form = std::make_shared<ServerStory>();
    // Unless all three are present, the form keeps the new FollowData it was constructed with.
    if (followData && serData && serData->followData) {
        form->followData = followData->GetDiff(*serData->followData);
    }
    if (OverIndexs) {
        for (const auto& [type, stories] : *OverIndexs) {
            auto& out = form->OverIndexs[TypeText(type)];
            for (const auto& [story, list] : stories) {
                out[farsail::Format(story)] = list;
            }
        }
    }
    for (const auto& [key, value] : HaveTaskIds) {
        form->HaveTaskIds[farsail::Format(key)] = value;
    }
    for (const auto& [key, value] : TaskIconIs) {
        form->TaskIconIs[farsail::Format(key)] = value;
    }
    for (const auto& [key, value] : SerchState) {
        form->SerchState[farsail::Format(key)] = value ? 1 : 0;
    }
    return form;
}

std::shared_ptr<ServerStory> StoryCache::GetDifSerStory() const {
    auto diff = std::make_shared<ServerStory>();
    // Stands in for a null serData, so that all the cache holds counts as new. It must live as
    // long as `ser`, which may refer to it.
    const ServerStory empty;
    const ServerStory& ser = serData ? *serData : empty;
    if (followData) {
        diff->followData = followData->GetDiff(ser.followData ? *ser.followData : FollowData());
    }
    if (OverIndexs) {
        for (const auto& [type, stories] : *OverIndexs) {
            const std::string typeText = TypeText(type);
            // Indexing creates the entry, so a task type of the cache appears in the difference
            // with an empty map even if none of its stories changed.
            auto& out = diff->OverIndexs[typeText];
            auto serType = ser.OverIndexs.find(typeText);
            for (const auto& [story, list] : stories) {
                const std::string storyText = farsail::Format(story);
                if (serType == ser.OverIndexs.end()) {
                    out[storyText] = list;
                    continue;
                }
                auto serList = serType->second.find(storyText);
                // A changed list goes out whole: if the server has [1, 2] and the cache [1, 2, 3],
                // the difference holds [1, 2, 3].
                if (serList == serType->second.end() || serList->second != list) {
                    out[storyText] = list;
                }
            }
        }
        for (const auto& [typeText, stories] : ser.OverIndexs) {
            farsail::ParseResult<int32_t> number = farsail::ParseInt32(typeText);
            if (!number) {
                continue;
            }
            auto mine = OverIndexs->find(static_cast<TaskType>(*number));
            if (mine == OverIndexs->end()) {
                continue;
            }
            // Both sides hold this type here. A story the cache lacks, or whose key is not a
            // number, is listed under the type's own text.
            for (const auto& [storyText, list] : stories) {
                farsail::ParseResult<int32_t> story = farsail::ParseInt32(storyText);
                if (!story || mine->second.find(*story) == mine->second.end()) {
                    diff->needDelOverIndexsKey[typeText].push_back(storyText);
                }
            }
        }
    }
    auto same = [](const auto& v) { return v; };
    DiffMap(HaveTaskIds, ser.HaveTaskIds, diff->HaveTaskIds, diff->needDelHaveTaskIdsKey, same);
    DiffMap(TaskIconIs, ser.TaskIconIs, diff->TaskIconIs, diff->needDelTaskIconIsKey, same);
    // The cache keeps a bool where the server keeps a number. A server value of 2 loads as true
    // and turns back into 1, so it shows up as a change.
    DiffMap(SerchState, ser.SerchState, diff->SerchState, diff->needSerchStateKey,
            [](bool found) { return found ? 1 : 0; });
    return diff;
}
