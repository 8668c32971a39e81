/*
 * Builds the meshes of sprite and texture elements. When Graphic::Rebuild calls
 * Image::OnPopulateMesh, the image type selects a generator: a single quad, a nine-part grid,
 * repeated tiles or a partial fill. PixelsPerUnit converts sprite pixels to element units for both
 * the preferred sizes and the bordered layouts, while GetDrawingDimensions supplies the padded
 * rectangle for simple and filled images. Wherever geometry is cut short, the texture coordinates
 * are cut by the same share, so the picture is cropped and not squeezed. RawImage skips all this
 * and maps a rectangle of its texture onto one quad.
 */
#include "platform/engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/engine/ui/Canvas.h"

namespace farsail::engine::ui {

// ---------------------------------------------------------------- image

void Image::SetSprite(Sprite* sprite) {
    if (sprite != m_sprite.Get()) {
        m_sprite = sprite;
        // The sprite determines the preferred size as well as the mesh, so layout is marked dirty
        // too.
        SetAllDirty();
    }
}

void Image::SetOverrideSprite(Sprite* sprite) {
    if (sprite != m_override.Get()) {
        m_override = sprite;
        SetAllDirty();
    }
}

// Gives sprite pixels per element unit: a sprite at 200 on a canvas with reference 100 yields 2,
// so 64 pixels cover 32 units. A missing sprite or canvas counts as 100, and a zero reference
// gives 1 instead of a division by zero.
float Image::PixelsPerUnit() const {
    float spritePpu = ActiveSprite() != nullptr ? ActiveSprite()->PixelsPerUnit() : 100.0f;
    Canvas* canvas = GetCanvas();
    float reference = canvas != nullptr ? canvas->referencePixelsPerUnit : 100.0f;
    return reference != 0 ? spritePpu / reference : 1.0f;
}

void Image::SetNativeSize() {
    Sprite* sprite = ActiveSprite();
    if (sprite == nullptr) {
        return;
    }
    float ppu = PixelsPerUnit();
    RectTransform& rt = GetRectTransform();
    // Both anchors must meet in one point first, so that the size delta is the element's full size
    // and not an addition to a stretched span.
    rt.SetAnchorMax(rt.AnchorMin());
    rt.SetSizeDelta({sprite->GetRect().width / ppu, sprite->GetRect().height / ppu});
    SetAllDirty();
}

float Image::PreferredWidth() const {
    const Sprite* s = ActiveSprite();
    if (s == nullptr) {
        return 0;
    }
    // These types can stretch or repeat their middle, so they ask only for room for the borders:
    // left 10 and right 14 at 2 pixels per unit give 12. Without borders the preferred width is 0.
    if (m_type == Type::Sliced || m_type == Type::Tiled) {
        return (s->Border().x + s->Border().z) / PixelsPerUnit();
    }
    return s->GetRect().width / PixelsPerUnit();
}

float Image::PreferredHeight() const {
    const Sprite* s = ActiveSprite();
    if (s == nullptr) {
        return 0;
    }
    if (m_type == Type::Sliced || m_type == Type::Tiled) {
        return (s->Border().y + s->Border().w) / PixelsPerUnit();
    }
    return s->GetRect().height / PixelsPerUnit();
}

// Returns the drawn area as (xMin, yMin, xMax, yMax) in element space. Padding is applied as a
// share of the sprite size, so a left padding of 10 on a 100-pixel sprite leaves 20 units free in
// a rectangle 200 wide.
Vec4 Image::GetDrawingDimensions(bool preserveAspect) const {
    const Sprite* s = ActiveSprite();
    Vec4 padding = s != nullptr ? s->padding : Vec4{};
    Vec2 size = s != nullptr ? Vec2{s->GetRect().width, s->GetRect().height} : Vec2{};
    Rect r = GetPixelAdjustedRect();
    float w = std::round(size.x), h = std::round(size.y);
    // A sprite without area has no shares to compute, so the full rectangle is used.
    Vec4 f = (w > 0 && h > 0) ? Vec4{padding.x / w, padding.y / h, (w - padding.z) / w, (h - padding.w) / h}
                              : Vec4{0, 0, 1, 1};
    if (preserveAspect && size.x > 0 && size.y > 0 && r.height != 0) {
        float spriteRatio = size.x / size.y;
        Vec2 pivot = GetRectTransform().Pivot();
        // The sprite is relatively wider than the rectangle, so the width stays and the height
        // shrinks. The pivot splits the space gained: a 200x100 sprite in a 100x100 rectangle gets
        // height 50, and with pivot.y 0.5 moves up by 25.
        if (spriteRatio > r.width / r.height) {
            float old = r.height;
            r.height = r.width / spriteRatio;
            r.y += (old - r.height) * pivot.y;
        } else {
            float old = r.width;
            r.width = r.height * spriteRatio;
            r.x += (old - r.width) * pivot.x;
        }
    }
    return {r.x + r.width * f.x, r.y + r.height * f.y, r.x + r.width * f.z, r.y + r.height * f.w};
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    // Without a sprite the element is a plain coloured rectangle, whatever its type or fill
    // amount.
    if (ActiveSprite() == nullptr) {
        Graphic::OnPopulateMesh(vh);
        return;
    }
    vh.Clear();
    switch (m_type) {
        case Type::Simple:
            GenerateSimple(vh);
            break;
        case Type::Sliced:
            GenerateSliced(vh);
            break;
        case Type::Tiled:
            GenerateTiled(vh);
            break;
        case Type::Filled:
            GenerateFilled(vh);
            break;
    }
}

void Image::GenerateSimple(VertexHelper& vh) const {
    Vec4 d = GetDrawingDimensions(m_preserveAspect);
    Vec4 uv = ActiveSprite()->OuterUV();
    AddQuad(vh, {d.x, d.y}, {d.z, d.w}, Color32::From(GetColor()), {uv.x, uv.y}, {uv.z, uv.w});
}

namespace {
// Borders fitted to the rectangle: shrunk in proportion when they do not fit.
Vec4 AdjustedBorders(Vec4 border, const Rect& r) {
    float b[4] = {border.x, border.y, border.z, border.w};
    float size[2] = {r.width, r.height};
    for (int axis = 0; axis < 2; ++axis) {
        // Opposite borders sit two entries apart: left with right, bottom with top. Borders of 30
        // and 10 in a width of 20 get ratio 0.5 and become 15 and 5, which meet with no middle
        // left between them.
        float combined = b[axis] + b[axis + 2];
        if (combined != 0 && size[axis] < combined) {
            float ratio = size[axis] / combined;
            b[axis] *= ratio;
            b[axis + 2] *= ratio;
        }
    }
    return {b[0], b[1], b[2], b[3]};
}
}  // namespace

void Image::GenerateSliced(VertexHelper& vh) const {
    const Sprite& s = *ActiveSprite();
    // Nothing to slice without borders. This path follows the aspect setting and draws the centre
    // regardless of m_fillCenter.
    if (!s.HasBorder()) {
        GenerateSimple(vh);
        return;
    }
    float ppu = PixelsPerUnit();
    Rect r = GetPixelAdjustedRect();
    Vec4 b = AdjustedBorders(s.Border() * (1 / ppu), r);
    Vec4 p = s.padding * (1 / ppu);
    Vec2 pos[4] = {{p.x, p.y}, {b.x, b.y}, {r.width - b.z, r.height - b.w}, {r.width - p.z, r.height - p.w}};
    Vec2 uv[4] = {{s.OuterUV().x, s.OuterUV().y},
                  {s.InnerUV().x, s.InnerUV().y},
                  {s.InnerUV().z, s.InnerUV().w},
                  {s.OuterUV().z, s.OuterUV().w}};
    // The lines were measured from the rectangle's lower left corner; this moves them into element
    // space.
    for (Vec2& v : pos) {
        v += Vec2{r.x, r.y};
    }
    Color32 c = Color32::From(GetColor());
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            // Leaving out the middle cell gives a frame of 8 quads.
            if (!m_fillCenter && x == 1 && y == 1) {
                continue;
            }
            AddQuad(vh, {pos[x].x, pos[y].y}, {pos[x + 1].x, pos[y + 1].y}, c, {uv[x].x, uv[y].y},
                    {uv[x + 1].x, uv[y + 1].y});
        }
    }
}

