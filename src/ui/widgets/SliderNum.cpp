/*
 * Lets the player choose an amount with a slider and an add and a cut button, keeping amount,
 * slider and texts in step. A setup call finds the child texts, wires the buttons and puts one
 * listener on the slider; it has to come before the other calls, which rely on what it stores.
 * Drags arrive in the change handlers, which turn the slider's fraction into an amount, while
 * presses alter the amount and then move the slider. The amount picker works on counts or on a
 * float range and reports new amounts to callbacks. The merge picker counts merges, each using up
 * Step pieces. When there is nothing to choose, a setup freezes the picker.
 */
#include "ui/widgets/SliderNum.h"

#include <algorithm>
#include <cmath>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "tools/GameLog.h"
#include "ui/EventTriggerListener.h"
#include "util/StringTool.h"
#include "util/toolbox/TranTool.h"

using farsail::engine::Log;
using farsail::engine::Ref;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::ui::Slider;
using farsail::engine::ui::Text;

namespace {

// Rounds to the nearest whole number, halves to the even neighbour.
int32_t RoundEven(float value) {
    return static_cast<int32_t>(farsail::RoundHalfEven(static_cast<double>(value), 0));
}

// Gives null when the child or its text component is absent; the methods that write texts check
// for that, so a layout may leave a label out.
Text* ChildText(Transform& t, std::string_view name) {
    Transform* child = t.Find(name);
    return child != nullptr ? child->Owner().GetComponent<Text>() : nullptr;
}

void LogClick(const SceneObject* go) {
    GameLog::Log("click" + (go != nullptr ? go->Name() : std::string()));
}

// Destroys the click listeners of "add" and "cut".
void DestroyButtons(Transform& t) {
    for (const char* name : {"add", "cut"}) {
        if (Transform* child = t.Find(name)) {
            if (auto* listener = child->Owner().GetComponent<EventTriggerListener>()) {
                farsail::engine::Engine::Get().DestroyImmediate(listener);
            }
        }
    }
}

// Wires the two buttons of either picker class to the given methods. The handlers hold a Ref
// instead of a bare pointer, so a press after the picker is destroyed does nothing. Assigning
// onClick puts the new method in place of the former one, which lets a picker switch between its
// count and range handlers. A button that does not exist is skipped.
template <class Self>
void Listen(Self* self, Transform& t, void (Self::*add)(SceneObject*), void (Self::*cut)(SceneObject*)) {
    Ref<Self> ref = self;
    if (Transform* a = t.Find("add")) {
        EventTriggerListener::Get(a)->onClick = [ref, add](SceneObject* go) {
            if (Self* me = ref.Get()) {
                (me->*add)(go);
            }
        };
    }
    if (Transform* c = t.Find("cut")) {
        EventTriggerListener::Get(c)->onClick = [ref, cut](SceneObject* go) {
            if (Self* me = ref.Get()) {
                (me->*cut)(go);
            }
        };
    }
}

// Puts `listener` on the slider's value-changed event in place of the one the picker's
// earlier setup added, so a setup replaces its listener.
void ReplaceListener(const Ref<Slider>& slider, SliderListener& own, std::function<void(float)> listener) {
    // The old listener is removed from the slider it was added to, which need not be the one
    // passed in now. An id of 0 means that none is registered. Passing a null slider therefore
    // only removes.
    if (Slider* old = own.slider.Get(); old != nullptr && own.id != 0) {
        old->onValueChanged.RemoveListener(own.id);
    }
    own.slider = slider;
    own.id = 0;
    if (Slider* s = slider.Get()) {
        own.id = s->onValueChanged.AddListener(std::move(listener));
    }
}

// Setups call this before they divide by the step: zero would divide by zero, and a negative step
// would turn the counts negative. True means refused, and the caller must return.
bool RefuseStep(int32_t step, const char* who) {
    if (step > 0) {
        return false;
    }
    Log::Error(std::string(who) + ": a step of " + farsail::Format(step) +
               " cannot divide the count; setup refused");
    return true;
}

}  // namespace

// ---------------------------------------------------------------- count pickers

template <class Count>
AmountPicker<Count>::AmountPicker(bool screen) : m_screen(screen) {}

template <class Count>
void AmountPicker<Count>::UseNum(int32_t value) {
    Report(m_useNum, value, UseNumChangeed);
}

template <class Count>
void AmountPicker<Count>::curNumText(int32_t value) {
    Report(m_curNumText, value, curNum);
}

