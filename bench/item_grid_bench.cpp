// Hot paths of the item grid and the motion behaviours against the best peer doing the
// same work, timed alternately in the same loop; "peer/ours" is the peer's time divided
// by ours.
//   GridShow        ScrollGrid.ShowItems of 500 owned entries from a 5 000-row table,
//                   one filter group, rows sorted by a column (peer: the same filter,
//                   owned-key intersection, std::stable_sort on parsed cells and the
//                   item renames over std::unordered_map and std::vector)
//   SortAnimation   a sort animation of 100 items run to its end (peer: the same glides
//                   stepped in a plain loop over the same transforms, frame by frame)
//   MotionFrame     one engine frame of 1 000 bobbing elements (peer: the same eased
//                   step written over the same rectangles in a plain loop)
#include <benchmark/benchmark.h>

#include "AlternatingPair.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/widgets/Motion.h"
#include "ui/widgets/ScrollGrid.h"

namespace {

using namespace farsail::engine;
using farsail::bench::Pair;

constexpr int kRows = 5000;
// Limited by kRows: the owned keys reach row 6 * kOwned - 6, which is 2994 here. Above 834 some
// owned keys would have no row in the table.
constexpr int kOwned = 500;

void BM_GridShow(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    SceneObject* gridObj = engine.CreateObject("grid");
    ui::AddRect(*gridObj);
    ui::AddRect(*engine.CreateObject("item", &gridObj->GetTransform()));
    ScrollGrid* grid = gridObj->AddComponent<ScrollGrid>();
    grid->tabelName = "prop";
    grid->filter = "type";
    grid->SortField = "order";
    grid->MaxItemNum = kOwned;
    grid->Space = {100, 100};
    auto table = std::make_shared<ScrollGrid::TableData>();
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> peerTable;
    std::vector<std::string> peerOrder;
    for (int i = 0; i < kRows; ++i) {
        std::string key = farsail::Format(100000 + i);
        std::string type = i % 2 == 0 ? "ship" : "gun";
        // 10007 is a prime larger than kRows, so all order values differ and the rows come out
        // scrambled: row 1 gets 7919 and row 2 gets 5831. Without ties the sorted order is fully
        // determined.
        std::string order = farsail::Format((i * 7919) % 10007);
        (*table)[key] = {{"type", type}, {"order", order}};
        peerTable[key] = {{"type", type}, {"order", order}};
        // The unordered map has no order of its own, so this list keeps the table's row order for
        // the peer's filter pass.
        peerOrder.push_back(key);
    }
    grid->Table = table;
    auto owned = std::make_shared<ScrollGrid::ItemData>();
    // i is even, so i * 3 is even as well and each owned key lands on a "ship" row. All 500
    // entries therefore pass the filter on both sides.
    for (int i = 0; i < kOwned * 2; i += 2) {
        owned->insert({farsail::Format(100000 + i * 3), {"1"}});
    }
    grid->ShowItems(owned, "ship");  // builds the items once
    // Copied after the first show has built the items, so the peer renames the very transforms the
    // grid uses. The copy holds plain pointers and relies on later shows keeping those items.
    std::vector<Transform*> items = grid->Items;
    Pair pair;
    for (auto _ : state) {
        pair.Run([&] { grid->ShowItems(owned, "ship"); },
                 [&] {
                     // Holds pointers into peerOrder, which isn't changed after the set-up, so
                     // they stay valid. Half of the 5000 rows end up in the group.
                     std::vector<const std::string*> group;
                     for (const std::string& key : peerOrder) {
                         if (peerTable[key]["type"] == "ship") {
                             group.push_back(&key);
                         }
                     }
                     std::unordered_map<std::string, int> inGroup;
                     for (const std::string* key : group) {
                         inGroup[*key] = 1;
                     }
                     std::vector<std::pair<int, std::string>> shown;
                     // Walks the 500 owned keys and probes the group, rather than walking the 2500
                     // group rows.
                     for (const auto& [key, cells] : *owned) {
                         if (inGroup.count(key) != 0) {
                             const std::string& cell = peerTable[key]["order"];
                             // Stays 0 if the cell doesn't parse, so such a row would sort among
                             // the lowest orders instead of reading an unset value.
                             int v = 0;
                             std::from_chars(cell.data(), cell.data() + cell.size(), v);
                             shown.push_back({v, key});
                         }
                     }
                     // Compares the parsed number only; rows with equal orders would keep the
                     // order in which the owned list gave them.
                     std::stable_sort(shown.begin(), shown.end(),
                                      [](const auto& a, const auto& b) { return a.first < b.first; });
                     size_t k = 0;
                     for (const auto& [key, cells] : *owned) {
                         if (k < items.size()) {
                             items[k++]->Owner().SetName(key);
                         }
                     }
                     // Nothing else reads the sorted list, so without this the compiler could drop
                     // the work being timed.
                     benchmark::DoNotOptimize(shown.data());
                 });
    }
    pair.Report(state, kOwned);
}
BENCHMARK(BM_GridShow)->Unit(benchmark::kMicrosecond);

void BM_SortAnimation(benchmark::State& state) {
    Log::SetEcho(false);
    constexpr int kItems = 100;
    Engine engine;
    SceneObject* gridObj = engine.CreateObject("grid");
    ui::AddRect(*gridObj);
    ui::AddRect(*engine.CreateObject("item", &gridObj->GetTransform()));
    ScrollGrid* grid = gridObj->AddComponent<ScrollGrid>();
    grid->WidthNum = 10;
    grid->Space = {100, 100};
    auto data = std::make_shared<ScrollGrid::ItemData>();
    for (int i = 0; i < kItems; ++i) {
        data->insert({farsail::Format(i), {farsail::Format(i)}});
    }
    grid->ShowItems(data);
    for (Transform* item : grid->Items) {
        item->Owner().SetActive(true);
    }
    // Taken once, before any animation. These positions are both the start that reset restores and
    // the targets of the peer's glides.
    std::vector<Vec3> built;
    for (Transform* item : grid->Items) {
        built.push_back(item->LocalPosition());
    }
    // A finished run leaves the items in reversed places. Both sides start from here, so each run
    // covers the same distances.
    auto reset = [&] {
        for (size_t i = 0; i < grid->Items.size(); ++i) {
            grid->Items[i]->SetLocalPosition(built[i]);
        }
    };
    Pair pair;
    for (auto _ : state) {
        // Declared outside the two lambdas because the prepare step fills it and the run step uses
        // it. That keeps the copying of the data out of the run step.
        std::shared_ptr<ScrollGrid::ItemData> fresh;
        auto prepareOurs = [&] {
            reset();
            fresh = std::make_shared<ScrollGrid::ItemData>(*data);
        };
        auto runOurs = [&] {
            grid->SortByOldPos(0, 0, 0, fresh);  // reverses the order: every item glides
            // The flag is static and shared by all grids. The loop relies on the animation
            // clearing it; if it stayed set, the benchmark would never end.
            while (ScrollGrid::IsSortMoving) {
                engine.Step(1.0f / 60);
            }
        };
        pair.RunPrepared(prepareOurs, runOurs, reset, [&] {
            struct Glide {
                Transform* t;
                Vec3 target, step;
                bool inX;
                bool done;
            };
            std::vector<Glide> glides;
            for (int k = 0; k < kItems; ++k) {
                // Item 99 - k glides to slot k, so item 99 heads for the place of item 0 and item
                // 0 for that of item 99, the same reversal as ours.
                Transform* t = grid->Items[static_cast<size_t>(kItems - 1 - k)];
                Vec3 from = t->LocalPosition();
                Vec3 to = built[static_cast<size_t>(k)];
                // Picks the axis that decides arrival: x if it changes by more than 0.1, otherwise
                // y. An item that moves no further than that on either axis is marked done at once
                // and never stepped.
                bool inX = std::fabs(to.x - from.x) > 0.1f;
                glides.push_back({t,
                                  to,
                                  {(to.x - from.x) / 6, (to.y - from.y) / 6, 0},
                                  inX,
                                  !inX && std::fabs(to.y - from.y) <= 0.1f});
            }
            // Each pass stands for one frame. The flag is raised again by any glide still under
            // way, so the loop ends with the pass in which the last one arrives.
            for (bool moving = true; moving;) {
                moving = false;
                for (Glide& g : glides) {
                    if (g.done) {
                        continue;
                    }
                    g.t->Translate(g.step, true);
                    Vec3 p = g.t->LocalPosition();
                    // Tests for passing the target in the direction of travel, not for equality,
                    // because six rounded float steps needn't add up to the exact distance.
                    bool reached = g.inX ? (g.step.x > 0 ? p.x >= g.target.x : p.x <= g.target.x)
                                         : (g.step.y > 0 ? p.y >= g.target.y : p.y <= g.target.y);
                    if (reached) {
                        // Puts the item exactly on its target, removing any overshoot or rounding
                        // left by the steps, and sets z to 0.
                        g.t->SetLocalPosition({g.target.x, g.target.y, 0});
                        g.done = true;
                    } else {
                        moving = true;
                    }
                }
            }
        });
    }
    pair.Report(state, kItems);
}
BENCHMARK(BM_SortAnimation)->Unit(benchmark::kMicrosecond);

void BM_MotionFrame(benchmark::State& state) {
    Log::SetEcho(false);
    constexpr int kCount = 1000;
    Engine engine;
    std::vector<ui::RectTransform*> ours, peers;
    for (int i = 0; i < kCount; ++i) {
        SceneObject* o = engine.CreateObject("bob");
        ours.push_back(&ui::AddRect(*o));
        o->AddComponent<FlotageUI>();
    }
    // The peer's elements sit in a second engine-free list of plain rectangles.
    SceneObject* peerRoot = engine.CreateObject("peer");
    peerRoot->SetActive(false);
    for (int i = 0; i < kCount; ++i) {
        peers.push_back(&ui::AddRect(*engine.CreateObject("p", &peerRoot->GetTransform())));
    }
    // The peer's state for one element: moveDis is the offset from its starting height, up the
    // current direction, and sum the number of frames spent in the present pause.
    struct Osc {
        float moveDis = 0;
        bool up = true;
        bool pause = false;
        int sum = 0;
    };
    std::vector<Osc> osc(kCount);
    // One frame runs ahead of the loop, so work the components do only in their first frame stays
    // out of the timing.
    engine.Step(1.0f / 60);
    Pair pair;
    for (auto _ : state) {
        pair.Run([&] { engine.Step(1.0f / 60); },
                 [&] {
                     for (int i = 0; i < kCount; ++i) {
                         Osc& s = osc[static_cast<size_t>(i)];
                         if (s.pause) {
                             // The pause lasts eleven frames: the counter passes 10 on the
                             // eleventh, which clears the pause but still skips the move. Motion
                             // resumes on the frame after.
                             if (++s.sum > 10) {
                                 s.pause = false;
                                 s.sum = 0;
                             }
                             continue;
                         }
                         // The step shrinks away from the middle: 0.01 at offset 0, 0.005 at 0.1
                         // and about 0.0033 at 0.2. The divisor can't fall below 0.2, so it is
                         // never zero.
                         float c = 0.01f * 0.2f / (2 * std::fabs(s.moveDis) + 0.2f);
                         Vec2 p = peers[static_cast<size_t>(i)]->AnchoredPosition();
                         p.y += s.up ? c : -c;
                         s.moveDis += s.up ? c : -c;
                         // Only the limit in the direction of travel is tested. After turning at
                         // 0.2 the offset may still be at or above it, and testing both limits
                         // would turn the element round again at once.
                         if (s.up ? s.moveDis >= 0.2f : s.moveDis <= -0.2f) {
                             s.up = !s.up;
                             s.pause = true;
                         }
                         peers[static_cast<size_t>(i)]->SetAnchoredPosition(p);
                     }
                 });
    }
    pair.Report(state, kCount);
}
BENCHMARK(BM_MotionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
