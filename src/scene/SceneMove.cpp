/*
 * Drives the player, the camera and a world whose floors are arranged around a drum that turns
 * about the X axis. Init finds the nodes and gathers per-floor tables of billboards, materials and
 * floor nodes, keyed by the floor's child index from 0; InitLater then sets isInited, without
 * which OnLateUpdate ignores input. Move only records direction and speed, and OnLateUpdate turns
 * them into a position each frame before the camera follows. isChangingWorld suspends that step
 * and the visibility updates. Nodes are kept as handles that can become null, so they are resolved
 * and tested at each use.
 */
#include "scene/SceneMove.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "boot/Config.h"
#include "boot/Launch.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "scene/ItemPosData.h"
#include "scene/JoystickController.h"
#include "scene/PathFinding.h"
#include "scene/SceneData.h"
#include "scene/SceneHigh.h"
#include "scene/SceneMainData.h"
#include "scene/SceneRecords.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/UIManager.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"

using farsail::engine::Log;
using farsail::engine::Quat;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using Vec2 = farsail::engine::Vec2;
using Vec3 = farsail::engine::Vec3;
using SceneType = tableMenu::scene_type;

namespace {

// A null start or a missing path both give null, so the result of one search can feed the next
// without a test in between.
SceneObject* FindUnder(Transform* from, std::string_view path) {
    Transform* t = from != nullptr ? from->Find(path) : nullptr;
    return t != nullptr ? &t->Owner() : nullptr;
}

// A deep copy of a floor record (the bounds records are shared pointers).
std::shared_ptr<SecneFloorData> CopyFloor(const SecneFloorData& from) {
    // This copies the record but still shares its nested pointers, so each bounds record is
    // rebuilt below; otherwise a write to the copy would reach the source. The camera bounds, the
    // floor and its four positions must all be non-null.
    auto copy = std::make_shared<SecneFloorData>(from);
    copy->leftCamPos = std::make_shared<Vector3Asset>(*from.leftCamPos);
    copy->rigthCamPos = std::make_shared<Vector3Asset>(*from.rigthCamPos);
    auto floor = std::make_shared<OneFloorData>(*from.floor);
    floor->leftPos = std::make_shared<Vector3Asset>(*from.floor->leftPos);
    floor->rightPos = std::make_shared<Vector3Asset>(*from.floor->rightPos);
    floor->upPos = std::make_shared<Vector3Asset>(*from.floor->upPos);
    floor->downPos = std::make_shared<Vector3Asset>(*from.floor->downPos);
    copy->floor = floor;
    return copy;
}

}  // namespace

// ------------------------------------------------------------------ set-up

farsail::engine::Camera* SceneMove::Camera() const {
    return SceneMainData::MainCamera.Get();
}

// Without a player record the handle is empty, so callers test Get() before use.
SceneMove::Node SceneMove::PlayerTran() const {
    return SceneMainData::OurItemPos ? SceneMainData::OurItemPos->item : Node{};
}

// The press state lives in GameTools and is shared with its other readers. OnLateUpdate clears it
// there when the mouse button goes up.
bool SceneMove::isPress() {
    return GameTools::isPress;
}
void SceneMove::isPress(bool value) {
    GameTools::isPress = value;
}

