// Buildings, collectables, doors, the screen fade and the scene set-up component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/MemoryBundles.h"
#include "common/ScriptHostFixture.h"
#include "common/Toasts.h"
#include "platform/base/PlatformService.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/EventSystem.h"
#include "scene/FollowMt.h"
#include "scene/PathFinding.h"
#include "scene/SceneBuidingData.h"
#include "scene/SceneCollectData.h"
#include "scene/SceneCtrAdd.h"
#include "scene/SceneDoor.h"
#include "scene/SceneFading.h"
#include "scene/SceneFixture.h"
#include "scene/SceneMove.h"
#include "tables/manager/LookupFixture.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/EventTriggerListener.h"
#include "ui/Msg.h"
#include "ui/widgets/Motion.h"
#include "util/MonoTool.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec3;
using tables::testing::RowOf;
using tables::testing::Rows;

// Fixture for the scene object tests. The table cache, the waiting toasts and the scene flags are
// static or shared, so both SetUp and TearDown reset them. A table parsed in one test or a toast
// left over from it would otherwise decide the result of the next.
class ObjectsTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The fixture keeps its own handle on the installed source, so a test can put in table
        // text after SetUp. The text must be set before the first Init that looks the table up.
        PlatformService<tables::TableTextSource>::Install(texts);
        TableCache::Instance().clear();
        Msg::allNeedShows.clear();
        SceneMainData::sceneData = nullptr;
        SceneMainData::isGoingToStoryScene = false;
    }
    void TearDown() override {
        Msg::allNeedShows.clear();
        SceneMainData::sceneData = nullptr;
        SceneMainData::isGoingToStoryScene = false;
        // Rows are dropped along with the source they were read from. The base TearDown comes
        // last, mirroring SetUp.
        TableCache::Instance().clear();
        PlatformService<tables::TableTextSource>::Reset();
        SceneTest::TearDown();
    }
    // A building view with the children the building uses.
    SceneObject* BuildingView() {
        // The tree is building/scale/{pic, click, fontscale/namebg/name}. The paths handed to At
        // follow this shape, so renaming or moving a child here means changing those strings as
        // well.
        SceneObject* root = Make("building");
        SceneObject* scale = Make("scale", root);
        Make("pic", scale);
        Make("click", scale);
        SceneObject* font = Make("fontscale", scale);
        SceneObject* plate = Make("namebg", font);
        Make("name", plate)->AddComponent<engine::TextMesh>();
        return root;
    }
    // Gives null when no child matches. Most callers dereference the result straight away, so the
    // path has to be one the tree really has.
    static SceneObject* At(SceneObject* root, const char* path) {
        engine::Transform* t = root->GetTransform().Find(path);
        return t ? &t->Owner() : nullptr;
    }
    std::shared_ptr<tables::MemoryTableTextSource> texts = std::make_shared<tables::MemoryTableTextSource>();
};

// ------------------------------------------------------------------ buildings

