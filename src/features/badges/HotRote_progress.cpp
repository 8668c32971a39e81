// HotRote: the play and progress badges (level chapters, cumulative recharge, automatic
// fights, arena, ladder, ship exploration, hero exams, sea-event aid, draws and the bag).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/RechargeItem.h"
#include "data/generated/TreeData_OurTemp1.gen.h"
#include "features/badges/BadgeData.h"
#include "features/badges/HotRote.h"
#include "features/guides/UnLockMgr.h"
#include "features/world/ExploreData.h"
#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/TextTool.h"
#include "util/TimeTool.h"
#include "util/toolbox/TranTool.h"

using farsail::badges::Id;
using farsail::badges::OurData;

namespace {

// Turns player data, table rows and the clock into counts on the badge trees through SetCount, one
// check per feature. The gated checks ask UnLockMgr first and return while the feature is closed,
// and in several of them a missing data node also ends the check, so the badge keeps its former
// count. Some checks write both 1 and 0, while others only raise a badge and otherwise write
// nothing. The bag and task checks hand on to finer ones, and bagGiftNum carries gift counts from
// one call to the next.
constexpr int32_t kDrawUnlock = 24;
constexpr int32_t kAutoFightUnlock = 53;
constexpr int32_t kArenaUnlock = 18;
constexpr int32_t kLadderUnlock = 52;
constexpr int32_t kShipExploreUnlock = 8;
constexpr int32_t kHeroExamUnlock = 62;
constexpr int32_t kSeaAidUnlock = 35;
constexpr int32_t kSectionsPerChapter = 7;
constexpr int32_t kShipExploreType = 6;
constexpr int32_t kHeroPieces = 1;
constexpr int32_t kPetPieces = 4;
constexpr int32_t kGiftProp = 2;

}  // namespace

void HotRote::CheckLevelTree() {
    auto our = OurData();
    if (!our || !our->Level()) {
        return;
    }
    TableMgr& tables = TableMgr::Instance();
    if (!tables.LevelIds) {
        tables.InitLevelIds();
    }
    // The server's section can run past the table: only sections the chapters hold count.
    const int64_t known = static_cast<int64_t>(tables.LevelIds->size()) * kSectionsPerChapter;
    // The section named by SectionId is itself left out: 11 gives a last of 10, and 1 gives 0, so
    // the loop does not run.
    const int64_t last = std::min<int64_t>(static_cast<int64_t>(our->Level()->SectionId()) - 1, known);
    const int32_t claimed = our->Level()->GetSectionId();
    for (int64_t i = 1; i <= last; ++i) {
        // Up to seven sections write the same chapter badge and the last write stands. With last
        // 10 and claimed 8, sections 1 to 7 leave chapter 1 at 0, section 8 writes 0 to chapter 2,
        // then 9 and 10 write 1. The loop must therefore run upwards.
        SetCount(LevelTree, {Id((i - 1) / kSectionsPerChapter + 1)}, claimed < i ? 1 : 0);
    }
}

void HotRote::CheckPay() {
    auto our = OurData();
    if (!our || !our->Recharge() || !our->Role()) {
        return;
    }
    const std::string& state = our->Recharge()->AwardLevel();
    const float recharged = our->Role()->RechargeValue();
    int position = 0;
    // The position in the award text counts from 1 and follows the order of FromTable, so it has
    // to advance for levels not yet reached too. With targets 10, 30 and 100 and 50 recharged,
    // only positions 1 and 2 are looked up, and the first one not marked 1 lights the badge.
    for (const RechargeItem& level : RechargeItem::FromTable()) {
        ++position;
        if (level.Target <= recharged && TextTool::StringGetOne(state, position) != 1) {
            SetCount(PayTree, {"0"}, 1);
            return;
        }
    }
}

void HotRote::CheckAutoFight() {
    if (!UnLockMgr::IsUIOpenSystem(kAutoFightUnlock)) {
        return;
    }
    // Stays 0 when there is no record under "1", so the whole allowance then counts as left.
    int64_t used = 0;
    auto our = OurData();
    if (our && our->Temp1() && our->Temp1()->AutoFightNum()) {
        if (auto entry = our->Temp1()->AutoFightNum()->Find("1")) {
            used = entry->Num();
        }
    }
    if (static_cast<int64_t>(SceneMainData::GetAutoFighMaxNum(1)) - used > 0) {
        SetCount(AutoFightTree, {"0"}, 1);
    }
}

void HotRote::CheckSport() {
    if (!UnLockMgr::IsUIOpenSystem(kArenaUnlock)) {
        return;
    }
    // Lit while arena fights are left today, as the ladder badge beside it.
    const std::vector<int32_t> times = SceneMainData::GetPVPTimes();
    SetCount(SportTree, {"0"}, !times.empty() && times[0] > 0 ? 1 : 0);
}

