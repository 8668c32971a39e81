#pragma once
// Amount pickers: behaviours on the object of a slider (value 0..1) with the children
// "text" (a text), "add" and "cut" (clicked objects) and "mergeText".
//
// SliderNum and SliderScreenNum pick a count in multiples of `Step` out of `HaveNum`
// (count mode, InitNum) or a float between two bounds in steps of `stepFloat` (range
// mode, InitRange). The buttons move the slider and the slider's value-changed event
// recomputes the count, so every setting of the value by code runs the handlers again
// (a handler that sets the value again nests, and the slider settles on the last value
// set). A count on hand not above `Step` freezes the picker: the full count shows and the
// button listeners are destroyed. A setup that reaches the live case (and every range
// setup) puts its slider listener in place of the one the picker added before, so one
// slider move runs the handler once; a frozen setup drops it. SliderScreenNum differs
// in its counts (32-bit), its untranslated label, its cut rule and its range mode, which
// counts offsets from the smallest value.
//
// MergeSliderNum picks how many merges to make: `UseNum` runs from 1 to `HaveMergeNum`,
// the merges that `HaveNum` pieces allow at `Step` pieces each; "mergeText" shows the
// merge count and "text" the pieces consumed. The record of what a piece merges into is
// TableMgr::MergeData.
//
// A `Step` of 0 or below refuses the setup with a log line. Every button handler first
// logs "click" and the clicked object's name. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Object.h"

namespace farsail::engine::ui {
class Slider;
class Text;
}  // namespace farsail::engine::ui

// The value-changed listener a picker's last setup put on its slider (id 0: none). A
// copy of the picker starts without one: the listener belongs to the original.
struct SliderListener {
    farsail::engine::Ref<farsail::engine::ui::Slider> slider;
    int id = 0;

    SliderListener() = default;
    SliderListener(const SliderListener&) {}
    SliderListener& operator=(const SliderListener&) { return *this; }
};

// The count picker of both classes; Count is the width of its counts.
template <class Count>
class AmountPicker : public farsail::engine::Behaviour {
public:
    using GameObject = farsail::engine::SceneObject;

    // The chosen count; a new value runs UseNumChangeed unless NumChangeedLock.
    int32_t UseNum() const { return m_useNum; }
    void UseNum(int32_t value);
    // The count last shown; a new value runs curNum unless NumChangeedLock.
    int32_t curNumText() const { return m_curNumText; }
    void curNumText(int32_t value);

    int32_t maxNumText = 0;
    std::function<void(int32_t)> UseNumChangeed;
    std::function<void(int32_t)> curNum;
    // The count after every add, cut and drag.
    std::function<void(int32_t)> NowNum;
    bool NumChangeedLock = false;
    float HaveNum = 4;
    Count MaxNum = -1;
    int32_t Step = 1;
    int32_t CanMaxNum = 0;
    float change = 0;
    int32_t spe = 0;
    std::string ChineseStr;
    float UseNumFloat = 0;
    float MaxFloat = 0;
    float SmallFloat = 0;
    float stepFloat = 0;
    int32_t _itemId = 0;
    farsail::engine::Ref<farsail::engine::ui::Slider> slider;
    farsail::engine::Ref<farsail::engine::ui::Text> text;

    void InitNum(int32_t itemId, Count maxNum, Count haveNum, Count firstNum, int32_t step, int32_t special);
    void InitNum(std::function<void(int32_t)> action, Count maxNum, Count haveNum, Count firstNum,
                 int32_t step, int32_t special);
    // A new count on hand (cutNum is not read).
    void ReSetNum(Count haveNum, Count cutNum);
    void InitRange(float small, float max, float value, float step, std::function<void(float)> callback);

    void Show();
    void ClickAdd(GameObject* go);
    void ClickCut(GameObject* go);
    void ClickAddFloat(GameObject* go);
    void ClickCutFloat(GameObject* go);
    // The slider's value-changed handler in count mode.
    void Change(float value);
    void ShowFloat(float x);
    void Lock() { NumChangeedLock = true; }
    void Unlock() { NumChangeedLock = false; }
    // Destroys the click listeners of "add" and "cut".
    void RemoveListen();

protected:
    // screen: the SliderScreenNum rules.
    explicit AmountPicker(bool screen);
    AmountPicker(const AmountPicker&) = default;

private:
    // Stores a new value of a reported count and tells the callback unless locked.
    void Report(int32_t& field, int32_t value, const std::function<void(int32_t)>& callback);
    void InitNumBase(Count maxNum, Count haveNum, Count firstNum, int32_t step, int32_t special);
    void FullText(int64_t used, int64_t second);
    void ButtonText();
    void SetSlider(float value);
    void SliderOff();

    bool m_screen;
    bool m_rangeMode = false;  // the last setup was InitRange
    SliderListener m_listener;
    int32_t m_useNum = 1;
    int32_t m_curNumText = -1;
};

class SliderNum : public farsail::engine::Copyable<SliderNum, AmountPicker<int64_t>> {
public:
    SliderNum() : Copyable(false) {}
};

class SliderScreenNum : public farsail::engine::Copyable<SliderScreenNum, AmountPicker<int32_t>> {
public:
    SliderScreenNum() : Copyable(true) { ChineseStr = "数量："; }
};

class MergeSliderNum : public farsail::engine::Copyable<MergeSliderNum> {
public:
    using GameObject = farsail::engine::SceneObject;

    int32_t UseNum = 1;
    float HaveMergeNum = 4;
    int64_t HaveNum = 0;
    int64_t MaxNum = -1;
    int32_t Step = 1;
    float change = 0;
    std::string ChineseStr;
    std::string MergeStr;
    int32_t _itemId = 0;
    farsail::engine::Ref<farsail::engine::ui::Slider> slider;
    farsail::engine::Ref<farsail::engine::ui::Text> text;
    farsail::engine::Ref<farsail::engine::ui::Text> mergeText;

    // haveNum: the pieces on hand; firstNum: the merges to start with (1 .. the merges possible).
    void InitNum(int32_t itemId, int64_t maxMergeNum, int32_t _step, int64_t haveNum, int64_t firstNum);
    // cutNum merges taken off, or with cutNum 0 haveNum as the new merge count.
    void ReSetNum(int64_t cutNum, int64_t haveNum);
    void Show();
    void ShowText();
    void Change(float value);
    void ClickAdd(GameObject* go);
    void ClickCut(GameObject* go);
    void RemoveListen();

private:
    void PiecesText(int64_t used, const std::string& second);
    SliderListener m_listener;
    void Frozen(float value, int64_t used, const std::string& second, const char* merges);
    void SetSlider(float value);
};
