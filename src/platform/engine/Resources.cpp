/*
 * Finds asset files by a path without extension, decodes them and remembers them for the current
 * engine; it also reads raw files from the streaming folder. A request passes a check of its path,
 * then the cache, then a search of the folder for an ending that fits the asset kind, and only
 * then is the file read and decoded. Folder and cache belong to the engine, so outside one nothing
 * set here lasts. A missing file gives null silently, while one that cannot be read or decoded is
 * also logged.
 */
#include "platform/engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Texture.h"

namespace farsail::engine {
namespace fs = std::filesystem;
namespace {

struct Store {
    std::string folder;
    // The kind is part of the key, so one image loaded as a texture and as a sprite has two
    // entries.
    std::map<std::pair<std::string, AssetKind>, Ref<Asset>> loaded;
};

// The current engine's resources; outside an engine, an empty store.
Store& State() {
    static Store none;
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        // Reset on each call, so a folder set outside an engine is gone by the next access.
        none = {};
        return none;
    }
    return engine->Extension<Store>();
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Endings that make a file of a kind other than text.
constexpr const char* kTyped[] = {
    ".template.json", ".skeleton.json", ".atlas.json", ".material.json", ".sprite.json", ".png", ".jpg",
    ".jpeg",          ".wav",           ".ogg",        ".mp3",           ".ttf",         ".otf"};

std::vector<const char*> EndingsOf(AssetKind kind) {
    switch (kind) {
        case AssetKind::Template:
            return {".template.json"};
        case AssetKind::SkeletonData:
            return {".skeleton.json"};
        case AssetKind::Atlas:
            return {".atlas.json"};
        case AssetKind::Material:
            return {".material.json"};
        case AssetKind::Texture:
        case AssetKind::Sprite:
            return {".png", ".jpg", ".jpeg"};
        case AssetKind::AudioClip:
            return {".wav", ".ogg", ".mp3"};
        case AssetKind::Font:
            return {".ttf", ".otf"};
        default:
            // An empty list tells FileFor to use the rule for text. A new single-dot ending added
            // above has to go into kTyped too, or its files would also match as text.
            return {};
    }
}

bool EndsWith(const std::string& s, std::string_view end) {
    // The size test comes first, so the subtraction cannot wrap around.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A relative path that stays inside its folder.
bool Contained(std::string_view path) {
    // A leading slash is refused because joining a folder with an absolute path discards the
    // folder.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos) {
        return false;
    }
    for (const auto& part : fs::path(std::string(path))) {
        // Compares whole path parts: "ui/../x" is refused, while "ui/a..b" passes.
        if (part == "..") {
            return false;
        }
    }
    return true;
}

bool ReadFile(const fs::path& p, std::string& out) {
    // Binary mode keeps the bytes as they are, without newline translation.
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The file for `stem` (a path without extension) of that kind, or empty.
fs::path FileFor(const fs::path& dir, const std::string& stemName, AssetKind kind) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        return {};
    }
    std::vector<fs::path> candidates;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec)) {
            continue;
        }
        std::string name = entry.path().filename().string();
        // The stem must be followed by a dot. For "hero", "hero.png" goes on and "hero2.png" does
        // not; the length test also keeps the index in the next condition within the name.
        if (name.size() <= stemName.size() || name.compare(0, stemName.size(), stemName) != 0 ||
            name[stemName.size()] != '.') {
            continue;
        }
        // Only the ending is lowered: "hero.PNG" fits a texture, but the stem has to match in
        // case. The ending starts at the first dot after the stem, so "hero.big.png" gives
        // ".big.png" and does not fit.
        std::string ending = Lower(name.substr(stemName.size()));
        if (ending == ".meta.json" || EndsWith(ending, ".meta.json")) {
            continue;
        }
        std::vector<const char*> endings = EndingsOf(kind);
        bool fits = false;
        if (endings.empty()) {
            // Text: one ending that no typed kind claims.
            fits = ending.find('.', 1) == std::string::npos &&
                   std::none_of(std::begin(kTyped), std::end(kTyped),
                                [&](const char* t) { return ending == t; });
        } else {
            fits = std::any_of(endings.begin(), endings.end(), [&](const char* t) { return ending == t; });
        }
        if (fits) {
            candidates.push_back(entry.path());
        }
    }
    // Directory order is unspecified, so sorting makes the choice repeatable: with "hero.jpg" and
    // "hero.png" both present, the .jpg is taken.
    std::sort(candidates.begin(), candidates.end());
    return candidates.empty() ? fs::path() : candidates.front();
}

