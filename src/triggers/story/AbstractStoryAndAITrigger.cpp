/*
 * Gives story triggers their shared access to the running story's core and fills gaps in a node's
 * parameter map from defaults.
 */
#include "triggers/story/AbstractStoryAndAITrigger.h"

#include "scene/SceneMainData.h"

std::shared_ptr<StoryAndAICore> AbstractStoryAndAITrigger::Score() {
    return SceneMainData::storyAndAICore;
}

void AbstractStoryAndAITrigger::MergeDefaults(TriggerValues& values, const TriggerValues& defaults) {
    for (const auto& [key, value] : defaults) {
        if (values.find(key) == values.end()) {
            values[key] = value;
        }
    }
}
