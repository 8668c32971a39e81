// The story manager's checking pass: AddBeginChecking for 50 seeded main stories (each
// with its story-scene version, so 100 story graphs are read, decoded, relinked and built)
// followed by SetAllStoryUIData. No library does this work; the reference, alternating in
// the same process, is the decode and relink of the same 100 graph assets alone (the
// asset reader), so "peer/ours" is the share of the pass that is decoding; counters:
// microseconds per pass of both.
#include <benchmark/benchmark.h>

#include "AlternatingPair.h"
#include "StoryNodes.h"
#include "TableRow.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "tables/TableTextSource.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "triggers/MainStoyrMgr.h"
#include "triggers/StoryAndAISystem.h"
#include "triggers/StoryAndAITriggerMgr.h"
#include "triggers/story/StoryAndAIAsset.h"
#include "util/SerializeHelper1.h"

namespace {

using farsail::bench::LinkStoryNodes;
using farsail::bench::MakeStoryNode;
using farsail::bench::Pair;
using farsail::bench::StoryTalk;
using NodePtr = std::shared_ptr<SkillTriggerNode>;

constexpr int kStories = 50;
constexpr int kSteps = 12;
constexpr int kTalksPerStep = 20;

// A story of chapter `chapter`: kSteps step roots, each with its definition and a chain
// of talks; every third step offers the two steps before it in its place.
std::string StoryBytes(int chapter, std::mt19937& random) {
    StoryAndAIAsset asset;
    std::uniform_int_distribution<int> ticks(0, 25);
    int32_t id = 1;
    for (int step = 1; step <= kSteps; ++step) {
        NodePtr root = MakeStoryNode(asset, id++, "场景准备", 0);
        const std::string idText = std::to_string(chapter) + "-1-" + std::to_string(step);
        root->values["useType"] =
            std::make_shared<TriggerTen>("使用方式", "string", false, 0.0f, std::string("画布"));
        root->values["id"] = std::make_shared<TriggerTen>("id", "string", false, 0.0f, idText);
        if (step % 3 == 0) {
            const int32_t base = chapter * 10000 + 100;
            root->parIds = {base + step - 2, base + step - 1};
        }
        LinkStoryNodes(root, MakeStoryNode(asset, id++, "补充", 0));
        asset.RootTriggers.push_back(root->Id);
        NodePtr previous = root;
        for (int k = 0; k < kTalksPerStep; ++k) {
            NodePtr talk = MakeStoryNode(asset, id++, "对话", 0.02f * static_cast<float>(ticks(random)));
            LinkStoryNodes(previous, talk);
            previous = talk;
        }
    }
    return SerializeHelper1::FormatInstanceToMemory(asset);
}

struct Seeded {
    std::vector<std::string> bytes;  // every asset, tab and story-scene version
    std::vector<int32_t> ids;
};

Seeded Prepare() {
    farsail::engine::Log::SetEcho(false);
    auto assets = std::make_shared<farsail::MemoryAssetSource>();
    auto texts = std::make_shared<farsail::tables::MemoryTableTextSource>();
    farsail::PlatformService<farsail::AssetSource>::Install(assets);
    farsail::PlatformService<farsail::tables::TableTextSource>::Install(texts);
    TableCache::Instance().clear();
    StoryAndAITriggerMgr::Instance().RegisterTriggerFactory(
        "对话", std::make_shared<StoryAndAITriggerFactory<StoryTalk>>());
    StoryAndAISystem::Instance().Init();

    std::mt19937 random(20261228);
    Seeded seeded;
    std::string rows;
    for (int s = 0; s < kStories; ++s) {
        const int chapter = s + 1;
        const int32_t id = 1000 + s;
        seeded.ids.push_back(id);
        for (bool isTab : {true, false}) {
            std::string bytes = StoryBytes(chapter, random);
            assets->assets[StoryAndAIAsset::AssetPath(id, TaskType::main, isTab)] = bytes;
            seeded.bytes.push_back(std::move(bytes));
        }
        for (int step = 1; step <= kSteps; ++step) {
            rows += (rows.empty() ? "" : "\xE2\x8B\x9A\r\n") +
                    farsail::bench::Row<Table::main>({{"id", std::to_string(chapter * 10000 + 100 + step)}});
        }
    }
    texts->Set("main", rows);
    return seeded;
}

void BM_CheckingPass(benchmark::State& state) {
    const Seeded seeded = Prepare();
    Pair pair;
    size_t sink = 0;
    size_t listed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MainStoyrMgr::Instance().clear();
        MainStoyrMgr& mgr = MainStoyrMgr::Instance();
        // Half the stories are under way: their first steps are over.
        mgr.storyData.OverIndexs.emplace();
        for (int s = 0; s < kStories; s += 2) {
            const int chapter = s + 1;
            (*mgr.storyData.OverIndexs)[TaskType::main][seeded.ids[s]] = {
                chapter * 10000 + 101, chapter * 10000 + 102, chapter * 10000 + 103};
        }
        state.ResumeTiming();
        pair.Run(
            [&] {
                for (int32_t id : seeded.ids) {
                    mgr.AddBeginChecking(id, TaskType::main);
                }
                mgr.SetAllStoryUIData();
                for (const auto& [id, entries] : mgr.AllStoryDatas.at(TaskType::main)) {
                    listed += entries.size();
                }
            },
            [&] {
                for (const std::string& bytes : seeded.bytes) {
                    auto asset = SerializeHelper1::MemoryToInstance<StoryAndAIAsset>(bytes);
                    sink += asset ? (*asset)->AllTriggers.size() : 0;
                }
            });
        state.PauseTiming();
        MainStoyrMgr::Instance().clear();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(sink);
    pair.Report(state, 1);
    const double passes = static_cast<double>(state.iterations());
    state.counters["ours us/pass"] = passes > 0 ? pair.ours * 1e6 / passes : 0;
    state.counters["decode us/pass"] = passes > 0 ? pair.peer * 1e6 / passes : 0;
    benchmark::DoNotOptimize(listed);
    if (sink == 0 || listed == 0) {
        state.SkipWithError("no story was decoded or listed");
    }
}
BENCHMARK(BM_CheckingPass)->Unit(benchmark::kMillisecond);

}  // namespace
