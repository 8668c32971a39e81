// AutoActiveRedPoint: the activities that return awards for recharging. Their nodes sit
// under RechargeTree/"0"/activity key. Loops driven by server numbers are bounded: the
// one-buy days by the width of their bit set, the buys-return slots by the table's stages.
#include <algorithm>
#include <string>
#include <vector>

#include "data/DataCenterTool.h"
#include "features/activity/AutoActiveShow.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "features/badges/HotRote.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/Log.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"

namespace {

// The count that TextTool::GetItemNum returns for this id is used as the recharge day in the
// buys-return check.
constexpr int32_t kRechargeDays = 410074;
// An int32_t has 32 flags, so a day count sent by the server is clamped to this before ClearBits
// loops over it: day 40 gives 32 passes, day -3 gives none.
constexpr int32_t kBitSetWidth = 32;

bool Shown(const std::string& key) {
    return AutoActiveShow::Instance().IsShow(key);
}

// The frame of the kinds that zero their node while hidden: false (the node set to 0
// when hidden) when the check stops; else `node` is the activity's node (null if none).
template <typename Model>
bool ShownAndOpen(const Model& model, std::shared_ptr<HotTree>& node) {
    // model.Activity has to be non-null here. A true result also guarantees model.ActivityData,
    // which the callers dereference straight after.
    const auto& record = *model.Activity;
    // Fetched before the visibility test because the hidden branch needs the node to zero it. A
    // shown activity whose open condition fails, or that has no data yet, keeps its last count
    // instead.
    node = AutoActiveRedPoint::RechargeNode(record.Key());
    if (!Shown(record.Key())) {
        AutoActiveRedPoint::Set(node, 0);
        return false;
    }
    return AutoActiveRedPoint::OpenConditionHolds(record) && model.ActivityData;
}

// Counts the slots from 0 to slots - 1 whose claimed flag is not set. With 4 slots and flags 0 and
// 2 set, the result is 2; zero or negative slots give 0.
int32_t ClearBits(int32_t bits, int64_t slots) {
    int32_t n = 0;
    for (int64_t i = 0; i < slots; ++i) {
        if (!DataCenterTool::IsHaveBinary(bits, static_cast<int32_t>(i))) {
            ++n;
        }
    }
    return n;
}

// The recharge-day slots open now: an opening stage of c0 days, then stages of c1 and
// c2 days in turn; the day that completes a stage counts that stage's slots only after
// a recharge on that day.
// A table without repeating stages opens nothing past the first; `logged` keeps that to
// one log line.
int64_t BuysReturnSlots(int64_t day, int64_t c0, int64_t c1, int64_t c2, bool rechargedToday, bool& logged) {
    // With c0 = 7, c1 = 3 and c2 = 4: day 5 gives 5; day 9 has r = 2 and gives 2; day 12 has r =
    // 5, past c1, and gives 2. On days 7, 10 and 14 a stage completes, so they give 7, 3 and 4
    // after a recharge that day and 0 before it.
    if (day < c0) {
        return day;
    }
    // Tested ahead of the modulo below, where this day would have r = 0 and be taken for the end
    // of a c2 stage.
    if (day == c0) {
        return rechargedToday ? c0 : 0;
    }
    // Also keeps the modulo below from dividing by zero. The flag belongs to the caller, so it
    // outlasts this call.
    if (c1 + c2 == 0) {
        if (!logged) {
            logged = true;
            farsail::engine::Log::Error("active_buys_return: no rows of versions 1 and 2 for recharge day " +
                                        farsail::Format(day));
        }
        return 0;
    }
    const int64_t r = (day - c0) % (c1 + c2);
    // The day is past c0 here, so r = 0 means that whole c1 + c2 cycles have just been completed.
    if (r == 0) {
        return rechargedToday ? c2 : 0;
    }
    if (r == c1) {
        return rechargedToday ? c1 : 0;
    }
    return r > c1 ? r - c1 : r;
}

}  // namespace

void AutoActiveRedPoint::Run(const ActiveBuysReturnModel& model) {
    const auto& record = *model.Activity;
    if (!OpenConditionHolds(record) || !model.ActivityData) {
        return;
    }
    const auto& data = *model.ActivityData;
    const int64_t day = TextTool::GetItemNum(kRechargeDays);
    auto& last = ActiveBuysReturnData;
    // All three values must match for a skip: a recharge moves the time, a claim moves the state,
    // and a new recharge day can open slots even when the state stands still.
    if (data.LastRechargeTime() == last.lastRechargeTime && data.GetState() == last.getState &&
        day == last.day) {
        return;
    }
    last.lastRechargeTime = data.LastRechargeTime();
    last.getState = data.GetState();
    last.day = static_cast<int32_t>(day);
    // counts[v] is the length in days of stage v, taken as the number of rows with that Ver.
    // Without a table all three stay 0, so a positive day reaches the logging branch and no slot
    // opens.
    int64_t counts[3] = {0, 0, 0};
    if (auto table = TableCache::Instance().active_buys_returnTable()) {
        for (const auto& [id, row] : *table) {
            // The range test guards the index into counts; rows with another Ver are left out.
            if (row && row->Ver >= 0 && row->Ver <= 2) {
                ++counts[row->Ver];
            }
        }
    }
    const bool today = DataCenterTool::isInRefreshTodayTime(data.LastRechargeTime());
    const int64_t slots =
        BuysReturnSlots(day, counts[0], counts[1], counts[2], today, m_buysReturnStagesLogged);
    Set(RechargeNode(record.Key()), ClearBits(data.GetState(), slots));
}

