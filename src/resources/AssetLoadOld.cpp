#include "resources/AssetLoadOld.h"

#include <optional>
#include <string>

#include "boot/Config.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"
#include "util/AssetSource.h"
#include "util/GameTools.h"
#include "util/TextSplit.h"

using farsail::engine::AssetBundle;

namespace {

// The loaded bundle of an asset path, or null.
AssetBundle* BundleOf(std::string_view assetPath) {
    const std::string name = GameTools::GetBundlePath(assetPath);
    for (AssetBundle* bundle : AssetBundle::AllLoaded()) {
        if (bundle->Name() == name) {
            return bundle;
        }
    }
    return nullptr;
}

// The last '/'-separated segment of the bundle name: the asset the bundle was built for.
std::string AssetNameOf(const AssetBundle& bundle) {
    return GameTools::GetLastPathName(bundle.Name());
}

// The asset of kind T named like its bundle, or null.
template <class T>
T* PickByName(std::string_view assetPath) {
    AssetBundle* bundle = BundleOf(assetPath);
    return bundle == nullptr ? nullptr : bundle->LoadAsset<T>(AssetNameOf(*bundle));
}

// The first template of the asset path's bundle, or null.
farsail::engine::Template* FirstTemplate(std::string_view assetPath) {
    AssetBundle* bundle = BundleOf(assetPath);
    if (bundle == nullptr) {
        return nullptr;
    }
    std::vector<farsail::engine::Template*> templates = bundle->LoadAllAssets<farsail::engine::Template>();
    return templates.empty() ? nullptr : templates.front();
}

template <class T, class F>
void Hand(T* asset, const F& finish) {
    if (finish) {
        finish(asset);
    }
}

std::string ChangeImagePath(std::string_view path) {
    return Config::ImagePath() + "ChangeImage/" + std::string(path);
}

}  // namespace

void AssetLoadOld::LoadImage(std::string_view path, const SpriteFinish& finish, bool) {
    Hand(PickByName<farsail::engine::Sprite>(ChangeImagePath(path)), finish);
}

void AssetLoadOld::LoadImageFromOrigin(std::string_view path, const SpriteFinish& finish) {
    Hand(PickByName<farsail::engine::Sprite>(Config::ImagePath() + std::string(path)), finish);
}

void AssetLoadOld::LoadRawImage(std::string_view path, const TextureFinish& finish, bool) {
    Hand(PickByName<farsail::engine::Texture2D>(ChangeImagePath(path)), finish);
}

void AssetLoadOld::LoadTextureImage(std::string_view path, const TextureFinish& finish, bool) {
    Hand(PickByName<farsail::engine::Texture2D>(path), finish);
}

void AssetLoadOld::LoadPrefab(std::string_view path, const PrefabFinish& finish) {
    Hand(FirstTemplate(Config::PrefabPath() + std::string(path)), finish);
}

void AssetLoadOld::LoadTriggerPrefab(std::string_view path, const PrefabFinish& finish) {
    using farsail::text::ReplaceAll;
    std::string name = ReplaceAll(path, "Assets/", "");
    name = ReplaceAll(name, ".prefab", "");
    name = ReplaceAll(name, "Res/", "");
    name = ReplaceAll(name, "Resources/", "");
    name = ReplaceAll(name, "effectnew", "effectold");
    Hand(FirstTemplate("Res/" + name), finish);
}

void AssetLoadOld::LoadSkele(std::string_view path, const SkeleFinish& finish) {
    Hand(PickByName<farsail::engine::SkeletonDataAsset>(path), finish);
}

void AssetLoadOld::LoadBytes(const std::string& path, const std::function<void(std::vector<uint8_t>)>& finish) {
    std::optional<std::string> bytes = farsail::PlatformService<farsail::AssetSource>::Get().LoadAsset(path, "");
    if (!bytes) {
        farsail::engine::Log::Error("找不到:" + path);
        return;
    }
    if (finish) {
        finish(std::vector<uint8_t>(bytes->begin(), bytes->end()));
    }
}

// ================================================================ templates, assets and audio clips
// The front-ends the audio manager, the effect player and skeleton loading use.

namespace {

// The first audio clip of the bundle of the asset path with every space removed; no
// call at all when the bundle is missing.
void LoadClip(const std::string& assetPath, const AssetLoadOld::AudioFinish& callback, bool logNull) {
    std::string path = assetPath;
    if (Config::IsOpenHot()) {
        std::erase(path, ' ');
    }
    AssetBundle* bundle = BundleOf(path);
    if (bundle == nullptr) {
        return;
    }
    std::vector<farsail::engine::AudioClip*> clips = bundle->LoadAllAssets<farsail::engine::AudioClip>();
    farsail::engine::AudioClip* clip = clips.empty() ? nullptr : clips.front();
    if (clip == nullptr && logNull) {
        farsail::engine::Log::Info(assetPath + ":");
    }
    Hand(clip, callback);
}

}  // namespace

void AssetLoadOld::LoadBasePrefab(std::string_view path, const PrefabFinish& finish) {
    Hand(FirstTemplate(path), finish);
}

void AssetLoadOld::LoadPrefabAsset(std::string_view path, std::string_view, std::string_view,
                                   const PrefabFinish& finish) {
    LoadBasePrefab(path, finish);
}

void AssetLoadOld::LoadAsset(std::string_view path, std::string_view, const AssetFinish& finish) {
    farsail::engine::Asset* found = nullptr;
    const std::string name = GameTools::GetBundlePath(path);
    if (AssetBundle* bundle = BundleOf(path); bundle != nullptr) {
        const std::string wanted = AssetNameOf(*bundle);
        for (farsail::engine::Asset* asset : bundle->LoadAllAssets()) {
            if (GameTools::GetBundlePath(asset->Name()) == wanted) {
                found = asset;
                break;
            }
        }
    }
    if (found == nullptr) {
        farsail::engine::Log::Info(name);
    }
    Hand(found, finish);
}

void AssetLoadOld::LoadAudio(std::string_view path, const AudioFinish& callback) {
    LoadClip(Config::MusicPath() + "sound/" + std::string(path), callback, false);
}
void AssetLoadOld::LoadBaseAudio(std::string_view path, const AudioFinish& callback) {
    LoadClip(Config::MusicPath() + std::string(path), callback, false);
}
void AssetLoadOld::LoadBgAudio(std::string_view path, const AudioFinish& callback) {
    LoadClip(Config::MusicPath() + "bg/" + std::string(path), callback, false);
}
void AssetLoadOld::LoadMinMusic(std::string_view path, const AudioFinish& callback) {
    LoadClip(Config::MusicPath() + "hero/" + std::string(path), callback, true);
}
void AssetLoadOld::LoadMinOnMusic(std::string_view path, const AudioFinish& callback) {
    LoadClip(Config::MusicPath() + "onhero/" + std::string(path), callback, true);
}
void AssetLoadOld::LoadMinLiHuiOnMusic(std::string_view path, const AudioFinish& callback) {
    LoadClip(Config::MusicPath() + "lihuihero/" + std::string(path), callback, true);
}
void AssetLoadOld::LoadMinGetHeroOnMusic(std::string_view path, const AudioFinish& callback) {
    LoadClip(Config::MusicPath() + "gethero/" + std::string(path), callback, true);
}
