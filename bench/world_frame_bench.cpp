// Frames of a world scene. The drum collects its billboards and materials once at
// set-up; the peer is the same frame written the plain way, which looks the parts up
// in the scene hierarchy every frame (Find and GetComponentsInChildren) and then does
// the same facing, activation and fading. Timed alternately in the same loop.
//   BM_WorldDragAndWalk: 500 registered objects, 300 billboard parts; 60 frames of
//     joystick drive, then 60 frames of a route walk (StepPos). Per frame.
//   BM_FloorChangeFrame: a main city of four floors with 200 materials each; the turn
//     from floor 0 to 1, per frame of the turn.
//   counters: "peer/ours" (above 1: ours is faster), "ours ns", "peer ns" per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AlternatingPair.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/ui/Camera.h"
#include "scene/ItemPosData.h"
#include "scene/SceneData.h"
#include "scene/SceneHigh.h"
#include "scene/SceneMainData.h"
#include "scene/SceneMove.h"
#include "scene/SceneRecords.h"
#include "tables/rows/TableMenu.gen.h"

namespace {

using farsail::engine::Engine;
using farsail::engine::Quat;
using farsail::engine::SceneObject;
using farsail::engine::Transform;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
constexpr float kDt = 1.0f / 60.0f;

// Makes one floor that spans x from -1000 to 1000. Its lower and upper bounds are kept in the x
// member of downPos and upPos. World passes 60 * i + 5 and 60 * i + 40, so floor 0 covers 5 to 40
// and floor 1 covers 65 to 100, with a gap of 25 between them.
std::shared_ptr<SecneFloorData> Floor(float down, float up) {
    auto f = std::make_shared<SecneFloorData>();
    f->floor->leftPos->x = -1000;
    f->floor->rightPos->x = 1000;
    f->floor->downPos->x = down;
    f->floor->upPos->x = up;
    f->leftCamPos->x = -900;
    f->rigthCamPos->x = 900;
    f->rotaAngle = 60;
    f->floorAngle = 40;
    return f;
}

// Builds the scene for both sides of a comparison and fills the static SceneMainData that they
// share. It works on Engine::Get(), so an Engine must exist before a World is constructed. The raw
// pointers refer to objects created through that engine and are of no use after it is gone.
struct World {
    SceneObject* drum = nullptr;
    SceneMove* move = nullptr;
    Vec3 cameraPoint;

