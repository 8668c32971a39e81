#include "FuzzTargets.h"

#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <zip.h>

#include "data/AllValueData.h"
#include "data/TreeJson.h"
#include "data/generated/TreeData.gen.h"
#include "platform/base/JsonMapper.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tables/TableBytes.h"
#include "tables/TableReader.h"
#include "tables/rows/RowList.gen.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/RowsRead.gen.h"
#include "triggers/curve/CurveData.h"
#include "triggers/skill/SkillAsset.h"
#include "util/MyZip.h"
#include "util/SerializeHelper1.h"
#include "util/TextTool.h"

namespace farsail::fuzz {
namespace {

// Well-formed UTF-8: what the UTF-16 helpers write back.
bool WellFormed(std::string_view text) {
    return utf16::ToUtf8(utf16::FromUtf8(text)) == text;
}

// No encoded surrogate (ED A0..BF xx): what the JSON readers must never hand on.
bool NoSurrogate(std::string_view text) {
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        const auto second = static_cast<unsigned char>(text[i + 1]);
        const auto third = static_cast<unsigned char>(text[i + 2]);
        if (static_cast<unsigned char>(text[i]) == 0xED && second >= 0xA0 && second <= 0xBF &&
            third >= 0x80 && third <= 0xBF) {
            return false;
        }
    }
    return true;
}

void TableRows(std::string_view bytes) {
    auto table = tables::ReadTableText<Table::clientPath>(bytes, {"fuzz"});
    if (!table) {
        Broken("table_rows", "no table");
    }
    std::vector<std::string_view> rows = tables::SplitRows(bytes);
    if (rows.empty() || table->size() > rows.size()) {
        Broken("table_rows", "more rows than pieces");
    }
}

// The text form of every row class: the first two bytes pick the class, the rest is the table text.
using TableTextReader = void (*)(std::string_view text);

template <typename R>
void ReadOneTableText(std::string_view text) {
    auto table = tables::ReadTableText<R>(text, {"fuzz"});
    if (!table) {
        Broken("table_texts", "no table");
    }
    if (table->size() > tables::SplitRows(text).size()) {
        Broken("table_texts", "more rows than pieces");
    }
}

void TableTexts(std::string_view bytes) {
    static const std::vector<TableTextReader> readers = [] {
        std::vector<TableTextReader> all;
        tables::ForEachRowClass([&]<typename R>() { all.push_back(&ReadOneTableText<R>); });
        return all;
    }();
    if (bytes.size() < 2) {
        return;
    }
    const size_t pick = static_cast<unsigned char>(bytes[0]) * 256u + static_cast<unsigned char>(bytes[1]);
    readers[pick % readers.size()](bytes.substr(2));
}

void TreeJsonRecords(std::string_view bytes) {
    if (auto literal = TreeJson::ReadStringLiteral(bytes); literal && !NoSurrogate(*literal)) {
        Broken("tree_json", "a string literal decoded to an encoded surrogate");
    }
    auto local = TreeJson::Read<TreeData::Local>(bytes);
    if (!local) {
        return;
    }
    // What was read writes out and reads back to the same text.
    const std::string written = TreeJson::Write(**local);
    auto again = TreeJson::Read<TreeData::Local>(written);
    if (!again || TreeJson::Write(**again) != written) {
        Broken("tree_json", "a record read does not round-trip");
    }
}

struct MappedItem {
    int32_t Id = 0;
    std::string Name;
    std::vector<int64_t> Counts;
    std::map<std::string, double> Rates;
    std::optional<bool> Flag;
    static constexpr auto JsonMembers() {
        return std::make_tuple(json::Field("id", &MappedItem::Id), json::Field("name", &MappedItem::Name),
                               json::Field("counts", &MappedItem::Counts),
                               json::Field("rates", &MappedItem::Rates),
                               json::Field("flag", &MappedItem::Flag));
    }
};

struct MappedRecord {
    std::string Title;
    char16_t Mark = u'a';
    std::vector<std::shared_ptr<MappedItem>> Items;
    static constexpr auto JsonMembers() {
        return std::make_tuple(json::Field("title", &MappedRecord::Title),
                               json::Field("mark", &MappedRecord::Mark),
                               json::Field("items", &MappedRecord::Items));
    }
};

void JsonMapperRecords(std::string_view bytes) {
    auto read = json::FromJson<MappedRecord>(bytes);
    if (read && !NoSurrogate(read->Title)) {
        Broken("json_mapper", "a text member holds an encoded surrogate");
    }
}

void ValueStream(std::string_view bytes) {
    AllValueData& data = AllValueData::Instance();
    if (!data.rootData) {
        data.rootData = std::make_shared<TreeData::Root>();
    }
    auto items = data.SetDataByServerJson(bytes, "fuzz");
    if (items) {
        data.SetCallbackAfterHandel(*items);
        if (items->size() % 2 != 0) {
            Broken("value_stream", "an unpaired item was applied");
        }
    }
}

void Numbers(std::string_view bytes) {
    const NumberFormat& nf = NumberFormat::Invariant();
    if (auto i = ParseInt32(bytes, nf);
        i && ParseInt32(Format(static_cast<int64_t>(i.value)), nf).value != i.value) {
        Broken("numbers", "an int32 does not round-trip");
    }
    if (auto l = ParseInt64(bytes, nf); l && ParseInt64(Format(l.value), nf).value != l.value) {
        Broken("numbers", "an int64 does not round-trip");
    }
    // A text the library's conversions read whole reads as the same value: the double and
    // the float nearest the decimal, the float rounded once.
    const char* end = bytes.data() + bytes.size();
    double libraryDouble = 0;
    float libraryFloat = 0;
    const auto d = std::from_chars(bytes.data(), end, libraryDouble);
    const auto f = std::from_chars(bytes.data(), end, libraryFloat);
    if (auto parsed = ParseDouble(bytes, nf); parsed && d.ec == std::errc() && d.ptr == end &&
                                              std::isfinite(libraryDouble) && parsed.value != libraryDouble) {
        Broken("numbers", "a double differs from the library's");
    }
    if (auto parsed = ParseFloat(bytes, nf); parsed && f.ec == std::errc() && f.ptr == end &&
                                             std::isfinite(libraryFloat) && parsed.value != libraryFloat) {
        Broken("numbers", "a float differs from the library's");
    }
}

void TextMaps(std::string_view bytes) {
    (void)TextTool::ToMap(bytes, u'|', u':');
    (void)TextTool::ToMapInt(bytes, u'|', u'_');
    (void)TextTool::SplitToString2(bytes, u'|', u'_');
    (void)TextTool::ToListListInt(bytes, u'|', u'_');
    (void)TextTool::SplitToFloat(bytes, u'#');
    (void)TextTool::StringToVector3(bytes);
    (void)TextTool::SplitToPos(bytes);
}

void Utf16View(std::string_view bytes) {
    const std::u16string units = utf16::FromUtf8(bytes);
    if (utf16::Length(bytes) != units.size()) {
        Broken("utf16", "Length differs from the decoded units");
    }
    const std::string back = utf16::ToUtf8(units);
    if (utf16::FromUtf8(back) != units || !WellFormed(back)) {
        Broken("utf16", "the UTF-8 written back is not stable");
    }
    const size_t start = units.empty() ? 0 : bytes.size() % (units.size() + 1);
    const std::string cut = utf16::Substring(bytes, start, 3);
    if (!WellFormed(cut) || utf16::Length(cut) > 3) {
        Broken("utf16", "a substring is ill-formed or too long");
    }
    (void)utf16::IndexOf(bytes, "\xE2\x9C\x9F");
    if (!units.empty()) {
        (void)utf16::CharAt(bytes, units.size() - 1);
    }
}

// A zip archive in memory holding the entries, the index first (deflated) and the
// payloads stored; empty when libzip refuses.
std::string ArchiveOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* sink = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = sink == nullptr ? nullptr : zip_open_from_source(sink, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (archive == nullptr) {
        if (sink != nullptr) {
            zip_source_free(sink);
        }
        return {};
    }
    zip_source_keep(sink);
    bool added = true;
    for (size_t i = 0; i < entries.size() && added; ++i) {
        zip_source_t* source =
            zip_source_buffer(archive, entries[i].second.data(), entries[i].second.size(), 0);
        const zip_int64_t index =
            source == nullptr ? -1
                              : zip_file_add(archive, entries[i].first.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            if (source != nullptr) {
                zip_source_free(source);
            }
            added = false;
        } else {
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                     i == 0 ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
        }
    }
    std::string out;
    if (!added || zip_close(archive) != 0) {
        zip_discard(archive);
    } else {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_source_stat(sink, &st) == 0 && zip_source_open(sink) == 0) {
            out.resize(static_cast<size_t>(st.size));
            if (zip_source_read(sink, out.data(), st.size) != static_cast<zip_int64_t>(st.size)) {
                out.clear();
            }
            zip_source_close(sink);
        }
    }
    zip_source_free(sink);
    return out;
}

