// Fuzz targets of the content readers: award and condition texts, the separator parsers,
// key-value and point files, the stored graph, curve, layout and build assets, the device
// adaptation file, activity configurations, chat records and the word-filter list.
//
// Readers that reach their bytes through a platform service (the asset loader, the table
// texts, the settings host) are fed through in-memory or temp-folder stand-ins installed
// once per process (World()), so the fuzzed bytes go through the reader's own entry.
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "FuzzTargets.h"
#include "boot/BuildCache.h"
#include "boot/ConfigHost.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData_Root.gen.h"
#include "features/activity/ActivityConfigs.gen.h"
#include "features/activity/ActivityJson.h"
#include "features/tasks/ConditionParse.h"
#include "platform/base/AssetSource.h"
#include "platform/base/Limits.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/PlatformService.h"
#include "platform/base/Utf16.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "scene/ScenePoint.h"
#include "tables/RowFormat.h"
#include "tables/TableTextSource.h"
#include "tables/manager/ExploreLogic.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "triggers/curve/CurveData.h"
#include "triggers/skill/BattleRecords.h"
#include "triggers/story/StoryAndAIAsset.h"
#include "triggers/story/StorySceneData.h"
#include "ui/widgets/ScreenTool.h"
#include "util/LanguageLogic.h"
#include "util/PathTool.h"
#include "util/SensitiveMgr.h"
#include "util/SerializeHelper1.h"
#include "util/TextTool.h"
#include "util/toolbox/TranTool.h"

namespace farsail::fuzz {
namespace {

// The stand-ins every content target reads through: an engine, an in-memory asset
// loader, table texts holding a few rows of the tables the award and chat readers
// look up, a data tree, and a settings host rooted in a temp folder of this process.
struct ContentWorld {
    engine::Engine engine;
    std::shared_ptr<MemoryAssetSource> assets = std::make_shared<MemoryAssetSource>();
    std::shared_ptr<tables::MemoryTableTextSource> tables = std::make_shared<tables::MemoryTableTextSource>();
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("farsail_fuzz_content_" + std::to_string(::getpid()));
    std::shared_ptr<boot::HeadlessConfigHost> host = std::make_shared<boot::HeadlessConfigHost>(root);

    ContentWorld() {
        engine::Log::SetEcho(false);
        PlatformService<AssetSource>::Install(assets);
        PlatformService<tables::TableTextSource>::Install(tables);
        PlatformService<boot::ConfigHost>::Install(host);
        for (const std::string& folder :
             {host->PersistentDataPath(), host->StreamingAssetsPath(), host->DataPath()}) {
            std::filesystem::create_directories(folder);
        }
        AllValueData::Instance().rootData = std::make_shared<TreeData::Root>();
        AddRowOf<Table::rand_prop>(900, {{"Modify", "1"}});
        AddRowOf<Table::effective_time_type>(3, {{"RealTime", "72"}, {"IsTicket", "1"}});
        AddRowOf<Table::equip>(
            330001, {{"quality", "3"}, {"star", "2"}, {"equip_type", "1"}, {"equip_suit_type", "5"}});
        AddRowOf<Table::equip>(
            330002, {{"quality", "4"}, {"star", "3"}, {"equip_type", "2"}, {"equip_suit_type", "6"}});
        AddRowOf<Table::inscriptions>(
            470001, {{"rand_quality", "2"}, {"star", "1"}, {"heroId", "0"}, {"prop_quality", "5"}});
        AddRowOf<Table::inscriptions>(
            470002, {{"rand_quality", "2"}, {"star", "1"}, {"heroId", "9"}, {"prop_quality", "6"}});
        AddRowOf<Table::hero>(101, {{"hero_quality", "4"}, {"profession", "1"}, {"race", "2"}});
        AddRowOf<Table::hero>(102, {{"hero_quality", "5"}, {"profession", "2"}, {"race", "3"}});
        for (int i = 1; i <= 10; ++i) {
            AddRow("basecolor", 4, i, {{1, "c" + std::to_string(i)}});
        }
        const std::pair<int, const char*> chats[] = {{2, "[name]邀请你，战力[power]"},
                                                     {4, "[name]求助"},
                                                     {9, "[name]加入[union]"},
                                                     {13, "[type]:[from]对[to]"},
                                                     {15, "在[land]发现宝藏,获得,[award]"},
                                                     {17, "容量[size]"},
                                                     {21, "[name]出现了"}};
        for (auto [id, text] : chats) {
            AddRow("chat_content_type", 7, id, {{4, text}});
        }
        const std::pair<int, const char*> broadcasts[] = {
            {2, "{0}获得{1}{2}星"},
            {8, "[area]第[level]层出现[boss]|，[name]击败|，掉落[award]|，拍卖[auction]"},
            {9, "{0}获得皮肤{1}"},
            {16, "{0}在{1}获得第{2}名{3}"},
            {19, "{0}抽中[award]"},
            {29, "剩余{0}"}};
        for (auto [id, text] : broadcasts) {
            AddRow("chat_system_type", 8, id, {{4, text}});
        }
        AddRow("scene", 15, 1012, {{1, "金沙岛"}});
        AddRowOf<Table::taskitem>(1001, {{"name", "N1001"}, {"Desc", "D1001"}});
    }
    ~ContentWorld() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Row `id` of the table text `asset`: `width` cells, "0" where `cells` gives none.
    void AddRow(const std::string& asset, int width, int32_t id, const std::map<int, std::string>& cells) {
        std::string text;
        for (int i = 0; i < width; ++i) {
            if (i > 0) {
                text += "↕";
            }
            auto it = cells.find(i);
            text += i == 0 ? std::to_string(id) : it == cells.end() ? "0" : it->second;
        }
        tables->Append(asset, text + "⋚");
    }
    template <typename R>
    void AddRowOf(int32_t id, const std::map<std::string_view, std::string>& columns) {
        const tables::RowFormat& format = R::Format();
        std::map<int, std::string> cells;
        for (const auto& [name, value] : columns) {
            for (const tables::Column& column : format.columns) {
                if (column.name == name) {
                    cells[column.cell] = value;
                }
            }
        }
        AddRow(std::string(format.className), format.cellCount, id, cells);
    }

