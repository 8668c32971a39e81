/*
 * Checks the rectangle helpers of TranTool on elements whose size, pivot and position are known. A
 * range travels as a Vec4 holding low x, high x, low y and high y, and the point and overlap tests
 * take that same layout. The first test fixes how a range is derived from an element, and the
 * later ones feed such ranges back into the checks. The last test covers StepHud, which turns a
 * world point into a marker position through the camera.
 */
#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "util/toolbox/TranTool.h"

namespace {

using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::Vec4;
using farsail::engine::ui::RectTransform;

class TranToolRect : public farsail::testing::UiFixture {};

// Compares field by field within gtest's float tolerance and goes on after a mismatch, so one run
// reports each bound that is off.
void ExpectRange(Vec4 actual, Vec4 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.z, expected.z);
    EXPECT_FLOAT_EQ(actual.w, expected.w);
}

TEST_F(TranToolRect, RangesComeFromCornersZeroAndTwo) {
    // The pivot sits in the middle of a 200 by 100 element, so the local range reaches 100 to
    // either side in x and 50 in y.
    RectTransform& rt = Element("r", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
    ExpectRange(TranTool::GetRange(&rt), {-100, 100, -50, 50});
    rt.GetTransform().SetPosition({10, 20, 0});
    // The local range ignores position: the move to {10, 20} leaves it unchanged, and the
    // RectTransform and plain Transform arguments must agree.
    ExpectRange(TranTool::GetRange(&rt.GetTransform()), {-100, 100, -50, 50});
    // The world range is the local one shifted by the position: -100 + 10 = -90, 100 + 10 = 110,
    // -50 + 20 = -30 and 50 + 20 = 70.
    ExpectRange(TranTool::GetRangeWorld(&rt), {-90, 110, -30, 70});
    ExpectRange(TranTool::GetRangeWorld(&rt.GetTransform()), {-90, 110, -30, 70});
    // With a centred pivot the middle of the rectangle lies on the element's position, so the
    // expected result is the {10, 20, 0} set above.
    Vec3 centre = TranTool::GetInpectorEulers(Obj(rt));
    farsail::testing::ExpectNear(centre, {10, 20, 0});

    // A pivot in the lower-left corner moves the range, not its size.
    RectTransform& corner = Element("c", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    // The local origin is now the lower-left corner, so both axes start at 0 and end at the full
    // size.
    ExpectRange(TranTool::GetRange(&corner), {0, 200, 0, 100});
    // An object without a rectangle has the zero range.
    ExpectRange(TranTool::GetRangeWorld(&Make("plain")->GetTransform()), {0, 0, 0, 0});
}

TEST_F(TranToolRect, PointTestsOverACentredRectangle) {
    const Vec4 r{-100, 100, -50, 50};
    struct Case {
        const char* name;
        Vec2 p;
        // A point exactly on an edge is not out: x = 100 gives false, x = 101 gives true.
        bool outRange;  // CheckPosIsOutRange and CheckIsOut
        // False in these rows only for y at or below the low bound (-50 and -51); points to the
        // left, to the right or above give true.
        bool topLeft;   // CheckPosIsOutRangeTopAndLeft
        // Looks at y alone, so {-101, 0} is not out, and neither is a point on the top or bottom
        // edge.
        bool outY;      // CheckIsOutY
        // Leaves the edges out, unlike the y check below: x = -100 and x = 100 both give false.
        bool inX;       // CheckIsInX
        bool inY;       // CheckIsInY
        // Edges count on both axes, so this is not simply inX and inY together: at {100, 0} inX is
        // false while this is true.
        bool in;        // CheckIsIn
    } cases[] = {
        {"centre", {0, 0}, false, true, false, true, true, true},
        {"inside low", {-10, -60 + 20}, false, true, false, true, true, true},
        {"on the left edge", {-100, 0}, false, true, false, false, true, true},
        {"on the right edge", {100, 0}, false, true, false, false, true, true},
        {"on the bottom edge", {0, -50}, false, false, false, true, true, true},
        {"on the top edge", {0, 50}, false, true, false, true, true, true},
        {"left of it", {-101, 0}, true, true, false, false, true, false},
        {"right of it", {101, 0}, true, true, false, false, true, false},
        {"below it", {0, -51}, true, false, true, true, false, false},
        {"above it", {0, 51}, true, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TranTool::CheckPosIsOutRange(c.p, r), c.outRange) << c.name;
        EXPECT_EQ(TranTool::CheckIsOut(c.p, r), c.outRange) << c.name;
        EXPECT_EQ(TranTool::CheckPosIsOutRangeTopAndLeft(c.p, r), c.topLeft) << c.name;
        EXPECT_EQ(TranTool::CheckIsOutY(c.p, r), c.outY) << c.name;
        EXPECT_EQ(TranTool::CheckIsInX(c.p, r), c.inX) << c.name;
        EXPECT_EQ(TranTool::CheckIsInY(c.p, r), c.inY) << c.name;
        EXPECT_EQ(TranTool::CheckIsIn(c.p, r), c.in) << c.name;
    }
}

TEST_F(TranToolRect, OverlapAndStickOut) {
    // The frame spans (-100, 100, -50, 50) in world space.
    RectTransform& frame = Element("frame", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
    struct Case {
        const char* name;
        Vec2 size;
        Vec2 at;
        // True once some part crosses the frame; edges that coincide do not count, so the same
        // rectangle gives false.
        bool sticksOut;  // CheckIsOut(rt, frame range)
        // Needs a real gap. An element 50 wide at x = 125 starts at 100 and still shares the edge;
        // at x = 126 it starts at 101 and is apart.
        bool apart;      // CheckAllIsOut, both forms
    } cases[] = {
        {"nested", {50, 20}, {0, 0}, false, false},
        {"same rectangle", {200, 100}, {0, 0}, false, false},
        {"wider", {300, 20}, {0, 0}, true, false},
        {"sharing the right edge", {50, 50}, {125, 0}, true, false},
        {"sharing the top edge", {50, 50}, {0, 75}, true, false},
        {"crossing the left edge", {50, 50}, {-110, 0}, true, false},
        {"apart to the right", {50, 50}, {126, 0}, true, true},
        {"apart below", {50, 50}, {0, -76}, true, true},
    };
    const Vec4 range = TranTool::GetRangeWorld(&frame);
    for (const Case& c : cases) {
        RectTransform& rt = Element(c.name, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, c.size);
        // The centred pivot makes this the middle of the element, so {0, -76} with a height of 50
        // has its top at -51, just under the frame's -50.
        rt.GetTransform().SetPosition({c.at.x, c.at.y, 0});
        EXPECT_EQ(TranTool::CheckIsOut(&rt, range), c.sticksOut) << c.name;
        EXPECT_EQ(TranTool::CheckAllIsOut(&rt, range), c.apart) << c.name;
        EXPECT_EQ(TranTool::CheckAllIsOut(&rt.GetTransform(), &frame.GetTransform()), c.apart) << c.name;
        // The exact opposite of CheckAllIsOut, so a merely shared edge still counts as having a
        // part in.
        EXPECT_EQ(TranTool::CheckIsHaveIn(&rt.GetTransform(), &frame.GetTransform()), !c.apart) << c.name;
    }
}

TEST_F(TranToolRect, StepHudPlacesTheMarkerOverTheProjectedPoint) {
    engine.App().screenWidth = 800;
    engine.App().screenHeight = 600;
    farsail::engine::SceneObject* camObj = Make("camera");
    auto* camera = camObj->AddComponent<farsail::engine::ui::Camera>();
    // StepHud is handed no camera, so the scene offers this one as the main camera, and the
    // expected values use its projection.
    camera->SetMain(true);
    camera->orthographic = true;
    camera->orthographicSize = 5;
    camObj->GetTransform().SetPosition({0, 0, -10});

    farsail::engine::Transform& hud = Make("hud")->GetTransform();
    const Vec3 world{1, 2, 0};
    const Vec3 screen = camera->WorldToScreenPoint(world);
    // The offset is subtracted from the projected point, so {0, 40} lowers y by 40, and z ends at
    // 0.
    TranTool::StepHud(&hud, world, {0, 40});
    farsail::testing::ExpectNear(hud.Position(), {screen.x, screen.y - 40, 0});

    farsail::engine::Transform& father = Make("ship")->GetTransform();
    father.SetPosition({-2, 1, 3});
    const Vec3 fatherScreen = camera->WorldToScreenPoint({-2, 1, 3});
    // This overload projects the position of the given transform. Subtracting {10, -5} gives x -
    // 10 and y + 5, and the z of 3 does not reach the marker.
    TranTool::StepHud(&hud, &father, {10, -5});
    farsail::testing::ExpectNear(hud.Position(), {fatherScreen.x - 10, fatherScreen.y + 5, 0});
    // The projection is the camera's, not the world point itself.
    EXPECT_GT(fatherScreen.x, 100.0f);

    TranTool::StepHud(nullptr, world, {0, 40});  // a missing marker is ignored
}

}  // namespace
