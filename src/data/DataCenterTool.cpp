/*
 * Answers questions about the player by matching entries of the data tree with rows of the
 * configuration tables. The tree keys its maps by decimal text and the tables use 32-bit ids, so
 * Format converts one way and RowKeyOf the other. The handbook and game-day queries go through
 * Root() and need a loaded tree, while the price queries read only the tables and Config::Dollar
 * and meet in PriceOf. Nothing is kept between calls, so a result is only as fresh as the tree and
 * tables at that moment.
 */
#include "data/DataCenterTool.h"

#include <cassert>
#include <vector>

#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "platform/base/TextSplit.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Log.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/TextTool.h"

namespace farsail {
namespace {

TreeData::Root& Root() {
    // Precondition: the tree exists (the local store loads it at start).
    const auto& root = AllValueData::Instance().rootData;
    assert(root && "the data tree is loaded before its queries run");
    return *root;
}

// The map key as a table row key; false for a key that is no 32-bit number.
bool RowKeyOf(const std::string& key, std::int32_t& out) {
    // `out` is written even when the parse fails, so callers must test the returned flag before
    // using it.
    ParseResult<std::int32_t> parsed = ParseInt32(key);
    out = parsed.value;
    return static_cast<bool>(parsed);
}

// The treasures (prop rows of prop_type 4) as the table manager collected them;
// none before its set-up ran.
std::size_t TreasureCount() {
    const auto& treasures = TableMgr::Instance().TreasureData;
    return treasures ? treasures->size() : 0;
}

std::shared_ptr<Table::prop> Treasure(std::int32_t id) {
    const auto& treasures = TableMgr::Instance().TreasureData;
    if (!treasures) {
        return nullptr;
    }
    auto found = treasures->find(id);
    return found == treasures->end() ? nullptr : found->second;
}

// Entries of `map` whose key is a row of `table`.
template <typename M, typename T>
std::int32_t CountRows(const M& map, const T& table) {
    // An entry counts only if its key parses and the table still has that row, so leftovers of
    // dropped rows do not raise the collected number.
    std::int32_t n = 0;
    for (const auto& [key, entry] : map) {
        std::int32_t id = 0;
        if (RowKeyOf(key, id) && table.contains(id)) {
            ++n;
        }
    }
    return n;
}

// Sum of `score` of the row of each key of `map` (0 for a key that is no row).
template <typename M, typename Find, typename Score>
std::int32_t SumScores(const M& map, Find find, Score score) {
    // The lookup comes in as `find` because treasures live in TableMgr's map and the other rows in
    // TableCache tables; both give a pointer that may be null.
    std::int32_t sum = 0;
    for (const auto& [key, entry] : map) {
        std::int32_t id = 0;
        if (RowKeyOf(key, id)) {
            if (auto row = find(id)) {
                sum += score(*row);
            }
        }
    }
    return sum;
}

// Adds up levels without looking at the tables, so an entry counts even when its key is no row.
// Each map value has to be non-null.
template <typename M>
std::int32_t SumLv(const M& map) {
    std::int32_t sum = 0;
    for (const auto& [key, entry] : map) {
        sum += entry->Lv();
    }
    return sum;
}

// A missing row arrives here as an empty cell, so a missing row, a missing currency and a value
// that is no number all end in the same warning and 0. With cell "1#6|2#0.5" and dollar 2, PriceOf
// yields "0.5" and the result is 0.5.
float PriceValue(std::string_view table, std::int32_t id, std::string_view cell, std::int32_t dollar) {
    std::string text = DataCenterTool::PriceOf(cell, dollar);
    ParseResult<float> value = ParseFloat(text);
    if (text.empty() || !value) {
        // Logs the code that -1 stands for, so the line names the currency really searched.
        engine::Log::Warning(std::string(table) + " " + Format(id) + ": no price for currency " +
                             Format(dollar == -1 ? static_cast<std::int32_t>(Config::Dollar) : dollar));
        return 0.0f;
    }
    return value.value;
}

}  // namespace
}  // namespace farsail

using namespace farsail;

