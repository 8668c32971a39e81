/*
 * Packs a source folder into one bundle file per asset path or listed folder, plus a manifest
 * bundle and a version file that gives each bundle's MD5 and size. PackFolder first reads the
 * optional description, lists and sorts the files, and sorts them into bundles; Classify picks
 * each file's kind and AddFile turns it into stored assets. The manifest can only be resolved once
 * every bundle name is known. Output goes through one write batch, and the version text grows as
 * each bundle is added to it, so both follow the same order.
 */
#include "platform/engine/BundlePacker.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <openssl/evp.h>
#include <rapidjson/document.h>

#include "platform/base/FileUtil.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/JsonRead.h"

namespace farsail::engine {
namespace fs = std::filesystem;
namespace {

struct KindEnding {
    const char* ending;
    AssetKind kind;
};
// Endings must be lower case, since Classify compares them with a lower-cased path. The first
// match wins, so an ending that is the tail of another one has to stand after the longer one.
constexpr KindEnding kEndings[] = {
    {".template.json", AssetKind::Template},
    {".skeleton.json", AssetKind::SkeletonData},
    {".atlas.json", AssetKind::Atlas},
    {".material.json", AssetKind::Material},
    {".sprite.json", AssetKind::Sprite},
    {".png", AssetKind::Texture},
    {".jpg", AssetKind::Texture},
    {".jpeg", AssetKind::Texture},
    {".wav", AssetKind::AudioClip},
    {".ogg", AssetKind::AudioClip},
    {".mp3", AssetKind::AudioClip},
    {".ttf", AssetKind::Font},
    {".otf", AssetKind::Font},
};
constexpr const char* kSidecar = ".meta.json";
constexpr const char* kDescription = "bundles.json";

bool EndsWith(const std::string& s, std::string_view end) {
    // The size test comes first because the subtraction is unsigned and would wrap for a string
    // shorter than the ending.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Changes ASCII letters only, so the length stays the same and UTF-8 sequences pass through
// untouched. Classify relies on the equal length.
std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return s;
}

// Binary mode keeps the bytes as they are on platforms that translate line ends. An empty file
// succeeds with an empty string; a file that does not open leaves out as it was.
bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The relative path without its kind ending, and the kind.
void Classify(const std::string& rel, std::string& assetPath, AssetKind& kind) {
    // Matching uses the lowered copy but the cut is made in rel, so the asset path keeps its case:
    // "ui/Hero.ATLAS.json" gives "ui/Hero" and Atlas.
    std::string lower = Lower(rel);
    for (const KindEnding& k : kEndings) {
        if (EndsWith(lower, k.ending)) {
            assetPath = rel.substr(0, rel.size() - std::strlen(k.ending));
            kind = k.kind;
            return;
        }
    }
    // Anything not in the table is text and loses only its last extension: "notes.v2.txt" becomes
    // "notes.v2". A dot counts only after the last slash, so "v1.2/readme" stays whole.
    kind = AssetKind::Text;
    size_t slash = rel.rfind('/');
    size_t dot = rel.rfind('.');
    assetPath =
        (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? rel.substr(0, dot) : rel;
}

std::string LastSegment(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A bundle being collected. The order of assets becomes the index order of the written file.
struct Pending {
    std::string bundle;
    std::vector<BundleAssetSource> assets;
};

// Appends one asset for the file, or two for a texture. The asset name is the last path segment
// only, so "ui/Icon.png" is stored as "Icon".
Result<void> AddFile(const fs::path& file, const std::string& rel, std::vector<BundleAssetSource>& assets) {
    std::string assetPath;
    AssetKind kind;
    Classify(rel, assetPath, kind);
    BundleAssetSource a;
    a.name = LastSegment(assetPath);
    a.kind = kind;
    if (!ReadFile(file, a.payload)) {
        return Error{"cannot read " + file.string()};
    }
    fs::path sidecar = file;
    // Appends to the file name without a separator, so the sidecar of "icon.png" is
    // "icon.png.meta.json". Without one, meta stays empty.
    sidecar += kSidecar;
    std::error_code ec;
    if (fs::is_regular_file(sidecar, ec)) {
        if (!ReadFile(sidecar, a.meta)) {
            return Error{"cannot read " + sidecar.string()};
        }
        // The parse only checks that the sidecar is a JSON object; the text itself is stored as
        // meta.
        rapidjson::Document doc;
        if (Result<void> parsed = json::ParseObject(doc, a.meta); !parsed) {
            return Error{sidecar.string() + ": " + parsed.error()};
        }
    }
    if (kind == AssetKind::Texture) {
        // Each texture also gets a sprite of the same name whose payload points back to it. It is
        // built before a is moved from, and stored after the texture, so a lookup by name without
        // a kind finds the texture first.
        BundleAssetSource sprite;
        sprite.name = a.name;
        sprite.kind = AssetKind::Sprite;
        std::string escaped;
        for (char c : a.name) {
            if (c == '"' || c == '\\') {
                escaped += '\\';
            }
            escaped += c;
        }
        sprite.payload = "{\"texture\":\"" + escaped + "\"}";
        assets.push_back(std::move(a));
        assets.push_back(std::move(sprite));
    } else {
        assets.push_back(std::move(a));
    }
    return Ok();
}

std::string RelativeOf(const fs::path& file, const fs::path& root) {
    // The generic form uses forward slashes on every platform, which LastSegment, Classify and the
    // folder matching depend on.
    return fs::relative(file, root).generic_string();
}

}  // namespace

std::string Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        // High half of the byte first: 0xAF gives "af".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

// Returns the names of the bundles written, in name order with the manifest last. Sources and
// description are checked before anything is put in the output folder.
Result<std::vector<std::string>> PackFolder(const PackOptions& options) {
    std::vector<std::string> written;
    std::error_code ec;
    fs::path root(options.source);
    if (!fs::is_directory(root, ec)) {
        return Error{"source folder " + options.source + " does not exist"};
    }

    // The description.
    std::vector<std::string> folders;
    std::map<std::string, std::vector<std::string>> direct;
    fs::path descriptionPath = root / kDescription;
    // The description is optional: without it there are no folder bundles and no dependencies, and
    // each file makes its own bundle.
    if (fs::is_regular_file(descriptionPath, ec)) {
        std::string text;
        rapidjson::Document doc;
        if (!ReadFile(descriptionPath, text)) {
            return Error{descriptionPath.string() + ": cannot be read"};
        }
        if (Result<void> parsed = json::ParseObject(doc, text); !parsed) {
            return Error{descriptionPath.string() + ": " + parsed.error()};
        }
        if (const json::Value* f = json::Member(doc, "folders")) {
            if (!f->IsArray()) {
                return Error{descriptionPath.string() + ": \"folders\" is not a list"};
            }
            for (const auto& e : f->GetArray()) {
                if (!e.IsString()) {
                    return Error{descriptionPath.string() +
                                 ": \"folders\" holds something that is not a path"};
                }
                std::string folder = e.GetString();
                // The folder match expects the slash right after the name, so "ui/" has to be
                // stored as "ui".
                while (!folder.empty() && folder.back() == '/') {
                    folder.pop_back();
                }
                folders.push_back(folder);
            }
        }
        if (const json::Value* d = json::Member(doc, "dependencies")) {
            if (!d->IsObject()) {
                return Error{descriptionPath.string() + ": \"dependencies\" is not an object"};
            }
            for (const auto& m : d->GetObject()) {
                std::vector<std::string>& list = direct[m.name.GetString()];
                if (!m.value.IsArray()) {
                    return Error{descriptionPath.string() + ": dependencies of \"" +
                                 std::string(m.name.GetString()) + "\" are not a list"};
                }
                for (const auto& e : m.value.GetArray()) {
                    if (!e.IsString()) {
                        return Error{descriptionPath.string() + ": dependencies of \"" +
                                     std::string(m.name.GetString()) +
                                     "\" hold something that is not a name"};
                    }
                    list.emplace_back(e.GetString(), e.GetStringLength());
                }
            }
        }
    }

    // Every file, in path order.
    std::vector<std::pair<std::string, fs::path>> files;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        std::string rel = RelativeOf(it->path(), root);
        // Only the description at the root is skipped; "ui/bundles.json" is packed as text.
        // Sidecars are read by AddFile along with their file and would otherwise be packed as text
        // assets too.
        if (rel == kDescription || EndsWith(Lower(rel), kSidecar)) {
            continue;
        }
        files.emplace_back(rel, it->path());
    }
    if (ec) {
        return Error{"cannot list " + options.source + ": " + ec.message()};
    }
    // Directory iteration has no fixed order; sorting makes asset order, and so the bundle bytes
    // and their MD5, repeatable.
    std::sort(files.begin(), files.end());

    std::map<std::string, Pending> bundles;
    for (const auto& [rel, path] : files) {
        std::string folderBundle;
        for (const std::string& f : folders) {
            // The slash test keeps folder "ui" from taking "uikit/a.png". The first listed match
            // wins, so "ui/icons" must be listed before "ui" to get its own bundle.
            if (rel.size() > f.size() && rel.compare(0, f.size(), f) == 0 && rel[f.size()] == '/') {
                folderBundle = Lower(f);
                break;
            }
        }
        std::string bundle = folderBundle;
        if (bundle.empty()) {
            std::string assetPath;
            AssetKind kind;
            Classify(rel, assetPath, kind);
            bundle = Lower(assetPath);
        }
        // The manifest bundle is added separately below and would have the same target file.
        if (bundle == kManifestBundleName) {
            return Error{rel + ": the bundle name \"" + bundle + "\" is the manifest's"};
        }
        Pending& p = bundles[bundle];
        // Files of a listed folder share a bundle, but a file outside them must be the first in
        // its own: "a/x.png" and "a/X.wav" both give "a/x", and the second is refused.
        if (!p.assets.empty() && folderBundle.empty()) {
            return Error{rel + ": another file already makes the bundle \"" + bundle + "\""};
        }
        p.bundle = bundle;
        if (Result<void> added = AddFile(path, rel, p.assets); !added) {
            return Error{added.error()};
        }
    }

    // The manifest: every bundle built, in name order, with its dependencies.
    AssetBundleManifest manifest;
    for (const auto& [name, p] : bundles) {
        AssetBundleManifest::Record r;
        r.name = name;
        // A bundle with no listed dependencies still gets a record, with an empty direct list.
        if (auto it = direct.find(name); it != direct.end()) {
            r.direct = it->second;
        }
        manifest.records.push_back(std::move(r));
    }
    for (const auto& [name, deps] : direct) {
        // Bundle names are lower-cased but the description's keys are compared as written, so a
        // key "UI" is refused even when "ui" is built.
        if (bundles.find(name) == bundles.end()) {
            return Error{"bundles.json lists dependencies of \"" + name + "\", which no file makes"};
        }
    }
    // Needs all records in place, because indirect dependencies are found through the other
    // records: if a needs b and b needs c, the full list of a is b, c.
    manifest.ResolveAll();
    Pending manifestBundle;
    manifestBundle.bundle = kManifestBundleName;
    manifestBundle.assets.push_back({kManifestAssetName, AssetKind::Manifest, manifest.ToJson(), {}});

    // Every bundle file into a batch of temporaries first: a write that fails here (a full
    // disk) leaves the old set whole, its version file included. Only then is the old version
    // file removed (and the removal synced), the bundles and the manifest renamed in, and the
    // new version file written last; a stop at any point leaves the old set, a folder with no
    // version file (no set), or the new set.
    const fs::path out(options.output);
    std::string version =
        "version," + std::to_string(options.versionId) + "\nversionTime," + options.versionTime + "\n";
    AtomicWriteBatch batch;
    // Builds one bundle in memory and queues it. The version line describes exactly the queued
    // bytes, and it and the returned name are added only once queuing has succeeded.
    auto add = [&](const Pending& p) -> Result<void> {
        std::string bytes;
        if (Result<void> w = WriteBundleToMemory(bytes, p.bundle, p.assets); !w) {
            return w;
        }
        const fs::path target = out / fs::path(p.bundle);
        if (Result<void> added = batch.Add(target, bytes); !added) {
            return Error{"cannot write bundle file " + target.string() + ": " + added.error()};
        }
        version += p.bundle + "," + Md5Hex(bytes) + "," + std::to_string(bytes.size()) + "\n";
        written.push_back(p.bundle);
        return Ok();
    };
    for (const auto& [name, p] : bundles) {
        if (Result<void> w = add(p); !w) {
            return Error{w.error()};
        }
    }
    if (Result<void> w = add(manifestBundle); !w) {
        return Error{w.error()};
    }

    // The new version file takes what the old one has (its mode, owner, group, ACL and
    // attributes), as a replace of it would.
    const fs::path versionPath = out / "version.txt";
    // Has to be read before the removal below, after which there is no file to take the traits
    // from.
    const FileTraits versionTraits = FileTraits::Of(versionPath);
    // Removing a file that does not exist returns false without an error, so a first pack into a
    // folder goes on without the sync.
    if (fs::remove(versionPath, ec)) {
        if (PlatformService<FileSystemCalls>::Get().SyncFolder(out.c_str()) != 0) {
            return Error{"cannot sync folder " + out.string() + " after removing " + versionPath.string() +
                         ": " + std::strerror(errno)};
        }
    } else if (ec) {
        return Error{"cannot remove " + versionPath.string() + ": " + ec.message()};
    }
    if (std::vector<AtomicWriteBatch::Failure> failed = batch.Commit(); !failed.empty()) {
        const AtomicWriteBatch::Failure& first = failed.front();
        // Only the first failure is described and the rest are counted: three failures end in
        // "(and 2 more failures)".
        std::string more =
            failed.size() > 1 ? " (and " + std::to_string(failed.size() - 1) + " more failures)" : "";
        return Error{"cannot write bundle file " + first.path.string() + ": " + first.error + more};
    }
    if (Result<void> v = WriteFileAtomic(versionPath, version, versionTraits); !v) {
        return Error{"cannot write " + versionPath.string() + ": " + v.error()};
    }
    return written;
}

}  // namespace farsail::engine
