// TaskData: the refresh of the hero, equipment and inscription caches of
// TaskDataMain, and the system side-task list (see TaskData.h).
//
// The caches follow the server values pair by pair. Equipment and inscriptions
// must be stored before the heroes that wear them: a hero links only serials the
// caches already hold. A piece stored with a new wearer leaves the former
// wearer's map at once, so no piece is ever counted for two heroes.
#include <algorithm>
#include <string>

#include "data/TreeCollections.h"
#include "data/TreeJson.h"
#include "data/generated/TreeData_Local.gen.h"
#include "data/generated/TreeData_Our.gen.h"
#include "features/guides/UnLockMgr.h"
#include "features/tasks/TaskDataMain.h"
#include "features/tasks/TaskTree.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/ListTool.h"
#include "util/TextTool.h"

using namespace farsail::tasks;

namespace {

// Node keys that RefreshTaskDataMain compares with the key of a server pair; other keys leave the
// caches alone. kOurHero and kOurItem carry a whole node with the maps inside it, while the other
// three carry the map itself, which decides between ReadNode and ReadMap.
constexpr std::int32_t kOurHero = -779870080;
constexpr std::int32_t kHaveHeroDic = 1501018624;
constexpr std::int32_t kOurItem = -951540608;
constexpr std::int32_t kUserEquips = -416420480;
constexpr std::int32_t kUserInss = -1919347328;

// A value that maps to no object at all: blank, or the word null.
bool MapsToNothing(std::string_view json) {
    // Only the outer whitespace is dropped: for "  null " first is 2 and last is 5, so the four
    // characters between them are compared. An empty text has no first character and counts as
    // nothing too.
    const std::size_t first = json.find_first_not_of(" \t\n\r");
    if (first == std::string_view::npos) {
        return true;
    }
    const std::size_t last = json.find_last_not_of(" \t\n\r");
    return json.substr(first, last - first + 1) == "null";
}

template <typename E>
farsail::Result<farsail::TreeMap<E>> ReadMap(std::string_view json) {
    farsail::Result<farsail::TreeMapBase> read =
        farsail::TreeJson::ReadMap(json, farsail::TreeMeta::Info<E>());
    if (!read) {
        return farsail::Error{read.error()};
    }
    farsail::TreeMap<E> typed;
    // The reader returns the untyped base, so its contents are moved into the base part of a typed
    // map. This holds because the entries were read with the type information of the same E; the
    // two must stay in step.
    static_cast<farsail::TreeMapBase&>(typed) = std::move(read.value());
    return typed;
}

template <typename T>
farsail::Result<std::shared_ptr<T>> ReadNode(std::string_view json) {
    farsail::Result<std::shared_ptr<void>> read =
        farsail::TreeJson::ReadRecord(json, farsail::TreeMeta::Info<T>());
    if (!read) {
        return farsail::Error{read.error()};
    }
    // The cast is unchecked and is right only because the record was read with Info<T>. It keeps
    // the shared ownership of the untyped pointer.
    return std::static_pointer_cast<T>(std::move(read.value()));
}

// Callers parse the whole value before they touch a cache, which is why a failure can leave every
// cache as it was.
void RefreshFailed(std::int32_t key, const std::string& error) {
    farsail::engine::Log::Error("TaskData.RefreshTaskDataMain: the value of key " + Decimal(key) +
                                " does not map, the caches keep their state: " + error);
}

template <typename V>
using CacheMap = TaskDataMain::Map<V>;
// A pointer to the hero's map member, so that the same code serves Equips with the equipment cache
// and InsDic with the inscription cache.
template <typename V>
using WornMap = HaveHeroDiconeMain::Map<V> HaveHeroDiconeMain::*;

// Applies equipment or inscription deltas: an entry whose Key is below 0 or whose Id is 0
// removes its serial; any other is stored as a new record made by `make`. A record stored
// with another wearer than the old one leaves the former wearer's map.
template <typename E, typename V, typename Make>
void StoreDeltas(const farsail::TreeMap<E>& deltas, CacheMap<V>& cache, WornMap<V> worn, Make make) {
    TaskDataMain& main = TaskDataMain::Instance();
    for (const auto& [key, e] : deltas) {
        if (!e) {
            continue;
        }
        auto old = cache.find(key);
        if (e->Key() < 0 || e->Id() == 0) {
            if (old != cache.end()) {
                cache.erase(old);
            }
            continue;
        }
        if (old != cache.end()) {
            // The stored record is the only note of the previous wearer. Example: serial "77" was
            // worn by hero 5 and now names hero 9, so it leaves the map of hero "5";
            // AttachToWearers then puts it on hero "9". With a new HeroId of 0 it leaves hero "5"
            // and is attached to nobody. An unchanged wearer keeps its link until the attach step
            // replaces it.
            const std::int32_t former = old->second->HeroId;
            auto hero = former > 0 && former != e->HeroId() ? main.haveHeros.find(Decimal(former))
                                                            : main.haveHeros.end();
            if (hero != main.haveHeros.end()) {
                ((*hero->second).*worn).erase(key);
            }
        }
        // Storing comes last because it replaces the record from which the former wearer was just
        // read.
        cache.insert_or_assign(key, make(*e));
    }
}

// Puts the cached record of every delta with a wearer into that owned hero's map.
template <typename E, typename V>
void AttachToWearers(const farsail::TreeMap<E>& deltas, const CacheMap<V>& cache, WornMap<V> worn) {
    TaskDataMain& main = TaskDataMain::Instance();
    for (const auto& [key, e] : deltas) {
        if (!e || e->HeroId() == 0) {
            continue;
        }
        auto hero = main.haveHeros.find(Decimal(e->HeroId()));
        auto record = cache.find(key);
        // The link is renewed even when the wearer is unchanged, because StoreDeltas made a new
        // record and the hero's map would otherwise go on sharing the old one. A hero not cached
        // yet is skipped; SetHaveHeros links its pieces when it is stored.
        if (hero != main.haveHeros.end() && record != cache.end()) {
            ((*hero->second).*worn).insert_or_assign(key, record->second);
        }
    }
}

// The cached records of the serials a hero entry lists (missing ones left out, a serial
// listed twice taken once).
template <typename W, typename V, typename Serial>
HaveHeroDiconeMain::Map<V> Linked(const farsail::TreeMap<W>* listed, const CacheMap<V>& cache,
                                  Serial serialOf) {
    HaveHeroDiconeMain::Map<V> out;
    if (!listed) {
        return out;
    }
    for (const auto& [slot, w] : *listed) {
        if (!w) {
            continue;
        }
        // The result is keyed by serial, not by the slot the hero entry uses, so that StoreDeltas
        // and AttachToWearers can find the same piece under the delta's key.
        std::string serial = Decimal(serialOf(*w));
        auto record = cache.find(serial);
        if (record != cache.end()) {
            out.emplace(std::move(serial), record->second);
        }
    }
    return out;
}

}  // namespace

