// HotRote: the side-line and daily-task badges under TaskTree ("1" lines, "3" daily tasks
// and the activity-score badge "active"). A sweep (-1) skips entries whose data are those
// it last computed and stops at the first badge it sets to 1.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "features/TaskData.h"
#include "features/badges/BadgeData.h"
#include "features/badges/HotRote.h"
#include "features/guides/UnLockMgr.h"
#include "features/tasks/TaskType.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"

using farsail::badges::Id;
using farsail::badges::OurData;

namespace {

// Works out which side-line steps and daily tasks can be handed in and writes them under TaskTree.
// Each check takes either one id, which is always recomputed, or -1 for a sweep that consults a
// cache first. The side cache holds a step number per line, and the daily cache a score and state
// per task. An entry matching its cache is passed over, so a change that alters neither value is
// seen only through a call with the id.
constexpr int32_t kSideTaskUnlock = 9;
constexpr int32_t kDailyTaskUnlock = 10;

// The step of line `type` to hand in next: the steps done plus one.
int32_t NextStep(int32_t type) {
    // A line without a record starts at step 1; a record at level 4 gives 5.
    auto our = OurData();
    if (our && our->Mission() && our->Mission()->Missions() && our->Mission()->Missions()->MissionsMap()) {
        if (auto entry = our->Mission()->Missions()->MissionsMap()->Find(Id(type))) {
            return entry->Level() + 1;
        }
    }
    return 1;
}

std::shared_ptr<TreeData::DailyMission> Daily() {
    auto our = OurData();
    return our && our->Mission() ? our->Mission()->DailyMission() : nullptr;
}

// Null when the player has no record of the task, which both callers treat as nothing to compute.
std::shared_ptr<TreeData::DailyMissionMapone> DailyEntry(int32_t id) {
    auto daily = Daily();
    return daily && daily->DailyMissionMap() ? daily->DailyMissionMap()->Find(Id(id)) : nullptr;
}

// The side table is filled on first use, so reach it through here and not through TableMgr
// directly.
TableMgr& SideTables() {
    TableMgr& tables = TableMgr::Instance();
    if (!tables.SideTaskTable) {
        tables.InitSideTaskDatas();
    }
    return tables;
}

// Whether step `row` of a line cannot be taken yet: its union unlock is closed (a union
// text that is no number never opens) or its opening steps are not done.
bool StepClosed(const Table::side_mission& row) {
    // The union test comes first and an empty union text skips it. Opening conditions that do not
    // parse count as closed.
    if (!row.Union.empty()) {
        auto unlock = farsail::ParseInt32(row.Union);
        if (!unlock || !UnLockMgr::IsUIOpenSystem(*unlock)) {
            return true;
        }
    }
    auto conditions = TextTool::SplitToInt(row.OpenCondition, u'|');
    return !conditions || !TaskData::Instance().CanShow(0, *conditions, "");
}

// The badge of line `type`, or none for a type without steps in the table.
std::optional<int32_t> EvaluateSideLine(HotRote& rote, int32_t type) {
    const auto& lines = *SideTables().SideTaskTable;
    auto group = lines.find(type);
    if (group == lines.end()) {
        return std::nullopt;
    }
    const int32_t next = NextStep(type);
    auto step = group->second.find(next);
    // A finished line ends here: with 5 steps all done, next is 6 and the badge is 0.
    if (static_cast<int64_t>(group->second.size()) < next || step == group->second.end() || !step->second) {
        return 0;
    }
    if (StepClosed(*step->second)) {
        // Forgets the line so that the next sweep looks again. The step may open through an unlock
        // or another task while its number stays the same, and a cached number would hide that.
        rote.CheckSideTask_Cache.erase(type);
        return 0;
    }
    return TaskData::Instance().AssertCondition(TaskType::systemside, step->second->id) ? 1 : 0;
}

}  // namespace

