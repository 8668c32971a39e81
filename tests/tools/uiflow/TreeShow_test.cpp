/*
 * Draws node maps on the canvas through TreeShow and checks the controls the shared Gui has
 * recorded after a frame. Input is given between frames: a test draws once, moves a window,
 * presses a button or sets a text, and draws again so that the second draw takes the input and
 * writes it into the nodes. Each control carries the key of its node as window id, which ties what
 * was drawn to the map. The tests at the end need no canvas and check how styles are copied and
 * kept.
 */
#include "tools/uiflow/TreeShow.h"

#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "platform/base/NumberFormat.h"

namespace {

using farsail::engine::Gui;
using farsail::engine::GuiControl;
using farsail::engine::GuiControlKind;
using farsail::engine::GUISkin;
using farsail::engine::GUIStyle;
using namespace Tree;

class TreeShowTest : public farsail::testing::EngineFixture {
protected:
    // One frame of the canvas.
    void Frame(NodeMap& map) {
        // The frame has to be begun before the draw, since the checks read Controls() as the
        // record of the latest frame and expect nothing in it from a window that is gone.
        Gui::Get().BeginFrame();
        TreeShow::ShowTreeNodes(map, skin);
    }
    // Filters the recorded controls by window and kind and keeps their drawing order, which lets
    // callers use positions such as the last button. The result holds copies, so it can still be
    // read after another frame. Windows themselves are recorded under id -1, and the controls
    // inside one under the key of its node.
    std::vector<GuiControl> Of(int window, GuiControlKind kind) const {
        std::vector<GuiControl> out;
        for (const GuiControl& c : Gui::Get().Controls()) {
            if (c.windowId == window && c.kind == kind) {
                out.push_back(c);
            }
        }
        return out;
    }
    // The caption must match exactly, colon included, and only within the given window and kind;
    // the same text on another kind of control does not count.
    bool Has(int window, GuiControlKind kind, const std::string& caption) const {
        for (const GuiControl& c : Of(window, kind)) {
            if (c.caption == caption) {
                return true;
            }
        }
        return false;
    }
    // Files the node under its own key. emplace keeps the entry already there, so a second node
    // with the same key would be dropped without a sign.
    static void Add(NodeMap& map, const TreeNode::Ptr& n) { map.emplace(n->key, n); }
    GUISkin skin;
};

TEST_F(TreeShowTest, OneWindowPerNodeInMapOrderTitledByItsKey) {
    NodeMap map;
    for (NodeKind k : {NodeKind::Text, NodeKind::Btn, NodeKind::Image}) {
        auto n = TreeNode::Make(k);
        // The map's size is read before the node goes in, so the three windows start at x = 0, 200
        // and 400; nodes are 150 wide and do not overlap.
        n->pos = Vec2{static_cast<float>(map.size()) * 200, 10};
        Add(map, n);
    }
    Frame(map);
    const auto windows = Of(-1, GuiControlKind::Window);
    ASSERT_EQ(windows.size(), 3u);
    size_t i = 0;
    // Walks the map and the recorded windows in step, so a window drawn out of map order fails on
    // its caption. The size assertion above keeps windows[i] in range.
    for (const auto& [key, node] : map) {
        EXPECT_EQ(windows[i].caption, farsail::Format(key));
        EXPECT_EQ(windows[i].rect, node->rect());
        EXPECT_FALSE(Of(key, GuiControlKind::DragStrip).empty());
        ++i;
    }
}

TEST_F(TreeShowTest, AMovedWindowMovesItsNode) {
    NodeMap map;
    auto n = TreeNode::Make(NodeKind::Group);
    n->pos = Vec2{30, 40};
    Add(map, n);
    Frame(map);
    // The move is an offset, not a target: (30, 40) shifted by (12, -5) gives (42, 35) once the
    // next frame has been drawn.
    Gui::Get().MoveWindow(n->key, Vec2{12, -5});
    Frame(map);
    EXPECT_EQ(n->pos, (Vec2{42, 35}));
    // A further frame without a new move shows that the offset is used up; applied again it would
    // give (54, 30).
    Frame(map);
    EXPECT_EQ(n->pos, (Vec2{42, 35})) << "moved once";
}

TEST_F(TreeShowTest, TheDeleteButtonTakesTheKeyOutOfTheDrawnMapOnly) {
    // The map of a document, which breaks the links among its nodes when it goes.
    TreeData doc(false, Rect{}, Vec2{}, "Flow/", "doc", "login", IconType::ui);
    NodeMap& map = doc.allTree;
    auto father = TreeNode::Make(NodeKind::Group);
    auto child = TreeNode::Make(NodeKind::Text);
    // The link is made between the nodes while the map is filled separately, so the test can tell
    // a removed map entry from a cut link.
    father->AddChild(child);
    Add(map, father);
    Add(map, child);
    Frame(map);
    const auto buttons = Of(child->key, GuiControlKind::Button);
    ASSERT_FALSE(buttons.empty());
    // The delete button is the last button drawn in a node's window; a button added after it would
    // break this lookup. The reference points into the local vector and stays good across later
    // frames.
    const GuiControl& del = buttons.back();
    EXPECT_EQ(del.caption, "删除");
    const Rect r = child->rect();
    // Centred and 25 above the bottom edge: a text node is 150 by 140, which puts the button at x
    // = (150 - 60) / 2 = 45 and y = 140 - 25 = 115.
    EXPECT_EQ(del.rect, (Rect{(r.width - 60) / 2, r.height - 25, 60, 20}));

    Gui::Get().Press(child->key, "删除");
    Frame(map);
    EXPECT_EQ(map.find(child->key), map.end());
    EXPECT_EQ(father->childs, std::vector<TreeNode::Ptr>{child}) << "its links stay";
    // The frame that handles the press may already have recorded the window, so the absence of its
    // controls is checked one frame later.
    Frame(map);
    for (const GuiControl& c : Gui::Get().Controls()) {
        EXPECT_NE(c.windowId, child->key);
        EXPECT_NE(c.caption, farsail::Format(child->key));
    }
}

TEST_F(TreeShowTest, ParameterRowsByType) {
    NodeMap map;
    auto n = TreeNode::Make(NodeKind::Group);
    // A reference to the node's own parameter map, which already holds "des"; the three entries
    // added here are therefore drawn beside the 注释: row.
    auto& d = *n->datas;
    d.emplace("speed", std::make_shared<TriggerTen>("速度:", "float", false, 3.5f, std::nullopt));
    d.emplace("loop", std::make_shared<TriggerTen>("循环:", "bool", false, 0.0f, std::nullopt));
    auto options = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"甲", "乙"});
    d.emplace("pick", std::make_shared<TriggerTen>("选择:", "enmu", options, std::string()));
    Add(map, n);
    Frame(map);
    for (const char* caption : {"注释:", "速度:", "循环:", "选择:"}) {
        EXPECT_TRUE(Has(n->key, GuiControlKind::Box, caption)) << caption;
    }
    // Drawing writes the field's result back into the parameter: the 3.5 given above is 0 after a
    // single frame without any input.
    EXPECT_EQ(d.at("speed")->floatValue, 0) << "the number field's empty form";
    EXPECT_TRUE(Has(n->key, GuiControlKind::Toggle, "loop")) << "labelled with the name, not the caption";
    EXPECT_FALSE(Has(n->key, GuiControlKind::Toggle, "循环:"));
    EXPECT_TRUE(Has(n->key, GuiControlKind::Button, "甲")) << "the option button shows the value";
    EXPECT_TRUE(Has(n->key, GuiControlKind::TextArea, "des"));

    Gui& gui = Gui::Get();
    // Input finds its control by window id and name. For the toggle and the text area of a
    // parameter that name is the map key, such as "loop" or "des", not the caption in the row's
    // box.
    gui.SetToggle(n->key, "loop", true);
    gui.SetText(n->key, "des", "说明");
    // Set before the press, because the draw that handles the press reads the mouse button and
    // LastMouseButton() reports it afterwards.
    gui.SetMouseButton(1);
    gui.Press(n->key, "甲");
    Frame(map);
    EXPECT_TRUE(d.at("loop")->boolValue);
    EXPECT_EQ(n->des(), "说明");
    EXPECT_EQ(d.at("pick")->Text(), "甲") << "pressing it offers nothing";
    EXPECT_EQ(TreeShow::LastMouseButton(), 1) << "only the mouse button is read";
}

