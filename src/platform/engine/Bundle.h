#pragma once
// Asset bundles: the files the game downloads and ships, one per lower-cased asset
// path (the bundle name), each holding named, typed assets.
//
// File format (version 1): a zip archive (libzip) of
//   "index.json"   {"format": "farsail-bundle", "version": 1, "name": <bundle name>,
//                   "assets": [{"name": <asset name>, "kind": <AssetKind name>,
//                               "size": <payload bytes>, "meta": {...}}, ...]}
//   "assets/<i>"   the payload of asset i (0-based, in index order), stored or deflated
// Bundle order is index order. Loading reads the whole file, checks the archive, the
// index and every payload (size, CRC) and keeps the payloads; assets are decoded on
// first load and kept by the bundle until it is unloaded. Caps, all bad data when
// exceeded (platform/base/Limits.h): limits::kMaxBundleFileBytes per file, limits::kMaxBundleIndexBytes for
// the index, limits::kMaxBundleAssets assets, limits::kMaxBundlePayloadBytes per payload,
// limits::kMaxBundleNameBytes per name. Names of assets are matched without regard to ASCII case.
//
// The dependency manifest is the bundle kManifestBundleName holding one asset of kind
// manifest, kManifestAssetName: JSON {"bundles": [{"name": n, "direct": [...],
// "all": [...]}]}, "all" listing direct and indirect dependencies in manifest order:
// depth first through the direct ones in their order, each bundle once, never itself.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Limits.h"
#include "platform/engine/Asset.h"

namespace farsail::engine {

constexpr int kBundleFormatVersion = 1;
inline constexpr const char* kBundleFormat = "farsail-bundle";
inline constexpr const char* kBundleIndexEntry = "index.json";
inline constexpr const char* kManifestBundleName = "velmora";
inline constexpr const char* kManifestAssetName = "AssetBundleManifest";

class AssetBundle;

// Caps on the inflated payloads a load may hold: the sum of the bundle, and that sum
// together with every bundle already loaded. A load over either is refused before its
// payload is inflated. Tests pass smaller ones.
struct BundleCaps {
    int64_t bundleBytes = limits::kMaxBundleInflatedBytes;
    int64_t loadedBytes = limits::kMaxLoadedBundlesInflatedBytes;
};

// One loaded bundle file (see the top of this file); engine-owned.
class AssetBundle : public EngineObject {
public:
    // Loads a bundle file into the current engine. Errors name the file; a bundle whose
    // name is already loaded is refused, and so is one whose payloads would pass `caps`;
    // running out of memory is a load error too.
    static Result<AssetBundle*> Open(const std::string& path, const BundleCaps& caps = {});
    // The same from bytes in memory; `label` names them in errors.
    static Result<AssetBundle*> OpenMemory(std::string bytes, const std::string& label,
                                           const BundleCaps& caps = {});
    // Open that logs the error and hands back null.
    static AssetBundle* LoadFromFile(const std::string& path);

    // Bundles of the current engine that are loaded, in load order.
    static std::vector<AssetBundle*> AllLoaded();
    // Unload on every loaded bundle.
    static void UnloadAll(bool unloadAllLoadedObjects);

    const std::string& Name() const { return m_name; }
    size_t AssetCount() const { return m_entries.size(); }
    // Asset names as stored, in bundle order.
    std::vector<std::string> AllAssetNames() const;
    // Whether an asset has that name, ASCII case ignored.
    bool Contains(std::string_view name) const;

    // The first asset of that name (and kind), decoded on first use; null when there is
    // none or its payload does not decode (logged).
    Asset* LoadAsset(std::string_view name);
    Asset* LoadAsset(std::string_view name, AssetKind kind);
    template <class T>
    T* LoadAsset(std::string_view name) {
        return static_cast<T*>(LoadAsset(name, T::kKind));
    }
    // Every asset (of the kind), in bundle order; payloads that do not decode are left out.
    std::vector<Asset*> LoadAllAssets();
    std::vector<Asset*> LoadAllAssets(AssetKind kind);
    template <class T>
    std::vector<T*> LoadAllAssets() {
        std::vector<T*> out;
        for (Asset* a : LoadAllAssets(T::kKind)) {
            out.push_back(static_cast<T*>(a));
        }
        return out;
    }

    // Unloads the bundle; with unloadAllLoadedObjects also destroys every asset loaded
    // from it, otherwise they stay alive on their own.
    void Unload(bool unloadAllLoadedObjects);

    // One stored asset: its index entry, its payload and what it decoded to.
    struct Entry {
        std::string name;
        std::string lowerName;
        AssetKind kind;
        std::string meta;  // JSON text of the entry's meta object, or ""
        std::string payload;
        Ref<Asset> loaded;
        bool failed = false;
    };

private:
    class Lookup;
    Asset* Decode(Entry& entry);

    std::string m_name;
    std::string m_source;
    std::vector<Entry> m_entries;
    int64_t m_heldBytes = 0;  // sum of the payloads
    int m_decodeDepth = 0;
};

// The dependency lists of a bundle set.
class AssetBundleManifest : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Manifest;
    AssetKind Kind() const override { return kKind; }

    // Direct and indirect dependencies in manifest order; empty for unknown bundles.
    std::vector<std::string> GetAllDependencies(std::string_view bundle) const;
    std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
    // Every bundle the manifest lists, in its order.
    std::vector<std::string> GetAllAssetBundles() const;

    struct Record {
        std::string name;
        std::vector<std::string> direct;
        std::vector<std::string> all;
    };
    std::vector<Record> records;

    // JSON of the stored form.
    std::string ToJson() const;
    // The stored form, or what is wrong with it.
    static Result<std::unique_ptr<AssetBundleManifest>> FromJson(std::string_view json);
    // Fills "all" from "direct" for every record: depth first, each bundle once, never itself.
    void ResolveAll();
};

// ---------------------------------------------------------------- writing

// One asset to store in a bundle.
struct BundleAssetSource {
    std::string name;
    AssetKind kind = AssetKind::Text;
    std::string payload;
    std::string meta;  // JSON object text or ""
};

// Writes a bundle file through the atomic replace (platform/base/FileUtil.h): the old file
// stays on any failure, and the error names the file and the system's reason. The same
// input gives the same bytes: entry times are fixed, entries are in index order.
Result<void> WriteBundle(const std::string& path, const std::string& bundleName,
                         const std::vector<BundleAssetSource>& assets);
// The same into memory.
Result<void> WriteBundleToMemory(std::string& out, const std::string& bundleName,
                                 const std::vector<BundleAssetSource>& assets);

}  // namespace farsail::engine
