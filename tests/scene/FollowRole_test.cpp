/*
 * Checks an escort that walks after the player, speaks in a bubble, starts battles after a delay
 * and can be ended. Init gives the FollowRole instance its view, its start position, the battle
 * ids and a callback that here appends to `battles`. A battle needs both a fresh binding of the
 * view and a request, so the order of Init, ResetTran and FloorChange decides whether one starts.
 * The player's position and the parent of the bubble are shared static state, which SetUp has to
 * provide before Init.
 */
#include "scene/FollowRole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/HudFixture.h"
#include "common/LookupsScope.h"
#include "common/MemoryBundles.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "scene/FigureFixture.h"
#include "scene/ItemPosData.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "tables/rows/Rows.gen.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIComponentTypes.h"
#include "ui/UIManager.h"
#include "util/MonoTool.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
namespace kit = engine::ui;

// The escort's view "escort" / "a" / "b" / "spine" (figure at scale (2, 2, 1), effects
// idle and run), a drum component for the floor-change hook, the player at (0, 20), npc
// row 79 and a talk bubble template over a world-space interface layer.
class FollowRoleTest : public HudFixture {
protected:
    void SetUp() override {
        ui::RegisterUIComponentTypes();
        MonoTool::Instance();
        SceneMainData::isInSceneStory = false;
        // The talk text is split at the bar: the first part becomes succTalk and the second
        // failTalk. Init reads the row, so it must exist by then.
        lookups.AddRowOf<Table::npc>(FollowRole::kTalkRow, {{"talk", "跟紧我|这次没打赢"}});
        OpenBundle("res/prefab/hud/talkmsc", {TalkBubbleTemplateAsset()});
        Cameras();
        root->AddComponent<kit::Canvas>()->renderMode = kit::RenderMode::WorldSpace;
        UIManager::SceneTalkParent = kit::RectTransform::Of(Obj(Element("talk", root)));
        SceneObject* world = Make("world", Make("scene"));
        Make("a", Make("terrain", world));
        move = world->AddComponent<SceneMove>();
        escort = Make("escort", world);
        // Init is handed just the spine and has to find the escort three levels up.
        spine = Make("spine", Make("b", Make("a", escort)));
        AddFigure(spine, Vec3{2, 2, 1});
        SceneObject* effect = Make("effect", spine);
        idle = Make("idle", effect);
        run = Make("run", effect);
        SceneMainData::OurItemPos->currentPos = Vec2{0, 20};
    }
    void TearDown() override {
        // These statics outlive the test; the parent would otherwise point into a scene that is
        // gone.
        UIManager::SceneTalkParent = nullptr;
        EventTriggerListener::IsFollowing = false;
        HudFixture::TearDown();
    }
    FollowRole& Start(std::vector<std::int32_t> ids, Vec2 at = Vec2{-6, 20}) {
        FollowRole& role = FollowRole::Instance();
        // The callback captures the fixture, so it must not be called after the test has ended.
        role.Init(90, spine, at, std::move(ids), 20, "run",
                  [this](std::int32_t id) { battles.push_back(id); });
        return role;
    }
    // A finished floor change.
    void FloorChange() {
        // Calling the hook directly stands for a completed move to another floor. The hook is
        // there once the role has been set up.
        ASSERT_TRUE(move->MoveToAnotherEvent);
        move->MoveToAnotherEvent();
    }
    std::string BubbleText() {
        engine::Transform* bubble =
            UIManager::SceneTalkParent->Owner()->GetTransform().Find("talkmsc(Clone)");
        return bubble == nullptr ? "<none>"
                                 : bubble->Find("text")->Owner().GetComponent<kit::Text>()->GetText();
    }

    SceneStateScope scene;
    LookupsScope lookups;
    SceneMove* move = nullptr;
    SceneObject* escort = nullptr;
    SceneObject* spine = nullptr;
    SceneObject* idle = nullptr;
    SceneObject* run = nullptr;
    std::vector<std::int32_t> battles;
};

TEST_F(FollowRoleTest, InitReadsTheTalksAndBindsTheView) {
    FollowRole& role = Start({});
    EXPECT_EQ(role.succTalk, "跟紧我");
    EXPECT_EQ(role.failTalk, "这次没打赢");
    EXPECT_TRUE(role.isHaved);
    EXPECT_EQ(role.tran.Get(), escort);
    EXPECT_EQ(role.IdleEffect.Get(), idle);
    EXPECT_EQ(role.RunEffect.Get(), run);
    EXPECT_EQ(role.leftScale, (Vec3{2, 2, 1}));
    EXPECT_EQ(role.rightScale, (Vec3{-2, 2, 1}));
    EXPECT_EQ(role.endTime, 90);
    EXPECT_EQ(escort->GetTransform().LocalPosition(), (Vec3{-6, 0, 0}));
    EXPECT_NEAR(escort->GetTransform().LocalEulerAngles().x, 20, 1e-3);
}