// Pieces of the input between the markers.
std::vector<std::string_view> Pieces(std::string_view bytes) {
    static constexpr std::string_view kMarker{"\0--\0", 4};
    std::vector<std::string_view> pieces;
    for (size_t at = bytes.find(kMarker); at != std::string_view::npos; at = bytes.find(kMarker)) {
        pieces.push_back(bytes.substr(0, at));
        bytes.remove_prefix(at + kMarker.size());
    }
    pieces.push_back(bytes);
    return pieces;
}

// A valid archive is built around the input, so the index, payload and asset
// decoders behind the archive layer are reached. The input is pieces between the
// markers "\0--\0". A first piece of "index" makes the second piece the index text
// itself and the rest the payloads "assets/0", "assets/1", ...; otherwise every piece
// is one asset (a kind byte, then name, 0x01, meta, 0x01, payload) and the bundle
// writer makes the index of bundle "fuzz". Raw bytes that are an archive already
// (they start with "PK") are opened as they are.
void BundleIndex(std::string_view bytes) {
    static engine::Engine engine;
    std::string archive;
    const std::vector<std::string_view> pieces = Pieces(bytes);
    if (bytes.starts_with("PK")) {
        archive = std::string(bytes);
    } else if (pieces.size() >= 2 && pieces[0] == "index") {
        std::vector<std::pair<std::string, std::string>> entries{
            {engine::kBundleIndexEntry, std::string(pieces[1])}};
        for (size_t i = 2; i < pieces.size(); ++i) {
            entries.emplace_back("assets/" + std::to_string(i - 2), std::string(pieces[i]));
        }
        archive = ArchiveOf(entries);
    } else {
        std::vector<engine::BundleAssetSource> assets;
        for (std::string_view piece : pieces) {
            if (piece.empty()) {
                continue;
            }
            engine::BundleAssetSource asset;
            asset.kind = static_cast<engine::AssetKind>(static_cast<unsigned char>(piece[0]) % 10);
            piece.remove_prefix(1);
            const size_t name = std::min(piece.find('\x01'), piece.size());
            asset.name = std::string(piece.substr(0, name));
            piece.remove_prefix(std::min(piece.size(), name + 1));
            const size_t meta = std::min(piece.find('\x01'), piece.size());
            asset.meta = std::string(piece.substr(0, meta));
            piece.remove_prefix(std::min(piece.size(), meta + 1));
            asset.payload = std::string(piece);
            assets.push_back(std::move(asset));
        }
        if (!engine::WriteBundleToMemory(archive, "fuzz", assets)) {
            return;
        }
    }
    if (archive.empty()) {
        return;
    }
    Result<engine::AssetBundle*> opened =
        engine::AssetBundle::OpenMemory(std::move(archive), "fuzz", engine::BundleCaps{64 << 20, 128 << 20});
    if (opened) {
        for (engine::Asset* asset : (*opened)->LoadAllAssets()) {
            (void)asset;
        }
        engine::AssetBundle::UnloadAll(true);
    }
}

