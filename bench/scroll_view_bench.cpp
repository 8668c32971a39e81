// The extended scroll view and the centred carousel page against the best peer doing
// the same work, timed alternately in the same loop; "peer/ours" is the peer's time
// divided by ours.
//   ScrollViewDrag   one frame of dragging a NewScrollRect over 2 000 rows sized by its
//                    NewContentSizeFitter, the arrows rule listening to every move (peer:
//                    the kit's plain scroll view over the same rows with the same arrow
//                    rule written inline as its value listener)
//   CarouselDrag     one frame of a touch drag over an FScrollPage of 200 items with the
//                    look update on (scale and grey by distance, centre reports; peer: the
//                    same offsets, scales and grey materials set directly on the items'
//                    images, found once)
#include <benchmark/benchmark.h>

#include "AlternatingPair.h"

#include <cmath>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Material.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/widgets/FScrollPage.h"
#include "ui/widgets/Layouts.h"
#include "ui/widgets/NewScrollRect.h"
#include "util/GameTools.h"

namespace {

using namespace farsail::engine;
using farsail::bench::Pair;

constexpr float kFrame = 1.0f / 60;

ui::RectTransform& Rect(Engine& engine, const char* name, Transform* parent, Vec2 size, Vec2 anchorPivot) {
    SceneObject* o = engine.CreateObject(name, parent);
    ui::RectTransform& rt = ui::AddRect(*o);
    rt.SetAnchors(anchorPivot, anchorPivot);
    rt.SetPivot(anchorPivot);
    rt.SetSizeDelta(size);
    return rt;
}

// A view of 400 x 600 whose content holds `rows` rows of 40 in a vertical layout.
template <class View>
View* MakeList(Engine& engine, Transform* canvas, int rows, bool ownFitter, SceneObject*& left,
               SceneObject*& right) {
    ui::RectTransform& view = Rect(engine, "view", canvas, {400, 600}, {0.5f, 0.5f});
    ui::RectTransform& content = Rect(engine, "content", &view.GetTransform(), {400, 40}, {0, 1});
    auto* group = content.Owner()->AddComponent<ui::VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    ui::ContentSizeFitter* fitter = ownFitter ? content.Owner()->AddComponent<NewContentSizeFitter>()
                                              : content.Owner()->AddComponent<ui::ContentSizeFitter>();
    fitter->SetVerticalFit(ui::ContentSizeFitter::FitMode::PreferredSize);
    for (int i = 0; i < rows; ++i) {
        ui::RectTransform& row = Rect(engine, "row", &content.GetTransform(), {400, 40}, {0, 1});
        row.Owner()->AddComponent<ui::LayoutElement>()->SetPreferredHeight(40);
    }
    left = engine.CreateObject("left", &view.GetTransform());
    right = engine.CreateObject("right", &view.GetTransform());
    auto* scroll = view.Owner()->AddComponent<View>();
    scroll->content = &content;
    scroll->horizontal = false;
    scroll->inertia = false;
    return scroll;
}

void BM_ScrollViewDrag(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    SceneObject* canvas = engine.CreateObject("canvas");
    canvas->AddComponent<ui::Canvas>();
    SceneObject* ourLeft = nullptr;
    SceneObject* ourRight = nullptr;
    SceneObject* peerLeft = nullptr;
    SceneObject* peerRight = nullptr;
    auto* ours = MakeList<NewScrollRect>(engine, &canvas->GetTransform(), 2000, true, ourLeft, ourRight);
    ours->Left = ourLeft;
    ours->Right = ourRight;
    auto* peer = MakeList<ui::ScrollRect>(engine, &canvas->GetTransform(), 2000, false, peerLeft, peerRight);
    peer->onValueChanged.AddListener([peer, peerLeft, peerRight](Vec2 v) {
        const bool more = peer->content->SizeDelta().y > 600;
        const float p = v.y;
        peerLeft->SetActive(more && p < 1);
        peerRight->SetActive(more && p > 0);
    });
    engine.Step(kFrame);
    engine.Step(kFrame);

    ui::PointerEventData ourPointer;
    ui::PointerEventData peerPointer;
    ourPointer.position = peerPointer.position = {0, 0};
    ours->OnBeginDrag(ourPointer);
    peer->OnBeginDrag(peerPointer);
    Pair pair;
    float y = 0;
    for (auto _ : state) {
        // Up and down through the first 40 000 units, so both sides move every frame.
        y = std::fmod(y + 37, 40000);
        pair.Run(
            [&] {
                ourPointer.position = {0, y};
                ours->OnDrag(ourPointer);
                engine.Step(kFrame);
            },
            [&] {
                peerPointer.position = {0, y};
                peer->OnDrag(peerPointer);
                engine.Step(kFrame);
            });
    }
    pair.ReportBoth(state, 1);
    benchmark::DoNotOptimize(ourRight->ActiveSelf());
}
BENCHMARK(BM_ScrollViewDrag)->Unit(benchmark::kMicrosecond);

void BM_CarouselDrag(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    Material* grey = NewAsset<Material>("grey");
    GameTools::grey = grey;
    constexpr int kItems = 200;
    auto makeItems = [&](const char* name, std::vector<ui::RectTransform*>& items,
                         std::vector<ui::Image*>& images) {
        ui::RectTransform& content = Rect(engine, name, nullptr, {100, 100}, {0.5f, 0.5f});
        for (int i = 0; i < kItems; ++i) {
            ui::RectTransform& item = Rect(engine, "item", &content.GetTransform(), {200, 300}, {0.5f, 0.5f});
            ui::RectTransform& icon = Rect(engine, "icon", &item.GetTransform(), {100, 100}, {0.5f, 0.5f});
            images.push_back(icon.Owner()->AddComponent<ui::Image>());
            items.push_back(&item);
        }
        return &content;
    };
    std::vector<ui::RectTransform*> ourItems, peerItems;
    std::vector<ui::Image*> ourImages, peerImages;
    ui::RectTransform* ourContent = makeItems("ours", ourItems, ourImages);
    makeItems("peer", peerItems, peerImages);
    SceneObject* host = engine.CreateObject("page");
    host->SetActive(false);
    auto* page = host->AddComponent<FScrollPage>();
    page->Content = ourContent;
    page->ScrollSize = {200, 300};
    page->Margin = {20, 0};
    page->PicthScale = 0.2f;
    page->IsAutoInit = false;
    host->SetActive(true);
    int chosen = 0;
    page->ChooseOne = [&](ui::RectTransform*) { ++chosen; };
    page->Init(0);
    engine.Step(kFrame);
    engine.Step(0.5f);
    for (int i = 0; i < kItems; ++i) {
        peerItems[i]->SetAnchoredPosition({220.0f * i, 0});
    }
    ui::RectTransform* peerCurrent = nullptr;
    int peerChosen = 0;
    auto peerFrame = [&](float dx) {
        const float m = std::max(-60.0f, std::min(60.0f, dx));
        const float delta = m * 2.2f + m * kFrame;
        for (int i = 0; i < kItems; ++i) {
            ui::RectTransform* item = peerItems[i];
            const Vec2 pos = item->AnchoredPosition() + Vec2{delta, 0};
            item->SetAnchoredPosition(pos);
            const float d = std::min(pos.Magnitude() / 220.0f, 1.0f);
            peerImages[i]->SetMaterial(d > 0.2f ? grey : nullptr);
            if (d <= 0.2f && item != peerCurrent) {
                peerCurrent = item;
                ++peerChosen;
            }
            const float s = (1 - d) * 0.2f + 1;
            item->GetTransform().SetLocalScale({s, s, 0});
        }
    };

    page->Press();
    Pair pair;
    int frame = 0;
    for (auto _ : state) {
        // Back and forth over a few hundred items' worth of travel.
        const float dx = (frame++ / 300) % 2 == 0 ? -20.0f : 20.0f;
        pair.RunPrepared(
            [&] {
                ui::input::QueueTouches({{0, {300, 300}, {dx, 0}, ui::TouchPhase::Moved}});
            },
            [&] { engine.Step(kFrame); }, [&] { ui::input::QueueTouches({}); },
            [&] {
                peerFrame(dx);
                engine.Step(kFrame);
            });
    }
    pair.ReportBoth(state, 1);
    benchmark::DoNotOptimize(chosen + peerChosen);
    GameTools::grey = nullptr;
}
BENCHMARK(BM_CarouselDrag)->Unit(benchmark::kMicrosecond);

}  // namespace
