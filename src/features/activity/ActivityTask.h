#pragma once
// ActivityTask: the task chains of the task activities. A chain is the tasks of one task
// type ordered by Id; the buy-state counter at the type's position counts the tasks of
// the chain already claimed. A task's progress is its condition evaluated with the
// type's baseline (BeginData) under the condition's argument. Stateless; main thread.
#include <cstdint>
#include <memory>

#include "boot/Single2.h"
#include "data/TreeCollections.h"
#include "data/generated/TreeData_Activity.gen.h"
#include "features/activity/ActivityConfigs.gen.h"

class ActivityTask : public Single2<ActivityTask> {
public:
    using Tasks = farsail::activity::MapOf<std::shared_ptr<Activity::ActiveTaskItem>>;
    using BeginData = std::shared_ptr<farsail::TreeMap<TreeData::BeginDataone>>;

    // Whether the next unclaimed task of chain `type` (only tasks of `group` unless it is
    // 0) is complete; false when the chain is claimed to its end or has no tasks.
    bool CheckOneTask(int32_t type, const Tasks& tasks, const BeginData& beginData, const std::string& buyState,
                      int32_t group);

    // Progress of `task` with the baseline of its type; target of its condition.
    static int64_t Progress(const Activity::ActiveTaskItem& task, int32_t type, const BeginData& beginData);
    static int64_t Target(const Activity::ActiveTaskItem& task);
};
