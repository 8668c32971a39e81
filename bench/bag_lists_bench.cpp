// Hot paths of the bag lists, each against a peer doing the same work the plain way,
// timed alternately in the same loop; "peer/ours" is the peer's time divided by ours
// (above 1: ours is faster). Both sides read the tables and the tree afresh per call.
//   EquipList  SetEquipData with every slot set, then GetEquipIds, over 2 000 pieces
//              (360 equip rows, 2-4 rolls each, 100 new marks); peer: the same filters
//              and order with the row looked up inside every comparison and a linear
//              scan of the new marks, std::stable_sort on the pairs
//   InsList    GetInsData (types filter, stacking), GetInss, GetInsIds over 2 000
//              inscriptions (90 rows); peer: the type position found by scanning the
//              type list per inscription, std::map signatures, rows looked up inside
//              every comparison, std::stable_sort on the pairs
// Answers are checked equal before timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "AlternatingPair.h"
#include "TableRow.h"
#include "data/AllValueData.h"
#include "data/TreeData.h"
#include "features/bag/ItemMgrMain.h"
#include "features/heroes/TableHelp.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "tables/TableTextSource.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"

namespace {

using farsail::bench::Pair;
using farsail::bench::Row;
using Choice = ItemMgrMain::ChoiceMap;

// Sets the number of pieces and of inscriptions alike, and is also the upper bound for the keys
// drawn as new marks, so each mark names an entry that exists.
constexpr int kEntries = 2000;

// Joins table rows with the row separator between them and none after the last, so no empty
// trailing row arises; an empty list gives empty text.
std::string Rows(const std::vector<std::string>& rows) {
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i) {
        out += (i ? "\xE2\x8B\x9A\r\n" : "") + rows[i];
    }
    return out;
}

// A small deterministic generator, so both sides see the same inventory every run.
struct Lcg {
    uint32_t s = 12345;
    int Next(int n) {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so the sequence depends on the seed
        // alone.
        s = s * 1103515245u + 12345u;
        // Draws from the upper 16 bits, because the low bits of such a generator repeat after
        // short periods. The result lies in 0 to n - 1, and n must be above zero. From seed 12345
        // the first state is 3554416254, its upper half is 54236, and Next(3) gives 2.
        return static_cast<int>((s >> 16) % static_cast<uint32_t>(n));
    }
};

