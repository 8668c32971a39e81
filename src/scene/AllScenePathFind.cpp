/*
 * Brings the player to a scene, an object or a position, by walking through linked scenes or by
 * jumping. Init records where NPCs and buildings stand and builds the graph of scene links, so it
 * must run before a search. For a walk, SceneFinding opens a request in SceneMainData, Finding
 * works out the chain of scenes, and each PathFindingSceneAndPos call takes one scene off it and
 * walks to the exit leading there; FindingClickPortal then uses that exit. The quick methods take
 * the target's place from a cached layout and change scene or reposition the player, walking only
 * when the target is near.
 */
#include "scene/AllScenePathFind.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "boot/Launch.h"
#include "features/guides/GuideMgr.h"
#include "features/guides/UnLockMgr.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Log.h"
#include "resources/AssetLoadOld.h"
#include "resources/SkelLoad.h"
#include "scene/ItemPosData.h"
#include "scene/NpcSceneMove.h"
#include "scene/PathFinding.h"
#include "scene/SceneData.h"
#include "scene/SceneFading.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "scene/SceneRecords.h"
#include "scene/SceneRoleInitPos.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/Msg.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::Log;
using Vec2 = farsail::engine::Vec2;

// A failed script call is only logged; callers carry on as if it had run.
void CallScript(const std::string& function) {
    farsail::Result<void> status = Launch::CallHotFixFun(function, "MainCallFix", {});
    if (!status.ok()) {
        Log::Error("MainCallFix." + function + ": " + status.error());
    }
}

bool InRange(std::int32_t id, std::int32_t low, std::int32_t high) {
    return id >= low && id <= high;
}

// The ids of a '_' list that read as whole numbers, in order.
std::vector<std::int32_t> IdList(std::string_view text) {
    std::vector<std::int32_t> ids;
    if (text.empty()) {
        return ids;
    }
    // Pieces that do not parse are dropped and repeats are kept: 12_x_7_12 gives 12, 7, 12.
    for (std::string_view piece : farsail::text::Split(text, u'_')) {
        if (farsail::ParseResult<std::int32_t> id = farsail::ParseInt32(piece)) {
            ids.push_back(id.value);
        }
    }
    return ids;
}

// The scene an object of the current layout stands in, with the angle of a rotation (an
// angle above 300 less 360).
Vec2 LayoutStand(const Vector3Asset& pos, const Vector3Asset& rota) {
    return {pos.x, SceneMainData::ModifyRota(rota.x)};
}

// An NPC's current (x, angle), derived from its layout the first time.
Vec2 NpcStand(SceneNpcData& npc) {
    npc.InitCurrentPos();
    return {npc.currentPos.x, SceneMainData::ModifyRota(npc.currentPos.y)};
}

// Building 9 is approached at an angle 5 less than its layout gives. For other buildings an angle
// above 300 is folded below zero, so 350 becomes -10 while 300 stays.
Vec2 BuildingStand(const SceneBuidingData& building) {
    Vec2 stand{building.pos->x, building.rota->x - (building.Id == 9 ? 5.0f : 0.0f)};
    if (stand.y > 300) {
        stand.y = building.rota->x - 360;
    }
    return stand;
}

std::int32_t CurrentScene() {
    return SceneMainData::CurrentSceneNameInt();
}

// The layout of a scene from the layout cache (read once).
std::shared_ptr<SceneData> LayoutOf(std::int32_t sceneId) {
    // A failed read becomes null and its error text is dropped here, so callers test for null and
    // log their own line.
    farsail::Result<std::shared_ptr<SceneData>> data = SceneData::ReadToFile(farsail::Format(sceneId), true);
    return data.ok() ? data.value() : nullptr;
}

// Without a route graph neither begin nor callback runs, so whatever the callback was meant to do
// is not done.
void WalkPlayer(Vec2 end, AllScenePathFind::BeginCall begin, AllScenePathFind::Action callback) {
    if (PathFinding* finder = PathFinding::Find()) {
        finder->PlayerFinding(end, std::move(begin), std::move(callback));
    } else {
        Log::Error("AllScenePathFind: no route graph for the walk");
    }
}

// The placed object of a layout map by id, or null.
template <typename Map>
auto Placed(const Map& objects, std::int32_t id) -> decltype(objects.begin()->second) {
    // The map's value type is returned by value, so with shared_ptr values the caller holds its
    // own share. A null stored under the id looks the same as a missing id.
    auto found = objects.find(id);
    return found == objects.end() ? nullptr : found->second;
}

// A run of whole ids inside a chain, or chain.end().
std::vector<std::int32_t>::iterator FindRun(std::vector<std::int32_t>& chain,
                                            const std::vector<std::int32_t>& run) {
    // Whole numbers are compared, where a text search for 1001 would also match inside 11001.
    return std::search(chain.begin(), chain.end(), run.begin(), run.end());
}

}  // namespace

// Lists the six ways to pass through one of the scenes 1001, 1002 and 1003 between the other two,
// each with the direct step that replaces it. Finding parses both texts as id lists, so a new pair
// must keep the '_' form and the first and last id of its key.
AllScenePathFind::AllScenePathFind() {
    MainCityStr.insert_or_assign("1001_1002_1003", "1001_1003");
    MainCityStr.insert_or_assign("1001_1003_1002", "1001_1002");
    MainCityStr.insert_or_assign("1002_1003_1001", "1002_1001");
    MainCityStr.insert_or_assign("1002_1001_1003", "1002_1003");
    MainCityStr.insert_or_assign("1003_1002_1001", "1003_1001");
    MainCityStr.insert_or_assign("1003_1001_1002", "1003_1002");
}

