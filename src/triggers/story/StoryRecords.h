#pragma once
// Small records of the story system: a task-list line, the targets of the step being
// checked, the values the end of a step or story carries, a collected step, a stop flag.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "features/tasks/TaskType.h"
#include "tables/rows/RowsFwd.gen.h"

class SceneReadyTrigger;
class ReadyMsc;

// One line of the story manager's task list.
class StoryUIData {
public:
    TaskType taskType = TaskType::main;
    int32_t storyId = 0;
    std::shared_ptr<SceneReadyTrigger> data;
    std::shared_ptr<ReadyMsc> other;
    std::shared_ptr<Table::main> tabOne;
};

// The NPC to click, the NPC to kill and the scene NPC clicked for the step being checked.
class CheckingData {
public:
    int32_t ClickNpcId = 0;
    int32_t KillNpcId = 0;
    int32_t clickSceneNpcId = 0;
};

class OverComputeData {
public:
    OverComputeData() = default;
    OverComputeData(int32_t clickNpcId_, bool isAllOver_, int32_t storyId_, int32_t tabStoryId_,
                    TaskType taskType_, std::string continueType_, int32_t gotoId_,
                    std::function<void()> callback_)
        : clickNpcId(clickNpcId_),
          isAllOver(isAllOver_),
          storyId(storyId_),
          tabStoryId(tabStoryId_),
          taskType(taskType_),
          continueType(std::move(continueType_)),
          gotoId(gotoId_),
          callback(std::move(callback_)) {}

    int32_t clickNpcId = 0;
    bool isAllOver = false;
    int32_t storyId = 0;
    int32_t tabStoryId = 0;
    TaskType taskType = TaskType::main;
    std::string continueType;
    int32_t gotoId = 0;
    std::function<void()> callback;
};

struct CollectStoryData {
    CollectStoryData(int32_t tabstoryId_, TaskType taskType_)
        : tabstoryId(tabstoryId_), taskType(taskType_) {}
    int32_t tabstoryId = 0;
    TaskType taskType = TaskType::main;
};

class StopTool {
public:
    bool isStop = false;
};

class StoryClass {};
