// TaskData: condition strings and their evaluation, and the first kills (see TaskData.h).
#include <cmath>

#include "data/generated/TreeData_All.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "data/generated/TreeData_OurTemp1.gen.h"
#include "features/guides/UnLockMgr.h"
#include "features/tasks/ConditionParse.h"
#include "features/tasks/TaskDataMain.h"
#include "features/tasks/TaskTree.h"
#include "platform/base/TextSplit.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/GameTime.h"
#include "util/TextTool.h"
#include "util/TimeTool.h"

using namespace farsail::tasks;

namespace {

// Handed to Assert by MultiAndAssert in place of a null pointer: GetAssertValue gives kNoValue for
// kind 17 without a dictionary, while an empty one still lets SubKindValue answer.
const TaskData::Dic kEmptyDic;

// The parsed fields of a condition that its kind can be valued from; null otherwise.
std::shared_ptr<const ParsedCondition> Usable(std::string_view text) {
    // Failure is read from the ok flag, not from a null pointer, so the result is dereferenced
    // without a check.
    std::shared_ptr<const ParsedCondition> parsed = ParseCondition(text);
    return parsed->ok && HasValueFields(parsed->arr) ? parsed : nullptr;
}

// Item counters of a 64-bit field; an id beyond 32 bits has no entry.
std::int64_t Held(std::int64_t id) {
    // Without the range test the narrowing cast would count a different item: 4294967297 would
    // turn into id 1.
    return Fits32(id) ? TextTool::GetItemNum(static_cast<std::int32_t>(id)) : 0;
}
std::int64_t Gained(std::int64_t id) {
    return Fits32(id) ? TextTool::GetItemNumTotalAdd(static_cast<std::int32_t>(id)) : 0;
}
std::int64_t Spent(std::int64_t id) {
    return Fits32(id) ? TextTool::GetItemNumTotalReduce(static_cast<std::int32_t>(id)) : 0;
}

// RechargeValue (times the scale, in single precision) truncated toward zero.
std::int64_t Recharge(const std::vector<std::int64_t>& arr) {
    TreeData::Our* our = Our();
    // Without role data the value starts at 0 and still goes through the scaling and range checks
    // below.
    float value = our && our->Role() ? our->Role()->RechargeValue() : 0.0f;
    // The scale is an optional fourth field. With fields 17, 3095, 100, 10 and a recharge value of
    // 12.5, the result is 125, which GetAssertCondition compares with the third field, 100.
    if (arr.size() >= 4) {
        value = value * static_cast<float>(arr[3]);
    }
    value = std::trunc(value);
    // Casting an infinite, NaN or too large float to a 64-bit integer is undefined behaviour. The
    // limit of 9.2e18 sits a little below 2^63, about 9.223e18, so whatever passes can be cast.
    if (!std::isfinite(value) || value >= 9.2e18f || value <= -9.2e18f) {
        return TaskData::kNoValue;
    }
    return static_cast<std::int64_t>(value);
}

// Days since the player's server opened, the opening day counting 1; 0 without its entry.
std::int64_t ServerDays() {
    TreeData::Our* our = Our();
    TreeData::All* all = All();
    if (!our || !our->Role() || !all || !all->Server() || !all->Server()->Serlst()) {
        return 0;
    }
    const std::int32_t serId = our->Role()->SerId();
    for (const auto& entry : *all->Server()->Serlst()) {
        if (entry && entry->SerId() == serId) {
            // Both times go through GetDayBeginTime before the subtraction, so the count moves
            // with the day starts and not 24 hours after the opening moment. Equal day starts give
            // 0 / 86400 + 1 = 1, and day starts 86400 seconds apart give 2. An opening one day
            // ahead gives 0, the same as a missing entry.
            std::int64_t now = GameTime::GetDayBeginTime(TimeTool::SerNowUtcTimeInt());
            std::int64_t open = GameTime::GetDayBeginTime(entry->OpenTime());
            return Sub64(now, open) / 86400 + 1;
        }
    }
    return 0;
}

// Worn inscriptions (over Our.Hero.HaveHeroDic) whose inscriptions row has the quality and star.
std::int64_t WornInscriptionsOf(std::int64_t quality, std::int64_t star) {
    TreeData::Our* our = Our();
    if (!our || !our->Hero() || !our->Hero()->HaveHeroDic() || !our->Item() || !our->Item()->UserInss()) {
        return 0;
    }
    auto table = TableCache::Instance().inscriptionsTable();
    const auto& inss = *our->Item()->UserInss();
    std::int32_t count = 0;
    for (const auto& [key, hero] : *our->Hero()->HaveHeroDic()) {
        if (!hero || !hero->InsDic()) {
            continue;
        }
        for (const auto& [slot, worn] : *hero->InsDic()) {
            if (!worn) {
                continue;
            }
            // A worn slot holds only the serial id, so two lookups are needed: the serial id as
            // decimal text finds the owned inscription, and that one's Id finds the table row with
            // quality and star. If either is missing, the slot is not counted.
            auto ins = inss.Find(Decimal(worn->InsSerId()));
            auto row = ins ? table->Get(ins->Id()) : nullptr;
            if (row && row->prop_quality == quality && row->star == star) {
                count = Add32(count, 1);
            }
        }
    }
    return count;
}

// Sub-kinds 3100 to 3102 share this loop and differ only in the predicate, which receives a
// reference because null entries are dropped first.
template <typename Pred>
std::int64_t CountPets(Pred pred) {
    TreeData::Our* our = Our();
    if (!our || !our->Item() || !our->Item()->Pets()) {
        return 0;
    }
    std::int32_t count = 0;
    for (const auto& [key, pet] : *our->Item()->Pets()) {
        if (pet && pred(*pet)) {
            count = Add32(count, 1);
        }
    }
    return count;
}

// Sub-kind 3104: the level of the mission group of a side mission, plus its task type x 10000.
std::int64_t SideMissionLevel(std::int64_t id) {
    auto row =
        Fits32(id) ? TableCache::Instance().side_missionTable()->Get(static_cast<std::int32_t>(id)) : nullptr;
    TreeData::Our* our = Our();
    if (!row || !our || !our->Mission() || !our->Mission()->Missions() ||
        !our->Mission()->Missions()->MissionsMap()) {
        return 0;
    }
    // The map is keyed by the row's task_type as decimal text, not by the side mission id that was
    // passed in.
    auto entry = our->Mission()->Missions()->MissionsMap()->Find(Decimal(row->task_type));
    // Task type 3 at level 12 gives 12 + 30000 = 30012, so the target in the condition has to be
    // written in the same combined form. A missing entry gives plain 0, not 30000.
    return entry ? Add32(entry->Level(), Mul32(row->task_type, 10000)) : 0;
}

// Sub-kinds of kind 17 that TaskData answers (a dictionary is given).
std::int64_t SubKindValue(TaskData& data, const std::vector<std::int64_t>& arr, const TaskData::Dic* dic) {
    TreeData::Our* our = Our();
    TreeData::All* all = All();
    // The fields arr[1] to arr[3] are read here without a length test. GetAssertValue calls
    // HasValueFields before it gets here, so a new sub-kind that reads further fields depends on
    // that check too.
    switch (arr[1]) {
        case 3049:
            return our && our->Friend() && our->Friend()->FriendList()
                       ? static_cast<std::int64_t>(our->Friend()->FriendList()->size())
                       : 0;
        case 3050:
            return all && all->Union() && !all->Union()->MyUnionId().empty() ? 1 : 0;
        case 3081:
            return 1;
        case 3082:
            return our && our->Mission() && our->Mission()->DailyMission()
                       ? our->Mission()->DailyMission()->Score()
                       : 0;
        case 3094:
            // The third field is the level, and monster type 1 is fixed. The 1 or 0 returned
            // matches the fixed target 1 that GetAssertCondition gives for this sub-kind.
            return Fits32(arr[2]) ? data.GetHadFirstKill(static_cast<std::int32_t>(arr[2]), 1) : 0;
        case 3095:
            return Recharge(arr);
        case 3096:
            return our && our->Hero() && our->Hero()->HeroFirstDic() &&
                           our->Hero()->HeroFirstDic()->contains(Decimal(arr[2]))
                       ? 1
                       : 0;
        case 3098:
            return ServerDays();
        case 3099:
            return WornInscriptionsOf(arr[2], arr[3]);
        case 3100:
            return CountPets([](const TreeData::Petsone&) { return true; });
        case 3101:
            // The third field is the lowest level that counts, while the last field is the number
            // of pets wanted: 17, 3101, 30, 5 holds once five pets are at level 30 or above.
            return CountPets([&](const TreeData::Petsone& p) { return p.Lv() >= arr[2]; });
        case 3102:
            return CountPets([&](const TreeData::Petsone& p) { return p.Star() >= arr[2]; });
        case 3103: {
            if (!our || !our->Item() || !our->Item()->InsStarNums()) {
                return 0;
            }
            auto entry = our->Item()->InsStarNums()->Find(Decimal(arr[2]));
            return entry ? entry->Num() : 0;
        }
        case 3104:
            return SideMissionLevel(arr[2]);
        case 3105:
            return our && our->LadderRace() ? our->LadderRace()->AwardTimes() : 0;
        default:
            // A sub-kind without a case of its own is a counter kept in the dictionary under the
            // sub-kind number itself.
            return DicValue(dic, arr[1]);
    }
}

// The list values widen to 64 bits for the comparison, so an id beyond 32 bits simply finds no
// match and needs no range test.
bool Contains(const std::vector<std::int32_t>& list, std::int64_t id) {
    for (std::int32_t v : list) {
        if (v == id) {
            return true;
        }
    }
    return false;
}

}  // namespace