// The table row decides whether there is a result at all; the tree only adds State and Lv. An item
// the player has not collected is therefore still returned, with both at 0.
std::shared_ptr<HandbookItem> DataCenterTool::GetConfigItem(std::int32_t typ, std::int32_t id) {
    const std::string k = Format(id);
    const TreeData::Handbook& book = *Root().Our()->Handbook();
    auto item = std::make_shared<HandbookItem>();
    // Generic so that one lambda takes the entry pointer of each of the three handbook maps.
    auto fill = [&](const auto& entry) {
        item->State = entry ? entry->State() : 0;
        item->Lv = entry ? entry->Lv() : 0;
    };
    if (typ == 1) {
        auto row = TableCache::Instance().placeTable()->Get(id);
        if (!row) {
            return nullptr;
        }
        item->Id = row->id;
        item->Desc = row->desc;
        item->Title = row->title();
        item->Name = row->name();
        item->Awards = row->award;
        // The picture follows ModifyId, not id, so rows can share one: ModifyId 12 gives
        // "place/12". Treasures below use their own id instead.
        item->Path = "place/" + Format(row->ModifyId);
        fill(book.PlaceHandbookDic()->Find(k));
        return item;
    }
    if (typ == 2) {
        auto row = TableCache::Instance().monsterTable()->Get(id);
        if (!row) {
            return nullptr;
        }
        item->Id = row->id;
        item->Desc = row->desc();
        item->Title = row->title();
        item->Name = row->name();
        item->Awards = row->award;
        item->Path = "EnemyIcon/" + Format(row->ModifyId);
        fill(book.MosterHandbookDic()->Find(k));
        return item;
    }
    if (typ == 3) {
        // Searches only the collected treasures, so the id of a prop of another kind gives null
        // here.
        auto row = Treasure(id);
        if (!row) {
            return nullptr;
        }
        item->Id = row->id;
        item->Desc = row->Desc();
        item->Title = row->title;
        item->Name = row->name();
        item->Awards = row->award;
        item->Path = "prop/" + Format(row->id);
        fill(book.PreciousHandBookDic()->Find(k));
        return item;
    }
    return nullptr;
}

// Slots that a type does not fill stay 0; total[3] is set for type 7 alone. The marks after the
// switch are read for every `typ`, even one without a case.
std::array<std::int32_t, 4> DataCenterTool::GetTotalItem(std::int32_t typ, std::string& state) {
    const TreeData::Handbook& book = *Root().Our()->Handbook();
    TableCache& tables = TableCache::Instance();
    std::array<std::int32_t, 4> total{0, 0, 0, 0};
    switch (typ) {
        case 1: {
            auto place = tables.placeTable();
            total[0] = CountRows(*book.PlaceHandbookDic(), *place);
            total[1] = static_cast<std::int32_t>(place->size());
            break;
        }
        case 2: {
            auto monster = tables.monsterTable();
            total[0] = CountRows(*book.MosterHandbookDic(), *monster);
            total[1] = static_cast<std::int32_t>(monster->size());
            break;
        }
        case 3:
            // Takes the size of the map as it is, without matching the keys against the treasure
            // rows.
            total[0] = static_cast<std::int32_t>(book.PreciousHandBookDic()->size());
            total[1] = static_cast<std::int32_t>(TreasureCount());
            break;
        case 5: {
            auto equip = tables.equipTable();
            total[0] = SumScores(
                *book.EquipHandbookDic(), [&](std::int32_t id) { return equip->Get(id); },
                [](const Table::equip& r) { return r.Handbookscore; });
            // Types 5 and 6 are measured in points: the possible total is the score of all rows,
            // not their number.
            for (const auto& [id, row] : *equip) {
                total[1] += row->Handbookscore;
            }
            break;
        }
        case 6: {
            auto ins = tables.inscriptionsTable();
            total[0] = SumScores(
                *book.InsHandbookDic(), [&](std::int32_t id) { return ins->Get(id); },
                [](const Table::inscriptions& r) { return r.Handbookscore; });
            for (const auto& [id, row] : *ins) {
                total[1] += row->Handbookscore;
            }
            break;
        }
        case 7: {
            auto place = tables.placeTable();
            auto monster = tables.monsterTable();
            total[0] = SumLv(*book.PlaceHandbookDic()) + SumLv(*book.MosterHandbookDic()) +
                       SumLv(*book.PreciousHandBookDic());
            // Type 7 compares levels: the collected side sums Lv and the possible side allows 20
            // for each row. With 10 places, 6 monsters and 4 treasures that is 20 * 20 = 400.
            total[1] = 20 * static_cast<std::int32_t>(place->size() + monster->size() + TreasureCount());
            auto score = [](const auto& r) { return r.handbookscore; };
            total[3] =
                SumScores(
                    *book.PlaceHandbookDic(), [&](std::int32_t id) { return place->Get(id); }, score) +
                SumScores(
                    *book.MosterHandbookDic(), [&](std::int32_t id) { return monster->Get(id); }, score) +
                SumScores(
                    *book.PreciousHandBookDic(), [](std::int32_t id) { return Treasure(id); }, score);
            break;
        }
        default:
            break;
    }
    auto marks = book.HandbookScoreDic()->Find(Format(typ));
    std::string s = marks ? marks->State() : std::string();
    // The fallback makes the length at least 1, so `next` below cannot become -1.
    if (s.empty()) {
        s = "0";
    }
    const std::int32_t length = static_cast<std::int32_t>(utf16::Length(s));
    // Starts at the last index, which stands when the scan meets no 0; the scan itself skips index
    // 0. For "0" the length is 1, the loop does not run and `next` is 0. With length 4 and no 0
    // found, `next` stays 3.
    std::int32_t next = length - 1;
    for (std::int32_t i = 1; i < length; ++i) {
        if (TextTool::StringGetOne(s, i) == 0) {
            next = i;
            break;
        }
    }
    total[2] = next;
    // The move comes last because the scan above still reads `s`.
    state = std::move(s);
    return total;
}

