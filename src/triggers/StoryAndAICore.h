#pragma once
// StoryAndAICore: the running story state, kept by the world scene while a story plays.
class StoryAndAICore {
public:
    StoryAndAICore() = default;
};
