// The dialogue triggers: the talk bubble over an actor, the story dialogue window with its
// parameter and answer, and the table dialogue's routing to the window or the script side.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/LogCapture.h"
#include "common/ScriptHostFixture.h"
#include "platform/engine/Template.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Text.h"
#include "triggers/StoryAndAICore.h"
#include "triggers/StoryFixture.h"
#include "triggers/TalkMsc.h"
#include "triggers/TipWindow.h"
#include "triggers/skill/SkillSystem.h"
#include "triggers/story/DialogueTriggers.h"
#include "triggers/story/OptionsTrigger.h"
#include "triggers/story/ReadyMsc.h"
#include "triggers/story/ReadySceneData.h"
#include "triggers/story/StorySceneData.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIComponentTypes.h"
#include "util/MonoTool.h"
#include "util/toolbox/TranTool.h"

namespace farsail::testing {
namespace {

using engine::LogLevel;
using engine::SceneObject;

// Prepares a native script host, an initialised story system and a core with the ids 1001 and
// 10101, published through SceneMainData. The flags there and in EventTriggerListener are static,
// so they are set before and after a test to keep it from steering the next one.
class Dialogue : public StoryFixture {
protected:
    void SetUp() override {
        StoryFixture::SetUp();
        PrepareScriptHost(HostBackend::Native);
        MonoTool::Instance();
        StoryAndAISystem::Instance().Init();
        core = std::make_shared<StoryAndAICore>(TaskType::main, 1001, 10101);
        SceneMainData::storyAndAICore = core;
        SceneMainData::isGoingToStoryScene = false;
        SceneMainData::OpenStoryTaskType = TaskType::main;
        EventTriggerListener::IsUIChanging = false;
    }
    void TearDown() override {
        EventTriggerListener::IsUIChanging = false;
        SceneMainData::isGoingToStoryScene = false;
        SceneMainData::_eventSystem = nullptr;
        ResetScriptHost();
        StoryFixture::TearDown();
    }
    // A trigger of `kind` made by the registry from `node`.
    template <class T>
    std::shared_ptr<T> Create(const NodePtr& node) {
        // The registry chooses the class from the node, and T states which one the test expects. A
        // failed creation or another class gives null, so callers assert the result before using
        // it.
        auto made = StoryAndAITriggerMgr::Instance().CreateTrigger(*node);
        EXPECT_TRUE(made) << (made ? "" : made.error());
        return made ? std::dynamic_pointer_cast<T>(*made) : nullptr;
    }
    static void SetInt(const NodePtr& node, const std::string& key, int32_t value) {
        node->values[key] = std::make_shared<TriggerTen>(key, "int", value);
    }
    // The callback checks that the trigger reports itself and raises a counter shared by the whole
    // fixture, so loops over cases reset calls first. It captures the fixture, which must
    // therefore outlive any run that can still complete.
    AbstractStoryAndAITrigger::Callback Counting(const AbstractStoryAndAITrigger::Ptr& expected) {
        return [this, expected](const AbstractStoryAndAITrigger::Ptr& done) {
            EXPECT_EQ(done, expected);
            ++calls;
        };
    }
    std::string Events() { return TakeScriptEvents(HostBackend::Native); }

    std::shared_ptr<StoryAndAICore> core;
    int calls = 0;
};

// ------------------------------------------------------------------ the bubble

class DialogueBubble : public Dialogue {
protected:
    static constexpr const char* kTemplate = "Assets/Res/Prefab/HUD/storytalk.prefab";

