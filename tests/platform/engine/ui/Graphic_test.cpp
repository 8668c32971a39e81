/*
 * Checks the meshes that UI graphics build: vertex order, colours, texture coordinates and when a
 * rebuild happens. Tests place a graphic on a world-space canvas, change a property, and let
 * either a frame or a forced canvas update rebuild the mesh before reading it. Mesh effects on the
 * same object then rewrite the vertices, as the tint, shadow and outline cases show. Expected
 * positions are relative to the element's pivot, so a centred 200 by 100 image runs from (-100,
 * -50) to (100, 50).
 */
#include "platform/engine/ui/Graphic.h"

#include <gtest/gtest.h>

#include "common/UiFixture.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"

namespace farsail::testing {
namespace {

using engine::Color;
using engine::Color32;
using engine::Rect;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using namespace engine::ui;

// The helper method has the same name as the canvas component. Inside the tests the type therefore
// needs its full name as a template argument, while Canvas::ForceUpdateCanvases() still finds the
// type, since a name before :: is never looked up as a function.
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
    // Corners go bottom-left, top-left, top-right, bottom-right, which is clockwise; the texture
    // coordinates follow the same order.
    const Vec2 expectedPos[4] = {{1, 2}, {1, 4}, {3, 4}, {3, 2}};
    const Vec2 expectedUv[4] = {{0.1f, 0.2f}, {0.1f, 0.4f}, {0.3f, 0.4f}, {0.3f, 0.2f}};
    for (int i = 0; i < 4; ++i) {
        UIVertex v;
        vh.PopulateUIVertex(v, i + 1);
        EXPECT_EQ(v.position, (Vec3{expectedPos[i].x, expectedPos[i].y, 0}));
        EXPECT_EQ(v.uv0, expectedUv[i]);
        EXPECT_EQ(v.color, (Color32{10, 20, 30, 40}));
    }
    // With one vertex already present the quad starts at index 1, so its triangles 0 1 2 and 2 3 0
    // become 1 2 3 and 3 4 1.
    EXPECT_EQ(vh.Indices(), (std::vector<int>{1, 2, 3, 3, 4, 1}));
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    // The stream has one vertex per index, so shared corners appear twice and the lone first
    // vertex, used by no triangle, is left out. Entry 3 follows index 3, the top-right corner. The
    // filled mesh keeps all five vertices.
    ASSERT_EQ(stream.size(), 6u);
    EXPECT_EQ(stream[3].position, (Vec3{3, 4, 0}));
    Mesh mesh;
    vh.FillMesh(mesh);
    EXPECT_EQ(mesh.vertices.size(), 5u);
    EXPECT_EQ(mesh.triangles, vh.Indices());
    // Components are clamped and then rounded: 0.5 * 255 = 127.5 becomes 128, and 2 becomes 255.
    EXPECT_EQ(Color32::From({1, 0.5f, 0, 2}), (Color32{255, 128, 0, 255}));
}

// A gradient-like hook: rewrites the stream in place and writes it back.
class TintTop : public engine::Copyable<TintTop, BaseMeshEffect> {
public:
    // Expands the mesh into a plain triangle list, turns the vertices above y = 0 red and puts the
    // list back. The builder must be cleared in between, or the new triangles would be added to
    // the old ones. The result no longer shares corners, so a quad leaves with six vertices
    // instead of four.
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
    // Creating the object and adding an effect rebuild nothing by themselves; the render phase
    // does one rebuild for all the changes made before it.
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
    // Entry 2 of the stream is the top-right corner, and half of the new width of 40 is 20.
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
    // The outline is also found when asking for its base type.
    EXPECT_NE(o->GetComponent<Shadow>(), nullptr);
    Canvas::ForceUpdateCanvases();
    const Mesh& mesh = g->GetMesh();
    ASSERT_EQ(mesh.vertices.size(), 30u);  // four copies and the original, six stream vertices each
    // The copies come first and the original last, because later triangles draw on top. With six
    // vertices per quad the copies start at 0, 6, 12 and 18, and the original at 24.
    Vec3 original = mesh.vertices[24];
    EXPECT_EQ(mesh.vertices[0], (original + Vec3{2, 3, 0}));
    EXPECT_EQ(mesh.vertices[6], (original + Vec3{2, -3, 0}));
    EXPECT_EQ(mesh.vertices[12], (original + Vec3{-2, 3, 0}));
    EXPECT_EQ(mesh.vertices[18], (original + Vec3{-2, -3, 0}));
    // The effect's alpha of 1 is scaled by the graphic's 0.5, which gives 128.
    EXPECT_EQ(mesh.colors[0], (Color32{0, 0, 0, 128}));  // shadow alpha follows the graphic's
    EXPECT_EQ(mesh.colors[24].a, 128);
    outline->SetEnabled(false);
    Canvas::ForceUpdateCanvases();
    // With the effect off the quad is no longer expanded, so it is back to four shared corners.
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
    // The sprite takes 64 of 256 texels across and 32 of 128 up, so its far corner lies at 0.25 on
    // both axes.
    EXPECT_EQ(img->GetMesh().uv[2], (Vec2{0.25f, 0.25f}));

