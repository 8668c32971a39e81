#pragma once
// TaskData: the one evaluator of the game's condition strings, the refresh of the
// hero caches of TaskDataMain from the server values, the system side-task list,
// the task progress and task lists, and the player-facing texts of conditions.
//
// Theory of operation.
//   - A condition is whole numbers separated by '_': the kind, its arguments, last
//     the target (kind 28 and the kind-17 sub-kinds 3094 and 3095 name their target
//     otherwise). A list joins conditions with '|'; all must hold, an empty piece
//     holds. The text -> field list parse is a pure function and is cached by text,
//     so an evaluation reads only the tree, the tables and the caches.
//   - A value is read at the moment of the call; -111111 (kNoValue) stands for "no
//     value": TaskDataMain gives it for the kinds it does not answer, kind 17 gives it
//     without a progress dictionary, and a malformed condition (a field that is no
//     whole number, too few fields for its kind) gives it. A malformed condition never
//     holds; nothing here throws or logs while evaluating.
//   - RefreshTaskDataMain(key, value) runs inside the server value intake before the
//     value handler of every pair; five node keys refresh the caches, a value that does
//     not map is one error line and changes nothing (the handler still decides the pair).
//   - The side-task list (gmdatas, mainIndex, overSide, ShowGMDatas) is a snapshot
//     rebuilt only by SetMGTaskData / ShowFiterGMData.
// Main thread only.
//
// Sections, one file each:
//   TaskData_conditions.cpp         condition strings and their evaluation, first kills
//   TaskData_caches.cpp             the cache refresh and the side-task list
//   TaskData_progress.cpp           progress dictionaries, display records, task lists, tabs
//   TaskData_texts.cpp              texts and goto targets of conditions
//   tasks/TaskDataMain.cpp          the hero-cache kinds and the hero badge checks
// The task family's other classes (TaskDataMain, TaskType, EnmuTool, the NPC records)
// and the parse cache live in features/tasks/.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Single2.h"
#include "data/ResultData.h"
#include "data/generated/TreeDataFwd.gen.h"
#include "features/tasks/TaskType.h"
#include "platform/base/OrderedMap.h"
#include "tables/rows/RowsFwd.gen.h"
#include "tools/GMItem.h"
#include "util/StringTool.h"

namespace farsail {
template <typename E>
class TreeMap;
}

class TaskData : public Single2<TaskData> {
public:
    // A progress dictionary: counter key -> value; a missing key reads as 0.
    using Dic = farsail::OrderedMap<std::int32_t, std::int64_t>;
    template <typename E>
    using TreeMap = farsail::TreeMap<E>;

    static constexpr std::int64_t kNoValue = -111111;

    // ---- condition strings (TaskData_conditions.cpp) -------------------------------------------

    // Whether one condition holds; null or empty text holds.
    bool Assert(farsail::NullableText assertStr, const Dic* dic);
    // Whether every condition of a '|' list holds; null or empty text does not. Every piece is
    // tested with a fresh empty dictionary (`dic` is not used), all pieces are evaluated.
    bool MultiAndAssert(farsail::NullableText assertStr, const Dic* dic);
    // The current value of one condition.
    std::int64_t GetAssertValue(std::string_view assertStr, const Dic* dic);
    std::int64_t GetAssertValue(const std::vector<std::int64_t>& arr, const Dic* dic);
    // The target of one condition; kNoValue for a malformed one.
    std::int64_t GetAssertCondition(std::string_view assertStr);
    std::int64_t GetAssertCondition(const std::vector<std::int64_t>& arr);
    // Whether (value - score) reaches the target, without a dictionary; an empty or malformed
    // text does not hold.
    bool AssertSlice(std::string_view assertStr, std::int64_t score);
    // value - score, without a dictionary; kNoValue for an empty or malformed text.
    std::int64_t GetAssertSliceValue(std::string_view assertStr, std::int64_t score);
    // The second-to-last field; kNoValue with fewer than two fields. Both spellings.
    std::int64_t GetAssertContentCondition(std::string_view assertStr);
    std::int64_t GetAssertContentCondition(const std::vector<std::int64_t>& arr);
    std::int64_t GetAssertConetenCondition(std::string_view assertStr) {
        return GetAssertContentCondition(assertStr);
    }
    std::int64_t GetAssertConetenCondition(const std::vector<std::int64_t>& arr) {
        return GetAssertContentCondition(arr);
    }
    // 1 when a first kill of that npc type at that level is recorded in an open exploration area.
    std::int32_t GetHadFirstKill(std::int32_t lv, std::int32_t npcType);
    // The same for one area (and, for island monsters, one island).
    std::int32_t GetHadFirstKillWithSceneId(std::int32_t lv, std::int32_t npcType, std::int32_t areaId,
                                            std::int32_t islandId);

    // ---- hero caches and the side-task list (TaskData_caches.cpp) ------------------------------

    // Refreshes the caches of TaskDataMain from one server value pair (node key, JSON text).
    void RefreshTaskDataMain(std::int32_t hashKey, std::string_view result);
    // Refreshes from maps of the tree's form (any may be null; all null rebuilds from the tree).
    void RefreshTaskDataMain(const TreeMap<TreeData::HaveHeroDicone>* heroData,
                             const TreeMap<TreeData::UserEquipsone>* equipData,
                             const TreeMap<TreeData::UserInssone>* insData);
    void SetHaveHeros(const TreeMap<TreeData::HaveHeroDicone>& heroData);
    void SetUserEquips(const TreeMap<TreeData::UserEquipsone>& equipData);
    void SetUserInss(const TreeMap<TreeData::UserInssone>& insData);

