// SceneMainData: how many automatic and arena fights the player is allowed today.
#include <string>
#include <string_view>
#include <vector>

#include "data/AllValueData.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_OurTemp1.gen.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/activity/ActivityCenter.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/NumberFormat.h"
#include "util/TextTool.h"
#include "util/TimeTool.h"

namespace {

// Adds up the player's daily fight allowances from table rows and the player's data tree. Both
// public totals take in the honour level's row, found by VipRow; held welfare cards can raise the
// automatic fights and a running buff the arena fights. Nothing is stored, so each call works from
// the current tree, and absent data adds nothing.
constexpr int32_t kFirstWelfareCard = 10;
constexpr int32_t kArenaBuff = 6;

std::shared_ptr<TreeData::Our> OurData() {
    const auto& root = AllValueData::Instance().rootData;
    return root ? root->Our() : nullptr;
}

// Element `key` - 1 of a '|'-separated number list; 0 when it is missing or no number.
int32_t ElementOf(std::string_view list, int32_t key) {
    if (key < 1) {
        return 0;
    }
    // Keys count from 1: for "3|5|8" key 2 reads items[1] and gives 5, while key 4 is past the end
    // and gives 0.
    const auto items = TextTool::SplitToString(list, u'|');
    if (static_cast<size_t>(key) > items.size()) {
        return 0;
    }
    auto value = farsail::ParseInt32(items[static_cast<size_t>(key) - 1]);
    return value ? *value : 0;
}

// Null without a player tree or role; both callers then leave out the honour level's share.
std::shared_ptr<Table::honor_lv> VipRow() {
    auto our = OurData();
    if (!our || !our->Role()) {
        return nullptr;
    }
    return TableCache::Instance().honor_lvTable()->Get(our->Role()->VipLv());
}

}  // namespace

std::int32_t SceneMainData::GetAutoFighMaxNum(std::int32_t key) {
    int32_t total = 0;
    if (auto vip = VipRow()) {
        total += ElementOf(vip->AutoFight, key);
    }
    auto our = OurData();
    const auto& cards = our && our->Recharge() ? our->Recharge()->WelfareCard() : nullptr;
    if (!cards) {
        return total;
    }
    const auto& rows = *TableCache::Instance().welfare_cardTable();
    const int32_t count = static_cast<int32_t>(rows.size());
    // Looks up ids 10 to 10 + count - 1, so the rows must be numbered from 10 without gaps: 3 rows
    // means ids 10, 11 and 12.
    for (int32_t id = kFirstWelfareCard; id < kFirstWelfareCard + count; ++id) {
        auto row = rows.Get(id);
        auto held = cards->Find(farsail::Format(id));
        if (!row || row->AutoFight.empty() || !held || TimeTool::isEnd(held->ExpireTime())) {
            continue;
        }
        total += ElementOf(row->AutoFight, key);
    }
    return total;
}

std::vector<std::int32_t> SceneMainData::GetPVPTimes() {
    int32_t total = 0;
    if (auto pvp = TableCache::Instance().pvp_systemTable()->Get(1)) {
        total += pvp->DayTimes + pvp->AddPassiveTimes;
    }
    if (auto vip = VipRow()) {
        total += vip->PvpTimes;
    }
    if (ActivityCenter::Instance().HasBuff(kArenaBuff)) {
        total += 1;
    }
    int32_t passive = 0;
    auto our = OurData();
    if (our && our->Temp1() && our->Temp1()->PvpTem() && our->Temp1()->PvpTem()->PvpPassive()) {
        passive = our->Temp1()->PvpTem()->PvpPassive()->Times();
    }
    // With 5 + 2 from the table, 1 from the honour level and 1 from the buff the total is 9; a
    // Times of 4 then gives {5, 9}.
    return {total - passive, total};
}