// InitNeedRotaPos comes last because it reads the camera and the current floor record, which the
// union branch may have replaced.
void SceneMove::Init() {
    isSea = SceneMainData::sceneType == SceneType::Sea;
    if (SceneMainData::sceneData) {
        SceneMainData::onFloorRota = Vec3{SceneMainData::sceneData->skelRota, 0, 0};
    }
    Transform* self = &GetTransform();
    Transform* root = self->Parent();
    if (root != nullptr) {
        root->SetLocalPosition(Vec3{});
        root->SetLocalRotation(Quat::Identity());
    }
    _world = FindUnder(root, "world");
    OurShip = FindUnder(_world ? &_world->GetTransform() : nullptr,
                        "terrain/yingyuecheng/floor/003/yc/father/OurShip");
    otherPlayer = FindUnder(self, "other/otherPlayer");
    defaultOne = FindUnder(self, "other/default");
    defaultRole = FindUnder(self, "other/defaultRole");
    skelgrid = FindUnder(self, "other/spinegrid");
    if (isSea) {
        if (SceneObject* scale = FindUnder(defaultRole ? &defaultRole->GetTransform() : nullptr, "scale")) {
            scale->GetTransform().SetLocalPosition(Vec3{0, 0, -59.7f});
        }
    }
    if (SceneObject* d = defaultOne.Get()) {
        d->SetActive(false);
    }
    if (farsail::engine::Camera* cam = Camera()) {
        CameraTran = cam->Owner();
    }
    // The flag drops to false only in scene 1006 without a union id, and does so even when the
    // floor record is missing.
    UnionCarmeNoCanMove = true;
    if (SceneMainData::CurrentSceneNameInt() == 1006 && SceneMainData::MyUnionId.empty()) {
        UnionCarmeNoCanMove = false;
        if (!SceneMainData::OnFloorData) {
            Log::Error("SceneMove.Init: no floor record for the union scene's limits");
        } else {
            // The floor record is the cached layout's own: the limits go on a copy used by this scene.
            std::shared_ptr<SecneFloorData> copy = CopyFloor(*SceneMainData::OnFloorData);
            copy->rigthCamPos->x = 13;
            copy->rigthCamPos->y = 0;
            copy->rigthCamPos->z = 0;
            copy->floor->rightPos->x = 38;
            copy->floor->rightPos->y = 0;
            copy->floor->rightPos->z = 0;
            if (SceneMainData::floorDatas) {
                // The list is copied as well, so the cached one keeps its original entry. Entries
                // are matched by pointer, which is why OnFloorData may be replaced only after this
                // loop.
                auto list = std::make_shared<std::vector<std::shared_ptr<SecneFloorData>>>(
                    *SceneMainData::floorDatas);
                for (auto& f : *list) {
                    if (f == SceneMainData::OnFloorData) {
                        f = copy;
                    }
                }
                SceneMainData::floorDatas = list;
            }
            SceneMainData::OnFloorData = copy;
        }
    }
    InitNeedRotaPos();
    if (SceneMainData::isEditorTool) {
        PlayGetShipAni();
    }
}

// Rebuilds the per-floor tables from the node tree: terrain, its second child, floor, then one
// child per floor holding yc and byc, each with an xz group. The first missing piece logs a
// diagnosis and ends the set-up, so later floors get no entries.
void SceneMove::InitNeedRotaPos() {
    if (SceneMainData::OnFloorData) {
        OneFloorAngle = SceneMainData::OnFloorData->rotaAngle;
    } else {
        Log::Error("SceneMove.InitNeedRotaPos: no floor record");
    }
    AllNeedRaota.clear();
    NeedDisTran.clear();
    FloorDis.clear();
    if (farsail::engine::Camera* cam = Camera()) {
        const Vec3 c = cam->Owner()->GetTransform().Position();
        // Dropping x puts the reference point in the middle plane, so billboards tilt towards the
        // camera's height and depth and not towards its sideways position.
        RotaCamramPos = Vec3{0, c.y, c.z};
    }
    ModifyCameraPos = RotaCamramPos - Vec3{0, 0, SceneMainData::protalModify};

    SceneObject* terrainNode = FindUnder(&GetTransform(), "terrain");
    auto fail = [&] { CheckTerrainPrefab(terrainNode, SceneMainData::CurrentSceneNameInt()); };
    Transform* t = terrainNode != nullptr ? &terrainNode->GetTransform() : nullptr;
    // The child count is tested first because Child(1) needs at least two children.
    SceneObject* floorGroup =
        (t != nullptr && t->ChildCount() > 1) ? FindUnder(t->Child(1), "floor") : nullptr;
    terrainFloor = floorGroup;
    if (floorGroup == nullptr) {
        fail();
        return;
    }
    const bool changeY = SceneMainData::isNeedChangeY;
    // One billboard group "xz": the first child of each child, the grandchild adjusted.
    auto takeBillboards = [&](farsail::NodeMap<Vec3>& parts, Transform& xz, bool special) {
        // A child without children of its own makes the group invalid, and the false result sends
        // the caller to its failure path. The grandchild below the billboard is optional.
        for (int i = 0; i < xz.ChildCount(); ++i) {
            Transform* c = xz.Child(i);
            if (c->ChildCount() == 0) {
                return false;
            }
            Transform* b = c->Child(0);
            // Only the byc group is searched for this name. The node two levels down is kept with
            // its starting X angle, because RotaBuilding works out its tilt separately from the
            // ordinary billboards.
            if (special && c->Owner().Name() == "liechezhanqian004") {
                if (b->ChildCount() == 0) {
                    return false;
                }
                liechezhanqian004 = &b->Child(0)->Owner();
                liechezhanqian004X = b->Child(0)->LocalEulerAngles().x;
            }
            // RotaBuilding walks these keys to find the parts it must turn.
            parts[&b->Owner()] = b->LocalEulerAngles();
            if (b->ChildCount() > 0) {
                Transform* g = b->Child(0);
                // The tilt is relative to the current angle: 90 becomes 0. Running the set-up
                // again on the same nodes would tilt them once more.
                g->SetLocalEulerAngles(Vec3{g->LocalEulerAngles().x - 90, changeY ? 180.0f : 0.0f, 0});
            }
        }
        return true;
    };
    Transform& floors = floorGroup->GetTransform();
    // k is the child order from 0, the same numbering that FloorIndex is compared with later.
    for (int k = 0; k < floors.ChildCount(); ++k) {
        Transform* floor = floors.Child(k);
        farsail::NodeMap<Vec3>& parts = AllNeedRaota[k];
        FloorTran[k] = &floor->Owner();
        std::vector<MatAndColor>& mats = FloorDis[k];
        SceneObject* yc = FindUnder(floor, "yc");
        NeedDisTran[k] = yc;
        SceneObject* byc = FindUnder(floor, "byc");
        if (yc == nullptr || byc == nullptr) {
            fail();
            return;
        }
        // Materials under yc are marked true and those under byc false. ChangeAlpha fades only the
        // marked ones, while ChangeFloorDisAlpha fades both kinds.
        for (bool need : {true, false}) {
            SceneObject* group = need ? yc : byc;
            for (farsail::engine::MeshRenderer* r :
                 group->GetComponentsInChildren<farsail::engine::MeshRenderer>(false)) {
                for (farsail::engine::Material* m : r->GetMaterials()) {
                    mats.push_back(MatAndColor{need, m, 1});
                }
            }
        }
        Transform* ycxz = yc->GetTransform().Find("xz");
        if (ycxz == nullptr || !takeBillboards(parts, *ycxz, false)) {
            fail();
            return;
        }
        Transform* bycxz = byc->GetTransform().Find("xz");
        if (bycxz == nullptr || !takeBillboards(parts, *bycxz, true)) {
            fail();
            return;
        }
    }
}

