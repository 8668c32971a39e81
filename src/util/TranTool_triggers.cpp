/*
 * Answers true only for a "场景准备" node whose "useType" value exists, is non-null and reads "画布".
 */
#include "triggers/SkillTriggerNode.h"
#include "util/TranTool.h"

bool TranTool::IsRootTrigger(const SkillTriggerNode& node) {
    if (node.nodeName != "场景准备") {
        return false;
    }
    auto found = node.values.find("useType");
    return found != node.values.end() && found->second && found->second->Text() == "画布";
}
