// ItemMgrMain: the bag lists (equipment, items and skill books, inscriptions, pieces,
// material cards) and their tab splits.
//
// Sections: [shared] [equipment] [items] [inscriptions] [pieces] [material cards]
// The choice lists of a hero slot are in ItemMgrMain_choice.cpp.
#include "features/bag/ItemMgrMain.h"

#include "features/bag/ItemMgrMain_internal.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "tables/rows/TableMenu.gen.h"
#include "triggers/MainStoyrMgr.h"

using namespace farsail::bag;
using farsail::Format;
// Turns the player's item records and the static tables into filtered, sorted maps, and then
// splits the keys of such a map into tab lists. The maps keep insertion order, so the order made
// by a sort method carries over into the tabs built from its result. Bad tree keys are logged and
// skipped, whereas a table row that RowOf cannot find ends the call with an error and no partial
// list. GetInsData and GetInsIds also leave results in the members SameIns and insIdsCount, which
// they replace just before a successful return.
template <typename T>
using Result = farsail::Result<T>;
using Log = farsail::engine::Log;

// ------------------------------------------------------------------ [shared]

namespace farsail::bag {

// `out` is written only on success. The caller skips the entry on false, so one bad key costs one
// entry and not the list; `node` serves the log text.
bool ParseTreeKey(std::string_view key, std::string_view node, int32_t& out) {
    auto parsed = farsail::ParseInt32(key);
    if (!parsed) {
        Log::Error(std::string(node) + ": key \"" + std::string(key) +
                   "\" is not a decimal number, left out");
        return false;
    }
    out = *parsed;
    return true;
}

// A null list leaves the filter inactive. A given list makes it active even when none of its picks
// can be resolved, and Pass then finds no match for any piece.
SubAttributePick::SubAttributePick(const std::vector<int32_t>* picks) {
    if (!picks) {
        return;
    }
    m_active = true;
    const std::vector<std::string>& keys = TableHelp::addtionlist();
    for (int32_t pick : *picks) {
        // Picks are positions in the addtionlist table; one outside it is ignored.
        if (pick < 0 || static_cast<size_t>(pick) >= keys.size()) {
            continue;
        }
        const std::string& key = keys[static_cast<size_t>(pick)];
        // A key has the form type_kind: "3_1" gives type 3 and kind 1. The pair is kept only when
        // both halves are numbers.
        size_t cut = key.find('_');
        auto type = farsail::ParseInt32(std::string_view(key).substr(0, cut));
        auto kind = farsail::ParseInt32(cut == std::string::npos ? std::string_view{}
                                                                 : std::string_view(key).substr(cut + 1));
        if (type && kind) {
            m_named.emplace_back(*type, *kind);
        }
    }
}

// One matching addition is enough, and both type and kind have to agree. A piece without additions
// does not pass.
Result<bool> SubAttributePick::Pass(const TreeData::UserEquipsone& equip) const {
    const auto& adds = equip.Additions();
    if (!adds) {
        return false;
    }
    for (const auto& one : *adds) {
        if (!one) {
            continue;
        }
        // The row is needed for its existence alone: an addition of unknown type is reported as an
        // error, unless an earlier addition has already matched.
        auto row = farsail::heroes::HeroValue(one->AddType());
        if (!row) {
            return Err{row.error()};
        }
        for (const auto& [type, kind] : m_named) {
            if (one->AddType() == type && one->ValueType() == kind) {
                return true;
            }
        }
    }
    return false;
}

farsail::Result<bool> PassEquipRest(const Table::equip& row, const TreeData::UserEquipsone& equip,
                                    std::optional<int32_t> star, std::optional<int32_t> appraisal,
                                    const SubAttributePick& subs) {
    if (star) {
        // Pick 1 becomes 3 and lets stars up to 3 through; pick 2 becomes 4 and asks for exactly 4
        // stars. Pick 0 becomes 2, which meets neither test and so filters nothing.
        int32_t s = *star + 2;
        if (s == 3 ? row.star > 3 : (s > 3 && row.star != s)) {
            return false;
        }
    }
    if (!PassAppraisal(appraisal, equip.State())) {
        return false;
    }
    // The sub-attribute test comes last; it is the one part of this check that can fail with an
    // error, and a piece refused above does not reach it.
    return subs.Active() ? subs.Pass(equip) : farsail::Result<bool>(true);
}

// Slot 1 holds the worn choice, 2 the quality, 3 the star and 4 the types. The position table is
// built only when types were picked, because Pass needs it in that case alone.
InsSlots::InsSlots(const ItemMgrMain::ChoiceMap* choose)
    : m_worn(Single(choose, 1)),
      m_quality(Single(choose, 2)),
      m_star(Single(choose, 3)),
      m_types(Multi(choose, 4)) {
    if (m_types) {
        m_positions = InsTypePositions();
    }
}

// Quality picks are shifted by two, so pick 1 asks for prop_quality 3. Star picks are taken as
// they are: pick 4 asks for 4 stars. For both, 0 lets everything through.
bool InsSlots::Pass(const Table::inscriptions& row, int32_t heroId) const {
    return PassWorn(m_worn, heroId) &&
           !(m_quality && *m_quality != 0 && row.prop_quality != *m_quality + 2) &&
           !(m_star && *m_star > 0 && row.star != *m_star) &&
           !(m_types && !PassTypes(m_positions, *m_types, row.ModifyId));
}

// Numbers the types in the order of the table, from 0: types 5 and 8 would get positions 0 and 1.
// Changing the order of that table changes what a stored pick means.
TypePositions InsTypePositions() {
    TypePositions out;
    int32_t at = 0;
    for (const auto& [type, name] : TableHelp::CommonInsTypes()) {
        out.emplace(type, at++);
    }
    return out;
}

}  // namespace farsail::bag

