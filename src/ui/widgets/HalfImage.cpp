/*
 * Builds the meshes of three UI images: HalfImage completes a sprite with its mirror images,
 * SlopeImage draws a horizontally filled sprite as a slanted quad, and MeshRawImage draws the
 * triangles of a mesh with tiled texture coordinates. For the first two, OnPopulateMesh is the
 * gate: it leaves the mesh to Graphic unless the assigned sprite can be measured, and the
 * generators behind it use that sprite without asking again. Both take their outer rectangle from
 * DrawingDimensions. The static scratch arrays are shared between instances and hold values for
 * one build at a time, so builds must not overlap.
 */
#include "ui/widgets/HalfImage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/RectTransform.h"

using farsail::engine::Color32;
using farsail::engine::Log;
using farsail::engine::Rect;
using farsail::engine::Sprite;
using farsail::engine::TextureWrapMode;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::Vec4;
using farsail::engine::ui::Image;
using farsail::engine::ui::RectTransform;
using farsail::engine::ui::UIVertex;
using farsail::engine::ui::VertexHelper;

namespace {

// At four vertices a quad this allows 16250 quads, the figure the tile reduction below works with.
constexpr int64_t kVertexBudget = 65000;

// The simple drawing rectangle (x0, y0, x1, y1) of an image from the assigned sprite's
// padding and size, fitted to the sprite's aspect ratio when asked.
Vec4 DrawingDimensions(const Image& image, const Sprite& sprite, bool preserveAspect) {
    const Vec4 padding = sprite.padding;
    const Vec2 size{sprite.GetRect().width, sprite.GetRect().height};
    Rect r = image.GetPixelAdjustedRect();
    const float w = std::round(size.x);
    const float h = std::round(size.y);
    // Padding as fractions of the sprite: left, bottom, right, top. A sprite 100 wide with padding
    // 10 left and 20 right gives 0.1 and 0.8, so a rectangle from 0 to 200 is drawn from 20 to
    // 160.
    const Vec4 f{padding.x / w, padding.y / h, (w - padding.z) / w, (h - padding.w) / h};
    if (preserveAspect && size.x != 0 && size.y != 0) {
        const float a = size.x / size.y;
        const Vec2 pivot = image.GetRectTransform().Pivot();
        // A sprite wider in proportion than the rectangle keeps the full width and loses height;
        // otherwise it keeps the height and loses width. The pivot decides how the freed space is
        // split: a 2:1 sprite in 200 x 200 becomes 100 high and, with pivot 0.5, moves up by 50.
        if (a > r.width / r.height) {
            const float old = r.height;
            r.height = r.width / a;
            r.y += (old - r.height) * pivot.y;
        } else {
            const float old = r.width;
            r.width = r.height * a;
            r.x += (old - r.width) * pivot.x;
        }
    }
    return {r.x + r.width * f.x, r.y + r.height * f.y, r.x + r.width * f.z, r.y + r.height * f.w};
}

// A sprite that can be measured: an assigned one of non-zero size.
const Sprite* Measurable(const Image& image) {
    const Sprite* s = image.GetSprite();
    if (s == nullptr || s->GetRect().width <= 0 || s->GetRect().height <= 0) {
        return nullptr;
    }
    return s;
}

// A tile count for a span; 0 for spans or tiles that cannot be counted.
int64_t Count(float span, float tile) {
    // Written as negated comparisons so that NaN is turned away too.
    if (!(span > 0) || !(tile > 0)) {
        return 0;
    }
    // Rounds up because a last, partly visible tile still needs a quad: a span of 250 with tiles
    // of 100 counts 3.
    const double n = std::ceil(static_cast<double>(span) / static_cast<double>(tile));
    return std::isfinite(n) ? static_cast<int64_t>(n) : 0;
}

// Whole tiles in a computed count, 127.4 giving 127. Negative, infinite and NaN values give 0, and
// the callers then keep their tile size instead of dividing by the count.
int64_t FloorCount(float v) {
    return std::isfinite(v) && v > 0 ? static_cast<int64_t>(std::floor(v)) : 0;
}

}  // namespace

// ---------------------------------------------------------------- HalfImage

