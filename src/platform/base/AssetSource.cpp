/*
 * Serves asset requests from in-memory maps. Every Load method appends the requested path to the
 * shared requests list, then looks it up in its own map through Find, which copies the text out.
 */
#include "platform/base/AssetSource.h"

namespace farsail {
namespace {

// A key stored with an empty text gives that empty text; only an absent key gives nothing.
std::optional<std::string> Find(const std::map<std::string, std::string>& from, const std::string& key) {
    auto it = from.find(key);
    if (it == from.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace

// The extension takes no part in the lookup: the path alone is the key.
std::optional<std::string> MemoryAssetSource::LoadAsset(const std::string& assetPath,
                                                        const std::string& extension) {
    requests.push_back(assetPath);
    return Find(assets, assetPath);
}

std::optional<std::string> MemoryAssetSource::LoadBuiltinText(const std::string& path) {
    requests.push_back(path);
    return Find(builtins, path);
}

std::optional<std::string> MemoryAssetSource::LoadText(const std::string& path) {
    requests.push_back(path);
    return Find(tables, path);
}

std::optional<std::string> MemoryAssetSource::LoadGuideText(const std::string& path) {
    requests.push_back(path);
    return Find(guides, path);
}

std::optional<std::string> MemoryAssetSource::LoadTableJson(const std::string& path) {
    requests.push_back(path);
    return Find(tabjson, path);
}

std::shared_ptr<AssetSource> AssetSource::MakeDefault() {
    return std::make_shared<MemoryAssetSource>();
}

}  // namespace farsail
