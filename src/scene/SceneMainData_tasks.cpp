// SceneMainData: the task look-ups that join the task tables.
#include "scene/SceneMainData.h"

#include <climits>

#include "features/tasks/EnmuTool.h"
#include "platform/base/NumberFormat.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"

// Side missions are read straight from side_missionTable, while other task types get their table
// from EnmuTool. A missing table or row gives an empty string, so a caller can't tell it from a
// row whose condition is empty.
std::string SceneMainData::GetAssert(TaskType taskType, std::int32_t id) {
    if (taskType == TaskType::systemside) {
        auto row = TableCache::Instance().side_missionTable()->Get(id);
        return row ? row->condition : std::string();
    }
    auto table = EnmuTool::GetTaskTab(taskType);
    if (!table) {
        return {};
    }
    auto row = table->Get(id);
    return row ? row->condition : std::string();
}

std::string SceneMainData::GetAwardStr(TaskType taskType, std::int32_t id) {
    if (taskType == TaskType::systemside) {
        auto row = TableCache::Instance().side_missionTable()->Get(id);
        return row ? row->awards : std::string();
    }
    auto table = EnmuTool::GetTaskTab(taskType);
    auto row = table ? table->Get(id) : nullptr;
    // Awards are held back when open holds something other than "0#0#" or scenebattleNpc is not
    // empty. Side missions returned earlier and skip this filter.
    if (!row || (!row->open.empty() && row->open != "0#0#") || !row->scenebattleNpc().empty()) {
        return {};
    }
    return row->awards;
}

std::int32_t SceneMainData::GetMonsterSceneId(const std::vector<std::int64_t>& arr) {
    // The range test comes before the narrowing cast. {14, 2003} looks up 2003, while {14} and
    // {13, 2003} answer 0.
    if (arr.size() < 2 || arr[0] != 14 || arr[1] < INT32_MIN || arr[1] > INT32_MAX) {
        return 0;
    }
    // An empty Scenelink answers -1, as the single-monster form does.
    return GetMonsterSceneId(static_cast<std::int32_t>(arr[1]));
}
