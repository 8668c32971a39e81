/*
 * Drives the training camp screen through its whole course: building the row of level figures,
 * their talks, the walk to a battle, and the exit to the next section. A test writes the progress
 * into the tree, creates the camp and runs frames, since the row is built in the screen's first
 * frame. Calls into the script side are recorded as strings in order, and server requests wait in
 * a queue until the test answers them. Input lock, player position and battle result are statics
 * shared with the screen, so SetUp and TearDown put them back around each test.
 */
#include "features/world/SetLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/LookupsScope.h"
#include "common/MemoryBundles.h"
#include "common/QueuedRequests.h"
#include "common/WarnTipLayer.h"
#include "data/generated/TreeData.gen.h"
#include "net/GameServerNetwork.h"
#include "platform/engine/Random.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Text.h"
#include "platform/script/NativeRegistry.h"
#include "scene/PathFinding.h"
#include "scene/SceneFixture.h"
#include "scene/SceneMove.h"
#include "scene/SceneNpcData.h"
#include "tables/manager/TableMgr.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIComponentTypes.h"
#include "ui/UIManager.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Transform;
using engine::Vec2;

// Holds the names of the script functions called, in order, some with the value they saw. The list
// outlives a test, so SetUp clears it, and a test clears it again before the step it wants to
// observe.
std::vector<std::string>& ScriptCalls() {
    static std::vector<std::string> calls;
    return calls;
}

// An empty type that gives the class builder something to bind to; the functions registered on it
// are all static, so no object of it is needed.
struct CampScripts {};

// The first-section pop-up: keeps the parameter of every opening.
std::vector<std::string>& FirstSectionParams() {
    static std::vector<std::string> params;
    return params;
}
// BaseInit runs when the pop-up opens, so each opening adds one parameter, and a pop-up that never
// opened leaves the list empty.
class FirstSectionTip : public BaseBehaviour {
public:
    void BaseInit() override {
        FirstSectionParams().push_back(param);
        UIManager::FadeOut();
    }
};

// Returns a value only so that a static local can be initialised with it, which is how SetUp makes
// the registration happen once per process.
bool RegisterCampScripts() {
    script::NativeClassBuilder<CampScripts>("MainCallFix")
        .Static("SetLevelPos", [] { ScriptCalls().push_back("SetLevelPos"); })
        .Static("LevelFailTalk", [] { ScriptCalls().push_back("LevelFailTalk"); })
        .Static(
            "BattleLevel",
            [] { ScriptCalls().push_back("BattleLevel:" + std::to_string(SceneMainData::LevelBattleId)); })
        .Static("GuideGetLevel", [] { ScriptCalls().push_back("GuideGetLevel"); })
        .Static("GotoScene", [] { ScriptCalls().push_back("GotoScene:" + SceneMainData::willGotoSceneId); })
        .Static("CheckSideTask", [] {})
        .Static("HotCenterCheckSomething", [] {})
        .Register("HotFix");
    script::NativeClassBuilder<FirstSectionTip>("UIFirstSectionTip")
        .Base("BaseBehaviour")
        .template As<BaseBehaviour>()
        .Register("HotFix");
    return true;
}

