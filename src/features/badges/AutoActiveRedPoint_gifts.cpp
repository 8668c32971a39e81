// AutoActiveRedPoint: the gift and shop activities. Their badges count the packs that are
// free gifts and not yet sold out; the free-buy activity shows whether today's free round
// is still open.
#include <string>
#include <vector>

#include "data/DataCenterTool.h"
#include "features/TaskData.h"
#include "features/activity/AutoActiveShow.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "platform/base/NumberFormat.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"
#include "util/TimeTool.h"

namespace {

bool Shown(const std::string& key) {
    return AutoActiveShow::Instance().IsShow(key);
}

// Skips when `last` already holds `now`; else stores it.
bool Unchanged(std::optional<std::string>& last, const std::string& now) {
    // An empty `last` matches nothing, so the first call goes on even when `now` is an empty
    // string. Since a miss stores `now` at once, callers put this test last in their `||` chains:
    // a check stopped by a closed condition or absent data then leaves the memory as it was, and
    // the next open check still counts.
    if (last && *last == now) {
        return true;
    }
    last = now;
    return false;
}

// Sale gifts of the configuration, in the order of its keys, that `counts` accepts.
template <typename Config, typename Counts>
int32_t CountSaleGifts(const Config& config, Counts&& counts) {
    // The result is a plain count, 0 when the configuration has no gift list. Null entries are
    // dropped before `counts` sees them, so a predicate may use its argument without a test.
    int32_t n = 0;
    if (!config.SaleGift()) {
        return 0;
    }
    for (const auto& [id, gift] : *config.SaleGift()) {
        if (gift && counts(*gift)) {
            ++n;
        }
    }
    return n;
}

// Recharge type 10, sold count at Id below BuyLimit, OtherValue 0.
auto FreeSaleGift(const std::string& buyState) {
    // The predicate refers to `buyState` and does not copy it, so it must not outlive that string;
    // the callers here build and use it within one expression. A gift sold once with a BuyLimit of
    // 2 counts, one sold twice does not.
    return [&buyState](const Activity::ActiveSaleGift& gift) {
        return AutoActiveRedPoint::IsFreeGift(gift.RechargeId()) && gift.OtherValue() == 0 &&
               TextTool::StringGetOne(buyState, gift.Id()) < gift.BuyLimit();
    };
}

// Rows of a super-value table with a free recharge row and the sold count below Quota.
template <typename TablePtr, typename Extra>
int32_t CountQuotaRows(const TablePtr& table, const std::string& buyState, Extra&& extra) {
    int32_t n = 0;
    if (!table) {
        return 0;
    }
    for (const auto& [id, row] : *table) {
        // `extra` runs right after the null test, so it can read the row freely and drop rows of
        // another version before the recharge row and the sold count are looked up.
        if (row && extra(*row) && AutoActiveRedPoint::IsFreeGift(row->RechargeId) &&
            TextTool::StringGetOne(buyState, row->id) < row->Quota) {
            ++n;
        }
    }
    return n;
}

// The super-value kinds: open condition, skip on BuyState, then the rows `extra` accepts
// that are free gifts and not sold out, set on the recharge group node.
template <typename Model, typename TablePtr, typename Extra>
void CountSuperValue(const Model& model, AutoActiveRedPoint::BuyStateStruct& last, const TablePtr& table,
                     Extra&& extra) {
    // Activity must be set, as it is read without a test; ActivityData may be null and ends the
    // check below.
    const auto& record = *model.Activity;
    // The memory is touched only once the condition holds and the data is there. When BuyState is
    // the same as last time the node keeps its number and the table is not walked.
    if (!AutoActiveRedPoint::OpenConditionHolds(record) || !model.ActivityData ||
        Unchanged(last.buyState, model.ActivityData->BuyState())) {
        return;
    }
    AutoActiveRedPoint::Set(AutoActiveRedPoint::RechargeGroupNode(record.ActType(), record.Key()),
                            CountQuotaRows(table, model.ActivityData->BuyState(), extra));
}

}  // namespace

void AutoActiveRedPoint::Run(const ActiveFreebuyModel& model) {
    const auto& record = *model.Activity;
    if (!OpenConditionHolds(record) || !model.ActivityData) {
        return;
    }
    const auto& data = *model.ActivityData;
    if (data.LastBuyTime() == ActiveFreebuyData.lastBuyTime && data.Round() == ActiveFreebuyData.round) {
        return;
    }
    ActiveFreebuyData.lastBuyTime = data.LastBuyTime();
    ActiveFreebuyData.round = data.Round();
    // Holds the highest Round among the items, whatever their order. Without items it stays 0, so
    // a round of 0 or more is not below it and the badge goes off.
    int32_t most = 0;
    if (model.ActivityConfig && model.ActivityConfig->Items()) {
        for (const auto& item : *model.ActivityConfig->Items()) {
            if (item && item->Round() > most) {
                most = item->Round();
            }
        }
    }
    // Both halves are needed: the last buy must not fall in today's period, and a round must be
    // left. With item rounds 1 to 7, a player at round 3 can still see the badge, one at round 7
    // cannot.
    const bool open = !DataCenterTool::isInRefreshTodayTime(data.LastBuyTime()) && data.Round() < most;
    Set(BonuNode(record.Key()), open ? 1 : 0);
}

