// Loading 1 000 small assets from 50 bundle files: open each bundle, load every
// asset by name, unload with its assets.
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "platform/engine/Bundle.h"
#include "platform/engine/Engine.h"

namespace {

namespace fs = std::filesystem;
using namespace farsail::engine;

constexpr int kBundles = 50;
constexpr int kAssetsPerBundle = 20;

// Writes the bundles to a temporary directory named after the process id, so parallel runs do not
// collide, and deletes it when destroyed.
struct BundleSet {
    BundleSet() {
        root = fs::temp_directory_path() / ("farsail_bundle_bench_" + std::to_string(::getpid()));
        fs::create_directories(root);
        for (int b = 0; b < kBundles; ++b) {
            std::vector<BundleAssetSource> assets;
            for (int a = 0; a < kAssetsPerBundle; ++a) {
                std::string name = "Row" + std::to_string(a);
                // Text lengths run from 200 to 219 bytes, 4 190 per bundle.
                assets.push_back(
                    {name, AssetKind::Text, std::string(200 + a, static_cast<char>('a' + a % 26)), ""});
                names.push_back(name);
            }
            std::string path = (root / ("res/table/t" + std::to_string(b))).string();
            if (!WriteBundle(path, "res/table/t" + std::to_string(b), assets).ok()) {
                std::abort();
            }
            paths.push_back(path);
        }
    }
    ~BundleSet() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path root;
    std::vector<std::string> paths;
    std::vector<std::string> names;
};

void BM_Load1000AssetsFrom50Bundles(benchmark::State& state) {
    BundleSet set;
    // Declared after the set, so it is destroyed first, while the bundle files still exist.
    Engine engine;
    for (auto _ : state) {
        size_t bytes = 0;
        for (const std::string& path : set.paths) {
            AssetBundle* bundle = AssetBundle::LoadFromFile(path);
            for (int a = 0; a < kAssetsPerBundle; ++a) {
                // names holds 1 000 entries, but the first 20 serve every bundle, since each one
                // uses Row0 to Row19.
                bytes += bundle->LoadAsset<TextAsset>(set.names[a])->Bytes().size();
            }
            // The size was added up before this, as the loaded assets go away with the bundle.
            bundle->Unload(true);
        }
        benchmark::DoNotOptimize(bytes);
        engine.Step(0);
    }
    state.SetItemsProcessed(state.iterations() * kBundles * kAssetsPerBundle);
}
BENCHMARK(BM_Load1000AssetsFrom50Bundles)->Unit(benchmark::kMillisecond);

}  // namespace
