#include "FuzzTargets.h"

#include <unistd.h>
#include <algorithm>
#include <cctype>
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
#include "platform/base/Redact.h"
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

// ---- redaction

// Whether `out` is `in` with spans replaced by kRedacted, nothing added (`in` holds no '*').
bool IsInputWithSpansHidden(std::string_view in, std::string_view out) {
    std::vector<std::string_view> pieces;
    for (size_t at = 0;;) {
        const size_t mark = out.find(kRedacted, at);
        pieces.push_back(out.substr(at, mark == std::string_view::npos ? std::string_view::npos : mark - at));
        if (mark == std::string_view::npos) {
            break;
        }
        at = mark + kRedacted.size();
    }
    if (pieces.size() == 1) {
        return out == in;
    }
    if (!in.starts_with(pieces.front())) {
        return false;
    }
    size_t at = pieces.front().size();
    for (size_t i = 1; i + 1 < pieces.size(); ++i) {
        const size_t found = in.find(pieces[i], at);
        if (found == std::string_view::npos) {
            return false;
        }
        at = found + pieces[i].size();
    }
    return in.size() >= at + pieces.back().size() && in.ends_with(pieces.back());
}

// The choices a redaction input makes, one byte each; zeros once the bytes run out.
struct Picks {
    std::string_view bytes;
    size_t at = 0;
    size_t Next(size_t count) {
        return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) % count : 0;
    }
    std::string Chars(std::string_view alphabet, size_t most) {
        std::string chars;
        for (size_t n = Next(most + 1); n > 0; --n) {
            chars.push_back(alphabet[Next(alphabet.size())]);
        }
        return chars;
    }
};

constexpr std::string_view kPlanted = "QZSECRETZQ";

// Sensitive names; `anyCase`: read in any case (a run of letters read as one word).
struct PlantedName {
    std::string_view name;
    bool anyCase;
};
constexpr PlantedName kPlantedNames[] = {
    {"token", true},     {"Password", true},   {"pwd", true},           {"secret", true},
    {"sid", false},      {"SID", false},       {"sign", false},         {"OrderSign", false},
    {"apiKey", false},   {"api_key", false},   {"access_token", true},  {"userAccessToken", false},
    {"sessionid", true}, {"JSESSIONID", true}, {"SessionId", false},    {"pass", true},
    {"auth", true},      {"session", true},    {"credentials", true},   {"clientCredential", false},
    {"secretkey", true}, {"tokenid", true},    {"PassWord", false},     {"password.new", false},
    {"token.v2", false}, {"sign_v2", false},   {"x-auth-token", false}, {"user[password]", false},
};
// Header names whose credentials run to the line's end, with or without a blank.
constexpr std::string_view kLineNames[] = {"Authorization", "Proxy-Authorization", "Cookie", "Set-Cookie"};

// Value characters that end no value of any form (the pair's stops, quotes, markup, escapes
// and blanks left out).
constexpr std::string_view kBare = "aZ09._-~+/=:@!$()";
// The same without separators: a value on the next line that is no pair of its own.
constexpr std::string_view kBareNoSeparator = "aZ09._-~+/@!$()";
// Inside a string: anything but quotes, backslashes, escapes and line breaks.
constexpr std::string_view kInString = "aZ09 ,;:&#=<>{}[]/.-_";
// Inside brackets: no brackets and no quotes besides.
constexpr std::string_view kInBrackets = "aZ09 ,;:&#=/.-_";
// A header's value: no line break, quote, backslash or escape.
constexpr std::string_view kInHeader = "aZ09 ,;:=/.-_(){}[]<>!";
constexpr std::string_view kToken68 = "aZ09-._~+/";
constexpr std::string_view kBase64Url = "aZ09-_";

// After a planted header line: the next header, so that no filler folds onto the line.
constexpr std::string_view kNextHeader = "\r\nAccept: text/html";

