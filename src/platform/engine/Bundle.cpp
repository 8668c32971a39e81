/*
 * Reads and writes asset bundles, which are zip archives holding a JSON index and one payload
 * entry per asset, numbered by position in the index. Opening checks the index and inflates the
 * payloads into memory, then hands the bundle to the engine; an asset is decoded when it is first
 * asked for and its handle is kept for later requests. A static list of handles to open bundles
 * backs the check for duplicate names and the cap on total inflated bytes. The manifest code
 * expands direct dependencies into full lists and converts them to and from JSON. Writing builds
 * the index first and the archive from it, in memory, before a file is touched.
 */
#include "platform/engine/Bundle.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <new>
#include <set>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <zip.h>

#include "platform/base/FileUtil.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonRead.h"
#include "platform/engine/Log.h"

namespace farsail::engine {
namespace {

// Folds ASCII letters only and leaves other bytes alone, so UTF-8 names stay intact and the result
// does not depend on the locale.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The bundles loaded in any engine; handles of other engines read as missing.
std::vector<Ref<AssetBundle>>& Loaded() {
    // The list holds handles and does not own the bundles. A destroyed bundle leaves a null handle
    // behind until PruneLoaded removes it.
    static std::vector<Ref<AssetBundle>> loaded;
    return loaded;
}

// Run this before walking Loaded(): the loops in OpenMemory dereference the handles without a null
// test.
void PruneLoaded() {
    auto& loaded = Loaded();
    loaded.erase(
        std::remove_if(loaded.begin(), loaded.end(), [](const Ref<AssetBundle>& r) { return r == nullptr; }),
        loaded.end());
}

// Discards the archive on whichever path leaves the scope. Nothing is written back, which suits an
// archive opened for reading.
struct ZipArchive {
    zip_t* archive = nullptr;
    ~ZipArchive() {
        if (archive != nullptr) {
            zip_discard(archive);
        }
    }
};

// Reads one whole entry, checking its size against the cap and its CRC (libzip checks
// the CRC when the entry is read to its end).
Result<void> ReadEntry(zip_t* archive, const char* name, int64_t cap, std::string& out) {
    zip_stat_t st;
    zip_stat_init(&st);
    // The size must be known up front, because the cap check, the allocation and the read below
    // all rest on it.
    if (zip_stat(archive, name, 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) {
        return Error{std::string("no entry \"") + name + "\""};
    }
    // Tested before the allocation, so a huge declared size costs no memory. The cap must not be
    // negative, since the cast would turn it into a very large number; callers pass a fixed limit
    // or a size already checked to be at least 0.
    if (st.size > static_cast<zip_uint64_t>(cap)) {
        return Error{std::string("entry \"") + name + "\" holds " + std::to_string(st.size) +
                     " bytes, more than " + std::to_string(cap)};
    }
    zip_file_t* file = zip_fopen(archive, name, 0);
    if (file == nullptr) {
        return Error{std::string("entry \"") + name + "\" does not open: " + zip_strerror(archive)};
    }
    try {
        out.assign(static_cast<size_t>(st.size), '\0');
    } catch (const std::bad_alloc&) {
        // The entry handle has no guard object, so each return after zip_fopen has to close it by
        // hand.
        zip_fclose(file);
        return Error{std::string("entry \"") + name + "\": not enough memory for its " +
                     std::to_string(st.size) + " bytes"};
    }
    Result<void> read = Ok();
    // An empty entry skips this read but still goes through the one-byte read below, so its end is
    // checked too.
    zip_int64_t got = st.size == 0 ? 0 : zip_fread(file, out.data(), st.size);
    bool ok = got == static_cast<zip_int64_t>(st.size);
    if (ok) {
        // Reading past the end makes libzip finish its CRC check.
        char extra;
        zip_int64_t more = zip_fread(file, &extra, 1);
        // 0 means a proper end. A negative result is a failed read or CRC and gets the "damaged"
        // message below; a positive one means there is more data than declared and sets its own
        // message.
        ok = more == 0;
        if (more > 0) {
            read = Error{std::string("entry \"") + name + "\" holds more bytes than it declares (" +
                         std::to_string(st.size) + ")"};
        }
    }
    if (!ok && read.ok()) {
        read = Error{std::string("entry \"") + name + "\" is damaged: " + zip_file_strerror(file)};
    }
    // Closed only after the error text has been copied into the result, because zip_file_strerror
    // returns a string that belongs to the file handle.
    zip_fclose(file);
    return read;
}

// The limit counts bytes, not characters, and the reader and the writer share this test.
bool ValidName(const std::string& name) {
    return !name.empty() && name.size() <= limits::kMaxBundleNameBytes;
}

}  // namespace

// ================================================================ loading

class AssetBundle::Lookup : public AssetLookup {
public:
    explicit Lookup(AssetBundle& bundle) : m_bundle(bundle) {}
    // A reference from one payload to another goes back through LoadAsset and Decode, so the asset
    // it names is decoded on demand, cached in its entry and counted in m_decodeDepth.
    Asset* Find(std::string_view name, AssetKind kind) override { return m_bundle.LoadAsset(name, kind); }

private:
    AssetBundle& m_bundle;
};

// Reads the whole file into memory and leaves the checking of its contents to OpenMemory, with the
// path as the label in error messages. The size is tested before the buffer is allocated.
Result<AssetBundle*> AssetBundle::Open(const std::string& path, const BundleCaps& caps) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        return Error{"bundle file " + path + " cannot be read: " + ec.message()};
    }
    if (size > static_cast<uintmax_t>(limits::kMaxBundleFileBytes)) {
        return Error{"bundle file " + path + " is larger than " +
                     std::to_string(limits::kMaxBundleFileBytes) + " bytes"};
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    try {
        bytes.assign(static_cast<size_t>(size), '\0');
    } catch (const std::bad_alloc&) {
        return Error{"bundle file " + path + ": not enough memory to read it"};
    }
    // Exactly the size seen above is asked for, so a file that has become shorter since then fails
    // here instead of leaving a tail of zero bytes.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        return Error{"bundle file " + path + " cannot be read"};
    }
    return OpenMemory(std::move(bytes), path, caps);
}

