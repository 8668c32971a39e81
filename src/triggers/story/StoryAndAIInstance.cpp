/*
 * Turns a stored story graph into live triggers, one tree per step. Build creates the step roots
 * with their step definitions, fills these from the task table and checks the whole graph through
 * CheckSteps. SetChildData later expands one step into triggers, and SortTrigger orders lists by
 * start time. Every trigger is made through GetTrigger, whose record in m_made serves both the
 * size limit and the final release. The asset is kept in OnData and rewritten by Build, so its
 * root ids become step ids.
 */
#include "triggers/story/StoryAndAIInstance.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "features/tasks/EnmuTool.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "tables/rows/Rows.gen.h"
#include "triggers/MainStoyrMgr.h"
#include "triggers/SceneReadyTrigger.h"
#include "triggers/SkillTriggerNode.h"
#include "triggers/StoryAndAICore.h"
#include "triggers/StoryAndAISystem.h"
#include "triggers/StoryAndAITriggerMgr.h"
#include "triggers/story/MoveTriggers.h"
#include "triggers/story/ReadyMsc.h"
#include "triggers/story/StoryAndAIAsset.h"
#include "util/TextTool.h"
#include "util/toolbox/TranTool.h"

using farsail::Error;
using farsail::Format;

namespace {

std::string NodeName(const SkillTriggerNode& node) {
    return "node " + Format(node.Id) + " (" + node.nodeName + ")";
}

// Empty text is a plain 0, while text that is not a number gives 0 and a log line; `what` is the
// whole field, for that message.
int32_t IntOr0(const std::string& text, const std::string& what) {
    if (text.empty()) {
        return 0;
    }
    farsail::ParseResult<int32_t> value = farsail::ParseInt32(text);
    if (!value) {
        farsail::engine::Log::Error("任务目标地点不是数字:" + what);
        return 0;
    }
    return *value;
}

}  // namespace

// Steps can link back to earlier steps, so triggers may own each other in a ring through childs.
// Cutting the links of every trigger in m_made lets them be freed.
StoryAndAIInstance::~StoryAndAIInstance() {
    for (const Ptr& trigger : m_made) {
        trigger->childs.reset();
        trigger->parents.reset();
    }
}

