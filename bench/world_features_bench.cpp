// World features: the display text of exploration battle records. Ours fills each token of
// the record template once, in one pass; the peer fills the same texts by replacing each
// token over the whole current text in turn, then colouring the place text. Outputs are
// checked equal first (no name holds a token letter).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "AlternatingPair.h"
#include "common/LookupsScope.h"
#include "data/generated/TreeData.gen.h"
#include "features/world/ExploreData.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::testing::LookupsScope;

constexpr int kRecords = 200;

// Supplies the rows that the records from Records() refer to; SequentialRecord returns an empty
// text when the record, pirate or scene row is missing. The two record templates have ids 1 and 2,
// the values EptType alternates between, and the pirates have ids 7000 to 7019.
void Fill(LookupsScope& scope) {
    scope.AddRowOf<Table::prop>(300001, {{"name", "宝箱"}});
    scope.AddRowOf<Table::prop>(300002, {{"name", "金币袋"}});
    scope.AddRowOf<Table::rand_prop>(1, {});  // the award reader's rank check finds its table
    scope.AddRowOf<Table::hero>(100001, {{"name", "艾拉"}});
    scope.AddRowOf<Table::hero>(100002, {{"name", "贝恩"}});
    scope.AddRowOf<Table::scene>(3001, {{"name", "海湾"}});
    scope.AddRowOf<Table::record_explore>(1, {{"Content", "你在N(PF:X,Y)击败了海盗，获得A，出战英雄H"}});
    // This second template also holds U, D and line breaks, which the first one lacks, so half of
    // the records leave those two replacements with nothing to find.
    scope.AddRowOf<Table::record_explore>(
        2, {{"Content", "你与U在N(PF:X,Y)协助作战\n造成伤害D，获得A\n出战英雄H"}});
    for (int i = 0; i < 20; ++i) {
        auto row = std::make_shared<Table::explore_pirate>();
        row->id = 7000 + i;
        row->name("海盗船长" + std::to_string(i));
        TableMgr::Instance().NewExplorePirateTab[row->id] = row;
    }
}

// Record 7, for example, gets EptType 2, CfgId 7007, Damage 1007 and the awards
// "300001_3|300002_3|300001_2". Item 300001 stands twice in each award list, so the ToRemovalAward
// step is given a repeated id.
std::vector<TreeData::EptRecoredTempListone> Records() {
    std::vector<TreeData::EptRecoredTempListone> records(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        TreeData::EptRecoredTempListone& one = records[static_cast<size_t>(i)];
        one.Key(i);
        one.EptType(1 + i % 2);
        one.CfgId(7000 + i % 20);
        one.SceneId(3001);
        one.Awards("300001_" + std::to_string(1 + i % 5) + "|300002_3|300001_2");
        one.HeroList("1_100001|1_100002");
        one.Damage(static_cast<float>(1000 + i));
    }
    return records;
}

// The peer: every token replaced over the whole current text, in the record's order.
std::string SequentialRecord(const ExploreData& data, const TreeData::EptRecoredTempListone& one,
                             const std::vector<std::string>& users) {
    TableCache& cache = TableCache::Instance();
    auto record = cache.record_exploreTable()->Get(one.EptType());
    auto pirate = TableMgr::Instance().GetNewEPTable(one.CfgId());
    auto scene = cache.sceneTable()->Get(one.SceneId());
    if (!record || !pirate || !scene) {
        return {};
    }
    const auto [x, y] = ExploreData::PiratePoint(*pirate, one.SceneId());
    const std::string place =
        pirate->name() + "(" + scene->name() + ":" + farsail::Format(x) + "," + farsail::Format(y) + ")";
    // Stays empty when ToRemovalAward returns nothing; the A token is then filled from an empty
    // award list.
    std::string awards;
    if (auto merged = TranTool::ToRemovalAward(one.Awards())) {
        awards = TranTool::ToAwardStr(*merged);
    }
    using farsail::text::ReplaceAll;
    std::string text = record->Content();
    // Each replacement also scans the text put in by the earlier ones. A pirate or scene name with
    // a capital A, H, U or D would therefore be changed by a later step, which is why the names in
    // Fill must be free of these letters.
    text = ReplaceAll(text, "N(PF:X,Y)", place);
    text = ReplaceAll(text, "A", ReplaceAll(data.GetAwardsMsc(awards, true), "\n", ""));
    text = ReplaceAll(text, "H", data.GetHeroListName(one.HeroList()));
    text = ReplaceAll(text, "U", ExploreData::GetUserListName(users));
    text = ReplaceAll(text, "D", farsail::Format(one.Damage()));
    // Colouring comes last so that the markup around the place is not itself searched for A, H, U
    // or D. It finds the place by its full text, so that text must have come through the other
    // steps unchanged.
    return ReplaceAll(text, place, StringTool::ChangeRedColor(place));
}

void BM_ExploreRecordText(benchmark::State& state) {
    LookupsScope scope;
    Fill(scope);
    ExploreData& data = ExploreData::Instance();
    const std::vector<TreeData::EptRecoredTempListone> records = Records();
    const std::vector<std::string> users = {"甲板长", "舵手"};
    for (const auto& one : records) {
        // The empty test matters because two empty texts would compare equal: with a table row
        // missing, both sides could return nothing and the timing would mean little. A failure
        // aborts the whole benchmark process.
        if (data.EptRecord(one, users) != SequentialRecord(data, one, users) ||
            data.EptRecord(one, users).empty()) {
            std::cerr << "record texts differ for record " << one.Key() << "\n";
            std::abort();
        }
    }
    farsail::bench::Pair pair;
    // Adding up the lengths gives the results a use, so the compiler cannot drop the building of
    // the texts.
    size_t sink = 0;
    for (auto _ : state) {
        pair.Run(
            [&] {
                for (const auto& one : records) sink += data.EptRecord(one, users).size();
            },
            [&] {
                for (const auto& one : records) sink += SequentialRecord(data, one, users).size();
            });
    }
    benchmark::DoNotOptimize(sink);
    pair.ReportBoth(state, kRecords);
    ExploreData::Instance().clear();
}
BENCHMARK(BM_ExploreRecordText);

}  // namespace
