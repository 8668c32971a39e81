#pragma once
// The wanderers of server objects, monster points and vortices.
//
// EnemyMove strolls its view around a home spot on the drum (the NpcWalker cycle: a
// new target every 401 frames within a fifth of the given range, three chances in four
// to run at half to one and a half times the given speed, else a rest of 50 frames).
// It faces by two scales: the skeleton's scale at Init while the target lies to the
// right, its mirror otherwise. With isFollowRole set it follows the player instead while
// SceneMainData::LevelSceneBeginMove is set: the shared chasing step (distance 8,
// followSpeed 50, at most 10 units a second), always showing the set-up scale, and its
// home moves with it, so it strolls around where it stopped once follow mode ends.
//
// VotexMove wanders in depth only: a new depth within rangeZ of its home every 101
// frames, at half to one and a half times its speed (or, one time in four, resting for
// 50 frames first); x and the angle stay. No animation.
//
// Both wait for Init, run every frame while their object is active and draw from the
// engine's seedable random source. Main thread only.
#include <cstdint>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "scene/NpcSceneMove.h"

class EnemyMove : public NpcWalker {
public:
    static constexpr float kFollowDistance = 8;
    static constexpr float kFollowMaxSpeed = 10;

    Vec2 currentPos;
    farsail::engine::Ref<farsail::skeleton::SkeletonAnimation> ske;
    bool isFollowRole = false;
    std::string runName;
    Node IdleEffect, RunEffect;
    Vec3 leftScale, rightScale;
    Vec3 velocity;
    float followSpeed = 50;

    // range is scaled by 0.2 here; the skeleton's "effect" child, when it has one, gives
    // the idle and run effects (its first and second children).
    void Init(Vec2 range, Vec2 home, const Node& skelObject, float speed, const std::string& run,
              bool followRole);

    void SetAniRun() override;
    void SetAniIdle() override;
    // Shows IdleEffect exactly when isIdle and RunEffect exactly when not, each when present.
    void SetEffect(bool isIdle);
    void SetLeft();
    void SetRight();

protected:
    Vec2 GetPos() const override { return currentPos; }
    void SetPosValue(Vec2 p) override { currentPos = p; }
    void Face(Vec2 target) override;
    void OnUpdate() override;

private:
    void FollowStep();
};

class VotexMove : public farsail::engine::Behaviour {
public:
    using Vec3 = farsail::engine::Vec3;

    static constexpr std::int32_t kCycle = 100;
    static constexpr std::int32_t kRest = 50;

    float rangeZ = 0;
    Vec3 currentPos;
    float speed = 1;
    float beginSpeed = 0, endSpeed = 0;
    Vec3 endPos;
    bool isInit = false;
    Vec3 oldPos;                                                     // home
    std::string AniName;                                             // not used
    farsail::engine::Ref<farsail::skeleton::SkeletonAnimation> ani;  // not used
    std::int32_t num = kCycle;

    void Init(float range, Vec3 home, float givenSpeed);

protected:
    void OnUpdate() override;

private:
    float DrawSpeed() const;
};
