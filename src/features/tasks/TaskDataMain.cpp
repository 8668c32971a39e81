// TaskDataMain: the condition kinds over the hero caches and the hero badge checks.
#include "features/tasks/TaskDataMain.h"

#include <set>

#include "data/generated/TreeData_Our.gen.h"
#include "features/TaskData.h"
#include "features/guides/UnLockMgr.h"
#include "features/tasks/ConditionParse.h"
#include "features/tasks/TaskTree.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"

using namespace farsail::tasks;

namespace {

using HeroMap = TaskDataMain::Map<HaveHeroDiconeMain>;

// Counts are summed as 32-bit integers and widened.
template <typename Pred>
std::int64_t CountHeroes(const HeroMap& heroes, Pred pred) {
    std::int32_t count = 0;
    for (const auto& [key, hero] : heroes) {
        if (pred(key, *hero)) {
            // Add32 wraps on overflow, where a plain signed addition would be undefined behaviour.
            count = Add32(count, 1);
        }
    }
    return count;
}

// Over every owned hero, the worn pieces (of `Equips` or `InsDic`) that pass.
template <typename Member, typename Pred>
std::int64_t CountWorn(const HeroMap& heroes, Member member, Pred pred) {
    std::int32_t count = 0;
    for (const auto& [key, hero] : heroes) {
        for (const auto& [serial, piece] : (*hero).*member) {
            // Null pieces are dropped here, so a predicate can use its argument without a check of
            // its own.
            if (piece && pred(*piece)) {
                count = Add32(count, 1);
            }
        }
    }
    return count;
}

// The sum of a field over the owned heroes of battle team "1".
template <typename Field>
std::int64_t SumTeam(const HeroMap& heroes, Field field) {
    TreeData::Our* our = Our();
    if (!our || !our->OurBattle() || !our->OurBattle()->OurBattleDic()) {
        return 0;
    }
    auto team = our->OurBattle()->OurBattleDic()->Find("1");
    if (!team || !team->OurBattleHeroList()) {
        return 0;
    }
    std::int32_t sum = 0;
    for (const auto& member : *team->OurBattleHeroList()) {
        if (!member) {
            continue;
        }
        // The battle team gives hero ids as numbers while the cache is keyed by decimal text,
        // hence the conversion. A member with no record in the cache adds nothing to the sum.
        auto it = heroes.find(Decimal(member->Key()));
        if (it != heroes.end()) {
            sum = Add32(sum, field(*it->second));
        }
    }
    return sum;
}

// The pointer is borrowed from the cache and lasts only as long as the record stays in it, so
// callers read their field at once and keep nothing.
const HaveHeroDiconeMain* Owned(const HeroMap& heroes, std::int64_t id) {
    auto it = heroes.find(Decimal(id));
    return it == heroes.end() ? nullptr : it->second.get();
}

}  // namespace

// A text that does not parse gives the no-value marker, which callers can tell apart from a real
// count of 0. The local shared pointer keeps the parsed fields alive while the other overload
// reads them.
std::int64_t TaskDataMain::GetAssertValue(std::string_view assertStr, const Dic* dic) {
    std::shared_ptr<const ParsedCondition> parsed = ParseCondition(assertStr);
    return parsed->ok ? GetAssertValue(parsed->arr, dic) : TaskData::kNoValue;
}

