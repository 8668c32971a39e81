// One engine frame with 10 000 live objects, 2 000 running routines and 500 transforms
// moved per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

using namespace farsail::engine;

struct Ticker : Behaviour {
    int ticks = 0;
};

Routine Loop(Ticker* host) {
    while (true) {
        ++host->ticks;
        co_await NextFrame{};
    }
}

struct Mover : Behaviour {
    std::vector<Transform*> targets;
    void OnUpdate() override {
        for (Transform* t : targets) {
            t->Translate({0.01f, 0, 0});
            t->Rotate({0, 1, 0});
        }
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    std::vector<SceneObject*> objects;
    objects.reserve(10000);
    for (int r = 0; r < 100; ++r) {
        SceneObject* root = engine.CreateObject("root");
        objects.push_back(root);
        for (int c = 0; c < 99; ++c) {
            objects.push_back(engine.CreateObject("child", &root->GetTransform()));
        }
    }
    for (int i = 0; i < 2000; ++i) {
        Ticker* t = objects[static_cast<size_t>(i) * 5]->AddComponent<Ticker>();
        t->StartRoutine(Loop(t));
    }
    Mover* mover = engine.CreateObject("mover")->AddComponent<Mover>();
    for (int i = 0; i < 500; ++i) {
        mover->targets.push_back(&objects[static_cast<size_t>(i) * 20 + 1]->GetTransform());
    }
    engine.Step(1.0f / 60);
    for (auto _ : state) {
        engine.Step(1.0f / 60);
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["live"] = static_cast<double>(engine.LiveObjectCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
