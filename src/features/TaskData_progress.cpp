// TaskData: progress dictionaries of tasks, display records, task lists and the
// tab conditions of story content (see TaskData.h).
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "features/guides/UnLockMgr.h"
#include "features/tasks/ConditionParse.h"
#include "features/tasks/TaskTree.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "triggers/MainStoyrMgr.h"
#include "util/TextTool.h"

using namespace farsail::tasks;

namespace {

// Dividing a task id by this gives its group: 120003 belongs to group 12.
constexpr std::int32_t kGroupBase = 10000;

using MissionMap = farsail::TreeMap<TreeData::MissionsMapone>;

// The pointer does not own the map, so it may be used only while the data tree still holds that
// map.
const MissionMap* MapOf(const std::shared_ptr<MissionMap>& map) {
    return map.get();
}

// The mission map that keeps the progress of a task type.
const MissionMap* MissionsOf(TaskType taskType) {
    TreeData::Our* our = Our();
    if (!our || !our->Mission()) {
        return nullptr;
    }
    TreeData::Mission& m = *our->Mission();
    switch (taskType) {
        case TaskType::side:
            return m.StoryMission() ? MapOf(m.StoryMission()->MissionsMap()) : nullptr;
        case TaskType::pub:
            return m.PubMissions() ? MapOf(m.PubMissions()->MissionsMap()) : nullptr;
        case TaskType::unionBuild:
            return m.UBMissions() ? MapOf(m.UBMissions()->MissionsMap()) : nullptr;
        case TaskType::unionManage:
            return m.UMMissions() ? MapOf(m.UMMissions()->MissionsMap()) : nullptr;
        default:
            // Main, systemside and the remaining types share this one map; GroupOf then picks the
            // entry within it.
            return m.Missions() ? MapOf(m.Missions()->MissionsMap()) : nullptr;
    }
}

// The group key of task `id` in its type's mission map.
std::int32_t GroupOf(TaskType taskType, std::int32_t id) {
    switch (taskType) {
        case TaskType::side:
        case TaskType::pub:
        case TaskType::unionBuild:
        case TaskType::unionManage:
            return id / kGroupBase;
        case TaskType::systemside: {
            const std::int32_t base = TableMgr::Instance().TaskSideBase;
            // The base comes from table data, so the two divisions C++ leaves undefined are caught
            // first: by zero, and INT32_MIN by -1, whose result does not fit 32 bits.
            if (base == 0 || (base == -1 && id == INT32_MIN)) {
                return 0;
            }
            return id / base;
        }
        default:
            // Main tasks land here, so their counters sit under key "0", the same key GetAllTask
            // looks for.
            return 0;
    }
}

// Copies the counters into a dictionary of its own, so the result does not depend on the tree
// afterwards. A missing map, group or argument list gives an empty dictionary, not an error.
TaskData::Dic CountersOf(const MissionMap* map, std::int32_t group) {
    TaskData::Dic dic;
    if (!map) {
        return dic;
    }
    auto entry = map->Find(Decimal(group));
    if (!entry || !entry->MissionsArg()) {
        return dic;
    }
    for (const auto& [key, counter] : *entry->MissionsArg()) {
        // The tree keys counters by decimal text and the dictionary by number. Keys that do not
        // parse and null counters are left out.
        farsail::ParseResult<std::int32_t> k = farsail::ParseInt32(key);
        if (k && counter) {
            dic.insert_or_assign(k.value, counter->Value());
        }
    }
    return dic;
}

std::int32_t OnMainTaskId() {
    TreeData::Our* our = Our();
    return our && our->Task() ? our->Task()->OnMainTaskId() : 0;
}

// key (decimal text) -> state of every entry of a mission map.
void AddStates(const MissionMap* map, farsail::OrderedMap<std::int32_t, std::int32_t>& into) {
    if (!map) {
        return;
    }
    for (const auto& [key, entry] : *map) {
        farsail::ParseResult<std::int32_t> id = farsail::ParseInt32(key);
        if (id && entry) {
            into.insert_or_assign(id.value, entry->State());
        }
    }
}

}  // namespace

TaskData::Dic TaskData::GetCurIdArg(TaskType taskType, std::int32_t id) {
    return CountersOf(MissionsOf(taskType), GroupOf(taskType, id));
}

