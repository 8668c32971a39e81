// AutoActiveRedPoint: the activities of a new player's first days, each with a kind node
// under AloneBtnTree/"0". The seven-day and the test-gift badges also queue their pop-up
// window with the world scene's forced pop-up queue on the check that turns them on
// (off -> on only); the opener objects are made once per run, so the queue, which
// ignores an action it holds, has each window at most once.
#include <algorithm>
#include <memory>
#include <string>

#include "data/AllValueData.h"
#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/TaskData.h"
#include "features/activity/AutoActiveShow.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/DeviceClock.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "ui/UIManager.h"
#include "util/GameTime.h"
#include "util/TextTool.h"

namespace {

constexpr int32_t kScoopPoints = 329016;
constexpr int32_t kSevenDayCount = 410009;
constexpr int64_t kDay = 86400;
// A first gift opens at most three slots.
constexpr int64_t kFirstGiftSlots = 3;

// The device's own clock in Unix seconds as the local calendar counts them: now in local
// time minus 1970-01-01 00:00 UTC in local time. Not corrected by the server offset.
int64_t DeviceSeconds() {
    using farsail::engine::DeviceClock;
    // The two offsets cancel when the zone's offset is the same now as at the epoch, and the
    // result is plain Unix time. An offset of 7200 now and 3600 then adds 3600 seconds.
    const int64_t now = DeviceClock::NowUnixSeconds();
    return now + DeviceClock::LocalOffsetSeconds(now) - DeviceClock::LocalOffsetSeconds(0);
}

// Gives 0 when a link of the chain down to Global is missing. The first-gift check then sees any
// positive activation time as after the reset and opens no slot.
int64_t RefreshTime() {
    const auto& root = AllValueData::Instance().rootData;
    return root && root->All() && root->All()->Global() ? root->All()->Global()->RefreshTime() : 0;
}

bool Holds(const std::string& condition) {
    const TaskData::Dic none;
    return TaskData::Instance().Assert(farsail::NullableText(condition), &none);
}

std::string FlashTag(int32_t type) {
    auto table = TableCache::Instance().activity_flashTable();
    auto row = table ? table->Get(type) : nullptr;
    return row ? row->Tag : std::string();
}

AutoActiveRedPoint::Opener MakeOpener(const std::string& window) {
    // The window name is copied into the function, which outlives this call. `done` runs when
    // OpenTip calls back, and it is tested first because calling an empty std::function throws.
    return std::make_shared<const std::function<void(std::function<void()>)>>(
        [window](std::function<void()> done) {
            UIManager::OpenTip(window, "", [done](const std::string&) {
                if (done) {
                    done();
                }
            });
        });
}

}  // namespace

const AutoActiveRedPoint::Opener& AutoActiveRedPoint::SevenDayOpener() {
    // Built on the first call and kept for the rest of the run, so the reference stays valid and
    // each caller gets the same pointer. A fresh opener per call would look like a new action to
    // the queue.
    static const Opener opener = MakeOpener("UIActiveSevenDay");
    return opener;
}

const AutoActiveRedPoint::Opener& AutoActiveRedPoint::PublicTestGiftOpener() {
    static const Opener opener = MakeOpener("UIActivePublicTestGift");
    return opener;
}

void AutoActiveRedPoint::Run(const ActiveNewScoopModel& model) {
    if (!OpenConditionHolds(*model.Activity) || !model.ActivityData) {
        return;
    }
    const auto& data = *model.ActivityData;
    auto node = AloneNode("ActiveNewScoop");
    auto system = node ? node->Child("System") : nullptr;
    auto task = node ? node->Child("Task") : nullptr;
    // Both children start from 0, and the loops below only ever raise them to 1; without this a
    // reward once seen would keep its badge after being taken.
    Set(system, 0);
    Set(task, 0);
    const int64_t points = TextTool::GetItemNum(kScoopPoints);
    if (auto rows = TableCache::Instance().active_new_scoop_systemTable()) {
        for (const auto& [id, row] : *rows) {
            if (row && TextTool::StringGetOne(data.IntegralState(), row->id) == 0 &&
                points >= row->integral) {
                Set(system, 1);
            }
        }
    }
    // Counts full 24-hour spans since StartTime, not calendar days, starting at 1. After 90000
    // seconds, 90000 / 86400 is 1, so this is day 2, and a task with day 3 is still closed.
    const int64_t day = (DeviceSeconds() - data.StartTime()) / kDay + 1;
    // Selects the tasks to look at: -1 none, 1 or more just the task with that id, 0 all of them.
    const int32_t only = needCheckType_ActiveNewScoop;
    if (only != -1) {
        if (auto rows = TableCache::Instance().active_new_scoop_taskTable()) {
            for (const auto& [id, row] : *rows) {
                if (!row || (only >= 1 && only != row->id) || day < row->day ||
                    TextTool::StringGetOne(data.TaskState(), row->id) != 0) {
                    continue;
                }
                if (Holds(row->condition)) {
                    Set(task, 1);
                }
            }
        }
    }
    // The request is used up, so the next run looks at all tasks unless a new value is set before.
    // A run that returns early leaves the request standing.
    needCheckType_ActiveNewScoop = 0;
}