bool AllScenePathFind::IsFindScene() {
    return SceneMainData::IsFindScene;
}

// ------------------------------------------------------------------ tables

void AllScenePathFind::Init() {
    AllScenePos.clear();
    AllScenePosBak.clear();
    AllSceneNodes.clear();
    // Both kinds exist from the start, 0 for NPCs and 1 for buildings, so tables without rows
    // still give empty maps.
    for (auto* copy : {&AllScenePos, &AllScenePosBak}) {
        (*copy)[0];
        (*copy)[1];
    }
    // An id keeps the first scene that lists it; a repeat is logged once per id and kind.
    std::unordered_set<std::int64_t> repeats;
    // The scene rows are placed before the taskFindPos items, so a row wins over the text. Listing
    // an id again for the same scene only writes the same value.
    auto place = [&](std::int32_t kind, std::int32_t id, std::int32_t sceneId) {
        ScenePos& first = AllScenePos[kind];
        auto found = first.find(id);
        if (found != first.end() && found->second != sceneId) {
            // The kind goes in the upper 32 bits and the id in the lower: NPC 5 has key 5 and
            // building 5 has key 4294967301. The unsigned cast keeps a negative id from spreading
            // into the kind bits.
            if (repeats.insert((static_cast<std::int64_t>(kind) << 32) ^ static_cast<std::uint32_t>(id))
                    .second) {
                Log::Warning("AllScenePathFind: id " + farsail::Format(id) + " of kind " +
                             farsail::Format(kind) + " is listed by scenes " +
                             farsail::Format(found->second) + " and " + farsail::Format(sceneId) +
                             "; the first is kept");
            }
            return;
        }
        first.insert_or_assign(id, sceneId);
        AllScenePosBak[kind].insert_or_assign(id, sceneId);
    };

    auto scenes = TableCache::Instance().sceneTable();
    for (const auto& [sceneId, row] : *scenes) {
        // Scenes 5100 to 5200 pass this test but get no graph node below. Their objects can be
        // looked up, yet Finding gives no chain that leads there.
        if (InRange(sceneId, 5201, 5999)) {
            continue;
        }
        for (std::int32_t npc : IdList(row->npcIds)) {
            place(0, npc, sceneId);
        }
        for (std::int32_t building : IdList(row->buidings)) {
            place(1, building, sceneId);
        }
    }

    // The flag is captured by reference and tested right after the call, so this relies on
    // LoadText calling back before it returns.
    bool loaded = false;
    AssetLoadOld::Instance().LoadText("taskFindPos", [&](const std::string& text) {
        loaded = true;
        if (text.empty()) {
            Log::Warning("AllScenePathFind: taskFindPos is empty; no task find positions");
            return;
        }
        // Items have the form id_scene: 12_1003|40_1005 puts building 12 in scene 1003 and
        // building 40 in scene 1005, unless a scene row placed them already.
        for (std::string_view item : farsail::text::Split(text, u'|')) {
            std::vector<std::string_view> parts = farsail::text::Split(item, u'_');
            farsail::ParseResult<std::int32_t> id =
                parts.size() == 2 ? farsail::ParseInt32(parts[0]) : farsail::ParseResult<std::int32_t>{};
            farsail::ParseResult<std::int32_t> scene =
                parts.size() == 2 ? farsail::ParseInt32(parts[1]) : farsail::ParseResult<std::int32_t>{};
            if (!id || !scene) {
                Log::Warning("AllScenePathFind: taskFindPos item '" + std::string(item) + "' skipped");
                continue;
            }
            place(1, id.value, scene.value);
        }
    });
    if (!loaded) {
        Log::Warning("AllScenePathFind: taskFindPos is missing; no task find positions");
    }

    // The nodes must all exist before the links are made, because AddLink drops a link when either
    // end has no node.
    for (const auto& [sceneId, row] : *scenes) {
        if (!InRange(sceneId, 5100, 5999)) {
            auto node = std::make_shared<PathNode>();
            node->sceneId = sceneId;
            AllSceneNodes.insert_or_assign(sceneId, std::move(node));
        }
    }

    // An NPC from this list that is still unplaced goes to scene 1005, so SceneOf has an answer
    // for it and a trip can start. AllScenePosBak does not get these entries.
    if (SceneMainData::HeroPubIds) {
        ScenePos& npcs = AllScenePos[0];
        for (const auto& [story, npcId] : *SceneMainData::HeroPubIds) {
            if (npcs.find(npcId) == npcs.end()) {
                npcs.insert_or_assign(npcId, 1005);
            }
        }
    }

    // Portals, buildings and NPCs are linked in this order, and Search tries childs in the order
    // they were added, so reordering the loops can change which route is found.
    for (const auto& [sceneId, row] : *scenes) {
        if (InRange(sceneId, 5100, 5999)) {
            continue;
        }
        for (std::int32_t portal : IdList(row->protaIIds)) {
            AddLink(sceneId, SceneMainData::GetProtalSceneId(portal));
        }
        for (std::int32_t building : IdList(row->buidings)) {
            std::int32_t to = GetBuildSceneId(building);
            if (to != -1) {
                AddLink(sceneId, to);
            }
        }
        for (std::int32_t npc : IdList(row->npcIds)) {
            for (std::int32_t to : GetNpcSceneId(npc)) {
                AddLink(sceneId, to);
            }
        }
    }
}

