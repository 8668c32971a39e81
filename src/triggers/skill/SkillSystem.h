#pragma once
// SkillSystem: the skill player. It registers the trigger kinds, holds the battle
// scene's anchors and the replay constants, builds playable instances and plays
// one cast at a time, root by root.
//
// A root waits its start time on a clock that advances 0.02 per frame (frames, not
// seconds: independent of PlaySpeed; start time 0 fires before PlayerSkill
// returns). A trigger that reports completion has its children played as a list
// run: each fires once the game time (scaled by PlaySpeed) since the list started
// reaches its start time, in list order. Every routine is registered in
// SceneMainData::runingFun, so ClearFun stops story and skill routines alike.
//
// Safe outcomes beyond the player's own rules: a cast whose instance has no roots
// logs the start failure and completes at once; EndCast runs the cast's completion
// once (a second end of the same cast does nothing). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "triggers/skill/HUDNode.h"
#include "triggers/skill/ISkillTrigger.h"
#include "triggers/skill/SkillCore.h"
#include "triggers/skill/SkillInstance.h"
#include "triggers/skill/TriggerRuningData.h"

class SkillSystem : public Single2<SkillSystem> {
public:
    using Unit = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Action = std::function<void()>;

    // Seconds the root clock advances per frame.
    static constexpr float kRootStep = 0.02f;

    SkillSystem();

    std::vector<Unit> effectGos;
    std::shared_ptr<farsail::OrderedMap<int32_t, std::shared_ptr<HUDNode>>> _hudDatas;
    std::vector<std::string> curveMoveNames;
    std::vector<std::string> curveMoveNamesHaveNew;
    farsail::engine::Vec3 MiddlePos;
    std::string DefaultAniName = "idle";
    int32_t SkelScale = 1;
    int32_t EffectScale = 60;
    float BattleDis = 267;
    float MoveOneDis = 202;
    Unit World;
    farsail::engine::Vec2 WorldOldPos;
    Unit Fly;
    Unit HudParent;
    Unit Middle;
    Unit AllMiddle;
    Unit LeftMiddle;
    Unit RightMiddle;
    Unit LeftUIShipPos;
    Unit RightUIShipPos;
    std::vector<Unit> topTrans;
    // Lane-front anchors per side (true: slots 0-2, false: slots 9-11) by the lane's y.
    farsail::OrderedMap<bool, farsail::OrderedMap<float, Unit>> ColumnsTopTrans;
    bool isOpenEditor = false;
    std::shared_ptr<SkillCore> onSkillScore;
    Action TimingEvent;
    Action SomeOneBack;
    bool IsSkillTest = false;
    float BeginTime = 0;
    bool isBeginBattle = false;
    farsail::OrderedMap<int32_t, std::string> states;
    std::shared_ptr<SkillInstance> OnSkill;
    Action SkillPlayOver;
    farsail::OrderedMap<int32_t, std::shared_ptr<SkillInstance>> InstanceSkillPool;
    std::vector<Unit> runingFunObject;

    void Init(bool isOpenByEditor);
    // Registers the 16 skill kinds in their table order: 显示立绘, 相机震动, 飞行物, 颜色改变,
    // 移动到目标, 结束, 播放动画, 播放特效, 播放声音, 显示技能名, 消耗目标, 时机, 事件帧, 时间变化,
    // 相机移动, 屏幕颜色变化.
    void InitFactor();
    void InitTran(Unit father, Unit hudParent, farsail::engine::Vec3 leftMiddlePos,
                  farsail::engine::Vec3 rightMiddlePos, Unit topParent, Unit leftUITranShip,
                  Unit rightUIShipTran);
    void SetColumnsTopPoses(Unit topParent);
    // The anchor of the targets' side whose lane y is nearest to y (within 1000).
    Unit GetColumnsTopPos(bool isLeftToRight, float y);
    farsail::engine::Vec3 enemyPos(bool leftToRight);
    Unit enemyTran(bool leftToRight);
    farsail::engine::Vec3 shipUIPos(bool leftToRight);
    Unit shipUITran(bool leftToRight);

    // The engine's global time scale.
    float PlaySpeed() const;
    void PlaySpeed(float value);

    void ReadSkills(const std::vector<int32_t>& skillIds);
    farsail::Result<std::shared_ptr<SkillInstance>> NewSkillInstance(int32_t skillId);
    // A freshly built instance, which replaces the pool entry of that id.
    farsail::Result<std::shared_ptr<SkillInstance>> GetSkillInstance(int32_t skillId);
    void RecycleSkillInstance(const std::shared_ptr<SkillInstance>&) {}
    void Reset() {}

    void PlayerSkill(std::shared_ptr<SkillCore> skillCore, std::shared_ptr<SkillInstance> skillInstance,
                     Action callback);
    // Started routines (on the scheduler); an empty handle when there is nothing to play.
    farsail::engine::RoutineHandle PlaySkillTrigger(ISkillTrigger::Ptr trigger,
                                                    std::shared_ptr<TriggerRuningData> runingData,
                                                    std::shared_ptr<SkillCore> skillCore);
    farsail::engine::RoutineHandle PlaySkillTrigger(std::shared_ptr<ISkillTrigger::List> triggers,
                                                    std::shared_ptr<TriggerRuningData> runingData,
                                                    std::shared_ptr<SkillCore> skillCore,
                                                    ISkillTrigger::Ptr father);
    void AddRuning(farsail::engine::RoutineHandle co, std::function<void(bool)> callback);
    void PlayNextRootTrigger(const std::shared_ptr<SkillCore>& skillCore);
    bool RemainIsHaveUseRootTrigger(const SkillCore& skillCore) const;
    static bool OneTriggerIsNoUse(const SkillCore& skillCore, const UseTargetTrigger& trigger);
    // Runs the playing cast's completion once.
    void EndCast();
    void AddRuningObject(Unit go);
    void ClearFun(bool isRunCallback);
    void DestoryRuningGO();

    const farsail::OrderedMap<int32_t, std::shared_ptr<HUDNode>>& hudDatas();
    void InitHudData();

private:
    ISkillTrigger::Callback Completion(std::shared_ptr<TriggerRuningData> runingData,
                                       std::shared_ptr<SkillCore> skillCore);
    void StartRoot(const std::shared_ptr<SkillCore>& skillCore, int32_t index);
};