void AutoActiveRedPoint::Run(const ActiveOneBuyAwardModel& model) {
    const auto& record = *model.Activity;
    if (!Shown(record.Key())) {
        // Hiding removes the activity's subtree from the "0" holder, where the kinds that go
        // through ShownAndOpen keep their node and zero it.
        if (auto holder = HotRote::NodeAt(HotRote::Instance().RechargeTree, {"0"})) {
            holder->RemoveTree(record.Key());
        }
        return;
    }
    if (!OpenConditionHolds(record) || !model.ActivityData) {
        return;
    }
    const auto& data = *model.ActivityData;
    auto& last = ActiveOneBuyAwardData;
    if (data.GetState() == last.getState && data.Day() == last.day) {
        return;
    }
    last.getState = data.GetState();
    last.day = data.Day();
    Set(RechargeNode(record.Key()), ClearBits(data.GetState(), std::clamp(data.Day(), 0, kBitSetWidth)));
}

void AutoActiveRedPoint::Run(const ActiveOneDayBuyReturnModel& model) {
    std::shared_ptr<HotTree> node;
    if (!ShownAndOpen(model, node)) {
        return;
    }
    const auto& data = *model.ActivityData;
    ActiveOneDayBuyReturnData.rechargeValue = data.RechargeValue();
    ActiveOneDayBuyReturnData.getState = data.GetState();
    int32_t n = 0;
    if (model.ActivityConfig && model.ActivityConfig->Items()) {
        for (const auto& item : *model.ActivityConfig->Items()) {
            // Item ids start at 1 and flags at 0, so item 1 is tested against flag 0.
            if (item && data.RechargeValue() >= item->Amount() &&
                !DataCenterTool::IsHaveBinary(data.GetState(), item->Id() - 1)) {
                ++n;
            }
        }
    }
    Set(node, n);
}

void AutoActiveRedPoint::Run(const ActiveFlashRechargeModel& model) {
    std::shared_ptr<HotTree> node;
    if (!ShownAndOpen(model, node)) {
        return;
    }
    const auto& data = *model.ActivityData;
    const double value = data.RechargeValue();
    int32_t n = 0;
    if (model.ActivityConfig && model.ActivityConfig->Items()) {
        const auto& items = *model.ActivityConfig->Items();
        for (const auto& item : items) {
            if (!item) {
                continue;
            }
            // A non-zero IsLimit is the Id of another item whose Amount has to be reached first.
            // If item 2 has IsLimit 1 and item 1 costs 30, a value of 20 leaves item 2 out even
            // when its own Amount is 10. An Id that matches no item puts no limit on it.
            if (item->IsLimit() != 0) {
                auto first = std::find_if(items.begin(), items.end(), [&](const auto& other) {
                    return other && other->Id() == item->IsLimit();
                });
                if (first != items.end() && value < (*first)->Amount()) {
                    continue;
                }
            }
            if (TextTool::StringGetOne(data.GetState(), item->Id()) == 0 && value >= item->Amount()) {
                ++n;
            }
        }
    }
    Set(node, n);
}

void AutoActiveRedPoint::Run(const ActiveContinuousRechargeModel& model) {
    std::shared_ptr<HotTree> node;
    if (!ShownAndOpen(model, node)) {
        return;
    }
    Set(node, 0);
    const auto& data = *model.ActivityData;
    // Items by amount step, the steps in the order they first appear.
    farsail::OrderedMap<double, std::vector<std::shared_ptr<Activity::ActiveContinuousRechargeItem>>> groups;
    if (model.ActivityConfig && model.ActivityConfig->Items()) {
        for (const auto& item : *model.ActivityConfig->Items()) {
            if (item) {
                groups[item->Type()].push_back(item);
            }
        }
    }
    // One entry per recharge day. Entry j is paired with the j-th item of every group, by position
    // and not by the item's Days().
    const std::vector<std::string> days =
        TextTool::SplitToString(farsail::NullableText(data.RechargeState()), u'|');
    const double recharged = static_cast<double>(days.size());
    bool any = false;
    for (const auto& [type, items] : groups) {
        if (!node) {
            break;
        }
        const std::string id = farsail::Format(type, "R");
        node->AddTree(id);
        auto child = node->Child(id);
        int32_t count = 0;
        for (size_t j = 0; j < items.size(); ++j) {
            const auto& item = items[j];
            // -1 marks a day with no entry or with text that is no number, and such an item is not
            // counted.
            double amount = -1;
            if (j < days.size() && !days[j].empty()) {
                auto parsed = farsail::ParseDouble(days[j]);
                amount = parsed ? *parsed : -1;
            }
            // For "30|6", two days are on record. In the group of step 6, items with Days 1 and 2
            // both count if unclaimed, as 30 and 6 reach 6. In the group of step 30 only the first
            // counts, as the second day's 6 falls short.
            if (TextTool::StringGetOne(data.GetState(), item->Id()) == 0 && amount != -1 &&
                item->Days() <= recharged && item->Type() <= amount) {
                ++count;
            }
        }
        Set(child, count);
        any = any || count > 0;
    }
    // Written after the children, so the activity's node ends on 0 or 1 and not on a total of
    // their counts.
    Set(node, any ? 1 : 0);
}
