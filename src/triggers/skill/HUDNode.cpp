#include "triggers/skill/HUDNode.h"

#include "triggers/curve/CurveData.h"

HUDNode::HUDNode(int32_t _id, std::string _nodeName) : Id(_id), nodeName(std::move(_nodeName)) {
    tem = std::make_shared<TriggerTen>("开始位置", "enmu",
                                       std::make_shared<std::vector<std::string>>(
                                           std::vector<std::string>{"上", "中", "下"}),
                                       "中");
    curveData = CurveData::ReadToFile("cameraDefault");
}

std::shared_ptr<HUDNode> HUDNode::ReadSkill(int32_t hudId, const std::string& _nodeName) {
    return std::make_shared<HUDNode>(hudId, _nodeName);
}