void AutoActiveRedPoint::Run(const ActiveDiamondDayGiftModel& model) {
    const auto& record = *model.Activity;
    if (!OpenConditionHolds(record) || !model.ActivityData ||
        Unchanged(ActiveDiamondDayGiftData.buyState, model.ActivityData->BuyState())) {
        return;
    }
    const std::string& buyState = model.ActivityData->BuyState();
    int32_t n = 0;
    if (auto table = TableCache::Instance().active_diamond_day_giftTable()) {
        for (const auto& [id, row] : *table) {
            // Free is decided here by a Value of 0 in the table row itself; no recharge row is
            // consulted, unlike in the super-value kinds.
            if (row && row->Value == 0 && TextTool::StringGetOne(buyState, row->id) < row->Quota) {
                ++n;
            }
        }
    }
    Set(RechargeGroupNode(record.ActType(), record.Key()), n);
}

void AutoActiveRedPoint::Run(const ActiveSuperValDayModel& model) {
    // This table needs no further filter, so `extra` accepts each row and CountQuotaRows decides
    // by recharge row and Quota alone.
    CountSuperValue(model, ActiveSuperValDayData, TableCache::Instance().active_super_val_dayTable(),
                    [](const auto&) { return true; });
}

void AutoActiveRedPoint::Run(const ActiveSuperValMonthModel& model) {
    CountSuperValue(model, ActiveSuperValMonthData, TableCache::Instance().active_super_val_monthTable(),
                    [](const auto&) { return true; });
}

void AutoActiveRedPoint::Run(const ActiveSuperValWeekModel& model) {
    // Ver is read before CountSuperValue has tested ActivityData, hence the test here. The
    // fallback 0 never picks rows, because CountSuperValue returns on null data before it counts.
    const int32_t ver = model.ActivityData ? model.ActivityData->Ver() : 0;
    CountSuperValue(model, ActiveSuperValWeekData, TableCache::Instance().active_super_val_weekTable(),
                    [ver](const auto& row) { return row.Ver == ver; });
}

void AutoActiveRedPoint::Run(const ActiveGiftModel& model) {
    const auto& record = *model.Activity;
    const std::string& key = record.Key();
    if (!Shown(key)) {
        // A hidden activity loses its whole subtree, class children included, where the other
        // kinds set a number to 0. The entry is taken out through the holder, so the neighbours
        // under the same group stay.
        if (auto holder = RechargeGroupHolder(record.ActType())) {
            holder->RemoveTree(key);
        }
        return;
    }
    if (!OpenConditionHolds(record) || !model.ActivityData) {
        return;
    }
    const std::string& buyState = model.ActivityData->BuyState();
    // The memory is a map by activity key, made on first use, so that several gift activities do
    // not overwrite each other's last BuyState. A key not yet in it counts as changed.
    if (!ActiveGiftData.buyState) {
        ActiveGiftData.buyState.emplace();
    }
    auto seen = ActiveGiftData.buyState->find(key);
    if (seen != ActiveGiftData.buyState->end() && seen->second == buyState) {
        return;
    }
    (*ActiveGiftData.buyState)[key] = buyState;

    // Class id as text to the number of open free packs. An entry appears only with its first
    // counted pack, so a class with nothing left is absent, not 0; the clean-up of stale children
    // below relies on that.
    farsail::OrderedMap<std::string, int32_t> perClass;
    auto classes = TableCache::Instance().active_gift_typeTable();
    if (model.ActivityConfig && model.ActivityConfig->Items()) {
        for (const auto& item : *model.ActivityConfig->Items()) {
            if (!item || !IsFreeGift(item->RechargeId())) {
                continue;
            }
            // The class must have a row in the type table and its OpenCondition must hold, or the
            // pack is left out however many remain. Without the table no pack counts.
            auto classRow = classes ? classes->Get(item->GiftClass()) : nullptr;
            if (!classRow ||
                !TaskData::Instance().Assert(farsail::NullableText(classRow->OpenCondition), nullptr)) {
                continue;
            }
            if (TextTool::StringGetOne(buyState, item->Id()) < item->BuyLimit()) {
                // A new entry starts at 0. Two open free packs of class 3 and one of class 5 give
                // "3" -> 2 and "5" -> 1.
                ++perClass[farsail::Format(item->GiftClass())];
            }
        }
    }
    auto node = RechargeGroupNode(record.ActType(), key);
    if (!node) {
        return;
    }
    // Children from an earlier check whose class no longer counts must be put to 0, or their old
    // number would stay in the badge. The ids are gathered first, so the walk over `childs` is
    // over before any node is changed. With children "3" and "5" and only "3" counted now, "5"
    // gets 0.
    std::vector<std::string> stale;
    for (const auto& [id, child] : node->childs) {
        if (perClass.find(id) == perClass.end()) {
            stale.push_back(id);
        }
    }
    for (const std::string& id : stale) {
        Set(node->Child(id), 0);
    }
    for (const auto& [id, count] : perClass) {
        // AddTree comes before Child, so that a class seen for the first time has a node to take
        // its count.
        node->AddTree(id);
        Set(node->Child(id), count);
    }
}

