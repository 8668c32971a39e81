// SceneMainData: the floors of the loaded scene, the player's standing on them and the
// placement of the player for a scene entry or a story.
//
// Floor i owns the drum sector of width floorDatas[i].rotaAngle starting at the sum of
// the earlier sectors; its standing range is [floor.downPos.x, floor.upPos.x] (angles).
// Angles are normalised before every look-up: above 300 less 360, then the absolute value.
#include <cmath>

#include "boot/Config.h"
#include "data/generated/TreeData.gen.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "scene/SceneHigh.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "scene/SceneRoleInitPos.h"
#include "scene/SceneTypesAll.h"
#include "tables/rows/TableCache.gen.h"
#include "util/StringTool.h"

namespace {

using farsail::engine::Log;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using FloorList = std::vector<std::shared_ptr<SecneFloorData>>;

// Tracks which floor the player stands on and keeps the player and camera within its limits. In
// the player's position x runs along the floor and y is an angle about the X axis, not a height.
// SetOnFloorData sets the player's Floor and OnFloorData together, and the clamps, camera limits
// and angle steps read OnFloorData. SetInRangeFloor records in posEnmu which edge was passed, and
// CheckGotoUpOrDown needs that before it looks for a bridge, so clamping comes first. SetPlayPos,
// SetStoryPos and the two-name GetScenePosData also change floor through SetOnFloorData.
float Normalise(float angle) {
    return std::fabs(SceneMainData::ModifyRota(angle));
}

std::int32_t FloorCount(const std::shared_ptr<FloorList>& floors) {
    return floors ? static_cast<std::int32_t>(floors->size()) : 0;
}

// The floor record of index i, or null (logged) outside the floors.
SecneFloorData* FloorAt(std::int32_t i, const char* caller) {
    const std::int32_t count = FloorCount(SceneMainData::floorDatas);
    if (i < 0 || i >= count || !(*SceneMainData::floorDatas)[i]) {
        Log::Error(std::string("SceneMainData.") + caller + ": floor " + farsail::Format(i) +
                   " is not one of the " + farsail::Format(count) + " floors");
        return nullptr;
    }
    // A borrowed pointer: floorDatas keeps ownership, so it must not outlive the list entry.
    return (*SceneMainData::floorDatas)[i].get();
}

void RotateAboutX(farsail::engine::SceneObject& node, float angle) {
    Vec3 euler = node.GetTransform().LocalEulerAngles();
    node.GetTransform().SetLocalEulerAngles(Vec3{angle, euler.y, euler.z});
}

}  // namespace

std::int32_t SceneMainData::FloorIndex() {
    // The index lives in the player's record. Without one it reads as 0 and the setter drops the
    // value.
    return OurItemPos ? OurItemPos->Floor : 0;
}

void SceneMainData::FloorIndex(std::int32_t value) {
    if (OurItemPos) {
        OurItemPos->Floor = value;
    }
}

float SceneMainData::OneFloorRota() {
    return OnFloorData ? OnFloorData->rotaAngle : 0;
}

float SceneMainData::ModifyRota(float rota) {
    // Takes off at most one turn: 350 becomes -10, 300 stays 300, and negative angles pass
    // unchanged.
    return rota > 300 ? rota - 360 : rota;
}

std::int32_t SceneMainData::GetRealOnFloorIndex(float rotaY, std::int32_t otherScene) {
    std::shared_ptr<FloorList> floors = floorDatas;
    if (otherScene != 0) {
        farsail::Result<std::shared_ptr<SceneData>> layout =
            SceneData::ReadToFile(farsail::Format(otherScene), false);
        if (!layout) {
            // Callers must expect -1 here, and also from the last return when there are no floors.
            return -1;  // logged by the reader
        }
        floors = (*layout)->floorDatas;
    }
    const float angle = Normalise(rotaY);
    const std::int32_t count = FloorCount(floors);
    float start = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const float sector = (*floors)[i] ? (*floors)[i]->rotaAngle : 0;
        // The last fifth of a sector already counts as the next floor. With two sectors of 30,
        // angle 23 is below 24 and gives floor 0; 25 fails that test, then 30 + 24 > 25 gives
        // floor 1. An angle past the last limit gives the last floor.
        if (start + 0.8f * sector > angle) {
            return i;
        }
        start += sector;
    }
    return count - 1;
}