// Names the first structural error in the log, prefixed with the scene id. Floors are scanned in
// order and a parent is checked before its children, so a missing yc is reported as such and not
// as a missing yc/xz.
void SceneMove::CheckTerrainPrefab(SceneObject* terrainNode, std::int32_t sceneId) {
    auto report = [&](std::string text) { Log::Error(farsail::Format(sceneId) + text); };
    Transform* t = terrainNode != nullptr ? &terrainNode->GetTransform() : nullptr;
    Transform* floors = (t != nullptr && t->ChildCount() > 1) ? t->Child(1)->Find("floor") : nullptr;
    if (floors == nullptr) {
        report("场景floor错误:floor必须在terrain下面第二个里面");
        return;
    }
    static constexpr const char* kChecks[][2] = {
        {"yc", "场景yc错误:00k必须有yc"},
        {"byc", "场景byc错误:00k必须有byc"},
        {"yc/xz", "场景xz错误:00k/yc下面必须有xz"},
        {"yc/bxz", "场景bxz错误:00k/yc下面必须有bxz"},
        {"byc/xz", "场景xz错误:00k/byc下面必须有xz"},
        {"byc/bxz", "场景bxz错误:00k/byc下面必须有bxz"},
    };
    // i counts from 1 for the message, while Child counts from 0.
    for (int i = 1; i <= floors->ChildCount(); ++i) {
        Transform* floor = floors->Child(i - 1);
        for (const auto& check : kChecks) {
            if (floor->Find(check[0]) == nullptr) {
                std::string text = check[1];
                const std::string number = farsail::Format(i);
                // Each k becomes the floor number, so for the third floor "00k/yc" reads "003/yc".
                // The search resumes behind the inserted digits.
                for (std::size_t at = text.find('k'); at != std::string::npos;
                     at = text.find('k', at + number.size())) {
                    text.replace(at, 1, number);
                }
                report(text);
                return;
            }
        }
    }
}

// Opens the gate for input in OnLateUpdate. During a scene story the world is not placed here, so
// SetWorldByPos has to be called separately when it is needed.
void SceneMove::InitLater(std::vector<float> ys) {
    rangYs = std::move(ys);
    isInited = true;
    if (!SceneMainData::isInSceneStory) {
        SetWorldByPos();
    }
}

// Snaps the world to the player's current floor without a transition. The hook runs last, so it
// sees the drum turned and the visibility already set.
void SceneMove::SetWorldByPos() {
    RotaBuilding(SceneMainData::FloorIndex(), true);
    SetActiveByCamera();
    SetRotaActive(false, SceneMainData::FloorIndex());
    if (ChangeWorldEndOver) {
        ChangeWorldEndOver();
    }
}

