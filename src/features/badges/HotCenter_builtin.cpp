// HotCenter: the built-in registrations of the feature badges, in their fixed order (the
// order in which the checks of one key run). Method checks are bound to the HotRote of
// this login; each fixed routine is one shared check (its own tag) that looks HotRote up
// when it runs; a check made for a table row carries that row's value and equals no other.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/DataCenterTool.h"
#include "features/activity/AutoActive.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "features/badges/BadgeData.h"
#include "features/badges/HotCenter.h"
#include "features/badges/HotRote.h"
#include "features/guides/UnLockMgr.h"
#include "platform/engine/Log.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/StringTool.h"
#include "util/TextTool.h"

using farsail::badges::Id;
using farsail::badges::OurData;
using farsail::engine::Log;

namespace {

// The same key as kRoleLevelKey in HotCenter.cpp, so checks under it run after
// SceneMainData::OurRoleLv has been refreshed.
constexpr int32_t kRoleLevel = 410025;
constexpr int32_t kHandbookUnlock = 31;
constexpr int32_t kGiftProp = 2;

// Keys of the data tree and core values watched below.
constexpr int32_t kOurFriend = -2071712000;
constexpr int32_t kOurHandbook = 561769856;
constexpr int32_t kHandbookType = -689106432;
constexpr int32_t kOurMission = 1148905984;
constexpr int32_t kOurHero = -779870080;
constexpr int32_t kHaveHeroDic = 1501018624;
constexpr int32_t kOurItem = -951540608;
constexpr int32_t kOurBattle = -709176320;
constexpr int32_t kOurBattleDic = 1591916160;
constexpr int32_t kTempId = -186721536;

TableCache& Tables() {
    return TableCache::Instance();
}

// The condition kind and its first argument of a condition text; none when it has fewer
// than two fields or they are no 32-bit integers (logged once, naming the table and row).
std::optional<std::pair<int32_t, int32_t>> KindAndArgument(std::string_view condition, std::string_view table,
                                                           int64_t row) {
    const auto fields = TextTool::SplitToString(condition, u'_');
    // Fields after the second are ignored: "17_3050_5" gives (17, 3050). A text such as "17" or
    // "a_5" falls through to the warning, and the callers then leave that entry or row
    // unregistered.
    if (fields.size() >= 2) {
        auto kind = farsail::ParseInt32(fields[0]);
        auto argument = farsail::ParseInt32(fields[1]);
        if (kind && argument) {
            return std::pair{*kind, *argument};
        }
    }
    Log::Warning("HotCenter: " + std::string(table) + " row " + Id(row) +
                 " has a condition that cannot be watched: \"" + std::string(condition) + "\"");
    return std::nullopt;
}

// A shared routine with its own identity: `Tag` is unique per call site.
template <int Tag>
HotCheck Routine(HotCheck::Action action) {
    // Each instantiation has its own static, and its address is the identity. The action plays no
    // part in it: two routines with the same number under one key count as equal, and the second
    // is refused even if it does something else. A new routine therefore needs an unused number.
    static const char tag = 0;
    return HotCheck::Shared(&tag, std::move(action));
}

// The three exploration handbooks' badge service, each with readers of an entry.
enum class Handbook { Place, Monster, Treasure };

void RunHandbook(Handbook which) {
    // The shared pointer is held until return, so the Our node stays alive while its handbooks are
    // read, even if the tree is replaced meanwhile.
    auto our = OurData();
    if (!our || !our->Handbook()) {
        return;
    }
    const auto& book = *our->Handbook();
    // Generic lambdas, so that one set of readers serves the three dictionaries even if their
    // entry types differ.
    auto state = [](const auto& entry) { return entry.State(); };
    auto key = [](const auto& entry) { return entry.Key(); };
    auto level = [](const auto& entry) { return entry.Lv(); };
    switch (which) {
        case Handbook::Place:
            // A dictionary that is not there yet is skipped. The number handed over with each one
            // tells the service which handbook it is: 1, 2 or 3 in the order of the enum.
            if (book.PlaceHandbookDic()) {
                DataCenterTool::CheckPicExploreHotTree(*book.PlaceHandbookDic(), 1, state, key, level);
            }
            break;
        case Handbook::Monster:
            if (book.MosterHandbookDic()) {
                DataCenterTool::CheckPicExploreHotTree(*book.MosterHandbookDic(), 2, state, key, level);
            }
            break;
        case Handbook::Treasure:
            if (book.PreciousHandBookDic()) {
                DataCenterTool::CheckPicExploreHotTree(*book.PreciousHandBookDic(), 3, state, key, level);
            }
            break;
    }
}

// A handbook routine: its handbooks in order, then the item totals when `total` is set;
// nothing while the handbooks are locked.
HotCheck::Action HandbookRoutine(std::vector<Handbook> books, bool total) {
    return [books = std::move(books), total] {
        // Tested at each run and not at registration, so a handbook unlocked later in the session
        // starts to be checked without registering anything again.
        if (!UnLockMgr::IsUIOpenSystem(kHandbookUnlock)) {
            return;
        }
        for (Handbook book : books) {
            RunHandbook(book);
        }
        // The totals come after the loop, so they are taken once the handbooks of this routine
        // have been checked.
        if (total) {
            HotRote::Instance().CheckPicTotal();
        }
    };
}

}  // namespace

