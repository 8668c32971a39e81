#pragma once
// TreeShow: the canvas of the UI-flow editor, one movable window per node, declared
// every frame through the immediate-mode interface. A window is titled by its node's
// key; the rectangle that comes back (moved by the user) goes into the node. Its
// "删除" button takes the key out of the drawn map (the node's links stay).
//
// The menus, drag-and-drop of node keys, object fields and number fields are the
// build's empty forms: no pop-up, no key dropped (-1), object fields -1, number fields
// 0; the layout button with a style draws its button and, pressed, only reads the
// mouse button of the current event.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Gui.h"
#include "tools/uiflow/Tree.h"

namespace Tree {

class TreeShow {
public:
    using GUIStyle = farsail::engine::GUIStyle;
    using GUISkin = farsail::engine::GUISkin;
    using GuiEvent = farsail::engine::GuiEvent;
    using Choose = std::function<void(const std::string&)>;
    using ChooseKey = std::function<void(const std::string&, int32_t)>;

    static constexpr float kDeleteWidth = 60;
    static constexpr float kDeleteHeight = 20;
    static constexpr float kDeleteAboveBottom = 25;
    static constexpr const char* kDelete = "删除";

    // The skin's label style with red normal text, made on first use and kept.
    static const GUIStyle& RedStyleLab(const GUISkin& skin);

    // One window per node of the map, in map order.
    static void ShowTreeNodes(NodeMap& trees, GUISkin& mySkyle);
    static void ShowDrawWindow(const TreeNode::Ptr& tree, const std::function<void(int)>& drawNodeWindow);

    static GUIStyle CloneGUIStyle(const GUIStyle& source);

    // ---- the empty forms (see the top)
    static void ShowMenuButton(farsail::engine::Rect rect, const std::string& buttonName,
                               const std::vector<std::string>& strs, const GuiEvent* guiEvent,
                               const Choose& callback) {}
    static void ShowMenuButtonLayout(const std::string& buttonName, const std::vector<std::string>& strs,
                                     const Choose& callback) {}
    static void ShowMenuButtonLayout(const std::string& buttonName, const std::vector<std::string>& strs,
                                     int32_t key, const ChooseKey& callback) {}
    static void ShowMenuButtonLayout(const std::string& buttonName, const std::vector<std::string>& strs,
                                     const GUIStyle& style, const GuiEvent* guiEvent, const Choose& callback);
    static void ShowMenuButtonLayout(const std::string& buttonName, const std::vector<std::string>& strs,
                                     const GUIStyle& style, const GuiEvent* guiEvent, int32_t key,
                                     const ChooseKey& callback);
    static void ShowMenu(const std::vector<std::string>& strs, const Choose& callback) {}
    static void ShowMenu(const std::vector<std::string>& strs, int32_t key, const ChooseKey& callback) {}
    static void SetDragId(const std::string& msg, farsail::engine::Rect rect, int32_t key) {}
    static int32_t GetDropId(farsail::engine::Rect rect, int32_t key) { return -1; }
    static void GetDropKeys(std::vector<int32_t>& _keys, TreeData* treeData, const std::string& btnName) {}
    static int32_t GetOjbect(const std::string& meg, const std::string& keyStr) { return -1; }
    static float ShowFloatTextField(float value, const GUISkin& myskin) { return 0; }

    // The mouse button read by the last pressed styled layout button; -1 before any.
    static int LastMouseButton();
};

}  // namespace Tree
