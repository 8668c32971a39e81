/*
 * Compares the meshes of three image widgets with worked-out corners: HalfImage draws a sprite
 * together with its mirror image, SlopeImage a horizontally filled quad with slanted sides, and
 * MeshRawImage a mesh handed to it. The fixture's At puts an element's lower-left corner at (0,
 * 0), so expected positions are plain offsets from that corner. Geometry is mostly checked after a
 * direct Rebuild; where the timing of rebuilds matters, the test runs frames and compares
 * RebuildCount.
 */
#include "ui/widgets/HalfImage.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/widgets/WidgetFixture.h"

namespace {

using farsail::engine::Engine;
using farsail::engine::LogLevel;
using farsail::engine::Mesh;
using farsail::engine::Rect;
using farsail::engine::SceneObject;
using farsail::engine::Sprite;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::ui::Image;
using farsail::engine::ui::RectTransform;
using Mirror = HalfImage::MirrorType;

class MeshImageTest : public farsail::testing::WidgetFixture {
protected:
    // An element with pivot (0, 0) at the canvas centre, so the mesh starts at (0, 0).
    template <class T>
    T* At(Vec2 size) {
        SceneObject* o = Obj(Element("img", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size));
        return o->AddComponent<T>();
    }
    static std::vector<Vec2> Positions(const Mesh& m) {
        std::vector<Vec2> out;
        for (const Vec3& v : m.vertices) {
            out.push_back({v.x, v.y});
        }
        return out;
    }
    static void ExpectPoints(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected,
                             const char* what) {
        ASSERT_EQ(actual.size(), expected.size()) << what;
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(actual[i].x, expected[i].x, 1e-4f) << what << " " << i;
            EXPECT_NEAR(actual[i].y, expected[i].y, 1e-4f) << what << " " << i;
        }
    }
};

// ---------------------------------------------------------------- HalfImage

TEST_F(MeshImageTest, SimpleMirrorsShareTheEdgeVertices) {
    // The sprite is the lower-left quarter of its texture: outer uv (0, 0)-(0.5, 0.5).
    Sprite* sprite = MakeSprite(200, 200, {0, 0, 100, 100});
    struct Case {
        Mirror type;
        std::vector<Vec2> pos, uv;
        std::vector<int> tris;
    };
    const float h = 0.5f;
    // Across a horizontal mirror u runs 0, 0.5, 0: the second half shares the vertices at x = 100
    // and goes back to the outer edge. Two quads thus need 6 vertices instead of 8, and the four
    // quads of Quarter 9 instead of 16. Indices are compared exactly, so vertex order and winding
    // are part of what is expected.
    const std::vector<Case> cases = {
        {Mirror::Horizontal,
         {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {200, 0}, {200, 100}},
         {{0, 0}, {0, h}, {h, h}, {h, 0}, {0, 0}, {0, h}},
         {0, 1, 2, 2, 3, 0, 3, 2, 5, 5, 4, 3}},
        {Mirror::Vertical,
         {{0, 0}, {0, 50}, {200, 50}, {200, 0}, {0, 100}, {200, 100}},
         {{0, 0}, {0, h}, {h, h}, {h, 0}, {0, 0}, {h, 0}},
         {0, 1, 2, 2, 3, 0, 1, 4, 5, 5, 2, 1}},
        {Mirror::Quarter,
         {{0, 0}, {0, 50}, {100, 50}, {100, 0}, {200, 0}, {200, 50}, {200, 100}, {100, 100}, {0, 100}},
         {{0, 0}, {0, h}, {h, h}, {h, 0}, {0, 0}, {0, h}, {0, 0}, {h, 0}, {0, 0}},
         {0, 1, 2, 2, 3, 0, 3, 2, 5, 5, 4, 3, 6, 5, 2, 2, 7, 6, 7, 2, 1, 1, 8, 7}},
    };
    for (const Case& c : cases) {
        HalfImage* image = At<HalfImage>({200, 100});
        image->SetSprite(sprite);
        image->mirrorType(c.type);
        image->Rebuild();
        ExpectPoints(Positions(image->GetMesh()), c.pos, "positions");
        ExpectPoints(image->GetMesh().uv, c.uv, "uv");
        EXPECT_EQ(image->GetMesh().triangles, c.tris);
        Engine::Get().DestroyImmediate(image->Owner());
    }
}

