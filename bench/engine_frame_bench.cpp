// One engine frame with 10 000 live objects, 2 000 running routines and 500 transforms
// moved per frame, alone and beside the same work as a plain vector of virtual updates:
// once with the parent-space math a child's move needs (through its parent's placement
// and back), once moving the same children in local space only (the floor of the work).
// The side that runs first alternates.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

#include "AlternatingPair.h"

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

// 100 roots of 99 children each, 2 000 tickers with a routine each, and a mover of 500
// children; one frame stepped.
void Populate(Engine& engine) {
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
}

void BM_EngineFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    Populate(engine);
    for (auto _ : state) {
        engine.Step(1.0f / 60);
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["live"] = static_cast<double>(engine.LiveObjectCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// The peer: the same frame's work as plain C++. A vector of the objects that have an
// Update (the mover; the 2 000 tickers have none, so a plain loop never calls them),
// 2 000 bare coroutines resumed once a frame, and 500 plain transforms (position, rotation,
// scale, parent) moved with the same math: the world position through the parent's TRS
// matrix, the step along the world rotation, back to local space by the parent's
// closed-form inverse, and the local rotation turned by Euler.
struct PlainTask {
    struct promise_type {
        PlainTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

struct PlainNode {
    Vec3 position;
    Quat rotation = Quat::Identity();
    Vec3 scale = Vec3::One();
    PlainNode* parent = nullptr;
};

struct PlainUpdatable {
    virtual ~PlainUpdatable() = default;
    virtual void Update() {}
};

struct PlainTicker {
    int ticks = 0;
};

PlainTask PlainLoop(PlainTicker* host) {
    while (true) {
        ++host->ticks;
        co_await std::suspend_always{};
    }
}

struct PlainMover : PlainUpdatable {
    std::vector<PlainNode*> targets;
    void Update() override {
        for (PlainNode* t : targets) {
            const PlainNode& p = *t->parent;
            Vec3 world = Mat4::TRS(p.position, p.rotation, p.scale).MultiplyPoint(t->position);
            world = world + (p.rotation * t->rotation) * Vec3{0.01f, 0, 0};
            Vec3 local = Quat::Inverse(p.rotation) * (world - p.position);
            t->position = {local.x / p.scale.x, local.y / p.scale.y, local.z / p.scale.z};
            t->rotation = t->rotation * Quat::Euler({0, 1, 0});
        }
    }
};

// The same step in the child's own space, with no parent in the math at all.
struct LocalMover : PlainUpdatable {
    std::vector<PlainNode*> targets;
    void Update() override {
        for (PlainNode* t : targets) {
            t->position = t->position + t->rotation * Vec3{0.01f, 0, 0};
            t->rotation = t->rotation * Quat::Euler({0, 1, 0});
        }
    }
};

template <class Moving>
void EngineFrameBeside(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    Populate(engine);

    std::vector<PlainNode> nodes(10000);
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i].parent = i % 100 == 0 ? nullptr : &nodes[i - i % 100];
    }
    std::vector<std::unique_ptr<PlainTicker>> tickers;
    std::vector<std::unique_ptr<PlainUpdatable>> updatables;
    std::vector<PlainTask> tasks;
    for (int i = 0; i < 2000; ++i) {
        auto ticker = std::make_unique<PlainTicker>();
        tasks.push_back(PlainLoop(ticker.get()));
        tickers.push_back(std::move(ticker));
    }
    auto plainMover = std::make_unique<Moving>();
    for (int i = 0; i < 500; ++i) {
        plainMover->targets.push_back(&nodes[static_cast<size_t>(i) * 20 + 1]);
    }
    updatables.push_back(std::move(plainMover));

    farsail::bench::Pair pair;
    for (auto _ : state) {
        pair.Run([&] { engine.Step(1.0f / 60); },
                 [&] {
                     for (auto& u : updatables) {
                         u->Update();
                     }
                     for (PlainTask& task : tasks) {
                         task.handle.resume();
                     }
                 });
    }
    for (PlainTask& task : tasks) {
        task.handle.destroy();
    }
    benchmark::DoNotOptimize(nodes.data());
    pair.ReportBoth(state, 1);
}

void BM_EngineFrameBesidePlainUpdates(benchmark::State& state) {
    EngineFrameBeside<PlainMover>(state);
}
BENCHMARK(BM_EngineFrameBesidePlainUpdates)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameBesideLocalMoves(benchmark::State& state) {
    EngineFrameBeside<LocalMover>(state);
}
BENCHMARK(BM_EngineFrameBesideLocalMoves)->Unit(benchmark::kMicrosecond);

}  // namespace