farsail::Result<std::shared_ptr<StoryAndAIInstance>> StoryAndAIInstance::Build(
    std::shared_ptr<StoryAndAIAsset> data, int32_t storyId, TaskType taskType) {
    auto instance = std::make_shared<StoryAndAIInstance>();
    StoryAndAIInstance& self = *instance;
    self.LeftId = data->LeftHeroId;
    self.RightId = data->RightHeroId;
    self.targetStrs = data->TargetIds;
    self.OnData = data;

    // Stays -1 unless this is a pub story with a mapped hero, which keeps the replacement further
    // down from applying.
    int32_t heroNpc = -1;
    if (taskType == TaskType::pub && SceneMainData::HeroPubIds) {
        auto hero = SceneMainData::HeroPubIds->find(storyId);
        if (hero != SceneMainData::HeroPubIds->end()) {
            heroNpc = hero->second;
        }
    }

    int32_t fatherNpc = 0;
    StoryAndAISystem::FatherMemo memo;
    // Roots are taken in stored order, which matters because each step receives the click NPC of
    // the one before it.
    for (int32_t rootId : data->RootTriggers) {
        auto found = data->AllTriggers.find(rootId);
        if (found == data->AllTriggers.end() || !found->second) {
            return Error{"the root id " + Format(rootId) + " names no node"};
        }
        // Holds its own reference, as the map entry is erased below before the node is put back
        // under its step id.
        std::shared_ptr<SkillTriggerNode> node = found->second;
        auto useType = node->values.find("useType");
        if (useType == node->values.end() || !useType->second) {
            return Error{"the root " + NodeName(*node) + " has no useType"};
        }
        // Only canvas roots become steps. Others stay in AllTriggers but drop out of RootTriggers
        // when that list is rebuilt at the end.
        if (useType->second->Text() != "画布") {
            continue;
        }
        data->AllTriggers.erase(rootId);
        farsail::Result<Ptr> made = self.GetTrigger(*node);
        if (!made) {
            return Error{NodeName(*node) + ": " + made.error()};
        }
        auto ready = std::dynamic_pointer_cast<SceneReadyTrigger>(*made);
        if (!ready) {
            return Error{"the root " + NodeName(*node) + " is not a scene preparation"};
        }
        farsail::Result<std::string> fatherStr = StoryAndAISystem::GetFatherOption(node, memo);
        if (!fatherStr) {
            return Error{fatherStr.error()};
        }
        // The first step gets 0; later ones get the clickNpcId left by the previous canvas root.
        ready->fatherClickNpcId = fatherNpc;
        ready->fatherStr = *fatherStr;
        ready->preIds = node->parIds;
        ready->isPar = node->isPar;
        std::shared_ptr<ReadyMsc> step;
        for (const std::shared_ptr<SkillTriggerNode>& child : node->childs) {
            if (!child || child->nodeName != ReadyMsc::note) {
                continue;
            }
            farsail::Result<Ptr> other = self.GetTrigger(*child);
            if (!other) {
                return Error{NodeName(*child) + ": " + other.error()};
            }
            step = std::dynamic_pointer_cast<ReadyMsc>(*other);
            if (!step) {
                return Error{NodeName(*child) + " is not a step definition"};
            }
            self.rootOtherTriggers[child->Id] = step;
            // Must precede the use of tabstoryId below, since this call derives it from the root's
            // id text.
            self.SetReadyMsc(*step, ready->id);
            if (!ready->childs) {
                ready->childs = std::make_shared<List>();
            }
            ready->childs->push_back(step);
            // The node takes the step id, which is how CheckSteps and SetChildData recognise links
            // to this step by child id.
            node->Id = step->tabstoryId;
        }
        if (!step) {
            return Error{"the step root " + NodeName(*node) + " has no 补充 child"};
        }
        // Ids that do not parse become 0, so two such roots also collide here.
        if (self.rootTriggers.count(node->Id) != 0) {
            return Error{"two step roots with the step id " + Format(node->Id)};
        }
        self.rootTriggers[node->Id] = ready;
        data->AllTriggers[node->Id] = node;
        // Both ids must exceed 10000: with heroNpc 10500 a posSceneId of 10020 becomes 10500,
        // while one of 300 is left alone. This runs before fatherNpc is taken, so the next step
        // sees the replaced NPC.
        if (heroNpc > 10000 && step->posSceneId > 10000) {
            step->posSceneId = heroNpc;
            step->skelId = heroNpc;
            step->clickNpcId = heroNpc;
        }
        fatherNpc = step->clickNpcId;
        ready->OnIndex = step->tabstoryId;
    }
    // The stored ids were the old node ids; the list now holds the step ids that AllTriggers is
    // keyed by.
    data->RootTriggers.clear();
    for (const auto& [id, ready] : self.rootTriggers) {
        data->RootTriggers.push_back(id);
    }
    // Checked last, when all step ids are known, so links between steps can be told from ordinary
    // children.
    if (farsail::Result<void> checked = self.CheckSteps(); !checked) {
        return Error{checked.error()};
    }
    return instance;
}

// The only place that adds to m_made. A trigger created elsewhere would escape both the limit and
// the destructor's unlinking; a failed creation is passed on and not counted.
farsail::Result<StoryAndAIInstance::Ptr> StoryAndAIInstance::GetTrigger(SkillTriggerNode& node) {
    if (m_made.size() >= kMaxTriggers) {
        return Error{"more than " + Format(static_cast<uint64_t>(kMaxTriggers)) + " triggers"};
    }
    farsail::Result<Ptr> trigger = StoryAndAITriggerMgr::Instance().CreateTrigger(node);
    if (trigger) {
        m_made.push_back(*trigger);
    }
    return trigger;
}