// Stores a value and tells the callback, but only when the value differs, so setting the same
// amount twice reports once. The field is written first, so a callback that reads the amount back
// sees the new one. NumChangeedLock silences the callback while the value is still stored.
template <class Count>
void AmountPicker<Count>::Report(int32_t& field, int32_t value,
                                 const std::function<void(int32_t)>& callback) {
    if (value == field) {
        return;
    }
    field = value;
    if (!NumChangeedLock && callback) {
        callback(value);
    }
}

template <class Count>
void AmountPicker<Count>::FullText(int64_t used, int64_t second) {
    if (Text* t = text.Get()) {
        t->SetText(ChineseStr + StringTool::ChangeNum(used) + "/" + StringTool::ChangeNum(second));
    }
}

template <class Count>
void AmountPicker<Count>::ButtonText() {
    if (Text* t = text.Get()) {
        t->SetText(ChineseStr + farsail::Format(UseNum()) + "/" + farsail::Format(HaveNum));
    }
}

template <class Count>
void AmountPicker<Count>::SetSlider(float value) {
    if (Slider* s = slider.Get()) {
        s->SetValue(value);
    }
}

template <class Count>
void AmountPicker<Count>::SliderOff() {
    if (Slider* s = slider.Get()) {
        s->SetEnabled(false);
    }
}

template <class Count>
void AmountPicker<Count>::InitNum(int32_t itemId, Count maxNum, Count haveNum, Count firstNum, int32_t step,
                                  int32_t special) {
    _itemId = itemId;
    HaveNum = static_cast<float>(haveNum);
    InitNumBase(maxNum, haveNum, firstNum, step, special);
}

template <class Count>
void AmountPicker<Count>::InitNum(std::function<void(int32_t)> action, Count maxNum, Count haveNum,
                                  Count firstNum, int32_t step, int32_t special) {
    // Stored before the shared setup runs, so the starting amount is already reported to the new
    // callback.
    UseNumChangeed = std::move(action);
    HaveNum = static_cast<float>(haveNum);
    InitNumBase(maxNum, haveNum, firstNum, step, special);
}

template <class Count>
void AmountPicker<Count>::InitNumBase(Count maxNum, Count haveNum, Count firstNum, int32_t step,
                                      int32_t special) {
    if (RefuseStep(step, m_screen ? "SliderScreenNum" : "SliderNum")) {
        return;
    }
    // ClickCut reads this to choose between the range's width and the count on hand.
    m_rangeMode = false;
    Transform& t = GetTransform();
    if (!m_screen) {
        ChineseStr = StringTool::ChangeTextStr("数量：");
    }
    TranTool::SetActive(&t, false, "mergeText");
    Step = step;
    MaxNum = maxNum;
    spe = special;
    text = ChildText(t, "text");
    Listen(this, t, &AmountPicker::ClickAdd, &AmountPicker::ClickCut);
    // A MaxNum of -1 means no limit. Otherwise it caps the count: 50 on hand with a limit of 20
    // leaves 20.
    if (MaxNum != -1 && HaveNum > static_cast<float>(MaxNum)) {
        HaveNum = static_cast<float>(MaxNum);
    }
    // Holds only until Show sets the share of a single unit; the check avoids dividing by zero.
    change = HaveNum != 0 ? static_cast<float>(firstNum) / HaveNum : 0;
    slider = Owner()->template GetComponent<Slider>();
    if (Slider* s = slider.Get()) {
        // An earlier frozen setup may have locked the slider.
        s->interactable = true;
    }
    const float stepF = static_cast<float>(step);
    // At most one step is on hand, so there is nothing to choose and the whole count is taken.
    // With a step of 5, 5 on hand shows 5/5 and 3 on hand shows 3/5, both with a full slider;
    // nothing on hand shows 0/0 with an empty one.
    if (HaveNum <= stepF) {
        if (HaveNum == stepF) {
            SetSlider(1);
            FullText(step, step);
        } else {
            SetSlider(HaveNum == 0 ? 0 : 1);
            FullText(static_cast<int64_t>(HaveNum), haveNum == 0 ? 0 : step);
        }
        UseNum(static_cast<int32_t>(HaveNum));
        maxNumText = static_cast<int32_t>(HaveNum);
        curNumText(static_cast<int32_t>(HaveNum));
        // The buttons were wired further up, so their listeners have to be destroyed after that,
        // not before.
        DestroyButtons(t);
        if (Slider* s = slider.Get()) {
            s->interactable = false;
        }
        // A frozen setup has no listener of its own: the one of an earlier setup goes.
        ReplaceListener(nullptr, m_listener, nullptr);
        return;
    }
    // firstNum counts steps, not units: 2 with a step of 5 starts at 10. The product is formed in
    // 64 bits before it is narrowed.
    UseNum(static_cast<int32_t>(static_cast<int64_t>(step) * firstNum));
    Show();
    // The largest whole number of steps that fits: 23 on hand with a step of 5 gives 4 * 5 = 20.
    // Change falls back to it, so it is set before the new listener goes on.
    CanMaxNum = static_cast<int32_t>(std::floor(HaveNum / stepF)) * Step;
    Ref<AmountPicker> self = this;
    ReplaceListener(slider, m_listener, [self](float v) {
        if (AmountPicker* me = self.Get()) {
            me->Change(v);
        }
    });
}