// What the stored-asset reader takes as a T encodes, reads back and encodes to the same
// bytes (the round trip the checked save relies on).
template <class T>
void AssetRoundTrip(std::string_view bytes) {
    auto read = SerializeHelper1::MemoryToInstance<T>(bytes);
    if (!read) {
        return;
    }
    const std::string written = SerializeHelper1::FormatInstanceToMemory(**read);
    auto again = SerializeHelper1::MemoryToInstance<T>(written);
    if (!again || SerializeHelper1::FormatInstanceToMemory(**again) != written) {
        Broken("asset_storage", "an asset read does not round-trip");
    }
}

// A byte table, a skill graph and a curve set: the three shapes of stored asset.
void AssetStorage(std::string_view bytes) {
    AssetRoundTrip<tables::TableDict<Table::Mounts>>(bytes);
    AssetRoundTrip<SkillAsset>(bytes);
    AssetRoundTrip<CurveData>(bytes);
}

void ZipCheck(std::string_view bytes) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("farsail_fuzz_zip_" + std::to_string(::getpid()));
    std::istringstream stream{std::string(bytes)};
    MyZip zip;
    (void)zip.UnZipFile(stream, folder.string(), nullptr);
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        const std::filesystem::path relative = std::filesystem::relative(entry.path(), folder, ec);
        if (!relative.empty() && *relative.begin() == "..") {
            Broken("zip_check", "an entry left the output folder");
        }
    }
    std::filesystem::remove_all(folder, ec);
}

