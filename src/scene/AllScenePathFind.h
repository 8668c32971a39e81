#pragma once
// AllScenePathFind: takes the player to an NPC, a building, a portal, a scene or a point
// anywhere in the world. Init (once the tables are loaded) records where every NPC and
// building stands (AllScenePos: kind 0 NPCs, kind 1 buildings and task find positions,
// each map id -> scene id) and which scenes lead to which (the scene graph: links through
// portals, buildings that open a scene and NPCs that send the player elsewhere). A trip
// finds a chain of scenes (depth first, children before parents, the first chain found)
// and runs leg by leg: in each scene the player walks to what leads to the next scene of
// the chain and it is used; after each scene switch the scripts call
// PathFindingSceneAndPos to go on; in the target's scene the player walks to the target
// and the caller's callback runs. Each travel operation also has a quick form that
// switches straight to the target's scene and places the player next to the target.
//
// Chains are lists of scene ids (never text), so an id never matches inside a longer id.
// An id listed by two scenes stays with the first scene in table order (the repeat is
// logged once). The search keeps its own stack, so a large scene graph cannot overflow
// the machine stack. A process-wide singleton dropped at re-login. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "boot/Single2.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/Math.h"

class SceneNpcData;

// One scene of the scene graph. A link from A to B puts B in A's childs and A in B's
// parents, each at most once. Nodes are owned by AllScenePathFind::AllSceneNodes.
class PathNode {
public:
    std::int32_t sceneId = 0;
    std::vector<PathNode*> parents;
    std::vector<PathNode*> childs;
};

class AllScenePathFind : public Single2<AllScenePathFind> {
public:
    using Vec2 = farsail::engine::Vec2;
    using Action = std::function<void()>;
    using BeginCall = std::function<void(bool)>;
    using ScenePos = farsail::OrderedMap<std::int32_t, std::int32_t>;

    AllScenePathFind();

    // The scene graph by scene id.
    farsail::OrderedMap<std::int32_t, std::shared_ptr<PathNode>> AllSceneNodes;
    // kind -> (map id -> scene id), and the copy built with it for the scripts (the pub
    // heroes are only in the first).
    farsail::OrderedMap<std::int32_t, ScenePos> AllScenePos;
    farsail::OrderedMap<std::int32_t, ScenePos> AllScenePosBak;
    // The chain of the last search as "_" + ids joined by '_' (empty when none).
    std::string PathStr;
    // Scenes visited by the running search.
    std::vector<std::int32_t> FindOverIds;
    // The main-city shortcuts in table order ("1001_1002_1003" -> "1001_1003", ...).
    farsail::OrderedMap<std::string, std::string> MainCityStr;
    std::vector<std::string> MainCityStrKeys;
    // An NPC guide of a trip has been started; cleared by the scripts.
    bool isGuiding = false;
    // Kept over a scene switch, run once by GotoSceneProtalBack.
    Action GotoSceneProtalCallback;

    // ---- set-up and queries
    void Init();
    // The chain to enter after beginSceneId, ending with endSceneId; empty for none.
    std::vector<std::int32_t> Finding(std::int32_t beginSceneId, std::int32_t endSceneId);
    // Where an NPC stands (1005 when unknown); where a building stands (-1 when unknown).
    std::int32_t GetNpcInSceneId(std::int32_t npcId) const;
    std::int32_t GetBuildInSceneId(std::int32_t buildId) const;
    // The scene a building leads to, or -1; the scenes an NPC leads to (maybe none).
    static std::int32_t GetBuildSceneId(std::int32_t buildId);
    static std::vector<std::int32_t> GetNpcSceneId(std::int32_t npcId);
    // (x, angle) of the first portal of the current scene leading to sceneId, or (0, 0).
    static Vec2 GetPortalPosBySceneId(std::int32_t sceneId);
    // An NPC record with its own view "follow" (a new child of SceneMainData::NpcParent) for
    // a follower: a copy of this scene's record, else of the NPC's scene layout; null when
    // there is neither or no NPC parent.
    std::shared_ptr<SceneNpcData> GetFollowSceneNpc(std::int32_t npcId);
    static bool IsFindScene();

    // ---- travel (walking form, or the quick form with isQuck)
    void PlayerFindingScene(std::int32_t sceneId, Action callback, bool isQuck);
    void PlayerFindingNpc(std::int32_t npcId, Action callback, bool isQuck);
    void PlayerFindingBuilding(std::int32_t buildId, Action callback, bool isQuck);
    void PlayerFindingProtal(std::int32_t sceneId, std::int32_t protalId, Action callback, bool isQuck);
    void PlayerFindingSceneAndPos(std::int32_t sceneId, Vec2 endPoa, Action callback, bool isQuck,
                                  BeginCall beginFindCall);
    // Travel and act on arrival.
    void SceneFindNpcAndClick(std::int32_t npcId, Action callback, bool task);
    void SceneFindBuildingAndClick(std::int32_t buildId, Action callback);
    void SceneFindOurToClickShip(Action callback);
    void SceneFindOurToClickPeopel(Action callback);

    // ---- trip control
    // type: 0 NPC, 1 building, 2 portal; id -1 for none; sceneId -1 for none.
    void SceneFinding(std::int32_t type, std::int32_t id, std::int32_t sceneId, Action callback);
    void PathFindingSceneAndPos();
    // The end of a leg; run at the end of every player walk.
    void FindingClickPortal();

    // ---- quick forms
    void GotoSceneIdQuick(std::int32_t sceneId, Action callback);
    void GotoPosQuick(std::int32_t sceneId, Vec2 pos, Action callback, bool Nofade);
    void GotoSceneQuickInSameScene(Vec2 pos, Action callback, bool Nofade);
    void GotoPlaceNpcQuick(std::int32_t npcId, Action callback);
    void GotoPlaceBuildQucik(std::int32_t buildId, Action callback);
    void GotoPlaceProtalQucik(std::int32_t sceneId, std::int32_t portalId, Action callback);
    void GotoSceneOldPortal(std::int32_t sceneId, Action callback);
    void GotoSceneProtalBack();

    // The facing a quick jump asked for, applied once the jump is done.
    bool quickFaceLeft = false;

private:
    std::optional<std::int32_t> SceneOf(std::int32_t kind, std::int32_t id) const;
    void AddLink(std::int32_t from, std::int32_t to);
    // One search from a scene; the level-scene rule may start one nested search from 1001.
    bool Search(std::int32_t from, std::vector<std::int32_t> prefix, std::int32_t end);
    std::vector<std::int32_t> m_path;
    // FindOverIds as a set, for the visited test.
    std::unordered_set<std::int32_t> m_visited;
};