// A camp of two sections of 15 levels (ids 1..30), one chapter; figures from a template
// with a "spine" (and its "top"), a name plate and the screen's "choose" marker.
class SetLevelTest : public SceneTest {
protected:
    void SetUp() override {
        static bool registered = RegisterCampScripts();
        (void)registered;
        WarnTipLayer::RegisterLogic();
        SceneTest::SetUp();
        ScriptCalls().clear();
        EnterScene("5000");
        WarnTipLayer::Build();
        FirstSectionParams().clear();
        bool open = false;
        // The bundle may still be loaded from an earlier test, so the loaded ones are searched
        // first and it is opened only when missing.
        for (engine::AssetBundle* bundle : engine::AssetBundle::AllLoaded()) {
            open = open || bundle->Name() == "res/prefab/uiprefab/uifirstsectiontip";
        }
        if (!open) {
            OpenBundle("res/prefab/uiprefab/uifirstsectiontip",
                       {TemplateAsset("UIFirstSectionTip", R"({"name": "UIFirstSectionTip"})")});
        }
        GameServerNetwork::Init();
        GameServerNetwork::isCalling = true;  // requests only queue
        EventTriggerListener::IsLock = false;
        SceneMainData::isLevelWin = 0;
        SceneMainData::IsSavePos = true;
        // Ids run on across both sections while the gate starts again. Level 15 gives section 14 /
        // 15 + 1 = 1 and gate 15; level 16 gives section 2 and gate 15 % 15 + 1 = 1.
        for (int i = 1; i <= 30; ++i) {
            tables.AddRowOf<Table::level>(
                i, {{"chapter", "1"},
                    {"section", std::to_string((i - 1) / 15 + 1)},
                    {"gate", std::to_string((i - 1) % 15 + 1)},
                    {"battleid", std::to_string(900 + i)},
                    {"lvlimt", i == 3 ? "50" : "1"},
                    {"talk", i == 5 ? ""
                                    : "前" + std::to_string(i) + "|中" + std::to_string(i) + "|后" +
                                          std::to_string(i)},
                    {"strategy", "11|12|13"}});
            auto lineUp = std::make_shared<Table::battle_array>();
            lineUp->id = 900 + i;
            lineUp->npcInfo = i == 12 ? "" : "480001_1|480002_2";
            TableMgr::Instance().NewBattleArrayTab[900 + i] = lineUp;
        }
        tables.AddRowOf<Table::level_strategy>(11, {{"talk", "先升级"}});
        tables.AddRowOf<Table::level_strategy>(12, {{"talk", "换阵容"}});
        tables.AddRowOf<Table::level_strategy>(13, {{"talk", "多练习"}});
        tables.AddRowOf<Table::scene>(5000, {{"name", "训练营"}});
        tables.root->Our()->Role()->Lv(10);

        // The walk: one floor, the player's figure on it, walks allowed, the main window open.
        SceneMainData::isInSceneStory = false;
        SceneMainData::isEditorTool = false;
        SceneMainData::isInGamePlaying = true;
        SceneMainData::isPicking = false;
        SceneMainData::OurPlayerMoveCo = {};
        UIManager::OpenUIName = "UIMain";
        auto* cam = Make("camera")->AddComponent<engine::ui::Camera>();
        cam->SetMain(true);
        SceneMainData::MainCamera = cam;
        SceneObject* world = Make("world", Make("scene"));
        Make("a", Make("terrain", world));
        world->AddComponent<SceneMove>();
        player = SceneMainData::OurItemPos;
        player->item = Make("player", world);
        player->speedX = 10;
        player->speedY = 10;
        player->findMinDis = 1;
        SceneMainData::floorDatas = MakeFloors({MakeFloor({-100, 500, 0, 50}, 60)});
        SceneMainData::SetOnFloorData(0);
        finder = &PathFinding::Instance();
        finder->Init(false, SceneMainData::floorDatas, player->item);
        player->currentPos = Vec2{-50, 20};  // far from every figure

        SceneMainData::sceneData = std::make_shared<SceneData>();
        SceneMainData::sceneData->cacheFloorDatas =
            std::make_shared<std::vector<std::shared_ptr<FloorData>>>();
        SceneMainData::sceneData->cacheFloorDatas->push_back(std::make_shared<FloorData>());
        for (int id : {SetLevel::kGuideNpcId, SetLevel::kExitNpcId}) {
            auto npc = std::make_shared<SceneNpcData>();
            npc->tran = Make("npc" + std::to_string(id));
            SceneMainData::sceneData->npcDatas.insert_or_assign(id, npc);
        }
    }
    // A walk still running is stopped before the scene it moves in is taken down. The arrival
    // event is cleared as well, because the path finder is a singleton and would carry the
    // callback into the next test.
    void TearDown() override {
        if (!SceneMainData::OurPlayerMoveCo.Empty())
            finder->StopRoutine(SceneMainData::OurPlayerMoveCo);
        SceneMainData::OurPlayerMoveCo = {};
        SceneMainData::isInGamePlaying = false;
        SceneMainData::MainCamera = nullptr;
        SceneMainData::sceneData = nullptr;
        SceneMainData::isLevelWin = 0;
        UIManager::OpenUIName.clear();
        finder->PlayerFindingOverEvent = nullptr;
        EventTriggerListener::IsLock = false;
        GameServerNetwork::Init();
        SceneTest::TearDown();
    }

