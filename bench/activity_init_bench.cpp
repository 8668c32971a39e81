// The activity registry's Init over 40 activities (configurations of 2-40 KB, task kinds
// with up to 200 tasks, gift kinds), with their models, group badge trees, banners and
// badge check registrations, beside RapidJSON's plain DOM parse of the same
// configuration and data texts (the least any Init must do; with its full-precision flag,
// as ours reads every number correctly rounded), alternating in one loop.
//   BM_InitBesideDomParse: "peer/ours" the DOM parse time over ours, "us_per_init" and
//   "us_per_activity" our time.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "ActivityTexts.h"
#include "AlternatingPair.h"
#include "boot/Config.h"
#include "common/LookupsScope.h"
#include "features/activity/ActivityCenter.h"
#include "features/activity/ActivityTimer.h"
#include "features/activity/AutoActive.h"
#include "features/badges/AutoActiveRedPoint.h"
#include "features/badges/HotCenter.h"
#include "features/badges/HotRote.h"
#include "platform/engine/Engine.h"
#include "util/TimeTool.h"

namespace {

std::string TaskConfig(int tasks) {
    std::string out = "{\"Tasks\":{";
    for (int i = 1; i <= tasks; ++i) {
        out += (i > 1 ? "," : "") + farsail::bench::ActivityTaskText(i);
    }
    return out + "}}";
}

std::string TaskData(int types) {
    std::string out = "{\"BuyState\":\"0120\",\"BeginData\":{";
    for (int t = 0; t < types; ++t) {
        out += (t ? "," : "") + std::string("\"") + std::to_string(t) + "\":{\"Key\":" + std::to_string(t) +
               ",\"Value\":" + std::to_string(t * 3) + "}";
    }
    return out + "}}";
}

struct World {
    farsail::engine::Engine engine;
    farsail::testing::LookupsScope lookups;
    std::vector<std::string> texts;  // every configuration and data text, for the peer
    size_t count = 0;

    World() {
        const int64_t now = TimeTool::SerNowUtcTimeInt();
        lookups.AddRowOf<Table::activity_type>(
            18, {{"ShowType", "4"}, {"SceneNotice", "17"}, {"OpenCondition", "1_30_1"}});
        lookups.AddRowOf<Table::activity_type>(
            19, {{"ShowType", "3"}, {"SceneNotice", "3"}, {"OpenCondition", ""}});
        for (int c = 2; c <= 4; ++c) {
            lookups.AddRowOf<Table::active_gift_type>(
                c, {{"OpenCondition", "1_" + std::to_string(40 + c) + "_1"}});
        }
        auto add = [&](const std::string& key, int32_t type, const std::string& config,
                       const std::string& data) {
            auto record = std::make_shared<TreeData::Activitysone>();
            record->Key(key);
            record->ActType(type);
            record->Config(config);
            record->ShowActivityTime(now - 3600);
            record->HideActivityTime(now + 86400);
            record->EndTime(now + 86400);
            lookups.root->Activity()->Activitys()->push_back(record);
            auto entry = std::make_shared<TreeData::ActivityDataListone>();
            entry->Key(key);
            entry->Data(data);
            lookups.root->Activity()->ActivityData()->ActivityDataList()->push_back(entry);
            texts.push_back(config);
            texts.push_back(data);
            ++count;
        };
        for (int i = 0; i < 30; ++i) {
            add("18:1:" + std::to_string(i), 18, TaskConfig(10 + i * 190 / 29), TaskData(7));
        }
        for (int i = 0; i < 10; ++i) {
            add("19:1:" + std::to_string(i), 19, farsail::bench::ActivityGiftConfig(15 + i * 25, 3),
                "{\"BuyState\":\"0\"}");
        }
    }
};

void BM_InitBesideDomParse(benchmark::State& state) {
    World world;
    farsail::bench::Pair pair;
    for (auto _ : state) {
        pair.Run([] { ActivityCenter::Instance().Init(nullptr); },
                 [&] {
                     for (const std::string& text : world.texts) {
                         rapidjson::Document doc;
                         doc.Parse<rapidjson::kParseFullPrecisionFlag>(text.data(), text.size());
                         benchmark::DoNotOptimize(doc);
                     }
                 });
        state.PauseTiming();
        // A fresh login each round, so registrations do not pile up across rounds.
        HotCenter::Instance().ReLoginReset();
        AutoActive::Instance().clear();
        AutoActiveRedPoint::Instance().clear();
        ActivityCenter::Instance().clear();
        HotRote::Instance().clear();
        state.ResumeTiming();
    }
    pair.Report(state, static_cast<double>(world.count));
    const double rounds = static_cast<double>(state.iterations());
    state.counters["us_per_init"] = rounds > 0 ? pair.ours * 1e6 / rounds : 0;
    state.counters["us_per_activity"] =
        rounds > 0 ? pair.ours * 1e6 / rounds / static_cast<double>(world.count) : 0;
    ActivityTimer::Instance().clear();
}
BENCHMARK(BM_InitBesideDomParse)->Unit(benchmark::kMicrosecond);

}  // namespace
