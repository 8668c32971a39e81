#pragma once
// PathFinding: the route graph of the current scene and the search over it. Init turns
// the layout's floors into floor nodes and bridge nodes (PathTree): floor 0, its
// bridges in layout order, floor 1, ... the last floor (whose bridges are ignored); a
// floor's children are its bridges, a bridge's child is the next floor. Finding walks
// the graph from the node under the start towards the end in one direction (up when
// the start angle is not above the end angle) and returns, of the routes that reach the
// end, the one with the least walking along x (ties: the route found first). Branches
// already dearer than the cheapest route found are not followed to their end.
// A route is a list of (x, angle) waypoints without the start; its last point is the end.
//
// Until an Init with floors the graph is empty and every search returns an empty route.
// float throughout. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/SingleMono2.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

class ItemPosData;
class RoleInfoOne;
class SecneFloorData;
class SerNpcData;
class IServerLog;

// One reported position of another player (a record of the sync reply). A negative Key
// reports player -Key as gone. The setters store only a value that differs.
class StepPosone {
public:
    std::int64_t Key() const { return _Key; }
    void Key(std::int64_t value) {
        if (value != _Key)
            _Key = value;
    }
    float X() const { return _X; }
    void X(float value) {
        if (value != _X)
            _X = value;
    }
    float Y() const { return _Y; }
    void Y(float value) {
        if (value != _Y)
            _Y = value;
    }
    const std::string& SId() const { return _SId; }
    void SId(const std::string& value) {
        if (value != _SId)
            _SId = value;
    }

private:
    std::int64_t _Key = 0;
    float _X = 0;
    float _Y = 0;
    std::string _SId;
};

// A position event kept for the scripts; userId is the player's own role id.
class UpdatePosData {
public:
    UpdatePosData() = default;
    UpdatePosData(std::int32_t type, float x, float angle);
    std::int32_t eventType = 0;
    std::string userId;
    float X = 0;
    float Y = 0;
    // Null for text that is not such an object.
    static std::shared_ptr<UpdatePosData> ToData(const std::string& text);
    std::string ToJson() const;
};

class PathTree {
public:
    using Vec2 = farsail::engine::Vec2;
    using Vec4 = farsail::engine::Vec4;

    // (xMin, xMax, angleMin, angleMax).
    Vec4 rect;
    // A bridge's crossing strip (centre x +- 0.1 over its angle range); a floor's rect.
    Vec4 rectModify;
    bool isBridge = false;
    // Bridge only: where a route leaves it onto the floor above, and meets it on its own floor.
    Vec2 upLoadPos;
    Vec2 downLoadPos;
    // Nodes one step lower and one step higher, in insertion order (the search order).
    std::vector<PathTree*> parents;
    std::vector<PathTree*> childs;

    void AddChild(PathTree* tree);
    // A bridge's waypoints in walking order (the first left out for the start node).
    void SetPos(std::vector<Vec2>& poses, bool isDownToUp, bool isBegin) const;
};

class PathFinding : public SingleMono2<PathFinding> {
public:
    using Vec2 = farsail::engine::Vec2;
    using Route = std::vector<Vec2>;
    using FloorList = std::vector<std::shared_ptr<SecneFloorData>>;

    PathFinding() = default;

    // The live instance, or null (never creates one).
    static PathFinding* Find();

    // Rebuilds the graph from the floors; isSea is not consulted (the scene type is).
    void Init(bool isSea, const std::shared_ptr<FloorList>& floorDatas,
              farsail::engine::Ref<farsail::engine::SceneObject> playerTran);
    // The first node whose rect holds the point (inclusive), or null (logged).
    PathTree* GetInPath(Vec2 pos) const;
    // The end moved onto a floor when it lies on none.
    Vec2 GetNewEnd(Vec2 end) const;
    Route Finding(Vec2 begin, Vec2 end, bool isPlayer, bool isMtMove);
    // Whether a point is off the walkable floors for position sync.
    bool IsOutPos(Vec2 targetpos) const;
    static farsail::engine::Vec4 ModifyRect(const PathTree& node) { return node.rectModify; }
    static bool isNear(Vec2 a, Vec2 b);

