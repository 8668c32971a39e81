/*
 * Turns table rows, sound names and ready clips into playback on engine audio sources, each
 * wrapped in one AudioData. A request picks a source (main music, overlay music or a numbered
 * channel), stores the loop flag and volume in its AudioData, and usually hands the loader a
 * callback that stores the clip and calls Play, which pushes the stored values to the engine. Init
 * has to run first, since it makes the two music sources, the channel map and the scene maps that
 * later calls read. The volume setters change a shared factor and reapply it to existing sources
 * without touching the volume each one stores.
 */
#include "resources/MusicMgr.h"

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "resources/AssetLoadOld.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"
#include "util/TextTool.h"

using farsail::engine::AudioClip;
using farsail::engine::AudioSource;
using farsail::engine::Log;

// ================================================================ AudioData

void MusicMgr::AudioData::SetVolume() {
    AudioSource* source = audio.Get();
    if (source == nullptr) {
        return;
    }
    // A source whose manager is gone gets factor 0 and falls silent. Otherwise a stored volume of
    // 0.8 under a music factor of 0.5 reaches the engine as 0.4, and since the product is never
    // written back to `volume`, repeated calls do not compound.
    const MusicMgr* mgr = owner.Get();
    const float factor = mgr == nullptr ? 0.0f : isBg ? mgr->bgVolume : mgr->soundVolume;
    source->SetVolume(volume * factor);
}

void MusicMgr::AudioData::Play() {
    AudioSource* source = audio.Get();
    if (source == nullptr) {
        return;
    }
    // The engine source takes its settings here and not when the fields are written, so changing
    // isLoop or clip on an AudioData has no effect until Play runs.
    source->SetLoop(isLoop);
    SetVolume();
    source->SetPitch(1);
    source->SetClip(clip.Get());
    source->Play();
}

void MusicMgr::AudioData::Pause() {
    if (AudioSource* source = audio.Get()) {
        source->Pause();
    }
}

void MusicMgr::AudioData::Stop() {
    if (AudioSource* source = audio.Get()) {
        source->Stop();
    }
}

void MusicMgr::AudioData::RePlay() {
    if (AudioSource* source = audio.Get()) {
        // Restarts without pushing loop flag, volume or clip again, so the engine source goes on
        // with what the last Play gave it.
        source->Play();
    }
}

// ================================================================ set-up

MusicMgr::Channel MusicMgr::CreateOne(MusicType type) {
    // The AudioData is shared: loader callbacks hold a copy of the pointer, so it outlives a reset
    // of the manager's own channel while a callback still refers to it.
    auto data = std::make_shared<AudioData>();
    AudioSource* source = Owner()->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    audioSources.emplace_back(source);
    data->audio = source;
    data->isBg = type == MusicType::bgm;
    data->owner = this;
    return data;
}

void MusicMgr::Init(bool reRefresh) {
    if (!reRefresh && isInited) {
        return;
    }
    // Set before the scene music is requested at the end, because PlayBgm returns at once while
    // this flag is false. The tables and scene maps are filled before that request for the same
    // reason: it looks up both.
    isInited = true;
    GameTools::DontDestroyOnLoad(Owner());
    MainBgAudio = CreateOne(MusicType::bgm);
    OtherBgAudio = CreateOne(MusicType::bgm);
    SoundAudios = std::make_shared<farsail::OrderedMap<int32_t, Channel>>();
    bgTab = TableCache::Instance().bgmTable();
    soundTab = TableCache::Instance().soundTable();
    SetSceneBgms();
    PlaySceneChooseBgm("1000");
}

void MusicMgr::SetSceneBgms() {
    sceneBgms.clear();
    sceneChooseBgms.clear();
    for (const auto& [id, row] : *TableCache::Instance().sceneTable()) {
        // A cell "12|15" gives the list 12, 15 and makes 12 the chosen music. A cell that cannot
        // be read is logged and treated as an empty list, which leaves the scene with -1, so one
        // bad row does not stop the others from loading.
        farsail::Result<std::vector<int32_t>> ids = TextTool::SplitToInt(row->bgm, u'|');
        std::vector<int32_t> list;
        if (ids) {
            list = std::move(ids.value());
        } else {
            Log::Error("scene " + farsail::Format(id) + " bgm: " + ids.error());
        }
        // The first id has to be read before the next statement moves the list away.
        sceneChooseBgms.insert_or_assign(id, list.empty() ? -1 : list.front());
        sceneBgms.insert_or_assign(id, std::move(list));
    }
}

// ================================================================ scene music

void MusicMgr::PlaySceneChooseBgm(const std::string& sceneId) {
    if (sceneId == "middle") {
        return;
    }
    // Scenes without an entry and scenes set to -1 start nothing; music that is already playing
    // goes on.
    auto chosen = sceneChooseBgms.find(SceneMainData::ModifySceneNameInt(sceneId));
    if (chosen != sceneChooseBgms.end() && chosen->second != -1) {
        PlayBgm(chosen->second);
    }
}

