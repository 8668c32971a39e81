/*
 * Exercises the static scene state in SceneMainData: set-up and reset, floors and bridges, the
 * profile cache, the object registry, fading materials, walking and message hooks. Since that
 * state is static, a test writes the fields it depends on before the call, and several put flags
 * or hooks back at the end. Most tests run on the SceneTest fixture. SceneScriptTest adds a native
 * script host and compares the events it recorded, and the last tests use a LookupsScope in place
 * of a fixture.
 */
#include <gtest/gtest.h>

#include "common/FakeClock.h"
#include "data/CacheData.h"
#include "platform/base/Redact.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/EventSystem.h"
#include "scene/NpcSceneMove.h"
#include "scene/SceneFixture.h"
#include "scene/SceneMove.h"
#include "ui/EventTriggerListener.h"

namespace farsail::testing {
namespace {

using engine::Vec2;
using PosEnmu = SceneMainData::PosEnmu;
using MoveDirY = SceneMainData::MoveDirY;

// Three floors of 60 degrees: standing ranges 10..40, 70..100, 130..160; one bridge per step.
Floors ThreeFloors() {
    // The first braces hold the x range and then the angle range of the floor. A bridge is written
    // the same way: {40, 50, 40, 70} spans x 40 to 50 and fills the gap between the top of floor 0
    // at 40 and the bottom of floor 1 at 70. The floor tests below take their numbers from here.
    return MakeFloors({MakeFloor({0, 100, 10, 40}, 60, {{40, 50, 40, 70}}),
                       MakeFloor({0, 100, 70, 100}, 60, {{60, 70, 100, 130}}),
                       MakeFloor({0, 100, 130, 160}, 60, {{1, 2, 160, 190}})});
}

TEST_F(SceneTest, InitPreparesTheFloorsAndClearEmptiesTheSession) {
    struct Case {
        tableMenu::scene_type type;
        std::string sceneName;
        float minDis;
    };
    // The minimum distance depends on the scene type, and within MainCity also on the scene name:
    // "3000" expects 90 where "1001" expects 30.
    const Case cases[] = {
        {tableMenu::scene_type::Sea, "1010", 45},      {tableMenu::scene_type::Level, "1", 45},
        {tableMenu::scene_type::Inscene, "1", 90},     {tableMenu::scene_type::MainCity, "3000", 90},
        {tableMenu::scene_type::MainCity, "1001", 30},
    };
    for (const Case& c : cases) {
        EnterScene(c.sceneName);
        SceneMainData::sceneType = c.type;
        // Both flags are set on purpose, so that the checks for false below prove that Init resets
        // them and did not just find them unset.
        SceneMainData::isOpenRoleInfo = true;
        SceneMainData::isGoToScening = true;
        // Keeping a copy of the old pointer holds the old map alive, so a new map cannot get the
        // same address and the inequality check means a real replacement.
        auto oldHide = SceneMainData::HideSomeOne;
        SceneMainData::Init(ThreeFloors());
        EXPECT_FLOAT_EQ(SceneMainData::MinDis, c.minDis) << c.sceneName;
        EXPECT_NE(SceneMainData::HideSomeOne, oldHide);
        // Init leaves exactly the keys 1 and 2, each with an empty list, whereas Clear further
        // down leaves a map with no keys at all.
        EXPECT_EQ(SceneMainData::HideSomeOne->size(), 2u);
        EXPECT_TRUE(SceneMainData::HideSomeOne->at(1).empty());
        EXPECT_TRUE(SceneMainData::HideSomeOne->at(2).empty());
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(SceneMainData::OnSceneTrans.at(k).empty());
            EXPECT_TRUE(SceneMainData::OnVotexTrans.at(k).empty());
            EXPECT_TRUE(SceneMainData::OnSceneScaleTrans.at(k).empty());
        }
        EXPECT_FALSE(SceneMainData::isOpenRoleInfo);
        EXPECT_FALSE(SceneMainData::isGoToScening);
        EXPECT_TRUE(SceneMainData::isInGame);
        EXPECT_TRUE(SceneMainData::ShowPeople && SceneMainData::ShowMonster);
        EXPECT_EQ(SceneMainData::OnFloorData, nullptr) << "the start-position rules set the floor";
    }
    EXPECT_EQ(SceneMainData::SceneIdleName, "idle") << "no sea scene";

