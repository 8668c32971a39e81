// Hot paths of the story runner, on a seeded graph of 10 000 trigger nodes in 20 steps
// (each step: a wide fan-out of 100 talks under the step root, 20 chains of 19 talks and
// one of each length below, start times multiples of 0.02 up to 0.5 s).
//   BuildStory  decode + relink + instance build of the graph's bytes, against
//               msgpack-cxx's plain unpack of the same bytes to its generic object (a lower
//               bound of any decode); counters: microseconds per build, peer/ours
//   PlayStory   every step played frame by frame (1/60 s) until each of its triggers has
//               fired, against a binary-heap scheduler (std::priority_queue by due time)
//               firing the same triggers at the same due times; counters: microseconds
//               per frame of both, peer/ours
#include <benchmark/benchmark.h>

#include "AlternatingPair.h"
#include "StoryNodes.h"

#include <memory>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include <msgpack.hpp>

#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "tables/TableTextSource.h"
#include "triggers/MainStoyrMgr.h"
#include "triggers/SceneReadyTrigger.h"
#include "triggers/StoryAndAISystem.h"
#include "triggers/StoryAndAITriggerMgr.h"
#include "triggers/story/StoryAndAIAsset.h"
#include "triggers/story/StoryAndAIInstance.h"
#include "util/SerializeHelper1.h"

