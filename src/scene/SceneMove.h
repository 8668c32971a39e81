#pragma once
// SceneMove: the drum component of a world scene, the one live instance reached
// through Instance (null while no world scene is set up). It sits on the drum object
// "world" and owns the drum: the per-floor bookkeeping taken from the terrain template
// at set-up, the billboards that face the camera, the joystick drive and the player's
// integration in the late-frame phase, the camera that catches up, activation of scene
// objects by distance, floor visibility and fades, walk-in portals, the minimap and the
// floor change (the world turning from one floor to the next, a routine of this
// component: SceneMove_turn.cpp).
//
// Set-up order (the scripts): Init once after the scene is loaded, InitLater once the
// player is placed. While a floor change runs (isChangingWorld) the player is neither
// integrated nor clamped nor followed, and range activation and the bridge check do
// nothing. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "scene/SceneTypes.h"

namespace farsail::engine {
class Material;
}
namespace farsail::engine::ui {
class RectTransform;
}
namespace farsail::skeleton {
class SkeletonAnimation;
}

class SceneMove : public farsail::engine::Behaviour {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;
    using Action = std::function<void()>;

    // One material of a floor part; isNeed: it belongs to the floor's "yc" group and fades.
    struct MatAndColor {
        bool isNeed = false;
        farsail::engine::Ref<farsail::engine::Material> mat;
        float grey = 1;
    };

    SceneMove() = default;

    // The live drum component, or null.
    static SceneMove* Instance() { return s_instance.Get(); }

    // ---- fields, in the order of the scene component
    farsail::engine::Ref<farsail::skeleton::SkeletonAnimation> skelAni, skelShadowAni;  // for the scripts
    Node defaultOne;   // "other/default", hidden at set-up
    Node defaultRole;  // "other/defaultRole", the figure template of other players
    Node skelgrid;     // "other/spinegrid"
    Node otherPlayer;  // "other/otherPlayer"
    bool isEditorStory = false;
    bool isHaveStory = false;
    Node terrain;
    Node CameraTran;  // the main camera's node
    Vec3 CamearPos;   // where the camera moves towards
    Vec3 PlayerPos, PlayerRota;
    bool isInited = false;
    Vec3 RotaCamramPos;    // (0, camera y, camera z): the point billboards face
    Vec3 ModifyCameraPos;  // RotaCamramPos - (0, 0, protalModify)
    Action ChangeWorldEndOver;
    bool isRun = false;
    Vec2 Velocity;      // horizontal drive (1, 0), (-1, 0) or (0, 0)
    float RotaVec = 0;  // vertical drive: the knob's vertical component
    bool isChangingWorld = false;
    std::string AniName = "idle";
    Action MoveToAnotherEvent;
    bool isSea = false;
    Node OurShip;
    bool UnionCarmeNoCanMove = true;
    std::vector<float> rangYs;
    bool InSearch = false;
    farsail::engine::RoutineHandle MoveAnotherIE;
    Node terrainFloor;
    std::string moveAniname = "run", idleAniname = "idle", searchAniname = "search";
    // Per floor: every billboard part with its local Euler angles at set-up.
    farsail::OrderedMap<std::int32_t, farsail::NodeMap<Vec3>> AllNeedRaota;
    farsail::OrderedMap<std::int32_t, Node> NeedDisTran;  // per floor: its "yc"
    farsail::OrderedMap<std::int32_t, bool> NeedDisTranActive;
    farsail::OrderedMap<std::int32_t, Node> FloorTran;  // per floor: the floor's node
    farsail::OrderedMap<std::int32_t, std::vector<MatAndColor>> FloorDis;
    Node liechezhanqian004;
    float liechezhanqian004X = 0;
    float OneFloorAngle = 0;
    float greyMin = 0.8f;
    bool UpAndDown = false;  // the last floor change went up
    std::array<Vec3, 4> maskconners{};
    float maskHeight = 0, zeroWorlHeight = 0;
    std::int32_t begin = 0;
    Node other, npc, otherPlayerPar, protal, building, serbuilding, sernpc, collect, battleNpc, monsterPoint;

    // ---- set-up
    void Init();
    void InitNeedRotaPos();
    void InitLater(std::vector<float> rangYs);
    // Logs the first defect of a terrain template: the scene id followed by its text.
    static void CheckTerrainPrefab(farsail::engine::SceneObject* terrain, std::int32_t sceneId);
    void SetWorldByPos();

    // ---- facing the camera
    void RotaBuilding(std::int32_t runIndex, bool isFirst);
    void RotaOnScaleTrans();
    void LookAtMainCam(const Node& tran);
    // Object types that lie flat (7, 8, 9, 13, 14, 22).
    static bool isUnNeedRota(std::int32_t monsterType);
    void SetSerOne(std::int32_t typeId, const Node& tran);
    void RotaOtherPlayer();

    // ---- movement
    void Move(Vec2 velocity);
    void SetAniRunRight();
    void SetAniRunLeft();
    void SetAniRun();
    void SetAniSearch();
    void SetAniIdle();
    void CheckIsCanMoveWorld();
    void SetActiveByCamera();

    // ---- floors
    void SetRotaActive(bool isUp, std::int32_t floor);
    bool IsCanSetThreeAndFour() const;
    void SetActiveThreeAndFour(bool isActive);
    void SetFloorActive(std::int32_t onFloor);
    void ChangeFloorDisAlpha(float alpha);
    void ChangeAlpha(std::int32_t floor, float alpha);
    void SetAllFloorDisToWhite();
    void SetColorGrey(std::int32_t, farsail::engine::Color) {}
    void FirstSetGrey(std::int32_t) {}

    // ---- floor change (SceneMove_turn.cpp)
    void MoveToOther(bool isChangeToNext, Action callback);
    void ChangeWorld(bool IsChangeToNext, Action callback);
    farsail::engine::Routine MoveToAnotherDoor(bool IsChangeToNext, Action callback);
    // Stops a running floor change (its end action does not run) and clears the turn's flags.
    void Clear();

    // ---- portals, groups, minimap (SceneMove_map.cpp)
    void UpDataCheckIsNearPortal();
    void SetActiveOpenUI(bool isActive);
    std::int32_t NewFloor() const { return m_oldFloor; }
    void NewFloor(std::int32_t value);
    void UpdateMap();
    void GetOutSkelPos(farsail::engine::ui::RectTransform* inTran, const ItemPosData& outPos);
    void ShowPos(const ItemPosData& outPos);
    float GetBridgeX(float x, bool UpAndDown) const;
    void MoveMap(farsail::engine::ui::RectTransform* item);

    // ---- small operations
    Vec3 GetWorldPos() const;
    Vec3 GetCamPos() const;
    void SetMaskHIghtShow(const Node& tran, bool isToHigh);
    void PlayGetShipAni();
    void ClickScene(std::int32_t, const Action& callback) {
        if (callback) {
            callback();
        }
    }
    void CheckBeginIn() {}

    // The player's node; the drum; the joystick is held.
    Node PlayerTran() const;
    Node world() const { return _world; }
    static bool isPress();
    static void isPress(bool value);

protected:
    void OnCreate() override { s_instance = this; }
    void OnLateUpdate() override;

private:
    void FacePart(farsail::engine::SceneObject& part) const;
    void MoveCamera(float rate);
    farsail::engine::Camera* Camera() const;

    Node _world;
    std::int32_t m_oldFloor = 0;
    bool m_groupsFound = false;
    bool m_maskTaken = false;
    // The callback of the running turn (run when the turn ends or is replaced).
    Action m_turnCallback;
    static inline farsail::engine::Ref<SceneMove> s_instance;
};
