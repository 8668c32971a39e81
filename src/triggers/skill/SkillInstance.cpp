/*
 * Turns a skill asset into a tree of triggers ready to play. Build creates each root through
 * GetTrigger, then hands it to a Builder that walks the node's children depth first and hangs a
 * new trigger below its parent for each one. Sorting comes last, once the whole tree stands, and
 * runs level by level. The first error ends the build, so a caller gets either a complete instance
 * or just the error text.
 */
#include "triggers/skill/SkillInstance.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>

#include "platform/base/Limits.h"
#include "platform/base/NumberFormat.h"
#include "triggers/skill/SkillTriggerMgr.h"

namespace {

// One Builder serves all roots of a Build call, so `built` adds up the children of the whole
// skill, not of one root; the roots themselves are not counted. `path` holds just the ancestors of
// the current node, so a node reached from two parents is allowed and yields a separate trigger
// under each.
struct Builder {
    size_t built = 0;
    std::unordered_set<const SkillTriggerNode*> path;  // nodes on the way down

    // The children of `node` under `trigger`, depth first.
    farsail::Result<void> SetChildData(SkillTriggerNode& node, AbstractSkillTrigger& trigger) {
        if (!path.insert(&node).second) {
            return farsail::Error{"no have this typeName:" + node.nodeName + " (child cycle at node " +
                                  farsail::Format(node.Id) + ")"};
        }
        for (const std::shared_ptr<SkillTriggerNode>& child : node.childs) {
            if (!child) {
                continue;
            }
            // Counted before the trigger is made, so an oversized graph stops without creating one
            // more. `path` already holds the parent: for a direct child of a root its size is 1.
            if (++built > farsail::limits::kMaxGraphNodes || path.size() > farsail::limits::kMaxGraphDepth) {
                return farsail::Error{"no have this typeName:" + child->nodeName + " (graph too large)"};
            }
            farsail::Result<std::shared_ptr<AbstractSkillTrigger>> made = SkillInstance::GetTrigger(*child);
            if (!made) {
                return farsail::Error{made.error()};
            }
            // The list is created on demand, so a node without children may keep a null list;
            // SortTrigger and the completion callback in SkillSystem both accept that.
            if (!trigger.childs()) {
                trigger.set_childs(std::make_shared<ISkillTrigger::List>());
            }
            trigger.childs()->push_back(*made);
            if (farsail::Result<void> below = SetChildData(*child, **made); !below) {
                return below;
            }
        }
        // Leaving the node takes it off the path. Without this, a node shared by two siblings
        // would be reported as a cycle at its second visit.
        path.erase(&node);
        return farsail::Ok();
    }
};

}  // namespace

farsail::Result<std::shared_ptr<AbstractSkillTrigger>> SkillInstance::GetTrigger(SkillTriggerNode& trigger) {
    return SkillTriggerMgr::Instance().CreateTrigger(trigger);
}

farsail::Result<std::shared_ptr<SkillInstance>> SkillInstance::Build(const SkillAsset& data) {
    auto instance = std::make_shared<SkillInstance>();
    instance->LeftId = data.LeftHeroId;
    instance->RightId = data.RightHeroId;
    instance->targetStrs = data.TargetIds;
    Builder builder;
    for (int32_t id : data.RootTriggers) {
        auto found = data.AllTriggers.find(id);
        if (found == data.AllTriggers.end() || !found->second) {
            return farsail::Error{"no have this typeName:(root " + farsail::Format(id) + " without a node)"};
        }
        SkillTriggerNode& node = *found->second;
        farsail::Result<std::shared_ptr<AbstractSkillTrigger>> made = GetTrigger(node);
        if (!made) {
            return farsail::Error{made.error()};
        }
        // The test is on the created class, not on the kind name: playback reads `targetsIndex`
        // and `begin`, which need a UseTargetTrigger.
        auto root = std::dynamic_pointer_cast<UseTargetTrigger>(*made);
        if (!root) {
            return farsail::Error{"no have this typeName:" + node.nodeName + " (a root must be 消耗目标)"};
        }
        instance->rootTriggers.push_back(root);
        if (farsail::Result<void> childs = builder.SetChildData(node, *root); !childs) {
            return farsail::Error{childs.error()};
        }
    }
    instance->SortRootTrigger();
    return instance;
}

void SkillInstance::SortRootTrigger() {
    std::stable_sort(rootTriggers.begin(), rootTriggers.end(), [](const auto& a, const auto& b) {
        // Compares field by field: (0, 1, 5) comes before (0, 2, 1) because `begin` decides before
        // `sort` is looked at.
        return std::tie(a->targetsIndex, a->begin, a->sort) < std::tie(b->targetsIndex, b->begin, b->sort);
    });
    for (const auto& root : rootTriggers) {
        SortTrigger(root->childs());
    }
}

void SkillInstance::SortTrigger(const std::shared_ptr<ISkillTrigger::List>& tirggers) {
    // A null list marks a leaf and ends the recursion.
    if (!tirggers) {
        return;
    }
    std::stable_sort(tirggers->begin(), tirggers->end(),
                     [](const ISkillTrigger::Ptr& a, const ISkillTrigger::Ptr& b) {
                         return a->GetStartTime() < b->GetStartTime();
                     });
    for (const ISkillTrigger::Ptr& trigger : *tirggers) {
        SortTrigger(trigger->childs());
    }
}

void SkillInstance::Reset() {
    for (const auto& root : rootTriggers) {
        root->Reset();
    }
}

int32_t SkillInstance::GetTriggerCount(const std::string& typeName) const {
    return static_cast<int32_t>(
        std::count_if(rootTriggers.begin(), rootTriggers.end(),
                      [&](const auto& root) { return root->GetTypeName() == typeName; }));
}
