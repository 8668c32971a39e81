/*
 * Turns the stored bytes of one named asset into an engine object. DecodeAsset checks the meta
 * text, then picks a decoder by kind; the JSON kinds have a helper each, while text, fonts and
 * audio take the payload as it is. Names of other assets inside a payload are resolved through the
 * caller's AssetLookup during decoding, so a name it cannot find fails the whole decode. The
 * objects built here stay in a unique_ptr until they have been read completely, and then go to the
 * engine through Adopt. An early error return therefore destroys the half-filled object, and the
 * caller gets only the message.
 */
#include "platform/engine/Asset.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/Bundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonRead.h"
#include "platform/engine/Material.h"
#include "platform/engine/Template.h"
#include "platform/engine/Texture.h"

namespace farsail::engine {
namespace {

// Read in both directions, by AssetKindName and ParseAssetKind, so a kind and its name stay a
// pair. A kind without a row would be named "unknown" and could not be parsed back.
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

// Appends the strings of an optional list member to `out`. An absent member is a success that
// leaves `out` as it was; on a bad entry the names before it have already been appended, so
// callers drop the target on failure. Duplicates are kept, in list order.
Result<void> NameList(const json::Value& obj, const char* member, std::vector<std::string>& out) {
    const json::Value* v = json::Member(obj, member);
    if (v == nullptr) {
        return Ok();
    }
    if (!v->IsArray() || v->Size() > kMaxAssetListEntries) {
        return json::Bad(member, "is not a list of names");
    }
    for (const auto& e : v->GetArray()) {
        if (!e.IsString() || e.GetStringLength() > kMaxAssetNameBytes) {
            return json::Bad(member, "holds something that is not a name");
        }
        // The explicit length keeps a name whole even when it holds a zero character, where a
        // plain C string would end early.
        out.emplace_back(e.GetString(), e.GetStringLength());
    }
    return Ok();
}

// Reads a list of names and resolves each one to a loaded asset of one kind. The first name that
// is not found ends the read with an error giving both the kind and the name.
template <class T>
Result<void> AssetList(const json::Value& obj, const char* member, AssetKind kind, AssetLookup& lookup,
                       std::vector<Ref<T>>& out) {
    std::vector<std::string> names;
    if (Result<void> listed = NameList(obj, member, names); !listed) {
        return listed;
    }
    for (const std::string& n : names) {
        Asset* a = lookup.Find(n, kind);
        if (a == nullptr) {
            return json::Bad(member, "names " + std::string(AssetKindName(kind)) + " \"" + n +
                                         "\", which the bundle does not hold");
        }
        // The cast is unchecked: T has to be the class that stands behind `kind`, and the lookup
        // has to honour the kind it was asked for.
        out.emplace_back(static_cast<T*>(a));
    }
    return Ok();
}

// Gives an error the full type Result<Asset*>, which lets it stand as one branch of a conditional
// expression beside a successful result.
Result<Asset*> Fail(std::string error) {
    return Error{std::move(error)};
}

// Reads skins and atlases first, then bones, then animations with their events. The order of the
// bones matters, since parents are stored as indices into the list built so far.
Result<Asset*> DecodeSkeleton(const std::string& name, const std::string& payload, AssetLookup& lookup) {
    rapidjson::Document doc;
    if (Result<void> parsed = json::ParseObject(doc, payload); !parsed) {
        return Fail(parsed.error());
    }
    auto data = std::make_unique<SkeletonDataAsset>();
    if (Result<void> read =
            json::All({json::Float(doc, "scale", data->scale), NameList(doc, "skins", data->skins),
                       AssetList(doc, "atlases", AssetKind::Atlas, lookup, data->atlases)});
        !read) {
        return Fail(read.error());
    }
    if (const json::Value* bones = json::Member(doc, "bones")) {
        if (!bones->IsArray() || bones->Size() > kMaxAssetListEntries) {
            return Fail("\"bones\" is not a list");
        }
        for (const auto& b : bones->GetArray()) {
            SkeletonBoneData bone;
            std::string parent;
            Result<void> read =
                b.IsObject()
                    ? json::All(
                          {json::String(b, "name", bone.name, kMaxAssetNameBytes),
                           json::String(b, "parent", parent, kMaxAssetNameBytes), json::Float(b, "x", bone.x),
                           json::Float(b, "y", bone.y), json::Float(b, "rotation", bone.rotation),
                           json::Float(b, "scaleX", bone.scaleX), json::Float(b, "scaleY", bone.scaleY)})
                    : Result<void>(Error{"not an object"});
            if (!read) {
                // The count of bones accepted so far is also the zero-based position of this one,
                // as any failure ends the decode: a bad third bone is reported as "bone 2".
                return Fail("bone " + std::to_string(data->bones.size()) + ": " + read.error());
            }
            if (bone.name.empty()) {
                return Fail("bone " + std::to_string(data->bones.size()) + " has no name");
            }
            // Names have to be unique because FindBone answers with the first match, so a second
            // bone of the same name could never be reached as a parent.
            if (data->FindBone(bone.name) >= 0) {
                return Fail("bone \"" + bone.name + "\" is listed twice");
            }
            if (!parent.empty()) {
                // The bone itself is not in the list yet, so it can name neither itself nor a
                // later bone. A named parent's index is thus lower than the bone's own, which
                // rules out cycles. With "root" at 0 and "arm" at 1, a "hand" under "arm" gets
                // parent 1.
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
            Result<void> read = a.IsObject()
                                    ? json::All({json::String(a, "name", anim.name, kMaxAssetNameBytes),
                                                 json::Float(a, "duration", anim.duration)})
                                    : Result<void>(Error{"not an object"});
            if (!read) {
                return Fail("animation " + std::to_string(data->animations.size()) + ": " + read.error());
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
                    Result<void> read =
                        e.IsObject()
                            ? json::All({json::String(e, "name", ev.name, kMaxAssetNameBytes),
                                         json::Float(e, "time", ev.time), json::Int(e, "int", ev.intValue),
                                         json::Float(e, "float", ev.floatValue),
                                         json::String(e, "string", ev.stringValue, kMaxAssetNameBytes)})
                            : Result<void>(Error{"not an object"});
                    if (!read) {
                        return Fail("animation \"" + anim.name + "\": event: " + read.error());
                    }
                    // Both ends are allowed: in an animation of 1.5 seconds an event at 0 or at
                    // 1.5 is accepted, one at 1.6 fails the skeleton.
                    if (ev.time < 0 || ev.time > anim.duration) {
                        return Fail("animation \"" + anim.name + "\": event \"" + ev.name +
                                    "\" lies outside the animation");
                    }
                    anim.events.push_back(std::move(ev));
                }
                // The payload may list events in any order. Sorting them stably puts them in time
                // order while events at the same time keep their listed order.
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

// Both lists are optional. Materials are resolved at once, so each one named must already be
// obtainable from the lookup, while regions are kept as plain names.
Result<Asset*> DecodeAtlas(const std::string& name, const std::string& payload, AssetLookup& lookup) {
    rapidjson::Document doc;
    if (Result<void> parsed = json::ParseObject(doc, payload); !parsed) {
        return Fail(parsed.error());
    }
    auto atlas = std::make_unique<AtlasAsset>();
    if (Result<void> read =
            json::All({AssetList(doc, "materials", AssetKind::Material, lookup, atlas->materials),
                       NameList(doc, "regions", atlas->regions)});
        !read) {
        return Fail(read.error());
    }
    atlas->SetName(name);
    return Result<Asset*>(Engine::Get().Adopt(std::move(atlas)));
}

Result<Asset*> DecodeMaterial(const std::string& name, const std::string& payload, AssetLookup& lookup) {
    rapidjson::Document doc;
    if (Result<void> parsed = json::ParseObject(doc, payload); !parsed) {
        return Fail(parsed.error());
    }
    auto mat = std::make_unique<Material>();
    // Starts from the new material's own shader, so the SetShader call below has a value to pass
    // when the payload names none.
    std::string shader = mat->Shader();
    int queue = -1;
    if (Result<void> read = json::All(
            {json::String(doc, "shader", shader, kMaxAssetNameBytes), json::Int(doc, "renderQueue", queue)});
        !read) {
        return Fail(read.error());
    }
    mat->SetShader(shader);
    mat->SetRenderQueue(queue);
    // Walks one optional group object and passes each key and value to `take`, which stores the
    // value or answers false. The first false stops the walk with an error naming group and key;
    // values stored before it remain in the material, which is then discarded.
    auto eachMember = [&](const char* group, auto&& take) -> Result<void> {
        const json::Value* g = json::Member(doc, group);
        if (g == nullptr) {
            return Ok();
        }
        if (!g->IsObject() || g->MemberCount() > kMaxAssetListEntries) {
            return json::Bad(group, "is not an object");
        }
        for (const auto& m : g->GetObject()) {
            std::string key(m.name.GetString(), m.name.GetStringLength());
            if (!take(key, m.value)) {
                return Error{std::string("\"") + group + "\": \"" + key + "\" does not read"};
            }
        }
        return Ok();
    };
    // In order, each group only once the one before it read.
    Result<void> read = eachMember("floats", [&](const std::string& k, const json::Value& v) {
        float value = 0;
        if (!json::ReadFloat(v, value))
            return false;
        mat->SetFloat(k, value);
        return true;
    });
    if (read) {
        read = eachMember("colors", [&](const std::string& k, const json::Value& v) {
            float f[4];
            if (!json::Floats(v, f, 4))
                return false;
            mat->SetColor(k, Color{f[0], f[1], f[2], f[3]});
            return true;
        });
    }
    if (read) {
        read = eachMember("vectors", [&](const std::string& k, const json::Value& v) {
            float f[4];
            if (!json::Floats(v, f, 4))
                return false;
            mat->SetVector(k, Vec4{f[0], f[1], f[2], f[3]});
            return true;
        });
    }
    if (read) {
        read = eachMember("textures", [&](const std::string& k, const json::Value& v) {
            if (!v.IsString())
                return false;
            // A texture that is not found is reported in the same words as a value that is not a
            // string: the key "does not read".
            Asset* tex =
                lookup.Find(std::string_view(v.GetString(), v.GetStringLength()), AssetKind::Texture);
            if (tex == nullptr)
                return false;
            mat->SetTexture(k, static_cast<Texture2D*>(tex));
            return true;
        });
    }
    if (!read) {
        return Fail(read.error());
    }
    mat->SetName(name);
    return Result<Asset*>(Engine::Get().Adopt(std::move(mat)));
}

// The texture has to be resolved before the rectangle is read, because its size supplies the
// default.
Result<Asset*> DecodeSprite(const std::string& name, const std::string& payload, AssetLookup& lookup) {
    rapidjson::Document doc;
    if (Result<void> parsed = json::ParseObject(doc, payload); !parsed) {
        return Fail(parsed.error());
    }
    std::string textureName;
    if (Result<void> read = json::String(doc, "texture", textureName, kMaxAssetNameBytes); !read) {
        return Fail(read.error());
    }
    auto* texture = static_cast<Texture2D*>(lookup.Find(textureName, AssetKind::Texture));
    if (texture == nullptr) {
        return Fail("sprite names texture \"" + textureName + "\", which the bundle does not hold");
    }
    // Without a "rect" the sprite covers the whole texture, so one of 64 by 32 pixels gives {0, 0,
    // 64, 32}; without a "pivot" it is the centre.
    Rect rect{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    Vec2 pivot{0.5f, 0.5f};
    if (Result<void> read = json::All({json::RectOf(doc, "rect", rect), json::Vector2(doc, "pivot", pivot)});
        !read) {
        return Fail(read.error());
    }
    return Result<Asset*>(Sprite::Create(texture, rect, pivot, name));
}

// Puts the number together byte by byte, so neither the machine's byte order nor the alignment of
// `p` matters; four bytes must be readable. The bytes 44 AC 00 00 (hex) give 44100. The top byte
// is widened to unsigned first, since a value of 0x80 or more shifted by 24 would not fit a signed
// int.
uint32_t ReadLe32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t ReadLe16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

void AdoptAsset(std::unique_ptr<Asset> asset) {
    Engine::Get().Adopt(std::move(asset));
}

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view AssetKindName(AssetKind kind) {
    for (const auto& k : kKindNames) {
        if (k.kind == kind) {
            return k.name;
        }
    }
    return "unknown";
}

// The match is exact, case included. "unknown" has no row in the table and so gives no kind.
std::optional<AssetKind> ParseAssetKind(std::string_view name) {
    for (const auto& k : kKindNames) {
        if (name == k.name) {
            return k.kind;
        }
    }
    return std::nullopt;
}

// The pointer refers into the `animations` vector and is good only until that vector changes. When
// two animations share a name, the first is returned.
const SkeletonAnimationData* SkeletonDataAsset::FindAnimation(std::string_view name) const {
    for (const auto& a : animations) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

// Gives the index that children store as their parent, or -1 when there is no such bone;
// DecodeSkeleton relies on the negative answer for its duplicate and parent checks.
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

// Finds the playing time in seconds by walking the RIFF chunks: the byte rate comes from "fmt ",
// the byte count from "data". At 176400 bytes a second, 352800 bytes of data last 2 seconds.
// Anything that is not a WAVE file, or ends before both were found, gives no value.
std::optional<float> WaveLength(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t n = bytes.size();
    if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    uint32_t byteRate = 0;
    size_t at = 12;
    // Requires a whole chunk header of 8 bytes, which also keeps the subtraction for `avail` from
    // wrapping below zero.
    while (at + 8 <= n) {
        uint32_t size = ReadLe32(p + at + 4);
        const unsigned char* body = p + at + 8;
        size_t avail = n - at - 8;
        // The declared size and the bytes really present are both checked, because the byte rate
        // is read from offsets 8 to 11 of the chunk's body.
        if (std::memcmp(p + at, "fmt ", 4) == 0 && size >= 16 && avail >= 16) {
            byteRate = ReadLe32(body + 8);
            (void)ReadLe16(body);
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            // Reached when "data" comes before a usable "fmt " or the stated rate is zero; going
            // on would divide by zero.
            if (byteRate == 0) {
                return std::nullopt;
            }
            // A cut-off file can declare more data than it holds, so the smaller number counts:
            // 1000 declared with 400 present is measured as 400.
            uint64_t dataBytes = std::min<uint64_t>(size, avail);
            return static_cast<float>(static_cast<double>(dataBytes) / byteRate);
        }
        // Chunks are padded to an even length: one of 5 bytes at offset 12 puts the next at 12 + 8
        // + 5 + 1 = 26. The sum is taken in 64 bits so that a huge declared size cannot wrap round
        // and send the walk backwards.
        uint64_t next = static_cast<uint64_t>(at) + 8 + size + (size & 1);
        if (next > n) {
            break;
        }
        at = static_cast<size_t>(next);
    }
    return std::nullopt;
}

// The payload is taken by value so that text, font and audio assets can move it in without a copy.
// The assets that a payload refers to have to be reachable through `lookup` by the time of this
// call.
Result<Asset*> DecodeAsset(AssetKind kind, const std::string& name, std::string payload,
                           const std::string& meta, AssetLookup& lookup) {
    rapidjson::Document metaDoc;
    // Meta that does not parse fails an asset of any kind, although only audio clips read a member
    // from it; empty meta is accepted.
    if (Result<void> parsed = meta.empty() ? Ok() : json::ParseObject(metaDoc, meta); !parsed) {
        return Fail("meta: " + parsed.error());
    }
    const json::Value empty(rapidjson::kObjectType);
    // Both branches are lvalues of the same const type, so `m` binds directly to one of them and
    // no JSON value is copied. `empty` is a named local because `m` may refer to it until the
    // function returns.
    const json::Value& m = meta.empty() ? empty : static_cast<const json::Value&>(metaDoc);
    switch (kind) {
        case AssetKind::Text:
            return Result<Asset*>(NewAsset<TextAsset>(name, std::move(payload)));
        case AssetKind::Font:
            return Result<Asset*>(NewAsset<Font>(name, std::move(payload)));
        case AssetKind::AudioClip: {
            float length = -1;
            if (Result<void> read = json::Float(m, "length", length); !read) {
                return Fail("meta: " + read.error());
            }
            // A negative length means that none was given, so it is measured from the payload,
            // with 0 for bytes that are not a readable WAVE file. A given length of 0 is kept.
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
            // The manifest has a single owner, so it is moved out of the result before it is named
            // and passed on to the engine.
            std::unique_ptr<AssetBundleManifest> manifest = std::move(read).value();
            manifest->SetName(name);
            return Result<Asset*>(Engine::Get().Adopt(std::move(manifest)));
        }
    }
    // Reached only by a value that matches no case above, such as a number cast to AssetKind.
    return Fail("unknown asset kind");
}

}  // namespace farsail::engine