    // The asset loader holding exactly `bytes` under `path` (no request record kept).
    void OnlyAsset(const std::string& path, std::string_view bytes) {
        assets->assets.clear();
        assets->requests.clear();
        assets->assets[path] = std::string(bytes);
    }
};

ContentWorld& World() {
    static ContentWorld world;
    return world;
}

// The input split at its first byte: a selector and the rest.
struct Picked {
    uint8_t pick = 0;
    std::string_view rest;
};
Picked Pick(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    return {static_cast<uint8_t>(bytes[0]), bytes.substr(1)};
}

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteWhole(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A stored asset read as T encodes, reads back and encodes to the same bytes.
template <typename T>
void StoredRoundTrip(const char* target, const T& read) {
    const std::string written = SerializeHelper1::FormatInstanceToMemory(read);
    if (written.size() > limits::kMaxAssetBytes * 2) {
        Broken(target, "an asset read within the cap writes far beyond it");
    }
    auto again = SerializeHelper1::MemoryToInstance<T>(written);
    if (!again || SerializeHelper1::FormatInstanceToMemory(**again) != written) {
        Broken(target, "an asset read does not round-trip");
    }
}

// ------------------------------------------------------------------ awards and conditions

std::vector<std::pair<int32_t, int64_t>> IdsAndCounts(const TranTool::Awards& awards) {
    std::vector<std::pair<int32_t, int64_t>> out;
    for (const auto& award : awards) {
        out.emplace_back(award->id, award->num);
    }
    return out;
}

void CheckCount(const TranTool::Awards& awards) {
    if (awards.size() > limits::kMaxAwardRecordsPerCall) {
        Broken("awards", "more award records than the cap");
    }
}

}  // namespace

// The award readers over one text; the first byte picks the bonus text and rank check,
// the rest is the award text.
void ContentAwards(std::string_view bytes) {
    World();
    const auto [pick, text] = Pick(bytes);
    const bool checkRank = (pick & 1) != 0;
    const std::string_view bonus =
        (pick & 2) != 0 ? std::string_view("330001_50|101_200") : std::string_view();

    if (auto one = TranTool::ToOneAward(text, checkRank);
        one && *one == nullptr && !text.empty() && text.front() != '|') {
        Broken("awards", "a first item was read as no award");
    }
    auto listed = TranTool::ToAward(text, bonus, '|', checkRank);
    if (listed) {
        CheckCount(*listed);
    }
    // The written form reads back to the same records (no rank check: it rewrites ids).
    if (auto plain = TranTool::ToAward(text, {}, '|', false)) {
        const std::string written = TranTool::ToAwardStr(*plain);
        auto again = TranTool::ToAward(written, {}, '|', false);
        if (!again || TranTool::ToAwardStr(*again) != written) {
            Broken("awards", "a written award list does not read back");
        }
        // The table manager's reader is ToAward with no bonus.
        if (IdsAndCounts(TableMgr::AwardsOf(text, false, "fuzz")) != IdsAndCounts(*plain)) {
            Broken("awards", "AwardsOf differs from ToAward");
        }
    } else if (!TableMgr::AwardsOf(text, false, "fuzz").empty()) {
        Broken("awards", "AwardsOf gave awards for a text ToAward refuses");
    }
    if (auto days = TranTool::ToDayAward(text, bonus)) {
        for (const auto& [day, awards] : *days) {
            CheckCount(awards);
        }
    }
    if (auto used = TranTool::ToGetUsed(text, bonus)) {
        CheckCount(*used);
    }
}

void ContentConditions(std::string_view bytes) {
    std::shared_ptr<const tasks::ParsedCondition> parsed = tasks::ParseCondition(bytes);
    if (parsed == nullptr) {
        Broken("conditions", "no parse");
    }
    if (tasks::CachedConditionCount() > tasks::kMaxCachedConditions) {
        Broken("conditions", "the cache outgrew its cap");
    }
    // The same text gives the same parse, from the cache.
    if (tasks::ParseCondition(bytes)->arr != parsed->arr || tasks::ParseCondition(bytes)->ok != parsed->ok) {
        Broken("conditions", "a second parse differs");
    }
    if (!parsed->ok) {
        return;
    }
    (void)tasks::HasValueFields(parsed->arr);
    // The fields written back in decimal, '_'-joined, parse to the same fields.
    std::string written;
    for (size_t i = 0; i < parsed->arr.size(); ++i) {
        written += (i == 0 ? "" : "_") + Format(parsed->arr[i]);
    }
    auto again = tasks::ParseCondition(written);
    if (!again->ok || again->arr != parsed->arr) {
        Broken("conditions", "the fields written back do not parse the same");
    }
}

// ------------------------------------------------------------------ separator parsers

namespace {

// Separators the texts use; a fuzzed byte picks one.
constexpr std::array<char16_t, 16> kSeparators = {u'|', u'_', u':', u',', u'#', u'-', u'^', u'/',
                                                  u'&', u'↕', u'⋚', u'✟', u'♂', u'*', u' ', u'0'};

std::string Utf8Of(char16_t unit) {
    return utf16::ToUtf8(std::u16string(1, unit));
}

// The pieces of `text` at `c` joined by `c` again: the text itself.
void CheckSplitRejoins(std::string_view text, char16_t c) {
    if (text.empty()) {
        return;
    }
    const std::vector<std::string> pieces = TextTool::SplitToString(text, c);
    std::string joined;
    for (size_t i = 0; i < pieces.size(); ++i) {
        joined += (i == 0 ? "" : Utf8Of(c)) + pieces[i];
    }
    if (joined != text) {
        Broken("text_separators", "SplitToString pieces do not rejoin to the text");
    }
}

template <typename List>
void CheckAtMostPieces(const TextTool::Parsed<List>& list, std::string_view text, char16_t c) {
    if (list && !text.empty() && list->size() > TextTool::SplitToString(text, c).size()) {
        Broken("text_separators", "more items than pieces");
    }
}

}  // namespace

// Every separator-text parser of TextTool (the no-op GetData left out): the first byte
// picks the parser, the second and third the separators and small numbers, the rest is
// the text (a text of exactly "\xFF" stands for null where the parser takes one).
void ContentTextSeparators(std::string_view bytes) {
    World();
    if (bytes.size() < 3) {
        return;
    }
    const auto pick = static_cast<uint8_t>(bytes[0]);
    const auto b1 = static_cast<uint8_t>(bytes[1]);
    const auto b2 = static_cast<uint8_t>(bytes[2]);
    const std::string_view text = bytes.substr(3);
    const NullableText nullable = text == "\xFF" ? NullableText() : NullableText(text);
    const char16_t c = kSeparators[b1 % kSeparators.size()];
    const char16_t c2 = kSeparators[b2 % kSeparators.size()];
    const int small = static_cast<int>(b2) - 16;  // a small index or count, sometimes negative
    switch (pick % 34) {
        case 0:
            CheckAtMostPieces(TextTool::SplitToInt(nullable, c), text, c);
            break;
        case 1:
            CheckAtMostPieces(TextTool::SplitToLong(nullable, c), text, c);
            break;
        case 2:
            CheckAtMostPieces(TextTool::SplitToFloat(nullable, c), text, c);
            break;
        case 3:
            (void)TextTool::SplitToString(nullable, c);
            CheckSplitRejoins(text, c);
            break;
        case 4:
            CheckAtMostPieces(TextTool::ToListInt(nullable, c), text, c);
            break;
        case 5:
            CheckAtMostPieces(TextTool::ToListLong(nullable, c), text, c);
            break;
        case 6:
            CheckAtMostPieces(TextTool::ToListFloat(nullable, c), text, c);
            break;
        case 7:
            (void)TextTool::SplitToString2(nullable, c, c2);
            break;
        case 8:
            CheckAtMostPieces(TextTool::ToListListInt(nullable, c, c2), text, c);
            break;
        case 9:
            CheckAtMostPieces(TextTool::ToMapInt(nullable, c, c2), text, c);
            break;
        case 10:
            CheckAtMostPieces(TextTool::ToMap(nullable, c, c2), text, c);
            break;
        case 11:
            (void)TextTool::StringToVector2(nullable);
            break;
        case 12:
            (void)TextTool::StringToVector3(nullable);
            break;
        case 13:
            (void)TextTool::StringToVector3(nullable, c);
            break;
        case 14:
            (void)TextTool::StringToVector3Base(nullable);
            break;
        case 15:
            (void)TextTool::ToVector2(nullable);
            break;
        case 16:
            (void)TextTool::SplitToPos(nullable);
            break;
        case 17:
            (void)TextTool::SitStrGetPos(nullable);
            break;
        case 18: {
            const std::string cut = TextTool::CutFirstByChar(text, c);
            if (cut.size() > text.size()) {
                Broken("text_separators", "CutFirstByChar grew the text");
            }
            break;
        }
        case 19:
            (void)TextTool::ToInt(nullable);
            break;
        case 20:
            (void)TextTool::CutNoUse(text);
            break;
        case 21:
            (void)TextTool::Cufeed(text);
            break;
        case 22:
            (void)TextTool::CutLinefeed(text);
            break;
        case 23:
            (void)TextTool::GetStoryId(nullable);
            break;
        case 24: {
            // A story id of five or more digits writes back as a key that reads to it again.
            auto id = TextTool::GetStoryIdInt(nullable);
            if (id && *id >= 10000) {
                auto back = TextTool::GetStoryIdInt(TextTool::GetStrStoryId(*id));
                if (!back || *back != *id) {
                    Broken("text_separators", "a story id does not round-trip through its key");
                }
            }
            break;
        }
        case 25:
            (void)TextTool::StringGetOne(text, small);
            break;
        case 26: {
            const int num = static_cast<int>(b1 % 80);
            auto set = TextTool::StringSetOne(text, small, num);
            if (set && TextTool::StringGetOne(*set, small) != (num >= 70 ? 0 : num)) {
                Broken("text_separators", "StringSetOne does not read back through StringGetOne");
            }
            break;
        }
        case 27:
            (void)TextTool::StringGetOneCont(text, small);
            break;
        case 28: {
            const int num = static_cast<int>(b1);
            auto set = TextTool::StringSetOneCont(text, small, num);
            if (set) {
                auto got = TextTool::StringGetOneCont(*set, small);
                if (!got || *got != num) {
                    Broken("text_separators", "StringSetOneCont does not read back through StringGetOneCont");
                }
            }
            break;
        }
        case 29:
            (void)TextTool::GetProcessState(text, small * 7, b1 % 8);
            break;
        case 30:
            (void)TextTool::GetEquipOrInsProcessState(text, small * 7, b1 % 8);
            break;
        case 31:
            (void)TextTool::GetProcessAwardByScore(text, small * 7);
            break;
        case 32:
            (void)TextTool::GetProcessAwardByIndex(text, b1 % 16);
            break;
        case 33:
            (void)TextTool::GetUseStr(text, small);
            break;
        default:
            break;
    }
}

// ------------------------------------------------------------------ key-value and point files

// The three key-value readers over one text: through the table folder (ReadToDicStr,
// ReadToDicChangeByValue) and as a file (ReadToDic); what reads writes back and reads again.
void ContentKeyValueFiles(std::string_view bytes) {
    ContentWorld& world = World();
    world.assets->tables.clear();
    world.assets->requests.clear();
    world.assets->tables["fuzz"] = std::string(bytes);
    const std::filesystem::path file = world.root / "kv.txt";

    const PathTool::StrMap strings = PathTool::ReadToDicStr("fuzz");
    if (!PathTool::WriteByDicStr(file.string(), strings)) {
        Broken("key_value_files", "a text map read cannot be written");
    }
    world.assets->tables["fuzz"] = ReadWhole(file);
    if (PathTool::ReadToDicStr("fuzz") != strings) {
        Broken("key_value_files", "a text map written does not read back");
    }

    world.assets->tables["fuzz"] = std::string(bytes);
    (void)PathTool::ReadToDicChangeByValue("fuzz");

    WriteWhole(file, bytes);
    if (auto ints = PathTool::ReadToDic(file.string())) {
        if (!PathTool::WriteByDic(file.string(), *ints)) {
            Broken("key_value_files", "a number map read cannot be written");
        }
        auto again = PathTool::ReadToDic(file.string());
        if (!again || *again != *ints) {
            Broken("key_value_files", "a number map written does not read back");
        }
    }
    world.assets->tables.clear();
}

// A point file: the key-value reader, then each entry as "type↕level" and "x#angle#floor".
// A refused entry leaves the outputs as they were; a read one writes back and reads the same.
void ContentPointFiles(std::string_view bytes) {
    ContentWorld& world = World();
    world.assets->tables.clear();
    world.assets->requests.clear();
    world.assets->tables["points"] = std::string(bytes);
    for (const auto& [key, value] : PathTool::ReadToDicStr("points")) {
        int32_t type = -7;
        int32_t lv = -9;
        if (!ScenePoint::ReadPointKey(key, type, lv)) {
            if (type != -7 || lv != -9) {
                Broken("point_files", "a refused key changed the outputs");
            }
        } else {
            int32_t type2 = 0;
            int32_t lv2 = 0;
            if (!ScenePoint::ReadPointKey(Format(type) + "↕" + Format(lv), type2, lv2) || type2 != type ||
                lv2 != lv) {
                Broken("point_files", "a point key does not round-trip");
            }
        }
        engine::Vec3 pos{1, 2, 3};
        int32_t floor = -5;
        if (!ScenePoint::ReadPointValue(value, pos, floor)) {
            if (pos.x != 1 || pos.y != 2 || pos.z != 3 || floor != -5) {
                Broken("point_files", "a refused value changed the outputs");
            }
        } else {
            engine::Vec3 pos2{};
            int32_t floor2 = 0;
            const std::string written = Format(pos.x, "R") + "#" + Format(pos.y, "R") + "#" + Format(floor);
            if (!ScenePoint::ReadPointValue(written, pos2, floor2) || floor2 != floor ||
                !(pos2.x == pos.x || (std::isnan(pos2.x) && std::isnan(pos.x))) ||
                !(pos2.y == pos.y || (std::isnan(pos2.y) && std::isnan(pos.y))) || pos.z != 0) {
                Broken("point_files", "a point value does not round-trip");
            }
        }
    }
    world.assets->tables.clear();
}

// ------------------------------------------------------------------ graph, curve and record assets

// The story graph through its asset reader, and the actor byte block of the story scene.
void ContentStoryGraph(std::string_view bytes) {
    ContentWorld& world = World();
    const std::string path = StoryAndAIAsset::AssetPath(10213, TaskType::main, false);
    world.OnlyAsset(path, bytes);
    auto read = StoryAndAIAsset::Read(path, [] { return std::make_shared<StoryAndAIAsset>(); });
    world.OnlyAsset(path, {});
    if (read) {
        if ((*read)->AllTriggers.size() > limits::kMaxGraphNodes) {
            Broken("story_graph", "more nodes than the graph cap");
        }
        StoredRoundTrip("story_graph", **read);
    }
    auto block = StoryActorBlock::FromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (block) {
        const std::vector<uint8_t> written = (*block)->ToBytes();
        auto again = StoryActorBlock::FromBytes(written);
        if (!again || (*again)->ToBytes() != written) {
            Broken("story_graph", "an actor block does not round-trip");
        }
    }
}

// A curve set through its asset reader, each curve evaluated across and beyond its keys.
void ContentCurveAssets(std::string_view bytes) {
    ContentWorld& world = World();
    world.OnlyAsset(CurveData::SavePath() + "fuzz", bytes);
    std::shared_ptr<CurveData> read = CurveData::ReadToFile("fuzz");
    world.OnlyAsset("", {});
    if (read == nullptr) {
        Broken("curve_assets", "no curve set");
    }
    StoredRoundTrip("curve_assets", *read);
    std::vector<std::shared_ptr<CurveAsset>> curves = {read->sumCurveX, read->sumCurveY, read->sumCurveYS,
                                                       read->sumCurveZ};
    if (read->otherCurves) {
        for (const auto& [name, curve] : *read->otherCurves) {
            curves.push_back(curve);
        }
    }
    for (const std::shared_ptr<CurveAsset>& curve : curves) {
        if (curve == nullptr) {
            continue;
        }
        const std::shared_ptr<const AnimationCurve>& evaluable = curve->Curve();
        for (float t : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 2.0f}) {
            (void)evaluable->Evaluate(t);
        }
        (void)curve->Copy();
    }
}

// The battle event record exchanged as JSON: what reads writes back and reads the same.
void ContentBattleRecords(std::string_view bytes) {
    auto read = HitData::ToData(std::string(bytes));
    if (!read) {
        return;
    }
    const std::string written = read->ToJson();
    auto again = HitData::ToData(written);
    if (!again || again->ToJson() != written) {
        Broken("battle_records", "a hit record does not round-trip");
    }
}

// ------------------------------------------------------------------ scene layouts

// A layout by its byte form (SceneData::ReadToFile, which reads SceneCacheData::ReadByFile)
// and by its XML form (SceneData::XMLDeSerialize). A refused layout leaves the layout cache
// as it was; a read one writes back and reads the same.
void ContentSceneLayout(std::string_view bytes) {
    ContentWorld& world = World();
    const std::string key = "7001";
    world.OnlyAsset(SceneCacheData::SavePath() + key, bytes);
    SceneMainData::CacheSceneDatas.clear();
    auto read = SceneData::ReadToFile(key, false);
    world.OnlyAsset("", {});
    if (!read) {
        if (!SceneMainData::CacheSceneDatas.empty()) {
            Broken("scene_layout", "a refused layout was cached");
        }
    } else {
        auto cached = SceneMainData::CacheSceneDatas.find(key);
        if (cached == SceneMainData::CacheSceneDatas.end() || cached->second != *read) {
            Broken("scene_layout", "a layout read is not the cached one");
        }
        auto stored = SerializeHelper1::MemoryToInstance<SceneCacheData>(bytes);
        if (!stored) {
            Broken("scene_layout", "the layout read but its record does not");
        }
        StoredRoundTrip("scene_layout", **stored);
    }
    SceneMainData::CacheSceneDatas.clear();

    // XML form: written to the editor folder, read, written again under another name.
    const std::filesystem::path folder =
        std::filesystem::path(world.host->DataPath()) / SceneData::SavePath();
    WriteWhole(folder / "7001.XML", bytes);
    auto xml = SceneData::XMLDeSerialize("7001");
    if (xml) {
        if (!(*xml)->XMLSerialize("7002")) {
            Broken("scene_layout", "an XML layout read cannot be written");
        }
        const std::string written = ReadWhole(folder / "7002.XML");
        auto again = SceneData::XMLDeSerialize("7002");
        if (!again || !(*again)->XMLSerialize("7002") || ReadWhole(folder / "7002.XML") != written) {
            Broken("scene_layout", "an XML layout does not round-trip");
        }
    }
}

// ------------------------------------------------------------------ build-time assets

// The build settings, byte form through ReadData (the built-in "BuildSet") and XML form.
void ContentBuildSettings(std::string_view bytes) {
    ContentWorld& world = World();
    world.assets->builtins.clear();
    world.assets->requests.clear();
    world.assets->builtins["BuildSet"] = std::string(bytes);
    std::shared_ptr<BuildCache> read = BuildCache::ReadData();
    world.assets->builtins.clear();
    if (read == nullptr) {
        Broken("build_cache", "no build settings");
    }
    StoredRoundTrip("build_cache", *read);

    pugi::xml_document doc;
    if (!doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8)) {
        return;
    }
    pugi::xml_node root = doc.child("BuildCache");
    if (!root) {
        return;
    }
    BuildCache fromXml;
    try {
        fromXml.FromXml(root);
    } catch (const asset::DecodeError&) {
        return;
    }
    auto xmlText = [](const BuildCache& build) {
        pugi::xml_document out;
        pugi::xml_node node = out.append_child("BuildCache");
        build.ToXml(node);
        std::ostringstream text;
        out.save(text);
        return text.str();
    };
    const std::string written = xmlText(fromXml);
    pugi::xml_document back;
    BuildCache again;
    if (!back.load_string(written.c_str())) {
        Broken("build_cache", "written XML does not parse");
    }
    try {
        again.FromXml(back.child("BuildCache"));
    } catch (const asset::DecodeError&) {
        Broken("build_cache", "written XML does not read");
    }
    if (xmlText(again) != written) {
        Broken("build_cache", "build settings XML does not round-trip");
    }
}