// =============================================================================================
// [SECTION] holding tests
// =============================================================================================

bool TaskData::Assert(farsail::NullableText assertStr, const Dic* dic) {
    // No condition counts as met here, whereas text that cannot be parsed or valued counts as not
    // met.
    if (!assertStr || assertStr->empty()) {
        return true;
    }
    std::shared_ptr<const ParsedCondition> parsed = Usable(*assertStr);
    if (!parsed) {
        return false;
    }
    // Kind 28 too: its value is 1 or 0 against the target 1.
    return GetAssertValue(parsed->arr, dic) >= GetAssertCondition(parsed->arr);
}

// Unlike Assert, null or empty text as a whole gives false. Pieces are valued against kEmptyDic
// whatever dictionary the caller passes.
bool TaskData::MultiAndAssert(farsail::NullableText assertStr, const Dic*) {
    if (!assertStr || assertStr->empty()) {
        return false;
    }
    bool all = true;
    for (std::string_view piece : farsail::text::Split(*assertStr, u'|')) {
        // Assert stands on the left of the && so that each piece is evaluated even after one has
        // failed. An empty piece holds, since Assert accepts empty text.
        all = Assert(piece, &kEmptyDic) && all;
    }
    return all;
}

// Tests only the part of the value above score: a value of 50 with a score of 30 leaves 20, which
// meets a target of 20 but not 21. No dictionary is passed, so SubKindValue is not reached for
// kind 17.
bool TaskData::AssertSlice(std::string_view assertStr, std::int64_t score) {
    std::shared_ptr<const ParsedCondition> parsed = Usable(assertStr);
    if (!parsed) {
        return false;
    }
    return Sub64(GetAssertValue(parsed->arr, nullptr), score) >= GetAssertCondition(parsed->arr);
}

