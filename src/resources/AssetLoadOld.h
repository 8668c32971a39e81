#pragma once
// AssetLoadOld: the asset loader of interface images, textures and templates.
//
// Every front-end builds an asset path from its folder and the caller's fragment,
// turns it into a bundle name (the path lower-cased, every '\' as '/'), takes that
// bundle from the bundles loaded in the engine and picks the asset out of it: a
// sprite or texture named like the bundle's last segment, the first template of the
// bundle. The load completes inside the call: `finish` has run when the call returns,
// with the asset or with null when the bundle or the asset is missing. Callers rely
// on that (a grid's template is in place when LoadPrefab returns). LoadBytes reads
// text assets from the asset source platform service (util/AssetSource.h) until the
// bundle store serves text assets.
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
#include <vector>

#include <memory>
#include <optional>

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
    void LoadAudio(std::string_view path, const AudioFinish& callback);            // "sound/"
    void LoadBaseAudio(std::string_view path, const AudioFinish& callback);        // ""
    void LoadBgAudio(std::string_view path, const AudioFinish& callback);          // "bg/"
    void LoadMinMusic(std::string_view path, const AudioFinish& callback);         // "hero/"
    void LoadMinOnMusic(std::string_view path, const AudioFinish& callback);       // "onhero/"
    void LoadMinLiHuiOnMusic(std::string_view path, const AudioFinish& callback);  // "lihuihero/"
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
