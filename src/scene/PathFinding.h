#pragma once
// PathFinding: the route graph of the current scene and the search over it. Init turns
// the layout's floors into floor nodes and bridge nodes (PathTree): floor 0, its
// bridges in layout order, floor 1, ... the last floor (whose bridges are ignored); a
// floor's children are its bridges, a bridge's child is the next floor. Finding walks
// the graph from the node under the start towards the end in one direction (up when
// the start angle is not above the end angle), keeps every route that reaches the end
// and returns the one with the least walking along x (ties: the route found first).
// A route is a list of (x, angle) waypoints without the start; its last point is the end.
//
// Until an Init with floors the graph is empty and every search returns an empty route.
// float throughout. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "boot/SingleMono2.h"
#include "platform/engine/Math.h"
#include "util/OrderedMap.h"

class ItemPosData;
class SecneFloorData;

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
    std::vector<Route> allPoses;
    bool isInit = false;
    bool PlayerIsDownToUp = false;
    farsail::engine::Ref<farsail::engine::SceneObject> PlayerTran;
    // The views of other players by role id.
    farsail::OrderedMap<std::int64_t, std::shared_ptr<ItemPosData>> OtherPlayerDatas;
    // Run when the player's walk ends; emptied when a walk is stopped.
    std::function<void()> PlayerFindingOverEvent;

    // Posts the player's position at once (the position sync); callback after the reply.
    // Nothing is posted yet: the sync is not part of this client so far.
    void UpDateServer(std::function<void()> callback, std::int64_t needAddMustId, std::int32_t uwEid) {
        (void)callback;
        (void)needAddMustId;
        (void)uwEid;
    }

    // The end of a world turn (the walk's continuation after a floor change).
    static void WorldChangeOver();

private:
    void Explore(const PathTree& node, Route route, Vec2 end, bool up, bool isBegin);
};
