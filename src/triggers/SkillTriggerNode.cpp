/*
 * Builds graph nodes, passes their editor rectangles through the editor_rect helpers with the
 * height of the node's kind, and links children to parents. AddChild uses both rectangle calls to
 * place a new child beside its parent. SetRootIndex climbs the weak parent links, so it reaches a
 * root only through parents that are still alive.
 */
#include "triggers/SkillTriggerNode.h"

#include <cassert>
#include <unordered_set>

#include "triggers/EditorRect.h"
#include "triggers/curve/CurveData.h"
#include "util/GameTools.h"
#include "util/toolbox/TranTool.h"

SkillTriggerNode::SkillTriggerNode(std::string _nodeName, int32_t _id, bool _isStory)
    : isStory(_isStory), Id(_id), nodeName(std::move(_nodeName)) {
    // Tests the member nodeName, because the argument was already moved from in the initializer
    // list.
    curveMoveData = CurveData::ReadToFile(nodeName == "相机移动" ? "cameraDefault" : "default");
    curveRotaData = std::make_shared<CurveData>("rota");
}

int32_t SkillTriggerNode::Height() const {
    const auto& table = isStory ? GameTools::StoryTriggerHeight : GameTools::TriggerHeight;
    auto found = table.find(nodeName);
    assert(found != table.end() && "a node kind without an editor height");
    return found != table.end() ? found->second : 0;
}

farsail::engine::Rect SkillTriggerNode::rect() {
    return editor_rect::Shown(_rect, rectX, rectY, rectW, rectH, static_cast<float>(Height()));
}

void SkillTriggerNode::set_rect(farsail::engine::Rect value) {
    editor_rect::Store(_rect, value, static_cast<float>(Height()), rectX, rectY, rectW, rectH);
}

void SkillTriggerNode::SetStoredRect(float x, float y, float w, float h) {
    rectX = x;
    rectY = y;
    rectW = w;
    rectH = h;
}

std::shared_ptr<SkillTriggerNode> SkillTriggerNode::AddChild(std::string _nodeName, int32_t _id,
                                                             bool _isStory) {
    auto child = std::make_shared<SkillTriggerNode>(std::move(_nodeName), _id, _isStory);
    // weak_from_this() gives a usable link only if this node is itself held by a shared_ptr.
    if (child->isStory) {
        child->parents.push_back(weak_from_this());
    } else {
        child->parent = weak_from_this();
    }
    const farsail::engine::Rect mine = rect();
    // With this node at x 300 the child lands at x 450, with the same y and width but its own
    // kind's height.
    child->set_rect(
        farsail::engine::Rect{mine.x + 150, mine.y, mine.width, static_cast<float>(child->Height())});
    childs.push_back(child);
    return child;
}

namespace {

void FindRoot(SkillTriggerNode& copy, const SkillTriggerNode& one,
              std::unordered_set<const SkillTriggerNode*>& seen) {
    if (!seen.insert(&one).second) {
        return;
    }
    for (const auto& weak : one.parents) {
        std::shared_ptr<SkillTriggerNode> parent = weak.lock();
        if (!parent) {
            continue;
        }
        // The climb stops at a root, so nothing above it is considered.
        if (TranTool::IsRootTrigger(*parent)) {
            copy.rootIndex = parent->Id;
        } else {
            FindRoot(copy, *parent, seen);
        }
    }
}

}  // namespace

void SkillTriggerNode::SetRootIndex(SkillTriggerNode& copy, const SkillTriggerNode& one) {
    // The starting node itself is not tested as a root, and copy.rootIndex keeps its old value
    // when no root is found.
    std::unordered_set<const SkillTriggerNode*> seen;
    FindRoot(copy, one, seen);
}