// Copies the task row onto the step. Without a row only id, tabstoryId and taskType are set and
// the other fields keep their values. The target place comes in several forms, tried in order: a
// whole number, a form with "#", then one with "_".
void StoryAndAIInstance::SetReadyMsc(ReadyMsc& ready, const std::string& id) {
    ready.id = id;
    ready.tabstoryId = TextTool::GetStoryIdInt(id).value_or(0);
    const std::shared_ptr<StoryAndAICore>& core = SceneMainData::storyAndAICore;
    ready.taskType = core ? core->taskType : TaskType::main;
    farsail::tables::TablePtr<Table::main> table = EnmuTool::GetTaskTab(ready.taskType);
    std::shared_ptr<Table::main> row = table ? table->Get(ready.tabstoryId) : nullptr;
    if (!row) {
        return;
    }
    ready.bigtital = row->bigtitle();
    ready.tital = row->title();
    ready.overstr = row->overstr();
    ready.msc = row->des();
    ready.collect = row->collect;
    // Bad awards are logged and leave awardItems as it was; the rest of the step is still filled.
    if (farsail::Result<TranTool::Awards> awards = TranTool::ToTaskAward(row->taskAwards)) {
        ready.awardItems = std::move(*awards);
    } else {
        farsail::engine::Log::Error("任务奖励错误:" + Format(ready.tabstoryId) + ": " + awards.error());
    }
    ready.isHaveAward = !row->awards.empty();
    ready.skelId = row->uispine;
    const std::string& place = row->overplace;
    if (!place.empty()) {
        if (farsail::ParseResult<int32_t> whole = farsail::ParseInt32(place)) {
            // "#" is tested before "_" because the part after "#" may itself contain "_".
            ready.posSceneId = *whole;
        } else if (size_t hash = place.find('#'); hash != std::string::npos) {
            ready.posSceneId = IntOr0(place.substr(0, hash), place);
            const std::string rest = place.substr(hash + 1);
            // The number of search spots is one more than the number of "_": "12#5_6_7" gives
            // scene id 12 and three spots, and an empty rest still gives one.
            size_t parts = 1;
            for (char c : rest) {
                parts += c == '_' ? 1 : 0;
            }
            ready.seachIds.clear();
            auto& states = MainStoyrMgr::Instance().storyData.SerchState;
            // A search key is step id, type number and spot index written side by side: step 40,
            // type 1 and three spots give 4010, 4011 and 4012. The digits can outgrow int32, in
            // which case that spot is logged and skipped.
            const std::string head = Format(ready.tabstoryId) + Format(static_cast<int32_t>(ready.taskType));
            for (size_t i = 0; i < parts; ++i) {
                farsail::ParseResult<int32_t> key =
                    farsail::ParseInt32(head + Format(static_cast<uint64_t>(i)));
                if (!key) {
                    farsail::engine::Log::Error("寻物键超出范围:" + head + Format(static_cast<uint64_t>(i)));
                    continue;
                }
                ready.seachIds.push_back(*key);
                // Only unknown keys start as false, so a spot already found stays found when the
                // story is built again.
                if (states.find(*key) == states.end()) {
                    states[*key] = false;
                }
            }
        } else if (size_t first = place.find('_'); first != std::string::npos) {
            const size_t next = place.find('_', first + 1);
            // Takes the part between the first and second "_", or all after the first if there is
            // no second: "3_25_7" and "3_25" both give 25.
            ready.posSceneId = IntOr0(
                place.substr(first + 1, next == std::string::npos ? std::string::npos : next - first - 1),
                place);
        } else {
            farsail::engine::Log::Error("任务目标地点不是数字:" + place);
        }
    }
    // Follows the place parsing, so the click target defaults to the place's id, or to the old
    // posSceneId if the place is empty.
    ready.clickNpcId = ready.posSceneId;
    ready.isFollow = !row->battle.empty();
    ready.needLv = row->rolelv;
}