Vec2 HalfImage::s_VertScratch[4];
// Grid lines of the sliced mesh, shared by the instances. Entries 0 and 3 are the outer edges, 1
// and 2 the border lines; GenerateSlicedSprite writes all four before it reads them.
Vec2 HalfImage::s_UVScratch[4];

// Marks only the vertices for a rebuild; the rectangle keeps its size until SetNativeSize is
// called.
void HalfImage::mirrorType(MirrorType value) {
    if (value == _mirrorType) {
        return;
    }
    _mirrorType = value;
    SetVerticesDirty();
}

void HalfImage::AddQuad(VertexHelper& vertexHelper, Vec2 posMin, Vec2 posMax, Color32 color, Vec2 uvMin,
                        Vec2 uvMax) {
    farsail::engine::ui::AddQuad(vertexHelper, posMin, posMax, color, uvMin, uvMax);
}

// Needs a measurable sprite, since the result of Measurable is dereferenced directly.
// OnPopulateMesh checks this before it calls a generator.
Vec4 HalfImage::GetDrawingDimensions(bool shouldPreserveAspect) const {
    return DrawingDimensions(*this, *Measurable(*this), shouldPreserveAspect);
}

// Fits the borders (left, bottom, right, top) to the rectangle in two steps for each axis: first
// by the ratio of the adjusted to the own size, then by shrinking both borders if they do not fit
// together.
Vec4 HalfImage::GetAdjustedBorders(Vec4 border, const Rect& adjustedRect) const {
    const Rect o = GetRectTransform().GetRect();
    float b[4] = {border.x, border.y, border.z, border.w};
    const float adj[2] = {adjustedRect.width, adjustedRect.height};
    const float own[2] = {o.width, o.height};
    // Horizontal mirrors x, Vertical mirrors y, and Quarter passes both tests.
    const bool mirrored[2] = {_mirrorType != MirrorType::Vertical, _mirrorType != MirrorType::Horizontal};
    for (int axis = 0; axis < 2; ++axis) {
        if (own[axis] != 0) {
            const float ratio = adj[axis] / own[axis];
            b[axis] *= ratio;
            b[axis + 2] *= ratio;
        }
        // On a mirrored axis the near border appears at both ends, so it counts twice. A left
        // border of 20 in a width of 30 needs 40 and shrinks by 0.75 to 15; unmirrored borders of
        // 20 and 40 in the same width become 10 and 20.
        const float needed = mirrored[axis] ? 2 * b[axis] : b[axis] + b[axis + 2];
        if (needed != 0 && adj[axis] < needed) {
            const float ratio = adj[axis] / needed;
            b[axis] *= ratio;
            b[axis + 2] *= ratio;
        }
    }
    return {b[0], b[1], b[2], b[3]};
}

void HalfImage::OnPopulateMesh(VertexHelper& vh) {
    // An override sprite without an assigned one has no sprite values to mirror.
    if (ActiveSprite() == nullptr || Measurable(*this) == nullptr) {
        Graphic::OnPopulateMesh(vh);
        return;
    }
    switch (GetType()) {
        case Type::Simple:
            GenerateSimpleSprite(vh, PreserveAspect());
            break;
        case Type::Sliced:
            GenerateSlicedSprite(vh);
            break;
        case Type::Tiled:
            GenerateTiledSprite(vh);
            break;
        case Type::Filled:
            // The filled type has no generator here and yields an empty mesh.
            vh.Clear();
            break;
    }
}