TaskData::Dic TaskData::GetNewMissionCurIdArg(const TreeMap<TreeData::MissionsMapone>* MissionsMap,
                                              std::int32_t id) {
    // The caller supplies the map, and the group is always id / 10000, without the TaskSideBase
    // that GroupOf uses for systemside.
    return CountersOf(MissionsMap, id / kGroupBase);
}

std::vector<std::shared_ptr<ResultData>> TaskData::GetResultData(TaskType taskType, std::int32_t id) {
    std::vector<std::shared_ptr<ResultData>> results;
    const Dic dic = GetCurIdArg(taskType, id);
    const std::string text = SceneMainData::GetAssert(taskType, id);
    if (text.empty()) {
        return results;
    }
    auto kinds = TableCache::Instance().assert_typeTable();
    for (std::string_view piece : farsail::text::Split(text, u'|')) {
        if (piece.empty()) {
            continue;  // an empty piece is no condition
        }
        // A piece that fails to parse still gets a record, with kNoValue for both numbers, so the
        // records keep the order and count of the non-empty pieces. The fields may then be
        // missing, hence the size tests below.
        std::shared_ptr<const ParsedCondition> parsed = ParseCondition(piece);
        auto result = std::make_shared<ResultData>();
        result->GoSceneId = SceneMainData::GetMonsterSceneId(parsed->arr);
        const std::vector<std::int64_t>& arr = parsed->arr;
        auto kind = !arr.empty() && Fits32(arr[0]) ? kinds->Get(static_cast<std::int32_t>(arr[0])) : nullptr;
        if (kind) {
            result->IsProp = kind->IsProp == 1;
            result->IsNeedProp = kind->IsNeedProp == 1;
            // The second field is taken as a prop id only when the table marks the kind as a prop
            // kind; otherwise the id is 0.
            result->PropId =
                kind->IsProp == 1 && arr.size() > 1 && Fits32(arr[1]) ? static_cast<std::int32_t>(arr[1]) : 0;
        }
        // Uses the same dictionary and value functions as AssertCondition, so the numbers shown
        // agree with the outcome of the test.
        result->CurrentNum = GetAssertValue(piece, &dic);
        result->MaxNum = GetAssertCondition(piece);
        results.push_back(std::move(result));
    }
    return results;
}

bool TaskData::AssertCondition(TaskType taskType, std::int32_t id) {
    // Tasks of this type pass without their condition text being read.
    if (taskType == TaskType::pub) {
        return true;
    }
    const Dic dic = GetCurIdArg(taskType, id);
    const std::string text = SceneMainData::GetAssert(taskType, id);
    if (text.empty()) {
        return true;
    }
    for (std::string_view piece : farsail::text::Split(text, u'|')) {
        // The dictionary was built once for the task and serves each piece. The first failing
        // piece decides, and an empty piece holds.
        if (!Assert(piece, &dic)) {
            return false;
        }
    }
    return true;
}

farsail::OrderedMap<TaskType, farsail::OrderedMap<std::int32_t, std::int32_t>> TaskData::GetAllTask() {
    farsail::OrderedMap<TaskType, farsail::OrderedMap<std::int32_t, std::int32_t>> all;
    for (TaskType type : {TaskType::pub, TaskType::side, TaskType::unionBuild, TaskType::unionManage}) {
        // Indexing creates the entry, so these four types are present in the result even when they
        // have no tasks. Main is added only if its map has key "0".
        all[type];
    }
    const MissionMap* main = MissionsOf(TaskType::main);
    if (main && main->contains("0")) {
        all[TaskType::main].insert_or_assign(0, 2);
    }
    if (UnLockMgr::IsUIOpenSystem(11)) {
        MainStoyrMgr::Instance().SetPubHero();
        AddStates(MissionsOf(TaskType::pub), all[TaskType::pub]);
    }
    TreeData::All* a = All();
    // Without a union id both union types keep their empty lists.
    if (a && a->Union() && !a->Union()->MyUnionId().empty()) {
        AddStates(MissionsOf(TaskType::unionBuild), all[TaskType::unionBuild]);
        AddStates(MissionsOf(TaskType::unionManage), all[TaskType::unionManage]);
    }
    return all;
}