// Handed to the decoder as its lookup; it finds nothing, so a resource gets no other asset through
// it.
class NoLookup : public AssetLookup {
public:
    Asset* Find(std::string_view, AssetKind) override { return nullptr; }
};

Asset* LoadFile(const fs::path& file, const std::string& name, AssetKind kind) {
    std::string bytes;
    if (!ReadFile(file, bytes)) {
        kEngineLog.Error("resource " + file.string() + " cannot be read");
        return nullptr;
    }
    NoLookup none;
    // A sprite has no file format of its own here: the image is decoded as a texture and then
    // wrapped in a sprite covering its full width and height.
    AssetKind decodeAs = kind == AssetKind::Sprite ? AssetKind::Texture : kind;
    Result<Asset*> r = DecodeAsset(decodeAs, name, std::move(bytes), "", none);
    if (!r.ok()) {
        kEngineLog.Error("resource " + file.string() + " does not decode: " + r.error());
        return nullptr;
    }
    if (kind == AssetKind::Sprite) {
        auto* texture = static_cast<Texture2D*>(*r);
        return Sprite::Create(
            texture, {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
            {0.5f, 0.5f}, name);
    }
    return *r;
}

}  // namespace

void Resources::SetFolder(std::string folder) {
    // The cache is left alone, so paths already loaded keep returning their assets until
    // UnloadAll.
    State().folder = std::move(folder);
}

std::string Resources::Folder() {
    const Store& s = State();
    if (!s.folder.empty()) {
        return s.folder;
    }
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->App().dataPath + "/Resources" : std::string();
}

Asset* Resources::Load(std::string_view path, AssetKind kind) {
    if (!Contained(path)) {
        return nullptr;
    }
    Store& s = State();
    auto key = std::make_pair(std::string(path), kind);
    // An entry whose asset was destroyed reads as null; the file is then loaded again and the
    // entry replaced.
    if (auto it = s.loaded.find(key); it != s.loaded.end() && it->second.Get() != nullptr) {
        return it->second.Get();
    }
    fs::path full = fs::path(Folder()) / std::string(path);
    std::string name = full.filename().string();
    fs::path file = FileFor(full.parent_path(), name, kind);
    if (file.empty()) {
        return nullptr;
    }
    Asset* asset = LoadFile(file, name, kind);
    // Failures are not remembered, so the next request searches the folder again.
    if (asset != nullptr) {
        s.loaded[key] = asset;
    }
    return asset;
}

std::vector<Asset*> Resources::LoadAll(std::string_view folder, AssetKind kind) {
    std::vector<Asset*> out;
    // An empty folder means the resource root. It is let through here because Contained refuses
    // empty paths.
    if (!folder.empty() && !Contained(folder)) {
        return out;
    }
    fs::path dir = fs::path(Folder()) / std::string(folder);
    std::error_code ec;
    std::vector<std::string> stems;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec)) {
            std::string name = entry.path().filename().string();
            size_t dot = name.find('.');
            // The stem ends at the first dot. "hero.png" and "hero.json" both give "hero", so
            // duplicates are removed below and each stem is loaded once. Subfolders are not
            // entered.
            stems.push_back(dot == std::string::npos ? name : name.substr(0, dot));
        }
    }
    std::sort(stems.begin(), stems.end());
    stems.erase(std::unique(stems.begin(), stems.end()), stems.end());
    for (const std::string& stem : stems) {
        std::string path = folder.empty() ? stem : std::string(folder) + "/" + stem;
        // Goes through the cache; stems without a file of this kind give null and are left out.
        if (Asset* a = Load(path, kind)) {
            out.push_back(a);
        }
    }
    return out;
}

// Destroys the loaded assets even if game code still holds handles to them; those handles then
// read as null.
void Resources::UnloadAll() {
    Store& s = State();
    Engine* engine = Engine::Current();
    for (auto& [key, ref] : s.loaded) {
        if (engine != nullptr) {
            engine->DestroyImmediate(ref.Get());
        }
    }
    s.loaded.clear();
}

std::string StreamingAssets::Folder() {
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->App().streamingAssetsPath : std::string();
}

std::optional<std::string> StreamingAssets::Read(std::string_view relativePath) {
    if (!Contained(relativePath)) {
        return std::nullopt;
    }
    std::string bytes;
    fs::path file = fs::path(Folder()) / std::string(relativePath);
    std::error_code ec;
    // The file type is checked as well, because on some platforms a directory can be opened as a
    // stream. An empty file gives an empty string, not nullopt.
    if (!fs::is_regular_file(file, ec) || !ReadFile(file, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace farsail::engine
