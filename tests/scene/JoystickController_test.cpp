/*
 * Drives the on-screen joystick with queued pointer input, one frame at a time, and reads the
 * result from the knob, the static scene flags and the velocity of SceneMove. A press only arms
 * the stick; movement past a small distance begins the drag, and the release resets everything.
 * The last two tests cover the related slider that shifts the world, the camera turn and the
 * screen fit.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "scene/CameraMove.h"
#include "scene/JoystickController.h"
#include "scene/SceneFixture.h"
#include "scene/SceneHigh.h"
#include "scene/SceneMove.h"
#include "scene/SceneRecords.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/EventTriggerListener.h"
#include "ui/widgets/ScreenTool.h"
#include "util/GameTools.h"

namespace farsail::testing {
namespace {

using engine::SceneObject;
using engine::Vec2;
using engine::Vec3;
using engine::ui::RectTransform;
namespace input = engine::ui::input;

// A drum component, an event system and the world joystick: base 300 wide (radius
// 81) holding the light (child 0) and the knob (child 1).
class JoystickTest : public SceneTest {
protected:
    // The stick reads these static flags and hooks, so each one is put back before the parts
    // exist. The portal map is replaced by a new one, since a test adds a door to it.
    void SetUp() override {
        SceneTest::SetUp();
        GameTools::isPress = false;
        EventTriggerListener::IsLock = false;
        EventTriggerListener::IsFollowing = false;
        SceneMainData::isDragScroll = false;
        SceneMainData::isOurMatching = false;
        SceneMainData::EmptyClose = nullptr;
        SceneMainData::OnRolePointUp = nullptr;
        SceneMainData::isFinding = false;
        SceneMainData::isGoToScening = false;
        SceneMainData::NoClickPortalPos =
            std::make_shared<farsail::OrderedMap<std::int32_t, std::shared_ptr<NoClickPortalData>>>();
        SceneHigh::Instance().clear();
        // The event system and SceneMove are made before the stick, and the stick's child nodes
        // before its component. The one frame at the end lets the components start and find these
        // parts.
        Make("EventSystem")->AddComponent<engine::ui::EventSystem>();
        move = Make("world")->AddComponent<SceneMove>();
        SceneObject* stickObj = Make("stick");
        stickObj->AddComponent<RectTransform>();
        SceneObject* baseObj = Make("base", stickObj);
        auto* base = baseObj->AddComponent<RectTransform>();
        base->SetSizeDelta(Vec2{300, 300});
        Make("light", baseObj)->AddComponent<RectTransform>();
        knob = Make("knob", baseObj)->AddComponent<RectTransform>();
        stick = stickObj->AddComponent<JoystickController>();
        RunFrames(1);
    }
    void TearDown() override {
        EventTriggerListener::IsLock = false;
        GameTools::isPress = false;
        SceneTest::TearDown();
    }
    // The position is queued ahead of the button, so the press lands at the given point when the
    // frame reads the input.
    void Press(Vec2 at) {
        input::QueueMousePosition(at);
        input::QueueMouseButton(0, true);
        RunFrames(1);
    }
    void MoveTo(Vec2 at) {
        input::QueueMousePosition(at);
        RunFrames(1);
    }
    // Leaves the pointer where it was; only the button changes.
    void Release() {
        input::QueueMouseButton(0, false);
        RunFrames(1);
    }
    SceneMove* move = nullptr;
    JoystickController* stick = nullptr;
    RectTransform* knob = nullptr;
};

TEST_F(JoystickTest, StartTakesTheParts) {
    EXPECT_EQ(JoystickController::Instance(), stick);
    EXPECT_FLOAT_EQ(stick->joyRadius, 81);
    EXPECT_EQ(stick->joyCenter.Get(), knob);
}

TEST_F(JoystickTest, APressThatDoesNotMoveIsATapOnEmptySpace) {
    int taps = 0;
    SceneMainData::EmptyClose = [&](engine::Ref<SceneObject>) { ++taps; };
    auto door = std::make_shared<NoClickPortalData>();
    // The door lies under the player to show that releasing a mere tap does not trigger the portal
    // check.
    door->FunEventId = -10086;
    (*SceneMainData::NoClickPortalPos)[1] = door;  // the player stands on it
    Press(Vec2{100, 100});
    EXPECT_TRUE(stick->isCickDown());
    // Half a unit on each axis is too little to begin a drag. The move frame and the two after it
    // each report the tap, which makes 3; the press frame itself does not count.
    MoveTo(Vec2{100.5f, 100.5f});
    RunFrames(2);
    EXPECT_EQ(taps, 3) << "every held frame";
    EXPECT_FALSE(stick->isBeginDrag);
    Release();
    EXPECT_FALSE(stick->isCickDown());
    EXPECT_EQ(move->Velocity, (Vec2{0, 0})) << "no drive";
    EXPECT_FALSE(SceneMainData::isGoToScening) << "no portal check";
}

TEST_F(JoystickTest, ADragBeyondTheRadiusKeepsTheKnobOnTheCircleAndDrives) {
    int ups = 0;
    SceneMainData::OnRolePointUp = [&] { ++ups; };
    Press(Vec2{100, 100});
    // The first large move only begins the drag: the base is placed at the pointer, so offsets are
    // measured from (200, 100) from here on.
    MoveTo(Vec2{200, 100});
    EXPECT_TRUE(stick->isBeginDrag);
    EXPECT_TRUE(GameTools::isPress);
    EXPECT_EQ(stick->joyRange->AnchoredPosition(), (Vec2{200, 100})) << "the base jumps under the pointer";
    MoveTo(Vec2{500, 400});  // (300, 300) from the base
    // The offset (300, 300) is about 424 long and is cut to 81, leaving about 57.3 on each axis.
    // Its horizontal direction drives Velocity as (1, 0), while the vertical part goes to RotaVec
    // as 57.3 × 0.015, about 0.86.
    const Vec2 k = knob->AnchoredPosition();
    EXPECT_NEAR(k.Magnitude(), 81, 1e-3);
    EXPECT_NEAR(k.x, k.y, 1e-3) << "in the drag's direction";
    EXPECT_EQ(move->Velocity, (Vec2{1, 0}));
    EXPECT_NEAR(move->RotaVec, k.y * 0.015f, 1e-5);
    // Letting go centres the knob, hides the base, clears the press flag and calls the release
    // hook exactly once.
    Release();
    EXPECT_EQ(knob->AnchoredPosition(), (Vec2{0, 0}));
    EXPECT_FALSE(stick->joyRange->Owner()->ActiveSelf()) << "the base hides";
    EXPECT_FALSE(GameTools::isPress);
    EXPECT_EQ(ups, 1);
}

TEST_F(JoystickTest, AScrollListDragBlocksTheDriveAndTheReleaseClearsIt) {
    Press(Vec2{100, 100});
    // Set after the press, as a list does when it takes over a pointer that is already down. The
    // second move would push the knob 200 to the right, yet no velocity results.
    SceneMainData::isDragScroll = true;
    MoveTo(Vec2{200, 100});
    MoveTo(Vec2{400, 100});
    EXPECT_EQ(move->Velocity, (Vec2{0, 0}));
    Release();
    EXPECT_FALSE(SceneMainData::isDragScroll);
}

TEST_F(JoystickTest, TheLocksHoldTheStick) {
    // Each lock is tested alone, and it is cleared at the end of the pass so that it cannot hide a
    // failure of the next one.
    for (bool* lock :
         {&EventTriggerListener::IsLock, &EventTriggerListener::IsFollowing, &SceneMainData::isOurMatching}) {
        *lock = true;
        Press(Vec2{100, 100});
        EXPECT_FALSE(stick->isCickDown());
        Release();
        *lock = false;
    }
}

TEST_F(JoystickTest, TheWorldSliderStopsAtItsLimitOneWayOnly) {
    SceneObject* top = Make("top");
    // The fixture already has an object called "world". The slider has to find this one, which
    // sits beside its canvas under the same parent.
    SceneObject* world = Make("world", top);
    SceneObject* canvas = Make("canvas", top);
    SceneObject* panel = Make("panel", canvas);
    SceneObject* area = Make("area", panel);
    area->AddComponent<RectTransform>();
    Make("base", area)->AddComponent<RectTransform>()->SetSizeDelta(Vec2{100, 100});
    auto* slider = area->AddComponent<JoystickController5300>();
    RunFrames(1);
    EXPECT_EQ(slider->world.Get(), world);
    // This slider's radius is half the width of its base, 50 of 100, unlike the joystick's 81 of
    // 300.
    EXPECT_FLOAT_EQ(slider->joyRadius, 50);
    // The position starts 50 to the right of the old one, which is where steps to the right stop.
    SceneMainData::oldworldCurrentPos5300 = Vec2{10, 0};
    SceneMainData::worldCurrentPos5300 = Vec2{60, 0};
    slider->WorldMove(Vec2{1, 0});
    EXPECT_EQ(SceneMainData::worldCurrentPos5300, (Vec2{60, 0})) << "refused to the right";
    slider->WorldMove(Vec2{-1, 0});
    EXPECT_EQ(SceneMainData::worldCurrentPos5300, (Vec2{59, 0}));
    EXPECT_FLOAT_EQ(world->GetTransform().LocalPosition().x, 59);
    // The limit is checked before the step. At 59 the distance is 49, so a step of 2 is still
    // allowed and ends at 61, a distance of 51.
    slider->WorldMove(Vec2{2, 0});
    EXPECT_EQ(SceneMainData::worldCurrentPos5300, (Vec2{61, 0})) << "the last step may pass the limit";
}

TEST_F(JoystickTest, CameraMoveTurnsByThePointerAxesAndFitCamFitsTheScreen) {
    SceneObject* camObj = Make("camera");
    auto* cam = camObj->AddComponent<engine::ui::Camera>();
    SceneMainData::MainCamera = cam;
    camObj->AddComponent<CameraMove>();
    RunFrames(1);
    EXPECT_NEAR(Vec3::Dot(camObj->GetTransform().Forward(), Vec3::Forward()), 1, 1e-5) << "no axes, no turn";
    // An axis value of 5 at a speed of 2 turns the camera by 10 degrees. The value lasts for one
    // frame, so the next frame must leave the view unchanged.
    input::QueueAxis("Mouse X", 5);
    RunFrames(1);
    const Vec3 f = camObj->GetTransform().Forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * 180 / 3.14159265f, 10, 1e-2) << "Rotatespeed 2";
    RunFrames(1);
    EXPECT_NEAR(Vec3::Dot(camObj->GetTransform().Forward(), f), 1, 1e-5) << "the axis held one frame";
    EXPECT_NEAR(camObj->GetTransform().Up().y, 1, 1e-2) << "the world's up";
    // The pointer is static and would outlive the camera, which goes with the fixture.
    SceneMainData::MainCamera = nullptr;

    ScreenTool::isInited = false;
    Make("fit")->AddComponent<FitCam>();
    // The flag is set as soon as the component is added, without a frame being run.
    EXPECT_TRUE(ScreenTool::isInited);
}

}  // namespace
}  // namespace farsail::testing