// Only fills the registry; no check runs here. Moving a block changes the run order of the keys it
// shares with others: under kRoleLevel, for example, CheckApplyFriendTree runs before
// CheckFriendLiveTree because it is registered first. The bound checks keep the raw address of
// `rote`, so that object has to outlive its registrations.
void HotCenter::InitSystemHot() {
    HotRote& rote = HotRote::Instance();
    auto under = [this](const HotCheck& check, std::initializer_list<int32_t> keys) {
        for (int32_t key : keys) {
            AddCheckFunc(key, check);
        }
    };
    // Each entry of the lock condition list of `unlockId` through its kind and argument.
    auto underLock = [this](const HotCheck& check, int32_t unlockId) {
        // Entries may lead to the same keys: kinds 3 and 4 both give kOurHero and kHaveHeroDic.
        // The check passed in keeps one identity, so the second registration is refused and it
        // still runs once per change.
        for (const std::string& entry : StringTool::GetLockConditionList(unlockId)) {
            if (auto watched = KindAndArgument(entry, "unlock", unlockId)) {
                AddCheckFunc(watched->first, watched->second, check);
            }
        }
    };
    // Registers `make(row)` for the first row of each distinct "kind_argument_type" text.
    auto merged = [this](std::set<std::string>& seen, std::string_view condition, int32_t type,
                         std::string_view table, int32_t row, const HotCheck::Action& action) {
        auto watched = KindAndArgument(condition, table, row);
        if (!watched) {
            return;
        }
        // The registry cannot merge these rows, because a PerRow check equals no other; `seen`
        // does it instead. Rows "17_3050_5" and "17_3050_9" of type 2 both give "17_3050_2", so
        // one check is registered. That is enough only because the action depends on the type
        // alone and not on the row.
        const std::string text = Id(watched->first) + "_" + Id(watched->second) + "_" + Id(type);
        if (seen.insert(text).second) {
            AddCheckFunc(watched->first, watched->second, HotCheck::PerRow(action));
        }
    };

    under(HotCheck::Bound<&HotRote::CheckApplyFriendTree>(&rote),
          {kRoleLevel, kOurFriend, -1426620416, 1847853952, -1679511808, 675280000, -1495573760});
    under(HotCheck::Bound<&HotRote::CheckFriendLiveTree>(&rote),
          {kRoleLevel, 692044160, -1927351040, 1056645248, kOurFriend});
    // Captures nothing and passes -1 where the per-type checks below pass a row's type.
    auto achievementSweep = [] { HotRote::Instance().CheckAchievement(-1); };
    AddCheckFunc(kRoleLevel, Routine<1>(achievementSweep));
    AddCheckFunc(725543424, Routine<2>(achievementSweep));
    AddCheckFunc(-978169856, Routine<3>(achievementSweep));

    std::set<std::string> achievements;
    for (const auto& [id, row] : *Tables().achieveTable()) {
        // Copied out of the row and captured by value, since the check runs long after this loop
        // has ended.
        const int32_t type = row->achieve_type;
        merged(achievements, row->condition, type, "achieve", id,
               [type] { HotRote::Instance().CheckAchievement(type); });
    }

    using enum Handbook;
    AddCheckFunc(kRoleLevel, Routine<10>(HandbookRoutine({Place, Monster, Treasure}, true)));
    AddCheckFunc(kHandbookType, Routine<11>(HandbookRoutine({Place, Monster, Treasure}, false)));
    // kOurHandbook receives routines 12, 14 and 16. With one common tag, the Monster and Treasure
    // routines would be refused as equal to the Place routine.
    AddCheckFunc(kOurHandbook, Routine<12>(HandbookRoutine({Place}, true)));
    AddCheckFunc(1786019712, Routine<13>(HandbookRoutine({Place}, true)));
    AddCheckFunc(kOurHandbook, Routine<14>(HandbookRoutine({Monster}, true)));
    AddCheckFunc(1412684544, Routine<15>(HandbookRoutine({Monster}, true)));
    AddCheckFunc(kOurHandbook, Routine<16>(HandbookRoutine({Treasure}, true)));
    AddCheckFunc(-2128436224, Routine<17>(HandbookRoutine({Treasure}, true)));

    const HotCheck picHero = HotCheck::Bound<&HotRote::CheckPicHero>(&rote);
    // Lock entries are registered first and may already cover keys of the list below. An entry
    // "1_410025" puts picHero under kRoleLevel, and the next line then leaves it at that earlier
    // position.
    underLock(picHero, 28);
    under(picHero, {kRoleLevel, kOurHandbook, 1105706368, kHandbookType, kOurHero, kHaveHeroDic});
    under(HotCheck::Bound<&HotRote::CheckPicEquipTree>(&rote), {kRoleLevel, kOurHandbook, 100617344});
    under(HotCheck::Bound<&HotRote::CheckPicInsTree>(&rote), {kRoleLevel, kOurHandbook, -1752751104});

    auto buildTasks = [] { HotRote::Instance().CheckUnionTasks("0"); };
    auto growthTasks = [] { HotRote::Instance().CheckUnionTasks("1"); };
    AddCheckFunc(kOurMission, Routine<18>(buildTasks));
    AddCheckFunc(32586240, Routine<19>(buildTasks));
    // Shares kOurMission with routine 18, so growth tasks are checked after build tasks there. The
    // gap in the tag numbers has no effect; they only have to differ.
    AddCheckFunc(kOurMission, Routine<25>(growthTasks));
    AddCheckFunc(807412736, Routine<26>(growthTasks));

    auto sideSweep = [] { HotRote::Instance().CheckSideTask(-1); };
    AddCheckFunc(kOurMission, Routine<20>(sideSweep));
    AddCheckFunc(850512000, Routine<21>(sideSweep));
    AddCheckFunc(1559063040, Routine<22>(sideSweep));
    AddCheckFunc(410069, Routine<23>(sideSweep));
    // Condition kind 24 also maps to key 410092, so side_mission rows of that kind are appended
    // after this sweep and run after it.
    AddCheckFunc(410092, Routine<24>(sideSweep));

    // A set of its own: with the one used for achievements, a side mission with the same kind,
    // argument and type would be taken for a duplicate and lost.
    std::set<std::string> sideLines;
    for (const auto& [id, row] : *Tables().side_missionTable()) {
        // Rows without a condition are passed over here, since KindAndArgument would log a warning
        // for each of them.
        if (row->condition.empty()) {
            continue;
        }
        const int32_t type = row->task_type;
        merged(sideLines, row->condition, type, "side_mission", id,
               [type] { HotRote::Instance().CheckSideTask(type); });
    }

    auto dailySweep = [] { HotRote::Instance().CheckDailyTask(-1); };
    AddCheckFunc(kRoleLevel, Routine<30>(dailySweep));
    AddCheckFunc(-1788871680, Routine<31>(dailySweep));
    AddCheckFunc(1484992256, Routine<32>(dailySweep));
    AddCheckFunc(kOurMission, Routine<33>(dailySweep));
    AddCheckFunc(-1420852352, Routine<34>(dailySweep));
    AddCheckFunc(-942093184, Routine<35>(dailySweep));

    for (const auto& [id, row] : *Tables().daily_missionTable()) {
        // Not merged as above, because the check carries the row's id. Two rows with condition
        // "17_3050" give two checks under both kAllUnion and kMyUnionId, one for each task.
        if (auto watched = KindAndArgument(row->condition, "daily_mission", id)) {
            const int32_t task = row->id;
            AddCheckFunc(watched->first, watched->second,
                         HotCheck::PerRow([task] { HotRote::Instance().CheckDailyTask(task); }));
        }
    }

    // One shared check for the whole table: lock conditions that recur from row to row add it once
    // per key.
    const HotCheck playAwards = Routine<40>([] { HotRote::Instance().CheckAwardPlayTree(); });
    for (const auto& [id, row] : *Tables().play_dailyTable()) {
        underLock(playAwards, row->lockId);
    }
    // Bound to the method, so its identity differs from playAwards although both run
    // CheckAwardPlayTree.
    AddCheckFunc(kTempId, HotCheck::Bound<&HotRote::CheckAwardPlayTree>(&rote));

    for (const auto& [id, row] : *Tables().active_new_scoop_taskTable()) {
        if (auto watched = KindAndArgument(row->condition, "active_new_scoop_task", id)) {
            const int32_t task = row->id;
            AddCheckFunc(watched->first, watched->second, HotCheck::PerRow([task] {
                             AutoActiveRedPoint& badges = AutoActiveRedPoint::Instance();
                             // This field is shared state that outlives the call, so it is set
                             // right before each CheckActiveNewScoop here.
                             badges.needCheckType_ActiveNewScoop = task;
                             badges.CheckActiveNewScoop(AutoActive::Instance().ActiveNewScoop(""));
                         }));
        }
    }
    auto scoopAll = [] {
        AutoActiveRedPoint& badges = AutoActiveRedPoint::Instance();
        // Overwrites the task id that a row check may have left in the field; without this the
        // sweep would run with that old id.
        badges.needCheckType_ActiveNewScoop = -1;
        badges.CheckActiveNewScoop(AutoActive::Instance().ActiveNewScoop(""));
    };
    AddCheckFunc(kOurItem, Routine<50>(scoopAll));
    AddCheckFunc(1631601920, Routine<51>(scoopAll));
    auto newFirst = [] {
        AutoActiveRedPoint::Instance().CheckActiveNewFrist(AutoActive::Instance().ActiveNewFrist(""));
    };
    AddCheckFunc(kTempId, Routine<52>(newFirst));
    AddCheckFunc(1061739264, Routine<53>(newFirst));
    AddCheckFunc(-180127616, Routine<54>(newFirst));

    under(HotCheck::Bound<&HotRote::CheckApplyTeamTree>(&rote),
          {kRoleLevel, -1258926976, -1122270464, -1453903232, 1320636416, 611588352});
    under(HotCheck::Bound<&HotRote::CheckRankList>(&rote), {kRoleLevel, 462891008, -2110755456});

    for (const auto& [id, row] : *Tables().pieceTable()) {
        const int32_t piece = row->id;
        // The item id is the key itself, with no condition kind to translate, so a change of one
        // piece checks that piece. The sweep below passes 0 instead of an id.
        AddCheckFunc(piece, HotCheck::PerRow([piece] { HotRote::Instance().CheckBagPiece(piece); }));
    }
    auto allPieces = [] { HotRote::Instance().CheckBagPiece(0); };
    AddCheckFunc(kOurHero, Routine<60>(allPieces));
    AddCheckFunc(kHaveHeroDic, Routine<61>(allPieces));
    AddCheckFunc(589941888, Routine<62>(allPieces));

    for (const auto& [id, row] : *Tables().propTable()) {
        // Other kinds of prop get no registration here, which keeps their keys free of gift
        // checks.
        if (row->prop_type == kGiftProp) {
            const int32_t gift = row->id;
            AddCheckFunc(gift, HotCheck::PerRow([gift] { HotRote::Instance().CheckBagGift(gift); }));
        }
    }

    under(HotCheck::Bound<&HotRote::CheckUnionTree>(&rote),
          {kRoleLevel, -242959872, -1512417408, -895034624});

    for (const auto& [id, row] : *Tables().handbook_detailedTable()) {
        const int32_t item = row->id;
        const int32_t tab = row->handbook_type;
        // The key is again an item id. If an item is listed in the piece or prop table too, those
        // checks stand earlier in its list and run first.
        AddCheckFunc(item,
                     HotCheck::PerRow([item, tab] { DataCenterTool::CheckPicExploreStatus(item, tab); }));
    }

    const HotCheck allStars = HotCheck::Bound<&HotRote::CheckAllHeroStar>(&rote);
    under(allStars, {300004, kRoleLevel});
    underLock(allStars, 25);

    for (const auto& [id, row] : *Tables().heroTable()) {
        // Turned into text once at registration, because HaveHeroDic is searched by the id's text.
        const std::string hero = Id(id);
        AddCheckFunc(row->Piece, HotCheck::PerRow([hero] {
                         // Ownership is looked up at each run, since a hero may be gained after
                         // registration. Each level is tested before the next is read, and a hero
                         // that is not owned is left alone.
                         auto our = OurData();
                         auto owned = our && our->Hero() && our->Hero()->HaveHeroDic()
                                          ? our->Hero()->HaveHeroDic()->Find(hero)
                                          : nullptr;
                         if (owned) {
                             HotRote::Instance().CheckOneHeroStar(hero, owned);
                         }
                     }));
    }

    under(HotCheck::Bound<&HotRote::CheckAllHeroEquip>(&rote),
          {kRoleLevel, kOurHero, kHaveHeroDic, -416420480, kOurItem, kOurBattle, kOurBattleDic});
    under(HotCheck::Bound<&HotRote::CheckAllHeroLink>(&rote),
          {kRoleLevel, kOurHero, kHaveHeroDic, kOurBattle, kOurBattleDic});
    under(HotCheck::Bound<&HotRote::CheckLevelTree>(&rote), {1853573248, -1101032960, 643607424});

    const HotCheck draws = HotCheck::Bound<&HotRote::CheckDrawTree>(&rote);
    AddCheckFunc(kRoleLevel, draws);
    underLock(draws, 24);

    for (const auto& [id, row] : *Tables().draw_cardTable()) {
        if (row->drawTen.empty()) {
            continue;
        }
        // The key is the item of the first alternative: "300001_10|300002_5" gives "300001_10" and
        // then 300001. Without a '_' find returns npos and the whole text is parsed. `first` has
        // to be a named string, because the string_view below points into it.
        const std::string first = TextTool::SplitToString(row->drawTen, u'|')[0];
        auto item = farsail::ParseInt32(std::string_view(first).substr(0, first.find('_')));
        if (!item) {
            Log::Warning("HotCenter: draw_card row " + Id(id) + " names no item in drawTen \"" +
                         row->drawTen + "\"");
            // Costs this row its check and nothing more; the remaining draws are still registered.
            continue;
        }
        const int32_t draw = row->id;
        AddCheckFunc(*item, HotCheck::PerRow([draw] { HotRote::Instance().CheckDrawTreeOne(draw); }));
    }
}
