/*
 * Draws a graph as one window per node and fills each window with editors for that node's fields.
 * ShowTreeNodes hands every node to ShowDrawWindow with one shared callback; the node key is the
 * window id, and through it the callback finds the node again in the map. The node's DrawWindow
 * then draws what is special to its kind and ends in DrawNodeControls, which writes the edited
 * values straight back into the node.
 */
#include "tools/uiflow/TreeShow.h"

#include <memory>

#include "platform/base/NumberFormat.h"

using farsail::engine::Gui;
using farsail::engine::Rect;

namespace Tree {
namespace {

constexpr float kRowHeight = 20;
// Distance between parameter rows: a caption of 20 and its editor of 20, plus 5 free. With the
// first row at 60, the next ones start at 105 and 150.
constexpr float kRowGap = 45;
constexpr float kNodeWidth = 150;

// Shared by the styled layout buttons, which write it, and LastMouseButton, which reads it.
int& MouseButton() {
    static int button = -1;
    return button;
}

}  // namespace

const farsail::engine::GUIStyle& TreeShow::RedStyleLab(const GUISkin& skin) {
    static std::unique_ptr<GUIStyle> red;
    // The red style is built from the skin of the first call; later calls return that same style
    // whatever skin they pass. It is a clone, so the skin's own label keeps its colour.
    if (!red) {
        red = std::make_unique<GUIStyle>(CloneGUIStyle(skin.label));
        red->normal.textColor = farsail::engine::Color{1, 0, 0, 1};
    }
    return *red;
}

// Copies field by field, so a style field that is not listed here keeps its default value in the
// clone.
farsail::engine::GUIStyle TreeShow::CloneGUIStyle(const GUIStyle& source) {
    GUIStyle out;
    out.normal = source.normal;
    out.hover = source.hover;
    out.active = source.active;
    out.focused = source.focused;
    out.onNormal = source.onNormal;
    out.onHover = source.onHover;
    out.onActive = source.onActive;
    out.onFocused = source.onFocused;
    out.border = source.border;
    out.margin = source.margin;
    out.padding = source.padding;
    out.overflow = source.overflow;
    out.font = source.font;
    out.imagePosition = source.imagePosition;
    out.alignment = source.alignment;
    out.wordWrap = source.wordWrap;
    out.clipping = source.clipping;
    out.contentOffset = source.contentOffset;
    out.fixedWidth = source.fixedWidth;
    out.fixedHeight = source.fixedHeight;
    out.fontSize = source.fontSize;
    out.fontStyle = source.fontStyle;
    out.stretchWidth = source.stretchWidth;
    out.stretchHeight = source.stretchHeight;
    return out;
}

void TreeShow::ShowMenuButtonLayout(const std::string& buttonName, const std::vector<std::string>&,
                                    const GUIStyle& style, const GuiEvent* guiEvent, const Choose&) {
    if (Gui::Get().LayoutButton(buttonName, style)) {
        // A press leaves no trace but this number; the strings and the callback go unused. The
        // event passed in wins, and the interface's current event is read when it is null.
        MouseButton() = guiEvent != nullptr ? guiEvent->button : Gui::Get().current().button;
    }
}

void TreeShow::ShowMenuButtonLayout(const std::string& buttonName, const std::vector<std::string>& strs,
                                    const GUIStyle& style, const GuiEvent* guiEvent, int32_t,
                                    const ChooseKey&) {
    // Neither the key nor the key callback is passed on, so a press on this form runs no choice.
    ShowMenuButtonLayout(buttonName, strs, style, guiEvent, Choose{});
}

int TreeShow::LastMouseButton() {
    return MouseButton();
}

void TreeShow::ShowDrawWindow(const TreeNode::Ptr& tree, const std::function<void(int)>& drawNodeWindow) {
    // The rectangle returned has to be stored, since the next frame's window is declared from the
    // node's rectangle.
    const Rect moved = Gui::Get().Window(tree->key, tree->rect(), drawNodeWindow, farsail::Format(tree->key));
    tree->rect(moved);
}

void TreeShow::ShowTreeNodes(NodeMap& trees, GUISkin& mySkyle) {
    // The nodes are copied out first because the delete button erases from the map; the loop then
    // runs over a list that does not change, and the copied pointers keep an erased node alive
    // until the pass ends.
    std::vector<TreeNode::Ptr> nodes;
    for (const auto& [key, node] : trees) {
        nodes.push_back(node);
    }
    const auto window = [&trees, &mySkyle](int id) {
        auto it = trees.find(id);
        if (it == trees.end()) {
            return;  // removed meanwhile
        }
        // Held by value, so the node outlives its own erase below.
        const TreeNode::Ptr node = it->second;
        const Rect r = node->rect();
        Gui& gui = Gui::Get();
        gui.DragWindow(Rect{0, 0, r.width, 20});
        node->DrawWindow(mySkyle);
        // Centred along the bottom edge: in a window 150 wide and 100 high the button sits at x
        // 45, y 75.
        const Rect del{(r.width - kDeleteWidth) / 2, r.height - kDeleteAboveBottom, kDeleteWidth,
                       kDeleteHeight};
        if (gui.Button(del, kDelete)) {
            trees.erase(id);
        }
    };
    for (const TreeNode::Ptr& node : nodes) {
        // Skips a node that has left the map since the copy was made. The lookup uses the node's
        // own key, so that key must equal the one it is stored under or the node is not drawn.
        if (trees.find(node->key) != trees.end()) {
            ShowDrawWindow(node, window);
        }
    }
}

// ---------------------------------------------------------------- node controls

void TreeNode::DrawWindow(farsail::engine::GUISkin& mySkyle) {
    if (m_kind != NodeKind::Plain) {
        valueKey = TreeShow::GetOjbect("绑定对象:", farsail::Format(key));
    }
    DrawNodeControls(mySkyle);
}

void TreeNodeBtn::DrawWindow(farsail::engine::GUISkin& mySkyle) {
    valueKey = TreeShow::GetOjbect("绑定对象:", farsail::Format(key));
    Gui& gui = Gui::Get();
    std::string type;
    if (datas) {
        // A missing or null "type" entry leaves the text empty, which counts as a type other than
        // the protocol event and so shows the jump name.
        if (auto it = datas->find("type"); it != datas->end() && it->second) {
            type = it->second->Text();
        }
    }
    if (type != kProtocolEvent) {
        gui.Box(Rect{5, 20, 60, kRowHeight}, "跳转名字:");
        openName = gui.TextArea(Rect{65, 20, 80, kRowHeight}, openName, "跳转名字:");
    }
    // Runs parallel to the labels below: entry i of both belongs to the same column, at x 5, 53
    // and 101.
    std::vector<int32_t>* lists[] = {&needShowOthers, &needDisOthers, &needRefreshOthers};
    const char* labels[] = {"显示", "隐藏", "刷新"};
    for (size_t i = 0; i < 3; ++i) {
        gui.Label(Rect{5 + 48 * static_cast<float>(i), 40, 45, kRowHeight}, labels[i]);
        TreeShow::GetDropKeys(*lists[i], treeData.lock().get(), labels[i]);
    }
    DrawNodeControls(mySkyle);
}

void TreeNode::DrawNodeControls(farsail::engine::GUISkin& mySkyle) {
    // Nodes may arrive without a parameter map; the loop below needs one.
    if (!datas) {
        datas = std::make_shared<TriggerValues>();
    }
    Gui& gui = Gui::Get();
    gui.DragWindow(Rect{0, 0, kNodeWidth, 20});
    TreeShow::ShowMenuButton(Rect{5, 20, 140, kRowHeight}, activeState,
                             {kShowDefault, kHideDefault, kShowByCondition}, &gui.current(),
                             [this](const std::string& chosen) { activeState = chosen; });
    if (activeState == kShowByCondition) {
        activeKey = TreeShow::GetOjbect("条件对象:", farsail::Format(key));
    }
    float y = 60;
    // The type name picks the editor, and its spelling must match exactly, "enmu" included; any
    // other name gets a text area. A null parameter is passed over without taking up a row.
    for (auto it = datas->begin(); it != datas->end(); ++it) {
        const std::string& paramName = it->first;
        const std::shared_ptr<TriggerTen>& param = it->second;
        if (!param) {
            continue;
        }
        gui.Box(Rect{5, y, 140, kRowHeight}, param->chinese);
        const Rect editor{5, y + kRowHeight, 140, kRowHeight};
        if (param->typeName == "float") {
            param->floatValue = TreeShow::ShowFloatTextField(param->floatValue, mySkyle);
        } else if (param->typeName == "bool") {
            param->boolValue = gui.Toggle(editor, param->boolValue, paramName);
        } else if (param->typeName == "enmu") {
            std::vector<std::string> options = param->strs ? *param->strs : std::vector<std::string>{};
            TreeShow::ShowMenuButtonLayout(
                param->Text(), options, mySkyle.button, &gui.current(), key,
                [param](const std::string& chosen, int32_t) { param->stringValue = chosen; });
        } else {
            param->stringValue = gui.TextArea(editor, param->Text(), paramName);
        }
        y += kRowGap;
    }
}

}  // namespace Tree
