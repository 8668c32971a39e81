#pragma once
// ExploreData: the exploration rules kept for the exploration windows. Only the current
// exploration kind and the one fetch of the exploration log per run live here so far; the
// monster, count, score and record helpers come with the rest of the exploration feature.
// It lives for the whole run: the re-login reset does not drop it. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "boot/Single2.h"

class ExploreData : public Single2<ExploreData> {
public:
    // The window the player watched before leaving for a battle (positive: an exploration
    // window; -1/-4 ladder, -2 union war, -5 union duel; 0 none).
    int32_t WatchType = 0;
    // Whether a server object may be fought now: a big object whose exploration record is
    // gone leaves the scene ("怪物已刷新") and may not; otherwise yes (the energy cost is
    // checked by the server's battle request).
    bool AsertMonsterPs(const std::string& key, bool isSmall, int32_t typeId);
    // Whether the sea list or the sea monster list still holds the record of a server key.
    bool GetConfigByKey(const std::string& key) const;
    // The exploration log has not been fetched in this run yet.
    bool IsFirstOpen = true;

    int32_t CurExploreType() const { return _CurExploreType; }
    void CurExploreType(int32_t value) { _CurExploreType = value; }

    // The day's times of an exploration kind: DayTimes of its explore_scene_npc_type row plus
    // the extra times of its entry in All.Explore.ExploreDataDic (0 without either).
    int64_t GetDayTimes(int32_t exploreType) const;
    // The times used today: Times of the kind's entry in All.Explore.ExploreDataDic, or 0.
    int64_t GetCurNum(int32_t exploreType) const;

    // The first call of the run fetches the log of the current exploration kind through
    // "Explore/Search" (Our.Temp.IdType = CurExploreType, Our.Temp.Num = 1) and runs
    // `callback` after the reply; later calls run `callback` at once.
    void OpenLog(std::function<void()> callback);

private:
    int32_t _CurExploreType = 1;
};