    // Clear: both forced pop-up structures empty, new pub and hide maps, the dispatcher enabled.
    auto action =
        std::make_shared<const std::function<void(std::function<void()>)>>([](std::function<void()>) {});
    // The same shared pointer goes into the list and serves as the key of the map, so a reset has
    // to empty both structures together.
    SceneMainData::ForceOpenTip.push_back(action);
    SceneMainData::canForceOpen[action] = true;
    auto oldPubs = SceneMainData::HeroPubIds;
    auto oldHide = SceneMainData::HideSomeOne;
    engine::SceneObject* carrier = Make("EventSystem");
    auto* dispatcher = carrier->AddComponent<engine::ui::EventSystem>();
    // Disabled first, so that the last check of this test can only pass if Clear turns the
    // dispatcher on again.
    dispatcher->SetEnabled(false);
    SceneMainData::Clear();
    EXPECT_TRUE(SceneMainData::ForceOpenTip.empty());
    EXPECT_TRUE(SceneMainData::canForceOpen.empty());
    EXPECT_NE(SceneMainData::HeroPubIds, oldPubs);
    EXPECT_NE(SceneMainData::HideSomeOne, oldHide);
    EXPECT_TRUE(SceneMainData::HideSomeOne->empty());
    EXPECT_TRUE(SceneMainData::OnSceneTrans.empty());
    EXPECT_TRUE(dispatcher->Enabled());
}

TEST_F(SceneTest, SceneNames) {
    // "Battle" has its own number, 999. A name that contains "UILogin", has no number in it or is
    // empty falls back to 1000, and a numeric name gives its own value.
    const std::pair<std::string, int> cases[] = {{"Battle", 999}, {"UILogin", 1000}, {"x_UILogin_2", 1000},
                                                 {"abc", 1000},   {"1001", 1001},    {"", 1000}};
    for (const auto& [name, want] : cases) {
        EXPECT_EQ(SceneMainData::ModifySceneNameInt(name), want) << name;
    }
    // While the current scene is "middle", the name and number come from GotoSceneName, the scene
    // being entered.
    EnterScene("middle");
    SceneMainData::GotoSceneName = "1005";
    EXPECT_TRUE(SceneMainData::IsInMiddleScene());
    EXPECT_EQ(SceneMainData::CurrentSceneName(), "1005");
    EXPECT_EQ(SceneMainData::CurrentSceneNameInt(), 1005);
    SceneMainData::GotoSceneName = "Battle";
    // "Battle" gives -1 here, not the 999 that ModifySceneNameInt returns for the same name, so
    // the two calls are not interchangeable.
    EXPECT_EQ(SceneMainData::CurrentSceneNameInt(), -1);
    SceneMainData::GotoSceneName.clear();
}

TEST_F(SceneTest, QuickSwitchStoresItsFieldsAndRunsTheCompletionOnce) {
    int runs = 0;
    SceneMainData::GotoSceneBaseQuick("1002", Vec2{3, 4}, [&] { ++runs; });
    EXPECT_TRUE(SceneMainData::isQuickGotoPos);
    EXPECT_EQ(SceneMainData::willGotoSceneId, "1002");
    EXPECT_EQ(SceneMainData::QuickGotoPos, (Vec2{3, 4}));
    // Set by hand because the finishing call must drop this flag as well as the fields stored by
    // the request.
    SceneMainData::IsGotoProtalPos1 = true;
    SceneMainData::GotoSceneBaseQuickOver();
    // The second call finds no completion left to run, which is why the counter stays at 1.
    SceneMainData::GotoSceneBaseQuickOver();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(SceneMainData::isQuickGotoPos);
    EXPECT_FALSE(SceneMainData::IsGotoProtalPos1);
    EXPECT_TRUE(SceneMainData::willGotoSceneId.empty());
    EXPECT_EQ(SceneMainData::QuickGotoPos, (Vec2{0, 0}));
}

TEST_F(SceneTest, RoleCacheExpiresAndAnswersBlankRecords) {
    FakeClock clock(1'700'000'000'000);
    SceneMainData::userInfoTime = 30;
    // The records are stored 10 seconds apart, so with a lifetime of 30 seconds each one has its
    // own expiry time.
    for (const char* id : {"8", "9", "10"}) {
        auto one = std::make_shared<RoleInfoOne>();
        one->Key = id;
        SceneMainData::SetRoleInfoOne(one);
        clock.AdvanceMs(10'000);
    }
    // "8" expires at +30 s, "9" at +40 s, "10" at +50 s; now is +30 s.
    clock.AdvanceMs(15'000);  // +45 s: two expire in one pass
    SceneMainData::ClearRoleInfo();
    EXPECT_FALSE(SceneMainData::HasRoleInfo("8"));
    EXPECT_FALSE(SceneMainData::HasRoleInfo("9"));
    EXPECT_TRUE(SceneMainData::HasRoleInfo("10"));

    std::shared_ptr<RoleInfoOne> blank = SceneMainData::GetUser("77");
    EXPECT_EQ(blank->Key, "77");
    EXPECT_TRUE(blank->Name.empty());
    EXPECT_FALSE(SceneMainData::HasRoleInfo("77")) << "a blank record is not cached";

    SceneMainData::OurRoleId = 5;
    // Of the four ids, 5 is the player's own and 10 is still cached, so just 12 and 3 remain, in
    // the order in which they were given.
    const std::vector<std::string>& first = SceneMainData::GetNoneUserIds({12, 5, 10, 3});
    EXPECT_EQ(first, (std::vector<std::string>{"12", "3"}));
    // The result is a reference to one reused list. This call overwrites what the first one
    // returned, so the first result has to be compared before it, and a caller who needs the ids
    // for longer must copy them.
    const std::vector<std::string>& second = SceneMainData::GetNoneUserIds({4});
    EXPECT_EQ(&first, &second) << "one list object";
    EXPECT_EQ(second, (std::vector<std::string>{"4"}));
}

TEST_F(SceneTest, PreHandleLogsTheKeyWithTheValueRedacted) {
    // Registers the key itself as sensitive, so its whole value is logged as ***. Key 7 is not
    // registered, and there the token inside the JSON text has to be hidden instead.
    AddSensitiveName("-555");
    std::vector<std::string> seen;
    SceneMainData::dic[-555] = [&](std::string_view v) { seen.emplace_back(v); };
    SceneMainData::dic[7] = [&](std::string_view v) { seen.emplace_back(v); };
    LogCapture capture;
    SceneMainData::PreHandle(-555, "secret-token-value");
    SceneMainData::PreHandle(7, R"({"token":"abc","x":1})");
    SceneMainData::PreHandle(8, "unhooked");
    // Redaction touches the log only: the hooks receive the full values. Key 8 has no hook, so its
    // value reaches neither this list nor the log.
    EXPECT_EQ(seen, (std::vector<std::string>{"secret-token-value", R"({"token":"abc","x":1})"}));
    EXPECT_FALSE(capture.Contains("secret-token-value"));
    EXPECT_FALSE(capture.Contains("abc"));
    EXPECT_TRUE(capture.Contains("-555: ***"));
    EXPECT_FALSE(capture.Contains("unhooked"));
}

TEST_F(SceneTest, FloorOfAnAngle) {
    SceneMainData::floorDatas = ThreeFloors();  // limits 48, 108, 168
    // With the limits 48, 108 and 168, an angle of 47 is on floor 0 and 49 on floor 1. 350 gives
    // the same floor as 10 would, and -50 the same as 50 would. 170 lies beyond the last limit and
    // still gives the last floor.
    const std::pair<float, int> real[] = {{350, 0}, {47, 0}, {49, 1}, {110, 2}, {170, 2}, {-20, 0}, {-50, 1}};
    for (const auto& [angle, want] : real) {
        EXPECT_EQ(SceneMainData::GetRealOnFloorIndex(angle, 0), want) << angle;
    }
    // This lookup uses the standing ranges, with some tolerance at the top edge: 41 still belongs
    // to floor 0, which ends at 40, and 101 to floor 1, which ends at 100. 41.5 and 5 are in no
    // range and give 2, the last index.
    const std::pair<float, int> on[] = {{10, 0}, {41, 0}, {41.5f, 2}, {101, 1}, {5, 2}};
    for (const auto& [angle, want] : on) {
        EXPECT_EQ(SceneMainData::GetOnFloorIndex(angle), want) << angle;
    }
    SceneMainData::floorDatas = nullptr;
    EXPECT_EQ(SceneMainData::GetRealOnFloorIndex(10, 0), -1);
}

TEST_F(SceneTest, KeepingThePlayerOnTheFloorAndSteppingOntoBridges) {
    SceneMainData::floorDatas = ThreeFloors();
    SceneMainData::SetOnFloorData(1);
    engine::SceneObject* player = Make("player");
    struct Case {
        float x, angle;
        bool lock;
        float wantX, wantAngle;
        PosEnmu want;
    };
    // On floor 1 x is held to 0..100 and the angle to 70..100. An angle of 60 is raised to 70 and
    // marks the player as down, 120 is lowered to 100 and marks up, while exactly 100 stays
    // middle. With the one-line lock, 72 moves to 85, halfway between 70 and 100, although it was
    // already inside the range.
    const Case cases[] = {
        {-5, 80, false, 0, 80, PosEnmu::middle}, {105, 80, false, 100, 80, PosEnmu::middle},
        {50, 60, false, 50, 70, PosEnmu::down},  {50, 100, false, 50, 100, PosEnmu::middle},
        {50, 120, false, 50, 100, PosEnmu::up},  {50, 72, true, 50, 85, PosEnmu::up},
    };
    for (const Case& c : cases) {
        Config::MoveLockOneLine = c.lock;
        player->GetTransform().SetLocalPosition({c.x, 0, 0});
        // The position is passed by reference and corrected in place, and the object's local x
        // must follow the corrected value.
        Vec2 pos{c.x, c.angle};
        SceneMainData::SetInRangeFloor(player, pos);
        EXPECT_FLOAT_EQ(pos.x, c.wantX) << c.x << " " << c.angle;
        EXPECT_FLOAT_EQ(pos.y, c.wantAngle) << c.x << " " << c.angle;
        EXPECT_EQ(SceneMainData::posEnmu, c.want) << c.x << " " << c.angle;
        EXPECT_FLOAT_EQ(player->GetTransform().LocalPosition().x, c.wantX);
    }
    // The lock is a global setting, and the bridge steps below choose it for themselves, as would
    // later tests.
    Config::MoveLockOneLine = false;

    struct Step {
        int floor;
        PosEnmu pos;
        MoveDirY dir;
        float x;
        bool lock;
        std::vector<bool> calls;
    };
    // Going up from floor 1 uses its own bridge, x 60 to 70 with both ends excluded: 65 calls, 60
    // and 70 do not. Going down uses the bridge of the floor below, so 45 fits the 40 to 50 of
    // floor 0. Floor 2 has nothing above it and floor 0 nothing below, hence no call. The last two
    // steps differ only in the lock, which lets an upward move start from the lower edge.
    const Step steps[] = {
        {1, PosEnmu::up, MoveDirY::idle, 65, false, {}},
        {1, PosEnmu::middle, MoveDirY::up, 65, false, {}},
        {1, PosEnmu::up, MoveDirY::up, 65, false, {true}},
        {1, PosEnmu::up, MoveDirY::up, 60, false, {}},
        {1, PosEnmu::up, MoveDirY::up, 70, false, {}},
        {2, PosEnmu::up, MoveDirY::up, 1.5f, false, {}},
        {1, PosEnmu::down, MoveDirY::down, 45, false, {false}},
        {0, PosEnmu::down, MoveDirY::down, 45, false, {}},
        {1, PosEnmu::down, MoveDirY::up, 65, false, {}},
        {1, PosEnmu::down, MoveDirY::up, 65, true, {true}},
    };
    for (const Step& s : steps) {
        SceneMainData::SetOnFloorData(s.floor);
        SceneMainData::posEnmu = s.pos;
        Config::MoveLockOneLine = s.lock;
        std::vector<bool> calls;
        // The callback can still read from which edge the player leaves. The stand returns to
        // middle only once the callback is done.
        SceneMainData::CheckGotoUpOrDown(Vec2{s.x, 0}, s.dir, [&](bool up) {
            calls.push_back(up);
            EXPECT_NE(SceneMainData::posEnmu, PosEnmu::middle) << "told before the stand changes";
        });
        EXPECT_EQ(calls, s.calls) << s.floor << " " << s.x;
        if (!s.calls.empty()) {
            EXPECT_EQ(SceneMainData::posEnmu, PosEnmu::middle);
        }
    }
    Config::MoveLockOneLine = false;
}

TEST_F(SceneTest, TurnsBetweenFloorsAndTheCameraRange) {
    // The floors have different sizes, 60, 50 and 40 degrees, so that a turn computed from the
    // wrong floor gives a different number.
    SceneMainData::floorDatas =
        MakeFloors({MakeFloor({0, 100, 10, 40}, 60, {}, 20), MakeFloor({0, 100, 70, 100}, 50, {}, 10),
                    MakeFloor({0, 100, 130, 160}, 40, {}, 8)});
    SceneMainData::SetOnFloorData(0);
    SceneMainData::OurItemPos->currentPos = Vec2{50, 38};
    SceneMainData::AddFloor();
    EXPECT_EQ(SceneMainData::FloorIndex(), 1);
    EXPECT_FLOAT_EQ(SceneMainData::GetFloorRota(true), 60);
    // The floor index has already moved on to 1, but the turn is measured from the floor just
    // left: 2 degrees remain from 38 to its top edge at 40, and with the fixed part of 52 that
    // makes 54.
    EXPECT_FLOAT_EQ(SceneMainData::GetPlayerRota(true), (40 - 38) + (60 - 10 + 2));
    SceneMainData::OurItemPos->currentPos = Vec2{50, 72};
    SceneMainData::CutFloor();
    EXPECT_EQ(SceneMainData::FloorIndex(), 0);
    EXPECT_FLOAT_EQ(SceneMainData::GetFloorRota(false), 60);
    // The way down mirrors this. The player stands 2 degrees above the bottom edge of floor 1 at
    // 70, so the sum is 54 again. The floor turn is 60 in both directions, the size of the lower
    // floor.
    EXPECT_FLOAT_EQ(SceneMainData::GetPlayerRota(false), (60 - 10 + 2) - (70 - 72));

    SceneMainData::isInSceneStory = false;
    // The camera keeps 5 units away from both ends of the 0..100 floor, and the limits 5 and 95
    // themselves count as inside. ModifyCamPos clamps to the same range.
    EXPECT_TRUE(SceneMainData::IsInCamPos(Vec2{5, 0}));
    EXPECT_TRUE(SceneMainData::IsInCamPos(Vec2{95, 0}));
    EXPECT_FALSE(SceneMainData::IsInCamPos(Vec2{96, 0}));
    EXPECT_FLOAT_EQ(SceneMainData::ModifyCamPos(-3), 5);
    EXPECT_FLOAT_EQ(SceneMainData::ModifyCamPos(50), 50);
    EXPECT_FLOAT_EQ(SceneMainData::ModifyCamPos(120), 95);
    // In a story the range check is lifted, so even x 500 passes. The flag stays on for the error
    // count below.
    SceneMainData::isInSceneStory = true;
    EXPECT_TRUE(SceneMainData::IsInCamPos(Vec2{500, 0}));

    engine::Vec3 slot = SceneMainData::GetBasePos(4, 1, 1, SceneMainData::floorDatas);
    // Splitting the width of 100 by 4 puts this slot at 25, and 85 is the middle of the standing
    // range 70..100 of floor 1.
    EXPECT_FLOAT_EQ(slot.x, 25);
    EXPECT_FLOAT_EQ(slot.y, 85);

    LogCapture capture;
    // Index 3 is one past the last floor. It must log a single error and leave floor 0 current.
    SceneMainData::SetOnFloorData(3);
    SceneMainData::SetFloorActive(-1, true);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u) << "SetFloorActive is skipped in a story";
    EXPECT_EQ(SceneMainData::FloorIndex(), 0) << "an index outside the floors changes nothing";
}

TEST_F(SceneTest, RegistryFiltersAndVisibility) {
    SceneMainData::Init(ThreeFloors());
    engine::SceneObject* npc = Make("npc");
    Make("scale", npc);
    struct Case {
        std::string id;
        tableMenu::scene_type type;
        bool registered;
    };
    // The ids 42 and 46 are refused in a main city and "1005" in a level. The two accepted cases
    // register the same object twice, which the single scale entry checked after the loop depends
    // on.
    const Case cases[] = {
        {"42", tableMenu::scene_type::MainCity, false}, {"46", tableMenu::scene_type::MainCity, false},
        {"41", tableMenu::scene_type::MainCity, true},  {"1005", tableMenu::scene_type::Level, false},
        {"level", tableMenu::scene_type::Level, true},
    };
    for (const Case& c : cases) {
        SceneMainData::sceneType = c.type;
        const size_t before = SceneMainData::OnSceneTrans.at(0).size();
        SceneMainData::AddOneSceneTran(0, npc, false, c.id, 0);
        EXPECT_EQ(SceneMainData::OnSceneTrans.at(0).size(), before + (c.registered ? 1 : 0)) << c.id;
    }
    EXPECT_EQ(SceneMainData::OnSceneScaleTrans.at(0).size(), 1u) << "\"scale\" listed once";
    SceneMainData::sceneType = tableMenu::scene_type::MainCity;
    SceneMainData::AddOneSceneTran(0, npc, true, "900", 1);
    EXPECT_EQ(SceneMainData::OnSceneTrans.at(0).size(), 2u) << "other players only lend their scale";
    EXPECT_TRUE(SceneMainData::otherScalePlayers.at("900") != nullptr);
    SceneMainData::AddOneSceneTran(0, Make("bare"), true, "901", 1);
    EXPECT_EQ(SceneMainData::otherScalePlayers.count("901"), 0u) << "a player without \"scale\" is skipped";

    // The last of two records of one id goes.
    engine::SceneObject* twin = Make("twin");
    SceneMainData::AddOneSceneTran(0, twin, false, "41", 0);
    // Three records exist at this point: npc as "41", npc as "level" and twin as "41". Two remain
    // afterwards, with npc still first. The key "41" is dropped from the lookup even though npc's
    // record under that id stays in the list.
    SceneMainData::RemoveOneSceneNpc(0, twin, "41", 0);
    ASSERT_EQ(SceneMainData::OnSceneTrans.at(0).size(), 2u);
    EXPECT_TRUE(SceneMainData::OnSceneTrans.at(0)[0]->Tran == engine::Ref<engine::SceneObject>(npc));
    EXPECT_EQ(SceneMainData::OnSceneTransHaveKey.count("41"), 0u);

    struct Vis {
        bool editor;
        int type;
        bool active, story, people, monster, hidden;
        bool want;
    };
    // The editor flag overrides everything else. Otherwise the object must be both active and
    // allowed by the story value. Type 1 then follows ShowPeople and type 2 ShowMonster, and each
    // is also switched off by its hide list. Type 0 shows with both switches off, and type 5
    // ignores them and the hide lists too.
    const Vis vis[] = {
        {true, 1, false, false, false, false, true, true}, {false, 0, false, true, true, true, false, false},
        {false, 0, true, false, true, true, false, false}, {false, 0, true, true, false, false, false, true},
        {false, 1, true, true, true, false, false, true},  {false, 1, true, true, false, true, false, false},
        {false, 1, true, true, true, true, true, false},   {false, 2, true, true, false, true, false, true},
        {false, 2, true, true, true, false, false, false}, {false, 2, true, true, true, true, true, false},
        {false, 5, true, true, false, false, true, true},
    };
    for (const Vis& v : vis) {
        SceneMainData::isEditorTool = v.editor;
        SceneMainData::ShowPeople = v.people;
        SceneMainData::ShowMonster = v.monster;
        (*SceneMainData::HideSomeOne)[1] =
            v.hidden ? std::vector<std::string>{"7"} : std::vector<std::string>{};
        (*SceneMainData::HideSomeOne)[2] = (*SceneMainData::HideSomeOne)[1];
        EXPECT_EQ(SceneMainData::GetSceneActive(v.type, "7", v.active, v.story), v.want)
            << v.editor << v.type << v.active << v.story << v.people << v.monster << v.hidden;
    }
    SceneMainData::HideSomeOne =
        std::make_shared<farsail::OrderedMap<std::int32_t, std::vector<std::string>>>();
    EXPECT_TRUE(SceneMainData::GetSceneActive(1, "7", true, true) == SceneMainData::ShowPeople)
        << "missing hide lists read as empty";
}

TEST_F(SceneTest, FadingFloorsAndRemovingFollowers) {
    SceneMainData::Init(ThreeFloors());
    SceneMainData::SetOnFloorData(0);
    engine::SceneObject* item = Make("item");
    engine::SceneObject* font = Make("font", item);
    engine::SceneObject* scale = Make("scale", item);
    engine::SceneObject* hiddenPart = Make("part", scale);
    hiddenPart->SetActive(false);
    // The engine owns the material, and both renderers start from this one instance. Fading must
    // work on separate copies, or changing one object would change others that share it.
    auto* shared = engine.Adopt(std::make_unique<engine::Material>("tint"));
    font->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
    hiddenPart->AddComponent<engine::SpriteRenderer>()->SetSharedMaterial(shared);
    // The current floor is 0 and the item joins floor 1, so its materials have to start with a
    // tint of 0.
    SceneMainData::AddAlphaTran(1, font, scale, item);
    ASSERT_EQ(SceneMainData::FloorMats.at(1).size(), 2u) << "inactive children included";
    for (const auto& m : SceneMainData::FloorMats.at(1)) {
        EXPECT_FLOAT_EQ(m->GetFloat("_Tint"), 0) << "another floor starts invisible";
        EXPECT_NE(m.Get(), shared) << "the renderer's own instance";
    }
    // Values outside 0 to 1 are clamped: 1.7 becomes 1 and -2 becomes 0.
    const std::pair<float, float> alphas[] = {{0.4f, 0.4f}, {1.7f, 1}, {-2, 0}};
    for (const auto& [alpha, want] : alphas) {
        SceneMainData::ChangeAlpha(1, alpha);
        EXPECT_FLOAT_EQ(SceneMainData::FloorMats.at(1)[0]->GetFloat("_Tint"), want) << alpha;
    }
    SceneMainData::ChangeAlpha(2, 0.5f);  // a floor without materials: nothing

    // Not registered: its fading entries are emptied; registered: removed and shown.
    SceneMainData::RemoveFollowTran(item);
    // The entry for the item stays in the map and just its material reference becomes null, so
    // code that walks these lists has to expect null references.
    EXPECT_EQ(SceneMainData::TranFloorMats.Find(item)->at(0).Get(), nullptr);
    // Hidden first, so that the final check proves that removal of a registered follower activates
    // it again.
    item->SetActive(false);
    SceneMainData::AddOneSceneTran(2, item, false, "follow", 0);
    SceneMainData::RemoveFollowTran(item);
    EXPECT_TRUE(SceneMainData::OnSceneTrans.at(2).empty());
    EXPECT_TRUE(item->ActiveSelf());
}

TEST_F(SceneTest, RoutinesFashionsAndTheReturnScene) {
    // These lists are static and may hold entries from earlier work, while the checks below count
    // on exact contents.
    SceneMainData::runingFun.clear();
    SceneMainData::SceneCoRunings.clear();
    bool told = false;
    SceneMainData::AddRuning(engine::RoutineHandle(7), [&](bool all) { told = all; });
    SceneMainData::AddSceneCoRuning(engine::RoutineHandle(8));
    ASSERT_EQ(SceneMainData::runingFun.size(), 1u);
    EXPECT_EQ(SceneMainData::runingFun[0].co, engine::RoutineHandle(7));
    SceneMainData::runingFun[0].callback(true);
    EXPECT_TRUE(told);
    EXPECT_EQ(SceneMainData::SceneCoRunings, (std::vector<engine::RoutineHandle>{engine::RoutineHandle(8)}));
    SceneMainData::runingFun.clear();
    SceneMainData::SceneCoRunings.clear();

    // A hero without a stored fashion reads as 0, and a second store for the same hero replaces
    // the first.
    EXPECT_EQ(SceneMainData::GetMyHeroFashion(3), 0);
    SceneMainData::SetHeroFashion(3, 30);
    SceneMainData::SetHeroFashion(3, 31);
    EXPECT_EQ(SceneMainData::GetMyHeroFashion(3), 31);
    SceneMainData::HeroFashionIs.clear();

    EnterScene("1004");
    // Remembers the current scene as the one to return to and raises the portal flag. Both are put
    // back by hand afterwards.
    SceneMainData::SetQuickGoto();
    EXPECT_EQ(SceneMainData::oldSceneName, "1004");
    EXPECT_TRUE(SceneMainData::IsGotoProtalPos);
    SceneMainData::oldSceneName = "1001";
    SceneMainData::IsGotoProtalPos = false;

    engine::SceneObject* a = Make("goto");
    engine::SceneObject* b = Make("check");
    SceneMainData::SetGoToSceneAndCheckHero(a, b);
    EXPECT_FALSE(a->ActiveSelf() || b->ActiveSelf());
    auto floor = std::make_shared<OneFloorData>();
    floor->leftPos->x = 10;
    floor->rightPos->x = 30;
    // The first call computes (10 + 30) / 2 = 20 and keeps it. Moving the right edge to 50 would
    // make it 30, but the old value is returned, so both edges must be set before the first call.
    EXPECT_FLOAT_EQ(floor->MiddleX(), 20);
    floor->rightPos->x = 50;
    EXPECT_FLOAT_EQ(floor->MiddleX(), 20) << "remembered";
}

TEST_F(SceneTest, StopFindingBaseAlwaysReleasesTheInputLock) {
    engine::SceneObject* walkerObject = Make("walker");
    auto* walker = walkerObject->AddComponent<NpcSceneMove>();
    // Disabled here so that the later check shows that stopping the walk is what starts the NPC
    // walker again. The static pointer to it must be cleared at the same time.
    walker->SetEnabled(false);
    SceneNpcData::OnenemyMove = walker;
    int stops = 0;
    SceneMainData::isFinding = false;
    EventTriggerListener::IsLock = true;
    SceneMainData::StopFinding();
    EXPECT_TRUE(EventTriggerListener::IsLock) << "no walk, nothing stopped";
    SceneMainData::isFinding = true;
    SceneMainData::FindStopEvent = [&] { ++stops; };
    SceneMainData::FindingCallBack = [] {};
    // Holding the old data keeps its address in use, so the comparison below can tell a new object
    // from the old one.
    auto old = SceneMainData::sceneFindData;
    SceneMainData::StopFinding();
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(SceneMainData::isFinding);
    EXPECT_FALSE(EventTriggerListener::IsLock);
    EXPECT_FALSE(SceneMainData::FindingCallBack);
    EXPECT_NE(SceneMainData::sceneFindData, old);
    EXPECT_EQ(SceneMainData::moveDirX, SceneMainData::MoveDirX::idle);
    EXPECT_TRUE(walker->Enabled()) << "the NPC walker goes on";
    EXPECT_TRUE(SceneNpcData::OnenemyMove == nullptr);

    EventTriggerListener::IsLock = true;
    SceneMainData::FindStopEvent = [] { throw std::runtime_error("stop failed"); };
    // Calls the base step directly, since isFinding is false by now and StopFinding would do
    // nothing. The stop event throws, the exception reaches the caller, and the input lock must be
    // released all the same, or input would stay blocked.
    EXPECT_THROW(SceneMainData::StopFindingBase(), std::runtime_error);
    EXPECT_FALSE(EventTriggerListener::IsLock);
    // Without this the throwing hook would stay in static state and fire in a later stop.
    SceneMainData::FindStopEvent = nullptr;
}

}  // namespace
}  // namespace farsail::testing

