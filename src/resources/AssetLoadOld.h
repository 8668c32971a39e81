#pragma once
// AssetLoadOld: the asset loader of every asset kind.
//
// Every front-end builds an asset path from its folder and the caller's fragment,
// turns it into a bundle name (the path lower-cased, every '\' as '/'), gets that
// bundle through the bundle layer below and picks the asset out of it: a sprite or
// texture named like the bundle's last segment, the first template of the bundle, the
// first text asset. The load completes inside the call: `finish` has run when the call
// returns, with the asset or with null when the asset is missing (some kinds never call
// back for a missing bundle). Callers rely on that (a grid's template is in place when
// LoadPrefab returns).
//
// Bundle layer (AssetLoadOld_bundles.cpp): LoadFromFile opens a bundle through the
// bundle records of the resource update (HotMgr::LoadAB), each file once while its
// record keeps it. Before the update has made records, a bundle already loaded in the
// engine under that name serves (the package's own bundles). Templates and skeleton
// data first load the bundles the dependency manifest lists for them (templates skip
// the preloaded ones of ABData::prePaths); while no manifest is loaded they load only
// their own bundle, with one warning per loader. Most picks register their bundle
// with GameTools::ClearAssetBundle.
//
// The web loads, deferred bundle files and screen captures (AssetLoadOld_web.cpp) are
// the exception: each is a routine on MonoTool that calls back from the main thread in
// a later frame. Their routines keep no reference to the loader, so dropping the loader
// at re-login leaves them running; a stopped routine releases its request.
// Main thread only; a process-wide singleton.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <memory>
#include <optional>

#include "platform/base/OrderedMap.h"
#include "platform/engine/Object.h"

#include "boot/Single2.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace farsail {
class WebRequest;
}
namespace farsail::engine {
class Asset;
class AssetBundle;
class AudioClip;
class Font;
class TextAsset;
class SceneObject;
class Sprite;
class Texture2D;
class Template;
class SkeletonDataAsset;
namespace ui {
class Canvas;
}
}  // namespace farsail::engine

class AssetLoadOld : public Single2<AssetLoadOld> {
public:
    // ---- bundle layer (AssetLoadOld_bundles.cpp); `path` and `name` are bundle names
    using BundleCallback = std::function<void(farsail::engine::AssetBundle*)>;
    using AnyAssetFinish = std::function<void(farsail::engine::Asset*)>;
    using TextAssetFinish = std::function<void(farsail::engine::TextAsset*)>;
    using ClipFinish = std::function<void(farsail::engine::AudioClip*)>;
    using SpritesFinish = std::function<void(const std::vector<farsail::engine::Sprite*>*)>;

    // Nothing in the game adds to it; only LogBundleCount and ClearBundleDict read it.
    farsail::OrderedMap<std::string, farsail::engine::Ref<farsail::engine::AssetBundle>> bundleDict;
    // Last segment and all segments of the bundle name of the latest pick by name.
    std::string abName;
    std::vector<std::string> cacheName;
    // The warning about a missing dependency manifest was written by this loader.
    bool warnedNoManifest = false;
    // Dependency lists as loaded, by bundle name (templates, skeleton data), for the
    // manifest they were read from.
    std::unordered_map<std::string, std::vector<std::string>> depCache[2];
    int32_t depCacheManifest = 0;

    farsail::engine::AssetBundle* LoadFromFile(const std::string& path);
    void DownLoadFormFile(const std::string& path, const BundleCallback& finish);
    void DownLoadFormFileNoThread(const std::string& path, const BundleCallback& finish);
    void LoadAll(const std::vector<std::string>& needDownLoadFiles, const std::string& uiName = {});
    // Loads the bundles in list order, emptying the list, then runs finish; all of it
    // before the call returns.
    void DownLoadRes(std::vector<std::string>& needDownLoadFiles, const std::function<void()>& finish);
    // Dependencies of a template bundle (preloaded ones skipped) / of a skeleton data bundle.
    void LoadDepAsset(const std::string& name, const std::string& prefabName,
                      const std::function<void()>& finish, bool isAnysc);
    void LoadSkelDepAsset(const std::string& name, const std::string& prefabName,
                          const std::function<void()>& finish, bool isAnysc);
    void LogBundleCount();
    void ClearBundleDict();

