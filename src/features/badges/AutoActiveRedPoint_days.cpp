// AutoActiveRedPoint: the activities whose awards open by day, login count, sign-in,
// level or guide progress.
#include <string>
#include <utility>
#include <vector>

#include "data/AllValueData.h"
#include "data/DataCenterTool.h"
#include "data/generated/TreeData_Local.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/TaskData.h"
#include "features/activity/AutoActiveShow.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "features/badges/HotRote.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Log.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"
#include "util/toolbox/TranTool.h"

// Keeps two badges that are compared and skipped separately: child "0" for the daily claim and
// child "1" for the one-off HaveGet state.
void AutoActiveRedPoint::Run(const ActiveShiAceModel& model) {
    const auto& record = *model.Activity;
    if (!OpenConditionHolds(record) || !model.ActivityData) {
        return;
    }
    const auto& data = *model.ActivityData;
    ActiveShiAceData.no = data.No();
    auto node = RechargeNode(record.Key());
    // Stopping before the comparisons leaves both last-seen values untouched, so a later check can
    // still notice the change.
    if (data.No() == 0 || !node) {
        return;
    }
    // A zero last-get time never skips: nothing was ever claimed.
    if (!(data.LastGetTime() == ActiveShiAceData.lastGetTime && data.LastGetTime() != 0)) {
        ActiveShiAceData.lastGetTime = data.LastGetTime();
        // Lit unless the last claim falls within the current game day.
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
    // All three values must match to skip. They are stored only after the open condition has held,
    // so a check made while the activity is closed does not use up a change.
    if (data.IsBuy() == last.isBuy && data.LoginDay() == last.loginDay && data.GetState() == last.getState) {
        return;
    }
    last.isBuy = data.IsBuy();
    last.loginDay = data.LoginDay();
    last.getState = data.GetState();
    int32_t n = 0;
    auto table = TableCache::Instance().active_login_days_awardTable();
    // Without a purchase or a table the count stays 0 and is still written below, which clears the
    // badge.
    if (data.IsBuy() >= 1 && table) {
        // The number of Ver 1 rows serves as the length of the first round. With 7 such rows,
        // login day 9 moves to the Ver 2 rows and counts as day 2 there; day 7 still belongs to
        // Ver 1.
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
            // Claim flags are numbered from zero, so the row for day 1 is looked up at position 0.
            // Rows of either version use the same numbering.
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
    // State is unset until the first visible check, so that check runs in full even if the text is
    // empty.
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
            // The entry is created before the award test, so a tab with nothing left to claim
            // still gets an explicit 0 that clears its old badge.
            int32_t& count = tabs[item->TabId()];
            // Items without an award never add to the badge, whatever their state.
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
        // The tab's node is added before it is looked up, because tabs come from the configuration
        // and may not have a node yet.
        node->AddTree(id);
        Set(node->Child(id), count);
    }
}

void AutoActiveRedPoint::Run(const ActiveMorePowerModel& model) {
    const auto& record = *model.Activity;
    // The node is found by the kind's name and not by the activity key, so all activities of this
    // kind write to the same badge.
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
    // The badge is a plain 0 or 1: the first item whose day is reached and whose state reads 0
    // settles it, and further items are not counted.
    bool reached = false;
    if (model.ActivityConfig->Items()) {
        for (const auto& item : *model.ActivityConfig->Items()) {
            if (item && data.LoginTimes() >= item->Day() &&
                TextTool::StringGetOne(data.State(), item->Id()) == 0) {
                reached = true;
                break;
            }
        }
    }
    Set(node, reached ? 1 : 0);
}

std::vector<AutoActiveRedPoint::Award> AutoActiveRedPoint::SignDayRows(std::string_view dayAward,
                                                                       int32_t signTimes, bool signedToday) {
    std::vector<Award> rows;
    for (std::string_view entry : farsail::text::Split(dayAward, u'^')) {
        const auto fields = farsail::text::Split(entry, u'#');
        // Only a day that parses makes a row. An entry without '#' still gives one, with an empty
        // award list, and so does one whose awards ToAward cannot turn into a list.
        auto day = farsail::ParseInt32(fields[0]);
        if (!day) {
            continue;
        }
        Award row;
        row.id = *day;
        if (fields.size() > 1) {
            if (auto items = TranTool::ToAward(fields[1], {}, '|')) {
                row.item = std::move(*items);
            }
        }
        // With signTimes = 3, days up to 3 are received, day 4 is the next one and days from 5 on
        // are closed. The next day opens only if nothing was signed today. The sum is 64-bit so
        // that the largest count does not overflow.
        if (signTimes >= row.id) {
            row.showType = AwardShowType::IsReceived;
        } else if (int64_t{signTimes} + 1 < row.id) {
            row.showType = AwardShowType::NoReceiv;
        } else {
            row.showType = signedToday ? AwardShowType::NoReceiv : AwardShowType::CanReceiv;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Checks the table once for both parts, then runs them in a fixed order on the same model.
void AutoActiveRedPoint::Run(const ActiveSignDayModel& model) {
    const auto& record = *model.Activity;
    if (!OpenConditionHolds(record) || !model.ActivityData) {
        return;
    }
    auto table = TableCache::Instance().active_signday_systemTable();
    auto row = table ? table->Get(1) : nullptr;
    if (!row || row->DayAward.empty()) {
        // No day list to cycle through: the sign count cannot be normalised.
        if (!m_signDayEmptyLogged) {
            m_signDayEmptyLogged = true;
            farsail::engine::Log::Error("AutoActiveRedPoint: the sign-in table has no day awards");
        }
        return;
    }
    auto node = BonuNode(record.Key());
    // Must run before the keep part: it writes the normalised sign count back into the model, and
    // the keep part reads it from there. Both parts accept a null node, so the count is normalised
    // even when there is no badge to set.
    CheckActiveSignDayDay(model, node, row->DayAward);
    CheckActiveSignDayKeep(model, node, row->KeepAward);
}

void AutoActiveRedPoint::CheckActiveSignDayDay(const ActiveSignDayModel& model,
                                               const std::shared_ptr<HotTree>& node,
                                               std::string_view dayAward) {
    auto& data = *model.ActivityData;
    // This is the divisor of the cycle below, which is why the caller turns away an empty list
    // first. It counts every entry, including those SignDayRows drops for a bad day number.
    const auto n = static_cast<int32_t>(farsail::text::Split(dayAward, u'^').size());
    // A finished cycle shows as its last day; after the day's reset it starts again at 0.
    int32_t signTimes = static_cast<int32_t>((int64_t{data.SignTimes()} - 1) % n + 1);
    const bool signedToday = DataCenterTool::isInRefreshTodayTime(data.LastSignTime());
    // In a 7-day list a stored 8 has become 1, while 0 and 7 stay as they are. If the last sign-in
    // was not today, 7 now turns into 0, so day 1 can be claimed again; otherwise it stays 7 until
    // the reset.
    if (!signedToday) {
        signTimes %= n;
    }
    // This changes the shared model, not a copy. Running the check again on the same day gives the
    // same number, so repeated calls do no harm.
    data.SignTimes(signTimes);
    bool open = false;
    for (const Award& award : SignDayRows(dayAward, signTimes, signedToday)) {
        open = open || award.showType == AwardShowType::CanReceiv;
    }
    Set(node ? node->Child("0") : nullptr, open ? 1 : 0);
}

void AutoActiveRedPoint::CheckActiveSignDayKeep(const ActiveSignDayModel& model,
                                                const std::shared_ptr<HotTree>& node,
                                                std::string_view keepAward) {
    const auto& data = *model.ActivityData;
    int32_t n = 0;
    int32_t position = 0;
    // Each entry starts with the sign count it needs, up to '#'. With SignTimes 7 and needs of 3,
    // 7 and 14, where the first is already claimed, the badge is 1.
    for (std::string_view entry : farsail::text::Split(keepAward, u'^')) {
        auto need = farsail::ParseInt32(entry.substr(0, entry.find('#')));
        if (need && data.SignTimes() >= *need && !DataCenterTool::IsHaveBinary(data.CountState(), position)) {
            ++n;
        }
        // Advances for every entry, even one whose number does not parse, because the claim flags
        // follow the place in the list.
        ++position;
    }
    Set(node ? node->Child("1") : nullptr, n);
}

void AutoActiveRedPoint::Run(const ActiveLevelOverLOFModel& model) {
    const auto& record = *model.Activity;
    if (!OpenConditionHolds(record) || !model.ActivityData) {
        return;
    }
    const auto& data = *model.ActivityData;
    // The held amount of this item is what each row's LevelId is measured against, so it belongs
    // to the last-seen values: a change in it alone must trigger a recount.
    const int64_t owned = TextTool::GetItemNum(410026);
    auto& last = ActiveLevelOverLOFData;
    if (last.getState && *last.getState == data.GetState() && last.isBuy && *last.isBuy == data.IsBuy() &&
        static_cast<int32_t>(owned) == last.levelOverId) {
        return;
    }
    last.getState = data.GetState();
    last.isBuy = data.IsBuy();
    last.levelOverId = static_cast<int32_t>(owned);
    // Per period: a row reached and unclaimed. An unbought period claims its plain award
    // ('0' open); a bought one also its luxury award (anything but '2' open).
    const std::string& getState = data.GetState();
    const std::string& isBuy = data.IsBuy();
    farsail::OrderedMap<int32_t, int32_t> periods;
    if (auto table = TableCache::Instance().active_level_over_lofTable()) {
        for (const auto& [id, row] : *table) {
            // Skipped before the period entry is made, so a period with no reached row is not
            // written at all, while one whose rows are all claimed gets 0.
            if (!row || row->LevelId > owned) {
                continue;
            }
            const int32_t k = row->id;
            int32_t& count = periods[row->Period];
            const int32_t p = row->Period;
            // The period number is an index into the isBuy text. A period outside the text counts
            // as not bought, and the sign is tested first because a negative number would turn
            // into a huge index.
            const bool bought = p >= 0 && static_cast<size_t>(p) < isBuy.size() && isBuy[p] != '0';
            // A row id outside the getState text counts as unclaimed. Otherwise the bought flag
            // decides: a row marked '1' is finished for an unbought period but still open for a
            // bought one.
            const bool past = k < 0 || static_cast<size_t>(k) >= getState.size();
            if (past || (bought ? getState[k] != '2' : getState[k] == '0')) {
                ++count;
            }
        }
    }
    auto node = BonuNode(record.Key());
    for (const auto& [period, count] : periods) {
        Set(node ? node->Child(farsail::Format(period)) : nullptr, count);
    }
}

// Keeps no last-seen values, so the badge is worked out again on every check.
void AutoActiveRedPoint::Run(const ActiveSvipModel& model) {
    const auto& record = *model.Activity;
    auto node = BonuNode(record.Key());
    if (!AutoActiveShow::Instance().IsShow(record.Key())) {
        Set(node, 0);
        return;
    }
    if (!OpenConditionHolds(record) || !model.ActivityData) {
        return;
    }
    const auto& root = AllValueData::Instance().rootData;
    // Without a data root or its local part the click count reads as 0, that is, not yet clicked.
    const int32_t clicked = root && root->Local() ? root->Local()->ActiveSvipClick() : 0;
    auto types = TableCache::Instance().activity_typeTable();
    // This row is fetched by the fixed number 44, whereas the earlier OpenConditionHolds goes by
    // the record's own type. Both conditions must hold for the badge.
    auto row = types ? types->Get(44) : nullptr;
    const std::string condition = row ? row->OpenCondition : std::string();
    const bool open = TaskData::Instance().Assert(farsail::NullableText(condition), nullptr);
    // Lit only while the activity is not marked hidden, has not been clicked and the condition
    // holds; each of these alone can clear it.
    Set(node, model.ActivityData->IsHidden() != 1 && clicked == 0 && open ? 1 : 0);
}
