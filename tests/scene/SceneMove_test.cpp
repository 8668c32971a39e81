/*
 * Drives SceneMove against a small hand-built drum scene and checks set-up, movement, floor turns,
 * visibility, portals, the minimap and the ship's animation. The fixture resets the static
 * SceneMainData state and builds the node tree. A test then usually calls Floors for the angular
 * data, AddFloor for the matching nodes and Ready for Init, in that order, because Init takes its
 * materials and parts from what exists by then. After that a test calls methods directly or lets
 * RunFrames step the component, and reads the outcome from transforms, materials and the static
 * state.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "boot/Config.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "scene/FollowPet.h"
#include "scene/ItemPosData.h"
#include "scene/SceneFixture.h"
#include "scene/SceneHigh.h"
#include "scene/SceneMove.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/GameTools.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using SceneType = tableMenu::scene_type;

// A drum scene: root / world (the component) / terrain / (a, b / floor / 001 ...), a
// main camera at (0, 10, -40), the player's node under the drum.
class DrumTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // These values are static and outlive a test, so they are put back before anything is
        // built. A leftover isGoToScening of true, for instance, would let a portal check pass
        // without a portal having fired.
        GameTools::isPress = false;
        Config::LockCam = false;
        SceneMainData::isFinding = false;
        SceneMainData::isPicking = false;
        SceneMainData::isGoToScening = false;
        SceneMainData::isOurMatching = false;
        SceneMainData::isPvpOpen = false;
        SceneMainData::isNeedChangeY = false;
        SceneMainData::IsGroud = false;
        SceneMainData::MyUnionId = "x";
        SceneMainData::OnVotexTrans.clear();
        SceneMainData::NoClickPortalPos =
            std::make_shared<farsail::OrderedMap<std::int32_t, std::shared_ptr<NoClickPortalData>>>();
        SceneMainData::bridgeInRoad.clear();
        SceneMainData::roadKey.clear();
        SceneMainData::mapNeedUpdatePos.clear();
        SceneMainData::posText = nullptr;
        SceneMainData::moveDirX = SceneMainData::MoveDirX::idle;
        SceneMainData::moveDirY = SceneMainData::MoveDirY::idle;
        SceneHigh::Instance().clear();
        SceneObject* camObj = Make("camera");
        camObj->GetTransform().SetPosition(Vec3{0, 10, -40});
        auto* cam = camObj->AddComponent<engine::ui::Camera>();
        cam->SetMain(true);
        SceneMainData::MainCamera = cam;
        root = Make("scene");
        world = Make("world", root);
        terrain = Make("terrain", world);
        // The floor group is expected under terrain's second child, so this node just fills the
        // first place.
        Make("a", terrain);
        floors = Make("floor", Make("b", terrain));
        // The component is added here, but Init waits for Ready, by when a test has added its
        // floors and its data.
        move = world->AddComponent<SceneMove>();
        player = Make("player", world);
        SceneMainData::OurItemPos->item = player;
        // The frame checks count on these speeds: 10 units a second along x and 6 degrees a second
        // round the drum.
        SceneMainData::OurItemPos->speedX = 10;
        SceneMainData::OurItemPos->speedY = 6;
    }
    void TearDown() override {
        Config::LockCam = false;
        GameTools::isPress = false;
        // The static pointer outlives the test's objects, so it is dropped here.
        SceneMainData::MainCamera = nullptr;
        SceneTest::TearDown();
    }
    // One floor with its groups; `parts` billboards under yc/xz (each child holds one part).
    SceneObject* AddFloor(int parts = 1) {
        // The name comes from the current child count, so the first floor is "001" and the second
        // "002", the names that the template errors quote.
        SceneObject* f = Make("00" + std::to_string(floors->GetTransform().ChildCount() + 1), floors);
        for (const char* group : {"yc", "byc"}) {
            SceneObject* g = Make(group, f);
            SceneObject* xz = Make("xz", g);
            Make("bxz", g);
            // Both groups need xz and bxz, or the template check logs an error. Parts go under
            // yc/xz alone, so a floor has exactly `parts` billboards unless a test adds more.
            if (std::string(group) == "yc") {
                for (int i = 0; i < parts; ++i) {
                    Make("part", Make("c" + std::to_string(i), xz));
                }
            }
        }
        return f;
    }
    // Returns what GetMaterial hands out, not the shared material set just before, since the
    // set-up test expects SceneMove to hold this same pointer. The colour starts as opaque white,
    // so an alpha of 1 later means that no fade touched it.
    engine::Material* Mat(SceneObject* on) {
        auto* m = engine::Engine::Get().Adopt(std::make_unique<engine::Material>("fade"));
        on->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m);
        engine::Material* own = on->GetComponent<engine::MeshRenderer>()->GetMaterial();
        own->SetMainColor(engine::Color{1, 1, 1, 1});
        return own;
    }
    // Gives each floor a sector of `rota` degrees with bounds of -100 to 100 in x and rota * i + 5
    // to rota * i + 40 in angle: with 60, floor 1 runs from 65 to 100. Floor 0 is made current
    // last, once the list it comes from is in place.
    void Floors(int count, float rota = 60) {
        std::vector<std::shared_ptr<SecneFloorData>> list;
        for (int i = 0; i < count; ++i) {
            list.push_back(MakeFloor({-100, 100, rota * i + 5, rota * i + 40}, rota, {{-10, 10, 0, 0}}, 40));
        }
        SceneMainData::floorDatas = MakeFloors(list);
        SceneMainData::SetOnFloorData(0);
    }
    void Ready() {
        // Both flags must be down first: in editor mode Init starts the ship's animation, and
        // either flag stops SetActiveByCamera from changing anything.
        SceneMainData::isEditorTool = false;
        SceneMainData::isInSceneStory = false;
        move->Init();
        move->isInited = true;
    }
    // Keeps the messages of error level in their logged order, so a test can compare both the
    // texts and their number without the other log lines.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const LogLine& l : log.Lines()) {
            if (l.level == engine::LogLevel::Error) {
                out.push_back(l.message);
            }
        }
        return out;
    }
    SceneObject *root = nullptr, *world = nullptr, *terrain = nullptr, *floors = nullptr, *player = nullptr;
    SceneMove* move = nullptr;
};

TEST_F(DrumTest, SetUpTakesEachFloorsPartsMaterialsAndBillboards) {
    Floors(2);
    SceneObject* f0 = AddFloor(2);
    SceneObject* f1 = AddFloor(1);
    engine::Material* ycMat = Mat(&f0->GetTransform().Find("yc/bxz")->Owner());
    engine::Material* bycMat = Mat(&f0->GetTransform().Find("byc/bxz")->Owner());
    SceneObject* hidden = Make("hidden", &f0->GetTransform().Find("yc")->Owner());
    Mat(hidden);
    hidden->SetActive(false);
    // A billboard with a grandchild, and the special part under byc/xz of floor 1.
    SceneObject* part = &f0->GetTransform().Find("yc/xz/c0/part")->Owner();
    part->GetTransform().SetLocalEulerAngles(Vec3{10, 20, 0});
    SceneObject* grand = Make("g", part);
    grand->GetTransform().SetLocalEulerAngles(Vec3{80, 0, 0});
    // The set-up singles out this name, but what it keeps is the grandchild `sg` and its x angle,
    // not this node.
    SceneObject* special = Make("liechezhanqian004", &f1->GetTransform().Find("byc/xz")->Owner());
    SceneObject* sb = Make("b", special);
    SceneObject* sg = Make("g", sb);
    sg->GetTransform().SetLocalEulerAngles(Vec3{70, 0, 0});
    // Everything above must exist before this call, since Init takes the materials, parts and
    // angles from the tree.
    Ready();

    EXPECT_TRUE(Errors().empty());
    ASSERT_EQ(move->FloorDis.size(), 2u);
    const auto& mats = move->FloorDis[0];
    ASSERT_EQ(mats.size(), 2u) << "the inactive part is never faded";
    // isNeed is true for the material under yc and false for the one under byc. The fade test
    // meets the same split: ChangeAlpha changes yc and leaves byc at 1.
    EXPECT_TRUE(mats[0].isNeed);
    EXPECT_EQ(mats[0].mat.Get(), ycMat);
    EXPECT_FALSE(mats[1].isNeed);
    EXPECT_EQ(mats[1].mat.Get(), bycMat);
    // Two parts give two entries. The key is the part's node and the value its angles at set-up;
    // the grandchild is adjusted but has no entry of its own.
    ASSERT_EQ(move->AllNeedRaota[0].size(), 2u);
    const Vec3* taken = move->AllNeedRaota[0].Find(part);
    ASSERT_NE(taken, nullptr);
    EXPECT_NEAR(taken->x, 10, 1e-3);
    EXPECT_NEAR(taken->y, 20, 1e-3);
    // 80 - 90 is -10, which reads back as 350.
    EXPECT_NEAR(grand->GetTransform().LocalEulerAngles().x, 350, 1e-3) << "x - 90";
    EXPECT_NEAR(grand->GetTransform().LocalEulerAngles().y, 0, 1e-3);
    EXPECT_EQ(move->liechezhanqian004.Get(), sg);
    EXPECT_NEAR(move->liechezhanqian004X, 70, 1e-3) << "read before the adjustment";
    EXPECT_EQ(move->NeedDisTran[1].Get(), &f1->GetTransform().Find("yc")->Owner());
    EXPECT_EQ(move->FloorTran[1].Get(), f1);
    EXPECT_FLOAT_EQ(move->OneFloorAngle, 60);
}

TEST_F(DrumTest, TheGrandchildAdjustmentTurnsItsYWhenAsked) {
    Floors(1);
    SceneObject* f0 = AddFloor(1);
    SceneObject* grand = Make("g", &f0->GetTransform().Find("yc/xz/c0/part")->Owner());
    grand->GetTransform().SetLocalEulerAngles(Vec3{80, 0, 0});
    // The flag has to be up before Ready, because the grandchild is adjusted during set-up.
    SceneMainData::isNeedChangeY = true;
    Ready();
    const Vec3 e = grand->GetTransform().LocalEulerAngles();
    // (10, 180, 0) may read back as (170, 0, 180): compare rotations.
    EXPECT_LT(
        engine::Quat::Angle(grand->GetTransform().LocalRotation(), engine::Quat::Euler(Vec3{-10, 180, 0})),
        0.01f)
        << e.x << "," << e.y << "," << e.z;
}

TEST_F(DrumTest, ABrokenTemplateLogsItsFirstDefectOnce) {
    struct Case {
        const char* remove;  // path under floor 2 removed, "" for the whole floor group
        const char* text;
    };
    const Case cases[] = {
        {"", "场景floor错误:floor必须在terrain下面第二个里面"},
        {"yc", "场景yc错误:002必须有yc"},
        {"byc", "场景byc错误:002必须有byc"},
        {"yc/xz", "场景xz错误:002/yc下面必须有xz"},
        {"yc/bxz", "场景bxz错误:002/yc下面必须有bxz"},
        {"byc/xz", "场景xz错误:002/byc下面必须有xz"},
        {"byc/bxz", "场景bxz错误:002/byc下面必须有bxz"},
    };
    Floors(2);
    for (const Case& c : cases) {
        // Each case gets a new terrain, since removing a group damages the tree for good. The
        // fixture's own terrain stays whole for the set-up check after the loop.
        SceneObject* t = Make("terrain");
        Make("a", t);
        SceneObject* fl = Make("floor", Make("b", t));
        for (int i = 1; i <= 2; ++i) {
            SceneObject* f = Make("00" + std::to_string(i), fl);
            for (const char* g : {"yc", "byc"}) {
                SceneObject* grp = Make(g, f);
                Make("xz", grp);
                Make("bxz", grp);
            }
        }
        std::string path = c.remove;
        if (path.empty()) {
            engine.DestroyImmediate(fl);
        } else {
            // Child(1) is the second floor, which is why the expected texts name 002.
            engine.DestroyImmediate(&fl->GetTransform().Child(1)->Find(path)->Owner());
        }
        log.Clear();
        SceneMove::CheckTerrainPrefab(t, 1234);
        // Comparing the whole list checks the text, the id put before it and the number of lines.
        // Removing yc also takes yc/xz and yc/bxz away, yet a single line is expected: the check
        // stops at the first defect.
        EXPECT_EQ(Errors(), (std::vector<std::string>{"1234" + std::string(c.text)})) << c.remove;
    }
    // Set-up over a broken floor stops where it fails and logs the defect once.
    AddFloor();
    SceneObject* second = AddFloor();
    engine.DestroyImmediate(&second->GetTransform().Find("byc")->Owner());
    log.Clear();
    Ready();
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(move->AllNeedRaota.size(), 2u) << "the second floor was begun, then the set-up stopped";
    EXPECT_TRUE(move->AllNeedRaota[1].empty());
}

TEST_F(DrumTest, TheDriveByKnobOffset) {
    struct Case {
        Vec2 v;
        bool inTurn;
        SceneMainData::MoveDirX dirX;
        Vec2 velocity;
        SceneMainData::MoveDirY dirY;
        bool walkCancelled;
    };
    using X = SceneMainData::MoveDirX;
    using Y = SceneMainData::MoveDirY;
    // Two strict limits apply. An x beyond 0.01 in size sets the facing and a Velocity of full
    // size, 1 or -1, whatever the offset. An offset beyond 0.3 on either axis also cancels a walk
    // in progress, unless the drum is turning. So 0.011 already runs at full speed but keeps the
    // walk, and so does 0.3 itself. The vertical direction has no such dead zone: 0.01 already
    // counts as up.
    const Case cases[] = {
        {{0.01f, 0.01f}, false, X::idle, {0, 0}, Y::up, false},
        {{-0.01f, -0.01f}, false, X::idle, {0, 0}, Y::down, false},
        {{0.011f, 0}, false, X::right, {1, 0}, Y::idle, false},
        {{-0.011f, 0}, false, X::left, {-1, 0}, Y::idle, false},
        {{0.3f, 0}, false, X::right, {1, 0}, Y::idle, false},
        // The cancelled walk's stop puts the facing back to idle.
        {{0.31f, 0}, false, X::idle, {1, 0}, Y::idle, true},
        {{-0.31f, 0}, false, X::idle, {-1, 0}, Y::idle, true},
        {{0, 0.31f}, false, X::idle, {0, 0}, Y::up, true},
        {{0, -0.31f}, false, X::idle, {0, 0}, Y::down, true},
        {{0.31f, 0}, true, X::right, {1, 0}, Y::idle, false},
    };
    Floors(1);
    AddFloor();
    Ready();
    for (const Case& c : cases) {
        SceneMainData::moveDirX = X::idle;
        // Velocity is put back for each case because an offset with an x of 0 leaves it as it was;
        // the run of an earlier case would carry over into the vertical ones.
        move->Velocity = Vec2{};
        move->isChangingWorld = c.inTurn;
        // Stands for a walk in progress; whether it is still up after Move is how a cancelled walk
        // is seen.
        SceneMainData::isFinding = true;
        move->Move(c.v);
        const std::string at = std::to_string(c.v.x) + "," + std::to_string(c.v.y);
        EXPECT_EQ(SceneMainData::moveDirX, c.dirX) << at;
        EXPECT_EQ(move->Velocity, c.velocity) << at;
        EXPECT_EQ(SceneMainData::moveDirY, c.dirY) << at;
        // The drum's drive takes the offset's y as it is, unlike x, which is brought to full size.
        EXPECT_FLOAT_EQ(move->RotaVec, c.v.y) << at;
        EXPECT_EQ(!SceneMainData::isFinding, c.walkCancelled) << at;
    }
    move->isChangingWorld = false;
    SceneMainData::isFinding = false;
    // Turning right then left turns the figure each time, only on a change.
    move->Move({0.5f, 0});
    EXPECT_FALSE(SceneMainData::OurItemPos->isLeft);
    move->Move({-0.5f, 0});
    EXPECT_TRUE(SceneMainData::OurItemPos->isLeft);
}

TEST_F(DrumTest, EachFrameMovesThePlayerAndTheCamera) {
    Floors(1);
    AddFloor();
    Ready();
    // x is the place along the drum and y the angle; 20 lies within floor 0's range of 5 to 40, so
    // six frames of movement meet no edge.
    SceneMainData::OurItemPos->currentPos = Vec2{0, 20};
    move->Move({0.5f, 0});
    move->Move({0, 0.5f});  // straight up after running right
    EXPECT_EQ(move->Velocity, (Vec2{1, 0}));
    RunFrames(6);
    const float dt = kFrameTime;
    // Both drives act in the same frame: x gains Velocity 1 times speedX 10 a second, and the
    // angle gains RotaVec 0.5 times speedY 6.
    EXPECT_NEAR(SceneMainData::OurItemPos->currentPos.x, 6 * 10 * dt, 1e-3);
    EXPECT_NEAR(SceneMainData::OurItemPos->currentPos.y, 20 + 6 * 0.5f * 6 * dt, 1e-3);
    EXPECT_NEAR(player->GetTransform().LocalPosition().x, SceneMainData::OurItemPos->currentPos.x, 1e-4);
    // Sorting order |100 - trunc(angle)| for angles above 100, below 100 and negative.
    auto* group = player->AddComponent<engine::SortingGroup>();
    SceneMainData::OurItemPos->SortGroup = group;
    // The angle is cut to a whole number before the subtraction: 20.9 gives 100 - 20 = 80, where
    // rounding would give 79.
    for (auto [angle, order] : std::vector<std::pair<float, int>>{{20.9f, 80}, {30.5f, 70}, {39.9f, 61}}) {
        SceneMainData::OurItemPos->currentPos.y = angle;
        // Stops the angle's drive, so the frame sorts by exactly the angle set above.
        move->RotaVec = 0;
        RunFrames(1);
        EXPECT_EQ(group->sortingOrder, order) << angle;
    }
    // The camera follows at rate 6 towards the player's world x.
    SceneObject* cam = &SceneMainData::MainCamera->Owner()->GetTransform().Owner();
    move->CameraTran = cam;
    const float before = cam->GetTransform().Position().x;
    RunFrames(1);
    // The target is read after the frame because the player moves before the camera does; the
    // camera then closes dt * 6 of the gap, a tenth of it at 60 frames a second.
    const float target = player->GetTransform().Position().x;
    EXPECT_NEAR(cam->GetTransform().Position().x, before + (target - before) * dt * 6, 1e-3);
    // The release clears both drives.
    engine::ui::input::QueueMouseButton(0, true);
    RunFrames(1);
    engine::ui::input::QueueMouseButton(0, false);
    RunFrames(1);
    EXPECT_EQ(move->Velocity, (Vec2{0, 0}));
    EXPECT_EQ(move->RotaVec, 0);
}

TEST_F(DrumTest, SortingOrdersOnEitherSideOfOneHundredAndBelowZero) {
    // The order rule itself, through the character view's placement.
    ItemPosData view;
    view.item = Make("v");
    view.SortGroup = view.item->AddComponent<engine::SortingGroup>();
    // 130.7 gives |100 - 130| = 30 and 99.5 gives 100 - 99 = 1. For -20.5 the result is 100 + 20 =
    // 120, so the cut goes towards zero; rounding down would give 121.
    for (auto [angle, order] : std::vector<std::pair<float, int>>{{130.7f, 30}, {99.5f, 1}, {-20.5f, 120}}) {
        view.SetGroundCurrentPos(Vec2{0, angle});
        EXPECT_EQ(view.SortGroup->sortingOrder, order) << angle;
    }
}

TEST_F(DrumTest, AtSeaXAdvancesTwiceAsFastAndLockCamHoldsTheCamera) {
    Floors(1);
    AddFloor();
    SceneMainData::sceneType = SceneType::Sea;
    Ready();
    SceneMainData::OurItemPos->currentPos = Vec2{0, 20};
    move->Move({0.5f, 0});
    RunFrames(3);
    // Three frames at speed 10, doubled, come to 1 unit when a frame lasts 1/60 of a second.
    EXPECT_NEAR(SceneMainData::OurItemPos->currentPos.x, 3 * 10 * kFrameTime * 2, 1e-3);

    SceneObject* cam = SceneMainData::MainCamera->Owner();
    move->CameraTran = cam;
    Config::LockCam = true;
    const Vec3 before = cam->GetTransform().Position();
    RunFrames(3);
    EXPECT_EQ(cam->GetTransform().Position(), before) << "the player moves, the camera stays";
    EXPECT_GT(SceneMainData::OurItemPos->currentPos.x, 3 * 10 * kFrameTime * 2);
    SceneMainData::isFinding = true;
    RunFrames(1);
    EXPECT_NE(cam->GetTransform().Position().x, before.x) << "a walk moves the camera (rate 3)";
    const float walked = cam->GetTransform().Position().x;
    // The walk is ended before matchmaking is raised, so each flag is shown to overrule LockCam on
    // its own.
    SceneMainData::isFinding = false;
    SceneMainData::isOurMatching = true;
    RunFrames(1);
    EXPECT_NE(cam->GetTransform().Position().x, walked) << "so does matchmaking";
}

TEST_F(DrumTest, TheUnionSceneLimitsGoOnACopyOfTheFloor) {
    Floors(1);
    AddFloor();
    // The old floor and the old list are kept from before the change, so their values can still be
    // read once copies have taken their place.
    const std::shared_ptr<SecneFloorData> cached = SceneMainData::OnFloorData;
    const auto cachedList = SceneMainData::floorDatas;
    engine.RegisterScene("1006", [](engine::Engine&) {});
    ASSERT_TRUE(engine.LoadSceneAsync("1006").ok());
    RunFrames(1);
    // The scene load destroyed the fixture's objects: build the drum again.
    root = Make("scene");
    world = Make("world", root);
    terrain = Make("terrain", world);
    Make("a", terrain);
    floors = Make("floor", Make("b", terrain));
    AddFloor();
    move = world->AddComponent<SceneMove>();
    // This test runs Init with scene 1006 current and an empty MyUnionId; the others keep the "x"
    // from SetUp.
    SceneMainData::MyUnionId = "";
    Ready();
    EXPECT_FALSE(move->UnionCarmeNoCanMove);
    // The right edge comes in from 100 to 38 and the camera's right limit from 95 to 13, so the x
    // of 14 tested at the end lies just outside the camera's range.
    EXPECT_FLOAT_EQ(SceneMainData::OnFloorData->floor->rightPos->x, 38);
    EXPECT_FLOAT_EQ(SceneMainData::OnFloorData->rigthCamPos->x, 13);
    // The list and the current floor must name the same copy, or readers of the two would see
    // different limits.
    EXPECT_EQ(SceneMainData::floorDatas->at(0), SceneMainData::OnFloorData);
    EXPECT_FLOAT_EQ(cached->floor->rightPos->x, 100) << "the cached layout keeps its values";
    EXPECT_FLOAT_EQ(cached->rigthCamPos->x, 95);
    // The old list still holds the old floor, so the list was replaced as well, not edited in
    // place.
    EXPECT_EQ(cachedList->at(0), cached);
    EXPECT_FALSE(SceneMainData::IsInCamPos(Vec2{14, 0}));
}

TEST_F(DrumTest, ActivationByDistance) {
    Floors(3);
    AddFloor();
    Ready();
    // With floor 1 current, floor 0 is below the player and floor 2 above.
    SceneMainData::SetOnFloorData(1);
    SceneMainData::OurItemPos->currentPos = Vec2{0, 0};
    SceneMainData::MinDis = 50;
    SceneMainData::ShowPeople = true;
    SceneMainData::ShowMonster = true;
    auto add = [&](auto& lists, int floor, float x) {
        SceneObject* n = Make("o");
        n->GetTransform().SetLocalPosition(Vec3{x, 0, 0});
        auto item = std::make_shared<SceneItemData>();
        item->Tran = n;
        lists[floor].push_back(item);
        return n;
    };
    SceneObject* near1 = add(SceneMainData::OnSceneTrans, 1, 49.9f);
    SceneObject* far1 = add(SceneMainData::OnSceneTrans, 1, 50);
    SceneObject* below = add(SceneMainData::OnSceneTrans, 0, 1);
    SceneObject* vortexBelow = add(SceneMainData::OnVotexTrans, 0, 1);
    SceneObject* vortexAbove = add(SceneMainData::OnVotexTrans, 2, 1);
    // Scene items need the player's own floor as well as the distance. Vortex items also show from
    // the floor below, while the one above stays hidden although it is just as near.
    move->SetActiveByCamera();
    EXPECT_TRUE(near1->ActiveSelf());
    EXPECT_FALSE(far1->ActiveSelf()) << "the distance is strict";
    EXPECT_FALSE(below->ActiveSelf());
    EXPECT_TRUE(vortexBelow->ActiveSelf());
    EXPECT_FALSE(vortexAbove->ActiveSelf());

    SceneMainData::sceneType = SceneType::Level;
    move->SetActiveByCamera();
    EXPECT_TRUE(below->ActiveSelf()) << "a level scene tests the distance only";
    EXPECT_FALSE(far1->ActiveSelf());
    EXPECT_FALSE(vortexAbove->ActiveSelf()) << "and leaves the vortex list alone";

    // Hidden by hand first: a working call would show it again, as the level scene just did, so
    // staying hidden proves that each flag alone stops the method.
    below->SetActive(false);
    for (bool* flag :
         {&SceneMainData::isInSceneStory, &SceneMainData::isEditorTool, &move->isChangingWorld}) {
        *flag = true;
        move->SetActiveByCamera();
        EXPECT_FALSE(below->ActiveSelf());
        *flag = false;
    }
}

TEST_F(DrumTest, FloorVisibilityAndFades) {
    Floors(4);
    std::vector<SceneObject*> f;
    std::vector<engine::Material*> yc, byc;
    for (int i = 0; i < 4; ++i) {
        f.push_back(AddFloor());
        yc.push_back(Mat(&f[i]->GetTransform().Find("yc/bxz")->Owner()));
        byc.push_back(Mat(&f[i]->GetTransform().Find("byc/bxz")->Owner()));
    }
    Ready();
    move->SetFloorActive(0);
    for (SceneObject* floor : f) EXPECT_TRUE(floor->ActiveSelf());
    // From floor 3, floors 2 and 3 stay visible and the ones further down are hidden.
    move->SetFloorActive(3);
    EXPECT_FALSE(f[0]->ActiveSelf());
    EXPECT_FALSE(f[1]->ActiveSelf());
    EXPECT_TRUE(f[2]->ActiveSelf() && f[3]->ActiveSelf());

    // With true and 2, the yc groups show from floor 2 upwards and are hidden below it.
    move->SetRotaActive(true, 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f[i]->GetTransform().Find("yc")->Owner().ActiveSelf(), i >= 2) << i;
    }

    // The alpha is held between 0.01 and 0.99, so 0 and 1 end up on those two bounds.
    move->ChangeAlpha(1, 0);
    EXPECT_FLOAT_EQ(yc[1]->GetMainColor().a, 0.01f);
    EXPECT_FLOAT_EQ(byc[1]->GetMainColor().a, 1) << "byc never fades";
    move->ChangeAlpha(1, 1);
    EXPECT_FLOAT_EQ(yc[1]->GetMainColor().a, 0.99f);
    // Neither index names a floor; the test gets further only if both calls return normally.
    move->ChangeAlpha(-1, 0.5f);
    move->ChangeAlpha(9, 0.5f);

    // Other has to come first: the MainCity pass leaves floor 3's byc material at 0.5, which would
    // spoil the 1 expected for Other.
    for (SceneType type : {SceneType::Other, SceneType::MainCity}) {
        SceneMainData::sceneType = type;
        // SetFloorActive(3) left floors 0 and 1 hidden, and the MainCity pass hides 2 and 3, so
        // the checks on visibility need a fresh start each time.
        for (SceneObject* floor : f) floor->SetActive(true);
        move->ChangeFloorDisAlpha(0.5f);
        move->SetActiveThreeAndFour(false);
        const bool city = type == SceneType::MainCity;
        EXPECT_FLOAT_EQ(byc[3]->GetMainColor().a, city ? 0.5f : 1);
        EXPECT_FLOAT_EQ(byc[1]->GetMainColor().a, 1);
        EXPECT_EQ(f[2]->ActiveSelf(), !city);
        EXPECT_EQ(f[3]->ActiveSelf(), !city);
        EXPECT_TRUE(f[1]->ActiveSelf());
    }
    SceneMainData::sceneType = SceneType::Cave;
    // Floor 1 is shown and floor 2 hidden when this part begins, so both checks below need a real
    // change. From floor 3, floor 2 is one away and shows, while floor 1 is two away and does not.
    SceneMainData::SetOnFloorData(3);
    move->SetActiveThreeAndFour(true);
    EXPECT_FALSE(f[1]->ActiveSelf()) << "a cave shows the floors near the player's";
    EXPECT_TRUE(f[2]->ActiveSelf());
}

TEST_F(DrumTest, WalkInPortals) {
    Floors(2);
    AddFloor();
    Ready();
    auto add = [&](int key, Vec2 pos, int floor, int fun) {
        auto e = std::make_shared<NoClickPortalData>();
        e->pos = pos;
        e->floor = floor;
        e->FunEventId = fun;
        (*SceneMainData::NoClickPortalPos)[key] = e;
        return e;
    };
    SceneMainData::OurItemPos->currentPos = Vec2{0, 20};
    auto atFive = add(1, Vec2{5, 20}, 0, 7);
    move->UpDataCheckIsNearPortal();
    EXPECT_FALSE(SceneMainData::isGoToScening) << "exactly 5 is not within reach";
    SceneMainData::sceneType = SceneType::Sea;
    move->UpDataCheckIsNearPortal();
    EXPECT_TRUE(SceneMainData::isGoToScening) << "at sea the reach is 6";
    EXPECT_EQ(SceneMainData::FunEventId, 7);
    EXPECT_TRUE(atFive->isbeginIn);
    SceneMainData::sceneType = {};
    // Lowered by hand, so the next check sees its own result and not this one.
    SceneMainData::isGoToScening = false;

    SceneMainData::NoClickPortalPos->clear();
    // The keys fix the order. The entry on floor 1 comes first and ends the visit, so the portal
    // at key 2 is not tried although it is 1 away on the player's floor.
    auto other = add(1, Vec2{1, 20}, 1, 8);
    auto later = add(2, Vec2{0, 21}, 0, 9);
    move->UpDataCheckIsNearPortal();
    EXPECT_FALSE(SceneMainData::isGoToScening) << "another floor fires nothing and ends the visit";
    EXPECT_FALSE(later->isbeginIn);

    other->tran = Make("gone");
    other->tran->SetActive(false);
    move->UpDataCheckIsNearPortal();
    EXPECT_TRUE(SceneMainData::isGoToScening) << "the inactive entry is skipped";
    EXPECT_EQ(SceneMainData::FunEventId, 9);

    // Arrived standing on an entrance: it waits until the player has left it once.
    SceneMainData::NoClickPortalPos->clear();
    SceneMainData::isGoToScening = false;
    auto door = add(1, Vec2{0, 20}, 0, -10086);
    door->isbeginIn = true;
    move->UpDataCheckIsNearPortal();
    EXPECT_FALSE(SceneMainData::isGoToScening);
    // At 20 away the check finds the player out of reach and lowers isbeginIn, which arms the
    // portal. The next check within reach fires it and raises the mark again.
    SceneMainData::OurItemPos->currentPos = Vec2{20, 20};
    move->UpDataCheckIsNearPortal();
    EXPECT_FALSE(door->isbeginIn);
    SceneMainData::OurItemPos->currentPos = Vec2{0, 20};
    log.Clear();
    move->UpDataCheckIsNearPortal();
    EXPECT_TRUE(SceneMainData::isGoToScening);
    EXPECT_TRUE(door->isbeginIn);
    EXPECT_EQ(SceneMainData::FunEventId, -10086);
    for (const LogLine& l : log.Lines()) {
        EXPECT_EQ(l.message.find("ClickSceneEvent"), std::string::npos) << "-10086 calls no script";
    }
}

TEST_F(DrumTest, MinimapBridgesFloorsAndText) {
    Floors(2);
    SceneMainData::SetOnFloorData(1);
    EXPECT_EQ(move->GetBridgeX(3, true), 0) << "no list";
    SceneMainData::bridgeInRoad[1][0] = {};
    EXPECT_EQ(move->GetBridgeX(3, true), 0) << "empty list";
    // The outer key is the current floor; the second argument picks the inner list, true for 0 and
    // false for 1. So 4 is nearest to 5 in {1, 5, 9}, while 5 lies 3 away from both 2 and 8.
    SceneMainData::bridgeInRoad[1][0] = {1, 5, 9};
    SceneMainData::bridgeInRoad[1][1] = {2, 8};
    EXPECT_EQ(move->GetBridgeX(4, true), 5);
    EXPECT_EQ(move->GetBridgeX(5, false), 8) << "the later one on equal distance";

    move->NewFloor(1);
    EXPECT_TRUE(move->UpAndDown);
    move->NewFloor(1);
    EXPECT_TRUE(move->UpAndDown) << "no change, no new direction";
    move->NewFloor(0);
    EXPECT_FALSE(move->UpAndDown);

    // The turning rule's clamps, through a marker in a map in a mask.
    SceneObject* mask = Make("mask");
    auto* maskRect = mask->AddComponent<engine::ui::RectTransform>();
    maskRect->SetSizeDelta(Vec2{10000, 10000});
    SceneObject* map = Make("map", mask);
    map->AddComponent<engine::ui::RectTransform>();
    SceneObject* markers = Make("markers", map);
    markers->AddComponent<engine::ui::RectTransform>();
    SceneObject* marker = Make("marker", markers);
    auto* markerRect = marker->AddComponent<engine::ui::RectTransform>();
    // Each entry's y is its floor's road height on the map, 100 for floor 0 and 300 for floor 1.
    // During a turn it caps the marker on the way up and holds it up on the way down.
    SceneMainData::roadKey = {Vec2{0, 100}, Vec2{0, 300}};
    SceneMainData::SceneRatio = 2;
    SceneMainData::beginY = 0;
    SceneMainData::oneFloorY = 130;
    ItemPosData view;
    view.currentPos = Vec2{4, 66};  // 66 / 22 * 130 + 65 = 455
    move->isChangingWorld = true;
    move->NewFloor(1);  // going up: lowered to the road height
    move->GetOutSkelPos(markerRect, view);
    // x 4 times the ratio 2 is 8, which is 1 away from the bridge at 9 and 3 from the one at 5.
    // The height of 455 is cut to floor 1's 300.
    EXPECT_EQ(markerRect->AnchoredPosition(), (Vec2{9, 300})) << "x 8 goes to the nearest bridge";
    move->NewFloor(0);
    SceneMainData::SetOnFloorData(0);
    // Going down on floor 0 uses inner list 1, whose one bridge at 7 takes the marker from 8 to 7.
    SceneMainData::bridgeInRoad[0][1] = {7};
    view.currentPos = Vec2{4, 0};  // 65, raised going down to 100
    move->GetOutSkelPos(markerRect, view);
    EXPECT_EQ(markerRect->AnchoredPosition(), (Vec2{7, 100}));
    // With no turn running, x is not drawn to a bridge and stays 4 * 2 = 8, and y is the road
    // height.
    move->isChangingWorld = false;
    view.currentPos = Vec2{4, 0};
    move->GetOutSkelPos(markerRect, view);
    EXPECT_EQ(markerRect->AnchoredPosition(), (Vec2{8, 100}));
    // Data that does not cover the floor: the marker stays, one error line.
    SceneMainData::roadKey.resize(1);
    SceneMainData::SetOnFloorData(1);
    log.Clear();
    move->GetOutSkelPos(markerRect, view);
    EXPECT_EQ(markerRect->AnchoredPosition(), (Vec2{8, 100}));
    EXPECT_EQ(Errors().size(), 1u);

    SceneObject* label = Make("label");
    auto* text = label->AddComponent<engine::ui::Text>();
    SceneMainData::posText = text;
    // Both values are rounded, 12.6 to 13 and 33.4 to 33, and floor index 1 is shown as 2.
    view.currentPos = Vec2{12.6f, 33.4f};
    move->ShowPos(view);
    EXPECT_EQ(text->GetText(), "(2层  13,33)");
}

TEST_F(DrumTest, BillboardsFaceTheCameraPointAndADestroyedPartEndsTheTurn) {
    Floors(3);
    AddFloor();
    AddFloor();
    AddFloor();
    Ready();
    // One sector of 60 degrees up turns the drum to -60, which reads back as 300.
    move->RotaBuilding(1, true);
    EXPECT_NEAR(world->GetTransform().LocalEulerAngles().x, 300, 1e-3) << "the drum ends at floor 1";
    std::vector<SceneObject*> parts;
    // The list keeps the map's order with one part per floor, so index 1 below is the middle
    // floor's part.
    for (auto it = move->AllNeedRaota.begin(); it != move->AllNeedRaota.end(); ++it) {
        for (const auto& [p, e] : it.value()) parts.push_back(p.Get());
    }
    ASSERT_EQ(parts.size(), 3u);
    for (SceneObject* p : {parts[1], parts[2]}) {  // the floors faced at the drum's final turn
        Vec3 d = move->RotaCamramPos - p->GetTransform().Position();
        // The parts turn across the drum's axis, so the x difference is left out. The dot product
        // of two unit vectors is 1 just when they point the same way.
        d.x = 0;
        const Vec3 fwd = p->GetTransform().Forward();
        EXPECT_NEAR(Vec3::Dot(fwd, d.Normalized()), 1, 1e-3) << p->Name();
    }
    // Identity serves as the mark for "not turned": after the second call the first part has left
    // it and the last has not.
    for (SceneObject* p : parts) p->GetTransform().SetRotation(engine::Quat::Identity());
    engine.DestroyImmediate(parts[1]);
    move->RotaBuilding(-1, false);
    EXPECT_NE(parts[0]->GetTransform().Rotation(), engine::Quat::Identity());
    EXPECT_EQ(parts[2]->GetTransform().Rotation(), engine::Quat::Identity())
        << "the call ended at the gone part";
}

TEST_F(DrumTest, AFloorChangeTurnsExactlyItsSectorAndRunsItsHooksInOrder) {
    Floors(2, 60);
    AddFloor();
    AddFloor();
    Ready();
    for (SceneType type : {SceneType::Other, SceneType::Sea}) {
        SceneMainData::sceneType = type;
        Floors(2, 60);
        SceneMainData::SetOnFloorData(0);
        // The pass before leaves the drum turned by a sector and the player's angle moved on, so
        // both start again from zero and 40.
        world->GetTransform().SetLocalRotation(engine::Quat::Identity());
        player->GetTransform().SetLocalRotation(engine::Quat::Identity());
        SceneMainData::OurItemPos->currentPos = Vec2{0, 40};
        // This comes to 0 + 60 - 20 + 2 = 42, so the player ends at 82, within floor 1's range of
        // 65 to 100.
        const float playerTotal = (40.0f - 40) + (60 - 0.5f * 40 + 2);  // GetPlayerRota going up from floor 0
        std::vector<std::string> hooks;
        move->ChangeWorldEndOver = [&] { hooks.push_back("end-over"); };
        move->MoveToAnotherEvent = [&] { hooks.push_back("event"); };
        log.Clear();
        move->MoveToOther(true, [&] {
            hooks.push_back("callback");
            // The turn must already count as over when the caller is told.
            EXPECT_FALSE(move->isChangingWorld);
        });
        EXPECT_EQ(SceneMainData::FloorIndex(), 1) << "the new floor is current from the start";
        EXPECT_TRUE(move->isChangingWorld);
        int calls = 0;
        // The script call is made once and during MoveToOther itself, before any frame is run from
        // here.
        for (const LogLine& l : log.Lines()) calls += l.message.find("SceneFloorChange") != std::string::npos;
        EXPECT_EQ(calls, 1);
        // The drum turns 15 degrees a second, or 24 at sea, so 60 degrees take 4 or 2.5 seconds:
        // about 240 or 150 frames.
        const float seconds = 60 / (type == SceneType::Sea ? 24.0f : 15.0f);
        const int frames =
            static_cast<int>(std::floor(seconds / kFrameTime)) + 1;  // the first ran inside the call
        int ran = 1;
        // The limit of 1000 lets a turn that never ends fail on the frame count instead of hanging
        // the test.
        while (move->isChangingWorld && ran < 1000) {
            RunFrames(1);
            ++ran;
        }
        EXPECT_NEAR(ran, frames, 2) << "length in frames (the clock's rounding aside)";
        EXPECT_EQ(hooks, (std::vector<std::string>{"callback", "end-over", "event"}));
        // One frame's step is 0.25 (0.4 at sea) degrees: an uncorrected last step would show.
        EXPECT_NEAR(world->GetTransform().LocalEulerAngles().x, 300, 0.01)
            << "the drum turned exactly the sector";
        EXPECT_NEAR(SceneMainData::OurItemPos->currentPos.y, 40 + playerTotal, 1e-3)
            << "and the player exactly";
        EXPECT_EQ(move->Velocity, (Vec2{0, 0}));
        EXPECT_EQ(SceneMainData::posEnmu, SceneMainData::PosEnmu::middle);
    }
}

TEST_F(DrumTest, ASecondTurnReplacesTheFirstAndClearStopsIt) {
    Floors(3, 60);
    SceneMainData::SetOnFloorData(0);
    SceneMainData::OurItemPos->currentPos = Vec2{0, 40};
    int first = 0, second = 0, endOver = 0;
    move->ChangeWorldEndOver = [&] { ++endOver; };
    move->MoveToOther(true, [&] { ++first; });
    // Ten frames are far short of the 240 or so that a sector takes, so the second call surely
    // meets a running turn.
    RunFrames(10);
    move->MoveToOther(true, [&] { ++second; });
    EXPECT_EQ(first, 1) << "the replaced turn's floor change stands: its caller is told";
    EXPECT_EQ(endOver, 0);
    for (int i = 0; i < 400 && move->isChangingWorld; ++i) RunFrames(1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(endOver, 1) << "once, for the turn that ends";

    // The two turns up led to floor 2, so going down starts a new turn for Clear to stop.
    move->MoveToOther(false, [&] { ++second; });
    move->Velocity = Vec2{1, 0};
    move->Clear();
    EXPECT_FALSE(move->isChangingWorld) << "movement is not blocked for good";
    EXPECT_EQ(move->Velocity, (Vec2{0, 0}));
    // Longer than a whole turn, so an end action still pending would have had time to run.
    RunFrames(400);
    EXPECT_EQ(second, 1) << "a cleared turn runs no end action";
}

TEST_F(DrumTest, GoingUpFromTheCityGroundShowsAndFadesInTheUpperFloors) {
    SceneMainData::sceneType = SceneType::MainCity;
    Floors(4, 60);
    std::vector<SceneObject*> f;
    std::vector<engine::Material*> upper;
    for (int i = 0; i < 4; ++i) {
        f.push_back(AddFloor());
        upper.push_back(Mat(&f[i]->GetTransform().Find("byc/bxz")->Owner()));
    }
    Ready();
    SceneMainData::SetOnFloorData(0);
    // Floors 2 and 3 are hidden first, so the turn itself has to bring them back.
    move->SetActiveThreeAndFour(false);
    SceneMainData::OurItemPos->currentPos = Vec2{0, 40};
    move->MoveToOther(true, nullptr);
    EXPECT_TRUE(f[2]->ActiveSelf() && f[3]->ActiveSelf()) << "shown at the start";
    // Read after the turn's first step, which runs inside the call, so the rise seen below comes
    // from the later frames.
    const float a0 = upper[3]->GetMainColor().a;
    RunFrames(30);
    EXPECT_GT(upper[3]->GetMainColor().a, a0) << "fading in";
    // The way up has to finish first; otherwise the next call would replace it and the fade out
    // would begin from a half-way value.
    for (int i = 0; i < 400 && move->isChangingWorld; ++i) RunFrames(1);
    move->MoveToOther(false, nullptr);
    RunFrames(30);
    const float a1 = upper[3]->GetMainColor().a;
    EXPECT_LT(a1, 0.99f) << "fading out going down";
    for (int i = 0; i < 400 && move->isChangingWorld; ++i) RunFrames(1);
    EXPECT_FALSE(f[2]->ActiveSelf() || f[3]->ActiveSelf()) << "hidden at the end on floor 0";
    EXPECT_TRUE(f[1]->ActiveSelf());
}

TEST_F(DrumTest, TheMapFollowsItsMarkerAndKeepsTheMaskCovered) {
    Floors(1);
    // mask 100 x 100 at the origin; map inside it; content 200 wide; markers in the map.
    SceneObject* mask = Make("mask");
    mask->AddComponent<engine::ui::RectTransform>()->SetSizeDelta(Vec2{100, 100});
    SceneObject* map = Make("map", mask);
    map->AddComponent<engine::ui::RectTransform>();
    SceneObject* content = Make("content", map);
    auto* contentRect = content->AddComponent<engine::ui::RectTransform>();
    contentRect->SetSizeDelta(Vec2{200, 200});
    SceneObject* markers = Make("markers", map);
    markers->AddComponent<engine::ui::RectTransform>();
    auto* marker = Make("marker", markers)->AddComponent<engine::ui::RectTransform>();

    marker->SetAnchoredPosition(Vec2{10, 20});
    move->MoveMap(marker);
    EXPECT_NEAR(map->GetTransform().Position().x, -10, 1e-3) << "centred on the marker";
    EXPECT_NEAR(map->GetTransform().Position().y, -20, 1e-3);

    // Centring would put the map at -80 and the content at -180 to 20. Reaching the mask's edge at
    // 50 takes 30 back, which gives -50.
    marker->SetAnchoredPosition(Vec2{80, 0});  // content right edge 20, mask's 50
    move->MoveMap(marker);
    EXPECT_NEAR(map->GetTransform().Position().x, -50, 1e-3) << "shifted right to cover the mask";
    // The mirror case: centred at 80, the content's left edge is at -20 and must go to -50, so the
    // map ends at 50.
    marker->SetAnchoredPosition(Vec2{-80, 0});
    move->MoveMap(marker);
    EXPECT_NEAR(map->GetTransform().Position().x, 50, 1e-3) << "shifted left";
    marker->SetAnchoredPosition(Vec2{0, 90});  // content top edge 10, mask's 50
    move->MoveMap(marker);
    EXPECT_NEAR(map->GetTransform().Position().y, -50, 1e-3) << "tall content is kept over the mask";

    // Content 80 high cannot cover a mask of 100, so y does not follow the marker: the map goes to
    // 0, not to -30.
    contentRect->SetSizeDelta(Vec2{200, 80});  // shorter than the mask: the base height
    marker->SetAnchoredPosition(Vec2{0, 30});
    move->MoveMap(marker);
    EXPECT_NEAR(map->GetTransform().Position().y, 0, 1e-3);
}

TEST_F(DrumTest, TheCitysShipShowsAndRestartsItsAnimationASecondLater) {
    Floors(1);
    SceneObject* at = world;
    // Walks down the path by name and makes what is missing. The fixture's terrain is found and
    // used, and the nodes below it are added.
    for (const char* name : {"terrain", "yingyuecheng", "floor", "003", "yc", "father"}) {
        engine::Transform* t = at->GetTransform().Find(name);
        at = t != nullptr ? &t->Owner() : Make(name, at);
    }
    SceneObject* ship = Make("OurShip", at);
    auto* animator = ship->AddComponent<engine::Animator>();
    ship->SetActive(false);
    // Ready is not used here because it lowers this flag, and the flag is what makes Init play the
    // animation.
    SceneMainData::isEditorTool = true;
    move->Init();  // the editor mode plays it
    ASSERT_EQ(move->OurShip.Get(), ship);
    // Counted after Init, so any growth comes from the delayed step.
    const int restarts = animator->Restarts();
    // Half a second falls before the delay of one second; the next 0.6 brings the total to 1.1 and
    // passes it.
    RunFor(0.5f);
    EXPECT_FALSE(ship->ActiveSelf());
    RunFor(0.6f);
    EXPECT_TRUE(ship->ActiveSelf());
    EXPECT_GT(animator->Restarts(), restarts);
    // Already shown: only switching the animator off and on restarts it.
    const int shown = animator->Restarts();
    move->PlayGetShipAni();
    RunFor(1.1f);
    // Exactly one more: the ship is already active, so showing it again adds no restart of its
    // own.
    EXPECT_EQ(animator->Restarts(), shown + 1);
}

}  // namespace
}  // namespace farsail::testing
