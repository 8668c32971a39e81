// ActivityCenter: the badge check registrations of the activities.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "features/TaskData.h"
#include "features/activity/ActivityCenter.h"
#include "features/activity/AutoActive.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "features/badges/HotCenter.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"

namespace {

using farsail::engine::Log;
using TaskMap = farsail::activity::MapOf<std::shared_ptr<Activity::ActiveTaskItem>>;

// The return by value gives callers their own strings, so fields stay valid after the source text
// is gone.
std::vector<std::string> Split(const std::string& text, char16_t c) {
    return TextTool::SplitToString(text, c);
}

// Kind and first argument of a condition string; false (logged) when they are not numbers.
bool KindAndArg(const std::string& condition, int32_t& kind, int32_t& arg) {
    // Only the first two fields are parsed, and both outputs are written only when both parse.
    // "5_12_3" gives kind 5 and argument 12, and the third field is ignored here.
    std::vector<std::string> fields = Split(condition, u'_');
    if (fields.empty()) {
        return false;
    }
    farsail::ParseResult<int32_t> k = farsail::ParseInt32(fields[0]);
    farsail::ParseResult<int32_t> a =
        fields.size() > 1 ? farsail::ParseInt32(fields[1]) : farsail::ParseResult<int32_t>{};
    if (!k || !a) {
        Log::Error("activity check: condition without kind and argument: " + condition);
        return false;
    }
    kind = k.value;
    arg = a.value;
    return true;
}

// Registers `check` for one condition string. When KindAndArg refuses the string nothing is
// registered, and the caller's loop goes on with its next item.
void AddUnder(const std::string& condition, const HotCheck& check) {
    int32_t kind = 0, arg = 0;
    if (KindAndArg(condition, kind, arg)) {
        HotCenter::Instance().AddCheckFunc(kind, arg, check);
    }
}

// One check per distinct kind_argument_tasktype of the tasks; `run` gets the task type.
void RegisterTasks(const TaskMap* tasks, const std::function<void(int32_t)>& run) {
    // Either a null pointer (no model or no configuration) or a map field holding none means there
    // is nothing to register.
    if (!tasks || !*tasks) {
        return;
    }
    std::set<std::string> seen;
    for (const auto& [name, task] : **tasks) {
        // Null records can stand in the map, and a condition with fewer than two numbers has no
        // argument to register under, so both are passed over.
        if (!task || !task->Condition() || task->Condition()->size() < 2) {
            continue;
        }
        const auto& condition = *task->Condition();
        // The key leaves out the rest of the condition. Conditions {5, 1, 10} and {5, 1, 20} of
        // task type 2 both give "5_1_2" and share one check, while the same condition with task
        // type 3 gives "5_1_3" and gets its own.
        const std::string text = farsail::Format(condition[0]) + "_" + farsail::Format(condition[1]) + "_" +
                                 farsail::Format(task->Type());
        if (!seen.insert(text).second) {
            continue;
        }
        const int32_t taskType = task->Type();
        // `run` and the task type are captured by value, because the check runs long after this
        // call and its reference parameter have ended.
        HotCenter::Instance().AddCheckFunc(static_cast<int32_t>(condition[0]),
                                           static_cast<int32_t>(condition[1]),
                                           HotCheck::PerRow([run, taskType] { run(taskType); }));
    }
}

// The task checks of the task kinds; false for other types.
bool RegisterTaskKind(int32_t type, const std::string& key) {
    AutoActive& store = AutoActive::Instance();
    // K is pasted into the AutoActive accessor, the needCheckType_ field and the Check method, so
    // a new kind needs all three under the same name. The model read here only supplies the tasks;
    // the check captures the key and fetches the model again, doing nothing if it is gone.
    // needCheckType_ is set just before the Check call, since it is shared by all activities of
    // that kind. A listed type returns true even when it has no tasks.
    switch (type) {
#define FARSAIL_TASK_KIND(T, K)                                                                   \
    case T: {                                                                                     \
        auto model = store.K(key);                                                                \
        RegisterTasks(model && model->ActivityConfig ? &model->ActivityConfig->Tasks() : nullptr, \
                      [key](int32_t taskType) {                                                   \
                          AutoActiveRedPoint& badges = AutoActiveRedPoint::Instance();            \
                          badges.needCheckType_##K = taskType;                                    \
                          if (auto now = AutoActive::Instance().K(key)) {                         \
                              badges.Check##K(now);                                               \
                          }                                                                       \
                      });                                                                         \
        return true;                                                                              \
    }
        FARSAIL_TASK_KIND(17, ActiveGrowthRank)
        FARSAIL_TASK_KIND(18, ActiveTask)
        FARSAIL_TASK_KIND(20, ActiveBackGift)
        FARSAIL_TASK_KIND(22, ActiveNobleEveryone)
        FARSAIL_TASK_KIND(23, ActiveEquipForging)
        FARSAIL_TASK_KIND(25, ActiveEyeQuick)
        FARSAIL_TASK_KIND(41, ActiveCityWar)
        FARSAIL_TASK_KIND(43, ActiveSeasonTask)
#undef FARSAIL_TASK_KIND
        default:
            return false;
    }
}

// Fetches the model at call time, so a check registered earlier sees the current one and does
// nothing when there is none.
void CheckBackGift(const std::string& key) {
    if (auto model = AutoActive::Instance().ActiveBackGift(key)) {
        AutoActiveRedPoint::Instance().CheckActiveBackGift(model);
    }
}

// Copies the keys, so the registration loops do not hold iterators into `activitys`.
std::vector<std::string> KeysOf(const ActivityCenter& center) {
    std::vector<std::string> keys;
    for (const auto& entry : center.Activitys()) {
        keys.push_back(entry.first);
    }
    return keys;
}

}  // namespace

