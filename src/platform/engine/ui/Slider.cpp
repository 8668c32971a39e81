/*
 * Turns pointer positions into a bounded slider value and typed text into a length-limited string.
 * Both widgets pass changes through their own Set, which fits the input to the limits, drops it
 * when nothing changed, stores and shows the result, and raises the event last, so a listener
 * already sees the new state. A drag runs from screen point to the parent rectangle's local space,
 * then to a 0..1 fraction, then to a value.
 */
#include "platform/engine/ui/Slider.h"

#include <cmath>

#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Text.h"

namespace farsail::engine::ui {

namespace {
float& At(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// The longest prefix of at most `limit` UTF-16 units that does not split a character.
std::string CutUtf16(const std::string& text, int limit) {
    if (limit <= 0) {
        return text;
    }
    for (const CodePoint& cp : DecodeUtf8(text)) {
        // A character above U+FFFF takes two units: with limit 2, "a" followed by an emoji is cut
        // to "a", since the emoji would end at 3.
        if (cp.index + (cp.value >= 0x10000 ? 2 : 1) > limit) {
            return text.substr(0, cp.byte);
        }
    }
    return text;
}
}  // namespace

// ================================================================ slider

float Slider::Clamp(float v) const {
    float lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
    float c = math::Clamp(v, lo, hi);
    return wholeNumbers ? math::Round(c) : c;
}

void Slider::Set(float v, bool notify) {
    float value = Clamp(v);
    if (value == m_value) {
        return;
    }
    m_value = value;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(m_value);
    }
}

void Slider::SetMinValue(float v) {
    m_min = v;
    // Set returns early while the value still fits, yet its fraction moves: 5 in 0..10 sits at
    // 0.5, but at 1/6 once the minimum is 4. Hence the unconditional redraw.
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    m_max = v;
    Set(m_value, true);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (math::Approximately(m_min, m_max)) {
        return 0;
    }
    return math::InverseLerp(m_min, m_max, m_value);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(math::Lerp(m_min, m_max, v));
}

void Slider::UpdateVisuals() {
    int axis = AxisIndex();
    float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 min = fill->AnchorMin(), max = fill->AnchorMax();
        // Reversed with n = 0.25, the fill spans 0.75..1 and the handle sits at 0.75; anchors on
        // the other axis are kept.
        At(min, axis) = Reversed() ? 1 - n : 0;
        At(max, axis) = Reversed() ? 1 : n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 min = handle->AnchorMin(), max = handle->AnchorMax();
        float at = Reversed() ? 1 - n : n;
        At(min, axis) = at;
        At(max, axis) = at;
        handle->SetAnchors(min, max);
    }
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !interactable) {
        return;
    }
    m_offset = {};
    RectTransform* handle = handleRect.Get();
    // Grabbing the handle only records the grab point, so the value does not jump; a press
    // elsewhere keeps a zero offset and moves the value at once.
    if (handle != nullptr &&
        rect_util::RectangleContainsScreenPoint(*handle, e.position, e.EnterEventCamera())) {
        if (auto local =
                rect_util::ScreenPointToLocalPointInRectangle(*handle, e.position, e.PressEventCamera())) {
            m_offset = *local;
        }
        return;
    }
    UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsActiveAndEnabled() && interactable) {
        UpdateDrag(e);
    }
}

void Slider::UpdateDrag(PointerEventData& e) {
    RectTransform* handle = handleRect.Get();
    RectTransform* fill = fillRect.Get();
    RectTransform* area =
        handle != nullptr ? handle->ParentRect() : (fill != nullptr ? fill->ParentRect() : nullptr);
    if (area == nullptr) {
        return;
    }
    int axis = AxisIndex();
    Rect r = area->GetRect();
    float extent = axis == 0 ? r.width : r.height;
    if (extent <= 0) {
        return;
    }
    std::optional<Vec2> local =
        rect_util::ScreenPointToLocalPointInRectangle(*area, e.position, e.PressEventCamera());
    if (!local) {
        return;
    }
    // With r.x = -100, extent 200, a local x of 50 and a grab offset of 10, p.x is 140 and v is
    // 0.7.
    Vec2 p = *local - Vec2{r.x, r.y} - m_offset;
    float v = math::Clamp01(At(p, axis) / extent);
    SetNormalizedValue(Reversed() ? 1 - v : v);
}

// ================================================================ input field

void InputField::Set(const std::string& text, bool notify) {
    std::string cut = CutUtf16(text, m_limit);
    // Compared after cutting, so typing "d" onto "abc" at limit 3 raises nothing.
    if (cut == m_text) {
        return;
    }
    m_text = cut;
    if (Text* shown = textComponent.Get()) {
        shown->SetText(m_text);
    }
    if (notify) {
        onValueChanged.Invoke(m_text);
    }
}

void InputField::SetCharacterLimit(int limit) {
    m_limit = std::max(0, limit);
    Set(m_text, true);
}

void InputField::RemapReferences(const CloneMap& map) {
    textComponent = map.Remap(textComponent);
}

void InputField::DeactivateInputField() {
    if (!m_focused) {
        return;
    }
    // Cleared before the event, so a listener that deactivates the field again does not raise a
    // second onEndEdit.
    m_focused = false;
    onEndEdit.Invoke(m_text);
}

void InputField::Type(const std::string& text) {
    if (m_focused) {
        SetText(m_text + text);
    }
}

void InputField::Backspace() {
    if (!m_focused || m_text.empty()) {
        return;
    }
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, so a multi-byte
    // character is removed whole.
    size_t end = m_text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80) {
        --end;
    }
    SetText(m_text.substr(0, end));
}

}  // namespace farsail::engine::ui
