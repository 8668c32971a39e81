/*
 * Moves two kinds of wanderer frame by frame. EnemyMove gives each frame either to the base
 * walker's Step or, in follow mode, to FollowStep, which chases the player through FollowChase;
 * FollowStep drags the home oldPos along with currentPos. VotexMove runs on its own counter num,
 * which times both the draw of a new depth and the end of a rest. Init has to come first, as it
 * sets the home and speeds.
 */
#include "scene/EnemyMove.h"

#include "platform/engine/Engine.h"
#include "platform/skeleton/Skeleton.h"
#include "scene/FollowChase.h"
#include "scene/ItemPosData.h"
#include "scene/SceneMainData.h"

using farsail::engine::Engine;
using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::Vec3;

// ================================================================ [EnemyMove]

void EnemyMove::Init(Vec2 wanderRange, Vec2 home, const Node& skelObject, float givenSpeed,
                     const std::string& run, bool followRole) {
    SceneObject* object = skelObject.Get();
    FollowChase::FindEffects(skelObject, IdleEffect, RunEffect);
    if (object != nullptr) {
        // The scale found here counts as unmirrored, so Init must run before SetRight has flipped
        // the skeleton; a second Init after that would swap the two facings.
        leftScale = object->GetTransform().LocalScale();
        rightScale = Vec3{-leftScale.x, leftScale.y, leftScale.z};
    }
    runName = run;
    isFollowRole = followRole;
    currentPos = home;
    oldPos = home;
    InitBase(wanderRange * 0.2f, skelObject, givenSpeed);
    ske = object != nullptr ? object->GetComponent<farsail::skeleton::SkeletonAnimation>() : nullptr;
}

void EnemyMove::SetAniRun() {
    PlayOnce(runName);
    SetEffect(false);
}

void EnemyMove::SetAniIdle() {
    PlayOnce("idle");
    SetEffect(true);
}

void EnemyMove::SetEffect(bool isIdle) {
    FollowChase::ShowEffects(IdleEffect, RunEffect, isIdle);
}

void EnemyMove::SetLeft() {
    FollowChase::SetScale(skel, leftScale);
}

void EnemyMove::SetRight() {
    FollowChase::SetScale(skel, rightScale);
}

void EnemyMove::Face(Vec2 target) {
    if (target.x > currentPos.x) {
        SetLeft();
    } else {
        SetRight();
    }
}

void EnemyMove::OnUpdate() {
    if (isFollowRole && SceneMainData::LevelSceneBeginMove) {
        FollowStep();
        // Holds the walker's counter at the end of its cycle, so the first Step after follow mode
        // draws a new target instead of heading for one chosen before the chase.
        num = kCycle;
        return;
    }
    Step();
}

void EnemyMove::FollowStep() {
    if (!SceneMainData::OurItemPos) {
        return;
    }
    const Vec2 player = SceneMainData::OurItemPos->currentPos;
    Vec3 at{currentPos.x, currentPos.y, 0};
    if (!FollowChase::Step(at, Vec3{player.x, player.y, 0}, velocity, followSpeed, kFollowDistance,
                           Engine::Get().Time().deltaTime, kFollowMaxSpeed)) {
        SetAniIdle();
        return;
    }
    currentPos = Vec2{at.x, at.y};
    PlaceObject(currentPos);
    SetLeft();
    SetAniRun();
    oldPos = currentPos;
}

// ================================================================ [VotexMove]

void VotexMove::Init(float range, Vec3 home, float givenSpeed) {
    rangeZ = range;
    oldPos = home;
    currentPos = home;
    isInit = true;
    speed = givenSpeed;
    beginSpeed = 0.5f * givenSpeed;
    endSpeed = 1.5f * givenSpeed;
}

float VotexMove::DrawSpeed() const {
    return Engine::Get().Random().Range(beginSpeed, endSpeed);
}

void VotexMove::OnUpdate() {
    if (!isInit) {
        return;
    }
    farsail::engine::RandomSource& random = Engine::Get().Random();
    if (num == kCycle) {
        speed = random.Range(0, 4) != 0 ? DrawSpeed() : 0.0f;
        // The increment below makes this 0, so the next draw comes 101 frames later.
        num = -1;
        // Drawn around the home depth, not the present one, so the wandering cannot drift away:
        // home 20 and rangeZ 5 give 15 to 25.
        endPos = Vec3{currentPos.x, currentPos.y, random.Range(oldPos.z - rangeZ, oldPos.z + rangeZ)};
    }
    // A rest is speed 0 with the target already drawn; at kRest it gets a speed and sets off.
    if (num == kRest && speed == 0) {
        speed = DrawSpeed();
    }
    ++num;
    currentPos = Vec3::MoveTowards(currentPos, endPos, speed * Engine::Get().Time().deltaTime);
    if (SceneObject* owner = Owner()) {
        owner->GetTransform().SetLocalPosition(Vec3{currentPos.x, 0, currentPos.z});
    }
}
