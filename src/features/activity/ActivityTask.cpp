#include "features/activity/ActivityTask.h"

#include <algorithm>
#include <string>
#include <vector>

#include "features/TaskData.h"
#include "util/NumberFormat.h"
#include "util/TextTool.h"

namespace {

std::string Joined(const std::vector<int64_t>& fields) {
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i) {
        text += (i ? "_" : "") + farsail::Format(fields[i]);
    }
    return text;
}

}  // namespace

int64_t ActivityTask::Progress(const Activity::ActiveTaskItem& task, int32_t type, const BeginData& beginData) {
    if (!task.Condition() || task.Condition()->empty()) {
        return 0;
    }
    const std::vector<int64_t>& condition = *task.Condition();
    int64_t baseline = 0;
    if (beginData) {
        if (auto entry = beginData->Find(farsail::Format(type))) {
            baseline = entry->Value();
        }
    }
    TaskData::Dic dic;
    if (condition.size() > 1) {
        dic[static_cast<int32_t>(condition[1])] = baseline;
    }
    return TaskData::Instance().GetAssertValue(Joined(condition), &dic);
}

int64_t ActivityTask::Target(const Activity::ActiveTaskItem& task) {
    return task.Condition() ? TaskData::Instance().GetAssertCondition(*task.Condition()) : 0;
}

bool ActivityTask::CheckOneTask(int32_t type, const Tasks& tasks, const BeginData& beginData,
                                const std::string& buyState, int32_t group) {
    if (!tasks) {
        return false;
    }
    const int claimed = TextTool::StringGetOne(buyState, type);
    std::vector<std::shared_ptr<Activity::ActiveTaskItem>> chain;
    for (const auto& [name, task] : *tasks) {
        if (task && task->Type() == type && (group == 0 || task->Group() == group)) {
            chain.push_back(task);
        }
    }
    if (claimed >= static_cast<int>(chain.size())) {
        return false;
    }
    std::stable_sort(chain.begin(), chain.end(), [](const auto& a, const auto& b) { return a->Id() < b->Id(); });
    const Activity::ActiveTaskItem& next = *chain[static_cast<size_t>(claimed)];
    return Progress(next, type, beginData) >= Target(next);
}