    void DownLoadAsset(const std::string& name, const AnyAssetFinish& finish);
    void DownLoadTextAsset(const std::string& name, const TextAssetFinish& finish);
    void DownLoadPrefabAsset(const std::string& name,
                             const std::function<void(farsail::engine::Template*)>& finish);
    void DownLoadSkeleAsset(const std::string& name,
                            const std::function<void(farsail::engine::SkeletonDataAsset*)>& finish);
    void DownLoadSpriteAsset(const std::string& name,
                             const std::function<void(farsail::engine::Sprite*)>& finish);
    void DownLoadRawAsset(const std::string& name,
                          const std::function<void(farsail::engine::Texture2D*)>& finish);
    void DownLoadAudioAsset(const std::string& name, const ClipFinish& finish, bool isAnysc = false);
    void DownLoadSpriteAssetAnysc(const std::string& name,
                                  const std::function<void(farsail::engine::Sprite*)>& finish);
    void DownLoadSpriteAssetAsync(const std::string& name,
                                  const std::function<void(farsail::engine::Sprite*)>& finish);
    void DownLoadSpriteDirAsset(const std::string& dirname, const SpritesFinish& finish,
                                bool isAnync = false);
    // Loads and keeps the bundle; never calls finish.
    void DownLoadPrefabAssetAsync(const std::string& name,
                                  const std::function<void(farsail::engine::Template*)>& finish);

    // Picks (the by-name ones fill abName and cacheName).
    farsail::engine::Asset* GetAsset(farsail::engine::AssetBundle* ab);
    farsail::engine::Template* GetPrefabAsset(farsail::engine::AssetBundle* ab);
    farsail::engine::SkeletonDataAsset* GetSkeleAsset(farsail::engine::AssetBundle* ab);
    farsail::engine::Sprite* GetSpriteAsset(farsail::engine::AssetBundle* ab);
    farsail::engine::Sprite* GetCommonSpriteAsset(farsail::engine::AssetBundle* ab) {
        return GetSpriteAsset(ab);
    }
    farsail::engine::Texture2D* GetTextureAsset(farsail::engine::AssetBundle* ab);
    farsail::engine::AudioClip* GetAudioAsset(farsail::engine::AssetBundle* ab);
    farsail::engine::AudioClip* GetCommonAudioAsset(farsail::engine::AssetBundle* ab);
    static farsail::engine::TextAsset* GetTextAsset(farsail::engine::AssetBundle* ab);
    static farsail::engine::Asset* GetCommonAsset(farsail::engine::AssetBundle* assetBundle);

