// Hot paths of the script host: the per-frame window pass over script windows, and a native
// call of a script comparison through the delegate bridge.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

#include "boot/Config.h"
#include "boot/Launch.h"
#include "boot/ScriptHostServices.h"
#include "platform/engine/Engine.h"
#include "platform/script/MonoDomain.h"
#include "script/ScriptBuild.gen.h"

namespace {

std::vector<uint8_t> Read(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void ScriptMode() {
    auto& services = farsail::boot::ScriptHostServices::Current();
    Config::IsUseScriptRunTime = true;
    services.loadBytes = [](const std::string& path) -> std::optional<std::vector<uint8_t>> {
        if (path == "Res/hotscript/HotFixDll")
            return Read(farsail::script::build::kHotFixTestAssemblyPath);
        return Read(farsail::script::build::kHotFixTestSymbolsPath);
    };
}

void BM_FramePassOverScriptWindows(benchmark::State& state) {
    ScriptMode();
    farsail::engine::Engine engine;
    Launch* launch = engine.CreateObject("Single")->AddComponent<Launch>();
    launch->Init();
    for (int i = 0; i < state.range(0); ++i) {
        if (!Launch::InitUI(engine.CreateObject("UIIdle(Clone)"), "", "", nullptr))
            state.SkipWithError("bind failed");
    }
    for (auto _ : state) launch->Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Launch::ResetStatics();
}
BENCHMARK(BM_FramePassOverScriptWindows)->Arg(20);

void BM_ConvertedScriptComparison(benchmark::State& state) {
    ScriptMode();
    farsail::engine::Engine engine;
    engine.CreateObject("Single")->AddComponent<Launch>()->Init();
    auto& domain = *Launch::scriptDomain;
    auto callable = domain.AsCallable(domain.InvokeStatic("Probe", "MakeQuietComparison", 0, {}).value());
    auto converted = domain.Delegates().Convert(*callable, "comparison(int)");
    auto compare = farsail::script::TypedCallback<int32_t, int32_t, int32_t>(converted.value());
    int32_t a = 0;
    for (auto _ : state) benchmark::DoNotOptimize(compare(a++, 3));
    Launch::ResetStatics();
}
BENCHMARK(BM_ConvertedScriptComparison);

}  // namespace
