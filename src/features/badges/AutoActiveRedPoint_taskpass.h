#pragma once
// The type pass the task-chain activity checkers share (AutoActiveRedPoint_tasks.cpp,
// AutoActiveRedPoint_backgift.cpp). Not for use outside these checkers.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "features/activity/ActivityTask.h"
#include "features/badges/AutoActiveRedPoint.h"

namespace farsail::badges {

using BeginMap = AutoActiveRedPoint::BeginMap;
using Tasks = ActivityTask::Tasks;
// Node id and task type, in walk order.
using TypeList = std::vector<std::pair<std::string, int32_t>>;

// The baseline of `id` in `map`, or none.
std::shared_ptr<TreeData::BeginDataone> Baseline(const BeginMap& map, const std::string& id);

// True when type `t` (node id `id`) reads the same in the old and the current values: the
// old map exists, both maps hold id with equal values and the counters at t are equal.
bool TypeUnchanged(const std::string& id, int32_t t, const BeginMap& oldMap, const std::string& oldText,
                   const BeginMap& nowMap, const std::string& nowText);

// Whether the current step of chain `t` (of `group`, 0 for any) is complete.
bool Step(int32_t t, const Tasks& tasks, const BeginMap& begin, const std::string& state, int32_t group);

// Adds child `id` under `node` when missing and sets it to `count`.
void SetChild(const std::shared_ptr<HotTree>& node, const std::string& id, int32_t count);

// The kind's task types, put in from `tasks` the first time and kept after.
TypeList AllTypes(std::optional<farsail::OrderedMap<int32_t, bool>>& allType, const Tasks& tasks);

// When the map object or the text differs from the last seen: the types (asked only
// then) are walked after the current values are stored, and every changed type is set.
// Returns whether it ran.
template <typename Types, typename SetType>
bool ChangedTypesPass(BeginMap& oldMap, std::optional<std::string>& oldText, const BeginMap& begin,
                      const std::string& state, Types&& types, SetType&& set) {
    if (oldMap == begin && oldText && *oldText == state) {
        return false;
    }
    const BeginMap before = oldMap;
    const std::string beforeText = oldText.value_or(std::string());
    const TypeList list = types();
    oldMap = begin;
    oldText = state;
    for (const auto& [id, t] : list) {
        if (!TypeUnchanged(id, t, before, beforeText, begin, state)) {
            set(id, t);
        }
    }
    return true;
}

// A requested type `need` (0: none): stores the current values, sets that type and
// clears the request.
void PendingType(int32_t& need, BeginMap& oldMap, std::optional<std::string>& oldText, const BeginMap& begin,
                 const std::string& state, const std::function<void(const std::string&, int32_t)>& set);

// Where a kind handles its requested type: after every pass, or only on a call whose
// values were unchanged (the request then waits for such a call).
enum class Pending { AfterPass, WhenUnchanged };

// The pass of the kinds that walk `allType`: step checks use `stepTasks`, the types come
// from `allTasks`. Returns whether the changed-values walk ran.
bool ChainPass(const std::shared_ptr<HotTree>& node, AutoActiveRedPoint::TaskChainStruct& last, int32_t& need,
               Pending pending, const Tasks& allTasks, const Tasks& stepTasks, const BeginMap& begin,
               const std::string& state);

// node/"Level"/level id: 1 when the score reaches the level and its award is unclaimed;
// skipped while the score and the level-state text equal the last seen.
void ScoreLevels(const std::shared_ptr<HotTree>& node, AutoActiveRedPoint::ScoreTaskChainStruct& last,
                 int32_t score, const std::string& levelState,
                 const farsail::activity::ListOf<std::shared_ptr<Activity::LevelItem>>& levels);

}  // namespace farsail::badges
