// The recycling list against the best peer doing the same work, timed alternately in the
// same loop; "peer/ours" is the peer's time divided by ours.
//   LoopScrollFill/0   InitItems of a 10 000-entry column (every entry's size asked, every
//                      position computed, the objects of the view filled); peer: the same
//                      size queries and a plain row cursor into a vector, then the same
//                      placements and fills
//   LoopScrollFill/1   the same for a 10 000-entry five-column grid
//   LoopScrollFling/*  600 frames of a steady fling (30 units per frame toward later
//                      entries) of the column (0) or the grid (1): objects created and
//                      refilled per frame, frame time; peer: the same frames with the
//                      list's recycling idle and a window found by index arithmetic
//   LoopScrollJump/*   a jump from entry 0 to 5 000 (objects moved without filling, each
//                      filled once); peer: the objects assigned to the target's window at
//                      once and filled
#include <benchmark/benchmark.h>

#include "AlternatingPair.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/widgets/LoopScroll.h"

namespace {

using namespace farsail::engine;
using farsail::bench::Pair;

constexpr int32_t kEntries = 10000;
constexpr float kPitch = 100;
constexpr float kFrame = 1.0f / 60;

ui::RectTransform& Rect(Engine& engine, const char* name, Transform* parent, Vec2 size) {
    SceneObject* o = engine.CreateObject(name, parent);
    ui::RectTransform& rt = ui::AddRect(*o);
    rt.SetSizeDelta(size);
    return rt;
}

struct ListScene {
    Engine engine;
    LoopScroll* list = nullptr;
    ui::RectTransform* content = nullptr;
    int32_t columns = 1;
    int64_t fills = 0;
    LoopScroll::ShowItems show = [this](Transform* item, int32_t index, bool onlySize) {
        if (!onlySize && item != nullptr) {
            LoopScroll::NameWithIndex(*item, index);
            ++fills;
        }
        return Vec2{kPitch, kPitch};
    };