// An end without a node, such as -1, drops the link quietly. Nodes refer to each other by plain
// pointers while AllSceneNodes owns them, so no link may be used after the map is cleared. The
// std::find tests keep a pair linked once however many exits join it.
void AllScenePathFind::AddLink(std::int32_t from, std::int32_t to) {
    auto a = AllSceneNodes.find(from);
    auto b = AllSceneNodes.find(to);
    if (a == AllSceneNodes.end() || b == AllSceneNodes.end()) {
        return;
    }
    PathNode* fromNode = a->second.get();
    PathNode* toNode = b->second.get();
    if (std::find(fromNode->childs.begin(), fromNode->childs.end(), toNode) == fromNode->childs.end()) {
        fromNode->childs.push_back(toNode);
    }
    if (std::find(toNode->parents.begin(), toNode->parents.end(), fromNode) == toNode->parents.end()) {
        toNode->parents.push_back(fromNode);
    }
}

// Follows the building's event to a scene number. A param of 1003 is the answer itself; one like
// 3:205:0_4:206:0 points on, and only its first item counts: event 205 is read and its param is
// taken as the scene. A missing row, an event of 0 or text that is no number gives -1.
std::int32_t AllScenePathFind::GetBuildSceneId(std::int32_t buildId) {
    TableCache& cache = TableCache::Instance();
    auto building = cache.buildingTable()->Get(buildId);
    if (!building || building->fun_event == 0) {
        return -1;
    }
    auto event = cache.fun_eventTable()->Get(building->fun_event);
    std::string param = event ? event->param() : std::string();
    if (param.empty()) {
        return -1;
    }
    if (param.find(":0") != std::string::npos) {
        std::string_view first = farsail::text::Split(param, u'_').front();
        std::vector<std::string_view> parts = farsail::text::Split(first, u':');
        farsail::ParseResult<std::int32_t> next =
            parts.size() > 1 ? farsail::ParseInt32(parts[1]) : farsail::ParseResult<std::int32_t>{};
        if (!next || next.value == 0) {
            return -1;
        }
        auto nextEvent = cache.fun_eventTable()->Get(next.value);
        // The pieces above are views into param, so next has to be parsed before param is
        // assigned. Only one step is followed; the new param must be a plain scene number.
        param = nextEvent ? nextEvent->param() : std::string();
    }
    farsail::ParseResult<std::int32_t> scene = farsail::ParseInt32(param);
    return scene ? scene.value : -1;
}

// An NPC can lead to several scenes: with param 1:205:0_2:206:0, and events 205 and 206 holding
// 1003 and 1002, the result is 1003, 1002. A param without ":0" gives nothing, even when it is a
// plain number. Items without a usable event are skipped.
std::vector<std::int32_t> AllScenePathFind::GetNpcSceneId(std::int32_t npcId) {
    std::vector<std::int32_t> scenes;
    TableCache& cache = TableCache::Instance();
    auto npc = cache.npcTable()->Get(npcId);
    if (!npc) {
        Log::Error("含有不存在的npcId" + farsail::Format(npcId));
        return scenes;
    }
    farsail::ParseResult<std::int32_t> eventId = farsail::ParseInt32(npc->npc_event);
    if (!eventId || eventId.value == 0) {
        return scenes;
    }
    auto event = cache.fun_eventTable()->Get(eventId.value);
    const std::string param = event ? event->param() : std::string();
    if (param.empty() || param.find(":0") == std::string::npos) {
        return scenes;
    }
    for (std::string_view item : farsail::text::Split(param, u'_')) {
        std::vector<std::string_view> parts = farsail::text::Split(item, u':');
        farsail::ParseResult<std::int32_t> next =
            parts.size() > 1 ? farsail::ParseInt32(parts[1]) : farsail::ParseResult<std::int32_t>{};
        if (!next || next.value == 0) {
            continue;
        }
        auto nextEvent = cache.fun_eventTable()->Get(next.value);
        if (!nextEvent) {
            continue;
        }
        if (farsail::ParseResult<std::int32_t> scene = farsail::ParseInt32(nextEvent->param())) {
            scenes.push_back(scene.value);
        }
    }
    return scenes;
}

// Init fills kinds 0 and 1 only, so a portal, kind 2, gets no answer from its tables. The empty
// result lets travel code notice an unknown NPC, which the 1005 of GetNpcInSceneId would hide.
std::optional<std::int32_t> AllScenePathFind::SceneOf(std::int32_t kind, std::int32_t id) const {
    auto objects = AllScenePos.find(kind);
    if (objects == AllScenePos.end()) {
        return std::nullopt;
    }
    auto found = objects->second.find(id);
    return found == objects->second.end() ? std::nullopt : std::optional<std::int32_t>(found->second);
}

std::int32_t AllScenePathFind::GetNpcInSceneId(std::int32_t npcId) const {
    return SceneOf(0, npcId).value_or(1005);
}

std::int32_t AllScenePathFind::GetBuildInSceneId(std::int32_t buildId) const {
    return SceneOf(1, buildId).value_or(-1);
}