namespace {

const std::string kUserEquips = "Our.Item.UserEquips";
const std::string kUserInss = "Our.Item.UserInss";

Result<std::shared_ptr<TreeData::Root>> Root() {
    return farsail::heroes::Root();
}

}  // namespace

// ------------------------------------------------------------------ [equipment]

Result<ItemMgrMain::EquipMap> ItemMgrMain::SetEquipData(const ChoiceMap& choose) {
    // Slot 0 of `choose` is the sort choice and slots 1 to 6 are filters that must all pass. The
    // cheap comparisons run first and PassEquipRest, which may walk the additions, last.
    auto root = Root();
    if (!root) {
        return Err{root.error()};
    }
    auto table = Cache().equipTable();
    std::optional<int32_t> worn = Single(&choose, 1);
    std::optional<int32_t> quality = Single(&choose, 2);
    std::optional<int32_t> part = Single(&choose, 3);
    std::optional<int32_t> star = Single(&choose, 4);
    std::optional<int32_t> appraisal = Single(&choose, 5);
    SubAttributePick subs(Multi(&choose, 6));

    EquipMap out;
    for (const auto& [keyText, equip] : *(*root)->Our()->Item()->UserEquips()) {
        int32_t key = 0;
        // A null record is dropped silently and a bad key is logged, so the two cases can be told
        // apart in the log.
        if (!equip || !ParseTreeKey(keyText, kUserEquips, key)) {
            continue;
        }
        auto row = RowOf(table, equip->Id(), "equip");
        // Looked up before any filter, so an unknown equipment id fails the whole list even when
        // the worn filter would have removed that piece.
        if (!row) {
            return Err{row.error()};
        }
        const Table::equip& e = **row;
        if (!PassWorn(worn, equip->HeroId())) {
            continue;
        }
        // Pick 1 asks for quality 3, pick 2 for quality 4; 0 means any.
        if (quality && *quality != 0 && e.quality != *quality + 2) {
            continue;
        }
        // The part is compared without a shift, and values below 1 mean any part.
        if (part && *part >= 1 && e.equip_part_type != *part) {
            continue;
        }
        auto pass = PassEquipRest(e, *equip, star, appraisal, subs);
        if (!pass) {
            return Err{pass.error()};
        }
        if (!*pass) {
            continue;
        }
        out.emplace(key, equip);
    }
    std::optional<int32_t> sortArg = Single(&choose, 0);
    // Without a sort choice 0 is used. New pieces are given their place here because the last
    // argument is true.
    return SortEquipData(out, sortArg.value_or(0), true);
}

