/*
 * Checks DropDown, a menu whose Init fills a label and a list of entries and wires their click and
 * hover handlers, and ScrollRectDragItem, which reports a row's drag in three steps. The menu
 * tests build a small object tree with fixed child names, call Init, then fire the registered
 * handlers directly, so no pointer or frame is involved. What the menu shows is read from the
 * active flags and texts of those children. The drag test does need a frame, so that the queued
 * mouse position takes effect.
 */
#include "ui/widgets/DropDown.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/Text.h"
#include "ui/EventTriggerListener.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::PointerEventData;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::Text;

class DropDownTest : public farsail::testing::UiFixture {
protected:
    // The widget finds its parts by these names and paths, so the tree is complete before the
    // component is added. One entry is enough: Init brings the number of entries up to that of the
    // texts.
    DropDown& Build() {
        SceneObject* root = Obj(Element("menu", nullptr));
        Obj(Element("Label", root))->AddComponent<Text>();
        Element("Arrowup", root);
        Element("Arrowdown", root);
        SceneObject* panel = Obj(Element("Template", root));
        SceneObject* viewport = Obj(Element("Viewport", panel));
        SceneObject* content = Obj(Element("Content", viewport));
        SceneObject* entry = Obj(Element("entry", content));
        Obj(Element("nameenter", entry))->AddComponent<Text>();
        Obj(Element("nameexit", entry))->AddComponent<Text>();
        Element("bg", entry);
        grid = &content->GetTransform();
        return *root->AddComponent<DropDown>();
    }
    // Looks at the object's own flag, not at its parents, so an entry's parts can count as shown
    // while the whole panel is closed. The path must exist, since the result of Find is used
    // directly.
    static bool Shown(const SceneObject* o, const char* path) {
        return o->GetTransform().Find(path)->Owner().ActiveSelf();
    }
    static std::string TextAt(const SceneObject* o, const char* path) {
        return o->GetTransform().Find(path)->Owner().GetComponent<Text>()->GetText();
    }
    // Calls the stored handler as a click would; it works only on objects to which Init has given
    // one.
    static void Click(SceneObject* o) { EventTriggerListener::Get(o)->onClick(o); }
    Transform* grid = nullptr;
};

TEST_F(DropDownTest, InitShowsTheClosedMenuWithTheChosenEntry) {
    DropDown& menu = Build();
    menu.Init({"甲", "乙", "丙"}, 1, nullptr);
    SceneObject* self = menu.Owner();
    EXPECT_EQ(TextAt(self, "Label"), "乙");
    EXPECT_TRUE(Shown(self, "Arrowdown"));
    EXPECT_FALSE(Shown(self, "Arrowup"));
    EXPECT_FALSE(Shown(self, "Template"));
    ASSERT_EQ(menu.items.size(), 3u);
    // Entries are named after their index, counted from 0.
    EXPECT_EQ(menu.items[2]->Name(), "2");
    // Each entry carries its text twice, once for the hovered look and once for the normal one, so
    // both must be filled; only the normal one starts visible.
    EXPECT_EQ(TextAt(menu.items[2].Get(), "nameenter"), "丙");
    EXPECT_EQ(TextAt(menu.items[2].Get(), "nameexit"), "丙");
    EXPECT_TRUE(Shown(menu.items[2].Get(), "nameexit"));
    EXPECT_FALSE(Shown(menu.items[2].Get(), "bg"));

    Click(self);  // open
    EXPECT_TRUE(Shown(self, "Template"));
    EXPECT_TRUE(Shown(self, "Arrowup"));
    EXPECT_FALSE(Shown(self, "Arrowdown"));
}

TEST_F(DropDownTest, ASecondInitWithAShorterListHidesSpareEntriesAndReplacesTheHandlers) {
    DropDown& menu = Build();
    std::vector<int32_t> first, second;
    menu.Init({"a", "b", "c"}, 0, [&](int32_t i) { first.push_back(i); });
    menu.Init({"x", "y"}, 0, [&](int32_t i) { second.push_back(i); });
    // The third entry from the first call is kept and switched off, not destroyed, so a longer
    // list could use it again.
    ASSERT_EQ(grid->ChildCount(), 3);
    EXPECT_FALSE(grid->Child(2)->Owner().ActiveSelf());
    EXPECT_EQ(TextAt(&grid->Child(1)->Owner(), "nameexit"), "y");

    Click(menu.Owner());
    Click(&grid->Child(1)->Owner());
    // The second Init must replace the click handlers; if it added to them, the first list would
    // receive the 1 as well.
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<int32_t>{1}));
    EXPECT_EQ(menu.ChooseIndex, 1);
    EXPECT_EQ(TextAt(menu.Owner(), "Label"), "y");
    EXPECT_FALSE(Shown(menu.Owner(), "Template"));
}

