// Hot paths of the hero rules, each against a peer doing the same work, timed
// alternately in the same loop; the counter "peer/ours" is the peer's time divided by
// ours (above 1: ours is faster).
//   EquipPower     GetEquipPower over 900 worn pieces (50 heroes x 18 slots, suits and
//                  awakenings present); peer: the literal path that re-parses the main
//                  attribute and every suit text of the wearer on each call (answers
//                  checked equal before timing)
//   AdditionTexts  AdditionUnion and GetAdditionText over 10 000 attribute texts; peer:
//                  the same sums read with std::from_chars and written with fmt's
//                  general and fixed formatting
#include <benchmark/benchmark.h>

#include "AlternatingPair.h"
#include "TableRow.h"
#include "platform/base/PlatformService.h"

#include <charconv>
#include <chrono>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "data/AllValueData.h"
#include "data/TreeData.h"
#include "features/heroes/TableHelp.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Log.h"
#include "tables/TableTextSource.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"

namespace {

using farsail::bench::Pair;

// Time per item of our side.
void PerItem(benchmark::State& state, const Pair& pair, double itemsPerIteration) {
    // The pair's time is in seconds summed over the iterations, hence the division by both counts:
    // 0.009 s for 900 items in 10 iterations is 1 000 ns an item.
    state.counters["ours ns/item"] =
        pair.ours * 1e9 / (itemsPerIteration * static_cast<double>(state.iterations()));
}

using farsail::bench::Row;
// Joins table rows into one text. The separator stands between rows and not after the last, so a
// single row can also be given to the source as it is.
std::string Rows(const std::vector<std::string>& rows) {
    std::string out;
    for (size_t i = 0; i < rows.size(); ++i) {
        out += (i ? "\xE2\x8B\x9A\r\n" : "") + rows[i];
    }
    return out;
}

// 50 heroes wearing 18 pieces each: three sets of six parts, suits 1..4 spread so that
// every set counts 2-, 4- and 6-piece bonuses; every piece with rolls and awakenings.
void World() {
    // Runs again at each call of a benchmark function, so it replaces the whole state: first the
    // table texts, then the caches, then a new data root.
    auto texts = std::make_shared<farsail::tables::MemoryTableTextSource>();
    std::vector<std::string> values;
    // Ids 4 to 7 pair with 406 to 409, always 402 apart, and the power sum relies on that
    // distance. Id 8 has no partner and takes no part in the sum.
    const std::pair<int, const char*> names[] = {{4, "Atk"},    {5, "Def"},    {6, "Res"},
                                                 {7, "Hp"},     {8, "Spd"},    {406, "EAtk"},
                                                 {407, "EDef"}, {408, "ERes"}, {409, "EHp"}};
    for (const auto& [id, name] : names) {
        values.push_back(Row<Table::hero_value>({{"id", std::to_string(id)},
                                                 {"name", name},
                                                 {"Sort", std::to_string(id % 10)},
                                                 {"BasePower", "1.5"}}));
    }
    texts->Set("hero_value", Rows(values));
    std::vector<std::string> equips;
    for (int q = 3; q <= 5; ++q) {
        for (int part = 1; part <= 6; ++part) {
            int id = q * 100 + part;
            // In quality 3 the parts 1 to 6 get the suits 1, 2, 1, 2, 4, 4, so within one set of
            // six each suit present is worn by two pieces.
            int suit = part <= 4 ? 1 + (q + part) % 2 : 3 + q % 2;
            // The main attribute is type, kind and number joined by underscores: part 1 gives
            // "5_1_41". The type stays within 4 to 7, the range the power sum walks.
            equips.push_back(Row<Table::equip>(
                {{"id", std::to_string(id)},
                 {"quality", std::to_string(q)},
                 {"equipSuitId", std::to_string(suit)},
                 {"MainAdditionValues", std::to_string(4 + part % 4) + "_1_" + std::to_string(40 + part)},
                 {"AdditionGrowth", "3"},
                 {"equip_quality_star", "1"}}));
        }
    }
    texts->Set("equip", Rows(equips));
    std::vector<std::string> suits;
    for (int s = 1; s <= 4; ++s) {
        // All four suits carry the same texts, so the answer depends on how many pieces of a suit
        // are worn and not on which suit it is.
        suits.push_back(Row<Table::equip_suit>({{"id", std::to_string(s)},
                                                {"towAddition", "406_2_10|5_1_20|7_2_3"},
                                                {"fourAddition", "407_2_15|408_2_5"},
                                                {"sixAddition", "409_2_20|4_2_8|406_2_4"}}));
    }
    texts->Set("equip_suit", Rows(suits));
    texts->Set("equip_quality_star", Row<Table::equip_quality_star>({{"id", "1"}, {"raceAddition", "8"}}));
    std::vector<std::string> heroes;
    for (int h = 0; h < 50; ++h) {
        // Races run 0, 1, 2 over the heroes, and the pieces below do the same over the slots. Race
        // 0 earns no bonus, so the 33 heroes of race 1 or 2 have six matching pieces each: 198 of
        // the 900 take the race branch.
        heroes.push_back(
            Row<Table::hero>({{"id", std::to_string(100000 + h)}, {"race", std::to_string(h % 3)}}));
    }
    texts->Set("hero", Rows(heroes));
    farsail::PlatformService<farsail::tables::TableTextSource>::Install(texts);
    // Cleared after the new source is installed, so that rows read from an earlier source are not
    // served again.
    TableCache::Instance().clear();
    TableMgr::Instance().clear();

    auto root = std::make_shared<TreeData::Root>();
    AllValueData::Instance().rootData = root;
    // Serials run from 1 to 900 across all heroes. Each is the key of the worn piece and also what
    // the hero's slot stores, so the two must stay equal for the lookup to find the piece.
    int serial = 1;
    for (int h = 0; h < 50; ++h) {
        auto hero = std::make_shared<TreeData::HaveHeroDicone>();
        hero->Key(100000 + h);
        for (int slot = 0; slot < 18; ++slot) {
            auto piece = std::make_shared<TreeData::UserEquipsone>();
            piece->Key(serial);
            // Each six slots form a set of one quality: slot 0 gives 301, slot 7 gives 402 and
            // slot 17 gives 506, all of them ids of the equip table above.
            piece->Id((3 + slot / 6) * 100 + slot % 6 + 1);
            piece->Lv(slot);
            piece->Race(slot % 3);
            piece->HeroId(100000 + h);
            // The four rolls have the types 406, 5, 408 and 7 with values 5.5 to 8.5, so both
            // halves of the id pairs occur.
            for (int a = 0; a < 4; ++a) {
                auto add = std::make_shared<TreeData::Additionsone>();
                add->AddType(a % 2 ? 4 + a : 406 + a);
                add->ValueType(1 + a % 2);
                add->Value(5.5f + static_cast<float>(a));
                piece->Additions()->push_back(add);
            }
            // Both awakenings have the same type but kinds 1 and 2, so a piece has one that joins
            // the base and one that counts as a percentage.
            for (int a = 0; a < 2; ++a) {
                auto aw = std::make_shared<TreeData::AwakenAdditionsone>();
                aw->AddType(406 + slot % 4);
                aw->ValueType(1 + a);
                aw->Value(12.0f + static_cast<float>(a));
                piece->AwakenAdditions()->push_back(aw);
            }
            root->Our()->Item()->UserEquips()->Put(std::to_string(serial), piece);
            // The slot entry holds only the serial, not the piece. Its key is the slot number as
            // text, which the suit count divides by 6 to find the set.
            auto one = std::make_shared<TreeData::Equipsone>();
            one->Key(slot);
            one->EquipSerId(serial);
            hero->Equips()->Put(std::to_string(slot), one);
            ++serial;
        }
        root->Our()->Hero()->HaveHeroDic()->Put(std::to_string(100000 + h), hero);
    }
}

// The literal path: every text split and parsed again on each call.
int64_t LiteralEquipPower(const TreeData::UserEquipsone& equip) {
    auto& cache = TableCache::Instance();
    auto row = cache.equipTable()->Get(equip.Id());
    std::vector<std::string_view> main = farsail::text::Split(row->MainAdditionValues, u'_');
    int32_t mainType = farsail::ParseInt32(main[0]).value;
    // Growth is added per level: slot 7 holds piece 402 at level 7, whose text "6_1_42" gives 42 +
    // 7 x 3 = 63.
    float mainNum = farsail::ParseFloat(main[2]).value + static_cast<float>(equip.Lv() * row->AdditionGrowth);
    auto named = TableHelp::NameRecord(mainType, main[1] == "1", mainNum);
    mainType = (*named)->addType;

    farsail::OrderedMap<int32_t, float> P;
    std::shared_ptr<TreeData::HaveHeroDicone> hero;
    // A piece with no wearer skips this block, so its suit bonuses stay empty.
    if (equip.HeroId() != 0) {
        auto& root = *AllValueData::Instance().rootData;
        hero = root.Our()->Hero()->HaveHeroDic()->Find(std::to_string(equip.HeroId()));
        farsail::OrderedMap<int32_t, int32_t> counts;
        for (const auto& [slotText, slot] : *hero->Equips()) {
            auto piece = root.Our()->Item()->UserEquips()->Find(std::to_string(slot->EquipSerId()));
            auto prow = cache.equipTable()->Get(piece->Id());
            // Only slots of the same set as this piece count. Slot 7 / 6 = 1 matches quality 4 - 3
            // = 1, while slots 0 to 5 and 12 to 17 are passed over.
            if (prow->equipSuitId != 0 && farsail::ParseInt32(slotText).value / 6 == row->quality - 3) {
                counts[prow->equipSuitId] += 1;
            }
        }
        for (const auto& [suitId, n] : counts) {
            auto suit = cache.equip_suitTable()->Get(suitId);
            const std::string* texts[] = {&suit->towAddition, &suit->fourAddition, &suit->sixAddition};
            // Tiers add up, and the loop stops at the first one not reached: two pieces bring the
            // first text, five the first two, six all three.
            for (int i = 0; i < 3 && n >= 2 * (i + 1); ++i) {
                auto recs = TableHelp::GetAttributes(*texts[i]);
                for (const auto& rec : *recs) {
                    // Suit numbers are percentages kept as fractions, so 10 becomes 0.1. Equal
                    // types from several suits are summed.
                    P[rec->addType] += rec->num * 0.01f;
                }
            }
        }
    }
    // Rolls are summed by type alone; their kind is not looked at.
    farsail::OrderedMap<int32_t, float> A;
    for (const auto& a : *equip.Additions()) {
        A[a->AddType()] += a->Value();
    }
    // The kind is part of the key here, because kind 1 later joins the base while kind 2 becomes a
    // fraction.
    farsail::OrderedMap<std::string, float> W;
    for (const auto& a : *equip.AwakenAdditions()) {
        W[std::to_string(a->AddType()) + "|" + std::to_string(a->ValueType())] += a->Value();
    }
    // A value below 0 means no race bonus, so a bonus of 0 would still count as present. With the
    // table's 8 the fraction is 0.08.
    float race = -1;
    // The wearer is tested before the hero table is read, since a piece without one has no row to
    // look up.
    if (equip.Race() != 0 && equip.HeroId() != 0 &&
        cache.heroTable()->Get(equip.HeroId())->race == equip.Race()) {
        race =
            static_cast<float>(cache.equip_quality_starTable()->Get(row->equip_quality_star)->raceAddition) *
            0.01f;
    }
    float total = 0;
    // Each t collects its own values and those of its partner e, so type 4 is computed together
    // with 406.
    for (int32_t t = 4; t <= 7; ++t) {
        int32_t e = t + 402;
        std::vector<float> base, add;
        if (mainType == t)
            base.push_back(mainNum);
        if (A.contains(t))
            base.push_back(A.at(t));
        if (A.contains(e))
            base.push_back(A.at(e));
        if (W.contains(std::to_string(e) + "|1"))
            base.push_back(W.at(std::to_string(e) + "|1"));
        // The race bonus goes only to the attribute that is the piece's main one.
        if (mainType == t && race >= 0)
            add.push_back(race);
        if (W.contains(std::to_string(e) + "|2"))
            add.push_back(W.at(std::to_string(e) + "|2") * 0.01f);
        // Just the partner id is read from the suit sums. In World three suits of two pieces give
        // 406 a total of 0.3, while their sums for 5 and 7 are not used.
        if (P.contains(e))
            add.push_back(P.at(e));
        total += *TableHelp::CalOneAddType(t, base, add);
    }
    // The total is written with six decimals and cut at the point, so the fraction is dropped and
    // not rounded: 41.75 gives 41.
    std::string text = farsail::Format(total, "F6");
    return farsail::ParseInt64(text.substr(0, text.find('.'))).value;
}

void BM_EquipPower(benchmark::State& state) {
    farsail::engine::Log::SetEcho(false);
    World();
    std::vector<std::shared_ptr<TreeData::UserEquipsone>> pieces;
    // Pieces are copied into a vector first, so walking the map is not part of either side's time.
    for (const auto& [key, piece] : *AllValueData::Instance().rootData->Our()->Item()->UserEquips()) {
        pieces.push_back(piece);
    }
    // Every piece must give the same answer on both paths, or the benchmark stops with an error
    // and no timing. This also makes the unchecked value() in the timed loop sound, as each piece
    // has already succeeded once.
    for (const auto& piece : pieces) {
        auto ours = TableHelp::GetEquipPower(*piece);
        if (!ours.ok() || *ours != LiteralEquipPower(*piece)) {
            // Static, so the text is still there after this function has returned.
            static std::string why;
            why = "the two paths disagree on piece " + std::to_string(piece->Key()) + ": " +
                  (ours.ok() ? std::to_string(*ours) : ours.error());
            state.SkipWithError(why.c_str());
            return;
        }
    }
    Pair pair;
    for (auto _ : state) {
        pair.Run(
            [&] {
                for (const auto& piece : pieces) {
                    benchmark::DoNotOptimize(TableHelp::GetEquipPower(*piece).value());
                }
            },
            [&] {
                for (const auto& piece : pieces) {
                    benchmark::DoNotOptimize(LiteralEquipPower(*piece));
                }
            });
    }
    pair.Report(state, static_cast<double>(pieces.size()));
    PerItem(state, pair, static_cast<double>(pieces.size()));
}
BENCHMARK(BM_EquipPower)->Unit(benchmark::kMillisecond);

// The same merge and text with std::from_chars reading and fmt writing.
std::string FmtUnion(std::string_view text) {
    farsail::OrderedMap<int32_t, farsail::OrderedMap<int32_t, float>> sums;
    for (std::string_view item : farsail::text::Split(text, u'|')) {
        std::vector<std::string_view> f = farsail::text::Split(item, u'_');
        int32_t type = 0, kind = 0;
        float value = 0;
        // Each read takes a begin and an end, so the views need no terminating zero and no copy. A
        // field that cannot be read leaves its variable at 0.
        std::from_chars(f[0].data(), f[0].data() + f[0].size(), type);
        std::from_chars(f[1].data(), f[1].data() + f[1].size(), kind);
        std::from_chars(f[2].data(), f[2].data() + f[2].size(), value);
        sums[type][kind] += value;
    }
    std::string out;
    for (const auto& [type, kinds] : sums) {
        for (const auto& [kind, value] : kinds) {
            // Sums of zero are left out. The bar is written only when something already stands in
            // the output, so a dropped first entry leaves no bar at the front.
            if (value != 0) {
                fmt::format_to(std::back_inserter(out), "{}{}_{}_{:.7g}", out.empty() ? "" : "|", type, kind,
                               value);
            }
        }
    }
    return out;
}

void BM_AdditionTexts(benchmark::State& state) {
    farsail::engine::Log::SetEcho(false);
    World();
    std::vector<std::string> texts;
    std::vector<BaseEquitAttirbuteData> records;
    for (int i = 0; i < 10000; ++i) {
        // The first and third entries share type and kind, so every text has something to merge.
        // For i = 0 it is "4_1_0.5|406_2_0|4_1_0.25", which comes out as "4_1_0.75" because the
        // 406 entry is zero.
        texts.push_back(fmt::format("{}_1_{}.5|{}_2_{}|{}_1_{}.25", 4 + i % 4, i % 97, 406 + i % 4, i % 13,
                                    4 + i % 4, i % 31));
        BaseEquitAttirbuteData rec;
        rec.str = "Atk";
        rec.num = static_cast<float>(i) * 0.37f;
        // Odd records end in a percent sign and even ones in nothing, so both forms are timed. The
        // peer writes record 1 as "Atk +0.37%".
        rec.modify = i % 2 ? "%" : "";
        records.push_back(rec);
    }
    Pair pair;
    for (auto _ : state) {
        pair.Run(
            [&] {
                for (size_t i = 0; i < texts.size(); ++i) {
                    benchmark::DoNotOptimize(TableHelp::AdditionUnion(texts[i]).value());
                    benchmark::DoNotOptimize(TableHelp::GetAdditionText(records[i], true, "2").value());
                }
            },
            [&] {
                for (size_t i = 0; i < texts.size(); ++i) {
                    benchmark::DoNotOptimize(FmtUnion(texts[i]));
                    benchmark::DoNotOptimize(
                        fmt::format("{} +{:.2f}{}", records[i].str, records[i].num, records[i].modify));
                }
            });
    }
    pair.Report(state, static_cast<double>(texts.size()));
    // An item here is one union and one attribute text together, so the time per item covers both
    // calls.
    PerItem(state, pair, static_cast<double>(texts.size()));
}
BENCHMARK(BM_AdditionTexts)->Unit(benchmark::kMillisecond);

}  // namespace