Result<ItemMgrMain::EquipMap> ItemMgrMain::SortEquipData(const EquipMap& datas, int32_t SortArg,
                                                         bool needNewSort) {
    // Carries the table values and the mark next to each record, so all lookups that can fail are
    // over before sorting starts and the comparison only reads numbers.
    struct Entry {
        int32_t key;
        std::shared_ptr<TreeData::UserEquipsone> record;
        int32_t quality, star, lv, state;
        bool isNew;
    };
    auto table = Cache().equipTable();
    // Left empty when marks do not matter; each isNew is then false.
    IdSet marks = needNewSort ? ToSet(SceneMainData::newEquip) : IdSet{};
    std::vector<Entry> entries;
    entries.reserve(datas.size());
    for (const auto& [key, equip] : datas) {
        auto row = RowOf(table, equip->Id(), "equip");
        if (!row) {
            return Err{row.error()};
        }
        entries.push_back(
            {key, equip, (*row)->quality, (*row)->star, equip->Lv(), equip->State(), marks.count(key) != 0});
    }
    return Rebuild<EquipMap>(entries, [&](const Entry& a, const Entry& b) {
        // The player's choice decides first, and the fixed chain below breaks its ties: quality,
        // star and level with the larger first, then new pieces, then state. The key comes last;
        // it is unique in the map, so no two entries compare equal.
        if (int c = SortChoice(SortArg, a.quality, b.quality, a.star, b.star, a.lv, b.lv))
            return c;
        if (int c = Desc(a.quality, b.quality))
            return c;
        if (int c = Desc(a.star, b.star))
            return c;
        if (int c = Desc(a.lv, b.lv))
            return c;
        if (needNewSort) {
            if (int c = MarkedFirst(a.isNew, b.isNew))
                return c;
        }
        // The rule of two worn pieces holds for every pair, so the order is consistent.
        if (int c = Desc(a.state, b.state))
            return c;
        return Asc(a.key, b.key);
    });
}

Result<ItemMgrMain::Tabs> ItemMgrMain::GetEquipIds(const EquipMap& datas) {
    Tabs tabs;
    // Creates the tabs up front, so a tab without pieces is an empty list and not a missing key,
    // and the tabs stand in this order.
    for (int32_t tab : {-1, 3, 4, 5}) {
        tabs[tab];
    }
    auto table = Cache().equipTable();
    for (const auto& [key, equip] : datas) {
        auto row = RowOf(table, equip->Id(), "equip");
        if (!row) {
            return Err{row.error()};
        }
        tabs[-1].push_back(key);
        int32_t q = (*row)->quality;
        // Tab -1 takes every piece; a piece of quality 5 is also in tab 5, while one of quality 2
        // is in -1 alone.
        if (q >= 3 && q <= 5) {
            tabs[q].push_back(key);
        }
    }
    return tabs;
}

// ------------------------------------------------------------------ [items]

namespace {

// Shared by GetItemDatas and GetItemIds, so the list and its tabs agree on which resources belong
// in the bag. A null row gives false.
bool IsBagResource(const std::shared_ptr<Table::resource>& row) {
    return row && (row->prop_show_type == 1 || row->prop_show_type == 2);
}

// Quality of the first table in `tables` order that has the id; nullopt when none.
template <typename T>
std::optional<int32_t> QualityIn(const farsail::tables::TablePtr<T>& table, int32_t id) {
    auto row = table ? table->Get(id) : nullptr;
    return row ? std::optional<int32_t>(row->Quality) : std::nullopt;
}

}  // namespace