// The bundle is created and registered only after the last check, so a failed open leaves no
// half-loaded bundle for others to find.
Result<AssetBundle*> AssetBundle::OpenMemory(std::string bytes, const std::string& label,
                                             const BundleCaps& caps) {
    auto fail = [&](const std::string& what) {
        return Result<AssetBundle*>(Error{"bundle " + label + ": " + what});
    };
    if (bytes.size() > static_cast<size_t>(limits::kMaxBundleFileBytes)) {
        return fail("larger than " + std::to_string(limits::kMaxBundleFileBytes) + " bytes");
    }
    zip_error_t zerr;
    zip_error_init(&zerr);
    // The 0 tells libzip not to free the buffer. It reads straight from `bytes`, which must
    // therefore stay unchanged until the archive is discarded; as a parameter it outlives the
    // local ZipArchive. The payloads are copied out, so the bundle keeps no pointer into it.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
    if (source == nullptr) {
        std::string msg = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return fail(msg);
    }
    ZipArchive zip;
    zip.archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (zip.archive == nullptr) {
        std::string msg = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        // The source is freed by hand only when opening fails. After a successful open it belongs
        // to the archive and goes with it.
        zip_source_free(source);
        return fail("not a bundle archive: " + msg);
    }
    zip_error_fini(&zerr);

    std::string indexText;
    if (Result<void> read =
            ReadEntry(zip.archive, kBundleIndexEntry, limits::kMaxBundleIndexBytes, indexText);
        !read) {
        return fail(read.error());
    }
    rapidjson::Document index;
    if (Result<void> parsed =
            json::ParseObject(index, indexText, static_cast<size_t>(limits::kMaxBundleIndexBytes));
        !parsed) {
        return fail("index: " + parsed.error());
    }
    std::string format;
    int version = 0;
    std::string name;
    if (Result<void> read =
            json::All({json::String(index, "format", format), json::Int(index, "version", version),
                       json::String(index, "name", name, limits::kMaxBundleNameBytes)});
        !read) {
        return fail("index: " + read.error());
    }
    if (format != kBundleFormat) {
        return fail("index: format is \"" + format + "\", not \"" + kBundleFormat + "\"");
    }
    // The version must match exactly, so raising kBundleFormatVersion makes bundles written
    // earlier unreadable.
    if (version != kBundleFormatVersion) {
        return fail("index: version " + std::to_string(version) + " is not " +
                    std::to_string(kBundleFormatVersion));
    }
    if (!ValidName(name)) {
        return fail("index: the bundle has no name");
    }
    const json::Value* assets = json::Member(index, "assets");
    if (assets == nullptr || !assets->IsArray() || assets->Size() > limits::kMaxBundleAssets) {
        return fail("index: \"assets\" is not a list of at most " + std::to_string(limits::kMaxBundleAssets) +
                    " assets");
    }
    zip_int64_t entryCount = zip_get_num_entries(zip.archive, 0);
    // The index itself is the extra entry: with 3 assets the archive must hold 4. An entry the
    // index does not account for is refused this way.
    if (entryCount != static_cast<zip_int64_t>(assets->Size()) + 1) {
        return fail("archive holds " + std::to_string(entryCount) + " entries, the index names " +
                    std::to_string(assets->Size() + 1));
    }

    // Drops dead handles first, since the sum below and the name check further down dereference
    // each one.
    PruneLoaded();
    int64_t loadedBytes = 0;
    for (const Ref<AssetBundle>& other : Loaded()) {
        loadedBytes += other->m_heldBytes;
    }
    int64_t heldBytes = 0;
    std::vector<Entry> entries;
    entries.reserve(assets->Size());
    for (rapidjson::SizeType i = 0; i < assets->Size(); ++i) {
        const json::Value& a = (*assets)[i];
        std::string where = "asset " + std::to_string(i);
        Entry entry;
        std::string kind;
        // Starts at -1 so that a missing or non-integer size falls into the same range error as a
        // negative one.
        int64_t size = -1;
        Result<void> read = a.IsObject()
                                ? json::All({json::String(a, "name", entry.name, limits::kMaxBundleNameBytes),
                                             json::String(a, "kind", kind, 64)})
                                : Result<void>(Error{"not an object"});
        if (!read) {
            return fail(where + ": " + read.error());
        }
        if (!ValidName(entry.name)) {
            return fail(where + " has no name");
        }
        std::optional<AssetKind> parsed = ParseAssetKind(kind);
        if (!parsed) {
            return fail(where + " \"" + entry.name + "\" has the unknown kind \"" + kind + "\"");
        }
        entry.kind = *parsed;
        if (const json::Value* s = json::Member(a, "size"); s != nullptr && s->IsInt64()) {
            size = s->GetInt64();
        }
        if (size < 0 || size > limits::kMaxBundlePayloadBytes) {
            return fail(where + " \"" + entry.name + "\" has no valid size");
        }
        if (const json::Value* m = json::Member(a, "meta")) {
            if (!m->IsObject()) {
                return fail(where + " \"" + entry.name + "\": meta is not an object");
            }
            // The parsed index is gone once this call returns, while decoding happens later and
            // takes the meta as JSON text, so the object is written back to a string.
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            m->Accept(writer);
            entry.meta.assign(buffer.GetString(), buffer.GetSize());
        }
        // The caps are checked on the declared sizes before anything is inflated; the entry
        // itself may then inflate to no more than it declares.
        if (size > caps.bundleBytes - heldBytes) {
            return fail(where + " \"" + entry.name + "\": the payloads pass the cap of " +
                        std::to_string(caps.bundleBytes) + " inflated bytes per bundle");
        }
        // The caps are compared by subtraction, which avoids overflow in a sum of sizes. With a
        // total cap of 200, 150 bytes in other bundles and 30 already read here, 20 remain, so a
        // payload of 21 is refused.
        if (size > caps.loadedBytes - loadedBytes - heldBytes) {
            return fail(where + " \"" + entry.name + "\": the payloads pass the cap of " +
                        std::to_string(caps.loadedBytes) + " inflated bytes of all loaded bundles");
        }
        std::string entryName = "assets/" + std::to_string(i);
        // The declared size is passed as the cap, so an entry that says it is larger fails inside
        // ReadEntry; the comparison after it catches a smaller one.
        if (Result<void> payload = ReadEntry(zip.archive, entryName.c_str(), size, entry.payload); !payload) {
            return fail(where + " \"" + entry.name + "\": " + payload.error());
        }
        if (static_cast<int64_t>(entry.payload.size()) != size) {
            return fail(where + " \"" + entry.name + "\" holds " + std::to_string(entry.payload.size()) +
                        " bytes, the index says " + std::to_string(size));
        }
        heldBytes += size;
        // Stored once so that lookups, which ignore ASCII case, need to fold only the requested
        // name.
        entry.lowerName = Lower(entry.name);
        entries.push_back(std::move(entry));
    }

    for (const Ref<AssetBundle>& other : Loaded()) {
        // This comparison is case-sensitive, unlike asset lookup: "ui" and "UI" can be loaded side
        // by side.
        if (other->m_name == name) {
            return fail("another bundle named \"" + name + "\" is already loaded");
        }
    }
    auto bundle = std::unique_ptr<AssetBundle>(new AssetBundle());
    bundle->m_name = std::move(name);
    bundle->m_source = label;
    bundle->m_entries = std::move(entries);
    bundle->m_heldBytes = heldBytes;
    // The engine takes ownership here; the list receives just a handle, so it does not keep the
    // bundle alive.
    AssetBundle* raw = Engine::Get().Adopt(std::move(bundle));
    Loaded().emplace_back(raw);
    return raw;
}

