/*
 * Checks TextTool::GetHeight, which measures a Text component at the width of its rectangle and
 * multiplies the result by SceneMainData::CanvasScaler. The fixture sets that shared factor and
 * builds texts with known character widths, so line counts can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "common/LookupsScope.h"
#include "common/UiFixture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Text.h"
#include "scene/SceneMainData.h"
#include "util/TextTool.h"

namespace {

using farsail::engine::Vec2;
using namespace farsail::engine::ui;

class TextToolHeight : public farsail::testing::UiFixture {
protected:
    // The interface scale factor the scripts set (1: text heights as measured).
    TextToolHeight() { SceneMainData::CanvasScaler = 1; }
    ~TextToolHeight() override { SceneMainData::CanvasScaler = 0; }
    // A text 100 wide at font size 20 on a world canvas; the emoji is three sizes wide.
    Text& MakeText(const std::string& s) {
        auto* canvas = Make("canvas");
        canvas->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        auto* o = Make("text", canvas);
        auto* t = o->AddComponent<Text>();
        auto font = std::make_shared<Font>("Chat");
        // At font size 20 this makes the emoji 60 wide, enough for two of them to overflow the 100
        // wide rectangle.
        font->SetAdvanceFactor(U'😀', 3.0f);
        t->SetFont(font);
        RectTransform::Of(o)->SetSizeDelta({100, 40});
        t->SetFontSize(20);
        t->SetText(s);
        return *t;
    }
    farsail::testing::LookupsScope scope;
};

TEST_F(TextToolHeight, LinesAtTheRectangleWidthTimesTheCanvasScale) {
    Text& oneLine = MakeText("abc");
    EXPECT_FLOAT_EQ(TextTool::GetHeight(&oneLine, false), 20);
    // Thirteen characters of 10 need 130, so the text breaks at the space into two lines of 20.
    Text& twoLines = MakeText("aaaaaa bbbbbb");
    EXPECT_FLOAT_EQ(TextTool::GetHeight(&twoLines, false), 40);
    // The same two lines now give 40 * 0.5 = 20.
    SceneMainData::CanvasScaler = 0.5f;
    EXPECT_FLOAT_EQ(TextTool::GetHeight(&twoLines, false), 20);
}

TEST_F(TextToolHeight, EmojiCodesMeasureAsTwoEmoji) {
    // "【a】" is 50 wide; as "😀😀 " it is 130 and wraps.
    Text& t = MakeText("【a】");
    EXPECT_FLOAT_EQ(TextTool::GetHeight(&t, false), 20);
    EXPECT_FLOAT_EQ(TextTool::GetHeight(&t, true), 40);
    EXPECT_EQ(t.GetText(), "【a】") << "the component keeps its text";
    Text& longCode = MakeText("【ab】");
    EXPECT_FLOAT_EQ(TextTool::GetHeight(&longCode, true), 20) << "only one-character codes are emoji";
}

TEST_F(TextToolHeight, DestroyedTextMeasuresZero) {
    Text& t = MakeText("abc");
    // Taken while the component still exists. After the destruction t dangles and only the Ref may
    // be used, which then measures as 0.
    farsail::engine::Ref<Text> ref(&t);
    engine.DestroyImmediate(t.Owner());
    EXPECT_FLOAT_EQ(TextTool::GetHeight(ref, false), 0);
}

}  // namespace
