/*
 * Builds the task rows the activity windows show, from the configured tasks, the per-type
 * baselines and the claimed counters held in the buy-state text. The list operations share one
 * path: filter and sort the tasks by Id, read the type's counter, evaluate progress and target,
 * then fill a row through MakeRow. GetTaskItems and CheckOneTask use the counter as an index into
 * a chain, while GetTaskItemsByGroup only asks whether it is zero. Server tasks take a separate
 * path, with their counts read from the data tree. Nothing is cached here, so each call evaluates
 * everything again.
 */
#include "features/activity/ActivityTask.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/AllValueData.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/TaskData.h"
#include "platform/base/NumberFormat.h"
#include "tables/rows/AwardData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using TaskPtr = std::shared_ptr<Activity::ActiveTaskItem>;
using TaskList = std::vector<TaskPtr>;

// The static empty vector gives callers something to refer to when a task has no condition, so
// they need no null test.
const std::vector<int64_t>& ConditionOf(const Activity::ActiveTaskItem& task) {
    static const std::vector<int64_t> none;
    return task.Condition() ? *task.Condition() : none;
}

// The tasks of the set (all, or those `keep` answers true for), by ascending Id.
template <typename Keep>
TaskList SortedTasks(const ActivityTask::Tasks& tasks, Keep keep) {
    // A missing set gives an empty list and null entries are skipped, so the code that walks the
    // result may dereference every element.
    TaskList out;
    if (tasks) {
        for (const auto& [name, task] : *tasks) {
            if (task && keep(*task)) {
                out.push_back(task);
            }
        }
    }
    // Chain positions are compared with the claimed counter, so this order decides which task is
    // next. The stable sort leaves tasks with equal Ids in the order of the set.
    std::stable_sort(out.begin(), out.end(),
                     [](const TaskPtr& a, const TaskPtr& b) { return a->Id() < b->Id(); });
    return out;
}

// A missing text is parsed as an empty one. A text that does not parse gives no awards instead of
// an error, so the row is still shown.
std::vector<std::shared_ptr<AwardData>> AwardsOf(const farsail::activity::Text& text) {
    auto awards = TranTool::ToAward(text ? std::string_view(*text) : std::string_view(), {}, '|', true);
    return awards ? std::move(awards.value()) : std::vector<std::shared_ptr<AwardData>>{};
}

// Turns {1, 7, 50} into "1_7_50". An empty vector gives an empty text.
std::string Joined(const std::vector<int64_t>& fields) {
    std::string text;
    for (size_t i = 0; i < fields.size(); ++i) {
        text += (i ? "_" : "") + farsail::Format(fields[i]);
    }
    return text;
}

// The row of `task` with `current` of `max` done (current already capped at max).
std::shared_ptr<TaskItem> MakeRow(const Activity::ActiveTaskItem& task, int32_t type, int64_t current,
                                  int64_t max, const std::string& color, int32_t state) {
    // Condition stays unset here; GetTaskItems fills it in afterwards, and the rows of the other
    // operations go without it.
    auto row = std::make_shared<TaskItem>();
    row->CurId = task.Id();
    row->Name = TaskData::Instance().GetActiveTaskNameDesc(ConditionOf(task), current, max, color, false,
                                                           false, true);
    row->Title = task.TypeName();
    row->ConditionMaxNum = max;
    row->ConditionCurNum = current;
    row->Awards = AwardsOf(task.Awards());
    row->State = state;
    row->Type = type;
    row->Score = static_cast<int32_t>(task.Score());
    return row;
}

// The rows in state 1, then 0, then 2 (any other state last), each in the order made.
ActivityTask::Rows InStateOrder(const ActivityTask::Rows& rows) {
    // The map keeps adding order, so filling a new one state by state is what sorts the rows. For
    // example, types 5, 6 and 7 in states 0, 2 and 1 come out as 7, 5, 6.
    ActivityTask::Rows out;
    for (int32_t state : {1, 0, 2}) {
        for (const auto& [key, row] : rows) {
            if (row->State == state) {
                out[key] = row;
            }
        }
    }
    for (const auto& [key, row] : rows) {
        if (row->State != 0 && row->State != 1 && row->State != 2) {
            out[key] = row;
        }
    }
    return out;
}

}  // namespace