// Uses the default caps and turns a failure into a log line and null. Call Open to get the error
// itself.
AssetBundle* AssetBundle::LoadFromFile(const std::string& path) {
    Result<AssetBundle*> result = Open(path);
    if (!result.ok()) {
        kEngineLog.Error(result.error());
        return nullptr;
    }
    return *result;
}

std::vector<AssetBundle*> AssetBundle::AllLoaded() {
    PruneLoaded();
    std::vector<AssetBundle*> out;
    for (const Ref<AssetBundle>& r : Loaded()) {
        out.push_back(r.Get());
    }
    return out;
}

void AssetBundle::UnloadAll(bool unloadAllLoadedObjects) {
    // Walks the separate vector that AllLoaded returns, so destroying bundles does not disturb the
    // iteration.
    for (AssetBundle* b : AllLoaded()) {
        b->Unload(unloadAllLoadedObjects);
    }
}

std::vector<std::string> AssetBundle::AllAssetNames() const {
    std::vector<std::string> out;
    for (const Entry& e : m_entries) {
        out.push_back(e.name);
    }
    return out;
}

bool AssetBundle::Contains(std::string_view name) const {
    std::string lower = Lower(name);
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.lowerName == lower; });
}

// Returns the live asset if there is one. If it was destroyed since, the payload still held in the
// entry is decoded again, giving a new object.
Asset* AssetBundle::Decode(Entry& entry) {
    if (Asset* live = entry.loaded.Get()) {
        return live;
    }
    if (entry.failed) {
        return nullptr;
    }
    // Payloads name other assets of the bundle; a loop of names ends here.
    if (m_decodeDepth > 16) {
        kEngineLog.Error("bundle " + m_name + ": asset \"" + entry.name + "\" names assets too deeply");
        return nullptr;
    }
    // The test above lets 17 decodes nest, at depths 0 to 16, and refuses the 18th. The counter
    // has to be lowered again before the result is examined, so that the failure return leaves it
    // balanced.
    ++m_decodeDepth;
    Lookup lookup(*this);
    Result<Asset*> result = DecodeAsset(entry.kind, entry.name, entry.payload, entry.meta, lookup);
    --m_decodeDepth;
    if (!result.ok()) {
        // The failure is remembered, so a broken payload is logged once and later requests return
        // null without another attempt.
        entry.failed = true;
        kEngineLog.Error("bundle " + m_name + ": " + std::string(AssetKindName(entry.kind)) + " \"" +
                         entry.name + "\" does not decode: " + result.error());
        return nullptr;
    }
    entry.loaded = *result;
    return *result;
}

