// Hot paths of the script host: the per-frame window pass over script windows, and a native
// call of a script comparison through the delegate bridge.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "boot/Config.h"
#include "boot/Launch.h"
#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Engine.h"
#include "platform/script/MonoDomain.h"
#include "script/ScriptBuild.gen.h"

namespace {

// A path that cannot be opened yields an empty string rather than an error: the failed stream is
// at its end at once. Binary mode keeps the assembly's bytes unchanged.
std::string Read(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The test assembly served as the package's script bundles of the current engine.
void ScriptMode() {
    // Both benchmarks call this after constructing their Engine and before Launch::Init, so the
    // flag is set and the two bundles are opened before the launch starts.
    Config::IsUseScriptRunTime = true;
    namespace engine = farsail::engine;
    const std::pair<const char*, const char*> files[] = {
        {"res/hotscript/hotfixdll", farsail::script::build::kHotFixTestAssemblyPath},
        {"res/hotscript/hotfixpdb", farsail::script::build::kHotFixTestSymbolsPath}};
    for (const auto& [bundle, path] : files) {
        // The std::string makes this a comparison of characters; two const char* would compare
        // addresses.
        const std::string name = std::string(bundle) == "res/hotscript/hotfixdll" ? "HotFixDll" : "HotfixPdb";
        std::string bytes;
        (void)engine::WriteBundleToMemory(bytes, bundle, {{name, engine::AssetKind::Text, Read(path), ""}});
        (void)engine::AssetBundle::OpenMemory(std::move(bytes), bundle);
    }
}

void BM_FramePassOverScriptWindows(benchmark::State& state) {
    farsail::engine::Engine engine;
    ScriptMode();
    Launch* launch = engine.CreateObject("Single")->AddComponent<Launch>();
    launch->Init();
    // A failed bind does not leave the function: SkipWithError makes the timed loop below run zero
    // times, and ResetStatics is still reached.
    for (int i = 0; i < state.range(0); ++i) {
        if (!Launch::InitUI(engine.CreateObject("UIIdle(Clone)"), "", "", nullptr))
            state.SkipWithError("bind failed");
    }
    for (auto _ : state) launch->Update();
    // Items are windows, so with 20 of them 1 000 passes count as 20 000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Launch::ResetStatics();
}
BENCHMARK(BM_FramePassOverScriptWindows)->Arg(20);

void BM_ConvertedScriptComparison(benchmark::State& state) {
    farsail::engine::Engine engine;
    ScriptMode();
    engine.CreateObject("Single")->AddComponent<Launch>()->Init();
    auto& domain = *Launch::scriptDomain;
    // The script call that makes the comparison and its conversion happen once, ahead of the loop,
    // so the timing covers calls of the finished callback only.
    auto callable = domain.AsCallable(domain.InvokeStatic("Probe", "MakeQuietComparison", 0, {}).value());
    auto converted = domain.Delegates().Convert(*callable, "comparison(int)");
    auto compare = farsail::script::TypedCallback<int32_t, int32_t, int32_t>(converted.value());
    int32_t a = 0;
    for (auto _ : state) benchmark::DoNotOptimize(compare(a++, 3));
    Launch::ResetStatics();
}
BENCHMARK(BM_ConvertedScriptComparison);

}  // namespace