    // The current level may lie beyond the section: level 16 with section 1 means that all 15
    // gates are done but the player has not moved on. `claimed` is the section whose chest was
    // taken, with 0 for none.
    void Progress(int onLevel, int section, int claimed = 0, const std::string& firstPlayer = "") {
        TreeData::Level* level = tables.root->Our()->Level().get();
        level->OnLevelId(onLevel);
        level->SectionId(section);
        level->GetSectionId(claimed);
        level->FirstPlayer(firstPlayer);
    }
    // The camp object with its screen; the row is built in the next frame's start.
    SetLevel* Camp() {
        // Progress has to be written before the first frame after this call, because the screen
        // reads it when it builds the row. The template is the grid's first child, and the figures
        // are added after it.
        camp = Make("camp");
        SceneObject* grid = Make("grid", Make("npc", camp));
        SceneObject* tpl = Make("tpl", grid);
        Make("top", Make("spine", tpl));
        Make("name", Make("namebg", tpl))->AddComponent<engine::ui::Text>();
        Make("findhand", Make("choose", camp));
        screen = camp->AddComponent<SetLevel>();
        return screen;
    }
    // Names of the figures built so far, in build order.
    std::vector<std::string> Figures() const {
        std::vector<std::string> names;
        Transform* grid = camp->GetTransform().Find("npc/grid");
        // Counting starts at 1 to leave out the template, which stays in the grid as child 0.
        for (int i = 1; i < grid->ChildCount(); ++i) {
            names.push_back(grid->Child(i)->Owner().Name());
        }
        return names;
    }
    Transform* Figure(int levelId) const {
        return camp->GetTransform().Find("npc/grid/" + std::to_string(levelId));
    }
    void Press(int levelId) {
        Transform* figure = Figure(levelId);
        ASSERT_NE(figure, nullptr) << levelId;
        // The screen finds the level id in the name of the pressed object's parent, so the "spine"
        // child is passed and not the figure itself.
        screen->ClickSkel(&figure->Find("spine")->Owner());
    }
    std::string Talk(int index) const {
        // `index` is the gate minus one. The lookup needs an exactly equal float, so the key is
        // calculated from the screen's own spacing. It has no 31 in it, unlike the figure
        // positions checked in the other tests.
        auto it = screen->PosItems.find(screen->space * static_cast<float>(index) - 10);
        return it == screen->PosItems.end() ? "<none>" : it->second->talk;
    }

    LookupsScope tables;
    std::shared_ptr<ItemPosData> player;
    PathFinding* finder = nullptr;
    SceneObject* camp = nullptr;
    SetLevel* screen = nullptr;
};

TEST_F(SetLevelTest, ZeroProgressIsWrittenBackAsOne) {
    Progress(0, 0);
    Camp();
    RunFrames(1);
    EXPECT_EQ(tables.root->Our()->Level()->OnLevelId(), 1);
    EXPECT_EQ(tables.root->Our()->Level()->SectionId(), 1);
    EXPECT_EQ(SetLevel::Instance.Get(), screen);
}

