// [chat] Display height of a chat text.
#include <cassert>

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "scene/SceneMainData.h"
#include "tables/rows/TableMenu.gen.h"
#include "util/RegexTool.h"
#include "util/TextTool.h"

// Measures how tall a chat text is at the width of its text item. Canvases are updated first so
// that the width is current; the preferred height at that width is then multiplied by
// CanvasScaler. A null item gives 0.
float TextTool::GetHeight(const farsail::engine::Ref<farsail::engine::ui::Text>& item, bool isEmojiText) {
    if (item == nullptr) {
        return 0.0f;
    }
    farsail::engine::ui::Canvas::ForceUpdateCanvases();
    std::string text = item->GetText();
    if (isEmojiText) {
        // Each code such as 【a】 is measured as two emoji and a space. Only the local copy changes;
        // the item keeps its text. The pattern is compiled once.
        static const farsail::Result<farsail::Regex> emoji = farsail::Regex::Compile("【[a-z0-9A-Z]】");
        assert(emoji.ok());
        auto measured = emoji->Replace(text, [](const farsail::RegexMatch&) { return std::string("😀😀 "); });
        if (measured) {
            text = std::move(*measured);
        }
    }
    float width = item->GetRectTransform().GetRect().width;
    float height = item->CachedTextGeneratorForLayout().GetPreferredHeight(
        text, item->GetGenerationSettings({width, 1000.0f}));
    return height * SceneMainData::CanvasScaler;
}
