// TableMgr: scene and level lookups: click boxes of explore NPC types, levels
// by chapter and section, score items, monsters by scene link, the sea of each
// island, the PC window scales, hero exam positions and the city war battles.
// Keys the data must keep unique keep their first row (a repeat is logged).
#include <algorithm>

#include "boot/Config.h"
#include "tables/manager/TableMgr_lookups.h"
#include "ui/UIManager.h"
#include "util/PathTool.h"
#include "util/TextTool.h"

using namespace farsail::tables::lookups;

void TableMgr::InitSceneClickBoxes() {
    if (SceneClickBoxes) {
        return;
    }
    SceneClickBoxes.emplace();
    for (const auto& [key, row] : *Cache().explore_scene_npc_typeTable()) {
        // Each box has exactly three vectors, and those the cell doesn't give stay zero, so a
        // reader can index 0 to 2 without checking.
        std::vector<Vec3> box(3, Vec3{0, 0, 0});
        if (!row->clickbox.empty()) {
            std::vector<std::string_view> points = Split(row->clickbox, u'_');
            for (size_t i = 0; i < points.size(); ++i) {
                farsail::Result<Vec3> p = TextTool::StringToVector3Base(points[i]);
                // A point past the third or one that can't be read is logged and skipped without
                // moving the others: if the second of three is bad, box[1] stays zero and the
                // third still goes to box[2].
                if (i >= box.size() || !p.ok()) {
                    farsail::engine::Log::Error("explore_scene_npc_type " + farsail::Format(key) +
                                                ": clickbox point \"" + std::string(points[i]) +
                                                "\" left out");
                    continue;
                }
                box[i] = p.value();
            }
        }
        SceneClickBoxes->emplace(key, std::move(box));
    }
}

// Groups level keys by chapter, then section. Each list follows the order of the table, not the
// size of the keys.
void TableMgr::InitLevelIds() {
    if (LevelIds) {
        return;
    }
    LevelIds.emplace();
    for (const auto& [key, row] : *Cache().levelTable()) {
        (*LevelIds)[row->chapter][row->section].push_back(key);
    }
}

// Finds the explore_type id from its RankProp. The map is neither cleared nor checked first, so a
// second run would report the rows as repeats.
void TableMgr::InitScoreIds() {
    for (const auto& [key, row] : *Cache().explore_typeTable()) {
        AddFirst(ScoreIds, row->RankProp, row->id, "ScoreIds (explore_type " + farsail::Format(key) + ")");
    }
}

void TableMgr::InitMonsterScene() {
    if (!MonsterScene) {
        MonsterScene.emplace();
    }
}

// Keyed by ModifyId rather than by the place's own key, so a lookup goes from the redirected id
// back to the place row.
void TableMgr::InitPicPlaceDatas() {
    ModifyPlaceData.emplace();
    for (const auto& [key, row] : *Cache().placeTable()) {
        AddFirst(*ModifyPlaceData, row->ModifyId, row,
                 "ModifyPlaceData (place " + farsail::Format(key) + ")");
    }
}

// The lists hold ModifyId values, not monster keys, and the same value can occur more than once
// under a link.
void TableMgr::InitSceneMonster() {
    MonsterInScene.emplace();
    for (const auto& [key, row] : *Cache().monsterTable()) {
        if (!row->Scenelink.empty()) {
            (*MonsterInScene)[row->Scenelink].push_back(row->ModifyId);
        }
    }
}

void TableMgr::InitMonsterType() {
    MonsterType.emplace();
    for (const auto& [monster, type] : PathTool::ReadToDicStr(Config::MonsterTypeReadPath())) {
        MonsterType->emplace(monster, type);
    }
}