void MusicMgr::SetSceneChooseBgm(const std::string& sceneId, int32_t musceId) {
    const int32_t scene = SceneMainData::ModifySceneNameInt(sceneId);
    // Only scenes known from the scene table can be given a music; an unknown id is ignored and
    // adds no entry. A known one starts its new music at once, while choosing -1 just stores
    // "none" and leaves the current music running.
    auto chosen = sceneChooseBgms.find(scene);
    if (chosen == sceneChooseBgms.end()) {
        return;
    }
    chosen.value() = musceId;
    PlaySceneChooseBgm(farsail::Format(scene));
}

std::string MusicMgr::GetChooseMusicName(const std::string& sceneId) const {
    auto chosen = sceneChooseBgms.find(SceneMainData::ModifySceneNameInt(sceneId));
    if (chosen == sceneChooseBgms.end() || chosen->second == -1) {
        return "无音乐";
    }
    return GetMusicNameById(chosen->second);
}

std::string MusicMgr::GetMusicNameById(int32_t musicId) const {
    // bgTab is null until Init, so names can be asked for earlier through the table cache.
    farsail::tables::TablePtr<Table::bgm> table = bgTab ? bgTab : TableCache::Instance().bgmTable();
    auto row = table->find(musicId);
    return row == table->end() ? std::string() : row->second->path;
}

std::vector<int32_t> MusicMgr::GetSceneMusics(const std::string& sceneId) const {
    auto musics = sceneBgms.find(SceneMainData::ModifySceneNameInt(sceneId));
    return musics == sceneBgms.end() ? std::vector<int32_t>() : musics->second;
}

// ================================================================ music

void MusicMgr::PlayBgm(int32_t mid) {
    if (!isInited) {
        return;
    }
    auto row = bgTab->find(mid);
    if (row == bgTab->end()) {
        Log::Error("找不到背景音乐Id:" + farsail::Format(mid));
        return;
    }
    // Rows of bgtype 0 go to the main source. Other values go to the overlay source and pass a
    // `started` callback that pauses the main music, so the main music is not interrupted when the
    // overlay clip never arrives or the same overlay is already held.
    if (row->second->bgtype == 0) {
        SetBg(*row->second, MainBgAudio, nullptr);
        return;
    }
    farsail::engine::Ref<MusicMgr> self(this);
    SetBg(*row->second, OtherBgAudio, [self] {
        if (self != nullptr && self->MainBgAudio) {
            self->MainBgAudio->Pause();
        }
    });
}

void MusicMgr::SetBg(const Table::bgm& row, const Channel& data, std::function<void()> started) {
    if (row.path == data->bgName) {
        return;
    }
    data->isLoop = row.isLoop == 1;
    data->volume = row.volume;
    const std::string path = row.path;
    // `started` is captured by reference, which holds only because the loader calls back before
    // LoadBgAudio returns. A loader that finished later would need a copy here.
    AssetLoadOld::Instance().LoadBgAudio(path, [data, path, &started](AudioClip* clip) {
        data->bgName = path;
        data->clip = clip;
        data->Play();
        if (started) {
            started();
        }
    });
}

// ================================================================ sounds

MusicMgr::Channel MusicMgr::ChannelOf(int32_t channel) {
    // Needs SoundAudios to exist, which callers check first. Two sounds on the same number share
    // one source, so the later one replaces the earlier; sounds that must overlap need different
    // channel numbers.
    auto found = SoundAudios->find(channel);
    if (found != SoundAudios->end()) {
        return found->second;
    }
    Channel made = CreateOne(MusicType::sound);
    SoundAudios->insert_or_assign(channel, made);
    return made;
}

void MusicMgr::PlaySound(int32_t mid) {
    PlayTableSound(mid, std::nullopt);
}

void MusicMgr::PlaySound(int32_t mid, int32_t channel) {
    PlayTableSound(mid, channel);
}

void MusicMgr::PlayTableSound(int32_t mid, std::optional<int32_t> channel) {
    if (!isInited || !SoundAudios) {
        return;
    }
    if (!soundTab) {
        soundTab = TableCache::Instance().soundTable();
    }
    auto row = soundTab->find(mid);
    if (row == soundTab->end()) {
        Log::Error("找不到声音Id:" + farsail::Format(mid));
        return;
    }
    // A channel given by the caller wins over the row's own. With a row on channel 2,
    // PlaySound(id) uses 2 and PlaySound(id, 5) uses 5.
    Channel data = ChannelOf(channel.value_or(row->second->channel));
    // Stopped before the load, so a sound whose clip is missing still silences what the channel
    // was playing.
    data->Stop();
    data->isLoop = row->second->isLoop == 1;
    data->volume = row->second->volume;
    AssetLoadOld::Instance().LoadAudio(row->second->path, [data](AudioClip* clip) {
        data->clip = clip;
        data->Play();
    });
}