// A figure's x is 31 + 20.5 * (gate - 1) - 10, so level 8 puts the centre at 164.5. Level 16 with
// section 1 still shows the first section, centred on gate 15 and without a marker, as no figure
// there is current.
TEST_F(SetLevelTest, FiguresNearTheCurrentLevelComeFirstTheRestOnePerFrame) {
    struct Case {
        int onLevel, section;
        std::vector<std::string> atOnce;
        float centre;  // setLevelPos.x
        bool markerShown;
    };
    const std::vector<Case> cases = {
        {1, 1, {"1", "2", "3"}, 31 - 10, true},                    // the probe before gate 1 is spent
        {8, 1, {"8", "7", "9", "6"}, 31 + 20.5f * 7 - 10, true},   // alternately after and before
        {15, 1, {"15", "14", "13"}, 31 + 20.5f * 14 - 10, true},   // the probe after gate 15 is spent
        {16, 1, {"13", "14", "15"}, 31 + 20.5f * 14 - 10, false},  // a complete section
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onLevel);
        // The old camp is destroyed at once and not at the end of the frame, so two camps are
        // never alive when the new one starts.
        if (camp != nullptr)
            engine.DestroyImmediate(camp);
        ScriptCalls().clear();
        Progress(c.onLevel, c.section);
        Camp();
        RunFrames(1);
        EXPECT_EQ(Figures(), c.atOnce);
        EXPECT_FLOAT_EQ(SceneMainData::setLevelPos.x, c.centre);
        EXPECT_EQ(ScriptCalls(), std::vector<std::string>{"SetLevelPos"});
        EXPECT_FALSE(camp->GetTransform().Find("npc/grid/tpl")->Owner().ActiveSelf()) << "template hidden";
        RunFrames(1);
        EXPECT_EQ(Figures().size(), c.atOnce.size() + 1) << "one more per frame";
        RunFrames(15);
        std::vector<std::string> all = Figures();
        std::set<std::string> unique(all.begin(), all.end());
        EXPECT_EQ(all.size(), 14u) << "level 12's line-up names no NPC";
        EXPECT_EQ(unique.size(), 14u);
        if (c.markerShown) {
            EXPECT_EQ(camp->GetTransform().Find("choose"), nullptr)
                << "the marker moved under the current figure";
            Transform* choose = Figure(c.onLevel)->Find("choose");
            ASSERT_NE(choose, nullptr);
            EXPECT_TRUE(choose->Owner().ActiveSelf());
            EXPECT_EQ(screen->chooseItem.Get(), &Figure(c.onLevel)->Owner());
        }
    }
}

// With 15 gates the row is 20.5 * 15 = 307.5 long. That gives 323.5 for the floor's right edge,
// 313.5 for the camera limit and 320.5 for the exit NPC. The plate reads chapter, section and
// gate, so level 4 is "1-1-4".
TEST_F(SetLevelTest, FigureLayoutPlateAndFloorBounds) {
    Progress(2, 1);
    Camp();
    RunFrames(20);
    Transform* figure = Figure(4);
    ASSERT_NE(figure, nullptr);
    EXPECT_FLOAT_EQ(figure->LocalPosition().x, 31 + 20.5f * 3 - 10);
    Transform* name = figure->Find("namebg/name");
    EXPECT_EQ(name->Owner().GetComponent<engine::ui::Text>()->GetText(), "1-1-4");
    EXPECT_FLOAT_EQ(figure->Find("namebg")->LocalPosition().y, 8.7f);
    EXPECT_FLOAT_EQ(SceneMainData::OnFloorData->floor->rightPos->vec().x, 20.5f * 15 - 15 + 31);
    EXPECT_FLOAT_EQ(SceneMainData::OnFloorData->rigthCamPos->vec().x, 20.5f * 15 - 25 + 31);
    EXPECT_FLOAT_EQ((*SceneMainData::sceneData->cacheFloorDatas)[0]->endPos, 20.5f * 15 - 15 + 31);
    EXPECT_EQ(SceneMainData::sceneData->sceneName, "训练营");
    EXPECT_EQ(screen->PosItems.size(), 14u) << "level 12's line-up names no NPC";
    EXPECT_EQ(Figure(12), nullptr);
    EXPECT_FLOAT_EQ(SceneMainData::sceneData->npcDatas.at(SetLevel::kExitNpcId)->currentPos.x,
                    31 + 20.5f * 15 - 18);
}

