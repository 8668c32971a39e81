// One frame of interface tweens in flight: 2 000 tweens on both routine hosts (scale,
// fade, move and fill, mixed) and 200 rising notices. Ours: the toolbox operations of
// TranTool and GameMono; the peer: hand-written coroutines on a plain behaviour doing
// the same per-frame work (the same property writes, no toolbox). Only the frame step
// is timed, alternating ours and the peer; "peer/ours" is the peer's time over ours
// (above 1: ours is faster). "allocs/frame" counts heap allocations inside the step;
// each side is timed on its second frame, after the engine's first-frame set-up of new
// routines and hosts.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "util/MonoTool.h"
#include "util/toolbox/GameMono.h"
#include "util/toolbox/TranTool.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<int64_t> g_allocs{0};
}  // namespace

// The replacements stay out of line: inlined, g++ would pair the free() below with the
// `new` expression it was inlined into and report a mismatched deallocation.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocs.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace farsail::engine;
using Clock = std::chrono::steady_clock;

constexpr int kTweens = 2000;
constexpr int kNotices = 200;

struct PlainHost : Behaviour {};

struct Frame {
    double seconds = 0;
    int64_t allocs = 0;
};

Frame TimedStep(Engine& engine) {
    g_allocs = 0;
    g_counting = true;
    auto start = Clock::now();
    engine.Step(1.0f / 60);
    double t = std::chrono::duration<double>(Clock::now() - start).count();
    g_counting = false;
    return {t, g_allocs.load()};
}

struct Scene {
    std::vector<SceneObject*> items;
    std::vector<ui::Image*> fills;
};

Scene Build(Engine& engine, SceneObject* canvas, int count) {
    Scene s;
    for (int i = 0; i < count; ++i) {
        SceneObject* o = engine.CreateObject("e", &canvas->GetTransform());
        ui::AddRect(*o);
        o->AddComponent<ui::CanvasGroup>();
        s.fills.push_back(o->AddComponent<ui::Image>());
        s.items.push_back(o);
    }
    return s;
}

// Tweens that stay in flight for the whole measured frame (tiny steps, far targets).
void StartOurs(const Scene& s, std::vector<RoutineHandle>& monoHandles) {
    for (size_t i = 0; i < s.items.size(); ++i) {
        Transform* t = &s.items[i]->GetTransform();
        switch (i % 8) {
            case 0:
                TranTool::ToBig(t, 1e9f, 1e-6f);
                break;
            case 1:
                monoHandles.push_back(TranTool::BigToSmall(t, 1e9f, 1e-6f, {}, false, -1));
                break;
            case 2:
                TranTool::AlphaShow(t, 1e-7f);
                break;
            case 3:
                monoHandles.push_back(TranTool::ChangeAlpha(t, false, 1e-7f));
                break;
            case 4:
                TranTool::MoveToAward(ui::RectTransform::Of(t), {1e6f, 1e6f, 0}, 0.5f);
                break;
            case 5:
                TranTool::MoveToAward(t, {1e6f, 0, 0}, 0.5f);
                break;
            case 6:
                TranTool::MoveSlider(s.fills[i], 0, 1e9, [](const std::string&) {});
                break;
            default:
                GameMono::Instance().ChangeAlpha(s.fills[i], 1e9f);
                break;
        }
    }
}

Routine PeerScale(Ref<SceneObject> o, float speed) {
    float s = o->GetTransform().LocalScale().x;
    for (;;) {
        SceneObject* obj = o.Get();
        if (obj == nullptr) {
            co_return;
        }
        s += speed;
        obj->GetTransform().SetLocalScale({s, s, s});
        co_await NextFrame{};
    }
}

Routine PeerFade(Ref<ui::CanvasGroup> g, float speed) {
    float a = 0;
    for (;;) {
        ui::CanvasGroup* group = g.Get();
        if (group == nullptr) {
            co_return;
        }
        a += speed;
        group->alpha = a;
        co_await NextFrame{};
    }
}

Routine PeerMove(Ref<SceneObject> o, Vec2 target, float speed) {
    for (;;) {
        SceneObject* obj = o.Get();
        if (obj == nullptr) {
            co_return;
        }
        ui::RectTransform* rt = ui::RectTransform::Of(obj);
        rt->SetAnchoredPosition(Vec2::MoveTowards(rt->AnchoredPosition(), target, speed));
        co_await NextFrame{};
    }
}

