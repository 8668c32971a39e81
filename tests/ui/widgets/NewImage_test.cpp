/*
 * These tests drive the widget components through a scene that the fixture builds: an object gets
 * its components and public fields, is activated or run for some frames, and is then read back
 * through sprite, colour, rectangle or material properties. Image loading goes through bundles
 * that the test class opens first, since names are looked up below one resource path. The language
 * tests depend on order: Config::language and the component fields are set before Activate, and
 * the result is checked straight after it. The mask and sheet tests read what a component wrote
 * elsewhere, into renderer materials and into a raw image's UV rectangle.
 */
#include "ui/widgets/NewImage.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/MemoryBundles.h"
#include "platform/engine/Renderers.h"
#include "ui/widgets/WidgetFixture.h"

namespace {

using farsail::engine::Color;
using farsail::engine::LogLevel;
using farsail::engine::Material;
using farsail::engine::MeshRenderer;
using farsail::engine::NewAsset;
using farsail::engine::Rect;
using farsail::engine::SceneObject;
using farsail::engine::Sprite;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::Image;
using farsail::engine::ui::RawImage;
using farsail::engine::ui::RectTransform;

class NewImageTest : public farsail::testing::WidgetFixture {
protected:
    // The interface image `name` below "Res/Image/ChangeImage/": a width x height sprite.
    void ImageBundle(const std::string& name, int width, int height) {
        // The part after the last slash names both assets in the bundle, so "icons/star" gives
        // "star". A name without a slash is used whole, because npos + 1 wraps to 0.
        const std::string leaf = name.substr(name.rfind('/') + 1);
        farsail::testing::OpenBundle("res/image/changeimage/" + name,
                                     {farsail::testing::PngTexture(leaf, width, height),
                                      farsail::testing::SpriteAsset(leaf, leaf, width, height)});
    }
};

TEST_F(NewImageTest, ColourMemoryRestoresTheColourBeforeTheFirstRecolouring) {
    NewImage* image = Obj(Element("a", canvas))->AddComponent<NewImage>();
    const Color start{0.3f, 0.6f, 0.9f, 1};
    image->SetColor(start);
    // This first recolouring stores the start colour in oldColor. The next one must not store
    // again, or 0.5 grey would replace the colour to go back to.
    image->Color({0.5f, 0.5f, 0.5f, 1});
    image->Color({0.1f, 0.1f, 0.1f, 1});
    EXPECT_EQ(image->oldColor, start);
    image->SetColor(image->oldColor);
    EXPECT_EQ(image->GetColor(), start);
    image->oldColor = {1, 1, 1, 1};  // plain field
    // Reading through Color() returns the current colour and leaves oldColor alone, even though
    // the two differ at this point.
    EXPECT_EQ(image->Color(), start);
    EXPECT_EQ(image->oldColor, (Color{1, 1, 1, 1})) << "captured once";
}

TEST_F(NewImageTest, SetImageLoadsByNameKeyedAndWithNativeSize) {
    ImageBundle("icons/star", 40, 30);
    RectTransform& rt = Element("a", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
    NewImage* image = Obj(rt)->AddComponent<NewImage>();

    // An index is compared with keyIndex, which is still -1 here, so 2 does not match and the
    // bundle's sprite is not shown. The call without an index loads the same name.
    image->SetImage("icons/star", 2);
    EXPECT_EQ(image->GetSprite(), nullptr) << "keyIndex -1: another index loads nothing";
    image->SetImage("icons/star");
    ASSERT_NE(image->GetSprite(), nullptr);
    // isAutoSize is not set yet, so the 40 x 30 sprite leaves the 10 x 10 rectangle as it was.
    farsail::testing::ExpectNear(rt.Size(), {10, 10});

    Sprite* loaded = image->GetSprite();
    image->SetImage("icons/missing");
    EXPECT_EQ(image->GetSprite(), loaded) << "an empty result leaves the image";

    // The sprite is cleared first, so a non-null sprite below can only come from the keyed load.
    image->SetSprite(nullptr);
    image->isAutoSize = true;
    image->keyIndex = 2;
    image->SetImage("icons/star", 2);
    ASSERT_NE(image->GetSprite(), nullptr);
    farsail::testing::ExpectNear(rt.Size(), {40, 30});
}

// Each language picks one sprite and one material when the object is activated: English takes the
// English pair, FChinese the Chinese pair, and chinese keeps what the object already had. The glow
// values 2, 3 and 1 differ, so one float tells which material's values were applied.
TEST_F(NewImageTest, LanguageVariantsActOnceWhenCreated) {
    Sprite* english = MakeSprite(8, 8);
    Sprite* chinese = MakeSprite(8, 8);
    Sprite* original = MakeSprite(8, 8);
    Material* englishMat = NewAsset<Material>("en", "Fx");
    englishMat->SetFloat("_Glow", 2);
    Material* chineseMat = NewAsset<Material>("zh", "Fx");
    chineseMat->SetFloat("_Glow", 3);
    Material* shared = NewAsset<Material>("shared", "Fx");
    shared->SetFloat("_Glow", 1);
    struct Case {
        Language language;
        Sprite* sprite;
        float glow;
    };
    for (const Case& c : {Case{Language::English, english, 2}, Case{Language::FChinese, chinese, 3},
                          Case{Language::chinese, original, 1}}) {
        Config::language = c.language;
        SceneObject* o = Pending("v");
        Image* image = o->AddComponent<Image>();
        image->SetSprite(original);
        ChangeImg* change = o->AddComponent<ChangeImg>();
        change->EnglishSprite = english;
        change->ChineseSprite = chinese;
        MeshRenderer* renderer = o->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(shared);
        ChangeMaterials* mats = o->AddComponent<ChangeMaterials>();
        mats->EnglishMaterial = englishMat;
        mats->ChineseMaterial = chineseMat;
        // No frame runs between this call and the checks, so both components must have acted by
        // the time activation returns. Everything they read has to be in place before it.
        Activate(o);
        EXPECT_EQ(image->GetSprite(), c.sprite) << static_cast<int>(c.language);
        EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("_Glow"), c.glow) << static_cast<int>(c.language);
        EXPECT_FLOAT_EQ(shared->GetFloat("_Glow"), 1) << "the shared material stays";
    }
}

// The English layout applies only when the language is English and the English fields are filled.
// FChinese with filled fields and English with zero fields both keep size (100, 50), position (10,
// 20) and rotation 15, so a zero value means "not given" and does not shrink the image to nothing.
TEST_F(NewImageTest, ImageFixAppliesEnglishLayoutAndKeepsTheTemplatesOtherwise) {
    Sprite* sprite = MakeSprite(64, 32);
    struct Case {
        Language language;
        bool englishValues;
        Vec2 size;
        Vec2 position;
        float rotationZ;
    };
    const Vec2 templateSize{100, 50}, templatePos{10, 20};
    for (const Case& c : {Case{Language::English, true, {300, 40}, {-5, 7}, 30},
                          Case{Language::FChinese, true, templateSize, templatePos, 15},
                          Case{Language::English, false, templateSize, templatePos, 15},
                          Case{Language::chinese, false, templateSize, templatePos, 15}}) {
        Config::language = c.language;
        SceneObject* o = Pending("fix", templateSize);
        RectTransform* rt = RectTransform::Of(o);
        rt->SetAnchoredPosition(templatePos);
        o->GetTransform().SetLocalEulerAngles({0, 0, 15});
        o->AddComponent<NewImage>()->SetSprite(sprite);
        ImageFix* fix = o->AddComponent<ImageFix>();
        if (c.englishValues) {
            fix->EnglishSize = {300, 40};
            fix->EnglishPos = {-5, 7, 0};
            fix->EnglishQuaternion = {0, 0, 30};
        }
        Activate(o);
        const int lang = static_cast<int>(c.language);
        farsail::testing::ExpectNear(rt->SizeDelta(), c.size);
        farsail::testing::ExpectNear(rt->AnchoredPosition(), c.position);
        EXPECT_NEAR(o->GetTransform().LocalEulerAngles().z, c.rotationZ, 1e-3f) << lang;
        // The template's size is recorded in chineseSize in every case, also when the English size
        // has replaced it on the rectangle.
        farsail::testing::ExpectNear(fix->chineseSize, templateSize);
    }
    // All English values zero with native size: only the size changes, to the sprite's.
    Config::language = Language::English;
    SceneObject* o = Pending("native", templateSize);
    o->AddComponent<NewImage>()->SetSprite(sprite);
    o->AddComponent<ImageFix>()->EnglishIsNative = true;
    Activate(o);
    farsail::testing::ExpectNear(RectTransform::Of(o)->Size(), {64, 32});
}

TEST_F(NewImageTest, ShaderMaskHandsTheWorldRectangleToEveryRendererBelowIt) {
    // The pivot in the lower left corner and the offset (50, -20) leave the rectangle without
    // symmetry around its anchor, so bounds worked out from the anchored position and half the
    // size would be wrong.
    RectTransform& rt = Element("mask", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {50, -20});
    SceneObject* mask = Obj(rt);
    SceneObject* fx = Make("fx", mask);
    Material* shared = NewAsset<Material>("m", "Fx");
    MeshRenderer* r1 = fx->AddComponent<MeshRenderer>();
    // Two slots share one material, so the loop below also proves that the bounds reach each slot
    // and not just the first.
    r1->SetSharedMaterials({shared, shared});
    SceneObject* hidden = Make("hidden", fx);
    MeshRenderer* r2 = hidden->AddComponent<MeshRenderer>();
    r2->SetSharedMaterial(shared);
    // Hidden before Init runs: an inactive renderer must get the bounds too, as it may be shown
    // later.
    hidden->SetActive(false);
    ShaderMask* sm = mask->AddComponent<ShaderMask>();
    sm->Init();
    // Corner 0 is the lower left and corner 2 the upper right, which makes them the minimum and
    // maximum of the unrotated rectangle.
    const auto corners = rt.GetWorldCorners();
    EXPECT_FLOAT_EQ(sm->minX, corners[0].x);
    EXPECT_FLOAT_EQ(sm->minY, corners[0].y);
    EXPECT_FLOAT_EQ(sm->maxX, corners[2].x);
    EXPECT_FLOAT_EQ(sm->maxY, corners[2].y);
    EXPECT_FLOAT_EQ(sm->maxX - sm->minX, 200);
    std::vector<Material*> all = r1->GetMaterials();
    all.push_back(r2->GetMaterial());
    for (Material* m : all) {
        EXPECT_FLOAT_EQ(m->GetFloat("_MinX"), corners[0].x);
        EXPECT_FLOAT_EQ(m->GetFloat("_MinY"), corners[0].y);
        EXPECT_FLOAT_EQ(m->GetFloat("_MaxX"), corners[2].x);
        EXPECT_FLOAT_EQ(m->GetFloat("_MaxY"), corners[2].y);
    }
    EXPECT_FALSE(shared->HasProperty("_MinX")) << "the renderers' own instances";
}

TEST_F(NewImageTest, FrameEffectPlaysEveryCellOfTheSheetThenStartsAgain) {
    using Cells = std::vector<Vec2>;
    // Four columns and two rows give cells of 0.25 x 0.5. Play starts in the upper row, at v 0.5,
    // and runs left to right before the lower row. The ninth entry repeats the first and proves
    // the wrap.
    const Cells forward = {{0, 0.5f},  {0.25f, 0.5f}, {0.5f, 0.5f}, {0.75f, 0.5f}, {0, 0},
                           {0.25f, 0}, {0.5f, 0},     {0.75f, 0},   {0, 0.5f}};
    // With IsBack the same cells come in reverse, from the lower right one to the upper left one,
    // then the lower right again.
    const Cells back = {{0.75f, 0},   {0.5f, 0},     {0.25f, 0}, {0, 0},    {0.75f, 0.5f},
                        {0.5f, 0.5f}, {0.25f, 0.5f}, {0, 0.5f},  {0.75f, 0}};
    for (bool isBack : {false, true}) {
        SceneObject* o = Obj(Element("sheet", canvas));
        RawImage* raw = o->AddComponent<RawImage>();
        FrameEffect* fx = o->AddComponent<FrameEffect>();
        fx->width = 4;
        fx->heigh = 2;
        fx->IsBack = isBack;
        Cells seen;
        // The limit of 60 frames ends the loop if the effect stalls; the size check below then
        // fails instead of the test hanging.
        for (int frame = 0; frame < 60 && seen.size() < 9; ++frame) {
            RunFrames(1);
            const Rect uv = raw->UvRect();
            // A cell may stay for several frames, so a UV origin is recorded only when it differs
            // from the last one.
            if (seen.empty() || seen.back().x != uv.x || seen.back().y != uv.y) {
                seen.push_back({uv.x, uv.y});
            }
            EXPECT_FLOAT_EQ(uv.width, 0.25f);
            EXPECT_FLOAT_EQ(uv.height, 0.5f);
        }
        const Cells& expected = isBack ? back : forward;
        ASSERT_EQ(seen.size(), expected.size()) << isBack;
        for (size_t i = 0; i < expected.size(); ++i) {
            farsail::testing::ExpectNear(seen[i], expected[i]);
        }
        farsail::engine::Engine::Get().DestroyImmediate(o);
    }
}

TEST_F(NewImageTest, FrameEffectWithoutColumnsOrRowsLogsOnceAndPlaysNothing) {
    SceneObject* o = Obj(Element("sheet", canvas));
    RawImage* raw = o->AddComponent<RawImage>();
    FrameEffect* fx = o->AddComponent<FrameEffect>();
    fx->width = 4;
    fx->heigh = 0;
    // Thirty frames with zero rows must give one error in total, not one a frame, and the UV
    // rectangle must still cover the whole texture.
    RunFrames(30);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(raw->UvRect(), (Rect{0, 0, 1, 1}));
}

}  // namespace
