#pragma once
// The story progress: StoryCache in memory (owned by MainStoyrMgr as storyData) and
// ServerStory, the text-keyed form exchanged with the server (every key decimal text; a
// task type as its number). A cache keeps the server form it was made from (serData) and
// gives either its whole server form or the difference from serData, with the keys to
// remove. Taking a difference changes neither the cache nor serData.
//
// The cache holds its own lists: changing a finished list in place shows in the next
// difference. A server form's entry whose key is not decimal text (or a task type number
// that names no task type) is skipped with one error line naming it; the rest loads.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/tasks/TaskType.h"
#include "platform/base/OrderedMap.h"
#include "scene/FollowData.h"

class StoryCache;

class ServerStory {
public:
    template <class V>
    using Map = farsail::OrderedMap<std::string, V>;

    std::shared_ptr<FollowData> followData = std::make_shared<FollowData>();
    Map<Map<std::vector<int32_t>>> OverIndexs;
    Map<int64_t> HaveTaskIds;
    Map<int32_t> TaskIconIs;
    Map<int32_t> SerchState;
    Map<std::vector<std::string>> needDelOverIndexsKey;
    std::vector<std::string> needDelHaveTaskIdsKey;
    std::vector<std::string> needDelTaskIconIsKey;
    std::vector<std::string> needSerchStateKey;

    // The in-memory form of this server form; serData is this form itself.
    std::shared_ptr<StoryCache> GetStoryCache() const;
};

class StoryCache {
public:
    using Steps = farsail::OrderedMap<int32_t, std::vector<int32_t>>;

    std::shared_ptr<ServerStory> serData = std::make_shared<ServerStory>();
    std::shared_ptr<FollowData> followData = std::make_shared<FollowData>();
    // Absent in a new cache: the progress has not been loaded.
    std::optional<farsail::OrderedMap<TaskType, Steps>> OverIndexs;
    farsail::OrderedMap<int64_t, int64_t> HaveTaskIds;
    farsail::OrderedMap<int64_t, int32_t> TaskIconIs;
    farsail::OrderedMap<int32_t, bool> SerchState;

    bool IsOverIndex(TaskType taskType, int32_t id, int32_t onIndex) const;
    // True when the story has no finished list or an empty one.
    bool IsOverIsEmpty(TaskType taskType, int32_t id) const;
    std::shared_ptr<ServerStory> GetSerStory() const;
    std::shared_ptr<ServerStory> GetDifSerStory() const;
};