void MusicMgr::PlaySound(const std::string& name, int32_t channel) {
    if (!isInited || !SoundAudios) {
        return;
    }
    Channel data = ChannelOf(channel);
    AssetLoadOld::Instance().LoadBaseAudio(name, [data](AudioClip* clip) {
        // Unlike sounds by id, the channel is stopped and changed only after a clip has been
        // found, so an unknown name lets the current sound play on.
        if (clip == nullptr) {
            return;
        }
        data->Stop();
        data->clip = clip;
        data->isLoop = false;
        data->volume = 1;
        data->Play();
    });
}

void MusicMgr::PlayVoice(int32_t heroId, int32_t channel, VoiceLoader load) {
    if (!isInited || !SoundAudios) {
        return;
    }
    // Shared by the four hero voice calls, which differ only in the loader method passed as
    // `load`; the hero id as text is the name that loader gets. The channel's volume is not set
    // here: a new channel plays at 1, a used one at whatever its last sound stored.
    Channel data = ChannelOf(channel);
    data->Stop();
    data->isLoop = false;
    data->pitch = 1;
    (AssetLoadOld::Instance().*load)(farsail::Format(heroId), [data](AudioClip* clip) {
        data->clip = clip;
        data->Play();
    });
}

void MusicMgr::PlayHero(int32_t heroId, int32_t channel) {
    PlayVoice(heroId, channel, &AssetLoadOld::LoadMinMusic);
}
void MusicMgr::PlayLiHuiHero(int32_t heroId, int32_t channel) {
    PlayVoice(heroId, channel, &AssetLoadOld::LoadMinLiHuiOnMusic);
}
void MusicMgr::PlayGetHero(int32_t heroId, int32_t channel) {
    PlayVoice(heroId, channel, &AssetLoadOld::LoadMinGetHeroOnMusic);
}
void MusicMgr::PlayOnHero(int32_t heroId, int32_t channel) {
    PlayVoice(heroId, channel, &AssetLoadOld::LoadMinOnMusic);
}

void MusicMgr::PlaySkill(AudioClip* clip, const std::string& volumeType, bool, float volume, float playTime,
                         int32_t channel, float) {
    if (!isInited) {
        return;
    }
    if (volumeType == "暂停背景") {
        // This kind borrows the overlay source and does not go through the channel map, which is
        // why SoundAudios is checked only after this branch.
        OtherBgAudio->clip = clip;
        OtherBgAudio->isLoop = true;
        OtherBgAudio->volume = volume;
        OtherBgAudio->pitch = 1;
        MainBgAudio->Pause();
        OtherBgAudio->Play();
        farsail::engine::Ref<MusicMgr> self(this);
        // The timer can fire after the manager has been destroyed, so it holds a Ref and tests it
        // before use.
        MonoTool::Instance().Wait(playTime, [self] {
            if (self != nullptr) {
                self->StopOtherBgm();
            }
        });
        return;
    }
    if (!SoundAudios) {
        return;
    }
    Channel data = ChannelOf(channel);
    data->Stop();
    data->clip = clip;
    data->isLoop = false;
    data->volume = volume;
    data->Play();
}

void MusicMgr::StopOtherBgm() {
    if (!isInited) {
        return;
    }
    Log::Error("StopOthe");
    OtherBgAudio->Stop();
    MainBgAudio->RePlay();
}

void MusicMgr::RePlayBgm() {
    if (MainBgAudio) {
        MainBgAudio->RePlay();
    }
}

void MusicMgr::StopBgm() {
    if (!isInited) {
        return;
    }
    MainBgAudio->Stop();
    // Without forgetting the name, asking for the same music after a stop would be taken for music
    // already held, and SetBg would return without starting it.
    MainBgAudio->bgName.clear();
}

// ================================================================ volumes and reset

void MusicMgr::SetBgVolume(float volume) {
    bgVolume = volume;
    // The factor is stored before Init, so the scene music that Init starts already plays at the
    // new volume. After Init both music sources exist and can be used without a null check.
    if (!MainBgAudio) {
        Init(true);
    }
    MainBgAudio->SetVolume();
    OtherBgAudio->SetVolume();
}

void MusicMgr::SetSoundVolume(float volume) {
    soundVolume = volume;
    // Before Init the factor is only stored. Channels made later pick it up in Play.
    if (!SoundAudios) {
        return;
    }
    for (const auto& [channel, data] : *SoundAudios) {
        data->SetVolume();
    }
}

void MusicMgr::Clear() {
    MainBgAudio.reset();
    OtherBgAudio.reset();
    SoundAudios.reset();
    // Goes through the sources found on the owner and not through audioSources, so sources left
    // from an earlier Init(true) are removed as well.
    for (AudioSource* source : Owner()->GetComponents<AudioSource>()) {
        farsail::engine::Engine::Get().DestroyImmediate(source);
    }
    audioSources.clear();
    // Comes last because the steps above still use Owner() and the members of this manager.
    SingleMono2<MusicMgr>::Clear();
}

// ================================================================ scene behaviours

void FirstBgmPlay::OnStart() {
    // Has no effect while the manager is not initialised, as PlayBgm then returns at once.
    MusicMgr::Instance().PlayBgm(45);
}

void SetStopBgm::OnStart() {
    MusicMgr::Instance().StopBgm();
}