void HalfImage::GenerateSimpleSprite(VertexHelper& vh, bool lPreserveAspect) {
    const Vec4 d = GetDrawingDimensions(lPreserveAspect);
    const float x0 = d.x, y0 = d.y, x1 = d.z, y1 = d.w;
    const bool splitX = _mirrorType == MirrorType::Horizontal || _mirrorType == MirrorType::Quarter;
    const bool splitY = _mirrorType == MirrorType::Vertical || _mirrorType == MirrorType::Quarter;
    // The sprite is drawn whole up to the middle of a mirrored axis and reversed beyond it. From 0
    // to 100 with a horizontal mirror, u runs from oL to oR at 50 and back to oL at 100.
    const float xm = splitX ? (x0 + x1) / 2 : x1;
    const float ym = splitY ? (y0 + y1) / 2 : y1;
    const Vec4 o = GetSprite()->OuterUV();
    const float oL = o.x, oB = o.y, oR = o.z, oT = o.w;
    const Color32 c = Color32::From(GetColor());

    vh.Clear();
    // The first quad is common to every mirror type: 0 bottom left, 1 top left, 2 top right, 3
    // bottom right. The cases below reuse these indices, so the order must stay. Each triangle
    // runs clockwise with y pointing up, in the mirrored parts too.
    vh.AddVert({x0, y0, 0}, c, {oL, oB});
    vh.AddVert({x0, ym, 0}, c, {oL, oT});
    vh.AddVert({xm, ym, 0}, c, {oR, oT});
    vh.AddVert({xm, y0, 0}, c, {oR, oB});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
    switch (_mirrorType) {
        case MirrorType::Horizontal:
            // Vertices 2 and 3 already carry oR at the seam, so the right half needs just two new
            // vertices, both back at oL.
            vh.AddVert({x1, y0, 0}, c, {oL, oB});
            vh.AddVert({x1, y1, 0}, c, {oL, oT});
            vh.AddTriangle(3, 2, 5);
            vh.AddTriangle(5, 4, 3);
            break;
        case MirrorType::Vertical:
            // The upper half shares the seam vertices 1 and 2 at oT and returns to oB at the top
            // edge.
            vh.AddVert({x0, y1, 0}, c, {oL, oB});
            vh.AddVert({x1, y1, 0}, c, {oR, oB});
            vh.AddTriangle(1, 4, 5);
            vh.AddTriangle(5, 2, 1);
            break;
        case MirrorType::Quarter:
            // Nine vertices form a 2 x 2 grid around vertex 2, the centre, where the four copies
            // meet at (oR, oT). The outer corners all show (oL, oB). The triangle pairs below
            // cover the lower right, upper right and upper left quarters in that order.
            vh.AddVert({x1, y0, 0}, c, {oL, oB});
            vh.AddVert({x1, ym, 0}, c, {oL, oT});
            vh.AddVert({x1, y1, 0}, c, {oL, oB});
            vh.AddVert({xm, y1, 0}, c, {oR, oB});
            vh.AddVert({x0, y1, 0}, c, {oL, oB});
            vh.AddTriangle(3, 2, 5);
            vh.AddTriangle(5, 4, 3);
            vh.AddTriangle(6, 5, 2);
            vh.AddTriangle(2, 7, 6);
            vh.AddTriangle(7, 2, 1);
            vh.AddTriangle(1, 8, 7);
            break;
    }
}

void HalfImage::GenerateSlicedSprite(VertexHelper& toFill) {
    const Sprite& sprite = *GetSprite();
    // Without borders there is nothing to slice; the simple mesh stretches over the rectangle with
    // no aspect correction.
    if (!sprite.HasBorder()) {
        GenerateSimpleSprite(toFill, false);
        return;
    }
    const Rect r = GetPixelAdjustedRect();
    const float ppu = PixelsPerUnit();
    // Borders and padding are in sprite pixels; dividing by the pixels per unit brings them to the
    // units of the rectangle.
    const Vec4 b = GetAdjustedBorders(sprite.Border() * (1.0f / ppu), r);
    const Vec4 d = sprite.padding * (1.0f / ppu);
    const Vec4 o = sprite.OuterUV();
    const Vec4 in = sprite.InnerUV();

    s_VertScratch[0] = {d.x, d.y};
    s_VertScratch[1] = {b.x, b.y};
    s_VertScratch[2] = {r.width - b.z, r.height - b.w};
    s_VertScratch[3] = {r.width - d.z, r.height - d.w};
    s_UVScratch[0] = {o.x, o.y};
    s_UVScratch[1] = {in.x, in.y};
    s_UVScratch[2] = {in.z, in.w};
    s_UVScratch[3] = {o.z, o.w};

    // Replaces the far border line set above by one as far from the edge as the near band is wide,
    // on both axes whatever the mirror type. With width 100, border 20 and no padding, the lines
    // lie at 0, 20, 80 and 100.
    s_VertScratch[2] = {r.width - (s_VertScratch[1].x - s_VertScratch[0].x),
                        r.height - (s_VertScratch[1].y - s_VertScratch[0].y)};
    // On a mirrored axis the far two coordinates repeat the near two in reverse, so the far band
    // shows the near border flipped. Entries 1 and 2 are then equal on that axis, and the middle
    // band stretches a single line of the texture.
    switch (_mirrorType) {
        case MirrorType::Horizontal:
            s_UVScratch[2] = {in.x, in.w};
            s_UVScratch[3] = {o.x, o.w};
            break;
        case MirrorType::Vertical:
            s_UVScratch[2] = {in.z, in.y};
            s_UVScratch[3] = {o.z, o.y};
            break;
        case MirrorType::Quarter:
            s_UVScratch[2] = {in.x, in.y};
            s_UVScratch[3] = {o.x, o.y};
            break;
    }
    // The lines were measured from the rectangle's corner; its position is added last.
    for (Vec2& p : s_VertScratch) {
        p += Vec2{r.x, r.y};
    }

    const Color32 c = Color32::From(GetColor());
    toFill.Clear();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // i counts columns and j rows, so 1, 1 is the centre cell; leaving it out gives a
            // hollow frame.
            if (!FillCenter() && i == 1 && j == 1) {
                continue;
            }
            AddQuad(toFill, {s_VertScratch[i].x, s_VertScratch[j].y},
                    {s_VertScratch[i + 1].x, s_VertScratch[j + 1].y}, c, {s_UVScratch[i].x, s_UVScratch[j].y},
                    {s_UVScratch[i + 1].x, s_UVScratch[j + 1].y});
        }
    }
}