TEST_F(TreeShowTest, TheButtonKindShowsTheJumpRowUnlessItSendsAProtocolEvent) {
    NodeMap map;
    // The cast gives access to openName, which belongs to the button kind. A new button has the
    // jump type, so the row shows without further setup.
    auto btn = std::dynamic_pointer_cast<TreeNodeBtn>(TreeNode::Make(NodeKind::Btn));
    Add(map, btn);
    Frame(map);
    EXPECT_TRUE(Has(btn->key, GuiControlKind::Box, "跳转名字:"));
    for (const char* label : {"显示", "隐藏", "刷新"}) {
        EXPECT_TRUE(Has(btn->key, GuiControlKind::Label, label)) << label;
    }
    // This text area goes by its caption, unlike the parameter rows, whose text areas go by the
    // parameter's key.
    Gui::Get().SetText(btn->key, "跳转名字:", "UIBag");
    Frame(map);
    EXPECT_EQ(btn->openName, "UIBag");

    // Changing the type hides the row on the next draw but leaves openName as it was, so the name
    // is still there if the type is changed back.
    btn->datas->at("type")->stringValue = TreeNodeBtn::kProtocolEvent;
    Frame(map);
    EXPECT_FALSE(Has(btn->key, GuiControlKind::Box, "跳转名字:"));
    EXPECT_FALSE(Has(btn->key, GuiControlKind::TextArea, "跳转名字:"));
    EXPECT_EQ(btn->openName, "UIBag");
}

