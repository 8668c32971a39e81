/*
 * Exercises three paging components: ScrollPageTool, which snaps to a page when a drag ends,
 * PageTool, which derives its pages from a grid, and PageItemTool, which spaces pages evenly and
 * moves by buttons. Each has a fixture whose Build makes the view, content and component, and
 * whose fields then point at the latest build. The two pagers need ReStart after Build, since it
 * computes pageNum and pageArray. Tests call the drag handlers and click callbacks directly and
 * run frames where movement takes time.
 */
#include "ui/widgets/PageTools.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Material.h"
#include "platform/engine/ui/Layout.h"
#include "ui/EventTriggerListener.h"
#include "util/GameTools.h"

namespace {

using farsail::engine::AnimationCurve;
using farsail::engine::LogLevel;
using farsail::engine::Material;
using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::ui::ContentSizeFitter;
using farsail::engine::ui::GridLayoutGroup;
using farsail::engine::ui::Image;
using farsail::engine::ui::PointerEventData;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::ScrollRect;

class PageToolsTest : public farsail::testing::UiFixture {
protected:
    void SetUp() override {
        canvas = ScreenCanvas();
        grey = farsail::engine::NewAsset<Material>("grey");
        // GameTools::grey is global and would outlive the test, so TearDown clears it. Greyed
        // compares against this same pointer.
        GameTools::grey = grey;
    }
    void TearDown() override { GameTools::grey = nullptr; }

    bool Greyed(Image* image) const { return image->GetMaterial() == grey; }
    Image* Button(const std::string& name) { return Obj(Element(name, canvas))->AddComponent<Image>(); }
    // Calls the registered callback itself, without a pointer event. ASSERT_TRUE leaves only this
    // helper when no callback is set; the calling test goes on.
    static void ClickOn(Image* button) {
        EventTriggerListener* listener = EventTriggerListener::Get(button->Owner());
        ASSERT_TRUE(listener->onClick);
        listener->onClick(button->Owner());
    }

    SceneObject* canvas = nullptr;
    Material* grey = nullptr;
};

// ---------------------------------------------------------------- ScrollPageTool

class SnapTest : public PageToolsTest {
protected:
    // Four pages 300 x 300 with a spacing of 20 (slot 320); fields set before creation.
    ScrollPageTool& Build(eAxis axis, AnimationCurve curve = AnimationCurve()) {
        RectTransform& view = Element("view", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300});
        // The start position (77, 33) is deliberately not zero, so that the creation test can tell
        // that the content was moved to page 0.
        content =
            &Element("pages", Obj(view), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1500, 100}, {77, 33});
        for (int i = 0; i < 4; ++i) {
            Make("page", Obj(*content));
        }
        // Adding the component to an inactive object delays its creation step until
        // SetActive(true), by which time the rectangles, spacing, axis and curve are in place.
        Obj(view)->SetActive(false);
        tool = Obj(view)->AddComponent<ScrollPageTool>();
        tool->scrollTransformRect = content;
        tool->baseRect = &view;
        tool->spacing = 20;
        tool->mAxis = axis;
        tool->curve = curve;
        Obj(view)->SetActive(true);
        return *tool;
    }
    float Along() const {
        return tool->mAxis == eAxis::Horizontal ? content->AnchoredPosition().x
                                                : content->AnchoredPosition().y;
    }
    void Place(float v) {
        content->SetAnchoredPosition(tool->mAxis == eAxis::Horizontal ? Vec2{v, 0} : Vec2{0, v});
    }

    RectTransform* content = nullptr;
    ScrollPageTool* tool = nullptr;
};

TEST_F(SnapTest, CreationTakesThePageSizeAndShowsPageZero) {
    ScrollPageTool& t = Build(eAxis::Horizontal);
    EXPECT_EQ(t.baseRectSize, Vec2(300, 300));
    EXPECT_EQ(t.targetIndex, 0);
    EXPECT_EQ(content->AnchoredPosition(), Vec2(0, 0));
}

