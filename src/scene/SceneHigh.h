#pragma once
// SceneHigh: the raised platforms of the current scene, each with a ladder at both
// ends. A figure on a platform's floor is lifted (its node's local z becomes minus the
// height) on the top and part of the way on a ladder; a mounted figure is tilted on
// the ladders. The x ranges are strict (range.x < x < range.y); the angle bounds are
// kept but not tested. Nothing happens before Init.
#include <cstdint>
#include <memory>
#include <vector>

#include "boot/Single2.h"
#include "platform/engine/Math.h"

class HighPanel;
class ItemPosData;

class SceneHighOne {
public:
    // (x start, x end, angle start, angle end).
    farsail::engine::Vec4 LeftLad;
    farsail::engine::Vec4 RightLad;
    farsail::engine::Vec4 LoadRect;
    float Hight = 0;
    std::int32_t floor = 0;

    // Depth and tilt of a figure by its place on this platform.
    void SetHight(ItemPosData& data) const;
    // On this platform's floor and its top: lifted to the full height.
    void IsInHighFloor(ItemPosData& data) const;
};

class SceneHigh : public Single2<SceneHigh> {
public:
    SceneHigh() = default;

    // Replaces the platforms by those of the array; none: no platforms.
    void Init(const std::shared_ptr<std::vector<std::shared_ptr<HighPanel>>>& datas);
    void SetItemPosDataHight(ItemPosData& data) const;
    void SetIsInHighFloor(ItemPosData& data) const;
    // The first placement of a figure: both passes.
    void SetPosByBegin(ItemPosData& data) const;

    const std::vector<SceneHighOne>& Platforms() const { return m_platforms; }
    bool Inited() const { return m_inited; }

private:
    std::vector<SceneHighOne> m_platforms;
    bool m_inited = false;
};
