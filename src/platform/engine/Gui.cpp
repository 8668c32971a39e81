/*
 * Runs an interface without drawing it. Setters such as Press and MoveWindow fill m_next,
 * BeginFrame turns that into m_now, and the control calls of the new frame look their input up
 * there and return it. Input is keyed by window id plus caption, so a control sees it only when
 * declared while that window is current. Record stamps each declaration with m_window, which
 * Window sets around its callback.
 */
#include "platform/engine/Gui.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Texture.h"

namespace farsail::engine {

Gui& Gui::Get() {
    return Engine::Get().Extension<Gui>();
}

void Gui::BeginFrame() {
    m_controls.clear();
    m_textureDraws.clear();
    m_now = std::move(m_next);
    // The reset is needed: a moved-from optional still holds a value, so the old mouse button
    // would be scripted again next frame. Input left unclaimed in m_now was dropped by the move
    // above.
    m_next = Input{};
    // Without a new choice the event keeps the button of earlier frames.
    if (m_now.mouseButton) {
        m_event.button = *m_now.mouseButton;
    }
}

void Gui::DrawTexture(Rect rect, Texture2D* texture) {
    if (texture != nullptr) {
        m_textureDraws.push_back({rect, Ref<Texture2D>(texture)});
    }
}

void Gui::Press(int windowId, const std::string& caption) {
    // A new key starts at zero, so two calls before the next frame give a count of 2.
    ++m_next.presses[{windowId, caption}];
}

void Gui::SetToggle(int windowId, const std::string& caption, bool value) {
    m_next.toggles[{windowId, caption}] = value;
}

void Gui::SetText(int windowId, const std::string& caption, const std::string& text) {
    m_next.texts[{windowId, caption}] = text;
}

void Gui::MoveWindow(int windowId, Vec2 delta) {
    // Deltas add up: (5, 0) then (3, 2) moves the window by (8, 2).
    Vec2& move = m_next.moves[windowId];
    move = Vec2{move.x + delta.x, move.y + delta.y};
}

void Gui::SetMouseButton(int button) {
    m_next.mouseButton = button;
}

void Gui::Record(GuiControlKind kind, Rect rect, std::string caption, std::string value) {
    m_controls.push_back(GuiControl{m_window, kind, rect, std::move(caption), std::move(value)});
}

Rect Gui::Window(int id, Rect rect, const std::function<void(int)>& func, const std::string& title) {
    if (auto it = m_now.moves.find(id); it != m_now.moves.end()) {
        rect.x += it->second.x;
        rect.y += it->second.y;
        // Erased so that declaring the same id again in this frame does not move it twice.
        m_now.moves.erase(it);
    }
    const int outer = m_window;
    // The window's own record carries -1, even when nested in another window; only its contents
    // carry its id.
    m_window = -1;
    Record(GuiControlKind::Window, rect, title, std::string());
    m_window = id;
    if (func) {
        func(id);
    }
    m_window = outer;
    return rect;
}

void Gui::DragWindow(Rect rect) {
    Record(GuiControlKind::DragStrip, rect, std::string(), std::string());
}

bool Gui::Button(Rect rect, const std::string& caption) {
    Record(GuiControlKind::Button, rect, caption, std::string());
    auto it = m_now.presses.find({m_window, caption});
    if (it == m_now.presses.end() || it->second == 0) {
        return false;
    }
    // One declaration uses up one press, so of two buttons sharing window and caption, the first
    // declared takes a single press.
    --it->second;
    return true;
}

bool Gui::Button(Rect rect, const std::string& caption, const GUIStyle&) {
    return Button(rect, caption);
}

bool Gui::LayoutButton(const std::string& caption) {
    return Button(Rect{}, caption);
}

bool Gui::LayoutButton(const std::string& caption, const GUIStyle& style) {
    return Button(Rect{}, caption, style);
}

void Gui::Box(Rect rect, const std::string& caption) {
    Record(GuiControlKind::Box, rect, caption, std::string());
}

void Gui::Label(Rect rect, const std::string& text) {
    Record(GuiControlKind::Label, rect, text, std::string());
}

void Gui::Label(Rect rect, const std::string& text, const GUIStyle&) {
    Label(rect, text);
}

bool Gui::Toggle(Rect rect, bool value, const std::string& caption) {
    if (auto it = m_now.toggles.find({m_window, caption}); it != m_now.toggles.end()) {
        value = it->second;
        // The scripted value is used once; the caller must keep the returned value and pass it in
        // next frame.
        m_now.toggles.erase(it);
    }
    Record(GuiControlKind::Toggle, rect, caption, value ? "true" : "false");
    return value;
}

std::string Gui::TextArea(Rect rect, const std::string& text, const std::string& name) {
    std::string value = text;
    if (auto it = m_now.texts.find({m_window, name}); it != m_now.texts.end()) {
        value = it->second;
        m_now.texts.erase(it);
    }
    Record(GuiControlKind::TextArea, rect, name, value);
    return value;
}

}  // namespace farsail::engine
