#pragma once
// GotoBattleTrigger ("进入战斗"): leaves a story for a battle fought by the script side
// ("TaskBattle"). When the battle ends the script side asks BattleOverNextIsOver what
// follows: a won battle either completes the branch at once (the trigger has an "结束"
// child) or goes back to the scene the battle was entered from, where BattleOver rebuilds
// the story scene and completes; a lost battle shows a toast and, 2 s later, sends the
// player to the trigger's fallback scene. One story battle at a time: the class fields
// hold the entry under way. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "triggers/StoryKinds.gen.h"

class SkillTriggerNode;

class GotoBattleTrigger : public GotoBattleTriggerParams {
public:
    // The battle fought when neither the node nor the task row names one.
    static constexpr int32_t kDefaultBattleId = 154001;

    // True when made; cleared when a scene-preparation trigger starts a scene switch.
    bool isUseed = true;
    std::shared_ptr<SkillTriggerNode> skillTriggeNode;

    // The battle's trigger has an "结束" child (true until the first battle entry).
    static inline bool isHaveBackTrigger = true;
    // The scene the last story battle was entered from.
    static inline std::string beginSceneId;
    // The completion callback of the last battle entry.
    static inline Callback gotoBattleCallback;

    // The common Init, then this trigger becomes the story system's battle-entry trigger.
    void Init(TriggerValues& values, bool isHaveChild) override;
    Ptr Clone() override { return std::make_shared<GotoBattleTrigger>(); }
    // Enters the battle; completion comes after it (BattleOverNextIsOver / BattleOver).
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;

    // The battle this trigger fights for the step being played: battleId, else the fourth
    // "_" field of the step row's scenebattleNpc, else kDefaultBattleId.
    int32_t GetBattleId() const;
    // What follows a story battle (false, changing nothing, outside one).
    static bool BattleOverNextIsOver();
    // Back in the story scene: rebuilds it after a won battle and completes.
    static void BattleOver(const std::string& ourSkelPath);

private:
    bool HasBackChild() const;
};
