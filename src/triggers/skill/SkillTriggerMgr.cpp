/*
 * Creates skill triggers from asset nodes and translates position names into type numbers. A
 * node's kind name selects a factory, whose new trigger is then named, initialised and given its
 * curves. The position lists are plain data, but the order of the second one is relied on
 * elsewhere.
 */
#include "triggers/skill/SkillTriggerMgr.h"

#include <algorithm>

#include "triggers/curve/CurveMgr.h"

// Order matters in `realTargeLst`: an index there is the type number that TriggerRuningData
// switches on, for example 15 for "列最前方". Inserting or moving a name shifts the meaning of those
// cases.
SkillTriggerMgr::SkillTriggerMgr()
    : targetLst{"出手方",   "出手方上",   "出手方中",   "出手方下",     "受击方",       "受击方上",
                "受击方中", "受击方下",   "所有受击方", "所有受击方上", "所有受击方中", "所有受击方下",
                "战场中心", "多受击中心", "敌方中心",   "我方中心",     "列最前方",     "船技位置"},
      realTargeLst{"出手方",       "受击方",       "战场中心",     "多受击中心", "所有受击方", "敌方中心",
                   "出手方上",     "出手方中",     "出手方下",     "受击方上",   "受击方中",   "受击方下",
                   "所有受击方上", "所有受击方中", "所有受击方下", "列最前方",   "我方中心",   "船技位置"} {}

farsail::Result<std::shared_ptr<AbstractSkillTrigger>> SkillTriggerMgr::CreateTrigger(
    SkillTriggerNode& triggerNode) {
    auto found = Factory.find(triggerNode.nodeName);
    if (found == Factory.end() || !found->second) {
        return farsail::Error{"no have this typeName:" + triggerNode.nodeName};
    }
    std::shared_ptr<AbstractSkillTrigger> trigger = found->second->CreateTrigger();
    trigger->SetTypeName(triggerNode.nodeName);
    // Init comes before the "curveData" lookup because it completes the node's map with defaults,
    // so the entry found below may be one of them.
    trigger->Init(triggerNode.values);
    auto curve = triggerNode.values.find("curveData");
    if (curve != triggerNode.values.end() && triggerNode.isUseCommon && curve->second &&
        curve->second->stringValue) {
        // On this branch only the movement curves are set; the node's own rotation curves are not
        // applied.
        trigger->set_curveData(CurveMgr::Instance().GetCurveData(*curve->second->stringValue));
    } else {
        trigger->set_curveData(triggerNode.curveMoveData);
        trigger->set_curveRotaData(triggerNode.curveRotaData);
    }
    return trigger;
}

farsail::Result<std::shared_ptr<AbstractSkillTrigger>> SkillTriggerMgr::CreateEmptyTrigger(
    const std::string& nodename) {
    auto found = Factory.find(nodename);
    if (found == Factory.end() || !found->second) {
        return farsail::Error{"no have this typeName:" + nodename};
    }
    return found->second->CreateTrigger();
}

int32_t SkillTriggerMgr::GetTargetIndex(std::string_view str) const {
    // An alias that is not in the list itself; it shares type 3 with "多受击中心".
    if (str == "多目标中心") {
        return 3;
    }
    auto found = std::find(realTargeLst.begin(), realTargeLst.end(), str);
    return found == realTargeLst.end() ? -1 : static_cast<int32_t>(found - realTargeLst.begin());
}
