// TableMgr: the seams of its lookups toward the parts above the tables, and
// the table-manager functions of the game-text helpers, filled from the live
// manager (asked at every call, so a manager rebuilt after re-login is seen).
#include "platform/engine/Log.h"
#include "tables/manager/TableMgr.h"
#include "tables/manager/TableMgrSeams.h"
#include "tables/rows/Rows.gen.h"
#include "util/GameLookups.h"

namespace farsail::tables {

// The function-local static is built on first use, so code that runs during static initialization
// can call this too. The caller gets a mutable reference to the one shared object and installs its
// callbacks through it.
LookupSeams& LookupSeamsOf() {
    static LookupSeams seams;
    return seams;
}

// Assigns over the shared object and does not replace it, so references taken earlier from
// LookupSeamsOf stay valid and see the reset members.
void ResetLookupSeams() {
    LookupSeamsOf() = LookupSeams{};
}

std::vector<std::shared_ptr<AwardData>> ToAward(std::string_view str, bool checkRank) {
    // An unset callback and an empty text both give an empty list, so a caller can't tell the two
    // cases apart.
    const auto& fn = LookupSeamsOf().ToAward;
    if (!fn || str.empty()) {
        return {};
    }
    return fn(str, {}, '|', checkRank);
}

// Only the text before the first '|' is parsed: "5_1|6_2" passes on "5_1". Without a '|', find
// returns npos and substr keeps the whole text. A leading '|' leaves an empty text and so gives
// nullptr.
std::shared_ptr<AwardData> ToOneAward(std::string_view str, bool checkRank) {
    std::vector<std::shared_ptr<AwardData>> awards = ToAward(str.substr(0, str.find('|')), checkRank);
    return awards.empty() ? nullptr : awards.front();
}

}  // namespace farsail::tables

namespace {

TableMgr* Live() {
    return TableMgr::Exists() ? &TableMgr::Instance() : nullptr;
}

// A map that was not built and a key that is missing both answer nullopt. The value is copied out,
// so the result does not depend on the map living on.
template <typename Map, typename Key>
auto FindIn(const std::optional<Map>& map, const Key& key) -> std::optional<typename Map::mapped_type> {
    if (!map) {
        return std::nullopt;
    }
    auto it = map->find(key);
    if (it == map->end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace

void TableMgr::FillGameLookups() {
    farsail::lookups::TableManager& t = farsail::lookups::TableManagerOf();
    t.ModifyHeroId = [](int32_t id) -> std::optional<int32_t> {
        TableMgr* mgr = Live();
        return mgr ? FindIn(mgr->ModifyHeroId, id) : std::nullopt;
    };
    t.ModifyNpcId = [](int32_t id) -> std::optional<int32_t> {
        TableMgr* mgr = Live();
        return mgr ? FindIn(mgr->ModifyNpcId, id) : std::nullopt;
    };
    // Not a pure lookup: GetNewBATable may read a split file into the cache, and it logs an error
    // for an id it can't find.
    t.BattleArrayName = [](int32_t id) -> std::optional<std::string> {
        TableMgr* mgr = Live();
        auto row = mgr ? mgr->GetNewBATable(id) : nullptr;
        return row ? std::optional<std::string>(row->name()) : std::nullopt;
    };
    t.ExplorePirateName = [](int32_t id) -> std::optional<std::string> {
        TableMgr* mgr = Live();
        auto row = mgr ? mgr->GetNewEPTable(id) : nullptr;
        return row ? std::optional<std::string>(row->name()) : std::nullopt;
    };
    t.BackPropId = [](std::string_view itemId) -> std::optional<int32_t> {
        TableMgr* mgr = Live();
        if (!mgr) {
            return std::nullopt;
        }
        // BackProp is a plain map, not an optional one, so there is no built check here; its row
        // pointers may be null and are tested instead.
        auto it = mgr->BackProp.find(itemId);
        if (it == mgr->BackProp.end() || !it->second) {
            return std::nullopt;
        }
        return it->second->id;
    };
    // The key must be joined as InitMobLvLock joins it: the scene id in decimal followed directly
    // by MonsType.
    t.MoblvLock = [](std::string_view key) -> std::optional<int32_t> {
        TableMgr* mgr = Live();
        if (!mgr || !mgr->MoblvLock) {
            return std::nullopt;
        }
        auto it = mgr->MoblvLock->find(key);
        return it == mgr->MoblvLock->end() ? std::nullopt : std::optional<int32_t>(it->second);
    };
    // InitStoryMscs leaves this map unset unless the language is FChinese or English, so for other
    // languages the answer is nullopt.
    t.StoryChinese = [](std::string_view text) -> std::optional<std::string> {
        TableMgr* mgr = Live();
        if (!mgr || !mgr->StoryChinese) {
            return std::nullopt;
        }
        auto it = mgr->StoryChinese->find(text);
        return it == mgr->StoryChinese->end() ? std::nullopt : std::optional<std::string>(it->second);
    };
}