// ------------------------------------------------------------------ facing the camera

void SceneMove::FacePart(SceneObject& part) const {
    // With x removed the direction stays in the YZ plane, so parts at the same height and depth
    // get the same tilt wherever they stand along the floor.
    Vec3 d = RotaCamramPos - part.GetTransform().Position();
    d.x = 0;
    const farsail::engine::Camera* cam = Camera();
    const Vec3 up = cam != nullptr ? cam->Owner()->GetTransform().Up() : Vec3::Up();
    part.GetTransform().SetRotation(Quat::LookRotation(d, up));
}

// A first run refreshes the camera reference, turns the drum and faces the parts of all floors.
// Later runs leave the drum alone and only face the parts of floors beyond runIndex.
void SceneMove::RotaBuilding(std::int32_t runIndex, bool isFirst) {
    if (isFirst) {
        if (farsail::engine::Camera* cam = Camera()) {
            const Vec3 c = cam->Owner()->GetTransform().Position();
            RotaCamramPos = Vec3{0, c.y, c.z};
        }
    }
    SceneObject* drum = _world.Get();
    std::int32_t i = 0;
    for (auto it = AllNeedRaota.begin(); it != AllNeedRaota.end(); ++it, ++i) {
        // With runIndex 1, a later run skips floors 0 and 1 and starts at 2.
        if (!isFirst && i <= runIndex) {
            continue;
        }
        if (isFirst && drum != nullptr) {
            // The drum turns step by step, so each floor's parts are faced in the pose they have
            // when that floor is current. With OneFloorAngle 30 and runIndex 2, floor 0 is handled
            // at 0 degrees, floor 1 at -30, and floor 2 and beyond at -60, where the drum stays.
            const float turned = static_cast<float>(i <= runIndex ? i : runIndex);
            drum->GetTransform().SetLocalEulerAngles(Vec3{-OneFloorAngle * turned, 0, 0});
        }
        for (const auto& [part, euler] : it.value()) {
            SceneObject* p = part.Get();
            if (p == nullptr) {
                return;  // a part destroyed since set-up ends the call
            }
            FacePart(*p);
        }
    }
    if (isFirst) {
        // In the main city this hides floors 2 and up while the player is on floor 0. The cave
        // ignores the argument and goes by the floor index.
        SetActiveThreeAndFour(runIndex != 0);
        SetAllFloorDisToWhite();
    }
    if (SceneObject* special = liechezhanqian004.Get()) {
        Transform* parent = special->GetTransform().Parent();
        const float parentX = parent != nullptr ? parent->LocalEulerAngles().x : 0;
        // The tilt follows the parent's angle. At parentX 84 the first term is zero, which leaves
        // the saved angle minus 90; at 44 it adds about 18.84 degrees.
        special->GetTransform().SetLocalEulerAngles(
            Vec3{(84 - parentX) * 0.47108608f - (90 - liechezhanqian004X), 0, 0});
    }
    RotaOnScaleTrans();
}

void SceneMove::LookAtMainCam(const Node& tran) {
    SceneObject* node = tran.Get();
    farsail::engine::Camera* cam = Camera();
    if (node == nullptr || cam == nullptr) {
        return;
    }
    const Transform& camT = cam->Owner()->GetTransform();
    // The vector runs from the camera to the node, opposite to FacePart, so the node's forward
    // axis points away from the camera.
    Vec3 d = node->GetTransform().Position() - camT.Position();
    if (isSea) {
        // Sea scenes drop the sideways part and shorten the depth by 20: (5, -3, 40) becomes (0,
        // -3, 20), which gives a steeper tilt.
        d = Vec3{0, d.y, d.z - 20};
    }
    node->GetTransform().SetRotation(Quat::LookRotation(d, camT.Up()));
}

void SceneMove::RotaOnScaleTrans() {
    for (auto it = SceneMainData::OnSceneScaleTrans.begin(); it != SceneMainData::OnSceneScaleTrans.end();
         ++it) {
        for (const Node& n : it->second) {
            if (n.Get() != nullptr) {
                LookAtMainCam(n);
            }
        }
    }
}

// Types listed here keep their own rotation in SetSerOne. RotaOnScaleTrans makes no such test and
// turns every live node in its lists.
bool SceneMove::isUnNeedRota(std::int32_t monsterType) {
    switch (monsterType) {
        case 7:
        case 8:
        case 9:
        case 13:
        case 14:
        case 22:
            return true;
        default:
            return false;
    }
}

