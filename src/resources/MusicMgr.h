#pragma once
// MusicMgr: the one audio manager. Plays the music of scenes and windows from the
// `bgm`, `scene` and `uibgm` tables, sounds by id from the `sound` table on numbered
// channels, hero voices, and the clips of skill and story triggers, every source
// scaled by the music or the sound volume of the player's settings.
//
// Theory of operation
// - Two music sources: MainBgAudio (rows of bgtype 0) and OtherBgAudio (overlay music
//   and skill music; the main music is paused while it plays and resumes through
//   StopOtherBgm or RePlayBgm). One sound source per channel number, made on the
//   channel's first use and reused. Every source is an AudioSource on the carrier
//   "Single"; the headless engine keeps their state, nothing is heard.
// - Uninitialised from creation until Init (start-up) or the first SetBgVolume; calls
//   before that do nothing. Both volume factors start at 0, so nothing is audible until
//   the settings are applied. The first Init marks the carrier to survive scene loads.
// - A music source remembers the `path` of the music it holds (bgName): asking for the
//   same music again does nothing, also while it is paused; StopBgm forgets it. The
//   name is taken only when the clip arrives, so a music whose bundle is missing can be
//   asked for again and leaves the source as it was; the main music is paused for an
//   overlay only once the overlay starts.
// - Clips come from the asset loader, which calls back before it returns (or not at
//   all for a missing bundle), so every play has taken effect when its call returns.
// Clear() is the re-login reset: every source goes, then the manager itself.
// Main thread only; a component singleton on "Single" (SingleMono2).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/SingleMono2.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Object.h"
#include "tables/TableDict.h"
#include "tables/rows/RowsFwd.gen.h"

class AssetLoadOld;

class MusicMgr : public SingleMono2<MusicMgr> {
public:
    enum class MusicType { bgm = 0, sound = 1 };

    // One audio source with what is to be played on it next.
    class AudioData {
    public:
        // A music source (scaled by bgVolume) or a sound channel (by soundVolume).
        bool isBg = false;
        // `path` of the bgm row this source holds; empty after StopBgm.
        std::string bgName;
        farsail::engine::Ref<farsail::engine::AudioSource> audio;
        bool isLoop = false;
        float volume = 1;
        float pitch = 1;
        farsail::engine::Ref<farsail::engine::AudioClip> clip;
        // The manager whose factor scales this source.
        farsail::engine::Ref<MusicMgr> owner;

        // volume times the manager's factor of this kind.
        void SetVolume();
        // Loop flag, volume, pitch 1 and the clip applied, then started (a paused source
        // with the same clip continues).
        void Play();
        void Pause();
        void Stop();
        // Starts the source again with the clip it holds.
        void RePlay();
    };
    using Channel = std::shared_ptr<AudioData>;

    Channel MainBgAudio;
    Channel OtherBgAudio;
    // Channel number -> source; null until Init.
    std::shared_ptr<farsail::OrderedMap<int32_t, Channel>> SoundAudios;
    farsail::tables::TablePtr<Table::bgm> bgTab;
    farsail::tables::TablePtr<Table::sound> soundTab;
    // Scene id -> the music ids of its `bgm` cell.
    farsail::OrderedMap<int32_t, std::vector<int32_t>> sceneBgms;
    // Scene id -> the music chosen for it; -1 for none.
    farsail::OrderedMap<int32_t, int32_t> sceneChooseBgms;
    // Every source this manager made, in order.
    std::vector<farsail::engine::Ref<farsail::engine::AudioSource>> audioSources;
    bool isInited = false;
    float bgVolume = 0;
    float soundVolume = 0;

    // Makes the sources, reads the tables and starts the music of scene 1000. Without
    // reRefresh a second call does nothing; with it new sources are made beside the old.
    void Init(bool reRefresh);
    void SetSceneBgms();
    // Scene ids are texts read by SceneMainData::ModifySceneNameInt; "middle" does nothing.
    void PlaySceneChooseBgm(const std::string& sceneId);
    void SetSceneChooseBgm(const std::string& sceneId, int32_t musceId);
    // `path` of the scene's chosen music, or "无音乐".
    std::string GetChooseMusicName(const std::string& sceneId) const;
    // `path` of the bgm row; empty for an id that is no bgm id.
    std::string GetMusicNameById(int32_t musicId) const;
    std::vector<int32_t> GetSceneMusics(const std::string& sceneId) const;

    void PlayBgm(int32_t mid);
    // A `sound` row on its own channel, or on `channel`.
    void PlaySound(int32_t mid);
    void PlaySound(int32_t mid, int32_t channel);
    // The clip Config::MusicPath() + name; no clip leaves the channel as it was.
    void PlaySound(const std::string& name, int32_t channel);
    // Hero voices by hero id: "hero/", "lihuihero/", "gethero/", "onhero/".
    void PlayHero(int32_t heroId, int32_t channel);
    void PlayLiHuiHero(int32_t heroId, int32_t channel);
    void PlayGetHero(int32_t heroId, int32_t channel);
    void PlayOnHero(int32_t heroId, int32_t channel);
    // A loaded clip of a skill or story trigger. "暂停背景" plays it looping on the overlay
    // source with the main music paused until StopOtherBgm runs `playTime` seconds later;
    // any other kind plays it once on `channel`. isLoop and speed change nothing.
    void PlaySkill(farsail::engine::AudioClip* clip, const std::string& volumeType, bool isLoop, float volume,
                   float playTime, int32_t channel, float speed);
    // Ends the overlay music and resumes the main music (logs "StopOthe").
    void StopOtherBgm();
    void RePlayBgm();
    void StopBgm();
    // Stores the factor and applies it at once; SetBgVolume initialises a manager that
    // has no sources yet.
    void SetBgVolume(float volume);
    void SetSoundVolume(float volume);
    // Destroys every source, then the manager (the next Instance() is a fresh one).
    void Clear();

    Channel CreateOne(MusicType type);

private:
    // The row's music on `data`, unless data holds it already; `started` runs once the
    // clip has arrived and plays.
    void SetBg(const Table::bgm& row, const Channel& data, std::function<void()> started);
    void PlayTableSound(int32_t mid, std::optional<int32_t> channel);
    // The source of a channel, made on first use.
    Channel ChannelOf(int32_t channel);
    using VoiceLoader = void (AssetLoadOld::*)(
        std::string_view path, const std::function<void(farsail::engine::AudioClip*)>& finish);
    void PlayVoice(int32_t heroId, int32_t channel, VoiceLoader load);
};

// Scene behaviour: its scene's start plays music 45.
class FirstBgmPlay : public farsail::engine::Copyable<FirstBgmPlay> {
protected:
    void OnStart() override;
};

// Scene behaviour: its scene's start stops the main music.
class SetStopBgm : public farsail::engine::Copyable<SetStopBgm> {
protected:
    void OnStart() override;
};
