#include "ui/widgets/DragPage.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "ui/EventTriggerListener.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::ui::PointerEventData;
using farsail::engine::ui::RectTransform;

class DragPageTest : public farsail::testing::UiFixture {
protected:
    static constexpr float kWidth = 400;

    void SetUp() override {
        SceneObject* view =
            Obj(Element("pager", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {kWidth, 300}));
        strip = &Element("strip", view);
        Element("page", Obj(*strip), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {kWidth, 300});
        rightArrow = Obj(Element("right", view));
        pager = view->AddComponent<DragPage>();
        pager->right = rightArrow;
        // Template values: five horizontal pages; the pager's own start-up Init reads them.
        pager->Width = kWidth;
        pager->MaxLenH = 5;
        RunFrames(1);
    }
    void Init(int32_t page, int32_t pages = 5) {
        pager->Init(kWidth, 0, pages, 0, page, 0, nullptr, [this](int32_t i, Transform* t) {
            shown.emplace_back(i, t != nullptr ? t->Owner().Name() : "-");
        });
    }
    // A drag of `steps` events of dx, spread over `frames` frames, then released.
    void Swipe(float dx, int steps, int frames) {
        PointerEventData e;
        pager->OnPointerDown(e);
        pager->OnBeginDrag(e);
        e.delta = {dx, 0};
        for (int i = 0; i < frames; ++i) {
            if (i < steps) {
                pager->OnDrag(e);
            }
            RunFrames(1);
        }
        pager->OnEndDrag(e);
        pager->OnPointerUp(e);
        RunFor(1);
    }
    float StripX() const { return strip->AnchoredPosition().x; }

    RectTransform* strip = nullptr;
    SceneObject* rightArrow = nullptr;
    DragPage* pager = nullptr;
    std::vector<std::pair<int32_t, std::string>> shown;
};

TEST_F(DragPageTest, FlicksAndSlowDragsAroundTheThreshold) {
    EXPECT_EQ(strip->Owner()->GetTransform().ChildCount(), 3);
    Swipe(-20, 3, 3);
    EXPECT_EQ(pager->OnIndexH(), 1) << "a quick flick pages on";
    EXPECT_FLOAT_EQ(StripX(), -kWidth);
    ASSERT_TRUE(pager->Middle);
    farsail::testing::ExpectNear(pager->Middle->AnchoredPosition(), {kWidth, 0});

    struct Case {
        float dx;  // two events of it, slowly
        int32_t page;
    };
    for (const Case& c : std::vector<Case>{{-8, 1}, {-12, 2}, {8, 2}, {12, 1}}) {
        SCOPED_TRACE(c.dx);
        Swipe(c.dx, 2, 30);
        EXPECT_EQ(pager->OnIndexH(), c.page);
        EXPECT_FLOAT_EQ(StripX(), -kWidth * static_cast<float>(c.page));
    }
}

TEST_F(DragPageTest, LastPageStaysAndHidesTheRightArrow) {
    pager->MaxLenH = 2;
    Swipe(-20, 3, 3);
    ASSERT_EQ(pager->OnIndexH(), 1);
    EXPECT_FALSE(rightArrow->ActiveSelf());
    Swipe(-20, 3, 3);
    EXPECT_EQ(pager->OnIndexH(), 1) << "a flick onward settles back on the last page";
    EXPECT_FLOAT_EQ(StripX(), -kWidth);
    ASSERT_TRUE(pager->Last);
    EXPECT_FALSE(pager->Last->Owner()->ActiveSelf());
}

TEST_F(DragPageTest, InitOnTheLastPageFillsItAndTheOneBefore) {
    Init(4);
    EXPECT_FALSE(rightArrow->ActiveSelf());
    EXPECT_FLOAT_EQ(StripX(), -4 * kWidth);
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, std::string>>{{4, pager->Middle->Owner()->Name()},
                                                                   {3, pager->First->Owner()->Name()}}));
}

TEST_F(DragPageTest, InitPlacesTheStripAtOnce) {
    Init(2);
    EXPECT_FLOAT_EQ(StripX(), -2 * kWidth);
    EXPECT_TRUE(rightArrow->ActiveSelf());
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, std::string>>{{2, pager->Middle->Owner()->Name()},
                                                                   {1, pager->First->Owner()->Name()},
                                                                   {3, pager->Last->Owner()->Name()}}));
}

TEST_F(DragPageTest, InitAgainKeepsOnePageEndHandler) {
    // The start-up Init ran already; window logic calls it twice more.
    Init(0);
    Init(0);
    Swipe(-20, 3, 3);
    EXPECT_EQ(pager->OnIndexH(), 1) << "one drag end, one page";
    Swipe(-20, 3, 3);
    EXPECT_EQ(pager->OnIndexH(), 2);
    EXPECT_FLOAT_EQ(StripX(), -2 * kWidth);
}

TEST_F(DragPageTest, AHandlerAlreadyThereStillRuns) {
    int others = 0;
    pager->DragEndEvent = [&others] { ++others; };
    Init(0);
    Init(0);
    Swipe(-20, 3, 3);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(pager->OnIndexH(), 1);
}

TEST_F(DragPageTest, AVerticalPagerTurnsItsPagesByTheVerticalIndex) {
    constexpr float kHeight = 300;
    pager->movement = Movement::Vertical;
    pager->Init(0, kHeight, 0, 5, 0, 0, nullptr, [this](int32_t i, Transform* t) {
        shown.emplace_back(i, t != nullptr ? t->Owner().Name() : "-");
    });
    ASSERT_TRUE(pager->First && pager->Middle && pager->Last);
    RectTransform* first = pager->First.Get();
    RectTransform* next = pager->Last.Get();
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, std::string>>{{0, pager->Middle->Owner()->Name()},
                                                                   {1, next->Owner()->Name()}}));
    shown.clear();

    // A quick upward flick: the page filled for page 1 becomes the current one, and the
    // object that was before page 0 is refilled as the next page.
    PointerEventData e;
    pager->OnPointerDown(e);
    pager->OnBeginDrag(e);
    e.delta = {0, 20};
    for (int i = 0; i < 3; ++i) {
        pager->OnDrag(e);
        RunFrames(1);
    }
    pager->OnEndDrag(e);
    pager->OnPointerUp(e);
    RunFor(1);
    ASSERT_EQ(pager->OnIndexV(), 1);
    EXPECT_FLOAT_EQ(strip->AnchoredPosition().y, kHeight);
    EXPECT_EQ(pager->Middle.Get(), next);
    EXPECT_EQ(pager->Last.Get(), first);
    farsail::testing::ExpectNear(pager->Middle->AnchoredPosition(), {0, -kHeight});
    EXPECT_TRUE(pager->First->Owner()->ActiveSelf());
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, std::string>>{{1, first->Owner()->Name()}}));
}

TEST_F(DragPageTest, ArrowsPage) {
    Init(1);
    EventTriggerListener* l = rightArrow->GetComponent<EventTriggerListener>();
    ASSERT_NE(l, nullptr);
    l->onClick(rightArrow);
    EXPECT_EQ(pager->OnIndexH(), 2);
    EXPECT_EQ(pager->ChangeIndex, 1);
    RunFor(1);
    EXPECT_FLOAT_EQ(StripX(), -2 * kWidth);
    EXPECT_TRUE(log.Contains("ClickRight"));
    pager->ClickLeft(nullptr);
    EXPECT_EQ(pager->ChangeIndex, -1);
    RunFor(1);
    EXPECT_FLOAT_EQ(StripX(), -kWidth);
}

}  // namespace