void SceneMove::SetSerOne(std::int32_t typeId, const Node& tran) {
    if (isUnNeedRota(typeId) || tran.Get() == nullptr) {
        return;
    }
    LookAtMainCam(tran);
}

void SceneMove::RotaOtherPlayer() {
    PathFinding* finder = PathFinding::Find();
    if (finder == nullptr) {
        return;
    }
    // Without a player record, distances are measured from x 0.
    const float px = SceneMainData::OurItemPos ? SceneMainData::OurItemPos->currentPos.x : 0;
    const std::int32_t f = SceneMainData::FloorIndex();
    for (auto it = finder->OtherPlayerDatas.begin(); it != finder->OtherPlayerDatas.end(); ++it) {
        const std::shared_ptr<ItemPosData>& view = it->second;
        SceneObject* scale = view ? view->scaleTran.Get() : nullptr;
        if (scale == nullptr) {
            continue;
        }
        LookAtMainCam(view->scaleTran);
        // Only the player's floor and the next one up qualify, and the distance test is strict.
        // With MinDis 20 and the player at x 10, a view at 29 is a candidate and one at 30 is not.
        const bool candidate = (view->Floor == f || view->Floor == f + 1) &&
                               std::fabs(px - view->currentPos.x) < SceneMainData::MinDis;
        // Visibility is set on the parent of the scale node, and GetSceneActive turns the
        // candidate flag into the final answer.
        if (Transform* parent = scale->GetTransform().Parent()) {
            parent->Owner().SetActive(SceneMainData::GetSceneActive(1, view->serKey, candidate, true));
        }
    }
}

// ------------------------------------------------------------------ movement

void SceneMove::Move(Vec2 velocity) {
    // While picking, the call changes nothing, so the Velocity and RotaVec recorded earlier stay
    // as they are.
    if (SceneMainData::isPicking) {
        return;
    }
    // Inside this dead zone only the direction goes idle. Velocity keeps its last value until
    // OnLateUpdate clears it on mouse release.
    if (std::fabs(velocity.x) <= 0.01f && std::fabs(velocity.y) <= 0.01f) {
        SceneMainData::moveDirX = SceneMainData::MoveDirX::idle;
    } else {
        if (velocity.x > 0.01f) {
            // Horizontal input is reduced to its sign: 0.2 and 0.9 both give full speed. Vertical
            // input keeps its strength through RotaVec.
            Velocity = Vec2{1, 0};
            SetAniRunRight();
        } else if (velocity.x < -0.01f) {
            Velocity = Vec2{-1, 0};
            SetAniRunLeft();
        }
        // Path finding gives way only to a push beyond 0.3, so slight drift of the stick does not
        // cancel it. A push during a floor change does not cancel it either.
        if ((std::fabs(velocity.x) > 0.3f || std::fabs(velocity.y) > 0.3f) && !isChangingWorld) {
            SceneMainData::StopFinding();
        }
    }
    RotaVec = velocity.y;
    // There is no dead zone here: 0.005 already counts as up.
    SceneMainData::moveDirY = velocity.y == 0  ? SceneMainData::MoveDirY::idle
                              : velocity.y > 0 ? SceneMainData::MoveDirY::up
                                               : SceneMainData::MoveDirY::down;
    if (SceneMainData::OurItemPos) {
        SceneHigh::Instance().SetItemPosDataHight(*SceneMainData::OurItemPos);
    }
    SetActiveByCamera();
    if (!isSea) {
        RotaOnScaleTrans();
    }
}

void SceneMove::SetAniRunRight() {
    // The early return limits SetDir to real changes of direction. During a story the direction is
    // still recorded, but the player is not flipped.
    if (SceneMainData::moveDirX == SceneMainData::MoveDirX::right) {
        return;
    }
    SceneMainData::moveDirX = SceneMainData::MoveDirX::right;
    if (!SceneMainData::isPlayingStoryC && SceneMainData::OurItemPos) {
        SceneMainData::OurItemPos->isLeft = false;
        SceneMainData::OurItemPos->SetDir(false);
    }
}

void SceneMove::SetAniRunLeft() {
    if (SceneMainData::moveDirX == SceneMainData::MoveDirX::left) {
        return;
    }
    SceneMainData::moveDirX = SceneMainData::MoveDirX::left;
    if (!SceneMainData::isPlayingStoryC && SceneMainData::OurItemPos) {
        SceneMainData::OurItemPos->isLeft = true;
        SceneMainData::OurItemPos->SetDir(true);
    }
}