// Each id goes through the tables in a fixed order: prop, back_prop, resource, then the timed
// instances. The first that settles it wins. With isBook only the skillbooks table is asked.
Result<ItemMgrMain::ItemMap> ItemMgrMain::GetItemDatas(const farsail::TreeMap<TreeData::Itemlistone>& datas,
                                                       bool isBook) {
    auto books = Cache().skillbooksTable();
    auto props = Cache().propTable();
    auto backs = Cache().back_propTable();
    auto resources = Cache().resourceTable();
    const auto& overDue = SceneMainData::OverDueDic;

    ItemMap out;
    // Timed instances are listed under keys of their own, which may meet a key already present.
    // The earlier entry then stays and the clash is logged.
    auto put = [&out](int32_t key, std::shared_ptr<TreeData::Itemlistone> record) {
        if (!out.emplace(key, std::move(record)).second) {
            Log::Error("bag items: key " + Format(key) + " is listed already, the first entry is kept");
        }
    };
    for (const auto& [keyText, item] : datas) {
        if (!item || item->Num() == 0) {
            continue;
        }
        int32_t id = 0;
        if (!ParseTreeKey(keyText, "Our.Item.Itemlist", id)) {
            continue;
        }
        // Both outcomes end here: in book mode an id without a skillbooks row is dropped, and the
        // tables below are not tried.
        if (isBook) {
            if (books && books->contains(id)) {
                put(id, item);
            }
            continue;
        }
        if (props && props->contains(id)) {
            put(id, item);
            continue;
        }
        // Counts only when the thing it is bound to exists as a prop or a resource. If not, the id
        // is not refused yet but goes on to the checks below.
        if (auto back = backs ? backs->Get(id) : nullptr;
            back && ((props && props->contains(back->BindProp)) ||
                     (resources && resources->contains(back->BindProp)))) {
            put(id, item);
            continue;
        }
        // An id with a resource row ends here whether it is listed or not, so a resource of
        // another show type is not looked up among the timed items.
        if (auto res = resources ? resources->Get(id) : nullptr) {
            if (IsBagResource(res)) {
                put(id, item);
            }
            continue;
        }
        auto timed = overDue.find(id);
        if (timed == overDue.end()) {
            continue;
        }
        // One stored item can become several entries, one per instance. The two texts are count
        // and key: {"3", "90001"} lists a copy with count 3 under 90001.
        for (const auto& [index, texts] : timed->second) {
            auto count = texts.size() == 2 ? farsail::ParseInt64(texts[0]) : farsail::ParseResult<int64_t>{};
            auto key = texts.size() == 2 ? farsail::ParseInt32(texts[1]) : farsail::ParseResult<int32_t>{};
            if (!count || !key) {
                Log::Error("SceneMainData.OverDueDic: item " + Format(id) + " instance " + Format(index) +
                           " has no count and key, left out");
                continue;
            }
            // A copy: the tree's entry keeps its own count.
            auto copy = std::make_shared<TreeData::Itemlistone>();
            // The copy keeps the item id as its Key while the map uses the instance key.
            // SortItemDatas and GetItemIds use Key() to get back to the tables.
            copy->Key(id);
            copy->Num(*count);
            copy->Add(item->Add());
            copy->Reduce(item->Reduce());
            copy->Dt(item->Dt());
            put(*key, std::move(copy));
        }
    }
    return SortItemDatas(out);
}

