/*
 * Serves asset requests by handing a path, with a configured folder in front where one applies, to
 * a single shared bundle route. The loaders differ in that folder and in whether an empty text
 * reaches the caller; built-in texts bypass the bundles and come from the engine's resources.
 * Callers get this source through the platform service once InstallBundleAssetSource has run.
 */
#include "resources/BundleAssetSource.h"

#include "boot/Config.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Resources.h"
#include "resources/AssetLoadOld.h"
#include "util/GameTools.h"

namespace farsail::resources {

namespace {

// Text asset bytes through the text route: nothing when the bundle is missing, the
// empty text when it holds no text asset.
std::optional<std::string> ThroughTextRoute(const std::string& assetPath) {
    // Stays nullopt if the loader never calls back. The lambda writes to this local by reference,
    // so the callback has to run before the return.
    std::optional<std::string> out;
    AssetLoadOld::Instance().DownLoadTextAsset(
        GameTools::GetBundlePath(assetPath),
        [&out](engine::TextAsset* text) { out = text == nullptr ? std::string() : text->Bytes(); });
    return out;
}

}  // namespace

std::optional<std::string> BundleAssetSource::LoadAsset(const std::string& assetPath, const std::string&) {
    std::optional<std::string> out = ThroughTextRoute(assetPath);
    // An empty text counts as no asset here, while LoadText and LoadGuideText pass it on as a
    // present but empty string.
    if (out && out->empty())
        return std::nullopt;
    return out;
}

std::optional<std::string> BundleAssetSource::LoadBuiltinText(const std::string& path) {
    auto* text = engine::Resources::Load<engine::TextAsset>(path);
    if (text == nullptr)
        return std::nullopt;
    return text->Bytes();
}

std::optional<std::string> BundleAssetSource::LoadText(const std::string& path) {
    return ThroughTextRoute(Config::TablePath() + path);
}

std::optional<std::string> BundleAssetSource::LoadGuideText(const std::string& path) {
    return ThroughTextRoute(Config::GuidePath() + path);
}

std::optional<std::string> BundleAssetSource::LoadTableJson(const std::string& path) {
    std::optional<std::string> out = ThroughTextRoute(Config::TableJsonPath() + path);
    if (out && out->empty())
        return std::nullopt;
    return out;
}

void InstallBundleAssetSource() {
    farsail::PlatformService<AssetSource>::Install(std::make_shared<BundleAssetSource>());
}

}  // namespace farsail::resources
