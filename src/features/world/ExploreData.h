#pragma once
// ExploreData: the exploration rules kept for the exploration windows and the world
// scene's monster objects: which explore_pirate row stands behind a monster on the map,
// whether the player has the stamina for it, the day's counts, scores and the next refresh,
// position and layer texts, the display text of a battle record and the layouts of the
// scenes the records name.
//
// It reads the tables and the data tree at the moment of each call and keeps only its own
// fields between calls. It lives for the whole run: the re-login reset does not drop it, so
// IsFirstOpen and the scene layouts carry over. Missing rows answer the empty or zero
// value with one log line. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "boot/Single2.h"
#include "platform/base/OrderedMap.h"

namespace TreeData {
class MLstone;
class ExploreServ;
class EptRecoredTempListone;
}  // namespace TreeData
namespace Table {
struct explore_pirate;
}
class SceneData;
namespace farsail::engine {
class SceneObject;
class Transform;
}  // namespace farsail::engine

// One monster's configuration: the map entry (when it came from the sea map list) and
// its explore_pirate row (null when the row is missing).
class ExploreConfig {
public:
    std::string key;
    std::shared_ptr<TreeData::MLstone> monster;
    std::shared_ptr<Table::explore_pirate> config;
};

// One exploration battle as the script assembly keeps it; no native logic.
class EptHistory {
public:
    std::string cfgId;
    std::string SceneId;
    float x = 0;
    float y = 0;
    int32_t plane = 0;
    std::string awards;
    float damage = 0;
    std::vector<int32_t> heroList;
    int32_t userId = 0;
    std::vector<int32_t> userList;
};

class ExploreData : public Single2<ExploreData> {
public:
    // Kept for the script assembly.
    std::string shipKey;
    std::function<void()> RefreshEptShip;
    // The window the player watched before leaving for a battle (positive: an exploration
    // window; -1/-4 ladder, -2 union war, -5 union duel; 0 none).
    int32_t WatchType = 0;
    // Characters (UTF-16 units) per line of an award text.
    int32_t _AutoNewLineCount_Award = 30;
    // The exploration log has not been fetched in this run yet.
    bool IsFirstOpen = true;
    // The map object type being played (explore_scene_npc_type row).
    int32_t CurSceneNpcType = 1;
    // Scene layouts by scene name, read once each.
    farsail::OrderedMap<std::string, std::shared_ptr<SceneData>> sceneData;

    // The exploration type being played (explore_type row).
    int32_t CurExploreType() const { return _CurExploreType; }
    void CurExploreType(int32_t value) { _CurExploreType = value; }

    // ---- monsters and stamina
    // The entry of All.Sea.MLst keyed `key`, or null.
    std::shared_ptr<TreeData::MLstone> GetItemByKey(const std::string& key) const;
    // With tabId -1: the sea map entry of that key (entry and the row of its NpcId), else
    // the sea monster list's entry (only the row of its ExpId); false when neither holds
    // the key (config null). Any other tabId: only the row tabId, true.
    bool GetConfigByKey(const std::string& key, std::shared_ptr<ExploreConfig>& config, int32_t tabId) const;
    // Whether either server list still holds the key.
    bool GetConfigByKey(const std::string& key) const;
    // Whether a monster may be fought now: a big monster that left both lists is removed
    // from the scene ("怪物已刷新") and may not; otherwise when the type's stamina cost is 0
    // or SceneMainData::FirstPSTime reaches it.
    bool AsertMonsterPs(const std::string& key, bool isSmall, int32_t typeId);
    // The cost as an award text "320008_" + usePs; "" (after the same removal and toast)
    // for a monster that is gone.
    std::string GetMonsterPs(const std::string& key, bool isSmall, int32_t typeId);

