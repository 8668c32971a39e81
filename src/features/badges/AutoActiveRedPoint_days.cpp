// AutoActiveRedPoint: the activities whose awards open by day, login count or guide
// progress.
#include <string>

#include "data/DataCenterTool.h"
#include "features/activity/AutoActiveShow.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "features/badges/HotRote.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/NumberFormat.h"
#include "util/TextTool.h"

void AutoActiveRedPoint::Run(const ActiveShiAceModel& model) {
    const auto& record = *model.Activity;
    if (!OpenConditionHolds(record) || !model.ActivityData) {
        return;
    }
    const auto& data = *model.ActivityData;
    ActiveShiAceData.no = data.No();
    auto node = RechargeNode(record.Key());
    if (data.No() == 0 || !node) {
        return;
    }
    // A zero last-get time never skips: nothing was ever claimed.
    if (!(data.LastGetTime() == ActiveShiAceData.lastGetTime && data.LastGetTime() != 0)) {
        ActiveShiAceData.lastGetTime = data.LastGetTime();
        Set(node->Child("0"), DataCenterTool::isInRefreshTodayTime(data.LastGetTime()) ? 0 : 1);
    }
    if (data.HaveGet() != ActiveShiAceData.haveGet) {
        ActiveShiAceData.haveGet = data.HaveGet();
        Set(node->Child("1"), data.HaveGet() == 0 ? 1 : 0);
    }
}

void AutoActiveRedPoint::Run(const ActiveLoginDaysAwardModel& model) {
    const auto& record = *model.Activity;
    if (!OpenConditionHolds(record) || !model.ActivityData) {
        return;
    }
    const auto& data = *model.ActivityData;
    auto& last = ActiveLoginDaysAwardData;
    if (data.IsBuy() == last.isBuy && data.LoginDay() == last.loginDay && data.GetState() == last.getState) {
        return;
    }
    last.isBuy = data.IsBuy();
    last.loginDay = data.LoginDay();
    last.getState = data.GetState();
    int32_t n = 0;
    auto table = TableCache::Instance().active_login_days_awardTable();
    if (data.IsBuy() >= 1 && table) {
        int32_t firstVersionRows = 0;
        for (const auto& [id, row] : *table) {
            if (row && row->Ver == 1) {
                ++firstVersionRows;
            }
        }
        const bool second = data.LoginDay() > firstVersionRows;
        const int32_t version = second ? 2 : 1;
        const int32_t day = second ? data.LoginDay() - firstVersionRows : data.LoginDay();
        for (const auto& [id, row] : *table) {
            if (row && row->Ver == version && row->NeedDay <= day &&
                !DataCenterTool::IsHaveBinary(data.GetState(), row->NeedDay - 1)) {
                ++n;
            }
        }
    }
    Set(RechargeNode(record.Key()), n);
}

void AutoActiveRedPoint::Run(const ActiveWalkthroughModel& model) {
    const auto& record = *model.Activity;
    auto node = BonuNode(record.Key());
    if (!AutoActiveShow::Instance().IsShow(record.Key())) {
        Set(node, 0);
        return;
    }
    if (!OpenConditionHolds(record) || !model.ActivityData || !model.ActivityConfig) {
        return;
    }
    const std::string& state = model.ActivityData->State();
    if (ActiveWalkthroughData.State && *ActiveWalkthroughData.State == state) {
        return;
    }
    ActiveWalkthroughData.State = state;
    farsail::OrderedMap<int32_t, int32_t> tabs;
    if (model.ActivityConfig->Content()) {
        for (const auto& item : *model.ActivityConfig->Content()) {
            if (!item) {
                continue;
            }
            int32_t& count = tabs[item->TabId()];
            if (item->Award() && !item->Award()->empty() && TextTool::StringGetOne(state, item->Id()) == 0) {
                ++count;
            }
        }
    }
    if (!node) {
        return;
    }
    for (const auto& [tab, count] : tabs) {
        const std::string id = farsail::Format(tab);
        node->AddTree(id);
        Set(node->Child(id), count);
    }
}

void AutoActiveRedPoint::Run(const ActiveMorePowerModel& model) {
    const auto& record = *model.Activity;
    auto node = AloneNode("ActiveMorePower");
    if (!AutoActiveShow::Instance().IsShow(record.Key())) {
        Set(node, 0);
        return;
    }
    if (!OpenConditionHolds(record) || !model.ActivityData || !model.ActivityConfig) {
        return;
    }
    const auto& data = *model.ActivityData;
    auto& last = ActiveMorePowerData;
    if (last.state && *last.state == data.State() && last.loginTimes == data.LoginTimes()) {
        return;
    }
    last.state = data.State();
    last.loginTimes = data.LoginTimes();
    bool reached = false;
    if (model.ActivityConfig->Items()) {
        for (const auto& item : *model.ActivityConfig->Items()) {
            if (item && data.LoginTimes() >= item->Day() && TextTool::StringGetOne(data.State(), item->Id()) == 0) {
                reached = true;
                break;
            }
        }
    }
    Set(node, reached ? 1 : 0);
}