void Image::GenerateTiled(VertexHelper& vh) const {
    const Sprite& s = *ActiveSprite();
    float ppu = PixelsPerUnit();
    Rect r = GetPixelAdjustedRect();
    Vec4 b = AdjustedBorders(s.Border() * (1 / ppu), r);
    // A tile is the sprite without its borders: 64 pixels with 8 on both sides at 1 pixel per unit
    // makes 48 units.
    float tileW = (s.GetRect().width - s.Border().x - s.Border().z) / ppu;
    float tileH = (s.GetRect().height - s.Border().y - s.Border().w) / ppu;
    float xMin = b.x, xMax = r.width - b.z, yMin = b.y, yMax = r.height - b.w;
    Vec2 uvMin{s.InnerUV().x, s.InnerUV().y}, uvMax{s.InnerUV().z, s.InnerUV().w};
    Color32 c = Color32::From(GetColor());
    // When the borders use up the whole sprite, one tile spans the area, which also avoids
    // dividing by zero below.
    if (tileW <= 0) {
        tileW = xMax - xMin;
    }
    if (tileH <= 0) {
        tileH = yMax - yMin;
    }
    Vec2 o{r.x, r.y};
    // A repeating texture can tile by itself on one quad. A packed sprite shares its texture with
    // others, so coordinates beyond its own area would show its neighbours, and borders need quads
    // of their own.
    bool repeatTexture = !s.HasBorder() && !s.packed && s.GetTexture() != nullptr &&
                         s.GetTexture()->WrapMode() == TextureWrapMode::Repeat;
    if (repeatTexture) {
        if (m_fillCenter && tileW > 0 && tileH > 0) {
            // An area 250 wide with tiles of 100 gives scale 2.5, so the texture runs through two
            // and a half times.
            Vec2 scale{(xMax - xMin) / tileW, (yMax - yMin) / tileH};
            AddQuad(vh, Vec2{xMin, yMin} + o, Vec2{xMax, yMax} + o, c, {uvMin.x * scale.x, uvMin.y * scale.y},
                    {uvMax.x * scale.x, uvMax.y * scale.y});
        }
        return;
    }
    // Tiles as quads, the last row and column clipped with their texture coordinates.
    auto span = [](float lo, float hi, float tile, int i, float uvLo, float uvHi, float& a, float& bEnd,
                   float& uvEnd) {
        a = lo + i * tile;
        bEnd = lo + (i + 1) * tile;
        uvEnd = uvHi;
        // The last tile may stick out past the area. With lo 0, hi 250, tile 100 and i 2 it runs
        // from 200 to 300, so it is cut at 250 and its texture range is halved.
        if (bEnd > hi) {
            uvEnd = uvLo + (uvHi - uvLo) * (hi - a) / (bEnd - a);
            bEnd = hi;
        }
    };
    // Rounded up so that a partial tile counts: 250 / 100 gives 3. An empty area gives no tiles.
    int nW = tileW > 0 ? static_cast<int>(std::ceil((xMax - xMin) / tileW)) : 0;
    int nH = tileH > 0 ? static_cast<int>(std::ceil((yMax - yMin) / tileH)) : 0;
    constexpr long kMaxQuads = 65000 / 4;
    if (static_cast<long>(nW) * nH > kMaxQuads) {
        float ratio = static_cast<float>(nW) / static_cast<float>(nH);
        float tw = std::sqrt(kMaxQuads / ratio), th = tw * ratio;
        nW = std::max(1, static_cast<int>(tw));
        nH = std::max(1, static_cast<int>(th));
        tileW = (xMax - xMin) / nW;
        tileH = (yMax - yMin) / nH;
    }
    if (m_fillCenter) {
        for (int j = 0; j < nH; ++j) {
            float y1, y2, cy;
            span(yMin, yMax, tileH, j, uvMin.y, uvMax.y, y1, y2, cy);
            for (int i = 0; i < nW; ++i) {
                float x1, x2, cx;
                span(xMin, xMax, tileW, i, uvMin.x, uvMax.x, x1, x2, cx);
                AddQuad(vh, Vec2{x1, y1} + o, Vec2{x2, y2} + o, c, uvMin, {cx, cy});
            }
        }
    }
    if (!s.HasBorder()) {
        return;
    }
    Vec4 ou = s.OuterUV(), iu = s.InnerUV();
    // Left and right borders repeat along the height in step with the tiles, and are clipped like
    // them. They are drawn even when the centre is not filled.
    for (int j = 0; j < nH; ++j) {
        float y1, y2, cy;
        span(yMin, yMax, tileH, j, uvMin.y, uvMax.y, y1, y2, cy);
        AddQuad(vh, Vec2{0, y1} + o, Vec2{xMin, y2} + o, c, {ou.x, iu.y}, {iu.x, cy});
        AddQuad(vh, Vec2{xMax, y1} + o, Vec2{r.width, y2} + o, c, {iu.z, iu.y}, {ou.z, cy});
    }
    // The bottom and top borders do the same along the width.
    for (int i = 0; i < nW; ++i) {
        float x1, x2, cx;
        span(xMin, xMax, tileW, i, uvMin.x, uvMax.x, x1, x2, cx);
        AddQuad(vh, Vec2{x1, 0} + o, Vec2{x2, yMin} + o, c, {iu.x, ou.y}, {cx, iu.y});
        AddQuad(vh, Vec2{x1, yMax} + o, Vec2{x2, r.height} + o, c, {iu.x, iu.w}, {cx, ou.w});
    }
    // The corners are drawn once and never repeated, using the fitted border sizes.
    AddQuad(vh, Vec2{0, 0} + o, Vec2{xMin, yMin} + o, c, {ou.x, ou.y}, {iu.x, iu.y});
    AddQuad(vh, Vec2{xMax, 0} + o, Vec2{r.width, yMin} + o, c, {iu.z, ou.y}, {ou.z, iu.y});
    AddQuad(vh, Vec2{0, yMax} + o, Vec2{xMin, r.height} + o, c, {ou.x, iu.w}, {iu.x, ou.w});
    AddQuad(vh, Vec2{xMax, yMax} + o, Vec2{r.width, r.height} + o, c, {iu.z, iu.w}, {ou.z, ou.w});
}