std::int64_t TaskData::GetAssertSliceValue(std::string_view assertStr, std::int64_t score) {
    std::shared_ptr<const ParsedCondition> parsed = Usable(assertStr);
    // The unusable case returns kNoValue as it is, without subtracting score, so callers can still
    // compare against it.
    return parsed ? Sub64(GetAssertValue(parsed->arr, nullptr), score) : kNoValue;
}

// =============================================================================================
// [SECTION] targets
// =============================================================================================

std::int64_t TaskData::GetAssertCondition(std::string_view assertStr) {
    // Only the parse has to succeed. HasValueFields is not asked, so a target can be read even
    // from a condition that GetAssertValue cannot value.
    std::shared_ptr<const ParsedCondition> parsed = ParseCondition(assertStr);
    return parsed->ok ? GetAssertCondition(parsed->arr) : kNoValue;
}

// The target is normally the last field. The exceptions are conditions whose last field means
// something else: the level for 3094, a possible scale for 3095, and the upper limit of the held
// amount for kind 28. They must stay in step with what GetAssertValue returns for the same kinds,
// because Assert compares the two.
std::int64_t TaskData::GetAssertCondition(const std::vector<std::int64_t>& arr) {
    if (arr.empty()) {
        return kNoValue;
    }
    if (arr[0] == 17 && arr.size() >= 2 && arr[1] == 3094) {
        return 1;
    }
    if (arr[0] == 17 && arr.size() >= 2 && arr[1] == 3095) {
        return arr.size() >= 3 ? arr[2] : kNoValue;
    }
    if (arr[0] == 28) {
        return 1;
    }
    return arr.back();
}