Result<ItemMgrMain::ItemMap> ItemMgrMain::SortItemDatas(const ItemMap& datas) {
    // The quality and the two flags are fetched once per item, so the comparison needs no table.
    struct Entry {
        int32_t key;
        std::shared_ptr<TreeData::Itemlistone> record;
        int32_t quality;
        bool isNew;
        bool usable;
    };
    TableCache& cache = Cache();
    auto props = cache.propTable();
    auto resources = cache.resourceTable();
    auto backs = cache.back_propTable();
    auto iconBgs = cache.icon_bgTable();
    auto titles = cache.titleTable();
    auto fashions = cache.fashionTable();
    auto ships = cache.ship_skinTable();
    auto heroSkins = cache.hero_skinTable();
    auto books = cache.skillbooksTable();
    // Items share the set of new marks with equipment; marks are matched by map key.
    IdSet marks = ToSet(SceneMainData::newEquip);

    std::vector<Entry> entries;
    entries.reserve(datas.size());
    for (const auto& [key, item] : datas) {
        int32_t id = item->Key();
        // Takes the first table that knows the item. The first three are asked by map key, the
        // others by the record's Key(), which for a timed instance is the item id. An item found
        // nowhere gets quality 0.
        std::optional<int32_t> q = QualityIn(props, key);
        if (!q)
            q = QualityIn(resources, key);
        if (!q)
            q = QualityIn(backs, key);
        if (!q)
            q = QualityIn(iconBgs, id);
        if (!q)
            q = QualityIn(titles, id);
        if (!q)
            q = QualityIn(fashions, id);
        if (!q)
            q = QualityIn(ships, id);
        if (!q)
            q = QualityIn(heroSkins, id);
        if (!q)
            q = QualityIn(books, id);
        auto prop = props ? props->Get(key) : nullptr;
        entries.push_back({key, item, q.value_or(0), marks.count(key) != 0, prop && prop->canUse != 0});
    }
    // Higher quality first, then new items, then the larger key, so 205 comes before 201. The
    // usable props are moved to the front only afterwards: a usable prop of quality 2 ends up
    // before an unusable one of quality 6.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (int c = Desc(a.quality, b.quality))
            return c < 0;
        if (int c = MarkedFirst(a.isNew, b.isNew))
            return c < 0;
        return a.key > b.key;
    });
    // The usable props lead, each group in sorted order.
    std::stable_partition(entries.begin(), entries.end(), [](const Entry& e) { return e.usable; });
    // Rebuilt from the sorted entries, because the map's order is the order of insertion.
    ItemMap out;
    out.reserve(entries.size());
    for (const Entry& e : entries) {
        out.emplace(e.key, e.record);
    }
    return out;
}

ItemMgrMain::LongTabs ItemMgrMain::GetItemIds(const ItemMap& datas) {
    LongTabs tabs;
    // Each tab exists even when nothing falls into it.
    for (int32_t tab : {0, 1, 2, -1}) {
        tabs[tab];
    }
    auto props = Cache().propTable();
    auto resources = Cache().resourceTable();
    auto backs = Cache().back_propTable();
    const auto& overDue = SceneMainData::OverDueDic;
    for (const auto& [key, item] : datas) {
        if (!item || item->Num() == 0) {
            continue;
        }
        int32_t id = item->Key();
        std::optional<int32_t> tab;
        // Asked first, so a timed item goes to tab 0 even when it also has a prop row with another
        // type.
        if (overDue.contains(id)) {
            tab = 0;
        } else if (auto prop = props ? props->Get(id) : nullptr) {
            // prop_type 1 decides before canUse: a usable prop of type 1 goes to tab 1, other
            // usable props to 0 and the rest to 2.
            tab = prop->prop_type == 1 ? 1 : (prop->canUse != 0 ? 0 : 2);
        } else if (auto res = resources ? resources->Get(id) : nullptr) {
            if (IsBagResource(res)) {
                tab = 2;
            }
        } else if (auto back = backs ? backs->Get(id) : nullptr) {
            tab = back->prop_type == 1 ? 1 : 2;
        } else {
            // Unknown ids are logged but not lost: like resources of other kinds they have no tab
            // of their own and stay in -1.
            Log::Error("key:" + Format(key));
        }
        if (tab) {
            tabs[*tab].push_back(key);
        }
        tabs[-1].push_back(key);
    }
    // Story items come from the story data and not from `datas`, so a reader of tabs 1 and -1 must
    // expect ids that the item map does not hold. They follow the sorted items.
    for (const auto& [id, count] : MainStoyrMgr::Instance().storyData.HaveTaskIds) {
        if (count > 0) {
            tabs[1].push_back(id);
            tabs[-1].push_back(id);
        }
    }
    return tabs;
}

