// The bundle layer of the asset loader: bundle access through the update's records,
// dependency loading, the bundle-level loaders and the pick rules.
#include <algorithm>
#include <cctype>

#include "platform/engine/Asset.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"
#include "resources/ABData.h"
#include "resources/AssetLoadOld.h"
#include "resources/AssetPath.h"
#include "resources/HotMgr.h"
#include "util/GameTools.h"
#include "util/StringTool.h"

using farsail::engine::Asset;
using farsail::engine::AssetBundle;
using farsail::engine::Log;

namespace {

// The result has at least one part, which LastSegment needs for back(): "ui/icon/a" gives "ui",
// "icon", "a"; "a/" gives "a" and an empty part; an empty name gives one empty part.
std::vector<std::string> SplitSlash(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t hit = name.find('/', start);
        parts.push_back(name.substr(start, hit == std::string::npos ? std::string::npos : hit - start));
        if (hit == std::string::npos)
            return parts;
        start = hit + 1;
    }
}

// Changes only the bytes A to Z, so multi-byte UTF-8 characters stay intact and the locale has no
// influence.
std::string AsciiLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// A manifest entry as a bundle name: lower-cased, surrounding white space removed.
std::string DependencyName(const std::string& entry) {
    std::string name = AsciiLower(entry);
    // The parameter is unsigned char because isspace is undefined for negative values, which bytes
    // above 0x7F become where char is signed.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    name.erase(name.begin(), std::find_if(name.begin(), name.end(), notSpace));
    // base() of the reverse search points just behind the last character that is not white space,
    // so only the tail goes. For an entry of nothing but white space the name is already empty and
    // the range is empty too.
    name.erase(std::find_if(name.rbegin(), name.rend(), notSpace).base(), name.end());
    return AssetPath::GetPlatformPath(name);
}

// Null for a null bundle and for one without an asset of kind T; otherwise the first in the order
// LoadAllAssets returns.
template <class T>
T* FirstOfKind(AssetBundle* ab) {
    if (ab == nullptr)
        return nullptr;
    std::vector<T*> all = ab->LoadAllAssets<T>();
    return all.empty() ? nullptr : all.front();
}

}  // namespace

// ---------------------------------------------------------------- bundle access

AssetBundle* AssetLoadOld::LoadFromFile(const std::string& path) {
    auto& hot = GameVersionSpace::HotMgr::Instance();
    // Once the records exist they alone decide: a null from LoadAB is not followed by the search
    // below.
    if (hot.AbDatas)
        return hot.LoadAB(path);
    // This search opens nothing. The name must match exactly, including case, and a bundle the
    // engine has not loaded yet gives null.
    for (AssetBundle* bundle : AssetBundle::AllLoaded()) {
        if (bundle->Name() == path)
            return bundle;
    }
    return nullptr;
}

// The bundle is opened even without a callback, which DownLoadRes makes use of; a callback gets
// null when it does not open.
void AssetLoadOld::DownLoadFormFile(const std::string& path, const BundleCallback& finish) {
    AssetBundle* bundle = LoadFromFile(path);
    if (finish)
        finish(bundle);
}

// Must keep completing inside the call: DownLoadTextAsset reads the local its callback fills right
// after this returns.
void AssetLoadOld::DownLoadFormFileNoThread(const std::string& path, const BundleCallback& finish) {
    DownLoadFormFile(path, finish);
}

// The results are dropped, so a bundle that does not open does not stop the ones after it.
void AssetLoadOld::LoadAll(const std::vector<std::string>& needDownLoadFiles, const std::string&) {
    for (const std::string& path : needDownLoadFiles) LoadFromFile(path);
}

void AssetLoadOld::DownLoadRes(std::vector<std::string>& needDownLoadFiles,
                               const std::function<void()>& finish) {
    // One step per entry, in order, as a loop: a long list does not deepen the stack.
    std::vector<std::string> list = std::move(needDownLoadFiles);
    // A moved-from vector is valid but not guaranteed to be empty; the clear makes sure the caller
    // sees an empty list.
    needDownLoadFiles.clear();
    for (const std::string& path : list) DownLoadFormFile(path, nullptr);
    // Runs for an empty list too, and regardless of how many bundles opened.
    if (finish)
        finish();
}