TEST_F(SnapTest, PageChoiceHasHysteresisAroundTheCurrentPage) {
    // Page 2 rests at -640 (2 x 320). Going forward, 60 past it stays and 70 past it goes to page
    // 3; going back, 100 stays and 140 goes to page 1, so leaving backwards takes a longer pull.
    // The vertical axis has the opposite sign: 710 leads to page 3. Positions beyond either end
    // are held to pages 0 and 3.
    const struct {
        eAxis axis;
        int32_t current;
        float at;
        int32_t page;
    } cases[] = {
        {eAxis::Horizontal, 2, -700, 2},  {eAxis::Horizontal, 2, -710, 3}, {eAxis::Horizontal, 2, -500, 1},
        {eAxis::Horizontal, 2, -540, 2},  {eAxis::Horizontal, 2, -640, 2}, {eAxis::Horizontal, 0, 50, 0},
        {eAxis::Horizontal, 3, -5000, 3}, {eAxis::Horizontal, 1, -300, 1}, {eAxis::Vertical, 2, 700, 2},
        {eAxis::Vertical, 2, 710, 3},     {eAxis::Vertical, 2, 500, 1},    {eAxis::Vertical, 1, -40, 0},
        {eAxis::Vertical, 2, 9000, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.axis)) + " from " + std::to_string(c.current) +
                     " at " + std::to_string(c.at));
        ScrollPageTool& t = Build(c.axis);
        t.targetIndex = c.current;
        Place(c.at);
        EXPECT_EQ(t.ChoosePage(), c.page);
        engine.DestroyImmediate(t.Owner());
    }
}

TEST_F(SnapTest, SnapTakesDurationFrameStepsAlongTheCurve) {
    ScrollPageTool& t = Build(eAxis::Horizontal);
    t.targetIndex = 2;
    Place(-700);
    PointerEventData e;
    // OnEndDrag only picks the page and starts the snap; the content first moves on the next
    // frame. The way from -700 to -640 is 60, so each of the ten frames adds 6: after five it is
    // at -670.
    t.OnEndDrag(e);
    EXPECT_EQ(t.targetIndex, 2);
    EXPECT_FLOAT_EQ(Along(), -700);
    for (int k = 1; k < 10; ++k) {
        RunFrames(1);
        EXPECT_NEAR(Along(), -700 + 60 * k / 10.0f, 1e-3f) << k;
    }
    RunFrames(1);
    EXPECT_FLOAT_EQ(Along(), -640);
    EXPECT_EQ(content->AnchoredPosition().y, 0);
}

TEST_F(SnapTest, SnapFollowsItsCurveAndStopsAtBeginDrag) {
    // Reaches the page at half the progress and holds it there.
    ScrollPageTool& t = Build(eAxis::Vertical, AnimationCurve({{0, 0, 2, 2}, {0.5f, 1, 0, 0}}));
    Place(50);
    PointerEventData e;
    t.OnEndDrag(e);
    EXPECT_EQ(t.targetIndex, 0);
    // Five of ten frames are half the progress, where this curve has already reached 1.
    RunFrames(5);
    EXPECT_NEAR(Along(), 0, 1e-4f);

    Place(330);
    t.targetIndex = 0;
    // The earlier snap to page 0 has run only five of its ten frames, so this call must replace it
    // and start again from 330.
    t.OnEndDrag(e);
    EXPECT_EQ(t.targetIndex, 1);
    RunFrames(2);
    const float stopped = Along();
    t.OnBeginDrag(e);
    RunFrames(10);
    EXPECT_EQ(Along(), stopped);
    // Shows that the drag interrupted the snap midway; had it already arrived, the equality above
    // would prove nothing.
    EXPECT_NE(stopped, 320);
}

// ---------------------------------------------------------------- PageTool