// Expects a map of books, such as GetItemDatas gives with isBook true. Any other key has no
// skillbooks row and makes the whole call fail.
Result<ItemMgrMain::LongTabs> ItemMgrMain::GetBookIds(const ItemMap& datas) {
    LongTabs tabs;
    for (int32_t tab : {-1, 4, 5, 6}) {
        tabs[tab];
    }
    auto books = Cache().skillbooksTable();
    for (const auto& [key, item] : datas) {
        auto row = RowOf(books, key, "skillbooks");
        if (!row) {
            return Err{row.error()};
        }
        tabs[-1].push_back(key);
        int32_t q = (*row)->Quality;
        // Books of quality 4, 5 and 6 have their own tabs; the others are found under -1 alone.
        if (q >= 4 && q <= 6) {
            tabs[q].push_back(key);
        }
    }
    return tabs;
}

// ------------------------------------------------------------------ [inscriptions]

Result<ItemMgrMain::InsMap> ItemMgrMain::GetInsData(const ChoiceMap* choose, bool needOverLep) {
    auto root = Root();
    if (!root) {
        return Err{root.error()};
    }
    auto table = Cache().inscriptionsTable();
    InsSlots slots(choose);

    // Maps a signature to the key of the first inscription that had it. It stays empty when
    // needOverLep is false.
    farsail::OrderedMap<std::string, int32_t> same;
    InsMap out;
    for (const auto& [keyText, ins] : *(*root)->Our()->Item()->UserInss()) {
        int32_t key = 0;
        if (!ins || !ParseTreeKey(keyText, kUserInss, key)) {
            continue;
        }
        auto row = RowOf(table, ins->Id(), "inscriptions");
        if (!row) {
            return Err{row.error()};
        }
        if (!slots.Pass(**row, ins->HeroId())) {
            continue;
        }
        if (needOverLep) {
            // Inscriptions merge when id, level, experience and wearer all agree. Three with id
            // 40, level 1, experience 0 and hero 0 share "40:1:0:0" and become one entry with Num
            // 3. The wearer is part of it so that worn and loose ones stay apart.
            std::string signature = Format(ins->Id()) + ":" + Format(ins->Lv()) + ":" + Format(ins->Exp()) +
                                    ":" + Format(ins->HeroId());
            auto [at, added] = same.emplace(std::move(signature), key);
            if (!added) {
                auto first = out.find(at->second);
                if (first != out.end()) {
                    ++first->second->Num;
                }
                continue;
            }
        }
        // Two key texts can stand for the same number; the later one is dropped.
        if (out.contains(key)) {
            Log::Error(kUserInss + ": key " + Format(key) + " is listed already, the first entry is kept");
            continue;
        }
        // A new object with Num 1, not the tree's record, so counting up a stack leaves the
        // player's data as it is.
        out.emplace(key, std::make_shared<UserInssoneMain>(ins->Key(), ins->Id(), ins->Lv(), ins->Exp(),
                                                           ins->HeroId(), 1));
    }
    // Replaced only here, so a call that failed above keeps the SameIns of the last successful
    // one.
    SameIns = std::move(same);
    return out;
}

