#pragma once
// The asset source of the running game: table texts, guide texts, table JSON,
// serialised assets and the package's built-in texts, all read through the asset
// loader's bundles (AssetLoadOld). Installed when the resource update starts.
#include <memory>

#include "platform/base/AssetSource.h"

namespace farsail::resources {

class BundleAssetSource : public AssetSource {
public:
    std::optional<std::string> LoadAsset(const std::string& assetPath, const std::string& extension) override;
    std::optional<std::string> LoadBuiltinText(const std::string& path) override;
    std::optional<std::string> LoadText(const std::string& path) override;
    std::optional<std::string> LoadGuideText(const std::string& path) override;
    std::optional<std::string> LoadTableJson(const std::string& path) override;
};

// Makes a BundleAssetSource the asset source platform service.
void InstallBundleAssetSource();

}  // namespace farsail::resources