    // Graph state.
    std::vector<std::unique_ptr<PathTree>> allpath;
    std::vector<Vec2> FloorRects;     // (low, high) angle per floor
    std::vector<Vec2> OutFloorRects;  // (limit, target) per floor and a closing entry
    float outRang = 0.1f;
    // The last search's routes that were, each when found, the cheapest so far; the
    // chosen one last.
    std::vector<Route> allPoses;
    bool isInit = false;
    bool PlayerIsDownToUp = false;
    farsail::engine::Ref<farsail::engine::SceneObject> PlayerTran;
    // The views of other players by role id.
    farsail::OrderedMap<std::int64_t, std::shared_ptr<ItemPosData>> OtherPlayerDatas;
    // Run when the player's walk ends; emptied when a walk is stopped.
    std::function<void()> PlayerFindingOverEvent;

    // ---- position sync (PathFinding_sync.cpp)
    // The reply record of role infos.
    struct Rolelist {
        std::vector<std::shared_ptr<RoleInfoOne>> RoleInfoList;
    };
    // Posts the player's position once (callback after the reply was applied, or at once
    // where the pause rules say so); needAddMustId > 0 is added to the must-show list.
    // uwEid is not consulted.
    void UpDateServer(std::function<void()> callback, std::int64_t needAddMustId, std::int32_t uwEid);
    // Posts a prepared record under "Common/SyncPos" and applies the reply.
    void UpToSer(const std::string& dataStr, std::function<void()> callback);
    // Reads a reply; false (one error line naming the node key, nothing changed) for a
    // value that does not parse, and for an empty or HTML reply.
    bool SetDataByServerJson(const std::string& jsonStr);
    // Merges posLsts into the shown set and updates the views.
    void SetOtherPlayerDatasNew();
    std::shared_ptr<ItemPosData> AddOneItemPos(Vec2 pos, std::int64_t roleId,
                                               const std::shared_ptr<StepPosone>& data,
                                               const std::string& name, const std::string& skelPath,
                                               float speed, std::int32_t titleId, std::int32_t petId,
                                               std::int32_t serId, std::int32_t mountId);
    void AddOneItemPosAndSetTargetPos(Vec2 beginPos, Vec2 endPos, std::int64_t roleId,
                                      const std::shared_ptr<StepPosone>& data, const std::string& name,
                                      const std::string& skelPath, float speed);
    // The player's own view for its role id text, another player's view, or null.
    std::shared_ptr<ItemPosData> GetRoleData(const std::string& onekey) const;
    void ShowSerAni(std::int64_t roleId, std::int32_t aniId, bool isLeft);

    farsail::OrderedMap<std::int64_t, std::shared_ptr<StepPosone>> poses;
    std::vector<std::int64_t> InScenePeople;
    std::vector<std::shared_ptr<StepPosone>> posLsts;
    // Every role id received, oldest first, at most firstRoleLimit (oldest dropped first).
    std::vector<std::int64_t> firstRole;
    std::size_t firstRoleLimit = 5000;
    bool isSyncPos = false;
    float WaitTime = 1;
    std::function<void(const std::string&, const std::shared_ptr<ItemPosData>&)> AddOneOtherEvent;
    std::function<void(const std::string&)> RemoveOneOtherEvent;
    std::function<void()> AddAceBattleRole;
    // When installed, logs every sync exchange (redacted and bounded).
    static inline std::shared_ptr<IServerLog> logEvent;
    farsail::engine::RoutineHandle UpDataPosCo;
    std::function<void(ItemPosData&)> ClickRoleEvent;
    std::int32_t FindingNpcId = -1;

    // The end of a world turn: starts the walk asked for during the turn, if any.
    static void WorldChangeOver();