TEST_F(ObjectsTest, SpecialBuildingsFloatRaiseTheirPlateOrShrinkTheirClick) {
    // The two rows differ only in id and showname. Both have a function, so neither falls under
    // the function 0 rule tested further down.
    texts->Set("building",
               Rows({RowOf<Table::building>({{"id", "9"}, {"fun_event", "4"}, {"showname", "1"}}),
                     RowOf<Table::building>({{"id", "40"}, {"fun_event", "4"}, {"showname", "0"}})}));
    ASSERT_NE(OpenBundle("res/prefab/scene/pvpopen", {TemplateAsset("pvpopen", R"({"name": "pvpopen"})")}),
              nullptr);
    SceneMainData::IsUseEditorTool = false;
    struct Case {
        int id;
        bool floats;
        Vec3 center, size;
        bool plateShown;
    };
    // Building 9 floats, gets a small click box and gains one child under pic. Building 40 does
    // none of this: its box is 2.5 high and its plate stays hidden.
    const Case cases[] = {{9, true, {-0.1f, -0.52f, 0}, {0.68f, 0.68f, 0.01f}, true},
                          {40, false, {0, 0, -0.11f}, {1, 2.5f, 1}, false}};
    for (const Case& c : cases) {
        SceneBuidingData b;
        b.Id = c.id;
        b.pos->x = 12;
        b.rota->x = 33;
        b.tran = BuildingView();
        b.Init([](int, int) {});
        SceneObject* node = b.tran.Get();
        // Init renames the view to the building id, so the name "building" given by the helper is
        // gone afterwards.
        EXPECT_EQ(node->Name(), Format(c.id));
        EXPECT_EQ(node->GetComponent<Flotage>() != nullptr, c.floats) << c.id;
        auto* box = At(node, "scale/click")->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->center, c.center) << c.id;
        EXPECT_EQ(box->size, c.size) << c.id;
        EXPECT_EQ(At(node, "scale/pic")->GetTransform().ChildCount(), c.floats ? 1 : 0) << c.id;
        EXPECT_EQ(At(node, "scale/fontscale")->ActiveSelf(), c.plateShown) << c.id;
        EXPECT_FLOAT_EQ(node->GetTransform().LocalPosition().x, 12);
        EXPECT_EQ(b.scaleTran.Get(), At(node, "scale"));
    }
    // Building 40 again, this time with an empty receiver, which Init accepts. Its plate is
    // hidden, as the table above shows, yet it is still moved up to 2.7.
    SceneBuidingData raised;
    raised.Id = 40;
    raised.tran = BuildingView();
    raised.Init({});
    EXPECT_EQ(At(raised.tran.Get(), "scale/fontscale")->GetTransform().LocalPosition(),
              (Vec3{0, 2.7f, 0.2f}));
}

TEST_F(ObjectsTest, HiddenBuildingsAndClickRules) {
    texts->Set("building",
               Rows({RowOf<Table::building>({{"id", "3"}, {"name", "任务地点"}, {"fun_event", "4"}}),
                     RowOf<Table::building>({{"id", "5"}, {"fun_event", "0"}}),
                     RowOf<Table::building>({{"id", "0"}, {"fun_event", "4"}})}));
    struct Case {
        const char* name;
        int id;
        bool editing;
        tableMenu::scene_type type;
        bool unionIsland;
        bool shown;
        bool clickable;
    };
    // Each row isolates one rule. Id -10000 has no table row and shows only while laying out,
    // whereas the task spot is hidden in both modes. Id 0 has function 4, so only the island rule
    // can take its click away, and the union-war flag gives it back. Id 77 shows that a missing
    // row alone does not block clicks.
    const Case cases[] = {
        {"far id in play", -10000, false, {}, false, false, false},
        {"far id while laying out", -10000, true, {}, false, true, true},
        {"task spot in play", 3, false, {}, false, false, false},
        {"task spot while laying out", 3, true, {}, false, false, false},
        {"function 0", 5, false, {}, false, true, false},
        {"island id below 1", 0, false, tableMenu::scene_type::Island, false, true, false},
        {"union-war island", 0, false, tableMenu::scene_type::Island, true, true, true},
        {"no row stays clickable", 77, false, {}, false, true, true},
    };
    for (const Case& c : cases) {
        SceneMainData::IsUseEditorTool = c.editing;
        SceneMainData::sceneType = c.type;
        SceneMainData::isGoToUnionWarIsland = c.unionIsland;
        SceneBuidingData b;
        b.Id = c.id;
        b.tran = BuildingView();
        b.Init([](int, int) {});
        EXPECT_EQ(b.tran.Get()->ActiveSelf(), c.shown) << c.name;
        SceneObject* click = At(b.tran.Get(), "scale/click");
        // Init may block a click by hiding the click child or by not attaching a listener. Either
        // counts as not clickable, so both must be in place for true.
        const bool wired = click->ActiveSelf() && click->GetComponent<EventTriggerListener>() != nullptr;
        EXPECT_EQ(wired, c.clickable) << c.name;
    }
    SceneMainData::isGoToUnionWarIsland = false;
}

