// The recycling message list and the chat list against the best peer doing the same
// work, timed alternately in the same loop; "peer/ours" is the peer's time divided by ours.
//   MessageListInit    InitLoop of 10 000 messages (every height measured once) and the
//                      last objects filled (peer: a plain prefix sum of the same measures,
//                      then the same fills and placements)
//   MessageListAppend  1 000 AddOne calls on that list (peer: positions appended to a
//                      vector, the running length and the jump test written out)
//   MessageListDrag    600 frames of dragging up through the list, at most one object
//                      recycled per frame (peer: the same frames with the list's recycling
//                      off and a virtualised window found by binary search each frame)
//   ChatEdgeChecks     one frame of edge checks of a chat list with 60 active items between
//                      10 hidden objects of dropped messages at each end (peer: the same
//                      checks, each scanning the siblings for the first and the last active child)
#include <benchmark/benchmark.h>

#include "AlternatingPair.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/widgets/ChatScroll.h"
#include "ui/widgets/LoopTalk.h"

namespace {

using namespace farsail::engine;
using farsail::bench::Pair;

// Times the message list and the chat list against hand-written peers that work on the same scene
// objects. TalkScene builds the message list and counts its measuring and filling calls. The three
// message benchmarks read Items, ItemLen, itemHeights and MaxRight from the list, so Init has to
// run before a peer uses them. Where a run changes the list, each side starts from an Init of its
// own, while the chat benchmark builds its scene once and reuses it for every pass.
constexpr int kMessages = 10000;
constexpr int kMinLen = 5;

// Anchor and pivot both sit at the top centre, so an anchored y of -77 puts the top edge 77 units
// below the parent's top. The peers rely on this when they store positions as negated running
// lengths.
ui::RectTransform& Rect(Engine& engine, const char* name, Transform* parent, Vec2 size, Vec2 anchored = {}) {
    SceneObject* o = engine.CreateObject(name, parent);
    ui::RectTransform& rt = ui::AddRect(*o);
    rt.SetAnchors({0.5f, 1}, {0.5f, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(anchored);
    return rt;
}

// Heights run from 30 to 99 and repeat every 70 entries, since 37 and 70 share no factor. Entry 2
// gives 74 % 70 = 4, so 34. The result depends on the entry alone, so both sides see equal heights
// without a stored table.
int32_t HeightOf(int32_t entry) {
    return 30 + (entry * 37) % 70;
}

struct TalkScene {
    Engine engine;
    LoopTalk* talk = nullptr;
    int64_t measures = 0;
    int64_t fills = 0;
    // Returns the height in both modes, and the flag only picks which counter goes up. The lambda
    // holds the scene's address, so a TalkScene must stay where it was built.
    LoopTalk::MoveItemDelegate fill = [this](Transform*, int32_t entry, bool show) {
        ++(show ? fills : measures);
        return HeightOf(entry);
    };

    TalkScene() {
        Log::SetEcho(false);
        ui::RectTransform& view = Rect(engine, "talk", nullptr, {700, 500});
        ui::RectTransform& grid = Rect(engine, "grid", &view.GetTransform(), {700, 100});
        Rect(engine, "0", &grid.GetTransform(), {700, 50});
        talk = view.Owner()->AddComponent<LoopTalk>();
        talk->movement = DragScroll::Movement::Vertical;
        talk->Target = &grid;
        talk->BeginTran = engine.CreateObject("begin");
        // The drag peer repeats this 200 as a literal when it searches for its first entry, so the
        // two have to change together.
        talk->BeginTran->GetTransform().SetPosition({0, 200, 0});
        talk->LastTran = engine.CreateObject("last");
        talk->LastTran->GetTransform().SetPosition({0, -700, 0});
    }
    // The counters are not reset here, so callers take a difference around the part they want to
    // count.
    void Init() { talk->InitLoop({0, -10}, kMessages, kMinLen, fill, nullptr, nullptr); }
};

void BM_MessageListInit(benchmark::State& state) {
    TalkScene scene;
    LoopTalk& w = *scene.talk;
    // The peer borrows the list's objects, so they have to exist before the first pass whichever
    // side runs first.
    scene.Init();
    std::vector<float> positions;
    Pair pair;
    int64_t measuresBefore = 0;
    for (auto _ : state) {
        auto runOurs = [&] {
            // The peer measures through the same counter, so the starting value is taken afresh in
            // every run.
            measuresBefore = scene.measures;
            scene.Init();
            state.counters["measures/message"] =
                static_cast<double>(scene.measures - measuresBefore) / kMessages;
        };
        pair.Run(runOurs, [&] {
            positions.clear();
            float total = 0;
            for (int32_t k = 0; k < kMessages; ++k) {
                int32_t h =
                    scene.fill(&w.Items[static_cast<size_t>(k % w.ItemLen)]->GetTransform(), k, false);
                // Stored before the height is added, so an entry's position leaves out its own
                // height. Heights 30 and 67 give 0, then -(30 + diff), then -(97 + 2 * diff).
                positions.push_back(-total);
                total += w.diff + static_cast<float>(h);
            }
            // The objects show the tail of the list, which needs at least ItemLen messages, or the
            // first index would be negative.
            const int32_t first = kMessages - w.ItemLen;
            for (int32_t i = 0; i < w.ItemLen; ++i) {
                ui::RectTransform& item = *w.Items[static_cast<size_t>(i)];
                item.Owner()->SetName(farsail::Format(first + i));
                scene.fill(&item.GetTransform(), first + i, true);
                item.Owner()->SetActive(true);
                item.SetAnchoredPosition({0, positions[static_cast<size_t>(first + i)]});
            }
            // 500 is the height given to the view, so the end of the content lands on the view's
            // lower edge.
            w.Target->SetAnchoredPosition({0, total - 500});
            benchmark::DoNotOptimize(positions.data());
        });
    }
    pair.Report(state, kMessages);
}
BENCHMARK(BM_MessageListInit)->Unit(benchmark::kMicrosecond);

void BM_MessageListAppend(benchmark::State& state) {
    constexpr int kAdds = 1000;
    TalkScene scene;
    LoopTalk& w = *scene.talk;
    Pair pair;
    std::vector<float> positions;
    for (auto _ : state) {
        auto runOurs = [&] {
            for (int i = 0; i < kAdds; ++i) {
                benchmark::DoNotOptimize(w.AddOne(HeightOf(kMessages + i)));
            }
        };
        auto preparePeer = [&] {
            scene.Init();
            // Despite its name, itemHeights is read here as positions, one per message. The copy
            // lets the peer append without touching the list's own vector.
            positions.assign(w.itemHeights.begin(), w.itemHeights.begin() + kMessages);
        };
        // Both sides begin with a new Init, otherwise each pass would add another 1 000 messages
        // to a list that is already longer.
        pair.RunPrepared([&] { scene.Init(); }, runOurs, preparePeer,
                         [&] {
                             float length = w.MaxRight;
                             // A new message starts below the one before it, so the previous
                             // height has to be carried along. Entry 9 999 is 43 high, so the
                             // first appended position is 43 + diff below the last one.
                             int32_t last = HeightOf(kMessages - 1);
                             for (int i = 0; i < kAdds; ++i) {
                                 int32_t h = HeightOf(kMessages + i);
                                 positions.push_back(positions.back() - static_cast<float>(last) - w.diff);
                                 length += static_cast<float>(h) + 10;
                                 last = h;
                                 // Taking the gap and the new height off again leaves the length
                                 // before this message. With h = 80 the length grows by 90 and the
                                 // test subtracts 90, so the target jumps only if it had already
                                 // reached the old end.
                                 if (w.Target->AnchoredPosition().y >= length - 10 - static_cast<float>(h)) {
                                     w.Target->SetAnchoredPosition({0, length});
                                 }
                             }
                             benchmark::DoNotOptimize(positions.data());
                         });
    }
    pair.Report(state, kAdds);
}
BENCHMARK(BM_MessageListAppend)->Unit(benchmark::kMicrosecond);

void BM_MessageListDrag(benchmark::State& state) {
    constexpr int kFrames = 600;
    TalkScene scene;
    LoopTalk& w = *scene.talk;
    Pair pair;
    int64_t maxMovesPerFrame = 0;
    std::vector<int32_t> shownEntry;
    for (auto _ : state) {
        auto prepareOurs = [&] {
            scene.Init();
            w.OnDragStart();
            w.OnDragEnd();
            w.SetIsForward(false);
        };
        auto runOurs = [&] {
            for (int f = 0; f < kFrames; ++f) {
                // Six units per frame is less than the smallest height of 30, so one frame does
                // not scroll past a whole message. The 600 frames cover 3 594 units from the end
                // of the list.
                w.Target->SetAnchoredPosition({0, w.MaxRight - 6.0f * static_cast<float>(f)});
                int64_t before = scene.fills;
                scene.engine.Step(1.0f / 60);
                // The maximum runs over all passes, so a single busy frame shows up in the
                // counter.
                maxMovesPerFrame = std::max(maxMovesPerFrame, scene.fills - before);
            }
        };
        auto preparePeer = [&] {
            scene.Init();
            w.isCanMove = false;  // the peer recycles instead
            // No entry is -1, so the first frame fills every slot. It follows Init because ItemLen
            // sizes it.
            shownEntry.assign(static_cast<size_t>(w.ItemLen), -1);
        };
        pair.RunPrepared(prepareOurs, runOurs, preparePeer, [&] {
            const std::vector<float>& pos = w.itemHeights;
            for (int f = 0; f < kFrames; ++f) {
                const float y = w.MaxRight - 6.0f * static_cast<float>(f);
                w.Target->SetAnchoredPosition({0, y});
                scene.engine.Step(1.0f / 60);
                // The first entry below the upper line: positions fall with the entry index.
                auto it = std::upper_bound(pos.begin(), pos.end(), 200 - y, std::greater<float>());
                // With positions 0, -250 and -310 and y = 500, the bound is -300 and the index is
                // 2. A position equal to the bound is passed over.
                int32_t first = static_cast<int32_t>(it - pos.begin());
                // Near the end the window is pulled back to finish at the last message. This also
                // covers a search that finds nothing and returns the end.
                first = std::min(first, kMessages - w.ItemLen);
                for (int32_t e = first; e < first + w.ItemLen; ++e) {
                    // Consecutive entries fall on different slots, and an entry keeps its slot
                    // while the window moves. With 8 objects, going from 16..23 to 15..22 refills
                    // only slot 7, where entry 15 replaces 23.
                    size_t slot = static_cast<size_t>(e % w.ItemLen);
                    if (shownEntry[slot] != e) {
                        shownEntry[slot] = e;
                        ui::RectTransform& item = *w.Items[slot];
                        item.Owner()->SetName(farsail::Format(e));
                        scene.fill(&item.GetTransform(), e, true);
                        item.SetAnchoredPosition({0, pos[static_cast<size_t>(e)]});
                    }
                }
            }
        });
    }
    state.counters["max moves/frame"] = static_cast<double>(maxMovesPerFrame);
    pair.Report(state, kFrames);
}
BENCHMARK(BM_MessageListDrag)->Unit(benchmark::kMillisecond);

void BM_ChatEdgeChecks(benchmark::State& state) {
    constexpr int kItems = 60;
    Log::SetEcho(false);
    Engine engine;
    SceneObject* root = engine.CreateObject("chat");
    ui::RectTransform& view = ui::AddRect(*root);
    view.SetSizeDelta({400, 4000});
    SceneObject* viewportObj = engine.CreateObject("viewport", &root->GetTransform());
    ui::RectTransform& viewport = ui::AddRect(*viewportObj);
    viewport.SetAnchors({0, 0}, {1, 1});
    viewport.SetSizeDelta({0, 0});
    SceneObject* contentObj = engine.CreateObject("content", &viewportObj->GetTransform());
    ui::RectTransform& content = ui::AddRect(*contentObj);
    content.SetSizeDelta({400, 0});
    SceneObject* itemObj = engine.CreateObject("item");
    ui::AddRect(*itemObj).SetSizeDelta({400, 50});
    itemObj->AddComponent<ChatItem>();
    itemObj->SetActive(false);
    auto* scroll = root->AddComponent<ui::ScrollRect>();
    scroll->content = &content;
    scroll->viewport = &viewport;
    scroll->movementType = ui::ScrollRect::MovementType::Unrestricted;
    auto* chat = root->AddComponent<ChatScroll>();
    chat->spacing = 10;
    chat->chatItem = itemObj;
    chat->baseInit([](int32_t, Transform*, int32_t) {});
    constexpr int kDropped = 10;  // hidden objects of dropped messages at each end
    for (int i = 0; i < kItems + 2 * kDropped; ++i) {
        chat->OnAddOne(50, 0);
    }
    chat->goFirsh = false;
    Transform& children = content.GetTransform();
    // Works inwards from both ends, so with 80 children 0 to 9 and 70 to 79 are hidden and 10 to
    // 69 stay active. The collecting loop below uses the same bounds.
    for (int i = 0; i < kDropped; ++i) {
        children.Child(i)->Owner().SetActive(false);
        children.Child(children.ChildCount() - 1 - i)->Owner().SetActive(false);
    }
    std::vector<ChatItem*> items;
    for (int i = kDropped; i < kDropped + kItems; ++i) {
        items.push_back(content.GetTransform().Child(i)->Owner().GetComponent<ChatItem>());
        items.back()->isInit = false;  // checked here, not in the frame's updates
    }
    engine.Step(1.0f / 60);
    Pair pair;
    int active = 0;
    for (auto _ : state) {
        engine.Step(1.0f / 60);  // a new frame: the list finds its ends again
        pair.Run(
            [&] {
                for (ChatItem* item : items) {
                    item->CheckEdges();
                }
            },
            [&] {
                Transform& c = content.GetTransform();
                active = 0;
                for (ChatItem* item : items) {
                    // The tests below take corner 0 as the lower edge and corner 1 as the upper
                    // one.
                    auto corners = item->rect->GetWorldCorners();
                    Transform* self = &item->GetTransform();
                    Transform* first = nullptr;
                    Transform* last = nullptr;
                    // Stops at the first active child, after 10 hidden ones. With the scan from
                    // the other end that makes 22 children per item, or 1 320 for the 60 items.
                    for (int i = 0; i < c.ChildCount() && first == nullptr; ++i) {
                        if (c.Child(i)->Owner().ActiveSelf())
                            first = c.Child(i);
                    }
                    for (int i = c.ChildCount() - 1; i >= 0 && last == nullptr; --i) {
                        if (c.Child(i)->Owner().ActiveSelf())
                            last = c.Child(i);
                    }
                    if (first == self) {
                        // The 0.1 margin applies to this test alone: a gap of 0.05 above viewStart
                        // adds nothing.
                        if (corners[0].y - item->viewStart > 0.1f)
                            item->OnAddFirst.Invoke();
                        if (corners[1].y < item->viewStart)
                            item->OnRemoveFirst.Invoke();
                    }
                    // A separate test rather than an else, because a sole active child is both
                    // first and last.
                    if (last == self) {
                        if (corners[1].y < item->viewEnd)
                            item->OnAddLast.Invoke();
                        if (corners[0].y > item->viewEnd)
                            item->OnRemoveLast.Invoke();
                    }
                    ++active;
                }
                benchmark::DoNotOptimize(active);
            });
    }
    state.counters["items"] = static_cast<double>(items.size());
    pair.Report(state, static_cast<double>(items.size()));
}
BENCHMARK(BM_ChatEdgeChecks)->Unit(benchmark::kMicrosecond);

}  // namespace
