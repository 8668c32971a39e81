#pragma once
// The immediate-mode interface of the tool target, headless: every frame the caller
// declares its windows and controls again and the user's input comes back as results.
// Nothing is drawn. Each frame's declared controls (window, kind, rectangle, caption,
// value shown) are kept for whoever drives the frame, and the next frame's input is
// scripted by window id and caption: press a button, set a toggle or a text area, move
// a window by a delta, choose the mouse button of the current event.
// One per engine (Engine::Extension<Gui>()); main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace farsail::engine {

class Texture2D;

struct GUIStyleState {
    Color textColor{0, 0, 0, 1};
    std::string background;
    bool operator==(const GUIStyleState&) const = default;
};

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const RectOffset&) const = default;
};

enum class ImagePosition { ImageLeft, ImageAbove, ImageOnly, TextOnly };
enum class TextClipping { Overflow, Clip };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

struct GUIStyle {
    GUIStyle() = default;
    explicit GUIStyle(std::string styleName) : name(std::move(styleName)) {}

    std::string name;
    GUIStyleState normal, hover, active, focused, onNormal, onHover, onActive, onFocused;
    RectOffset border, margin, padding, overflow;
    std::string font;
    ImagePosition imagePosition = ImagePosition::ImageLeft;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    TextClipping clipping = TextClipping::Overflow;
    Vec2 contentOffset;
    float fixedWidth = 0;
    float fixedHeight = 0;
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    bool stretchWidth = false;
    bool stretchHeight = false;
};

struct GUISkin {
    GUIStyle label{"label"};
    GUIStyle button{"button"};
    GUIStyle box{"box"};
    GUIStyle toggle{"toggle"};
    GUIStyle textArea{"textarea"};
    GUIStyle window{"window"};
};

// The current input event.
struct GuiEvent {
    int button = 0;  // 0 left, 1 right, 2 middle
};

enum class GuiControlKind { Window, DragStrip, Button, Box, Toggle, TextArea, Label };

// One control declared this frame; rectangles of controls are relative to their window.
struct GuiControl {
    int windowId = -1;  // -1 outside any window
    GuiControlKind kind;
    Rect rect;
    std::string caption;
    std::string value;
};

// One texture drawn by the interface (screen rectangle, texture).
struct GuiTextureDraw {
    Rect rect;
    Ref<Texture2D> texture;
};

class Gui {
public:
    static Gui& Get();

    // Starts a frame: the declared controls are cleared and the scripted input becomes current.
    void BeginFrame();
    const std::vector<GuiControl>& Controls() const { return m_controls; }

    // ---- scripted input for the next frame
    void Press(int windowId, const std::string& caption);
    void SetToggle(int windowId, const std::string& caption, bool value);
    void SetText(int windowId, const std::string& caption, const std::string& text);
    void MoveWindow(int windowId, Vec2 delta);
    void SetMouseButton(int button);

    // ---- the interface
    // Calls func(id) for the window's contents; returns the rectangle, moved by the user.
    Rect Window(int id, Rect rect, const std::function<void(int)>& func, const std::string& title);
    // The part of the current window by which the user drags it.
    void DragWindow(Rect rect);
    bool Button(Rect rect, const std::string& caption);
    bool Button(Rect rect, const std::string& caption, const GUIStyle& style);
    // The layout forms (placed by the layout; recorded with a zero rectangle).
    bool LayoutButton(const std::string& caption);
    bool LayoutButton(const std::string& caption, const GUIStyle& style);
    void Box(Rect rect, const std::string& caption);
    void Label(Rect rect, const std::string& text);
    void Label(Rect rect, const std::string& text, const GUIStyle& style);
    bool Toggle(Rect rect, bool value, const std::string& caption);
    // A multi-line text area; `name` is what input scripts it by (and its recorded caption).
    std::string TextArea(Rect rect, const std::string& text, const std::string& name = {});

    // Draws the texture in the screen rectangle (recorded; null draws nothing).
    void DrawTexture(Rect rect, Texture2D* texture);
    // Texture draws since the frame began (BeginFrame) or the render phase's interface
    // pass started (Rendering.h), whichever came last.
    const std::vector<GuiTextureDraw>& TextureDraws() const { return m_textureDraws; }
    void ClearTextureDraws() { m_textureDraws.clear(); }

    GuiEvent& current() { return m_event; }
    GUISkin& skin() { return m_skin; }

private:
    using Key = std::pair<int, std::string>;
    void Record(GuiControlKind kind, Rect rect, std::string caption, std::string value);

    std::vector<GuiControl> m_controls;
    std::vector<GuiTextureDraw> m_textureDraws;
    int m_window = -1;
    GuiEvent m_event;
    GUISkin m_skin;
    // Input of the frame running now, and of the next one.
    struct Input {
        std::map<Key, int> presses;
        std::map<Key, bool> toggles;
        std::map<Key, std::string> texts;
        std::map<int, Vec2> moves;
        std::optional<int> mouseButton;
    };
    Input m_now;
    Input m_next;
};

}  // namespace farsail::engine