TEST_F(DropDownTest, OpeningAfterHoveringShowsNoHighlight) {
    DropDown& menu = Build();
    menu.Init({"a", "b"}, 0, nullptr);
    Click(menu.Owner());
    SceneObject* entry = menu.items[1].Get();
    EventTriggerListener::Get(entry)->onEnter(entry);
    EXPECT_TRUE(Shown(entry, "nameenter"));
    EXPECT_TRUE(Shown(entry, "bg"));
    EXPECT_FALSE(Shown(entry, "nameexit"));
    // Closing this way sends no exit event, so the highlight is still set on the hidden entry.
    // Opening has to reset it.
    Click(menu.Owner());  // closed while hovered
    Click(menu.Owner());  // opened again
    EXPECT_FALSE(Shown(entry, "nameenter"));
    EXPECT_FALSE(Shown(entry, "bg"));
    EXPECT_TRUE(Shown(entry, "nameexit"));
}

TEST_F(DropDownTest, TheMaskClosesWithoutChoosing) {
    DropDown& menu = Build();
    SceneObject* mask = Make("mask");
    int calls = 0;
    menu.Init(
        {"a", "b"}, 1, [&](int32_t) { ++calls; }, &mask->GetTransform());
    // Init hides the mask; from then on it opens and closes with the panel, and a click on it
    // counts as closing.
    EXPECT_FALSE(mask->ActiveSelf());
    Click(menu.Owner());
    EXPECT_TRUE(mask->ActiveSelf());
    Click(mask);
    EXPECT_FALSE(mask->ActiveSelf());
    EXPECT_FALSE(Shown(menu.Owner(), "Template"));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(menu.ChooseIndex, 1);
}

TEST_F(DropDownTest, AChosenIndexOutsideTheEntriesLeavesTheLabelEmpty) {
    DropDown& menu = Build();
    // Two entries allow 0 and 1. An index of 5 is logged and leaves the label blank, so no entry
    // text is read out of bounds.
    menu.Init({"a", "b"}, 5, nullptr);
    EXPECT_EQ(TextAt(menu.Owner(), "Label"), "");
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "index 5"));
}

// ---------------------------------------------------------------- scroll item drag

TEST_F(DropDownTest, ScrollItemDragReportsItsThreeStepsOnlyAfterInit) {
    SceneObject* row =
        Obj(Element("row", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {30, 70}));
    RectTransform& area =
        Element("area", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {100, 100});
    auto* handle = row->AddComponent<ScrollRectDragItem>();
    handle->SetParentTran(&row->GetTransform());
    handle->SetScrollRectTran(&area);
    // The handle takes the pointer from the input state, not from the event, which stays empty
    // here. The queued position arrives with the next frame.
    farsail::engine::ui::input::QueueMousePosition({10, 20});
    RunFrames(1);

    PointerEventData e;
    handle->OnBeginDrag(e);  // no callbacks yet: nothing reported, nothing kept
    handle->OnDrag(e);
    handle->OnEndDrag(e);
    // Still zero although the mouse is at {10, 20}, so the begin without callbacks stored nothing.
    farsail::testing::ExpectNear(handle->OldPos(), Vec3{});

    std::vector<std::string> steps;
    Vec2 local;
    handle->Init([&](ScrollRectDragItem* d) { steps.push_back(d == handle ? "begin" : "?"); },
                 [&](ScrollRectDragItem*, Vec2 l, Vec3 w) {
                     steps.push_back("drag");
                     local = l;
                 },
                 [&](ScrollRectDragItem*) { steps.push_back("end"); });
    handle->OnBeginDrag(e);
    farsail::testing::ExpectNear(handle->OldPos(), Vec3{10, 20, 0});
    // The offset is the row's position minus the mouse: 30 - 10 = 20 and 70 - 20 = 50. Adding it
    // to a later mouse position keeps the row from jumping to the pointer.
    farsail::testing::ExpectNear(handle->OffsetPos(), Vec3{20, 50, 0});
    handle->OnDrag(e);
    // The same mouse position seen from the area's centre: 10 - 100 = -90 and 20 - 100 = -80.
    farsail::testing::ExpectNear(local, Vec2{-90, -80});
    handle->OnEndDrag(e);
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "drag", "end"}));
}

}  // namespace