// Between planted forms: each starts with a character that ends a pair's value.
constexpr std::string_view kFillers[] = {" ", "\n", ", ", "; ", "&", "\r\n", "\t", " | ", " 连接失败: "};

// The name as a reader writes it: in any case where the rule reads it so, one letter
// escaped (JSON \u00XX or URL %XX) where the form allows.
std::string WrittenName(Picks& picks, const PlantedName& planted, bool escapes) {
    std::string name(planted.name);
    if (planted.anyCase && picks.Next(2) == 0) {
        for (char& c : name) {
            if (std::isalpha(static_cast<unsigned char>(c)) && picks.Next(2) == 0) {
                c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c)
                                                                                  : std::tolower(c));
            }
        }
    }
    const size_t escape = escapes ? picks.Next(4) : 0;
    if (escape == 0 || escape == 3) {
        return name;
    }
    const size_t at = picks.Next(name.size());
    char hex[8];
    std::snprintf(hex, sizeof hex, escape == 1 ? "\\u%04x" : "%%%02X", static_cast<unsigned char>(name[at]));
    return name.substr(0, at) + hex + name.substr(at + 1);
}

// A value that runs on to the planted secret, as a pair reads one: opened by an object, an
// array or a string, or not.
std::string PairValue(Picks& picks) {
    std::string value;
    switch (picks.Next(5)) {
        case 1:
            value = "{" + picks.Chars(kInBrackets, 6) + "}";
            break;
        case 2:
            value = "[" + picks.Chars(kInBrackets, 6) + "]";
            break;
        case 3:
            value = "\"" + picks.Chars(kInString, 6) + "\"";
            break;
        case 4:
            value = "&quot;" + picks.Chars(kInBrackets, 6) + "&quot;";
            break;
        default:
            break;
    }
    return value + picks.Chars(kBare, 6) + std::string(kPlanted) + picks.Chars(kBare, 3);
}

// A header's value up to the planted secret: blanks and quoted strings allowed.
std::string HeaderValue(Picks& picks) {
    std::string value = picks.Chars(kInHeader, 6);
    if (picks.Next(2) == 0) {
        // A quoted string: its opening quote followed by nothing that would close the text.
        const std::string inside = picks.Chars("aZ09 =;", 5);
        value += "x=\"" + inside + "\"" + picks.Chars(kInHeader, 4);
    }
    if (picks.Next(3) == 0) {
        value += "\r\n ";  // folded onto the next line
    }
    return value + picks.Chars(kInHeader, 3) + std::string(kPlanted);
}

