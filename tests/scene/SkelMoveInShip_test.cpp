#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/RectTransform.h"
#include "scene/SkelMoveInShip.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::ui::RectTransform;
using Rect = SkelMoveInShip::Rect;

// A panel: compartments 200 x 100; lifts with a 40 wide shaft (child 0) and a 60 wide
// exit child (child 1). Lift 0 at x 0, lift 1 (when asked) at x 600.
class SkelMoveInShipTest : public farsail::testing::UiFixture {
protected:
    void SetUp() override {
        SkelInShipMgr::Instance().clear();
        panel = Obj(Element("panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {2000, 1000}));
    }
    void TearDown() override { SkelInShipMgr::Instance().clear(); }

    Rect Yard(Vec2 centre) {
        yards.emplace_back(&Element("yard" + std::to_string(yards.size()), panel, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0.5f, 0.5f}, {200, 100}, centre));
        return yards.back();
    }
    void Lift(float x, float y = 0) {
        RectTransform& car = Element("lift" + std::to_string(lifts.size()), panel, {0.5f, 0.5f}, {0.5f, 0.5f},
                                     {0.5f, 0.5f}, {60, 60}, {x, y});
        Element("cage", Obj(car), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 60});
        Element("exit", Obj(car), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, 60});
        lifts.emplace_back(&car);
    }
    SkelMoveInShip* Walker(float speed = 60) {
        SceneObject* o = Obj(Element("crew" + std::to_string(++walkers), panel));
        auto* w = o->AddComponent<SkelMoveInShip>();
        SkelInShipMgr::Instance();
        w->Init(o, yards, lifts, speed, "run");
        return w;
    }
    void Registry() { SkelInShipMgr::Instance().Init(yards, lifts); }
    static size_t Listed(int32_t yard) { return SkelInShipMgr::Instance().inShipYardNum[yard].size(); }
    static bool Listed(int32_t yard, SkelMoveInShip* w) {
        for (const auto& o : SkelInShipMgr::Instance().inShipYardNum[yard]) {
            if (o.Get() == w->Owner()) {
                return true;
            }
        }
        return false;
    }
    static Vec2 At(SkelMoveInShip* w) { return w->thisTrf(); }

    SceneObject* panel = nullptr;
    std::vector<Rect> yards;
    std::vector<Rect> lifts;
    int walkers = 0;
};

TEST_F(SkelMoveInShipTest, ASpotLiesWithinWidthHalfMinus60OnTheFloor) {
    Yard({-300, 50});
    Lift(0);
    Registry();
    SkelMoveInShip* w = Walker();
    ASSERT_TRUE(w->isInit);
    EXPECT_EQ(w->boxId(), 0);
    EXPECT_EQ(w->oneYardWidth, 200.0f);
    EXPECT_FLOAT_EQ(At(w).y, 0.0f);
    EXPECT_EQ(w->liftPos, (std::vector<float>{-20, 20}));
    float low = 1e9f;
    float high = -1e9f;
    for (int i = 0; i < 400; ++i) {
        Vec2 p = w->GetYardPos(0);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        low = std::min(low, p.x);
        high = std::max(high, p.x);
    }
    EXPECT_GE(low, -340.0f);
    EXPECT_LE(high, -260.0f);
    EXPECT_GT(high - low, 60.0f);  // the draw covers the span, not one point
}

TEST_F(SkelMoveInShipTest, NoCompartmentTakesAThirdWalkerAndAFullPanelIsRefused) {
    Yard({-300, 50});
    Yard({-500, 50});
    Lift(0);
    Registry();
    std::vector<SkelMoveInShip*> crew;
    for (int i = 0; i < 4; ++i) {
        crew.push_back(Walker());
        ASSERT_TRUE(crew.back()->isInit);
    }
    EXPECT_EQ(Listed(0), 2u);
    EXPECT_EQ(Listed(1), 2u);
    SkelMoveInShip* extra = Walker();
    EXPECT_FALSE(extra->isInit);
    EXPECT_EQ(extra->boxId(), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "every compartment is full"));
    EXPECT_EQ(Listed(0), 2u);
    EXPECT_EQ(Listed(1), 2u);
    RunFrames(3);
    EXPECT_EQ(At(extra).x, 0.0f);  // stays where it is

    lifts.clear();
    SkelMoveInShip* noLift = Walker();
    EXPECT_FALSE(noLift->isInit);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "needs a compartment and a lift"));
}