    img->SetType(Image::Type::Sliced);
    Canvas::ForceUpdateCanvases();
    // Nine quads of four vertices, laid out column by column from the bottom up. Borders keep
    // their size while the middle stretches: the second quad starts at y = -50 + 4 = -46 and ends
    // at x = -100 + 8 = -92, y = 50 - 4 = 46.
    EXPECT_EQ(img->GetMesh().vertices.size(), 36u);
    // First column, middle row: x from the left edge to the border, y between the borders.
    EXPECT_EQ(img->GetMesh().vertices[4], (Vec3{-100, -46, 0}));
    EXPECT_EQ(img->GetMesh().vertices[6], (Vec3{-92, 46, 0}));
    img->SetFillCenter(false);
    Canvas::ForceUpdateCanvases();
    // Leaving out the centre drops one of the nine quads, 36 - 4 = 32.
    EXPECT_EQ(img->GetMesh().vertices.size(), 32u);

    img->SetType(Image::Type::Filled);
    img->SetFillMethod(Image::FillMethod::Horizontal);
    img->SetFillOrigin(1);
    img->SetFillAmount(0.25f);
    Canvas::ForceUpdateCanvases();
    // Origin 1 fills from the right. A quarter of 200 is 50, so the quad starts at x = 100 - 50 =
    // 50, and the texture is cut at the same place: three quarters of 0.25 is 0.1875.
    EXPECT_EQ(img->GetMesh().vertices[0], (Vec3{50, -50, 0}));
    EXPECT_FLOAT_EQ(img->GetMesh().uv[0].x, 0.1875f);
    img->SetFillAmount(0.0005f);
    Canvas::ForceUpdateCanvases();
    // An amount this close to zero gives no geometry at all rather than a sliver.
    EXPECT_TRUE(img->GetMesh().vertices.empty());
    img->SetFillAmount(3);
    EXPECT_FLOAT_EQ(img->FillAmount(), 1);

    // Stretched anchors tie the size to the parent, so taking the native size must first bring
    // both anchors together.
    rt.SetAnchors({0, 0}, {1, 1});
    img->SetNativeSize();
    EXPECT_EQ(rt.AnchorMax(), rt.AnchorMin());
    EXPECT_EQ(rt.Size(), (Vec2{64, 32}));  // 100 pixels per unit on a 100 reference canvas