// The first matching portal in map order is used. Without one the result is (0, 0), which a caller
// can't tell from a real stand at that point.
Vec2 AllScenePathFind::GetPortalPosBySceneId(std::int32_t sceneId) {
    if (SceneMainData::sceneData) {
        for (const auto& [id, portal] : SceneMainData::sceneData->portalDatas) {
            if (portal && SceneMainData::GetProtalSceneId(portal->Id) == sceneId) {
                return LayoutStand(*portal->pos, *portal->rota);
            }
        }
    }
    return {0, 0};
}

std::shared_ptr<SceneNpcData> AllScenePathFind::GetFollowSceneNpc(std::int32_t npcId) {
    std::shared_ptr<SceneNpcData> source;
    if (SceneMainData::sceneData) {
        source = Placed(SceneMainData::sceneData->npcDatas, npcId);
    }
    // An NPC that is not in the loaded scene is taken from the cached layout of the scene it
    // belongs to.
    if (!source) {
        std::shared_ptr<SceneData> layout = LayoutOf(GetNpcInSceneId(npcId));
        source = layout ? Placed(layout->npcDatas, npcId) : nullptr;
    }
    farsail::engine::SceneObject* parent = SceneMainData::NpcParent.Get();
    if (!source || parent == nullptr) {
        Log::Warning("AllScenePathFind: no follower record for NPC " + farsail::Format(npcId));
        return nullptr;
    }
    // The new view and Init are applied to a copy, so the layout's own record is not pointed at
    // the follower's object.
    std::shared_ptr<SceneNpcData> npc = source->Copy();
    farsail::engine::Transform* view = TranTool::AddChildOne(&parent->GetTransform());
    if (view == nullptr) {
        Log::Warning("AllScenePathFind: the NPC parent has no view template");
        return nullptr;
    }
    view->Owner().SetName("follow");
    npc->tran = &view->Owner();
    npc->Init(nullptr, -1, "");
    // In a sea scene the follower gets one fixed skeleton, whichever NPC it is. A view without the
    // scale/spine child is left as it is.
    if (SceneMainData::sceneType == tableMenu::scene_type::Sea) {
        if (farsail::engine::Transform* spine = view->Find("scale/spine")) {
            SkelLoad::LoadMeshSkel(spine, "middle/139999", 1, BossState::none);
        }
    }
    return npc;
}

// ------------------------------------------------------------------ the chain search

std::vector<std::int32_t> AllScenePathFind::Finding(std::int32_t beginSceneId, std::int32_t endSceneId) {
    // These members keep the traces of the last search and are emptied first; a stale m_visited
    // would close scenes off. The result holds the scenes still to enter, without the start, and
    // is empty when Search leaves no path.
    FindOverIds.clear();
    m_visited.clear();
    PathStr.clear();
    m_path.clear();
    Search(beginSceneId, {}, endSceneId);
    if (m_path.empty()) {
        return {};
    }
    // PathStr is written before the shortcut below, so it can differ from the chain that is
    // returned.
    for (std::int32_t id : m_path) {
        PathStr += "_" + farsail::Format(id);
    }
    std::vector<std::int32_t> chain;
    chain.reserve(m_path.size() + 1);
    chain.push_back(beginSceneId);
    chain.insert(chain.end(), m_path.begin(), m_path.end());
    // Chains of four or more scenes, start included, are shortened. From 1001 over 1002 and 1003
    // to 1007, the run 1001_1002_1003 becomes 1001_1003 and the result is 1003, 1007. At most one
    // run is replaced.
    if (chain.size() >= 4) {
        if (MainCityStrKeys.empty()) {
            for (const auto& [key, value] : MainCityStr) {
                MainCityStrKeys.push_back(key);
            }
        }
        for (const std::string& key : MainCityStrKeys) {
            std::vector<std::int32_t> run = IdList(key);
            auto at = FindRun(chain, run);
            if (at != chain.end()) {
                std::vector<std::int32_t> by = IdList(MainCityStr.find(key)->second);
                // The erase invalidates the old iterator and returns the spot where the run stood,
                // which the insert needs.
                at = chain.erase(at, at + static_cast<std::ptrdiff_t>(run.size()));
                chain.insert(at, by.begin(), by.end());
                break;
            }
        }
    }
    // The start was put in front so that runs beginning with it could match; now it is removed
    // wherever it occurs.
    std::erase(chain, beginSceneId);
    return chain;
}