namespace {

// The dependencies the manifest lists for name, as bundle names; none (with one warning
// per loader) while no manifest is loaded. Kept per manifest: a bundle's list is worked
// out once.
const std::vector<std::string>& Dependencies(AssetLoadOld& loader, const std::string& name,
                                             bool skipPreloaded) {
    // Static because a reference to it is returned and has to outlive the call.
    static const std::vector<std::string> kNone;
    farsail::engine::AssetBundleManifest* manifest = AssetPath::AssetDep.Get();
    if (manifest == nullptr) {
        if (!loader.warnedNoManifest) {
            loader.warnedNoManifest = true;
            Log::Warning("no dependency manifest is loaded; bundles load without their dependencies");
        }
        // Nothing is cached on this path, so the same name gets its real list as soon as a
        // manifest is loaded.
        return kNone;
    }
    // Lists from another manifest would be wrong for this one, so a changed Id empties both caches
    // together. References handed out earlier are invalid after that.
    if (loader.depCacheManifest != manifest->Id()) {
        loader.depCache[0].clear();
        loader.depCache[1].clear();
        loader.depCacheManifest = manifest->Id();
    }
    // The same name can have two different lists, one filtered and one full, so each kind has its
    // own cache.
    auto& cache = loader.depCache[skipPreloaded ? 1 : 0];
    if (auto hit = cache.find(name); hit != cache.end())
        return hit->second;
    std::vector<std::string> list;
    // prePaths is read only while a list is being built; a change to it does not alter lists
    // already cached for this manifest.
    const std::vector<std::string>& preloaded = ABData::Instance().prePaths;
    for (const std::string& entry : manifest->GetAllDependencies(name)) {
        std::string dep = DependencyName(entry);
        const bool skip =
            skipPreloaded && std::any_of(preloaded.begin(), preloaded.end(), [&](const std::string& pre) {
                // A match anywhere in the name counts: the entry "ui/common" skips
                // "ui/common/atlas" and also "res/ui/common2". An empty entry would skip every
                // dependency.
                return dep.find(pre) != std::string::npos;
            });
        if (!skip)
            list.push_back(std::move(dep));
    }
    // Growth of an unordered_map does not move its elements, so the returned reference stays good
    // until the caches are cleared.
    return cache.emplace(name, std::move(list)).first->second;
}

}  // namespace

namespace {

// Loads the listed dependencies, at once or through the deferred chain (which completes
// in the call too), then runs finish.
void LoadDependencies(AssetLoadOld& loader, const std::vector<std::string>& deps,
                      const std::function<void()>& finish, bool isAnysc) {
    if (isAnysc) {
        // DownLoadRes empties the list it is given, and deps is the cached list itself. Without
        // this copy the next load of the same name would find no dependencies.
        std::vector<std::string> list = deps;
        loader.DownLoadRes(list, finish);
        return;
    }
    loader.LoadAll(deps);
    if (finish)
        finish();
}

}  // namespace

// Opens only what the manifest lists; the bundle called name is left for the caller to load
// afterwards.
void AssetLoadOld::LoadDepAsset(const std::string& name, const std::string&,
                                const std::function<void()>& finish, bool isAnysc) {
    LoadDependencies(*this, Dependencies(*this, name, true), finish, isAnysc);
}

// Passes false, so preloaded bundles stay in the list and go through LoadFromFile again.
void AssetLoadOld::LoadSkelDepAsset(const std::string& name, const std::string&,
                                    const std::function<void()>& finish, bool isAnysc) {
    LoadDependencies(*this, Dependencies(*this, name, false), finish, isAnysc);
}

void AssetLoadOld::LogBundleCount() {
    int64_t live = 0;
    // Entries whose reference no longer yields a bundle are left out, so the number can be lower
    // than the size of bundleDict.
    for (const auto& [name, bundle] : bundleDict) {
        if (bundle.Get() != nullptr)
            ++live;
    }
    Log::Error(std::to_string(live));
}

void AssetLoadOld::ClearBundleDict() {
    // The entries are removed only after the loop, because erasing during it would disturb the
    // iteration.
    for (auto& [name, bundle] : bundleDict) {
        if (AssetBundle* live = bundle.Get())
            live->Unload(true);
    }
    bundleDict.clear();
}

// ---------------------------------------------------------------- picks

namespace {

// ab must not be null; the callers check first. For "ui/icon/hero" cacheName becomes the three
// parts and "hero" is returned. The reference is to abName itself, so the next pick by name
// changes what it reads.
const std::string& LastSegment(AssetLoadOld& loader, AssetBundle* ab) {
    loader.cacheName = SplitSlash(ab->Name());
    loader.abName = loader.cacheName.back();
    return loader.abName;
}

}  // namespace

