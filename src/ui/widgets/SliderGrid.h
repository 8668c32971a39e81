#pragma once
// Bars that fill.
//
// SliderGrid: a horizontally filled image used as a progress bar whose milestones sit
// at chosen places: segment i covers the points between thresholds i-1 and i and takes
// widths[i] of the bar. ShowSlider sets the fill at once or animates it on MonoTool: a
// rising bar moves in 25 equal frame steps, a falling or unchanged bar is set on the
// first step. A segment of zero points is passed over; Init refuses a maxLen of 1 and
// threshold and share lists of different lengths (an error line, nothing set up).
// A plain object, not a component.
//
// SliderFollow: keeps its object at the fill edge of the filled image on its parent.
//
// NewSlider: the kit's slider with an index key for keyed fills, telling the world
// scene's touched-elsewhere hook (SceneMainData::EmptyClose) at drag start and end.
// Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"

class SliderGrid {
public:
    farsail::engine::Ref<farsail::engine::ui::Image> SliderFg;
    std::vector<float> widths;
    std::vector<int64_t> modifyNums;
    // The segment the last value fell into.
    int32_t OverIndex = 0;

    // `_awardKeys`: ascending cumulative thresholds; `_widths`: the share of each segment.
    void Init(farsail::engine::ui::Image* sliderFg, int32_t maxLen, const std::vector<int64_t>& _awardKeys,
              const std::vector<float>& _widths);
    // Shows `num` points; `change` gets every intermediate fill of the animation.
    void ShowSlider(int64_t num, std::function<void()> callback = nullptr, bool isChange = false,
                    std::function<void(float)> change = nullptr);
    // The fill (0..1) for `num` points.
    float GetFill(int64_t num);

private:
    static farsail::engine::Routine MoveSliderIE(farsail::engine::Ref<farsail::engine::ui::Image> fg,
                                                 float to, int64_t num, std::function<void()> callback,
                                                 std::function<void(float)> change);
};

class SliderFollow : public farsail::engine::Copyable<SliderFollow> {
public:
    farsail::engine::Ref<farsail::engine::ui::Image> image;
    // The bar's width, read once.
    float width = 0;
    farsail::engine::Ref<farsail::engine::ui::RectTransform> mRT;

protected:
    void OnCreate() override;
    void OnUpdate() override;
};

class NewSlider : public farsail::engine::Copyable<NewSlider, farsail::engine::ui::Slider>,
                  public farsail::engine::ui::IBeginDragHandler,
                  public farsail::engine::ui::IEndDragHandler {
public:
    int32_t key = -1;
    int32_t keyIndex = -1;
    bool isAutoSize = false;
    bool isInArray = false;

    void SetFill(float fill) { SetValue(fill); }
    // Only when index is keyIndex.
    void SetFill(float fill, int32_t index);

    void OnBeginDrag(farsail::engine::ui::PointerEventData& e) override;
    void OnEndDrag(farsail::engine::ui::PointerEventData& e) override;

private:
    void TellTouched();
};