    // ---- templates, texts and images of the front-end (AssetLoadOld_texts.cpp)
    using StrFinish = std::function<void(const std::string&)>;
    using RowsFinish = std::function<void(const std::vector<std::vector<std::string>>*)>;
    // The template Config::UIPrefabPath() + path.
    void LoadUIPrefab(std::string_view path, const std::function<void(farsail::engine::Template*)>& finish);
    // PrefabPath + path + scene number, then PrefabPath + path, then both forms of the
    // default scene item "Scene/caijiwu/ef_sc_caijiwu"; null when none exists.
    void LoadInScenePrefab(std::string_view path,
                           const std::function<void(farsail::engine::Template*)>& finish);
    // A new instance of the template Config::PrefabPath() + path under `father` (the
    // scene root without one); null when the template is missing.
    farsail::engine::SceneObject* LoadPrefabQuick(std::string_view path,
                                                  farsail::engine::SceneObject* father = nullptr);
    // The asset "Res/font/" + path if it is a font, else null.
    void LoadFont(std::string_view path, const std::function<void(farsail::engine::Font*)>& finish);
    // The asset at `path` (generic route) returned; null when missing.
    farsail::engine::Asset* LoadAssetQucik(std::string_view path, std::string_view end);
    void LoadTextAsset(std::string_view path, std::string_view end, const TextAssetFinish& finish);
    // Texts (UTF-8). Text-route loads never call back for a missing bundle.
    void LoadText(std::string_view path, const StrFinish& finish);
    void LoadGuideText(std::string_view path, const StrFinish& finish);
    void LoadCodeText(const StrFinish& finish);
    // The package's built-in resource "codehan"; the empty text when missing.
    void LoadCodeTextResources(const StrFinish& finish);
    void LoadGameText(std::string_view path, const StrFinish& finish);
    void LoadResText(std::string_view path, const StrFinish& finish);
    // With isUseEditor nothing is loaded and finish is never called.
    void LoadTableText(std::string_view path, const StrFinish& finish, bool isUseEditor = false);
    void LoadTableJson(std::string_view path, const StrFinish& finish);
    // Rows split on '⋚' ("⋚\r\n" counts as one), cells on '↕', empty entries kept; null when missing.
    void LoadTableTextSplit(std::string_view path, const RowsFinish& finish);
    static void LoadTextEditor(std::string_view, const StrFinish&) {}
    void LoadAssetEditor(std::string_view, std::string_view, const AnyAssetFinish&) {}
    // The clip "Res/" + the part of path before its first '.'; null for an empty path; a path
    // without '.' logs "找不到TriggerClip" + path and never calls back.
    void LoadTriggerClip(std::string_view path, const ClipFinish& finish);
    // The sprite at the full asset path `path`.
    void LoadImageAsset(std::string_view path, std::string_view end,
                        const std::function<void(farsail::engine::Sprite*)>& finish);
    // Every sprite of the bundle Config::ImagePath() + dir, and `str` passed through.
    void LoadDirSprite(
        std::string_view dir, const std::string& str,
        const std::function<void(const std::vector<farsail::engine::Sprite*>*, const std::string&)>& callback,
        bool isAnync = false);

    using SpriteFinish = std::function<void(farsail::engine::Sprite*)>;
    using TextureFinish = std::function<void(farsail::engine::Texture2D*)>;
    using PrefabFinish = std::function<void(farsail::engine::Template*)>;
    using SkeleFinish = std::function<void(farsail::engine::SkeletonDataAsset*)>;

    // The sprite Config::ImagePath() + "ChangeImage/" + path. `isCommom` has no effect.
    void LoadImage(std::string_view path, const SpriteFinish& finish, bool isCommom = false);
    // The sprite Config::ImagePath() + path.
    void LoadImageFromOrigin(std::string_view path, const SpriteFinish& finish);
    // The texture Config::ImagePath() + "ChangeImage/" + path.
    void LoadRawImage(std::string_view path, const TextureFinish& finish, bool isCommom = false);
    // The texture at the full asset path `path`.
    void LoadTextureImage(std::string_view path, const TextureFinish& finish, bool isCommom = false);
    // The template Config::PrefabPath() + path.
    void LoadPrefab(std::string_view path, const PrefabFinish& finish);
    // The template "Res/" + path without "Assets/", ".prefab", "Res/" and "Resources/",
    // "effectnew" read as "effectold".
    void LoadTriggerPrefab(std::string_view path, const PrefabFinish& finish);
    // The skeleton data asset at the full asset path `path`.
    void LoadSkele(std::string_view path, const SkeleFinish& finish);
    // Hands the bytes of the text asset at `path` to `finish`; a missing asset is
    // logged as "找不到:" and the path, and `finish` is not called.
    void LoadBytes(const std::string& path, const std::function<void(std::vector<uint8_t>)>& finish);