// Searches depth first with its own stack, so a long chain does not deepen the call stack. It
// finds a way, not necessarily the shortest. The route is left in m_path, which Finding reads
// instead of the returned flag.
bool AllScenePathFind::Search(std::int32_t from, std::vector<std::int32_t> prefix, std::int32_t end) {
    // One frame per scene on the way: the scene and the next neighbour to try (children
    // first, then parents). The path of a frame is prefix + the scenes of the frames above
    // the first.
    struct Frame {
        PathNode* node;
        std::size_t next;
    };
    std::vector<Frame> stack;
    std::vector<std::int32_t> path = std::move(prefix);
    const std::size_t base = path.size();

    // Enters scene id: true when the search ends there with success.
    auto enter = [&](std::int32_t id, bool& failed) -> bool {
        failed = false;
        if (InRange(id, 5100, 5999)) {
            failed = true;
            return false;
        }
        if (InRange(id, 5000, 5099)) {
            // This writes into the open request, so SceneFinding has to store it before calling
            // Finding. The point remains the walk's target when PathFindingSceneAndPos finds no
            // exit to replace it.
            if (SceneMainData::IsFindScene && SceneMainData::sceneFindData) {
                SceneMainData::sceneFindData->endPos = {-14, 0};
            }
            // A scene from 5000 to 5099 is left by way of 1001, whatever its links. From 5003 to
            // 1004, m_path starts as 1001, and the nested search, given 1001 as prefix, makes it
            // 1001, 1004 if those two are linked.
            m_path = {1001};
            if (end != 1001) {
                Search(1001, {1001}, end);
            }
            return true;
        }
        // Links are followed both ways, so without this set two linked scenes would send the
        // search back and forth without end.
        if (!m_visited.insert(id).second) {
            failed = true;
            return false;
        }
        FindOverIds.push_back(id);
        auto found = AllSceneNodes.find(id);
        PathNode* node = found == AllSceneNodes.end() ? nullptr : found->second.get();
        if (node == nullptr) {
            failed = true;
            return false;
        }
        // Neighbours are compared with the end before one of them is entered, so a direct link
        // wins over a longer way through an earlier child. The end is matched without being
        // entered, so an end from 5000 to 5099 can still be found.
        for (const auto* list : {&node->childs, &node->parents}) {
            for (PathNode* near : *list) {
                if (near->sceneId == end) {
                    m_path = path;
                    m_path.push_back(end);
                    return true;
                }
            }
        }
        stack.push_back({node, 0});
        return false;
    };

    bool failed = false;
    if (enter(from, failed)) {
        return true;
    }
    while (!stack.empty()) {
        Frame& top = stack.back();
        const std::size_t childCount = top.node->childs.size();
        // One index runs through both lists: with 2 childs and 3 parents, 0 and 1 pick childs, 2
        // to 4 pick parents, and 5 means the scene is used up.
        if (top.next >= childCount + top.node->parents.size()) {
            stack.pop_back();
            // The first frame has no id in path, since the start is not part of the route. The
            // test keeps the prefix whole when that frame is dropped.
            if (path.size() > base) {
                path.pop_back();
            }
            continue;
        }
        PathNode* near =
            top.next < childCount ? top.node->childs[top.next] : top.node->parents[top.next - childCount];
        // This must happen before enter, which may grow the stack and move its frames; top must
        // not be used after that call.
        ++top.next;
        path.push_back(near->sceneId);
        const std::size_t depth = stack.size();
        if (enter(near->sceneId, failed)) {
            return true;
        }
        // An unchanged stack means enter refused the scene, so its id comes off again. Say 1001
        // links to 1002 and 1003, and 1003 to the end 1006: path grows to 1002, then 1002, 1001,
        // which is refused as visited; 1002 is used up, path becomes 1003, and m_path ends as
        // 1003, 1006.
        if (stack.size() == depth) {
            path.pop_back();
        }
    }
    return false;
}

// ------------------------------------------------------------------ travel

void AllScenePathFind::PlayerFindingScene(std::int32_t sceneId, Action callback, bool isQuck) {
    if (isQuck) {
        GotoSceneIdQuick(sceneId, std::move(callback));
    } else {
        // SceneFinding takes either an object or a scene, with -1 for the one not meant. Its type
        // is 0 for an NPC, 1 for a building and 2 for a portal.
        SceneFinding(0, -1, sceneId, std::move(callback));
    }
}

void AllScenePathFind::PlayerFindingNpc(std::int32_t npcId, Action callback, bool isQuck) {
    if (isQuck) {
        GotoPlaceNpcQuick(npcId, std::move(callback));
    } else {
        SceneFinding(0, npcId, -1, std::move(callback));
    }
}

void AllScenePathFind::PlayerFindingBuilding(std::int32_t buildId, Action callback, bool isQuck) {
    if (isQuck) {
        GotoPlaceBuildQucik(buildId, std::move(callback));
    } else {
        SceneFinding(1, buildId, -1, std::move(callback));
    }
}

void AllScenePathFind::PlayerFindingProtal(std::int32_t sceneId, std::int32_t protalId, Action callback,
                                           bool isQuck) {
    if (isQuck) {
        GotoPlaceProtalQucik(sceneId, protalId, std::move(callback));
    } else {
        // The walking form ignores sceneId: it reaches portals of the loaded layout, as SceneOf
        // has no portal entries to plan a longer trip with.
        SceneFinding(2, protalId, -1, std::move(callback));
    }
}

void AllScenePathFind::PlayerFindingSceneAndPos(std::int32_t sceneId, Vec2 endPoa, Action callback,
                                                bool isQuck, BeginCall beginFindCall) {
    if (isQuck) {
        // The begin callback gets true at once, before the jump is tried.
        if (beginFindCall) {
            beginFindCall(true);
        }
        GotoPosQuick(sceneId, endPoa, std::move(callback), false);
        return;
    }
    // The current scene needs its own branch, because SceneFinding answers such a request with a
    // message and drops the callback.
    if (sceneId == CurrentScene()) {
        WalkPlayer(endPoa, std::move(beginFindCall), std::move(callback));
        return;
    }
    // Once the chain is used up, SceneFinding is called with neither object nor scene and just
    // runs the callback, which is this second walk. The lambda is not mutable, so both functions
    // are copied into WalkPlayer.
    SceneFinding(0, -1, sceneId,
                 [endPoa, beginFindCall = std::move(beginFindCall), callback = std::move(callback)] {
                     WalkPlayer(endPoa, beginFindCall, callback);
                 });
}