void Image::GenerateFilled(VertexHelper& vh) const {
    // Leaves the mesh empty, as OnPopulateMesh has already cleared it.
    if (m_fillAmount < 0.001f) {
        return;
    }
    Vec4 d = GetDrawingDimensions(m_preserveAspect);
    Vec4 uv = ActiveSprite()->OuterUV();
    if (m_fillMethod == FillMethod::Horizontal) {
        // Origin 1 keeps the right end fixed, any other value the left. From 0 to 200 at fill
        // 0.25, origin 1 draws 150 to 200 and takes the last quarter of the texture range.
        if (m_fillOrigin == 1) {
            d.x = d.z - (d.z - d.x) * m_fillAmount;
            uv.x = uv.z - (uv.z - uv.x) * m_fillAmount;
        } else {
            d.z = d.x + (d.z - d.x) * m_fillAmount;
            uv.z = uv.x + (uv.z - uv.x) * m_fillAmount;
        }
    } else if (m_fillMethod == FillMethod::Vertical) {
        // Here origin 1 keeps the top edge fixed, any other value the bottom.
        if (m_fillOrigin == 1) {
            d.y = d.w - (d.w - d.y) * m_fillAmount;
            uv.y = uv.w - (uv.w - uv.y) * m_fillAmount;
        } else {
            d.w = d.y + (d.w - d.y) * m_fillAmount;
            uv.w = uv.y + (uv.w - uv.y) * m_fillAmount;
        }
    }
    if (m_fillMethod == FillMethod::Horizontal || m_fillMethod == FillMethod::Vertical) {
        AddQuad(vh, {d.x, d.y}, {d.z, d.w}, Color32::From(GetColor()), {uv.x, uv.y}, {uv.z, uv.w});
        return;
    }
    GenerateRadial(vh, d, uv);
}