void HotRote::CheckLadder() {
    if (!UnLockMgr::IsUIOpenSystem(kLadderUnlock)) {
        return;
    }
    auto row = TableCache::Instance().ladder_systemTable()->Get(1);
    auto our = OurData();
    if (!row || !our || !our->LadderRace()) {
        return;
    }
    // Widened to 64 bits before subtracting, so the difference cannot overflow.
    const int64_t left = static_cast<int64_t>(row->AwardTimes) - our->LadderRace()->AwardTimes();
    SetCount(LadderTree, {"0"}, left > 0 ? 1 : 0);
}

void HotRote::CheckEptShip() {
    if (!UnLockMgr::IsUIOpenSystem(kShipExploreUnlock)) {
        return;
    }
    ExploreData& explore = ExploreData::Instance();
    const int64_t left = explore.GetDayTimes(kShipExploreType) - explore.GetCurNum(kShipExploreType);
    SetCount(EptShipTree, {"0"}, left > 0 ? 1 : 0);
}

void HotRote::CheckHeroExam() {
    if (!UnLockMgr::IsUIOpenSystem(kHeroExamUnlock)) {
        return;
    }
    auto our = OurData();
    if (!our || !our->HeroExam() || !our->HeroExam()->TaskList()) {
        return;
    }
    int64_t position = 0;
    for (const auto& task : *our->HeroExam()->TaskList()) {
        const bool done = task && task->Endtime() > 0 && TimeTool::isEnd(task->Endtime());
        // The position advances for a null task as well, which writes 0 to its own badge and keeps
        // later tasks on their own positions.
        SetCount(HeroExamTree, {Id(position++)}, done ? 1 : 0);
    }
}

void HotRote::CheckAide() {
    if (!UnLockMgr::IsUIOpenSystem(kSeaAidUnlock)) {
        return;
    }
    auto our = OurData();
    if (!our || !our->SeaEvent() || !our->SeaEvent()->SeaEventDataAll()) {
        return;
    }
    const int64_t now = TimeTool::SerNowUtcTimeInt();
    for (const auto& [key, entry] : *our->SeaEvent()->SeaEventDataAll()) {
        if (!entry || !entry->SeaEventData()) {
            continue;
        }
        for (const auto& event : *entry->SeaEventData()) {
            // The start is inclusive and the end exclusive: an event from 100 to 200 counts at 100
            // and no longer at 200.
            if (event && event->BeginTime() <= now && event->EndTime() > now) {
                SetCount(AutoAidtTree, {"0"}, 1);
            }
        }
    }
}

void HotRote::CheckDrawTree() {
    if (!UnLockMgr::IsUIOpenSystem(kDrawUnlock)) {
        return;
    }
    for (const auto& [id, row] : *TableCache::Instance().draw_cardTable()) {
        if (row && !row->drawTen.empty()) {
            CheckDrawTreeOne(id);
        }
    }
}

void HotRote::CheckBag() {
    CheckBagPiece(0);
    CheckBagGift(0);
}

// Passing -1 asks both checks for a sweep over their tables instead of a single entry.
void HotRote::CheckTaskTree() {
    CheckSideTask(-1);
    CheckDailyTask(-1);
}

void HotRote::CheckBagPieceOne(const Table::piece& item) {
    if (item.TargetId.empty()) {
        return;
    }
    const auto targets = TextTool::SplitToString(item.TargetId, u'|');
    int32_t target = 0;
    // Only a single target is resolved to an id. With several targets, or one that does not parse,
    // target stays 0 and the ownership lookup below uses 0.
    if (targets.size() == 1) {
        auto award = TranTool::ToOneAward(targets[0], true);
        if (award && *award) {
            target = (*award)->id;
        }
    }
    auto our = OurData();
    // Hero and pet pieces stop being combinable once their target is owned; other piece types skip
    // that test and depend on the amount and CanCompose alone.
    bool combinable = true;
    if (item.piece_type == kHeroPieces) {
        combinable = !(our && our->Hero() && our->Hero()->HaveHeroDic() &&
                       our->Hero()->HaveHeroDic()->contains(Id(target)));
    } else if (item.piece_type == kPetPieces) {
        combinable =
            !(our && our->Item() && our->Item()->Pets() && our->Item()->Pets()->contains(Id(target)));
    }
    const bool ready = TextTool::GetItemNum(item.id) >= item.useNum && combinable && item.CanCompose == 1;
    SetCount(BagTree, {"0", Id(item.piece_type), Id(item.id)}, ready ? 1 : 0);
}

void HotRote::CheckBagGiftOne(const Table::prop& item) {
    const int64_t count = TextTool::GetItemNum(item.id);
    auto stored = bagGiftNum.find(item.id);
    // A gift is evaluated again only when its count exceeds the stored one, or is 0. With 3
    // stored, a count of 2 returns here and leaves 3 stored, 4 goes on, and 0 goes on so that the
    // badge is cleared.
    if (stored != bagGiftNum.end() && count != 0 && stored->second >= count) {
        return;
    }
    bagGiftNum[item.id] = count;
    SetCount(BagTree, {"1", Id(item.id)}, count > 0 && item.prop_type == kGiftProp ? 1 : 0);
}
