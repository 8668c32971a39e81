/*
 * Checks the geometry of anchored rectangles, the camera's mapping between world and screen, and
 * the scaling, sorting and group rules of canvases. The rectangle tests read sizes and positions
 * straight after a setter, with no frame in between, so the geometry has to be up to date at once.
 * The canvas scaler is different: its test runs a frame before reading the scale factor. Most
 * rectangle tests use a 400 x 200 parent with a centre pivot, whose edges lie at x = -200 and 200
 * and y = -100 and 100.
 */
#include "platform/engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"

namespace farsail::testing {
namespace {

using engine::Quat;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Axis;
using engine::ui::Edge;
using engine::ui::RectTransform;

class RectTransformTest : public UiFixture {};

// The size is the parent's size times the anchor span, plus sizeDelta. The rectangle starts at
// minus pivot times size, since its own space has the pivot as origin.
struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Rect expectedRect;   // in the element's own space
    // This is the anchor point plus the anchored position. For the top-left case the anchor is
    // (-200, 100) and the offset (5, -5), giving (-195, 95). With stretched anchors the pivot
    // picks the point between them: pivot x = 1 takes the right edge, so 200 - 10 = 190.
    Vec2 expectedLocal;  // pivot in the parent's space (parent rect 400 x 200, pivot centre)
};

TEST_F(RectTransformTest, RectFromAnchorsSizeDeltaAndParentTable) {
    const RectCase cases[] = {
        {"centred fixed",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {10, 20},
         {-50, -25, 100, 50},
         {10, 20}},
        {"lower-left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0, 0}, {0, 0, 100, 50}, {0, 0}},
        {"anchored top-left", {0, 1}, {0, 1}, {0, 1}, {80, 40}, {5, -5}, {0, -40, 80, 40}, {-195, 95}},
        {"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}},
        {"stretched inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {-190, -95, 380, 190}, {0, 0}},
        {"stretched width, pivot right",
         {0, 0.5f},
         {1, 0.5f},
         {1, 0.5f},
         {-40, 30},
         {-10, 0},
         {-360, -15, 360, 30},
         {190, 0}},
        {"half-stretched", {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 200, 200}, {0, -100}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& parent =
            Element("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
        RectTransform& child =
            Element("child", Obj(parent), c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchored);
        EXPECT_EQ(child.GetRect(), c.expectedRect);
        Vec3 local = child.GetTransform().LocalPosition();
        ExpectNear(Vec2{local.x, local.y}, c.expectedLocal);
        // Reading the anchored position back shows that the conversion to a local position loses
        // nothing.
        ExpectNear(child.AnchoredPosition(), c.anchored);
        engine.DestroyImmediate(Obj(parent));
    }
}

TEST_F(RectTransformTest, ParentResizeKeepsAnchoredPositionsAndStretchesChildren) {
    RectTransform& parent = Element("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
    RectTransform& corner = Element("corner", Obj(parent), {1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10});
    RectTransform& fill = Element("fill", Obj(parent), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20});
    RectTransform& grandchild = Element("grand", Obj(fill), {0, 0}, {0, 0}, {0, 0}, {10, 10}, {1, 1});

    // Only the parent is touched; the children and the grandchild must follow through the
    // hierarchy.
    parent.SetSizeDelta({600, 300});
    ExpectNear(corner.AnchoredPosition(), {-10, -10});
    Vec3 cornerLocal = corner.GetTransform().LocalPosition();
    // The parent's top-right corner is now (300, 150), and the kept offset of (-10, -10) leads to
    // (290, 140).
    ExpectNear(Vec2{cornerLocal.x, cornerLocal.y}, {290, 140});
    EXPECT_EQ(fill.GetRect(), (Rect{-290, -140, 580, 280}));
    Vec3 grandLocal = grandchild.GetTransform().LocalPosition();
    // The fill has no offset of its own, so its lower-left corner lies at (-290, -140). The
    // grandchild sits one unit in from there, which shows that a resize passes through a stretched
    // element.
    ExpectNear(Vec2{grandLocal.x, grandLocal.y}, {-289, -139});
}

TEST_F(RectTransformTest, OffsetsSizeAlongAxisAndInsetFromEdges) {
    RectTransform& parent = Element("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
    RectTransform& child = Element("child", Obj(parent), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // Offsets are measured from the anchor corners: the lower-left corner lands at (-200 + 10,
    // -100 + 20) and the upper-right at (200 - 30, 100 - 40).
    child.SetOffsetMin({10, 20});
    child.SetOffsetMax({-30, -40});
    // The size is 360 x 140. With a centre pivot the rectangle therefore starts at (-180, -70),
    // although the world corner is at (-190, -80), because the pivot itself has moved to (-10,
    // -10).
    EXPECT_EQ(child.GetRect(), (Rect{-180, -70, 360, 140}));
    ExpectNear(child.OffsetMin(), {10, 20});
    ExpectNear(child.OffsetMax(), {-30, -40});
    auto corners = child.GetWorldCorners();
    ExpectNear(corners[0], {-190, -80, 0});
    ExpectNear(corners[2], {170, 60, 0});

    // The anchors stay stretched over 400 units, so a width of 100 can only come from a sizeDelta
    // of 100 - 400 = -300.
    child.SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(child.GetRect().width, 100);
    EXPECT_EQ(child.AnchorMin(), (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(child.SizeDelta().x, -300);

    RectTransform& item = Element("item", Obj(parent));
    // A call for one edge settles position and size on that axis alone, so two calls are needed to
    // place the item fully.
    item.SetInsetAndSizeFromParentEdge(Edge::Top, 15, 30);
    item.SetInsetAndSizeFromParentEdge(Edge::Left, 5, 60);
    auto ic = item.GetWorldCorners();
    ExpectNear(ic[1], {-195, 85, 0});  // top-left: 5 from the left edge, 15 below the top
    ExpectNear(ic[3], {-135, 55, 0});
    // This replaces the earlier placement from the left edge, while the top stays at 85. The right
    // edge is 200 - 10 = 190.
    item.SetInsetAndSizeFromParentEdge(Edge::Right, 10, 20);
    ExpectNear(item.GetWorldCorners()[2], {190, 85, 0});
}

// The same four corners are read first in the leaf's own space and then through rotation, scale
// and translation, to check the order in which the chain is applied.
TEST_F(RectTransformTest, WorldCornersThroughScaledRotatedChain) {
    RectTransform& root = Element("root", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
    root.GetTransform().SetLocalPosition({100, 50, 0});
    root.GetTransform().SetLocalScale({2, 2, 1});
    RectTransform& mid =
        Element("mid", Obj(root), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {50, 0});
    mid.GetTransform().SetLocalEulerAngles({0, 0, 90});
    RectTransform& leaf = Element("leaf", Obj(mid), {0, 0}, {0, 0}, {0, 0}, {20, 10}, {0, 0});
    // leaf's lower-left corner sits at mid's lower-left corner (-50, -50) in mid's space.
    auto local = leaf.GetLocalCorners();
    ExpectNear(local[0], {0, 0, 0});
    ExpectNear(local[1], {0, 10, 0});
    ExpectNear(local[2], {20, 10, 0});
    ExpectNear(local[3], {20, 0, 0});
    auto world = leaf.GetWorldCorners();
    // mid point (x, y) -> rotate 90: (-y, x) -> + (50, 0) -> * 2 -> + (100, 50).
    auto map = [](float x, float y) { return Vec3{(-y + 50) * 2 + 100, x * 2 + 50, 0}; };
    ExpectNear(world[0], map(-50, -50));
    // The corner order follows the leaf's own axes, not the screen: after the quarter turn its
    // top-left corner lies to the left of its lower-left one.
    ExpectNear(world[1], map(-50, -40));
    ExpectNear(world[2], map(-30, -40));
    ExpectNear(world[3], map(-30, -50));
}

TEST_F(RectTransformTest, PivotChangeKeepsAnchoredPositionAndMovesTheRectangle) {
    RectTransform& parent = Element("parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200});
    RectTransform& child = Element("child", Obj(parent), {0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 40}, {0, 20});
    // The stretched anchors make the reference point follow the pivot, here from the middle of the
    // parent's bottom edge to its left end.
    child.SetPivot({0, 0});
    ExpectNear(child.AnchoredPosition(), {0, 20});
    EXPECT_EQ(child.GetRect(), (Rect{0, 0, 400, 40}));
    // The lower-left corner is now the pivot, 20 above the parent's bottom edge at -100. Before
    // the change it lay at -100, so the rectangle has moved up by 20.
    ExpectNear(child.GetWorldCorners()[0], {-200, -80, 0});
}

// ---------------------------------------------------------------- cameras and screen mappings

class CameraTest : public UiFixture {};

TEST_F(CameraTest, MainAndEnabledCamerasAndMissingCamera) {
    EXPECT_EQ(engine::ui::Camera::Main(), nullptr);
    auto* a = Make("uicam")->AddComponent<engine::ui::Camera>();
    auto* b = Make("Main Camera")->AddComponent<engine::ui::Camera>();
    b->SetMain(true);
    EXPECT_EQ(engine::ui::Camera::Main(), b);
    EXPECT_EQ(engine::ui::Camera::AllCameras().size(), 2u);
    b->SetEnabled(false);
    // The first camera is still enabled, yet it does not step in as main, so callers must be
    // prepared for null.
    EXPECT_EQ(engine::ui::Camera::Main(), nullptr);
    EXPECT_EQ(engine::ui::Camera::AllCameras(), std::vector<engine::ui::Camera*>{a});
    EXPECT_EQ(a->Name(), "uicam");
}

TEST_F(CameraTest, OrthographicWorldToScreenAndBackThroughRect) {
    engine.App().screenWidth = 1600;
    engine.App().screenHeight = 800;
    auto* cam = Make("cam")->AddComponent<engine::ui::Camera>();
    // The value is half the visible height. On 1600 x 800 pixels, 8 units of height make 100
    // pixels per unit.
    cam->orthographicSize = 4;  // 8 units high, 16 wide
    cam->GetTransform().SetPosition({10, 0, -10});
    Vec3 s = cam->WorldToScreenPoint({10, 0, 0});
    // The third component is the distance in front of the camera: from z = -10 to z = 0 is 10.
    ExpectNear(s, {800, 400, 10});
    s = cam->WorldToScreenPoint({18, 4, 0});
    ExpectNear(s, {1600, 800, 10});
    // The view is now 800 x 800 pixels with its centre at x = 1200, so a point 4 units right of
    // the camera lands at 1600.
    cam->SetViewportRect({0.5f, 0, 0.5f, 1});  // right half: aspect 1
    ExpectNear(cam->WorldToScreenPoint({14, 4, 0}), {1600, 800, 10});

    RectTransform& rt = Element("rt", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {2, 2});
    rt.GetTransform().SetPosition({10, 0, 0});
    auto local = engine::ui::rect_util::ScreenPointToLocalPointInRectangle(rt, {1400, 500}, cam);
    ASSERT_TRUE(local.has_value());
    // The point is (1400 - 1200) / 100 = 2 right and (500 - 400) / 100 = 1 up. The conversion
    // answers for the whole plane of the rectangle, so a result outside the 2 x 2 area is still a
    // value.
    ExpectNear(*local, {2, 1});
    EXPECT_FALSE(engine::ui::rect_util::RectangleContainsScreenPoint(rt, {1400, 500}, cam));
    EXPECT_TRUE(engine::ui::rect_util::RectangleContainsScreenPoint(rt, {1200, 450}, cam));
    auto world = engine::ui::rect_util::ScreenPointToWorldPointInRectangle(rt, {1400, 500}, cam);
    ASSERT_TRUE(world.has_value());
    ExpectNear(*world, {12, 1, 0});
    // Screen space without a camera: world x, y are pixels.
    auto screenLocal = engine::ui::rect_util::ScreenPointToLocalPointInRectangle(rt, {10.5f, 0.25f}, nullptr);
    ASSERT_TRUE(screenLocal.has_value());
    ExpectNear(*screenLocal, {0.5f, 0.25f});
}

TEST_F(CameraTest, PerspectiveProjectionCentreAndEdge) {
    engine.App().screenWidth = 1000;
    engine.App().screenHeight = 1000;
    auto* cam = Make("cam")->AddComponent<engine::ui::Camera>();
    cam->orthographic = false;
    // At 90 degrees the half-height equals the depth, so at depth 5 the point (5, 5) falls on the
    // top-right corner of a square screen.
    cam->fieldOfView = 90;
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {500, 500, 5});
    ExpectNear(cam->WorldToScreenPoint({5, 5, 5}), {1000, 1000, 5});
    engine::ui::Ray ray = cam->ScreenPointToRay({1000, 500});
    ExpectNear(ray.direction, Vec3{1, 0, 1}.Normalized());
}

// ---------------------------------------------------------------- canvases

class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, OverlayRootCoversScreenWithScalerMatchingWidth) {
    engine.App().screenWidth = 2048;
    engine.App().screenHeight = 1536;
    auto* canvasObj = Make("UICanvas");
    auto* canvas = canvasObj->AddComponent<engine::ui::Canvas>();
    auto* scaler = canvasObj->AddComponent<engine::ui::CanvasScaler>();
    scaler->uiScaleMode = engine::ui::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1024, 750};
    scaler->matchWidthOrHeight = 0;
    RectTransform& child = Element("full", canvasObj, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // The scaler applies its factor during the frame, so the canvas size and the corners are read
    // after it.
    RunFrames(1);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    // The canvas is measured in scaled units: 2048 / 2 by 1536 / 2. Matching the width leaves the
    // height at 768 instead of the reference 750.
    EXPECT_EQ(RectTransform::Of(canvasObj)->Size(), (Vec2{1024, 768}));
    auto corners = child.GetWorldCorners();
    ExpectNear(corners[0], {0, 0, 0});
    ExpectNear(corners[2], {2048, 1536, 0});
    scaler->matchWidthOrHeight = 1;
    RunFrames(1);
    EXPECT_NEAR(canvas->ScaleFactor(), 1536.0f / 750.0f, 1e-4f);
}

TEST_F(CanvasTest, SortingOverridesLayersAndGroups) {
    engine::ui::sorting_layers::Register("Tip1");
    auto* rootObj = Make("root");
    auto* root = rootObj->AddComponent<engine::ui::Canvas>();
    root->SetSortingOrder(3);
    auto* innerObj = Make("inner", rootObj);
    auto* inner = innerObj->AddComponent<engine::ui::Canvas>();
    EXPECT_FALSE(inner->IsRootCanvas());
    // Until it overrides sorting, a nested canvas is sorted as part of the one above it.
    EXPECT_EQ(inner->SortingCanvas(), root);
    inner->SetOverrideSorting(true);
    inner->SetSortingLayerName("Tip1");
    inner->SetSortingOrder(10);
    EXPECT_EQ(inner->SortingCanvas(), inner);
    EXPECT_EQ(engine::ui::sorting_layers::Value(inner->SortingLayerName()), 1);
    EXPECT_EQ(engine::ui::sorting_layers::Value("Default"), 0);
    // An unregistered layer name gets the same value as Default, not an error.
    EXPECT_EQ(engine::ui::sorting_layers::Value("Nowhere"), 0);

    auto* g1 = rootObj->AddComponent<engine::ui::CanvasGroup>();
    auto* g2 = innerObj->AddComponent<engine::ui::CanvasGroup>();
    g1->alpha = 0.5f;
    g2->alpha = 0.5f;
    auto* leaf = Make("leaf", innerObj);
    // The alphas of the groups up the hierarchy multiply: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(engine::ui::CanvasGroup::InheritedAlpha(leaf), 0.25f);
    // The walk upwards stops at this group, which still counts itself: alpha is 0.5, and the
    // root's blocksRaycasts no longer reaches the leaf.
    g2->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(engine::ui::CanvasGroup::InheritedAlpha(leaf), 0.5f);
    g1->blocksRaycasts = false;
    EXPECT_TRUE(engine::ui::CanvasGroup::BlocksRaycasts(leaf));
    g2->ignoreParentGroups = false;
    EXPECT_FALSE(engine::ui::CanvasGroup::BlocksRaycasts(leaf));
}

}  // namespace
}  // namespace farsail::testing