TEST_F(TreeShowTest, ObjectFieldsGiveMinusOneOnEveryDraw) {
    NodeMap map;
    auto n = TreeNode::Make(NodeKind::Slider);
    Add(map, n);
    for (int frame = 0; frame < 2; ++frame) {
        // The values are set again in each round because the draw has replaced them with -1. The
        // second round shows that this happens on later draws too, not just the first.
        n->valueKey = 5;
        n->activeState = TreeNode::kShowByCondition;
        n->activeKey = 7;
        Frame(map);
        EXPECT_EQ(n->valueKey, -1);
        EXPECT_EQ(n->activeKey, -1);
    }
    n->activeState = TreeNode::kShowDefault;
    n->activeKey = 7;
    Frame(map);
    EXPECT_EQ(n->activeKey, 7) << "only the conditional state has the field";
    // A node without parameters gets an empty map.
    auto plain = TreeNode::Make();
    // Make() without a kind gives a node whose datas may be null; drawing it fills in an empty
    // map, hence the pointer check before the map is read.
    Add(map, plain);
    Frame(map);
    ASSERT_TRUE(plain->datas);
    EXPECT_TRUE(plain->datas->empty());
}

TEST(CloneGUIStyleTest, EveryListedPropertyIsCopied) {
    // One row per style property: change gives it a value other than the default, and same
    // compares that property alone. A property without a row here is not checked.
    struct Case {
        const char* what;
        std::function<void(GUIStyle&)> change;
        std::function<bool(const GUIStyle&, const GUIStyle&)> same;
    };
    // The lambdas in the table hold this by reference, so it has to stay in scope until the loop
    // below has run.
    const farsail::engine::Color c{0.2f, 0.4f, 0.6f, 1};
    const std::vector<Case> cases = {
        {"normal", [&](GUIStyle& s) { s.normal.textColor = c; },
         [](auto& a, auto& b) { return a.normal == b.normal; }},
        {"hover", [&](GUIStyle& s) { s.hover.background = "h"; },
         [](auto& a, auto& b) { return a.hover == b.hover; }},
        {"active", [&](GUIStyle& s) { s.active.textColor = c; },
         [](auto& a, auto& b) { return a.active == b.active; }},
        {"focused", [&](GUIStyle& s) { s.focused.background = "f"; },
         [](auto& a, auto& b) { return a.focused == b.focused; }},
        {"onNormal", [&](GUIStyle& s) { s.onNormal.textColor = c; },
         [](auto& a, auto& b) { return a.onNormal == b.onNormal; }},
        {"onHover", [&](GUIStyle& s) { s.onHover.background = "x"; },
         [](auto& a, auto& b) { return a.onHover == b.onHover; }},
        {"onActive", [&](GUIStyle& s) { s.onActive.textColor = c; },
         [](auto& a, auto& b) { return a.onActive == b.onActive; }},
        {"onFocused", [&](GUIStyle& s) { s.onFocused.background = "y"; },
         [](auto& a, auto& b) { return a.onFocused == b.onFocused; }},
        {"border", [](GUIStyle& s) { s.border.left = 3; },
         [](auto& a, auto& b) { return a.border == b.border; }},
        {"margin", [](GUIStyle& s) { s.margin.top = 4; },
         [](auto& a, auto& b) { return a.margin == b.margin; }},
        {"padding", [](GUIStyle& s) { s.padding.right = 5; },
         [](auto& a, auto& b) { return a.padding == b.padding; }},
        {"overflow", [](GUIStyle& s) { s.overflow.bottom = 6; },
         [](auto& a, auto& b) { return a.overflow == b.overflow; }},
        {"font", [](GUIStyle& s) { s.font = "kai"; }, [](auto& a, auto& b) { return a.font == b.font; }},
        {"imagePosition", [](GUIStyle& s) { s.imagePosition = farsail::engine::ImagePosition::ImageOnly; },
         [](auto& a, auto& b) { return a.imagePosition == b.imagePosition; }},
        {"alignment", [](GUIStyle& s) { s.alignment = farsail::engine::TextAnchor::LowerRight; },
         [](auto& a, auto& b) { return a.alignment == b.alignment; }},
        {"wordWrap", [](GUIStyle& s) { s.wordWrap = true; },
         [](auto& a, auto& b) { return a.wordWrap == b.wordWrap; }},
        {"clipping", [](GUIStyle& s) { s.clipping = farsail::engine::TextClipping::Clip; },
         [](auto& a, auto& b) { return a.clipping == b.clipping; }},
        {"contentOffset",
         [](GUIStyle& s) {
             s.contentOffset = Vec2{1, 2};
         },
         [](auto& a, auto& b) { return a.contentOffset == b.contentOffset; }},
        {"fixedWidth", [](GUIStyle& s) { s.fixedWidth = 7; },
         [](auto& a, auto& b) { return a.fixedWidth == b.fixedWidth; }},
        {"fixedHeight", [](GUIStyle& s) { s.fixedHeight = 8; },
         [](auto& a, auto& b) { return a.fixedHeight == b.fixedHeight; }},
        {"fontSize", [](GUIStyle& s) { s.fontSize = 19; },
         [](auto& a, auto& b) { return a.fontSize == b.fontSize; }},
        {"fontStyle", [](GUIStyle& s) { s.fontStyle = farsail::engine::FontStyle::Italic; },
         [](auto& a, auto& b) { return a.fontStyle == b.fontStyle; }},
        {"stretchWidth", [](GUIStyle& s) { s.stretchWidth = true; },
         [](auto& a, auto& b) { return a.stretchWidth == b.stretchWidth; }},
        {"stretchHeight", [](GUIStyle& s) { s.stretchHeight = true; },
         [](auto& a, auto& b) { return a.stretchHeight == b.stretchHeight; }},
    };
    for (const Case& k : cases) {
        GUIStyle source;
        k.change(source);
        // Guards the row itself: if change left the property at its default, a clone that copied
        // nothing would pass the check below.
        ASSERT_FALSE(k.same(source, GUIStyle{})) << k.what << ": the change shows";
        const GUIStyle clone = TreeShow::CloneGUIStyle(source);
        EXPECT_TRUE(k.same(clone, source)) << k.what;
    }
}

TEST(RedStyleLabTest, TheSkinsLabelInRed) {
    farsail::engine::Engine engine;
    GUISkin skin;
    skin.label.fontSize = 13;
    const GUIStyle& red = TreeShow::RedStyleLab(skin);
    EXPECT_EQ(red.normal.textColor, (farsail::engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(red.fontSize, 13);
    skin.label.fontSize = 20;
    // Equal addresses show that the second call returns the same object. The label's size was
    // taken when the style was made, so raising it from 13 to 20 does not reach the style.
    EXPECT_EQ(&TreeShow::RedStyleLab(skin), &red) << "made once and kept";
    EXPECT_EQ(red.fontSize, 13);
}

}  // namespace