// =============================================================================================
// [SECTION] refresh from server values
// =============================================================================================

void TaskData::RefreshTaskDataMain(std::int32_t hashKey, std::string_view result) {
    if (hashKey != kOurHero && hashKey != kHaveHeroDic && hashKey != kOurItem && hashKey != kUserEquips &&
        hashKey != kUserInss) {
        return;
    }
    // Tested before any parsing, so a blank or null value of one of the five keys leads to a
    // refresh from the tree instead of an error line.
    if (MapsToNothing(result)) {
        RefreshTaskDataMain(nullptr, nullptr, nullptr);
        return;
    }
    switch (hashKey) {
        case kOurHero: {
            auto hero = ReadNode<TreeData::Hero>(result);
            if (!hero) {
                return RefreshFailed(hashKey, hero.error());
            }
            // The parsed node owns the map and outlives this call. A node without HaveHeroDic
            // passes null here, which makes all three arguments null and so takes the path that
            // reads the tree.
            RefreshTaskDataMain(hero.value()->HaveHeroDic().get(), nullptr, nullptr);
            return;
        }
        case kHaveHeroDic: {
            auto heroes = ReadMap<TreeData::HaveHeroDicone>(result);
            if (!heroes) {
                return RefreshFailed(hashKey, heroes.error());
            }
            RefreshTaskDataMain(&heroes.value(), nullptr, nullptr);
            return;
        }
        case kOurItem: {
            auto item = ReadNode<TreeData::Item>(result);
            if (!item) {
                return RefreshFailed(hashKey, item.error());
            }
            // One item value may bring both maps, or only one of them. With neither, this too
            // becomes the refresh from the tree.
            RefreshTaskDataMain(nullptr, item.value()->UserEquips().get(), item.value()->UserInss().get());
            return;
        }
        case kUserEquips: {
            auto equips = ReadMap<TreeData::UserEquipsone>(result);
            if (!equips) {
                return RefreshFailed(hashKey, equips.error());
            }
            RefreshTaskDataMain(nullptr, &equips.value(), nullptr);
            return;
        }
        // Only kUserInss gets here, since the test at the top let five keys through and four have
        // their own case. A key added to that test needs a case as well, or its value would be
        // read as an inscription map.
        default: {
            auto inss = ReadMap<TreeData::UserInssone>(result);
            if (!inss) {
                return RefreshFailed(hashKey, inss.error());
            }
            RefreshTaskDataMain(nullptr, nullptr, &inss.value());
            return;
        }
    }
}

