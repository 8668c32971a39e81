/*
 * Decides from an activity key whether its activity is visible at this moment. IsShow takes the
 * type number from the front of the key, fetches the matching model from AutoActive and hands it
 * to Rule, which checks the model and its time window before running the kind's own condition.
 * Kinds without a condition here need only their record and the window. Nothing is cached between
 * calls except the set of malformed keys already logged.
 */
#include "features/activity/AutoActiveShow.h"

#include <algorithm>
#include <climits>
#include <set>
#include <string_view>
#include <vector>

#include "data/DataCenterTool.h"
#include "features/TaskData.h"
#include "features/activity/AutoActive.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"
#include "util/TimeTool.h"

namespace {

int64_t Now() {
    return TimeTool::SerNowUtcTimeInt();
}

bool IsToday(int64_t t) {
    return DataCenterTool::isInRefreshTodayTime(t);
}

// The start is exclusive and the end depends on the flag: with a hide time of 100, now = 100 is
// still inside when hideSecondCounts is true and already outside when it is false.
bool InWindow(const TreeData::Activitysone& a, bool hideSecondCounts) {
    const int64_t now = Now();
    if (!(a.ShowActivityTime() < now)) {
        return false;
    }
    return hideSecondCounts ? now <= a.HideActivityTime() : now < a.HideActivityTime();
}

bool FreebuyRule(const ActiveFreebuyModel& m) {
    if (!m.ActivityData) {
        return false;
    }
    // A purchase made today keeps the activity visible even when it used up the last round; it
    // disappears only after the daily refresh.
    if (IsToday(m.ActivityData->LastBuyTime())) {
        return true;
    }
    // The highest configured Round is the limit. With rounds 1, 2 and 3, a stored Round of 2 still
    // shows and 3 does not. Without items the limit stays 0.
    int32_t most = 0;
    if (m.ActivityConfig && m.ActivityConfig->Items()) {
        for (const auto& item : *m.ActivityConfig->Items()) {
            if (item) {
                most = std::max(most, item->Round());
            }
        }
    }
    return m.ActivityData->Round() < most;
}

bool OnlineAwardRule(const ActiveOnlineAwardModel& m) {
    if (!m.ActivityData) {
        return false;
    }
    const auto& data = *m.ActivityData;
    // Becomes the smallest id among the grand awards, which is the base of their claim flags. With
    // no grand award it stays at INT32_MAX, so the AwardState test below passes for nearly every
    // state.
    int32_t grand = INT32_MAX;
    std::vector<int32_t> due;
    const int64_t online = Now() - data.OnlineTime();
    if (m.ActivityConfig && m.ActivityConfig->Items()) {
        for (const auto& item : *m.ActivityConfig->Items()) {
            if (!item || !item->IsGrand()) {
                continue;
            }
            grand = std::min(grand, item->Id());
            if (online >= item->Time()) {
                due.push_back(item->Id());
            }
        }
    }
    std::sort(due.begin(), due.end());
    for (int32_t id : due) {
        // Flags count from the first grand id: with grand ids 7, 8 and 9, award 8 is looked up at
        // position 1. One due award without its flag is enough to show the activity.
        if (!DataCenterTool::IsHaveBinary(data.BigAwardState(), static_cast<int32_t>(int64_t{id} - grand))) {
            return true;
        }
    }
    // Ordinary progress is measured against the id just before the first grand award: with grand =
    // 7, an AwardState of 5 still shows and 6 does not. The 64-bit form keeps the subtraction from
    // overflowing.
    if (int64_t{data.AwardState()} < int64_t{grand} - 1) {
        return true;
    }
    return IsToday(data.LastGetTime());
}

bool GiftRule(const ActiveGiftModel& m) {
    if (!m.ActivityConfig || !m.ActivityConfig->Items()) {
        return false;
    }
    // Each gift class is collected once, so its open condition is evaluated at most once however
    // many items share it.
    std::vector<int32_t> classes;
    for (const auto& item : *m.ActivityConfig->Items()) {
        if (item && std::find(classes.begin(), classes.end(), item->GiftClass()) == classes.end()) {
            classes.push_back(item->GiftClass());
        }
    }
    auto table = TableCache::Instance().active_gift_typeTable();
    for (int32_t giftClass : classes) {
        auto row = table ? table->Get(giftClass) : nullptr;
        // A class without a row is passed over. One class whose condition holds shows the whole
        // activity.
        if (row && TaskData::Instance().Assert(row->OpenCondition, nullptr)) {
            return true;
        }
    }
    return false;
}

bool BackGiftRule(const ActiveBackGiftModel& m) {
    if (!m.ActivityData) {
        return false;
    }
    const auto& data = *m.ActivityData;
    // An end-award time of zero, or one within today, shows the activity whatever the tasks and
    // levels say.
    if (data.EndAwardTime() == 0 || IsToday(data.EndAwardTime())) {
        return true;
    }
    bool tasksDone = false;
    if (m.ActivityConfig && m.ActivityConfig->Tasks() && !m.ActivityConfig->Tasks()->empty()) {
        // Holds only for a non-empty task list in which no task type reads 0 in the buy state; an
        // empty list counts as not done.
        tasksDone = true;
        for (const auto& [key, task] : *m.ActivityConfig->Tasks()) {
            if (task && TextTool::StringGetOne(data.BuyState(), task->Type()) == 0) {
                tasksDone = false;
            }
        }
    }
    const auto* levels =
        m.ActivityConfig && m.ActivityConfig->Levels() ? &*m.ActivityConfig->Levels() : nullptr;
    if (!levels || levels->empty()) {
        return true;
    }
    for (const auto& level : *levels) {
        if (!level) {
            continue;
        }
        // A level still out of reach shows the activity, and so does a reached one not marked 1.
        // With Give = 50, a level of Score 60 is enough.
        if (level->Score() > data.Give()) {
            return true;
        }
        if (TextTool::StringGetOne(data.LevelState(), level->Id()) != 1) {
            return true;
        }
    }
    // Reached only when all levels are scored and claimed. The activity then hides once the tasks
    // are done and no item 329001 is left; either one missing keeps it visible.
    return !(tasksDone && TextTool::GetItemNum(int32_t{329001}) == 0);
}

template <typename M, typename Extra>
bool Rule(const std::shared_ptr<M>& model, bool hideSecondCounts, Extra extra) {
    if (!model || !model->Activity || !InWindow(*model->Activity, hideSecondCounts)) {
        return false;
    }
    return extra(*model);
}

bool WindowOnly(const ActiveOptionalCallModel&) {
    return true;
}

}  // namespace