TEST_F(SkelMoveInShipTest, WalkingIntoAFullCompartmentSendsTheWalkerOn) {
    Yard({-120, 50});  // 0: next to lift 0 on its left (case 2 sends left)
    Yard({-320, 50});  // 1
    Lift(0);
    Registry();
    SkelMoveInShip* a = Walker();
    SkelMoveInShip* b = Walker();
    SkelMoveInShip* c = Walker();
    SkelMoveInShip* d = Walker();
    // Put both walkers of compartment 1 into compartment 0 (already full of two others).
    std::vector<SkelMoveInShip*> inZero;
    std::vector<SkelMoveInShip*> inOne;
    for (SkelMoveInShip* w : {a, b, c, d}) {
        (w->boxId() == 0 ? inZero : inOne).push_back(w);
    }
    ASSERT_EQ(inOne.size(), 2u);
    SkelMoveInShip* mover = inOne.front();
    mover->num = 0;
    mover->Speed = 0;
    RectTransform::Of(mover->Owner())->SetAnchoredPosition({-120, 0});
    mover->currentPos = {-120, 0};
    RunFrames(1);
    EXPECT_EQ(mover->boxId(), 0);
    EXPECT_FALSE(Listed(0, mover));
    EXPECT_FALSE(Listed(1, mover));  // taken off its previous list
    EXPECT_EQ(Listed(0), 2u);
    // Sent to the neighbour: compartment 1 around x -320.
    EXPECT_GE(mover->endPos.x, -360.0f);
    EXPECT_LE(mover->endPos.x, -280.0f);
}

TEST_F(SkelMoveInShipTest, LiftZoneEndsFiftyBeyondAShaftEdge) {
    Yard({-300, 50});
    Lift(0);
    Lift(600);
    Registry();
    SkelMoveInShip* w = Walker();
    struct Case {
        float x;
        bool in;
        int32_t lift;
    };
    const Case cases[] = {{70, true, 0},  {71, false, -1},  {-70, true, 0}, {-71, false, -1}, {0, true, 0},
                          {530, true, 1}, {529, false, -1}, {670, true, 1}, {671, false, -1}};
    for (const Case& c : cases) {
        w->liftId = -1;
        EXPECT_EQ(w->IsInLift({c.x, 0}), c.in) << c.x;
        if (c.in) {
            EXPECT_EQ(w->liftId, c.lift) << c.x;
        }
    }
}

TEST_F(SkelMoveInShipTest, LiftChoiceAndNeighbours) {
    Yard({-120, 50});  // 0: case 2 (left of lift 0, within a width) -> 1
    Yard({-320, 50});  // 1: case 1 (far left) -> towards lift 0: 0
    Yard({120, 50});   // 2: case 3 (right of lift 0) -> 3
    Yard({320, 50});   // 3: case 5 (between the lifts) -> 2
    Yard({900, 50});   // 4: beyond lift 1 -> itself
    Lift(0);
    Lift(600);
    Registry();
    SkelMoveInShip* w = Walker();
    const int32_t expected[] = {1, 0, 3, 2, 4};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(w->NearYard(i), expected[i]) << i;
    }
    EXPECT_EQ(w->GoLift({-100, 0}, {300, 100}), 0.0f);
    EXPECT_EQ(w->GoLift({300, 0}, {800, 100}), 600.0f);

    lifts.pop_back();
    SkelMoveInShip* one = Walker();
    const Vec2 ends[][2] = {{{-100, 0}, {300, 100}}, {{300, 0}, {800, 100}}, {{-500, 0}, {-100, 100}}};
    for (const auto& e : ends) {
        EXPECT_EQ(one->GoLift(e[0], e[1]), 0.0f);
    }
    EXPECT_EQ(one->NearYard(3), 3);  // one lift: case 4
}