std::int32_t SceneMainData::GetOnFloorIndex(float rotaY) {
    const float angle = Normalise(rotaY);
    const std::int32_t count = FloorCount(floorDatas);
    for (std::int32_t i = 0; i < count; ++i) {
        const SecneFloorData* f = (*floorDatas)[i].get();
        // Unlike GetRealOnFloorIndex this tests the standing range, not the sector. With ranges 0
        // to 10 and 30 to 40, angle 11 still gives floor 0 through the extra degree, while 20 lies
        // in the gap and falls through to the last floor.
        if (f && f->floor->downPos->x <= angle && angle <= f->floor->upPos->x + 1) {
            return i;
        }
    }
    return count - 1;
}

void SceneMainData::SetOnFloorData(std::int32_t floorIndex) {
    // Checked before anything is written, so a bad index leaves the king node, the index and
    // OnFloorData as they were.
    SecneFloorData* floor = FloorAt(floorIndex, "SetOnFloorData");
    if (!floor) {
        return;
    }
    if (farsail::engine::SceneObject* king = mpvpKingTran.Get()) {
        king->SetActive(floorIndex == 0);
    }
    FloorIndex(floorIndex);
    OnFloorData = (*floorDatas)[floorIndex];
}

void SceneMainData::AddFloor() {
    // On the top floor the new index is refused by SetOnFloorData and the player stays put;
    // CutFloor behaves the same on floor 0.
    SetOnFloorData(FloorIndex() + 1);
}

void SceneMainData::CutFloor() {
    SetOnFloorData(FloorIndex() - 1);
}

float SceneMainData::GetFloorRota(bool isChangeToNext) {
    // In this method, GetPlayerRota and SetAllActive, true means the move to the floor below and
    // false the move up. Either way the sector returned is that of the lower floor of the pair.
    if (isChangeToNext) {
        const SecneFloorData* below = FloorAt(FloorIndex() - 1, "GetFloorRota");
        return below ? below->rotaAngle : 0;
    }
    return OneFloorRota();
}

float SceneMainData::GetPlayerRota(bool isChangeToNext) {
    const float a = OurItemPos ? OurItemPos->currentPos.y : 0;
    const std::int32_t f = FloorIndex();
    if (isChangeToNext) {
        const SecneFloorData* below = FloorAt(f - 1, "GetPlayerRota");
        if (!below) {
            return 0;
        }
        // The mirror of the upward case below, again using the lower floor's angles. With upPos.x
        // 10, rotaAngle 30, floorAngle 20 and the player at 35: (10 - 35) + (30 - 10 + 2) = -3.
        return (below->floor->upPos->x - a) + (below->rotaAngle - 0.5f * below->floorAngle + 2);
    }
    const SecneFloorData* above = FloorAt(f + 1, "GetPlayerRota");
    if (!above || !OnFloorData) {
        return 0;
    }
    // With rotaAngle 30, floorAngle 20, the next floor's downPos.x 35 and the player at 10: (30 -
    // 10 + 2) - (35 - 10) = -3.
    return (OnFloorData->rotaAngle - 0.5f * OnFloorData->floorAngle + 2) - (above->floor->downPos->x - a);
}

void SceneMainData::SetAllActive(bool isChangeToNext) {
    const std::int32_t f = FloorIndex();
    // Shows the floor being entered as well as the current one, so both are visible during the
    // change.
    SetFloorActive(isChangeToNext ? f - 1 : f + 1, true);
    SetFloorActive(f, true);
}