Asset* AssetLoadOld::GetAsset(AssetBundle* ab) {
    if (ab == nullptr)
        return nullptr;
    const std::string wanted = LastSegment(*this, ab);
    for (Asset* asset : ab->LoadAllAssets()) {
        // Only the asset's name is lower-cased, as the segment is expected in lower case already:
        // an asset "Hero" matches "hero". The kind is not looked at, so among assets of equal name
        // the first one wins.
        if (AsciiLower(asset->Name()) == wanted)
            return asset;
    }
    return nullptr;
}

namespace {

// The asset of kind T named by the bundle name's last segment.
template <class T>
T* ByName(AssetLoadOld& loader, AssetBundle* ab) {
    // The null test comes before LastSegment reads the bundle's name, so a null bundle leaves
    // abName and cacheName as they were. The segment goes to LoadAsset unchanged.
    return ab == nullptr ? nullptr : ab->template LoadAsset<T>(LastSegment(loader, ab));
}

// The first asset of kind T (the bundle name split all the same).
template <class T>
T* FirstPick(AssetLoadOld& loader, AssetBundle* ab) {
    if (ab == nullptr)
        return nullptr;
    // Called for its effect on abName and cacheName, which then describe this bundle even if it
    // holds no asset of kind T.
    LastSegment(loader, ab);
    return FirstOfKind<T>(ab);
}

}  // namespace

// The template's own name plays no part, so it may differ from the bundle's last segment.
farsail::engine::Template* AssetLoadOld::GetPrefabAsset(AssetBundle* ab) {
    return FirstPick<farsail::engine::Template>(*this, ab);
}
farsail::engine::SkeletonDataAsset* AssetLoadOld::GetSkeleAsset(AssetBundle* ab) {
    return ByName<farsail::engine::SkeletonDataAsset>(*this, ab);
}
farsail::engine::Sprite* AssetLoadOld::GetSpriteAsset(AssetBundle* ab) {
    return ByName<farsail::engine::Sprite>(*this, ab);
}
farsail::engine::Texture2D* AssetLoadOld::GetTextureAsset(AssetBundle* ab) {
    return ByName<farsail::engine::Texture2D>(*this, ab);
}
farsail::engine::AudioClip* AssetLoadOld::GetAudioAsset(AssetBundle* ab) {
    return FirstPick<farsail::engine::AudioClip>(*this, ab);
}
// Goes by name, where GetAudioAsset takes the first clip whatever it is called.
farsail::engine::AudioClip* AssetLoadOld::GetCommonAudioAsset(AssetBundle* ab) {
    return ByName<farsail::engine::AudioClip>(*this, ab);
}

farsail::engine::TextAsset* AssetLoadOld::GetTextAsset(AssetBundle* ab) {
    if (ab == nullptr)
        return nullptr;
    std::vector<Asset*> all = ab->LoadAllAssets();
    // Only the first asset counts; a text further back is not searched for. The kind test is also
    // what makes the cast below valid.
    if (all.empty() || all.front()->Kind() != farsail::engine::AssetKind::Text)
        return nullptr;
    return static_cast<farsail::engine::TextAsset*>(all.front());
}

Asset* AssetLoadOld::GetCommonAsset(AssetBundle* assetBundle) {
    if (assetBundle == nullptr)
        return nullptr;
    std::vector<Asset*> all = assetBundle->LoadAllAssets();
    // Takes the last asset, of whatever kind and name, where the other picks take the first or go
    // by name.
    return all.empty() ? nullptr : all.back();
}

// ---------------------------------------------------------------- bundle-level loaders

void AssetLoadOld::DownLoadAsset(const std::string& name, const AnyAssetFinish& finish) {
    // A missing bundle passes through the whole function: the pick gives null, the name is logged
    // and finish receives null.
    AssetBundle* ab = LoadFromFile(name);
    Asset* asset = GetAsset(ab);
    if (asset == nullptr)
        Log::Info(name);
    if (finish)
        finish(asset);
    GameTools::ClearAssetBundle(ab);
}

void AssetLoadOld::DownLoadTextAsset(const std::string& name, const TextAssetFinish& finish) {
    AssetBundle* ab = nullptr;
    DownLoadFormFileNoThread(name, [&ab](AssetBundle* loaded) { ab = loaded; });
    // A missing bundle ends here with no log line and no callback. One that opens without a text
    // in first place is logged below, and finish gets null.
    if (ab == nullptr)
        return;
    farsail::engine::TextAsset* text = GetTextAsset(ab);
    if (text == nullptr)
        Log::Info(name);
    if (finish)
        finish(text);
    GameTools::ClearAssetBundle(ab);
}