TEST_F(SetLevelTest, TalksFollowProgress) {
    Progress(4, 1);
    Camp();
    RunFrames(20);
    EXPECT_EQ(Talk(1), "后2");              // done
    EXPECT_EQ(Talk(3), "中4");              // current
    EXPECT_EQ(Talk(9), "前10");             // ahead
    EXPECT_EQ(Talk(4), "未填写说话内容!");  // level 5 has no talk
}

// Level 3's figure stands at 31 + 41 - 10 = 62. The player is first 4.5 units away, which is close
// enough for it to speak, and later 5.5, which is too far, so the reach lies between the two.
TEST_F(SetLevelTest, TheFigureNearThePlayerSpeaksAfterTheFirstWait) {
    ui::RegisterUIComponentTypes();
    OpenBundle("res/prefab/hud/talkmsc", {TalkBubbleTemplateAsset()});
    SceneObject* layer = Make("talk");
    layer->AddComponent<engine::ui::RectTransform>();
    UIManager::SceneTalkParent = engine::ui::RectTransform::Of(layer);
    Progress(3, 1);
    Camp();
    player->currentPos = Vec2{31 + 20.5f * 2 - 10 + 4.5f, 20};  // 4.5 units past level 3's figure
    RunFrames(20);
    EXPECT_FALSE(screen->isTalking);
    EXPECT_EQ(layer->GetTransform().ChildCount(), 0) << "nobody speaks before 2.5 s";
    RunFor(2.5f);
    EXPECT_TRUE(screen->isTalking);
    ASSERT_EQ(layer->GetTransform().ChildCount(), 1);
    // What the bubble says, read each frame while it shows (it is gone within the second).
    std::string said;
    for (int frame = 0; frame < 60 && layer->GetTransform().ChildCount() == 1; ++frame) {
        said =
            layer->GetTransform().Child(0)->Find("text")->Owner().GetComponent<engine::ui::Text>()->GetText();
        RunFrames(1);
    }
    EXPECT_NE(said.find("中3"), std::string::npos) << said;
    RunFor(2.0f);
    EXPECT_FALSE(screen->isTalking) << "the bubble's end clears the flag";

    // Out of reach of every figure: nobody speaks any more.
    player->currentPos = Vec2{31 + 20.5f * 2 - 10 + 5.5f, 20};
    // An old bubble may still be in the layer at this point, so the later check allows the same
    // number or fewer and does not ask for zero.
    const int bubbles = layer->GetTransform().ChildCount();
    for (int second = 0; second < 10; ++second) {
        RunFor(1);
        EXPECT_FALSE(screen->isTalking) << second;
    }
    EXPECT_LE(layer->GetTransform().ChildCount(), bubbles) << "no new bubble";
    // The layer belongs to this test's scene, so the static pointer must not be left pointing at
    // it.
    UIManager::SceneTalkParent = nullptr;
}

