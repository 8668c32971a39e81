#pragma once
// Crew walkers on a ship's cut-away panel: compartments ("yards") in rows, one row per
// deck, and one or two lifts between the decks. SkelInShipMgr is the registry of one
// panel (who stands in which compartment, which lift is in use); SkelMoveInShip is the
// component on one crew figure, which wanders from spot to spot, rests now and then and
// rides a free lift to another deck. At most MaxNum walkers share a compartment.
//
// All positions are anchored positions in the panel (x right, y up); a compartment's
// floor is its bottom edge. Only the first two lifts take part in the lift tests.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace farsail::engine::ui {
class RectTransform;
}
namespace farsail::skeleton {
class SkeletonGraphic;
}

class SkelInShipMgr : public Single2<SkelInShipMgr> {
public:
    using Walker = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Rect = farsail::engine::Ref<farsail::engine::ui::RectTransform>;

    // True while a walker rides that lift.
    std::map<int32_t, bool> liftState;
    // The walkers registered in each compartment.
    std::map<int32_t, std::vector<Walker>> inShipYardNum;

    // An empty list for every compartment and a free flag for every lift; once per panel,
    // before the walkers.
    void Init(const std::vector<Rect>& yards, const std::vector<Rect>& lifts);
};

class SkelMoveInShip : public farsail::engine::Behaviour {
public:
    using Vec2 = farsail::engine::Vec2;
    using Rect = farsail::engine::Ref<farsail::engine::ui::RectTransform>;
    using Object = farsail::engine::Ref<farsail::engine::SceneObject>;

    static constexpr int32_t kTargetFrames = 400;
    static constexpr int32_t kRestFrames = 50;
    static constexpr float kLiftZone = 50.0f;
    static constexpr float kCarSpeed = 0.7f;
    static constexpr float kLiftPause = 10.0f;

    Vec2 currentPos;
    float beginSpeed = 0;
    float endSpeed = 0;
    float Speed = 0;
    Vec2 endPos;
    bool isInit = false;
    Object skel;
    std::string AniName;
    farsail::engine::Ref<farsail::skeleton::SkeletonGraphic> ani;
    std::string runName;
    std::vector<Rect> BoxInfo;
    std::vector<float> liftPos;
    std::vector<Rect> lift;
    farsail::engine::Ref<farsail::engine::SceneObject> skelParent;
    float oneYardWidth = 0;
    float oneYardHeight = 0;
    int32_t MaxNum = 2;
    int32_t num = kTargetFrames;
    bool inLift = false;
    bool canTakeLift = true;
    bool LiftEndPos = false;
    int32_t liftId = 0;
    float LiftSpeed = 0.5f;

    // The compartment the walker is registered in (-1: none). Changing it removes the
    // walker from its previous compartment's list; it does not add it to the new one.
    int32_t boxId() const { return m_boxId; }
    void setBoxId(int32_t value);

    // Sets the walker up on its panel and starts it. A panel without a compartment or a
    // lift, or one whose compartments are all full, is refused with an error line: the
    // walker then stays where it is and does not start.
    void Init(farsail::engine::SceneObject* skelObject, const std::vector<Rect>& yards,
              const std::vector<Rect>& lifts, float speed, const std::string& walkAnimation);

    // Inner steps.
    Vec2 InitRandomPos();
    Vec2 GetRandomPos();
    Vec2 GetNearRandomPos(int32_t index);
    Vec2 NearNoOnePos(int32_t index);
    Vec2 GetYardPos(int32_t index);
    int32_t NearYard(int32_t index);
    int32_t InWhereYard(Vec2 p);
    bool isInYard(const Rect& yard, Vec2 p) const;
    bool NearLift();
    bool IsInLift(Vec2 p);
    float GoLift(Vec2 from, Vec2 to);
    void CheckFace(Vec2 target);
    void StartLift();
    void SetAniRun();
    void SetAniIdle();
    // The walker's current anchored position.
    Vec2 thisTrf() const;

protected:
    void OnUpdate() override;

private:
    bool TryInitRandomPos(Vec2& out);
    int32_t Count(int32_t index) const;
    bool Holds(int32_t index) const;
    void Register(int32_t index);
    void DrawSpeed();
    void Play(const std::string& name);
    void SetPos(Vec2 p);
    farsail::engine::ui::RectTransform* Self() const;
    // Ride steps after the car has come to the walker's deck.
    void RideBoard(int32_t id);
    void RideCarry(int32_t id);
    void RideExit(int32_t id);

    int32_t m_boxId = -1;
};
