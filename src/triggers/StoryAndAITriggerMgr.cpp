/*
 * Turns story nodes into triggers by looking up the factory for the node's kind name. An unknown
 * kind is answered as an error value, so one bad node can be reported by the caller.
 */
#include "triggers/StoryAndAITriggerMgr.h"

#include "triggers/SkillTriggerNode.h"
#include "triggers/curve/CurveMgr.h"

farsail::Result<std::shared_ptr<AbstractStoryAndAITrigger>> StoryAndAITriggerMgr::CreateTrigger(
    SkillTriggerNode& triggerNode) {
    auto found = Factory.find(triggerNode.nodeName);
    if (found == Factory.end() || !found->second) {
        return farsail::Error{std::string(kNoFactory) + ": " + triggerNode.nodeName};
    }
    std::shared_ptr<AbstractStoryAndAITrigger> trigger = found->second->CreateTrigger();
    trigger->SetTypeName(triggerNode.nodeName);
    trigger->Init(triggerNode.values, !triggerNode.childs.empty());
    // Looked up after Init on purpose: Init completes the node's map in place, so a default for
    // "curveData" is seen here too.
    auto curve = triggerNode.values.find("curveData");
    if (curve != triggerNode.values.end() && triggerNode.isUseCommon && curve->second &&
        curve->second->stringValue) {
        trigger->curveData = CurveMgr::Instance().GetCurveData(*curve->second->stringValue);
        trigger->curveRotaData = nullptr;
    } else {
        trigger->curveData = triggerNode.curveMoveData;
        trigger->curveRotaData = triggerNode.curveRotaData;
    }
    return trigger;
}

farsail::Result<std::shared_ptr<AbstractStoryAndAITrigger>> StoryAndAITriggerMgr::CreateEmptyTrigger(
    const std::string& nodename) {
    auto found = Factory.find(nodename);
    if (found == Factory.end() || !found->second) {
        return farsail::Error{std::string(kNoFactory) + ": " + nodename};
    }
    // Neither the type name nor Init is applied; the caller has to do both before relying on them.
    return found->second->CreateTrigger();
}
