#pragma once
// Slider and input field.
//
// Slider: the value lies in minValue..maxValue (0..1 unless changed), rounded when
// wholeNumbers; a slider that is not interactable ignores the pointer. Every change, by a drag or by code,
// raises onValueChanged with the new value; setting the value it already has raises nothing. A listener may
// set the value again from inside its call: the nested change raises its own event at once, and the slider
// settles on the last value set. The fill rectangle stretches to the value and the handle sits at it (anchors
// along the slider's axis).
//
// Input field: text with an optional limit in UTF-16 code units; typing is driven
// by Type / Backspace while focused, and ending the edit (Submit, Deactivate) raises
// onEndEdit with the text. The text component, when set, shows the text.
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/ui/CloneMap.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/UiEvent.h"

namespace farsail::engine::ui {

class Text;

class Slider : public Copyable<Slider>,
               public IPointerDownHandler,
               public IDragHandler,
               public IInitializePotentialDragHandler,
               public CloneRemappable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;
    // While false, presses and drags leave the value alone (code may still set it).
    bool interactable = true;
    UiEvent<float> onValueChanged;

    float MinValue() const { return m_min; }
    float MaxValue() const { return m_max; }
    void SetMinValue(float v);
    void SetMaxValue(float v);

    float Value() const { return m_value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void RemapReferences(const CloneMap& map) override {
        fillRect = map.Remap(fillRect);
        handleRect = map.Remap(handleRect);
    }

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(PointerEventData& e);
    int AxisIndex() const {
        return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    }
    bool Reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }

    float m_min = 0;
    float m_max = 1;
    float m_value = 0;
    Vec2 m_offset;
};

class InputField : public Copyable<InputField>, public IPointerClickHandler, public CloneRemappable {
public:
    Ref<Text> textComponent;
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    const std::string& GetText() const { return m_text; }
    // Cut to the limit; a change raises onValueChanged.
    void SetText(const std::string& text) { Set(text, true); }
    void SetTextWithoutNotify(const std::string& text) { Set(text, false); }
    int CharacterLimit() const { return m_limit; }
    // 0 = no limit; the current text is cut to a new limit.
    void SetCharacterLimit(int limit);

    bool IsFocused() const { return m_focused; }
    void ActivateInputField() { m_focused = true; }
    // Ends the edit: onEndEdit with the text when it was focused.
    void DeactivateInputField();

    // Typing while focused (ignored otherwise); Submit ends the edit.
    void Type(const std::string& text);
    void Backspace();
    void Submit() { DeactivateInputField(); }

    void OnPointerClick(PointerEventData& e) override { ActivateInputField(); }
    void RemapReferences(const CloneMap& map) override;

protected:
    void OnDisable() override { DeactivateInputField(); }

private:
    void Set(const std::string& text, bool notify);
    std::string m_text;
    int m_limit = 0;
    bool m_focused = false;
};

}  // namespace farsail::engine::ui
