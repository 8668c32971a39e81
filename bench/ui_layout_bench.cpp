// One layout pass per frame over 2 000 rectangle elements in nested layout groups:
// a vertical list of 40 rows (horizontal groups), each holding 49 cells sized by
// layout elements, the list sized by a content size fitter.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Layout.h"
#include "platform/engine/ui/RectTransform.h"

namespace {

using namespace farsail::engine;
using namespace farsail::engine::ui;

// One timed iteration is a whole engine step after the list has been marked dirty, so the figure
// holds the rest of the frame's work as well as the layout.
void BM_LayoutPass2000(benchmark::State& state) {
    Log::SetEcho(false);
    Engine engine;
    SceneObject* canvasObj = engine.CreateObject("canvas");
    canvasObj->AddComponent<Canvas>();
    SceneObject* list = engine.CreateObject("list", &canvasObj->GetTransform());
    RectTransform& listRect = AddRect(*list);
    auto* vertical = list->AddComponent<VerticalLayoutGroup>();
    vertical->spacing = 2;
    vertical->childForceExpandHeight = false;
    list->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    // Starts at 1 for the list itself; the canvas is not counted. Rows and cells bring it to 1 +
    // 40 + 40 * 49 = 2001.
    int elements = 1;
    for (int r = 0; r < 40; ++r) {
        SceneObject* row = engine.CreateObject("row", &list->GetTransform());
        AddRect(*row);
        auto* h = row->AddComponent<HorizontalLayoutGroup>();
        h->spacing = 1;
        h->childForceExpandWidth = false;
        ++elements;
        for (int c = 0; c < 49; ++c) {
            SceneObject* cell = engine.CreateObject("cell", &row->GetTransform());
            AddRect(*cell);
            auto* le = cell->AddComponent<LayoutElement>();
            // Widths cycle through 10 to 16 by column and heights through 20 to 24 by row, so
            // cells of one row differ in width but share a height: row 6, column 9 asks for 12 by
            // 21.
            le->SetPreferredWidth(static_cast<float>(10 + c % 7));
            le->SetPreferredHeight(static_cast<float>(20 + r % 5));
            ++elements;
        }
    }
    // Runs one frame before the timed loop, so the first layout of the new tree stays out of the
    // result.
    engine.Step(1.0f / 60);
    for (auto _ : state) {
        listRect.MarkLayoutDirty();
        engine.Step(1.0f / 60);
    }
    state.counters["elements"] = static_cast<double>(elements);
    benchmark::DoNotOptimize(listRect.Size());
}
BENCHMARK(BM_LayoutPass2000)->Unit(benchmark::kMicrosecond);

}  // namespace
