// Badge checks behind the server value intake: a badge forest of about 10 000 nodes,
// checks registered under 60 node keys with a fan-out of 1 to 8 checks per key, and a
// stream of 1 000 value pairs through AllValueData::SetDataByServerJson with the script
// side played natively (after every applied pair, HotCenter::CheckSomething with
// SceneMainData::CheckSomeOneId). The peer is the same stream where every registered
// check runs on every pair, what a store without a key registry must do.
// Counters: checks run, badge sets and propagation steps per pair, and the median and
// 99th percentile of one pair's time (one-pair streams, measured once).
#include <benchmark/benchmark.h>

#include "AlternatingPair.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "boot/Launch.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "data/generated/TreeNodes.gen.h"
#include "features/badges/HotCenter.h"
#include "features/badges/HotTree.h"
#include "platform/engine/Log.h"
#include "platform/script/NativeRegistry.h"
#include "scene/SceneMainData.h"

namespace {

using farsail::bench::Pair;

constexpr int kKeys = 60;
constexpr int kLeavesPerRoot = 165;
constexpr int kPairs = 1000;
const std::string kPairMark = "\xE2\x9C\x9F";
const std::string kStreamMark = "\xE2\x99\x82";

struct Stats {
    int64_t checks = 0;
    int64_t sets = 0;
    int64_t steps = 0;
};

struct Forest {
    std::shared_ptr<HotTree> top = std::make_shared<HotTree>();
    std::vector<int32_t> keys;
    std::vector<HotCheck> all;  // every registered check, for the peer
    Stats stats;
    bool everyCheck = false;
};

Forest* g_forest = nullptr;

struct MainCallFix {};

void PlayScriptSide() {
    if (g_forest == nullptr) {
        return;
    }
    if (g_forest->everyCheck) {
        for (const HotCheck& check : g_forest->all) {
            check();
        }
        return;
    }
    HotCenter::Instance().CheckSomething(SceneMainData::CheckSomeOneId);
}

bool RegisterScripts() {
    farsail::script::NativeClassBuilder<MainCallFix>("MainCallFix")
        .Static("CheckSideTask", [] {})
        .Static("HotCenterCheckSomething", [] { PlayScriptSide(); })
        .Register("HotFix");
    return true;
}

// 60 int nodes of the tree as check keys, one root of 165 leaves under each, all under
// one composite top; checks under each key set two leaves of its root from the node's value.
void Build(Forest& forest) {
    for (const farsail::TreeNodeRow& row : farsail::TreeNodeRows()) {
        if (row.kind == farsail::TreeKind::Int && static_cast<int>(forest.keys.size()) < kKeys) {
            forest.keys.push_back(row.key);
        }
    }
    HotCenter::Instance().clear();  // frees the instance: take it only afterwards
    HotCenter& center = HotCenter::Instance();
    center.CanCheck = true;
    for (size_t k = 0; k < forest.keys.size(); ++k) {
        const std::string rootId = std::to_string(k);
        forest.top->AddTree(rootId);
        std::shared_ptr<HotTree> root = forest.top->Child(rootId);
        for (int leaf = 0; leaf < kLeavesPerRoot; ++leaf) {
            root->AddTree(std::to_string(leaf));
        }
        const int fanOut = 1 + static_cast<int>(k % 8);
        for (int c = 0; c < fanOut; ++c) {
            std::weak_ptr<HotTree> weakRoot = root;
            Stats* stats = &forest.stats;
            HotCheck check = HotCheck::PerRow([weakRoot, c, stats] {
                std::shared_ptr<HotTree> r = weakRoot.lock();
                ++stats->checks;
                for (int j = 0; j < 2; ++j) {
                    std::shared_ptr<HotTree> leaf = r->Child(std::to_string((c * 2 + j) % kLeavesPerRoot));
                    const int32_t value = (leaf->hotNum() + 1) % 3;
                    ++stats->sets;
                    stats->steps += 3;  // the leaf, its root and the top
                    leaf->hotNum(value);
                }
            });
            center.AddCheckFunc(forest.keys[k], check);
            forest.all.push_back(check);
        }
    }
}

std::string Stream(const Forest& forest, int first, int count) {
    std::string text = kStreamMark;
    for (int i = first; i < first + count; ++i) {
        if (i > first) {
            text += kPairMark;
        }
        text += std::to_string(forest.keys[static_cast<size_t>(i) % forest.keys.size()]) + kPairMark +
                std::to_string(i % 100);
    }
    return text + kStreamMark;
}

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(p * static_cast<double>(values.size() - 1))];
}

void BM_BadgeIntake(benchmark::State& state) {
    farsail::engine::Log::SetEcho(false);
    static bool scripts = RegisterScripts();
    (void)scripts;
    AllValueData& data = AllValueData::Instance();
    data.rootData = std::make_shared<TreeData::Root>();
    Launch::ResetStatics();
    Forest forest;
    Build(forest);
    g_forest = &forest;
    const std::string stream = Stream(forest, 0, kPairs);

    // One pair at a time, once, for the per-pair figures.
    std::vector<double> perPair;
    forest.stats = {};
    for (int i = 0; i < kPairs; ++i) {
        const std::string one = Stream(forest, i, 1);
        perPair.push_back(
            Pair::Time([&] { benchmark::DoNotOptimize(data.SetDataByServerJson(one, "push")); }));
    }
    const Stats perStream = forest.stats;

    Pair pair;
    for (auto _ : state) {
        pair.Run(
            [&] {
                forest.everyCheck = false;
                benchmark::DoNotOptimize(data.SetDataByServerJson(stream, "push"));
            },
            [&] {
                forest.everyCheck = true;
                benchmark::DoNotOptimize(data.SetDataByServerJson(stream, "push"));
            });
    }
    forest.everyCheck = false;
    pair.Report(state, kPairs);
    state.counters["checks/pair"] = static_cast<double>(perStream.checks) / kPairs;
    state.counters["sets/pair"] = static_cast<double>(perStream.sets) / kPairs;
    state.counters["steps/pair"] = static_cast<double>(perStream.steps) / kPairs;
    state.counters["pair median us"] = Percentile(perPair, 0.5) * 1e6;
    state.counters["pair p99 us"] = Percentile(perPair, 0.99) * 1e6;
    g_forest = nullptr;
    HotCenter::Instance().clear();
    data.rootData = nullptr;
}
BENCHMARK(BM_BadgeIntake)->Unit(benchmark::kMillisecond);

}  // namespace
