/*
 * Prepares the script host for a test with either of two backends and hands back the events the
 * scripts logged. The native backend is a set of C++ classes registered under the hot-fix names,
 * which log to a list in this process; the managed one is the test assembly, served to the launch
 * code from bundles built in memory. PrepareScriptHost resets the shared static state and picks
 * the backend. TakeScriptEvents must then be called with the same backend, since each keeps its
 * own log.
 */
#include "common/ScriptHostFixture.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "boot/Config.h"
#include "boot/Launch.h"
#include "common/ScriptAssemblies.h"
#include "features/guides/GuideMgr.h"
#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Bundle.h"
#include "platform/script/NativeRegistry.h"
#include "scene/SceneMainData.h"
#include "triggers/MainStoyrMgr.h"
#include "ui/UIManager.h"

namespace farsail::testing {

// ---- the native twin of the test assembly ----
namespace {

// Filled by the native classes only; the managed backend is asked for its events through
// Probe.Take.
std::vector<std::string> g_events;

class NativeUILogin : public BaseBehaviour {
public:
    void BaseInit() override { g_events.push_back("UILogin.BaseInit:" + param); }
    void Update() override {
        // The count is per instance and starts at 1, so the first frame logs "UILogin.Update:1".
        g_events.push_back("UILogin.Update:" + std::to_string(++m_frames));
        // With the param "reveal" the login fades out on its first frame only, after logging it.
        if (m_frames == 1 && param == "reveal")
            UIManager::FadeOut();
    }
    void Destory() override { g_events.push_back("UILogin.Destory"); }

private:
    int m_frames = 0;
};

class NativeUIShop : public BaseBehaviour {
public:
    void BaseInit() override { g_events.push_back("UIShop.BaseInit"); }
};

// Carries no state: the builder takes a class type, and MainCallFix has static methods only.
struct Statics {};

bool RegisterNativeHotFix() {
    using script::NativeClassBuilder;
    // Most of these log the static state they find at the time of the call, so a test can check
    // that the caller stored its request first. A quick move to scene "12" logs
    // "GotoScene:12:quick", a plain one "GotoScene:12".
    NativeClassBuilder<Statics>("MainCallFix")
        .Static("ReLoginSetData", [] { g_events.push_back("ReLoginSetData"); })
        .Static("Exit", [] { g_events.push_back("Exit"); })
        // The world scene's requests: what the native side stored before the call.
        .Static("GotoSceneBase",
                [] { g_events.push_back("GotoSceneBase:" + SceneMainData::willGotoSceneId); })
        .Static("GotoScene",
                [] {
                    g_events.push_back("GotoScene:" + SceneMainData::willGotoSceneId +
                                       (SceneMainData::isQuickGotoPos ? ":quick" : ""));
                })
        .Static("CheckVersion",
                [] {
                    g_events.push_back("CheckVersion:" + SceneMainData::CheckVersionStr +
                                       (SceneMainData::CheckVersionCallBack ? ":callback" : ""));
                })
        .Static("CheckSideTask", [] { g_events.push_back("CheckSideTask"); })
        // As the silent stand-ins answer it, so the intake runs with either registered.
        .Static("HotCenterCheckSomething", [] {})
        // Route finding between scenes hands these over to the scripts.
        .Static("GotoFindDataScene", [] { g_events.push_back("GotoFindDataScene"); })
        .Static("MainCallOpenLevelScene", [] { g_events.push_back("MainCallOpenLevelScene"); })
        .Static("MainCallBeginGuide",
                [] {
                    g_events.push_back("MainCallBeginGuide:" + GuideMgr::Instance().param + ":" +
                                       std::to_string(GuideMgr::Instance().gotoScene));
                })
        // The story player of main-story table dialogues: whether the dialogue left itself
        // and its callback in the story manager before the call.
        .Static("AddPlayStory",
                [] {
                    // Each suffix appears only if its field is set; with both the event reads
                    // "AddPlayStory:trigger:callback".
                    const MainStoyrMgr& mgr = MainStoyrMgr::Instance();
                    g_events.push_back(std::string("AddPlayStory") + (mgr.abSAITrigger ? ":trigger" : "") +
                                       (mgr.SAICallback ? ":callback" : ""));
                })
        .Static("TaskBattle",
                [] {
                    g_events.push_back("TaskBattle:" + std::to_string(SceneMainData::taskBattleId) + ":" +
                                       std::to_string(SceneMainData::myBattleId));
                })
        .Register("HotFix");
    NativeClassBuilder<NativeUILogin>("UILogin").Base("BaseBehaviour").As<BaseBehaviour>().Register("HotFix");
    NativeClassBuilder<NativeUIShop>("UIShop").Base("BaseBehaviour").As<BaseBehaviour>().Register("HotFix");
    return true;
}

}  // namespace

// Also turns the script runtime flag off, so a caller that wants the managed backend has to set it
// afterwards.
void ResetScriptHost() {
    Launch::ResetStatics();
    PlatformService<AssetSource>::Reset();
    Config::IsUseScriptRunTime = false;
    g_events.clear();
}

void PrepareScriptHost(HostBackend backend) {
    // Registered again each time: a program may also hold tests that register silent
    // stand-ins under the same class name (the last registration wins).
    RegisterNativeHotFix();
    // Has to come before the flag is set and the bundles are served, as it clears the flag.
    ResetScriptHost();
    bool managed = backend == HostBackend::Managed;
    Config::IsUseScriptRunTime = managed;
    if (managed) {
        const std::vector<uint8_t> dll = HotFixTestAssemblyBytes();
        const std::vector<uint8_t> pdb = HotFixTestSymbolBytes();
        // Bundle assets hold their bytes as strings, so both files are copied unchanged, zero
        // bytes included.
        ServeScriptBundles(std::string(dll.begin(), dll.end()), std::string(pdb.begin(), pdb.end()));
    }
}

// nullopt and an empty string differ: nullopt gives a bundle that loads but lacks the asset, an
// empty string gives an asset with no content.
void ServeScriptBundles(const std::optional<std::string>& dll, const std::optional<std::string>& pdb) {
    for (const auto& [bundle, asset, bytes] : {std::tuple{"res/hotscript/hotfixdll", "HotFixDll", &dll},
                                               std::tuple{"res/hotscript/hotfixpdb", "HotfixPdb", &pdb}}) {
        // Unloads a bundle of the same name from an earlier call first, so that the name stands
        // for the new bytes alone.
        for (engine::AssetBundle* loaded : engine::AssetBundle::AllLoaded()) {
            if (loaded->Name() == bundle)
                loaded->Unload(true);
        }
        std::vector<engine::BundleAssetSource> assets;
        if (*bytes)
            assets.push_back({asset, engine::AssetKind::Text, **bytes, ""});
        std::string file;
        auto written = engine::WriteBundleToMemory(file, bundle, assets);
        if (!written || !engine::AssetBundle::OpenMemory(std::move(file), bundle)) {
            // Throws rather than recording an expectation, so the test does not go on without its
            // script bundles. When the second bundle fails, the first has already been replaced.
            throw std::runtime_error(std::string("script bundle does not load: ") + bundle);
        }
    }
}

std::string TakeScriptEvents(HostBackend backend) {
    if (backend == HostBackend::Native) {
        std::string s;
        // Joined in order with ";" between entries, such as "UILogin.BaseInit:x;UILogin.Update:1".
        // The list is then cleared, so the next call returns only newer events.
        for (size_t i = 0; i < g_events.size(); ++i) s += (i ? ";" : "") + g_events[i];
        g_events.clear();
        return s;
    }
    // Without a script domain there is nothing to ask, and the result is empty without a test
    // failure. A failed call below also gives an empty string, but fails the test.
    if (!Launch::scriptDomain)
        return {};
    auto r = Launch::scriptDomain->InvokeStatic("Probe", "Take", 0, {});
    EXPECT_TRUE(r.ok()) << r.error();
    return r ? script::ValueTraits<std::string>::From(r.value()) : std::string();
}

}  // namespace farsail::testing
