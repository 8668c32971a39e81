/*
 * Checks the music manager through what its audio sources end up doing: which clip they hold,
 * whether they play, pause or loop, and at what volume. The fixture first fills the lookup tables
 * and opens in-memory bundles; a test then initialises the manager, makes requests by id, name or
 * scene, and reads the sources back. The manager is one shared instance, so whatever a call leaves
 * behind is the starting point of the next call in the same test, and clearing it after each test
 * keeps tests apart.
 */
#include "resources/MusicMgr.h"

#include <gtest/gtest.h>

#include <string>

#include "common/EngineFixture.h"
#include "common/LookupsScope.h"
#include "common/MemoryBundles.h"
#include "data/generated/TreeData_Local.gen.h"
#include "platform/engine/Audio.h"
#include "scene/SceneMainData.h"
#include "util/GameTools.h"

namespace {

using farsail::engine::AssetKind;
using farsail::engine::AudioClip;
using farsail::engine::AudioSource;
using farsail::engine::LogLevel;

// A bundle of one ten-second clip for the asset path `assetPath`.
void ClipBundle(const std::string& assetPath) {
    // The clip is named after the last part of the path, so "Res/music/bg/town" holds a clip
    // called "town" and "Res/music/hero/7" one called "7". ClipOf compares against these short
    // names.
    farsail::testing::OpenBundle(
        GameTools::GetBundlePath(assetPath),
        {{GameTools::GetLastPathName(assetPath), AssetKind::AudioClip, "pcm", R"({"length": 10})"}});
}
// A bundle for the asset path that holds no clip.
void EmptyBundle(const std::string& assetPath) {
    // The bundle opens but holds only a text asset, so the load fails at the clip and not at the
    // bundle. The tests expect different results for the two failures.
    farsail::testing::OpenBundle(GameTools::GetBundlePath(assetPath), {{"words", AssetKind::Text, "hi", ""}});
}

// The accessors dereference without checking. Main() and Other() need an initialised manager,
// since MainBgAudio is null before Init, and Sound(channel) needs a sound to have been requested
// on that channel first.
class MusicMgrTest : public farsail::testing::EngineFixture {
protected:
    void SetUp() override {
        // Music: 1 and 2 main, 3 overlay, 4 main without a bundle, 5 main with an empty bundle.
        tables.AddRowOf<Table::bgm>(1, {{"path", "town"}, {"volume", "0.5"}, {"isLoop", "1"}});
        tables.AddRowOf<Table::bgm>(2, {{"path", "sea"}, {"volume", "1"}, {"isLoop", "1"}});
        tables.AddRowOf<Table::bgm>(3, {{"bgtype", "1"}, {"path", "storm"}, {"volume", "1"}});
        tables.AddRowOf<Table::bgm>(4, {{"path", "lost"}, {"volume", "1"}});
        tables.AddRowOf<Table::bgm>(45, {{"path", "login"}, {"volume", "1"}});
        // Sounds 10 and 11 share channel 1, and 12 and 13 share channel 2, so playing the second
        // of a pair shows what happens to a channel already in use.
        tables.AddRowOf<Table::sound>(10, {{"path", "click"}, {"volume", "0.8"}, {"channel", "1"}});
        tables.AddRowOf<Table::sound>(11, {{"path", "bell"}, {"volume", "1"}, {"channel", "1"}});
        tables.AddRowOf<Table::sound>(12,
                                      {{"path", "wind"}, {"volume", "1"}, {"channel", "2"}, {"isLoop", "1"}});
        tables.AddRowOf<Table::sound>(13, {{"path", "hollow"}, {"volume", "1"}, {"channel", "2"}});
        // Init is expected to start the first id of this list, so most tests begin with music 1,
        // "town", playing.
        tables.AddRowOf<Table::scene>(1000, {{"bgm", "1|2"}});
        tables.AddRowOf<Table::scene>(999, {{"bgm", "2"}});
        tables.AddRowOf<Table::scene>(2003, {{"bgm", ""}});
        // Table rows hold only the short name: music is looked up under "bg/" and table sounds
        // under "sound/". "voice" has no table row and lies directly under "Res/music", for the
        // request by name.
        for (const char* path : {"bg/town", "bg/sea", "bg/storm", "bg/login", "sound/click", "sound/bell",
                                 "sound/wind", "hero/7", "onhero/7", "voice"}) {
            ClipBundle("Res/music/" + std::string(path));
        }
        EmptyBundle("Res/music/sound/hollow");
        EmptyBundle("Res/music/silent");
        EmptyBundle("Res/music/gethero/7");
    }
    void TearDown() override { mgr().Clear(); }

