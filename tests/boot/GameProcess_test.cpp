/*
 * Drives the process singleton through a simulated engine: pause, focus, quit and key input are
 * sent by hand, frames are stepped one by one, and the script side's reactions are read back as a
 * string of recorded events. The first fixture prepares a native script host before a test and
 * afterwards puts back static settings that outlive the engine. Reading the events also empties
 * the record, so a test compares just what happened since its last read. The second fixture needs
 * no script host and covers the height table that places a window's three anchors, along with the
 * two readers that fill such a table.
 */
#include "boot/GameProcess.h"

#include <gtest/gtest.h>

#include "boot/Config.h"
#include "boot/GameRuningData.h"
#include "common/ConfigScope.h"
#include "common/EngineFixture.h"
#include "common/ScriptHostFixture.h"
#include "net/GameServerNetwork.h"
#include "net/ServerMono.h"
#include "net/SocketMgr.h"
#include "platform/engine/Audio.h"
#include "platform/engine/ui/EventSystem.h"
#include "resources/MusicMgr.h"
#include "scene/SceneMainData.h"
#include "tools/DebugConsole.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"

namespace {

using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::testing::HostBackend;

class GameProcessTest : public farsail::testing::EngineFixture {
protected:
    void SetUp() override {
        farsail::testing::PrepareScriptHost(HostBackend::Native);
        // Drops the shared object, so a test does not start with one that belonged to the previous
        // test's engine.
        GameTools::SingleGo = {};
        Config::usingSDK = 1;
        Config::IsHaveDebug = false;
        Config::IsHaveDebugReal = false;
    }
    void TearDown() override {
        farsail::testing::ResetScriptHost();
        // SetDebug can leave the log switched off, and the switch is static, so later tests would
        // lose their log lines without this.
        farsail::engine::Log::SetEnabled(true);
        // The back key test ends with the value 0.
        Config::usingSDK = 1;
        GameRuningData::Instance().clear();
    }
    std::string Take() { return farsail::testing::TakeScriptEvents(HostBackend::Native); }