    // The template lists its components by type name, so the types are registered before the
    // bundle is opened. The bubble is placed through the cameras, so those are needed too. The
    // actor is entered under 10101, the id the core was created with, which is where the trigger
    // finds its target.
    void SetUp() override {
        Dialogue::SetUp();
        ui::RegisterUIComponentTypes();
        Cameras();
        OpenBundle(
            "res/prefab/hud/storytalk",
            {TemplateAsset("storytalk", R"({"name": "storytalk", "components": [{"type": "RectTransform"}],
                      "children": [{"name": "text", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})")});
        // The actor "船长" of the step: its object with the anchor child the bubble goes over.
        actorObject = Make("captain");
        actorObject->GetTransform().SetPosition({1, 0, 0});
        anchor = Make("head", actorObject);
        anchor->GetTransform().SetLocalPosition({0, 0.5f, 0});
        actor = std::make_shared<StorySceneData>();
        actor->item = actorObject;
        // A factor other than 1 is needed to tell the scaled offset from the plain one: 150 * 1.6
        // = 240.
        actor->changScale = 1.6f;
        auto step = std::make_shared<ReadySceneData>();
        step->Npcs["船长"] = actor;
        step->allNames = {"船长"};
        core->ReadySceneDatas[10101] = step;
    }
    std::shared_ptr<ShowMscTrigger> Bubble(const std::string& target, const std::string& prefab,
                                           const std::string& msc) {
        NodePtr node = Node("对话", 1, {{"target", target}, {"prefabName", prefab}, {"msc", msc}});
        return Create<ShowMscTrigger>(node);
    }
    SceneObject* Shown() const {
        engine::Transform* found = root->GetTransform().Find("storytalk(Clone)");
        return found != nullptr ? &found->Owner() : nullptr;
    }

    SceneObject* actorObject = nullptr;
    SceneObject* anchor = nullptr;
    std::shared_ptr<StorySceneData> actor;
};

TEST_F(DialogueBubble, DefaultsPerTrigger) {
    auto a = Bubble("船长", "", "");
    auto b = Bubble("船长", "", "");
    ASSERT_TRUE(a && b);
    EXPECT_NE(&a->ValuesDefault(), &b->ValuesDefault()) << "one default map per trigger";
    EXPECT_EQ(a->posx, 0.0f);
    EXPECT_EQ(a->posy, 150.0f);
    EXPECT_EQ(a->onelineNum, 15);
    EXPECT_EQ(a->prefabName, "") << "an empty value leaves the field as it was";
}

TEST_F(DialogueBubble, TypedOverTheActorWithTheScaledOffsetThenRemoved) {
    auto trigger = Bubble("船长", kTemplate, "ab");
    ASSERT_TRUE(trigger);
    trigger->Execute(nullptr, Counting(trigger));
    EXPECT_EQ(Shown(), nullptr) << "made at the end of the frame";
    RunFrames(1);
    SceneObject* bubble = Shown();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetTransform().LocalScale().y, 1.0f);
    RunFrames(1);
    // Where the same placement puts a probe with the offset scaled by the actor's 1.6.
    SceneObject* probe = Make("probe", root);
    // The expected place comes from the placement function itself, run on a probe beside the
    // bubble, so the test does not repeat the camera arithmetic. The 240 is the default height 150
    // times 1.6.
    const engine::Vec2 scaled =
        TranTool::SetBattleHUD(&probe->GetTransform(), &anchor->GetTransform(), {0, 240, 0});
    const engine::Vec2 unscaled =
        TranTool::SetBattleHUD(&probe->GetTransform(), &anchor->GetTransform(), {0, 150, 0});
    // If both offsets landed on nearly the same spot, the comparison below would pass even without
    // the scaling.
    ASSERT_GT(std::abs(scaled.y - unscaled.y), 1.0f) << "the cameras tell the offsets apart";
    EXPECT_NEAR(bubble->GetTransform().LocalPosition().x, scaled.x, 1e-3f);
    EXPECT_NEAR(bubble->GetTransform().LocalPosition().y, scaled.y, 1e-3f);

    // One frame after the actor moves, the bubble must be where a freshly placed probe lands, so
    // its position has to be updated while it is shown and not just when it is made.
    actorObject->GetTransform().SetPosition({2, 0, 0});
    RunFrames(1);
    const engine::Vec2 moved =
        TranTool::SetBattleHUD(&probe->GetTransform(), &anchor->GetTransform(), {0, 240, 0});
    EXPECT_NEAR(bubble->GetTransform().LocalPosition().x, moved.x, 1e-3f) << "follows the actor";

    // Two characters need two typing intervals, and the small extra lets the second one finish.
    // The hold starts after the typing, so nothing has been called back yet.
    RunFor(2 * ShowMscTrigger::kCharSeconds + 0.02f);
    EXPECT_EQ(bubble->GetTransform().Find("text")->Owner().GetComponent<engine::ui::Text>()->GetText(), "ab");
    EXPECT_EQ(calls, 0) << "held one second";
    RunFor(ShowMscTrigger::kHoldSeconds + 0.05f);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(calls, 1);
    RunFor(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(DialogueBubble, MissingActorOrTemplateCallsBackAfterTheFrame) {
    struct Case {
        const char* target;
        const char* prefab;
        const char* logged;
    } cases[] = {
        {"无人", kTemplate, "找不到目标:无人"},
        {"船长", "Assets/Res/Prefab/HUD/nothing.prefab", "找不到预制:Assets/Res/Prefab/HUD/nothing.prefab"},
    };
    for (const Case& c : cases) {
        calls = 0;
        LogCapture log;
        auto trigger = Bubble(c.target, c.prefab, "ab");
        ASSERT_TRUE(trigger);
        // Both failures still complete the trigger, so a story waiting on it can go on. The
        // callback comes a frame later and not from inside Execute, hence the count of 0 first and
        // 1 after.
        trigger->Execute(nullptr, Counting(trigger));
        EXPECT_EQ(calls, 0) << c.logged;
        RunFrames(1);
        EXPECT_EQ(calls, 1) << c.logged;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.logged;
        EXPECT_EQ(Shown(), nullptr) << c.logged;
        RunFor(2);
        EXPECT_EQ(calls, 1) << c.logged;
    }
}

TEST_F(DialogueBubble, StoryStopRemovesTheBubbleWithoutCallback) {
    auto trigger = Bubble("船长", kTemplate, "abcdef");
    ASSERT_TRUE(trigger);
    trigger->Execute(nullptr, Counting(trigger));
    RunFrames(3);
    ASSERT_NE(Shown(), nullptr);
    // Stopping removes the bubble at once, with no frame in between. The callback stays silent
    // afterwards as well, so a stopped story is not moved on by a late completion.
    SkillSystem::Instance().ClearFun(true);
    EXPECT_EQ(Shown(), nullptr);
    RunFor(2);
    EXPECT_EQ(calls, 0);
}

// ------------------------------------------------------------------ the dialogue window

class DialogueWindow : public Dialogue {
protected:
    void SetUp() override {
        Dialogue::SetUp();
        StoryWindow::Build();
    }
    std::shared_ptr<ShowUIMscTrigger> Window(const std::string& dir, const std::string& name,
                                             const std::string& msc, const std::string& face) {
        NodePtr node = Node("UI对话", 1, {{"dir", dir}, {"spinename", name}, {"msc", msc}, {"face", face}});
        SetInt(node, "spineId", 12);
        return Create<ShowUIMscTrigger>(node);
    }
    std::shared_ptr<OptionsTrigger> Option(const std::string& name) {
        return Create<OptionsTrigger>(Node("选项", 2, {{"btnName", name}}));
    }
};

TEST_F(DialogueWindow, OpenParameter) {
    // A child that is no option stands first, so numbering among all children differs from
    // numbering the options alone: it takes 0, and A and B become 1 and 2.
    auto other = std::make_shared<ReadyMsc>();
    other->SetTypeName("播放动画");
    struct Case {
        const char* name;
        std::string dir;
        std::string skelname;
        std::string face;
        std::vector<AbstractStoryAndAITrigger::Ptr> children;
        std::string expected;
        bool warned;
    };
    // The fields are joined by ↕ in the order left side, spine id, name, text, options, face, and
    // an empty field keeps its place. Options are written as name:number and joined by _. Since
    // these characters separate the parts, one found inside a name is replaced by a space: x:y_z
    // becomes x y z. Two altered fields still make a single warning.
    const std::vector<Case> cases = {
        {"options counted among all children",
         "右",
         "船长",
         "笑",
         {other, Option("A"), Option("B")},
         "False↕12↕船长↕出发↕A:1_B:2↕笑",
         false},
        {"no children: an empty option field", "右", "船长", "笑", {}, "False↕12↕船长↕出发↕↕笑", false},
        {"portrait on the left", "左", "船长", "", {Option("好")}, "True↕12↕船长↕出发↕好:0↕", false},
        {"separators inside fields become spaces",
         "右",
         "船↕长",
         "笑",
         {Option("x:y_z")},
         "False↕12↕船 长↕出发↕x y z:0↕笑",
         true},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto trigger = Window(c.dir, c.skelname, "出发", c.face);
        ASSERT_TRUE(trigger) << c.name;
        if (!c.children.empty()) {
            trigger->childs = std::make_shared<AbstractStoryAndAITrigger::List>(c.children);
        }
        EXPECT_EQ(trigger->OpenParam(), c.expected) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warned ? 1u : 0u) << c.name;
        if (c.warned) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "UI对话:1001:10101")) << "names the trigger";
        }
    }
}

TEST_F(DialogueWindow, AnswerClosesTheWindowSetsTheIndexAndCallsBackOnce) {
    struct Case {
        const char* answer;
        int32_t index;  // ChooseButtonIndex afterwards (7 before)
        bool error;
    } cases[] = {{"2", 2, false}, {"x1", 7, true}, {"", 7, true}};
    for (const Case& c : cases) {
        calls = 0;
        LogCapture log;
        auto trigger = Window("右", "船长", "出发", "笑");
        ASSERT_TRUE(trigger);
        auto play = std::make_shared<StoryTriggerRuningData>();
        // Starting at 7 separates an index that was left alone from one that was reset to 0 or -1.
        play->ChooseButtonIndex = 7;
        trigger->Execute(play, Counting(trigger));
        RunFrames(2);
        ASSERT_TRUE(StoryWindow::IsOpen()) << c.answer;
        EXPECT_EQ(StoryWindow::Params().back(), trigger->OpenParam());
        EXPECT_EQ(calls, 0);
        EventTriggerListener::IsUIChanging = true;  // a window change under way
        // An answer that is not a number leaves the index alone and logs one error, but still
        // closes the window and completes the trigger, so the story does not get stuck on it. The
        // raised IsUIChanging flag does not hold the answer back and is down again afterwards.
        ASSERT_TRUE(StoryWindow::Answer(c.answer));
        EXPECT_FALSE(EventTriggerListener::IsUIChanging) << c.answer;
        EXPECT_FALSE(StoryWindow::IsOpen()) << c.answer;
        EXPECT_EQ(play->ChooseButtonIndex, c.index) << c.answer;
        EXPECT_EQ(calls, 1) << c.answer;
        size_t refused = 0;
        for (const LogLine& line : log.Lines()) {
            refused += line.level == LogLevel::Error &&
                       line.message.find("UIStory的回答不是数字") != std::string::npos;
        }
        EXPECT_EQ(refused, c.error ? 1u : 0u) << c.answer;
        RunFrames(2);
    }
}

TEST_F(DialogueWindow, OptionAfterAnAnswerSetsMinusOne) {
    auto trigger = Window("右", "船长", "出发", "笑");
    auto option = Option("A");
    ASSERT_TRUE(trigger && option);
    auto play = std::make_shared<StoryTriggerRuningData>();
    trigger->Execute(play, Counting(trigger));
    RunFrames(2);
    ASSERT_TRUE(StoryWindow::Answer("1"));
    ASSERT_EQ(play->ChooseButtonIndex, 1);
    // The option finishes inside Execute and overwrites the index with -1, so whatever needs the
    // answer has to read it before an option runs. The total of 2 is one completion for the window
    // and one for the option.
    option->Execute(play, Counting(option));
    EXPECT_EQ(play->ChooseButtonIndex, -1);
    EXPECT_EQ(calls, 2);
}

// ------------------------------------------------------------------ the table dialogue

TEST_F(DialogueWindow, TableDialogueByKeyAndTaskType) {
    // Row 7 exists in main_talk but not in side_talk, so the same key must give a route for one
    // task type and none for the other. Both tables use the column layout of main_talk here.
    texts->Set("main_talk",
               Rows({RowOf<Table::main_talk>({{"id", "7"}}), RowOf<Table::main_talk>({{"id", "101011"}})}));
    texts->Set("side_talk", Rows({RowOf<Table::main_talk>({{"id", "5"}})}));
    auto* dispatcher = Make("EventSystem")->AddComponent<engine::ui::EventSystem>();
    // Left null, so switching the dispatcher off in the script route cannot rest on a pointer
    // supplied by the test.
    SceneMainData::_eventSystem = nullptr;
    enum class Route { Window, Script, None };
    struct Case {
        TaskType type;
        int32_t key;
        Route route;
    } cases[] = {
        {TaskType::main, 101011, Route::Window}, {TaskType::side, 5, Route::Window},
        {TaskType::main, 7, Route::Script},      {TaskType::main, 99, Route::None},
        {TaskType::side, 7, Route::None},  // the side table has no row 7
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(static_cast<int>(c.type)) + "/" + std::to_string(c.key);
        calls = 0;
        // The script route leaves the dispatcher off and changes static state, so all of this is
        // put back before a case runs. OpenStoryTaskType starts at pub, which no case uses, so a
        // write by the trigger is visible.
        dispatcher->SetEnabled(true);
        SceneMainData::isGoingToStoryScene = false;
        SceneMainData::OpenStoryTaskType = TaskType::pub;
        MainStoyrMgr::Instance().abSAITrigger = nullptr;
        MainStoyrMgr::Instance().SAICallback = nullptr;
        StoryWindow::Params().clear();
        core->taskType = c.type;
        NodePtr node = Node("UI表格对话", 1);
        SetInt(node, "key", c.key);
        auto trigger = Create<ShowTabMscTrigger>(node);
        ASSERT_TRUE(trigger) << name;
        auto play = std::make_shared<StoryTriggerRuningData>();
        trigger->Execute(play, Counting(trigger));
        RunFrames(2);
        switch (c.route) {
            case Route::None:
                // A key without a row completes the trigger within the two frames and leaves the
                // window, the scripts and the task type untouched.
                EXPECT_EQ(calls, 1) << name;
                EXPECT_EQ(SceneMainData::OpenStoryTaskType, TaskType::pub) << name;
                EXPECT_TRUE(StoryWindow::Params().empty()) << name;
                EXPECT_EQ(Events(), "") << name;
                break;
            case Route::Window:
                // The window receives the bare key, not the joined fields of the other dialogue,
                // and input stays enabled. As there, the answer sets the index and completes the
                // trigger.
                EXPECT_EQ(SceneMainData::OpenStoryTaskType, c.type) << name;
                EXPECT_EQ(StoryWindow::Params(), std::vector<std::string>{std::to_string(c.key)}) << name;
                EXPECT_TRUE(dispatcher->Enabled()) << name;
                EXPECT_EQ(Events(), "") << name;
                EXPECT_EQ(calls, 0) << name;
                ASSERT_TRUE(StoryWindow::Answer("3")) << name;
                EXPECT_EQ(play->ChooseButtonIndex, 3) << name;
                EXPECT_EQ(calls, 1) << name;
                break;
            case Route::Script:
                // Here the trigger leaves itself and its callback in MainStoyrMgr and input is
                // turned off while the script side takes over. Calling the stored callback with
                // the stored trigger plays the part of the scripts; until then nothing has
                // completed.
                EXPECT_EQ(SceneMainData::OpenStoryTaskType, c.type) << name;
                EXPECT_TRUE(StoryWindow::Params().empty()) << name;
                EXPECT_EQ(Events(), "AddPlayStory:trigger:callback") << name;
                EXPECT_TRUE(SceneMainData::isGoingToStoryScene) << name;
                EXPECT_FALSE(dispatcher->Enabled()) << name;
                EXPECT_EQ(MainStoyrMgr::Instance().abSAITrigger, trigger) << name;
                EXPECT_EQ(calls, 0) << "completes when the script side calls back";
                MainStoyrMgr::Instance().SAICallback(MainStoyrMgr::Instance().abSAITrigger);
                EXPECT_EQ(calls, 1) << name;
                EXPECT_FALSE(dispatcher->Enabled()) << "left off for the script side";
                break;
        }
        RunFrames(2);
    }
}

}  // namespace
}  // namespace farsail::testing