#include "common/ScriptHostFixture.h"
#include "ui/UIManager.h"

namespace farsail::testing {
namespace {

class SceneScriptTest : public SceneTest {
protected:
    // The scene fixture is set up before the script host, and TearDown undoes them in reverse. The
    // hooks in afterDic are cleared there because they capture local variables of a test that has
    // ended.
    void SetUp() override {
        SceneTest::SetUp();
        PrepareScriptHost(HostBackend::Native);
    }
    void TearDown() override {
        ResetScriptHost();
        UIManager::OpenUIName.clear();
        SceneMainData::afterDic.clear();
        SceneTest::TearDown();
    }
};

TEST_F(SceneScriptTest, SwitchRequestsStoreTheirFieldsBeforeTheScriptCall) {
    SceneMainData::gotoSceneBase("1001");
    SceneMainData::GotoScene("1002");
    SceneMainData::GotoSceneBaseQuick("1003", engine::Vec2{1, 2}, [] {});
    SceneMainData::CheckVersion("v2", [](const std::string&) {});
    // Each request leaves one event, in call order. The quick switch is reported as GotoScene with
    // a quick mark, not under a name of its own.
    EXPECT_EQ(TakeScriptEvents(HostBackend::Native),
              "GotoSceneBase:1001;GotoScene:1002;GotoScene:1003:quick;CheckVersion:v2:callback");
    // Ends the quick switch, so that its stored target and completion do not outlast the test.
    SceneMainData::GotoSceneBaseQuickOver();
}

TEST_F(SceneScriptTest, AfterHandleRunsTheHookThenOneSideTaskCheckOnTheMainScreen) {
    std::vector<std::string> hooked;
    SceneMainData::afterDic[5] = [&](std::string_view v) { hooked.emplace_back(v); };
    struct Case {
        std::string window;
        std::int32_t key;
        std::string events;
    };
    // The side-task check depends on the open window, not on the key: key 6 has no hook and still
    // triggers it on UIMain. The hook for key 5 depends on the key alone, so it also runs under
    // UIShop, which gives two hook calls in total.
    const Case cases[] = {
        {"UIMain", 5, "CheckSideTask"}, {"UIMain", 6, "CheckSideTask"}, {"UIShop", 5, ""}, {"", 6, ""}};
    for (const Case& c : cases) {
        UIManager::OpenUIName = c.window;
        SceneMainData::AfterHandle(c.key, "v");
        EXPECT_EQ(TakeScriptEvents(HostBackend::Native), c.events) << c.window << " " << c.key;
    }
    EXPECT_EQ(hooked.size(), 2u);
}

}  // namespace
}  // namespace farsail::testing

