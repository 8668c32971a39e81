// TableMgr: battle awards and exploration enemies. The award index
// "award/path" names one award file per battle id range ("<min>_<max>:<path>"
// entries); an award file ("<battle id>:<award text>" entries) is read whole on
// the first request for any of its battles, and every battle of it is then
// answered from memory. Callers get copies of the cached records, so a bonus
// applied to them leaves the cache as it was; the first entry of an id wins.
#include "platform/base/Concat.h"
#include "platform/base/TextSplit.h"
#include "scene/SceneMainData.h"
#include "tables/TableReader.h"
#include "tables/manager/TableMgr_lookups.h"

using namespace farsail::tables::lookups;

namespace {

constexpr std::string_view kAwardIndex = "award/path";

// Turns line breaks into commas, so entries split the same way whether a file puts them on
// separate lines or on one.
std::string LfToComma(std::string text) {
    for (char& c : text) {
        if (c == '\n') {
            c = ',';
        }
    }
    return text;
}

// Drops the '\r' that CRLF line ends leave on the last field of an entry; it would otherwise
// become part of a path or award text.
std::string WithoutCr(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != '\r') {
            out.push_back(c);
        }
    }
    return out;
}

// Copies each record, not just the pointers, because a caller writing through a shared pointer
// would change the cached award.
std::vector<std::shared_ptr<AwardData>> Copies(const std::vector<std::shared_ptr<AwardData>>& awards) {
    std::vector<std::shared_ptr<AwardData>> out;
    out.reserve(awards.size());
    for (const auto& a : awards) {
        out.push_back(std::make_shared<AwardData>(*a));
    }
    return out;
}

}  // namespace

// Fills BattleAwardPaths in file order, which GetBattleAward relies on when ranges overlap. It
// appends without clearing, and GetBattleAward finds no path until it has run.
void TableMgr::InitBattleAward() {
    const std::string text = LfToComma(farsail::tables::LoadTableText(kAwardIndex));
    for (std::string_view entry : Split(text, u',')) {
        if (entry.empty() || entry == "\r") {
            continue;
        }
        std::vector<std::string_view> fields = Split(entry, u':');
        std::vector<std::string_view> range = Split(fields[0], u'_');
        farsail::ParseResult<int32_t> lo = farsail::ParseInt32(range[0]);
        // A range without '_' gives an empty maximum, which fails to parse, so the entry is logged
        // and left out.
        farsail::ParseResult<int32_t> hi =
            farsail::ParseInt32(range.size() > 1 ? range[1] : std::string_view());
        if (fields.size() < 2 || !lo.has_value() || !hi.has_value()) {
            farsail::engine::Log::Error(farsail::Concat(kAwardIndex, ": entry \"", entry, "\" left out"));
            continue;
        }
        auto key = std::make_shared<rangeValue>();
        key->min = lo.value;
        key->max = hi.value;
        BattleAwardPaths.emplace_back(std::move(key), std::string(fields[1]));
    }
}