std::int32_t TaskData::GetCondition(farsail::NullableText cdi) {
    if (!cdi || cdi->empty()) {
        return -1;
    }
    // The text is a number, the first '#', then a condition. The number is returned when the
    // condition holds, and -1 in all other cases.
    const std::size_t hash = cdi->find('#');
    if (hash == std::string_view::npos) {
        return -1;
    }
    farsail::ParseResult<std::int32_t> front = farsail::ParseInt32(cdi->substr(0, hash));
    std::shared_ptr<const ParsedCondition> parsed = ParseCondition(cdi->substr(hash + 1));
    if (!front || !parsed->ok) {
        return -1;
    }
    const std::vector<std::int64_t>& f = parsed->arr;
    // The fields are cast to 32 bits below. Without this check an oversized id could be cut down
    // to that of another task.
    for (std::int64_t v : f) {
        if (!Fits32(v)) {
            return -1;
        }
    }
    bool holds = false;
    if (f[0] == 2 && f.size() >= 3) {
        const std::int64_t level = f[1];
        const std::int64_t role = SceneMainData::OurRoleLv;
        // The written level stands on the left: fields 2, 30, 0 hold from role level 31, a last
        // field of 1 holds at exactly 30, and 2 holds up to 29.
        holds = (f[2] == 0 && level < role) || (f[2] == 1 && level == role) || (f[2] == 2 && level > role);
    } else if (f[0] == 1 && f.size() >= 4) {
        holds = CheckTaskCondition(static_cast<TaskType>(f[1]), static_cast<std::int32_t>(f[2]),
                                   static_cast<std::int32_t>(f[3]));
    }
    return holds ? front.value : -1;
}

bool TaskData::CheckTaskCondition(TaskType taskType, std::int32_t tabStoryId, std::int32_t mathType) {
    // For types other than main only equality, code 1, is accepted; other codes are logged and
    // fail.
    if (taskType != TaskType::main && mathType != 1) {
        farsail::engine::Log::Error("非主线任务, 只能有等于!");
        return false;
    }
    std::int32_t taskId = 0;
    if (taskType == TaskType::main) {
        taskId = OnMainTaskId();
    } else {
        const auto& tasks = MainStoyrMgr::Instance().AllTaskSer;
        auto ofType = tasks.find(static_cast<std::int32_t>(taskType));
        if (ofType == tasks.end()) {
            // Without a list for the type, the comparison uses task id 0. The same id remains when
            // the list exists but has no task in state 0.
            return tabStoryId == GetOnTaskTabId(taskType, 0);
        }
        for (const auto& [id, state] : ofType->second) {
            // The first task in the list's order with state 0 is taken as the current one.
            if (state == 0) {
                taskId = id;
                break;
            }
        }
    }
    const std::int32_t t = GetOnTaskTabId(taskType, taskId);
    switch (mathType) {
        case 1:
            return tabStoryId == t;
        case 0:
            // The current tab stands on the left here, so code 0 means the player is before the
            // given tab and 2 means past it. GetCondition's role level test has the written value
            // on the left instead.
            return t < tabStoryId;
        case 2:
            return t > tabStoryId;
        default:
            return false;
    }
}

std::int32_t TaskData::GetOnTaskTabId(TaskType taskType, std::int32_t Id) {
    const auto& overIndexs = MainStoyrMgr::Instance().storyData.OverIndexs;
    if (!overIndexs) {
        return -1;
    }
    auto ofType = overIndexs->find(taskType);
    if (ofType != overIndexs->end()) {
        // The passed tabs are looked up under the current main task id for each type. The Id
        // argument matters only for the computed tab below.
        auto passed = ofType->second.find(OnMainTaskId());
        if (passed != ofType->second.end() && !passed->second.empty()) {
            const std::int32_t k = passed->second.back();
            TableMgr& mgr = TableMgr::Instance();
            // Has to run before MainNextTabId is dereferenced on the next line. The result is the
            // successor of the last passed tab, or that tab itself when it has none.
            mgr.InitMainNextTabId();
            auto next = mgr.MainNextTabId->find(k);
            return next == mgr.MainNextTabId->end() ? k : next->second;
        }
    }
    // The id written with "0101" appended, computed in 64 bits.
    const std::int64_t id = Id;
    // Task 12 gives 120101 and task 0 gives 101. For a negative id the 101 is subtracted so that
    // the digits still end in 0101: -12 gives -120101.
    const std::int64_t tab = id < 0 ? id * 10000 - 101 : id * 10000 + 101;
    // The largest id that fits is 214748, giving 2147480101; 214749 would exceed 32 bits and gives
    // -1.
    if (!Fits32(tab)) {
        farsail::engine::Log::Error("TaskData.GetOnTaskTabId: the tab of task " + Decimal(id) +
                                    " does not fit 32 bits");
        return -1;
    }
    return static_cast<std::int32_t>(tab);
}
