// Hot paths of the interface toolbox, each against the hand-written engine calls that
// do the same work (the peer), timed alternately in the same loop; the counter
// "peer/ours" is the peer's time divided by ours (above 1: ours is faster).
//   SetText        the guarded text setter through a two-level path on a window of
//                  1 000 items (peer: path lookup and text assignment without guards)
//   AddChildsReuse a 1 000-child grid refilled by reuse, no clones (peer: a loop that
//                  names and shows the children)
//   AddChildsGrow  a grid grown from its template to 1 000 items (peer: a clone loop)
//   RoutineFrame   one frame with 5 000 routines on GameMono while 1 000 are stopped
//                  by handle (peer: the same coroutines on a plain behaviour)
#include <benchmark/benchmark.h>

#include "AlternatingPair.h"

#include <chrono>
#include <string>
#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "util/toolbox/GameMono.h"
#include "util/toolbox/TranTool.h"

namespace {

using namespace farsail::engine;

using farsail::bench::Pair;

SceneObject* Window(Engine& engine, int items) {
    SceneObject* root = engine.CreateObject("window");
    ui::AddRect(*root);
    for (int i = 0; i < items; ++i) {
        SceneObject* item = engine.CreateObject("item" + std::to_string(i), &root->GetTransform());
        ui::AddRect(*item);
        SceneObject* label = engine.CreateObject("label", &item->GetTransform());
        ui::AddRect(*label);
        label->AddComponent<ui::Text>();
    }
    return root;
}

void BM_SetTextTwoLevelPath(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    Transform* root = &Window(engine, 1000)->GetTransform();
    std::vector<std::string> paths;
    for (int i = 0; i < 1000; i += 37) {
        paths.push_back("item" + std::to_string(i) + "/label");
    }
    const std::string texts[2] = {"甲板 12", "甲板 13"};
    Pair pair;
    int flip = 0;
    for (auto _ : state) {
        const std::string& text = texts[flip++ & 1];
        pair.Run(
            [&] {
                for (const std::string& p : paths) {
                    TranTool::SetText(root, text, p);
                }
            },
            [&] {
                for (const std::string& p : paths) {
                    root->Find(p)->Owner().GetComponent<ui::Text>()->SetText(text);
                }
            });
    }
    pair.Report(state, static_cast<double>(paths.size()));
}
BENCHMARK(BM_SetTextTwoLevelPath)->Unit(benchmark::kMicrosecond);

void BM_AddChildsReuse(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    Transform* grid = &engine.CreateObject("grid")->GetTransform();
    for (int i = 0; i < 1000; ++i) {
        engine.CreateObject("x", grid);
    }
    Pair pair;
    for (auto _ : state) {
        pair.Run([&] { benchmark::DoNotOptimize(TranTool::AddChilds(grid, 1000, "").size()); },
                 [&] {
                     std::vector<Transform*> items;
                     items.reserve(1000);
                     for (int i = 0; i < grid->ChildCount(); ++i) {
                         Transform* child = grid->Child(i);
                         child->Owner().SetName(farsail::Format(i));
                         child->Owner().SetActive(true);
                         items.push_back(child);
                     }
                     benchmark::DoNotOptimize(items.size());
                 });
    }
    pair.Report(state, 1000);
}
BENCHMARK(BM_AddChildsReuse)->Unit(benchmark::kMicrosecond);

void BM_AddChildsGrow(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    Pair pair;
    for (auto _ : state) {
        Transform* ours = &engine.CreateObject("grid")->GetTransform();
        engine.CreateObject("cell", ours);
        Transform* peer = &engine.CreateObject("grid")->GetTransform();
        engine.CreateObject("cell", peer);
        pair.Run([&] { benchmark::DoNotOptimize(TranTool::AddChilds(ours, 1000, "").size()); },
                 [&] {
                     SceneObject& tpl = peer->Child(0)->Owner();
                     tpl.SetName("0");
                     for (int i = 1; i < 1000; ++i) {
                         SceneObject* clone = engine.Clone(tpl, peer);
                         clone->GetTransform().SetLocalScale(Vec3::One());
                         clone->SetName(farsail::Format(i));
                     }
                 });
        engine.DestroyImmediate(&ours->Owner());
        engine.DestroyImmediate(&peer->Owner());
        engine.Step(1.0f / 60);  // reclaims the destroyed grids
    }
    pair.Report(state, 1000);
}
BENCHMARK(BM_AddChildsGrow)->Unit(benchmark::kMillisecond);

struct PlainHost : Behaviour {};

Routine Polled(GameMono::CallRoutine call) {
    while (!call()) {
        co_await NextFrame{};
    }
}

void BM_RoutineFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    GameMono& host = GameMono::Instance();
    PlainHost* plain = engine.CreateObject("plain")->AddComponent<PlainHost>();
    int64_t steps = 0;
    auto step = [&steps] {
        ++steps;
        return false;
    };
    std::vector<RoutineHandle> handles(5000);
    // Only one side's routines are alive while it is timed; the set-up between the
    // two timings is not counted.
    auto run = [&](auto start, auto stop) {
        for (RoutineHandle& h : handles) {
            h = start();
        }
        double t = Pair::Time([&] {
            for (int i = 0; i < 1000; ++i) {
                stop(handles[static_cast<size_t>(i)]);
            }
            engine.Step(1.0f / 60);
        });
        for (RoutineHandle& h : handles) {
            stop(h);
        }
        return t;
    };
    Pair pair;
    for (auto _ : state) {
        auto runOurs = [&] {
            pair.ours += run([&] { return host.StartRoutine(step); },
                             [&](RoutineHandle h) { host.StopRoutineOwn(h); });
        };
        auto runPeer = [&] {
            pair.peer += run([&] { return plain->StartRoutine(Polled(step)); },
                             [&](RoutineHandle h) { plain->StopRoutine(h); });
        };
        if (pair.oursFirst) {
            runOurs();
            runPeer();
        } else {
            runPeer();
            runOurs();
        }
        pair.oursFirst = !pair.oursFirst;
    }
    benchmark::DoNotOptimize(steps);
    pair.Report(state, 5000);
}
BENCHMARK(BM_RoutineFrame)->Unit(benchmark::kMillisecond);

}  // namespace
