#pragma once
// The package's own files: built-in resources and streaming assets.
//
// Built-in resources are asset files below the resource folder (by default the
// application's data folder + "/Resources"), loaded by their path without extension
// ("BuildSet", "codehan", "other/emoji", "Image/quarnflash"). A path names the file
// <folder>/<path>.<ending> whose ending fits the kind asked for, by the packer's
// endings (BundlePacker.h): a texture or sprite from ".png"/".jpg"/".jpeg", a
// template from ".template.json", text from any file that no other kind claims.
// Loaded resources are kept and handed out again until UnloadAll. Paths that climb
// out of the folder ("..", absolute) name nothing.
//
// Streaming assets are read-only files below the streaming folder, read whole by
// relative path under the same path rule.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Asset.h"

namespace farsail::engine {

class Resources {
public:
    // "" returns to the default folder.
    static void SetFolder(std::string folder);
    static std::string Folder();

    // The resource at `path` of that kind, or null (a file that does not decode is logged).
    static Asset* Load(std::string_view path, AssetKind kind);
    template <class T>
    static T* Load(std::string_view path) {
        return static_cast<T*>(Load(path, T::kKind));
    }
    // Every resource of the kind directly in `folder`, in file name order.
    static std::vector<Asset*> LoadAll(std::string_view folder, AssetKind kind);
    // Destroys every loaded resource.
    static void UnloadAll();
};

// Read-only files shipped with the package, below AppFacts::streamingAssetsPath.
class StreamingAssets {
public:
    static std::string Folder();
    // The bytes of the file at `relativePath`, or nothing.
    static std::optional<std::string> Read(std::string_view relativePath);
};

}  // namespace farsail::engine
