/*
 * Turns the scene's platform records into x ranges and sets a figure's local depth and tilt from
 * its place in them. Init builds the ranges, and the placement methods then run a figure through
 * each platform in list order, doing nothing before Init. SetHight handles ladders, top and
 * ground, while IsInHighFloor handles the top alone.
 */
#include "scene/SceneHigh.h"

#include "scene/ItemPosData.h"
#include "scene/SceneData.h"
#include "scene/SceneMainData.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Vec3;
using farsail::engine::Vec4;

bool Within(const Vec4& range, float x) {
    return range.x < x && x < range.y;
}

void SetDepth(ItemPosData& data, float depth) {
    if (SceneObject* node = data.item.Get()) {
        Vec3 p = node->GetTransform().LocalPosition();
        node->GetTransform().SetLocalPosition(Vec3{p.x, p.y, depth});
    }
}

float Depth(const ItemPosData& data) {
    SceneObject* node = data.item.Get();
    return node ? node->GetTransform().LocalPosition().z : 0;
}

void SetTilt(ItemPosData& data, float degrees) {
    // A figure without showmount keeps the tilt its node has.
    if (!data.showmount) {
        return;
    }
    SceneObject* node = data.item.Get();
    farsail::engine::Transform* scale = node ? node->GetTransform().Find("scale") : nullptr;
    if (scale) {
        Vec3 euler = scale->LocalEulerAngles();
        scale->SetLocalEulerAngles(Vec3{euler.x, euler.y, degrees});
    }
}

}  // namespace

void SceneHighOne::SetHight(ItemPosData& data) const {
    const float x = data.currentPos.x;
    const bool onFloor = data.Floor == floor;
    // The ladders are tested before the top because LoadRect reaches 3 units into both of them;
    // there the slope wins.
    if (onFloor && Within(LeftLad, x)) {
        // On a ladder from 10 to 20 with Hight 4, x 15 gives -4 * 5 / 10 = -2. The strict range
        // test rules out a zero width.
        SetDepth(data, -Hight * (x - LeftLad.x) / (LeftLad.y - LeftLad.x));
        SetTilt(data, 24);
    } else if (onFloor && Within(RightLad, x)) {
        SetDepth(data, -Hight * (RightLad.y - x) / (RightLad.y - RightLad.x));
        SetTilt(data, -22);
    } else if (onFloor && Within(LoadRect, x)) {
        SetDepth(data, -Hight);
        SetTilt(data, 0);
    } else {
        if (Depth(data) != 0) {
            SetDepth(data, 0);
        }
        SetTilt(data, 0);
    }
}

void SceneHighOne::IsInHighFloor(ItemPosData& data) const {
    if (data.Floor == floor && Within(LoadRect, data.currentPos.x)) {
        SetDepth(data, -Hight);
    }
}

void SceneHigh::Init(const std::shared_ptr<std::vector<std::shared_ptr<HighPanel>>>& datas) {
    // Cleared before the null check, so a scene without platforms does not keep those of the last
    // one.
    m_platforms.clear();
    m_inited = true;
    if (!datas) {
        return;
    }
    for (const std::shared_ptr<HighPanel>& p : *datas) {
        if (!p) {
            continue;
        }
        // begin is the middle of the span: begin 90 and width 40 give 70 to 110, and the floor is
        // looked up at 90 again.
        const float a0 = p->begin - p->width / 2;
        const float a1 = p->begin + p->width / 2;
        SceneHighOne one;
        one.LoadRect = Vec4{p->two - 3, p->three + 3, a0, a1};
        one.LeftLad = Vec4{p->one, p->two, a0, a1};
        one.RightLad = Vec4{p->three, p->four, a0, a1};
        one.Hight = p->hight;
        one.floor = SceneMainData::GetOnFloorIndex((a0 + a1) / 2);
        m_platforms.push_back(one);
    }
}

void SceneHigh::SetItemPosDataHight(ItemPosData& data) const {
    if (!m_inited) {
        return;
    }
    for (const SceneHighOne& one : m_platforms) {
        one.SetHight(data);
    }
}

void SceneHigh::SetIsInHighFloor(ItemPosData& data) const {
    if (!m_inited) {
        return;
    }
    for (const SceneHighOne& one : m_platforms) {
        one.IsInHighFloor(data);
    }
}

void SceneHigh::SetPosByBegin(ItemPosData& data) const {
    SetItemPosDataHight(data);
    // Running last, this pass gives the full height where the top overlaps a ladder: with two at
    // 20, x 18 ends at -Hight instead of on the slope.
    SetIsInHighFloor(data);
}