class PagerTest : public PageToolsTest {
protected:
    // A 400 x 300 view whose first child is a grid of `cells` cells 100 x 100 (spacing
    // `gap`) fitted to its preferred size; `constraint` lines along the other axis.
    PageTool& Build(DirAxis axis, int cells, int constraint = 2, float gap = 10) {
        RectTransform& viewRect =
            Element("view", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300});
        RectTransform& content = Element("content", Obj(viewRect), {0, 1}, {0, 1}, {0, 1}, {100, 100});
        grid = Obj(content)->AddComponent<GridLayoutGroup>();
        grid->cellSize = {100, 100};
        grid->spacing = {gap, gap};
        // The fixed count lies across the scroll direction: two rows when scrolling sideways, so
        // that 16 cells make eight columns and more cells lengthen the content along the paged
        // axis.
        grid->constraint = axis == DirAxis::Horizontal ? GridLayoutGroup::Constraint::FixedRowCount
                                                       : GridLayoutGroup::Constraint::FixedColumnCount;
        grid->startAxis = axis == DirAxis::Horizontal ? GridLayoutGroup::StartAxis::Vertical
                                                      : GridLayoutGroup::StartAxis::Horizontal;
        grid->constraintCount = constraint;
        auto* fitter = Obj(content)->AddComponent<ContentSizeFitter>();
        fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
        fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < cells; ++i) {
            Element(std::to_string(i), Obj(content));
        }
        view = Obj(viewRect)->AddComponent<ScrollRect>();
        view->content = &content;
        view->inertia = false;
        pre = Button("pre");
        next = Button("next");
        pager = Obj(viewRect)->AddComponent<PageTool>();
        pager->pre = pre;
        pager->next = next;
        pager->NowAxis = axis;
        pager->pageItemNum = 6;
        RunFrames(1);
        return *pager;
    }
    float Position() const {
        return pager->NowAxis == DirAxis::Vertical ? view->VerticalNormalizedPosition()
                                                   : view->HorizontalNormalizedPosition();
    }

    GridLayoutGroup* grid = nullptr;
    ScrollRect* view = nullptr;
    PageTool* pager = nullptr;
    Image* pre = nullptr;
    Image* next = nullptr;
};

TEST_F(PagerTest, PagesFromTheGridOnBothAxes) {
    for (DirAxis axis : {DirAxis::Horizontal, DirAxis::Vertical}) {
        SCOPED_TRACE(static_cast<int>(axis));
        PageTool& p = Build(axis, 16);
        p.ReStart(15);
        EXPECT_EQ(p.showNum, 16);
        EXPECT_EQ(p.pageNum, 3);
        EXPECT_EQ(p.nowpage, 0);
        // Eight lines of 100 with gaps of 10; three lines a page.
        const float P = axis == DirAxis::Horizontal ? grid->PreferredWidth() : grid->PreferredHeight();
        EXPECT_FLOAT_EQ(P, 870);
        // Six items in two rows are three columns, a step of 3 x 110 = 330, and the scroll range
        // is the content less one such step: 330 / 540 = 0.611. Two steps would give 660 / 540,
        // past the end, yet the last page is expected at exactly 1. Vertical positions count down
        // from 1, as 1 is the top.
        const float middle = 110.0f * 3 / (870 - 330);
        if (axis == DirAxis::Horizontal) {
            EXPECT_FLOAT_EQ(p.pageArray[0], 0);
            EXPECT_FLOAT_EQ(p.pageArray[1], middle);
            EXPECT_FLOAT_EQ(p.pageArray[2], 1);
        } else {
            EXPECT_FLOAT_EQ(p.pageArray[0], 1);
            EXPECT_FLOAT_EQ(p.pageArray[1], 1 - middle);
            EXPECT_FLOAT_EQ(p.pageArray[2], 0);
        }
        // The buttons hang from the canvas, not the view, so they have to be destroyed separately.
        engine.DestroyImmediate(p.Owner());
        engine.DestroyImmediate(pre->Owner());
        engine.DestroyImmediate(next->Owner());
    }
}

