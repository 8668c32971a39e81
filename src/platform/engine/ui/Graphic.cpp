/*
 * Collects vertices and triangles for interface elements and keeps the result as a cached mesh.
 * Setters raise dirty flags and queue the graphic; Rebuild later fills a temporary VertexHelper
 * through OnPopulateMesh, passes it to the enabled mesh effects on the same object and copies it
 * into m_mesh. Shadow and Outline flatten that indexed mesh into a triangle stream, append shifted
 * copies and write it back. A copied graphic takes over colour, material and raycast flag, but
 * starts dirty with an empty mesh.
 */
#include "platform/engine/ui/Graphic.h"

#include <cmath>

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/UiSystem.h"

namespace farsail::engine::ui {

// ---------------------------------------------------------------- colours and meshes

const std::shared_ptr<Material>& Material::Default() {
    // Built once, on first use, and shared by all graphics without a material of their own, so a
    // property changed on it shows in all of them.
    static const std::shared_ptr<Material> kDefault = [] {
        auto m = std::make_shared<Material>();
        m->name = "Default UI Material";
        return m;
    }();
    return kDefault;
}

void VertexHelper::AddVert(Vec3 position, Color32 color, Vec2 uv0, Vec2 uv1) {
    UIVertex v;
    v.position = position;
    v.color = color;
    v.uv0 = uv0;
    v.uv1 = uv1;
    m_vertices.push_back(v);
}

void VertexHelper::AddTriangle(int a, int b, int c) {
    m_indices.push_back(a);
    m_indices.push_back(b);
    m_indices.push_back(c);
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
    // Taken before the vertices go in, so the indices point at this quad: with 4 vertices present
    // the triangles are (4, 5, 6) and (6, 7, 4).
    int s = CurrentVertCount();
    for (const UIVertex& v : quad) {
        m_vertices.push_back(v);
    }
    AddTriangle(s, s + 1, s + 2);
    AddTriangle(s + 2, s + 3, s);
}

void VertexHelper::AddUIVertexStream(const std::vector<UIVertex>& vertices, const std::vector<int>& indices) {
    int s = CurrentVertCount();
    m_vertices.insert(m_vertices.end(), vertices.begin(), vertices.end());
    for (int i : indices) {
        // Incoming indices count from the start of the passed vertices, hence the shift by s.
        m_indices.push_back(s + i);
    }
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
    // One or two leftover vertices are dropped: 7 vertices give two triangles. Writing the bound
    // as i + 2 also keeps an empty stream from wrapping the unsigned size.
    for (size_t i = 0; i + 2 < stream.size(); i += 3) {
        int s = CurrentVertCount();
        m_vertices.push_back(stream[i]);
        m_vertices.push_back(stream[i + 1]);
        m_vertices.push_back(stream[i + 2]);
        AddTriangle(s, s + 1, s + 2);
    }
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
    stream.clear();
    stream.reserve(m_indices.size());
    for (int i : m_indices) {
        // Shared vertices are duplicated, so a quad of 4 vertices becomes 6 entries. An index
        // outside the vertex list throws here.
        stream.push_back(m_vertices.at(static_cast<size_t>(i)));
    }
}

// Only position, colour, uv0 and uv1 reach the mesh; what an effect writes to normal, tangent, uv2
// or uv3 is not carried over.
void VertexHelper::FillMesh(Mesh& mesh) const {
    mesh.Clear();
    for (const UIVertex& v : m_vertices) {
        mesh.vertices.push_back(v.position);
        mesh.colors.push_back(v.color);
        mesh.uv.push_back(v.uv0);
        mesh.uv2.push_back(v.uv1);
    }
    mesh.triangles = m_indices;
}

void AddQuad(VertexHelper& vh, Vec2 posMin, Vec2 posMax, Color32 color, Vec2 uvMin, Vec2 uvMax) {
    int s = vh.CurrentVertCount();
    vh.AddVert({posMin.x, posMin.y, 0}, color, {uvMin.x, uvMin.y});
    vh.AddVert({posMin.x, posMax.y, 0}, color, {uvMin.x, uvMax.y});
    vh.AddVert({posMax.x, posMax.y, 0}, color, {uvMax.x, uvMax.y});
    vh.AddVert({posMax.x, posMin.y, 0}, color, {uvMax.x, uvMin.y});
    vh.AddTriangle(s, s + 1, s + 2);
    vh.AddTriangle(s + 2, s + 3, s);
}

// ---------------------------------------------------------------- graphic

Graphic::Graphic(const Graphic& other)
    : Copyable<Graphic>(other),
      RectChangeListener(other),
      raycastTarget(other.raycastTarget),
      m_color(other.m_color),
      m_material(other.m_material) {}

void Graphic::OnCreate() {
    AddRect(*Owner());
}

RectTransform& Graphic::GetRectTransform() const {
    return AddRect(*Owner());
}

Canvas* Graphic::GetCanvas() const {
    return Canvas::Of(Owner());
}

Vec2 Graphic::PixelAdjustPoint(Vec2 point) const {
    Canvas* canvas = GetCanvas();
    if (canvas == nullptr) {
        return point;
    }
    // The root canvas decides about snapping, even when the graphic sits in a nested one.
    Canvas* root = canvas->RootCanvas();
    if (!root->pixelPerfect || root->renderMode == RenderMode::WorldSpace) {
        return point;
    }
    const Transform& t = GetTransform();
    Vec3 world = t.TransformPoint({point.x, point.y, 0});
    Camera* cam = root->EventCamera();
    Vec3 screen = cam != nullptr ? cam->WorldToScreenPoint(world) : world;
    // The depth stays unrounded so that the way back lands at the same distance from the camera.
    // Without a camera, world x and y are taken as pixels.
    Vec3 snapped{math::Round(screen.x), math::Round(screen.y), screen.z};
    Vec3 back = cam != nullptr ? cam->ScreenToWorldPoint(snapped) : Vec3{snapped.x, snapped.y, world.z};
    Vec3 local = t.InverseTransformPoint(back);
    return {local.x, local.y};
}

void Graphic::SetColor(Color c) {
    if (c != m_color) {
        m_color = c;
        // The colour is baked into the vertices, so a new one needs a new mesh.
        SetVerticesDirty();
    }
}

void Graphic::SetMaterial(std::shared_ptr<Material> material) {
    // Compares pointers, so editing a property of the material already assigned marks nothing
    // dirty.
    if (material != m_material) {
        m_material = std::move(material);
        SetMaterialDirty();
    }
}

const std::shared_ptr<Material>& Graphic::MaterialForRendering() const {
    return m_material != nullptr ? m_material : Material::Default();
}

void Graphic::SetVerticesDirty() {
    if (!m_vertsDirty) {
        m_vertsDirty = true;
    }
    // Queued even if the flag was already set: m_vertsDirty starts out true, and a new graphic
    // would otherwise not be queued from here.
    if (Alive()) {
        QueueGraphicRebuild(*this);
    }
}

void Graphic::SetMaterialDirty() {
    m_materialDirty = true;
    if (Alive()) {
        QueueGraphicRebuild(*this);
    }
}

void Graphic::SetLayoutDirty() {
    if (Alive() && Owner() != nullptr) {
        if (RectTransform* rt = RectTransform::Of(Owner())) {
            rt->MarkLayoutDirty();
        }
    }
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::Rebuild() {
    // A change of material alone ends at the next test, leaving the mesh and the rebuild count as
    // they are.
    m_materialDirty = false;
    if (!m_vertsDirty || Owner() == nullptr) {
        return;
    }
    // Cleared before the mesh is filled, so a SetVerticesDirty call made during population or by
    // an effect is kept for another rebuild.
    m_vertsDirty = false;
    VertexHelper vh;
    OnPopulateMesh(vh);
    for (BaseMeshEffect* effect : Owner()->GetComponents<BaseMeshEffect>()) {
        if (effect->IsActiveAndEnabled()) {
            // Effects stack, as each works on the output of the one before: a 6-vertex quad
            // becomes 12 with a Shadow, then 60 with an Outline after it.
            effect->ModifyMesh(vh);
        }
    }
    vh.FillMesh(m_mesh);
    ++m_rebuildCount;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    Rect r = GetPixelAdjustedRect();
    vh.Clear();
    AddQuad(vh, {r.x, r.y}, {r.x + r.width, r.y + r.height}, Color32::From(m_color), {0, 0}, {1, 1});
}

// ---------------------------------------------------------------- mesh effects

Graphic* BaseMeshEffect::GetGraphic() const {
    return Owner() != nullptr ? Owner()->GetComponent<Graphic>() : nullptr;
}

// Runs when the effect is switched on or off. Assigning effectColor or effectDistance does not
// come through here, so the caller has to dirty the graphic.
void BaseMeshEffect::Touch() const {
    if (Graphic* g = GetGraphic()) {
        g->SetVerticesDirty();
    }
}

void Shadow::ApplyShadow(std::vector<UIVertex>& stream, size_t start, size_t end, float x, float y) const {
    for (size_t i = start; i < end; ++i) {
        // Copied out before push_back, which may reallocate the stream and invalidate references
        // into it.
        UIVertex v = stream[i];
        v.position.x += x;
        v.position.y += y;
        Color32 c = Color32::From(effectColor);
        if (useGraphicAlpha) {
            // Scales the effect's alpha by the vertex's own, so a faded graphic has a faded
            // shadow: 128 and 128 give 128 * 128 / 255 = 64.
            c.a = static_cast<uint8_t>((c.a * stream[i].color.a) / 255);
        }
        v.color = c;
        stream.push_back(v);
    }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    // Marks where the originals end; the copies follow from this position on.
    size_t count = stream.size();
    ApplyShadow(stream, 0, count, effectDistance.x, effectDistance.y);
    // Shadow copies first so the original draws over them.
    std::vector<UIVertex> ordered(stream.begin() + static_cast<long>(count), stream.end());
    ordered.insert(ordered.end(), stream.begin(), stream.begin() + static_cast<long>(count));
    vh.Clear();
    vh.AddUIVertexTriangleStream(ordered);
}

void Outline::ModifyMesh(VertexHelper& vh) {
    if (!IsActiveAndEnabled()) {
        return;
    }
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    size_t count = stream.size();
    float x = effectDistance.x, y = effectDistance.y;
    // All four passes read only the originals in [0, count), so 6 vertices grow to 30. Reading up
    // to the current size would copy the copies too and reach 96.
    ApplyShadow(stream, 0, count, x, y);
    ApplyShadow(stream, 0, count, x, -y);
    ApplyShadow(stream, 0, count, -x, y);
    ApplyShadow(stream, 0, count, -x, -y);
    std::vector<UIVertex> ordered(stream.begin() + static_cast<long>(count), stream.end());
    // The originals go last and so draw over the four copies.
    ordered.insert(ordered.end(), stream.begin(), stream.begin() + static_cast<long>(count));
    vh.Clear();
    vh.AddUIVertexTriangleStream(ordered);
}

}  // namespace farsail::engine::ui