bool AutoActiveShow::TypeOfKey(const std::string& key, int32_t& type) {
    std::string_view head(key);
    // Without a ':' the whole key is taken as the number. "20:3" gives 20; on failure the caller's
    // type is left unchanged.
    head = head.substr(0, head.find(':'));
    farsail::ParseResult<int32_t> parsed = farsail::ParseInt32(head);
    if (!parsed) {
        return false;
    }
    type = parsed.value;
    return true;
}

bool AutoActiveShow::IsShow(const std::string& activityId) {
    int32_t type = 0;
    if (!TypeOfKey(activityId, type)) {
        // Lives for the whole run, so a bad key that is asked about repeatedly is logged once.
        static std::set<std::string> logged;
        if (logged.insert(activityId).second) {
            farsail::engine::Log::Error("activity key without a type number: " + activityId);
        }
        return false;
    }
    AutoActive& store = AutoActive::Instance();
    switch (type) {
        case 4:
            return Rule(store.ActiveFreebuy(activityId), false, FreebuyRule);
        case 5:
            return Rule(store.ActiveOnlineAward(activityId), false, OnlineAwardRule);
        case 9:
            return false;
        case 10:
            // Besides the window, the record's EndTime must not have passed; the second of EndTime
            // itself still counts.
            return Rule(store.ActiveOneDayBuyReturn(activityId), false,
                        [](const auto& m) { return Now() <= m.Activity->EndTime(); });
        case 19:
            return Rule(store.ActiveGift(activityId), false, GiftRule);
        case 20:
            return Rule(store.ActiveBackGift(activityId), false, BackGiftRule);
        case 27:
            return Rule(store.ActiveOptionalCall(activityId), true, WindowOnly);
        default: {
            // Every other kind with a model is shown inside its window.
            AutoActive::RecordPtr record = store.RecordOf(type, activityId);
            return record && InWindow(*record, false);
        }
    }
}