TEST_F(PagerTest, ItemsRoundUpToWholeGridLines) {
    const struct {
        // The item count is rounded up to a multiple of the constraint before it is divided into
        // pages: 7 items in threes become 9, and 9 at 6 a page need 2 pages. With a single page,
        // the first entry is also the last and so is 1, not 0.
        int num, constraint, itemsPerPage;
        int shown, pages;
    } cases[] = {{15, 2, 6, 16, 3}, {16, 2, 6, 16, 3}, {7, 3, 6, 9, 2}, {1, 4, 10, 4, 1}, {12, 4, 6, 12, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.num);
        PageTool& p = Build(DirAxis::Horizontal, 16, c.constraint);
        p.pageItemNum = c.itemsPerPage;
        p.ReStart(c.num);
        EXPECT_EQ(p.showNum, c.shown);
        EXPECT_EQ(p.pageNum, c.pages);
        EXPECT_FLOAT_EQ(p.pageArray[c.pages - 1], 1);
        engine.DestroyImmediate(p.Owner());
    }
}

TEST_F(PagerTest, MoveToPageEasesThereAndIgnoresPagesOutside) {
    PageTool& p = Build(DirAxis::Horizontal, 16);
    p.ReStart(15);
    log.Clear();
    p.MoveToPage(-1);
    p.MoveToPage(3);
    EXPECT_EQ(p.nowpage, 0);
    EXPECT_EQ(p.targetHorizontalPosition, 0);
    EXPECT_FALSE(log.Contains("跳转到"));
    p.MoveToPage(1);
    EXPECT_EQ(p.nowpage, 1);
    EXPECT_FLOAT_EQ(p.targetHorizontalPosition, p.pageArray[1]);
    // The logged value is the normalized position, about 0.611, not the page index; the check
    // matches its beginning.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "跳转到：0.6"));
    RunFrames(1);
    const float first = Position();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, p.pageArray[1]);
    RunFor(3);
    EXPECT_NEAR(Position(), p.pageArray[1], 1e-3f);
}

TEST_F(PagerTest, DragEndPicksTheNearestPageAndTheButtonsGoOnFromTheCurrentOne) {
    PageTool& p = Build(DirAxis::Horizontal, 16);
    p.ReStart(15);
    PointerEventData e;
    p.OnBeginDrag(e);
    view->SetHorizontalNormalizedPosition(0.9f);
    RunFrames(2);
    EXPECT_NEAR(Position(), 0.9f, 1e-4f);  // no easing while dragged
    // The pages lie at 0, 0.611 and 1, so 0.9 is nearest to the last. Ending a drag changes the
    // target but not nowpage, which is why the next button leads to page 1 and not beyond page 2.
    p.OnEndDrag(e);
    EXPECT_FLOAT_EQ(p.targetHorizontalPosition, 1);
    EXPECT_EQ(p.nowpage, 0);
    ClickOn(next);
    EXPECT_EQ(p.nowpage, 1);
    EXPECT_FLOAT_EQ(p.targetHorizontalPosition, p.pageArray[1]);
    ClickOn(pre);
    EXPECT_EQ(p.nowpage, 0);
}

TEST_F(PagerTest, RefusedSetUpsKeepThePages) {
    // In the third case, 120 items at one a page would make 120 pages. In the last, four cells in
    // two rows without gaps are 200 wide, exactly one page of four items, so the scroll range that
    // positions are divided by is zero. The gap must be 0 for that.
    const struct {
        const char* label;
        int num;
        int itemsPerPage;
        int cells;
        float gap;
    } cases[] = {
        {"no item", 0, 6, 16, 10},
        {"no item per page", 15, 0, 16, 10},
        {"more than fifty pages", 120, 1, 16, 10},
        {"content of one page", 8, 4, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PageTool& p = Build(DirAxis::Horizontal, c.cells, 2, c.gap);
        p.ReStart(4);
        const auto pages = p.pageArray;
        const int32_t count = p.pageNum;
        p.MoveToPage(count - 1);
        // Cleared after the first set-up, so the error found below comes from the refused one.
        log.Clear();
        p.pageItemNum = c.itemsPerPage;
        p.ReStart(c.num);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "pages kept"));
        EXPECT_EQ(p.pageNum, count);
        EXPECT_EQ(p.pageArray, pages);
        EXPECT_EQ(p.nowpage, count - 1);
        engine.DestroyImmediate(p.Owner());
    }
}