void TaskData::RefreshTaskDataMain(const TreeMap<TreeData::HaveHeroDicone>* heroData,
                                   const TreeMap<TreeData::UserEquipsone>* equipData,
                                   const TreeMap<TreeData::UserInssone>* insData) {
    TaskDataMain& main = TaskDataMain::Instance();
    // Hero data is handled alone: equipment or inscriptions passed along with it are not looked
    // at.
    if (heroData) {
        SetHaveHeros(*heroData);
        return;
    }
    if (equipData) {
        SetUserEquips(*equipData);
        // Attaching looks records up in the cache, so it has to follow the store.
        AttachToWearers(*equipData, main.userEquips, &HaveHeroDiconeMain::Equips);
    }
    if (insData) {
        SetUserInss(*insData);
        AttachToWearers(*insData, main.userInss, &HaveHeroDiconeMain::InsDic);
    }
    if (!heroData && !equipData && !insData) {
        TreeData::Our* our = Our();
        if (!our) {
            return;
        }
        // Inscriptions and equipment go in before the heroes, because SetHaveHeros links only the
        // serials it finds in these caches. No attach step is needed here, as each hero's maps are
        // built from its own lists.
        if (our->Item() && our->Item()->UserInss()) {
            SetUserInss(*our->Item()->UserInss());
        }
        if (our->Item() && our->Item()->UserEquips()) {
            SetUserEquips(*our->Item()->UserEquips());
        }
        if (our->Hero() && our->Hero()->HaveHeroDic()) {
            SetHaveHeros(*our->Hero()->HaveHeroDic());
        }
    }
}

void TaskData::SetHaveHeros(const TreeMap<TreeData::HaveHeroDicone>& heroData) {
    // With the editor tool flag set, the hero cache is left untouched in the "Battle" scene;
    // SetUserEquips and SetUserInss have no such condition.
    if (SceneMainData::isEditorTool && SceneMainData::CurrentSceneName() == "Battle") {
        return;
    }
    TaskDataMain& main = TaskDataMain::Instance();
    auto heroTable = TableCache::Instance().heroTable();
    for (const auto& [key, e] : heroData) {
        if (!e) {
            continue;
        }
        // A negative Key inside the entry marks a removal, while the map key tells which hero
        // goes.
        if (e->Key() < 0) {
            main.haveHeros.erase(key);
            continue;
        }
        // Both maps are built anew from the entry's lists and the present caches; nothing is
        // carried over from the hero's previous record. A piece that reaches its cache later is
        // linked by AttachToWearers.
        HaveHeroDiconeMain::Map<InsDiconeMain> insDic = Linked(
            e->InsDic().get(), main.userInss, [](const TreeData::InsDicone& w) { return w.InsSerId(); });
        HaveHeroDiconeMain::Map<UserEquipsoneMain> equips = Linked(
            e->Equips().get(), main.userEquips, [](const TreeData::Equipsone& w) { return w.EquipSerId(); });
        farsail::ParseResult<std::int32_t> id = farsail::ParseInt32(key);
        // The class comes from the hero table, not from the server entry. A key that is no number
        // or has no row gives class 0, and the hero is still stored.
        auto row = id ? heroTable->Get(id.value) : nullptr;
        main.haveHeros.insert_or_assign(key, std::make_shared<HaveHeroDiconeMain>(
                                                 e->Lv(), e->Star(), e->Qua(), row ? row->hero_classify : 0,
                                                 e->Power(), std::move(insDic), std::move(equips)));
    }
}

