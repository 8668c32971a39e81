#pragma once
// FollowTrigger ("跟随"): one story actor trails another while the player's character walks a
// route. A follow is started by its parent (a route move or another follow) through
// FollowSomeOne, never by the runner (its Execute does nothing), and runs until
// StoryAndAISystem::StopFollow, which every move calls when it starts and which leaves the
// follower idle. It never reports completion; its own "跟随" children trail this follower.
//
// Loose follow ("跟随", and any other type): while the follower is more than 2 units from
// its leader it moves one smooth-damp step per frame towards the player's view (smoothing
// time 20 frame times, so the rate does not depend on the frame rate), faces the leader's
// side and runs; within the distance it stands idle. Formation ("阵列"): the follower's own
// character view walks the player's current route shifted by the offset the two had when
// the follow began. Main thread only.
#include <memory>

#include "platform/engine/Math.h"
#include "triggers/StoryKinds.gen.h"

class ItemPosData;
class StorySceneData;

class FollowTrigger : public FollowTriggerParams {
public:
    // Formation only: the follower's own view, walking the shifted route.
    std::shared_ptr<ItemPosData> itemPosData;
    std::shared_ptr<StorySceneData> father;
    std::shared_ptr<StorySceneData> moveData;
    farsail::engine::Vec2 dif;
    // The smoothing velocity; kept from one follow to the next.
    farsail::engine::Vec3 veo;

    void Init(TriggerValues& values, bool isHaveChild) override { InitParams(values, isHaveChild); }
    Ptr Clone() override { return std::make_shared<FollowTrigger>(); }
    // A runner-fired follow does nothing and reports nothing.
    void Execute(const std::shared_ptr<StoryTriggerRuningData>&, Callback) override {}

    // Starts the follow of `someone` after `leader`, once the start time has passed.
    void FollowSomeOne(const std::shared_ptr<StorySceneData>& leader);
    // One frame of the loose follow.
    void StepFollowBase(float speed, float dis);
    // One frame of the formation follow.
    void MtFollow();
    void SetAniRun();
    void SetAniIdle();

private:
    void Begin(const std::shared_ptr<StorySceneData>& leader);
};