// A radial fill is the part of the drawing rectangle seen from a centre within an
// angle range: 360 turns about the middle (origin 0 bottom, 1 right, 2 top, 3 left),
// 180 about an edge's midpoint (0 bottom, 1 left, 2 top, 3 right), 90 about a
// corner (0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right). Clockwise fills
// start at the counter-clockwise end of the range. The part is drawn as a fan from
// the centre through the rectangle's corners inside the swept range.
void Image::GenerateRadial(VertexHelper& vh, Vec4 d, Vec4 uv) const {
    // The remainder of a negative number is negative in C++, so adding 4 brings it back into 0 to
    // 3: -1 becomes 3.
    int origin = ((m_fillOrigin % 4) + 4) % 4;
    Vec2 centre;
    float lo = 0, span = 360;
    float midX = (d.x + d.z) * 0.5f, midY = (d.y + d.w) * 0.5f;
    if (m_fillMethod == FillMethod::Radial360) {
        const float starts[4] = {270, 0, 90, 180};
        centre = {midX, midY};
        // Angles are degrees counter-clockwise from the right. The clockwise range ends at the
        // start angle: from the bottom at fill 0.25, lo is -90 and the sweep covers 180 to 270,
        // the lower left quarter.
        lo = m_fillClockwise ? starts[origin] - 360 : starts[origin];
    } else if (m_fillMethod == FillMethod::Radial180) {
        const Vec2 centres[4] = {{midX, d.y}, {d.x, midY}, {midX, d.w}, {d.z, midY}};
        const float los[4] = {0, -90, 180, 90};
        centre = centres[origin];
        lo = los[origin];
        span = 180;
    } else {
        const Vec2 corners[4] = {{d.x, d.y}, {d.x, d.w}, {d.z, d.w}, {d.z, d.y}};
        const float los[4] = {0, -90, 180, 90};
        centre = corners[origin];
        lo = los[origin];
        span = 90;
    }
    float sweep = span * m_fillAmount;
    // A clockwise fill keeps the upper end fixed and moves the lower one: 90 degrees from 0 at
    // fill 0.25 covers 67.5 to 90.
    float a0 = m_fillClockwise ? lo + span - sweep : lo;
    float a1 = a0 + sweep;
    // Finds where a ray from the centre leaves the rectangle, taking the nearest side it faces.
    // From (50, 50) in a 100x100 rectangle, 45 degrees reaches (100, 100).
    auto boundary = [&](float degrees) {
        Vec2 dir{std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
        float t = std::numeric_limits<float>::infinity();
        // The small threshold matters when the centre lies on an edge. The float cosine of 90
        // degrees is not quite zero, and without the threshold a ray along the left edge would hit
        // that edge at distance 0 and collapse into the centre.
        if (dir.x > 1e-6f) {
            t = std::min(t, (d.z - centre.x) / dir.x);
        } else if (dir.x < -1e-6f) {
            t = std::min(t, (d.x - centre.x) / dir.x);
        }
        if (dir.y > 1e-6f) {
            t = std::min(t, (d.w - centre.y) / dir.y);
        } else if (dir.y < -1e-6f) {
            t = std::min(t, (d.y - centre.y) / dir.y);
        }
        return centre + dir * (std::isfinite(t) ? std::max(t, 0.0f) : 0.0f);
    };
    std::vector<Vec2> points{boundary(a0)};
    // Rectangle corners strictly inside the swept range, in angle order.
    std::vector<std::pair<float, Vec2>> inside;
    const Vec2 corners[4] = {{d.x, d.y}, {d.x, d.w}, {d.z, d.w}, {d.z, d.y}};
    for (const Vec2& c : corners) {
        Vec2 v = c - centre;
        // In a 90-degree fill one corner is the centre itself and has no direction.
        if (v.SqrMagnitude() < 1e-8f) {
            continue;
        }
        float angle = std::atan2(v.y, v.x) * kRad2Deg;
        // atan2 returns -180 to 180, so the angle is turned into the full circle starting at a0
        // before comparing: with a0 at 180, a corner at -135 becomes 225.
        while (angle < a0) {
            angle += 360;
        }
        while (angle >= a0 + 360) {
            angle -= 360;
        }
        // The limits are strict because boundary already supplies the points at both ends, and a
        // corner there would be added twice.
        if (angle > a0 && angle < a1) {
            inside.emplace_back(angle, c);
        }
    }
    std::sort(inside.begin(), inside.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [angle, c] : inside) {
        points.push_back(c);
    }
    points.push_back(boundary(a1));
    Color32 color = Color32::From(GetColor());
    auto uvOf = [&](Vec2 p) {
        // Texture coordinates follow a point's position in the drawing rectangle, so the picture
        // stays in place as the fill changes. A rectangle without width or height uses 0.
        float u = d.z != d.x ? (p.x - d.x) / (d.z - d.x) : 0;
        float v = d.w != d.y ? (p.y - d.y) / (d.w - d.y) : 0;
        return Vec2{uv.x + (uv.z - uv.x) * u, uv.y + (uv.w - uv.y) * v};
    };
    // The centre is vertex s and the points follow from s + 1. A full turn about the middle has 4
    // corners and 2 ends, so 6 points and 5 triangles.
    int s = vh.CurrentVertCount();
    vh.AddVert({centre.x, centre.y, 0}, color, uvOf(centre));
    for (const Vec2& p : points) {
        vh.AddVert({p.x, p.y, 0}, color, uvOf(p));
    }
    for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i) {
        vh.AddTriangle(s, s + 2 + i, s + 1 + i);  // clockwise, as the quads
    }
}