void HalfImage::GenerateTiledSprite(VertexHelper& toFill) {
    const Sprite* sprite = GetSprite();
    Vec4 outer, inner, border;
    Vec2 spriteSize{100, 100};
    if (sprite != nullptr) {
        outer = sprite->OuterUV();
        inner = sprite->InnerUV();
        border = sprite->Border();
        spriteSize = {sprite->GetRect().width, sprite->GetRect().height};
    }
    const Rect r = GetPixelAdjustedRect();
    const float ppu = PixelsPerUnit();
    // A tile is the part of the sprite inside the borders: 100 pixels with borders of 20 on both
    // sides and one pixel per unit give 60.
    float tileW = (spriteSize.x - border.x - border.z) / ppu;
    float tileH = (spriteSize.y - border.y - border.w) / ppu;
    const Vec4 b = GetAdjustedBorders(border * (1.0f / ppu), r);

    // The area between the borders, measured from the rectangle's corner; shift adds the corner's
    // position to each quad.
    const float xMin = b.x, xMax = r.width - b.z;
    const float yMin = b.y, yMax = r.height - b.w;
    const Vec2 uvMin{inner.x, inner.y}, uvMax{inner.z, inner.w};
    const Color32 c = Color32::From(GetColor());
    toFill.Clear();
    // Borders that take up the whole sprite leave no middle part, so one tile spans the inner
    // area.
    if (tileW <= 0) {
        tileW = xMax - xMin;
    }
    if (tileH <= 0) {
        tileH = yMax - yMin;
    }

    const bool hasBorder = sprite != nullptr && sprite->HasBorder();
    const farsail::engine::Texture2D* texture = sprite != nullptr ? sprite->GetTexture() : nullptr;
    const bool repeats = texture != nullptr && texture->WrapMode() == TextureWrapMode::Repeat;
    const Vec2 shift{r.x, r.y};

    // One quad can stand for the whole grid if the texture repeats by itself. That needs the
    // Repeat wrap mode and a sprite that is neither packed nor bordered, as coordinates beyond the
    // sprite would otherwise reach other parts of the texture.
    if (sprite == nullptr || (!hasBorder && !sprite->packed && repeats)) {
        if (FillCenter() && tileW > 0 && tileH > 0) {
            // Tiles per axis, fractions included: a span of 250 with tiles of 100 gives 2.5, so
            // coordinates from 0 to 1 become 0 to 2.5.
            const Vec2 s{(xMax - xMin) / tileW, (yMax - yMin) / tileH};
            AddQuad(toFill, Vec2{xMin, yMin} + shift, Vec2{xMax, yMax} + shift, c,
                    {uvMin.x * s.x, uvMin.y * s.y}, {uvMax.x * s.x, uvMax.y * s.y});
        }
        return;
    }

    int64_t nW = 0, nH = 0;
    if (FillCenter()) {
        nW = Count(xMax - xMin, tileW);
        nH = Count(yMax - yMin, tileH);
        // With borders, the edge strips and corners add two columns and two rows to the grid.
        const int64_t vertices = hasBorder ? (nW + 2) * (nH + 2) * 4 : nW * nH * 4;
        if (vertices > kVertexBudget) {
            // No zero divisor arises: with borders it is at least 2, and without them a count of 0
            // gives 0 vertices and never gets here.
            const double ratio = hasBorder ? static_cast<double>(nW + 2) / static_cast<double>(nH + 2)
                                           : static_cast<double>(nW) / static_cast<double>(nH);
            // The two counts multiply to 16250, the quads the budget allows. A borderless grid of
            // 300 x 300 would need 360000 vertices; with ratio 1 both counts become 127, which
            // needs 64516.
            float tW = std::sqrt(static_cast<float>(16250.0 / ratio));
            float tH = static_cast<float>(tW * ratio);
            // The counts included the two border columns and rows, which are drawn in addition to
            // the inner tiles.
            if (hasBorder) {
                tW -= 2;
                tH -= 2;
            }
            nW = FloorCount(tW);
            nH = FloorCount(tH);
            // Enlarges the tiles so that the reduced number still spans the inner area.
            tileW = nW > 0 ? (xMax - xMin) / static_cast<float>(nW) : tileW;
            tileH = nH > 0 ? (yMax - yMin) / static_cast<float>(nH) : tileH;
        }
    } else if (hasBorder) {
        nW = Count(xMax - xMin, tileW);
        nH = Count(yMax - yMin, tileH);
        if ((nW + nH + 2) * 2 * 4 > kVertexBudget && nH > 0) {
            const double ratio = static_cast<double>(nW) / static_cast<double>(nH);
            // A frame has two strips of nW, two of nH and four corners. The corners are taken off
            // the 16250 quads first, leaving 16246 for the strips.
            const float tW = static_cast<float>(16246.0 / (2 * (1 + ratio)));
            const float tH = static_cast<float>(tW * ratio);
            nW = FloorCount(tW);
            nH = FloorCount(tH);
            tileW = nW > 0 ? (xMax - xMin) / static_cast<float>(nW) : tileW;
            tileH = nH > 0 ? (yMax - yMin) / static_cast<float>(nH) : tileH;
        }
    }

    const bool mirrorColumns = _mirrorType == MirrorType::Horizontal || _mirrorType == MirrorType::Quarter;
    const bool mirrorRows = _mirrorType == MirrorType::Vertical || _mirrorType == MirrorType::Quarter;
    // One tile span along an axis: its ends (clipped to the inner area) and the fraction kept.
    struct Span {
        float lo, hi, kept;
    };
    auto span = [](float min, float max, float tile, int64_t k) {
        const float lo = min + static_cast<float>(k) * tile;
        float hi = min + static_cast<float>(k + 1) * tile;
        float kept = 1;
        // The fraction must be taken before hi is clipped. With tiles of 100 and an end at 250,
        // tile 2 runs from 200 to 250 and keeps 0.5.
        if (hi > max) {
            kept = (max - lo) / (hi - lo);
            hi = max;
        }
        return Span{lo, hi, kept};
    };

    if (FillCenter()) {
        for (int64_t j = 0; j < nH; ++j) {
            const Span y = span(yMin, yMax, tileH, j);
            // cy is where a cut tile stops when drawn upright, my where it stops when drawn
            // reversed. For coordinates 0 to 1 and half a tile kept, the first runs from 0 to 0.5
            // and the second from 1 to 0.5, so the tile is cut, not squeezed.
            const float cy = y.kept < 1 ? uvMin.y + (uvMax.y - uvMin.y) * y.kept : uvMax.y;
            const float my = y.kept < 1 ? uvMax.y - (uvMax.y - uvMin.y) * y.kept : uvMin.y;
            // Odd rows are reversed and row 0 is upright, so neighbouring tiles meet at the same
            // edge of the sprite; columns work the same way.
            const bool rowMirrored = mirrorRows && (j % 2 == 1);
            for (int64_t i = 0; i < nW; ++i) {
                const Span x = span(xMin, xMax, tileW, i);
                const float cx = x.kept < 1 ? uvMin.x + (uvMax.x - uvMin.x) * x.kept : uvMax.x;
                const float mx = x.kept < 1 ? uvMax.x - (uvMax.x - uvMin.x) * x.kept : uvMin.x;
                const bool columnMirrored = mirrorColumns && (i % 2 == 1);
                // a belongs to the lower left corner of the quad and bb to the upper right;
                // mirroring an axis swaps the end that coordinate starts from.
                Vec2 a = uvMin, bb{cx, cy};
                if (columnMirrored && rowMirrored) {
                    a = uvMax;
                    bb = {mx, my};
                } else if (columnMirrored) {
                    a = {uvMax.x, uvMin.y};
                    bb = {mx, cy};
                } else if (rowMirrored) {
                    a = {uvMin.x, uvMax.y};
                    bb = {cx, my};
                }
                AddQuad(toFill, Vec2{x.lo, y.lo} + shift, Vec2{x.hi, y.hi} + shift, c, a, bb);
            }
        }
    }
    if (!hasBorder) {
        return;
    }
    const float oL = outer.x, oB = outer.y, oR = outer.z, oT = outer.w;
    const float iL = inner.x, iB = inner.y, iR = inner.z, iT = inner.w;
    // The left and right strips repeat once per tile row and are cut at the top like the centre
    // tiles, so both stay in step. Their width is the border's and is not tiled.
    for (int64_t j = 0; j < nH; ++j) {
        const Span y = span(yMin, yMax, tileH, j);
        const float cy = y.kept < 1 ? uvMin.y + (uvMax.y - uvMin.y) * y.kept : uvMax.y;
        AddQuad(toFill, Vec2{0, y.lo} + shift, Vec2{xMin, y.hi} + shift, c, {oL, iB}, {iL, cy});
        AddQuad(toFill, Vec2{xMax, y.lo} + shift, Vec2{r.width, y.hi} + shift, c, {iR, iB}, {oR, cy});
    }
    // The bottom and top strips do the same for each tile column, cut at the right.
    for (int64_t i = 0; i < nW; ++i) {
        const Span x = span(xMin, xMax, tileW, i);
        const float cx = x.kept < 1 ? uvMin.x + (uvMax.x - uvMin.x) * x.kept : uvMax.x;
        AddQuad(toFill, Vec2{x.lo, 0} + shift, Vec2{x.hi, yMin} + shift, c, {iL, oB}, {cx, iB});
        AddQuad(toFill, Vec2{x.lo, yMax} + shift, Vec2{x.hi, r.height} + shift, c, {iL, iT}, {cx, oT});
    }
    // The four corners are drawn once each, at border size.
    AddQuad(toFill, Vec2{0, 0} + shift, Vec2{xMin, yMin} + shift, c, {oL, oB}, {iL, iB});
    AddQuad(toFill, Vec2{xMax, 0} + shift, Vec2{r.width, yMin} + shift, c, {iR, oB}, {oR, iB});
    AddQuad(toFill, Vec2{0, yMax} + shift, Vec2{xMin, r.height} + shift, c, {oL, iT}, {iL, oT});
    AddQuad(toFill, Vec2{xMax, yMax} + shift, Vec2{r.width, r.height} + shift, c, {iR, iT}, {oR, oT});
}