// After Build a step is known by its id; the type test also covers roots that did not become
// steps.
bool StoryAndAIInstance::IsStepRoot(const SkillTriggerNode& node) const {
    return rootTriggers.count(node.Id) != 0 || TranTool::IsRootTrigger(node);
}

// Counts what expanding every step would create, without creating anything, and finds unknown
// kinds and cycles. It mirrors the skips of SetChildData, so a change to that walk belongs here
// too. Counts stop at cap, one above the limit, which is enough to show an excess without
// overflow.
farsail::Result<void> StoryAndAIInstance::CheckSteps() const {
    // Triggers a node's subtree makes per path (the node itself included), saturated.
    const size_t cap = kMaxTriggers + 1;
    // Finished nodes keep their count, so a shared node is walked once but added per path: a
    // subtree of 3 reached from two parents adds 6.
    std::unordered_map<const SkillTriggerNode*, size_t> made;
    // Nodes entered but not finished; meeting one again means a cycle.
    std::unordered_set<const SkillTriggerNode*> open;
    const StoryAndAITriggerMgr& mgr = StoryAndAITriggerMgr::Instance();
    struct Frame {
        const SkillTriggerNode* node;
        size_t next;
        size_t count;
    };
    // Starts with the roots and step definitions that Build has already made.
    size_t total = m_made.size();
    for (const auto& [stepId, ready] : rootTriggers) {
        auto found = OnData->AllTriggers.find(stepId);
        if (found == OnData->AllTriggers.end() || !found->second) {
            continue;
        }
        // The root's own count starts at 0 because its trigger is already in the total; children
        // start at 1.
        std::vector<Frame> stack{{found->second.get(), 0, 0}};
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next < top.node->childs.size()) {
                const SkillTriggerNode* child = top.node->childs[top.next++].get();
                if (child == nullptr || child->nodeName == ReadyMsc::note) {
                    continue;
                }
                // A link to a built step reuses its trigger, so it costs nothing and ends the
                // descent. This is also what permits links back to earlier steps.
                if (rootTriggers.count(child->Id) != 0) {
                    continue;
                }
                if (mgr.Factory.find(child->nodeName) == mgr.Factory.end()) {
                    return Error{NodeName(*child) + ": " + StoryAndAITriggerMgr::kNoFactory};
                }
                // A root that is not a built step would get a trigger of its own but is not
                // entered, hence exactly 1.
                if (TranTool::IsRootTrigger(*child)) {
                    top.count = std::min(cap, top.count + 1);
                    continue;
                }
                if (auto known = made.find(child); known != made.end()) {
                    top.count = std::min(cap, top.count + known->second);
                    continue;
                }
                if (!open.insert(child).second) {
                    return Error{"a cycle of children through " + NodeName(*child)};
                }
                stack.push_back({child, 0, 1});
                continue;
            }
            // Copied before the pop, which destroys the frame `top` refers to.
            const Frame done = top;
            stack.pop_back();
            if (stack.empty()) {
                total = std::min(cap, total + done.count);
                break;
            }
            made[done.node] = done.count;
            open.erase(done.node);
            stack.back().count = std::min(cap, stack.back().count + done.count);
        }
        if (total > kMaxTriggers) {
            return Error{"the story makes more than " + Format(static_cast<uint64_t>(kMaxTriggers)) +
                         " triggers"};
        }
    }
    return {};
}