    explicit ListScene(bool grid) : columns(grid ? 5 : 1) {
        Log::SetEcho(false);
        ui::RectTransform& view = Rect(engine, "list", nullptr, {kPitch * static_cast<float>(columns), 600});
        content = &Rect(engine, "content", &view.GetTransform(), {10, 10});
        Rect(engine, "tpl", &content->GetTransform(), {kPitch, kPitch});
        list = view.Owner()->AddComponent<LoopScroll>();
        list->beginDir = BeginDir::TopLeft;
        Init();
    }
    void Init() { list->InitItems(kEntries, show); }
    Vec2 PosOf(int32_t entry) const {
        const int32_t row = entry / columns;
        const int32_t col = entry % columns;
        return {kPitch / 2 + kPitch * static_cast<float>(col),
                -kPitch / 2 - kPitch * static_cast<float>(row)};
    }
    // The peer's placement of `count` objects from entry `first` on.
    void PeerPlace(int32_t first) {
        const auto n = static_cast<int32_t>(list->items.size());
        for (int32_t k = 0; k < n && first + k < kEntries; ++k) {
            ui::RectTransform& item = *list->items[static_cast<size_t>(k)];
            const Vec2 p = PosOf(first + k);
            item.SetAnchoredPosition3D({p.x, p.y, 0});
            item.Owner()->SetActive(true);
            show(&item.GetTransform(), first + k, false);
        }
    }
};

void BM_LoopScrollFill(benchmark::State& state) {
    ListScene scene(state.range(0) == 1);
    std::vector<Vec2> positions;
    Pair pair;
    for (auto _ : state) {
        pair.Run([&] { scene.Init(); },
                 [&] {
                     // Every entry's size asked once, rows wrapped at the view's width.
                     positions.clear();
                     const float width = kPitch * static_cast<float>(scene.columns);
                     Vec2 cursor{0, 0};
                     float rowTop = 0;
                     for (int32_t i = 0; i < kEntries; ++i) {
                         const Vec2 size = scene.show(nullptr, i, true);
                         if (cursor.x + size.x > width) {
                             cursor = {0, cursor.y - size.y};
                         }
                         rowTop = cursor.y;
                         positions.push_back({cursor.x + size.x / 2, rowTop - size.y / 2});
                         cursor.x += size.x;
                     }
                     scene.PeerPlace(0);
                     benchmark::DoNotOptimize(positions.data());
                 });
    }
    state.counters["objects"] = static_cast<double>(scene.list->items.size());
    pair.ReportBoth(state, 1);
}
BENCHMARK(BM_LoopScrollFill)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LoopScrollFling(benchmark::State& state) {
    constexpr int kFrames = 600;
    constexpr float kStep = 30;
    ListScene scene(state.range(0) == 1);
    LoopScroll& list = *scene.list;
    Pair pair;
    int64_t maxCreated = 0;
    int64_t maxRefills = 0;
    std::vector<int32_t> shownEntry;
    for (auto _ : state) {
        auto runOurs = [&] {
            for (int f = 1; f <= kFrames; ++f) {
                const Vec2 at{0, kStep * static_cast<float>(f)};
                scene.content->SetAnchoredPosition(at);
                list.TargetPos(at);
                list.moveState(MoveDir::downToUp);
                const auto objects = static_cast<int64_t>(list.items.size());
                const int64_t before = scene.fills;
                scene.engine.Step(kFrame);
                maxCreated = std::max(maxCreated, static_cast<int64_t>(list.items.size()) - objects);
                maxRefills = std::max(maxRefills, scene.fills - before);
            }
        };
        int32_t n = 0;
        auto preparePeer = [&] {
            scene.Init();
            n = static_cast<int32_t>(list.items.size());
            shownEntry.assign(static_cast<size_t>(n), -1);
        };
        pair.RunPrepared([&] { scene.Init(); }, runOurs, preparePeer,
                         [&] {
                             for (int f = 1; f <= kFrames; ++f) {
                                 const float y = kStep * static_cast<float>(f);
                                 scene.content->SetAnchoredPosition({0, y});
                                 list.TargetPos({0, y});
                                 list.moveState(MoveDir::idle);  // the list stays idle; the peer recycles
                                 scene.engine.Step(kFrame);
                                 const int32_t firstRow = static_cast<int32_t>(std::floor(y / kPitch));
                                 const int32_t first = std::min(firstRow * scene.columns, kEntries - n);
                                 for (int32_t e = first; e < first + n; ++e) {
                                     const auto slot = static_cast<size_t>(e % n);
                                     if (shownEntry[slot] != e) {
                                         shownEntry[slot] = e;
                                         ui::RectTransform& item = *list.items[slot];
                                         const Vec2 p = scene.PosOf(e);
                                         item.SetAnchoredPosition3D({p.x, p.y, 0});
                                         scene.show(&item.GetTransform(), e, false);
                                     }
                                 }
                             }
                         });
    }
    state.counters["created/frame max"] = static_cast<double>(maxCreated);
    state.counters["refills/frame max"] = static_cast<double>(maxRefills);
    state.counters["OneLen"] = static_cast<double>(list.OneLen);
    pair.ReportBoth(state, kFrames);
}
BENCHMARK(BM_LoopScrollFling)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoopScrollJump(benchmark::State& state) {
    constexpr int32_t kTarget = 5000;
    ListScene scene(state.range(0) == 1);
    LoopScroll& list = *scene.list;
    Pair pair;
    int64_t filled = 0;
    for (auto _ : state) {
        int64_t before = 0;
        auto prepareOurs = [&] {
            scene.Init();
            before = scene.fills;
        };
        auto runOurs = [&] {
            list.MoveAndClickItemByIndex(kTarget, nullptr);
            filled = scene.fills - before;
        };
        pair.RunPrepared(
            prepareOurs, runOurs, [&] { scene.Init(); },
            [&] {
                const int32_t first = (kTarget / scene.columns - 1) * scene.columns;
                scene.content->SetAnchoredPosition({0, -scene.PosOf(kTarget).y - kPitch / 2});
                scene.PeerPlace(first);
            });
    }
    state.counters["objects filled"] = static_cast<double>(filled);
    pair.ReportBoth(state, 1);
}
BENCHMARK(BM_LoopScrollJump)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