// Rebuilds all the process-wide state both sides read: table text, caches, tree and new marks.
// Each benchmark calls it once before its equality check, so neither depends on what the other
// left behind.
void World() {
    auto texts = std::make_shared<farsail::tables::MemoryTableTextSource>();
    std::vector<std::string> values;
    // Ids 4 to 8 cover each AddType the pieces can roll below, which is 4 + Next(5).
    for (int id : {4, 5, 6, 7, 8, 406, 407, 408, 409}) {
        values.push_back(
            Row<Table::hero_value>({{"id", std::to_string(id)}, {"name", "v" + std::to_string(id)}}));
    }
    texts->Set("hero_value", Rows(values));
    std::vector<std::string> equips;
    for (int q = 3; q <= 5; ++q) {
        for (int part = 1; part <= 6; ++part) {
            for (int type = 1; type <= 4; ++type) {
                for (int star = 1; star <= 5; ++star) {
                    // Each property takes its own decimal digits, so the 3 * 6 * 4 * 5 = 360 ids
                    // are unique: quality 3, part 2, type 4, star 5 gives 3245. The pieces below
                    // build their ids by the same formula and must stay within these ranges to
                    // find a row.
                    equips.push_back(
                        Row<Table::equip>({{"id", std::to_string(q * 1000 + part * 100 + type * 10 + star)},
                                           {"quality", std::to_string(q)},
                                           {"star", std::to_string(star)},
                                           {"equip_part_type", std::to_string(part)},
                                           {"equip_type", std::to_string(type)}}));
                }
            }
        }
    }
    texts->Set("equip", Rows(equips));
    std::vector<std::string> inss;
    for (int i = 0; i < 90; ++i) {
        // Rows with i = 8, 17, up to 89 are tied to a hero: ten of the 90. They get ModifyId 0 and
        // a nonzero heroId, which sends them to tab 1 if the filters let them through.
        bool exclusive = i % 9 == 8;
        inss.push_back(Row<Table::inscriptions>({{"id", std::to_string(1 + i)},
                                                 {"prop_quality", std::to_string(3 + i % 3)},
                                                 {"star", std::to_string(1 + i % 4)},
                                                 {"ModifyId", std::to_string(exclusive ? 0 : 10 - i % 10)},
                                                 {"heroId", exclusive ? std::to_string(100000 + i) : "0"},
                                                 {"desc", "t" + std::to_string(i % 10)}}));
    }
    texts->Set("inscriptions", Rows(inss));
    texts->Set("inscriptions_lv_up", "");
    farsail::PlatformService<farsail::tables::TableTextSource>::Install(texts);
    // The text source is installed first, then the caches are emptied, and only then are the
    // inscription types set up. PlainInss iterates InsTypes, so they have to be in place before
    // any list is built.
    TableCache::Instance().clear();
    TableMgr::Instance().clear();
    TableMgr::Instance().InitInsTypes();
    ItemMgrMain::Instance().clear();

    auto root = std::make_shared<TreeData::Root>();
    AllValueData::Instance().rootData = root;
    Lcg rng;
    for (int k = 1; k <= kEntries; ++k) {
        auto piece = std::make_shared<TreeData::UserEquipsone>();
        piece->Key(k);
        // Uses the digit layout of the equip rows: draws of 2, 1, 3 and 4 give 5000 + 200 + 40 + 1
        // + 4 = 5245.
        piece->Id((3 + rng.Next(3)) * 1000 + (1 + rng.Next(6)) * 100 + (1 + rng.Next(4)) * 10 + 1 +
                  rng.Next(5));
        piece->Lv(rng.Next(40));
        // Gives -1, 0 or 1, the three values that slot 5 of the choice tells apart.
        piece->State(rng.Next(3) - 1);
        piece->HeroId(rng.Next(4) == 0 ? 100000 + rng.Next(50) : 0);
        // The roll count n is drawn once in the loop header's first part; drawing it in the
        // condition would change the limit on each pass.
        for (int a = 0, n = 2 + rng.Next(3); a < n; ++a) {
            auto add = std::make_shared<TreeData::Additionsone>();
            add->AddType(4 + rng.Next(5));
            add->ValueType(1 + rng.Next(2));
            add->Value(3.5f);
            piece->Additions()->push_back(add);
        }
        root->Our()->Item()->UserEquips()->Put(std::to_string(k), piece);

        auto ins = std::make_shared<TreeData::UserInssone>();
        ins->Key(k);
        // With 90 ids and 5 levels, unworn inscriptions have at most 450 different signatures, so
        // about 1 600 of them are bound to repeat and the stacking gets real work.
        ins->Id(1 + rng.Next(90));
        ins->Lv(1 + rng.Next(5));
        ins->HeroId(rng.Next(5) == 0 ? 100000 + rng.Next(50) : 0);
        root->Our()->Item()->UserInss()->Put(std::to_string(k), ins);
    }
    SceneMainData::newEquip.clear();
    SceneMainData::newIns.clear();
    for (int i = 0; i < 100; ++i) {
        // The same key may be drawn twice; the peer only asks whether a key is in the list, so
        // repeats change nothing in its order.
        SceneMainData::newEquip.push_back(1 + rng.Next(kEntries));
        SceneMainData::newIns.push_back(1 + rng.Next(kEntries));
    }
}

// ------------------------------------------------------------------ equipment, the plain way

int Cmp(int64_t a, int64_t b, bool desc) {
    // Returns -1 when a goes first, 1 when b does and 0 on a tie. It compares instead of
    // subtracting, so it cannot overflow. Cmp(5, 3, true) is -1 and Cmp(5, 3, false) is 1.
    return a == b ? 0 : ((a > b) == desc ? -1 : 1);
}

using EquipPair = std::pair<int32_t, std::shared_ptr<TreeData::UserEquipsone>>;