    // ---- counts, scores and times
    // The times used today: Times of the type's entry in All.Explore.ExploreDataDic, or 0.
    int64_t GetCurNum(int32_t exploreType) const;
    int64_t GetSeaTimes(int32_t key) const { return GetCurNum(key); }
    // ExtraTimes of the same entry, or 0.
    int64_t GetExtraTimes(int32_t key) const;
    // DayTimes of the explore_scene_npc_type row plus GetExtraTimes.
    int64_t GetDayTimes(int32_t exploreType) const;
    // The translated DayDesc of the explore_scene_npc_type row, or "".
    std::string GetDescText(int32_t exploreType) const;
    // Score of the sea's entry in All.ExploreServ.SeaScoreDic, or 0.
    int64_t GetSeaScore(int32_t sea) const;
    TreeData::ExploreServ* GetExploreServ() const;
    // How many the player owns of the explore_type row's RankProp item.
    int64_t GetExploreScore(int32_t curExplore) const;
    // The assist-fight limit of explore_system row 1 for the player's level.
    int64_t GetAssistFightMaxTimes() const;
    // The next refresh of the current map object type, Unix seconds (server clock).
    int64_t RefreshTime() const;
    // True when All.Explore.CaveSendDic has no entry for the hero.
    bool CaveCanSend(int32_t heroId) const;
    // The power suggested for a pirate, by the exploration type of its npc type.
    int64_t GetSuggestPower(const Table::explore_pirate& exploreData) const;

    // ---- current type and log
    // Stores the type only when the exploration unlock of that type is open; returns it.
    int32_t RecordCurexploreType(int32_t CurexploreType);
    void RecordCurSceneNpcType(int32_t curSceneNpcType) { CurSceneNpcType = curSceneNpcType; }
    // The first call of the run fetches the log of the current exploration type through
    // "Explore/Search" (Our.Temp.IdType = CurExploreType, Our.Temp.Num = 1) and runs
    // `callback` after the reply; later calls run `callback` at once.
    void OpenLog(std::function<void()> callback);

    // ---- positions and layers
    std::string GetCurPosition(const TreeData::MLstone& item) const;
    // "坐标：{0}( {1}, {2})" with the scene's name and x, y rounded half to even.
    std::string GetCurPosition(int32_t sceneId, float x, float y) const;
    // 1-based number of the last rectangle of the scene_road Plane holding the point
    // (edges inside); 0 when none does.
    int32_t GetLayer(int32_t sceneId, float x, float y) const;
    static bool isInNum(float i, float small, float big) { return small <= i && i <= big; }

    // ---- records
    // The display text of one battle record for the given drinkers' names.
    std::string EptRecord(const TreeData::EptRecoredTempListone& oneRecord,
                          const std::vector<std::string>& userName) const;
    // Where a record's pirate stands in a scene: the point of its npc type at its level in the
    // scene's points, x and angle cut toward zero; (0, 0) when there is none.
    static std::pair<int32_t, int32_t> PiratePoint(const Table::explore_pirate& pirate, int32_t sceneId);
    // Item names, "*", counts and ","; optional line breaks; the last "," turned into "。".
    std::string GetAwardsMsc(std::string_view awards, bool autoNewline) const;
    // The translated hero names of a record's hero list, each followed by ",".
    std::string GetHeroListName(std::string_view herolist) const;
    // The names, each followed by ",".
    static std::string GetUserListName(const std::vector<std::string>& userlist);
    // For a mark laid over a record text: the line breaks before the first line holding
    // `tryfind` plus that line up to it (and `tryfind` when withtryfind); none when no line
    // holds it. Second: the pirate's name.
    std::pair<std::optional<std::string>, std::string> _WithOutLineEptcord(
        const TreeData::EptRecoredTempListone& ep, std::string_view tryfind, bool withtryfind) const;

    // ---- dispatched ships panel
    // Creates the panel "UIPrefab/Dispatch" under `paremt`, shown only while ships are out;
    // each press toggles it, starting collapsed. Null (logged) without the template.
    farsail::engine::SceneObject* InitShipSit(farsail::engine::Transform* paremt);
    // Fills the panel's list with the ships out (one cell per SceneId, X and Y).
    void ShowShipSit(farsail::engine::Transform* paremt);

    // ---- scene layouts
    // The layout of a scene read once per name (the layout cache used); null when it
    // cannot be read (logged, not kept).
    std::shared_ptr<SceneData> GetSceneData(const std::string& sceneName);

private:
    int32_t _CurExploreType = 1;
};