void ContentLanguageData(std::string_view bytes) {
    ContentWorld& world = World();
    world.OnlyAsset(std::string(LanguageLogic::readPath) + std::string(LanguageLogic::name), bytes);
    std::shared_ptr<LanguageLogic> read = LanguageLogic::Read();
    world.OnlyAsset("", {});
    if (read == nullptr) {
        Broken("language_logic", "no language data");
    }
    StoredRoundTrip("language_logic", *read);
}

void ContentExploreData(std::string_view bytes) {
    ContentWorld& world = World();
    world.OnlyAsset(std::string(ExploreLogic::readPath) + std::string(ExploreLogic::name), bytes);
    std::shared_ptr<ExploreLogic> read = ExploreLogic::Read();
    world.OnlyAsset("", {});
    if (read == nullptr) {
        Broken("explore_logic", "no explore data");
    }
    StoredRoundTrip("explore_logic", *read);
}

// ------------------------------------------------------------------ device, activity, chat, words

// The device adaptation file, as a working copy already there or (one input in eight, by
// length) as the packaged copy the reader copies first: a refused one keeps the values before.
// A grown input (Grown) pads the file with spaces past the cap.
void ContentDeviceAdapter(std::string_view input) {
    const std::string_view bytes = Grown(input, limits::kMaxDeviceAdapterBytes, ' ');
    ContentWorld& world = World();
    WriteWhole(std::filesystem::path(bytes.size() % 8 == 0 ? world.host->StreamingAssetsPath()
                                                           : world.host->PersistentDataPath()) /
                   "DeviceAdapter",
               bytes);
    ScreenTool::deviceAdapter.clear();
    ScreenTool::deviceAdapter["before"] = 1.5f;
    ScreenTool::LoadConifgJson();
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(world.host->PersistentDataPath()) / "DeviceAdapter",
                                ec)) {
        Broken("device_adapter", "the working copy was left behind");
    }
    const bool kept = ScreenTool::deviceAdapter.size() == 1 && ScreenTool::deviceAdapter.contains("before") &&
                      ScreenTool::deviceAdapter.at("before") == 1.5f;
    if (bytes.size() > limits::kMaxDeviceAdapterBytes && !kept) {
        Broken("device_adapter", "a file over the cap was taken");
    }
    for (const auto& [name, value] : ScreenTool::deviceAdapter) {
        (void)name;
        if (!std::isfinite(value)) {
            Broken("device_adapter", "a value read is not a finite number");
        }
    }
    ScreenTool::deviceAdapter.clear();
}

