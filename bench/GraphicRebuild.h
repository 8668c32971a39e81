#pragma once
// Shared set-up of the mesh rebuild benchmarks: elements under a canvas, and the
// alternating timing of a forced rebuild of ours and of the peer graphic.
// "ours us" / "peer us" are microseconds per rebuild; "peer/ours" the time ratio.
#include <benchmark/benchmark.h>

#include "AlternatingPair.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace farsail::bench {

inline engine::SceneObject* Element(engine::Engine& engine, engine::SceneObject* parent, engine::Vec2 size) {
    engine::SceneObject* o = engine.CreateObject("e", &parent->GetTransform());
    engine::ui::RectTransform& rt = engine::ui::AddRect(*o);
    rt.SetSizeDelta(size);
    return o;
}

inline engine::SceneObject* Canvas(engine::Engine& engine) {
    engine::SceneObject* c = engine.CreateObject("canvas");
    c->AddComponent<engine::ui::Canvas>();
    return c;
}

inline void Report(benchmark::State& state, Pair& pair) {
    pair.Report(state, 1);
    state.counters["ours us"] = pair.ours / static_cast<double>(state.iterations()) * 1e6;
    state.counters["peer us"] = pair.peer / static_cast<double>(state.iterations()) * 1e6;
}

// Times a forced mesh rebuild of each graphic, alternating.
inline void RebuildBoth(benchmark::State& state, engine::ui::Graphic& ours, engine::ui::Graphic& peer) {
    Pair pair;
    for (auto _ : state) {
        pair.ours += Pair::Time([&] {
            ours.SetVerticesDirty();
            ours.Rebuild();
        });
        pair.peer += Pair::Time([&] {
            peer.SetVerticesDirty();
            peer.Rebuild();
        });
    }
    Report(state, pair);
}

}  // namespace farsail::bench
