#pragma once
// HUDNode: the HUD text node of one state id (its start position over the unit and
// its motion curve set). What is here so far: the default node of a state and its
// fields; reading stored nodes ("Res/Skill/hud/" + id) comes with the HUD texts.
#include <cstdint>
#include <memory>
#include <string>

#include "triggers/TriggerTen.h"

class CurveData;

class HUDNode {
public:
    HUDNode() = default;
    // tem "开始位置" (上/中/下, default 中), curveData = the "cameraDefault" set.
    HUDNode(int32_t _id, std::string _nodeName);

    std::shared_ptr<TriggerTen> tem;
    int32_t Id = 0;
    std::string nodeName;
    std::shared_ptr<CurveData> curveData;

    static std::shared_ptr<HUDNode> ReadSkill(int32_t hudId, const std::string& _nodeName);
};