namespace {

template <typename R>
void ReadActivity(std::string_view json) {
    auto first = activity::ReadConfig<R>(json);
    auto second = activity::ReadConfig<R>(json);
    if (first.ok() != second.ok()) {
        Broken("activity_config", "the same configuration reads differently");
    }
}

}  // namespace

// An activity record's configuration: the first byte picks the configuration class. A grown
// input (Grown) pads the configuration with spaces past the cap and is only parsed, for the
// cap; one whose configuration is blank is left out, as a blank one is no configuration at any
// length (scanning or reading megabytes would slow the run down for nothing).
void ContentActivityConfig(std::string_view bytes) {
    if (IsGrown(bytes) && bytes.substr(std::min<size_t>(3, bytes.size())).find_first_not_of(" \t\r\n") ==
                              std::string_view::npos) {
        return;
    }
    const auto [pick, json] = Pick(Grown(bytes, 1 + limits::kMaxActivityConfigBytes, ' '));
    if (auto doc = activity::ParseConfig(json); doc && json.size() > limits::kMaxActivityConfigBytes) {
        Broken("activity_config", "a configuration over the cap was parsed");
    }
    if (IsGrown(bytes)) {
        return;
    }
    switch (pick % 10) {
        case 0:
            ReadActivity<Activity::ActiveTask>(json);
            break;
        case 1:
            ReadActivity<Activity::ActiveSaleGift>(json);
            break;
        case 2:
            ReadActivity<Activity::ActiveHangUp>(json);
            break;
        case 3:
            ReadActivity<Activity::ActiveFreebuy>(json);
            break;
        case 4:
            ReadActivity<Activity::ActiveOnlineAward>(json);
            break;
        case 5:
            ReadActivity<Activity::ActiveGrowthRank>(json);
            break;
        case 6:
            ReadActivity<Activity::ActiveEquipForging>(json);
            break;
        case 7:
            ReadActivity<Activity::ActiveSiegePirate>(json);
            break;
        case 8:
            ReadActivity<Activity::ActiveOptionalCall>(json);
            break;
        default:
            ReadActivity<Activity::ActiveWalkthrough>(json);
            break;
    }
}

