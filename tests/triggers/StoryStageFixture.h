#pragma once
// A running story with one step (10101) whose actors the story kinds act on: figures with a
// skeleton ("idle", "run", "hit" 0.5 s, "die" 0.3 s), a name plate and a figure holder
// "scale", placed by (x, angle, z) under a drum object; curves with linear tracks; and the
// parameter maps the kinds are initialised from.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/MemoryBundles.h"
#include "platform/engine/Asset.h"
#include "platform/engine/ui/Camera.h"
#include "platform/skeleton/Skeleton.h"
#include "scene/SceneFixture.h"
#include "scene/SceneNpcData.h"
#include "triggers/StoryAndAICore.h"
#include "triggers/StoryFixture.h"
#include "triggers/curve/CurveData.h"
#include "triggers/story/ReadySceneData.h"
#include "triggers/story/StorySceneData.h"
#include "util/MonoTool.h"

namespace farsail::testing {

class StoryStage : public StoryFixture {
protected:
    using Vec3 = engine::Vec3;
    using Ptr = AbstractStoryAndAITrigger::Ptr;

    void SetUp() override {
        StoryFixture::SetUp();
        ResetScene();
        core = std::make_shared<StoryAndAICore>(TaskType::side, 1001, kStep);
        step = std::make_shared<ReadySceneData>();
        core->ReadySceneDatas[kStep] = step;
        SceneMainData::storyAndAICore = core;
        drum = Make("world");
        skeletonData = engine::NewAsset<engine::SkeletonDataAsset>("stage_SkeletonData");
        skeletonData->skins = {"default"};
        skeletonData->bones = {{"root", -1, 0, 0, 0, 1, 1}};
        skeletonData->animations = {
            engine::SkeletonAnimationData{"idle", 1.0f, {}}, engine::SkeletonAnimationData{"run", 0.6f, {}},
            engine::SkeletonAnimationData{"hit", 0.5f, {}}, engine::SkeletonAnimationData{"die", 0.3f, {}}};
    }
    void TearDown() override {
        SceneMainData::World = nullptr;
        ResetScene();
        StoryFixture::TearDown();
    }

    // A skeleton actor `name` at (x, angle, z) among the step's NPCs, facing right.
    std::shared_ptr<StorySceneData> Actor(const std::string& name, Vec3 at, bool withSkeleton = true) {
        engine::SceneObject* item = Make(name, drum);
        item->GetTransform().SetLocalPosition(Vec3(at.x, 0, at.z));
        item->GetTransform().SetLocalEulerAngles(Vec3(at.y, 0, 0));
        engine::SceneObject* holder = Make("scale", item);
        auto actor = std::make_shared<StorySceneData>();
        actor->name = name;
        actor->item = item;
        actor->currentPos3 = Vector3Asset(at.x, at.y, at.z);
        actor->isSkel = withSkeleton;
        if (withSkeleton) {
            engine::SceneObject* spine = Make("spine", holder);
            spine->GetTransform().SetLocalScale(Vec3(1, 1, 1));
            auto* skel = spine->AddComponent<skeleton::SkeletonAnimation>();
            skel->skeletonDataAsset = skeletonData;
            skel->Initialize(false);
            Make("top", spine);
            actor->skel = spine;
        } else {
            Make("picture", holder);
        }
        Make("namebg", Make("fontscale", holder));
        step->Npcs[name] = actor;
        step->allNames.push_back(name);
        return actor;
    }
    // An NPC actor: the same with a scene NPC record bound to the object, its record at `at`.
    std::shared_ptr<StorySceneData> NpcActor(const std::string& name, Vec3 at) {
        std::shared_ptr<StorySceneData> actor = Actor(name, at);
        auto npc = std::make_shared<SceneNpcData>();
        npc->tran = actor->item;
        npc->currentPos = at;
        npc->pos = std::make_shared<Vector3Asset>(at.x, 0, at.z);
        npc->rota = std::make_shared<Vector3Asset>(at.y, 0, 0);
        actor->npcData = npc;
        return actor;
    }
    static Vec3 Place(const engine::SceneObject* item) {
        const engine::Transform& t = item->GetTransform();
        return Vec3(t.LocalPosition().x, t.LocalEulerAngles().x, t.LocalPosition().z);
    }
    static std::string Playing(const StorySceneData& actor) {
        skeleton::SkeletonAnimation* skel = actor.skel.Get()->GetComponent<skeleton::SkeletonAnimation>();
        auto entry = skel->State()->GetCurrent(0);
        return entry ? entry->AnimationName() : "";
    }
    static skeleton::SkeletonAnimation* Skel(const StorySceneData& actor) {
        return actor.skel.Get()->GetComponent<skeleton::SkeletonAnimation>();
    }

    // A linear track 0 -> 1 with the given range.
    static std::shared_ptr<CurveAsset> Track(float range) {
        auto curve = std::make_shared<CurveAsset>();
        curve->times = {0, 1};
        curve->values = {0, 1};
        curve->inTangents = {1, 1};
        curve->outTangents = {1, 1};
        curve->inWeights = {0, 0};
        curve->outWeights = {0, 0};
        curve->range = range;
        return curve;
    }
    // A curve set of `time` whose x, y, z and YS tracks run linearly with these ranges.
    static std::shared_ptr<CurveData> Curve(float time, float x, float y, float z, float ys = 0) {
        auto set = std::make_shared<CurveData>();
        set->time = time;
        set->sumCurveX = Track(x);
        set->sumCurveY = Track(y);
        set->sumCurveZ = Track(z);
        set->sumCurveYS = Track(ys);
        return set;
    }

    static std::shared_ptr<TriggerTen> Text(const std::string& value) {
        return std::make_shared<TriggerTen>("", "string", false, 0.0f, value);
    }
    static std::shared_ptr<TriggerTen> Float(float value) {
        return std::make_shared<TriggerTen>("", "float", false, value, std::nullopt);
    }
    static std::shared_ptr<TriggerTen> Int(int32_t value) {
        return std::make_shared<TriggerTen>("", "int", value);
    }
    static std::shared_ptr<TriggerTen> Bool(bool value) {
        return std::make_shared<TriggerTen>("", "bool", value, 0.0f, std::nullopt);
    }
    template <class T>
    static std::shared_ptr<T> Made(TriggerValues values, bool isHaveChild = false) {
        auto trigger = std::make_shared<T>();
        trigger->Init(values, isHaveChild);
        trigger->SetTypeName(T::note);
        return trigger;
    }
    // A completion action counting its reports (each with the reporting trigger). It
    // holds the trigger it expects without owning it: a trigger keeps its completion
    // action, so an owning capture would keep both alive for ever.
    static AbstractStoryAndAITrigger::Callback Counter(int& count, const Ptr& expected = nullptr) {
        return [&count, expected = std::weak_ptr(expected), check = expected != nullptr](const Ptr& who) {
            EXPECT_NE(who, nullptr);
            if (check) {
                EXPECT_EQ(who, expected.lock());
            }
            ++count;
        };
    }

    static constexpr int32_t kStep = 10101;
    std::shared_ptr<StoryAndAICore> core;
    std::shared_ptr<ReadySceneData> step;
    engine::SceneObject* drum = nullptr;
    engine::SkeletonDataAsset* skeletonData = nullptr;
};

}  // namespace farsail::testing
