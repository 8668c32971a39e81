/*
 * Puts the player, the drum and the camera in their starting positions when a scene is entered. A
 * caller with a definite point raises the lock in SceneMainData and places at once; the generic
 * SetFirstPos(gotoName) that follows finds the lock, clears it and leaves that placement alone.
 * Without the lock it chooses a pose itself from the travel flags, the saved poses or the portal
 * data. Each placement runs SetPlayPos before SetCameraPos, because the camera may read back the
 * position the player was just given.
 */
#include "scene/SceneRoleInitPos.h"

#include "data/AllValueData.h"
#include "data/LocalState.h"
#include "data/generated/TreeData.gen.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "scene/ItemPosData.h"
#include "scene/PathFinding.h"
#include "scene/SceneHigh.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::Vec3;

// Without a path finder the point comes back unchanged, so the placement still goes ahead.
Vec2 OnGround(Vec2 p) {
    PathFinding* finder = PathFinding::Find();
    return finder ? finder->GetNewEnd(p) : p;
}

// A missing table or row counts as not sea, and SetFirstPosLock then uses the smaller pull.
bool SceneIsSea(std::int32_t sceneId) {
    auto table = TableCache::Instance().sceneTable();
    if (!table) {
        return false;
    }
    auto row = table->Get(sceneId);
    return row && static_cast<tableMenu::scene_type>(row->scene_type) == tableMenu::scene_type::Sea;
}

// Null while the data tree or its local part does not exist, which SetFirstPos(gotoName) treats
// like a scene that has no saved pose.
std::shared_ptr<TreeData::ScenePosesone> Saved(const std::string& sceneName) {
    const std::shared_ptr<TreeData::Root>& root = AllValueData::Instance().rootData;
    if (!root || !root->Local()) {
        return nullptr;
    }
    return farsail::FindScenePose(*root->Local(), sceneName);
}

}  // namespace

// Empty until OurItemPos exists, so callers test Get() before they touch the view.
SceneRoleInitPos::Node SceneRoleInitPos::playTran() {
    return SceneMainData::OurItemPos ? SceneMainData::OurItemPos->item : Node{};
}

bool SceneRoleInitPos::isLock() {
    return SceneMainData::isSetPlayPos;
}
void SceneRoleInitPos::isLock(bool value) {
    SceneMainData::isSetPlayPos = value;
}

void SceneRoleInitPos::Debug(const std::string& line) const {
    if (isDebug) {
        farsail::engine::Log::Error(line);
    }
}

// The order of the branches is their priority: a quick-travel target, then the two portal flags,
// then the saved pose, and last the portal position as the fallback. Arriving through a portal
// therefore beats a pose saved for the same scene.
void SceneRoleInitPos::SetFirstPos(const std::string& gotoName) {
    if (isLock()) {
        isLock(false);
    } else {
        std::shared_ptr<TreeData::ScenePosesone> pos;
        if (SceneMainData::isQuickGotoPos) {
            // The corrected point is written back to SceneMainData as well as used here, so later
            // readers of QuickGotoPos get the spot the player was placed on.
            SceneMainData::QuickGotoPos = OnGround(SceneMainData::QuickGotoPos);
            pos = std::make_shared<TreeData::ScenePosesone>();
            pos->RoleX(SceneMainData::QuickGotoPos.x);
            pos->RoleY(SceneMainData::QuickGotoPos.y);
            pos->Dir(0);
        } else if (SceneMainData::IsGotoProtalPos1) {
            pos = SceneMainData::GetScenePosData(SceneMainData::QucikOldSceneName, gotoName);
        } else if (SceneMainData::IsGotoProtalPos) {
            pos = SceneMainData::GetScenePosData(SceneMainData::oldSceneName, gotoName);
        } else if (auto saved = Saved(gotoName)) {
            pos = saved;
        } else {
            pos = SceneMainData::GetScenePosData(SceneMainData::oldSceneName, gotoName);
        }
        Debug("SetPos");
        // A failed look-up still places the player, with a default-built pose.
        SetFirstPos(pos ? *pos : TreeData::ScenePosesone{}, true);
    }
    // Cleared on the locked path too, so a portal request that a specific placement overrode
    // cannot steer the next scene entry.
    SceneMainData::IsGotoProtalPos = false;
    SceneMainData::GotoSceneBaseQuickOver();
}

// RoleX guides the camera just when cameraUserPlayer is false or the player has no view; otherwise
// SetCameraPos takes x from the player's transform.
void SceneRoleInitPos::SetFirstPos(const TreeData::ScenePosesone& posData, bool cameraUserPlayer) {
    SetPlayPos(posData);
    SetCameraPos(posData.RoleX(), cameraUserPlayer);
    if (SceneMainData::OurItemPos) {
        SceneHigh::Instance().SetPosByBegin(*SceneMainData::OurItemPos);
    }
}

void SceneRoleInitPos::SetFirstPos(Vec2 pos, bool isLeft, bool cameraUserPlayer) {
    TreeData::ScenePosesone data;
    data.RoleX(pos.x);
    data.RoleY(pos.y);
    // Matches SetPlayPos, which reads 0 as left and any other value as right.
    data.Dir(isLeft ? 0 : 1);
    Debug("SetPos" + farsail::Format(pos.x));
    SetFirstPos(data, cameraUserPlayer);
}