void SceneMainData::SetInRangeFloor(const Node& tran, Vec2& currentPos) {
    farsail::engine::SceneObject* node = tran.Get();
    if (!node || !OnFloorData) {
        return;
    }
    const OneFloorData& f = *OnFloorData->floor;
    farsail::engine::Transform& t = node->GetTransform();
    const Vec3 local = t.LocalPosition();
    // currentPos is the caller's own position and is corrected along with the node; its x is
    // written only when the node has passed an end of the floor.
    if (local.x < f.leftPos->x) {
        t.SetLocalPosition(Vec3{f.leftPos->x, f.leftPos->y, local.z});
        currentPos.x = f.leftPos->x;
    } else if (local.x > f.rightPos->x) {
        t.SetLocalPosition(Vec3{f.rightPos->x, f.rightPos->y, local.z});
        currentPos.x = f.rightPos->x;
    }
    if (Config::MoveLockOneLine) {
        // In one-line mode the angle is pinned to the middle of the range, so 30 to 40 gives 35.
        // posEnmu is set to up merely to be something other than middle, since CheckGotoUpOrDown
        // returns at once on middle and in this mode ignores which edge it is.
        currentPos.y = (f.downPos->x + f.upPos->x) / 2;
        RotateAboutX(*node, currentPos.y);
        posEnmu = PosEnmu::up;
        return;
    }
    // An angle exactly on an edge is still middle; only one beyond it is pulled back and marked
    // down or up. The mark therefore lasts only while the player keeps pushing outward, as the
    // next call with the clamped angle resets it to middle.
    if (currentPos.y < f.downPos->x) {
        currentPos.y = f.downPos->x;
        RotateAboutX(*node, currentPos.y);
        posEnmu = PosEnmu::down;
    } else if (currentPos.y <= f.upPos->x) {
        posEnmu = PosEnmu::middle;
    } else {
        currentPos.y = f.upPos->x;
        RotateAboutX(*node, currentPos.y);
        posEnmu = PosEnmu::up;
    }
}

void SceneMainData::CheckGotoUpOrDown(Vec2 pos, MoveDirY dirY, const std::function<void(bool)>& callback) {
    if (dirY == MoveDirY::idle || posEnmu == PosEnmu::middle) {
        return;
    }
    const std::int32_t f = FloorIndex();
    const std::int32_t count = FloorCount(floorDatas);
    if (dirY == MoveDirY::up) {
        if ((!Config::MoveLockOneLine && posEnmu != PosEnmu::up) || f >= count - 1) {
            return;
        }
        // Bridges belong to the lower floor of a pair: going up searches the current floor's,
        // going down those of the floor below. newFloorData is a shared field and keeps this floor
        // even if no bridge matches.
        newFloorData = OnFloorData;
    } else {
        if ((!Config::MoveLockOneLine && posEnmu != PosEnmu::down) || f <= 0) {
            return;
        }
        SecneFloorData* below = FloorAt(f - 1, "CheckGotoUpOrDown");
        if (!below) {
            return;
        }
        newFloorData = (*floorDatas)[f - 1];
    }
    if (!newFloorData || !newFloorData->bridges) {
        return;
    }
    for (const std::shared_ptr<OneFloorData>& b : *newFloorData->bridges) {
        // Both ends are excluded: a bridge from 2 to 5 takes x = 3 but not x = 2.
        if (b && b->leftPos->x < pos.x && pos.x < b->rightPos->x) {
            if (callback) {
                callback(dirY == MoveDirY::up);
            }
            // Back to middle so that the crossing is not reported again until SetInRangeFloor
            // marks an edge anew.
            posEnmu = PosEnmu::middle;
            return;
        }
    }
}

bool SceneMainData::IsInCamPos(Vec2 pos) {
    // During a scene story the camera limits do not apply, even with no floor set.
    if (isInSceneStory) {
        return true;
    }
    if (!OnFloorData) {
        return false;
    }
    return OnFloorData->leftCamPos->x <= pos.x && pos.x <= OnFloorData->rigthCamPos->x;
}

float SceneMainData::ModifyCamPos(float posX) {
    if (!OnFloorData) {
        return posX;
    }
    const float low = OnFloorData->leftCamPos->x;
    const float high = OnFloorData->rigthCamPos->x;
    // With limits 2 and 8, 1 becomes 2, 9 becomes 8 and 5 stays. Without a floor the value passes
    // unclamped.
    return posX < low ? low : (posX > high ? high : posX);
}

