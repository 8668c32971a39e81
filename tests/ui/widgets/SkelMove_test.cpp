/*
 * Steps a wandering widget, a set of HUD labels and a line trail frame by frame and compares each
 * with values worked out in the test. For the widget, the fixture builds a panel with two corner
 * markers, a walker and an animated figure, and the test then calls Init and runs frames. The
 * decision test keeps a second generator with the same seed and draws from it in the widget's own
 * order, so a draw added, dropped or moved in the widget upsets the later expectations. The label
 * and trail tests build their own objects and leave the fixture's Build aside.
 */
#include "ui/widgets/SkelMove.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/HudFixture.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Random.h"
#include "platform/engine/Renderers.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "scene/SceneMainData.h"

namespace {

using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::skeleton::SkeletonDataAsset;
using farsail::skeleton::SkeletonGraphic;

// The three pointers stay null until Build has run, so Playing and direct uses of walker, figure
// or graphic need a Build call first.
class SkelMoveTest : public farsail::testing::HudFixture {
protected:
    // A panel with the two area corners, a walker on it and a figure with "idle" and "run".
    UISkelMove& Build(Vec3 corner0, Vec3 corner1) {
        SkeletonDataAsset* data = farsail::engine::NewAsset<SkeletonDataAsset>("walker_SkeletonData");
        data->skins = {"default"};
        data->bones = {{"root", -1, 0, 0, 0, 1, 1}};
        data->animations = {{"idle", 1.0f, {}}, {"run", 0.5f, {}}};
        SceneObject* panel = Make("panel");
        Make("begin", panel)->GetTransform().SetLocalPosition(corner0);
        Make("end", panel)->GetTransform().SetLocalPosition(corner1);
        walker = Make("walker", panel);
        figure = Obj(Element("figure", walker));
        graphic = figure->AddComponent<SkeletonGraphic>();
        graphic->skeletonDataAsset = data;
        graphic->Initialize(false);
        UISkelMove* move = walker->AddComponent<UISkelMove>();
        // The corners are fetched by child index, so "begin" and "end" have to be made before the
        // walker, in that order.
        move->beginPos = &panel->GetTransform().Child(0)->Owner();
        move->EndPos = &panel->GetTransform().Child(1)->Owner();
        return *move;
    }
    std::string Playing() const { return graphic->State()->GetCurrent(0)->AnimationName(); }
    SceneObject* walker = nullptr;
    SceneObject* figure = nullptr;
    SkeletonGraphic* graphic = nullptr;
};

TEST_F(SkelMoveTest, DecisionsFollowTheSeededRandomSource) {
    UISkelMove& m = Build({-100, -50, 0}, {100, 50, 0});
    m.Init({10, 20}, &figure->GetTransform(), 100, "run", false);
    // The range is half the distance between the corners: (100 - -100) / 2 = 100 across and (50 -
    // -50) / 2 = 50 up. The speed limits for a base speed of 100 are 50 and 150, the same two
    // bounds used for the draw below.
    EXPECT_FLOAT_EQ(m.range.x, 100);
    EXPECT_FLOAT_EQ(m.range.y, 50);
    EXPECT_FLOAT_EQ(m.beginSpeed, 50);
    EXPECT_FLOAT_EQ(m.endSpeed, 150);
    // Seeding comes after Init, so whatever was drawn up to here cannot put the two generators out
    // of step.
    engine.Random().Seed(42);
    farsail::engine::RandomSource expected(42);
    int rests = 0, runs = 0;
    for (int decision = 0; decision < 40; ++decision) {
        SCOPED_TRACE(decision);
        // A count of 400 means that the next frame takes a decision. Each pass must start in this
        // state, or the draws below would be compared with the wrong frame.
        ASSERT_EQ(m.num, 400);
        // The draw order is part of what is tested: rest or run, then a speed for a run only, then
        // target x and target y. A rest uses three draws and a run four, so drawing a speed for a
        // rest as well would shift all that follows.
        bool rest = expected.Range(0, 4) != 0;
        float speed = rest ? 0 : expected.Range(50.0f, 150.0f);
        float tx = expected.Range(10 - 100.0f, 10 + 100.0f);
        float ty = expected.Range(20 - 50.0f, 20 + 50.0f);
        // Taken before the frame runs, because the facing is decided from the position the walker
        // had at the decision.
        Vec2 from = m.currentPos;
        RunFrames(1);
        EXPECT_FLOAT_EQ(m.speed, speed);
        EXPECT_FLOAT_EQ(m.endPos.x, tx);
        EXPECT_FLOAT_EQ(m.endPos.y, ty);
        EXPECT_EQ(Playing(), rest ? "idle" : "run");
        Vec3 facing = tx > from.x ? SceneMainData::RightRota : SceneMainData::LeftRota;
        farsail::testing::ExpectNear(figure->GetTransform().LocalEulerAngles(), facing, 1e-3f);
        if (rest) {
            ++rests;
            RunFrames(400);  // a rest lasts 401 frames in all
            farsail::testing::ExpectNear(m.currentPos, from);
        } else {
            ++runs;
            EXPECT_GE(m.speed, 50);
            EXPECT_LE(m.speed, 150);
            // A run may end before the count runs out, so frames are stepped until the count is
            // back at 400. The limit of 401 keeps a run that never ends from hanging the test; the
            // assertion at the top of the next pass then reports it.
            for (int f = 0; f < 401 && m.num != 400; ++f) {
                RunFrames(1);
            }
        }
        Vec3 local = walker->GetTransform().LocalPosition();
        farsail::testing::ExpectNear(Vec2{local.x, local.y}, m.currentPos);
    }
    // Guards the test itself: with this seed both branches must have been taken, or half of the
    // checks above would prove nothing.
    EXPECT_GT(rests, runs);
    EXPECT_GT(runs, 0);
}

TEST_F(SkelMoveTest, AZeroRangeAlwaysTargetsHomeAndATargetAtTheSameXFacesLeft) {
    UISkelMove& m = Build({5, 5, 0}, {5, 5, 0});
    SceneMainData::LeftRota = {0, 180, 0};
    // With a range of 0 each target x is 30, which is also where the walker stands. The facing
    // test is a strict "greater than", so equal x values choose the left rotation, set to a known
    // 180 degrees above.
    m.Init({30, -4}, &figure->GetTransform(), 80, "run", false);
    for (int i = 0; i < 50; ++i) {
        RunFrames(1);
        farsail::testing::ExpectNear(m.endPos, Vec2{30, -4});
        farsail::testing::ExpectNear(figure->GetTransform().LocalEulerAngles(), Vec3{0, 180, 0}, 1e-3f);
    }
}

TEST_F(SkelMoveTest, NothingMovesBeforeInitAndAFigureWithoutAnimationIsLogged) {
    UISkelMove& m = Build({-10, -10, 0}, {10, 10, 0});
    // A position away from the origin and from the home point would show any write made before
    // Init.
    walker->GetTransform().SetLocalPosition({7, 7, 7});
    RunFrames(5);
    farsail::testing::ExpectNear(walker->GetTransform().LocalPosition(), Vec3{7, 7, 7});
    SceneObject* bare = Make("bare");
    // The object has no skeleton component. Init logs an error with its name but still completes,
    // and later frames run without an animation to play.
    m.Init({0, 0}, &bare->GetTransform(), 10, "run", false);
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Error, "bare"));
    RunFrames(2);
    EXPECT_TRUE(m.isInit);
}