// Brings text, slider and the reported texts in line with the stored amount: 10 of 40 puts the
// slider at 0.25. Along the way `change` becomes the share of one unit, here 0.025, which the
// buttons add or subtract.
template <class Count>
void AmountPicker<Count>::Show() {
    FullText(UseNum(), static_cast<int64_t>(HaveNum));
    if (HaveNum > 0) {
        change = 1 / HaveNum;
        SetSlider(static_cast<float>(UseNum()) / HaveNum);
        maxNumText = static_cast<int32_t>(HaveNum);
        curNumText(UseNum());
    } else {
        SetSlider(0);
    }
}

// Turns a slider position into a whole number of steps. With 23 on hand and a step of 5, a value
// of 0.9 gives 20.7 / 5 = 4.14, so 4 steps or 20. The slider itself is not snapped here; it stays
// where it was dragged.
template <class Count>
void AmountPicker<Count>::Change(float value) {
    if (HaveNum <= static_cast<float>(Step)) {
        return;
    }
    const int32_t n = RoundEven(HaveNum * value / static_cast<float>(Step));
    // The plain picker does not accept a drag down to zero: Show puts the slider back to the
    // amount held before. The screen picker lets zero through.
    if (!m_screen && n == 0 && HaveNum > 0) {
        Show();
        return;
    }
    UseNum(n);
    UseNum(n * Step);
    // Rounding can go up past the count: 23 / 5 = 4.6 becomes 5 steps or 25, which is cut back to
    // 20.
    if (static_cast<float>(UseNum()) > HaveNum) {
        UseNum(CanMaxNum);
    }
    FullText(UseNum(), static_cast<int64_t>(HaveNum));
    if (NowNum) {
        NowNum(UseNum());
    }
    maxNumText = static_cast<int32_t>(HaveNum);
    curNumText(UseNum());
}

template <class Count>
void AmountPicker<Count>::ClickAdd(GameObject* go) {
    LogClick(go);
    if (HaveNum == 0) {
        return;
    }
    UseNum(UseNum() + Step);
    if (static_cast<float>(UseNum()) > HaveNum) {
        UseNum(static_cast<int32_t>(HaveNum));
        return;
    }
    ButtonText();
    if (Slider* s = slider.Get()) {
        // With a step of 1 and 40 on hand, one press moves the slider by 0.025.
        s->SetValue(s->Value() + change);
    }
    if (NowNum) {
        NowNum(UseNum());
    }
}

template <class Count>
void AmountPicker<Count>::ClickCut(GameObject* go) {
    LogClick(go);
    if (HaveNum == 0) {
        return;
    }
    if (m_screen) {
        // The range's width after a range setup; the count on hand after a count setup,
        // where the range is not set.
        const float whole = m_rangeMode ? MaxFloat : HaveNum;
        // At or below the lower bound the amount is held there and the slider goes to its left
        // end.
        if (SmallFloat >= static_cast<float>(UseNum())) {
            UseNum(static_cast<int32_t>(SmallFloat));
            SetSlider(0);
        } else if (UseNum() < MaxNum) {
            UseNum(UseNum() - Step);
            // The position is worked out from the new amount instead of being shifted: from 15 of
            // 20 with a step of 5, the amount becomes 10 and the slider 0.5.
            SetSlider(whole != 0 ? static_cast<float>(UseNum()) / whole : 0);
        } else {
            UseNum(static_cast<int32_t>(MaxNum));
            SetSlider(1);
        }
        return;
    }
    if (UseNum() <= 1) {
        // `spe` sets how low the button may go. With 0 the amount stays at 1; with 1 and a step of
        // 1 it may fall from 1 to 0 and stops there.
        if (spe == 0) {
            UseNum(1);
            return;
        }
        if (UseNum() == 0 && spe == 1) {
            return;
        }
    }
    UseNum(UseNum() - Step);
    ButtonText();
    if (Slider* s = slider.Get()) {
        s->SetValue(s->Value() - change);
    }
    if (NowNum) {
        NowNum(UseNum());
    }
}

