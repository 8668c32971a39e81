#pragma once
// The display record of one condition of a task: the scene to travel to for it,
// whether its kind counts an item (and which), and its current value and target.
#include <cstdint>

class ResultData {
public:
    std::int32_t GoSceneId = 0;
    bool IsNeedProp = false;
    bool IsProp = false;
    std::int32_t PropId = 0;
    std::int64_t CurrentNum = 0;
    std::int64_t MaxNum = 0;
};