void HotRote::CheckSideTask(int32_t sideTaskType) {
    if (!UnLockMgr::IsUIOpenSystem(kSideTaskUnlock)) {
        return;
    }
    if (sideTaskType != -1) {
        // Must be stored before the evaluation, which erases it again for a closed step. Stored
        // afterwards, the closed step would stay cached and sweeps would skip it.
        CheckSideTask_Cache[sideTaskType] = NextStep(sideTaskType);
        if (auto badge = EvaluateSideLine(*this, sideTaskType)) {
            SetCount(TaskTree, {"1", Id(sideTaskType)}, *badge);
        }
        return;
    }
    std::vector<int32_t> types;
    for (const auto& [type, steps] : *SideTables().SideTaskTable) {
        types.push_back(type);
    }
    for (int32_t type : types) {
        auto cached = CheckSideTask_Cache.find(type);
        if (cached != CheckSideTask_Cache.end() && cached->second == NextStep(type)) {
            continue;
        }
        // An empty result means the type has no steps in the table; its badge is then left alone,
        // unlike a 0, which clears it.
        auto badge = EvaluateSideLine(*this, type);
        if (!badge) {
            continue;
        }
        SetCount(TaskTree, {"1", Id(type)}, *badge);
        if (*badge == 1) {
            break;
        }
    }
}

void HotRote::CheckDailyTask(int32_t dailyMissionId) {
    if (!UnLockMgr::IsUIOpenSystem(kDailyTaskUnlock)) {
        return;
    }
    // Stores what was computed and answers the task's badge.
    auto rowTest = [this](const Table::daily_mission& row, const TreeData::DailyMissionMapone& entry) {
        CheckDailyTask_Cache[row.id] = CheckDailyTaskCacheStruct{entry.Score(), entry.State()};
        const int32_t badge =
            TaskData::Instance().AssertSlice(row.condition, entry.Score()) && entry.State() == 0;
        SetCount(TaskTree, {"3", Id(row.id)}, badge);
        return badge;
    };
    const auto& rows = *TableCache::Instance().daily_missionTable();
    // A single id skips the cache and also the row's lockId, which only the sweep tests.
    if (dailyMissionId != -1) {
        auto row = rows.Get(dailyMissionId);
        auto entry = DailyEntry(dailyMissionId);
        if (row && entry) {
            rowTest(*row, *entry);
        }
    } else {
        for (const auto& [id, row] : rows) {
            auto entry = row ? DailyEntry(id) : nullptr;
            // Locked rows are passed over before the cache is touched, so they are computed once
            // they open.
            if (!entry || (row->lockId != 0 && !UnLockMgr::IsUIOpenSystem(row->lockId))) {
                continue;
            }
            auto cached = CheckDailyTask_Cache.find(id);
            if (cached != CheckDailyTask_Cache.end() && cached->second.Score == entry->Score() &&
                cached->second.State == entry->State()) {
                continue;
            }
            // Rows after this one stay uncached and are left for a later sweep. If two tasks
            // become ready together, the first sweep lights one and stops; the next finds it
            // cached, goes past it and lights the second.
            if (rowTest(*row, *entry) == 1) {
                break;
            }
        }
    }
    // Runs after both the single and the sweep path, even when the sweep stopped early, because
    // the score badge depends on the total and not on one task.
    auto system = TableCache::Instance().daily_mission_systemTable()->Get(1);
    auto daily = Daily();
    if (!system || !daily) {
        return;
    }
    const int64_t score = daily->Score();
    const int32_t claimed = daily->GetAwardState();
    int32_t active = 0;
    const auto tiers = TextTool::SplitToString(system->awards, u'^');
    // The index ends at 30, which keeps it below the sign bit of the 32-bit claimed value.
    for (size_t i = 0; i < tiers.size() && i <= 30; ++i) {
        // The threshold is the text before '&', or the whole tier if there is none: "50&7" gives
        // 50. A tier that does not parse is skipped.
        auto threshold = farsail::ParseInt64(std::string_view(tiers[i]).substr(0, tiers[i].find('&')));
        if (threshold && *threshold <= score && !TextTool::IntGetOne(claimed, static_cast<int>(i))) {
            active = 1;
            break;
        }
    }
    SetCount(TaskTree, {"3", "active"}, active);
}