TEST_F(ObjectsTest, ClicksReachTheReceiverUnlessLocked) {
    // Building 6 points at unlock row 31, building 7 has no unlock id, and building 8 has no row
    // at all. The last one still reports its click, with -1 in place of the event.
    texts->Set("building",
               Rows({RowOf<Table::building>({{"id", "6"}, {"fun_event", "4"}, {"unlockId", "31"}}),
                     RowOf<Table::building>({{"id", "7"}, {"fun_event", "4"}})}));
    texts->Set("unlock", Rows({RowOf<Table::unlock>({{"id", "31"}, {"OpenCondition1", "999_1"}})}));
    std::vector<std::pair<int, int>> clicks;
    for (int id : {6, 7, 8}) {
        SceneBuidingData b;
        b.Id = id;
        b.tran = BuildingView();
        b.Init([&](int i, int e) { clicks.emplace_back(i, e); });
        // The handler is called directly with no clicked object, so the lock check is tested apart
        // from the listener wiring.
        b.ClickItem(nullptr);
    }
    EXPECT_EQ(clicks, (std::vector<std::pair<int, int>>{{7, 4}, {8, -1}}))
        << "the locked one does not reach it";
    // One toast for three clicks: the locked building raises it and the other two stay silent.
    EXPECT_EQ(WaitingToasts().size(), 1u) << "the unlock condition as a toast";
}

// SetFindPosTrue uses a position it is given, but draws a floor slot when position and rotation
// are both zero. currentPos pairs the x of the position with the x of the rotation, so {5, 0, 1}
// and {20, 0, 0} read back as {5, 20}.
TEST_F(ObjectsTest, ASearchedSpotIsGivenOrDrawn) {
    SceneBuidingData given;
    given.tran = BuildingView();
    given.SetFindPosTrue(1, {5, 0, 1}, {20, 0, 0});
    EXPECT_EQ(given.currentPos(), (engine::Vec2{5, 20}));
    EXPECT_FLOAT_EQ(given.tran.Get()->GetTransform().LocalPosition().z, 1);
    EXPECT_EQ(At(given.tran.Get(), "scale/fontscale/namebg")->GetTransform().LocalPosition(),
              (Vec3{0, 0.36f, 0}));

    auto layout = std::make_shared<SceneData>();
    layout->floorDatas = MakeFloors({MakeFloor({0, 100, 10, 40}, 60), MakeFloor({0, 100, 70, 100}, 60)});
    SceneMainData::sceneData = layout;
    std::vector<engine::Vec2> drawn;
    for (int run = 0; run < 2; ++run) {
        // Seeding again before each run puts the generator back to the same state. Any extra draw
        // made between this line and the choice of slot would have to happen in both runs to keep
        // the results equal.
        engine.Random().Seed(99);
        SceneBuidingData b;
        b.tran = BuildingView();
        b.SetFindPosTrue(1, {0, 0, 0}, {0, 0, 0});
        drawn.push_back(b.currentPos());
        EXPECT_TRUE(b.tran.Get()->ActiveSelf());
    }
    EXPECT_EQ(drawn[0], drawn[1]) << "the same seed draws the same spot";
    // Two floors with four slots each leave eight allowed spots. The comparison is exact, so the
    // drawn spot must come from the same slot calculation and not merely lie near a slot.
    bool onASlot = false;
    for (int f = 0; f < 2; ++f) {
        for (int k = 1; k <= 4; ++k) {
            Vec3 b = SceneMainData::GetBasePos(5, k, f, layout->floorDatas);
            onASlot = onASlot || (drawn[0] == engine::Vec2{b.x, b.y});
        }
    }
    EXPECT_TRUE(onASlot) << drawn[0].x << " " << drawn[0].y;

    // A layout without floors has no slot to draw from. The spot stays at {0, 0} and the problem
    // is only logged.
    SceneMainData::sceneData = std::make_shared<SceneData>();
    SceneBuidingData flat;
    flat.tran = BuildingView();
    flat.SetFindPosTrue(1, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(flat.currentPos(), (engine::Vec2{0, 0}));
    EXPECT_TRUE(log.Contains("no floors"));
}

// ------------------------------------------------------------------ collectables

TEST_F(ObjectsTest, CollectablesHideForFifteenSecondsAndReportTheirCount) {
    // While laying out, a click shows the toast and reports no count. The same object is then
    // clicked in play mode, where counts do arrive.
    SceneMainData::IsUseEditorTool = true;
    SceneCollectData c;
    std::vector<std::int64_t> counts;
    c.OutClick = [&](SceneObject*, float, int, int, std::int64_t n) { counts.push_back(n); };
    SceneObject* picked = Make("copy");
    Make("click", Make("scale", picked));
    c.ClickItem(picked);
    EXPECT_EQ(WaitingToasts(), (std::vector<std::string>{"采集"}));
    EXPECT_TRUE(counts.empty());

    SceneMainData::IsUseEditorTool = false;
    struct Case {
        int min, max;
    };
    // A fixed count, a normal range and a reversed one. For {5, 4} the result must be awardMin,
    // that is 5, and a warning is logged.
    const Case cases[] = {{2, 2}, {1, 3}, {5, 4}};
    for (const Case& r : cases) {
        c.awardMin = r.min;
        c.awardMax = r.max;
        for (int i = 0; i < 20; ++i) {
            counts.clear();
            // The object is already hidden after the first of these clicks, but ClickItem still
            // reports a count on every call.
            c.ClickItem(picked);
            ASSERT_EQ(counts.size(), 1u);
            // For {5, 4} the lower bound is min(5, 4 + 1) = 5 and the upper bound is 5 as well.
            // For {1, 3} the bounds are 1 and 3.
            EXPECT_GE(counts[0], std::min(r.min, r.max + 1)) << r.min << ".." << r.max;
            EXPECT_LE(counts[0], r.min > r.max ? r.min : r.max) << r.min << ".." << r.max;
            if (r.min > r.max) {
                EXPECT_EQ(counts[0], r.min);
            }
        }
    }
    EXPECT_TRUE(log.Contains("above awardMax"));
    // Indexed by the count itself, so slot 0 stays unused. With even draws, the chance that 60
    // clicks miss one of three values is below one in a billion.
    std::vector<bool> seen(4, false);
    c.awardMin = 1;
    c.awardMax = 3;
    for (int i = 0; i < 60; ++i) {
        counts.clear();
        c.ClickItem(picked);
        seen[static_cast<std::size_t>(counts[0])] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]) << "both ends are drawn";
    EXPECT_FALSE(picked->ActiveSelf());
    // No frames run during the clicks, so the wait is measured from one moment. The checks at 14.5
    // s and 15.5 s leave half a second on each side of the limit.
    RunFor(14.5f);
    EXPECT_FALSE(picked->ActiveSelf());
    RunFor(1.0f);
    EXPECT_TRUE(picked->ActiveSelf()) << "back after 15 s";
}

