// AutoActiveRedPoint: the task-chain activities. Per task type, a node shows whether the
// current step of the type's chain is complete and unclaimed. One type pass serves every
// kind: when the begin-data map object or the state text differs from the last seen,
// each type whose baseline or claimed count changed is recomputed; a pending requested
// type is recomputed on its own.
#include <string>
#include <utility>
#include <vector>

#include "data/AllValueData.h"
#include "data/DataCenterTool.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/activity/ActivityCenter.h"
#include "features/activity/ActivityTask.h"
#include "features/activity/AutoActiveShow.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "features/badges/AutoActiveRedPoint_taskpass.h"
#include "features/badges/HotRote.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"
#include "util/TimeTool.h"

namespace farsail::badges {

std::shared_ptr<TreeData::BeginDataone> Baseline(const BeginMap& map, const std::string& id) {
    // A missing map, an id that is not in it and a null entry all give null, so a caller cannot
    // tell them apart.
    if (!map) {
        return nullptr;
    }
    auto found = map->find(id);
    return found == map->end() ? nullptr : (*found).second;
}

bool TypeUnchanged(const std::string& id, int32_t t, const BeginMap& oldMap, const std::string& oldText,
                   const BeginMap& nowMap, const std::string& nowText) {
    // The first pass has no old map, so every type counts as changed and gets its node.
    if (!oldMap) {
        return false;
    }
    auto before = Baseline(oldMap, id);
    auto now = Baseline(nowMap, id);
    // A baseline missing on either side counts as a change, so a type without begin data is
    // recomputed on each pass that runs. With baseline 10 on both sides and a claimed count going
    // from 1 to 2, the type is recomputed because the next step of its chain may be due.
    return before && now && before->Value() == now->Value() &&
           TextTool::StringGetOne(oldText, t) == TextTool::StringGetOne(nowText, t);
}

bool Step(int32_t t, const Tasks& tasks, const BeginMap& begin, const std::string& state, int32_t group) {
    return ActivityTask::Instance().CheckOneTask(t, tasks, begin, state, group);
}

void SetChild(const std::shared_ptr<HotTree>& node, const std::string& id, int32_t count) {
    // node must be non-null. AddTree has to come first, because the result of Child is
    // dereferenced without a test.
    node->AddTree(id);
    node->Child(id)->hotNum(count);
}

TypeList AllTypes(std::optional<farsail::OrderedMap<int32_t, bool>>& allType, const Tasks& tasks) {
    // The optional tells "not collected yet" from "collected and empty". After the first call the
    // set is fixed, and tasks passed later add no types to it.
    if (!allType) {
        allType.emplace();
        if (tasks) {
            for (const auto& [id, task] : *tasks) {
                if (task) {
                    (*allType)[task->Type()] = true;
                }
            }
        }
    }
    TypeList list;
    // Keyed by type, so three tasks of type 5 give one entry and one node, with the type's decimal
    // text as its id.
    for (const auto& [t, yes] : *allType) {
        list.emplace_back(farsail::Format(t), t);
    }
    return list;
}

void PendingType(int32_t& need, BeginMap& oldMap, std::optional<std::string>& oldText, const BeginMap& begin,
                 const std::string& state, const std::function<void(const std::string&, int32_t)>& set) {
    if (need == 0) {
        return;
    }
    // After a ChangedTypesPass both already hold the current values. Storing them here as well
    // keeps the rule that a recomputed type goes with the stored values, even when no pass came
    // before.
    oldMap = begin;
    oldText = state;
    set(farsail::Format(need), need);
    // Cleared once the type has been set, so one request causes one recomputation.
    need = 0;
}

bool ChainPass(const std::shared_ptr<HotTree>& node, AutoActiveRedPoint::TaskChainStruct& last, int32_t& need,
               Pending pending, const Tasks& allTasks, const Tasks& stepTasks, const BeginMap& begin,
               const std::string& state) {
    // Both the walk and a pending request write through this, so a type gets the same 0 or 1
    // whichever way it is reached. The types come from allTasks and the checks from stepTasks, so
    // a type whose tasks were all filtered out still has its child written.
    auto set = [&](const std::string& id, int32_t t) {
        SetChild(node, id, Step(t, stepTasks, begin, state, 0) ? 1 : 0);
    };
    const bool ran = ChangedTypesPass(
        last.oldBeginData, last.oldBuyState, begin, state, [&] { return AllTypes(last.allType, allTasks); },
        set);
    // With WhenUnchanged and need = 4, a call that brings new text walks the changed types and
    // leaves need at 4; the next call with the same map and text sets type 4 and clears it. With
    // AfterPass both happen in the first call.
    if (pending == Pending::AfterPass || !ran) {
        PendingType(need, last.oldBeginData, last.oldBuyState, begin, state, set);
    }
    return ran;
}

void ScoreLevels(const std::shared_ptr<HotTree>& node, AutoActiveRedPoint::ScoreTaskChainStruct& last,
                 int32_t score, const std::string& levelState,
                 const farsail::activity::ListOf<std::shared_ptr<Activity::LevelItem>>& levels) {
    // oldGetState is empty until the first run, which therefore cannot be skipped even when the
    // score equals the initial oldScore.
    if (last.oldGetState && *last.oldGetState == levelState && last.oldScore == score) {
        return;
    }
    last.oldScore = score;
    last.oldGetState = levelState;
    auto level = node->Child("Level");
    if (!level || !levels) {
        return;
    }
    for (const auto& item : *levels) {
        if (item) {
            // With a score of 120, an unclaimed level of 100 shows 1 and a level of 150 shows 0.
            // Claiming the first changes the state text, so the next call gets past the skip and
            // sets it to 0. The score is widened so that the comparison is made in 64 bits.
            const bool reached =
                int64_t{score} >= item->Score() && TextTool::StringGetOne(levelState, item->Id()) == 0;
            SetChild(level, farsail::Format(item->Id()), reached ? 1 : 0);
        }
    }
}

}  // namespace farsail::badges