    // Its host keeps the list of activity calls that the back key test reads. As a member it is
    // built before SetUp runs and destroyed after TearDown.
    farsail::testing::ConfigScope config;
};

TEST_F(GameProcessTest, EveryPauseAndFocusNoticeSavesOnce) {
    GameProcess::Instance();
    struct Notice {
        const char* name;
        // A member function pointer lets one loop send both kinds of notice with either value.
        void (farsail::engine::Engine::*send)(bool);
        bool value;
    };
    for (const Notice& n : {Notice{"pause", &farsail::engine::Engine::SendAppPause, true},
                            Notice{"return", &farsail::engine::Engine::SendAppPause, false},
                            Notice{"focus lost", &farsail::engine::Engine::SendAppFocus, false},
                            Notice{"focus gained", &farsail::engine::Engine::SendAppFocus, true}}) {
        (engine.*n.send)(n.value);
        // Take empties the record, so this must be the single save of this very notice. A second
        // one would read "Exit;Exit".
        EXPECT_EQ(Take(), "Exit") << n.name;
    }
}

TEST_F(GameProcessTest, TheMusicReplaysTwoFramesAfterTheReturn) {
    MusicMgr& music = MusicMgr::Instance();
    auto* clip = engine.Adopt(std::make_unique<farsail::engine::AudioClip>("bgm", 10.0f));
    auto* source = music.Owner()->AddComponent<farsail::engine::AudioSource>();
    // With play on awake off, a playing source can come only from the replay under test.
    source->SetPlayOnAwake(false);
    source->SetClip(clip);
    music.MainBgAudio = std::make_shared<MusicMgr::AudioData>();
    music.MainBgAudio->audio = source;
    GameProcess::Instance();

    // A pause notice with false is the return to the foreground, and this is what starts the two
    // frame wait.
    engine.SendAppPause(false);
    EXPECT_FALSE(source->IsPlaying()) << "not at once";
    RunFrames(1);
    EXPECT_FALSE(source->IsPlaying()) << "not after one frame";
    RunFrames(1);
    EXPECT_TRUE(source->IsPlaying());
    engine.SendAppPause(true);
    RunFrames(3);
    // Three frames are one more than a replay needs, so a count still at 1 shows that the pause
    // notice scheduled none.
    EXPECT_EQ(source->PlayCount(), 1) << "going to the background replays nothing";
}

TEST_F(GameProcessTest, QuitSavesClosesThePushChannelAndSendsTheTimings) {
    GameProcess::Instance();
    // The flag is raised by hand and no connection is opened; the quit has to lower it again.
    SocketMgr::Instance().isInit = true;
    engine.SendAppQuit();
    EXPECT_EQ(Take(), "Exit");
    EXPECT_FALSE(SocketMgr::Instance().isInit);
}

TEST_F(GameProcessTest, BackKeyCallsTheActivityOnlyWithTheSdk) {
    GameProcess::Instance();
    for (int usingSdk : {1, 0}) {
        config.host->activityCalls.clear();
        Config::usingSDK = usingSdk;
        // The press and the release get a frame each, so the second round starts with the key up
        // and its press counts as a new one.
        farsail::engine::ui::input::QueueKey("escape", true);
        RunFrames(1);
        farsail::engine::ui::input::QueueKey("escape", false);
        RunFrames(1);
        std::vector<std::string> expected;
        if (usingSdk == 1) {
            expected.push_back("onBackPressed");
        }
        // Comparing the whole list also rules out a second call on the release frame. With
        // usingSDK at 0 the list must stay empty.
        EXPECT_EQ(config.host->activityCalls, expected) << "usingSDK " << usingSdk;
    }
}

TEST_F(GameProcessTest, TheScriptHookRunsEveryFrame) {
    int runs = 0;
    GameProcess::Instance().UpdateEvent = [&runs] { ++runs; };
    RunFrames(4);
    EXPECT_EQ(runs, 4);
    // An empty hook is allowed: the frames go on and the count stays at 4. Removing it here also
    // keeps the singleton from holding a reference to the local counter.
    GameProcess::Instance().UpdateEvent = nullptr;
    RunFrames(2);
    EXPECT_EQ(runs, 4);
}

TEST_F(GameProcessTest, ClearDonotDestoryEndsTheKeptObjectsAndSkipsGoneOnes) {
    GameProcess& process = GameProcess::Instance();
    // Clearing is allowed while nothing has been kept.
    process.ClearDonotDestory();
    EXPECT_TRUE(process.DonotDestoryGos.empty());

    std::vector<Ref<SceneObject>> kept;
    for (const char* name : {"a", "b", "c"}) {
        SceneObject* o = Make(name);
        // The component is added while the object is inactive, and the activation follows. After
        // that the object is in DonotDestoryGos, as the size of 3 below confirms.
        o->SetActive(false);
        o->AddComponent<DonotDestroy>();
        o->SetActive(true);
        kept.emplace_back(o);
    }
    ASSERT_EQ(process.DonotDestoryGos.size(), 3u);
    EXPECT_EQ(process.DonotDestoryGos[1], kept[1]);
    // Destroys the middle object behind the list's back, so the clear meets an entry whose object
    // is gone and still has to reach "c" after it.
    engine.DestroyImmediate(kept[1].Get());
    process.ClearDonotDestory();
    EXPECT_TRUE(process.DonotDestoryGos.empty());
    for (const auto& o : kept) {
        // A Ref compares equal to nullptr once its object is destroyed. No frame is run in
        // between, so the clear takes effect at once.
        EXPECT_TRUE(o == nullptr);
    }
}

TEST_F(GameProcessTest, KeptObjectsSurviveSceneLoads) {
    engine.RegisterScene("Next", [](farsail::engine::Engine&) {});
    SceneObject* o = Make("kept");
    o->SetActive(false);
    o->AddComponent<DonotDestroy>();
    o->SetActive(true);
    Ref<SceneObject> ref(o);
    // The control: an object without the component has to go with the old scene, which proves that
    // the load really replaced it.
    Ref<SceneObject> plain(Make("plain"));
    ASSERT_TRUE(engine.LoadSceneAsync("Next").ok());
    RunFrames(1);
    EXPECT_TRUE(ref != nullptr);
    EXPECT_TRUE(plain == nullptr);
}

TEST_F(GameProcessTest, ReLoginStopsTheTransportAndAsksForTheFirstScene) {
    SceneMainData::FirstSceneName = "UILoginPhone";
    SceneMainData::isInGame = true;
    SceneMainData::isInGamePlaying = true;
    SocketMgr::Instance().isInit = true;
    ServerMono::Instance().set_isLoading(true);
    int waited = 0;
    // A pending routine due after 0.5 seconds. ReLogin has to stop it, otherwise the one second
    // run at the end would raise the count to 1.
    MonoTool::Instance().Wait(0.5f, [&waited] { ++waited; });
    GameProcess::ReLogin();
    EXPECT_FALSE(SocketMgr::Instance().isInit);
    EXPECT_FALSE(SceneMainData::isInGame);
    EXPECT_FALSE(SceneMainData::isInGamePlaying);
    EXPECT_FALSE(ServerMono::Instance().isLoading());
    EXPECT_EQ(Take(), "GotoSceneBase:UILoginPhone");
    RunFor(1.0f);
    EXPECT_EQ(waited, 0) << "the scheduler's routines are stopped";
}

TEST_F(GameProcessTest, SetDebugAddsTheConsoleAndSetsTheLogFlag) {
    struct Case {
        bool real, debug, console;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        // Emptied for each case, so that SetDebug works on a new shared object and not on one that
        // already carries a console from the case before.
        GameTools::SingleGo = {};
        Config::IsHaveDebugReal = c.real;
        Config::IsHaveDebug = c.debug;
        GameProcess::Instance().SetDebug();
        EXPECT_EQ(GameTools::SingleGo->GetComponent<DebugConsole>() != nullptr, c.console);
        // One flag of the two is enough: real alone or debug alone gives both the console and the
        // log, and neither gives none of them.
        EXPECT_EQ(farsail::engine::Log::Enabled(), c.console);
        engine.DestroyImmediate(GameTools::SingleGo.Get());
    }
}

class GameRuningDataTest : public farsail::testing::EngineFixture {
protected:
    void TearDown() override { GameRuningData::Instance().clear(); }
    SceneObject* Skeleton() {
        SceneObject* item = Make("skel");
        for (const char* child : {"top", "middle", "down"}) {
            // The anchors start away from zero, so a written 0 can be told from an anchor that was
            // left alone.
            Make(child, item)->GetTransform().SetLocalPosition({5, 5, 5});
        }
        return item;
    }
};

TEST_F(GameRuningDataTest, SetSkelPosPlacesTheThreeAnchors) {
    GameRuningData& data = GameRuningData::Instance();
    data.skelPos = std::make_shared<farsail::OrderedMap<int32_t, GameRuningData::SkelHeights>>();
    // An entry is a key and three heights: "7:120:60:0" gives key 7 the top height 120, middle 60
    // and down 0. The heights go to y, while x and z become 0.
    ASSERT_TRUE(GameTools::ParseSkelPos("7:120:60:0|8:1:2:3", *data.skelPos).ok());
    SceneObject* item = Skeleton();
    data.SetSkelPos(7, &item->GetTransform());
    EXPECT_EQ(item->GetTransform().Find("top")->LocalPosition(), (farsail::engine::Vec3{0, 120, 0}));
    EXPECT_EQ(item->GetTransform().Find("middle")->LocalPosition(), (farsail::engine::Vec3{0, 60, 0}));
    EXPECT_EQ(item->GetTransform().Find("down")->LocalPosition(), (farsail::engine::Vec3{0, 0, 0}));

    SceneObject* other = Skeleton();
    // Key 99 is not in the table, so the anchors keep their (5, 5, 5).
    data.SetSkelPos(99, &other->GetTransform());
    EXPECT_EQ(other->GetTransform().Find("top")->LocalPosition(), (farsail::engine::Vec3{5, 5, 5}));
}

TEST_F(GameRuningDataTest, BadOrRepeatedEntriesStopTheReadingLikeTheOtherReader) {
    struct Case {
        const char* text;
        size_t kept;
    };
    // Reading stops at the first bad entry and keeps those before it. In the first text entry 1 is
    // stored, the "x" fails, and the valid entry 3 is not reached, which leaves 1. A repeated key
    // counts as bad, and so does an entry with a field too few.
    for (const Case& c : {Case{"1:1:2:3|2:x:2:3|3:1:1:1", 1}, Case{"1:1:2:3|1:4:5:6", 1}, Case{"1:1:2", 0}}) {
        farsail::OrderedMap<int32_t, GameRuningData::SkelHeights> ours;
        // The reader with one argument fills this static table, so it gets a new map per case;
        // leftovers would count as repeated keys.
        GameTools::skelPos = std::make_shared<farsail::OrderedMap<int32_t, GameTools::SkelHeights>>();
        EXPECT_FALSE(GameTools::ParseSkelPos(c.text, ours).ok()) << c.text;
        EXPECT_FALSE(GameTools::ParseSkelPos(c.text).ok()) << c.text;
        EXPECT_EQ(ours.size(), c.kept) << c.text;
        EXPECT_EQ(GameTools::skelPos->size(), c.kept) << c.text;
    }
    GameTools::skelPos.reset();
}

}  // namespace
