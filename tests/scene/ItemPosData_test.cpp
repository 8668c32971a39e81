/*
 * Checks the view of one scene figure by binding it to a small hand-built node tree and calling
 * its methods directly. Binding fills in the parts, scales and speeds that facing, animation and
 * mounting read later, so a test that looks at the figure binds first. Scene type, story flags,
 * the own role id and the open-info flag are static and shared by the views, so they are set
 * before the call that depends on them. Mount speed factors come from table rows held in memory.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/PlatformService.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Renderers.h"
#include "platform/skeleton/Skeleton.h"
#include "scene/ItemPosData.h"
#include "scene/SceneFixture.h"
#include "scene/SceneHigh.h"
#include "scene/SceneMove.h"
#include "tables/manager/LookupFixture.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using skeleton::SkeletonAnimation;
using skeleton::SkeletonDataAsset;
using tables::testing::RowOf;
using tables::testing::Rows;
using SceneType = tableMenu::scene_type;

// The tests keep their views on the stack and point them at nodes made by the scene fixture.
// Static flags would otherwise carry over from one test to the next, so SetUp puts them back to a
// known state.
class ViewTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The memory source goes in before the cache is cleared, so the next row lookup has to
        // read the text set below and not a row kept from an earlier test.
        PlatformService<tables::TableTextSource>::Install(texts);
        TableCache::Instance().clear();
        // In addition, "^" separates entries and "#" separates the fields of one entry. The speed
        // factor is the third field of an entry that starts with 20: mount 5 gives 1.5, mount 6
        // has no such entry and keeps the base speed, and mount 7 gives 2.
        texts->Set("Mounts", Rows({RowOf<Table::Mounts>({{"id", "5"},
                                                         {"addition", "3#1#2^20#0#1.5^7#7#7"},
                                                         {"rideidle", "ri"},
                                                         {"riderun", "rr"}}),
                                   RowOf<Table::Mounts>({{"id", "6"}, {"addition", "3#1#2"}}),
                                   RowOf<Table::Mounts>({{"id", "7"}, {"addition", "20#0#x^20#0#2"}})}));
        SceneMainData::isInSceneStory = false;
        SceneMainData::isPlayingStoryC = false;
        SceneMainData::TipsTaskHand = false;
        SceneMainData::isOpenRoleInfo = false;
        SceneHigh::Instance().clear();
        RunFrames(1);  // the frame time the steps use
    }
    void TearDown() override {
        // The rows go before the source they were read from, and the base fixture is torn down
        // last.
        TableCache::Instance().clear();
        PlatformService<tables::TableTextSource>::Reset();
        SceneTest::TearDown();
    }
    // A character node: node / first child "scale" / "spine" (figure with idle, run,
    // search, spc, taunt) and "click".
    SceneObject* Character(ItemPosData& view, bool withFigure = true) {
        SceneObject* node = Make("role");
        SceneObject* scale = Make("scale", node);
        Make("click", scale);
        if (withFigure) {
            SceneObject* spine = Make("spine", scale);
            // The negative x is the figure's own facing, to the left. Binding keeps this scale as
            // scaleDif and its mirror (2, 2, 1) as scale, and SetDir switches between the two.
            spine->GetTransform().SetLocalScale(Vec3{-2, 2, 1});
            auto* data = engine::NewAsset<SkeletonDataAsset>("role_SkeletonData");
            data->skins = {"default"};
            data->bones = {{"root", -1, 0, 0, 0, 1, 1}};
            // The lengths matter to the tests: spc and taunt last 0.5 s, so running 40 frames is
            // enough to see either of them complete.
            data->animations = {{"idle", 1.0f, {}}, {"run", 0.5f, {}},   {"search", 1.0f, {}},
                                {"spc", 0.5f, {}},  {"taunt", 0.5f, {}}, {"attack", 0.5f, {}}};
            // The data asset has to be assigned before Initialize, which builds the animation
            // state from it.
            auto* skel = spine->AddComponent<SkeletonAnimation>();
            skel->skeletonDataAsset = data;
            skel->Initialize(false);
        }
        // Only the node and its scale child are set here. The figure, its skeleton and the keys
        // are filled in by the SetTran call that the test makes afterwards.
        view.item = node;
        view.scaleTran = scale;
        return node;
    }
    // Reads track 0 and gives an empty string when nothing plays there. It goes through skeAni, so
    // the view must already be bound to a node with a figure.
    std::string Playing(const ItemPosData& view) const {
        auto entry = view.skeAni->State()->GetCurrent(0);
        return entry ? entry->AnimationName() : "";
    }
    std::shared_ptr<tables::MemoryTableTextSource> texts = std::make_shared<tables::MemoryTableTextSource>();
};

TEST_F(ViewTest, BindingTakesTheFigureItsFacingScalesAndASortingGroup) {
    ItemPosData view;
    SceneObject* node = Character(view);
    // The same number as the key "77" passed to SetTran below, which is what makes this view the
    // player's own.
    SceneMainData::OurRoleId = 77;
    // Set before the bind, because the sorting order of 70 is read straight after it with no step
    // in between.
    view.currentPos = Vec2{0, 30.5f};
    view.SetTran(node, "", 3, "77", nullptr, false, true);
    EXPECT_TRUE(view.isMe && view.isPlayer);
    EXPECT_EQ(view.activeIndex, 3);
    EXPECT_EQ(view.scale, (Vec3{2, 2, 1})) << "scale faces right";
    EXPECT_EQ(view.scaleDif, (Vec3{-2, 2, 1}));
    ASSERT_NE(view.SortGroup.Get(), nullptr);
    EXPECT_EQ(view.SortGroup->sortingOrder, 70);
    EXPECT_EQ(Playing(view), "idle");
    EXPECT_FLOAT_EQ(view.speedX, 10);
    // Binding with SetTran puts the click listener on the "click" node. Tests that do not need
    // clicks use SetTranWithOutClick.
    EXPECT_NE(node->GetTransform().Find("scale/click")->Owner().GetComponent<EventTriggerListener>(),
              nullptr);
    // False means facing right and uses the mirrored scale; true goes back to the figure's own
    // left-facing scale.
    view.SetDir(false);
    EXPECT_EQ(view.child->GetTransform().LocalScale(), (Vec3{2, 2, 1}));
    view.SetDir(true);
    EXPECT_EQ(view.child->GetTransform().LocalScale(), (Vec3{-2, 2, 1}));
    EXPECT_FALSE(view.isLeft) << "SetDir leaves isLeft to its callers";
}

// The longer axis of the way moves at its full speed, and the other axis at its own speed times
// the ratio of the two distances. For a target at (10, 1) that is sx in x and a tenth of sy in y;
// for (1, 10) it is a tenth of sx and the whole of sy. The direction only changes the signs.
TEST_F(ViewTest, MoveToPosByRegimeSignAndFactor) {
    // The walk begins at the origin in each row, so expect is both the new position and the step
    // taken. reached is the value wanted in isMoveOneOver after the one call.
    struct Case {
        const char* name;
        Vec2 begin, target;
        bool player, story, chasing, sea;
        Vec2 expect;
        bool reached;
    };
    const float dt = kFrameTime;
    // The full step of one frame on each axis, from the speeds 10 and 6 given to the view in the
    // loop.
    const float sx = 10 * dt, sy = 6 * dt;
    // A full step would overshoot the target 0.1 away, so the result is the target itself and
    // counts as reached. The player row starts 7.1 away with findMinDis 7: after one step less
    // than 7 is left, so the walk is over although the point is not reached. While a story plays
    // that distance is ignored. Chasing multiplies the step by 1.2, and the sea multiplies x by 2.
    const Case cases[] = {
        {"along the axis", {0, 0}, {10, 1}, false, false, false, false, {sx, 0.1f * sy}, false},
        {"along, backwards", {0, 0}, {-10, -1}, false, false, false, false, {-sx, -0.1f * sy}, false},
        {"along, never passes", {0, 0}, {0.1f, 0.01f}, false, false, false, false, {0.1f, 0.01f}, true},
        {"a turn", {0, 0}, {1, 10}, false, false, false, false, {0.1f * sx, sy}, false},
        {"a turn down", {0, 0}, {-1, -10}, false, false, false, false, {-0.1f * sx, -sy}, false},
        {"the player stops short", {0, 0}, {7.1f, 0}, true, false, false, false, {sx, 0}, true},
        {"a story walks it to the point", {0, 0}, {7.1f, 0}, true, true, false, false, {sx, 0}, false},
        {"chasing a free target", {0, 0}, {10, 0}, false, false, true, false, {1.2f * sx, 0}, false},
        {"at sea x doubles", {0, 0}, {10, 0}, false, false, false, true, {2 * sx, 0}, false},
    };
    for (const Case& c : cases) {
        ItemPosData view;
        ItemPosData target;
        view.speedX = 10;
        view.speedY = 6;
        view.findMinDis = 7;
        view.isMe = c.player;
        // posesRef writes the list directly, without the poses setter, which can refuse a new
        // path.
        view.posesRef() = {c.target};
        SceneMainData::isPlayingStoryC = c.story;
        SceneMainData::sceneType = c.sea ? SceneType::Sea : SceneType{};
        if (c.chasing)
            view.findTarget = &target;
        const Vec2 p = view.MoveToPos(c.begin, c.target);
        EXPECT_NEAR(p.x, c.expect.x, 1e-4) << c.name;
        EXPECT_NEAR(p.y, c.expect.y, 1e-4) << c.name;
        EXPECT_EQ(view.isMoveOneOver, c.reached) << c.name;
    }
    // The last row leaves the scene type at sea, which would double the x steps measured below.
    SceneMainData::isPlayingStoryC = false;
    SceneMainData::sceneType = {};
    // A story in the scene scales both speeds.
    ItemPosData view, target, other;
    view.speedX = 10;
    view.storymoveSpeed = 0.5f;
    // This flag scales the speed by storymoveSpeed, here to half a step. It is separate from
    // isPlayingStoryC, which the table above used for the stopping distance.
    SceneMainData::isInSceneStory = true;
    EXPECT_NEAR(view.MoveToPos({0, 0}, {10, 0}).x, 0.5f * sx, 1e-5);
    SceneMainData::isInSceneStory = false;
    // A chase started the normal way is faster: the target's list holds the chaser, the
    // chaser's own list is empty. A chaser that is itself chased keeps its speed.
    view.serKey = "8";
    // BeginFind writes the chaser's serKey into the target's isFinded, so the key has to be set
    // first.
    view.BeginFind(target);
    ASSERT_EQ(target.isFinded, (std::vector<std::string>{"8"}));
    EXPECT_NEAR(view.MoveToPos({0, 0}, {10, 0}).x, 1.2f * sx, 1e-5);
    other.serKey = "9";
    // Now view is itself chased: its own isFinded holds "9", and the 1.2 factor is gone until
    // EndFind takes that key out again.
    other.BeginFind(view);
    EXPECT_NEAR(view.MoveToPos({0, 0}, {10, 0}).x, sx, 1e-5);
    other.EndFind(view);
    EXPECT_NEAR(view.MoveToPos({0, 0}, {10, 0}).x, 1.2f * sx, 1e-5);
    view.EndFind(target);
    EXPECT_NEAR(view.MoveToPos({0, 0}, {10, 0}).x, sx, 1e-5) << "no chase, no factor";
}

// Each StepPos moves towards the first point of the list and removes points once they are reached.
// It returns true while there was something to walk to and false when the list was already empty.
TEST_F(ViewTest, StepPosDropsPointsAndIsFarUsesThePlayersTolerance) {
    ItemPosData view;
    Character(view);
    view.SetTranWithOutClick(view.item, 0, "9", nullptr, false);
    // The speeds are raised after the bind, since a bind through SetTran leaves speedX at 10. The
    // points lie 1 and 2 units apart, well within a step of 600 times the frame time.
    view.speedX = 600;  // one step reaches a near point
    view.speedY = 600;
    view.currentPos = Vec2{1, 1};
    view.poses({{2, 1}, {2, 1}, {4, 1}});
    EXPECT_TRUE(view.StepPos());
    EXPECT_TRUE(view.isRemovePosTrue);
    EXPECT_EQ(view.poses(), (std::vector<Vec2>{{4, 1}})) << "two equal points go at once";
    EXPECT_TRUE(view.StepPos());
    EXPECT_TRUE(view.poses().empty());
    EXPECT_FALSE(view.StepPos()) << "nothing left";
    EXPECT_EQ(Playing(view), "idle");

    // The two limits are separate: 3.9 and 1.9 lie inside 4 and 2, while 4.1 in x alone is already
    // far. With isMoveToMin the limit drops to 0.001, so even 0.01 counts as far.
    ItemPosData me;
    me.isMe = true;
    me.currentPos = Vec2{0, 0};
    me.posesRef() = {{3.9f, 1.9f}};
    EXPECT_FALSE(me.isFar()) << "the player's last point: 4 and 2";
    me.posesRef() = {{4.1f, 0}};
    EXPECT_TRUE(me.isFar());
    me.isMoveToMin = true;
    me.posesRef() = {{0.01f, 0}};
    EXPECT_TRUE(me.isFar()) << "otherwise 0.001";
    // Dividing by zero gives 0 here and not infinity, so a ratio with an empty axis stays usable.
    EXPECT_EQ(ItemPosData::AdivideB(1, 0), 0);
}

TEST_F(ViewTest, SpeedsBySceneAndMount) {
    struct Case {
        SceneType type;
        std::int32_t mount;
        float x, y, minDis;
    };
    // The base is 10 by 6. Mount 5 multiplies both by 1.5, giving 15 and 9, and the Inscene type
    // doubles that to 30 and 18. The scene type alone sets findMinDis: 4 on an island, 9 in
    // Inscene, otherwise 7.
    const Case cases[] = {
        {SceneType::Other, 0, 10, 6, 7},
        {SceneType::Other, 5, 15, 9, 7},
        {SceneType::Other, 6, 10, 6, 7},
        {SceneType::Island, 0, 10, 6, 4},
        {SceneType::Inscene, 5, 30, 18, 9},
        {SceneType::Other, 7, 20, 12, 7},  // a non-number entry is skipped, the last 20 counts
    };
    for (const Case& c : cases) {
        ItemPosData view;
        SceneMainData::sceneType = c.type;
        view.mountId = c.mount;
        view.SetSpeed();
        EXPECT_FLOAT_EQ(view.speedX, c.x) << static_cast<int>(c.type) << "/" << c.mount;
        EXPECT_FLOAT_EQ(view.speedY, c.y) << static_cast<int>(c.type) << "/" << c.mount;
        EXPECT_FLOAT_EQ(view.findMinDis, c.minDis);
    }
}

// SetAniIdle is expected once per frame and counts its own calls, so the test reaches the limits
// by calling it in a loop without running frames.
TEST_F(ViewTest, IdleCountersGiveTheHintAndTheVariants) {
    ItemPosData me;
    Character(me);
    SceneMainData::OurRoleId = 1;
    me.SetTranWithOutClick(me.item, 0, "1", nullptr, false);
    for (int i = 0; i < 400 && !SceneMainData::TipsTaskHand; ++i) me.SetAniIdle();
    EXPECT_TRUE(SceneMainData::TipsTaskHand);
    EXPECT_EQ(me.idleTaskIndex, 200);
    const int counted = me.idleIndex;
    // Another 400 calls would be more than enough for a variant, so an unchanged idleIndex shows
    // that counting has stopped while the hint is up.
    for (int i = 0; i < 400; ++i) me.SetAniIdle();
    EXPECT_EQ(me.idleIndex, counted) << "the own player stops at the hint, short of the variants";
    EXPECT_EQ(Playing(me), "idle");
    // Running takes the hint away and sets its counter back to 0, so the wait for the next hint
    // starts over.
    me.SetAniRun();
    EXPECT_FALSE(SceneMainData::TipsTaskHand);
    EXPECT_EQ(me.idleTaskIndex, 0);

    ItemPosData other;
    Character(other);
    other.SetTranWithOutClick(other.item, 0, "2", nullptr, false);
    other.isPlayer = true;
    // The variant is drawn at random. The seed makes the run repeatable, and the check below
    // accepts either outcome.
    engine.Random().Seed(11);
    int calls = 1;  // the binding's own call started the idle
    // The value -300 marks a variant being played. The first call starts the idle and the 300
    // after it count, hence 301; the limit of 1000 keeps a failure from looping forever.
    while (other.idleIndex != -300 && calls < 1000) {
        other.SetAniIdle();
        ++calls;
    }
    EXPECT_EQ(calls, 301);
    const std::string variant = Playing(other);
    EXPECT_TRUE(variant == "spc" || variant == "taunt") << variant;
    // When the variant completes, the view goes back to idle and sets the counter to 0, so the
    // next variant needs a full count again.
    RunFrames(40);  // the variant (0.5 s) completes
    EXPECT_EQ(Playing(other), "idle");
    EXPECT_EQ(other.idleIndex, 0) << "re-armed";
}

TEST_F(ViewTest, AServerActionHoldsUntilItCompletes) {
    ItemPosData view;
    Character(view);
    view.SetTranWithOutClick(view.item, 0, "3", nullptr, false);
    // Action 2 is "taunt" (0.5 s): locked, the run rule cannot replace it.
    view.ShowSerAni(2, true);
    EXPECT_TRUE(view.skeAni->State()->Locked());
    view.SetAniRun();
    EXPECT_EQ(Playing(view), "taunt");
    EXPECT_EQ(view.child->GetTransform().LocalScale(), view.scaleDif) << "faces the asked side";
    RunFrames(40);
    EXPECT_FALSE(view.skeAni->State()->Locked()) << "the completion unlocks";
    EXPECT_EQ(Playing(view), "idle") << "then the idle plays";

    log.Clear();
    // No action has this number. The call logs a line naming itself and leaves the idle running;
    // locking here would leave the figure stuck, with no completion to unlock it.
    view.ShowSerAni(987654, false);
    EXPECT_FALSE(view.skeAni->State()->Locked()) << "an action without a name locks nothing";
    EXPECT_EQ(Playing(view), "idle");
    bool logged = false;
    for (const LogLine& l : log.Lines()) logged |= l.message.find("ShowSerAni") != std::string::npos;
    EXPECT_TRUE(logged);
}

// Death locks the view in place. SetEndPos compares the new point with BeginPos: 0.05 away keeps
// the lock and empties the path, while 0.2 away counts as real movement and releases it.
TEST_F(ViewTest, DeathFreezeAttackRefusalAndChaseBookkeeping) {
    ItemPosData view;
    Character(view);
    view.serKey = "8";
    view.isDie(true);
    EXPECT_TRUE(view.isLockDie);
    view.BeginPos = Vec2{1, 1};
    view.posesRef() = {{5, 5}};
    view.SetEndPos(Vec2{1.05f, 1});
    EXPECT_TRUE(view.isLockDie);
    EXPECT_TRUE(view.poses().empty());
    EXPECT_FALSE(view.StepPos()) << "frozen";
    view.SetEndPos(Vec2{1.2f, 1});
    EXPECT_FALSE(view.isLockDie);

    view.isAtting = true;
    // This goes through the setter, which drops the path while isAtting is set; posesRef would
    // have stored it.
    view.poses({{9, 9}});
    EXPECT_TRUE(view.poses().empty()) << "refused while attacking";
    view.isAtting = false;

    ItemPosData target;
    view.BeginFind(target);
    EXPECT_EQ(target.isFinded, (std::vector<std::string>{"8"}));
    view.EndFind(target);
    EXPECT_TRUE(target.isFinded.empty());
    log.Clear();
    // The key is already gone from the list. The second EndFind changes nothing and logs that the
    // player, named by serKey, was not found.
    view.EndFind(target);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back().message, "isFinded找不到玩家:8");
}

TEST_F(ViewTest, ClicksOpenTheRightPopUp) {
    ItemPosData me;
    Character(me);
    SceneMainData::OurRoleId = 4;
    me.SetTranWithOutClick(me.item, 0, "4", nullptr, false);
    // A click on the own figure sets the info flag, isOur and the clicked role id, but adds no
    // pop-up name.
    me.ClickOur(nullptr);
    EXPECT_TRUE(SceneMainData::isOpenRoleInfo);
    EXPECT_TRUE(ItemPosData::isOur);
    EXPECT_EQ(ItemPosData::ClickRoleId, 4);
    EXPECT_TRUE(UIManager::OpenTipNames.empty()) << "the own player opens nothing";

    ItemPosData other;
    Character(other);
    other.serPosKey = 99;
    // The flag blocks the click before ClickRoleId is written, so the 4 left by the first click is
    // still there and not 99.
    SceneMainData::isOpenRoleInfo = true;
    other.ClickOur(nullptr);
    EXPECT_EQ(ItemPosData::ClickRoleId, 4) << "ignored while an info is open";

    int handled = 0;
    // A handler in OtherClickOur runs even though the info flag is still set, and it receives the
    // clicked view itself.
    other.OtherClickOur = [&](ItemPosData& v) { handled += &v == &other; };
    other.ClickOur(nullptr);
    EXPECT_EQ(handled, 1);
}

TEST_F(ViewTest, DieAndDel) {
    ItemPosData view;
    SceneObject* node = Character(view);
    view.SetTranWithOutClick(node, 0, "5", nullptr, false);
    SceneObject* marker = Make("hit");
    // The marker is hung under the "scale" child, 5.7 above its origin, and is kept in view.hit so
    // that Die can remove it.
    view.AddHitState(marker, false);
    EXPECT_EQ(marker->GetTransform().Parent(), node->GetTransform().Find("scale"));
    EXPECT_EQ(marker->GetTransform().LocalPosition(), (Vec3{0, 5.7f, 0}));
    view.slider = Make("slider");
    view.isFinding = true;
    view.Die();
    // A frame is run before the references are read, so that a destroy deferred to the end of the
    // frame has taken effect. They then read as null.
    RunFrames(1);
    EXPECT_EQ(view.hit.Get(), nullptr);
    EXPECT_EQ(view.slider.Get(), nullptr);
    EXPECT_FALSE(view.isFinding);
    EXPECT_NE(view.item.Get(), nullptr) << "Die keeps the object";
    view.Del();
    RunFrames(1);
    EXPECT_EQ(view.item.Get(), nullptr);
}

TEST_F(ViewTest, AMountSeatsTheFigureAndTheSeaDismounts) {
    ItemPosData view;
    SceneObject* node = Character(view);
    // ShowMount works on a node called "Mount" beside the figure, with one skeleton layer drawn
    // before the rider and one after.
    SceneObject* mount = Make("Mount", &node->GetTransform().Find("scale")->Owner());
    for (const char* layer : {"before", "after"}) {
        // The asset names are the mount id plus a layer number: "501_SkeletonData" for the before
        // layer and "502_SkeletonData" for the after layer.
        auto* data = engine::NewAsset<SkeletonDataAsset>(std::string("5") + (layer[0] == 'b' ? "01" : "02") +
                                                         "_SkeletonData");
        data->skins = {"default"};
        data->bones = {{"root", -1, 0, 0, 0, 1, 1}};
        data->animations = {{"idle", 1.0f, {}}, {"rideidle", 1.0f, {}}};
        auto* skel = Make(layer, mount)->AddComponent<SkeletonAnimation>();
        skel->skeletonDataAsset = data;
        skel->Initialize(false);
    }
    // The text holds a skeleton id, then "_" and the seat offset as x,y,z. This test figure has no
    // entry of its own, so the one under 130001 is used and seats it at (1, 2, 0).
    TableMgr::Instance().MountInfo[5]["130001"] = "130001_1,2,0";
    view.SetTranWithOutClick(node, 0, "6", nullptr, false);
    view.ShowMount(5);
    EXPECT_TRUE(view.showmount);
    EXPECT_EQ(view.SkelId, "130001") << "an unknown figure takes the default seat";
    EXPECT_EQ(view.pos, (Vec3{1, 2, 0}));
    // The rider's idle and run names come from the rideidle and riderun columns of the row for
    // mount 5.
    EXPECT_EQ(view.defaultIdleName, "ri");
    EXPECT_EQ(view.defaultRunName, "rr");
    EXPECT_FLOAT_EQ(view.speedX, 15) << "the mount's speed factor";
    SceneObject* seat = &node->GetTransform().Find("scale/spine")->Owner();
    view.SetDir(true);
    EXPECT_EQ(seat->GetTransform().LocalPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(view.mountbefore->Owner()->GetTransform().LocalScale(), view.scaleDif);
    // Turning mirrors the seat's x along with the scales of both mount layers; otherwise the rider
    // would slip to the wrong end of the mount.
    view.SetDir(false);
    EXPECT_EQ(seat->GetTransform().LocalPosition(), (Vec3{-1, 2, 0})) << "mirrored facing right";
    EXPECT_EQ(view.mountafter->Owner()->GetTransform().LocalScale(), view.scale);

    SceneMainData::sceneType = SceneType::Sea;
    // The same call with the same mount now undoes the ride: the mount node is hidden, the plain
    // idle name returns and the seat goes back to the origin.
    view.ShowMount(5);
    EXPECT_FALSE(view.showmount) << "at sea the rider dismounts";
    EXPECT_FALSE(mount->ActiveSelf());
    EXPECT_EQ(view.defaultIdleName, "idle");
    EXPECT_EQ(seat->GetTransform().LocalPosition(), (Vec3{0, 0, 0}));
    // The table manager is a singleton, so the seat entry has to be removed by hand.
    TableMgr::Instance().MountInfo.clear();
}

}  // namespace
}  // namespace farsail::testing