TEST_F(MeshImageTest, WritingTheCurrentMirrorTypeRebuildsNothing) {
    HalfImage* image = At<HalfImage>({200, 100});
    image->SetSprite(MakeSprite(100, 100, {0, 0, 100, 100}));
    RunFrames(1);
    // The first frame's rebuild is the baseline. A new HalfImage is Horizontal already, so writing
    // that must leave the count alone, while Quarter must add exactly one.
    const int built = image->RebuildCount();
    image->mirrorType(Mirror::Horizontal);
    RunFrames(1);
    EXPECT_EQ(image->RebuildCount(), built);
    image->mirrorType(Mirror::Quarter);
    RunFrames(1);
    EXPECT_EQ(image->RebuildCount(), built + 1);
    EXPECT_EQ(image->GetMesh().vertices.size(), 9u);
}

TEST_F(MeshImageTest, SlicedFarBordersTakeTheNearBordersWidths) {
    // Borders left 10, bottom 20, right 30, top 40 of a 100 x 100 sprite: inner uv (0.1, 0.2)-(0.7, 0.6).
    Sprite* sprite = MakeSprite(100, 100, {0, 0, 100, 100}, {10, 20, 30, 40});
    for (bool fillCenter : {true, false}) {
        HalfImage* image = At<HalfImage>({200, 100});
        image->SetSprite(sprite);
        image->SetType(Image::Type::Sliced);
        image->SetFillCenter(fillCenter);
        image->Rebuild();
        const Mesh& m = image->GetMesh();
        // Nine quads of four vertices make 36, and leaving out the centre makes 32. The top-right
        // corner is last either way, so it can be found from the end.
        ASSERT_EQ(m.vertices.size(), fillCenter ? 36u : 32u);
        // The last quad is the top-right corner: the left border's width, the bottom border's height,
        // drawn with the near corner's texture mirrored (from the inner edge back to the outer one).
        const size_t q = m.vertices.size() - 4;
        EXPECT_NEAR(m.vertices[q].x, 190, 1e-4f);
        EXPECT_NEAR(m.vertices[q].y, 80, 1e-4f);
        EXPECT_NEAR(m.vertices[q + 2].x, 200, 1e-4f);
        EXPECT_NEAR(m.vertices[q + 2].y, 100, 1e-4f);
        // Only u is mirrored here, from 0.1 back to 0. v runs on from 0.6 to 1, so the texture's
        // 40-high top border is squeezed into the 20 units taken from the bottom border.
        farsail::testing::ExpectNear(m.uv[q], {0.1f, 0.6f});
        farsail::testing::ExpectNear(m.uv[q + 2], {0, 1});
        Engine::Get().DestroyImmediate(image->Owner());
    }
    // Without a border a sliced image is drawn as a simple one, preserve-aspect ignored.
    HalfImage* plain = At<HalfImage>({200, 100});
    // A 50 x 100 sprite would not fill a 200 x 100 rectangle if its aspect were kept; vertex 4,
    // the lower-right corner, at x = 200 shows the full width.
    plain->SetSprite(MakeSprite(100, 100, {0, 0, 50, 100}));
    plain->SetType(Image::Type::Sliced);
    plain->SetPreserveAspect(true);
    plain->Rebuild();
    ASSERT_EQ(plain->GetMesh().vertices.size(), 6u);
    EXPECT_NEAR(plain->GetMesh().vertices[4].x, 200, 1e-4f);
}

TEST_F(MeshImageTest, TiledMirrorsEverySecondColumnAndClipsTheLast) {
    // 100 x 100 tiles in 350 x 100: three full columns and half a fourth (mirrored).
    HalfImage* image = At<HalfImage>({350, 100});
    image->SetSprite(MakeSprite(100, 100, {0, 0, 100, 100}));
    image->SetType(Image::Type::Tiled);
    image->Rebuild();
    const Mesh& m = image->GetMesh();
    ASSERT_EQ(m.vertices.size(), 16u);
    struct Column {
        float x0, x1;
        Vec2 uvA, uvB;
    };
    // Opposite corners of each column. Columns 0 and 2 run u from 0 to 1, and 1 and 3 run it
    // backwards from 1. The last column is cut at half a tile, so its u stops at 0.5 instead of
    // reaching 0.
    const Column columns[4] = {{0, 100, {0, 0}, {1, 1}},
                               {100, 200, {1, 0}, {0, 1}},
                               {200, 300, {0, 0}, {1, 1}},
                               {300, 350, {1, 0}, {0.5f, 1}}};
    for (int i = 0; i < 4; ++i) {
        const size_t q = static_cast<size_t>(i) * 4;
        EXPECT_NEAR(m.vertices[q].x, columns[i].x0, 1e-4f) << i;
        EXPECT_NEAR(m.vertices[q + 2].x, columns[i].x1, 1e-4f) << i;
        farsail::testing::ExpectNear(m.uv[q], columns[i].uvA);
        farsail::testing::ExpectNear(m.uv[q + 2], columns[i].uvB);
    }
}

