#pragma once
// ScenePoint: the fixed places of the sea and island scenes where the world's events
// stand. Each scene's points come from its point file ("monsterPoint" + scene id: type '↕'
// level slot _ x '#' angle '#' floor, entries joined by '|'); the server's objects of these
// kinds are put onto the point that matches them, the client places the small spawns of the
// player's band of levels itself, one point per frame. The same reading builds the point set
// of any other scene for the exploration record screen. Main thread only.
//
// Levels: a level-shift type grows by the scene's last normal level less 1; a small spawn
// type maps its slot into the player's band (band base + the slot within the band size).
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "boot/Single2.h"
#include "data/generated/TreeDataFwd.gen.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "scene/ScenePoint_types.gen.h"

class SerNpcData;

namespace Table {
struct explore_pirate;
}

// One point of a point file.
class PointData {
public:
    // The explore row of the server object standing on the point.
    std::shared_ptr<Table::explore_pirate> tabData;
    PointType mosterType = PointType::none;
    // The level after adjustment: the key under which the point is kept.
    std::int32_t lv = 0;
    bool isEmpty = true;
    // (x along the floor, angle, 0).
    farsail::engine::Vec3 pointPos;
    std::int32_t floor = 0;
    // The server object standing on the point (the object refers back weakly).
    std::shared_ptr<SerNpcData> oldData;
};

class ScenePoint : public Single2<ScenePoint>, public ScenePointTables {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Action = std::function<void()>;
    using PointPtr = std::shared_ptr<PointData>;
    // Point type -> level -> point, both in file order.
    using Points = farsail::OrderedMap<PointType, farsail::OrderedMap<std::int32_t, PointPtr>>;
    // Editor markers: the marker and its point-file key '⋚' value.
    using Markers = std::vector<std::pair<Node, std::string>>;

    std::int32_t smallAeaHaveNum = 5;
    // The current scene's points.
    Points OnScenePointPoses;
    std::shared_ptr<Markers> editorPointData;
    std::shared_ptr<Markers> editorPointDataNor;
    // The boss and ground file, key -> value.
    farsail::OrderedMap<std::string, std::string> allBossAndGoundPos;
    // The current scene's plain points: number -> (x, angle, floor).
    farsail::OrderedMap<std::int32_t, farsail::engine::Vec3> OnScenePointPosesNor;
    std::int32_t beginLv = 1;
    // The point of the small spawn last beaten in battle.
    PointType OverPointType = PointType::none;
    std::int32_t OverPointLv = 0;
    std::vector<farsail::engine::RoutineHandle> addSmallIE;
    std::vector<farsail::engine::RoutineHandle> WaitIEs;
    // Spawn keys placed, per point type.
    farsail::OrderedMap<PointType, std::vector<std::string>> smallKeys;
    bool IsSea = false;
    // Editor layout aids, filled by the editor tooling.
    farsail::OrderedMap<std::int32_t, farsail::OrderedMap<std::int32_t, std::int32_t>> FloorHaveLens;
    farsail::OrderedMap<std::int32_t, std::int32_t> TopHaveLen;
    farsail::OrderedMap<std::int32_t, std::vector<farsail::engine::Vec3>> TopHaveBegin;

    // The level-shift set of the current scene's kind.
    const std::vector<PointType>& modifyLvs() const { return IsSea ? modifyLvSeas : modifyLvIslands; }

    // Loads the current scene's point file and plain point file; the parent is not used.
    void Init(const Node& parent);
    void InitData();
    void InitNorData();

    // The scene's last normal level less 1 for the point type's explore type (scene 0: the
    // current scene); 0 outside sea, island and cave scenes.
    std::int32_t ModifyLv(PointType pointType, std::int32_t sceneid);
    // The level of a point in the band `nowcut` (-1: the player's band), loading the
    // explore rows the point needs.
    std::int32_t ModifyCurLv(std::int32_t lv, std::int32_t SceneId, PointType pointype, std::int32_t nowcut);