// Takes over a new count on hand after a setup and starts again from an amount of 1. It applies
// the same limit as the setup, but wires no buttons and adds no slider listener, so it relies on
// those already in place. cutNum has no effect.
template <class Count>
void AmountPicker<Count>::ReSetNum(Count haveNum, Count cutNum) {
    (void)cutNum;
    HaveNum = static_cast<float>(haveNum);
    if (MaxNum != -1 && HaveNum > static_cast<float>(MaxNum)) {
        HaveNum = static_cast<float>(MaxNum);
    }
    Transform& t = GetTransform();
    // Shared ending for counts that leave no choice: it fixes the slider, writes the text and
    // destroys the button listeners.
    auto frozen = [&](float value, const std::string& shown) {
        SetSlider(value);
        SliderOff();
        if (Text* label = text.Get()) {
            label->SetText(ChineseStr + shown);
        }
        DestroyButtons(t);
    };
    if (HaveNum == 0) {
        UseNum(0);
        frozen(0, "0/0");
        return;
    }
    UseNum(1);
    if (HaveNum == 1) {
        frozen(1, "1/1");
    } else if (HaveNum > static_cast<float>(Step)) {
        change = 1 / HaveNum;
        Show();
    } else {
        const std::string count = StringTool::ChangeNum(static_cast<int64_t>(HaveNum));
        frozen(1, count + "/" + count);
    }
}

template <class Count>
void AmountPicker<Count>::InitRange(float small, float max, float value, float step,
                                    std::function<void(float)> callback) {
    m_rangeMode = true;
    MaxFloat = max;
    SmallFloat = small;
    stepFloat = step;
    Transform& t = GetTransform();
    text = ChildText(t, "text");
    Listen(this, t, &AmountPicker::ClickAddFloat, &AmountPicker::ClickCutFloat);
    change = value;
    if (m_screen) {
        HaveNum = MaxFloat - SmallFloat;
        change = value - small;
    }
    slider = Owner()->template GetComponent<Slider>();
    Ref<AmountPicker> self = this;
    ReplaceListener(slider, m_listener, [self, callback](float v) {
        AmountPicker* me = self.Get();
        if (me == nullptr) {
            return;
        }
        const float x = (me->m_screen ? me->HaveNum : me->MaxFloat) * v;
        if (!me->m_screen) {
            Log::Error(farsail::Format(x));
        }
        // The callback gets the same x that ShowFloat stores, and gets it first. On the screen
        // picker that is the offset: halfway through 10 to 50 it receives 20 while the text shows
        // 30.
        if (callback) {
            callback(x);
        }
        me->ShowFloat(x);
    });
    ShowFloat(change);
}

template <class Count>
void AmountPicker<Count>::ShowFloat(float x) {
    // The slider runs over the range's width; an empty range keeps it at 0.
    const float whole = m_screen ? HaveNum : MaxFloat;
    if (Text* t = text.Get()) {
        t->SetText(m_screen ? ChineseStr + farsail::Format(static_cast<int32_t>(SmallFloat + x))
                            : farsail::Format(x));
    }
    // The float buttons start from this exact value; the whole number given to UseNum has its
    // fraction cut off.
    UseNumFloat = x;
    if (m_screen) {
        UseNum(static_cast<int32_t>(x));
    }
    SetSlider(whole != 0 ? x / whole : 0);
}

// Stores and shows the new value through ShowFloat; the callback given to InitRange is called by
// the slider's listener, not from here.
template <class Count>
void AmountPicker<Count>::ClickAddFloat(GameObject* go) {
    LogClick(go);
    ShowFloat(UseNumFloat >= MaxFloat ? MaxFloat : UseNumFloat + stepFloat);
}