    static MusicMgr& mgr() { return MusicMgr::Instance(); }
    static AudioSource& Main() { return *mgr().MainBgAudio->audio; }
    static AudioSource& Other() { return *mgr().OtherBgAudio->audio; }
    static AudioSource& Sound(int channel) { return *mgr().SoundAudios->at(channel)->audio; }
    static std::string ClipOf(const AudioSource& s) {
        return s.Clip() == nullptr ? "none" : s.Clip()->Name();
    }

    farsail::testing::LookupsScope tables;
};

TEST_F(MusicMgrTest, InitStartsTheMusicOfScene1000AndKeepsTheCarrier) {
    mgr().PlayBgm(1);  // before Init: nothing
    EXPECT_EQ(mgr().MainBgAudio, nullptr);
    mgr().Init(false);
    EXPECT_TRUE(GameTools::SingleGo->KeptAcrossLoads());
    EXPECT_EQ(ClipOf(Main()), "town");
    EXPECT_TRUE(Main().IsPlaying());
    EXPECT_TRUE(Main().Loop());
    EXPECT_EQ(mgr().MainBgAudio->bgName, "town");
    EXPECT_FLOAT_EQ(Main().Volume(), 0.0f);  // no volume set yet
    // A repeated Init must not add sources to the carrier, so the count is compared before and
    // after.
    const size_t sources = mgr().audioSources.size();
    mgr().Init(false);
    EXPECT_EQ(mgr().audioSources.size(), sources);

    mgr().SetBgVolume(0.6f);
    EXPECT_FLOAT_EQ(Main().Volume(), 0.3f);  // row volume 0.5 x 0.6
    // The sound volume is still 0 here. Setting it afterwards must reach a source that is already
    // in use: row volume 0.8 x 0.5 = 0.4.
    mgr().PlaySound(10);
    EXPECT_FLOAT_EQ(Sound(1).Volume(), 0.0f);
    mgr().SetSoundVolume(0.5f);
    EXPECT_FLOAT_EQ(Sound(1).Volume(), 0.4f);
}

TEST_F(MusicMgrTest, SameMusicAgainDoesNothingUntilStopped) {
    mgr().Init(false);
    // IsPlaying cannot tell a restart from music that simply went on, so the play count is
    // compared with its value just after Init.
    const int plays = Main().PlayCount();
    mgr().PlayBgm(1);
    EXPECT_EQ(Main().PlayCount(), plays);

    // Overlay music pauses the main music; asking for the paused music changes nothing.
    mgr().PlayBgm(3);
    EXPECT_EQ(ClipOf(Other()), "storm");
    EXPECT_TRUE(Other().IsPlaying());
    EXPECT_TRUE(Main().IsPaused());
    mgr().PlayBgm(1);
    EXPECT_TRUE(Main().IsPaused());
    EXPECT_EQ(Main().PlayCount(), plays);

    // Stopping empties bgName, so music 1 no longer counts as the current music and the next
    // request plays it once more.
    mgr().StopBgm();
    EXPECT_EQ(mgr().MainBgAudio->bgName, "");
    mgr().PlayBgm(1);
    EXPECT_TRUE(Main().IsPlaying());
    EXPECT_EQ(Main().PlayCount(), plays + 1);

    mgr().PlayBgm(77);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "找不到背景音乐Id:77"));
}

TEST_F(MusicMgrTest, MissingMusicBundleLeavesTheSourceAsItWas) {
    mgr().Init(false);
    mgr().PlayBgm(4);  // main music without a bundle
    EXPECT_EQ(mgr().MainBgAudio->bgName, "town");
    EXPECT_EQ(ClipOf(Main()), "town");
    EXPECT_TRUE(Main().IsPlaying());
    // An overlay without a bundle does not pause the main music.
    tables.AddRowOf<Table::bgm>(6, {{"bgtype", "2"}, {"path", "nowhere"}});
    // Row 6 was added after Init, so the manager's table is fetched again before the id is
    // requested.
    mgr().bgTab = TableCache::Instance().bgmTable();
    mgr().PlayBgm(6);
    EXPECT_TRUE(Main().IsPlaying());
    EXPECT_EQ(mgr().OtherBgAudio->bgName, "");
}