TEST_F(MeshImageTest, TiledImagesStayWithinTheVertexBudgetSilently) {
    // 1-pixel tiles over 1000 x 1000 would need four million vertices.
    HalfImage* image = At<HalfImage>({1000, 1000});
    image->SetSprite(MakeSprite(1, 1, {0, 0, 1, 1}));
    image->SetType(Image::Type::Tiled);
    log.Clear();
    image->Rebuild();
    const Mesh& m = image->GetMesh();
    // 127 tiles a side give 127 * 127 * 4 = 64,516 vertices, where 128 would give 65,536. The tile
    // grows from 1 to 1000 / 127, about 7.87 units, so the smaller grid still covers the
    // rectangle. Vertex 2 is the far corner of the first tile and so shows its width.
    EXPECT_EQ(m.vertices.size(), 127u * 127u * 4u);
    EXPECT_NEAR(m.vertices[2].x, 1000.0f / 127.0f, 1e-3f) << "the tiles grew";
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MeshImageTest, NativeSizeIsTheWholeMirroredPictureWithAnchorsCollapsed) {
    Sprite* sprite = MakeSprite(64, 32, {0, 0, 64, 32});
    struct Case {
        Mirror type;
        Vec2 size;
    };
    for (const Case& c : {Case{Mirror::Horizontal, {128, 32}}, Case{Mirror::Vertical, {64, 64}},
                          Case{Mirror::Quarter, {128, 64}}}) {
        // The anchors start out stretched, so that the test sees the maximum brought down to the
        // minimum, (0.2, 0.1). With both equal, the element's size no longer depends on its
        // parent's.
        RectTransform& rt = Element("n", canvas, {0.2f, 0.1f}, {0.8f, 0.9f});
        HalfImage* image = Obj(rt)->AddComponent<HalfImage>();
        // Written to the field without going through the setter, since the test reads the size and
        // needs no mesh.
        image->_mirrorType = c.type;
        image->SetSprite(sprite);
        image->SetNativeSize();
        farsail::testing::ExpectNear(rt.Size(), c.size);
        farsail::testing::ExpectNear(rt.AnchorMax(), {0.2f, 0.1f});
    }
}

TEST_F(MeshImageTest, HalfImagesThatCannotMirrorDrawThePlainRectangleOrNothing) {
    // An override sprite without an assigned sprite: the plain rectangle, no 0 / 0.
    HalfImage* over = At<HalfImage>({200, 100});
    over->SetOverrideSprite(MakeSprite(100, 100, {0, 0, 100, 100}));
    over->Rebuild();
    ASSERT_EQ(over->GetMesh().vertices.size(), 4u);
    farsail::testing::ExpectNear(over->GetMesh().vertices[2], {200, 100, 0});
    farsail::testing::ExpectNear(over->GetMesh().uv[2], {1, 1});
    // A filled HalfImage draws nothing.
    HalfImage* filled = At<HalfImage>({200, 100});
    filled->SetSprite(MakeSprite(100, 100, {0, 0, 100, 100}));
    filled->SetType(Image::Type::Filled);
    filled->Rebuild();
    EXPECT_TRUE(filled->GetMesh().vertices.empty());
}

// ---------------------------------------------------------------- SlopeImage

TEST_F(MeshImageTest, SlopeImageLeansBothEdgesAndFillsFromEitherSide) {
    Sprite* sprite = MakeSprite(100, 100, {0, 0, 100, 100});
    SlopeImage* image = At<SlopeImage>({200, 100});
    image->SetSprite(sprite);
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Horizontal);
    image->slopeAngle(45);
    log.Clear();
    image->Rebuild();
    // The tangent of 45 degrees is 1, so over a height of 100 each side leans by 100: the top-left
    // corner moves from 0 to 100 and the bottom-right one from 200 back to 100. The outline stays
    // inside the rectangle.
    ExpectPoints(Positions(image->GetMesh()), {{0, 0}, {100, 100}, {200, 100}, {100, 0}}, "45 degrees");
    EXPECT_EQ(image->GetMesh().triangles, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    std::vector<std::string> info;
    for (const auto& line : log.Lines()) {
        info.push_back(line.message);
    }
    ASSERT_EQ(info.size(), 2u) << "two lines per rebuild";
    // Searching backwards from position 0 and finding the text at 0 amounts to a starts-with test.
    // The leading spaces are part of the match, so a change to the log format breaks this check.
    EXPECT_EQ(info[0].rfind("  fillOrigin:0  tan:", 0), 0u) << info[0];
    EXPECT_EQ(info[1].rfind(" offset:", 0), 0u) << info[1];
    EXPECT_NE(info[1].find("uvOffset:0"), std::string::npos) << info[1];

    // Angle 0 gives upright sides. Origin 1 fills from the right, so half of 200 covers x from 100
    // to 200 and takes u from 0.5 to 1: the texture is cut, not squeezed.
    image->slopeAngle(0);
    image->SetFillOrigin(1);
    image->SetFillAmount(0.5f);
    image->Rebuild();
    ExpectPoints(Positions(image->GetMesh()), {{100, 0}, {100, 100}, {200, 100}, {200, 0}}, "right half");
    ExpectPoints(image->GetMesh().uv, {{0.5f, 0}, {0.5f, 1}, {1, 1}, {1, 0}}, "right half of the texture");

    // This share of 200 would be a sliver 0.1 wide; an amount so close to zero has to give an
    // empty mesh instead.
    image->SetFillAmount(0.0005f);
    image->Rebuild();
    EXPECT_TRUE(image->GetMesh().vertices.empty());
}

