/*
 * Creates, loads and saves the HUD text node of one id. ReadSkill and SaveToFile build their paths
 * from the same SavePath, and PackAsset and UnpackAsset define the positional layout of the stored
 * bytes. The editor rectangle goes through shared helpers that keep a cached copy beside the four
 * stored numbers.
 */
#include "triggers/skill/HUDNode.h"

#include "platform/base/AssetCodec.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "triggers/EditorRect.h"
#include "triggers/StoredParts.h"
#include "triggers/curve/CurveData.h"
#include "util/StringTool.h"

namespace {

// Has to equal the number of values PackAsset writes; UnpackAsset checks stored nodes against it.
constexpr size_t kFields = 8;

}  // namespace

HUDNode::HUDNode(int32_t _id, std::string _nodeName) : Id(_id), nodeName(std::move(_nodeName)) {
    tem = std::make_shared<TriggerTen>(
        "开始位置", "enmu",
        std::make_shared<std::vector<std::string>>(std::vector<std::string>{"上", "中", "下"}), "中");
    curveData = CurveData::ReadToFile("cameraDefault");
}

std::string HUDNode::SavePath() {
    return StringTool::ModifySkillPath("Res/Skill/hud/");
}

std::shared_ptr<HUDNode> HUDNode::ReadSkill(int32_t hudId, const std::string& _nodeName) {
    // Captures the name by reference, so it must not outlive this call.
    auto fresh = [hudId, &_nodeName] { return std::make_shared<HUDNode>(hudId, _nodeName); };
    farsail::Result<std::shared_ptr<HUDNode>> read = Read(SavePath() + farsail::Format(hudId), fresh);
    if (!read || !*read) {
        // Covers both a failed read and a read that yields a null node, so callers get a node
        // either way.
        return fresh();
    }
    return *read;
}

farsail::engine::Rect HUDNode::rect() {
    return editor_rect::Shown(_rect, rectX, rectY, rectW, rectH, static_cast<float>(Height));
}

void HUDNode::set_rect(farsail::engine::Rect value) {
    editor_rect::Store(_rect, value, static_cast<float>(Height), rectX, rectY, rectW, rectH);
}

// For id 12 the name ends in "12.bytes"; ReadSkill asks for the same path without the data folder
// and the extension.
farsail::Result<void> HUDNode::SaveToFile() const {
    return Save(farsail::engine::Engine::Get().App().dataPath + "/" + SavePath() + farsail::Format(Id) +
                ".bytes");
}

void HUDNode::PackAsset(farsail::asset::Writer& w) const {
    w.Array(kFields);
    farsail::asset::PackOrNil(w, tem);
    w.Int(Id);
    w.Str(nodeName);
    farsail::asset::PackOrNil(w, curveData);
    w.Float(rectX);
    w.Float(rectY);
    w.Float(rectW);
    w.Float(rectH);
}

void HUDNode::UnpackAsset(const farsail::asset::Node& n) {
    n.ExpectFields(kFields);
    tem = farsail::asset::UnpackShared<TriggerTen>(n.Field(0, "tem"));
    Id = n.Field(1, "Id").Int32();
    nodeName = n.Field(2, "nodeName").Str();
    curveData = farsail::asset::UnpackShared<CurveData>(n.Field(3, "curveData"));
    rectX = n.Field(4, "rectX").Float();
    rectY = n.Field(5, "rectY").Float();
    rectW = n.Field(6, "rectW").Float();
    rectH = n.Field(7, "rectH").Float();
    // Drops the cached rectangle, so that rect() rebuilds it from the numbers just read.
    _rect = farsail::engine::Rect{};
}
