#include "platform/engine/ui/Graphic.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"

namespace farsail::testing {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using namespace engine::ui;

class GraphicTest : public UiFixture {
protected:
    engine::SceneObject* Canvas(Vec2 size = {400, 200}) {
        auto* o = Make("canvas");
        o->AddComponent<engine::ui::Canvas>()->renderMode = RenderMode::WorldSpace;
        RectTransform::Of(o)->SetSizeDelta(size);
        return o;
    }
};

TEST_F(GraphicTest, QuadOrderAndTrianglesOfTheMeshBuilder) {
    VertexHelper vh;
    vh.AddVert({9, 9, 0}, {}, {});  // one vertex before the quad: s = 1
    AddQuad(vh, {1, 2}, {3, 4}, Color32{10, 20, 30, 40}, {0.1f, 0.2f}, {0.3f, 0.4f});
    ASSERT_EQ(vh.CurrentVertCount(), 5);
    const Vec2 expectedPos[4] = {{1, 2}, {1, 4}, {3, 4}, {3, 2}};
    const Vec2 expectedUv[4] = {{0.1f, 0.2f}, {0.1f, 0.4f}, {0.3f, 0.4f}, {0.3f, 0.2f}};
    for (int i = 0; i < 4; ++i) {
        UIVertex v;
        vh.PopulateUIVertex(v, i + 1);
        EXPECT_EQ(v.position, (Vec3{expectedPos[i].x, expectedPos[i].y, 0}));
        EXPECT_EQ(v.uv0, expectedUv[i]);
        EXPECT_EQ(v.color, (Color32{10, 20, 30, 40}));
    }
    EXPECT_EQ(vh.Indices(), (std::vector<int>{1, 2, 3, 3, 4, 1}));
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    ASSERT_EQ(stream.size(), 6u);
    EXPECT_EQ(stream[3].position, (Vec3{3, 4, 0}));
    Mesh mesh;
    vh.FillMesh(mesh);
    EXPECT_EQ(mesh.vertices.size(), 5u);
    EXPECT_EQ(mesh.triangles, vh.Indices());
    EXPECT_EQ(Color32::From({1, 0.5f, 0, 2}), (Color32{255, 128, 0, 255}));
}

// A gradient-like hook: rewrites the stream in place and writes it back.
class TintTop : public engine::Copyable<TintTop, BaseMeshEffect> {
public:
    void ModifyMesh(VertexHelper& vh) override {
        std::vector<UIVertex> stream;
        vh.GetUIVertexStream(stream);
        seenStream = stream.size();
        for (UIVertex& v : stream) {
            if (v.position.y > 0) {
                v.color = Color32{255, 0, 0, 255};
            }
        }
        vh.Clear();
        vh.AddUIVertexTriangleStream(stream);
    }
    size_t seenStream = 0;
};

TEST_F(GraphicTest, DirtyGraphicRebuildsInRenderPhaseThroughEffects) {
    auto* canvas = Canvas();
    auto* o = Make("g", canvas);
    auto* g = o->AddComponent<Graphic>();
    RectTransform::Of(o)->SetSizeDelta({20, 10});
    auto* tint = o->AddComponent<TintTop>();
    EXPECT_EQ(g->RebuildCount(), 0);
    RunFrames(1);
    ASSERT_EQ(g->RebuildCount(), 1);
    EXPECT_EQ(tint->seenStream, 6u);
    const Mesh& mesh = g->GetMesh();
    ASSERT_EQ(mesh.vertices.size(), 6u);
    EXPECT_EQ(mesh.colors[1], (Color32{255, 0, 0, 255}));  // (min, max) corner
    EXPECT_EQ(mesh.colors[0], (Color32{255, 255, 255, 255}));
    RunFrames(1);
    EXPECT_EQ(g->RebuildCount(), 1);  // nothing changed
    g->SetColor({0, 0, 1, 1});
    RunFrames(1);
    EXPECT_EQ(g->RebuildCount(), 2);
    RectTransform::Of(o)->SetSizeDelta({40, 10});
    RunFrames(1);
    EXPECT_EQ(g->RebuildCount(), 3);
    EXPECT_FLOAT_EQ(g->GetMesh().vertices[2].x, 20);
    EXPECT_EQ(g->MaterialForRendering(), Material::Default());
}

TEST_F(GraphicTest, ShadowDrawsUnderAndOutlineIsAShadowInFourDirections) {
    auto* canvas = Canvas();
    auto* o = Make("g", canvas);
    auto* g = o->AddComponent<Graphic>();
    g->SetColor({1, 1, 1, 0.5f});
    auto* outline = o->AddComponent<Outline>();
    outline->effectDistance = {2, 3};
    outline->effectColor = {0, 0, 0, 1};
    EXPECT_NE(o->GetComponent<Shadow>(), nullptr);
    Canvas::ForceUpdateCanvases();
    const Mesh& mesh = g->GetMesh();
    ASSERT_EQ(mesh.vertices.size(), 30u);  // four copies and the original, six stream vertices each
    Vec3 original = mesh.vertices[24];
    EXPECT_EQ(mesh.vertices[0], (original + Vec3{2, 3, 0}));
    EXPECT_EQ(mesh.vertices[6], (original + Vec3{2, -3, 0}));
    EXPECT_EQ(mesh.vertices[12], (original + Vec3{-2, 3, 0}));
    EXPECT_EQ(mesh.vertices[18], (original + Vec3{-2, -3, 0}));
    EXPECT_EQ(mesh.colors[0], (Color32{0, 0, 0, 128}));  // shadow alpha follows the graphic's
    EXPECT_EQ(mesh.colors[24].a, 128);
    outline->SetEnabled(false);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(g->GetMesh().vertices.size(), 4u);
}

TEST_F(GraphicTest, ImageSimpleSlicedFilledAndNativeSize) {
    auto tex = std::make_shared<Texture>(Texture{"atlas", 256, 128});
    auto sprite = Sprite::Create("frame", tex, {0, 0, 64, 32}, {8, 4, 8, 4});
    auto* canvas = Canvas();
    auto* o = Make("img", canvas);
    auto* img = o->AddComponent<Image>();
    RectTransform& rt = *RectTransform::Of(o);
    rt.SetSizeDelta({200, 100});
    img->SetSprite(sprite);
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(img->GetMesh().vertices.size(), 4u);
    EXPECT_EQ(img->GetMesh().vertices[0], (Vec3{-100, -50, 0}));
    EXPECT_EQ(img->GetMesh().uv[2], (Vec2{0.25f, 0.25f}));

    img->SetType(Image::Type::Sliced);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(img->GetMesh().vertices.size(), 36u);
    // First column, middle row: x from the left edge to the border, y between the borders.
    EXPECT_EQ(img->GetMesh().vertices[4], (Vec3{-100, -46, 0}));
    EXPECT_EQ(img->GetMesh().vertices[6], (Vec3{-92, 46, 0}));
    img->SetFillCenter(false);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(img->GetMesh().vertices.size(), 32u);

    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Horizontal);
    img->SetFillOrigin(1);
    img->SetFillAmount(0.25f);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(img->GetMesh().vertices[0], (Vec3{50, -50, 0}));
    EXPECT_FLOAT_EQ(img->GetMesh().uv[0].x, 0.1875f);
    img->SetFillAmount(0.0005f);
    Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(img->GetMesh().vertices.empty());
    img->SetFillAmount(3);
    EXPECT_FLOAT_EQ(img->FillAmount(), 1);