// Filters, sorts and splits in one call. Slot 0 of the choice is the sort and slots 1 to 6 are
// filters on wearer, quality, part, star, State and rolls; a piece must pass each of them.
ItemMgrMain::Tabs PlainEquips(const Choice& choose) {
    auto& root = *AllValueData::Instance().rootData;
    // Reads the first pick of a slot. A missing slot and an empty list both come back as nullopt,
    // which turns that filter off.
    auto one = [&](int32_t slot) -> std::optional<int32_t> {
        auto it = choose.find(slot);
        return it == choose.end() || it->second.empty() ? std::nullopt
                                                        : std::optional<int32_t>(it->second[0]);
    };
    std::vector<EquipPair> pairs;
    for (const auto& [keyText, equip] : *root.Our()->Item()->UserEquips()) {
        auto row = TableCache::Instance().equipTable()->Get(equip->Id());
        // Pick 1 keeps worn pieces, 2 keeps unworn ones, and other values keep both.
        if (auto w = one(1); w && ((*w == 1 && equip->HeroId() == 0) || (*w == 2 && equip->HeroId() != 0)))
            continue;
        // Picks are offset by two from the quality: 1 keeps quality 3 and 3 keeps quality 5, while
        // 0 keeps all.
        if (auto q = one(2); q && *q != 0 && row->quality != *q + 2)
            continue;
        if (auto p = one(3); p && *p >= 1 && row->equip_part_type != *p)
            continue;
        if (auto s = one(4)) {
            // Pick 0 gives v = 2 and filters nothing. Pick 1 gives 3, which keeps stars up to 3,
            // not just 3 itself. Picks 2 and 3 give 4 and 5 and need that exact star.
            int32_t v = *s + 2;
            if (v == 3 ? row->star >= 4 : (v > 3 && row->star != v))
                continue;
        }
        if (auto a = one(5); a && ((*a == 1 && equip->State() != 1) || (*a == 2 && equip->State() != 0) ||
                                   (*a == 3 && equip->State() != -1)))
            continue;
        // A piece passes when at least one of its rolls equals at least one picked entry. The
        // picks are indexes into addtionlist, whose entries are compared with text such as "4_1"
        // for AddType 4 and ValueType 1, so each pick must be a valid index.
        if (auto it = choose.find(6); it != choose.end() && !it->second.empty()) {
            bool pass = false;
            for (const auto& add : *equip->Additions()) {
                TableCache::Instance().hero_valueTable()->at(add->AddType());
                std::string text = std::to_string(add->AddType()) + "_" + std::to_string(add->ValueType());
                for (int32_t i : it->second) {
                    pass = pass || TableHelp::addtionlist()[static_cast<size_t>(i)] == text;
                }
            }
            if (!pass)
                continue;
        }
        pairs.emplace_back(farsail::ParseInt32(keyText).value, equip);
    }
    int32_t sortArg = one(0).value_or(0);
    const auto& marks = SceneMainData::newEquip;
    std::stable_sort(pairs.begin(), pairs.end(), [&](const EquipPair& A, const EquipPair& B) {
        auto ra = TableCache::Instance().equipTable()->Get(A.second->Id());
        auto rb = TableCache::Instance().equipTable()->Get(B.second->Id());
        int c = 0;
        // Odd arguments sort descending and even ones ascending: 1 and 2 by quality, 3 and 4 by
        // star, 5 and 6 by level. Any other value leaves c at 0 and goes straight to the shared
        // tie-breaks.
        switch (sortArg) {
            case 1:
                c = Cmp(ra->quality, rb->quality, true);
                break;
            case 2:
                c = Cmp(ra->quality, rb->quality, false);
                break;
            case 3:
                c = Cmp(ra->star, rb->star, true);
                break;
            case 4:
                c = Cmp(ra->star, rb->star, false);
                break;
            case 5:
                c = Cmp(A.second->Lv(), B.second->Lv(), true);
                break;
            case 6:
                c = Cmp(A.second->Lv(), B.second->Lv(), false);
                break;
        }
        // Each later criterion is consulted only while the earlier ones tie: quality, star and
        // level descending, new marks first, State descending, then key ascending.
        if (!c)
            c = Cmp(ra->quality, rb->quality, true);
        if (!c)
            c = Cmp(ra->star, rb->star, true);
        if (!c)
            c = Cmp(A.second->Lv(), B.second->Lv(), true);
        if (!c) {
            bool na = std::find(marks.begin(), marks.end(), A.first) != marks.end();
            bool nb = std::find(marks.begin(), marks.end(), B.first) != marks.end();
            c = na == nb ? 0 : (na ? -1 : 1);
        }
        if (!c)
            c = Cmp(A.second->State(), B.second->State(), true);
        // Keys come from the map and differ between entries, so this last step leaves no ties and
        // the order does not depend on how the tree iterates.
        if (!c)
            c = Cmp(A.first, B.first, false);
        return c < 0;
    });
    // All tabs exist from the start, so a quality without pieces still has an empty list when the
    // two answers are compared. Tab -1 takes every piece that passed.
    ItemMgrMain::Tabs tabs{{-1, {}}, {3, {}}, {4, {}}, {5, {}}};
    for (const auto& [key, equip] : pairs) {
        tabs[-1].push_back(key);
        int32_t q = TableCache::Instance().equipTable()->Get(equip->Id())->quality;
        if (q >= 3 && q <= 5)
            tabs[q].push_back(key);
    }
    return tabs;
}