// The baseline is found under the type number written as text and stays 0 when there is no entry.
// It is handed on under the condition's second field: condition {1, 7, 50} with baseline 20
// evaluates "1_7_50" with 7 mapped to 20. A condition of one field has no argument, so its
// baseline is not passed.
int64_t ActivityTask::Progress(const Activity::ActiveTaskItem& task, int32_t type,
                               const BeginData& beginData) {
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

// A task without a condition object has target 0 and also progress 0, so comparing progress >=
// target takes it as complete.
int64_t ActivityTask::Target(const Activity::ActiveTaskItem& task) {
    return task.Condition() ? TaskData::Instance().GetAssertCondition(*task.Condition()) : 0;
}

bool ActivityTask::CheckOneTask(int32_t type, const Tasks& tasks, const BeginData& beginData,
                                const std::string& buyState, int32_t group) {
    if (!tasks) {
        return false;
    }
    // The counter is the number of tasks already claimed, which is also the zero-based index of
    // the next one. In a chain of three, counter 1 selects the second task and counter 3 means
    // nothing is left.
    const int claimed = TextTool::StringGetOne(buyState, type);
    std::vector<std::shared_ptr<Activity::ActiveTaskItem>> chain;
    for (const auto& [name, task] : *tasks) {
        if (task && task->Type() == type && (group == 0 || task->Group() == group)) {
            chain.push_back(task);
        }
    }
    // This must come before the indexing below. It also ends the call for a chain without tasks,
    // where a counter of 0 equals the size.
    if (claimed >= static_cast<int>(chain.size())) {
        return false;
    }
    std::stable_sort(chain.begin(), chain.end(),
                     [](const auto& a, const auto& b) { return a->Id() < b->Id(); });
    const Activity::ActiveTaskItem& next = *chain[static_cast<size_t>(claimed)];
    return Progress(next, type, beginData) >= Target(next);
}

ActivityTask::Rows ActivityTask::GetTaskItems(int32_t sType, const Tasks& tasks, const BeginData& beginData,
                                              const std::string& buyState, const std::string& color) {
    // Chains by type, in the order of their first task.
    farsail::OrderedMap<int32_t, TaskList> chains;
    // The tasks arrive sorted by Id, so each chain is filled in claiming order without a sort of
    // its own. A chain is created only when a task is pushed into it and is therefore never empty,
    // which chain.back() below relies on.
    for (const TaskPtr& task : SortedTasks(tasks, [sType](const Activity::ActiveTaskItem& t) {
             return sType == 0 || t.SType() == sType;
         })) {
        chains[task->Type()].push_back(task);
    }
    Rows rows;
    for (const auto& [type, chain] : chains) {
        const int claimed = TextTool::StringGetOne(buyState, type);
        // With three tasks, counter 2 still shows the third task as open. Counter 3 is past the
        // end, so the last task stays on show in state 2.
        const bool open = claimed >= 0 && claimed < static_cast<int>(chain.size());
        const Activity::ActiveTaskItem& shown = open ? *chain[static_cast<size_t>(claimed)] : *chain.back();
        const int64_t max = Target(shown);
        const int64_t progress = Progress(shown, type, beginData);
        // The shown number is capped at the target, but the state is decided from the uncapped
        // progress: 70 of 50 shows as 50 of 50 in state 1.
        auto row =
            MakeRow(shown, type, std::min(progress, max), max, color, open ? (progress >= max ? 1 : 0) : 2);
        row->Condition = Joined(ConditionOf(shown));
        rows[type] = row;
    }
    return InStateOrder(rows);
}

ActivityTask::Rows ActivityTask::GetTaskItemsByGroup(const Tasks& tasks, const BeginData& beginData,
                                                     const std::string& buyState, const std::string& color) {
    std::map<int32_t, TaskList> groups;  // ascending group number
    for (const TaskPtr& task : SortedTasks(tasks, [](const Activity::ActiveTaskItem&) { return true; })) {
        groups[task->Group()].push_back(task);
    }
    // Reading the last group below needs at least one group to exist.
    if (groups.empty()) {
        return {};
    }
    // The last group is the fallback when the loop picks none. The pointer stays valid because the
    // map is not changed after this.
    const TaskList* chosen = &groups.rbegin()->second;
    for (const auto& [number, group] : groups) {
        // A group is unfinished while some task's type has counter 0. If all of group 1 is claimed
        // and group 2 has one such type, group 2 is chosen. For groups numbered 1 to n without
        // gaps, the first test stops at the last group whether or not it is finished.
        if (number == static_cast<int32_t>(groups.size()) ||
            std::any_of(group.begin(), group.end(),
                        [&](const TaskPtr& t) { return TextTool::StringGetOne(buyState, t->Type()) == 0; })) {
            chosen = &group;
            break;
        }
    }
    Rows rows;
    for (const TaskPtr& task : *chosen) {
        const int32_t type = task->Type();
        const int64_t max = Target(*task);
        const int64_t progress = Progress(*task, type, beginData);
        // Any counter other than 0 means claimed here; it is not used as a position. Rows are
        // keyed by type, so of two tasks of one type in the group the one with the higher Id
        // remains.
        const int32_t state = TextTool::StringGetOne(buyState, type) != 0 ? 2 : progress >= max ? 1 : 0;
        rows[type] = MakeRow(*task, type, std::min(progress, max), max, color, state);
    }
    return InStateOrder(rows);
}

ActivityTask::Rows ActivityTask::PreViewTaskItems(int32_t type, const Tasks& tasks,
                                                  const BeginData& beginData, const std::string& buyState) {
    const TaskList chain =
        SortedTasks(tasks, [type](const Activity::ActiveTaskItem& t) { return t.Type() == type; });
    const int claimed = TextTool::StringGetOne(buyState, type);
    // Levels are compared with this one-based number, while the claimed state below uses the
    // zero-based position in the chain.
    const int next = claimed + 1;
    Rows rows;
    for (size_t i = 0; i < chain.size(); ++i) {
        const Activity::ActiveTaskItem& task = *chain[i];
        const int64_t max = Target(task);
        const int64_t progress = Progress(task, type, beginData);
        int64_t shown = progress;
        // With two tasks claimed, next is 3: levels 1 and 2 show their full target, level 3 its
        // real progress, and level 4 shows 0 if it is serial or its real progress if it is not.
        if (task.Level() < next) {
            shown = max;
        } else if (task.Level() > next && task.IsSerial() == 1) {
            shown = 0;
        }
        // A preview row is only ever in state 2 or 0; a complete but unclaimed task also gets 0.
        rows[task.Id()] =
            MakeRow(task, type, std::min(shown, max), max, "", static_cast<int64_t>(i) < claimed ? 2 : 0);
    }
    return rows;
}

ActivityTask::ServerRows ActivityTask::GetServerTaskItems(int32_t sType, const ServerTasks& tasks) {
    std::vector<std::shared_ptr<Activity::ActiveServerTaskItem>> list;
    if (tasks) {
        for (const auto& [name, task] : *tasks) {
            if (task && (sType == 0 || task->SType() == sType)) {
                list.push_back(task);
            }
        }
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a->Id() < b->Id(); });
    // Stays null when any level of the tree is absent; the rows are then still made, with a
    // remaining count of 0.
    std::shared_ptr<farsail::TreeMap<TreeData::ServerTaskone>> progressMap;
    if (const auto& root = AllValueData::Instance().rootData; root && root->Activity()) {
        if (auto temp = root->Activity()->ActivityTemp(); temp && temp->ActivityTaskTemp()) {
            progressMap = temp->ActivityTaskTemp()->ServerTask();
        }
    }
    ServerRows rows;
    for (const auto& task : list) {
        static const std::vector<int64_t> none;
        const std::vector<int64_t>& condition = task->Condition() ? *task->Condition() : none;
        // A task needs the task-type row its condition names; one without it cannot be shown.
        auto typeRow =
            condition.size() > 1
                ? TableCache::Instance().active_task_typeTable()->Get(static_cast<int32_t>(condition[1]))
                : nullptr;
        if (!typeRow) {
            continue;
        }
        int32_t remain = 0;
        int64_t progress = 0;
        // The entry is keyed by the task Id as text. Its Value is the remaining count and its
        // Score the progress.
        if (auto entry = progressMap ? progressMap->Find(farsail::Format(task->Id())) : nullptr) {
            remain = entry->Value();
            progress = entry->Score();
        }
        // An item count replaces the Score read above. A parameter of another form, or one that
        // does not parse, leaves the Score in place.
        if (!typeRow->param2.empty()) {
            // "3_<item>": the progress is the count of that item held.
            auto param = TextTool::SplitToLong(typeRow->param2, u'_');
            if (param && param.value().size() > 1 && param.value()[0] == 3) {
                progress = TextTool::GetItemNum(param.value()[1]);
            }
        }
        // Condition {1, 7, 50} uses type row 7 and target 50. Progress is not capped for these
        // rows, so the name text receives the full number.
        const int64_t target = condition.size() > 2 ? condition[2] : 0;
        auto row = std::make_shared<ServerTaskItem>();
        row->CurId = task->Id();
        row->Name =
            TaskData::Instance().GetActiveTaskNameDesc(condition, progress, target, "", true, false, true);
        row->Awards = AwardsOf(task->Awards());
        row->Remain = remain;
        rows[task->Id()] = row;
    }
    return rows;
}
