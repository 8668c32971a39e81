#pragma once
// TriggerRuningData: the run data of one branch of a cast (made by the root kind
// for every branch): the caster, the targets the branch works on and the two end
// flags. It answers points and anchors by battle position type (the index of a
// position name, SkillTriggerMgr::GetTargetIndex). "top", "middle" and "bottom" of a
// unit are its children "spine/top", "spine/middle" and "spine/down".
//
// Safe outcomes where a branch lacks what a type needs: no caster gives one zero
// point; no (or a destroyed first) target gives no point and no anchor for the
// target types; a missing anchor or child object is left out; an unknown type (-1
// included) gives an empty list.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"
#include "triggers/skill/SkillCore.h"

class TriggerRuningData {
public:
    using Unit = SkillCore::Unit;
    using Units = SkillCore::Units;

    TriggerRuningData() = default;

    Unit our;
    Units targets;
    farsail::engine::Vec3 targetsMiddlePos;
    bool isOver = false;
    bool isOneOver = false;
    int32_t ChooseButtonIndex = -1;

    std::vector<farsail::engine::Vec3> GetNewPos(int32_t posTyle, bool isLeftToRight);
    std::vector<Unit> GetNewParent(int32_t posTyle, bool isLeftToRight);
    // The centre of several targets: the front target when one to three targets share
    // one y, else GetNorMiddle. Zero without targets.
    farsail::engine::Vec3 GetSpcPos();
    // Mean x and y of the targets, z 0 (zero without targets).
    farsail::engine::Vec3 GetNorMiddle();
    // The last target (in list order) beyond the first one in the direction of the
    // playing cast (smaller x for the hero side), else the first target.
    Unit GetFirstXTran();
    farsail::engine::Vec3 GetParentPos(int32_t posTyle);
};