// Hands the list from SetEquipData straight to GetEquipIds, so the timing spans the same filter,
// sort and split that PlainEquips does.
ItemMgrMain::Tabs OurEquips(const Choice& choose) {
    auto list = ItemMgrMain::Instance().SetEquipData(choose);
    return ItemMgrMain::Instance().GetEquipIds(*list).value();
}

// Sorts by level descending and keeps unworn pieces with at least one of the first four roll
// kinds; the 0 picks in slots 2 to 5 let everything through.
const Choice kEquipChoice{{0, {5}}, {1, {2}}, {2, {0}}, {3, {0}}, {4, {0}}, {5, {0}}, {6, {0, 1, 2, 3}}};

void BM_EquipList(benchmark::State& state) {
    farsail::engine::Log::SetEcho(false);
    World();
    if (OurEquips(kEquipChoice) != PlainEquips(kEquipChoice)) {
        state.SkipWithError("the two equipment lists differ");
        return;
    }
    Pair pair;
    for (auto _ : state) {
        // The result is a temporary inside each lambda, so freeing it is part of the time on both
        // sides.
        pair.Run([&] { benchmark::DoNotOptimize(OurEquips(kEquipChoice)); },
                 [&] { benchmark::DoNotOptimize(PlainEquips(kEquipChoice)); });
    }
    pair.ReportBoth(state, 1);
}
BENCHMARK(BM_EquipList)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------------ inscriptions, the plain way

using InsPair = std::pair<int32_t, std::shared_ptr<UserInssoneMain>>;

// Holds all that is compared between the two sides. Entry i of nums is the stack size of the key
// at order[i]. Tabs list stacks, whereas counts add up the copies in them.
struct InsAnswer {
    std::vector<int32_t> order;
    std::vector<int32_t> nums;
    ItemMgrMain::Tabs tabs;
    farsail::OrderedMap<int32_t, int32_t> counts;
    bool operator==(const InsAnswer&) const = default;
};

