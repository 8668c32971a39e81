#pragma once
// Graphics: interface elements that build their own mesh.
//
// A graphic marked dirty (SetVerticesDirty / SetAllDirty) rebuilds in the render
// phase of the frame (or at Canvas::ForceUpdateCanvases): OnPopulateMesh fills a
// VertexHelper, then every active mesh effect on the same object, in component
// order, rewrites it, and the result is kept as the graphic's Mesh for tests and
// for the renderer. Quads are four vertices and the triangles (s, s+1, s+2),
// (s+2, s+3, s); a triangle stream holds six vertices per quad in that order.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ui/RectTransform.h"

namespace farsail::engine::ui {

class Canvas;

struct UIVertex {
    Vec3 position;
    Vec3 normal{0, 0, -1};
    Vec4 tangent{1, 0, 0, -1};
    Color32 color = Color32::White();
    Vec2 uv0, uv1, uv2, uv3;
    bool operator==(const UIVertex&) const = default;
};

struct Mesh {
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Color32> colors;
    std::vector<Vec2> uv;
    std::vector<Vec2> uv2;
    std::vector<int> triangles;
    void Clear() {
        vertices.clear();
        colors.clear();
        uv.clear();
        uv2.clear();
        triangles.clear();
    }
};

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    bool wrapRepeat = false;
};

// A material: a shader name and named properties, copied by value where assigned.
struct Material {
    std::string name;
    std::string shader = "UI/Default";
    std::unordered_map<std::string, float> floats;
    std::unordered_map<std::string, Color> colors;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
    bool HasProperty(const std::string& property) const {
        return floats.count(property) != 0 || colors.count(property) != 0 || textures.count(property) != 0;
    }
    void CopyPropertiesFrom(const Material& other) {
        floats = other.floats;
        colors = other.colors;
        textures = other.textures;
    }
    static const std::shared_ptr<Material>& Default();
};

class VertexHelper {
public:
    void Clear() {
        m_vertices.clear();
        m_indices.clear();
    }
    int CurrentVertCount() const { return static_cast<int>(m_vertices.size()); }
    int CurrentIndexCount() const { return static_cast<int>(m_indices.size()); }

    void AddVert(Vec3 position, Color32 color, Vec2 uv0, Vec2 uv1 = {});
    void AddVert(const UIVertex& v) { m_vertices.push_back(v); }
    void AddTriangle(int a, int b, int c);
    // Four vertices as given and the two triangles of a quad.
    void AddUIVertexQuad(const UIVertex (&quad)[4]);
    void AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int>& indices);
    // Every three vertices become one triangle of their own.
    void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
    // The triangle stream: one vertex per index, in index order.
    void GetUIVertexStream(std::vector<UIVertex>& stream) const;
    // Precondition: 0 <= i < CurrentVertCount().
    void PopulateUIVertex(UIVertex& v, int i) const { v = m_vertices.at(static_cast<size_t>(i)); }
    void SetUIVertex(const UIVertex& v, int i) { m_vertices.at(static_cast<size_t>(i)) = v; }
    void FillMesh(Mesh& mesh) const;

    const std::vector<UIVertex>& Vertices() const { return m_vertices; }
    const std::vector<int>& Indices() const { return m_indices; }

private:
    std::vector<UIVertex> m_vertices;
    std::vector<int> m_indices;
};

// Appends a quad from posMin to posMax in the order (min,min), (min,max), (max,max),
// (max,min) with the matching corners of the uv rectangle.
void AddQuad(VertexHelper& vh, Vec2 posMin, Vec2 posMax, Color32 color, Vec2 uvMin, Vec2 uvMax);

class Graphic : public Copyable<Graphic>, public RectChangeListener {
public:
    Graphic() = default;
    Graphic(const Graphic& other);

    Color GetColor() const { return m_color; }
    void SetColor(Color c);
    // The assigned material; null means the default material.
    const std::shared_ptr<Material>& GetMaterial() const { return m_material; }
    void SetMaterial(std::shared_ptr<Material> material);
    // What draws: the assigned material or the default one.
    const std::shared_ptr<Material>& MaterialForRendering() const;
    bool raycastTarget = true;

    RectTransform& GetRectTransform() const;
    Canvas* GetCanvas() const;
    // The rectangle the mesh fills (the element's rectangle).
    Rect GetPixelAdjustedRect() const { return GetRectTransform().GetRect(); }
    // A point of the element's space moved onto the nearest screen pixel when its
    // canvas is pixel-perfect (screen canvases only); otherwise the point itself.
    Vec2 PixelAdjustPoint(Vec2 point) const;

    void SetVerticesDirty();
    void SetMaterialDirty();
    void SetLayoutDirty();
    void SetAllDirty();
    bool VerticesDirty() const { return m_vertsDirty; }

    // Rebuilds the mesh now when dirty (the render phase does it for every dirty graphic).
    void Rebuild();
    const Mesh& GetMesh() const { return m_mesh; }
    int RebuildCount() const { return m_rebuildCount; }

    // Hit test refinement of a point already inside the rectangle; the default accepts it.
    virtual bool IsRaycastLocationValid(Vec2 screen, const class Camera* eventCamera) const { return true; }

    void OnRectTransformDimensionsChange() override { SetVerticesDirty(); }

protected:
    // Fills the mesh; the default is one quad over the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    void OnCreate() override;
    void OnEnable() override { SetAllDirty(); }
    void OnDisable() override { SetLayoutDirty(); }

private:
    Color m_color{1, 1, 1, 1};
    std::shared_ptr<Material> m_material;
    bool m_vertsDirty = true;
    bool m_materialDirty = true;
    Mesh m_mesh;
    int m_rebuildCount = 0;
};

// A rewrite of a graphic's mesh after it is populated (outlines, shadows, gradients,
// letter spacing); active effects run in component order.
class BaseMeshEffect : public Copyable<BaseMeshEffect> {
public:
    virtual void ModifyMesh(VertexHelper& vh) {}
    Graphic* GetGraphic() const;

protected:
    void OnEnable() override { Touch(); }
    void OnDisable() override { Touch(); }
    void Touch() const;
};

// Copies of the triangle stream, moved by effectDistance in effectColor, drawn under it.
class Shadow : public Copyable<Shadow, BaseMeshEffect> {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
    void ModifyMesh(VertexHelper& vh) override;

protected:
    // Appends a copy of stream[start, end) moved by (x, y) in the effect colour.
    void ApplyShadow(std::vector<UIVertex>& stream, size_t start, size_t end, float x, float y) const;
};

// A shadow in the four diagonal directions.
class Outline : public Copyable<Outline, Shadow> {
public:
    void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace farsail::engine::ui