TEST_F(SetLevelTest, GuideTalksAfterAWonOrLostBattle) {
    struct Case {
        int onLevel, section, win;
        std::string talk;
    };
    const std::vector<Case> wins = {
        {16, 2, 1, "恭喜通关此节地图,【4】对话海军训练接引员进入下一节"},
        {4, 1, 1, "【4】还剩12关可通关此节地图，获得此节奖励"},
        {1, 1, 1, "【4】还剩15关可通关此节地图，获得此节奖励"},
    };
    for (const Case& c : wins) {
        if (camp != nullptr)
            engine.DestroyImmediate(camp);
        SceneMainData::isLevelWin = c.win;
        Progress(c.onLevel, c.section);
        Camp();
        RunFrames(1);
        auto guide = SceneMainData::sceneData->npcDatas.at(SetLevel::kGuideNpcId);
        EXPECT_EQ(guide->npcTalk, c.talk) << c.onLevel;
        // The result is used up by the start, so entering the camp again without a new battle
        // would not repeat the talk.
        EXPECT_EQ(SceneMainData::isLevelWin, 0);
        EXPECT_EQ(screen->followNpc, guide);
        EXPECT_FLOAT_EQ(guide->currentPos.x, SceneMainData::setLevelPos.x - 9);
    }
    const std::vector<std::string> strategies = {"先升级", "换阵容", "多练习"};
    for (uint64_t seed : {1u, 7u, 42u}) {
        for (int onLevel : {4, 17}) {
            if (camp != nullptr)
                engine.DestroyImmediate(camp);
            ScriptCalls().clear();
            engine.Random().Seed(seed);
            // A second source with the same seed predicts the choice. This holds only while the
            // strategy is the first number drawn after seeding; another draw from the engine's
            // source during the start would shift the result.
            engine::RandomSource same(seed);
            const std::string expected = strategies[static_cast<size_t>(same.Range(0, 3))];
            SceneMainData::isLevelWin = 2;
            Progress(onLevel, onLevel > 15 ? 2 : 1);
            Camp();
            RunFrames(1);
            EXPECT_EQ(SceneMainData::sceneData->npcDatas.at(SetLevel::kGuideNpcId)->npcTalk, expected)
                << seed;
            EXPECT_EQ(SceneMainData::isLevelWin, 0);
            const bool failTalk =
                std::find(ScriptCalls().begin(), ScriptCalls().end(), "LevelFailTalk") != ScriptCalls().end();
            EXPECT_EQ(failTalk, onLevel >= 16) << onLevel;
        }
    }
}

// The checks cover a level already done, one still ahead, and the current one with too low a role
// level. None of them may lock the input or start a walk, since nothing would follow to release
// the lock.
TEST_F(SetLevelTest, PressesOffTheCurrentLevelOnlyToast) {
    Progress(3, 1);
    Camp();
    RunFrames(20);
    struct Case {
        int level;
        std::string toast;
    };
    for (const Case& c : std::vector<Case>{
             {2, "关卡已完成!"}, {4, "请先完成前面关卡!"}, {3, "等级不足50级，暂不可挑战该关卡!"}}) {
        Msg::Clear();
        Press(c.level);
        EXPECT_EQ(tables.Toasts(), std::vector<std::string>{c.toast}) << c.level;
        EXPECT_FALSE(EventTriggerListener::IsLock);
        EXPECT_TRUE(SceneMainData::OurPlayerMoveCo.Empty() || !SceneMainData::OurPlayerMoveCo.Running());
    }
    LogCapture quiet;
    screen->ClickSkel(&camp->GetTransform().Find("npc")->Owner());  // parent "camp" is no level id
    EXPECT_TRUE(quiet.Contains(engine::LogLevel::Error, "not named by a level id"));
}

// The lock has to end with the arrival, and the exact list shows that the battle starts once.
// Level 2's figure stands at 31 + 20.5 - 10 = 41.5, and the player may stop up to 1.5 short of it
// or past it.
TEST_F(SetLevelTest, PressingTheCurrentLevelWalksThereThenStartsItsBattle) {
    Progress(2, 1);
    Camp();
    RunFrames(20);
    player->currentPos = Vec2{0, 20};
    ScriptCalls().clear();
    Press(2);
    EXPECT_TRUE(EventTriggerListener::IsLock) << "input locked for the walk";
    EXPECT_TRUE(screen->HoldsInputLock());
    int frames = 0;
    while (EventTriggerListener::IsLock && frames < 2000) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_FALSE(EventTriggerListener::IsLock);
    EXPECT_EQ(ScriptCalls(), std::vector<std::string>{"BattleLevel:2"});
    EXPECT_NEAR(player->currentPos.x, 31 + 20.5f - 10, 1.5f);
}