Routine PeerFill(Ref<ui::Image> image, float speed) {
    double f = image->FillAmount();
    for (;;) {
        ui::Image* img = image.Get();
        if (img == nullptr) {
            co_return;
        }
        f -= speed;
        img->SetFillAmount(static_cast<float>(f));
        co_await NextFrame{};
    }
}

void StartPeer(PlainHost& host, const Scene& s) {
    for (size_t i = 0; i < s.items.size(); ++i) {
        SceneObject* o = s.items[i];
        switch (i % 4) {
            case 0:
                host.StartRoutine(PeerScale(o, 1e-6f));
                break;
            case 1:
                host.StartRoutine(PeerFade(o->GetComponent<ui::CanvasGroup>(), 1e-7f));
                break;
            case 2:
                host.StartRoutine(PeerMove(o, {1e6f, 1e6f}, 0.5f));
                break;
            default:
                host.StartRoutine(PeerFill(s.fills[i], 1e-9f));
                break;
        }
    }
}

Ref<SceneObject> NoticeObject(Engine& engine, SceneObject* layer) {
    SceneObject* o = engine.CreateObject("toast", &layer->GetTransform());
    ui::AddRect(*o);
    o->AddComponent<ui::CanvasGroup>();
    SceneObject* bg = engine.CreateObject("bg", &o->GetTransform());
    ui::AddRect(*bg);
    SceneObject* text = engine.CreateObject("Text", &bg->GetTransform());
    ui::AddRect(*text);
    text->AddComponent<ui::Text>();
    return o;
}

void BM_TweenFrame(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    engine.App().screenWidth = 1280;
    engine.App().screenHeight = 720;
    SceneObject* canvas = engine.CreateObject("canvas");
    canvas->AddComponent<ui::Canvas>();
    engine.Step(1.0f / 60);
    Scene ours = Build(engine, canvas, kTweens);
    Scene peers = Build(engine, canvas, kTweens);
    Scene peerNotices = Build(engine, canvas, kNotices);
    SceneObject* layer = engine.CreateObject("layer", &canvas->GetTransform());
    ui::AddRect(*layer);
    PlainHost* plain = engine.CreateObject("plain")->AddComponent<PlainHost>();
    // The notice pool lives across iterations: its objects are reused.
    auto pool = std::make_shared<GameMono::ObjectPool>([&] { return NoticeObject(engine, layer); },
                                                       GameMono::Used, GameMono::Free);
    double oursTime = 0, peerTime = 0;
    int64_t oursAllocs = 0, peerAllocs = 0;
    for (auto _ : state) {
        std::vector<RoutineHandle> monoHandles;
        GameMono& host = GameMono::Instance();
        host.MscPool = pool;
        StartOurs(ours, monoHandles);
        for (int i = 0; i < kNotices; ++i) {
            host.ShowWarn("获得 100 金币", false);
        }
        engine.Step(1.0f / 60);  // the first frame after a start does the engine's own set-up
        Frame f = TimedStep(engine);
        oursTime += f.seconds;
        oursAllocs += f.allocs;
        // Tear down ours: pending notices go back to the pool unfinished.
        host.Clear();
        MonoTool::Instance().StopAllRoutines();
        pool->ForEach([&](const Ref<SceneObject>& o) { pool->Free(o); });

        StartPeer(*plain, peers);
        StartPeer(*plain, peerNotices);
        engine.Step(1.0f / 60);
        Frame p = TimedStep(engine);
        peerTime += p.seconds;
        peerAllocs += p.allocs;
        plain->StopAllRoutines();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours ms/frame"] = n > 0 ? 1e3 * oursTime / n : 0;
    state.counters["peer ms/frame"] = n > 0 ? 1e3 * peerTime / n : 0;
    state.counters["peer/ours"] = oursTime > 0 ? peerTime / oursTime : 0;
    state.counters["ours allocs/frame"] = n > 0 ? static_cast<double>(oursAllocs) / n : 0;
    state.counters["peer allocs/frame"] = n > 0 ? static_cast<double>(peerAllocs) / n : 0;
}
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMillisecond);

}  // namespace