// ---------------------------------------------------------------- raw image

void RawImage::SetTexture(Texture2D* texture) {
    if (texture != m_texture.Get()) {
        m_texture = texture;
        SetAllDirty();
    }
}

void RawImage::SetUvRect(Rect r) {
    if (r != m_uvRect) {
        m_uvRect = r;
        // Only texture coordinates change, so layout and material are left alone.
        SetVerticesDirty();
    }
}

void RawImage::SetNativeSize() {
    Texture2D* texture = m_texture.Get();
    if (texture == nullptr) {
        return;
    }
    RectTransform& rt = GetRectTransform();
    rt.SetAnchorMax(rt.AnchorMin());
    // Sized to the part of the texture shown, one unit per pixel and without the canvas scaling
    // Image uses: a 256-pixel width with a uv width of 0.5 gives 128.
    rt.SetSizeDelta({texture->Width() * m_uvRect.width, texture->Height() * m_uvRect.height});
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    Rect r = GetPixelAdjustedRect();
    vh.Clear();
    // The quad is built without looking at the texture, so an element with none still gets a mesh.
    AddQuad(vh, {r.x, r.y}, {r.x + r.width, r.y + r.height}, Color32::From(GetColor()),
            {m_uvRect.x, m_uvRect.y}, {m_uvRect.x + m_uvRect.width, m_uvRect.y + m_uvRect.height});
}

}  // namespace farsail::engine::ui