using namespace farsail::badges;

namespace {

// The group holder of an activity's node: hidden activities are removed below it.
void RemoveBelow(const std::shared_ptr<HotTree>& holder, const std::string& key) {
    if (holder) {
        holder->RemoveTree(key);
    }
}

std::shared_ptr<HotTree> BonuHolder() {
    return HotRote::NodeAt(HotRote::Instance().BonuTree, {"0"});
}

// The frame of the task kinds under BonuTree/"0": a hidden activity's subtree is removed.
// The activity's node when the check goes on, else null (a missing node drops the request).
template <typename M>
std::shared_ptr<HotTree> BonuTaskNode(const M& model, int32_t& need) {
    const std::string& key = model.Activity->Key();
    if (!AutoActiveShow::Instance().IsShow(key)) {
        RemoveBelow(BonuHolder(), key);
        return nullptr;
    }
    // A hidden or closed activity, or one without data or config, leaves need as it is, so the
    // request waits for a call that gets through.
    if (!AutoActiveRedPoint::OpenConditionHolds(*model.Activity) || !model.ActivityData ||
        !model.ActivityConfig) {
        return nullptr;
    }
    auto node = AutoActiveRedPoint::BonuNode(key);
    // Without a node there is nothing to write the requested type to, so the request is dropped
    // and not carried over to a node made later.
    if (!node) {
        need = 0;
    }
    return node;
}

// The kinds with score levels: the type pass (a request waits for unchanged data), then
// the levels.
template <typename M>
void ScoreTaskKind(const std::shared_ptr<HotTree>& node, AutoActiveRedPoint::ScoreTaskChainStruct& last,
                   int32_t& need, const M& model) {
    // ActivityData and ActivityConfig must be non-null; the callers have tested both. ScoreLevels
    // runs whatever ChainPass did, since it compares the score and level state by itself: a score
    // can rise while the begin data and claimed text stay the same.
    const auto& data = *model.ActivityData;
    const auto& tasks = model.ActivityConfig->Tasks();
    ChainPass(node, last, need, Pending::WhenUnchanged, tasks, tasks, data.BeginData(), data.BuyState());
    ScoreLevels(node, last, data.Score(), data.LevelState(), model.ActivityConfig->Levels());
}

}  // namespace