std::int64_t TaskData::GetAssertContentCondition(std::string_view assertStr) {
    std::shared_ptr<const ParsedCondition> parsed = ParseCondition(assertStr);
    return parsed->ok ? GetAssertContentCondition(parsed->arr) : kNoValue;
}

// Takes the field before the last, with none of the special cases of GetAssertCondition: 17, 3101,
// 30, 5 gives 30 here and 5 there.
std::int64_t TaskData::GetAssertContentCondition(const std::vector<std::int64_t>& arr) {
    return arr.size() >= 2 ? arr[arr.size() - 2] : kNoValue;
}

// =============================================================================================
// [SECTION] values
// =============================================================================================

std::int64_t TaskData::GetAssertValue(std::string_view assertStr, const Dic* dic) {
    std::shared_ptr<const ParsedCondition> parsed = Usable(assertStr);
    return parsed ? GetAssertValue(parsed->arr, dic) : kNoValue;
}

std::int64_t TaskData::GetAssertValue(const std::vector<std::int64_t>& arr, const Dic* dic) {
    // Repeats the test made by Usable because this overload can also be called directly with
    // fields, and the cases below index them unchecked.
    if (!farsail::tasks::HasValueFields(arr)) {
        return kNoValue;
    }
    // TaskDataMain is asked first and its answer wins over the switch. Only kNoValue from it lets
    // the cases below run.
    std::int64_t fromHeroes = TaskDataMain::Instance().GetAssertValue(arr, dic);
    if (fromHeroes != kNoValue) {
        return fromHeroes;
    }
    switch (arr[0]) {
        case 1:
            return Held(arr[1]);
        case 2:
            return Gained(arr[1]);
        case 7:
            return Spent(arr[1]);
        case 13:
            // The dictionary entry acts as a starting mark: a total of 120 gained with an entry of
            // 100 gives 20. Kind 15 does the same with the amount spent.
            return Sub64(Gained(arr[1]), DicValue(dic, arr[1]));
        case 14:
            return DicValue(dic, arr[1]);
        case 15:
            return Sub64(Spent(arr[1]), DicValue(dic, arr[1]));
        case 17:
            return dic ? SubKindValue(*this, arr, dic) : kNoValue;
        case 24:
            // Returns the id itself so that it meets a target equal to the id: fields 24, 1005
            // compare 1005 with 1005 when listed, and 0 with 1005 when not.
            return Contains(overSide, arr[1]) ? arr[1] : 0;
        case 25: {
            TreeData::Our* our = Our();
            if (!our || !our->Achieve() || !Fits32(arr[1]) || arr[1] < 0) {
                return 0;
            }
            return TextTool::StringGetOne(our->Achieve()->RoleAction(), static_cast<int>(arr[1]));
        }
        case 28: {
            std::int64_t held = Held(arr[1]);
            // Both ends are included: fields 28, 7, 10 give 1 with 1 to 10 of item 7 held, and 0
            // with none or 11.
            return held >= 1 && held <= arr[2] ? 1 : 0;
        }
        // Listed by number so that they do not reach the default case, which would read their
        // second field as an item id.
        case 3:
        case 4:
        case 5:
        case 6:
        case 12:
        case 23:
        case 26:
        case 27:
            return kNoValue;  // answered by TaskDataMain, which never misses them
        default:
            return Held(arr[1]);
    }
}

