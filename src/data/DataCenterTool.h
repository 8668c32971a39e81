#pragma once
// Queries that combine the player data tree with the configuration tables: the
// handbook entries and totals, whether a hero's handbook entry can rise, whether a
// time lies in the current game day, bits of a flag word and the price cells of
// the recharge tables for a currency. Stateless; reads the tree from the root and
// the tables from TableCache at each call. Main thread only.
//
// Handbook types: 1 places, 2 monsters, 3 treasures (TableMgr::TreasureData: the prop
// rows of prop_type 4; none before the table manager's set-up),
// 5 equipment, 6 inscriptions, 7 the whole exploration book (1, 2 and 3).
// Price cells hold items joined by '|', each a currency code and a value joined by
// '#'; a row without the currency asked for (or a value that is no number) prices
// at 0 with one warning line.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boot/Config.h"
#include "platform/base/NumberFormat.h"
#include "tables/TableDict.h"

namespace Table {
struct union_lv;
}

// One handbook entry as the handbook windows show it.
class HandbookItem {
public:
    std::int32_t Id = 0;
    std::string Desc;
    std::string Title;
    std::string Name;
    std::int32_t State = 0;
    std::string Awards;
    std::int32_t Lv = 0;
    std::string Path;
};

class DataCenterTool {
public:
    // The entry `id` of handbook type 1, 2 or 3; null for another type or an id its
    // table lacks.
    static std::shared_ptr<HandbookItem> GetConfigItem(std::int32_t typ, std::int32_t id);
    // {collected, possible, next score step, score} of the type; `state` receives the
    // type's score marks ("0" when it has none).
    static std::array<std::int32_t, 4> GetTotalItem(std::int32_t typ, std::string& state);
    // Whether the owned hero's handbook entry can be raised one step.
    static bool CanUpPicHero(std::int32_t heroId);
    // Whether `targetTime` lies at or after the start of the current game day
    // (All.Global.RefreshTime - 86400). The 64-bit form keeps the low 32 bits.
    static bool isInRefreshTodayTime(std::int32_t targetTime);
    static bool isInRefreshTodayTime(std::int64_t targetTime);
    // Whether bit `num` (modulo 32) of `all` is set; bit 31 is the sign bit.
    static bool IsHaveBinary(std::int32_t all, std::int32_t num);

    // The value text of the first item of row `id`'s cell (`backdata`) whose currency
    // code equals `configDollar` (-1: Config::Dollar); "" when none does.
    template <typename Row>
    static std::string GetPieceSource(const farsail::tables::TableDict<Row>& Source,
                                      const std::function<std::string(const Row&)>& backdata, std::int32_t id,
                                      std::int32_t configDollar) {
        std::shared_ptr<Row> row = Source.Get(id);
        return row ? PriceOf(backdata(*row), configDollar) : std::string();
    }
    static float GetRecharge_price(std::int32_t id, std::int32_t Dollar);
    static std::string GetRecharge_total_award(std::int32_t id);
    static float GetActive_first_gift_system(std::int32_t id);

    // The value of the currency in one price cell ("" when absent).
    static std::string PriceOf(std::string_view cell, std::int32_t configDollar);

    // ---- exploration handbook badges (HotRote::PicExploreTree, tabs 1 places,
    // 2 monsters, 3 treasures)
    // A node per row id of `table` under tab `tab`, each with children "0" and "1".
    template <class Table>
    static void SetPicExploreHotTree(const Table& table, std::int32_t tab) {
        for (const auto& [id, row] : table) {
            AddPicExploreNode(tab, id);
        }
    }
    // A node per handbook_detailed row of handbook_type `tab` under that tab.
    static void SetDetialExploreHotTree(std::int32_t tab);
    // For each entry of a handbook map (keyed by decimal id), in map order: the entry's
    // child "1" is 1 when `state(entry)` is 1, else 0; a key the tab lacks is logged.
    // Nothing while the handbook is locked (unlock 31). The key and level readers are
    // the callers' and not used here.
    template <class Map, class State, class Key, class Level>
    static void CheckPicExploreHotTree(const Map& map, std::int32_t tab, State state, Key /*key*/,
                                       Level /*level*/) {
        if (!ExploreBadgesOpen()) {
            return;
        }
        for (const auto& [key, entry] : map) {
            SetPicExploreState(tab, key, entry && state(*entry) == 1);
        }
    }
    // The node `id` of tab `tab` is 1 while the player owns the item `id`.
    static void CheckPicExploreStatus(std::int32_t id, std::int32_t tab);
    // The opposite test: the node `id` of tab `tab` is 1 while the player owns none of item `id`.
    static void CheckPicExploreTreasue(std::int32_t id, std::int32_t tab);

    // ---- union task badges (HotRote::PicUnionTaskTree: "0" build tasks, "1" growth tasks)
    // Over a mission record (`time` reads its last refresh, `tasks` its task map, `state`
    // a task's state) for child `childId`: the child's subtree is zeroed once the day's
    // tasks of that kind are used up (BuildTimes / GrouthTaskTimes of the union's level);
    // otherwise the root is raised while the missions were last refreshed before today (or
    // never, in a union); otherwise the root is 0 and each task's node (added when missing)
    // is 1 while its state is 0. Nothing changes while the record of the player's union
    // (its level) is not cached.
    template <class Node, class Time, class Tasks, class State>
    static void CheckPicUnionTask(const Node& node, Time time, Tasks tasks, State state,
                                  const std::string& childId) {
        std::vector<std::pair<std::string, bool>> open;
        if (const auto& map = tasks(node)) {
            for (const auto& [key, task] : *map) {
                open.emplace_back(key, task && state(*task) == 0);
            }
        }
        SetPicUnionTask(time(node), open, childId);
    }
    // The union_lv row of the player's union; null without a union, while its record is
    // not cached, or when the table lacks its level.
    static std::shared_ptr<Table::union_lv> GetMyUnionLv();

private:
    static void AddPicExploreNode(std::int32_t tab, std::int32_t id);
    static bool ExploreBadgesOpen();
    static void SetPicExploreState(std::int32_t tab, std::string_view key, bool collected);
    static void SetPicUnionTask(std::int64_t time, const std::vector<std::pair<std::string, bool>>& open,
                                const std::string& childId);
};