void SceneRoleInitPos::SetFirstPosLock(const TreeData::ScenePosesone& posData, bool cameraUserPlayer) {
    isLock(true);
    SetFirstPos(posData, cameraUserPlayer);
}

void SceneRoleInitPos::SetFirstPosLock(Vec2 pos, bool isLeft, bool cameraUserPlayer, bool Modify) {
    isLock(true);
    if (Modify) {
        const float pull = SceneIsSea(SceneMainData::SceneId) ? 7.0f : 3.0f;
        // The facing comes from x before the pull and replaces the caller's isLeft. On land x = 20
        // becomes 17 facing right and -20 becomes -17 facing left; at sea the results are 13 and
        // -13.
        isLeft = pos.x < 0;
        pos.x += pos.x < 0 ? pull : -pull;
    }
    SetFirstPos(pos, isLeft, cameraUserPlayer);
}

// The y of the point is used as the angle around the drum, and z is dropped.
void SceneRoleInitPos::SetLevelPos(Vec3 worldPos) {
    isLock(true);
    SetFirstPos(Vec2{worldPos.x, worldPos.y}, false, true);
}

// On the way back from a battle nothing is touched, the lock included, so the generic entry
// decides the position.
void SceneRoleInitPos::SetSceneBeginPosZero() {
    if (SceneMainData::oldSceneName == "Battle") {
        return;
    }
    isLock(true);
    SceneMainData::SetOnFloorData(0);
    Debug("SetPos:0");
    SetFirstPos(Vec2{0, 0}, true, true);
}

// A lock that is already up wins: it is consumed here and the earlier placement stays.
void SceneRoleInitPos::SetProtalPos(const std::string& beginName, const std::string& gotoName) {
    if (isLock()) {
        isLock(false);
        return;
    }
    // From battle to "1006" the lock stays down, so a later generic entry can still replace this
    // position.
    if (!(SceneMainData::OldName == "Battle" && gotoName == "1006")) {
        isLock(true);
    }
    Debug("SetPos:protal");
    std::shared_ptr<TreeData::ScenePosesone> pos = SceneMainData::GetScenePosData(beginName, gotoName);
    SetFirstPos(pos ? *pos : TreeData::ScenePosesone{}, true);
}

// A pose is an x along the drum's axis and an angle around it. The x goes into the local position
// and the angle into the rotation about x, which is why the other components are 0.
void SceneRoleInitPos::SetPlayPos(const TreeData::ScenePosesone& posData) {
    SceneObject* player = playTran().Get();
    if (player) {
        player->GetTransform().SetLocalPosition(Vec3{posData.RoleX(), 0, 0});
    }
    // The corrected point decides just the floor; the player keeps the pose's own x and angle.
    const Vec2 ground = OnGround(Vec2{posData.RoleX(), posData.RoleY()});
    const std::int32_t floor = SceneMainData::GetOnFloorIndex(ground.y);
    SceneMainData::SetOnFloorData(floor);
    if (SceneMove* drum = SceneMove::Instance()) {
        if (posData.Dir() != 0) {
            drum->SetAniRunRight();
        } else {
            drum->SetAniRunLeft();
        }
    }
    if (SceneMainData::OurItemPos) {
        SceneMainData::OurItemPos->currentPos = Vec2{posData.RoleX(), posData.RoleY()};
        SceneMainData::OurItemPos->ReSetPetPos();
    }
    if (player) {
        player->GetTransform().SetLocalEulerAngles(Vec3{posData.RoleY(), 0, 0});
    }
    if (SceneObject* drumRoot = world.Get()) {
        const Vec3 e = drumRoot->GetTransform().LocalEulerAngles();
        // Turns the drum back by one floor step per floor: floor 0 gives no turn, floor 2 gives
        // minus two steps. The other two angles are kept.
        drumRoot->GetTransform().SetLocalEulerAngles(
            Vec3{-(SceneMainData::OneFloorRota() * static_cast<float>(floor)), e.y, e.z});
    }
    if (SceneMainData::OurItemPos) {
        SceneHigh::Instance().SetPosByBegin(*SceneMainData::OurItemPos);
    }
}

void SceneRoleInitPos::SetCameraPos(float roleX, bool cameraUserPlayer) {
    SceneMove* drum = SceneMove::Instance();
    SceneObject* cam = drum ? drum->CameraTran.Get() : nullptr;
    if (cam == nullptr) {
        return;
    }
    SceneObject* player = playTran().Get();
    if (cameraUserPlayer && player) {
        const Vec3 local = player->GetTransform().LocalPosition();
        // The range test and ModifyCamPos work on local coordinates, while CamearPos holds a world
        // position, so it is read back from the camera after the move.
        if (!SceneMainData::IsInCamPos(Vec2{local.x, local.y})) {
            const Vec3 camLocal = cam->GetTransform().LocalPosition();
            cam->GetTransform().SetLocalPosition(
                Vec3{SceneMainData::ModifyCamPos(local.x), camLocal.y, camLocal.z});
            drum->CamearPos = cam->GetTransform().Position();
            return;
        }
        // Within the range the camera centres on the player's world x, and the roleX argument is
        // dropped.
        roleX = player->GetTransform().Position().x;
    }
    Debug("SetCameraPos:" + farsail::Format(roleX));
    const Vec3 camWorld = cam->GetTransform().Position();
    drum->CamearPos = Vec3{roleX, camWorld.y, camWorld.z};
    cam->GetTransform().SetPosition(drum->CamearPos);
}
