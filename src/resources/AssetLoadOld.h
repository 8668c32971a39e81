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
// Main thread only; a process-wide singleton.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Single2.h"

namespace farsail::engine {
class Sprite;
class Texture2D;
class Template;
class SkeletonDataAsset;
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
    // The template Config::UIPrefabPath() + path (a window template).
    void LoadUIPrefab(std::string_view path, const PrefabFinish& finish);
    // The template "Res/" + path without "Assets/", ".prefab", "Res/" and "Resources/",
    // "effectnew" read as "effectold".
    void LoadTriggerPrefab(std::string_view path, const PrefabFinish& finish);
    // The skeleton data asset at the full asset path `path`.
    void LoadSkele(std::string_view path, const SkeleFinish& finish);
    // Hands the bytes of the text asset at `path` to `finish`; a missing asset is
    // logged as "找不到:" and the path, and `finish` is not called.
    void LoadBytes(const std::string& path, const std::function<void(std::vector<uint8_t>)>& finish);
};
