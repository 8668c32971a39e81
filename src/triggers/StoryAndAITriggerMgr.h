#pragma once
// StoryAndAITriggerMgr: the registry of story trigger kinds: factories by Chinese kind
// name. The first registration of a name wins; later ones are ignored. Filled once by
// StoryAndAISystem::Init and kept for the run. Main thread only.
#include <memory>
#include <string>

#include "boot/Single2.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"
#include "triggers/story/AbstractStoryAndAITrigger.h"

class SkillTriggerNode;

class StoryAndAITriggerMgr : public Single2<StoryAndAITriggerMgr> {
public:
    // The error of a node whose kind has no factory.
    static constexpr const char* kNoFactory = "no have this typeName factory";

    farsail::OrderedMap<std::string, std::shared_ptr<IStoryAndAITriggerFactor>> Factory;

    template <class T>
    void RegisterTriggerFactory(const std::string& typeName, std::shared_ptr<T> factory) {
        if (Factory.find(typeName) == Factory.end()) {
            Factory[typeName] = std::move(factory);
        }
    }

    // The trigger of a node: the kind's factory, the kind name, Init with the node's map
    // (completed in place with the defaults) and whether the node has children, then the
    // curves (the shared curve named by "curveData" when the node uses common curves and
    // that text is present, without a rotation curve; else the node's own two curves).
    farsail::Result<std::shared_ptr<AbstractStoryAndAITrigger>> CreateTrigger(SkillTriggerNode& triggerNode);
    // A new trigger of the kind with nothing set; an unregistered kind is an error.
    farsail::Result<std::shared_ptr<AbstractStoryAndAITrigger>> CreateEmptyTrigger(
        const std::string& nodename);
};