TEST_F(ObjectsTest, CollectableInitPlacesCopiesAndSkeletonDefaults) {
    SceneCollectData c;
    SceneObject* copy = Make("copy");
    SceneObject* scale = Make("scale", copy);
    Make("pic", scale);
    SceneObject* plate = Make("namebg", Make("fontscale", scale));
    // The copy and its position asset belong together through the shared key 3.
    c.trans[3] = copy;
    c.posLsts[3] = std::make_shared<Vector3Asset>(4, 25, 2);
    c.Init({});
    // The asset holds {4, 25, 2}, but the 25 is not used as a height: y stays 0.
    EXPECT_EQ(copy->GetTransform().LocalPosition(), (Vec3{4, 0, 2}));
    EXPECT_FALSE(plate->ActiveSelf());
    c.LoadSkel(copy);
    EXPECT_EQ(c.skelId, 140038);
}

// ------------------------------------------------------------------ doors

class DoorTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        // This is the shared player record and not a copy, so moving its item in a test moves the
        // player that the door looks at.
        player = SceneMainData::OurItemPos;
        player->item = Make("player");
        SceneMainData::floorDatas =
            MakeFloors({MakeFloor({-100, 100, 0, 50}, 60), MakeFloor({-100, 100, 60, 110}, 60)});
        SceneMainData::SetOnFloorData(1);
        doorObj = Make("door");
        up = Make("up", doorObj);
        down = Make("down", doorObj);
    }
    // The wings are set before any frame runs, because the door starts on its first frame and does
    // not start without an upper wing. Its floor 2 matches floor index 1 of the players: the door
    // counts from one, they count from zero.
    SceneDoor* AddDoor(float x) {
        doorObj->GetTransform().SetLocalPosition({x, 0, 0});
        auto* d = doorObj->AddComponent<SceneDoor>();
        d->floor = 2;
        d->doorUp = up;
        d->doorDown = down;
        return d;
    }
    // The angle may come back in the 0 to 360 range, so callers fold values above 180: 270 becomes
    // -90.
    float UpAngle() const { return up->GetTransform().LocalEulerAngles().y; }
    std::shared_ptr<ItemPosData> player;
    SceneObject* doorObj = nullptr;
    SceneObject* up = nullptr;
    SceneObject* down = nullptr;
};