void SceneMainData::SetPlayPos(float roleX, float roleY, std::int32_t dir) {
    farsail::engine::SceneObject* node = OurItemPos ? OurItemPos->item.Get() : nullptr;
    if (node) {
        node->GetTransform().SetLocalPosition(Vec3{roleX, 0, 0});
    }
    // roleY is an angle, so the floor follows from it by the sector rule of GetRealOnFloorIndex.
    SetOnFloorData(GetRealOnFloorIndex(roleY, 0));
    if (SceneMove* move = SceneMove::Instance()) {
        if (dir != 0) {
            move->SetAniRunRight();
        } else {
            move->SetAniRunLeft();
        }
    }
    if (!OurItemPos) {
        return;
    }
    OurItemPos->currentPos = Vec2{roleX, roleY};
    if (node) {
        RotateAboutX(*node, roleY);
    }
    // Comes last because it is handed the player's record, which must already hold the new floor
    // and position.
    SceneHigh::Instance().SetPosByBegin(*OurItemPos);
}

void SceneMainData::SetStoryPos(Vec3 worldPos, std::int32_t oldFloorIndex) {
    isSetPlayPos = true;
    // -1 asks for the floor to be worked out from the angle in worldPos.y; any other value is used
    // as the floor index.
    if (oldFloorIndex == -1) {
        oldFloorIndex = GetRealOnFloorIndex(worldPos.y, 0);
    }
    SetOnFloorData(oldFloorIndex);
    if (farsail::engine::SceneObject* world = World.Get()) {
        farsail::engine::Transform& t = world->GetTransform();
        // worldPos packs three separate values: x is the world node's x, y its angle about the X
        // axis, and z the camera's local x. The world's own height is kept.
        t.SetLocalPosition(Vec3{worldPos.x, t.LocalPosition().y, 0});
        t.SetLocalEulerAngles(Vec3{worldPos.y, 0, 0});
    }
    if (SceneMove* move = SceneMove::Instance()) {
        if (farsail::engine::SceneObject* camera = move->CameraTran.Get()) {
            Vec3 p = camera->GetTransform().LocalPosition();
            camera->GetTransform().SetLocalPosition(Vec3{worldPos.z, p.y, p.z});
        }
    }
}

Vec3 SceneMainData::GetBasePos(std::int32_t oneHave, std::int32_t index, std::int32_t floor,
                               const std::shared_ptr<FloorList>& floors) {
    const std::int32_t count = FloorCount(floors);
    if (floor < 0 || floor >= count || !(*floors)[floor]) {
        Log::Error("SceneMainData.GetBasePos: floor " + farsail::Format(floor) + " is not one of the " +
                   farsail::Format(count) + " floors");
        return Vec3{};
    }
    const OneFloorData& f = *(*floors)[floor]->floor;
    const float width = f.rightPos->x - f.leftPos->x;
    // Spaces oneHave places evenly from the left end: from -6 to 6 with oneHave 4, index 1 gives
    // -6 + 12 / 4 * 1 = -3. The y returned is the middle angle of the floor's range. Precondition:
    // oneHave is not 0.
    return Vec3{f.leftPos->x + width / static_cast<float>(oneHave) * static_cast<float>(index),
                (f.upPos->x + f.downPos->x) / 2, 0};
}

std::shared_ptr<TreeData::ScenePosesone> SceneMainData::GetScenePosData() {
    farsail::engine::SceneObject* camera = SceneRoleInitPos::Instance().camTran.Get();
    if (!camera) {
        return nullptr;
    }
    auto pos = std::make_shared<TreeData::ScenePosesone>();
    if (OurItemPos) {
        pos->RoleX(OurItemPos->currentPos.x);
        pos->RoleY(OurItemPos->currentPos.y);
    }
    pos->FloorIndex(FloorIndex());
    pos->CamX(camera->GetTransform().Position().x);
    // The same coding that SetPlayPos takes: 0 faces left, and every other state, idle included,
    // is stored as 1.
    pos->Dir(moveDirX == MoveDirX::left ? 0 : 1);
    return pos;
}

