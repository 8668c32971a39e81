#pragma once
// AbstractStoryAndAITrigger: the base of the story and AI triggers. Only what the
// toolbox's graph tests read is here so far: the kind's type name.
#include <string>

class AbstractStoryAndAITrigger {
public:
    virtual ~AbstractStoryAndAITrigger() = default;
    // The kind's Chinese type name (for example "场景准备").
    virtual std::string GetTypeName() const = 0;
};

// The scene-preparation story trigger; useType "画布" prepares a canvas scene.
class SceneReadyTrigger : public AbstractStoryAndAITrigger {
public:
    std::string GetTypeName() const override { return "场景准备"; }
    std::string useType;
};
