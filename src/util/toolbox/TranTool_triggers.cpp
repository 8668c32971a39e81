// Helpers over the nodes of story and skill graphs.
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "triggers/SceneReadyTrigger.h"
#include "triggers/SkillTriggerNode.h"
#include "triggers/TriggerTen.h"
#include "util/toolbox/TranTool.h"

namespace {

constexpr const char* kSceneReady = "场景准备";
constexpr const char* kCanvasUse = "画布";

}  // namespace

// Two conditions make a root: the scene-preparation name and a useType equal to the canvas value.
// The name is tested first, so other nodes may lack useType without a log line.
bool TranTool::IsRootTrigger(const SkillTriggerNode& node) {
    if (node.nodeName != kSceneReady) {
        return false;
    }
    auto found = node.values.find("useType");
    if (found == node.values.end() || !found->second) {
        farsail::engine::Log::Error("TranTool.IsRootTrigger: the scene-preparation node " +
                                    farsail::Format(node.Id) + " has no useType value");
        return false;
    }
    return found->second->Text() == kCanvasUse;
}

bool TranTool::IsRootTriggerbstract(const AbstractStoryAndAITrigger* trigger) {
    if (trigger == nullptr || trigger->GetTypeName() != kSceneReady) {
        return false;
    }
    // The type name alone does not prove the class, so the cast is checked before useType is read;
    // a failed cast means not a root.
    const auto* ready = dynamic_cast<const SceneReadyTrigger*>(trigger);
    return ready != nullptr && ready->useType == kCanvasUse;
}

// Marks the descendants, not the node itself. A root child is skipped and not descended into, so
// its subtree keeps its own index. Visited nodes are not tracked, so non-root children must not
// form a cycle.
void TranTool::SetChildRootTrigger(const std::shared_ptr<SkillTriggerNode>& node, int32_t rootId) {
    if (!node) {
        return;
    }
    for (const std::shared_ptr<SkillTriggerNode>& child : node->childs) {
        if (!child || IsRootTrigger(*child)) {
            continue;
        }
        child->rootIndex = rootId;
        SetChildRootTrigger(child, rootId);
    }
}

// Climbs from the node towards its roots. The return after a hit ends the loop of this one node
// only, so the callback can run more than once: two non-root parents under the same root report
// that root twice.
void TranTool::GetFatherTrigger(
    const std::shared_ptr<SkillTriggerNode>& node,
    const std::function<void(const std::shared_ptr<SkillTriggerNode>&)>& callback) {
    if (!node) {
        return;
    }
    for (const auto& weak : node->parents) {
        // Parents are held weakly; one that has expired is skipped.
        std::shared_ptr<SkillTriggerNode> parent = weak.lock();
        if (!parent) {
            continue;
        }
        if (IsRootTrigger(*parent)) {
            if (callback) {
                callback(parent);
            }
            return;
        }
        GetFatherTrigger(parent, callback);
    }
}

farsail::OrderedMap<std::string, std::shared_ptr<TriggerTen>> TranTool::CopyValues(
    const farsail::OrderedMap<std::string, std::shared_ptr<TriggerTen>>& values) {
    farsail::OrderedMap<std::string, std::shared_ptr<TriggerTen>> copy;
    for (const auto& [key, value] : values) {
        // A null value keeps its key in the copy, with null as its value.
        copy[key] = value ? value->Copy() : nullptr;
    }
    return copy;
}
