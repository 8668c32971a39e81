/*
 * Rebuilds the actors and target-name lists of one story scene from two stored blocks plus a scene
 * layout. SetData decodes both blocks, ties each actor to a scene object under a shared parent,
 * then appends marked entries for the layout's NPCs, buildings and portals. Story actors are
 * listed by plain key and layout objects by an entry carrying id and kind, so both can share a
 * list. A block or layout that fails to load is logged and costs only its own names.
 */
#include "triggers/story/ReadySceneData.h"

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"
#include "triggers/story/StorySceneData.h"
#include "util/TextTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::SceneObject;
using farsail::engine::Transform;

namespace {

// Entry writes this mark and SetData looks for it in NPC keys, so both must use the same bytes.
constexpr const char* kSceneMark = "\xE2\x86\x95";  // ↕

// Name "Li", id 12 and letter "n" give "Li↕12↕n"; an empty name still gives a distinct "↕12↕n".
std::string Entry(const std::string& name, int32_t id, const char* letter) {
    return name + kSceneMark + farsail::Format(id) + kSceneMark + letter;
}

// The parent's child named `name`, or a copy of the parent's template child; `made` tells
// which.
SceneObject* ActorObject(SceneObject* parent, const std::string& name, bool& made) {
    made = false;
    Transform& holder = parent->GetTransform();
    // The first child with the name is reused, so a rebuild does not add another object for an
    // actor that already has one.
    for (int i = 0; i < holder.ChildCount(); ++i) {
        if (holder.Child(i)->Owner().Name() == name) {
            return &holder.Child(i)->Owner();
        }
    }
    Transform* copy = TranTool::CopyOneChild(&holder);
    made = copy != nullptr;
    return copy != nullptr ? &copy->Owner() : nullptr;
}

// An absent block and one that fails to decode both give an empty map; only the failure is logged,
// with the block's label.
ReadySceneData::Actors Decode(const ReadySceneData::Bytes& bytes, int32_t stepId, const char* block) {
    if (!bytes) {
        return {};
    }
    farsail::Result<ReadySceneData::Actors> actors = ReadySceneData::GetStorySceneDatas(*bytes);
    if (!actors) {
        farsail::engine::Log::Error("剧情场景数据解析失败:" + farsail::Format(stepId) + ":" + block + ": " +
                                    actors.error());
        return {};
    }
    return std::move(*actors);
}

}  // namespace

farsail::Result<ReadySceneData::Actors> ReadySceneData::GetStorySceneDatas(
    const std::vector<uint8_t>& bytes) {
    farsail::Result<std::shared_ptr<StoryActorBlock>> block = StoryActorBlock::FromBytes(bytes);
    if (!block) {
        return farsail::Error{block.error()};
    }
    Actors actors;
    for (const auto& [key, cache] : (*block)->actors) {
        std::shared_ptr<StorySceneData> actor = StorySceneData::FromCache(*cache);
        // Set after FromCache so that the translated text is the one that stays.
        actor->showName = TextTool::ChangeStoryTextStr(cache->showName);
        actors[key] = std::move(actor);
    }
    return actors;
}

// The old actors are replaced first and all six lists cleared, because everything below only
// appends.
void ReadySceneData::SetData(int32_t sceneId, const Bytes& npcStr, const Bytes& buildStr,
                             const std::string& ourSkelPath, int32_t stepId) {
    Npcs = Decode(npcStr, stepId, "spines");
    Builds = Decode(buildStr, stepId, "others");
    npcNames.clear();
    buildNames.clear();
    allNames.clear();
    sceneNpcNames.clear();
    allSceneNames.clear();
    allNpcNames.clear();

    for (const auto& [key, actor] : Npcs) {
        // A marked key belongs to an edited world NPC: it gets no list entry and no scene object
        // here.
        if (key.find(kSceneMark) != std::string::npos) {
            continue;
        }
        npcNames.push_back(key);
        allNames.push_back(key);
        allNpcNames.push_back(key);
        // The names are already listed by now, so a missing parent costs only the scene object.
        SceneObject* parent = SceneMainData::StoryNpcParent.Get();
        if (parent == nullptr || !actor) {
            continue;
        }
        bool made = false;
        SceneObject* object = ActorObject(parent, actor->name, made);
        actor->item = object;
        actor->isSkel = true;
        // A reused NPC object skips SetItem; only a fresh copy needs it. Buildings below call it
        // on every rebuild.
        if (made) {
            actor->SetItem(ourSkelPath);
        }
        if (object != nullptr) {
            const int32_t floor = SceneMainData::GetRealOnFloorIndex(actor->currentPos3.y, 0);
            SceneMainData::AddOneSceneTran(floor, object, false, key, 0);
        }
    }
    for (const auto& [key, actor] : Builds) {
        buildNames.push_back(key);
        allNames.push_back(key);
        SceneObject* parent = SceneMainData::StoryBuildParent.Get();
        if (parent == nullptr || !actor) {
            continue;
        }
        bool made = false;
        actor->item = ActorObject(parent, actor->name, made);
        actor->isSkel = false;
        actor->SetItem(ourSkelPath);
    }

    // Without a layout the lists hold the story actors alone.
    if (sceneId < 1) {
        return;
    }
    farsail::Result<std::shared_ptr<SceneData>> layout =
        SceneData::ReadToFile(farsail::Format(sceneId), true);
    if (!layout || !*layout) {
        farsail::engine::Log::Error("剧情场景没有布局:" + farsail::Format(sceneId) +
                                    (layout ? std::string() : ": " + layout.error()));
        return;
    }
    const SceneData& scene = **layout;
    for (const auto& [id, npc] : scene.npcDatas) {
        const std::string entry = Entry(npc ? npc->name : std::string(), id, "n");
        allNames.push_back(entry);
        sceneNpcNames.push_back(entry);
        allSceneNames.push_back(entry);
        allNpcNames.push_back(entry);
    }
    for (const auto& [id, building] : scene.buidingDatas) {
        const std::string name = building ? building->buildName : std::string();
        // Matches the text anywhere in the name and skips the building for all lists.
        if (name.find("任务地点") != std::string::npos) {
            continue;
        }
        // buildNames mixes plain story keys with marked entries, whereas layout NPCs stay out of
        // npcNames.
        const std::string entry = Entry(name, id, "b");
        allNames.push_back(entry);
        buildNames.push_back(entry);
        allSceneNames.push_back(entry);
    }
    for (const auto& [id, portal] : scene.portalDatas) {
        // A portal is listed under the name of its destination.
        const std::string entry = Entry(portal ? portal->gotoName : std::string(), id, "p");
        allNames.push_back(entry);
        allSceneNames.push_back(entry);
    }
}