template <class Count>
void AmountPicker<Count>::ClickCutFloat(GameObject* go) {
    LogClick(go);
    float x = 0;
    // The lower bound depends on what x means: an offset ends at 0, a plain value at SmallFloat.
    if (m_screen) {
        x = UseNumFloat <= 0 ? 0 : UseNumFloat >= HaveNum ? HaveNum : UseNumFloat - stepFloat;
    } else {
        x = UseNumFloat <= SmallFloat ? SmallFloat : UseNumFloat - stepFloat;
    }
    ShowFloat(x);
}

// Takes away the button listeners only; the slider keeps its listener until another setup replaces
// or removes it.
template <class Count>
void AmountPicker<Count>::RemoveListen() {
    DestroyButtons(GetTransform());
}

// The template's bodies live in this source file, so a count type not instantiated here would fail
// to link.
template class AmountPicker<int64_t>;
template class AmountPicker<int32_t>;

// ---------------------------------------------------------------- merge picker

void MergeSliderNum::SetSlider(float value) {
    if (Slider* s = slider.Get()) {
        s->SetValue(value);
    }
}

void MergeSliderNum::PiecesText(int64_t used, const std::string& second) {
    if (Text* t = text.Get()) {
        t->SetText(ChineseStr + StringTool::ChangeNum(used) + "/" + second);
    }
}

void MergeSliderNum::ShowText() {
    if (Text* t = mergeText.Get()) {
        t->SetText(MergeStr + farsail::Format(UseNum));
    }
}

// A picker with nothing to choose: the slider at `value` and switched off, the texts, the
// buttons' listeners destroyed.
void MergeSliderNum::Frozen(float value, int64_t used, const std::string& second, const char* merges) {
    // Puts the slider where the caller wants it, then switches off the whole component, unlike the
    // amount picker's setup, which only clears `interactable`. InitNum switches it on again.
    SetSlider(value);
    if (Slider* s = slider.Get()) {
        s->SetEnabled(false);
    }
    PiecesText(used, second);
    if (Text* t = mergeText.Get()) {
        t->SetText(MergeStr + merges);
    }
    DestroyButtons(GetTransform());
}

void MergeSliderNum::InitNum(int32_t itemId, int64_t maxMergeNum, int32_t _step, int64_t haveNum,
                             int64_t firstNum) {
    if (RefuseStep(_step, "MergeSliderNum")) {
        return;
    }
    ChineseStr = StringTool::ChangeTextStr("合成消耗 ");
    MergeStr = StringTool::ChangeTextStr("合成数量  ");
    MaxNum = maxMergeNum;
    UseNum = 1;
    Step = _step;
    Transform& t = GetTransform();
    TranTool::SetActive(&t, true, "mergeText");
    mergeText = ChildText(t, "mergeText");
    text = ChildText(t, "text");
    Listen(this, t, &MergeSliderNum::ClickAdd, &MergeSliderNum::ClickCut);
    _itemId = itemId;
    HaveNum = haveNum;
    // Whole merges only, by integer division: 23 pieces at 5 each make 4, and the 3 left over do
    // not count. The limit below is in merges too, with -1 for none.
    HaveMergeNum = static_cast<float>(haveNum / Step);
    if (MaxNum != -1 && HaveMergeNum > static_cast<float>(MaxNum)) {
        HaveMergeNum = static_cast<float>(MaxNum);
    }
    if (Text* pieces = text.Get()) {
        pieces->SetText(ChineseStr + StringTool::ChangeNum(static_cast<int64_t>(UseNum) * Step) + "/" +
                        StringTool::ChangeNum(static_cast<int64_t>(Step)));
    }
    // One press moves the slider by one merge; the picker starts at firstNum merges.
    change = HaveMergeNum > 0 ? 1 / HaveMergeNum : 0;
    slider = Owner()->template GetComponent<Slider>();
    if (Slider* s = slider.Get()) {
        s->SetEnabled(true);
    }
    // More than one merge is needed for a choice. This also keeps the clamp's upper bound from
    // falling below its lower bound of 1.
    if (HaveMergeNum > 1) {
        Ref<MergeSliderNum> self = this;
        ReplaceListener(slider, m_listener, [self](float v) {
            if (MergeSliderNum* me = self.Get()) {
                me->Change(v);
            }
        });
        // With 4 merges possible, a firstNum of 9 becomes 4 and 0 becomes 1.
        UseNum = static_cast<int32_t>(std::clamp<int64_t>(firstNum, 1, static_cast<int64_t>(HaveMergeNum)));
        Show();
        // On this path Show writes the merge count but not the pieces. The text written earlier
        // fits one merge, so any other start needs it again: 3 merges at 5 pieces show 15/5.
        if (UseNum != 1) {
            PiecesText(static_cast<int64_t>(UseNum) * Step, farsail::Format(Step));
        }
    } else {
        if (HaveMergeNum == 1) {
            Frozen(1, static_cast<int64_t>(UseNum) * Step, farsail::Format(Step), "1");
        } else {
            // Too few pieces for a merge still show progress: 3 of 5 puts the slider at 0.6 with
            // the text 3/5.
            Frozen(static_cast<float>(HaveNum) / static_cast<float>(Step), HaveNum, farsail::Format(Step),
                   "0");
        }
        // A frozen setup has no listener of its own: the one of an earlier setup goes.
        ReplaceListener(nullptr, m_listener, nullptr);
    }
}