TEST_F(MusicMgrTest, SceneChoices) {
    mgr().Init(false);
    struct Case {
        const char* scene;
        const char* clip;  // main clip afterwards
    } cases[] = {
        {"middle", "town"},                             // the loading scene changes nothing
        {"Battle", "sea"},                              // scene 999
        {"2003", "sea"},                                // empty bgm cell: the music goes on
        {"UILoginPhone", "town"},                       // scene 1000
        {"Battle", "sea"},        {"harbour", "town"},  // no number: 1000
        {"4242", "town"},                               // no scene row
    };
    // The order of the cases matters, as each one starts from the clip the previous one left.
    // "Battle" switches to "sea" so that the next case can show the music going on, or a visible
    // return to "town".
    for (const Case& c : cases) {
        mgr().PlaySceneChooseBgm(c.scene);
        EXPECT_EQ(ClipOf(Main()), c.clip) << c.scene;
    }
    EXPECT_EQ(mgr().GetChooseMusicName("1000"), "town");
    // A scene with an empty bgm cell and a scene without a row give the same placeholder text.
    EXPECT_EQ(mgr().GetChooseMusicName("2003"), "无音乐");
    EXPECT_EQ(mgr().GetChooseMusicName("4242"), "无音乐");
    EXPECT_EQ(mgr().GetSceneMusics("UILogin"), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(mgr().GetSceneMusics("4242").empty());
    EXPECT_EQ(mgr().GetMusicNameById(3), "storm");

    // "harbour" has no number and so stands for scene 1000, which is why the new choice is then
    // read back under "1000".
    mgr().SetSceneChooseBgm("harbour", 2);  // scene 1000 now chooses 2 and plays it
    EXPECT_EQ(ClipOf(Main()), "sea");
    EXPECT_EQ(mgr().GetChooseMusicName("1000"), "sea");
    mgr().SetSceneChooseBgm("4242", 1);  // no entry: left alone
    EXPECT_EQ(ClipOf(Main()), "sea");
    EXPECT_TRUE(mgr().GetSceneMusics("4242").empty());
}

TEST_F(MusicMgrTest, SoundsOnChannels) {
    mgr().Init(false);
    mgr().PlaySound(10);  // channel 1
    mgr().PlaySound(12);  // channel 2, looping
    EXPECT_EQ(ClipOf(Sound(1)), "click");
    EXPECT_TRUE(Sound(2).Loop());
    mgr().PlaySound(11);  // cuts channel 1 only
    EXPECT_EQ(ClipOf(Sound(1)), "bell");
    EXPECT_TRUE(Sound(1).IsPlaying());
    EXPECT_TRUE(Sound(2).IsPlaying());
    // Channels are added on demand and reused: three sounds were played, but only channels 1 and 2
    // exist.
    EXPECT_EQ(mgr().SoundAudios->size(), 2u);

    // A table sound whose bundle has no clip leaves its channel silent.
    mgr().PlaySound(13);
    EXPECT_EQ(ClipOf(Sound(2)), "none");
    EXPECT_FALSE(Sound(2).IsPlaying());

    // A named sound without a clip leaves the channel playing.
    mgr().PlaySound(11, 3);
    mgr().PlaySound(std::string("silent"), 3);
    EXPECT_EQ(ClipOf(Sound(3)), "bell");
    EXPECT_TRUE(Sound(3).IsPlaying());
    mgr().PlaySound(std::string("voice"), 3);
    EXPECT_EQ(ClipOf(Sound(3)), "voice");
    EXPECT_FALSE(Sound(3).Loop());

    mgr().PlaySound(99);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "找不到声音Id:99"));
}

TEST_F(MusicMgrTest, HeroVoicesKeepTheChannelVolume) {
    mgr().Init(false);
    mgr().SetSoundVolume(1);
    mgr().PlaySound(10, 5);  // channel 5 volume 0.8
    // Hero voices bring no volume of their own. Channel 5 keeps the 0.8 left by sound 10, while
    // the unused channel 6 below starts at 1.0.
    mgr().PlayHero(7, 5);
    EXPECT_EQ(ClipOf(Sound(5)), "7");
    EXPECT_FLOAT_EQ(Sound(5).Volume(), 0.8f);
    mgr().PlayOnHero(7, 6);
    EXPECT_FLOAT_EQ(Sound(6).Volume(), 1.0f);
    EXPECT_TRUE(Sound(6).IsPlaying());
    mgr().PlayGetHero(7, 6);  // bundle without a clip: silence, and the path logged
    EXPECT_FALSE(Sound(6).IsPlaying());
    EXPECT_TRUE(log.Contains("Res/music/gethero/7:"));
    // Starts the channel again, so that the next call has something to stop. Unlike the bundle
    // without a clip, a missing bundle leaves the old clip "7" on the source.
    mgr().PlayOnHero(7, 6);
    mgr().PlayLiHuiHero(7, 6);  // no bundle: the channel is stopped and stays so
    EXPECT_FALSE(Sound(6).IsPlaying());
    EXPECT_EQ(ClipOf(Sound(6)), "7");
}