    rt.SetAnchors({0, 0}, {1, 1});
    img->SetNativeSize();
    EXPECT_EQ(rt.AnchorMax(), rt.AnchorMin());
    EXPECT_EQ(rt.Size(), (Vec2{64, 32}));  // 100 pixels per unit on a 100 reference canvas

    img->SetType(Image::Type::Simple);
    img->SetPreserveAspect(true);
    rt.SetSizeDelta({100, 100});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(img->GetMesh().vertices[0], (Vec3{-50, -25, 0}));
    EXPECT_EQ(img->GetMesh().vertices[2], (Vec3{50, 25, 0}));
}

TEST_F(GraphicTest, ImageWithoutSpriteAndRawImageUvRect) {
    auto* canvas = Canvas();
    auto* o = Make("img", canvas);
    auto* img = o->AddComponent<Image>();
    img->SetColor({0, 1, 0, 1});
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(img->GetMesh().vertices.size(), 4u);
    EXPECT_EQ(img->GetMesh().colors[0], (Color32{0, 255, 0, 255}));

    auto* r = Make("raw", canvas)->AddComponent<RawImage>();
    r->SetTexture(std::make_shared<Texture>(Texture{"sheet", 128, 64}));
    r->SetUvRect({0.25f, 0.5f, 0.25f, 0.5f});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(r->GetMesh().uv[0], (Vec2{0.25f, 0.5f}));
    EXPECT_EQ(r->GetMesh().uv[2], (Vec2{0.5f, 1}));
    r->SetNativeSize();
    EXPECT_EQ(r->GetRectTransform().Size(), (Vec2{32, 32}));
}

}  // namespace
}  // namespace farsail::testing
