/*
 * Checks a text widget that swaps bracketed emoji names for a three-character placeholder and
 * draws a picture from a sheet over it. The tests feed a tab-separated list through an in-memory
 * asset source, create the widget, and read back its text, preferred sizes, log and mesh. A
 * picture quad is told from a glyph quad by its second uv channel, which glyphs leave at zero. The
 * name table is static and refilled when a widget is created, so the list has to be in place
 * before Make runs.
 */
#include "ui/widgets/EmojiText.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/base/AssetSource.h"
#include "platform/base/PlatformService.h"
#include "ui/widgets/WidgetFixture.h"

namespace {

using farsail::engine::LogLevel;
using farsail::engine::SceneObject;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::Canvas;
using farsail::engine::ui::RectTransform;

// Header, then index, name, id, x, y, width, height.
constexpr const char* kList =
    "idx\tname\tid\tx\ty\tw\th\n"
    "0\t[a]\t1\t0.0\t0.5\t0.25\t0.5\n"
    "\n"
    "1\t[b]\t2\t0.25\t0.5\t0.25\t0.5\n"
    "2\t[c]\t3\t0.5\t0\t0.125\t0.25\r\n";

class EmojiTextTest : public farsail::testing::WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        farsail::PlatformService<farsail::AssetSource>::Install(assets);
        assets->builtins["other/emoji"] = kList;
    }
    void TearDown() override {
        farsail::PlatformService<farsail::AssetSource>::Reset();
        // The table is static and would outlive the test, so its entries are dropped before the
        // next one looks names up.
        EmojiText::m_EmojiIndexDict.clear();
        WidgetFixture::TearDown();
    }

    // A 300 x 100 text, pivot centred, upper-left aligned: its first line starts at x -150
    // and its glyphs (size 14) stand on y 36.
    EmojiText* Make(const std::string& text, Vec2 size = {300, 100}, Vec2 anchored = {0, 0}) {
        RectTransform& rt =
            Element("emoji", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, anchored);
        EmojiText* t = Obj(rt)->AddComponent<EmojiText>();
        t->SetText(text);
        t->Rebuild();
        return t;
    }

    std::shared_ptr<farsail::MemoryAssetSource> assets = std::make_shared<farsail::MemoryAssetSource>();
};

// The picture over the placeholder whose first glyph starts at x0 on the first line:
// glyphs 14 wide and high, a space of the font's default size (14) is 7.
void ExpectPicture(const farsail::engine::Mesh& mesh, size_t quad, float x0, Vec2 uvPos, Vec2 uvSize) {
    // With these numbers S is 0.95 * 35 = 33.25, w is 0.83125 and o is 9.625. The picture is a
    // square: y runs from 36 - 9.625 + 10 = 36.375 to 50 + 9.625 + 10 = 69.625, again 33.25.
    const float S = 0.95f * (14 + 14 + 7);
    const float w = S * 0.05f * 0.5f;
    const float o = (S - 14) * 0.5f;
    const size_t v = quad * 4;
    ASSERT_GE(mesh.vertices.size(), v + 4);
    farsail::testing::ExpectNear(mesh.vertices[v + 0], Vec3{x0 + w, 36 - o + 10, 0});
    farsail::testing::ExpectNear(mesh.vertices[v + 1], Vec3{x0 + w + S, 36 - o + 10, 0});
    farsail::testing::ExpectNear(mesh.vertices[v + 2], Vec3{x0 + w + S, 50 + o + 10, 0});
    farsail::testing::ExpectNear(mesh.vertices[v + 3], Vec3{x0 + w, 50 + o + 10, 0});
    // The texture rectangle is pulled in by 1/64 of its own size on each side; for a width of 0.25
    // that is about 0.0039.
    const float a = uvSize.x / 64, b = uvSize.y / 64;
    farsail::testing::ExpectNear(mesh.uv2[v + 0], Vec2{uvPos.x + a, uvPos.y + b});
    farsail::testing::ExpectNear(mesh.uv2[v + 1], Vec2{uvPos.x + uvSize.x - a, uvPos.y + b});
    farsail::testing::ExpectNear(mesh.uv2[v + 2], Vec2{uvPos.x + uvSize.x - a, uvPos.y + uvSize.y - b});
    farsail::testing::ExpectNear(mesh.uv2[v + 3], Vec2{uvPos.x + a, uvPos.y + uvSize.y - b});
}