// Every activity configuration class (the nested ones included) by its schema name: the
// first byte picks the class, the rest is its configuration; a text reads the same twice.
void ContentActivityClasses(std::string_view bytes) {
    const std::vector<std::string_view>& classes = activity::AllClassNames();
    if (bytes.empty()) {
        return;
    }
    const std::string_view name = classes[static_cast<unsigned char>(bytes[0]) % classes.size()];
    const std::string_view json = bytes.substr(1);
    const Result<void> first = activity::ReadByName(name, json);
    const Result<void> second = activity::ReadByName(name, json);
    if (first.ok() != second.ok() || (!first.ok() && first.error() != second.error())) {
        Broken("activity_classes", "the same configuration reads differently");
    }
}

// A chat line or a system broadcast: the first byte picks a broadcast (its top bit) or the
// chat channel (its low bits), the second the chat kind; the rest is the record.
void ContentChatRecords(std::string_view bytes) {
    World();
    if (bytes.size() < 2) {
        return;
    }
    const auto first = static_cast<uint8_t>(bytes[0]);
    const auto kind = static_cast<uint8_t>(bytes[1]);
    const std::string_view message = bytes.substr(2);
    bool called = false;
    auto seen = [&](const TextTool::ChatRecord&) { called = true; };
    if ((first & 0x80) != 0) {
        auto text = TextTool::GetSystemChatStr(message, seen);
        if (!text && called) {
            Broken("chat_records", "a refused broadcast reached the callback");
        }
    } else {
        (void)TextTool::GetChatStr(first & 7, kind % 32, message, seen);
    }
}