    // ---- templates, generic assets and audio clips of the audio, effect and skeleton players
    using AssetFinish = std::function<void(farsail::engine::Asset*)>;
    using AudioFinish = std::function<void(farsail::engine::AudioClip*)>;
    // The first template of the bundle of the full asset path `path`, or null.
    void LoadBasePrefab(std::string_view path, const PrefabFinish& finish);
    // LoadBasePrefab; `prefabName` and `end` are not used.
    void LoadPrefabAsset(std::string_view path, std::string_view prefabName, std::string_view end,
                         const PrefabFinish& finish);
    // The asset of the bundle of `path` whose name, lower-cased, is the bundle's last
    // segment; null (the bundle name logged) when there is none. `end` is not used.
    void LoadAsset(std::string_view path, std::string_view end, const AssetFinish& finish);
    // Audio clips: the first clip of the bundle of Config::MusicPath() + folder + path
    // (spaces removed), or null when the bundle holds none; a missing bundle never
    // calls back. The hero-voice loaders log the asset path and ":" for a null clip.
    void LoadAudio(std::string_view path, const AudioFinish& callback);              // "sound/"
    void LoadBaseAudio(std::string_view path, const AudioFinish& callback);          // ""
    void LoadBgAudio(std::string_view path, const AudioFinish& callback);            // "bg/"
    void LoadMinMusic(std::string_view path, const AudioFinish& callback);           // "hero/"
    void LoadMinOnMusic(std::string_view path, const AudioFinish& callback);         // "onhero/"
    void LoadMinLiHuiOnMusic(std::string_view path, const AudioFinish& callback);    // "lihuihero/"
    void LoadMinGetHeroOnMusic(std::string_view path, const AudioFinish& callback);  // "gethero/"

    // ---- web loads, deferred bundle files and screen capture (AssetLoadOld_web.cpp)
    // Addresses starting with "https://" or "http://" are web requests (only https is
    // sent); anything else is a file of the file system ("file://" in front allowed).
    using TextFinish = std::function<void(const std::string& text)>;
    using UrlTextFinish =
        std::function<void(std::shared_ptr<farsail::WebRequest> request, const std::string& path)>;
    using BytesFinish = std::function<void(const std::optional<std::string>& bytes)>;
    using BundleFinish = std::function<void(farsail::engine::AssetBundle* bundle)>;
    using CaptureFinish = std::function<void(farsail::engine::Texture2D* texture)>;

    // Reads the text of `path`; on failure logs "path" + path and still calls back with
    // the failed request's body (empty for a file). Started on MonoTool.
    void LoadStreamAssetText(const std::string& path, TextFinish callback);
    // Not started: logs "加载文件:" + url, fetches the bytes; null with "加载错误:" + the
    // error on failure.
    [[nodiscard]] farsail::engine::Routine DownLoadStreamAsset(std::string url, BytesFinish finishFun);
    // Not started: fetches the bundle file at url and opens it; on failure logs url and
    // "加载错误:" + url and hands null.
    [[nodiscard]] farsail::engine::Routine DownLoadWWW(std::string url, BundleFinish finishFun);
    // GET of the web address `path` (20 s time-out), started on MonoTool. Success hands
    // the request and `path`. A failure is logged; with a reachable network it ends
    // there; without one a "404" hands a null request, any other error tries again
    // after a wait of 1 s, doubling up to 30 s, for as long as the network is away.
    void DownLoadFromUrlText(const std::string& path, UrlTextFinish finish);
    void DowLoadFormAsync(const std::string& path, BundleFinish finish) { LoadFromFileAsync(path, finish); }
    // A bundle of GameTools::needDel under `path` is handed over at once. Otherwise, in a
    // later frame, the bundle already open under the bundle name of `path`, or the one
    // opened from AssetPath::GetLoadFilePath(path) (not entered in the bundle records);
    // null with "加载错误:" + path when the file does not open.
    void LoadFromFileAsync(const std::string& path, BundleFinish callback);
    // Every template of the downloaded bundle `www` (none for null); registers the bundle
    // with GameTools::ClearAssetBundle.
    std::vector<farsail::engine::Template*> LoadAssetBundle(farsail::engine::AssetBundle* www);
    // Always the empty text.
    std::string SetStrRight(std::string_view /*str*/) { return {}; }
    // CaptureRect over the canvas's pixel rectangle (its camera's, or the whole screen),
    // started on MonoTool.
    void CaptureFullScreen(farsail::engine::ui::Canvas* canvas, CaptureFinish Finish);
    // Not started: a width x height RGB24 texture (sides truncated) is filled at the end
    // of the frame from `rect` of the screen, applied, written as PNG to the persistent
    // data folder + "/Screenshot.png" (replaced whole) and handed to Finish, whose
    // caller owns it.
    [[nodiscard]] farsail::engine::Routine CaptureRect(farsail::engine::Rect rect, CaptureFinish Finish);
};