TEST_F(SetLevelTest, InputComesBackWhenTheWalkIsCutOrTheScreenGoes) {
    enum class Cut { StopWalk, DestroyScreen, NoWalk, GuardTime };
    for (Cut cut : {Cut::StopWalk, Cut::DestroyScreen, Cut::NoWalk, Cut::GuardTime}) {
        SCOPED_TRACE(static_cast<int>(cut));
        if (camp != nullptr)
            engine.DestroyImmediate(camp);
        camp = nullptr;
        // With the game marked as not playing, the press is accepted but no walk begins, which is
        // how the NoWalk case gets its situation.
        SceneMainData::isInGamePlaying = cut != Cut::NoWalk;
        Progress(2, 1);
        Camp();
        RunFrames(20);
        player->currentPos = Vec2{-50, 20};
        player->speedX = 10;
        ScriptCalls().clear();
        Press(2);
        // No walk started: the lock is given back at once; otherwise it holds for now.
        EXPECT_EQ(EventTriggerListener::IsLock, cut != Cut::NoWalk);
        switch (cut) {
            case Cut::StopWalk:
                finder->StopRoutine(SceneMainData::OurPlayerMoveCo);
                RunFrames(2);
                break;
            case Cut::DestroyScreen:
                engine.DestroyImmediate(camp);
                camp = nullptr;
                EXPECT_FALSE(EventTriggerListener::IsLock) << "given back at once";
                RunFrames(2);
                break;
            case Cut::NoWalk:
                break;
            case Cut::GuardTime:
                // 91.5 units at 10 a second: a guard of 12.15 s. The walk then slows down.
                player->speedX = 0.1f;
                RunFor(11.5f);
                EXPECT_TRUE(EventTriggerListener::IsLock) << "still within the guard time";
                RunFor(1.0f);
                break;
        }
        EXPECT_FALSE(EventTriggerListener::IsLock);
        // `screen` still holds its old address after the camp is destroyed. The test on `camp`
        // comes first so that the destroyed screen is not touched.
        EXPECT_FALSE(screen != nullptr && camp != nullptr && screen->HoldsInputLock());
        EXPECT_TRUE(ScriptCalls().empty()) << "no battle without arrival";
        // A later lock of someone else is not taken away.
        EventTriggerListener::IsLock = true;
        RunFrames(2);
        EXPECT_TRUE(EventTriggerListener::IsLock);
        EventTriggerListener::IsLock = false;
        // In the guard case the slow walk is still under way here, and it would run on into the
        // next round or the teardown.
        if (!SceneMainData::OurPlayerMoveCo.Empty())
            finder->StopRoutine(SceneMainData::OurPlayerMoveCo);
    }
    SceneMainData::isInGamePlaying = true;
}

TEST_F(SetLevelTest, ExitToastsGoesOnOrAsksAboutTheChest) {
    // Not complete: only the toast.
    Progress(5, 1);
    Camp();
    RunFrames(20);
    screen->ClickMen1(nullptr);
    EXPECT_EQ(tables.Toasts(), std::vector<std::string>{"关卡未全部完成!"});
    EXPECT_FALSE(AnswerOldestRequest());

    // Complete and claimed: straight on to the next section.
    Progress(16, 1, 1);
    // The progress was changed after the camp was built, so the exit has to read it from the tree
    // at the time of the click.
    screen->ClickMen1(nullptr);
    std::optional<CallServerData> call = AnswerOldestRequest();
    ASSERT_TRUE(call);
    EXPECT_EQ(call->messageName, "Level/FinishSection");

    // Complete, chest not claimed: the dialog, then the callback at once.
    for (const std::string answer : {"2", "1"}) {
        ScriptCalls().clear();
        WarnTipLayer::Params().clear();
        Progress(16, 1, 0);
        int called = 0;
        screen->ClickMen1(nullptr, [&called] { ++called; });
        // The callback has run before the dialog is answered, so it reports that the click was
        // handled and not what the player chose.
        EXPECT_EQ(called, 1);
        RunFrames(2);
        ASSERT_TRUE(WarnTipLayer::IsOpen());
        EXPECT_EQ(WarnTipLayer::Params(),
                  std::vector<std::string>{"true_当前章节拥有<color=#ff7679>未领取</"
                                           "color>的训练营宝箱奖励\n是否前往领取_不领取_前往领取"});
        // Answer "2" leaves the chest and goes on, so the finishing request is sent. Answer "1"
        // goes to claim it, so the guide script is called and no request may be queued.
        WarnTipLayer::Answer(answer);
        RunFrames(2);
        std::optional<CallServerData> next = AnswerOldestRequest();
        if (answer == "2") {
            ASSERT_TRUE(next);
            EXPECT_EQ(next->messageName, "Level/FinishSection");
        } else {
            EXPECT_FALSE(next);
            EXPECT_NE(std::find(ScriptCalls().begin(), ScriptCalls().end(), "GuideGetLevel"),
                      ScriptCalls().end());
        }
    }
}