// Needs slots 1 and 4 in the choice, with at least one pick in slot 1, because worn[0] is read
// unchecked. The sort comes as its own argument, not from slot 0.
InsAnswer PlainInss(const Choice& choose, int32_t sortArg) {
    auto& root = *AllValueData::Instance().rootData;
    auto& table = *TableCache::Instance().inscriptionsTable();
    std::vector<int32_t> typeIds;
    for (const auto& [type, name] : *TableMgr::Instance().InsTypes) typeIds.push_back(type);
    // Slot 4 picks are positions among the type ids in ascending order, not ModifyId values, so
    // the ids must be sorted before any position is taken. With ids 1 to 10, ModifyId 3 would be
    // position 2.
    std::sort(typeIds.begin(), typeIds.end());
    const std::vector<int32_t>& worn = choose.at(1);
    const std::vector<int32_t>& types = choose.at(4);
    std::map<std::string, int32_t> same;
    std::vector<InsPair> pairs;
    for (const auto& [keyText, ins] : *root.Our()->Item()->UserInss()) {
        auto row = table.Get(ins->Id());
        if ((worn[0] == 1 && ins->HeroId() == 0) || (worn[0] == 2 && ins->HeroId() != 0))
            continue;
        auto at = std::find(typeIds.begin(), typeIds.end(), row->ModifyId);
        if (at == typeIds.end() ||
            std::find(types.begin(), types.end(), static_cast<int32_t>(at - typeIds.begin())) == types.end())
            continue;
        // The colons keep neighbouring numbers apart: id 1 with level 12 and id 11 with level 2
        // would otherwise read the same.
        std::string sig = std::to_string(ins->Id()) + ":" + std::to_string(ins->Lv()) + ":" +
                          std::to_string(ins->Exp()) + ":" + std::to_string(ins->HeroId());
        int32_t key = farsail::ParseInt32(keyText).value;
        // A repeat raises Num on the stack that holds the first key seen and is not listed itself.
        // Equal entries met under keys 5, 9 and 12 become one stack with key 5 and Num 3.
        if (auto it = same.find(sig); it != same.end()) {
            for (auto& p : pairs) {
                if (p.first == it->second)
                    ++p.second->Num;
            }
            continue;
        }
        same[sig] = key;
        // Stacks are new objects instead of the tree's own, so counting them leaves the tree
        // unchanged and each call starts again from 1.
        pairs.emplace_back(key, std::make_shared<UserInssoneMain>(ins->Key(), ins->Id(), ins->Lv(),
                                                                  ins->Exp(), ins->HeroId(), 1));
    }
    const auto& marks = SceneMainData::newIns;
    std::stable_sort(pairs.begin(), pairs.end(), [&](const InsPair& A, const InsPair& B) {
        auto ra = table.Get(A.second->Id);
        auto rb = table.Get(B.second->Id);
        int c = 0;
        switch (sortArg) {
            case 1:
                c = Cmp(ra->prop_quality, rb->prop_quality, true);
                break;
            case 2:
                c = Cmp(ra->prop_quality, rb->prop_quality, false);
                break;
            case 3:
                c = Cmp(ra->star, rb->star, true);
                break;
            case 4:
                c = Cmp(ra->star, rb->star, false);
                break;
            case 5:
                c = Cmp(A.second->Lv, B.second->Lv, true);
                break;
            case 6:
                c = Cmp(A.second->Lv, B.second->Lv, false);
                break;
        }
        if (!c)
            c = Cmp(ra->prop_quality, rb->prop_quality, true);
        if (!c)
            c = Cmp(ra->star, rb->star, true);
        if (!c)
            c = Cmp(A.second->Lv, B.second->Lv, true);
        if (!c) {
            bool na = std::find(marks.begin(), marks.end(), A.first) != marks.end();
            bool nb = std::find(marks.begin(), marks.end(), B.first) != marks.end();
            c = na == nb ? 0 : (na ? -1 : 1);
        }
        if (!c)
            c = Cmp(A.first, B.first, false);
        return c < 0;
    });
    InsAnswer out;
    out.tabs = {{0, {}}, {1, {}}, {-1, {}}};
    out.counts = {{0, 0}, {1, 0}, {-1, 0}};
    for (const auto& [key, ins] : pairs) {
        out.order.push_back(key);
        out.nums.push_back(ins->Num);
        // The tab follows the row's heroId, meaning whom the inscription is made for, and not the
        // HeroId of whoever wears it.
        int32_t tab = table.Get(ins->Id)->heroId == 0 ? 0 : 1;
        out.tabs[tab].push_back(key);
        out.tabs[-1].push_back(key);
        // Adds the whole stack: one with Num 3 puts a single key in the tab but 3 in the count.
        out.counts[tab] += ins->Num;
        out.counts[-1] += ins->Num;
    }
    return out;
}

InsAnswer OurInss(const Choice& choose, int32_t sortArg) {
    ItemMgrMain& mgr = ItemMgrMain::Instance();
    auto data = mgr.GetInsData(&choose, true);
    auto sorted = mgr.GetInss(*data, sortArg, true);
    InsAnswer out;
    out.tabs = mgr.GetInsIds(*sorted).value();
    // Copied from the shared manager only after GetInsIds has run for this list.
    out.counts = mgr.insIdsCount;
    for (const auto& [key, ins] : *sorted) {
        out.order.push_back(key);
        out.nums.push_back(ins->Num);
    }
    return out;
}

const Choice kInsChoice{{1, {2}}, {2, {0}}, {3, {0}}, {4, {0, 1, 2, 3, 4, 5, 6, 7}}};

void BM_InsList(benchmark::State& state) {
    farsail::engine::Log::SetEcho(false);
    World();
    if (!(OurInss(kInsChoice, 5) == PlainInss(kInsChoice, 5))) {
        state.SkipWithError("the two inscription lists differ");
        return;
    }
    Pair pair;
    for (auto _ : state) {
        // Both sides get sort 5, level descending, the same sort the equipment benchmark picks
        // through slot 0.
        pair.Run([&] { benchmark::DoNotOptimize(OurInss(kInsChoice, 5)); },
                 [&] { benchmark::DoNotOptimize(PlainInss(kInsChoice, 5)); });
    }
    pair.ReportBoth(state, 1);
}
BENCHMARK(BM_InsList)->Unit(benchmark::kMillisecond);

}  // namespace