// Walks the activities that are not on the closed list and registers by type: task kinds through
// RegisterTaskKind, then the extra conditions of types 20, 21 and 19. Other types get nothing
// here.
void ActivityCenter::InitHotCheckFuncs() {
    for (const std::string& key : KeysOf(*this)) {
        if (OnClosedList(key)) {
            continue;
        }
        const int32_t type = GetActivityType(key);
        // Type 20 is a task kind that also has an open condition to watch, so it alone goes on to
        // the branches below.
        if (RegisterTaskKind(type, key) && type != 20) {
            continue;
        }
        if (type == 20) {
            auto row = TypeRow(type);
            if (row && !row->OpenCondition.empty()) {
                // The whole string is read as one condition here, unlike the gift rows below,
                // which are split at '|'.
                AddUnder(row->OpenCondition, HotCheck::PerRow([key] { CheckBackGift(key); }));
            }
        } else if (type == 21) {
            HotCenter::Instance().AddCheckFunc(
                329004, HotCheck::PerRow([key] {
                    if (auto model = AutoActive::Instance().ActiveSiegePirate(key)) {
                        AutoActiveRedPoint::Instance().CheckActiveSiegePirate(model);
                    }
                }));
        } else if (type == 19) {
            const HotCheck check = HotCheck::PerRow([key] {
                if (auto model = AutoActive::Instance().ActiveGift(key)) {
                    AutoActiveRedPoint::Instance().CheckActiveGift(model);
                }
            });
            // The set lives for one activity and spans all gift rows, so a condition shared by
            // several rows registers this activity's check once, while another activity of type 19
            // still registers its own.
            std::set<std::string> seen;
            auto gifts = TableCache::Instance().active_gift_typeTable();
            if (!gifts) {
                continue;
            }
            for (const auto& [id, row] : *gifts) {
                if (row->OpenCondition.empty()) {
                    continue;
                }
                for (const std::string& condition : Split(row->OpenCondition, u'|')) {
                    std::vector<std::string> fields = Split(condition, u'_');
                    if (fields.empty()) {
                        continue;
                    }
                    // Only kind and argument count. A row with "3_7_10|3_7_20" yields "3_7" twice,
                    // and the second is dropped because the same check would run under the same
                    // pair.
                    const std::string text =
                        fields[0] + "_" + (fields.size() > 1 ? fields[1] : std::string());
                    if (seen.insert(text).second) {
                        AddUnder(condition, check);
                    }
                }
            }
        }
    }
}

// Handles activities of type 20 without consulting the closed list, because the check registered
// here is what opens one again.
void ActivityCenter::InitCheckOpenHotCheckFuncs() {
    for (const std::string& key : KeysOf(*this)) {
        if (GetActivityType(key) != 20) {
            continue;
        }
        RegisterTaskKind(20, key);
        auto row = TypeRow(20);
        if (!row || row->OpenCondition.empty()) {
            continue;
        }
        // The string is copied into the check, which evaluates it again on each run without
        // needing the table row.
        const std::string condition = row->OpenCondition;
        AddUnder(condition, HotCheck::PerRow([key, condition] {
                     // Any value other than 1 leaves the activity as it is, with neither a badge
                     // check nor an opening.
                     if (TaskData::Instance().GetAssertValue(condition, nullptr) != 1) {
                         return;
                     }
                     CheckBackGift(key);
                     ActivityCenter::Instance().OpenActivity(key);
                 }));
    }
}

void ActivityCenter::InitUnlockAfter() {
    auto ranks = TableCache::Instance().growth_rankTable();
    for (const std::string& key : KeysOf(*this)) {
        if (OnClosedList(key)) {
            continue;
        }
        const int32_t type = GetActivityType(key);
        std::string condition;
        // Type 17 takes its condition from the growth_rank row named by the record's RankId. If
        // that row is missing the condition stays empty, with no fallback to the type's own row.
        if (type == 17) {
            auto record = activitys.find(key);
            auto rank = ranks && record != activitys.end() ? ranks->Get(record->second->RankId()) : nullptr;
            condition = rank ? rank->OpenCondition : std::string();
        } else if (auto row = TypeRow(type)) {
            condition = row->OpenCondition;
        }
        if (condition.empty()) {
            continue;
        }
        // Registered under the condition's kind and argument, the check passes the activity's key
        // to CheckActive and leaves the choice of badge to it.
        AddUnder(condition, HotCheck::PerRow([key] { AutoActiveRedPoint::Instance().CheckActive(key); }));
    }
}