void AutoActiveRedPoint::Run(const ActiveTaskModel& model) {
    const auto& record = *model.Activity;
    const std::string& key = record.Key();
    // The same order of tests as in BonuTaskNode, but against ActiveTree: hidden removes the
    // subtree, closed leaves everything in place, and a missing node drops the request.
    if (!AutoActiveShow::Instance().IsShow(key)) {
        RemoveBelow(HotRote::NodeAt(HotRote::Instance().ActiveTree, {"0"}), key);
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
    ChainPass(node, ActiveTaskData, needCheckType_ActiveTask, Pending::AfterPass, tasks, tasks,
              model.ActivityData->BeginData(), model.ActivityData->BuyState());
}

void AutoActiveRedPoint::Run(const ActiveEquipForgingModel& model) {
    auto node = BonuTaskNode(model, needCheckType_ActiveEquipForging);
    if (!node) {
        return;
    }
    // Only the tasks whose day has come take part in the step checks.
    int64_t created = 0;
    // created stays 0 when the role data is not there, and the day is then worked out from 0.
    const auto& root = AllValueData::Instance().rootData;
    if (root && root->Our() && root->Our()->Role()) {
        created = root->Our()->Role()->CTime();
    }
    const int32_t day = ActivityCenter::ActiveEquipForgingGetDays(created);
    const auto& tasks = model.ActivityConfig->Tasks();
    Tasks open;
    if (tasks) {
        // Filled only when there are tasks, so a missing task list stays missing for the step
        // checks and does not turn into an empty one.
        open.emplace();
        for (const auto& [id, task] : *tasks) {
            // SType is the day from which a task takes part: on day 3, tasks with SType 1 to 3 are
            // kept and one with 4 is left out.
            if (task && task->SType() <= day) {
                (*open)[id] = task;
            }
        }
    }
    // The types come from the full list and not from open, because AllTypes keeps what it collects
    // on the first call. Collected from open, the set would stay limited to the types available on
    // that day.
    ChainPass(node, ActiveEquipForgingData, needCheckType_ActiveEquipForging, Pending::AfterPass, tasks, open,
              model.ActivityData->BeginData(), model.ActivityData->BuyState());
}

void AutoActiveRedPoint::Run(const ActiveEyeQuickModel& model) {
    auto node = BonuTaskNode(model, needCheckType_ActiveEyeQuick);
    if (!node) {
        return;
    }
    const auto& data = *model.ActivityData;
    const auto& tasks = model.ActivityConfig->Tasks();
    ChainPass(node, ActiveEyeQuickData, needCheckType_ActiveEyeQuick, Pending::AfterPass, tasks, tasks,
              data.BeginData(), data.BuyState());
    // The extra awards by play count, with a skip of their own.
    auto& last = ActiveEyeQuickData;
    // Placed after ChainPass so that a skip here leaves the task types handled. The two values are
    // separate from the begin data and claimed text, so they need their own comparison.
    if (data.PlayTime() == last.oldPlayTime && data.ExtraGetState() == last.oldExtraGetState) {
        return;
    }
    last.oldPlayTime = data.PlayTime();
    last.oldExtraGetState = data.ExtraGetState();
    int32_t n = 0;
    if (const auto& extra = model.ActivityConfig->Extra()) {
        for (const auto& item : *extra) {
            // The flag index is the item's Id itself, with no shift by one. With 5 plays, needs of
            // 3, 5 and 8 and the first already claimed, n is 1.
            if (item && data.PlayTime() >= item->NeedTimes() &&
                !DataCenterTool::IsHaveBinary(data.ExtraGetState(), item->Id())) {
                ++n;
            }
        }
    }
    // This child carries the number of claimable awards, while the type children carry 0 or 1.
    Set(node->Child("Extra"), n);
}

void AutoActiveRedPoint::Run(const ActiveNobleEveryoneModel& model) {
    auto node = BonuTaskNode(model, needCheckType_ActiveNobleEveryone);
    if (!node) {
        return;
    }
    ScoreTaskKind(node, ActiveNobleEveryoneData, needCheckType_ActiveNobleEveryone, model);
}

void AutoActiveRedPoint::Run(const ActiveSeasonTaskModel& model) {
    const auto& record = *model.Activity;
    // Fetched before the visibility test because a hidden season task has its node zeroed, not
    // removed.
    auto node = AloneNode("ActiveSeasonTask");
    if (!AutoActiveShow::Instance().IsShow(record.Key())) {
        Set(node, 0);
        return;
    }
    if (!OpenConditionHolds(record) || !model.ActivityData || !model.ActivityConfig) {
        return;
    }
    if (!node) {
        needCheckType_ActiveSeasonTask = 0;
        return;
    }
    ScoreTaskKind(node, ActiveSeasonTaskData, needCheckType_ActiveSeasonTask, model);
}

void AutoActiveRedPoint::Run(const ActiveGrowthRankModel& model) {
    const auto& record = *model.Activity;
    const std::string& key = record.Key();
    auto ranks = TableCache::Instance().growth_rankTable();
    auto rank = ranks ? ranks->Get(record.RankId()) : nullptr;
    // Ranks whose row has isCross 1 sit under "1", all others under "0", also when the table or
    // the row is missing. The group is worked out before the visibility test because the removal
    // has to look in the same place as the update.
    auto group = HotRote::NodeAt(HotRote::Instance().ActiveTree, {rank && rank->isCross == 1 ? "1" : "0"});
    if (!AutoActiveShow::Instance().IsShow(key)) {
        RemoveBelow(group, key);
        return;
    }
    auto types = TableCache::Instance().activity_typeTable();
    // An unknown ActType is only logged; the check goes on with the activity's own data.
    if (!types || !types->Get(record.ActType())) {
        farsail::engine::Log::Error(farsail::Format(record.ActType()));
    }
    if (!OpenConditionHolds(record) || !model.ActivityData || !model.ActivityConfig) {
        return;
    }
    auto node = group ? group->Child(key) : nullptr;
    if (!node) {
        needCheckType_ActiveGrowthRank = 0;
        return;
    }
    const auto& data = *model.ActivityData;
    const BeginMap& begin = data.BeginData();
    const std::string& state = data.BuyState();
    const auto& tasks = model.ActivityConfig->Tasks();
    // Here the last seen values are kept per activity key, so growth-rank activities with
    // different keys do not overwrite each other's. The pass works on the local copies below,
    // which are written back at the end.
    auto& last = ActiveGrowthRankData;
    if (!last.oldBeginData) {
        last.oldBeginData.emplace();
    }
    if (!last.oldBuyState) {
        last.oldBuyState.emplace();
    }
    // For a key not seen before both stay empty, which makes the pass run and treat every type as
    // changed.
    BeginMap oldMap;
    std::optional<std::string> oldText;
    if (auto found = last.oldBeginData->find(key); found != last.oldBeginData->end()) {
        oldMap = found->second;
    }
    if (auto found = last.oldBuyState->find(key); found != last.oldBuyState->end()) {
        oldText = found->second;
    }
    auto set = [&](const std::string& id, int32_t t) {
        SetChild(node, id, Step(t, tasks, begin, state, 0) ? 1 : 0);
    };
    // The types walked are the current baselines' keys.
    auto keys = [&] {
        TypeList list;
        if (begin) {
            for (const auto& [id, value] : *begin) {
                // A key that does not parse as a number is left out. The original text is used as
                // the node id, so it matches the key that the baseline lookup needs.
                if (auto t = farsail::ParseInt32(id)) {
                    list.emplace_back(id, *t);
                }
            }
        }
        return list;
    };
    ChangedTypesPass(oldMap, oldText, begin, state, keys, set);
    PendingType(needCheckType_ActiveGrowthRank, oldMap, oldText, begin, state, set);
    // Without the write-back the next call would find no entry for this key and recompute every
    // type again.
    if (oldText) {
        (*last.oldBeginData)[key] = oldMap;
        (*last.oldBuyState)[key] = *oldText;
    }
}

void AutoActiveRedPoint::Run(const ActiveCityWarModel& model) {
    const auto& record = *model.Activity;
    const std::string& key = record.Key();
    // A hidden city war is neither removed nor zeroed here; its node and any request stay as they
    // are.
    if (!AutoActiveShow::Instance().IsShow(key) || !OpenConditionHolds(record) || !model.ActivityData ||
        !model.ActivityConfig) {
        return;
    }
    auto node = HotRote::NodeAt(HotRote::Instance().CityWarTree, {"0", key});
    if (!node) {
        needCheckType_ActiveCityWar = 0;
        return;
    }
    const auto& data = *model.ActivityData;
    const BeginMap& begin = data.BeginData();
    const std::string& state = data.TaskState();
    const auto& tasks = model.ActivityConfig->Tasks();
    const bool ended = TimeTool::isEnd(record.EndTime());
    auto& last = ActiveCityWarData;
    // A/sub-type/type: complete and the activity still running.
    auto setUnder = [&](const std::string& sub, const std::string& id, int32_t t) {
        // The sub-type node has to exist before SetChild, which dereferences the node it is given.
        node->AddTree(sub);
        SetChild(node->Child(sub), id, Step(t, tasks, begin, state, 0) && !ended ? 1 : 0);
    };
    auto types = [&] {
        if (!last.allType) {
            last.allType.emplace();
            if (tasks) {
                for (const auto& [id, task] : *tasks) {
                    // Maps each type to its sub-type, and the first task of a type decides: if
                    // type 7 appears with SType 2 and later with 3, its node stays under 2.
                    if (task && last.allType->find(task->Type()) == last.allType->end()) {
                        (*last.allType)[task->Type()] = task->SType();
                    }
                }
            }
        }
        TypeList list;
        for (const auto& [t, sub] : *last.allType) {
            list.emplace_back(farsail::Format(t), t);
        }
        return list;
    };
    // The pass calls types before it sets anything, so allType is filled by the time the lambda
    // reads it, and every t it gets is a key of that map.
    ChangedTypesPass(
        last.oldBeginData, last.oldBuyState, begin, state, types,
        [&](const std::string& id, int32_t t) { setUnder(farsail::Format((*last.allType)[t]), id, t); });
    PendingType(needCheckType_ActiveCityWar, last.oldBeginData, last.oldBuyState, begin, state,
                [&](const std::string& id, int32_t t) {
                    std::string sub;
                    // Stops at the first task of the type, the same choice as in allType, so that
                    // for the same tasks a requested type lands on the node the pass uses and not
                    // on a second one.
                    if (tasks) {
                        for (const auto& [taskId, task] : *tasks) {
                            if (task && task->Type() == t) {
                                sub = farsail::Format(task->SType());
                                break;
                            }
                        }
                    }
                    setUnder(sub, id, t);
                });
}