// Takes the first entry with this name in index order, whatever its kind. If that entry fails to
// decode the result is null, even when a later one has the same name.
Asset* AssetBundle::LoadAsset(std::string_view name) {
    std::string lower = Lower(name);
    for (Entry& e : m_entries) {
        if (e.lowerName == lower) {
            return Decode(e);
        }
    }
    return nullptr;
}

// Entries of different kinds may share a name, for example a texture and the sprite cut from it;
// the kind picks between them.
Asset* AssetBundle::LoadAsset(std::string_view name, AssetKind kind) {
    std::string lower = Lower(name);
    for (Entry& e : m_entries) {
        if (e.kind == kind && e.lowerName == lower) {
            return Decode(e);
        }
    }
    return nullptr;
}

// Entries that fail to decode are left out, so the result can be shorter than AllAssetNames and
// positions in the two need not match.
std::vector<Asset*> AssetBundle::LoadAllAssets() {
    std::vector<Asset*> out;
    for (Entry& e : m_entries) {
        if (Asset* a = Decode(e)) {
            out.push_back(a);
        }
    }
    return out;
}

std::vector<Asset*> AssetBundle::LoadAllAssets(AssetKind kind) {
    std::vector<Asset*> out;
    for (Entry& e : m_entries) {
        if (e.kind == kind) {
            if (Asset* a = Decode(e)) {
                out.push_back(a);
            }
        }
    }
    return out;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    // Makes a repeated call harmless, including one that arrives while the bundle is already being
    // destroyed.
    if (!Alive() || Dying()) {
        return;
    }
    Engine& engine = Engine::Get();
    // With false, assets already decoded live on under the engine's ownership, but their payloads
    // go away with the bundle and cannot be decoded again from it.
    if (unloadAllLoadedObjects) {
        for (Entry& e : m_entries) {
            engine.DestroyImmediate(e.loaded.Get());
        }
    }
    m_entries.clear();
    // Kept last, so that no member is touched after the bundle has been given up for destruction.
    engine.DestroyImmediate(this);
}