void HalfImage::SetNativeSize() {
    const Sprite* sprite = GetSprite();
    if (sprite == nullptr) {
        return;
    }
    const float ppu = PixelsPerUnit();
    float w = sprite->GetRect().width / ppu;
    float h = sprite->GetRect().height / ppu;
    switch (_mirrorType) {
        case MirrorType::Horizontal:
            w *= 2;
            break;
        case MirrorType::Vertical:
            h *= 2;
            break;
        // Quarter lands here and doubles both sides, since the sprite covers a quarter of the
        // image: 100 x 50 at one pixel per unit becomes 200 x 100.
        default:
            w *= 2;
            h *= 2;
            break;
    }
    RectTransform& rt = GetRectTransform();
    // With the anchors together, the size delta is the size itself; with stretched anchors it
    // would be added to the parent's span.
    rt.SetAnchorMax(rt.AnchorMin());
    rt.SetSizeDelta({w, h});
    SetAllDirty();
}

// ---------------------------------------------------------------- SlopeImage

Vec3 SlopeImage::s_Xy[4];
// Corner buffers shared by the instances, in the order bottom left, top left, top right, bottom
// right. Each filled build writes all four corners before AddQuad reads them.
Vec3 SlopeImage::s_Uv[4];

namespace {
constexpr float kDegToRad = 0.017453292f;

// Brings angles above 360 back into one turn: 370 becomes 10, while 360 itself and negative values
// stay as they are.
float StoredAngle(float value) {
    return value > 360 ? std::fmod(value, 360.0f) : value;
}

std::string Str(float v) {
    return farsail::Format(v);
}
}  // namespace

