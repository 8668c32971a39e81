// AutoActiveRedPoint: the online-award activity. Ordinary awards fall due one after
// another (award k once the online time reaches the sum of the times up to k), grand
// awards at their own times. Besides counting what is due now, the checker leaves
// one-shot timers with the activity timer that raise the badge when the next award
// falls due; a later check sets the node to its recomputed count, replacing what the
// timers added.
#include <climits>
#include <map>
#include <memory>
#include <string>

#include "data/DataCenterTool.h"
#include "features/activity/ActivityTimer.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "features/badges/HotRote.h"
#include "platform/base/NumberFormat.h"
#include "util/TimeTool.h"

namespace {

// The 0 and 1 in the two prefixes match the child names of the badge node and keep the timers of
// ordinary and grand awards apart.
constexpr const char* kLeftKey = "OnlineAwardRedPoint:SetRedPointTarck:0:";
constexpr const char* kRightKey = "OnlineAwardRedPoint:SetRedPointTarck:1:";

// OnlineTime serves as the starting instant, so the seconds online are now minus it, and an
// award's due instant is OnlineTime plus its offset. Widened to 64 bits before subtracting, so the
// difference cannot overflow.
int64_t Elapsed(const TreeData::ActiveOnlineAward& data) {
    return int64_t{TimeTool::SerNowUtcTimeInt()} - data.OnlineTime();
}

// Adds 1 to child `part` of the activity's node as it is when the timer fires.
std::function<void()> RaiseLater(const std::string& activityKey, const char* part) {
    // The activity key is copied, but `part` is kept as a bare pointer, so it must be a string
    // literal or live as long as the timer. The node is looked up on firing; if it is gone by
    // then, nothing happens.
    return [activityKey, part] {
        auto node = AutoActiveRedPoint::BonuNode(activityKey);
        auto child = node ? node->Child(part) : nullptr;
        if (child) {
            child->hotNum(child->hotNum() + 1);
        }
    };
}

}  // namespace

std::string AutoActiveRedPoint::OnlineAwardLeftKey(const std::string& activityKey) {
    return kLeftKey + activityKey;
}

std::string AutoActiveRedPoint::OnlineAwardRightKey(const std::string& activityKey, int32_t awardId) {
    // The award id is part of the key, so each grand award has a timer of its own: id 5 of
    // activity "a" ends in "1:5:a". Ordinary awards share one key per activity.
    return kRightKey + farsail::Format(awardId) + ":" + activityKey;
}

void AutoActiveRedPoint::Run(const ActiveOnlineAwardModel& model) {
    if (!OpenConditionHolds(*model.Activity) || !model.ActivityData) {
        return;
    }
    CheckOnlineAwardLeft(model);
    CheckOnlineAwardRight(model);
}

void AutoActiveRedPoint::CheckOnlineAwardLeft(const ActiveOnlineAwardModel& model) {
    if (!model.Activity || !model.ActivityData) {
        return;
    }
    const auto& data = *model.ActivityData;
    // The ascending order matters, because the sums below add the times up in it; the
    // configuration may list the awards in another order.
    std::map<int32_t, int32_t> times;  // ordinary award id -> its time, ascending ids
    if (model.ActivityConfig && model.ActivityConfig->Items()) {
        for (const auto& item : *model.ActivityConfig->Items()) {
            if (item && !item->IsGrand()) {
                times[item->Id()] = item->Time();
            }
        }
    }
    const int64_t elapsed = Elapsed(data);
    int64_t sum = 0;
    int64_t next = 0;
    bool due = false;
    // Times of 60, 120 and 180 fall due at 60, 180 and 360 seconds. At 200 the first two are
    // reached and `next` becomes 360; if both are taken, `due` stays false.
    for (const auto& [id, time] : times) {
        sum += time;
        if (elapsed < sum) {
            if (next == 0 || sum < next) {
                next = sum;
            }
        } else if (!due && !DataCenterTool::IsHaveBinary(data.AwardState(), id)) {
            due = true;
        }
    }
    auto node = BonuNode(model.Activity->Key());
    Set(node ? node->Child("0") : nullptr, due ? 1 : 0);
    // While an award is due the badge is already on, so no timer is set; a later check that finds
    // nothing due sets it.
    if (next != 0 && !due) {
        SetOnlineAwardLeftTarck(model, data.OnlineTime() + next);
    }
}

void AutoActiveRedPoint::CheckOnlineAwardRight(const ActiveOnlineAwardModel& model) {
    if (!model.Activity || !model.ActivityData) {
        return;
    }
    const auto& data = *model.ActivityData;
    auto& last = ActiveOnlineAwardData;
    if (data.OnlineTime() == last.onlineTime && data.BigAwardState() == last.bigAwardState) {
        return;
    }
    last.onlineTime = data.OnlineTime();
    last.bigAwardState = data.BigAwardState();
    // The lowest grand id is the base of the bits in BigAwardState: ids 101, 102 and 103 use bits
    // 0, 1 and 2. Without grand awards INT_MAX is never used, since the counting loop skips the
    // same items.
    int32_t smallest = INT_MAX;
    if (model.ActivityConfig && model.ActivityConfig->Items()) {
        for (const auto& item : *model.ActivityConfig->Items()) {
            if (item && item->IsGrand() && item->Id() < smallest) {
                smallest = item->Id();
            }
        }
    }
    const int64_t elapsed = Elapsed(data);
    int32_t count = 0;
    if (model.ActivityConfig && model.ActivityConfig->Items()) {
        for (const auto& item : *model.ActivityConfig->Items()) {
            // A grand award's Time is measured straight from OnlineTime, not added to the ones
            // before it, so several can be due together and each adds 1.
            if (item && item->IsGrand() && elapsed >= item->Time() &&
                !DataCenterTool::IsHaveBinary(data.BigAwardState(), item->Id() - smallest)) {
                ++count;
            }
        }
    }
    SetOnlineAwardRightTarck(model);
    auto node = BonuNode(model.Activity->Key());
    Set(node ? node->Child("1") : nullptr, count);
}

void AutoActiveRedPoint::SetOnlineAwardLeftTarck(const ActiveOnlineAwardModel& model, int64_t nextTime) {
    if (!model.Activity) {
        return;
    }
    const std::string key = OnlineAwardLeftKey(model.Activity->Key());
    ActivityTimer& timer = ActivityTimer::Instance();
    // The timer held under this key is dropped first, so the new instant takes the place of the
    // old one.
    timer.TrackAffairDEC(key);
    timer.TrackAffairADD(nextTime, key, RaiseLater(model.Activity->Key(), "0"), true);
}

void AutoActiveRedPoint::SetOnlineAwardRightTarck(const ActiveOnlineAwardModel& model) {
    if (!model.Activity || !model.ActivityData || !model.ActivityConfig || !model.ActivityConfig->Items()) {
        return;
    }
    const auto& data = *model.ActivityData;
    const int64_t elapsed = Elapsed(data);
    const std::function<void()> raise = RaiseLater(model.Activity->Key(), "1");
    for (const auto& item : *model.ActivityConfig->Items()) {
        // Only awards still ahead get a timer. At 600 seconds one with Time 600 gets none, as it
        // counts as due by then, while one with Time 900 is timed for OnlineTime + 900.
        if (item && item->IsGrand() && elapsed < item->Time()) {
            ActivityTimer::Instance().TrackAffairADD(data.OnlineTime() + item->Time(),
                                                     OnlineAwardRightKey(model.Activity->Key(), item->Id()),
                                                     raise, true);
        }
    }
}