TEST_F(SetLevelTest, NextSectionReloadsTheCampAndForgetsItsPosition) {
    // The first player is left empty here, so no pop-up comes between the reply and the reload.
    Progress(16, 1, 1);
    Camp();
    RunFrames(20);
    auto pose = std::make_shared<TreeData::ScenePosesone>();
    tables.root->Local()->ScenePoses()->Put("5000", pose);
    tables.root->Local()->ScenePoses()->Put("1001", std::make_shared<TreeData::ScenePosesone>());
    ScriptCalls().clear();
    screen->GoNextLevel();
    EXPECT_TRUE(SceneMainData::IsSavePos) << "nothing before the reply";
    EXPECT_TRUE(ScriptCalls().empty());
    // After the refusal GoNextLevel is called once more, which shows that a failed attempt does
    // not block the next one.
    ASSERT_TRUE(AnswerOldestRequest(0));  // a refused reply changes nothing
    EXPECT_TRUE(SceneMainData::IsSavePos);
    screen->GoNextLevel();
    ASSERT_TRUE(AnswerOldestRequest());
    EXPECT_EQ(ScriptCalls(), std::vector<std::string>{"GotoScene:5000"});
    // Only the camp's own saved position is removed; the entry for scene 1001 is there to catch a
    // clearing of the whole list.
    EXPECT_EQ(tables.root->Local()->ScenePoses()->Find("5000"), nullptr);
    EXPECT_NE(tables.root->Local()->ScenePoses()->Find("1001"), nullptr);
    EXPECT_FALSE(SceneMainData::IsSavePos);
}

}  // namespace
}  // namespace farsail::testing

namespace farsail::testing {
namespace {

// A first player's id makes the pop-up part of the way out. The accepted reply opens it with that
// id, and the reload and the change of IsSavePos wait until it is closed, so a pop-up that never
// closed would hold the player in the camp.
TEST_F(SetLevelTest, AFirstPlayerSeesThePopUpBeforeTheCampReloads) {
    Progress(16, 1, 1, "100001");
    Camp();
    RunFrames(20);
    EXPECT_EQ(screen->roleId, "100001");
    ScriptCalls().clear();
    screen->GoNextLevel();
    ASSERT_TRUE(AnswerOldestRequest());
    RunFrames(2);
    EXPECT_EQ(FirstSectionParams(), std::vector<std::string>{"100001"});
    EXPECT_TRUE(ScriptCalls().empty()) << "the camp waits for the pop-up";
    EXPECT_TRUE(SceneMainData::IsSavePos);
    UIManager::CloseTip("0", "UIFirstSectionTip");
    RunFrames(2);
    EXPECT_EQ(ScriptCalls(), std::vector<std::string>{"GotoScene:5000"});
    EXPECT_FALSE(SceneMainData::IsSavePos);
}

}  // namespace
}  // namespace farsail::testing
