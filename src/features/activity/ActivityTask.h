#pragma once
// ActivityTask: the task chains of the task activities. A chain is the tasks of one task
// type ordered by Id; the buy-state counter at the type's position counts the tasks of
// the chain already claimed. A task's progress is its condition evaluated with the
// type's baseline (BeginData) under the condition's argument. The list operations make
// the rows the activity windows show. Stateless; main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "data/TreeCollections.h"
#include "data/generated/TreeData_Activity.gen.h"
#include "features/activity/ActivityConfigs.gen.h"
#include "platform/base/OrderedMap.h"

class AwardData;

// One task row. Plain record (numbers start at 0): the script bindings read and write its fields.
class TaskItem {
public:
    int32_t CurId = 0;
    std::string Name;
    std::optional<std::string> Title;  // the task's TypeName
    int64_t ConditionMaxNum = 0;
    int64_t ConditionCurNum = 0;  // never above ConditionMaxNum
    std::vector<std::shared_ptr<AwardData>> Awards;
    int32_t State = 0;  // 0 in progress, 1 complete and not claimed, 2 claimed
    int32_t Type = 0;
    int32_t Score = 0;
    std::optional<std::string> Condition;  // the condition fields joined by "_"; none where not set
};

// One server-side task row. Plain record like TaskItem.
class ServerTaskItem {
public:
    int32_t CurId = 0;
    std::string Name;
    std::optional<std::string> Title;  // never set here
    std::vector<std::shared_ptr<AwardData>> Awards;
    int32_t Remain = 0;
};

class ActivityTask : public Single2<ActivityTask> {
public:
    using Tasks = farsail::activity::MapOf<std::shared_ptr<Activity::ActiveTaskItem>>;
    using BeginData = std::shared_ptr<farsail::TreeMap<TreeData::BeginDataone>>;
    using ServerTasks = farsail::activity::MapOf<std::shared_ptr<Activity::ActiveServerTaskItem>>;
    using Rows = farsail::OrderedMap<int32_t, std::shared_ptr<TaskItem>>;
    using ServerRows = farsail::OrderedMap<int32_t, std::shared_ptr<ServerTaskItem>>;

    // The current task of every chain of sub-type `sType` (0: all), keyed by task type:
    // rows in state 1, then 0, then 2, each in chain order.
    Rows GetTaskItems(int32_t sType, const Tasks& tasks, const BeginData& beginData,
                      const std::string& buyState, const std::string& color);
    // The tasks of the first group not yet finished (the last group once all before it
    // are), keyed by task type, in the same state order.
    Rows GetTaskItemsByGroup(const Tasks& tasks, const BeginData& beginData, const std::string& buyState,
                             const std::string& color);
    // Every task of chain `type`, keyed by Id in ascending Id.
    Rows PreViewTaskItems(int32_t type, const Tasks& tasks, const BeginData& beginData,
                          const std::string& buyState);
    // The server-side tasks of sub-type `sType` (0: all) with their remaining counts from
    // the data tree, keyed by Id in ascending Id.
    ServerRows GetServerTaskItems(int32_t sType, const ServerTasks& tasks);

    // Whether the next unclaimed task of chain `type` (only tasks of `group` unless it is
    // 0) is complete; false when the chain is claimed to its end or has no tasks.
    bool CheckOneTask(int32_t type, const Tasks& tasks, const BeginData& beginData,
                      const std::string& buyState, int32_t group);

    // Progress of `task` with the baseline of its type; target of its condition.
    static int64_t Progress(const Activity::ActiveTaskItem& task, int32_t type, const BeginData& beginData);
    static int64_t Target(const Activity::ActiveTaskItem& task);
};
