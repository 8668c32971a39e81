// [rect] Rectangle ranges, point and rectangle tests, screen placement.
//
// A range is the 4-vector (left, right, bottom, top) read from corner 0 (bottom-left)
// and corner 2 (top-right) of a rectangle transform. The bound inclusivity of each test
// is part of its contract: the recycling lists and drag widgets depend on it.
#include <array>

#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::Vec4;
using farsail::engine::ui::RectTransform;

namespace {

// With corner 0 at (10, 20) and corner 2 at (110, 70) the result is (10, 110, 20, 70): x and y
// hold the horizontal span, z and w the vertical one. Corners 1 and 3 are not read.
Vec4 RangeOf(const std::array<Vec3, 4>& corners) {
    return {corners[0].x, corners[2].x, corners[0].y, corners[2].y};
}

// The null test comes first because Alive() is called through the pointer.
bool NoRect(const RectTransform* rt) {
    return rt == nullptr || !rt->Alive();
}

}  // namespace

Vec4 TranTool::GetRange(RectTransform* rectTran) {
    if (NoRect(rectTran)) {
        // An unusable rectangle gives the default range and no error, so the tests built on
        // GetRangeWorld still run on it.
        return {};
    }
    return RangeOf(rectTran->GetLocalCorners());
}

Vec4 TranTool::GetRangeWorld(RectTransform* rectTran) {
    if (NoRect(rectTran)) {
        return {};
    }
    return RangeOf(rectTran->GetWorldCorners());
}

Vec4 TranTool::GetRange(Transform* transform) {
    // A null transform skips the lookup and reaches NoRect in the overload above as a null
    // rectangle.
    return GetRange(transform == nullptr ? nullptr : RectTransform::Of(transform));
}

Vec4 TranTool::GetRangeWorld(Transform* transform) {
    return GetRangeWorld(transform == nullptr ? nullptr : RectTransform::Of(transform));
}

// Gives the centre of the world range with z at 0. For (10, 110, 20, 70) that is x = 10 + 100 *
// 0.5 = 60 and y = 20 + 50 * 0.5 = 45.
Vec3 TranTool::GetInpectorEulers(SceneObject* myGo) {
    Vec4 r = GetRangeWorld(myGo == nullptr ? nullptr : RectTransform::Of(myGo));
    return {r.x + (r.y - r.x) * 0.5f, r.z + (r.w - r.z) * 0.5f, 0};
}

// The comparisons are strict, so a point exactly on an edge is not out; this agrees with
// CheckIsIn, which accepts its edges.
bool TranTool::CheckPosIsOutRange(Vec2 pos, Vec4 rectRange) {
    return pos.x < rectRange.x || pos.x > rectRange.y || pos.y < rectRange.z || pos.y > rectRange.w;
}

bool TranTool::CheckIsOut(Vec2 pos, Vec4 rect) {
    return CheckPosIsOutRange(pos, rect);
}

bool TranTool::CheckPosIsOutRangeTopAndLeft(Vec2 pos, Vec4 rectRange) {
    return pos.x < rectRange.x || pos.y > rectRange.z;
}

bool TranTool::CheckIsOutY(Vec2 pos, Vec4 rect) {
    return pos.y < rect.z || pos.y > rect.w;
}

// Strict at both ends: a point on the left or right edge is not in, while CheckIsInY accepts its
// edges.
bool TranTool::CheckIsInX(Vec2 pos, Vec4 rect) {
    return rect.x < pos.x && pos.x < rect.y;
}

bool TranTool::CheckIsInY(Vec2 pos, Vec4 rect) {
    return rect.z <= pos.y && pos.y <= rect.w;
}

bool TranTool::CheckIsIn(Vec2 pos, Vec4 rect) {
    return rect.x <= pos.x && pos.x <= rect.y && rect.z <= pos.y && pos.y <= rect.w;
}

// One side past rect is enough. A rectangle spanning x 0 to 50 is out of a rect spanning 10 to
// 100, although they overlap; equal edges are not out.
bool TranTool::CheckIsOut(RectTransform* rt, Vec4 rect) {
    Vec4 r = GetRangeWorld(rt);
    return r.x < rect.x || r.y > rect.y || r.z < rect.z || r.w > rect.w;
}

// True when a gap separates the two on at least one axis. Rectangles that only touch do not count
// as apart, and so CheckIsHaveIn reports them as overlapping.
bool TranTool::CheckAllIsOut(RectTransform* rt, Vec4 rect) {
    Vec4 r = GetRangeWorld(rt);
    return rect.y < r.x || r.y < rect.x || rect.w < r.z || r.w < rect.z;
}

bool TranTool::CheckAllIsOut(Transform* rt, Transform* target) {
    return CheckAllIsOut(RectTransform::Of(rt), GetRangeWorld(target));
}

bool TranTool::CheckIsHaveIn(Transform* rt, Transform* target) {
    return !CheckAllIsOut(rt, target);
}

void TranTool::StepHud(Transform* hud, Vec3 position, Vec2 modify) {
    if (hud == nullptr || !hud->Owner().Alive()) {
        return;
    }
    Vec2 screen =
        farsail::engine::ui::rect_util::WorldToScreenPoint(farsail::engine::ui::Camera::Main(), position);
    // The offset is subtracted: a screen point of (400, 300) with modify (20, -50) puts the hud at
    // (380, 350).
    hud->SetPosition({screen.x - modify.x, screen.y - modify.y, 0});
}

void TranTool::StepHud(Transform* hud, Transform* father, Vec2 modify) {
    if (hud == nullptr || !hud->Owner().Alive() || father == nullptr || !father->Owner().Alive()) {
        return;
    }
    StepHud(hud, father->Position(), modify);
}