std::int64_t TaskDataMain::GetAssertValue(const std::vector<std::int64_t>& arr, const Dic* dic) {
    // This is the one test ahead of the indexing below, which reaches arr[3] in sub-kind 3070. A
    // new case that reads another field relies on it too.
    if (!HasValueFields(arr)) {
        return TaskData::kNoValue;
    }
    const HeroMap& heroes = haveHeros;
    switch (arr[0]) {
        // Kinds 3 and 5 count heroes at or above the wanted number, kind 4 only exact matches.
        // With stars 3, 5 and 6, the condition {3, 5} gives 2; with qualities 4 and 5, {4, 4}
        // gives 1.
        case 3:
            return CountHeroes(
                heroes, [&](const std::string&, const HaveHeroDiconeMain& h) { return h.Star >= arr[1]; });
        case 4:
            return CountHeroes(
                heroes, [&](const std::string&, const HaveHeroDiconeMain& h) { return h.Qua == arr[1]; });
        case 5:
            return CountHeroes(
                heroes, [&](const std::string&, const HaveHeroDiconeMain& h) { return h.Lv >= arr[1]; });
        case 6:
            return CountHeroes(heroes, [](const std::string&, const HaveHeroDiconeMain&) { return true; });
        // A hero that is not owned reads as 0, not as the no-value marker: the kind is handled
        // here, there is just no progress yet.
        case 12: {
            const HaveHeroDiconeMain* h = Owned(heroes, arr[1]);
            return h ? h->Star : 0;
        }
        // The search starts from 0, so an empty cache answers 0.
        case 23: {
            std::int32_t best = 0;
            for (const auto& [key, hero] : heroes) {
                best = std::max(best, hero->Lv);
            }
            return best;
        }
        case 26: {
            const HaveHeroDiconeMain* h = Owned(heroes, arr[1]);
            return h ? h->Lv : 0;
        }
        case 27: {
            const HaveHeroDiconeMain* h = Owned(heroes, arr[1]);
            return h ? h->Power : 0;
        }
        // Kind 17 alone leaves this switch; its sub-kind in arr[1] is decided by the second one.
        case 17:
            break;
        default:
            return TaskData::kNoValue;
    }
    // The dictionary is only tested for presence. None of the sub-kinds below reads a counter from
    // it.
    if (!dic) {
        return TaskData::kNoValue;
    }
    using Equip = UserEquipsoneMain;
    using Ins = InsDiconeMain;
    switch (arr[1]) {
        case 3062:
            return CountHeroes(heroes, [&](const std::string&, const HaveHeroDiconeMain& h) {
                return h.Star == arr[2] && h.Qua == 5;
            });
        // The quality compared here comes from the hero table, not from the cached Qua that 3062
        // uses. A key that is no number, or has no row, is not counted.
        case 3063: {
            auto table = TableCache::Instance().heroTable();
            return CountHeroes(heroes, [&](const std::string& key, const HaveHeroDiconeMain&) {
                farsail::ParseResult<std::int32_t> id = farsail::ParseInt32(key);
                auto row = id ? table->Get(id.value) : nullptr;
                return row && row->hero_quality == arr[2];
            });
        }
        // Counts worn inscriptions that are exclusive to some hero; whether the wearer is that
        // hero is not compared.
        case 3064:
            return CountWorn(heroes, &HaveHeroDiconeMain::InsDic,
                             [](const Ins& i) { return i.ExclusiveHero > 0; });
        case 3065:
            return CountWorn(heroes, &HaveHeroDiconeMain::InsDic,
                             [&](const Ins& i) { return i.Quality >= arr[2]; });
        case 3066:
            return CountWorn(heroes, &HaveHeroDiconeMain::Equips,
                             [&](const Equip& e) { return e.Lv >= arr[2]; });
        // These two walk the whole equipment cache, so spare pieces count as well, whereas 3066
        // and 3070 see only what heroes wear.
        case 3067:
        case 3069: {
            std::int32_t count = 0;
            for (const auto& [serial, piece] : userEquips) {
                bool pass = arr[1] == 3067 ? piece->AdditionsCount >= arr[2] : piece->Lv >= arr[2];
                if (pass) {
                    count = Add32(count, 1);
                }
            }
            return count;
        }
        case 3068:
            return CountWorn(heroes, &HaveHeroDiconeMain::InsDic,
                             [&](const Ins& i) { return i.Lv >= arr[2]; });
        // Both thresholds must hold for the same piece; a high quality on one and a high star on
        // another do not add up to a match.
        case 3070:
            return CountWorn(heroes, &HaveHeroDiconeMain::Equips,
                             [&](const Equip& e) { return e.Quality >= arr[2] && e.Star >= arr[3]; });
        case 3092:
            return SumTeam(heroes, [](const HaveHeroDiconeMain& h) { return h.Lv; });
        case 3093:
            return SumTeam(heroes, [](const HaveHeroDiconeMain& h) { return h.Star; });
        default:
            return TaskData::kNoValue;
    }
}

// Stops at the first match. An inscription that some hero already wears has a nonzero HeroId and
// does not count, even if it is exclusive to this hero.
bool TaskDataMain::CheckHaveHeroIns(std::int32_t heroId) {
    for (const auto& [serial, ins] : userInss) {
        if (ins->HeroId == 0 && ins->ExclusiveHero == heroId) {
            return true;
        }
    }
    return false;
}

namespace {

// The slot of a piece: parts 1-6 of qualities 3, 4, 5 give slots 0-5, 6-11, 12-17.
std::int32_t Slot(std::int32_t partType, std::int32_t quality) {
    // Part 1 of quality 3 gives 1 + 18 - 19 = 0 and part 6 of quality 5 gives 6 + 30 - 19 = 17.
    // Part 6 of quality 2 gives -1, which no tier loop visits, so lower qualities never raise a
    // badge.
    return Add32(partType, Add32(Mul32(quality, 6), -19));
}

}  // namespace

farsail::OrderedMap<std::string, std::array<std::int32_t, 3>> TaskDataMain::CheckHeroEquip(
    const std::vector<std::string>& inBattleHeros) {
    farsail::OrderedMap<std::string, std::array<std::int32_t, 3>> result;
    // Seeding comes first so that heroes outside the line-up are present too. The write further
    // down uses only ids found in haveHeros, so it adds no key.
    for (const auto& [key, hero] : haveHeros) {
        result[key] = {0, 0, 0};
    }
    const bool gates[3] = {true, UnLockMgr::IsUIOpenSystem(32), UnLockMgr::IsUIOpenSystem(33)};

    farsail::OrderedMap<std::int32_t, std::set<std::int32_t>> spare;  // equipment type -> slots
    for (const auto& [serial, piece] : userEquips) {
        if (piece->HeroId <= 0) {
            spare[piece->Type].insert(Slot(piece->PartType, piece->Quality));
        }
    }
    auto equipTable = TableCache::Instance().equipTable();
    for (const std::string& id : inBattleHeros) {
        auto it = haveHeros.find(id);
        if (it == haveHeros.end()) {
            continue;
        }
        const HaveHeroDiconeMain& hero = *it->second;
        std::set<std::int32_t> worn;
        // Worn pieces get their slot from the equipment table by Id, spare ones from the fields of
        // their own record. A worn piece without a table row fills no slot.
        for (const auto& [serial, piece] : hero.Equips) {
            if (auto row = equipTable->Get(piece->Id)) {
                worn.insert(Slot(row->equip_part_type, row->quality));
            }
        }
        auto mine = spare.find(hero.Classify);
        if (mine == spare.end()) {
            continue;
        }
        for (std::int32_t t = 0; t < 3; ++t) {
            if (!gates[t]) {
                continue;
            }
            for (std::int32_t s = 6 * t; s < 6 * t + 6; ++s) {
                // Tier 1 covers slots 6 to 11, so a spare in slot 8 with nothing worn in slot 8
                // sets the middle flag. One such slot settles the tier, and the next tier is still
                // examined. Only the same slot is compared.
                if (!worn.contains(s) && mine->second.contains(s)) {
                    result[id][static_cast<std::size_t>(t)] = 1;
                    break;
                }
            }
        }
    }
    return result;
}