void AutoActiveRedPoint::Run(const ActiveSiegePirateModel& model) {
    const auto& record = *model.Activity;
    if (!Shown(record.Key())) {
        Set(AloneNode("ActiveSiegePirate"), 0);
        return;
    }
    if (!OpenConditionHolds(record) || !model.ActivityData || !model.ActivityConfig) {
        return;
    }
    const auto& data = *model.ActivityData;
    // The item count is not part of the activity's data and can change while BuyState and
    // BulletUse stay the same, so it is remembered and compared as a third value.
    const int64_t bullets = TextTool::GetItemNum(int32_t{329004});
    auto& last = ActiveSiegePirateData;
    // `last.buyState` also tells whether a check has been stored at all: while it is empty the
    // test fails and the counts are made.
    if (last.buyState && *last.buyState == data.BuyState() && last.bulletUse == data.BulletUse() &&
        last.bulletNum == bullets) {
        return;
    }
    last.buyState = data.BuyState();
    last.bulletUse = data.BulletUse();
    last.bulletNum = bullets;
    auto kind = AloneNode("ActiveSiegePirate");
    if (!kind) {
        return;
    }
    Set(kind->Child("0"), CountSaleGifts(*model.ActivityConfig, FreeSaleGift(data.BuyState())));
    // Two independent reasons, so the number runs from 0 to 2: a bullet in hand, and the use
    // target reached. With 5 bullets and 30 used of a target of 30 it is 2; with none in hand and
    // 29 used it is 0.
    const int32_t targets =
        (bullets > 0 ? 1 : 0) + (data.BulletUse() >= model.ActivityConfig->UseTargetBullet() ? 1 : 0);
    Set(kind->Child("1"), targets);
}

// No last state is kept, so a gift whose EndTime has passed drops out at the next check even if
// the data is the same.
void AutoActiveRedPoint::Run(const ActiveTriggerGiftModel& model) {
    const auto& record = *model.Activity;
    if (!OpenConditionHolds(record) || !model.ActivityData) {
        return;
    }
    const auto& dic = model.ActivityData->ActiveTriggerGiftDic();
    int32_t n = 0;
    auto table = TableCache::Instance().active_trigger_giftTable();
    if (dic && table) {
        farsail::OrderedMap<std::string, int32_t> ordinal;
        for (const auto& [id, row] : *table) {
            if (!row) {
                continue;
            }
            const std::string type = farsail::Format(row->Type);
            auto entry = dic->find(type);
            if (entry == dic->end()) {
                continue;
            }
            // The position of the row among the rows of its Type, in table order from 0, is its
            // index in the gift's BuyState. It must advance before the free and limit tests, for
            // paid rows too: with a paid row followed by a free one, the free row is looked up at
            // 1. Skipping paid rows would shift the index.
            const int32_t k = ordinal[type]++;
            const std::shared_ptr<TreeData::ActiveTriggerGiftDicone> gift = (*entry).second;
            if (gift && IsFreeGift(row->RechargeId) && !TimeTool::isEnd(gift->EndTime()) &&
                TextTool::StringGetOne(gift->BuyState(), k) < row->LimitBuy) {
                ++n;
            }
        }
    }
    // Reached also when the dictionary or the table is missing; the count is then 0 and clears the
    // badge.
    Set(AloneNode("ActiveTriggerGift"), n);
}

