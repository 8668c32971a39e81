#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/AllValueData.h"
#include "data/TreeJson.h"
#include "data/generated/TreeData.gen.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/Engine.h"
#include "tables/TableBytes.h"
#include "tables/TableReader.h"
#include "tables/rows/Rows.gen.h"
#include "platform/base/JsonMapper.h"
#include "triggers/curve/CurveData.h"
#include "triggers/skill/SkillAsset.h"
#include "util/MyZip.h"
#include "platform/base/NumberFormat.h"
#include "util/SerializeHelper1.h"
#include "util/TextTool.h"
#include "platform/base/Utf16.h"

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
        if (static_cast<unsigned char>(text[i]) == 0xED && second >= 0xA0 && second <= 0xBF && third >= 0x80 &&
            third <= 0xBF) {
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
                               json::Field("counts", &MappedItem::Counts), json::Field("rates", &MappedItem::Rates),
                               json::Field("flag", &MappedItem::Flag));
    }
};

struct MappedRecord {
    std::string Title;
    char16_t Mark = u'a';
    std::vector<std::shared_ptr<MappedItem>> Items;
    static constexpr auto JsonMembers() {
        return std::make_tuple(json::Field("title", &MappedRecord::Title), json::Field("mark", &MappedRecord::Mark),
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
    if (auto i = ParseInt32(bytes, nf); i && ParseInt32(Format(static_cast<int64_t>(i.value)), nf).value != i.value) {
        Broken("numbers", "an int32 does not round-trip");
    }
    if (auto l = ParseInt64(bytes, nf); l && ParseInt64(Format(l.value), nf).value != l.value) {
        Broken("numbers", "an int64 does not round-trip");
    }
    (void)ParseDouble(bytes, nf);
    (void)ParseFloat(bytes, nf);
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

void BundleIndex(std::string_view bytes) {
    static engine::Engine engine;
    Result<engine::AssetBundle*> opened =
        engine::AssetBundle::OpenMemory(std::string(bytes), "fuzz", engine::BundleCaps{64 << 20, 128 << 20});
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
    static const std::map<std::string_view, Target> targets = {
        {"table_rows", &TableRows},     {"tree_json", &TreeJsonRecords}, {"json_mapper", &JsonMapperRecords},
        {"value_stream", &ValueStream}, {"numbers", &Numbers},           {"text_maps", &TextMaps},
        {"utf16", &Utf16View},          {"bundle_index", &BundleIndex},  {"zip_check", &ZipCheck},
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
        {"chat_records", &ContentChatRecords},
        {"word_filter", &ContentWordFilter},
        // ---- end of the content readers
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

}  // namespace farsail::fuzz