// The task flag is passed on as isQuck, so true means a jump and false a walk. The NPC is looked
// up inside the callback because the loaded layout may be another one by then.
void AllScenePathFind::SceneFindNpcAndClick(std::int32_t npcId, Action callback, bool task) {
    PlayerFindingNpc(
        npcId,
        [npcId, callback = std::move(callback)] {
            if (SceneMainData::sceneData) {
                std::shared_ptr<SceneNpcData> npc = Placed(SceneMainData::sceneData->npcDatas, npcId);
                if (npc) {
                    npc->ClickItem(nullptr);
                }
            }
            if (callback) {
                callback();
            }
        },
        task);
}

void AllScenePathFind::SceneFindBuildingAndClick(std::int32_t buildId, Action callback) {
    PlayerFindingBuilding(
        buildId,
        [buildId, callback = std::move(callback)] {
            // A building missing from the layout is not clicked, but the callback still runs, so
            // its call is no proof of a click.
            if (SceneMainData::sceneData) {
                auto found = SceneMainData::sceneData->buidingDatas.find(buildId);
                if (found != SceneMainData::sceneData->buidingDatas.end() && found->second) {
                    found->second->ClickItem(nullptr);
                }
            }
            if (callback) {
                callback();
            }
        },
        true);
}

namespace {
void ClickOurView(const AllScenePathFind::Action& callback) {
    if (SceneMainData::OurItemPos) {
        SceneMainData::OurItemPos->ClickOur(nullptr);
    }
    if (callback) {
        callback();
    }
}
}  // namespace

// The target scene is chosen when this is called, not on arrival.
void AllScenePathFind::SceneFindOurToClickShip(Action callback) {
    PlayerFindingScene(
        UnLockMgr::GetHighRoleLvSeaID(), [callback = std::move(callback)] { ClickOurView(callback); }, true);
}

void AllScenePathFind::SceneFindOurToClickPeopel(Action callback) {
    PlayerFindingScene(
        1001, [callback = std::move(callback)] { ClickOurView(callback); }, true);
}

// ------------------------------------------------------------------ trip control

void AllScenePathFind::SceneFinding(std::int32_t type, std::int32_t id, std::int32_t sceneId,
                                    Action callback) {
    // An object in the loaded layout is walked to straight away, without opening a request or
    // touching IsFindScene. This branch also serves the last leg of a trip.
    const std::shared_ptr<SceneData>& here = SceneMainData::sceneData;
    if (sceneId == -1 && here) {
        if (type == 2) {
            auto found = here->portalDatas.find(id);
            if (found != here->portalDatas.end() && found->second) {
                WalkPlayer({found->second->pos->x, found->second->rota->x}, {}, std::move(callback));
                return;
            }
        } else if (type == 1) {
            auto found = here->buidingDatas.find(id);
            if (found != here->buidingDatas.end() && found->second) {
                WalkPlayer(BuildingStand(*found->second), {}, std::move(callback));
                return;
            }
        } else if (type == 0) {
            auto found = here->npcDatas.find(id);
            if (found != here->npcDatas.end() && found->second) {
                WalkPlayer(NpcStand(*found->second), {}, std::move(callback));
                return;
            }
        }
    }
    // From here a trip is open. A return below that does not go on to PathFindingSceneAndPos has
    // to clear the flag, or that method would treat the request as still running.
    SceneMainData::IsFindScene = true;
    auto request = std::make_shared<SceneFindingData>();
    request->type = type;
    // Despite its name, npcId holds the id of whatever type says, buildings and portals included.
    request->npcId = id;
    request->callback = callback;
    SceneMainData::sceneFindData = request;

    const std::int32_t current = CurrentScene();
    if (id == -1 && sceneId == -1) {
        if (callback) {
            callback();
        }
        SceneMainData::IsFindScene = false;
        return;
    }
    if (sceneId != -1) {
        if (sceneId == current) {
            Msg::Show("已在当前场景!");
            SceneMainData::IsFindScene = false;
            return;
        }
        if (!UnLockMgr::IsSceneOpen(farsail::Format(sceneId))) {
            Msg::Show("场景未解锁!");
            SceneMainData::IsFindScene = false;
            return;
        }
        request->sceneIds = Finding(current, sceneId);
        PathFindingSceneAndPos();
        return;
    }
    // An id of 0 counts as no object. An object that no table places, or one with an empty chain,
    // ends the trip without a message and without its callback.
    std::optional<std::int32_t> standing = id == 0 ? std::nullopt : SceneOf(type, id);
    if (!standing) {
        SceneMainData::IsFindScene = false;
        return;
    }
    request->sceneIds = Finding(current, *standing);
    if (request->sceneIds.empty()) {
        SceneMainData::IsFindScene = false;
        return;
    }
    PathFindingSceneAndPos();
}