#include "common/LookupsScope.h"
#include "data/generated/TreeData_Local.gen.h"
#include "util/TimeTool.h"

using farsail::testing::LookupsScope;

namespace {

TEST(SceneMainData, HooksRunOnlyForTheirKeys) {
    LookupsScope scope;
    std::vector<std::string> seen;
    SceneMainData::dic[7] = [&](std::string_view v) { seen.push_back("pre:" + std::string(v)); };
    SceneMainData::afterDic[7] = [&](std::string_view v) { seen.push_back("after:" + std::string(v)); };
    SceneMainData::afterCallbacks[8] = [&](std::string_view v) {
        seen.push_back("callback:" + std::string(v));
    };
    farsail::testing::LogCapture log;
    // Key 7 has a hook before and after handling, key 8 only one for the callback stage, and key 9
    // none. Nine calls therefore leave three entries, which shows that the three hook tables are
    // separate.
    for (std::int32_t key : {7, 8, 9}) {
        SceneMainData::PreHandle(key, "v" + std::to_string(key));
        SceneMainData::AfterHandle(key, "v" + std::to_string(key));
        SceneMainData::AfterCallbackHandel(key, "v" + std::to_string(key));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"pre:v7", "after:v7", "callback:v8"}));
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Info, "v7")) << "a hooked value is logged first";
    EXPECT_FALSE(log.Contains("v9"));
    SceneMainData::Clear();
    SceneMainData::PreHandle(7, "again");
    EXPECT_EQ(seen.size(), 4u) << "the re-login reset keeps the hooks: the script assembly removes its own";
}