    // Starts the small spawns of the current scene.
    void AddSmallMaster();
    // A routine placing the spawns of a type, one point per frame in file order; `callback`
    // after the last.
    farsail::engine::RoutineHandle AddSmallBase(PointType pointType, Action callback);
    // `SerTypeStr[typeId]` ":" scene ":0:" lv.
    std::string GetSerKey(std::int32_t typeId, const std::string& scene, std::int32_t lv) const;
    void AddOneSmallBase(PointType pointType, std::int32_t lv, Action callback);
    // Removes the placed spawns of a type and places them again.
    void ResetSmall(PointType pointType, Action callback);

    // The point a server object stands on in `points`; null when there is none.
    PointPtr GetPointData(const Points& points, const std::shared_ptr<SerNpcData>& oldData, bool remove);
    void AddOnePoint(const Points& points, const std::shared_ptr<SerNpcData>& oldData);
    void AddOneOnPoint(const std::shared_ptr<SerNpcData>& oldData);
    void RemoveOnOnePoint(const std::shared_ptr<SerNpcData>& oldData);
    // The point set of any scene with the objects of the sea list and the scene's own spawns.
    Points GetScenePoint(std::int32_t sceneId, std::int32_t NowCut);

    // "{0}层 ({1}, {2}) " with the floor from 1 and x and angle rounded; "找不到数据" when the
    // boss and ground file has no such point.
    std::string GetBossAndGround(std::int32_t sceneId, std::int32_t pointType, std::int32_t index) const;
    // "{0}层({1}, {2})" with x and angle as the file writes them.
    std::string GetBossAndGroundInTeam(const std::string& sceneId, const std::string& pointType,
                                       const std::string& index) const;

    // The point type of an explore npc type, by id or by its EnumKey; none when unknown.
    PointType GetPointTypeByTab(std::int32_t typeId) const;
    PointType GetPointTypeByTab(const std::string& typeName) const;
    // The caption (sea captions first); "" for none.
    static std::string GetPointTypeName(PointType pointType);
    static std::int32_t MonterRefreshIndex() { return 0; }

    // A point-file value "x#angle#floor" as (x, angle, 0) and the floor; false when it does not
    // read so.
    static bool ReadPointValue(std::string_view value, farsail::engine::Vec3& pos, std::int32_t& floor);
    // A point-file key "type↕level"; false when it does not read so.
    static bool ReadPointKey(std::string_view key, std::int32_t& type, std::int32_t& lv);
    // The explore npc type of a point type in a sea or island scene; 0 when it has none.
    std::int32_t ExploreTypeOf(PointType pointType, bool sea) const;

private:
    // A point file read as in InitData, for the scene `sceneId` of the kind `sea`.
    Points ReadPoints(std::int32_t sceneId, bool sea, std::int32_t sceneidForShift, std::int32_t nowcut);
    PointPtr GetBossData(const farsail::OrderedMap<std::int32_t, PointPtr>& points, std::int32_t index) const;
    void AddOneByMLstOne(const Points& points, const std::shared_ptr<TreeData::MLstone>& one);
    void AddSmallBaseNoOnScene(const Points& points, std::int32_t sceneId, PointType pointType);
    void StopRoutines(std::vector<farsail::engine::RoutineHandle>& handles);

    // Band resets sent during the current scene set-up, as scene ':' explore type.
    std::set<std::string> bandResetsSent;
};

// A picked box as the scripts exchange it in JSON (member names are the keys).
class PickBox {
public:
    std::int32_t eventType = 0;
    // The player's role id as decimal text.
    std::string userId;
    std::string boxSerId;
    std::int32_t endTime = 0;
    bool isSucc = false;

    PickBox() = default;
    PickBox(std::int32_t typeId, std::string boxSerId, std::int32_t endTime);
    std::string ToJson() const;
    // Reads the text written by ToJson; a malformed text is an error.
    static farsail::Result<PickBox> ToData(std::string_view jsonStr);
    static constexpr auto JsonMembers();
};

// A pirate-siege layout for the scripts; its values are set in the engine's editor.
class PirateSiegeMono : public farsail::engine::Behaviour {
public:
    std::int32_t shipLen = 8;
    std::int32_t len = 8;
    std::vector<std::int32_t> bridgePoss0;
    std::vector<std::int32_t> bridgePoss1;
    std::vector<std::int32_t> bridgePoss2;
    std::vector<std::int32_t> bridgePoss3;
    std::vector<std::int32_t> bridgePoss4;
};