void SceneMove::SetAniRun() {
    if (SceneMainData::OurItemPos) {
        SceneMainData::OurItemPos->SetAniRun();
    }
}

void SceneMove::SetAniSearch() {
    if (SceneMainData::OurItemPos) {
        SceneMainData::OurItemPos->SetAniSearch();
    }
}

void SceneMove::SetAniIdle() {
    if (SceneMainData::OurItemPos) {
        SceneMainData::OurItemPos->SetAniIdle();
    }
}

void SceneMove::MoveCamera(float rate) {
    SceneObject* cam = CameraTran.Get();
    SceneObject* player = PlayerTran().Get();
    if (cam == nullptr || player == nullptr) {
        return;
    }
    Transform& camT = cam->GetTransform();
    const Vec3 local = player->GetTransform().LocalPosition();
    // The target moves only while the player is inside the camera range. Outside it the last
    // target stands, so the camera settles there instead of following.
    if (SceneMainData::IsInCamPos(Vec2{local.x, local.y})) {
        const Vec3 c = camT.Position();
        CamearPos = Vec3{player->GetTransform().Position().x, c.y, c.z};
    }
    const float dt = farsail::engine::Engine::Get().Time().deltaTime;
    // Each frame covers a share of the remaining distance. At a delta of 1/60 second, rate 6
    // closes a tenth of it and rate 3 a twentieth.
    camT.SetPosition(Vec3::Lerp(camT.Position(), CamearPos, dt * rate));
}

void SceneMove::OnLateUpdate() {
    // A live player node also proves that OurItemPos is set, which the dereference below relies
    // on.
    if (SceneMainData::isPvpOpen || SceneMainData::isGoToScening || PlayerTran().Get() == nullptr) {
        return;
    }
    ItemPosData& player = *SceneMainData::OurItemPos;
    // The map and the other players are updated ahead of the remaining gates, so they stay current
    // during matching, editor stories and floor changes.
    UpdateMap();
    RotaOtherPlayer();
    if (isEditorStory) {
        return;
    }
    if (SceneMainData::isOurMatching) {
        MoveCamera(6);
        return;
    }
    if (!isInited || isChangingWorld) {
        return;
    }
    // The release is handled before the position step, so the player stops in this same frame. The
    // stick is reset as well.
    if (farsail::engine::ui::input::GetMouseButtonUp(0)) {
        SceneMainData::moveDirX = SceneMainData::MoveDirX::idle;
        GameTools::isPress = false;
        Velocity = Vec2{};
        RotaVec = 0;
        if (JoystickController* stick = JoystickController::Instance()) {
            stick->isCickDown(false);
        }
    }
    // While a path is being followed, the input step below is skipped and the camera trails at
    // half the usual rate.
    if (SceneMainData::isFinding) {
        MoveCamera(3);
        return;
    }
    if (GameTools::isPress) {
        // A press during a search ends the frame here, before both the movement and the camera
        // step.
        if (InSearch) {
            return;
        }
        SetAniRun();
    } else if (InSearch) {
        SetAniSearch();
    } else {
        SetAniIdle();
    }
    if (!SceneMainData::isPicking) {
        CheckIsCanMoveWorld();
        const float dt = farsail::engine::Engine::Get().Time().deltaTime;
        Vec2& p = player.currentPos;
        // currentPos.x is a distance along the floor. With speedX 5 and a delta of 0.02, a step is
        // 0.1, or 0.2 at sea. Velocity.y is zero, so this line leaves p.y alone.
        if (isSea) {
            p = p + Velocity * (player.speedX * dt * 2);
        } else {
            p = p + Velocity * (player.speedX * dt);
            // The hook is called on each such frame past x 15 for as long as it is set.
            if (SceneMainData::CurrentSceneNameInt() == 1006 && p.x > 15 && SceneMainData::SetUnionEffect) {
                SceneMainData::SetUnionEffect();
            }
        }
        // p.y is an angle in degrees, not a height. It is written to the node's X rotation below
        // while the node's local y stays 0, so walking up or down means going round the drum.
        p.y += RotaVec * player.speedY * dt;
        SceneObject* node = player.item.Get();
        if (node == nullptr) {
            return;  // a hook above may have taken the player away
        }
        Transform& t = node->GetTransform();
        t.SetLocalPosition(Vec3{p.x, 0, t.LocalPosition().z});
        t.SetLocalEulerAngles(Vec3{p.y, 0, 0});
        // The sorting order is the distance of the truncated angle from 100: 30.7 gives 70 and 130
        // gives 30.
        SceneMainData::SetSceneSortingGroup(player.SortGroup.Get(),
                                            std::abs(100 - static_cast<std::int32_t>(p.y)));
        // Tested again because the floor check and the hook above run after the first test and may
        // have started a change.
        if (!isChangingWorld) {
            SceneMainData::SetInRangeFloor(player.item, p);
        }
        // This lock is reached only when not picking; while picking, the camera still follows.
        if (Config::LockCam) {
            return;
        }
    }
    MoveCamera(6);
}

