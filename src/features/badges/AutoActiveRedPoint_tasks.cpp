// AutoActiveRedPoint: the task-chain activities. Per task type, a node shows whether the
// current step of the type's chain is complete and unclaimed.
#include <string>

#include "features/activity/ActivityTask.h"
#include "features/activity/AutoActiveShow.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "features/badges/HotRote.h"
#include "util/NumberFormat.h"
#include "util/TextTool.h"

namespace {

using BeginMap = std::shared_ptr<farsail::TreeMap<TreeData::BeginDataone>>;

// The baseline of `id` in `map`, or none.
std::shared_ptr<TreeData::BeginDataone> Baseline(const BeginMap& map, const std::string& id) {
    if (!map) {
        return nullptr;
    }
    auto found = map->find(id);
    return found == map->end() ? nullptr : (*found).second;
}

// True when type `t` reads the same in the old and the current values.
bool TypeUnchanged(int32_t t, const BeginMap& oldMap, const std::string& oldText, const BeginMap& nowMap,
                   const std::string& nowText) {
    if (!oldMap) {
        return false;
    }
    const std::string id = farsail::Format(t);
    auto before = Baseline(oldMap, id);
    auto now = Baseline(nowMap, id);
    return before && now && before->Value() == now->Value() &&
           TextTool::StringGetOne(oldText, t) == TextTool::StringGetOne(nowText, t);
}

// Adds child `t` under `node` and sets it from the type's step check.
void SetStep(const std::shared_ptr<HotTree>& node, int32_t t, const ActivityTask::Tasks& tasks, const BeginMap& begin,
             const std::string& state) {
    const std::string id = farsail::Format(t);
    node->AddTree(id);
    node->Child(id)->hotNum(ActivityTask::Instance().CheckOneTask(t, tasks, begin, state, 0) ? 1 : 0);
}

}  // namespace

void AutoActiveRedPoint::Run(const ActiveTaskModel& model) {
    const auto& record = *model.Activity;
    const std::string& key = record.Key();
    if (!AutoActiveShow::Instance().IsShow(key)) {
        if (auto group = HotRote::NodeAt(HotRote::Instance().ActiveTree, {"0"})) {
            group->RemoveTree(key);
        }
        return;
    }
    if (!OpenConditionHolds(record) || !model.ActivityData || !model.ActivityConfig) {
        return;
    }
    auto node = HotRote::NodeAt(HotRote::Instance().ActiveTree, {"0", key});
    if (!node) {
        needCheckType_ActiveTask = 0;
        return;
    }
    const auto& tasks = model.ActivityConfig->Tasks();
    const BeginMap& begin = model.ActivityData->BeginData();
    const std::string& state = model.ActivityData->BuyState();
    TaskChainStruct& last = ActiveTaskData;
    const BeginMap oldMap = last.oldBeginData;
    const std::string oldText = last.oldBuyState.value_or(std::string());
    if (oldMap != begin || !last.oldBuyState || *last.oldBuyState != state) {
        if (!last.allType) {
            last.allType.emplace();
            if (tasks) {
                for (const auto& [id, task] : *tasks) {
                    if (task) {
                        (*last.allType)[task->Type()] = true;
                    }
                }
            }
        }
        last.oldBeginData = begin;
        last.oldBuyState = state;
        for (const auto& [t, yes] : *last.allType) {
            if (!TypeUnchanged(t, oldMap, oldText, begin, state)) {
                SetStep(node, t, tasks, begin, state);
            }
        }
    }
    if (needCheckType_ActiveTask != 0) {
        last.oldBeginData = begin;
        last.oldBuyState = state;
        SetStep(node, needCheckType_ActiveTask, tasks, begin, state);
        needCheckType_ActiveTask = 0;
    }
}