    World(int floors, int partsPerFloor, int matsPerFloor, int objects) {
        farsail::engine::Log::SetEnabled(false);
        auto list = std::make_shared<std::vector<std::shared_ptr<SecneFloorData>>>();
        for (int i = 0; i < floors; ++i) list->push_back(Floor(60.0f * i + 5, 60.0f * i + 40));
        SceneMainData::floorDatas = list;
        SceneMainData::OurItemPos = std::make_shared<ItemPosData>();
        // Has to follow the assignment of floorDatas, since it selects floor 0 from the list just
        // put in place.
        SceneMainData::SetOnFloorData(0);
        SceneMainData::isEditorTool = false;
        SceneMainData::isInSceneStory = false;
        SceneMainData::sceneType = tableMenu::scene_type::MainCity;
        SceneMainData::MinDis = 50;
        SceneHigh::Instance().clear();
        Engine& e = Engine::Get();
        SceneObject* cam = e.CreateObject("camera");
        cam->GetTransform().SetPosition(Vec3{0, 10, -40});
        auto* camera = cam->AddComponent<farsail::engine::ui::Camera>();
        camera->SetMain(true);
        SceneMainData::MainCamera = camera;
        SceneObject* root = e.CreateObject("scene");
        drum = e.CreateObject("world", &root->GetTransform());
        // The order of children counts here: the peer code reaches the floors through Child(1) of
        // "terrain", so "a" must be created before "b".
        SceneObject* terrain = e.CreateObject("terrain", &drum->GetTransform());
        e.CreateObject("a", &terrain->GetTransform());
        SceneObject* floorGroup =
            e.CreateObject("floor", &e.CreateObject("b", &terrain->GetTransform())->GetTransform());
        for (int k = 0; k < floors; ++k) {
            SceneObject* f = e.CreateObject("00" + std::to_string(k + 1), &floorGroup->GetTransform());
            for (const char* group : {"yc", "byc"}) {
                SceneObject* g = e.CreateObject(group, &f->GetTransform());
                SceneObject* xz = e.CreateObject("xz", &g->GetTransform());
                SceneObject* bxz = e.CreateObject("bxz", &g->GetTransform());
                const bool yc = std::string(group) == "yc";
                // Only the "yc" group receives parts, so partsPerFloor is the total for a floor: 4
                // floors of 75 give 300. The "byc" group still gets an empty "xz", which the peer
                // frame looks up as well.
                for (int i = 0; yc && i < partsPerFloor; ++i) {
                    // Each part sits under a holder of its own because PeerFrame takes Child(0) of
                    // every child of "xz".
                    SceneObject* c = e.CreateObject("c", &xz->GetTransform());
                    e.CreateObject("part", &c->GetTransform())
                        ->GetTransform()
                        .SetLocalPosition(Vec3{i * 3.0f, 0, 50});
                }
                // Materials are split evenly between the two groups, so 200 gives 100 in each; an
                // odd number would lose one to the integer division.
                for (int i = 0; i < matsPerFloor / 2; ++i) {
                    // Every renderer gets a separate material, so the number of materials to fade
                    // equals the number of renderers. Ownership moves to the engine, and the raw
                    // pointer is kept only to assign it.
                    auto* m = e.Adopt(std::make_unique<farsail::engine::Material>("fade"));
                    SceneObject* holder = e.CreateObject("m", &bxz->GetTransform());
                    holder->AddComponent<farsail::engine::MeshRenderer>()->SetSharedMaterial(m);
                }
            }
        }
        // Added once the hierarchy under the drum is complete. Init and InitLater run further
        // down, after the player and the scene objects are registered, so that they find
        // everything in place.
        move = drum->AddComponent<SceneMove>();
        SceneObject* player = e.CreateObject("player", &drum->GetTransform());
        SceneMainData::OurItemPos->item = player;
        SceneMainData::OurItemPos->isMe = true;
        SceneMainData::OurItemPos->speedX = 10;
        SceneMainData::OurItemPos->speedY = 6;
        SceneMainData::OurItemPos->currentPos = Vec2{0, 20};
        // The map is static and would still hold the items of an earlier World, which PeerFrame
        // would then walk too.
        SceneMainData::OnSceneTrans.clear();
        for (int i = 0; i < objects; ++i) {
            SceneObject* o = e.CreateObject("o");
            // Objects stand at whole x positions from -200 to 199, and from i = 400 on the
            // positions start again at -200. With 500 objects, the player at x = 0 and MinDis at
            // 50, the peer's strict comparison keeps the 99 objects from -49 to 49 active.
            o->GetTransform().SetLocalPosition(Vec3{static_cast<float>(i % 400) - 200, 0, 0});
            auto item = std::make_shared<SceneItemData>();
            item->Tran = o;
            SceneMainData::OnSceneTrans[i % floors].push_back(item);
        }
        move->Init();
        move->InitLater({});
        // Read after Init and InitLater, so the peer turns its parts towards the same camera point
        // that SceneMove holds at that moment.
        cameraPoint = move->RotaCamramPos;
        e.Step(kDt);
    }
};

// The plain frame: every part looked up again, faced; objects activated by distance.
void PeerFrame(const World& w, float px) {
    Transform* floors = w.drum->GetTransform().Find("terrain")->Child(1)->Find("floor");
    for (int k = 0; k < floors->ChildCount(); ++k) {
        for (const char* path : {"yc/xz", "byc/xz"}) {
            Transform* xz = floors->Child(k)->Find(path);
            for (int i = 0; xz != nullptr && i < xz->ChildCount(); ++i) {
                Transform* part = xz->Child(i)->Child(0);
                Vec3 d = w.cameraPoint - part->Position();
                // With x removed, the direction lies in the y-z plane: the part tilts towards the
                // camera but does not turn sideways to follow it.
                d.x = 0;
                part->SetRotation(Quat::LookRotation(d, Vec3::Up()));
            }
        }
    }
    for (auto it = SceneMainData::OnSceneTrans.begin(); it != SceneMainData::OnSceneTrans.end(); ++it) {
        for (const auto& item : it->second) {
            // An item whose object no longer exists yields null and is skipped.
            if (SceneObject* n = item->Tran.Get()) {
                n->SetActive(std::fabs(px - n->GetTransform().LocalPosition().x) < SceneMainData::MinDis);
            }
        }
    }
}

void BM_WorldDragAndWalk(benchmark::State& state) {
    Engine engine;
    World w(4, 75, 0, 500);
    farsail::bench::Pair pair;
    ItemPosData& player = *SceneMainData::OurItemPos;
    for (auto _ : state) {
        pair.Run(
            [&] {
                for (int i = 0; i < 60; ++i) {
                    // The sideways drive alternates between 0.5 and -0.5, so it sums to zero over
                    // the 60 frames, while the 0.1 in y is the same in each frame.
                    w.move->Move(Vec2{i % 2 == 0 ? 0.5f : -0.5f, 0.1f});
                    w.move->RotaBuilding(SceneMainData::FloorIndex(), false);
                    engine.Step(kDt);
                }
                // Assigns a fresh route of one point in every iteration, so the walk has a target
                // each time.
                player.posesRef() = {Vec2{200, 25}};
                for (int i = 0; i < 60; ++i) {
                    player.StepPos();
                    w.move->RotaBuilding(-1, false);
                    w.move->SetActiveByCamera();
                    engine.Step(kDt);
                }
            },
            [&] {
                // 120 frames match the 60 driven and 60 walked ones on the other side, which lets
                // one frame count serve both in ReportBoth. PeerFrame only reads the player's
                // position, so px stays the same throughout this loop.
                for (int i = 0; i < 120; ++i) {
                    PeerFrame(w, player.currentPos.x);
                    engine.Step(kDt);
                }
            });
        // Puts the player back at the starting point, so the next iteration does not begin where
        // this one's walk ended.
        player.currentPos = Vec2{0, 20};
    }
    pair.ReportBoth(state, 120);
}
BENCHMARK(BM_WorldDragAndWalk)->Unit(benchmark::kMillisecond);

void BM_FloorChangeFrame(benchmark::State& state) {
    Engine engine;
    World w(4, 20, 200, 0);
    farsail::bench::Pair pair;
    double frames = 0;
    for (auto _ : state) {
        auto prepareOurs = [&] {
            // Goes back to floor 0 with the player's y at 40, the upper bound of that floor, so
            // each turn starts from the same state and leads from 0 to 1.
            SceneMainData::SetOnFloorData(0);
            SceneMainData::OurItemPos->currentPos = Vec2{0, 40};
        };
        auto runOurs = [&] {
            w.move->MoveToOther(true, nullptr);
            // The engine steps carry the turn forward, and the loop ends only when isChangingWorld
            // is cleared. The frames are counted because the length of the turn is decided by
            // SceneMove and not by this benchmark.
            while (w.move->isChangingWorld) {
                engine.Step(kDt);
                frames += 1;
            }
        };
        // The plain turn: materials of the floors gathered from the hierarchy every frame.
        pair.RunPrepared(
            prepareOurs, runOurs, [] {},
            [&] {
                Transform* floors = w.drum->GetTransform().Find("terrain")->Child(1)->Find("floor");
                // A fixed count that stands for the length of the turn. At -0.25 a frame, the drum
                // is turned by 60.25 in total.
                for (int f = 0; f < 241; ++f) {
                    for (int k = 0; k < floors->ChildCount(); ++k) {
                        // Walks the whole subtree of each floor again in every frame and sets the
                        // colour of all 4 * 200 = 800 materials.
                        for (auto* r : floors->Child(k)
                                           ->Owner()
                                           .GetComponentsInChildren<farsail::engine::MeshRenderer>()) {
                            for (auto* m : r->GetMaterials())
                                m->SetMainColor(farsail::engine::Color{1, 1, 1, 0.5f});
                        }
                    }
                    w.drum->GetTransform().Rotate(Vec3{1, 0, 0}, -0.25f, true);
                    engine.Step(kDt);
                }
            });
    }
    // Average number of frames in one of our turns. The same divisor is passed for both sides, so
    // the peer's per-frame figure is exact only while its 241 frames equal this average; a change
    // to the turn's length needs the same change there.
    const double perIteration = frames / static_cast<double>(state.iterations());
    pair.ReportBoth(state, perIteration);
}
BENCHMARK(BM_FloorChangeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