TEST_F(DoorTest, WhoMayOpenIt) {
    auto* d = AddDoor(0);
    RunFrames(1);
    struct Case {
        float doorX, otherX;
        int floor;
        bool opens;
    };
    // The distance is signed: the door opens while doorX - otherX is below 15. 20 - 5 = 15 fails,
    // 14.9 - 0 passes, and 0 - 100 = -100 passes although the other is far off on that side. The
    // floor index must also be 1.
    const Case cases[] = {{0, 10, 1, true},  {0, 100, 1, true},   {20, 10, 1, true}, {20, 5, 1, false},
                          {15, 0, 1, false}, {14.9f, 0, 1, true}, {0, 10, 0, false}, {20, 10, 2, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(d->IsNeedOpen(c.doorX, c.otherX, c.floor), c.opens)
            << c.doorX << " " << c.otherX << " " << c.floor;
    }
    struct Stand {
        float playerX;
        int playerFloor;
        bool open;
    };
    // With the door at 0, x = -20 gives 20 and stays shut, while x = -10 gives 10 and opens. The
    // last entry leaves our player on floor 0, so he cannot be the one who opens the door in the
    // checks below.
    const Stand stands[] = {{10, 1, true}, {-20, 1, false}, {-10, 1, true}, {10, 0, false}};
    for (const Stand& s : stands) {
        player->item.Get()->GetTransform().SetLocalPosition({s.playerX, 0, 0});
        SceneMainData::SetOnFloorData(s.playerFloor);
        EXPECT_EQ(d->CheckIsCanOpen(), s.open) << s.playerX << " on " << s.playerFloor;
    }
    auto other = std::make_shared<ItemPosData>();
    other->item = Make("other");
    other->item.Get()->GetTransform().SetLocalPosition({5, 0, 0});
    other->Floor = 1;
    PathFinding::Instance().OtherPlayerDatas[7] = other;
    EXPECT_TRUE(d->CheckIsCanOpen()) << "a shown other player on the floor";
    other->item.Get()->SetActive(false);
    EXPECT_FALSE(d->CheckIsCanOpen()) << "a hidden one does not count";
    // The other player is removed before the troop leader is tried, so that each opener is tested
    // alone.
    PathFinding::Instance().OtherPlayerDatas.clear();
    auto* troop = Make("troop")->AddComponent<FollowMt>();
    FollowMt::Instance = troop;
    troop->father = std::make_shared<ItemPosData>();
    troop->father->item = Make("leader");
    troop->father->Floor = 1;
    EXPECT_TRUE(d->CheckIsCanOpen()) << "the troop leader";
    // The instance is static and would outlast this test's objects.
    FollowMt::Instance = nullptr;
}

TEST_F(DoorTest, StartsAtItsStateThenChecksEveryTwentiethFrameAndSwingsOver120) {
    player->item.Get()->GetTransform().SetLocalPosition({5, 0, 0});
    SceneMainData::SetOnFloorData(1);
    auto* d = AddDoor(0);
    RunFrames(1);
    EXPECT_TRUE(d->isInited);
    EXPECT_EQ(d->modifyFloor, 1);
    EXPECT_TRUE(d->isOpened);
    EXPECT_FLOAT_EQ(d->currentRotaY, -90) << "set open at once";
    // 0 - (-40) = 40 is past the limit, so the next check has to close the door.
    player->item.Get()->GetTransform().SetLocalPosition({-40, 0, 0});
    int frames = 0;
    while (d->isOpened) {
        RunFrames(1);
        // Ends the loop if the door never closes, so a broken check fails the test instead of
        // hanging it.
        if (++frames > 40)
            break;
    }
    EXPECT_LE(frames, 20) << "the check comes on the 20th frame";
    EXPECT_FALSE(d->isOpened);
    RunFrames(60);
    // A swing of 90 degrees over 120 frames is 0.75 degrees a frame, so 60 frames bring -90 to
    // about -45. The tolerance of 1 covers a step already made when the loop ended.
    EXPECT_NEAR(d->currentRotaY, -45, 1.0f) << "half way after 60 frames";
    player->item.Get()->GetTransform().SetLocalPosition({5, 0, 0});
    // 25 frames are sure to contain one periodic check, which comes every 20.
    RunFrames(25);
    EXPECT_TRUE(d->isOpened) << "a new swing replaces the running one";
    // The check uses at most 20 frames and the swing 120. 25 + 125 = 150 frames cover both, even
    // though further checks run during the swing and must not restart it.
    RunFrames(125);
    EXPECT_EQ(d->currentRotaY, -90) << "ends exactly on the target";
    EXPECT_EQ(UpAngle() > 180 ? UpAngle() - 360 : UpAngle(), -90);
    EXPECT_TRUE(d->MoveIE.Empty());
}

TEST_F(DoorTest, AFullSwingTakes120FramesAndTheSettersAreInstant) {
    auto* d = AddDoor(0);
    player->item.Get()->GetTransform().SetLocalPosition({-50, 0, 0});
    RunFrames(1);
    // Puts the wings at 0 without a swing, so that DoorOpen has the full 90 degrees to travel.
    d->SetDoorClosed();
    d->DoorOpen();
    int frames = 1;  // the first step runs at once
    while (!d->MoveIE.Empty() && frames < 300) {
        // With the player at -50 the door should be shut, so a check during the loop would start
        // the opposite swing and spoil the frame count.
        d->sum = 0;  // keep the periodic check away
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 120);
    EXPECT_EQ(d->currentRotaY, -90);
    d->SetDoorClosed();
    EXPECT_FALSE(d->isOpened);
    EXPECT_EQ(d->currentRotaY, 0);
    d->SetDoorOpened();
    EXPECT_TRUE(d->isOpened);
    const float downY = down->GetTransform().LocalEulerAngles().y;
    EXPECT_NEAR(downY > 180 ? downY - 360 : downY, 90, 1e-3) << "the lower wing mirrors";
    d->doorDown = nullptr;
    d->SetDoorClosed();
    EXPECT_NEAR(UpAngle(), 0, 1e-3) << "a door without its lower wing still swings";
}

TEST_F(DoorTest, ADoorWithoutItsUpperWingNeverStarts) {
    auto* d = doorObj->AddComponent<SceneDoor>();
    d->floor = 2;
    // Longer than the 20-frame period, so neither the first frame nor a later check may start the
    // door.
    RunFrames(30);
    EXPECT_FALSE(d->isInited);
}

// ------------------------------------------------------------------ fade

TEST_F(ObjectsTest, FadesToAndFromBlack) {
    SceneObject* carrier = Make("EventSystem");
    auto* events = carrier->AddComponent<engine::ui::EventSystem>();
    // The fade switches input off and on through this shared pointer, so it is set before the
    // first fade call.
    SceneMainData::_eventSystem = events;
    auto* fade = Make("fade")->AddComponent<SceneFading>();
    int called = 0;
    fade->AddFadeInt([&] { ++called; });
    EXPECT_EQ(called, 1) << "not going to a story: at once";
    EXPECT_FALSE(events->Enabled()) << "input off";
    EXPECT_FALSE(fade->isBlack);
    // Even when there is nothing to fade, this call is needed to switch input back on after
    // AddFadeInt has switched it off.
    fade->AddFadeOut([&] { ++called; }, 0.02f, false);
    EXPECT_EQ(called, 2) << "not black: at once";
    EXPECT_TRUE(events->Enabled());

    SceneMainData::isGoingToStoryScene = true;
    fade->AddFadeInt([&] { ++called; });
    // The flag goes up when the fade starts, not when the screen has become black. The callback is
    // what marks the end.
    EXPECT_TRUE(fade->isBlack);
    // A step of 0.02 needs 1 / 0.02 = 50 frames. Checks at 48 and 52 allow for a frame or two of
    // rounding.
    RunFrames(48);
    EXPECT_EQ(called, 2);
    RunFrames(4);
    EXPECT_EQ(called, 3) << "about 50 frames at 0.02";
    fade->AddFadeInt([&] { ++called; });
    EXPECT_EQ(called, 4) << "already black: at once";
    // isBlack and the story flag drop as soon as the fade out begins, but input stays off until it
    // ends. At 0.1 a frame that takes about 10 frames, hence the 12 below.
    fade->AddFadeOut([&] { ++called; }, 0.1f, false);
    EXPECT_FALSE(fade->isBlack);
    EXPECT_FALSE(SceneMainData::isGoingToStoryScene);
    EXPECT_FALSE(events->Enabled());
    RunFrames(12);
    EXPECT_EQ(called, 5);
    EXPECT_TRUE(events->Enabled());
    // The screen is no longer black here, so without the last argument the callback would run at
    // once, as in the second call above. With it the fade really runs, for about 1 / 0.5 = 2
    // frames.
    fade->AddFadeOut([&] { ++called; }, 0.5f, true);
    EXPECT_EQ(called, 5) << "reset: counts as black";
    RunFrames(4);
    EXPECT_EQ(called, 6);
    fade->isBlack = true;
    fade->BlackReset();
    EXPECT_FALSE(fade->isBlack);
    // The event system belongs to this test's scene, so the static pointer must not outlive it.
    SceneMainData::_eventSystem = nullptr;
}

// ------------------------------------------------------------------ set-up component

class SetUpTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        PrepareScriptHost(HostBackend::Native);
        SceneObject* camObj = Make("camera");
        camObj->AddComponent<engine::ui::Camera>()->SetMain(true);
    }
    void TearDown() override {
        // The highlight camera is a static left behind by the component, so it is cleared before
        // the scene is torn down.
        SceneMainData::modeCamera = nullptr;
        ResetScriptHost();
        ObjectsTest::TearDown();
    }
};