void AutoActiveRedPoint::Run(const ActiveShipRiskModel& model) {
    const auto& record = *model.Activity;
    if (!Shown(record.Key())) {
        Set(AloneNode("ActiveShipRisk"), 0);
        return;
    }
    if (!OpenConditionHolds(record) || !model.ActivityData || !model.ActivityConfig) {
        return;
    }
    const auto& data = *model.ActivityData;
    auto& last = ActiveShipRiskData;
    // An empty `last.buyState` means no check has been stored yet, so the first one always goes on
    // to set both children.
    if (last.buyState && *last.buyState == data.BuyState() && last.dicetUse == data.DiceUse()) {
        return;
    }
    last.buyState = data.BuyState();
    last.dicetUse = data.DiceUse();
    auto kind = AloneNode("ActiveShipRisk");
    if (!kind) {
        return;
    }
    Set(kind->Child("Gift"), CountSaleGifts(*model.ActivityConfig, FreeSaleGift(data.BuyState())));
    // A flag, not a count, and the target itself is enough: 20 dice used of a target of 20 gives
    // 1, 19 gives 0.
    Set(kind->Child("Dice"), data.DiceUse() >= model.ActivityConfig->UseTargetDice() ? 1 : 0);
}

void AutoActiveRedPoint::Run(const ActiveOptionalCallModel& model) {
    const auto& record = *model.Activity;
    if (!Shown(record.Key())) {
        Set(BonuNode(record.Key()), 0);
        return;
    }
    // Null data and configuration are ruled out before Unchanged stores the state, so a check
    // without configuration does not use up the change.
    if (!OpenConditionHolds(record) || !model.ActivityData || !model.ActivityConfig ||
        Unchanged(ActiveOptionalCallData.oldBuyState, model.ActivityData->BuyGiftState())) {
        return;
    }
    Set(BonuNode(record.Key()),
        CountSaleGifts(*model.ActivityConfig, FreeSaleGift(model.ActivityData->BuyGiftState())));
}

void AutoActiveRedPoint::Run(const ActiveDiamondGiftModel& model) {
    const auto& record = *model.Activity;
    if (!Shown(record.Key())) {
        Set(BonuNode(record.Key()), 0);
        return;
    }
    if (!OpenConditionHolds(record) || !model.ActivityData || !model.ActivityConfig ||
        Unchanged(ActiveDiamondGiftData.oldBuyState, model.ActivityData->BuyGiftState())) {
        return;
    }
    const std::string& sold = model.ActivityData->BuyGiftState();
    Set(BonuNode(record.Key()),
        CountSaleGifts(*model.ActivityConfig, [&sold](const Activity::ActiveSaleGift& gift) {
            // The lookup may yield nothing for a gift, which is taken as 0 sold: with a BuyLimit
            // of 1 such a gift counts. The recharge row is not asked here; an OtherValue of 0 is
            // what makes the gift free.
            auto count = TextTool::StringGetOneCont(sold, gift.Id());
            return gift.OtherValue() == 0 && (count ? *count : 0) < gift.BuyLimit();
        }));
}

void AutoActiveRedPoint::Run(const ActiveEveryOneOrbModel& model) {
    const auto& record = *model.Activity;
    if (!OpenConditionHolds(record) || !model.ActivityData || !model.ActivityConfig ||
        Unchanged(ActiveEveryOneOrbData.oldBuyState, model.ActivityData->BuyState())) {
        return;
    }
    const std::string& sold = model.ActivityData->BuyState();
    Set(AloneNode("ActiveEveryOneOrb"),
        CountSaleGifts(*model.ActivityConfig, [&sold](const Activity::ActiveSaleGift& gift) {
            // An OtherValue of -1 is accepted beside 0, which FreeSaleGift would refuse, so this
            // kind has its own predicate.
            return IsFreeGift(gift.RechargeId()) && (gift.OtherValue() == 0 || gift.OtherValue() == -1) &&
                   TextTool::StringGetOne(sold, gift.Id()) < gift.BuyLimit();
        }));
}

void AutoActiveRedPoint::Run(const ActiveNewComerModel& model) {
    const auto& record = *model.Activity;
    if (!Shown(record.Key()) || !OpenConditionHolds(record) || !model.ActivityData ||
        Unchanged(ActiveNewComerData.buyState, model.ActivityData->BuyState())) {
        return;
    }
    const std::string& sold = model.ActivityData->BuyState();
    int32_t n = 0;
    auto recharges = TableCache::Instance().rechargeTable();
    if (auto table = TableCache::Instance().active_new_comerTable()) {
        for (const auto& [id, row] : *table) {
            // Null stands for three cases at once: an empty row, no recharge table, or no recharge
            // row under that id. The single test of `recharge` below covers them all, so `row` is
            // safe to read after it.
            auto recharge = row && recharges ? recharges->Get(row->RechargeId) : nullptr;
            if (recharge && recharge->recharge_type == 10 && recharge->recharge_price == 0 &&
                row->LimitBuy != TextTool::StringGetOne(sold, id)) {
                ++n;
            }
        }
    }
    Set(RechargeNode(record.Key()), n);
}
