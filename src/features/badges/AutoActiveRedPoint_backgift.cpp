// AutoActiveRedPoint: the back-gift activity. Its tasks come in groups shown one at a
// time; the badge follows the task types of the shown group (its first four) and of the
// group before it (the rest), plus the give levels reached.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "features/activity/AutoActiveShow.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "features/badges/AutoActiveRedPoint_taskpass.h"
#include "features/badges/HotRote.h"
#include "platform/base/NumberFormat.h"
#include "util/TextTool.h"

using namespace farsail::badges;

// Groups the tasks and picks the group to show by walking the groups upwards. With groups 1, 2 and
// 3, an unclaimed type in group 2 and none in group 1 gives showIndex 2; if both are claimed it
// becomes 3. Without tasks it becomes 0.
farsail::OrderedMap<int32_t, std::vector<std::shared_ptr<Activity::ActiveTaskItem>>>
AutoActiveRedPoint::CheckFirstGift(const ActiveBackGiftModel& model) {
    std::vector<std::shared_ptr<Activity::ActiveTaskItem>> items;
    if (model.ActivityConfig && model.ActivityConfig->Tasks()) {
        for (const auto& [id, task] : *model.ActivityConfig->Tasks()) {
            if (task) {
                items.push_back(task);
            }
        }
    }
    // Sorting before grouping puts each group's list in ascending Id order; the std::map then
    // supplies the ascending group order that the walk below depends on.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a->Id() < b->Id(); });
    std::map<int32_t, std::vector<std::shared_ptr<Activity::ActiveTaskItem>>> sorted;
    for (const auto& task : items) {
        sorted[task->Group()].push_back(task);
    }
    farsail::OrderedMap<int32_t, std::vector<std::shared_ptr<Activity::ActiveTaskItem>>> groups;
    for (auto& [group, list] : sorted) {
        groups[group] = std::move(list);
    }
    const std::string state = model.ActivityData ? model.ActivityData->BuyState() : std::string();
    const auto count = static_cast<int64_t>(groups.size());
    int32_t reached = 0;
    for (const auto& [group, list] : groups) {
        reached = group;
        // The group whose number equals the group count is taken as the last one, so it is shown
        // without looking at its tasks.
        if (group == count) {
            break;
        }
        for (const auto& task : list) {
            if (TextTool::StringGetOne(state, task->Type()) == 0) {
                showIndex = group;
                return groups;
            }
        }
    }
    showIndex = reached;
    return groups;
}

void AutoActiveRedPoint::Run(const ActiveBackGiftModel& model) {
    const auto& record = *model.Activity;
    const std::string& key = record.Key();
    if (!AutoActiveShow::Instance().IsShow(key)) {
        // A hidden activity loses its whole node instead of being set to zero, and the last-seen
        // values stay as they were.
        if (auto holder = HotRote::NodeAt(HotRote::Instance().BonuTree, {"0"})) {
            holder->RemoveTree(key);
        }
        return;
    }
    if (!OpenConditionHolds(record) || !model.ActivityData || !model.ActivityConfig) {
        return;
    }
    const auto& data = *model.ActivityData;
    const BeginMap& begin = data.BeginData();
    const std::string& state = data.BuyState();
    auto& last = ActiveBackGiftData;
    // The old values are copied before being overwritten because TypeUnchanged below compares old
    // with new. Holding the shared pointer also keeps the previous map alive for that comparison.
    const BeginMap oldMap = last.oldBeginData;
    const std::string oldText = last.oldBuyState.value_or(std::string());
    last.oldBeginData = begin;
    last.oldBuyState = state;

    // CheckFirstGift overwrites showIndex, so the previous value must be saved first to notice a
    // change of group.
    const int32_t shownBefore = showIndex;
    const auto groups = CheckFirstGift(model);
    if (showIndex != shownBefore || !last.allType) {
        last.allType.emplace();
        // The shown group goes in first and the one before it second; the position test further
        // down relies on this order.
        for (int32_t group : {showIndex, showIndex - 1}) {
            auto found = groups.find(group);
            if (found == groups.end()) {
                continue;
            }
            for (const auto& task : found->second) {
                (*last.allType)[task->Type()] = true;
            }
        }
    }

    auto node = BonuNode(key);
    if (!node) {
        // A pending single-type request is dropped along with the check, so it does not carry over
        // to a later one.
        needCheckType_ActiveBackGift = 0;
        return;
    }
    const auto& tasks = model.ActivityConfig->Tasks();
    // A requested type is recomputed alone, without the unchanged test and against the shown
    // group, and the request is then cleared.
    if (needCheckType_ActiveBackGift != 0) {
        const int32_t n = needCheckType_ActiveBackGift;
        SetChild(node, farsail::Format(n), Step(n, tasks, begin, state, showIndex) ? 1 : 0);
        needCheckType_ActiveBackGift = 0;
    } else {
        int32_t position = 0;
        for (const auto& [t, yes] : *last.allType) {
            const std::string id = farsail::Format(t);
            // The first four types are stepped in the shown group and later ones in the group
            // before it. With showIndex 3, positions 0 to 3 use group 3 and position 4 onwards
            // uses group 2.
            const int32_t group = position < 4 ? showIndex : showIndex - 1;
            ++position;
            if (!TypeUnchanged(id, t, oldMap, oldText, begin, state)) {
                SetChild(node, id, Step(t, tasks, begin, state, group) ? 1 : 0);
            }
        }
    }
    // Counted afresh on every check, outside the per-type skip. With Give = 120 and level scores
    // 50, 100 and 200, where only the first is claimed, the badge is 1.
    int32_t give = 0;
    if (const auto& levels = model.ActivityConfig->Levels()) {
        for (const auto& item : *levels) {
            if (item && int64_t{data.Give()} >= item->Score() &&
                TextTool::StringGetOne(data.LevelState(), item->Id()) != 1) {
                ++give;
            }
        }
    }
    Set(node->Child("Give"), give);
}