struct RideCase {
    const char* name;
    int32_t boxId;
    int32_t lift;
    float carriedTo;  // the car's final y
};

class SkelMoveInShipRide : public SkelMoveInShipTest, public ::testing::WithParamInterface<RideCase> {};

TEST_P(SkelMoveInShipRide, RidesInOrderAndRestsTenSeconds) {
    const RideCase& rc = GetParam();
    Yard({-300, 50});
    Yard({-500, 50});
    Lift(0, 300);
    Lift(600, 300);
    Registry();
    SkelMoveInShip* w = Walker();
    w->setBoxId(rc.boxId);
    float carX = rc.lift == 0 ? 0.0f : 600.0f;
    w->currentPos = {carX - 30, 0};
    RectTransform::Of(w->Owner())->SetAnchoredPosition(w->currentPos);
    w->endPos = {carX + 300, 200};
    w->liftId = rc.lift;
    w->inLift = true;
    w->StartLift();
    EXPECT_FALSE(w->canTakeLift);
    EXPECT_TRUE(SkelInShipMgr::Instance().liftState[rc.lift]);

    RectTransform* car = lifts[static_cast<size_t>(rc.lift)].Get();
    SceneObject* cage = &car->GetTransform().Child(0)->Owner();
    // A move's arrival and the next step of the ride run in the same frame, so the
    // frames show: the car coming to the deck, the walker inside it while it moves, the
    // walker back in the panel with the car at its target.
    std::vector<std::string> order;
    auto mark = [&](const std::string& step) {
        if (order.empty() || order.back() != step) {
            order.push_back(step);
        }
    };
    Vec2 lastOutside = At(w);
    for (int frame = 0; frame < 3000 && w->inLift; ++frame) {
        RunFrames(1);
        bool inside = w->Owner()->GetTransform().Parent() == &cage->GetTransform();
        Vec2 c = car->AnchoredPosition();
        if (!inside && order.empty()) {
            if (c.y == 0) {
                mark("car at deck");
            } else {
                EXPECT_EQ(At(w), Vec2(carX - 30, 0));  // waits for the car
            }
        } else if (!inside && order.back() == "car at deck") {
            lastOutside = At(w);
            EXPECT_EQ(c.y, 0.0f);
        } else if (inside) {
            mark("inside");
            EXPECT_EQ(RectTransform::Of(w->Owner())->AnchoredPosition(), Vec2(0, 0));
        } else {
            mark("handed back");
            EXPECT_EQ(c.y, rc.carriedTo);
        }
    }
    // The walker walked to the car before boarding it.
    EXPECT_NEAR(lastOutside.x, carX, 2.0f) << lastOutside.x;
    EXPECT_FALSE(w->inLift);
    const std::vector<std::string> expected{"car at deck", "inside", "handed back"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(w->Owner()->GetTransform().Parent(), &panel->GetTransform());
    // Exit: half of the 60 wide exit child + 50 to the right, on the car's deck.
    EXPECT_NEAR(At(w).x, carX + 80, 1e-3f);
    EXPECT_NEAR(At(w).y, rc.carriedTo, 1e-3f);
    EXPECT_EQ(w->currentPos, At(w));
    EXPECT_FALSE(SkelInShipMgr::Instance().liftState[rc.lift]);

    EXPECT_FALSE(w->canTakeLift);
    w->isInit = false;  // stands still, so the rest is not cut short by another ride
    RunFor(9.9f);
    EXPECT_FALSE(w->canTakeLift);
    RunFor(0.2f);
    EXPECT_TRUE(w->canTakeLift);
}

INSTANTIATE_TEST_SUITE_P(Rides, SkelMoveInShipRide,
                         ::testing::Values(RideCase{"lift0", 0, 0, 200}, RideCase{"lift1", 0, 1, 200},
                                           RideCase{"box1lift1", 1, 1, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