void TableMgr::InitSceneMainSea() {
    SceneMainSea.emplace();
    for (const auto& [key, row] : *Cache().explore_areaTable()) {
        // The cell is read as a whole, so a failed result drops all the islands of that area, not
        // just one of them.
        farsail::Result<std::vector<int32_t>> islands = TextTool::SplitToInt(row->islandSceneId, u'|');
        if (!islands.ok()) {
            farsail::engine::Log::Error("explore_area " + farsail::Format(key) + ": islandSceneId \"" +
                                        row->islandSceneId + "\" left out");
            continue;
        }
        // An area with SceneId 50 and the cell "101|102" stores 101 -> 50 and 102 -> 50. An island
        // that two areas list stays with the first.
        for (int32_t island : islands.value()) {
            AddFirst(*SceneMainSea, island, row->SceneId,
                     "SceneMainSea (explore_area " + farsail::Format(key) + ")");
        }
    }
}

void TableMgr::InitPcUI() {
    // Three outcomes: a channel with OsType "3" sets isPC and loads the scales; any other channel
    // clears isPC and returns with pcUIRatio untouched; an unknown channel leaves isPC as it was
    // and still loads the scales.
    if (auto channel = Cache().channelTable()->Get(Config::ServerChannel)) {
        const bool isPC = channel->OsType == "3";
        UIManager::isPC = isPC;
        if (!isPC) {
            return;
        }
    }
    pcUIRatio.clear();
    for (const auto& [key, row] : *Cache().pc_uiTable()) {
        pcUIRatio.emplace(row->uiname, row->ratio);
    }
}

void TableMgr::InitHeroExamPos() {
    HeroExamPos.clear();
    for (const auto& [key, row] : *Cache().hero_exam_taskTable()) {
        // The cell is a building number followed by a point in brackets: "12(3,4)" is cut into
        // "12" and "(3,4)", the bracket staying with the point.
        const size_t open = row->BuildXY.find('(');
        farsail::ParseResult<int32_t> build =
            farsail::ParseInt32(std::string_view(row->BuildXY).substr(0, open));
        // Without a '(' the position is npos. The first substr then simply takes the whole cell,
        // but starting one at npos would throw, so this case must be turned into an error before
        // the point is cut out.
        farsail::Result<Vec2> pos =
            open == std::string::npos
                ? farsail::Result<Vec2>(farsail::Error{"no point"})
                : TextTool::StringToVector2(std::string_view(row->BuildXY).substr(open));
        if (!build.has_value() || !pos.ok()) {
            farsail::engine::Log::Error("hero_exam_task " + farsail::Format(key) + ": BuildXY \"" +
                                        row->BuildXY + "\" left out");
            continue;
        }
        // Reached only when both parts were read, so a bad row leaves no empty entry behind. Tasks
        // that share a building and a point are gathered in one list.
        std::vector<int32_t>& tasks = HeroExamPos[build.value][pos.value()];
        if (std::find(tasks.begin(), tasks.end(), key) == tasks.end()) {
            tasks.push_back(key);
        }
    }
}

void TableMgr::InitCityWarTable() {
    // Built once per manager, also when no row is above battle type 2.
    if (cityWarBuilt) {
        return;
    }
    cityWarBuilt = true;
    for (const auto& [key, row] : *Cache().city_war_battleTable()) {
        // Rows above type 2 are found by id and rows of type 1 by level. Type 2 and anything below
        // 1 go into neither map.
        if (row->BattleType > 2) {
            AddFirst(CityWarScene, row->id, row, "CityWarScene (city_war_battle)");
        } else if (row->BattleType == 1) {
            AddFirst(CityWarNorMonster, row->Lv, row, "CityWarNorMonster (city_war_battle)");
        }
    }
    // The map is copied out, sorted by level and filled again so that walking through it goes up
    // by level: rows met as 30, 10, 20 end as 10, 20, 30. This relies on the map keeping the order
    // of insertion.
    std::vector<std::pair<int32_t, std::shared_ptr<Table::city_war_battle>>> byLv(CityWarNorMonster.begin(),
                                                                                  CityWarNorMonster.end());
    std::stable_sort(byLv.begin(), byLv.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Must come after the copy and before the refill: emplace doesn't move a key that is already
    // there, so without it the old order would remain.
    CityWarNorMonster.clear();
    for (auto& [lv, row] : byLv) {
        CityWarNorMonster.emplace(lv, std::move(row));
    }
}
