#pragma once
// Small records of the world-scene blackboard: a registered scene object, the
// current find request of the route search between scenes, an indoor entrance
// entered by walking into it, a task waiting for an NPC click, an NPC placement of the
// scripts and a saved position.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "features/tasks/TaskType.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

// One registered scene object. Type 0: scene NPC, portal, story NPC or the level
// marker; 1: another player; 2: a server-placed object.
struct SceneItemData {
    std::string serId;
    std::int32_t Type = 0;
    farsail::engine::Ref<farsail::engine::SceneObject> Tran;
    bool isCanShowByStory = true;
};

// The current request of the route search between scenes; a fresh one is all zeros.
struct SceneFindingData {
    std::int32_t npcId = 0;
    std::int32_t type = 0;
    std::int32_t findType = 0;
    std::vector<std::int32_t> sceneIds;  // the scene path
    farsail::engine::Vec2 endPos;        // (x, angle)
    std::int32_t clickToOtherSceneNpcId = 0;
    std::int32_t gotoSceneId = 0;
    std::function<void()> callback;  // run on arrival
};

// An indoor entrance that the player enters by walking into it.
struct NoClickPortalData {
    bool isbeginIn = false;  // the player stood within reach when it was first shown
    std::int32_t FunEventId = 0;
    std::int32_t floor = 0;
    farsail::engine::Vec2 pos;  // (x, angle), the angle below 300
    farsail::engine::Ref<farsail::engine::SceneObject> tran;
};

// A task that wants an NPC clicked, and the text of the button the talk offers.
struct NpcStoryState {
    TaskType taskType = TaskType::main;
    std::string btnStr;
};

// Where the scripts place an NPC: its id, floor, x, angle and depth, and its facing
// ("左" left).
struct NpcData {
    std::int32_t Id = 0;
    std::int32_t floor = 0;
    float posX = 0;
    float posY = 0;
    float posH = 0;
    std::string dir = "左";
};

// A position saved while a story animates a transform directly.
struct OldPosData {
    float oldX = 0;
    float oldY = 0;
    float oldZ = 0;
};