// ================================================================ manifest

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
    // Names are compared exactly, with case. An unknown bundle gives an empty list, the same
    // answer as a bundle without dependencies.
    for (const Record& r : records) {
        if (r.name == bundle) {
            return r.all;
        }
    }
    return {};
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
    for (const Record& r : records) {
        if (r.name == bundle) {
            return r.direct;
        }
    }
    return {};
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
    std::vector<std::string> out;
    for (const Record& r : records) {
        out.push_back(r.name);
    }
    return out;
}

// Rebuilds each `all` list from the `direct` lists, discarding what it held. If A needs B and C, B
// needs D, and D needs A, then A's list becomes B, D, C.
void AssetBundleManifest::ResolveAll() {
    auto directOf = [&](const std::string& name) -> const std::vector<std::string>* {
        for (const Record& r : records) {
            if (r.name == name) {
                return &r.direct;
            }
        }
        return nullptr;
    };
    for (Record& r : records) {
        r.all.clear();
        // Starting with the record's own name keeps a bundle out of its own list when dependencies
        // form a cycle.
        std::set<std::string> seen{r.name};
        // Depth first, pre-order: a dependency, then what it needs, then the next one.
        std::vector<std::pair<const std::vector<std::string>*, size_t>> stack{{&r.direct, 0}};
        while (!stack.empty()) {
            auto& [list, at] = stack.back();
            if (at >= list->size()) {
                stack.pop_back();
                continue;
            }
            // The position is advanced before the push below, which may move the stack's storage
            // and leave `list` and `at` dangling. `dep` refers into a record's `direct` list,
            // which this function does not change, so it stays valid.
            const std::string& dep = (*list)[at++];
            if (!seen.insert(dep).second) {
                continue;
            }
            r.all.push_back(dep);
            // A dependency without a record is still listed; there is just nothing further to
            // follow from it.
            if (const auto* next = directOf(dep)) {
                stack.emplace_back(next, 0);
            }
        }
    }
}

