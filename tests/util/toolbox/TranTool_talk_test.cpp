/*
 * Runs TranTool's talk bubbles on small prefab templates held in memory and checks where a bubble
 * is made, how it looks, how long it lives and whether its callback runs. The fixture opens one
 * bundle per kind of bubble and sets the shared UIManager::SceneTalkParent, the layer that
 * receives bubbles over world speakers. Bubbles on interface figures and image bubbles land under
 * the figure itself. Tests step time by hand with RunFrames and RunFor, so each wait is worked out
 * from the letter delay and the stay time.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/HudFixture.h"
#include "common/LookupsScope.h"
#include "common/MemoryBundles.h"
#include "platform/engine/Bundle.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "triggers/MainStoyrMgr.h"
#include "triggers/TalkMsc.h"
#include "triggers/skill/SkillSystem.h"
#include "ui/UIComponentTypes.h"
#include "ui/UIManager.h"
#include "util/MonoTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::ui::RectTransform;
using farsail::testing::ExpectNear;
namespace kit = farsail::engine::ui;

class TranToolTalk : public farsail::testing::HudFixture {
protected:
    // The talk calls are given neither a prefab nor a parent layer, so both have to be in place
    // before a test shows a bubble.
    void SetUp() override {
        farsail::ui::RegisterUIComponentTypes();
        MonoTool::Instance();
        // The handle is kept so that a test can unload this template and watch the call fail.
        npcTemplate = farsail::testing::OpenBundle("res/prefab/hud/talkmsc",
                                                   {farsail::testing::TalkBubbleTemplateAsset()});
        // The font size of 18 differs from the 21 an NPC bubble gets by default, which lets a test
        // tell that the template's own look was kept.
        farsail::testing::OpenBundle(
            "res/prefab/hud/ourtalkmsc",
            {farsail::testing::TemplateAsset("ourtalkmsc", R"({"name": "ourtalkmsc", "components": [
                {"type": "RectTransform"}],
              "children": [{"name": "text", "components": [{"type": "RectTransform"}, {"type": "Text", "fontSize": 18}]}]})")});
        // The text "kept" and the children num and image give the image bubble something to fill,
        // blank or hide, depending on its background.
        farsail::testing::OpenBundle(
            "res/prefab/hud/imagetalkmsc",
            {farsail::testing::TemplateAsset("imagetalkmsc", R"({"name": "imagetalkmsc", "components": [
                {"type": "RectTransform"}, {"type": "Image"}, {"type": "HorizontalLayoutGroup"}],
              "children": [
                {"name": "text", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "kept"}]},
                {"name": "num", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
                {"name": "image", "components": [{"type": "RectTransform"}]}]})")});
        Cameras();
        // A world-space interface canvas: bubbles' own canvases nest in it.
        root->AddComponent<kit::Canvas>()->renderMode = kit::RenderMode::WorldSpace;
        SceneObject* layer = Obj(Element("talk", root));
        UIManager::SceneTalkParent = RectTransform::Of(layer);
        // Made without a parent, so the speaker stands outside the interface canvas.
        speaker = Make("npc");
    }
    void TearDown() override {
        // The base tears down while the talk layer is still set. The statics outlive the fixture,
        // so they are cleared afterwards and the next test starts without pointers from this one.
        HudFixture::TearDown();
        UIManager::SceneTalkParent = nullptr;
        MainStoyrMgr::Instance().NowTalkMsc = nullptr;
    }
    // The one bubble under `parent` (null when there is none).
    static SceneObject* BubbleUnder(SceneObject* parent, const std::string& name) {
        // A bubble made from a prefab carries the template's name with "(Clone)" added, so the
        // search has to add it too.
        Transform* found = parent->GetTransform().Find(name + "(Clone)");
        return found != nullptr ? &found->Owner() : nullptr;
    }
    SceneObject* Layer() const { return UIManager::SceneTalkParent->Owner(); }
    static kit::Text* TextOf(SceneObject* bubble, const char* child = "text") {
        // The found child is dereferenced unchecked, so the bubble must be alive and have a child
        // of that name.
        return bubble->GetTransform().Find(child)->Owner().GetComponent<kit::Text>();
    }

    // As members, both scopes are still alive during TearDown and end only when the fixture is
    // destroyed.
    farsail::testing::SceneStateScope scene;
    farsail::testing::LookupsScope lookups;
    SceneObject* speaker = nullptr;
    farsail::engine::AssetBundle* npcTemplate = nullptr;
};

TEST_F(TranToolTalk, NpcBubbleOnAnInterfaceFigureStaysPut) {
    SceneObject* figure = Obj(Element("figure", root));
    int calls = 0;
    // The last argument marks an interface figure, which puts the bubble under the figure instead
    // of the talk layer. Before it come the font size 25, 0.04 s per letter and a stay of 1.0 s.
    TranTool::ShowNpcTalk(
        &figure->GetTransform(), "hello", {12, 34}, 20, [&] { ++calls; }, false, 25, 0.04f, 1.0f, true);
    SceneObject* bubble = BubbleUnder(figure, "talkmsc");
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetComponent<kit::Canvas>()->SortingOrder(), 0);
    EXPECT_EQ(TextOf(bubble)->FontSize(), 25);
    ExpectNear(RectTransform::Of(bubble)->AnchoredPosition(), Vec2{12, 34});
    // The anchored position is relative to the figure, so it stays at {12, 34} as long as no
    // follow step writes a new one.
    figure->GetTransform().SetPosition({5, 5, 0});
    RunFrames(10);
    ExpectNear(RectTransform::Of(bubble)->AnchoredPosition(), Vec2{12, 34});
    EXPECT_EQ(MainStoyrMgr::Instance().NowTalkMsc, nullptr) << "no click-through asked";
    // Five letters at 0.04 s take 0.2 s and the stay takes 1.0 s; the remaining 0.1 s is slack for
    // whole frames.
    RunFor(0.04f * 5 + 1.1f);
    EXPECT_EQ(BubbleUnder(figure, "talkmsc"), nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(TranToolTalk, NpcBubbleOverTheWorldFollowsItsSpeaker) {
    TranTool::ShowNpcTalk(&speaker->GetTransform(), "hello", {0, 1});
    SceneObject* bubble = BubbleUnder(Layer(), "talkmsc");
    ASSERT_NE(bubble, nullptr);
    // Bubbles over the world sort at -1, below the 0 used on an interface figure.
    EXPECT_EQ(bubble->GetComponent<kit::Canvas>()->SortingOrder(), -1);
    EXPECT_EQ(TextOf(bubble)->FontSize(), 21);
    // Positions are read after a frame has run, so that the follow step has placed the bubble; the
    // same goes for the read after the move.
    RunFrames(1);
    const auto before = bubble->GetTransform().LocalPosition();
    speaker->GetTransform().SetPosition({2, 0, 0});
    RunFrames(1);
    const auto after = bubble->GetTransform().LocalPosition();
    EXPECT_GT(after.x, before.x + 1) << "placed over the moved speaker";
    // Where the same placement puts a probe element.
    SceneObject* probe = Obj(Element("probe", Layer()));
    // The probe shares the bubble's parent, so the two local positions compare directly. The talk
    // offset {0, 1} becomes {0, 1, 0} here.
    Vec2 expected = TranTool::SetBattleHUD(&probe->GetTransform(), &speaker->GetTransform(), {0, 1, 0});
    EXPECT_NEAR(after.x, expected.x, 1e-3f);
    EXPECT_NEAR(after.y, expected.y, 1e-3f);
}

TEST_F(TranToolTalk, ClickThroughBubbleFinishesWhileThePointerIsHeld) {
    int calls = 0;
    // The final true asks for click-through, which is what publishes the bubble in NowTalkMsc. The
    // stay time is 0.5 s.
    TranTool::ShowNpcTalk(
        &speaker->GetTransform(), "a long line of talk", {0, 0}, 99, [&] { ++calls; }, false, 21, 0.04f, 0.5f,
        false, true);
    ASSERT_NE(MainStoyrMgr::Instance().NowTalkMsc, nullptr);
    SceneObject* bubble = BubbleUnder(Layer(), "talkmsc");
    EXPECT_EQ(MainStoyrMgr::Instance().NowTalkMsc->go.Get(), bubble);
    // At 0.04 s per letter the 19 characters would take 0.76 s; with the button held the whole
    // text must be there after four frames.
    kit::input::QueueMouseButton(0, true);
    RunFrames(4);
    EXPECT_EQ(TextOf(bubble)->GetText(), "a long line of talk");
    kit::input::QueueMouseButton(0, false);
    // The first 0.3 s lie within the 0.5 s stay and the second 0.3 s pass its end, so the callback
    // falls into the second wait.
    RunFor(0.3f);
    EXPECT_EQ(calls, 0) << "the stay time starts once everything shows";
    RunFor(0.3f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TranToolTalk, StoryStopRemovesTheBubbleWithoutCallback) {
    int calls = 0;
    TranTool::ShowNpcTalk(&speaker->GetTransform(), "hello there", {0, 0}, 20, [&] { ++calls; });
    RunFrames(3);
    // The bubble must be gone before another frame runs; the 2 s that follow show that no pending
    // step still fires the callback.
    SkillSystem::Instance().ClearFun(true);
    EXPECT_EQ(BubbleUnder(Layer(), "talkmsc"), nullptr);
    RunFor(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(TranToolTalk, PlayerBubbleFollowsWithTheTemplatesLook) {
    int calls = 0;
    TranTool::ShowOurTalk(&speaker->GetTransform(), "ok", {0, 0}, 15, [&] { ++calls; });
    SceneObject* bubble = BubbleUnder(Layer(), "ourtalkmsc");
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(TextOf(bubble)->FontSize(), 18);
    // Two letters at 0.04 s with one to spare, then about a second of stay with slack: 1.22 s in
    // all.
    RunFor(0.04f * 3 + 1.1f);
    EXPECT_EQ(BubbleUnder(Layer(), "ourtalkmsc"), nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(TranToolTalk, MissingTemplateOrSpeaker) {
    // With the template gone the call logs the missing path, adds nothing to the talk layer and
    // drops the callback instead of running it early.
    npcTemplate->Unload(true);
    int calls = 0;
    TranTool::ShowNpcTalk(&speaker->GetTransform(), "x", {0, 0}, 20, [&] { ++calls; });
    EXPECT_TRUE(log.Contains("找不到预制:Assets/Res/Prefab/HUD/talkmsc.prefab"));
    RunFor(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Layer()->GetTransform().ChildCount(), 0);
}

TEST_F(TranToolTalk, NpcBubbleWithoutSpeakerIsStillMade) {
    int calls = 0;
    // A null speaker costs one logged error but does not end the call: the bubble goes to the talk
    // layer, runs its time and calls back.
    TranTool::ShowNpcTalk(nullptr, "x", {0, 0}, 20, [&] { ++calls; });
    EXPECT_EQ(log.Count(farsail::engine::LogLevel::Error), 1u);
    EXPECT_NE(BubbleUnder(Layer(), "talkmsc"), nullptr);
    RunFor(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(TranToolTalk, ImageBubblesByBackground) {
    struct Case {
        const char* bg;
        const char* text;
        // Whether the num text and the image child are shown; in this table only beflower has
        // them.
        bool extras;
        // Top padding of the layout group, which depends on the background: 36 with the extras, 52
        // without.
        int top;
    } cases[] = {
        {"beflower", "three roses", true, 36},
        {"beskin", "new sails", false, 52},
        {"gold", "kept", false, 52},
    };
    for (const Case& c : cases) {
        // A fresh figure per row keeps the search below from finding the bubble of an earlier row.
        SceneObject* figure = Make("figure");
        // The gold row passes "ignored" yet expects the template's "kept", so that background
        // leaves the text alone. "x3" is passed in each row and must come out blank where the
        // extras are hidden.
        TranTool::ShowImageTalk(&figure->GetTransform(), c.text[0] == 'k' ? "ignored" : c.text, {3, 4}, c.bg,
                                3.0f, "", "x3");
        SceneObject* bubble = BubbleUnder(figure, "imagetalkmsc");
        ASSERT_NE(bubble, nullptr) << c.bg;
        EXPECT_EQ(TextOf(bubble)->GetText(), c.text) << c.bg;
        EXPECT_EQ(TextOf(bubble, "num")->GetText(), c.extras ? "x3" : "") << c.bg;
        EXPECT_EQ(bubble->GetTransform().Find("image")->Owner().ActiveSelf(), c.extras) << c.bg;
        EXPECT_EQ(bubble->GetTransform().Find("num")->Owner().ActiveSelf(), c.extras) << c.bg;
        EXPECT_EQ(bubble->GetComponent<kit::HorizontalLayoutGroup>()->padding.top, c.top) << c.bg;
        ExpectNear(RectTransform::Of(bubble)->AnchoredPosition(), Vec2{3, 4});
        EXPECT_TRUE(log.Contains("talkbg/" + std::string(c.bg))) << "the background sprite was asked for";
    }
}

TEST_F(TranToolTalk, ImageBubbleTimerAndAGoneSpeaker) {
    SceneObject* figure = Make("figure");
    int calls = 0;
    TranTool::ShowImageTalk(&figure->GetTransform(), "hi", {0, 0}, "beskin", 1.0f, "", "", [&] { ++calls; });
    // No letter delay is added here: the 1.0 s run from the call, so the bubble lives at 0.9 s and
    // is gone at 1.1 s.
    RunFor(0.9f);
    EXPECT_NE(BubbleUnder(figure, "imagetalkmsc"), nullptr);
    RunFor(0.2f);
    EXPECT_EQ(BubbleUnder(figure, "imagetalkmsc"), nullptr);
    EXPECT_EQ(calls, 1);

    SceneObject* gone = Make("gone");
    TranTool::ShowImageTalk(&gone->GetTransform(), "hi", {0, 0}, "beskin", 1.0f, "", "", [&] { ++calls; });
    // The bubble is a child of its speaker and goes with it, so the count must stay at the 1 left
    // by the first half.
    engine.DestroyImmediate(gone);
    RunFor(2);
    EXPECT_EQ(calls, 1) << "a bubble gone with its speaker runs no callback";
}

}  // namespace