void SlopeImage::slopeAngle(float value) {
    m_slopeAngle = StoredAngle(value);
    m_tanV = std::tan(m_slopeAngle * kDegToRad);
}

void SlopeImage::uvSlopeAngle(float value) {
    m_uvSlopeAngle = StoredAngle(value);
    m_uvTanV = std::tan(m_uvSlopeAngle * kDegToRad);
}

// Takes four free corners instead of two opposite ones, because the slanted shape is not an
// axis-aligned rectangle. Indices start at the current vertex count, so the quad can follow others
// in the same mesh.
void SlopeImage::AddQuad(VertexHelper& vertexHelper, const Vec3 (&quadPositions)[4], Color32 color,
                         const Vec3 (&quadUVs)[4]) {
    const int s = vertexHelper.CurrentVertCount();
    for (int i = 0; i < 4; ++i) {
        vertexHelper.AddVert(quadPositions[i], color, {quadUVs[i].x, quadUVs[i].y});
    }
    vertexHelper.AddTriangle(s, s + 1, s + 2);
    vertexHelper.AddTriangle(s + 2, s + 3, s);
}

// Has the same precondition as in HalfImage: a measurable sprite, checked in OnPopulateMesh.
Vec4 SlopeImage::GetDrawingDimensions(bool shouldPreserveAspect) const {
    return DrawingDimensions(*this, *Measurable(*this), shouldPreserveAspect);
}

