// farsail-client: runs the client headless on its embedded defaults.
//
// The start-up driver (logo scene → login window) is not part of this build yet,
// so the client runs what exists end to end: the headless engine with the
// settings read from their sources (built-in defaults when the channel file and
// the user profile are absent), the singleton carrier "Single" with the
// main-thread scheduler on it, a fresh player data tree owned by AllValueData,
// and a number of frames at the configured frame rate. It prints what it ran.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>

#include "boot/ChannelConfig.h"
#include "boot/Config.h"
#include "data/AllValueData.h"
#include "data/LocalStore.h"
#include "data/generated/TreeData_Root.gen.h"
#include "data/generated/TreeNodes.gen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"

int main(int argc, char** argv) {
    CLI::App app{"farsail headless client"};
    int frames = 120;
    std::string dataRoot;
    app.add_option("--frames", frames, "frames to run")->check(CLI::Range(1, 1000000));
    app.add_option("--data-root", dataRoot, "folder holding the persistent, streaming and data folders");
    CLI11_PARSE(app, argc, argv);

    farsail::engine::Engine engine;
    if (!dataRoot.empty()) {
        engine.App().SetDataRoot(dataRoot);
    }

    farsail::boot::ReadChannelConfig(farsail::boot::ChannelRead::Full);
    Config::LoadUserProfile();

    auto loaded = farsail::LocalStore::Load();
    if (!loaded.ok() || AllValueData::Instance().rootData == nullptr) {
        std::fprintf(stderr, "farsail-client: local store not loaded: %s\n",
                     loaded.ok() ? "no tree" : loaded.error().c_str());
        return 1;
    }
    const bool firstRun = loaded->empty();

    int scheduled = 0;
    MonoTool::Instance().UpdateCall([&scheduled] { ++scheduled; });

    const float frameTime = 1.0f / static_cast<float>(Config::_frame > 0 ? Config::_frame : 60);
    engine.SetTargetFrameRate(Config::_frame);
    for (int i = 0; i < frames; ++i) {
        engine.Step(frameTime);
    }

    auto saved = farsail::LocalStore::Save();
    if (!saved.ok()) {
        std::fprintf(stderr, "farsail-client: local store not saved: %s\n", saved.error().c_str());
        return 1;
    }

    const auto& time = engine.Time();
    std::printf("farsail-client: ran %d frames (%.2f s of game time at %d fps)\n", time.frameCount, time.time,
                Config::_frame);
    std::printf("  settings: language %d, channel %d, app version \"%s\", persistent folder %s\n",
                static_cast<int>(Config::language), Config::ServerChannel, Config::AppVersion.c_str(),
                engine.App().persistentDataPath.c_str());
    std::printf("  data tree: %s, %zu value nodes and %zu protocol keys; local store saved to %s\n",
                firstRun ? "first run, fresh tree with default settings" : "loaded from the local store",
                farsail::TreeNodeRows().size(), farsail::ProtocolKeyRows().size(),
                Config::DataCenterJsonPath().c_str());
    std::printf("  scheduler: carrier \"Single\" %s, per-frame call ran %d times\n",
                GameTools::SingleGo ? "present" : "missing", scheduled);
    std::puts("  not run: the start-up driver (logo scene, resource update, login window) is not built yet");
    return 0;
}