void SceneMove::CheckIsCanMoveWorld() {
    SceneObject* node = PlayerTran().Get();
    if (isChangingWorld || node == nullptr) {
        return;
    }
    // OnLateUpdate calls this before it applies the new step, so the position is the one written
    // in an earlier frame.
    const Vec3 local = node->GetTransform().LocalPosition();
    SceneMainData::CheckGotoUpOrDown(
        Vec2{local.x, local.y}, SceneMainData::moveDirY, [this](bool isChangeToNext) {
            Log::Info(std::string("CheckIsCanMoveWorld: ") + (isChangeToNext ? "True" : "False"));
            MoveToOther(isChangeToNext, nullptr);
        });
}

// Despite the name, items are judged by their distance from the player's x, not from the camera.
// Stories, the editor tool and floor changes leave visibility untouched.
void SceneMove::SetActiveByCamera() {
    if (SceneMainData::isInSceneStory || SceneMainData::isEditorTool || isChangingWorld) {
        return;
    }
    const float px = SceneMainData::OurItemPos ? SceneMainData::OurItemPos->currentPos.x : 0;
    const float minDis = SceneMainData::MinDis;
    auto near = [&](const SceneObject& n) {
        return std::fabs(px - n.GetTransform().LocalPosition().x) < minDis;
    };
    // Level scenes go by distance alone and switch the nodes directly, without SetSceneActive or
    // the OnVotexTrans lists.
    if (SceneMainData::sceneType == SceneType::Level) {
        for (auto it = SceneMainData::OnSceneTrans.begin(); it != SceneMainData::OnSceneTrans.end(); ++it) {
            for (const std::shared_ptr<SceneItemData>& item : it->second) {
                if (SceneObject* n = item ? item->Tran.Get() : nullptr) {
                    n->SetActive(near(*n));
                }
            }
        }
        return;
    }
    const std::int32_t f = SceneMainData::FloorIndex();
    auto pass = [&](farsail::OrderedMap<std::int32_t, std::vector<std::shared_ptr<SceneItemData>>>& lists,
                    bool above) {
        for (auto it = lists.begin(); it != lists.end(); ++it) {
            // On floor 2, OnSceneTrans items qualify on floors 2 and up, and OnVotexTrans items on
            // floors 2 and down.
            const bool floorOk = above ? it->first >= f : f >= it->first;
            for (const std::shared_ptr<SceneItemData>& item : it->second) {
                if (SceneObject* n = item ? item->Tran.Get() : nullptr) {
                    SceneMainData::SetSceneActive(*item, floorOk && near(*n));
                }
            }
        }
    };
    pass(SceneMainData::OnSceneTrans, true);
    pass(SceneMainData::OnVotexTrans, false);
}

// ------------------------------------------------------------------ floors

void SceneMove::SetRotaActive(bool, std::int32_t floor) {
    // The yc groups below the given floor are hidden: for floor 1, group 0 goes off and groups 1
    // and up come on.
    std::int32_t i = 0;
    for (auto it = NeedDisTran.begin(); it != NeedDisTran.end(); ++it, ++i) {
        if (SceneObject* yc = it->second.Get()) {
            yc->SetActive(i >= floor);
        }
    }
}

bool SceneMove::IsCanSetThreeAndFour() const {
    return SceneMainData::sceneType == SceneType::MainCity || SceneMainData::sceneType == SceneType::Cave;
}

// The cave derives visibility from the player's floor and ignores isActive. The main city switches
// floors with index 2 and up; other scene types are left alone.
void SceneMove::SetActiveThreeAndFour(bool isActive) {
    if (SceneMainData::sceneType == SceneType::Cave) {
        SetFloorActive(SceneMainData::FloorIndex());
        return;
    }
    if (SceneMainData::sceneType != SceneType::MainCity) {
        return;
    }
    for (auto it = FloorTran.begin(); it != FloorTran.end(); ++it) {
        if (it->first >= 2) {
            if (SceneObject* floor = it->second.Get()) {
                floor->SetActive(isActive);
            }
        }
    }
}

