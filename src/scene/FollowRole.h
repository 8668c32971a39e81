#pragma once
// FollowRole: the escorted NPC that follows the player and leads the player into a row
// of battles (a component singleton on the carrier "Single"; the re-login reset
// destroys it). Init binds the escort's view and arms the first battle; every finished
// floor change (SceneMove::MoveToAnotherEvent) asks for the next, but only one battle
// starts per binding: ResetTran, which the scripts call after the scene is rebuilt,
// arms the next. A battle starts 2 s after it is asked for, through BattleCall. Each
// frame the escort runs the shared chasing step towards the player (distance 2).
// FollowOver ends the escort and destroys the component. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "boot/SingleMono2.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace farsail::skeleton {
class SkeletonAnimation;
}

class FollowRole : public SingleMono2<FollowRole> {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Vec2 = farsail::engine::Vec2;
    using Vec3 = farsail::engine::Vec3;

    static constexpr float kFollowDistance = 2;
    static constexpr float kBattleDelay = 2;
    // The npc row whose talk text holds the escort's two lines, "success|failure".
    static constexpr std::int32_t kTalkRow = 79;

    // ---- fields, in declaration order
    Vec3 velocity;
    float followSpeed = 50;
    Vec3 currentPos;  // (x, angle, 0)
    Node skel;
    std::string AniName;
    farsail::engine::Ref<farsail::skeleton::SkeletonAnimation> ske;
    std::string runName;
    bool isHaved = false;  // an escort is running
    Vec2 endPos;
    std::int32_t endFloor = 0;
    Node tran;  // the escort's view
    std::vector<std::int32_t> battleIds;
    std::function<void(std::int32_t)> BattleCall;
    bool isBattleSucc = false;
    std::string succTalk, failTalk;
    Node endTran;
    std::function<void(const std::string&, std::int32_t)> TimeOutEvent;
    std::int32_t endTime = 0;
    Node IdleEffect, RunEffect;
    Vec3 leftScale, rightScale;
    farsail::engine::RoutineHandle WaitToBattle;
    bool isBeginBattle = false;

    void Init(std::int32_t time, const Node& skelObject, Vec2 startPos, std::vector<std::int32_t> ids,
              float speed, const std::string& run, std::function<void(std::int32_t)> battleCall);
    // Binds to a (new) view: the skeleton object sits under "<view>/<a>/<b>/".
    void ResetTran(const Node& skelObject, std::int32_t time);
    // Arms the next battle, unless none is left or one is armed already for this binding.
    void FollowBattle();
    void SetBattle(bool isSucc) { isBattleSucc = isSucc; }
    void FirstTalk();
    // The failure line after a lost battle; nothing after a won one.
    void SetTalk();
    void FollowOver(bool isStopFinding);
    void SetAniRun();
    void SetAniIdle();
    void SetEffect(bool isIdle);

protected:
    void OnUpdate() override;

private:
    void Talk(const std::string& text);
    void Place();
};