namespace {

using farsail::bench::LinkStoryNodes;
using farsail::bench::MakeStoryNode;
using farsail::bench::Pair;
using farsail::bench::StoryTalk;
using NodePtr = std::shared_ptr<SkillTriggerNode>;

constexpr int kSteps = 20;
constexpr int kNodesPerStep = 500;  // the step root and its definition included
constexpr float kFrame = 1.0f / 60.0f;

std::string GraphBytes() {
    StoryAndAIAsset asset;
    std::mt19937 random(20260101);
    std::uniform_int_distribution<int> ticks(0, 25);
    auto start = [&] { return 0.02f * static_cast<float>(ticks(random)); };
    int32_t id = 1;
    for (int step = 0; step < kSteps; ++step) {
        NodePtr root = MakeStoryNode(asset, id++, "场景准备", 0);
        const std::string idText = "1-" + std::to_string(step + 1) + "-1";
        root->values["useType"] =
            std::make_shared<TriggerTen>("使用方式", "string", false, 0.0f, std::string("画布"));
        root->values["id"] = std::make_shared<TriggerTen>("id", "string", false, 0.0f, idText);
        LinkStoryNodes(root, MakeStoryNode(asset, id++, "补充", 0));
        asset.RootTriggers.push_back(root->Id);
        int left = kNodesPerStep - 2;
        for (int i = 0; i < 100; ++i, --left) {
            LinkStoryNodes(root, MakeStoryNode(asset, id++, "对话", start()));
        }
        for (int length = 19; left > 0; length = length > 1 ? length - 1 : 19) {
            NodePtr previous = root;
            for (int k = 0; k < length && left > 0; ++k, --left) {
                NodePtr talk = MakeStoryNode(asset, id++, "对话", start());
                LinkStoryNodes(previous, talk);
                previous = talk;
            }
        }
    }
    return SerializeHelper1::FormatInstanceToMemory(asset);
}

void Prepare() {
    farsail::engine::Log::SetEcho(false);
    farsail::PlatformService<farsail::AssetSource>::Install(std::make_shared<farsail::MemoryAssetSource>());
    farsail::PlatformService<farsail::tables::TableTextSource>::Install(
        std::make_shared<farsail::tables::MemoryTableTextSource>());
    StoryAndAITriggerMgr::Instance().RegisterTriggerFactory(
        "对话", std::make_shared<StoryAndAITriggerFactory<StoryTalk>>());
    StoryAndAISystem::Instance().Init();
}

std::shared_ptr<StoryAndAIInstance> Build(const std::string& bytes) {
    auto asset = SerializeHelper1::MemoryToInstance<StoryAndAIAsset>(bytes);
    if (!asset) {
        return nullptr;
    }
    StoryAndAISystem::Instance().SetCore(**asset, 1001, TaskType::main);
    auto built = StoryAndAIInstance::Build(*asset, 1001, TaskType::main);
    return built ? *built : nullptr;
}

void BM_BuildStory(benchmark::State& state) {
    Prepare();
    const std::string bytes = GraphBytes();
    Pair pair;
    size_t sink = 0;
    for (auto _ : state) {
        pair.Run(
            [&] {
                std::shared_ptr<StoryAndAIInstance> instance = Build(bytes);
                sink += instance ? instance->rootTriggers.size() : 0;
            },
            [&] {
                msgpack::object_handle handle = msgpack::unpack(bytes.data(), bytes.size());
                sink += handle.get().via.array.size;
            });
    }
    benchmark::DoNotOptimize(sink);
    pair.Report(state, 1);
    const double builds = static_cast<double>(state.iterations());
    state.counters["ours us/build"] = builds > 0 ? pair.ours * 1e6 / builds : 0;
    state.counters["peer us/build"] = builds > 0 ? pair.peer * 1e6 / builds : 0;
    if (sink == 0) {
        state.SkipWithError("the story did not build");
    }
}
BENCHMARK(BM_BuildStory)->Unit(benchmark::kMillisecond);

// The peer: the same triggers fired from a heap of due times (a child is due its start
// time after its parent fired), one pop run per frame.
struct HeapScheduler {
    struct Due {
        float at;
        const SkillTriggerNode* node;
        bool operator>(const Due& other) const { return at > other.at; }
    };
    long fired = 0;
    long frames = 0;
    void Play(const SkillTriggerNode& root) {
        std::priority_queue<Due, std::vector<Due>, std::greater<>> heap;
        float now = 0;
        auto children = [&](const SkillTriggerNode& node) {
            for (const NodePtr& child : node.childs) {
                if (child->nodeName != "补充") {
                    heap.push({now + child->values.at("_startTime")->floatValue, child.get()});
                }
            }
        };
        ++fired;
        children(root);
        while (!heap.empty()) {
            while (!heap.empty() && heap.top().at <= now) {
                const SkillTriggerNode* node = heap.top().node;
                heap.pop();
                ++fired;
                children(*node);
            }
            if (heap.empty()) {
                break;
            }
            ++frames;
            now += kFrame;
        }
    }
};

void BM_PlayStory(benchmark::State& state) {
    Prepare();
    const std::string bytes = GraphBytes();
    Pair pair;
    double ourFrames = 0;
    double peerFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<farsail::engine::Engine>();
        SceneMainData::runingFun.clear();
        std::shared_ptr<StoryAndAIInstance> instance = Build(bytes);
        auto graph = SerializeHelper1::MemoryToInstance<StoryAndAIAsset>(bytes);
        state.ResumeTiming();
        if (!instance || !graph) {
            state.SkipWithError("the story did not build");
            return;
        }
        std::vector<int32_t> steps;
        for (const auto& [id, ready] : instance->rootTriggers) {
            steps.push_back(id);
        }
        HeapScheduler heap;
        auto runOurs = [&] {
            for (int32_t step : steps) {
                const long target =
                    farsail::bench::g_storyTalksFired + kNodesPerStep - 2;  // the talks of the step
                StoryAndAISystem::Instance().PlayerStoryAndAI(instance, step, 1001, TaskType::main, nullptr,
                                                              nullptr);
                for (int frame = 0; farsail::bench::g_storyTalksFired < target && frame < 10000; ++frame) {
                    engine->Step(kFrame);
                    ourFrames += 1;
                }
            }
        };
        pair.Run(runOurs, [&] {
            for (int32_t root : (*graph)->RootTriggers) {
                heap.Play(*(*graph)->AllTriggers.at(root));
            }
        });
        peerFrames += static_cast<double>(heap.frames);
        benchmark::DoNotOptimize(heap.fired);
        state.PauseTiming();
        StoryAndAISystem::Instance().ClearFun();
        instance.reset();
        engine.reset();
        state.ResumeTiming();
    }
    pair.Report(state, 1);
    state.counters["ours us/frame"] = ourFrames > 0 ? pair.ours * 1e6 / ourFrames : 0;
    state.counters["peer us/frame"] = peerFrames > 0 ? pair.peer * 1e6 / peerFrames : 0;
    state.counters["frames"] =
        static_cast<double>(state.iterations()) > 0 ? ourFrames / static_cast<double>(state.iterations()) : 0;
}
BENCHMARK(BM_PlayStory)->Unit(benchmark::kMillisecond);

}  // namespace
