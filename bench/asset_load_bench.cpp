// Asset loads through the bundle layer: 1 000 templates across 50 bundle files in the
// downloaded folder, each bundle with two dependencies named by the manifest. Ours is
// the template route per asset (the record lookup, the dependencies, the bundle
// opened from its record, the pick); the peer opens the same files straight through
// the engine (each bundle once, no records, no dependencies) and takes the same assets.
// "cold": every bundle is opened from its file in the iteration (both sides unload
// first); "warm": the bundles are already open. "peer/ours" = peer time / our time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AlternatingPair.h"
#include "boot/ConfigHost.h"
#include "common/TempDir.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "resources/AssetLoadOld.h"
#include "resources/AssetPath.h"
#include "resources/HotMgr.h"

namespace fs = std::filesystem;
using farsail::engine::AssetBundle;
using farsail::engine::AssetKind;

namespace {

constexpr int kBundles = 50;
constexpr int kAssetsPerBundle = 20;

std::string BundleName(int i) {
    return "res/prefab/bench/b" + std::to_string(i);
}

struct Fixture {
    farsail::testing::TempDir root;
    std::shared_ptr<farsail::boot::HeadlessConfigHost> host =
        std::make_shared<farsail::boot::HeadlessConfigHost>(root.path());
    std::vector<std::string> files;

    Fixture() {
        farsail::PlatformService<farsail::boot::ConfigHost>::Install(host);
        auto& hot = GameVersionSpace::HotMgr::Instance();
        hot.AbDatas = std::make_shared<GameVersionSpace::HotMgr::Records>();
        farsail::engine::AssetBundleManifest manifest;
        for (int i = 0; i < kBundles; ++i) {
            auto record = std::make_shared<ABOne>();
            record->basePath(BundleName(i));
            record->isIn = false;
            fs::create_directories(fs::path(record->outPath).parent_path());
            std::vector<farsail::engine::BundleAssetSource> assets;
            for (int a = 0; a < kAssetsPerBundle; ++a) {
                assets.push_back({"t" + std::to_string(a), AssetKind::Template,
                                  R"({"name": "t)" + std::to_string(a) + R"(", "children": [{"name": "c"}]})",
                                  ""});
            }
            (void)farsail::engine::WriteBundle(record->outPath, BundleName(i), assets);
            // The peer's copy: the same assets under another bundle name (the engine holds
            // one bundle per name, and both sides keep theirs open in the warm run).
            const std::string peerFile = record->outPath + ".peer";
            (void)farsail::engine::WriteBundle(peerFile, BundleName(i) + "/peer", assets);
            files.push_back(peerFile);
            (*hot.AbDatas)[BundleName(i)] = record;
            const std::vector<std::string> deps = {BundleName((i + 1) % kBundles),
                                                   BundleName((i + 7) % kBundles)};
            manifest.records.push_back({BundleName(i), deps, deps});
        }
        auto record = std::make_shared<ABOne>();
        record->basePath("velmora");
        record->isIn = false;
        (void)farsail::engine::WriteBundle(
            record->outPath, "velmora",
            {{farsail::engine::kManifestAssetName, AssetKind::Manifest, manifest.ToJson(), ""}});
        (*hot.AbDatas)["velmora"] = record;
        record->LoadDep();
    }
    ~Fixture() {
        GameVersionSpace::HotMgr::Instance().clear();
        AssetLoadOld::Instance().clear();
        AssetPath::AssetDep = nullptr;
        farsail::PlatformService<farsail::boot::ConfigHost>::Reset();
    }

    // Ours: every asset through the template route of the loader.
    size_t Ours() {
        AssetLoadOld& loader = AssetLoadOld::Instance();
        size_t found = 0;
        for (int i = 0; i < kBundles; ++i) {
            const std::string name = BundleName(i);
            for (int a = 0; a < kAssetsPerBundle; ++a) {
                loader.LoadDepAsset(name, "", nullptr, false);
                loader.DownLoadFormFile(name, [&](AssetBundle* ab) {
                    found += ab != nullptr &&
                             ab->LoadAsset<farsail::engine::Template>("t" + std::to_string(a)) != nullptr;
                });
            }
        }
        return found;
    }
    // Peer: the engine's bundles opened once each, the same assets taken.
    size_t Peer(std::vector<AssetBundle*>& open) {
        size_t found = 0;
        if (open.empty()) {
            for (const std::string& file : files) open.push_back(AssetBundle::Open(file).value());
        }
        for (AssetBundle* ab : open) {
            for (int a = 0; a < kAssetsPerBundle; ++a) {
                found += ab->LoadAsset<farsail::engine::Template>("t" + std::to_string(a)) != nullptr;
            }
        }
        return found;
    }
};

void BM_AssetLoads(benchmark::State& state) {
    farsail::engine::Log::SetEcho(false);
    const bool cold = state.range(0) == 1;
    farsail::engine::Engine engine;
    Fixture fixture;
    farsail::bench::Pair pair;
    std::vector<AssetBundle*> peerOpen;
    if (!cold) {
        fixture.Ours();
        fixture.Peer(peerOpen);
    }
    for (auto _ : state) {
        if (cold) {
            GameVersionSpace::HotMgr::Instance().DelAb();
            for (AssetBundle* ab : peerOpen) ab->Unload(true);
            peerOpen.clear();
        }
        pair.Run([&] { benchmark::DoNotOptimize(fixture.Ours()); },
                 [&] { benchmark::DoNotOptimize(fixture.Peer(peerOpen)); });
    }
    pair.Report(state, kBundles * kAssetsPerBundle);
    state.SetItemsProcessed(state.iterations() * kBundles * kAssetsPerBundle);
}

}  // namespace

BENCHMARK(BM_AssetLoads)->ArgName("cold")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