    // ---- walks (PathFinding_walk.cpp)
    using BeginCall = std::function<void(bool)>;
    using Action = std::function<void()>;
    // Walks the player to end. While the world turns only the end is kept (the callbacks
    // and isMtMove are dropped); ignored while collecting; without isInGamePlaying the
    // route stays on the view and nothing walks it.
    void PlayerFinding(Vec2 end, BeginCall beginFindCall = {}, Action callback = {}, Action runingcall = {},
                       bool isMtMove = false);
    // As PlayerFinding, right up to end (isMoveToMin, cleared on arrival before callback).
    void PlayerFindingNear(Vec2 end, BeginCall beginFindCall = {}, Action callback = {},
                           Action runingcall = {}, bool isMtMove = false);
    void PlayerFindingOtherPlayer(std::int64_t otherPlayerId);
    void GetPoses(ItemPosData& data, Vec2 endPos, bool isPlayer, bool isMtMove);
    void OtherFinding(ItemPosData& other, Vec2 endPos) { GetPoses(other, endPos, false, false); }
    static void StopFinding();
    // The end action of the player's walk.
    void PlayerFindingOver();
    // Brings begin up to a server object / another view and runs callback on arrival
    // (not when either is gone by then).
    void MoveToSerNear(const std::shared_ptr<ItemPosData>& begin, const std::shared_ptr<SerNpcData>& to,
                       Action callback);
    void MoveToSerNear(const std::shared_ptr<ItemPosData>& begin, const std::shared_ptr<ItemPosData>& to,
                       Action callback, bool isNear);

    // Walk state.
    Vec2 CacheFindEndPos;
    bool isHaveCacheEnd = false;
    // Crossing strips (xMin, xMax, angleMin, angleMax) of the bridges on the current walk.
    std::vector<farsail::engine::Vec4> ourMoveTo;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    farsail::engine::Routine SyncLoop();
    bool m_firstRoleBoundLogged = false;
    void StartPlayerWalk(Vec2 end, BeginCall beginFindCall, Action runingcall, bool isMtMove);
    void CollectStrips(const Route& route);
    farsail::engine::Routine MoveIE(std::shared_ptr<ItemPosData> data, BeginCall beginFindCall,
                                    Action runingcall, Action over);
    // Fills allPoses from the node at position `start` of allpath towards end (see Finding).
    void Explore(std::uint32_t start, Vec2 end, bool up, float beginX);
    // The search's route stack and its open nodes, kept between searches for their room.
    struct Frame {
        std::uint32_t node;       // position in m_nodes
        std::uint32_t routeSize;  // the route's length before its waypoints
        float cost;               // walking along x up to its last waypoint
        float lastX;
        std::uint32_t current;      // list position of the node being walked
        std::uint32_t next;         // in list order: the next position to enter
        std::uint32_t left, right;  // nearest first: the sorted range already taken
        bool sorted;
        double leftBound, rightBound;  // nearest first: the bounds of the next on each side
    };
    Route m_route;  // room for the route stack (its length is the search's own)
    std::vector<Frame> m_frames;
    std::vector<std::uint32_t> m_bestRank;
    bool m_finiteGraph = false;
    // allpath as one array, position for position, for the search: a node's rect and
    // waypoints and, each way (0: childs, up; 1: parents, down), its next nodes as a run
    // of m_links in list order, and for a floor whose next nodes are bridges the same
    // run sorted by the bridges' centre x in m_byX (kNoIndex: none).
    static constexpr std::uint32_t kNoIndex = 0xFFFFFFFFu;
    struct FlatNode {
        farsail::engine::Vec4 rect;
        Vec2 downLoadPos;
        Vec2 upLoadPos;
        std::uint32_t first[2];
        std::uint32_t count[2];
        std::uint32_t only[2];  // the one next node, when there is one
        std::uint32_t byX[2];
        bool isBridge;
    };
    struct ByX {
        float x;
        std::uint32_t index;  // list position among the node's next ones
    };
    std::vector<FlatNode> m_nodes;
    std::vector<std::uint32_t> m_links;
    std::vector<ByX> m_byX;
    // Builds m_nodes, m_links, m_byX and m_finiteGraph from allpath.
    void IndexByX();
};