void AllScenePathFind::PathFindingSceneAndPos() {
    // Holding a share keeps the request alive while the SceneFinding call below may put a new one
    // in its place.
    std::shared_ptr<SceneFindingData> request = SceneMainData::sceneFindData;
    if (!request || !SceneMainData::IsFindScene) {
        return;
    }
    // With no scenes left, the target is looked for in the loaded layout. The reset follows the
    // call because SceneFinding can set both the request and the flag again.
    if (request->sceneIds.empty()) {
        SceneFinding(request->type, request->npcId, -1, request->callback);
        SceneMainData::sceneFindData = std::make_shared<SceneFindingData>();
        SceneMainData::IsFindScene = false;
        return;
    }
    // The id is taken off before the walk, so the next call goes on with the rest: 1003, 1007
    // leaves 1007.
    const std::int32_t next = request->sceneIds.front();
    request->sceneIds.erase(request->sceneIds.begin());
    request->gotoSceneId = next;
    Log::Error("AllScenePathFind: next scene " + farsail::Format(next));
    // Scene 5000 is opened by the script instead of an exit, so the trip ends here.
    if (next == 5000) {
        SceneMainData::IsFindScene = false;
        CallScript("MainCallOpenLevelScene");
        return;
    }
    const std::shared_ptr<SceneData>& here = SceneMainData::sceneData;
    bool chosen = false;
    // Exits are tried as portals, then buildings, then NPCs, and the first one that leads to next
    // is taken. findType records the sort, and FindingClickPortal decides by it how to use the
    // exit.
    if (here) {
        for (const auto& [id, portal] : here->portalDatas) {
            if (portal && SceneMainData::GetProtalSceneId(portal->Id) == next) {
                request->findType = 2;
                SceneMainData::FindingProtalData = portal;
                request->endPos = LayoutStand(*portal->pos, *portal->rota);
                chosen = true;
                break;
            }
        }
        for (auto it = here->buidingDatas.begin(); !chosen && it != here->buidingDatas.end(); ++it) {
            if (it->second && GetBuildSceneId(it->second->Id) == next) {
                request->findType = 1;
                request->endPos = LayoutStand(*it->second->pos, *it->second->rota);
                chosen = true;
            }
        }
        for (auto it = here->npcDatas.begin(); !chosen && it != here->npcDatas.end(); ++it) {
            if (!it->second) {
                continue;
            }
            std::vector<std::int32_t> leads = GetNpcSceneId(it->second->Id);
            if (std::find(leads.begin(), leads.end(), next) != leads.end()) {
                if (it->second->Id == 37) {
                    SceneNpcData::SetStopLookAt(it->second->enemyMove.Get());
                }
                request->findType = 0;
                request->clickToOtherSceneNpcId = it->second->Id;
                request->endPos = NpcStand(*it->second);
                chosen = true;
            }
        }
    }
    // If no exit was chosen, endPos is still what the request held, for instance the point Search
    // stored. No callback is passed, which keeps the request's own one from running in a scene on
    // the way.
    WalkPlayer(request->endPos, {}, {});
}

void AllScenePathFind::FindingClickPortal() {
    if (!SceneMainData::IsFindScene) {
        return;
    }
    std::shared_ptr<SceneFindingData> request = SceneMainData::sceneFindData;
    const std::int32_t findType = request ? request->findType : 0;
    if (findType != 0) {
        if (std::shared_ptr<ScenePortalData> portal = SceneMainData::FindingProtalData) {
            // The shared record is cleared before the click, so a nested call can't click the
            // portal twice; the local share keeps it alive meanwhile.
            SceneMainData::FindingProtalData = nullptr;
            portal->ClickItem(nullptr);
        } else {
            CallScript("GotoFindDataScene");
        }
        return;
    }
    if (request && request->clickToOtherSceneNpcId != 0) {
        // While isGuiding is set, further calls do not start the guide again. The NPC and the
        // scene are stored before the script call so that they are in place when it runs.
        if (!isGuiding) {
            isGuiding = true;
            GuideMgr::Instance().param = farsail::Format(request->clickToOtherSceneNpcId);
            GuideMgr::Instance().gotoScene = request->gotoSceneId;
            CallScript("MainCallBeginGuide");
        }
        return;
    }
    CallScript("GotoFindDataScene");
}

// ------------------------------------------------------------------ quick forms

void AllScenePathFind::GotoSceneIdQuick(std::int32_t sceneId, Action callback) {
    const std::int32_t current = CurrentScene();
    if (sceneId != current) {
        // The scene being left is the default. When the chain has two or more scenes, the one
        // before the target replaces it, as if the player had walked: 1003, 1005, 1007 gives 1005.
        SceneMainData::QucikOldSceneName = SceneMainData::CurrentSceneName();
        SceneMainData::IsGotoProtalPos1 = true;
        std::vector<std::int32_t> chain = Finding(current, sceneId);
        if (chain.size() >= 2) {
            SceneMainData::QucikOldSceneName = farsail::Format(chain[chain.size() - 2]);
        }
    }
    SceneMainData::StopFinding();
    // Stored before GotoScene so that GotoSceneProtalBack can find it; a callback still waiting
    // there is overwritten.
    GotoSceneProtalCallback = std::move(callback);
    SceneMainData::GotoScene(farsail::Format(sceneId));
}

void AllScenePathFind::GotoPosQuick(std::int32_t sceneId, Vec2 pos, Action callback, bool Nofade) {
    auto row = TableCache::Instance().sceneTable()->Get(sceneId);
    const bool sea = row && row->scene_type == static_cast<std::int32_t>(tableMenu::scene_type::Sea);
    const float shift = sea ? 7.0f : 3.0f;
    const bool faceLeft = pos.x < 0;
    // The player stops short of the target, on the side nearer to x = 0. At sea -10 becomes -3,
    // elsewhere 10 becomes 7. The facing is taken before the shift, so a target at 2 that becomes
    // -1 still faces right.
    pos.x += faceLeft ? shift : -shift;
    if (sceneId == CurrentScene()) {
        const std::int32_t floor = SceneMainData::GetRealOnFloorIndex(pos.y, 0);
        const float away =
            std::abs(pos.x - (SceneMainData::OurItemPos ? SceneMainData::OurItemPos->currentPos.x : 0));
        // A near target on the same floor is walked to; the rest of this scene is reached by
        // repositioning. Without a player object its x counts as 0.
        if (floor == SceneMainData::FloorIndex() && away < SceneMainData::MinDis) {
            WalkPlayer(pos, {}, std::move(callback));
            return;
        }
        quickFaceLeft = faceLeft;
        GotoSceneQuickInSameScene(
            pos,
            [faceLeft, callback = std::move(callback)] {
                if (SceneMainData::OurItemPos) {
                    SceneMainData::OurItemPos->isLeft = faceLeft;
                    SceneMainData::OurItemPos->SetDir(faceLeft);
                }
                if (callback) {
                    callback();
                }
            },
            Nofade);
        return;
    }
    SceneMainData::GotoSceneBaseQuick(farsail::Format(sceneId), pos, std::move(callback));
}