const std::map<std::string_view, Target>& Targets() {
    // Every target runs with the engine log's echo off: a reader may log a line per input,
    // millions in a run.
    static const bool quiet = (engine::Log::SetEcho(false), true);
    (void)quiet;
    static const std::map<std::string_view, Target> targets = {
        {"table_rows", &TableRows},
        {"table_texts", &TableTexts},
        {"tree_json", &TreeJsonRecords},
        {"json_mapper", &JsonMapperRecords},
        {"value_stream", &ValueStream},
        {"numbers", &Numbers},
        {"text_maps", &TextMaps},
        {"utf16", &Utf16View},
        {"bundle_index", &BundleIndex},
        {"zip_check", &ZipCheck},
        {"asset_storage", &AssetStorage},
        // ---- content readers (TargetsContent.cpp)
        {"awards", &ContentAwards},
        {"conditions", &ContentConditions},
        {"text_separators", &ContentTextSeparators},
        {"key_value_files", &ContentKeyValueFiles},
        {"point_files", &ContentPointFiles},
        {"story_graph", &ContentStoryGraph},
        {"curve_assets", &ContentCurveAssets},
        {"battle_records", &ContentBattleRecords},
        {"scene_layout", &ContentSceneLayout},
        {"build_cache", &ContentBuildSettings},
        {"language_logic", &ContentLanguageData},
        {"explore_logic", &ContentExploreData},
        {"device_adapter", &ContentDeviceAdapter},
        {"activity_config", &ContentActivityConfig},
        {"activity_classes", &ContentActivityClasses},
        {"chat_records", &ContentChatRecords},
        {"word_filter", &ContentWordFilter},
        // ---- end of the content readers
        {"point_edit", &PointEdit},  // TargetsPointEdit.cpp
        // ---- network and data readers (TargetsNet.cpp)
        {"version_file", &VersionFile},
        {"version_reply", &VersionReply},
        {"push_frames", &PushFrames},
        {"tcp_stream", &TcpStream},
        {"sync_pos", &SyncPos},
        {"account_check", &AccountCheck},
        {"gzip_body", &GzipBody},
        {"cipher_texts", &CipherTexts},
        {"table_bytes", &TableBytes},
        {"local_store", &LocalStoreFile},
        {"credential_store", &CredentialFile},
        {"bundle_manifest", &BundleManifest},
        {"window_template", &WindowTemplate},
        {"texture_image", &TextureImage},
        {"zip_file", &ZipFile},
        {"sdk_cross", &SdkCross},
        {"sdk_local_calls", &SdkLocalCalls},
        {"sdk_json_object", &SdkJsonObject},
        {"sdk_answers", &SdkAnswers},
        {"channel_config", &ChannelConfigFile},
        {"user_profile", &UserProfile},
        // ---- end of the network and data readers
    };
    return targets;
}

}  // namespace

Target FindTarget(std::string_view name) {
    auto it = Targets().find(name);
    return it == Targets().end() ? nullptr : it->second;
}

std::vector<std::string_view> TargetNames() {
    std::vector<std::string_view> names;
    for (const auto& [name, target] : Targets()) {
        names.push_back(name);
    }
    return names;
}

void Broken(const char* target, const char* what) {
    std::fprintf(stderr, "fuzz target %s: %s\n", target, what);
    std::abort();
}

bool IsGrown(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF;
}

std::string_view Grown(std::string_view bytes, size_t limit, char fill) {
    if (!IsGrown(bytes)) {
        return bytes;
    }
    // One buffer, kept filled, for every grown input: only the rest of the one before is filled
    // again (megabytes mapped and filled afresh for each run would cost far more than the run).
    static std::string storage;
    static size_t restBefore = 0;
    if (!storage.empty() && storage.back() != fill) {
        storage.clear();
    }
    std::fill_n(storage.begin(), std::min(restBefore, storage.size()), fill);
    const std::string_view rest = bytes.substr(2);
    const size_t size = std::max(rest.size(), limit + 1 + static_cast<unsigned char>(bytes[1]));
    if (storage.size() < size + 1) {
        storage.resize(size + 1, fill);  // one more than the size: the last byte always the fill
    }
    std::copy(rest.begin(), rest.end(), storage.begin());
    restBefore = rest.size();
    return std::string_view(storage.data(), size);
}

}  // namespace farsail::fuzz
