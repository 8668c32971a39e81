// The story camera kinds: the world moved and turned under the camera with the floor fades,
// the field of view, and the shake.
#include <cmath>

#include "platform/engine/Material.h"
#include "platform/engine/Random.h"
#include "scene/SceneMove.h"
#include "triggers/StoryStageFixture.h"
#include "triggers/story/CameraTriggers.h"

namespace farsail::testing {
namespace {

class CameraTriggers : public StoryStage {
protected:
    void SetUp() override {
        StoryStage::SetUp();
        // The camera triggers act on the drum as the world: moves and turns change the drum, while
        // the camera itself only changes its field of view or shakes.
        SceneMainData::World = drum;
        drum->GetTransform().SetLocalPosition(Vec3(10, 1, 5));
        drum->GetTransform().SetLocalEulerAngles(Vec3(30, 0, 0));
        engine::SceneObject* camObject = Make("camera");
        camObject->GetTransform().SetLocalPosition(Vec3(0, 2, -10));
        camera = camObject->AddComponent<engine::ui::Camera>();
        camera->SetMain(true);
        camera->fieldOfView = 60;
        move = Make("drum")->AddComponent<SceneMove>();
        // The component serves as the holder of the floor tables. The fades work through it even
        // while it is disabled.
        move->SetEnabled(false);
        for (int32_t floor = 0; floor < 3; ++floor) {
            move->NeedDisTran[floor] = Make("yc" + std::to_string(floor));
            auto* mat = engine::NewAsset<engine::Material>("floor" + std::to_string(floor));
            // An alpha of 0.5 is a value no fade ends on, so a floor that was not touched can be
            // recognised afterwards.
            mat->SetMainColor(engine::Color{1, 1, 1, 0.5f});
            materials.push_back(mat);
            move->FloorDis[floor].push_back(SceneMove::MatAndColor{true, mat, 1});
        }
        // With floor 1 current, floor 0 is the one below it, which the turning cases expect to be
        // hidden and faded.
        SceneMainData::FloorIndex(1);
    }
    // Sets only the start offsets. The curves, which give the length and the ranges, are assigned
    // by each test before Execute.
    std::shared_ptr<CameraMoveTrigger> CameraMove(float bx, float by, float bz) {
        TriggerValues values;
        values["beginPosx"] = Float(bx);
        values["beginPosy"] = Float(by);
        values["beginPosz"] = Float(bz);
        return Made<CameraMoveTrigger>(values);
    }
    float Alpha(int floor) const { return materials[static_cast<size_t>(floor)]->GetMainColor().a; }
    bool Shown(int floor) { return move->NeedDisTran[floor].Get()->ActiveSelf(); }

