// TableMgr: story and task lookups: achievements by type and level, side
// missions by type, the first and last rows of each side story line, the next
// main task, the task rows that award or collect an item, and the last task of
// each story line. The story line of a task key is key / 10000.
#include "features/tasks/EnmuTool.h"
#include "platform/base/Result.h"
#include "tables/manager/TableMgr_lookups.h"

using namespace farsail::tables::lookups;

namespace {

constexpr int32_t kStoryLine = 10000;

}  // namespace

// Rows are assigned, not emplaced, so if a type and level occur twice the later row replaces the
// earlier one.
void TableMgr::InitAchieveDatas() {
    if (achieveTable) {
        return;
    }
    achieveTable.emplace();
    for (const auto& [key, row] : *Cache().achieveTable()) {
        (*achieveTable)[row->achieve_type][row->level] = row;
    }
}

void TableMgr::InitSideTaskDatas() {
    if (SideTaskTable) {
        return;
    }
    SideTaskTable.emplace();
    for (const auto& [key, row] : *Cache().side_missionTable()) {
        RowMap<Table::side_mission>& missions = (*SideTaskTable)[row->task_type];
        // The inner key is the mission's place within its type, counted from 1, not its table key:
        // the third row of a type gets 3.
        missions.emplace(static_cast<int32_t>(missions.size()) + 1, row);
    }
}

void TableMgr::InitSideStoryLast() {
    if (SideStoryLast) {
        return;
    }
    SideStoryLast.emplace();
    int32_t line = 1;
    int32_t last = 0;
    for (const auto& [key, row] : *Cache().sideTable()) {
        if (line < row->id / kStoryLine) {
            SideStoryLast->emplace(line, last);
            line = row->id / kStoryLine;
        }
        last = row->id;
    }
    // No later row closes the final line, so it is stored after the loop; in the example above
    // this adds 2 -> 20001. An empty table leaves 1 -> 0.
    SideStoryLast->emplace(line, last);
}

void TableMgr::InitSideStoryFirst() {
    if (SideStoryFirst) {
        return;
    }
    SideStoryFirst.emplace();
    int32_t line = 0;
    for (const auto& [key, row] : *Cache().sideTable()) {
        if (line < row->id / kStoryLine) {
            line = row->id / kStoryLine;
            SideStoryFirst->emplace(line, row->id);
        }
    }
}

// The same walk as InitSideStoryFirst, but it keeps the needMain of each line's first row; the
// values on later rows of the line are not read.
void TableMgr::InitSideStoryNeedMain() {
    if (SideStoryNeedMain) {
        return;
    }
    SideStoryNeedMain.emplace();
    int32_t line = 0;
    for (const auto& [key, row] : *Cache().sideTable()) {
        if (line < row->id / kStoryLine) {
            line = row->id / kStoryLine;
            SideStoryNeedMain->emplace(line, row->needMain);
        }
    }
}

// Maps item id to task keys within each task type. It has no built check, so each call rebuilds
// everything. A task that both awards and collects one item is listed twice under it.
void TableMgr::InitTaskNearData() {
    TaskItemNearDatas.emplace();
    auto collects = Cache().taskcollectTable();
    for (TaskType taskType : kAllTaskTypes) {
        auto table = EnmuTool::GetTaskTab(taskType);
        if (!table) {
            continue;
        }
        IntMap<std::vector<int32_t>>& near = (*TaskItemNearDatas)[EnmuTool::GetTaskTypeInt(taskType)];
        for (const auto& [key, row] : *table) {
            if (!row->taskAwards.empty()) {
                for (const auto& award : AwardsOf(row->taskAwards, true, "task awards")) {
                    near[award->id].push_back(key);
                }
            }
            if (row->collect != 0) {
                // A collect id without a row is logged and passed over; the keys already added for
                // the task's awards stay.
                if (auto collect = collects->Get(row->collect)) {
                    near[collect->collectItem].push_back(key);
                } else {
                    farsail::engine::Log::Error("task " + farsail::Format(key) + ": collect " +
                                                farsail::Format(row->collect) + " is no taskcollect row");
                }
            }
        }
    }
}

void TableMgr::GetStoryLastIds() {
    if (LastStoryIds) {
        return;
    }
    LastStoryIds.emplace();
    for (TaskType taskType : kAllTaskTypes) {
        // Taken before the table check, so a task type without a table still gets an entry with an
        // empty list, unlike in InitTaskNearData.
        std::vector<int32_t>& lasts = (*LastStoryIds)[EnmuTool::GetTaskTypeInt(taskType)];
        auto table = EnmuTool::GetTaskTab(taskType);
        if (!table) {
            continue;
        }
        int32_t prev = 0;
        int32_t line = 1;
        for (const auto& [key, row] : *table) {
            const int32_t l = key / kStoryLine;
            if (l != line) {
                lasts.push_back(prev);
            }
            prev = key;
            line = l;
        }
    }
}

// Links each key to the one after it in table order, across story lines too: 10001, 10002, 20001
// give 10001 -> 10002 and 10002 -> 20001. The last key gets no entry. The value -1 marks that no
// row has been visited yet.
void TableMgr::InitMainNextTabId() {
    if (MainNextTabId) {
        return;
    }
    MainNextTabId.emplace();
    int32_t prev = -1;
    for (const auto& [key, row] : *Cache().mainTable()) {
        if (prev != -1) {
            MainNextTabId->emplace(prev, key);
        }
        prev = key;
    }
}