// The word list through the manager's reader, then a filter of the list text itself: the
// masked text keeps its length in code units and every unit that is not masked.
void ContentWordFilter(std::string_view bytes) {
    ContentWorld& world = World();
    world.assets->tabjson.clear();
    world.assets->requests.clear();
    world.assets->tabjson["SensitiveFilter"] = std::string(bytes);
    SensitiveMgr& mgr = SensitiveMgr::Instance();
    mgr.InitSensitive();
    world.assets->tabjson.clear();
    const std::vector<std::string> words = sensitive::ParseWordList(bytes);
    std::vector<std::string> probes = {std::string(bytes)};
    if (!words.empty()) {
        // A listed word alone is masked from its first to its last unit that is not a space
        // when, its spaces left out (as the list reader does), it is not empty and holds no
        // other skipped unit (a skipped unit is never matched).
        const std::string probe = words.front();
        const std::u16string units = utf16::FromUtf8(probe);
        const size_t first = units.find_first_not_of(u' ');
        const bool matchable =
            first != std::u16string::npos && std::none_of(units.begin(), units.end(), [](char16_t unit) {
                return unit != u' ' && sensitive::IsSkipped(unit);
            });
        if (matchable) {
            const std::u16string masked = utf16::FromUtf8(mgr.SensitiveFilter(probe));
            const size_t last = units.find_last_not_of(u' ');
            if (masked.size() != units.size() || masked.find_first_not_of(u'*', first) <= last) {
                Broken("word_filter", "a listed word was not masked");
            }
        }
        probes.push_back(probe);
    }
    for (const std::string& probe : probes) {
        const std::u16string in = utf16::FromUtf8(probe);
        const std::u16string out = utf16::FromUtf8(mgr.SensitiveFilter(probe));
        if (out.size() != in.size()) {
            Broken("word_filter", "the filtered text changed length");
        }
        for (size_t i = 0; i < in.size(); ++i) {
            if (out[i] != in[i] && out[i] != u'*') {
                Broken("word_filter", "the filter changed a unit other than by masking it");
            }
        }
    }
}

}  // namespace farsail::fuzz
