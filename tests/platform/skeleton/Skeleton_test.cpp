/*
 * Checks skeleton playback on the frame clock, the play lock, rebuilding and the scene objects
 * that follow bones. The fixture builds a data asset in memory and an initialised component on one
 * object; the tests start animations through its state and then run frames. Listeners append names
 * and frame numbers to a shared list, so one comparison covers which notices came, when and in
 * what order. Frames last 1/60 s, which turns animation times into whole frame numbers.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/engine/Template.h"
#include "platform/skeleton/Skeleton.h"

namespace farsail::skeleton {
namespace {

using engine::LogLevel;
using engine::SceneObject;
using engine::SkeletonAnimationData;
using engine::Vec3;
using testing::EngineFixture;

class SkeletonTest : public EngineFixture {
protected:
    void SetUp() override {
        data = engine::NewAsset<SkeletonDataAsset>("140006_SkeletonData");
        data->skins = {"default", "red"};
        // The numbers are parent index, x, y, rotation and the two scales, relative to the parent.
        // "arm" hangs from index 1, "body", at (1, 0), turned by 90 degrees and stretched to 2
        // along x. A parent index of -1 marks the root.
        data->bones = {{"root", -1, 0, 0, 0, 1, 1}, {"body", 0, 0, 2, 0, 1, 1}, {"arm", 1, 1, 0, 90, 2, 1}};
        // Event times fall on whole frames: 0.1 s is frame 6, 0.25 s is frame 15. "last" sits
        // exactly on the end of "die", where an event and the completion meet.
        data->animations = {
            {"noratt", 0.5f, {{"shake", 0.1f, 3, 0, ""}, {"atk", 0.25f, 0, 0, ""}}},
            {"idle", 1.0f, {{"step", 0.5f, 0, 0, ""}}},
            {"die", 0.3f, {{"last", 0.3f, 0, 0, ""}}},
        };
        hero = Make("spine");
        anim = hero->AddComponent<SkeletonAnimation>();
        anim->skeletonDataAsset = data;
        anim->Initialize(true);
    }
    // Frame numbers at which the entry's notices arrive.
    void Record(TrackEntry& entry) {
        entry.event.Add([this](AnimationState&, TrackEntry&, const Event& e) {
            seen.push_back(e.name + "@" + std::to_string(engine.Time().frameCount));
        });
        entry.complete.Add([this](AnimationState&, TrackEntry& t) {
            seen.push_back("complete " + t.AnimationName() + "@" + std::to_string(engine.Time().frameCount));
        });
    }

    SkeletonDataAsset* data = nullptr;
    SceneObject* hero = nullptr;
    SkeletonAnimation* anim = nullptr;
    std::vector<std::string> seen;
};

TEST_F(SkeletonTest, HalfSecondAnimationCompletesAfterThirtyFramesWithEventsAtTheirTimes) {
    auto entry = anim->State()->SetAnimation(0, "noratt", false, "hero1");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Owner(), "hero1");
    Record(*entry);
    // 29 frames are about 0.483 s, just short of the 0.5 s length, so one more frame must finish
    // it.
    RunFrames(29);
    EXPECT_TRUE(entry->StillPlaying());
    RunFrames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"shake@6", "atk@15", "complete noratt@30"}));
    EXPECT_FALSE(entry->StillPlaying());
    EXPECT_EQ(anim->State()->GetCurrent(0), entry);  // holds its last pose
    EXPECT_FLOAT_EQ(entry->AnimationTime(), 0.5f);
    // The finished entry stays current, yet another half second must bring no repeated event or
    // completion.
    RunFrames(30);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SkeletonTest, EventAtTheEndOfAOneShotFiresBeforeItsCompletion) {
    auto entry = anim->State()->SetAnimation(0, "die", false);
    Record(*entry);
    // 0.3 s is 18 frames, so both notices carry the same frame number and their place in the list
    // proves the order.
    RunFrames(18);
    EXPECT_EQ(seen, (std::vector<std::string>{"last@18", "complete die@18"}));
}

TEST_F(SkeletonTest, LoopingAnimationCompletesEveryLoopAndRepeatsItsEvents) {
    auto entry = anim->State()->SetAnimation(0, "idle", true);
    Record(*entry);
    int stateCompletions = 0;
    anim->State()->complete.Add([&](AnimationState&, TrackEntry&) { ++stateCompletions; });
    // 125 frames are two loops of 60 plus 5, which leaves the animation time at 5/60 s. The time
    // wraps at the loop end instead of growing, and the third "step" would come at frame 150.
    RunFrames(125);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"step@30", "complete idle@60", "step@90", "complete idle@120"}));
    EXPECT_EQ(stateCompletions, 2);
    EXPECT_TRUE(entry->StillPlaying());
    EXPECT_NEAR(entry->AnimationTime(), 5 / 60.0f, 1e-4);
}

TEST_F(SkeletonTest, TimeScalesOfComponentStateAndEntryMultiply) {
    anim->timeScale = 2;
    auto entry = anim->State()->SetAnimation(0, "noratt", false);
    Record(*entry);
    // At component scale 2, the 0.5 s animation needs 0.25 s of clock time, or 15 frames.
    RunFrames(15);
    EXPECT_EQ(seen.back(), "complete noratt@15");
    seen.clear();
    anim->timeScale = 1;
    anim->State()->SetTimeScale(0.5f);
    // State and entry scales of 0.5 multiply to 0.25, so 0.5 s of animation takes 120 frames. The
    // frame count already stands at 15, hence completion at 135.
    auto slow = anim->State()->SetAnimation(0, "noratt", false);
    slow->SetTimeScale(0.5f);
    Record(*slow);
    RunFrames(119);
    EXPECT_TRUE(slow->StillPlaying());
    RunFrames(1);
    EXPECT_EQ(seen.back(), "complete noratt@135");
}

TEST_F(SkeletonTest, UnknownAnimationPlaysNothingAndKeepsTheTrack) {
    auto idle = anim->State()->SetAnimation(0, "idle", true);
    EXPECT_EQ(anim->State()->SetAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(anim->State()->GetCurrent(0), idle);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // Failed requests are listed too: index 0 is "idle" and index 1 is "fly", marked as not
    // started. An unknown name is reported through the null result and this list, without an error
    // in the log.
    const auto& plays = anim->State()->Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FALSE(plays[1].started);
}

TEST_F(SkeletonTest, PlayLockTable) {
    struct Case {
        bool lockedBefore;
        PlayKind kind;
        bool plays;
        bool lockedAfter;
    };
    // A lock refuses Ordinary and Lock, and a refused request leaves it as it was. OpenLock plays
    // through a lock and ends locked; Open also plays through but ends unlocked.
    const Case cases[] = {
        {false, PlayKind::Ordinary, true, false}, {true, PlayKind::Ordinary, false, true},
        {false, PlayKind::Lock, true, true},      {true, PlayKind::Lock, false, true},
        {false, PlayKind::OpenLock, true, true},  {true, PlayKind::OpenLock, true, true},
        {false, PlayKind::Open, true, false},     {true, PlayKind::Open, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + (c.lockedBefore ? " locked" : " open"));
        AnimationState* state = anim->State();
        // The cases share one state, so the track is emptied first. Otherwise an entry from the
        // previous case would make a refused request look as if it had played.
        state->ClearTracks();
        state->SetLocked(c.lockedBefore);
        auto entry = state->Play(c.kind, "noratt", false);
        EXPECT_EQ(entry != nullptr, c.plays);
        EXPECT_EQ(state->GetCurrent(0) != nullptr, c.plays);
        EXPECT_EQ(state->Locked(), c.lockedAfter);
    }
}

TEST_F(SkeletonTest, ListenerThatStartsAnotherAnimationEndsTheOldEntrysNotices) {
    auto entry = anim->State()->SetAnimation(0, "noratt", false);
    Record(*entry);
    int stateTold = 0;
    // Entry listeners run before those of the state. Once an entry listener has replaced the
    // animation, the state's listeners are not told of the event that caused it, so this counter
    // stays 0.
    anim->State()->event.Add(
        [&](AnimationState&, TrackEntry&, const Event& e) { stateTold += e.name == "shake"; });
    entry->event.Add([&](AnimationState& state, TrackEntry&, const Event& e) {
        if (e.name == "shake") {
            state.SetAnimation(0, "idle", true);
        }
    });
    // Forty frames pass the old "atk" at 15 and completion at 30, and neither may arrive. Record
    // was attached before the switching listener, which is why "shake" itself is still noted.
    RunFrames(40);
    EXPECT_EQ(seen, (std::vector<std::string>{"shake@6"}));
    EXPECT_EQ(stateTold, 0);
    EXPECT_EQ(anim->State()->GetCurrent(0)->AnimationName(), "idle");
}

TEST_F(SkeletonTest, ClearStateSetupPoseAndReinitialise) {
    Skeleton* skel = anim->GetSkeleton();
    skel->FindBone("arm")->rotation = 10;
    skel->color.a = 0.5f;
    EXPECT_TRUE(skel->SetSkin("red"));
    EXPECT_FALSE(skel->SetSkin("blue"));
    EXPECT_EQ(skel->Skin(), "red");
    anim->State()->SetAnimation(0, "idle", true);
    // Clearing empties the track and puts bones back in their setup pose: the arm returns from 10
    // to 90 degrees.
    anim->ClearState();
    EXPECT_EQ(anim->State()->GetCurrent(0), nullptr);
    EXPECT_EQ(skel->FindBone("arm")->rotation, 90);
    anim->animationName = "idle";
    anim->loop = true;
    anim->Initialize(false);
    EXPECT_EQ(anim->GetSkeleton(), skel);  // valid: left as it is
    // Passing true rebuilds even a valid component. It starts the animation named in the fields
    // and gives a fresh skeleton with alpha 1, so the skeleton is fetched again below and the
    // earlier pointer is left alone.
    anim->Initialize(true);
    EXPECT_NE(anim->State()->GetCurrent(0), nullptr);
    EXPECT_EQ(anim->State()->GetCurrent(0)->AnimationName(), "idle");
    EXPECT_EQ(anim->GetSkeleton()->color.a, 1);
}

TEST_F(SkeletonTest, ComponentWithoutDataHasNoState) {
    auto* empty = Make("x")->AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(empty->Valid());
    EXPECT_EQ(empty->State(), nullptr);
    // Runs the component's frame update with no state behind it.
    RunFrames(2);
}

TEST_F(SkeletonTest, UnloadedDataLeavesEntriesReadableAndPlaysNothing) {
    auto entry = anim->State()->SetAnimation(0, "idle", true);
    // The entry is held across the unloading: its name must stay readable without the asset, while
    // the component turns invalid.
    engine.DestroyImmediate(data);
    RunFrames(2);
    EXPECT_EQ(entry->AnimationName(), "idle");
    EXPECT_FALSE(anim->Valid());
}

TEST_F(SkeletonTest, BoneHierarchyFollowsItsBones) {
    hero->GetTransform().SetPosition({10, 0, 0});
    auto* utility = hero->AddComponent<SkeletonUtility>();
    SceneObject* root = utility->SpawnHierarchy(true, true, true);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "root");
    // A second call returns the existing root and does not build another hierarchy.
    EXPECT_EQ(utility->SpawnHierarchy(true, true, true), root);
    SceneObject* arm = utility->FindBoneObject("root/body/arm");
    ASSERT_NE(arm, nullptr);
    Vec3 p = arm->GetTransform().Position();
    // The object at x 10, the body at (0, 2) and the arm at (1, 0) add up to (11, 2). The arm's
    // own rotation does not move its origin.
    EXPECT_NEAR(p.x, 11, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(arm->GetTransform().EulerAngles().z, 90, 1e-3);
    EXPECT_EQ(arm->GetTransform().LocalScale(), Vec3(2, 1, 1));
    EXPECT_EQ(utility->FindBoneObject("root/leg"), nullptr);
    // Followers keep up when the skeleton moves.
    hero->GetTransform().SetPosition({0, 5, 0});
    RunFrames(1);
    EXPECT_NEAR(arm->GetTransform().Position().y, 7, 1e-4);
}

TEST_F(SkeletonTest, TemplateSkeletonsInitialiseWhenTheirDataIsSet) {
    RegisterComponentTypes();
    farsail::Result<engine::Template*> read =
        engine::Template::FromJson("npc",
                                   R"({"name": "npc", "children": [{"name": "spine", "components": [
            {"type": "SkeletonAnimation", "animationName": "idle", "loop": true, "timeScale": 2},
            {"type": "SkeletonUtility"}]},
           {"name": "hat", "components": [{"type": "BoneFollower", "skeleton": "spine", "boneName": "body"}]}]})");
    ASSERT_TRUE(read.ok()) << read.error();
    engine::Template* t = *read;
    SceneObject* npc = t->Instantiate();
    auto* a = npc->GetTransform().Find("spine")->Owner().GetComponent<SkeletonAnimation>();
    ASSERT_NE(a, nullptr);
    // The template carries names and flags but no data asset, so the component stays invalid until
    // one is assigned and Initialize runs.
    EXPECT_FALSE(a->Valid());
    EXPECT_EQ(a->timeScale, 2);
    a->skeletonDataAsset = data;
    a->Initialize(true);
    EXPECT_EQ(a->State()->GetCurrent(0)->AnimationName(), "idle");
    auto* hat = npc->GetTransform().Find("hat")->Owner().GetComponent<BoneFollower>();
    ASSERT_NE(hat, nullptr);
    // Apply is called directly, so no frame has to run first. The follower finds the skeleton
    // through the name "spine" and takes the height of "body", which is 2.
    EXPECT_TRUE(hat->Apply());
    EXPECT_NEAR(hat->GetTransform().Position().y, 2, 1e-4);

    // A clone builds its own skeleton from the same data.
    SceneObject* copy = engine.Clone(a->Owner()->GetTransform().Owner());
    auto* b = copy->GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(b->Valid());
    EXPECT_NE(b->State(), a->State());
}

}  // namespace
}  // namespace farsail::skeleton