    img->SetType(Image::Type::Simple);
    img->SetPreserveAspect(true);
    rt.SetSizeDelta({100, 100});
    Canvas::ForceUpdateCanvases();
    // A 2:1 sprite in a 100 by 100 rect keeps the full width and shrinks to a height of 50,
    // centred, so y runs from -25 to 25.
    EXPECT_EQ(img->GetMesh().vertices[0], (Vec3{-50, -25, 0}));
    EXPECT_EQ(img->GetMesh().vertices[2], (Vec3{50, 25, 0}));
}

TEST_F(GraphicTest, RadialFillsCoverTheSweptPartTable) {
    // The area shows how much is filled and the inside point shows which part, since a wrong
    // origin or direction can still give the right area.
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;   // of a 100 x 100 image
        Vec2 inside;  // a point the fill covers
    };
    const Case cases[] = {
        {Image::FillMethod::Radial360, 2, true, 0.25f, 2500, {25, 25}},  // from the top, clockwise: top-right
        {Image::FillMethod::Radial360, 2, false, 0.25f, 2500, {-25, 25}},   // counter-clockwise: top-left
        {Image::FillMethod::Radial360, 0, true, 0.125f, 1250, {-10, -40}},  // from the bottom towards the
                                                                            // left
        {Image::FillMethod::Radial360, 1, true, 1.0f, 10000, {0, 0}},
        {Image::FillMethod::Radial180, 0, true, 0.5f, 5000, {-25, 0}},   // about the bottom middle
        {Image::FillMethod::Radial90, 0, true, 0.5f, 5000, {-40, 40}},   // about the bottom-left corner
        {Image::FillMethod::Radial90, 2, false, 0.5f, 5000, {-40, 40}},  // about the top-right corner
    };
    auto* canvas = Canvas();
    auto* o = Make("img", canvas);
    auto* img = o->AddComponent<Image>();
    RectTransform::Of(o)->SetSizeDelta({100, 100});
    img->SetSprite(Sprite::Create("s", std::make_shared<Texture>(Texture{"t", 100, 100}), {0, 0, 100, 100}));
    img->SetType(Image::Type::Filled);
    for (const Case& c : cases) {
        // Labels a failure with the method, the origin and the amount in eighths, so an amount of
        // 0.25 ends in 2.
        SCOPED_TRACE(static_cast<int>(c.method) * 100 + c.origin * 10 + static_cast<int>(c.amount * 8));
        // The same image serves all rows and keeps its settings, so each row sets all four.
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillClockwise(c.clockwise);
        img->SetFillAmount(c.amount);
        Canvas::ForceUpdateCanvases();
        const Mesh& m = img->GetMesh();
        float area = 0;
        bool covered = false;
        for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            Vec3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]],
                 d = m.vertices[m.triangles[t + 2]];
            // Twice the signed area of the triangle, negative when it runs clockwise. The sign is
            // flipped when summing, so the areas add up to a positive total.
            float cross = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
            EXPECT_LE(cross, 1e-3f);  // clockwise like the quads
            area += -cross / 2;
            auto side = [](Vec3 p, Vec3 q, Vec2 r) {
                return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
            };
            // In a clockwise triangle an inside point is on the right of all three edges, which
            // makes the products negative. Zero counts too, so a point on an edge is covered; the
            // full circle needs this, as its test point is the centre where the pieces meet.
            if (side(a, b, c.inside) <= 0 && side(b, d, c.inside) <= 0 && side(d, a, c.inside) <= 0) {
                covered = true;
            }
        }
        EXPECT_NEAR(area, c.area, 0.5f);
        EXPECT_TRUE(covered);
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            // The image spans -50 to 50 and its sprite is the whole texture, so x = 0 must map to
            // 0.5 wherever the fill cuts the shape.
            EXPECT_NEAR(m.uv[i].x, (m.vertices[i].x + 50) / 100, 1e-5f);  // uv follows position
        }
    }
}

TEST_F(GraphicTest, PixelAdjustPointSnapsOnPixelPerfectScreenCanvases) {
    engine::SceneObject* screen = ScreenCanvas(800, 600);
    RectTransform& rt = Element("g", screen, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {100.3f, 50.75f});
    auto* g = rt.Owner()->AddComponent<Graphic>();
    ExpectNear(g->PixelAdjustPoint({0, 0}), {0, 0});  // not pixel-perfect
    screen->GetComponent<engine::ui::Canvas>()->pixelPerfect = true;
    // The point is rounded in screen space and then converted back: (100.3, 50.75) snaps to (100,
    // 51), an offset of (-0.3, 0.25). The next point, (102.3, 52.75), snaps to (102, 53) and so
    // gets the same offset.
    ExpectNear(g->PixelAdjustPoint({0, 0}), {-0.3f, 0.25f});
    ExpectNear(g->PixelAdjustPoint({2, 2}), {1.7f, 2.25f});
}

TEST_F(GraphicTest, ImageWithoutSpriteAndRawImageUvRect) {
    auto* canvas = Canvas();
    auto* o = Make("img", canvas);
    auto* img = o->AddComponent<Image>();
    img->SetColor({0, 1, 0, 1});
    Canvas::ForceUpdateCanvases();
    // Without a sprite the image is still drawn, as a plain quad in its own colour.
    ASSERT_EQ(img->GetMesh().vertices.size(), 4u);
    EXPECT_EQ(img->GetMesh().colors[0], (Color32{0, 255, 0, 255}));

    auto* r = Make("raw", canvas)->AddComponent<RawImage>();
    r->SetTexture(std::make_shared<Texture>(Texture{"sheet", 128, 64}));
    r->SetUvRect({0.25f, 0.5f, 0.25f, 0.5f});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(r->GetMesh().uv[0], (Vec2{0.25f, 0.5f}));
    // The rect holds a position and a size, so the far corner is (0.25 + 0.25, 0.5 + 0.5).
    EXPECT_EQ(r->GetMesh().uv[2], (Vec2{0.5f, 1}));
    r->SetNativeSize();
    // The native size counts just the shown part of the texture: 128 * 0.25 = 32 and 64 * 0.5 =
    // 32.
    EXPECT_EQ(r->GetRectTransform().Size(), (Vec2{32, 32}));
}

}  // namespace
}  // namespace farsail::testing