void SlopeImage::OnPopulateMesh(VertexHelper& vh) {
    if (ActiveSprite() == nullptr || Measurable(*this) == nullptr) {
        Graphic::OnPopulateMesh(vh);
        return;
    }
    // The slant exists for the filled type alone; other types give an empty mesh.
    if (GetType() != Type::Filled) {
        vh.Clear();
        return;
    }
    GenerateFilledSprite(vh, PreserveAspect());
}

void SlopeImage::GenerateFilledSprite(VertexHelper& toFill, bool preserveAspect) {
    // Taken again from the stored angles, so each build matches them however they were set. Near
    // 90 degrees the tangent, and with it the offset, grows very large.
    m_tanV = std::tan(m_slopeAngle * kDegToRad);
    m_uvTanV = std::tan(m_uvSlopeAngle * kDegToRad);
    toFill.Clear();
    const float fill = FillAmount();
    if (fill < 0.001f) {
        return;
    }
    const Vec4 v = GetDrawingDimensions(preserveAspect);
    float x0 = v.x, y0 = v.y, x1 = v.z, y1 = v.w;
    const Vec4 outer = GetSprite()->OuterUV();
    float tx0 = outer.x, ty0 = outer.y, tx1 = outer.z, ty1 = outer.w;
    const bool horizontal = GetFillMethod() == FillMethod::Horizontal;
    if (horizontal) {
        // Origin 1 keeps the right edge in place, other values the left. From 0 to 200 with a fill
        // of 0.25, the first draws 150 to 200 and the second 0 to 50. The texture range is cut by
        // the same share, so the picture is not squeezed.
        if (FillOrigin() == 1) {
            x0 = x1 - (x1 - x0) * fill;
            tx0 = tx1 - (tx1 - tx0) * fill;
        } else {
            x1 = x0 + (x1 - x0) * fill;
            tx1 = tx0 + (tx1 - tx0) * fill;
        }
    }
    // The four bounds logged are those before the fill is cut, the texture values those after it.
    Log::Info("  fillOrigin:" + farsail::Format(FillOrigin()) + "  tan:" + Str(m_tanV) + " tmp_v:(" +
              Str(v.x) + ", " + Str(v.y) + ", " + Str(v.z) + ", " + Str(v.w) + ") tx0:" + Str(tx0) +
              " ty0:" + Str(ty0) + " tx1:" + Str(tx1) + " ty1:" + Str(ty1));
    // The top left corner moves right and the bottom right corner left by this amount. At 45
    // degrees, 200 wide and 100 high, the bottom edge runs from 0 to 100 and the top from 100 to
    // 200. An offset larger than the filled width makes the corners cross.
    const float offset = (y1 - y0) * m_tanV;
    s_Xy[0] = {x0, y0, 0};
    s_Xy[1] = {x0 + offset, y1, 0};
    s_Xy[2] = {x1, y1, 0};
    s_Xy[3] = {x1 - offset, y0, 0};
    // The texture has its own angle, so the picture can slant differently from the shape; 0 leaves
    // it upright.
    const float uvOffset = (ty1 - ty0) * m_uvTanV;
    Log::Info(" offset:" + Str(offset) + "  tanV:" + Str(m_tanV) + " uvOffset:" + Str(uvOffset));
    s_Uv[0] = {tx0, ty0, 0};
    s_Uv[1] = {tx0 + uvOffset, ty1, 0};
    s_Uv[2] = {tx1, ty1, 0};
    s_Uv[3] = {tx1 - uvOffset, ty0, 0};
    // The mesh was cleared at the start, so other fill methods log the error and draw nothing.
    if (!horizontal) {
        Log::Error("fillmethod only support Horizontal!");
        return;
    }
    AddQuad(toFill, s_Xy, Color32::From(GetColor()), s_Uv);
}