// Only sorts; nothing is filtered, so the result has the same entries as `datas`. A row that is
// missing for one inscription fails the whole call.
Result<ItemMgrMain::InsMap> ItemMgrMain::GetInss(const InsMap& datas, int32_t SortArg, bool needNewSort) {
    struct Entry {
        int32_t key;
        std::shared_ptr<UserInssoneMain> record;
        int32_t quality, star, lv;
        bool isNew;
    };
    auto table = Cache().inscriptionsTable();
    IdSet marks = needNewSort ? ToSet(SceneMainData::newIns) : IdSet{};
    std::vector<Entry> entries;
    entries.reserve(datas.size());
    for (const auto& [key, ins] : datas) {
        auto row = RowOf(table, ins->Id, "inscriptions");
        if (!row) {
            return Err{row.error()};
        }
        entries.push_back({key, ins, (*row)->prop_quality, (*row)->star, ins->Lv, marks.count(key) != 0});
    }
    return Rebuild<InsMap>(entries, [&](const Entry& a, const Entry& b) {
        // The player's choice decides first, then quality, star and level with the larger first,
        // then new marks if wanted. The smaller key settles what is left.
        if (int c = SortChoice(SortArg, a.quality, b.quality, a.star, b.star, a.lv, b.lv))
            return c;
        if (int c = Desc(a.quality, b.quality))
            return c;
        if (int c = Desc(a.star, b.star))
            return c;
        if (int c = Desc(a.lv, b.lv))
            return c;
        if (needNewSort) {
            if (int c = MarkedFirst(a.isNew, b.isNew))
                return c;
        }
        // The rule of two worn inscriptions holds for every pair.
        return Asc(a.key, b.key);
    });
}

Result<ItemMgrMain::Tabs> ItemMgrMain::GetInsIds(const InsMap& datas) {
    Tabs tabs;
    // Kept apart from the tab lists because a merged entry is one key but may stand for several
    // inscriptions.
    farsail::OrderedMap<int32_t, int32_t> counts;
    for (int32_t tab : {0, 1, -1}) {
        tabs[tab];
        counts[tab] = 0;
    }
    auto table = Cache().inscriptionsTable();
    for (const auto& [key, ins] : datas) {
        auto row = RowOf(table, ins->Id, "inscriptions");
        if (!row) {
            return Err{row.error()};
        }
        // Split by the hero named in the table row, not by who wears the inscription: rows with
        // heroId 0 go to tab 0, all others to tab 1.
        int32_t tab = (*row)->heroId == 0 ? 0 : 1;
        tabs[tab].push_back(key);
        tabs[-1].push_back(key);
        // A stack with Num 3 adds one key to its tab but 3 to the count.
        counts[tab] += ins->Num;
        counts[-1] += ins->Num;
    }
    insIdsCount = std::move(counts);
    return tabs;
}

// ------------------------------------------------------------------ [pieces]

Result<ItemMgrMain::PieceMap> ItemMgrMain::GetPiecesData(const PieceMap& datas, const HotMap* hots) {
    // Without `hots` the method only filters and keeps the input order; the fields used for
    // sorting then go unread.
    struct Entry {
        int32_t key;
        std::shared_ptr<ItemlistoneMain> record;
        int32_t hot, type, quality;
        bool isNew;
        int64_t num;
    };
    auto table = Cache().pieceTable();
    IdSet marks = hots ? ToSet(SceneMainData::newEquip) : IdSet{};
    std::vector<Entry> entries;
    entries.reserve(datas.size());
    for (const auto& [id, item] : datas) {
        if (!item || item->Num == 0) {
            continue;
        }
        auto row = table ? table->Get(id) : nullptr;
        // A piece without a table row is left out quietly here, whereas GetPieceIds fails on it.
        // Passing this method's result on to GetPieceIds avoids that error.
        if (!row) {
            continue;
        }
        int32_t hot = 0;
        if (hots) {
            // `hots` is keyed by the id as text, unlike the piece map. A piece it does not list
            // counts as 0.
            auto it = hots->find(Format(id));
            hot = it == hots->end() ? 0 : it->second;
        }
        entries.push_back({id, item, hot, row->piece_type, row->Quality, marks.count(id) != 0, item->Num});
    }
    if (!hots) {
        PieceMap out;
        out.reserve(entries.size());
        for (const Entry& e : entries) {
            out.emplace(e.key, e.record);
        }
        return out;
    }
    return Rebuild<PieceMap>(entries, [](const Entry& a, const Entry& b) {
        // Between two pieces with hot 1, quality goes before type: type 2 of quality 5 precedes
        // type 1 of quality 3. With hot 0 on both sides the same two stand the other way round,
        // because type is compared first.
        if (a.hot == 1 && b.hot == 1) {
            if (int c = Desc(a.quality, b.quality))
                return c;
        }
        if (int c = Desc(a.hot, b.hot))
            return c;
        if (int c = Asc(a.type, b.type))
            return c;
        if (int c = Desc(a.quality, b.quality))
            return c;
        // A marked piece before an unmarked one; two marked pieces are equal here.
        if (int c = MarkedFirst(a.isNew, b.isNew))
            return c;
        // Pieces still equal are ordered by the larger amount and then by the smaller id, which
        // makes the order complete.
        if (int c = Desc(a.num, b.num))
            return c;
        return Asc(a.key, b.key);
    });
}

