/*
 * Turns a point count into a bar fill whose milestones need not be evenly spaced, and moves the
 * bar there. Init stores the points and the share of each segment, GetFill walks those segments to
 * find the fill, and ShowSlider applies it at once or passes it to the MoveSliderIE routine. The
 * follower reads the fill of its parent's image every frame, so it tracks the bar without being
 * told. The slider class sets keyed fills and reports drags to the scene hook.
 */
#include "ui/widgets/SliderGrid.h"

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "util/MonoTool.h"

using farsail::engine::Log;
using farsail::engine::NextFrame;
using farsail::engine::Ref;
using farsail::engine::Routine;
using farsail::engine::ui::Image;
using farsail::engine::ui::RectTransform;

namespace {
// Steps are counted in frames, not seconds, so the duration of the animation depends on the frame
// rate.
constexpr int kAnimationSteps = 25;
}  // namespace

// ---------------------------------------------------------------- SliderGrid

void SliderGrid::Init(Image* sliderFg, int32_t maxLen, const std::vector<int64_t>& _awardKeys,
                      const std::vector<float>& _widths) {
    if (maxLen == 1) {
        Log::Error("num can not 1");
        return;
    }
    if (_awardKeys.size() != _widths.size()) {
        Log::Error("SliderGrid: " + farsail::Format(static_cast<uint64_t>(_awardKeys.size())) +
                   " thresholds and " + farsail::Format(static_cast<uint64_t>(_widths.size())) +
                   " shares do not match");
        return;
    }
    SliderFg = sliderFg;
    widths = _widths;
    modifyNums.clear();
    for (size_t i = 0; i < _awardKeys.size(); ++i) {
        // Cumulative thresholds become points per segment: 10, 30, 60 are stored as 10, 20, 30.
        modifyNums.push_back(i == 0 ? _awardKeys[0] : _awardKeys[i] - _awardKeys[i - 1]);
    }
}

// Passes over full segments, subtracting their points and adding their shares, then adds the
// started part of the next one. With segments 10, 20, 30 and shares 0.2, 0.3, 0.5, 20 points leave
// 10 of 20 in the second: 0.2 + 0.5 * 0.3 = 0.35. A count exactly on an inner threshold falls into
// the following segment.
float SliderGrid::GetFill(int64_t num) {
    if (num == 0 || modifyNums.empty()) {
        return 0;
    }
    float sum = 0;
    for (size_t i = 0; i < modifyNums.size(); ++i) {
        const int64_t points = modifyNums[i];
        // The zero check also keeps an empty segment out of the division below; its share still
        // counts.
        if (points != 0 && num < points) {
            OverIndex = static_cast<int32_t>(i);
            return sum + static_cast<float>(num) / static_cast<float>(points) * widths[i];
        }
        num -= points;
        sum += widths[i];
    }
    // Exactly the last threshold gives the sum of the shares; anything beyond it gives a full bar.
    if (num == 0) {
        return sum;
    }
    OverIndex = static_cast<int32_t>(modifyNums.size() - 1);
    return 1;
}

void SliderGrid::ShowSlider(int64_t num, std::function<void()> callback, bool isChange,
                            std::function<void(float)> change) {
    Image* fg = SliderFg.Get();
    if (fg == nullptr) {
        if (callback) {
            callback();
        }
        return;
    }
    if (!isChange) {
        fg->SetFillAmount(GetFill(num));
        if (callback) {
            callback();
        }
        return;
    }
    MonoTool::Instance().StartRoutine(
        MoveSliderIE(fg, GetFill(num), num, std::move(callback), std::move(change)), "MoveSliderIE");
}

Routine SliderGrid::MoveSliderIE(Ref<Image> fg, float to, int64_t num, std::function<void()> callback,
                                 std::function<void(float)> change) {
    Image* image = fg.Get();
    if (image == nullptr) {
        co_return;
    }
    float from = image->FillAmount();
    const float step = (to - from) / kAnimationSteps;
    Log::Info(farsail::Format(to) + " " + farsail::Format(num) + " " + farsail::Format(from) + " " +
              farsail::Format(step) + " " + farsail::Format(from));
    for (;;) {
        // The image can be destroyed between two frames, so it is looked up anew on each pass. If
        // it is gone the routine ends without calling the callback.
        image = fg.Get();
        if (image == nullptr) {
            co_return;
        }
        from += step;
        image->SetFillAmount(from);
        if (change) {
            change(from);
        }
        // A falling bar meets this on its first pass: from 0.8 to 0.3 the step is -0.02, and 0.78
        // is already above 0.3. Setting `to` itself removes the rounding error of the added steps.
        if (from >= to) {
            image->SetFillAmount(to);
            if (change) {
                change(to);
            }
            if (callback) {
                callback();
            }
            co_return;
        }
        co_await NextFrame{};
    }
}

// ---------------------------------------------------------------- SliderFollow

void SliderFollow::OnCreate() {
    // Without a parent, or an image on it, the reference stays empty and OnUpdate does nothing.
    if (farsail::engine::Transform* parent = GetTransform().Parent()) {
        image = parent->Owner().GetComponent<Image>();
    }
    mRT = RectTransform::Of(Owner());
}

void SliderFollow::OnUpdate() {
    Image* bar = image.Get();
    RectTransform* rt = mRT.Get();
    if (bar == nullptr || rt == nullptr) {
        return;
    }
    // A width of 0 is read again on the next frame, until the bar has a size; after that a resize
    // is not followed.
    if (width == 0) {
        width = bar->GetRectTransform().GetRect().width;
    }
    // A bar 300 wide and half full puts the object at x 150.
    rt->SetAnchoredPosition({width * bar->FillAmount(), 0});
}

// ---------------------------------------------------------------- NewSlider

void NewSlider::SetFill(float fill, int32_t index) {
    if (index == keyIndex) {
        SetValue(fill);
    }
}

void NewSlider::TellTouched() {
    if (SceneMainData::EmptyClose) {
        SceneMainData::EmptyClose(Owner());
    }
}

void NewSlider::OnBeginDrag(farsail::engine::ui::PointerEventData& e) {
    (void)e;
    TellTouched();
}

void NewSlider::OnEndDrag(farsail::engine::ui::PointerEventData& e) {
    (void)e;
    TellTouched();
}
