/*
 * Tests two ways of underlining a link: one component that either stretches a line image or fills
 * a second text with underscores, and another that makes its own underscore copy of the text. Both
 * rest on measured widths, so the fixture builds a font in which a single letter has an exact
 * width. The objects are wired up while inactive, and activation starts the work.
 */
#include "ui/widgets/UnderLine.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/ui/Text.h"
#include "ui/widgets/WidgetFixture.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::ui::Font;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::Text;

class UnderLineTest : public farsail::testing::WidgetFixture {
protected:
    // A link text "L" as wide as `underscores` underscores of the default font (7 each).
    Text* Link(SceneObject* parent, float underscores, const std::string& name = "link") {
        auto font = std::make_shared<Font>("link", 14);
        // The factor is multiplied by the font size of 14, so the letter is `underscores` x 7
        // wide. For 2.5 the factor is 1.25 and the width 17.5.
        font->SetAdvanceFactor('L', underscores * 7 / 14);
        Text* t = Obj(Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {120, 20}))
                      ->AddComponent<Text>();
        t->SetFont(font);
        t->SetText("L");
        return t;
    }
};

TEST_F(UnderLineTest, UnderscoreCountRoundsHalfToEvenWithAtLeastOne) {
    struct Case {
        float widthInUnderscores;
        size_t count;
    };
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 10.5 gives 10. A width of 0
    // still gives one underscore.
    for (const Case& c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{2.6f, 3}, Case{1.4f, 1}, Case{1.5f, 2},
                          Case{0, 1}, Case{10.5f, 10}}) {
        Text* link = Link(canvas, c.widthInUnderscores);
        Text* underscores = Obj(Element("u", canvas))->AddComponent<Text>();
        // A different text is put in first, to show that measuring replaces it with a single
        // underscore.
        underscores->SetText("old");
        EXPECT_EQ(UnderLine::Underscores(*link, *underscores), std::string(c.count, '_'))
            << c.widthInUnderscores;
        EXPECT_EQ(underscores->GetText(), "_") << "the underscore text is measured with a single one";
    }
}

TEST_F(UnderLineTest, TypeChoosesTheLineImageTheUnderscoresOrNothing) {
    for (int type : {1, 0, 2}) {
        // The log outlives a round, so it is cleared to keep an earlier type's message from
        // satisfying the check.
        log.Clear();
        SceneObject* o = Pending("agreement");
        Text* link = Link(o, 4.5f);
        Text* underscores = Obj(Element("under", o))->AddComponent<Text>();
        underscores->SetText("x");
        RectTransform& line = Element("line", o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 3});
        UnderLine* u = o->AddComponent<UnderLine>();
        u->URL = link->Owner();
        u->URL_UderLine = underscores->Owner();
        u->Line_Image = line.Owner();
        u->Type = type;
        Activate(o);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "设定隐私协议文本的下划线,方式：" + std::to_string(type)));
        // Type 1 sets the image's width to the link's 4.5 x 7 = 31.5 and keeps the height of 3.
        // Type 0 writes round(4.5) = 4 underscores and leaves the image alone. Type 2 touches
        // neither.
        farsail::testing::ExpectNear(line.SizeDelta(), type == 1 ? Vec2{4.5f * 7, 3} : Vec2{10, 3});
        EXPECT_EQ(underscores->GetText(), type == 0 ? "____" : "x") << type;
    }
}

TEST_F(UnderLineTest, DownLineCoversItsTextWithAnUnderscoreCopy) {
    SceneObject* o = Pending("link");
    Text* link = Link(o, 3, "text");
    // The link is moved off centre on purpose. The copy is its child and stretched over it, so it
    // must still sit at local position zero.
    link->GetRectTransform().SetAnchoredPosition({15, -4});
    DownLine* d = o->AddComponent<DownLine>();
    Activate(o);
    EXPECT_EQ(d->linkText.Get(), link);
    // The copy is looked for after a frame has run, whereas the link text is already found on
    // activation.
    RunFrames(1);
    farsail::engine::Transform* copy = link->GetTransform().Find("Underline");
    ASSERT_NE(copy, nullptr);
    RectTransform* rt = RectTransform::Of(copy);
    farsail::testing::ExpectNear(rt->AnchorMin(), Vec2{0, 0});
    farsail::testing::ExpectNear(rt->AnchorMax(), Vec2{1, 1});
    EXPECT_EQ(rt->GetRect(), link->GetRectTransform().GetRect());
    farsail::testing::ExpectNear(copy->LocalPosition(), farsail::engine::Vec3{0, 0, 0});
    EXPECT_EQ(copy->Owner().GetComponent<Text>()->GetText(), "___");
    EXPECT_EQ(link->GetText(), "L");

    // Without the child "text" nothing is made.
    SceneObject* bare = Pending("bare");
    // This child does have a Text, so it is the name alone that keeps it from being underlined.
    Obj(Element("other", bare))->AddComponent<Text>();
    bare->AddComponent<DownLine>();
    Activate(bare);
    RunFrames(1);
    EXPECT_EQ(bare->GetTransform().Child(0)->ChildCount(), 0);
}

}  // namespace
