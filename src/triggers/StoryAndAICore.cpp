/*
 * Holds the actor sets of the prepared steps and resolves actor names. SetData fills
 * ReadySceneDatas under a root index, and SetPlayPos and GetStoryData read from it, so a step has
 * no actors to find until SetData has run for it. Names with the scene mark and a known kind
 * letter bypass the steps and go to SceneMainData::sceneData.
 */
#include "triggers/StoryAndAICore.h"

#include <algorithm>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "scene/ItemPosData.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "triggers/story/ReadySceneData.h"
#include "triggers/story/StorySceneData.h"

namespace {

constexpr const char* kSceneMark = "\xE2\x86\x95";  // ↕

// The mark takes several bytes in UTF-8, so the search moves on by mark.size() and not by one.
// "a↕12↕n" gives "a", "12" and "n".
std::vector<std::string> SplitMark(const std::string& text) {
    std::vector<std::string> parts;
    const std::string mark = kSceneMark;
    size_t begin = 0;
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, begin)) {
        parts.push_back(text.substr(begin, at - begin));
        begin = at + mark.size();
    }
    parts.push_back(text.substr(begin));
    return parts;
}

// Searches without adding an entry; a missing id gives null, just as a stored null does.
template <class Map>
auto FindRecord(const Map& map, int32_t id) -> typename Map::mapped_type {
    auto found = map.find(id);
    return found != map.end() ? found->second : nullptr;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

StoryAndAICore::StoryAndAICore(TaskType taskType_, int32_t storyId_, int32_t onRootIndex)
    : storyId(storyId_), taskType(taskType_), OnRootIndex(onRootIndex) {}

void StoryAndAICore::SetData(int32_t rootIndex, const Bytes& npcStr, const Bytes& buildStr, int32_t sceneId,
                             const std::string& ourSkelPath) {
    // The reference is the map's own slot, so a new set is stored by the assignment below. A step
    // set up again reuses its existing set.
    std::shared_ptr<ReadySceneData>& data = ReadySceneDatas[rootIndex];
    if (!data) {
        data = std::make_shared<ReadySceneData>();
    }
    data->SetData(sceneId, npcStr, buildStr, ourSkelPath, rootIndex);
}

void StoryAndAICore::SetPlayPos(int32_t rootIndex) {
    auto step = ReadySceneDatas.find(rootIndex);
    if (step == ReadySceneDatas.end() || !step->second || !SceneMainData::OurItemPos) {
        return;
    }
    const ReadySceneData& data = *step->second;
    auto actor = data.Npcs.find("zhujue");
    // Being among the NPCs is not enough: a name absent from allNames does not count as an actor
    // of the step.
    if (!Contains(data.allNames, "zhujue") || actor == data.Npcs.end() || !actor->second) {
        return;
    }
    SceneMainData::OurItemPos->currentPos =
        farsail::engine::Vec2(actor->second->currentPos3.x, actor->second->currentPos3.y);
}

std::shared_ptr<StorySceneData> StoryAndAICore::GetStoryData(int32_t rootIndex,
                                                             const std::string& name) const {
    if (name.find(kSceneMark) != std::string::npos) {
        const std::vector<std::string> parts = SplitMark(name);
        // A name with fewer than three parts gets an empty letter and goes on to the step look-up,
        // as "12↕" does. A known letter therefore implies that parts[1] exists.
        const std::string letter = parts.size() > 2 ? parts[2] : std::string();
        if (letter == "n" || letter == "b" || letter == "p") {
            farsail::ParseResult<int32_t> id = farsail::ParseInt32(parts[1]);
            // A known letter with a bad id ends in null and does not fall back to the step's
            // actors.
            if (!id) {
                farsail::engine::Log::Error("剧情目标id不是数字:" + name);
                return nullptr;
            }
            const std::shared_ptr<SceneData>& scene = SceneMainData::sceneData;
            if (!scene) {
                return nullptr;
            }
            if (letter == "n") {
                auto npc = FindRecord(scene->npcDatas, *id);
                return npc ? std::make_shared<StorySceneData>(npc) : nullptr;
            }
            if (letter == "b") {
                auto building = FindRecord(scene->buidingDatas, *id);
                return building ? std::make_shared<StorySceneData>(building) : nullptr;
            }
            auto portal = FindRecord(scene->portalDatas, *id);
            return portal ? std::make_shared<StorySceneData>(portal) : nullptr;
        }
    }
    auto step = ReadySceneDatas.find(rootIndex);
    if (step == ReadySceneDatas.end() || !step->second || !Contains(step->second->allNames, name)) {
        return nullptr;
    }
    const ReadySceneData& data = *step->second;
    // NPCs come first, so a name found in both maps gives the NPC.
    auto npc = data.Npcs.find(name);
    if (npc != data.Npcs.end()) {
        return npc->second;
    }
    auto building = data.Builds.find(name);
    return building != data.Builds.end() ? building->second : nullptr;
}