std::vector<std::shared_ptr<AwardData>> TableMgr::GetBattleAward(int32_t id) {
    if (auto it = allAward.find(id); it != allAward.end()) {
        return Copies(it->second);
    }
    std::string path;
    // Both ends are inclusive and the first matching range wins: with 1_10 before 10_20, id 10
    // takes the path of 1_10.
    for (const auto& [range, entryPath] : BattleAwardPaths) {
        if (range->min <= id && id <= range->max) {
            path = WithoutCr(entryPath);
            break;
        }
    }
    if (path.empty()) {
        farsail::engine::Log::Error("ERROR:" + farsail::Format(id));
        return {};
    }
    if (!farsail::tables::IsSafeTablePath(path, {})) {
        return {};
    }
    const std::string text = LfToComma(farsail::tables::LoadTableText(path));
    if (!text.empty()) {
        for (std::string_view entry : Split(text, u',')) {
            if (entry.empty() || entry == "\r") {
                continue;
            }
            // Without a colon the whole entry is parsed as the key; the npos test below then
            // rejects it before `colon + 1` is used.
            const size_t colon = entry.find(':');
            farsail::ParseResult<int32_t> key = farsail::ParseInt32(entry.substr(0, colon));
            if (colon == std::string_view::npos || !key.has_value()) {
                farsail::engine::Log::Error(path + ": entry \"" + std::string(entry) + "\" left out");
                continue;
            }
            std::string_view awards = entry.substr(colon + 1);
            // Text after a second colon is ignored: "5:x:y" stores the awards of "x" under 5.
            awards = awards.substr(0, awards.find(':'));
            // Checked before parsing, so a repeated id costs no second read. An award text that
            // fails to parse is stored as an empty list and is not tried again.
            if (!allAward.contains(key.value)) {
                allAward.emplace(key.value, AwardsOf(WithoutCr(awards), true, "AllAward"));
            }
        }
    }
    // An id inside the range but absent from the file gives an empty list. Nothing is stored for
    // it, so the next request reads the file again.
    auto it = allAward.find(id);
    return it == allAward.end() ? std::vector<std::shared_ptr<AwardData>>{} : Copies(it->second);
}

// Builds the table path for an exploration. An empty `diff` adds no level suffix, and a type
// without a bucket in modifyNorLv gets `diff` appended unchanged.
std::string TableMgr::TypeExploreData(int32_t type, std::string_view order, std::string_view diff) {
    std::string level(diff);
    const auto& buckets = SceneMainData::modifyNorLv;
    if (auto bucket = buckets.find(type); bucket != buckets.end() && !diff.empty()) {
        farsail::ParseResult<int32_t> a = farsail::ParseInt32(diff);
        if (!a.has_value()) {
            farsail::engine::Log::Error("TypeExploreData: difficulty is not a number: " + std::string(diff));
            return {};
        }
        const int64_t n = bucket->second;
        // Turns a zero-based difficulty into its span of n levels: with n = 10, "0" gives "^1-10"
        // and "2" gives "^21-30". The 64-bit arithmetic keeps large values from overflowing
        // int32_t.
        level = "^" + farsail::Format(int64_t{a.value} * n + 1) + "-" +
                farsail::Format(n * (int64_t{a.value} + 1));
    }
    const std::string o(order);
    auto in = [type](const std::vector<int32_t>& kinds) {
        return std::find(kinds.begin(), kinds.end(), type) != kinds.end();
    };
    // sceneExplore is tested first, so a type in both lists takes the Scene path. Vortex paths
    // also carry the type: order "3" and type 7 give "Vortex_3_7".
    if (in(sceneExplore)) {
        return "explore/Scene/Scene_" + o + "/Scene_" + o + level;
    }
    if (in(vortexExplore)) {
        const std::string v = o + "_" + farsail::Format(type);
        return "explore/Vortex/Vortex_" + v + "/Vortex_" + v + level;
    }
    auto row = Cache().explore_scene_npc_typeTable()->Get(type);
    const std::string e = row ? row->EnumKey : std::string();
    return "explore/" + e + "/" + e + level;
}

// Walks scene, then type, then level, with find so that a miss inserts nothing. An unset table or
// a miss at any step gives null; a hit is returned through GetNewEPTable.
std::shared_ptr<Table::explore_pirate> TableMgr::GetExplorePirate(int32_t sceneId, int32_t typeId,
                                                                  int32_t lv) {
    if (!ExploreLvPirate) {
        return nullptr;
    }
    auto scene = ExploreLvPirate->find(sceneId);
    if (scene == ExploreLvPirate->end()) {
        return nullptr;
    }
    auto type = scene->second.find(typeId);
    if (type == scene->second.end()) {
        return nullptr;
    }
    auto level = type->second.find(lv);
    return level == type->second.end() ? nullptr : GetNewEPTable(level->second);
}
