#pragma once
// Assets: named, typed engine objects that bundles, the built-in resources and game
// code hand out. Every asset is owned by the engine (Engine::Adopt) and read through
// raw pointers within a call or through Ref<T> across frames; an asset destroyed with
// its bundle (AssetBundle::Unload(true)) reads as missing through every handle.
//
// The kinds a bundle can hold, and how each is stored in it (see Bundle.h):
//   text          the raw bytes (tables, scripts, serialised objects, atlas texts)
//   template      a JSON object hierarchy (Template.h)
//   texture       PNG or JPEG bytes, decoded on load (Texture.h)
//   sprite        JSON {"texture": name, "rect": [x, y, w, h], "pivot": [x, y]} naming a
//                 texture of the same bundle; without "rect" the whole texture
//   audio         the clip's bytes; its length is the "length" meta value, else read
//                 from a RIFF/WAVE header, else 0
//   font          the raw bytes
//   skeleton      JSON skeleton data (SkeletonDataAsset below)
//   atlas         JSON {"materials": [names], "regions": [names]}
//   material      JSON (Material.h)
//   manifest      the dependency manifest of a bundle set (Bundle.h)
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.h"
#include "platform/engine/Object.h"

namespace farsail::engine {

enum class AssetKind {
    Text,
    Template,
    Texture,
    Sprite,
    AudioClip,
    Font,
    SkeletonData,
    Atlas,
    Material,
    Manifest
};

// "text", "template", ... as written in bundle indexes.
std::string_view AssetKindName(AssetKind kind);
// The kind of a name as written in bundle indexes, or nothing.
std::optional<AssetKind> ParseAssetKind(std::string_view name);

// Base of every asset: a name and a kind.
class Asset : public EngineObject {
public:
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // Fixed per class (each class's kKind).
    virtual AssetKind Kind() const = 0;

private:
    std::string m_name;
};

// Hands the asset to the current engine (Engine::Adopt). Precondition: an engine exists.
void AdoptAsset(std::unique_ptr<Asset> asset);

// Makes an asset owned by the current engine. Precondition: an engine exists.
template <class T, class... Args>
T* NewAsset(std::string name, Args&&... args) {
    auto asset = std::make_unique<T>(std::forward<Args>(args)...);
    asset->SetName(std::move(name));
    T* raw = asset.get();
    AdoptAsset(std::move(asset));
    return raw;
}

// Raw bytes with a name: table texts, script assemblies, serialised objects.
class TextAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Text;
    TextAsset() = default;
    explicit TextAsset(std::string bytes) : m_bytes(std::move(bytes)) {}
    AssetKind Kind() const override { return kKind; }
    // The bytes as they are stored; callers decode them (UTF-8 text or binary).
    const std::string& Bytes() const { return m_bytes; }
    const std::string& Text() const { return m_bytes; }

private:
    std::string m_bytes;
};

// A font file, kept as bytes.
class Font : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Font;
    Font() = default;
    explicit Font(std::string bytes) : m_bytes(std::move(bytes)) {}
    AssetKind Kind() const override { return kKind; }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// A sound; the headless engine keeps its bytes and its length but never decodes it.
class AudioClip : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::AudioClip;
    AudioClip() = default;
    AudioClip(std::string bytes, float length) : m_bytes(std::move(bytes)), m_length(length) {}
    AssetKind Kind() const override { return kKind; }
    // Seconds.
    float Length() const { return m_length; }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    float m_length = 0;
};

class Material;

// The regions of a skeleton's texture pages and the materials that draw them.
class AtlasAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Atlas;
    AssetKind Kind() const override { return kKind; }
    std::vector<Ref<Material>> materials;
    std::vector<std::string> regions;
};

// ---------------------------------------------------------------- skeleton data

struct SkeletonEventData {
    std::string name;
    float time = 0;  // seconds into its animation
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;                     // seconds
    std::vector<SkeletonEventData> events;  // by time
};

struct SkeletonBoneData {
    std::string name;
    int parent = -1;                                           // index into bones; -1 for the root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // setup pose, local
};

// What the skeleton runtime plays: bones (parents before children), skins and
// animations with their durations and events. Stored as JSON:
//   {"scale": 0.01, "atlases": [names], "skins": ["default", ...],
//    "bones": [{"name": "root"}, {"name": "body", "parent": "root", "x": 0, "y": 1,
//               "rotation": 0, "scaleX": 1, "scaleY": 1}],
//    "animations": [{"name": "idle", "duration": 1.0,
//                    "events": [{"name": "atk", "time": 0.3, "int": 0, "float": 0, "string": ""}]}]}
class SkeletonDataAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::SkeletonData;
    AssetKind Kind() const override { return kKind; }

    // The animation of that exact name, or null.
    const SkeletonAnimationData* FindAnimation(std::string_view name) const;
    // Index of the bone, or -1.
    int FindBone(std::string_view name) const;
    // Whether the skin list names it exactly.
    bool HasSkin(std::string_view name) const;

    float scale = 1;
    std::vector<Ref<AtlasAsset>> atlases;
    std::vector<SkeletonBoneData> bones;
    std::vector<std::string> skins;
    std::vector<SkeletonAnimationData> animations;
};

// ---------------------------------------------------------------- decoding

// What a payload decoder may look up: other assets of the same bundle, by name and kind.
class AssetLookup {
public:
    virtual ~AssetLookup() = default;
    virtual Asset* Find(std::string_view name, AssetKind kind) = 0;
};

// Turns a stored payload into an asset of the current engine (which owns it), or names
// what was wrong with the payload. `meta` is the JSON text
// of the index entry's "meta" object ("" for none).
Result<Asset*> DecodeAsset(AssetKind kind, const std::string& name, std::string payload,
                           const std::string& meta, AssetLookup& lookup);

// Length in seconds of a RIFF/WAVE file, or nothing when the bytes are no such file.
std::optional<float> WaveLength(std::string_view bytes);

}  // namespace farsail::engine