void TaskData::SetUserEquips(const TreeMap<TreeData::UserEquipsone>& equipData) {
    auto equipTable = TableCache::Instance().equipTable();
    StoreDeltas(equipData, TaskDataMain::Instance().userEquips, &HaveHeroDiconeMain::Equips,
                [&](const TreeData::UserEquipsone& e) {
                    // Type, part, quality and star come from the equipment row and read 0 when it
                    // is missing; the other values come from the server entry. The HeroId stored
                    // here is what StoreDeltas reads as the former wearer at the next change.
                    auto row = equipTable->Get(e.Id());
                    const auto additions =
                        e.Additions() ? static_cast<std::int32_t>(e.Additions()->size()) : 0;
                    return std::make_shared<UserEquipsoneMain>(
                        e.Id(), e.Lv(), e.State(), e.Race(), row ? row->equip_type : 0,
                        row ? row->equip_part_type : 0, e.HeroId(), row ? row->quality : 0,
                        row ? row->star : 0, additions, e.AwakenLv());
                });
}

void TaskData::SetUserInss(const TreeMap<TreeData::UserInssone>& insData) {
    auto insTable = TableCache::Instance().inscriptionsTable();
    StoreDeltas(insData, TaskDataMain::Instance().userInss, &HaveHeroDiconeMain::InsDic,
                [&](const TreeData::UserInssone& e) {
                    // A missing row gives 0 for the quality and for the row's own heroId, which is
                    // a different value from the wearer's HeroId taken from the entry.
                    auto row = insTable->Get(e.Id());
                    return std::make_shared<InsDiconeMain>(e.Lv(), row ? row->prop_quality : 0, e.HeroId(),
                                                           row ? row->heroId : 0);
                });
}

// =============================================================================================
// [SECTION] side-task list
// =============================================================================================

void TaskData::SetMGTaskData() {
    gmdatas.clear();
    TreeData::Our* our = Our();
    if (our && our->Mission() && our->Mission()->Missions() && our->Mission()->Missions()->MissionsMap()) {
        for (const auto& [key, entry] : *our->Mission()->Missions()->MissionsMap()) {
            farsail::ParseResult<std::int32_t> group = farsail::ParseInt32(key);
            // Null entries are dropped here because ShowFiterGMData reads the Level of each entry
            // without testing it.
            if (group && entry) {
                gmdatas.insert_or_assign(group.value, entry);
            }
        }
    }
    // Must be set before the list is built, since CanShow compares it with the first open
    // condition of each step.
    mainIndex = GetAssertValue("1_410069", nullptr);
    ShowFiterGMData();
}