Result<ItemMgrMain::Tabs> ItemMgrMain::GetPieceIds(const PieceMap& datas) {
    Tabs tabs;
    // The tabs are the piece types 1 to 5, and -1 for all. They exist even when empty.
    for (int32_t tab : {1, 2, 3, 4, 5, -1}) {
        tabs[tab];
    }
    auto table = Cache().pieceTable();
    for (const auto& [id, item] : datas) {
        if (!item || item->Num == 0) {
            continue;
        }
        auto row = RowOf(table, id, "piece");
        if (!row) {
            return Err{row.error()};
        }
        int32_t type = (*row)->piece_type;
        // A piece of another type is not an error; it appears under -1 only.
        if (type >= 1 && type <= 5) {
            tabs[type].push_back(id);
        }
        tabs[-1].push_back(id);
    }
    return tabs;
}

// ------------------------------------------------------------------ [material cards]

Result<ItemMgrMain::PieceMap> ItemMgrMain::GetMaterialCardDatas(const PieceMap& datas) {
    struct Entry {
        int32_t key;
        std::shared_ptr<ItemlistoneMain> record;
        int32_t quality;
        bool typeTwo;
    };
    // Row 7 of prop_type supplies the id range of the cards. Without it nothing can be told apart,
    // so the call fails.
    auto range = RowOf(Cache().prop_typeTable(), 7, "prop_type");
    if (!range) {
        return Err{range.error()};
    }
    const int32_t minId = (*range)->minId;
    const int32_t maxId = (*range)->maxIdId;
    auto props = Cache().propTable();
    auto backs = Cache().back_propTable();
    std::vector<Entry> entries;
    for (const auto& [id, item] : datas) {
        // Both ends are excluded: with minId 100 and maxIdId 200 the ids 101 to 199 count.
        if (!item || item->Num == 0 || id <= minId || id >= maxId) {
            continue;
        }
        // A prop row wins over a back_prop row. The latter counts only when bound to an existing
        // prop; a binding to a resource, which GetItemDatas accepts, is not enough here.
        if (auto prop = props ? props->Get(id) : nullptr) {
            entries.push_back({id, item, prop->Quality, prop->prop_type == 2});
        } else if (auto back = backs ? backs->Get(id) : nullptr;
                   back && props && props->contains(back->BindProp)) {
            entries.push_back({id, item, back->Quality, false});
        }
    }
    // Higher quality first, then the smaller id, which is the reverse of the tie rule in
    // SortItemDatas.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (int c = Desc(a.quality, b.quality))
            return c < 0;
        return a.key < b.key;
    });
    // Has to follow the sort. It moves props of prop_type 2 to the front and keeps the order
    // inside both groups, so one of quality 3 stands before another card of quality 5.
    std::stable_partition(entries.begin(), entries.end(), [](const Entry& e) { return e.typeTwo; });
    PieceMap out;
    out.reserve(entries.size());
    for (const Entry& e : entries) {
        out.emplace(e.key, e.record);
    }
    return out;
}