// Writes the lists as they stand. Call ResolveAll first if `direct` has changed, or the stored
// `all` lists will be out of date.
std::string AssetBundleManifest::ToJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("bundles");
    w.StartArray();
    for (const Record& r : records) {
        w.StartObject();
        w.Key("name");
        w.String(r.name.c_str(), static_cast<rapidjson::SizeType>(r.name.size()));
        for (auto [key, list] : {std::pair{"direct", &r.direct}, std::pair{"all", &r.all}}) {
            w.Key(key);
            w.StartArray();
            for (const std::string& d : *list) {
                w.String(d.c_str(), static_cast<rapidjson::SizeType>(d.size()));
            }
            w.EndArray();
        }
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Takes both lists as stored and does not recompute `all`, so the two are not compared with each
// other.
Result<std::unique_ptr<AssetBundleManifest>> AssetBundleManifest::FromJson(std::string_view text) {
    rapidjson::Document doc;
    if (Result<void> parsed = json::ParseObject(doc, text); !parsed) {
        return Error{parsed.error()};
    }
    const json::Value* bundles = json::Member(doc, "bundles");
    if (bundles == nullptr || !bundles->IsArray()) {
        return Error{"\"bundles\" is not a list"};
    }
    auto manifest = std::make_unique<AssetBundleManifest>();
    for (const auto& b : bundles->GetArray()) {
        Record r;
        if (!b.IsObject() || !json::String(b, "name", r.name, limits::kMaxBundleNameBytes) ||
            r.name.empty()) {
            // Good records are appended one by one, so the number of records so far is the
            // position of the bad one.
            return Error{"bundle " + std::to_string(manifest->records.size()) + " has no name"};
        }
        for (auto [key, list] : {std::pair{"direct", &r.direct}, std::pair{"all", &r.all}}) {
            const json::Value* v = json::Member(b, key);
            // An absent list counts as empty; one that is present but is not an array is an error.
            if (v == nullptr) {
                continue;
            }
            if (!v->IsArray()) {
                return Error{"bundle \"" + r.name + "\": \"" + key + "\" is not a list"};
            }
            for (const auto& d : v->GetArray()) {
                if (!d.IsString() || d.GetStringLength() > limits::kMaxBundleNameBytes) {
                    return Error{"bundle \"" + r.name + "\": \"" + key +
                                 "\" holds something that is not a bundle name"};
                }
                list->emplace_back(d.GetString(), d.GetStringLength());
            }
        }
        manifest->records.push_back(std::move(r));
    }
    return manifest;
}

// ================================================================ writing

namespace {

// PNG and JPEG textures would gain little from another round of deflate, so they are stored as
// they are, and audio is treated alike.
bool IsCompressedAlready(AssetKind kind) {
    return kind == AssetKind::Texture || kind == AssetKind::AudioClip;
}

// Payload entries are numbered in the order of `assets`, the same order in which IndexOf lists
// them. The reader pairs them by that number, so the two loops must not diverge.
Result<void> WriteInto(zip_t* archive, const std::string& indexText,
                       const std::vector<BundleAssetSource>& assets) {
    auto add = [&](const std::string& entryName, const std::string& data, bool deflate) -> std::string {
        // libzip borrows the data and reads it when the archive is closed, so the index text and
        // the payloads must stay alive and unchanged until zip_close returns.
        zip_source_t* src = zip_source_buffer(archive, data.data(), data.size(), 0);
        if (src == nullptr) {
            return zip_strerror(archive);
        }
        zip_int64_t index = zip_file_add(archive, entryName.c_str(), src, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive takes over the source only when the add succeeds; after a failure it is
            // still ours to free.
            zip_source_free(src);
            return zip_strerror(archive);
        }
        auto idx = static_cast<zip_uint64_t>(index);
        // 1980-01-01 00:00, so equal input gives equal bytes.
        if (zip_file_set_dostime(archive, idx, 0, (1 << 5) | 1, 0) != 0 ||
            zip_set_file_compression(archive, idx, deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0) {
            return zip_strerror(archive);
        }
        return {};
    };
    if (std::string e = add(kBundleIndexEntry, indexText, true); !e.empty()) {
        return Error{e};
    }
    for (size_t i = 0; i < assets.size(); ++i) {
        if (std::string e =
                add("assets/" + std::to_string(i), assets[i].payload, !IsCompressedAlready(assets[i].kind));
            !e.empty()) {
            return Error{e};
        }
    }
    return Ok();
}

// Applies the reader's limits on names, asset count and payload size while writing. `out` is
// assigned at the very end, so an error leaves it as it was.
Result<void> IndexOf(const std::string& bundleName, const std::vector<BundleAssetSource>& assets,
                     std::string& out) {
    if (!ValidName(bundleName)) {
        return Error{"a bundle needs a name of 1 to " + std::to_string(limits::kMaxBundleNameBytes) +
                     " bytes"};
    }
    if (assets.size() > limits::kMaxBundleAssets) {
        return Error{"bundle " + bundleName + ": more than " + std::to_string(limits::kMaxBundleAssets) +
                     " assets"};
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("format");
    w.String(kBundleFormat);
    w.Key("version");
    w.Int(kBundleFormatVersion);
    w.Key("name");
    w.String(bundleName.c_str(), static_cast<rapidjson::SizeType>(bundleName.size()));
    w.Key("assets");
    w.StartArray();
    for (const BundleAssetSource& a : assets) {
        if (!ValidName(a.name)) {
            return Error{"bundle " + bundleName + ": an asset has no name"};
        }
        if (static_cast<int64_t>(a.payload.size()) > limits::kMaxBundlePayloadBytes) {
            return Error{"bundle " + bundleName + ": asset \"" + a.name + "\" is too large"};
        }
        w.StartObject();
        w.Key("name");
        w.String(a.name.c_str(), static_cast<rapidjson::SizeType>(a.name.size()));
        w.Key("kind");
        std::string_view kind = AssetKindName(a.kind);
        w.String(kind.data(), static_cast<rapidjson::SizeType>(kind.size()));
        w.Key("size");
        // The reader compares this with the inflated entry, so it must be the payload's
        // uncompressed size.
        w.Int64(static_cast<int64_t>(a.payload.size()));
        if (!a.meta.empty()) {
            rapidjson::Document meta;
            // Parsing proves that the text is a JSON object before it goes into the index; copied
            // in raw, a malformed meta would spoil the whole index.
            if (Result<void> parsed = json::ParseObject(meta, a.meta); !parsed) {
                return Error{"bundle " + bundleName + ": asset \"" + a.name + "\": meta: " + parsed.error()};
            }
            w.Key("meta");
            meta.Accept(w);
        }
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    out.assign(buffer.GetString(), buffer.GetSize());
    return Ok();
}

}  // namespace

Result<void> WriteBundleToMemory(std::string& out, const std::string& bundleName,
                                 const std::vector<BundleAssetSource>& assets) {
    std::string indexText;
    if (Result<void> r = IndexOf(bundleName, assets, indexText); !r) {
        return r;
    }
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* sink = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (sink == nullptr) {
        std::string msg = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return Error{msg};
    }
    // Truncating begins an empty archive, so libzip does not try to read one from the empty
    // buffer.
    zip_t* archive = zip_open_from_source(sink, ZIP_TRUNCATE, &zerr);
    if (archive == nullptr) {
        std::string msg = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        zip_source_free(sink);
        return Error{msg};
    }
    zip_error_fini(&zerr);
    // Closing or discarding the archive drops its reference to the sink. This extra reference
    // keeps the buffer alive for reading back, and each path below must release it exactly once.
    zip_source_keep(sink);
    Result<void> result = WriteInto(archive, indexText, assets);
    if (!result) {
        zip_discard(archive);
        zip_source_free(sink);
        return Error{"bundle " + bundleName + ": " + result.error()};
    }
    // The payloads are compressed and written at this point, so most write errors surface here. A
    // failed close leaves the archive open, hence the discard.
    if (zip_close(archive) != 0) {
        std::string msg = zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(sink);
        return Error{"bundle " + bundleName + ": " + msg};
    }
    zip_stat_t st;
    zip_stat_init(&st);
    out.clear();
    if (zip_source_stat(sink, &st) == 0 && zip_source_open(sink) == 0) {
        out.resize(static_cast<size_t>(st.size));
        zip_int64_t got = zip_source_read(sink, out.data(), st.size);
        zip_source_close(sink);
        if (got != static_cast<zip_int64_t>(st.size)) {
            // A short read is turned into an empty result, which the test below reports as an
            // error. A finished archive holds at least the index entry, so empty cannot mean
            // success.
            out.clear();
        }
    }
    zip_source_free(sink);
    if (out.empty()) {
        return Error{"bundle " + bundleName + ": the archive could not be read back"};
    }
    return Ok();
}

// The archive is complete in memory before the path is touched, so a failure while building it
// leaves an existing file there unchanged.
Result<void> WriteBundle(const std::string& path, const std::string& bundleName,
                         const std::vector<BundleAssetSource>& assets) {
    std::string bytes;
    if (Result<void> r = WriteBundleToMemory(bytes, bundleName, assets); !r) {
        return r;
    }
    if (Result<void> w = WriteFileAtomic(path, bytes); !w) {
        return Error{"bundle file " + path + " cannot be written: " + w.error()};
    }
    return Ok();
}

}  // namespace farsail::engine