    engine::ui::Camera* camera = nullptr;
    SceneMove* move = nullptr;
    std::vector<engine::Material*> materials;
};

TEST_F(CameraTriggers, CameraMovesShiftTurnAndZoomWithTheFloorFades) {
    struct Case {
        const char* what;
        float bx, by, bz;      // start offsets
        float tx, ty, tf, ts;  // ranges of the x, y, z (field of view) and YS tracks
        int faded;             // the floor that fades, -1 for none
        float lastAlpha;       // its alpha after the last step
    };
    const std::vector<Case> cases{
        {"no turn", 2, 0, 3, 4, 0, 10, 1, -1, 0},
        {"turning up", 0, 5, 0, 0, 15, 0, 0, 0, 0.01f},
        {"turning down", 0, 5, 0, 0, -5, -6, 0, 2, 0.99f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one drum, camera and set of floors, so each starts by undoing the last.
        // Floor 0 in particular stays hidden after a turning case.
        drum->GetTransform().SetLocalPosition(Vec3(10, 1, 5));
        drum->GetTransform().SetLocalEulerAngles(Vec3(30, 0, 0));
        camera->fieldOfView = 60;
        for (int floor = 0; floor < 3; ++floor) {
            materials[static_cast<size_t>(floor)]->SetMainColor(engine::Color{1, 1, 1, 0.5f});
            move->NeedDisTran[floor].Get()->SetActive(true);
        }
        auto cam = CameraMove(c.bx, c.by, c.bz);
        cam->curveData = Curve(0.1f, c.tx, c.ty, c.tf, c.ts);
        // The move first steps back by the start offset, then runs over the range. In the first
        // case x starts at 10 - 2 = 8 and changes by 2 - 4 = -2, ending at 6. For z the offset is
        // not taken off first: it starts at 5 and ends at 5 + (3 - 1) = 7.
        const float x0 = 10 - c.bx, a0 = 30 - c.by, z0 = 5;
        const float rangeX = c.bx - c.tx, rangeY = c.by - c.ty, rangeZ = c.bz - c.ts;
        int reports = 0;
        cam->Execute(nullptr, Counter(reports, cam));
        // The first step (inside Execute) takes the tracks at 0.02 / 0.1.
        const float t = 0.2f;
        EXPECT_NEAR(drum->GetTransform().LocalPosition().x, x0 + rangeX * t, 1e-4);
        EXPECT_NEAR(drum->GetTransform().LocalPosition().y, 1, 1e-6) << "y is kept";
        EXPECT_NEAR(drum->GetTransform().LocalPosition().z, z0 + rangeZ * t, 1e-4);
        EXPECT_NEAR(camera->fieldOfView, 60 + c.tf * t, 1e-3);
        if (c.faded >= 0) {
            EXPECT_FALSE(Shown(0)) << "floors below the current one are hidden while turning";
            EXPECT_TRUE(Shown(1));
            // A negative range turns the world up: from 25 by 5 - 15 = -10 to 15 degrees. Floor 0
            // then fades out, with alpha 0.8 after the first step; turning down, it fades in and
            // stands at 0.2.
            const bool up = rangeY < 0;
            EXPECT_NEAR(Alpha(c.faded), up ? 1 - t : t, 1e-4);
        }
        // The limit of 20 frames makes a move that never reports fail at the check below instead
        // of hanging the test.
        for (int frame = 0; frame < 20 && reports == 0; ++frame) {
            RunFrames(1);
        }
        ASSERT_EQ(reports, 1);
        EXPECT_NEAR(drum->GetTransform().LocalPosition().x, x0 + rangeX, 1e-4);
        EXPECT_NEAR(drum->GetTransform().LocalEulerAngles().x, a0 + rangeY, 1e-3);
        EXPECT_NEAR(drum->GetTransform().LocalPosition().z, z0 + rangeZ, 1e-4);
        EXPECT_NEAR(camera->fieldOfView, 60 + c.tf, 1e-3)
            << "the field of view stays where the last step put it";
        for (int floor = 0; floor < 3; ++floor) {
            if (floor == c.faded) {
                // The last step leaves the faded floor just short of the ends of the scale, at
                // 0.01 or 0.99 instead of 0 or 1.
                EXPECT_FLOAT_EQ(Alpha(floor), c.lastAlpha);
            } else {
                EXPECT_FLOAT_EQ(Alpha(floor), 0.5f) << "floor " << floor << " untouched";
            }
        }
        EXPECT_EQ(Shown(0), c.faded < 0) << "no floor call without a turn";
        // The remembered position is the one after the start offset was applied, 8 in the first
        // case, not the drum's original 10.
        ASSERT_TRUE(cam->oldPosData);
        EXPECT_FLOAT_EQ(cam->oldPosData->oldX, x0);
    }
}

TEST_F(CameraTriggers, AMoveWhoseWorldIsDestroyedStillCompletes) {
    auto cam = CameraMove(0, 0, 0);
    // The vertical track is 0, so there is no turn and the floor fades play no part here.
    cam->curveData = Curve(0.2f, 5, 0, 5);
    int reports = 0;
    cam->Execute(nullptr, Counter(reports));
    RunFrames(2);
    // Taken while the move is still under way, so any step that ran after the world is gone would
    // change it.
    const float fov = camera->fieldOfView;
    engine.DestroyImmediate(drum);
    RunFrames(20);
    // Exactly one report is expected: the story must be able to go on, but must not be told twice.
    EXPECT_EQ(reports, 1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, fov) << "nothing changes once the world is gone";
}

TEST_F(CameraTriggers, AShakeStaysWithinItsStrengthAndPutsTheCameraBack) {
    const Vec3 home = camera->Owner()->GetTransform().LocalPosition();
    TriggerValues none;
    none["playTime"] = Float(0);
    none["rang"] = Float(3);
    int reports = 0;
    Made<SAICameraShakeTrigger>(none)->Execute(nullptr, Counter(reports));
    // No frame has run yet, so the report must come from inside Execute. The strength of 3 must
    // not leave the camera displaced.
    EXPECT_EQ(reports, 1) << "a shake of length 0 completes at once";
    EXPECT_EQ(camera->Owner()->GetTransform().LocalPosition(), home);

    // A fixed seed makes the random offsets the same on every run, so the count of moved frames
    // below is repeatable.
    engine.Random().Seed(42);
    TriggerValues values;
    values["playTime"] = Float(0.3f);
    values["rang"] = Float(0.5f);
    auto shake = Made<SAICameraShakeTrigger>(values);
    // The count still stands at 1 from the shake above. Without the reset the loop below would not
    // run at all.
    reports = 0;
    shake->Execute(nullptr, Counter(reports, shake));
    int moved = 0;
    for (int frame = 0; frame < 60 && reports == 0; ++frame) {
        // Read before the next frame runs, so the first sample is the state Execute left, and the
        // position put back at the end is not sampled.
        const Vec3 at = camera->Owner()->GetTransform().LocalPosition();
        const Vec3 off = at - home;
        // The strength limits the length of the offset in the x-y plane, not each axis by itself:
        // (0.4, 0.4) would be about 0.57 and fail. Depth stays as it was.
        EXPECT_LE(std::sqrt(off.x * off.x + off.y * off.y), 0.5f + 1e-5f);
        EXPECT_FLOAT_EQ(off.z, 0);
        moved += (off.x != 0 || off.y != 0) ? 1 : 0;
        RunFrames(1);
    }
    EXPECT_EQ(reports, 1);
    // Staying at home would satisfy the limit above as well, so this makes sure the camera really
    // moved.
    EXPECT_GT(moved, 10);
    EXPECT_EQ(shake->oldCameraPoses, home);
    EXPECT_EQ(camera->Owner()->GetTransform().LocalPosition(), home) << "put back at the end";
}

}  // namespace
}  // namespace farsail::testing
