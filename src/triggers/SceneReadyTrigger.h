#pragma once
// SceneReadyTrigger ("场景准备"): the head of a story step (use type "画布", a step root)
// or a replay scene change ("重播").
//
// Fired on the current world scene (scene id 0) it completes at once. With a story scene
// it parks itself in SceneMainData::readTrigger and asks the script side for the scene
// switch ("GotoSceneBase"); once the scene is loaded the script side calls ReadyScene,
// which shows the chapter title, builds the step's actors from the saved blocks, places
// the world, applies the position changes of its "设置Npc位置"/"设置位置" children (not
// on a replay) and completes. In the battle scene it only asks for the switch back. A
// replay scene change asked for by a click never completes by itself.
//
// Init reads the step's task row (column "open": scene#enemy#items): missing parts read
// as empty, a part that is not a number as 0, with one error line. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "triggers/StoryKinds.gen.h"

class AwardData;
class ReadyMsc;
class SkillTriggerNode;
class StorySceneData;
class CacheStorySceneData;

class SceneReadyTrigger : public SceneReadyTriggerParams {
public:
    using Bytes = std::optional<std::vector<uint8_t>>;

    int32_t OpenSceneId = 0;
    int32_t killNpcId = 0;
    std::vector<std::shared_ptr<AwardData>> needItems;
    std::string fatherStr;
    int32_t OnIndex = 0;
    int32_t fatherClickNpcId = 0;
    std::vector<int32_t> preIds;
    bool isPar = false;
    std::shared_ptr<ReadyMsc> _other;
    Callback callback_;
    bool isReplay = false;

    void Init(TriggerValues& values, bool isHaveChild) override;
    Ptr Clone() override { return std::make_shared<SceneReadyTrigger>(); }
    void Execute(const std::shared_ptr<StoryTriggerRuningData>& runingData, Callback callback) override;

    // Called by the script side on the trigger in SceneMainData::readTrigger once the
    // story scene is loaded; ourSkelPath is the player's skeleton path.
    void ReadyScene(const std::string& ourSkelPath);
    // Sets up a story scene (the step's actors on the running core) and places the world:
    // beginPos is (world x, world angle, camera x); the floor is oldFloorIndex, or the
    // floor of the angle for -1. Hides the player's own world character.
    static void SetDataByStr(int32_t onIndex, const Bytes& npcStr, const Bytes& buildStr,
                             farsail::engine::Vec3 beginPos, int32_t sceneId, const std::string& ourSkelPath,
                             int32_t oldFloorIndex, float oldfield);
    // The step definition: the first "补充" child, found once.
    std::shared_ptr<ReadyMsc> GetOtherReady();
    // False when the step needs a higher role level than the player's.
    bool CanBegin();
    void ModifyNpcPos();
    void ModifyCusPos();

    // ---- editing (bytes only; writing the asset is StoryAndAIAsset::SaveToFile)
    // Writes the prepared scene into the node's "spines", "others", "beginPosX",
    // "beginPosY", "camX" and "sceneName" and sets the step's actors up again.
    static void SavePos(SkillTriggerNode& node, const std::string& ourSkelPath, bool saveNewNpc);
    // The NPC block of the story NPC parent (plus an entry per world-scene NPC under its id
    // + "↕"); none when two objects share a name.
    static Bytes GetNpcByte(bool isSaveNewNpc);
    static Bytes GetBuildByte();
    static farsail::OrderedMap<std::string, std::shared_ptr<CacheStorySceneData>> GetCacheStorySceneData(
        const farsail::OrderedMap<std::string, std::shared_ptr<StorySceneData>>& datas);
};