// ---------------------------------------------------------------- MeshRawImage

std::vector<UIVertex> MeshRawImage::SetVbo(const std::vector<Vec3>& vertices, const std::vector<Vec2>& uvs,
                                           Color32 color) const {
    std::vector<UIVertex> out(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        out[i].position = vertices[i];
        out[i].color = color;
        // Vertices beyond the end of uvs count as (0, 0) and so get the plain offset. That matters
        // for OnCreate, which does not compare the lengths as OnPopulateMesh does.
        const Vec2 uv = i < uvs.size() ? uvs[i] : Vec2{};
        // Tiling scales first and the offset is added unscaled: 0.5 with tiling 2 and offset 0.25
        // gives 1.25.
        out[i].uv0 = {uv.x * tiling.x + offset.x, uv.y * tiling.y + offset.y};
    }
    return out;
}

void MeshRawImage::OnCreate() {
    RawImage::OnCreate();
    if (const farsail::engine::Mesh* m = mesh.Get()) {
        _quad = SetVbo(m->vertices, m->uv, Color32::White());
        // The indices are copied once here, while OnPopulateMesh reads vertices and coordinates
        // from the mesh at each build. Changing the mesh later therefore leaves these indices in
        // use.
        triangles = m->triangles;
    }
}

void MeshRawImage::OnUpdate() {
    // Forces a rebuild every frame, so changes to the mesh's vertices, tiling or offset show
    // without a call from outside.
    SetAllDirty();
}

void MeshRawImage::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const farsail::engine::Mesh* m = mesh.Get();
    if (m == nullptr) {
        return;
    }
    const size_t count = m->vertices.size();
    // The copied indices may not suit the mesh's present vertices, so they are tested at each
    // build: with 4 vertices, 0 to 3 pass. An empty list passes as well.
    const bool indicesFit = std::all_of(triangles.begin(), triangles.end(),
                                        [count](int i) { return i >= 0 && static_cast<size_t>(i) < count; });
    if (m->uv.size() < count || !indicesFit) {
        // Builds are requested every frame, so the flag keeps the same error from filling the log.
        if (!m_reported) {
            m_reported = true;
            Log::Error(
                "MeshRawImage: mesh \"" + m->Name() + "\" cannot be drawn: " +
                (indicesFit ? "fewer texture coordinates than vertices" : "triangles name missing vertices"));
        }
        return;
    }
    // Replaces the white vertices from OnCreate with ones in the current colour.
    _quad = SetVbo(m->vertices, m->uv, Color32::From(GetColor()));
    vh.AddUIVertexStream(_quad, triangles);
}
