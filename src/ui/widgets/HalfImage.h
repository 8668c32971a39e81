#pragma once
// Image graphics that build their own mesh.
//
// HalfImage: symmetric artwork stored as one half (or one quarter). The sprite is drawn
// in the left half (Horizontal), the bottom half (Vertical) or the bottom-left quarter
// (Quarter) of the rectangle and mirrored into the rest, for the simple, sliced and
// tiled image types; the sprite values (texture rectangles, border, padding, size) are
// those of the assigned sprite. Simple images share the edge vertices (6 vertices, or 9
// for Quarter); sliced images give the far borders the near borders' widths; tiled
// images mirror every second column and/or row and stay within 65000 vertices by
// enlarging the tiles. Native size is that of the whole mirrored picture. A filled
// HalfImage draws nothing; an image without an assigned sprite (an override alone
// included) draws the kit's plain mesh.
//
// SlopeImage: a horizontally filled image whose filled part is a parallelogram: both
// side edges lean by slopeAngle (to the right at the top for a positive angle) and the
// texture by uvSlopeAngle. Angles above 360 are stored modulo 360; the tangents are
// recomputed at every rebuild, which writes two information lines. A fill amount below
// 0.001 draws nothing; a fill method other than horizontal logs an error and draws
// nothing; the other image types draw nothing.
//
// MeshRawImage: a texture graphic shaped by a mesh: its vertices and the triangle list
// taken when the component was created, texture coordinates times `tiling` plus
// `offset`, rebuilt every frame. Without a mesh nothing is drawn; a mesh with fewer
// texture coordinates than vertices, or triangles naming missing vertices, draws
// nothing and is logged once.
//
// The scratch arrays are shared by every instance: main thread only.
#include <cstdint>
#include <vector>

#include "platform/engine/Material.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/Image.h"

class HalfImage : public farsail::engine::Copyable<HalfImage, farsail::engine::ui::Image> {
public:
    enum class MirrorType { Horizontal = 0, Vertical = 1, Quarter = 2 };

    MirrorType mirrorType() const { return _mirrorType; }
    // A new value marks the vertices dirty; the current value changes nothing.
    void mirrorType(MirrorType value);

    void SetNativeSize() override;

    // Appends one quad in the builder's quad order.
    static void AddQuad(farsail::engine::ui::VertexHelper& vertexHelper, farsail::engine::Vec2 posMin,
                        farsail::engine::Vec2 posMax, farsail::engine::Color32 color,
                        farsail::engine::Vec2 uvMin, farsail::engine::Vec2 uvMax);

    MirrorType _mirrorType = MirrorType::Horizontal;

protected:
    void OnPopulateMesh(farsail::engine::ui::VertexHelper& vh) override;

private:
    void GenerateSimpleSprite(farsail::engine::ui::VertexHelper& vh, bool lPreserveAspect);
    void GenerateSlicedSprite(farsail::engine::ui::VertexHelper& toFill);
    void GenerateTiledSprite(farsail::engine::ui::VertexHelper& toFill);
    farsail::engine::Vec4 GetDrawingDimensions(bool shouldPreserveAspect) const;
    farsail::engine::Vec4 GetAdjustedBorders(farsail::engine::Vec4 border,
                                             const farsail::engine::Rect& adjustedRect) const;

    static farsail::engine::Vec2 s_VertScratch[4];
    static farsail::engine::Vec2 s_UVScratch[4];
};

class SlopeImage : public farsail::engine::Copyable<SlopeImage, farsail::engine::ui::Image> {
public:
    float m_slopeAngle = 0;
    float m_tanV = 0;
    float m_uvSlopeAngle = 0;
    float m_uvTanV = 0;

    float slopeAngle() const { return m_slopeAngle; }
    // Above 360 stored modulo 360, with its tangent; shown at the next rebuild.
    void slopeAngle(float value);
    float uvSlopeAngle() const { return m_uvSlopeAngle; }
    void uvSlopeAngle(float value);

    // Appends the four corners in order with their texture coordinates (z dropped).
    static void AddQuad(farsail::engine::ui::VertexHelper& vertexHelper,
                        const farsail::engine::Vec3 (&quadPositions)[4], farsail::engine::Color32 color,
                        const farsail::engine::Vec3 (&quadUVs)[4]);

protected:
    void OnPopulateMesh(farsail::engine::ui::VertexHelper& vh) override;

private:
    void GenerateFilledSprite(farsail::engine::ui::VertexHelper& toFill, bool preserveAspect);
    farsail::engine::Vec4 GetDrawingDimensions(bool shouldPreserveAspect) const;

    static farsail::engine::Vec3 s_Xy[4];
    static farsail::engine::Vec3 s_Uv[4];
};

class MeshRawImage : public farsail::engine::Copyable<MeshRawImage, farsail::engine::ui::RawImage> {
public:
    farsail::engine::Ref<farsail::engine::Mesh> mesh;
    farsail::engine::Vec2 tiling{1, 1};
    farsail::engine::Vec2 offset{0, 0};
    std::vector<farsail::engine::ui::UIVertex> _quad;
    std::vector<int> triangles;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnPopulateMesh(farsail::engine::ui::VertexHelper& vh) override;
    std::vector<farsail::engine::ui::UIVertex> SetVbo(const std::vector<farsail::engine::Vec3>& vertices,
                                                      const std::vector<farsail::engine::Vec2>& uvs,
                                                      farsail::engine::Color32 color) const;

private:
    bool m_reported = false;
};