    // Group key (a side_mission task_type; 0 the main story) -> the mission entry, copied from
    // Our.Mission.Missions.MissionsMap by SetMGTaskData.
    farsail::OrderedMap<std::int32_t, std::shared_ptr<TreeData::MissionsMapone>> gmdatas;
    // The main-story progress, the value of "1_410069".
    std::int64_t mainIndex = 0;
    // Ids of the finished system side-task steps.
    std::vector<std::int32_t> overSide;
    // The system side tasks on show, one per group.
    std::vector<std::shared_ptr<GMItem>> ShowGMDatas;

    // Rebuilds gmdatas, mainIndex, overSide and ShowGMDatas.
    void SetMGTaskData();
    // Rebuilds overSide and ShowGMDatas from gmdatas and mainIndex.
    void ShowFiterGMData();
    // Whether a side-task step may show: the main story reaches conditions[0], every later
    // non-zero step is finished, and the unlock `union_` (empty: none) is open. An empty list
    // or an unlock text that is no number does not show. `nowLevel` is not used.
    bool CanShow(std::int32_t nowLevel, const std::vector<std::int32_t>& conditions, std::string_view union_);
    // Stable partition of ShowGMDatas: done items, then those of the group Local.FirsthId, then the rest.
    void GMTaskSort();

    // ---- task progress and task lists (TaskData_progress.cpp) ----------------------------------

    // The progress dictionary of a task from its type's mission map.
    Dic GetCurIdArg(TaskType taskType, std::int32_t id);
    // The progress dictionary of a task from one mission map (group key id / 10000).
    Dic GetNewMissionCurIdArg(const TreeMap<TreeData::MissionsMapone>* MissionsMap, std::int32_t id);
    // One display record per condition of the task, in order (empty pieces have none).
    std::vector<std::shared_ptr<ResultData>> GetResultData(TaskType taskType, std::int32_t id);
    // Whether the task's conditions all hold; pub tasks and tasks without conditions are done.
    bool AssertCondition(TaskType taskType, std::int32_t id);
    // Task type -> task id -> state: the player's pub, side, union and main tasks.
    farsail::OrderedMap<TaskType, farsail::OrderedMap<std::int32_t, std::int32_t>> GetAllTask();
    // A tab condition "n#2_level_mode" or "n#1_type_tab_math": n when it holds, else -1 (also
    // for a text without '#', with too few fields or with fields that are no numbers).
    std::int32_t GetCondition(farsail::NullableText cdi);
    bool CheckTaskCondition(TaskType taskType, std::int32_t tabStoryId, std::int32_t mathType);
    // The current tab id of a task type; -1 without story progress or when the id written
    // with "0101" appended does not fit 32 bits.
    std::int32_t GetOnTaskTabId(TaskType taskType, std::int32_t Id);

    // ---- texts and goto targets (TaskData_texts.cpp) ---------------------------------------------
    // Texts come from the `active_task_type` patterns (a `Demo` whose whole-number parts must
    // match the condition's fields and whose other words are placeholders), else a fixed text
    // per kind. Program texts are translated at display time. A row named by a condition that
    // is missing reads as the empty text for that name (logged once per table and id).

    // Pattern key (the `Demo` with every part that is no whole number written '*') -> row id.
    std::optional<farsail::OrderedMap<std::string, std::int32_t>> activeTaskTypeCache;
    // (Re)builds activeTaskTypeCache; a later row with the same key replaces the earlier one.
    void InitActiveTaskTypeCache();

    // Text of a condition with its progress "(cur/max)" (in `color` when one is given); a
    // system task with cur >= max shows it green and marked done. `isServer` is not used.
    std::string GetActiveTaskNameDesc(const std::vector<std::int64_t>& arr, std::int64_t cur,
                                      std::int64_t max, std::string_view color, bool isServer,
                                      bool isSystemTask, bool showprocess);
    // The fallback text of a condition by its kind, `process` appended where the kind shows it;
    // "开发中" (translated) with the fields for a kind without one.
    std::string GetTitle(const std::vector<std::int64_t>& arr, std::string_view process);
    // The name that stands for the placeholder at field `i`, or the empty text.
    std::string GetReplace(const std::vector<std::int64_t>& arr, std::size_t i);
    // The text of a locked system: the condition at progress 0 of 1.
    std::string GetLockTitle(std::string_view condition);
    // The side-task text in the colour "#EC4242"; empty for an empty condition.
    std::string GetSideDesc(std::string_view condition, std::int64_t cur, std::int64_t max, bool showprocess);
    // The activity-task text (activity pattern texts, no progress).
    std::string GetActiveDesc(std::string_view condition, std::int64_t cur, std::int64_t max);
    // The title of a task of the task tables.
    std::string GetTitle(TaskType taskType, std::int32_t id);
    // The goto target of a condition in decimal, or ""; sets GuideMgr's param on the way.
    std::string GetGotoId(std::string_view condition);
    // The id of the first `active_task_type` row whose `Demo` starts with the condition's
    // leading fields (one for the kinds 3 and 5, else two); 0 when none does.
    std::int32_t GetTplId(const std::vector<std::int64_t>& list);
    std::int32_t GetTempId(const std::vector<std::int64_t>& list, std::int64_t target) {
        (void)list;
        (void)target;
        return 0;
    }

    void Init() {}
};