TEST_F(FollowRoleTest, OneBattlePerBindingTwoSecondsAfterItIsAskedFor) {
    Start({11, 12});
    // The waits of 1.9 s and 0.2 s close in on the delay: nothing at 1.9 s, one battle by 2.1 s.
    RunFor(1.9f);
    EXPECT_TRUE(battles.empty());
    RunFor(0.2f);
    EXPECT_EQ(battles, (std::vector<std::int32_t>{11}));
    // Init counted as both binding and request, and battle 11 used them up. This floor change
    // therefore starts nothing, although id 12 is still waiting.
    FloorChange();
    RunFor(3);
    EXPECT_EQ(battles, (std::vector<std::int32_t>{11})) << "no battle before the view is bound again";
    FollowRole::Instance().ResetTran(spine, 80);
    RunFor(3);
    EXPECT_EQ(battles, (std::vector<std::int32_t>{11})) << "binding alone starts none";
    // With the view bound again, this request takes id 12 and its own two seconds begin.
    FloorChange();
    RunFor(1.9f);
    EXPECT_EQ(battles, (std::vector<std::int32_t>{11}));
    RunFor(0.2f);
    EXPECT_EQ(battles, (std::vector<std::int32_t>{11, 12}));
    FollowRole::Instance().ResetTran(spine, 70);
    FloorChange();
    RunFor(3);
    EXPECT_EQ(battles, (std::vector<std::int32_t>{11, 12})) << "the list is empty";
}

TEST_F(FollowRoleTest, FollowsThePlayerWithItsEffects) {
    FollowRole& role = Start({}, Vec2{-20, 20});
    RunFrames(1);
    EXPECT_EQ(role.AniName, "run");
    EXPECT_FALSE(idle->ActiveSelf());
    EXPECT_TRUE(run->ActiveSelf());
    EXPECT_EQ(spine->GetTransform().LocalScale(), role.leftScale) << "left of the player";
    RunFor(10);
    // The player is at x 0 and both share angle 20, so the absolute x is the whole distance. It
    // must end within 2 but not run on to the player.
    EXPECT_LE(std::fabs(role.currentPos.x), 2.0f);
    EXPECT_GT(std::fabs(role.currentPos.x), 1.5f);
    EXPECT_EQ(escort->GetTransform().LocalPosition(), (Vec3{role.currentPos.x, 0, 0}));
    EXPECT_EQ(role.AniName, "idle");
    EXPECT_TRUE(idle->ActiveSelf());
    EXPECT_FALSE(run->ActiveSelf());
    // The escort rests near x -2, so a player at -30 is to its left and the skeleton has to be
    // mirrored.
    SceneMainData::OurItemPos->currentPos = Vec2{-30, 20};
    RunFrames(2);
    EXPECT_EQ(spine->GetTransform().LocalScale(), role.rightScale) << "right of the player";
}

TEST_F(FollowRoleTest, TheFailureLineOnlyAfterALostBattle) {
    FollowRole& role = Start({});
    role.SetBattle(true);
    role.SetTalk();
    EXPECT_EQ(BubbleText(), "<none>");
    role.SetBattle(false);
    role.SetTalk();
    // The wait is 0.24 + 0.1 = 0.34 s, enough for the five characters to be typed and short enough
    // for the bubble still to be up.
    RunFor(0.04f * 6 + 0.1f);
    EXPECT_EQ(BubbleText(), "这次没打赢");
    RunFor(1.5f);
    EXPECT_EQ(BubbleText(), "<none>") << "shown for 1 s once typed";
    role.FirstTalk();
    RunFor(0.3f);
    EXPECT_EQ(BubbleText(), "跟紧我");
}

TEST_F(FollowRoleTest, FollowOverEndsTheEscortOnce) {
    FollowRole& role = Start({11});
    SceneObject* goal = Make("goal");
    // The goal is set by hand so that ending the escort has an object to take away.
    role.endTran = goal;
    std::vector<std::string> timeOuts;
    role.TimeOutEvent = [&](const std::string& text, std::int32_t n) {
        timeOuts.push_back(text + "/" + std::to_string(n));
    };
    EventTriggerListener::IsFollowing = true;
    role.FollowOver(false);
    RunFrames(1);
    // The empty text and the number 0 join to "/0", and the single entry shows one call.
    EXPECT_EQ(timeOuts, (std::vector<std::string>{"/0"}));
    EXPECT_FALSE(EventTriggerListener::IsFollowing);
    EXPECT_EQ(engine.FindActive("goal"), nullptr);
    // Three seconds exceed the two-second delay of battle 11, which Init had already asked for.
    RunFor(3);
    EXPECT_TRUE(battles.empty()) << "the pending battle is cancelled";
    // From here on the test uses the new instance, because `role` refers to the destroyed
    // component.
    FollowRole& fresh = FollowRole::Instance();
    EXPECT_FALSE(fresh.isHaved) << "a new component after the old one was destroyed";
    fresh.FollowOver(false);
    EXPECT_EQ(timeOuts.size(), 1u);
}

}  // namespace
}  // namespace farsail::testing