// =============================================================================================
// [SECTION] first kills
// =============================================================================================

namespace {

// Whether the first-kill record under `key` has a kill at level `lv`.
bool KillAt(const std::string& key, std::int32_t lv) {
    TreeData::Our* our = Our();
    if (!our || !our->Temp1() || !our->Temp1()->FirstKillMap() || lv < 0) {
        return false;
    }
    auto entry = our->Temp1()->FirstKillMap()->Find(key);
    // The level is the position read from the record's text, and a value above 0 there counts as a
    // kill.
    return entry && TextTool::StringGetOne(entry->Value(), lv) > 0;
}

std::string AreaKey(std::int32_t area, std::int32_t npcType) {
    return Decimal(area) + ":" + Decimal(npcType);
}

// Area 2, island 15 and type 11 give "2:15:11", while AreaKey gives "2:11". The number of parts
// keeps the two sorts of key apart in the one map.
std::string IslandKey(std::int32_t area, std::int32_t island, std::int32_t npcType) {
    return Decimal(area) + ":" + Decimal(island) + ":" + Decimal(npcType);
}

bool IsIslandMonster(std::int32_t npcType) {
    return npcType >= 10 && npcType <= 12;
}

}  // namespace

std::int32_t TaskData::GetHadFirstKill(std::int32_t lv, std::int32_t npcType) {
    std::vector<std::int32_t> areas;
    // The same number serves as the system id asked of UnLockMgr and as the area id in the keys,
    // so kills in an area that is not open are ignored.
    for (std::int32_t area : {1, 2, 3}) {
        if (UnLockMgr::IsUIOpenSystem(area)) {
            areas.push_back(area);
        }
    }
    if (IsIslandMonster(npcType)) {
        auto table = TableCache::Instance().explore_areaTable();
        for (std::int32_t area : areas) {
            auto row = table->Get(area);
            if (!row) {
                continue;
            }
            for (std::string_view island : farsail::text::Split(row->islandSceneId, u'|')) {
                // An island id that is not a number is skipped and the rest of the list is still
                // searched.
                farsail::ParseResult<std::int32_t> id = farsail::ParseInt32(island);
                if (id && KillAt(IslandKey(area, id.value, npcType), lv)) {
                    return 1;
                }
            }
        }
    }
    // Type 13 has no lookup under area keys. Types 10 to 12 do go on to the area keys when no
    // island matched.
    if (npcType == 13) {
        return 0;
    }
    for (std::int32_t area : areas) {
        if (KillAt(AreaKey(area, npcType), lv)) {
            return 1;
        }
    }
    return 0;
}

std::int32_t TaskData::GetHadFirstKillWithSceneId(std::int32_t lv, std::int32_t npcType, std::int32_t areaId,
                                                  std::int32_t islandId) {
    if (IsIslandMonster(npcType)) {
        // For types 10 to 12, island 0 ends the search at once, but an island without a kill still
        // falls back to the area key. Other types ignore islandId.
        if (islandId == 0) {
            return 0;
        }
        if (KillAt(IslandKey(areaId, islandId, npcType), lv)) {
            return 1;
        }
    }
    if (npcType == 13) {
        return 0;
    }
    return KillAt(AreaKey(areaId, npcType), lv) ? 1 : 0;
}
