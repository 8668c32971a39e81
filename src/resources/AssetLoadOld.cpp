/*
 * Front-ends that complete a caller's path fragment with a folder, turn it into a bundle name
 * through GetBundlePath and hand it to a DownLoad function of the bundle layer, which picks the
 * asset and calls back. Template loads share FirstTemplate, which opens the dependencies before
 * the bundle itself; the audio loads share LoadClip. The callbacks run before the bundle layer
 * returns, and the lambdas here that capture locals and parameters by reference depend on that.
 */
#include "resources/AssetLoadOld.h"

#include <optional>
#include <string>

#include "boot/Config.h"
#include "platform/base/Concat.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"
#include "resources/HotMgr.h"
#include "util/GameTools.h"

using farsail::engine::AssetBundle;

namespace {

// The template route: the dependencies, then the first template of the bundle, or null.
farsail::engine::Template* FirstTemplate(std::string_view assetPath) {
    AssetLoadOld& loader = AssetLoadOld::Instance();
    const std::string name = GameTools::GetBundlePath(assetPath);
    // With no finish and isAnysc false, the dependency bundles are simply opened in order, and all
    // of that is done before the template is picked below.
    loader.LoadDepAsset(name, "", nullptr, false);
    farsail::engine::Template* found = nullptr;
    // The callback has run when this returns, so found is final; a missing bundle also calls back,
    // with null.
    loader.DownLoadPrefabAsset(name, [&found](farsail::engine::Template* t) { found = t; });
    return found;
}

// Calling an empty std::function would throw, so a caller may leave the callback out. A null asset
// is passed on as it is.
template <class T, class F>
void Hand(T* asset, const F& finish) {
    if (finish) {
        finish(asset);
    }
}

// ModifyLanguage works on the complete asset path, so it has to run before GetBundlePath makes a
// bundle name of it.
std::string ChangeImagePath(std::string_view path) {
    return GameVersionSpace::HotMgr::Instance().ModifyLanguage(
        farsail::Concat(Config::ImagePath(), "ChangeImage/", path));
}

}  // namespace

// A missing bundle ends the load without calling finish; a bundle without the matching sprite
// gives finish null.
void AssetLoadOld::LoadImage(std::string_view path, const SpriteFinish& finish, bool) {
    DownLoadSpriteAsset(GameTools::GetBundlePath(ChangeImagePath(path)), finish);
}

// Goes round both the ChangeImage folder and ModifyLanguage.
void AssetLoadOld::LoadImageFromOrigin(std::string_view path, const SpriteFinish& finish) {
    DownLoadSpriteAsset(GameTools::GetBundlePath(Config::ImagePath() + std::string(path)), finish);
}

void AssetLoadOld::LoadRawImage(std::string_view path, const TextureFinish& finish, bool) {
    DownLoadRawAsset(GameTools::GetBundlePath(ChangeImagePath(path)), finish);
}

// The path is already complete, so no folder is added, but ModifyLanguage still applies.
void AssetLoadOld::LoadTextureImage(std::string_view path, const TextureFinish& finish, bool) {
    DownLoadRawAsset(
        GameTools::GetBundlePath(GameVersionSpace::HotMgr::Instance().ModifyLanguage(std::string(path))),
        finish);
}

// Unlike the image loads, finish hears about a missing bundle too, as null.
void AssetLoadOld::LoadPrefab(std::string_view path, const PrefabFinish& finish) {
    Hand(FirstTemplate(Config::PrefabPath() + std::string(path)), finish);
}

void AssetLoadOld::LoadTriggerPrefab(std::string_view path, const PrefabFinish& finish) {
    using farsail::text::ReplaceAll;
    // "Assets/Res/effectnew/a.prefab" shrinks step by step to "effectnew/a", becomes "effectold/a"
    // and is loaded as "Res/effectold/a". Paths with and without the leading folders therefore end
    // at the same bundle.
    std::string name = ReplaceAll(path, "Assets/", "");
    name = ReplaceAll(name, ".prefab", "");
    name = ReplaceAll(name, "Res/", "");
    name = ReplaceAll(name, "Resources/", "");
    name = ReplaceAll(name, "effectnew", "effectold");
    Hand(FirstTemplate("Res/" + name), finish);
}