TEST_F(SkelMoveTest, HudLabelsFollowTheProjectedFigures) {
    Cameras();
    SceneObject* hudObj = Make("hud");
    std::vector<SceneObject*> figures, labels;
    for (int i = 0; i < 2; ++i) {
        SceneObject* entry = Make("entry" + std::to_string(i), hudObj);
        SceneObject* parent = Make("parent", entry);
        figures.push_back(Make("spine", parent));
        labels.push_back(Make("name", entry));
        // The figures stand at (1, 0, 0) and (2, 2, 0), so swapped labels or swapped axes would be
        // noticed.
        figures.back()->GetTransform().SetPosition({1.0f + i, 2.0f * i, 0});
    }
    Make("name", Make("stray", hudObj));  // no figure: skipped
    // Added after the whole tree is built: the pairs are collected as the component is added,
    // since the count is already 2 with no frame run in between.
    Hud* hud = hudObj->AddComponent<Hud>();
    EXPECT_EQ(hud->hudDatas.size(), 2u);
    EXPECT_TRUE(log.Contains(farsail::engine::LogLevel::Warning, "stray"));
    hud->offset = {0, 0.5f, 0};
    RunFrames(1);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Vec3 expected =
            UIManager::MainCamera->WorldToScreenPoint(figures[i]->GetTransform().Position() + hud->offset);
        farsail::testing::ExpectNear(labels[i]->GetTransform().Position(), expected);
    }
    // Screen pixels: 60 a unit around the centre of 800 x 600.
    EXPECT_NEAR(labels[0]->GetTransform().Position().x, 400 + 60, 1e-2f);
    // The offset is added in world units before the projection: figure 0 has y = 0, so 0.5 x 60 =
    // 30 pixels above the centre.
    EXPECT_NEAR(labels[0]->GetTransform().Position().y, 300 + 30, 1e-2f);
}

TEST_F(SkelMoveTest, TheTrailAddsAPointEveryTenthOfASecondAndKeepsThemAll) {
    SceneObject* o = Make("ship");
    auto* renderer = o->AddComponent<farsail::engine::LineRenderer>();
    drawLine* trail = o->AddComponent<drawLine>();
    std::vector<Vec3> expected;
    for (int step = 1; step <= 12; ++step) {
        o->GetTransform().SetPosition({static_cast<float>(step), 0, 0});
        // The elapsed time starts again from 0 after a point. If the spare 0.02 s were carried
        // over, the second point would come at step 7 (0.02 + 3 x 0.03 = 0.11) and not at step 8.
        engine.Step(0.03f);  // a point on every fourth step (0.12 s > 0.1 s)
        if (step % 4 == 0) {
            expected.push_back({static_cast<float>(step), 0, 0});
        }
        EXPECT_EQ(renderer->Positions(), expected);
    }
    EXPECT_EQ(trail->pos, expected);
    for (int step = 0; step < 8; ++step) {
        engine.Step(0.03f);  // standing still repeats the last point
    }
    // Eight more steps add two points to the three already there, which makes five.
    ASSERT_EQ(renderer->PositionCount(), 5);
    EXPECT_EQ(renderer->GetPosition(4), (Vec3{12, 0, 0}));
}

}  // namespace
