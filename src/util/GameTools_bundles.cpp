// The asset-bundle helpers of GameTools.
#include "platform/engine/Asset.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Image.h"
#include "resources/AssetLoadOld.h"
#include "util/GameTools.h"

using farsail::engine::AssetBundle;

void GameTools::ClearAllAssetBundle() {
    AssetBundle::UnloadAll(true);
}

farsail::engine::TextAsset* GameTools::GetTextAsset(std::string_view name, AssetBundle* assetbundle) {
    return assetbundle == nullptr ? nullptr : assetbundle->LoadAsset<farsail::engine::TextAsset>(name);
}

// Takes the whole bundle's templates but hands back just the first, or null when it holds none.
// The bundle goes to ClearAssetBundle before finish runs, so finish must not rely on it. A null
// bundle returns early without calling finish.
farsail::engine::Template* GameTools::GetAssetObject(
    AssetBundle* assetbundle, const std::function<void(farsail::engine::Template*)>& finish) {
    if (assetbundle == nullptr)
        return nullptr;
    std::vector<farsail::engine::Template*> all = assetbundle->LoadAllAssets<farsail::engine::Template>();
    ClearAssetBundle(assetbundle);
    farsail::engine::Template* first = all.empty() ? nullptr : all.front();
    if (finish)
        finish(first);
    return first;
}

void GameTools::LoadAllAssets(AssetBundle* ab, bool isDestroy) {
    if (ab == nullptr || !ab->Alive())
        return;
    std::vector<farsail::engine::Ref<farsail::engine::Asset>> kept;
    for (farsail::engine::Asset* asset : ab->LoadAllAssets()) kept.emplace_back(asset);
    // Each call appends its own group of references to CacheAssets, so loading the same bundle
    // twice stores two groups. The group is stored before Unload(false), so the assets are already
    // referenced when the bundle goes.
    CacheAssets.push_back(std::move(kept));
    if (isDestroy)
        ab->Unload(false);
}

// Asks for the asset named like the last part of the bundle's name: "ui/panel/shop" loads "shop".
farsail::engine::Template* GameTools::GetObjectFromAB(AssetBundle* ab) {
    return ab == nullptr ? nullptr : ab->LoadAsset<farsail::engine::Template>(GetLastPathName(ab->Name()));
}

void GameTools::SetUIImage(farsail::engine::ui::Image* image, const std::string& path, bool) {
    farsail::engine::Ref<farsail::engine::ui::Image> target(image);
    farsail::engine::Sprite* found = nullptr;
    // The callback writes to a local by reference, so it has to run before LoadImage returns.
    AssetLoadOld::Instance().LoadImage(path, [&found](farsail::engine::Sprite* sprite) { found = sprite; });
    if (found == nullptr) {
        farsail::engine::Log::Error("找不到图片:" + path);
        return;
    }
    if (auto* live = target.Get())
        live->SetSprite(found);
}