TEST_F(MusicMgrTest, TwoPausingSkillSoundsResumeTheMainMusicAtTheFirstTimer) {
    mgr().Init(false);
    AudioClip* roar = farsail::engine::NewAsset<AudioClip>("roar", "pcm", 10.0f);
    mgr().PlaySkill(roar, "暂停背景", false, 0.7f, 1.0f, 0, 1);
    RunFor(0.5f);
    // The second skill starts at 0.5 s, so the timers end at 1.0 s and 1.5 s. After another 0.6 s
    // the clock is at 1.1 s: only the first has fired, yet it already stops the overlay and
    // resumes the main music.
    mgr().PlaySkill(roar, "暂停背景", false, 0.7f, 1.0f, 0, 1);
    EXPECT_TRUE(Main().IsPaused());
    EXPECT_TRUE(Other().IsPlaying());
    EXPECT_TRUE(Other().Loop());
    RunFor(0.6f);  // the first timer
    EXPECT_TRUE(log.Contains(LogLevel::Error, "StopOthe"));
    EXPECT_FALSE(Other().IsPlaying());
    EXPECT_TRUE(Main().IsPlaying());

    mgr().PlaySkill(roar, "音效", true, 0.9f, 1.0f, 4, 2);
    EXPECT_EQ(ClipOf(Sound(4)), "roar");
    EXPECT_FALSE(Sound(4).Loop());
    // The channel's stored volume is read because no sound volume is set in this test, which
    // leaves the source's own volume at 0.
    EXPECT_FLOAT_EQ(mgr().SoundAudios->at(4)->volume, 0.9f);
}

TEST_F(MusicMgrTest, ClearDestroysEverySourceAndTheManager) {
    mgr().Init(false);
    mgr().PlaySound(10);
    // The carrier is fetched before Clear so that its components can still be inspected
    // afterwards. Its three sources are main music, overlay and channel 1.
    farsail::engine::SceneObject* carrier = GameTools::SingleGo.Get();
    ASSERT_EQ(carrier->GetComponents<AudioSource>().size(), 3u);
    mgr().Clear();
    EXPECT_TRUE(carrier->GetComponents<AudioSource>().empty());
    EXPECT_EQ(carrier->GetComponent<MusicMgr>(), nullptr);
    EXPECT_FALSE(mgr().isInited);
    // SetBgVolume initialises a fresh manager.
    mgr().SetBgVolume(1);
    EXPECT_TRUE(mgr().isInited);
    EXPECT_EQ(ClipOf(Main()), "town");
}

TEST_F(MusicMgrTest, SceneBehavioursStartAndStopTheMusic) {
    mgr().Init(false);
    Make("scene")->AddComponent<FirstBgmPlay>();
    // The behaviour acts once a frame has run; it replaces "town" with music 45, "login".
    RunFrames(1);
    EXPECT_EQ(ClipOf(Main()), "login");
    Make("other")->AddComponent<SetStopBgm>();
    RunFrames(1);
    EXPECT_FALSE(Main().IsPlaying());
    EXPECT_EQ(mgr().MainBgAudio->bgName, "");
}

TEST_F(MusicMgrTest, StoredSettingsReachTheManager) {
    TreeData::GameSetting& setting = *tables.root->Local()->GameSetting();
    setting.Bgvolue(0.6f);
    setting.Soundvolue(0.4f);
    SceneMainData::GameSet();  // initialises the manager through the music volume
    EXPECT_FLOAT_EQ(mgr().bgVolume, 0.6f);
    EXPECT_FLOAT_EQ(mgr().soundVolume, 0.4f);
    // The setters write both the stored setting and the running manager, so both sides are
    // checked.
    SceneMainData::SetBgVolue(0.2f);
    SceneMainData::SetSoundVolue(0.9f);
    EXPECT_FLOAT_EQ(setting.Bgvolue(), 0.2f);
    EXPECT_FLOAT_EQ(setting.Soundvolue(), 0.9f);
    EXPECT_FLOAT_EQ(Main().Volume(), 0.1f);  // town 0.5 x 0.2
    EXPECT_FLOAT_EQ(mgr().soundVolume, 0.9f);
}

}  // namespace
