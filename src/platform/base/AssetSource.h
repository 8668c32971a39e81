#pragma once
// How the storage helpers and the key-value readers reach assets: the bundle
// loader, the package's built-in resources and the table folder. The resource
// layer installs its loader as the platform service; until then, and in tests, a MemoryAssetSource
// serves assets from maps and records what was asked for.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace farsail {

class AssetSource {
public:
    virtual ~AssetSource() = default;
    // The default service (platform/base/PlatformService.h): an empty MemoryAssetSource.
    static std::shared_ptr<AssetSource> MakeDefault();
    // Bytes of the text asset at `assetPath` (serialised assets pass ".bytes"); nothing when missing.
    virtual std::optional<std::string> LoadAsset(const std::string& assetPath,
                                                 const std::string& extension) = 0;
    // Bytes of the built-in resource text asset `path`; nothing when missing.
    virtual std::optional<std::string> LoadBuiltinText(const std::string& path) = 0;
    // Text of the asset Config::TablePath() + path: nothing when its bundle cannot be
    // loaded, the empty text when the bundle holds no text asset.
    virtual std::optional<std::string> LoadText(const std::string& path) = 0;
    // Text of the asset "Res/table/guide/" + path, by the same rules.
    virtual std::optional<std::string> LoadGuideText(const std::string& path) = 0;
    // Text of the asset Config::TableJsonPath() + path; nothing when it or its bundle is missing.
    virtual std::optional<std::string> LoadTableJson(const std::string& path) = 0;
};

class MemoryAssetSource : public AssetSource {
public:
    std::optional<std::string> LoadAsset(const std::string& assetPath, const std::string& extension) override;
    std::optional<std::string> LoadBuiltinText(const std::string& path) override;
    std::optional<std::string> LoadText(const std::string& path) override;
    std::optional<std::string> LoadGuideText(const std::string& path) override;
    std::optional<std::string> LoadTableJson(const std::string& path) override;

    std::map<std::string, std::string> assets;    // by asset path
    std::map<std::string, std::string> builtins;  // by resource path
    std::map<std::string, std::string> tables;    // by path below the table folder
    std::map<std::string, std::string> guides;    // by path below the guide folder
    std::map<std::string, std::string> tabjson;   // by path below the table JSON folder
    std::vector<std::string> requests;            // every path asked for, in order
};

}  // namespace farsail