// Looks at the first corner of each full quad. A picture at uv x 0 still counts, since the inset
// makes its corner nonzero, as (0.0039, 0.5078) for 【a】. Testing v + 3 also copes with an empty
// channel without unsigned wrap-around.
size_t PictureQuads(const farsail::engine::Mesh& mesh) {
    size_t n = 0;
    for (size_t v = 0; v + 3 < mesh.uv2.size(); v += 4) {
        n += mesh.uv2[v] != Vec2{} ? 1 : 0;
    }
    return n;
}

// Numbers are judged by value, so 010 is 10 and becomes a, while 09 is 9 and stays. The two that
// do not fit a 32-bit int do not stay: both must give V, which is 'a' - 10 - 1, as if the number
// were -1.
TEST_F(EmojiTextTest, LookupNamesTurnTwoDigitNumbersIntoLetters) {
    struct Case {
        const char* match;
        const char* name;
    };
    for (const Case& c :
         {Case{"【10】", "【a】"}, Case{"【35】", "【z】"}, Case{"【36】", "【A】"}, Case{"【61】", "【Z】"},
          Case{"【62】", "【62】"}, Case{"【7】", "【7】"}, Case{"【010】", "【a】"},
          Case{"【09】", "【09】"}, Case{"【1a】", "【1a】"}, Case{"【ab】", "【ab】"},
          Case{"【2147483648】", "【V】"}, Case{"【99999999999】", "【V】"}}) {
        EXPECT_EQ(EmojiText::LookupName(c.match), c.name) << c.match;
    }
}

TEST_F(EmojiTextTest, CreationRebuildsTheSharedTableFromTheList) {
    EmojiText::m_EmojiIndexDict["【old】"] = {};
    assets->builtins["other/emoji"] = std::string(kList) +
                                      "3\t[a]\t9\t0.9\t0.9\t0.1\t0.1\n"  // repeated: the first entry stays
                                      "4\t[d]\t9\t0.1\n"                 // too few fields
                                      "5\t[e]\t9\tx\t0\t0\t0\n";         // not a number
    Make("");
    const auto& dict = EmojiText::m_EmojiIndexDict;
    ASSERT_EQ(dict.size(), 3u);
    EXPECT_FALSE(dict.contains("【old】"));
    ASSERT_TRUE(dict.contains("【a】"));
    EXPECT_FLOAT_EQ(dict.at("【a】").x, 0.0f);
    EXPECT_FLOAT_EQ(dict.at("【a】").y, 0.5f);
    EXPECT_FLOAT_EQ(dict.at("【a】").size_w, 0.25f);
    EXPECT_FLOAT_EQ(dict.at("【a】").size_h, 0.5f);
    EXPECT_FLOAT_EQ(dict.at("【c】").size_h, 0.25f) << "a line ending in \\r still reads";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "repeats the emoji 【a】"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "line 7 has fewer than 7 fields"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "line 8 holds a rectangle"));

    // An empty list and a missing one must behave alike: one warning, an empty table, and the name
    // left in the text as typed. The null pointer marks the missing asset and cannot be assigned
    // as a string, hence the branch.
    for (const char* list : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
        log.Clear();
        if (list != nullptr) {
            assets->builtins["other/emoji"] = list;
        } else {
            assets->builtins.erase("other/emoji");
        }
        EmojiText* t = Make("【a】");
        EXPECT_TRUE(EmojiText::m_EmojiIndexDict.empty());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_EQ(t->emojiText(), "【a】");
        EXPECT_EQ(PictureQuads(t->GetMesh()), 0u);
    }
}

TEST_F(EmojiTextTest, LayoutTextAndPreferredSizesUseThePlaceholder) {
    EmojiText* t = Make("x【a】【ab】【12】");
    // 【12】 turns into 【c】 by the number rule and so gets a placeholder; 【ab】 is not in the list
    // and stays as typed.
    EXPECT_EQ(t->emojiText(), "x\u0BF7\u0D76 【ab】\u0BF7\u0D76 ");
    // x 7, placeholder 14 + 14 + 7, 【ab】 14 + 7 + 7 + 14, placeholder 35.
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 7 + 35 + 42 + 35);
    EXPECT_FLOAT_EQ(t->PreferredHeight(), 14);
    // No Rebuild follows: the display text and the preferred width have to reflect the new text by
    // themselves.
    t->SetText("【b】");
    EXPECT_EQ(t->emojiText(), "\u0BF7\u0D76 ");
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 35);
}

TEST_F(EmojiTextTest, UnknownNamesDrawEveryCharacter) {
    EmojiText* t = Make("a【ab】b");
    EXPECT_EQ(t->GetMesh().vertices.size(), 6u * 4);
    EXPECT_EQ(PictureQuads(t->GetMesh()), 0u);
}

