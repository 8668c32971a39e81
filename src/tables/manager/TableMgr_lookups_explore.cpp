// TableMgr: exploration lookups: the build-time exploration record
// (ExploreLogic), the two text assets the script assembly reads, the NPC types
// of each explore type, the honour levels that open battle speeds and the
// battle skip, and the awards of each island and cave scene.
#include "boot/Config.h"
#include "tables/manager/ExploreLogic.h"
#include "tables/manager/TableMgr_lookups.h"
#include "util/PathTool.h"

using namespace farsail::tables::lookups;

namespace {

TableMgr::TextMap TextAsset(const std::string& path) {
    TableMgr::TextMap out;
    for (const auto& [key, value] : PathTool::ReadToDicStr(path)) {
        out.emplace(key, value);
    }
    return out;
}

}  // namespace

void TableMgr::InitExplorePirate() {
    std::shared_ptr<ExploreLogic> logic = ExploreLogic::Read();
    // The record is read for this manager alone, so its maps are taken over whole.
    ExplorNorLvCur = std::move(logic->ExplorNorLvCur);
    ExplorNorLastMax = std::move(logic->ExplorNorLastMax);
    ExploreLvPirate = std::move(logic->ExploreLvPirate);
    ExplorePowerPirate = std::move(logic->ExplorePowerPirate);
    BattleExplore = TextAsset(Config::BattleExplorePath());
    LandCaveData = TextAsset(Config::LandCaveDataPath());
}

void TableMgr::InitExploreNpcType() {
    ExploreNpcType.emplace();
    for (const auto& [key, row] : *Cache().explore_scene_npc_typeTable()) {
        if (row->explore_type != 0) {
            (*ExploreNpcType)[row->explore_type].push_back(row->id);
        }
    }
}

void TableMgr::InitOpenBattleSpeedLv() {
    OpenBattleSpeedLv.emplace();
    int32_t speed = 0;
    for (const auto& [key, row] : *Cache().honor_lvTable()) {
        farsail::ParseResult<int32_t> f = farsail::ParseInt32(row->FightSpeed);
        if (!f.has_value() && !row->FightSpeed.empty()) {
            farsail::engine::Log::Error("honor_lv " + farsail::Format(key) + ": FightSpeed \"" +
                                        row->FightSpeed + "\" is not a number");
        }
        const int32_t value = f.has_value() ? f.value : 0;
        if (value != speed) {
            speed = value;
            OpenBattleSpeedLv->push_back(row->id);
        }
        if (row->BreakBattle != 0 && OpenBattleBreakLv == 0) {
            OpenBattleBreakLv = row->id;
        }
    }
}

void TableMgr::InitExploreIsLandAward() {
    ExploreIsLandAward.emplace();
    ExploreIsCaveAward.emplace();
    for (const auto& [key, row] : *Cache().explore_island_awardTable()) {
        const std::string what = "explore_island_award " + farsail::Format(key);
        AddFirst(*ExploreIsLandAward, row->SceneId, row->reward, what);
        AddFirst(*ExploreIsCaveAward, row->SceneId, row->Cavereward, what);
    }
}
