// Mesh rebuilds of the game's own graphics against the interface kit doing the same work:
//   - a tiled HalfImage of 126 x 126 one-pixel tiles (63 504 vertices, just under the
//     vertex budget) against the kit's tiled image of the same sprite and rectangle;
//   - a UIParticleSystemMesh of 1 000 live rotated particles against a plain loop that
//     turns the same particles into quads through the kit's vertex calls;
//   - a best-fit NewText of 500 characters that fits only at size 10 (the search runs
//     from 40 down) against the kit's text with the same best fit.
// "ours us" is microseconds per rebuild of ours; "peer/ours" the time ratio.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "AlternatingPair.h"
#include "GraphicRebuild.h"
#include "boot/Config.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/widgets/HalfImage.h"
#include "ui/widgets/NewText.h"
#include "ui/widgets/UIParticleSystemMesh.h"

namespace {

using farsail::bench::Canvas;
using farsail::bench::Element;
using farsail::bench::Pair;
using farsail::bench::RebuildBoth;
using farsail::bench::Report;
using namespace farsail::engine;
using namespace farsail::engine::ui;

// Both elements live in one engine under one canvas and share the sprite, the size and the tiled
// type, so the two sides differ in how the mesh is built. The engine steps once before the timing,
// so the loop starts from elements that have been through a frame.
void BM_TiledHalfImageNearBudget(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    SceneObject* canvas = Canvas(engine);
    Texture2D* texture = NewAsset<Texture2D>("t", 1, 1);
    Sprite* sprite = Sprite::Create(texture, {0, 0, 1, 1});
    auto* ours = Element(engine, canvas, {126, 126})->AddComponent<HalfImage>();
    ours->SetSprite(sprite);
    ours->SetType(Image::Type::Tiled);
    auto* peer = Element(engine, canvas, {126, 126})->AddComponent<Image>();
    peer->SetSprite(sprite);
    peer->SetType(Image::Type::Tiled);
    engine.Step(1.0f / 60);
    RebuildBoth(state, *ours, *peer);
    // Taken from our mesh after the loop. Four vertices for each of 126 x 126 tiles make 63 504,
    // so another number here means the tiling is no longer the one meant.
    state.counters["vertices"] = static_cast<double>(ours->GetMesh().vertices.size());
}
BENCHMARK(BM_TiledHalfImageNearBudget)->Unit(benchmark::kMicrosecond);

// One particle system feeds both sides. The engine is not stepped in this function, so the
// particles neither move nor age between iterations, and each rebuild sees the same thousand.
void BM_InterfaceParticles1000(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    SceneObject* canvas = Canvas(engine);
    SceneObject* fx = Element(engine, canvas, {100, 100});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // With no emission of its own the system holds just the particles set below, and the maximum
    // equals their number so that all of them fit.
    ps->rateOverTime = 0;
    ps->maxParticles = 1000;
    auto* ours = fx->AddComponent<UIParticleSystemMesh>();
    std::vector<Particle> particles(1000);
    // The grid has 40 columns and 25 rows, 5 units apart, so the last particle (i = 999) sits at
    // (195, 120). The remaining lifetime runs from 5 down to 1 and never reaches 0, so no particle
    // starts out spent.
    for (size_t i = 0; i < particles.size(); ++i) {
        Particle& p = particles[i];
        p.position = {static_cast<float>(i % 40) * 5, static_cast<float>(i / 40) * 5, 0};
        p.startSize = 4 + static_cast<float>(i % 3);
        p.rotation = static_cast<float>(i % 360);
        p.startLifetime = 5;
        p.remainingLifetime = 5 - static_cast<float>(i % 5);
    }
    ps->SetParticles(particles);
    VertexHelper peerMesh;
    Pair pair;
    for (auto _ : state) {
        pair.Run(
            [&] {
                // Marked dirty before each rebuild, so that every iteration has a mesh to build.
                ours->SetVerticesDirty();
                ours->Rebuild();
            },
            [&] {
                // The helper is kept across iterations, so the quads of the last pass must go
                // first; otherwise the mesh would grow with each one.
                peerMesh.Clear();
                const std::vector<Particle>& live = ps->GetParticles();
                for (const Particle& p : live) {
                    const float s = p.startSize * 0.5f;
                    // Degrees become radians with the sign turned, so a positive rotation goes
                    // clockwise. At 90 the angle is about -1.57: r points down and u points right,
                    // each half a side long.
                    const float a = p.rotation * -0.017453292f;
                    const Vec2 c{p.position.x, p.position.y};
                    const Vec2 r = Vec2{std::cos(a), std::sin(a)} * s;
                    const Vec2 u = Vec2{std::cos(a + 1.5707964f), std::sin(a + 1.5707964f)} * s;
                    const Color32 color = Color32::From(p.startColor);
                    const int start = peerMesh.CurrentVertCount();
                    // Corners go round the quad in the order of their texture coordinates, and the
                    // two triangles share the edge from the first corner to the third.
                    peerMesh.AddVert(c - r - u, color, {0, 0});
                    peerMesh.AddVert(c - r + u, color, {0, 1});
                    peerMesh.AddVert(c + r + u, color, {1, 1});
                    peerMesh.AddVert(c + r - u, color, {1, 0});
                    peerMesh.AddTriangle(start, start + 1, start + 2);
                    peerMesh.AddTriangle(start + 2, start + 3, start);
                }
                // The mesh is new in each iteration, so its allocation counts in the peer's time.
                Mesh mesh;
                peerMesh.FillMesh(mesh);
                benchmark::DoNotOptimize(mesh.vertices.data());
            });
    }
    state.counters["vertices"] = static_cast<double>(ours->GetMesh().vertices.size());
    Report(state, pair);
}
BENCHMARK(BM_InterfaceParticles1000)->Unit(benchmark::kMicrosecond);

// The language is a global setting, so it is chosen before the texts are made and set to chinese
// at the end for whatever runs next in the process.
void BM_NewTextBestFit500(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    Config::language = Language::English;
    SceneObject* canvas = Canvas(engine);
    std::string text;
    for (int i = 0; i < 500; ++i) {
        // Five letters and then a space, so the text has places to wrap: "abcde ghijk " and so on.
        text += (i % 6 == 5) ? ' ' : static_cast<char>('a' + i % 26);
    }
    auto setUp = [&](Text& t) {
        t.SetText(text);
        t.SetLineSpacing(1);
        t.SetResizeTextForBestFit(true);
        t.SetResizeTextMaxSize(40);
        t.SetResizeTextMinSize(10);
    };
    auto* ours = Element(engine, canvas, {400, 70})->AddComponent<NewText>();
    setUp(*ours);
    auto* peer = Element(engine, canvas, {400, 70})->AddComponent<Text>();
    setUp(*peer);
    engine.Step(1.0f / 60);
    RebuildBoth(state, *ours, *peer);
    // Shows where our search ended. A value above 10 would mean that fewer sizes were tried than
    // this case is meant to cost.
    state.counters["size used"] = ours->textDebugFontSize;
    Config::language = Language::chinese;
}
BENCHMARK(BM_NewTextBestFit500)->Unit(benchmark::kMicrosecond);

}  // namespace