bool DataCenterTool::CanUpPicHero(std::int32_t heroId) {
    const std::string k = Format(heroId);
    TreeData::Root& root = Root();
    auto hero = root.Our()->Hero()->HaveHeroDic()->Find(k);
    if (!hero) {
        return false;
    }
    auto entry = root.Our()->Handbook()->HeroHandbookDic()->Find(k);
    // An owned hero without a handbook entry can always rise; no quality or star is asked for this
    // first step.
    if (!entry) {
        return true;
    }
    const std::int32_t n = entry->State();
    auto heroRow = TableCache::Instance().heroTable()->Get(heroId);
    // The steps are chosen by the quality in the hero's table row, not by the quality the player's
    // hero has reached.
    auto steps = heroRow ? TableCache::Instance().handbook_heroTable()->Get(heroRow->hero_quality) : nullptr;
    if (!steps) {
        return false;
    }
    std::vector<std::string_view> parts = text::Split(steps->qualityCondition, u'|');
    // State serves as the index of the next step, so a State equal to the number of parts means
    // that no step is left. The test also guards the indexing below.
    if (n < 0 || n >= static_cast<std::int32_t>(parts.size())) {
        return false;
    }
    // With qualityCondition "2_0|3_1|4_2" and State 1 the step is "3_1": the hero needs quality 3
    // or more and star 1 or more.
    std::vector<std::string_view> fields = text::Split(parts[static_cast<std::size_t>(n)], u'_');
    ParseResult<std::int32_t> quality =
        fields.size() > 0 ? ParseInt32(fields[0]) : ParseResult<std::int32_t>{};
    ParseResult<std::int32_t> star = fields.size() > 1 ? ParseInt32(fields[1]) : ParseResult<std::int32_t>{};
    if (!quality || !star) {
        engine::Log::Warning("handbook_hero " + Format(heroRow->hero_quality) + ": step " + Format(n) +
                             " is not quality_star");
        return false;
    }
    return hero->Qua() >= quality.value && hero->Star() >= star.value;
}

bool DataCenterTool::isInRefreshTodayTime(std::int32_t targetTime) {
    // There is no upper bound, so future times pass too. With RefreshTime 1000000 the day starts
    // at 913600: 913600 passes and 913599 does not.
    return static_cast<std::int64_t>(targetTime) >= Root().All()->Global()->RefreshTime() - 86400;
}

bool DataCenterTool::isInRefreshTodayTime(std::int64_t targetTime) {
    // The cast through unsigned drops the high half first: 4294967297 becomes 1 and is compared as
    // 1.
    return isInRefreshTodayTime(static_cast<std::int32_t>(static_cast<std::uint32_t>(targetTime)));
}

bool DataCenterTool::IsHaveBinary(std::int32_t all, std::int32_t num) {
    // The mask keeps the shift below 32, as a larger one would be undefined. `num` 33 tests bit 1
    // and -1 tests bit 31.
    const std::uint32_t bit = static_cast<std::uint32_t>(num) & 31u;
    return ((static_cast<std::uint32_t>(all) >> bit) & 1u) != 0;
}

std::string DataCenterTool::PriceOf(std::string_view cell, std::int32_t configDollar) {
    if (configDollar == -1) {
        configDollar = static_cast<std::int32_t>(Config::Dollar);
    }
    // The first item with the code wins and later duplicates are not read. For "1#6|2#30" and code
    // 2 the result is "30".
    for (std::string_view item : text::Split(cell, u'|')) {
        std::vector<std::string_view> fields = text::Split(item, u'#');
        // Relies on Split giving at least one field, even for an empty item.
        ParseResult<std::int32_t> code = ParseInt32(fields[0]);
        if (code && code.value == configDollar) {
            // A matching code without a '#' value ends the search with "", which PriceValue treats
            // like an absent currency.
            return fields.size() > 1 ? std::string(fields[1]) : std::string();
        }
    }
    return std::string();
}

float DataCenterTool::GetRecharge_price(std::int32_t id, std::int32_t Dollar) {
    auto row = TableCache::Instance().recharge_priceTable()->Get(id);
    // The view points into the row's text; the local `row` keeps that text alive until PriceValue
    // returns.
    return PriceValue("recharge_price", id, row ? std::string_view(row->recharge) : std::string_view(),
                      Dollar);
}

std::string DataCenterTool::GetRecharge_total_award(std::int32_t id) {
    auto row = TableCache::Instance().recharge_total_awardTable()->Get(id);
    // Hands back the text unparsed, and a missing row or currency gives "" without a warning.
    return row ? PriceOf(row->Condition, -1) : std::string();
}

float DataCenterTool::GetActive_first_gift_system(std::int32_t id) {
    auto row = TableCache::Instance().active_first_gift_systemTable()->Get(id);
    return PriceValue("active_first_gift_system", id,
                      row ? std::string_view(row->recharge) : std::string_view(), -1);
}
