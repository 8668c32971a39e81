#include "platform/engine/Asset.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/Bundle.h"
#include "platform/engine/JsonRead.h"
#include "platform/engine/Material.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"

namespace farsail::engine {
namespace {

constexpr struct {
    AssetKind kind;
    const char* name;
} kKindNames[] = {
    {AssetKind::Text, "text"},
    {AssetKind::Template, "template"},
    {AssetKind::Texture, "texture"},
    {AssetKind::Sprite, "sprite"},
    {AssetKind::AudioClip, "audio"},
    {AssetKind::Font, "font"},
    {AssetKind::SkeletonData, "skeleton"},
    {AssetKind::Atlas, "atlas"},
    {AssetKind::Material, "material"},
    {AssetKind::Manifest, "manifest"},
};

using limits::kMaxAssetListEntries;
using limits::kMaxAssetNameBytes;

bool NameList(const json::Value& obj, const char* member, std::vector<std::string>& out, std::string& error) {
    const json::Value* v = json::Member(obj, member);
    if (v == nullptr) {
        return true;
    }
    if (!v->IsArray() || v->Size() > kMaxAssetListEntries) {
        error = std::string("\"") + member + "\" is not a list of names";
        return false;
    }
    for (const auto& e : v->GetArray()) {
        if (!e.IsString() || e.GetStringLength() > kMaxAssetNameBytes) {
            error = std::string("\"") + member + "\" holds something that is not a name";
            return false;
        }
        out.emplace_back(e.GetString(), e.GetStringLength());
    }
    return true;
}

template <class T>
bool AssetList(const json::Value& obj, const char* member, AssetKind kind, AssetLookup& lookup,
               std::vector<Ref<T>>& out, std::string& error) {
    std::vector<std::string> names;
    if (!NameList(obj, member, names, error)) {
        return false;
    }
    for (const std::string& n : names) {
        Asset* a = lookup.Find(n, kind);
        if (a == nullptr) {
            error = std::string("\"") + member + "\" names " + std::string(AssetKindName(kind)) + " \"" + n +
                    "\", which the bundle does not hold";
            return false;
        }
        out.emplace_back(static_cast<T*>(a));
    }
    return true;
}

Result<Asset*> Fail(std::string error) {
    return Error{std::move(error)};
}

Result<Asset*> DecodeSkeleton(const std::string& name, const std::string& payload, AssetLookup& lookup) {
    rapidjson::Document doc;
    std::string error;
    if (!json::ParseObject(doc, payload, error)) {
        return Fail(error);
    }
    auto data = std::make_unique<SkeletonDataAsset>();
    if (!json::Float(doc, "scale", data->scale, error) || !NameList(doc, "skins", data->skins, error) ||
        !AssetList(doc, "atlases", AssetKind::Atlas, lookup, data->atlases, error)) {
        return Fail(error);
    }
    if (const json::Value* bones = json::Member(doc, "bones")) {
        if (!bones->IsArray() || bones->Size() > kMaxAssetListEntries) {
            return Fail("\"bones\" is not a list");
        }
        for (const auto& b : bones->GetArray()) {
            SkeletonBoneData bone;
            std::string parent;
            if (!b.IsObject() || !json::String(b, "name", bone.name, error, kMaxAssetNameBytes) ||
                !json::String(b, "parent", parent, error, kMaxAssetNameBytes) ||
                !json::Float(b, "x", bone.x, error) || !json::Float(b, "y", bone.y, error) ||
                !json::Float(b, "rotation", bone.rotation, error) ||
                !json::Float(b, "scaleX", bone.scaleX, error) ||
                !json::Float(b, "scaleY", bone.scaleY, error)) {
                return Fail("bone " + std::to_string(data->bones.size()) + ": " +
                            (error.empty() ? std::string("not an object") : error));
            }
            if (bone.name.empty()) {
                return Fail("bone " + std::to_string(data->bones.size()) + " has no name");
            }
            if (data->FindBone(bone.name) >= 0) {
                return Fail("bone \"" + bone.name + "\" is listed twice");
            }
            if (!parent.empty()) {
                bone.parent = data->FindBone(parent);
                if (bone.parent < 0) {
                    return Fail("bone \"" + bone.name + "\" names parent \"" + parent +
                                "\" before it is listed");
                }
            }
            data->bones.push_back(std::move(bone));
        }
    }
    if (const json::Value* anims = json::Member(doc, "animations")) {
        if (!anims->IsArray() || anims->Size() > kMaxAssetListEntries) {
            return Fail("\"animations\" is not a list");
        }
        for (const auto& a : anims->GetArray()) {
            SkeletonAnimationData anim;
            if (!a.IsObject() || !json::String(a, "name", anim.name, error, kMaxAssetNameBytes) ||
                !json::Float(a, "duration", anim.duration, error)) {
                return Fail("animation " + std::to_string(data->animations.size()) + ": " +
                            (error.empty() ? std::string("not an object") : error));
            }
            if (anim.name.empty() || anim.duration < 0) {
                return Fail("animation " + std::to_string(data->animations.size()) +
                            " needs a name and a duration of at least 0");
            }
            if (const json::Value* events = json::Member(a, "events")) {
                if (!events->IsArray() || events->Size() > kMaxAssetListEntries) {
                    return Fail("animation \"" + anim.name + "\": \"events\" is not a list");
                }
                for (const auto& e : events->GetArray()) {
                    SkeletonEventData ev;
                    if (!e.IsObject() || !json::String(e, "name", ev.name, error, kMaxAssetNameBytes) ||
                        !json::Float(e, "time", ev.time, error) || !json::Int(e, "int", ev.intValue, error) ||
                        !json::Float(e, "float", ev.floatValue, error) ||
                        !json::String(e, "string", ev.stringValue, error, kMaxAssetNameBytes)) {
                        return Fail("animation \"" + anim.name +
                                    "\": event: " + (error.empty() ? std::string("not an object") : error));
                    }
                    if (ev.time < 0 || ev.time > anim.duration) {
                        return Fail("animation \"" + anim.name + "\": event \"" + ev.name +
                                    "\" lies outside the animation");
                    }
                    anim.events.push_back(std::move(ev));
                }
                std::stable_sort(
                    anim.events.begin(), anim.events.end(),
                    [](const SkeletonEventData& x, const SkeletonEventData& y) { return x.time < y.time; });
            }
            data->animations.push_back(std::move(anim));
        }
    }
    data->SetName(name);
    return Result<Asset*>(Engine::Get().Adopt(std::move(data)));
}

Result<Asset*> DecodeAtlas(const std::string& name, const std::string& payload, AssetLookup& lookup) {
    rapidjson::Document doc;
    std::string error;
    if (!json::ParseObject(doc, payload, error)) {
        return Fail(error);
    }
    auto atlas = std::make_unique<AtlasAsset>();
    if (!AssetList(doc, "materials", AssetKind::Material, lookup, atlas->materials, error) ||
        !NameList(doc, "regions", atlas->regions, error)) {
        return Fail(error);
    }
    atlas->SetName(name);
    return Result<Asset*>(Engine::Get().Adopt(std::move(atlas)));
}

Result<Asset*> DecodeMaterial(const std::string& name, const std::string& payload, AssetLookup& lookup) {
    rapidjson::Document doc;
    std::string error;
    if (!json::ParseObject(doc, payload, error)) {
        return Fail(error);
    }
    auto mat = std::make_unique<Material>();
    std::string shader = mat->Shader();
    int queue = -1;
    if (!json::String(doc, "shader", shader, error, kMaxAssetNameBytes) ||
        !json::Int(doc, "renderQueue", queue, error)) {
        return Fail(error);
    }
    mat->SetShader(shader);
    mat->SetRenderQueue(queue);
    auto eachMember = [&](const char* group, auto&& take) -> bool {
        const json::Value* g = json::Member(doc, group);
        if (g == nullptr) {
            return true;
        }
        if (!g->IsObject() || g->MemberCount() > kMaxAssetListEntries) {
            error = std::string("\"") + group + "\" is not an object";
            return false;
        }
        for (const auto& m : g->GetObject()) {
            std::string key(m.name.GetString(), m.name.GetStringLength());
            if (!take(key, m.value)) {
                error = std::string("\"") + group + "\": \"" + key + "\" does not read";
                return false;
            }
        }
        return true;
    };
    bool ok = eachMember("floats",
                         [&](const std::string& k, const json::Value& v) {
                             if (!json::IsFinite(v))
                                 return false;
                             mat->SetFloat(k, static_cast<float>(v.GetDouble()));
                             return true;
                         }) &&
              eachMember("colors",
                         [&](const std::string& k, const json::Value& v) {
                             float f[4];
                             if (!json::Floats(v, f, 4))
                                 return false;
                             mat->SetColor(k, Color{f[0], f[1], f[2], f[3]});
                             return true;
                         }) &&
              eachMember("vectors",
                         [&](const std::string& k, const json::Value& v) {
                             float f[4];
                             if (!json::Floats(v, f, 4))
                                 return false;
                             mat->SetVector(k, Vec4{f[0], f[1], f[2], f[3]});
                             return true;
                         }) &&
              eachMember("textures", [&](const std::string& k, const json::Value& v) {
                  if (!v.IsString())
                      return false;
                  Asset* tex =
                      lookup.Find(std::string_view(v.GetString(), v.GetStringLength()), AssetKind::Texture);
                  if (tex == nullptr)
                      return false;
                  mat->SetTexture(k, static_cast<Texture2D*>(tex));
                  return true;
              });
    if (!ok) {
        return Fail(error);
    }
    mat->SetName(name);
    return Result<Asset*>(Engine::Get().Adopt(std::move(mat)));
}

Result<Asset*> DecodeSprite(const std::string& name, const std::string& payload, AssetLookup& lookup) {
    rapidjson::Document doc;
    std::string error;
    if (!json::ParseObject(doc, payload, error)) {
        return Fail(error);
    }
    std::string textureName;
    if (!json::String(doc, "texture", textureName, error, kMaxAssetNameBytes)) {
        return Fail(error);
    }
    auto* texture = static_cast<Texture2D*>(lookup.Find(textureName, AssetKind::Texture));
    if (texture == nullptr) {
        return Fail("sprite names texture \"" + textureName + "\", which the bundle does not hold");
    }
    Rect rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    Vec2 pivot{0.5f, 0.5f};
    if (!json::RectOf(doc, "rect", rect, error) || !json::Vector2(doc, "pivot", pivot, error)) {
        return Fail(error);
    }
    return Result<Asset*>(Sprite::Create(texture, rect, pivot, name));
}

uint32_t ReadLe32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t ReadLe16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

std::string_view AssetKindName(AssetKind kind) {
    for (const auto& k : kKindNames) {
        if (k.kind == kind) {
            return k.name;
        }
    }
    return "unknown";
}

std::optional<AssetKind> ParseAssetKind(std::string_view name) {
    for (const auto& k : kKindNames) {
        if (name == k.name) {
            return k.kind;
        }
    }
    return std::nullopt;
}

const SkeletonAnimationData* SkeletonDataAsset::FindAnimation(std::string_view name) const {
    for (const auto& a : animations) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

int SkeletonDataAsset::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool SkeletonDataAsset::HasSkin(std::string_view name) const {
    for (const auto& s : skins) {
        if (s == name) {
            return true;
        }
    }
    return false;
}

std::optional<float> WaveLength(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= n) {
        uint32_t size = ReadLe32(p + at + 4);
        const unsigned char* body = p + at + 8;
        size_t avail = n - at - 8;
        if (std::memcmp(p + at, "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
            byteRate = ReadLe32(body + 8);
            (void)ReadLe16(body);
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            if (byteRate == 0) {
                return std::nullopt;
            }
            uint64_t dataBytes = std::min<uint64_t>(size, avail);
            return static_cast<float>(static_cast<double>(dataBytes) / byteRate);
        }
        uint64_t next = static_cast<uint64_t>(at) + 8 + size + (size & 1);
        if (next > n) {
            break;
        }
        at = static_cast<size_t>(next);
    }
    return std::nullopt;
}

Result<Asset*> DecodeAsset(AssetKind kind, const std::string& name, std::string payload,
                           const std::string& meta, AssetLookup& lookup) {
    rapidjson::Document metaDoc;
    std::string error;
    if (!meta.empty() && !json::ParseObject(metaDoc, meta, error)) {
        return Fail("meta: " + error);
    }
    const json::Value empty(rapidjson::kObjectType);
    const json::Value& m = meta.empty() ? empty : static_cast<const json::Value&>(metaDoc);
    switch (kind) {
        case AssetKind::Text:
            return Result<Asset*>(NewAsset<TextAsset>(name, std::move(payload)));
        case AssetKind::Font:
            return Result<Asset*>(NewAsset<Font>(name, std::move(payload)));
        case AssetKind::AudioClip: {
            float length = -1;
            if (!json::Float(m, "length", length, error)) {
                return Fail("meta: " + error);
            }
            if (length < 0) {
                length = WaveLength(payload).value_or(0.0f);
            }
            return Result<Asset*>(NewAsset<AudioClip>(name, std::move(payload), length));
        }
        case AssetKind::Texture: {
            auto texture = std::make_unique<Texture2D>();
            Result<void> image = texture->LoadImage(payload);
            if (!image) {
                return Fail(image.error());
            }
            texture->SetName(name);
            return Result<Asset*>(Engine::Get().Adopt(std::move(texture)));
        }
        case AssetKind::Sprite:
            return DecodeSprite(name, payload, lookup);
        case AssetKind::Material:
            return DecodeMaterial(name, payload, lookup);
        case AssetKind::Atlas:
            return DecodeAtlas(name, payload, lookup);
        case AssetKind::SkeletonData:
            return DecodeSkeleton(name, payload, lookup);
        case AssetKind::Template: {
            Result<Template*> t = Template::FromJson(name, payload);
            return t ? Result<Asset*>(*t) : Fail(t.error());
        }
        case AssetKind::Manifest: {
            Result<std::unique_ptr<AssetBundleManifest>> read = AssetBundleManifest::FromJson(payload);
            if (!read) {
                return Fail(read.error());
            }
            std::unique_ptr<AssetBundleManifest> manifest = std::move(read).value();
            manifest->SetName(name);
            return Result<Asset*>(Engine::Get().Adopt(std::move(manifest)));
        }
    }
    return Fail("unknown asset kind");
}

}  // namespace farsail::engine
