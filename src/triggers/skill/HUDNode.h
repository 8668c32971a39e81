#pragma once
// HUDNode: the stored HUD text node of one state id: where the text starts over the
// unit (tem "开始位置": 上/中/下), its label and its motion curve set, plus the editor
// rectangle (stored as rectX..rectH; the cached `_rect` is not stored; its height is
// always Height).
//
// Stored form "Res/Skill/hud/" + id (".bytes"), in this order: tem, Id, nodeName,
// curveData (nil when absent), rectX, rectY, rectW, rectH. ReadSkill gives a fresh
// node of the defaults when there is none, and also when the stored bytes do not
// read (the reader logs them).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/Result.h"
#include "platform/engine/Math.h"
#include "triggers/TriggerTen.h"
#include "util/ReadAndSaveTool1.h"

class CurveData;

class HUDNode : public ReadAndSaveTool1<HUDNode> {
public:
    static constexpr std::string_view kAssetTag = "HUDNode";
    static constexpr int32_t Height = 380;

    HUDNode() = default;
    // tem "开始位置" (上/中/下, default 中), curveData = the "cameraDefault" set.
    HUDNode(int32_t _id, std::string _nodeName);

    std::shared_ptr<TriggerTen> tem;
    int32_t Id = 0;
    std::string nodeName;
    std::shared_ptr<CurveData> curveData;
    float rectX = 20;
    float rectY = 20;
    float rectW = 150;
    float rectH = 350;

    // "Res/Skill/hud/" through StringTool::ModifySkillPath.
    static std::string SavePath();
    static std::shared_ptr<HUDNode> ReadSkill(int32_t hudId, const std::string& _nodeName);

    // The cached rectangle, rebuilt from the stored one when the cache is zero, with
    // the height Height; setting it stores the shown rectangle.
    farsail::engine::Rect rect();
    void set_rect(farsail::engine::Rect value);

    // Editor tooling: writes the node to the engine's data folder + "/" + SavePath + Id + ".bytes".
    farsail::Result<void> SaveToFile() const;

    void PackAsset(farsail::asset::Writer& w) const;
    void UnpackAsset(const farsail::asset::Node& n);

private:
    farsail::engine::Rect _rect;
};