TEST_F(SetUpTest, WhatTheSetUpDoesInEachKindOfScene) {
    struct Case {
        std::string scene;
        bool drum;
        bool removed;
    };
    // Only scene 1001 gets a SceneMove on the parent, and there the set-up component also removes
    // itself. In the other two it stays on its holder.
    const Case cases[] = {{"5301", false, false}, {"100", false, false}, {"1001", true, true}};
    for (const Case& c : cases) {
        EnterScene(c.scene);
        SceneObject* camObj = Make("camera");
        camObj->AddComponent<engine::ui::Camera>()->SetMain(true);
        // Cleared for each scene, so that a camera from the previous round cannot pass the check
        // below.
        SceneMainData::modeCamera = nullptr;
        SceneObject* parent = Make("world");
        SceneObject* holder = Make("setup", parent);
        holder->AddComponent<SceneCtrAdd>();
        EXPECT_NE(SceneMainData::modeCamera.Get(), nullptr) << c.scene << ": the highlight camera";
        // The highlight camera exists as soon as the component is added, while the drum and the
        // removal are checked after one frame.
        RunFrames(1);
        EXPECT_EQ(parent->GetComponent<SceneMove>() != nullptr, c.drum) << c.scene;
        EXPECT_EQ(holder->GetComponent<SceneCtrAdd>() == nullptr, c.removed) << c.scene;
    }
}

TEST_F(SetUpTest, SceneHundredFadesBackIn) {
    EnterScene("100");
    // The fade has to exist and be black before the set-up component is added. No frame runs
    // afterwards, because isBlack already drops when the fade out starts.
    auto* fade = Make("fade")->AddComponent<SceneFading>();
    fade->isBlack = true;
    Make("setup", Make("world"))->AddComponent<SceneCtrAdd>();
    EXPECT_FALSE(fade->isBlack);
}

}  // namespace
}  // namespace farsail::testing
