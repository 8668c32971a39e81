#pragma once
// ReadySceneData: the actors of one step's story scene (story NPCs and story buildings by
// actor name) and the name lists through which the step's triggers find their targets.
// The story core keeps one per step id and rebuilds it with every SetData.
//
// A scene entry names an object of a scene layout as name "↕" id "↕" letter ("n" NPC,
// "b" building, "p" portal). The editor also writes into the NPC block one entry per NPC
// of the edited world scene under the NPC id + "↕": such entries stay in Npcs only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/OrderedMap.h"
#include "platform/base/Result.h"

class StorySceneData;

class ReadySceneData {
public:
    using Actors = farsail::OrderedMap<std::string, std::shared_ptr<StorySceneData>>;
    using Bytes = std::optional<std::vector<uint8_t>>;

    Actors Npcs;
    Actors Builds;
    std::vector<std::string> npcNames;
    std::vector<std::string> buildNames;
    std::vector<std::string> allNames;
    std::vector<std::string> sceneNpcNames;
    std::vector<std::string> allSceneNames;
    std::vector<std::string> allNpcNames;

    // Rebuilds the actors and the lists: the story NPCs (placed under
    // SceneMainData::StoryNpcParent and registered on their floors), the story buildings
    // (under StoryBuildParent), then the entries of scene sceneId's layout (none below 1;
    // buildings named "任务地点" left out). A block that does not decode is logged with
    // the step id and gives no actors; the set-up goes on.
    void SetData(int32_t sceneId, const Bytes& npcStr, const Bytes& buildStr, const std::string& ourSkelPath,
                 int32_t stepId = 0);
    // The actors of a block (keys kept; show names translated through the story texts,
    // the building template name kept).
    static farsail::Result<Actors> GetStorySceneDatas(const std::vector<uint8_t>& bytes);
};