namespace {

// With CallWithNull the pick function receives the null bundle and has to cope with it. With
// Silent the caller learns nothing, so it must not wait for the callback.
enum class OnMissingBundle { CallWithNull, Silent };

// A bundle-level load: the bundle, the pick, the callback, then the registration.
template <class T, class Pick>
void LoadAndPick(AssetLoadOld& loader, const std::string& name, const std::function<void(T*)>& finish,
                 OnMissingBundle missing, Pick pick) {
    AssetBundle* ab = loader.LoadFromFile(name);
    if (ab == nullptr && missing == OnMissingBundle::Silent)
        return;
    // The pick happens only for a callback. Without one the bundle is still opened and registered,
    // but abName and cacheName do not change.
    if (finish)
        finish(pick(ab));
    // Registered after the callback, so finish has already dealt with the asset by then.
    GameTools::ClearAssetBundle(ab);
}

}  // namespace

// FirstTemplate passes this null result on, which is how the template front-ends can report a
// missing bundle.
void AssetLoadOld::DownLoadPrefabAsset(const std::string& name,
                                       const std::function<void(farsail::engine::Template*)>& finish) {
    LoadAndPick(*this, name, finish, OnMissingBundle::CallWithNull,
                [this](AssetBundle* ab) { return GetPrefabAsset(ab); });
}

void AssetLoadOld::DownLoadSkeleAsset(
    const std::string& name, const std::function<void(farsail::engine::SkeletonDataAsset*)>& finish) {
    LoadAndPick(*this, name, finish, OnMissingBundle::CallWithNull,
                [this](AssetBundle* ab) { return GetSkeleAsset(ab); });
}

void AssetLoadOld::DownLoadSpriteAsset(const std::string& name,
                                       const std::function<void(farsail::engine::Sprite*)>& finish) {
    LoadAndPick(*this, name, finish, OnMissingBundle::Silent,
                [this](AssetBundle* ab) { return GetSpriteAsset(ab); });
}

void AssetLoadOld::DownLoadRawAsset(const std::string& name,
                                    const std::function<void(farsail::engine::Texture2D*)>& finish) {
    LoadAndPick(*this, name, finish, OnMissingBundle::Silent,
                [this](AssetBundle* ab) { return GetTextureAsset(ab); });
}

// The unnamed flag has no effect; the clip is delivered before the call returns either way.
void AssetLoadOld::DownLoadAudioAsset(const std::string& name, const ClipFinish& finish, bool) {
    LoadAndPick(*this, name, finish, OnMissingBundle::Silent,
                [this](AssetBundle* ab) { return GetAudioAsset(ab); });
}

// Differs from DownLoadSpriteAsset in two ways: a missing bundle calls finish with null, and the
// bundle is not registered with ClearAssetBundle.
void AssetLoadOld::DownLoadSpriteAssetAnysc(const std::string& name,
                                            const std::function<void(farsail::engine::Sprite*)>& finish) {
    AssetBundle* ab = LoadFromFile(name);
    if (finish)
        finish(GetSpriteAsset(ab));
}

// finish has run by the time this returns, just as with the function it forwards to.
void AssetLoadOld::DownLoadSpriteAssetAsync(const std::string& name,
                                            const std::function<void(farsail::engine::Sprite*)>& finish) {
    DownLoadSpriteAssetAnysc(name, finish);
}

void AssetLoadOld::DownLoadSpriteDirAsset(const std::string& dirname, const SpritesFinish& finish, bool) {
    AssetBundle* ab = LoadFromFile(dirname);
    if (ab == nullptr) {
        // Null stands for a missing bundle; a bundle without sprites gives an empty vector
        // instead.
        if (finish)
            finish(nullptr);
        return;
    }
    const std::vector<farsail::engine::Sprite*> sprites = ab->LoadAllAssets<farsail::engine::Sprite>();
    // The vector is local to this call, so finish must copy what it wants to keep and not store
    // the pointer.
    if (finish)
        finish(&sprites);
}

// Only opens the bundle: no dependencies, no pick, no registration, and no sign to the caller when
// it does not open.
void AssetLoadOld::DownLoadPrefabAssetAsync(const std::string& name,
                                            const std::function<void(farsail::engine::Template*)>&) {
    LoadFromFile(name);
}
