// Hot paths of the HUD helpers against the best peer doing the same work, timed
// alternately in the same loop; "peer/ours" is the peer's time divided by ours.
//   HudPlacements  200 name plates placed over world objects in world mode, one frame
//                  (peer: the two projections and the position write, without checks)
//   TalkFollows    50 talk bubbles following world objects through their per-frame
//                  routines, one engine frame (peer: the same 50 placements in a loop)
//   Gb2312Lengths  GetStringLength over 10 000 Chinese and ASCII names (peer: glibc's
//                  iconv into GB2312, counting the bytes written)
#include <benchmark/benchmark.h>

#include "AlternatingPair.h"

#include <iconv.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/RectTransform.h"
#include "triggers/TalkMsc.h"
#include "ui/UIManager.h"
#include "util/MonoTool.h"
#include "util/toolbox/TranTool.h"

namespace {

using namespace farsail::engine;

using farsail::bench::Pair;

// The world camera, the interface camera and the interface root; returns the root.
SceneObject* Cameras(Engine& engine) {
    // The interface camera and the root stand at x = 100, away from the world objects around x =
    // 0, and each camera looks from z = -10. The cameras and the root go into static fields of
    // UIManager, so each benchmark that calls this must end with NoCameras.
    SceneObject* main = engine.CreateObject("main");
    main->GetTransform().SetPosition({0, 0, -10});
    UIManager::MainCamera = main->AddComponent<ui::Camera>();
    SceneObject* uiCam = engine.CreateObject("ui");
    uiCam->GetTransform().SetPosition({100, 0, -10});
    UIManager::UICamera = uiCam->AddComponent<ui::Camera>();
    SceneObject* root = engine.CreateObject("Root");
    // The root needs its rectangle before any placement, since screen points are turned into
    // positions inside it.
    ui::AddRect(*root).SetSizeDelta({40, 40});
    root->GetTransform().SetPosition({100, 0, 0});
    UIManager::Root = root;
    return root;
}

// Called while the engine still lives. The engine is local to each benchmark and the static fields
// are not, so they must not keep pointing at its objects.
void NoCameras() {
    UIManager::MainCamera = nullptr;
    UIManager::UICamera = nullptr;
    UIManager::Root = nullptr;
}

void BM_HudPlacements(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    SceneObject* root = Cameras(engine);
    constexpr int kPlates = 200;
    std::vector<Transform*> follows, huds;
    for (int i = 0; i < kPlates; ++i) {
        SceneObject* f = engine.CreateObject("npc");
        // Twenty columns and ten rows around the middle of the view, from (-3, -2) to (2.7, 2.5).
        f->GetTransform().SetPosition(
            {static_cast<float>(i % 20) * 0.3f - 3, static_cast<float>(i / 20) * 0.5f - 2, 0});
        follows.push_back(&f->GetTransform());
        // Plates are children of the root, because the peer writes a local position worked out in
        // the root's rectangle.
        huds.push_back(&engine.CreateObject("plate", &root->GetTransform())->GetTransform());
    }
    const ui::RectTransform& rootRect = *ui::RectTransform::Of(root);
    Pair pair;
    for (auto _ : state) {
        pair.Run(
            [&] {
                for (int i = 0; i < kPlates; ++i) {
                    benchmark::DoNotOptimize(TranTool::SetBattleHUDWorld(huds[i], follows[i], {0, 0.5f, 0}));
                }
            },
            [&] {
                for (int i = 0; i < kPlates; ++i) {
                    // World to screen goes through the main camera, screen to rectangle through
                    // the interface camera. Swapping the two would place the plates wrongly, as
                    // the cameras stand 100 units apart. The point is raised by 0.5, as on our
                    // side.
                    Vec2 screen = ui::rect_util::WorldToScreenPoint(
                        UIManager::MainCamera.Get(), follows[i]->Position() + Vec3{0, 0.5f, 0});
                    Vec2 p = *ui::rect_util::ScreenPointToLocalPointInRectangle(rootRect, screen,
                                                                                UIManager::UICamera.Get());
                    huds[i]->SetLocalPosition({p.x, p.y, 0});
                    benchmark::DoNotOptimize(p);
                }
            });
    }
    pair.Report(state, kPlates);
    NoCameras();
}
BENCHMARK(BM_HudPlacements)->Unit(benchmark::kMicrosecond);

// The targets stand still, so each frame works out the same places again, and the timing shows the
// cost of following and not of movement.
void BM_TalkFollows(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    SceneObject* root = Cameras(engine);
    MonoTool::Instance();
    constexpr int kBubbles = 50;
    std::vector<Transform*> follows, bubbles;
    std::vector<std::shared_ptr<TalkMsc>> talks;
    for (int i = 0; i < kBubbles; ++i) {
        SceneObject* f = engine.CreateObject("npc");
        f->GetTransform().SetPosition(
            {static_cast<float>(i % 10) * 0.5f - 2, static_cast<float>(i / 10) * 0.5f - 1, 0});
        follows.push_back(&f->GetTransform());
        SceneObject* bubble = engine.CreateObject("talk", &root->GetTransform());
        bubbles.push_back(&bubble->GetTransform());
        auto talk = std::make_shared<TalkMsc>();
        talk->go = bubble;
        talk->Follow(&f->GetTransform(), {0, 1});
        // The vector keeps every talk object alive through the timed loop; without it the local
        // pointer would be dropped at the end of each pass.
        talks.push_back(talk);
    }
    Pair pair;
    for (auto _ : state) {
        // Our side is a whole engine step, with everything the engine does in a frame, while the
        // peer makes only the 50 placements. The ratio therefore includes the cost of the frame
        // itself.
        pair.Run([&] { engine.Step(1.0f / 60.0f); },
                 [&] {
                     for (int i = 0; i < kBubbles; ++i) {
                         benchmark::DoNotOptimize(TranTool::SetBattleHUD(bubbles[i], follows[i], {0, 1, 0}));
                     }
                 });
    }
    pair.Report(state, kBubbles);
    NoCameras();
}
BENCHMARK(BM_TalkFollows)->Unit(benchmark::kMicrosecond);

void BM_Gb2312Lengths(benchmark::State& state) {
    const char* parts[] = {"远帆", "Sailor", "海风", "号", "Captain", "蓝鲸", "7"};
    std::vector<std::string> names;
    for (int i = 0; i < 10000; ++i) {
        // The three parts are the base-7 digits of i, so i = 8 gives "SailorSailor远帆". There are
        // 343 different names, repeated to fill the 10 000.
        names.push_back(std::string(parts[i % 7]) + parts[(i / 7) % 7] + parts[(i / 49) % 7]);
    }
    // The target encoding comes first, then the source. One descriptor serves all names, so
    // opening it is not timed.
    iconv_t cd = iconv_open("GB2312", "UTF-8");
    Pair pair;
    int64_t sink = 0;
    for (auto _ : state) {
        pair.Run(
            [&] {
                for (const std::string& n : names) {
                    sink += TranTool::GetStringLength(n);
                }
            },
            [&] {
                // Large enough for every name: the longest, "Captain" three times, takes 21 bytes.
                char out[256];
                for (const std::string& n : names) {
                    // The conversion moves both pointers and lowers both counts, so all four are
                    // set anew for each name. The cast is there because its parameter is not
                    // const.
                    char* in = const_cast<char*>(n.data());
                    size_t inLeft = n.size();
                    char* o = out;
                    size_t outLeft = sizeof(out);
                    iconv(cd, &in, &inLeft, &o, &outLeft);
                    // What is no longer free has been written. An ASCII letter takes one byte and
                    // a Chinese character two, so "远帆Sailor7" counts 4 + 6 + 1 = 11.
                    sink += static_cast<int64_t>(sizeof(out) - outLeft);
                }
            });
    }
    // Both sides add to this one sum, and using it here keeps their loops from being removed as
    // dead code.
    benchmark::DoNotOptimize(sink);
    iconv_close(cd);
    pair.Report(state, static_cast<double>(names.size()));
}
BENCHMARK(BM_Gb2312Lengths)->Unit(benchmark::kMicrosecond);

}  // namespace
