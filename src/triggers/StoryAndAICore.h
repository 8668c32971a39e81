#pragma once
// StoryAndAICore: the running story, kept as SceneMainData::storyAndAICore and reached by
// every story trigger as Score(). StoryAndAISystem::SetCore replaces it when a story
// instance is built. Its ReadySceneDatas hold the actors of each prepared step by step id.
//
// Actor names: a name holding "↕" addresses a world-scene object as text "↕" id "↕" kind
// letter ("n" NPC, "b" building, "p" portal of SceneMainData::sceneData): each look-up
// makes a new wrapper. Any other name (also one with another letter) is an actor of the
// step: the same object each time. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/tasks/TaskType.h"
#include "platform/base/OrderedMap.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace farsail::skeleton {
class SkeletonAnimation;
}
class ReadySceneData;
class StorySceneData;

class StoryAndAICore {
public:
    using Node = farsail::engine::Ref<farsail::engine::SceneObject>;
    using Bytes = std::optional<std::vector<uint8_t>>;

    StoryAndAICore() = default;
    StoryAndAICore(TaskType taskType, int32_t storyId, int32_t onRootIndex);

    int32_t modify = 0;
    bool _isHeroOrEnemy = false;
    std::string StoryAndAIName;
    int32_t storyId = 0;
    TaskType taskType = TaskType::main;
    farsail::engine::Ref<farsail::skeleton::SkeletonAnimation> OurSkel;
    Node _our;
    std::vector<Node> OtherOurs;
    farsail::OrderedMap<int32_t, std::vector<Node>> Targetss;
    farsail::engine::Vec3 BigStoryAndAITargetPos;
    farsail::engine::Vec3 OurOldPos;
    int32_t OnTargetIndex = 0;
    int32_t LastRootIndex = 0;
    int32_t OnRootIndex = 0;
    farsail::OrderedMap<int32_t, std::shared_ptr<ReadySceneData>> ReadySceneDatas;

    bool IsHeroOrEnemy() const { return _isHeroOrEnemy; }
    // Also sets modify: 1 for true, -1 for false.
    void IsHeroOrEnemy(bool value) {
        _isHeroOrEnemy = value;
        modify = value ? 1 : -1;
    }
    int32_t StoryAndAIId() const { return storyId; }
    void StoryAndAIId(int32_t value) { storyId = value; }
    const Node& Our() const { return _our; }
    void Our(Node value) { _our = std::move(value); }

    // Makes the step's actor set when it has none, then places the step's actors from the
    // stored blocks (ReadySceneData::SetData).
    void SetData(int32_t rootIndex, const Bytes& npcStr, const Bytes& buildStr, int32_t sceneId,
                 const std::string& ourSkelPath);
    // The player's character view takes the x and angle of the step's "zhujue" actor (one
    // listed in the step's names and kept among its NPCs).
    void SetPlayPos(int32_t rootIndex);
    // The actor `name` of step rootIndex (see the top of this file); null when there is none.
    std::shared_ptr<StorySceneData> GetStoryData(int32_t rootIndex, const std::string& name) const;
};