void AssetLoadOld::LoadSkele(std::string_view path, const SkeleFinish& finish) {
    const std::string name = GameTools::GetBundlePath(path);
    // Passing true takes the DownLoadRes route, which still finishes inside the call, so the
    // dependencies are open before the skeleton bundle is read.
    LoadSkelDepAsset(name, "", nullptr, true);
    DownLoadSkeleAsset(name, finish);
}

void AssetLoadOld::LoadBytes(const std::string& path,
                             const std::function<void(std::vector<uint8_t>)>& finish) {
    // The lambda sees null only when the bundle opened but its first asset is not a text. For a
    // missing bundle it does not run, so neither the log line nor finish happens.
    DownLoadTextAsset(GameTools::GetBundlePath(path), [&](farsail::engine::TextAsset* text) {
        if (text == nullptr) {
            farsail::engine::Log::Error("找不到:" + path);
            return;
        }
        // The vector is a copy, so the receiver may keep it independently of the text asset.
        if (finish)
            finish(std::vector<uint8_t>(text->Bytes().begin(), text->Bytes().end()));
    });
}

// ================================================================ templates, assets and audio clips
// The front-ends the audio manager, the effect player and skeleton loading use.

namespace {

// The first audio clip of the bundle of the asset path with every space removed; no
// call at all when the bundle is missing.
void LoadClip(const std::string& assetPath, const AssetLoadOld::AudioFinish& callback, bool logNull) {
    std::string path = assetPath;
    // Spaces go only while IsOpenHot() holds: "bg/my song" then becomes "bg/mysong"; otherwise the
    // path keeps them.
    if (Config::IsOpenHot()) {
        std::erase(path, ' ');
    }
    AssetLoadOld::Instance().DownLoadAudioAsset(GameTools::GetBundlePath(path),
                                                [&](farsail::engine::AudioClip* clip) {
                                                    // A null clip means the bundle opened but holds no
                                                    // clip. The log shows the path as it was before
                                                    // spaces were removed.
                                                    if (clip == nullptr && logNull) {
                                                        farsail::engine::Log::Info(assetPath + ":");
                                                    }
                                                    Hand(clip, callback);
                                                });
}

}  // namespace

void AssetLoadOld::LoadBasePrefab(std::string_view path, const PrefabFinish& finish) {
    Hand(FirstTemplate(path), finish);
}

void AssetLoadOld::LoadPrefabAsset(std::string_view path, std::string_view, std::string_view,
                                   const PrefabFinish& finish) {
    LoadBasePrefab(path, finish);
}

// Opens no dependencies, and calls finish with null for a missing bundle as well.
void AssetLoadOld::LoadAsset(std::string_view path, std::string_view, const AssetFinish& finish) {
    // The generic route: the asset named like the bundle; a null result logs the bundle name.
    DownLoadAsset(GameTools::GetBundlePath(path), finish);
}

void AssetLoadOld::LoadAudio(std::string_view path, const AudioFinish& callback) {
    LoadClip(farsail::Concat(Config::MusicPath(), "sound/", path), callback, false);
}
void AssetLoadOld::LoadBaseAudio(std::string_view path, const AudioFinish& callback) {
    LoadClip(Config::MusicPath() + std::string(path), callback, false);
}
void AssetLoadOld::LoadBgAudio(std::string_view path, const AudioFinish& callback) {
    LoadClip(Config::MusicPath() + "bg/" + std::string(path), callback, false);
}
// This loader and those below pass true, so a null clip is logged before the callback receives it.
void AssetLoadOld::LoadMinMusic(std::string_view path, const AudioFinish& callback) {
    LoadClip(Config::MusicPath() + "hero/" + std::string(path), callback, true);
}
void AssetLoadOld::LoadMinOnMusic(std::string_view path, const AudioFinish& callback) {
    LoadClip(farsail::Concat(Config::MusicPath(), "onhero/", path), callback, true);
}
void AssetLoadOld::LoadMinLiHuiOnMusic(std::string_view path, const AudioFinish& callback) {
    LoadClip(farsail::Concat(Config::MusicPath(), "lihuihero/", path), callback, true);
}
void AssetLoadOld::LoadMinGetHeroOnMusic(std::string_view path, const AudioFinish& callback) {
    LoadClip(farsail::Concat(Config::MusicPath(), "gethero/", path), callback, true);
}