// ---------------------------------------------------------------- PageItemTool

class ButtonPagerTest : public PageToolsTest {
protected:
    PageItemTool& Build() {
        RectTransform& viewRect =
            Element("view", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300});
        RectTransform& content = Element("content", Obj(viewRect), {0, 1}, {0, 1}, {0, 1}, {2000, 300});
        view = Obj(viewRect)->AddComponent<ScrollRect>();
        view->content = &content;
        view->vertical = false;
        view->inertia = false;
        pre = Button("pre");
        next = Button("next");
        pager = Obj(viewRect)->AddComponent<PageItemTool>();
        pager->pre = pre;
        pager->next = next;
        RunFrames(1);
        return *pager;
    }
    ScrollRect* view = nullptr;
    PageItemTool* pager = nullptr;
    Image* pre = nullptr;
    Image* next = nullptr;
};

TEST_F(ButtonPagerTest, EvenlySpacedPagesWithGreyEnds) {
    PageItemTool& p = Build();
    p.ReStart(5);
    EXPECT_EQ(p.pageNum, 5);
    // ReStart switches off sideways scrolling by hand, and a move leaves it off.
    EXPECT_FALSE(view->horizontal);
    for (int i = 0; i < 5; ++i) {
        // Page i of n lies at i / (n - 1), here i / 4.
        EXPECT_FLOAT_EQ(p.pageArray[i], i * 0.25f);
    }
    EXPECT_TRUE(Greyed(pre));
    EXPECT_FALSE(Greyed(next));

    p.MoveToPage(4);
    EXPECT_EQ(p.nowpage, 4);
    // No frame has run since MoveToPage: this pager jumps at once, where PageTool eases.
    EXPECT_NEAR(view->HorizontalNormalizedPosition(), 1, 1e-4f);
    EXPECT_FALSE(view->horizontal);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "跳转到：第4"));
    EXPECT_FALSE(Greyed(pre));
    EXPECT_TRUE(Greyed(next));

    ClickOn(pre);
    EXPECT_EQ(p.nowpage, 3);
    EXPECT_NEAR(view->HorizontalNormalizedPosition(), 0.75f, 1e-4f);
    EXPECT_FALSE(Greyed(pre));
    EXPECT_FALSE(Greyed(next));
    ClickOn(next);
    // The second click comes on the last page and must leave nowpage at 4.
    ClickOn(next);
    EXPECT_EQ(p.nowpage, 4);
}

TEST_F(ButtonPagerTest, SinglePageButtonsDoNothing) {
    PageItemTool& p = Build();
    p.ReStart(1);
    // For one page i / (n - 1) would be 0 / 0; the position expected is 0. The buttons look as on
    // any first page, pre grey and next plain, but neither click moves or logs.
    EXPECT_FLOAT_EQ(p.pageArray[0], 0);
    EXPECT_TRUE(Greyed(pre));
    EXPECT_FALSE(Greyed(next));
    log.Clear();
    ClickOn(pre);
    ClickOn(next);
    EXPECT_EQ(p.nowpage, 0);
    EXPECT_FALSE(log.Contains("跳转到"));
}

TEST_F(ButtonPagerTest, RefusesPageCountsOutsideOneToFifty) {
    PageItemTool& p = Build();
    p.ReStart(3);
    // 51 is the first count above the limit. Each refusal logs one error and keeps the three pages
    // at 0, 0.5 and 1, hence exactly three errors at the end.
    for (int num : {0, -2, 51}) {
        p.ReStart(num);
        EXPECT_EQ(p.pageNum, 3) << num;
        EXPECT_FLOAT_EQ(p.pageArray[2], 1) << num;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

}  // namespace