// With several merges the slider goes to the amount's share: 3 of 4 gives 0.25 * 3 = 0.75. A
// single merge fixes the slider at full and switches it off, but leaves the button listeners
// alone.
void MergeSliderNum::Show() {
    if (HaveMergeNum != 1) {
        ShowText();
        SetSlider(change * static_cast<float>(UseNum));
        return;
    }
    SetSlider(1);
    if (Slider* s = slider.Get()) {
        s->SetEnabled(false);
    }
    PiecesText(static_cast<int64_t>(UseNum) * Step, farsail::Format(Step));
    if (Text* t = mergeText.Get()) {
        t->SetText(MergeStr + "1");
    }
}

// Snaps the slider to whole merges. With 4 possible, 0.6 gives 2.4, so 2 merges and a slider at
// 0.5. That position yields 2 again, so the correction is stable. Anything that rounds to 0 or 1
// becomes one merge, at 0.25 here.
void MergeSliderNum::Change(float value) {
    if (HaveMergeNum <= 1) {
        return;
    }
    const int32_t n = RoundEven(HaveMergeNum * value);
    UseNum = n;
    if (n > 1) {
        SetSlider(change * static_cast<float>(n));
    } else {
        UseNum = 1;
        SetSlider(change);
    }
    PiecesText(static_cast<int64_t>(UseNum) * Step, farsail::Format(Step));
    ShowText();
}

void MergeSliderNum::ClickAdd(GameObject* go) {
    LogClick(go);
    if (HaveMergeNum == 0) {
        return;
    }
    // At the limit a press changes neither the slider nor the texts.
    if (static_cast<float>(UseNum) >= HaveMergeNum) {
        UseNum = static_cast<int32_t>(HaveMergeNum);
        return;
    }
    UseNum += 1;
    ShowText();
    if (Slider* s = slider.Get()) {
        // The pieces text is not written here but in Change, which listens to this slider.
        s->SetValue(s->Value() + change);
    }
}

void MergeSliderNum::ClickCut(GameObject* go) {
    LogClick(go);
    if (HaveMergeNum == 0) {
        return;
    }
    // One merge is the least that can be chosen, so a press there leaves the slider where it is.
    if (UseNum > 1) {
        UseNum -= 1;
        Log::Error(farsail::Format(UseNum));
        ShowText();
        if (Slider* s = slider.Get()) {
            s->SetValue(s->Value() - change);
        }
    } else {
        UseNum = 1;
    }
}

void MergeSliderNum::ReSetNum(int64_t cutNum, int64_t haveNum) {
    // Both inputs count merges, not pieces. A non-zero cutNum is taken off the current number and
    // haveNum is ignored: 4 less 1 leaves 3. With a cutNum of 0, haveNum becomes the new number.
    float count = cutNum != 0 ? HaveMergeNum - static_cast<float>(cutNum) : static_cast<float>(haveNum);
    if (MaxNum != -1 && count > static_cast<float>(MaxNum)) {
        count = static_cast<float>(MaxNum);
    }
    // Stored before Show is called, because Show chooses its branch by this number.
    HaveMergeNum = count;
    if (count == 0) {
        UseNum = 0;
        Frozen(0, 0, "0", "0");
        return;
    }
    UseNum = 1;
    if (count == 1) {
        Frozen(1, Step, farsail::Format(Step), "1");
    } else if (count > 1) {
        // The share of one merge has changed with the count, and Show multiplies by it, so it must
        // be renewed first.
        change = 1 / count;
        Show();
    } else {
        Frozen(1, Step, "0", "0");
    }
}

void MergeSliderNum::RemoveListen() {
    DestroyButtons(GetTransform());
}