TEST_F(EmojiTextTest, KnownEmojisDrawOnePictureOverEachPlaceholder) {
    struct Picture {
        size_t quad;
        float x0;
        Vec2 uvPos, uvSize;
    };
    const Picture a0{0, -150, {0, 0.5f}, {0.25f, 0.5f}};
    struct Case {
        const char* text;
        size_t quads;
        std::vector<Picture> pictures;
    };
    // The two glyph quads of a placeholder become one picture quad and its space has none, so two
    // emojis make two quads. In the last case the tags add no quad, and x, 7 wide, moves the
    // picture from -150 to -143.
    const Case cases[] = {
        // Side by side: the second placeholder starts after 14 + 14 + 7.
        {"【a】【b】", 2, {a0, {1, -115, {0.25f, 0.5f}, {0.25f, 0.5f}}}},
        // A two-digit name is four characters; its picture and the next one's stay on their placeholders.
        {"【12】【a】", 2, {{0, -150, {0.5f, 0}, {0.125f, 0.25f}}, {1, -115, {0, 0.5f}, {0.25f, 0.5f}}}},
        // Tags and glyphs before an emoji move it along.
        {"<color=#ff0000>x</color>【a】y", 3, {{1, -143, {0, 0.5f}, {0.25f, 0.5f}}}},
    };
    for (const Case& c : cases) {
        EmojiText* t = Make(c.text);
        const auto& mesh = t->GetMesh();
        ASSERT_EQ(mesh.vertices.size(), c.quads * 4) << c.text;
        EXPECT_EQ(PictureQuads(mesh), c.pictures.size()) << c.text;
        for (const Picture& p : c.pictures) {
            SCOPED_TRACE(c.text);
            ExpectPicture(mesh, p.quad, p.x0, p.uvPos, p.uvSize);
        }
    }
}

TEST_F(EmojiTextTest, WithoutRichTextOrWhenSnappingThePlaceholderShowsAsGlyphs) {
    RectTransform& rt = Element("plain", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100});
    EmojiText* plain = Obj(rt)->AddComponent<EmojiText>();
    plain->SetSupportRichText(false);
    plain->SetText("【a】【b】");
    plain->Rebuild();
    EXPECT_EQ(plain->emojiText(), "\u0BF7\u0D76 \u0BF7\u0D76 ");
    EXPECT_EQ(plain->GetMesh().vertices.size(), 4u * 4);
    EXPECT_EQ(PictureQuads(plain->GetMesh()), 0u);

    // Snapping stays on for the rest of the test. The first text lies 0.3 off the pixel grid and
    // loses its picture, the second has no offset and keeps it, so the offset decides and not the
    // flag.
    canvas->GetComponent<Canvas>()->pixelPerfect = true;
    EmojiText* snapped = Make("【a】", {300, 100}, {0, 0.3f});
    const auto& mesh = snapped->GetMesh();
    ASSERT_EQ(mesh.vertices.size(), 2u * 4);
    EXPECT_EQ(PictureQuads(mesh), 0u);
    // The top at 0.3 above a whole pixel snaps down, and the whole text with it.
    EXPECT_NEAR(mesh.vertices[0].y, 49.7f, 1e-3f);
    // Vertex 7 is a bottom corner of the second glyph, 14 below the top: 49.7 - 14 = 35.7.
    EXPECT_NEAR(mesh.vertices[7].y, 35.7f, 1e-3f);

    EmojiText* aligned = Make("【a】");
    EXPECT_EQ(PictureQuads(aligned->GetMesh()), 1u) << "no snapping offset: pictures again";
}

TEST_F(EmojiTextTest, MissingPlaceholderGlyphsEndTheBuildWithALogLine) {
    struct Case {
        const char* text;
        Vec2 size;
        size_t quadsKept;
    };
    // 30 wide: "xx" and the first placeholder glyph fit, the second wraps onto a line cut off.
    // Two lines of text in a one-line rectangle: the placeholder is cut off whole.
    for (const Case& c :
         {Case{"xx【a】", {30, 16}, 2}, Case{"xx\n【a】", {300, 16}, 2}, Case{"【a】x", {300, 100}, 2}}) {
        log.Clear();
        EmojiText* t = Make(c.text, c.size);
        const bool broken = c.size.y < 20;
        EXPECT_EQ(log.Contains(LogLevel::Warning, "出现异常表情"), broken) << c.text;
        // In the first case three glyphs fit (7 + 7 + 14 = 28 of 30), yet two quads remain: the
        // half placeholder is dropped as well. In the last case the two quads are the picture and
        // x.
        EXPECT_EQ(t->GetMesh().vertices.size(), c.quadsKept * 4) << c.text;
    }
}

}  // namespace
