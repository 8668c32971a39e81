#include "ui/widgets/DragCard.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::ui::PointerEventData;
using farsail::engine::ui::RectTransform;

class DragCardTest : public farsail::testing::UiFixture {
protected:
    // A widget 800 x 400 whose wheel (first child) holds a 200 x 100 card template.
    DragCard& Build(float angleOne = 6) {
        SceneObject* widget =
            Obj(Element("cards", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 400}));
        wheel = &Element("wheel", widget, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
        Element("card", Obj(*wheel), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
        DragCard* d = widget->AddComponent<DragCard>();
        d->angleOne = angleOne;
        return *d;
    }
    void Init(DragCard& d, int32_t entries) {
        d.InitItems(entries, [this](RectTransform* card, int32_t data) {
            shown.push_back(data);
            return true;
        });
    }
    std::vector<std::string> Names(const DragCard& d) const {
        std::vector<std::string> names;
        for (RectTransform* c : d.ItemLists) {
            names.push_back(c->Owner()->Name());
        }
        return names;
    }
    float WheelAngle() const {
        float z = wheel->Owner()->GetTransform().EulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    RectTransform* wheel = nullptr;
    std::vector<int32_t> shown;
};

TEST_F(DragCardTest, SlotCountsAndTheRadiusFromTheCardWidth) {
    struct Case {
        float angleOne;
        int32_t slots;
    };
    for (const Case& c : std::vector<Case>{{6, 60}, {7, 51}}) {
        SCOPED_TRACE(c.angleOne);
        DragCard& d = Build(c.angleOne);
        Init(d, 9);
        EXPECT_EQ(d.maxItemCount, c.slots);
        float expected = 105 / std::sin(c.angleOne / 2 * 3.14159265f / 180);
        EXPECT_NEAR(d.radius, expected, 0.01f);
        EXPECT_NEAR(wheel->AnchoredPosition().y, -expected, 0.01f);
        engine.DestroyImmediate(d.Owner());
    }
    DragCard& d = Build();
    shown.clear();
    Init(d, 9);
    EXPECT_NEAR(d.radius, 2006.3f, 0.1f);
    ASSERT_EQ(d.ItemLists.size(), 9u);
    EXPECT_EQ(d.curItem.Get(), d.ItemLists[4]);
    EXPECT_EQ(d.curDataIndex, 4);
    EXPECT_FLOAT_EQ(d.TargetRota, 24);
    // Slot 4 is the current one, 15 units further out; slot 0 stands at the top.
    Vec2 top = d.ItemLists[0]->AnchoredPosition();
    EXPECT_NEAR(top.x, 0, 0.01f);
    EXPECT_NEAR(top.y, d.radius, 0.01f);
    float a = 24 * 3.14159265f / 180;
    Vec2 cur = d.ItemLists[4]->AnchoredPosition();
    EXPECT_NEAR(cur.x, (d.radius + 15) * std::sin(a), 0.05f);
    EXPECT_NEAR(cur.y, (d.radius + 15) * std::cos(a), 0.05f);
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(DragCardTest, FiveEntriesMakeFiveCardsWithoutDraggingAndStartOnEntryTwo) {
    DragCard& d = Build();
    Init(d, 5);
    EXPECT_EQ(d.ItemLists.size(), 5u);
    EXPECT_FALSE(d.canDrag);
    EXPECT_TRUE(d.IsLockDrag());
    EXPECT_EQ(d.curDataIndex, 2);
    EXPECT_EQ(d.curItem.Get(), d.ItemLists[2]);
    PointerEventData e;
    e.delta = {-15, 0};
    d.OnBeginDrag(e);
    d.OnDrag(e);
    RunFrames(3);
    EXPECT_FLOAT_EQ(d.TargetRota, 12);
    EXPECT_EQ(Names(d), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

TEST_F(DragCardTest, SetRotateByIndexRecyclesTowardTheCardOrGoesTheOtherWayRound) {
    struct Case {
        std::string slot;  // the slot of the card made current (card 8 renamed to it)
        int32_t curAngle, firstAngle;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        // three to the right: the first three cards move to the end of the ring
        {"7", 7, 3, {"9", "10", "11", "3", "4", "5", "6", "7", "8"}},
        // far away: five steps back round the ring, the last cards come to the front
        {"59", 59, 55, {"0", "1", "2", "3", "55", "56", "57", "58", "59"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        DragCard& d = Build();
        Init(d, 20);
        RectTransform* card = c.slot == "7" ? d.ItemLists[7] : d.ItemLists[8];
        card->Owner()->SetName(c.slot);
        d.SetRotateByIndex(card, 11);
        EXPECT_EQ(d.curAngleIndex, c.curAngle);
        EXPECT_EQ(d.firstAngleIndex, c.firstAngle);
        EXPECT_EQ(Names(d), c.names);
        EXPECT_EQ(d.curDataIndex, 11);
        engine.DestroyImmediate(d.Owner());
    }
}

TEST_F(DragCardTest, AClickTurnsTheWheelOverAFifthOfASecondEndingExactlyOnTheAngle) {
    DragCard& d = Build();
    Init(d, 20);
    std::vector<std::pair<std::string, bool>> asked;
    d.SetCutItemEvent([&](RectTransform* card, int32_t data, bool click) {
        asked.push_back({card->Owner()->Name(), click});
        return true;
    });
    d.SetCutItemEvent([&](RectTransform*, int32_t, bool) {
        ADD_FAILURE() << "a second handler is ignored";
        return true;
    });
    d.ClickCut(1, nullptr, 0);  // the right neighbour of the current card
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (std::pair<std::string, bool>{"5", true}));
    d.SetRotateByIndex(d.ItemLists[5], 5);
    EXPECT_FLOAT_EQ(d.TargetRota, 30);
    RunFrames(1);
    EXPECT_GT(WheelAngle(), 24);
    EXPECT_LT(WheelAngle(), 30);
    RunFor(0.2f);
    EXPECT_NEAR(WheelAngle(), 30, 1e-3f);
}

TEST_F(DragCardTest, DragsTurnTheWheelAndCardNamesThatAreNoSlotsAreSkipped) {
    DragCard& d = Build();
    Init(d, 20);
    PointerEventData e;
    e.delta = {50, 0};  // clamped to 20: the angle drops by 2 degrees
    d.OnBeginDrag(e);
    d.OnDrag(e);
    EXPECT_EQ(d.moveState, DragRota::MoveDir::leftToRight);
    EXPECT_FLOAT_EQ(d.TargetRota, 22);
    RunFrames(30);
    EXPECT_NEAR(d.OnTargetRota, 22, 0.01f);
    EXPECT_NEAR(WheelAngle(), 22, 0.01f);
    d.ItemLists[6]->Owner()->SetName("six");
    d.SetRotateByIndex(d.ItemLists[6], 6);
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "\"six\""));
    EXPECT_EQ(d.curDataIndex, 4);
}

TEST_F(DragCardTest, CardsWhollyOutsideTheViewMoveToTheOtherEndOfTheRing) {
    DragCard& d = Build();
    Init(d, 20);
    std::vector<std::pair<std::string, int32_t>> asked;
    d.SetCutItemEvent([&](RectTransform* card, int32_t data, bool click) {
        EXPECT_FALSE(click);
        asked.push_back({card->Owner()->Name(), data});
        return true;
    });
    ASSERT_TRUE(d.ChangeItemEvent);
    d.moveState = DragRota::MoveDir::idle;
    d.ChangeItemEvent();
    EXPECT_TRUE(asked.empty());
    // The wheel shows slot 4 at the top: slots 0 and 1 lie wholly left of the 800-wide view,
    // slot 2 still reaches into it.
    d.moveState = DragRota::MoveDir::rightToLeft;
    for (int i = 0; i < 4; ++i) {
        d.ChangeItemEvent();
    }
    EXPECT_EQ(Names(d), (std::vector<std::string>{"9", "10", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(d.firstItemIndex, 2);
    EXPECT_EQ(d.lastDataIndex, 10);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], (std::pair<std::string, int32_t>{"5", 5}));
    EXPECT_EQ(asked[1], (std::pair<std::string, int32_t>{"6", 5}));
}

TEST_F(DragCardTest, TheGlideOfMoveToSmoothEndsAtTheNextPress) {
    DragCard& d = Build();
    Init(d, 20);
    float x0 = wheel->AnchoredPosition().x;
    d.MoveToSmooth(40, nullptr);
    EXPECT_TRUE(d.IsLockDrag());
    EXPECT_TRUE(d.isForceMoving);
    RunFrames(3);
    EXPECT_GT(wheel->AnchoredPosition().x, x0);
    PointerEventData e;
    d.OnPointerDown(e);
    EXPECT_FALSE(d.IsLockDrag());
    EXPECT_FALSE(d.isForceMoving);
    float x1 = wheel->AnchoredPosition().x;
    RunFrames(3);
    EXPECT_FLOAT_EQ(wheel->AnchoredPosition().x, x1);
    e.delta = {-10, 0};
    d.OnBeginDrag(e);
    d.OnDrag(e);
    EXPECT_FLOAT_EQ(d.TargetRota, 41);  // drags work again
}

}  // namespace