void TaskData::ShowFiterGMData() {
    ShowGMDatas.clear();
    overSide.clear();
    TableMgr& mgr = TableMgr::Instance();
    // Has to run before SideTaskTable is dereferenced on the next line.
    mgr.InitSideTaskDatas();
    const auto& sideTasks = *mgr.SideTaskTable;

    // First pass: the finished steps of all groups are gathered before any step is tested, because
    // an open condition may name a step of another group. With Level 3 in a group of five steps,
    // the ids of steps 1, 2 and 3 go into overSide.
    for (const auto& [group, entry] : gmdatas) {
        auto steps = sideTasks.find(group);
        if (group == 0 || steps == sideTasks.end()) {
            continue;
        }
        // Steps are numbered 1 .. size: a larger Level names no further step.
        const std::int64_t last =
            std::min<std::int64_t>(entry->Level(), static_cast<std::int64_t>(steps->second.size()));
        for (std::int32_t n = 1; n <= last; ++n) {
            auto step = steps->second.find(n);
            if (step == steps->second.end()) {
                continue;
            }
            overSide.push_back(step->second->id);
        }
    }

    std::vector<std::shared_ptr<Table::side_mission>> kept;
    for (const auto& [group, steps] : sideTasks) {
        auto done = gmdatas.find(group);
        // The candidate is the step after the finished ones: Level 3 gives step 4, and a group
        // without an entry starts at step 1. The sum is made in 64 bits so that the largest Level
        // cannot overflow, and a result beyond 32 bits counts as no step. A group whose last step
        // is finished finds none and shows nothing.
        const std::int64_t next =
            done == gmdatas.end() ? 1 : static_cast<std::int64_t>(done->second->Level()) + 1;
        auto step = next <= INT32_MAX ? steps.find(static_cast<std::int32_t>(next)) : steps.end();
        if (step == steps.end()) {
            continue;
        }
        const std::shared_ptr<Table::side_mission>& row = step->second;
        TextTool::Parsed<std::vector<std::int32_t>> open = TextTool::SplitToInt(row->OpenCondition, u'|');
        // An OpenCondition that does not parse as whole numbers keeps the step off the list.
        if (open && CanShow(0, open.value(), row->Union)) {
            kept.push_back(row);
        }
    }

    for (const auto& row : kept) {
        auto item = std::make_shared<GMItem>();
        item->GMTable = row;
        for (const auto& result : GetResultData(TaskType::systemside, row->id)) {
            item->Cur.push_back(result->CurrentNum);
            item->Max.push_back(result->MaxNum);
        }
        // Cur and Max are filled in pairs, and a step without display records gets the pair 0 and
        // 0, so neither list is ever empty.
        if (item->Cur.empty()) {
            item->Cur.push_back(0);
            item->Max.push_back(0);
        }
        item->States = AssertCondition(TaskType::systemside, row->id) ? 1 : 0;
        ShowGMDatas.push_back(std::move(item));
    }
    GMTaskSort();
}

bool TaskData::CanShow(std::int32_t, const std::vector<std::int32_t>& conditions, std::string_view union_) {
    // Example: for the conditions 120, 0, 3005 the main story must stand at 120 or more, the 0 is
    // passed over, and 3005 must be in overSide.
    if (conditions.empty() || mainIndex < conditions[0]) {
        return false;
    }
    for (std::size_t i = 1; i < conditions.size(); ++i) {
        if (conditions[i] != 0 &&
            std::find(overSide.begin(), overSide.end(), conditions[i]) == overSide.end()) {
            return false;
        }
    }
    if (union_.empty()) {
        return true;
    }
    farsail::ParseResult<std::int32_t> unlock = farsail::ParseInt32(union_);
    return unlock && UnLockMgr::IsUIOpenSystem(unlock.value);
}

void TaskData::GMTaskSort() {
    TreeData::Local* local = Local();
    const std::int32_t first = local ? local->FirsthId() : 0;
    ShowGMDatas = ListTool::SortFirstMiddeDown<std::shared_ptr<GMItem>>(
        ShowGMDatas, [first](const std::shared_ptr<GMItem>& item) -> std::int32_t {
            // Done is tested first, so a finished item of the preferred group still ranks with the
            // done ones. With first at 7, an open item of group 2, a done item and an open item of
            // group 7 rank 1, -1 and 0, which orders them done, group 7, group 2.
            if (item->States == 1) {
                return -1;
            }
            return item->GMTable && item->GMTable->task_type == first ? 0 : 1;
        });
}
