#pragma once
// UseTargetTrigger, kind "消耗目标": the root of every cast step. It takes a slice of
// one target group (from `begin`, `len` units) and plays its children against it,
// once for the whole slice or once per unit every `delTime` seconds. A run is the
// last of its root when it reaches the end of the slice or of the group
// (isOneOver), and the last of the cast when, besides, this is the cast's last root
// (isOver). It never reports to the player: the children's end step moves the cast
// on. A missing group passes the turn to the next root; a group without a unit at
// `begin` passes it to the next usable root, or ends the cast when none is left.
#include <cstdint>
#include <memory>

#include "triggers/skill/AbstractSkillTrigger.h"

class UseTargetTrigger : public AbstractSkillTrigger {
public:
    static constexpr const char* note = "消耗目标";

    UseTargetTrigger();

    int32_t targetsIndex = 0;
    int32_t begin = 0;
    int32_t len = 1;
    float delTime = 0;
    int32_t sort = 0;

    void Init(TriggerValues& values) override;
    // A new, uninitialised root.
    Ptr Clone() override { return std::make_shared<UseTargetTrigger>(); }
    void Execute(const std::shared_ptr<SkillCore>& skillCore,
                 const std::shared_ptr<TriggerRuningData>& runingData, Callback callback) override;

    // index (one past a run's last unit) reaches the group's size or begin + len.
    bool isOneOver(const SkillCore& skillCore, int32_t index) const;
    // isOneOver and the cast plays its last root.
    bool IsOver(const SkillCore& skillCore, int32_t index) const;

private:
    void PlayRun(const std::shared_ptr<SkillCore>& skillCore, int32_t from, int32_t count, int32_t end);
};