// Expands the nodes under `node` depth first and hangs the new triggers under `ready`, in stored
// order. They are appended to the children it already has, such as the step definition, so a
// second call for the same step would add them twice. A null argument does nothing.
farsail::Result<void> StoryAndAIInstance::SetChildData(const Ptr& ready,
                                                       const std::shared_ptr<SkillTriggerNode>& node) {
    if (!ready || !node) {
        return {};
    }
    // A copy of the list, not of the pointer, because the walk appends to the same list object.
    const std::shared_ptr<List> kept = ready->childs ? std::make_shared<List>(*ready->childs) : nullptr;
    const size_t madeBefore = m_made.size();
    // Puts back the children of `ready` and drops the triggers made by this call from m_made, so
    // they no longer count towards the limit.
    auto fail = [&](std::string why) -> farsail::Result<void> {
        ready->childs = kept;
        m_made.resize(madeBefore);
        return Error{std::move(why)};
    };
    struct Frame {
        Ptr trigger;
        const SkillTriggerNode* node;
        size_t next;
    };
    // Holds only the current path. A node shared by two branches is legal and gets a separate
    // trigger on each; only a node below itself is refused.
    std::unordered_set<const SkillTriggerNode*> onPath{node.get()};
    std::vector<Frame> stack{{ready, node.get(), 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.node->childs.size()) {
            onPath.erase(top.node);
            stack.pop_back();
            continue;
        }
        const std::shared_ptr<SkillTriggerNode>& child = top.node->childs[top.next++];
        // Step definitions were already made and attached by Build.
        if (!child || child->nodeName == ReadyMsc::note) {
            continue;
        }
        // Held by value, since pushing a frame later can move the stack that `top` points into.
        const Ptr parent = top.trigger;
        if (!parent->childs) {
            parent->childs = std::make_shared<List>();
        }
        Ptr trigger;
        // Links to a built step lead to its one shared trigger, which can thus gather several
        // parents.
        if (auto root = rootTriggers.find(child->Id); root != rootTriggers.end()) {
            trigger = root->second;
        } else {
            farsail::Result<Ptr> made = GetTrigger(*child);
            if (!made) {
                return fail(NodeName(*child) + ": " + made.error());
            }
            trigger = *made;
        }
        if (trigger->GetTypeName() == "结束") {
            // If the step has several end triggers, the last one met is kept.
            if (auto back = std::dynamic_pointer_cast<SAIBackTrigger>(trigger)) {
                backTrigger = back;
            }
        }
        parent->childs->push_back(trigger);
        if (!trigger->parents) {
            trigger->parents = std::make_shared<std::vector<std::weak_ptr<AbstractStoryAndAITrigger>>>();
        }
        // Parents are weak references, so the upward link does not keep a trigger alive.
        trigger->parents->push_back(parent);
        // A step root is linked but not entered, so a story looping back to an earlier step ends
        // here.
        if (TranTool::IsRootTriggerbstract(trigger.get())) {
            StoryAndAISystem::Instance().IsRePlaying = false;
            continue;
        }
        if (!onPath.insert(child.get()).second) {
            return fail("a cycle of children through " + NodeName(*child));
        }
        stack.push_back({trigger, child.get(), 0});
    }
    return {};
}

// Sorts the given list and all lists below it by start time, with a work list in place of
// recursion. Lists already seen are skipped, so steps that link in a ring do not keep it running.
void StoryAndAIInstance::SortTrigger(List& tirggers) {
    std::vector<List*> lists{&tirggers};
    std::unordered_set<const List*> seen{&tirggers};
    while (!lists.empty()) {
        List* list = lists.back();
        lists.pop_back();
        // Stable, so triggers with equal times keep their stored order: A at 2, B at 0 and C at 2
        // become B, A, C.
        std::stable_sort(list->begin(), list->end(),
                         [](const Ptr& a, const Ptr& b) { return a->GetStartTime() < b->GetStartTime(); });
        for (const Ptr& trigger : *list) {
            if (trigger->childs && !trigger->childs->empty() && seen.insert(trigger->childs.get()).second) {
                lists.push_back(trigger->childs.get());
            }
        }
    }
}

void StoryAndAIInstance::Reset() {
    for (auto& [id, ready] : rootTriggers) {
        ready->Reset();
    }
}

// Looks at the step roots only; triggers below them are not counted.
int32_t StoryAndAIInstance::GetTriggerCount(const std::string& typeName) const {
    int32_t count = 0;
    for (const auto& [id, ready] : rootTriggers) {
        count += ready->GetTypeName() == typeName ? 1 : 0;
    }
    return count;
}