void AutoActiveRedPoint::Run(const ActiveNewFristModel& model) {
    if (!OpenConditionHolds(*model.Activity) || !model.ActivityData) {
        return;
    }
    const auto& gifts = model.ActivityData->ActiveFirstGiftDic();
    const int64_t refresh = RefreshTime();
    int32_t count = 0;
    auto rows = TableCache::Instance().active_first_gift_systemTable();
    if (rows && gifts) {
        for (const auto& [id, row] : *rows) {
            auto entry = gifts->Find(farsail::Format(id));
            if (!entry) {
                continue;
            }
            // The game day of the activation counts 1, the next 2 ...; 0 when it lies
            // after the next reset.
            const int64_t activated = entry->ActivateTime();
            // With 100000 seconds from activation to the reset, k is 100000 / 86400 + 1 = 2; after
            // five days the limit keeps it at 3. std::min needs both arguments of one type, which
            // is why kFirstGiftSlots is an int64_t.
            const int64_t k =
                activated > refresh ? 0 : std::min((refresh - activated) / kDay + 1, kFirstGiftSlots);
            for (int32_t slot = 1; slot <= kFirstGiftSlots; ++slot) {
                // Slots up to k count, not just slot k, so one left untaken on an earlier day
                // keeps the badge on.
                if (TextTool::StringGetOne(entry->GetState(), slot) == 0 && k >= slot) {
                    ++count;
                }
            }
        }
    }
    Set(AloneNode("ActiveNewFrist"), count > 0 ? 1 : 0);
}

void AutoActiveRedPoint::Run(const ActiveSevenDayModel& model) {
    if (!OpenConditionHolds(*model.Activity) || !model.ActivityData) {
        return;
    }
    auto node = AloneNode("ActiveSevenDay");
    const int64_t days = TextTool::GetItemNum(kSevenDayCount);
    if (days > 7 || !node) {
        return;
    }
    auto types = TableCache::Instance().activity_typeTable();
    auto typeRow = types ? types->Get(38) : nullptr;
    if (!Holds(typeRow ? typeRow->OpenCondition : std::string())) {
        return;
    }
    int32_t count = 0;
    if (auto rows = TableCache::Instance().active_seven_dayTable()) {
        // `j` is the row's place in the table and is what the day count is compared with, while
        // the gift state is looked up by the row's id. With days at 3 the first three rows can
        // count; rows after the seventh are never reached.
        int64_t j = 1;
        for (const auto& [id, row] : *rows) {
            if (j > 7) {
                break;
            }
            if (days >= j && TextTool::StringGetOne(model.ActivityData->GiftState(), id) == 0) {
                ++count;
            }
            ++j;
        }
    }
    // Must be read before Set, or the change from off to on could not be seen. From 0 with two
    // gifts open, the node becomes 1 and the window is queued; at the next check `before` is 1 and
    // nothing is queued.
    const int32_t before = node->hotNum();
    Set(node, count > 0 ? 1 : 0);
    if (count > 0 && before == 0) {
        SceneMainData::ForceOpenVoid(SevenDayOpener(), FlashTag(38));
    }
}

void AutoActiveRedPoint::Run(const ActivePublicTestGiftModel& model) {
    const auto& record = *model.Activity;
    auto node = AloneNode("ActivePublicTestGift");
    if (!AutoActiveShow::Instance().IsShow(record.Key())) {
        Set(node, 0);
        return;
    }
    if (!OpenConditionHolds(record) || !model.ActivityData) {
        return;
    }
    const auto& data = *model.ActivityData;
    // Both times are taken back to the start of their day, so the count goes by days and not by
    // 24-hour spans. A player created late yesterday is on day 2 today, even an hour later.
    const int64_t nowDay =
        (GameTime::GetTodayBeginTime() - GameTime::GetDayBeginTime(data.UserCreatTime())) / kDay + 1;
    auto& last = ActivePublicTestGiftData;
    if (nowDay == last.nowDay && data.GetAwardTimes() == last.getAwardTimes) {
        return;
    }
    last.nowDay = nowDay;
    last.getAwardTimes = data.GetAwardTimes();
    if (!node) {
        return;
    }
    std::shared_ptr<Activity::ActivePublicTestGiftItem> next;
    if (model.ActivityConfig && model.ActivityConfig->Items()) {
        for (const auto& item : *model.ActivityConfig->Items()) {
            // Awards are taken in order, so the number already taken names the next one: after 2
            // awards the item with Day 3 is sought. When it is not found, `next` stays null and
            // the badge goes off.
            if (item && item->Day() == data.GetAwardTimes() + 1) {
                next = item;
                break;
            }
        }
    }
    const int32_t before = node->hotNum();
    // With Day 3 next, the badge is on from day 3 onwards and off on day 2. Missed days do not add
    // up, as the node shows 1 at most.
    if (next && nowDay >= next->Day()) {
        Set(node, 1);
        if (before == 0) {
            SceneMainData::ForceOpenVoid(PublicTestGiftOpener(), FlashTag(39));
        }
        return;
    }
    Set(node, 0);
}
