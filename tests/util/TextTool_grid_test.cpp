/*
 * Checks how TextTool::InitItems connects a list or map to a LoopScroll grid. InitItems sets the
 * length and spacing and leaves an action behind; the grid later calls it through ShowItemEvent
 * with a view and an index. Most tests use a bare grid and request views by hand through Show,
 * while the last one builds content and a template so that the grid fills itself.
 */
#include <gtest/gtest.h>

#include "common/EngineFixture.h"
#include "common/LookupsScope.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/widgets/LoopScroll.h"
#include "util/TextTool.h"

namespace {

using farsail::engine::Transform;
using farsail::engine::Vec2;

// Holds a grid with no content or template, so its item size is set by hand in the constructor to
// the 80 x 90 that Show expects back.
class TextToolGrid : public farsail::testing::EngineFixture {
protected:
    TextToolGrid() {
        gridObject = Make("grid");
        list = gridObject->AddComponent<LoopScroll>();
        list->_defauleSize = {80, 90};
    }
    // Shows item view `index` in a fresh object and returns what the action was given.
    std::string Show(int32_t index, bool onlySize = false) {
        farsail::engine::SceneObject* view = Make("view");
        // Cleared before each call, so text left by an earlier view cannot pass for a fresh fill.
        // A call that does not run the action returns "view:" with nothing after the colon.
        filled.clear();
        Vec2 size = list->ShowItemEvent(&view->GetTransform(), index, onlySize);
        EXPECT_FLOAT_EQ(size.x, 80);
        EXPECT_FLOAT_EQ(size.y, 90);
        return view->Name() + ":" + filled;
    }
    farsail::testing::LookupsScope scope;
    LoopScroll* list = nullptr;
    farsail::engine::SceneObject* gridObject = nullptr;
    // Written by the actions the tests pass in, which capture the fixture, and read by Show.
    std::string filled;
};

TEST_F(TextToolGrid, ListItemsAreShownByIndexAfterTheCall) {
    {
        std::vector<std::string> awards = {"a", "b", "c"};
        TextTool::InitItems(
            gridObject->GetTransform(), awards,
            [this](Transform&, const std::string& item, int32_t i) { filled = item + std::to_string(i); });
    }  // the caller's list is gone; the grid still fills its views
    // No gap is passed in this call, so these are the default spacings.
    EXPECT_FLOAT_EQ(list->space.x, 24.8f);
    EXPECT_FLOAT_EQ(list->space.y, 5.9f);
    EXPECT_EQ(list->MaxLen, 3);
    // The view is renamed to its index, then the action joins item "c" and index 2.
    EXPECT_EQ(Show(2), "2:c2");
    EXPECT_EQ(Show(0), "0:a0");
    EXPECT_EQ(Show(1, true), "view:") << "measuring neither names nor fills";
}

TEST_F(TextToolGrid, MapItemsFollowTheMapOrder) {
    farsail::OrderedMap<int32_t, int> dic;
    // 30 goes in before 10 on purpose. Index 0 must give 300 + 0 and index 1 must give 100 + 1; a
    // map sorted by key would show 100 first.
    dic.emplace(30, 300);
    dic.emplace(10, 100);
    TextTool::InitItems(
        gridObject->GetTransform(), dic,
        [this](Transform&, int value, int32_t i) { filled = std::to_string(value + i); }, Vec2{1, 2});
    EXPECT_EQ(list->MaxLen, 2);
    EXPECT_EQ(Show(0), "0:300");
    EXPECT_EQ(Show(1), "1:101");
}

TEST_F(TextToolGrid, EmptyListsAndGridsWithoutList) {
    TextTool::InitItems(gridObject->GetTransform(), std::vector<int>{}, [](Transform&, int, int32_t) {});
    EXPECT_EQ(list->MaxLen, 0);
    // A marker value no call here would set. The other object has no LoopScroll, so InitItems must
    // return quietly and leave the fixture's grid alone.
    list->MaxLen = -1;
    farsail::engine::SceneObject* other = Make("other");
    TextTool::InitItems(other->GetTransform(), std::vector<int>{1}, [](Transform&, int, int32_t) {});
    EXPECT_EQ(list->MaxLen, -1);
}

TEST_F(TextToolGrid, AGridWithItsContentShowsTheAwards) {
    // A list view 200 x 300 whose content holds an 80 x 90 template.
    farsail::engine::SceneObject* view = Make("awards");
    farsail::engine::ui::AddRect(*view).SetSizeDelta({200, 300});
    farsail::engine::SceneObject* content = Make("content", view);
    farsail::engine::ui::AddRect(*content);
    // The template supplies the item size here, in place of the fixture's hand-set field.
    farsail::engine::SceneObject* tpl = Make("tpl", content);
    farsail::engine::ui::AddRect(*tpl).SetSizeDelta({80, 90});
    auto* awards = view->AddComponent<LoopScroll>();
    awards->beginDir = BeginDir::TopMiddle;
    std::vector<std::string> shown;
    // Here the views are made and filled during the call itself, which is why the order of the
    // awards can be checked right after it.
    TextTool::InitItems(view->GetTransform(), std::vector<std::string>{"gold", "wood"},
                        [&](Transform& item, const std::string& award, int32_t i) {
                            shown.push_back(item.Owner().Name() + "=" + award);
                        });
    EXPECT_EQ(shown, (std::vector<std::string>{"0=gold", "1=wood"}));
    ASSERT_EQ(awards->allItemPos.size(), 2u);
    // The grid's gap (24.8, 5.9) is part of the column's pitch.
    EXPECT_NEAR(awards->allItemPos[1].y - awards->allItemPos[0].y, -(90 + 5.9f), 1e-3f);
}

}  // namespace