std::string Planted(Picks& picks) {
    const PlantedName& planted = kPlantedNames[picks.Next(std::size(kPlantedNames))];
    const std::string secret(kPlanted);
    switch (picks.Next(12)) {
        case 0: {  // a JSON member: a string, an array, an object or a bare value
            const std::string name = WrittenName(picks, planted, true);
            const std::string colon = std::string(picks.Next(2) == 0 ? ":" : " :\n ");
            switch (picks.Next(4)) {
                case 0:
                    return "{\"" + name + "\"" + colon + "\"" + picks.Chars(kInString, 6) + secret + "\"}";
                case 1:
                    return "{\"" + name + "\"" + colon + "[\"" + picks.Chars(kInString, 4) + "\"," + secret +
                           "]}";
                case 2:
                    return "{\"" + name + "\"" + colon + "{\"a\":" + picks.Chars(kInBrackets, 4) + secret +
                           "}}";
                default:
                    return "{\"" + name + "\"" + colon + secret + picks.Chars("0123456789.e", 4) + "}";
            }
        }
        case 1:  // a member of a JSON text carried in a string
            return "{\"d\":\"{\\\"" + std::string(planted.name) + "\\\":\\\"" + picks.Chars(kInBrackets, 6) +
                   secret + "\\\"}\"}";
        case 2: {  // a pair
            constexpr std::string_view separators[] = {"=", " = ", "=>", " => ", ".=", ":=", ":", "=="};
            return WrittenName(picks, planted, true) +
                   std::string(separators[picks.Next(std::size(separators))]) + PairValue(picks);
        }
        case 3:  // a query
            return "https://h.example/p?" + std::string(picks.Next(2) == 0 ? "uid=7&" : "") +
                   WrittenName(picks, planted, true) + "=" + PairValue(picks) + "#top";
        case 4:  // a header line
            return WrittenName(picks, planted, true) + ":" + std::string(picks.Next(2) == 0 ? " " : "\t") +
                   HeaderValue(picks) + std::string(kNextHeader);
        case 5: {  // a header whose credentials run to the line's end, blank or not
            const std::string_view name = kLineNames[picks.Next(std::size(kLineNames))];
            return std::string(name) + (picks.Next(2) == 0 ? ":" : ": ") + HeaderValue(picks) +
                   std::string(kNextHeader);
        }
        case 6: {  // markup
            const std::string name(planted.name);
            return "<" + name + ">" + picks.Chars(kInString.substr(0, 11), 6) + secret + "</" + name + ">";
        }
        case 7:  // a cookie pair
            return "lang=en; " + WrittenName(picks, planted, false) + "=" + picks.Chars(kBare, 4) + secret;
        case 8: {  // a bearer value anywhere
            constexpr std::string_view words[] = {"Bearer", "bearer", "BEARER"};
            return std::string(words[picks.Next(std::size(words))]) + std::string(1 + picks.Next(2), ' ') +
                   picks.Chars(kToken68, 6) + secret + picks.Chars("=", 2);
        }
        case 9: {  // a JSON web token anywhere, the secret in one of its parts
            std::string parts[3] = {"eyJ" + picks.Chars(kBase64Url, 8), "eyJ" + picks.Chars(kBase64Url, 8),
                                    picks.Chars(kBase64Url, 8)};
            parts[picks.Next(3)] += secret;
            return parts[0] + "." + parts[1] + "." + parts[2];
        }
        case 10: {  // JSON quoted in markup, or URL-encoded
            const std::string name(planted.name);
            if (picks.Next(2) == 0) {
                const std::string_view quote = picks.Next(2) == 0 ? "&quot;" : "&#34;";
                const std::string q(quote);
                return picks.Next(2) == 0 ? q + name + q + ":" + q + picks.Chars(kBare, 6) + secret + q
                                          : q + name + q + ": [" + q + secret + q + ", 1]";
            }
            return "%22" + name + "%22%3A%22" + picks.Chars("aZ09", 6) + secret + "%22";
        }
        default:  // a value on the line after its name
            return WrittenName(picks, planted, false) + "=\r\n" + picks.Chars(kBareNoSeparator, 4) + secret;
    }
}

// The redaction's contract: a secret planted after a sensitive name, in any of its forms,
// never survives; the output is the input with spans replaced, for the raw input too.
void Redaction(std::string_view bytes) {
    std::string raw(bytes);
    std::replace(raw.begin(), raw.end(), '*', '+');
    if (!IsInputWithSpansHidden(raw, Redact(raw))) {
        Broken("redact", "the output holds text the input did not");
    }
    Picks picks{bytes};
    std::string text;
    for (int planted = 0; planted < 12 && picks.at < bytes.size(); ++planted) {
        text += kFillers[picks.Next(std::size(kFillers))];
        text += Planted(picks);
    }
    text += kFillers[picks.Next(std::size(kFillers))];
    const std::string out = Redact(text);
    if (out.find(kPlanted) != std::string::npos) {
        std::fprintf(stderr, "redact: %s\n  -> %s\n", text.c_str(), out.c_str());
        Broken("redact", "a planted secret survived");
    }
    if (!IsInputWithSpansHidden(text, out)) {
        Broken("redact", "the output holds text the planted input did not");
    }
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
        {"redact", &Redaction},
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
