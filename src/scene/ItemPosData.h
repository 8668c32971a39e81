#pragma once
// ItemPosData: the view of one character on the world scene (the player, other
// players, NPC and story walkers). A plain class: whoever creates one owns it and
// destroys its scene object through Del. It binds to the character's object (node
// `item`, figure holder "scale", figure "spine" under the node's first child), keeps
// the drum position (x, angle) and floor, the speeds, the facing and the animation of
// the figure (idle, run, search and the server actions over the skeleton's play lock),
// the mount and the pet, the click box and the hit marker, and steps the character
// along its route points (StepPos, every frame while it walks).
//
// The idle rules count calls (frames), not seconds. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace farsail::engine {
class SortingGroup;
}
namespace farsail::skeleton {
class SkeletonAnimation;
}
class FollowPet;

class ItemPosData {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;
    using Skel = farsail::engine::Ref<farsail::skeleton::SkeletonAnimation>;

    ItemPosData();
    ~ItemPosData();
    ItemPosData(const ItemPosData&) = delete;
    ItemPosData& operator=(const ItemPosData&) = delete;

    // ---- fields, in declaration order
    bool isBox = false;
    Node slider, matchslider;
    farsail::engine::RoutineHandle sliderCo, matchsliderCo;
    std::int32_t tabId = 0;
    // A running approach walk; stopped by Die.
    farsail::engine::RoutineHandle MoveToNear;
    std::int64_t serPosKey = -1;
    std::string serPosSId;
    std::int32_t pathTreeId = 0;
    Node item;   // the character's node
    Node child;  // the figure ("spine" under the node's first child)
    std::string SkelId;
    Vec2 currentPos;  // (x, angle)
    bool isPlayer = false;
    float speedX = 0, speedY = 0;
    float findMinDis = 0;
    float shipSpeed = 0;
    float storymoveSpeed = 1;
    // The floor index, -1 until set; follows the angle for records other than the player
    // (the player's is set by the floor change and the route walk).
    std::int32_t Floor = -1;
    Node hit;
    bool isMe = false;
    bool isAceShip = false;
    bool isLockPos = false;
    Skel skeAni;
    // The figure faces left; SetDir does not change it (its callers do).
    bool isLeft = false;
    farsail::engine::RoutineHandle SearchIE;
    Node scaleTran;
    bool isMtMove = false;
    std::string serKey;
    bool isMeFinding = false, isFinding = false, isAtting = false;
    std::int64_t PKEndTime = 0, ProtectEndTime = 0, PKMonsterTime = 0, CanattackedEndTime = 0, ReBornTime = 0;
    std::function<void(ItemPosData&)> OtherClickOur;
    Node idleShipEffectTran, runShipEffectTran, shipEffect;
    Vec3 scale, scaleDif;  // the figure's local scale facing right and facing left
    std::string aniName;
    std::string defaultRunName = "run", defaultIdleName = "idle", defaultSearchName = "search";
    bool isMoveToMin = false;
    bool isLockDie = false;
    Vec2 endPos;
    bool isPick = false;
    std::vector<std::string> isFinded;  // server keys of the records chasing this one
    ItemPosData* findTarget = nullptr;
    Vec2 BeginPos;
    bool startIdle = false;
    std::int32_t idleIndex = 0;
    std::int32_t idleTaskIndex = 0;
    std::vector<std::string> idleAnis{"idle", "spc", "taunt"};
    std::string spcIdle;
    bool isCanAddMt = false;
    std::int32_t addMtIndex = 2;
    bool isMoveOneOver = false;
    bool isRemovePosTrue = false;
    farsail::engine::Ref<farsail::engine::SortingGroup> SortGroup;
    std::int32_t activeIndex = 0;
    std::unique_ptr<FollowPet> followPet;
    bool showmount = false;
    std::int32_t mountId = 0;
    Skel mountbefore, mountafter;
    std::string mountIdle = "rideidle", mountRun = "riderun";
    Vec3 pos;  // the seat offset on the mount, facing left

    // The figure last clicked, whether it was the own player, the role id of the player clicked.
    static inline Node OurClickSkel;
    static inline bool isOur = false;
    static inline std::int64_t ClickRoleId = 0;

    // ---- properties with rules
    const std::vector<Vec2>& poses() const { return _poses; }
    std::vector<Vec2>& posesRef() { return _poses; }
    // Refused (logged) while an attack runs.
    void poses(std::vector<Vec2> value);
    bool isDie() const { return _isDie; }
    // true: logged and the record frozen until the server moves it.
    void isDie(bool value);
    bool isHaveStateOtherAni() const;
    bool isHaveStateTaskTip() const;

    // ---- binding
    void SetTran(const Node& tran, const std::string& shipSkelId, std::int32_t index,
                 const std::string& _serKey, const Node& scaletran, bool isinitRotation, bool isHaveClick);
    void SetTranWithOutClick(const Node& tran, std::int32_t index, const std::string& _serKey,
                             const Node& scaletran, bool isinitRotation);
    void SetByOtherTran(const Node& tran, Vec3 _skelScale, Vec3 _skelDifScale);

    // ---- positions (x, angle)
    void SetCurrentPos(Vec2 p);
    void SetOtherPos(Vec2 p);
    void SetGroundCurrentPos(Vec2 p);
    void GotoBeginPos(Vec2 beginPos);
    void SetEndPos(Vec2 _endPos);

    // ---- movement
    bool StepPos();
    Vec2 MoveToPos(Vec2 begin, Vec2 target);
    void CheckCanRemove();
    bool isFar() const;
    static float AdivideB(float a, float b) { return b == 0 ? 0 : a / b; }
    void SetSpeed();
    float GetMountSpeed() const;
    void BeginFind(ItemPosData& to);
    void EndFind(ItemPosData& to);

    // ---- look
    void SetDir(bool _isLeft);
    void SetAniIdle();
    void SetAniRun();
    void SetAniSearch();
    void ShowSerAni(std::int32_t aniId, bool isLeft);
    void SetNamePos();
    void ShowMount(std::int32_t skelId);
    void ShowPet(std::int32_t skelId);
    void DesPet();
    void ReSetPetPos();
    void SetPetActive(bool isAcive);
    void AddHitState(const Node& _hit, bool isMe);
    void RemoveHit();

    // ---- input and lifetime
    void ClickOur(farsail::engine::SceneObject* btn);
    void SetActive() { ++activeIndex; }
    void Die();
    void Del();

private:
    // Binding steps 1 and 2: the server key (the own player's marks it as such), the index,
    // the node and its figure holder.
    void BindNode(const Node& tran, std::int32_t index, const std::string& _serKey, const Node& scaletran);
    void BindFigure(bool withWake);
    void PlaceNode(Vec2 p, float yaw, bool angleAsY);
    void SetWake(bool moving);
    void PlayMountLoop(const std::string& name);
    farsail::engine::SceneObject* Mount() const;
    bool StopShort() const;

    std::vector<Vec2> _poses;
    bool _isDie = false;
};