namespace {

// Whether the fun_event row named by the text exists and leads back to `scene`.
bool LeadsBack(const std::string& functionId, const std::string& scene) {
    farsail::ParseResult<std::int32_t> id = farsail::ParseInt32(functionId);
    if (!id || functionId == "0") {
        return false;
    }
    auto row = TableCache::Instance().fun_eventTable()->Get(id.value);
    return row && row->param() == scene;
}

// The function ids of an NPC's fun_event param (the ":0" form lists several).
std::vector<std::string> FunctionIds(const std::string& param) {
    // Without ":0" the whole param is one id. Otherwise the ids sit between the first two '#', in
    // pieces split by '_', each id between its first two colons: "a#5:12:0_7:13:0#b" gives "12"
    // and "13".
    if (param.find(":0") == std::string::npos) {
        return {param};
    }
    std::vector<std::string> ids;
    const std::size_t hash = param.find('#');
    if (hash == std::string::npos) {
        return ids;
    }
    const std::size_t next = param.find('#', hash + 1);
    const std::string body =
        param.substr(hash + 1, next == std::string::npos ? std::string::npos : next - hash - 1);
    std::size_t begin = 0;
    // The <= lets an empty last piece through; it has no colon and adds nothing.
    while (begin <= body.size()) {
        const std::size_t end = body.find('_', begin);
        const std::string piece =
            body.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        const std::size_t colon = piece.find(':');
        if (colon != std::string::npos) {
            const std::size_t colon2 = piece.find(':', colon + 1);
            ids.push_back(piece.substr(colon + 1,
                                       colon2 == std::string::npos ? std::string::npos : colon2 - colon - 1));
        }
        if (end == std::string::npos) {
            break;
        }
        begin = end + 1;
    }
    return ids;
}

}  // namespace

std::shared_ptr<TreeData::ScenePosesone> SceneMainData::GetScenePosData(const std::string& beginSceneName,
                                                                        const std::string& toSceneName) {
    // Read before standAt runs, because SetOnFloorData replaces the floor this width comes from.
    const float floorRota = OneFloorRota();
    auto result = std::make_shared<TreeData::ScenePosesone>();
    farsail::Result<std::shared_ptr<SceneData>> layout = SceneData::ReadToFile(toSceneName, true);
    if (!layout) {
        return result;
    }
    const SceneData& data = **layout;
    auto standAt = [&](const Vector3Asset& pos, std::int32_t floorIndex) {
        result->RoleX(pos.x);
        // Takes the floors as equally wide: with a width of 30, floor 2 stands at 60.
        result->RoleY(floorRota * static_cast<float>(floorIndex));
        result->Dir(pos.x < 0 ? 1 : 0);
        // Besides filling the record this changes the current floor. The index comes from the
        // layout just read but is checked against floorDatas, so the current floors must already
        // be those of toSceneName.
        SetOnFloorData(floorIndex);
        return result;
    };
    // This pair of scenes prefers NPC 12 over any portal; if that NPC is absent the normal search
    // goes on.
    if (beginSceneName == "5000" && toSceneName == "1001") {
        auto npc = data.npcDatas.find(12);
        if (npc != data.npcDatas.end() && npc->second) {
            return standAt(*npc->second->pos, npc->second->floorIndex);
        }
    }
    // Portals are tried before NPCs, and the first one whose function leads back to the scene left
    // decides the place.
    for (const auto& [key, portal] : data.portalDatas) {
        if (!portal) {
            continue;
        }
        auto row = TableCache::Instance().fun_eventTable()->Get(portal->funEvent);
        if (row && row->param() == beginSceneName) {
            return standAt(*portal->pos, portal->floorIndex);
        }
    }
    for (const auto& [key, npc] : data.npcDatas) {
        if (!npc) {
            continue;
        }
        farsail::ParseResult<std::int32_t> funId = farsail::ParseInt32(npc->prarm);
        if (!StringTool::IsInt(npc->prarm) || !funId) {
            continue;
        }
        auto row = TableCache::Instance().fun_eventTable()->Get(funId.value);
        if (!row || row->param().empty()) {
            continue;
        }
        // An NPC reaches a scene through two fun_event rows: its own row's param names further
        // rows, and one of those must have the old scene as its param.
        for (const std::string& id : FunctionIds(row->param())) {
            if (LeadsBack(id, beginSceneName)) {
                return standAt(*npc->pos, npc->floorIndex);
            }
        }
    }
    // No way back found: a blank record, not null, and the current floor is left alone. A layout
    // that cannot be read ends the same way.
    return result;
}