TEST_F(MeshImageTest, SlopeAnglesAboveAFullTurnAreReduced) {
    SlopeImage* image = At<SlopeImage>({10, 10});
    struct Case {
        float written, stored;
    };
    // Whole turns come off only above 360: 400 - 360 = 40 and 725 - 720 = 5, while 360 itself and
    // -30 are stored as written. Both angle setters follow the same rule.
    for (const Case& c : {Case{400, 40}, Case{-30, -30}, Case{360, 360}, Case{725, 5}}) {
        image->slopeAngle(c.written);
        EXPECT_FLOAT_EQ(image->slopeAngle(), c.stored) << c.written;
        image->uvSlopeAngle(c.written);
        EXPECT_FLOAT_EQ(image->uvSlopeAngle(), c.stored) << c.written;
    }
}

TEST_F(MeshImageTest, SlopeImageDrawsNothingForOtherFillMethodsAndTypes) {
    SlopeImage* image = At<SlopeImage>({200, 100});
    image->SetSprite(MakeSprite(100, 100, {0, 0, 100, 100}));
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Vertical);
    log.Clear();
    image->Rebuild();
    EXPECT_TRUE(image->GetMesh().vertices.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fillmethod only support Horizontal!"));
    // The two info lines of a rebuild are logged even when the fill method is refused, in addition
    // to the error.
    EXPECT_EQ(log.Count(LogLevel::Info), 2u);
    image->SetType(Image::Type::Simple);
    image->Rebuild();
    EXPECT_TRUE(image->GetMesh().vertices.empty());
}

// ---------------------------------------------------------------- MeshRawImage

TEST_F(MeshImageTest, MeshRawImageDrawsItsMeshWithTilingAndOffsetEveryFrame) {
    // Ownership goes to the engine; the test keeps the raw pointer and later edits the mesh
    // through it.
    Mesh* mesh = Engine::Get().Adopt(std::make_unique<Mesh>());
    mesh->vertices = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}};
    mesh->uv = {{0.25f, 0.5f}, {0, 1}, {1, 1}};
    mesh->triangles = {0, 1, 2};
    // The object is held back until mesh, tiling and offset are set, because the widget takes its
    // triangles from the mesh when Activate brings it to life.
    SceneObject* o = Pending("raw");
    MeshRawImage* image = o->AddComponent<MeshRawImage>();
    image->mesh = mesh;
    image->tiling = {2, 2};
    image->offset = {0.5f, 0};
    Activate(o);
    EXPECT_EQ(image->triangles, mesh->triangles) << "taken when created";
    RunFrames(1);
    const Mesh& m = image->GetMesh();
    ASSERT_EQ(m.vertices.size(), 3u);
    // Each uv is multiplied by the tiling and then shifted: (0.25 * 2 + 0.5, 0.5 * 2) = (1, 1),
    // and for the last vertex (1 * 2 + 0.5, 1 * 2) = (2.5, 2).
    farsail::testing::ExpectNear(m.uv[0], {1.0f, 1.0f});
    farsail::testing::ExpectNear(m.uv[2], {2.5f, 2.0f});
    EXPECT_EQ(m.triangles, (std::vector<int>{0, 1, 2}));
    const int built = image->RebuildCount();
    RunFrames(2);
    EXPECT_EQ(image->RebuildCount(), built + 2) << "rebuilt every frame";

    // Two uvs are left for three vertices. The widget must then draw nothing, and although three
    // frames run, the error may appear just once.
    mesh->uv.pop_back();
    log.Clear();
    RunFrames(3);
    EXPECT_TRUE(image->GetMesh().vertices.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "logged once";

    image->mesh = nullptr;
    RunFrames(1);
    EXPECT_TRUE(image->GetMesh().vertices.empty());
}

}  // namespace