TEST(SceneMainData, ProfilesExpireAfterUserInfoTime) {
    LookupsScope scope;
    farsail::testing::FakeClock clock(1'700'000'000'000LL, 0);
    SceneMainData::userInfoTime = 10;
    auto one = std::make_shared<RoleInfoOne>();
    one->Key = "8";
    SceneMainData::SetRoleInfoOne(one);
    auto replaced = std::make_shared<RoleInfoOne>();
    replaced->Key = "8";
    replaced->Name = "new";
    // Storing a second record under the same key replaces the first and does not add another.
    SceneMainData::SetRoleInfoOne(replaced);
    ASSERT_EQ(SceneMainData::roleInfos.size(), 1u);
    EXPECT_EQ(SceneMainData::roleInfos.at("8")->Name, "new");
    clock.AdvanceMs(9'000);
    SceneMainData::ClearRoleInfo();
    EXPECT_TRUE(SceneMainData::HasRoleInfo("8"));
    // The lifetime is in seconds and its end is inclusive: at 9 seconds the record is kept, at
    // exactly 10 it is removed.
    clock.AdvanceMs(1'000);
    SceneMainData::ClearRoleInfo();
    EXPECT_FALSE(SceneMainData::HasRoleInfo("8"));
}

TEST(SceneMainData, DefaultLocalSettings) {
    LookupsScope scope;
    SceneMainData::SetDefaultLocalData();
    // The defaults are read back through the local data of the scope's root, so the check covers
    // the stored settings and not a value returned by the call.
    const auto& setting = *scope.root->Local()->GameSetting();
    EXPECT_FLOAT_EQ(setting.Bgvolue(), 0.6f);
    EXPECT_FLOAT_EQ(setting.Soundvolue(), 0.4f);
    EXPECT_EQ(setting.QualityLevel(), 1);
}

}  // namespace