void AllScenePathFind::GotoSceneQuickInSameScene(Vec2 pos, Action callback, bool Nofade) {
    // Nofade affects this flag alone. Whether the fade is used depends on a SceneFading instance
    // being there.
    if (!Nofade) {
        SceneMainData::isGoingToStoryScene = true;
    }
    auto place = [pos, callback = std::move(callback)] {
        SceneRoleInitPos::Instance().SetFirstPos(pos, false, true);
        // FloorIndex is read here, after the position is set, not when the lambda is made.
        SceneMainData::ChangeAlpha(SceneMainData::FloorIndex(), 1);
        SceneMainData::isGoingToStoryScene = false;
        if (SceneMove* view = SceneMove::Instance()) {
            view->SetWorldByPos();
        }
        if (SceneFading* fade = SceneFading::Instance.Get()) {
            fade->AddFadeOut(callback, 0.02f, false);
        } else if (callback) {
            callback();
        }
    };
    // With a fader, place is handed to its fade-in and the callback to the fade-out that place
    // adds. Without one, both run before this method returns.
    if (SceneFading* fade = SceneFading::Instance.Get()) {
        fade->AddFadeInt(std::move(place));
    } else {
        place();
    }
}

void AllScenePathFind::GotoPlaceNpcQuick(std::int32_t npcId, Action callback) {
    // SceneOf is used so that an unknown NPC is logged instead of sending the player to 1005. On
    // the failing paths the callback does not run.
    std::optional<std::int32_t> sceneId = SceneOf(0, npcId);
    if (!sceneId) {
        Log::Warning("AllScenePathFind: the scene of NPC " + farsail::Format(npcId) + " is not known");
        return;
    }
    std::shared_ptr<SceneData> layout = LayoutOf(*sceneId);
    std::shared_ptr<SceneNpcData> npc = layout ? Placed(layout->npcDatas, npcId) : nullptr;
    if (!npc) {
        Log::Warning("AllScenePathFind: NPC " + farsail::Format(npcId) + " is not in the layout of scene " +
                     farsail::Format(*sceneId));
        return;
    }
    GotoPosQuick(*sceneId, NpcStand(*npc), std::move(callback), false);
}

void AllScenePathFind::GotoPlaceBuildQucik(std::int32_t buildId, Action callback) {
    std::optional<std::int32_t> sceneId = SceneOf(1, buildId);
    if (!sceneId) {
        Log::Warning("AllScenePathFind: the scene of building " + farsail::Format(buildId) + " is not known");
        return;
    }
    std::shared_ptr<SceneData> layout = LayoutOf(*sceneId);
    std::shared_ptr<SceneBuidingData> b = layout ? Placed(layout->buidingDatas, buildId) : nullptr;
    if (!b) {
        Log::Warning("AllScenePathFind: building " + farsail::Format(buildId) +
                     " is not in the layout of scene " + farsail::Format(*sceneId));
        return;
    }
    // The 5 less for building 9 applies to jumps too: an angle of 40 becomes 35.
    GotoPosQuick(*sceneId, {b->pos->x, b->rota->x - (buildId == 9 ? 5.0f : 0.0f)}, std::move(callback),
                 false);
}

void AllScenePathFind::GotoPlaceProtalQucik(std::int32_t sceneId, std::int32_t portalId, Action callback) {
    // The caller names the scene because portals are not in the placement tables.
    std::shared_ptr<SceneData> layout = LayoutOf(sceneId);
    std::shared_ptr<ScenePortalData> portal = layout ? Placed(layout->portalDatas, portalId) : nullptr;
    if (!portal) {
        Log::Warning("AllScenePathFind: portal " + farsail::Format(portalId) +
                     " is not in the layout of scene " + farsail::Format(sceneId));
        return;
    }
    GotoPosQuick(sceneId, {portal->pos->x, portal->rota->x}, std::move(callback), false);
}

void AllScenePathFind::GotoSceneOldPortal(std::int32_t sceneId, Action callback) {
    // Unlike GotoSceneIdQuick, this leaves QucikOldSceneName and IsGotoProtalPos1 as they were.
    SceneMainData::StopFinding();
    GotoSceneProtalCallback = std::move(callback);
    SceneMainData::GotoScene(farsail::Format(sceneId));
}

void AllScenePathFind::GotoSceneProtalBack() {
    if (GotoSceneProtalCallback) {
        // The callback is moved out and the member emptied before the call, so it runs once and
        // may itself start a trip that stores a new one.
        Action call = std::move(GotoSceneProtalCallback);
        GotoSceneProtalCallback = nullptr;
        call();
    }
}