void SceneMove::SetFloorActive(std::int32_t onFloor) {
    for (auto it = FloorTran.begin(); it != FloorTran.end(); ++it) {
        if (SceneObject* floor = it->second.Get()) {
            // One floor below the current one stays visible: on floor 3, floors 0 and 1 are hidden
            // and 2 and up are shown. On floors 0 and 1 nothing is hidden.
            floor->SetActive(it->first > onFloor - 2);
        }
    }
}

namespace {
float ClampFade(float alpha) {
    // Alpha never reaches either end: 0 becomes 0.01 and 1 becomes 0.99.
    return std::clamp(alpha, 0.01f, 0.99f);
}
}  // namespace

void SceneMove::ChangeAlpha(std::int32_t floor, float alpha) {
    // -1 stands for no floor. An unknown floor is also ignored, and find keeps the lookup from
    // adding an empty entry.
    if (floor == -1) {
        return;
    }
    auto it = FloorDis.find(floor);
    if (it == FloorDis.end()) {
        return;
    }
    const farsail::engine::Color c{1, 1, 1, ClampFade(alpha)};
    for (const MatAndColor& m : it->second) {
        if (m.isNeed) {
            if (farsail::engine::Material* mat = m.mat.Get()) {
                mat->SetMainColor(c);
            }
        }
    }
}

void SceneMove::ChangeFloorDisAlpha(float alpha) {
    if (!IsCanSetThreeAndFour()) {
        return;
    }
    const farsail::engine::Color c{1, 1, 1, ClampFade(alpha)};
    for (auto it = FloorDis.begin(); it != FloorDis.end(); ++it) {
        // Floors 0 and 1 keep their alpha. From floor 2 up both the yc and byc materials fade,
        // unlike in ChangeAlpha.
        if (it->first < 2) {
            continue;
        }
        for (const MatAndColor& m : it->second) {
            if (farsail::engine::Material* mat = m.mat.Get()) {
                mat->SetMainColor(c);
            }
        }
    }
}

void SceneMove::SetAllFloorDisToWhite() {
    std::vector<std::int32_t> floors;
    for (auto it = FloorDis.begin(); it != FloorDis.end(); ++it) {
        floors.push_back(it->first);
    }
    for (std::int32_t k : floors) {
        // The 1 passes through ClampFade, so the yc materials end up white with alpha 0.99.
        ChangeAlpha(k, 1);
    }
}

// ------------------------------------------------------------------ small operations

SceneMove::Vec3 SceneMove::GetWorldPos() const {
    const SceneObject* drum = _world.Get();
    const SceneObject* cam = CameraTran.Get();
    const Transform* d = drum != nullptr ? &drum->GetTransform() : nullptr;
    // The result is no point in space: x is the drum's local x, y its X rotation and z the
    // camera's local x. A missing node contributes 0.
    return Vec3{d != nullptr ? d->LocalPosition().x : 0,
                d != nullptr ? SceneMainData::ModifyRota(d->LocalEulerAngles().x) : 0,
                cam != nullptr ? cam->GetTransform().LocalPosition().x : 0};
}

SceneMove::Vec3 SceneMove::GetCamPos() const {
    const SceneObject* cam = CameraTran.Get();
    if (cam == nullptr) {
        return Vec3{};
    }
    const Transform& t = cam->GetTransform();
    // The y slot carries the camera's X rotation instead of its height.
    return Vec3{t.LocalPosition().x, SceneMainData::ModifyRota(t.LocalEulerAngles().x), t.LocalPosition().z};
}

void SceneMove::SetMaskHIghtShow(const Node&, bool isToHigh) {
    // The mode is recorded even when there is no mask whose alpha could be changed.
    SceneMainData::isOpenModeHigh = isToHigh;
    if (farsail::engine::ui::CanvasGroup* mask = UIManager::TipMaskCanvasGroup.Get()) {
        mask->alpha = isToHigh ? 0.5f : 1.0f;
    }
}

void SceneMove::PlayGetShipAni() {
    if (OurShip.Get() == nullptr) {
        return;
    }
    // The lambda captures only this handle and not the SceneMove, and it resolves the handle again
    // after the wait because the ship may be gone by then.
    Node ship = OurShip;
    MonoTool::Instance().Wait(1, [ship] {
        SceneObject* s = ship.Get();
        if (s == nullptr) {
            return;
        }
        s->SetActive(true);
        if (farsail::engine::Animator* animator = s->GetComponent<farsail::engine::Animator>()) {
            animator->SetEnabled(false);
            animator->SetEnabled(true);
        }
    });
}
