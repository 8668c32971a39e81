/*
 * Rebuilds its canvas graphics from scratch on each update: OnUpdate marks the graphic dirty, and
 * OnPopulateMesh refills the vertex helper with quads. For particles, Initialize has to succeed
 * first, since it finds the system, sizes the particle buffer and settles the texture rectangle
 * and frame layout that OnPopulateMesh reads. Two components work outside the canvas: ImageMesh
 * hands a generated mesh to its filter and afterwards updates the material colour, while
 * OutLineMesh takes a snapshot of triangles at creation and replays their edges when rendering.
 */
#include "ui/widgets/UIParticleSystemMesh.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GL.h"
#include "platform/engine/ui/Canvas.h"

using farsail::engine::Color32;
using farsail::engine::Engine;
using farsail::engine::GL;
using farsail::engine::Material;
using farsail::engine::Mesh;
using farsail::engine::MeshFilter;
using farsail::engine::MeshRenderer;
using farsail::engine::Particle;
using farsail::engine::ParticleScalingMode;
using farsail::engine::ParticleSimulationSpace;
using farsail::engine::ParticleSystem;
using farsail::engine::ParticleSystemRenderer;
using farsail::engine::TextureSheetAnimation;
using farsail::engine::Vec2;
using farsail::engine::Vec3;
using farsail::engine::Vec4;
using farsail::engine::ui::Canvas;
using farsail::engine::ui::UIVertex;
using farsail::engine::ui::VertexHelper;

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kQuarterTurn = 1.5707964f;
}  // namespace

// ---------------------------------------------------------------- UIParticleSystemMesh

farsail::engine::Texture2D* UIParticleSystemMesh::mainTexture() const {
    if (farsail::engine::Texture2D* t = particleTexture.Get()) {
        return t;
    }
    if (const farsail::engine::Sprite* s = particleSprite.Get()) {
        return s->GetTexture();
    }
    return nullptr;
}

bool UIParticleSystemMesh::Initialize() {
    _transform = &GetTransform();
    ParticleSystemRenderer* renderer = Owner()->GetComponent<ParticleSystemRenderer>();
    // The lookup runs only while no system is set. A system set beforehand leaves texture and
    // material as they are, except that the material is cleared when the renderer has no shared
    // one.
    if (_particleSystem.Get() == nullptr) {
        ParticleSystem* system = Owner()->GetComponent<ParticleSystem>();
        if (system == nullptr) {
            return false;
        }
        _particleSystem = system;
        if (renderer == nullptr) {
            renderer = system->Owner()->AddComponent<ParticleSystemRenderer>();
        }
        if (const Material* shared = renderer->SharedMaterial();
            shared != nullptr && shared->HasProperty("_MainTex")) {
            particleTexture = shared->MainTexture();
        }
        _particles.clear();
        SetMaterial(renderer->GetMaterial());
    } else if (renderer != nullptr && renderer->SharedMaterial() == nullptr) {
        SetMaterial(nullptr);
    }
    ParticleSystem& system = *_particleSystem.Get();
    if (_particles.empty()) {
        _particles.resize(static_cast<size_t>(std::max(0, system.maxParticles)));
    }
    // A texture is shown whole; a sprite may cover only part of its texture, hence its own
    // rectangle. The order matches mainTexture, so rectangle and texture come from the same
    // source.
    if (particleTexture.Get() != nullptr) {
        _uv = {0, 0, 1, 1};
    } else if (const farsail::engine::Sprite* s = particleSprite.Get()) {
        _uv = s->OuterUV();
    }
    _textureSheetAnimation = system.textureSheet;
    _textureSheetAnimationFrames = 0;
    _textureSheedAnimationFrameSize = {0, 0};
    // Tile counts of zero would divide by zero below, so such a sheet counts as no animation: the
    // frame count stays 0 and OnPopulateMesh uses _uv. A 4 x 2 sheet gives 8 frames of 0.25 x 0.5.
    if (_textureSheetAnimation.enabled && _textureSheetAnimation.numTilesX > 0 &&
        _textureSheetAnimation.numTilesY > 0) {
        _textureSheetAnimationFrames = _textureSheetAnimation.numTilesX * _textureSheetAnimation.numTilesY;
        _textureSheedAnimationFrameSize = {1.0f / static_cast<float>(_textureSheetAnimation.numTilesX),
                                           1.0f / static_cast<float>(_textureSheetAnimation.numTilesY)};
    }
    if (renderer != nullptr) {
        renderer->SetEnabled(false);
    }
    return true;
}

void UIParticleSystemMesh::OnCreate() {
    Graphic::OnCreate();
    if (!Initialize()) {
        SetEnabled(false);
    }
}

void UIParticleSystemMesh::OnUpdate() {
    if (ParticleSystem* system = _particleSystem.Get()) {
        system->Simulate(Engine::Get().Time().unscaledDeltaTime, false, false);
    }
    SetAllDirty();
}

void UIParticleSystemMesh::OnPopulateMesh(VertexHelper& vh) {
    // Cleared before the early returns, so an inactive object or an effect with no live particles
    // leaves an empty mesh instead of the last one.
    vh.Clear();
    ParticleSystem* system = _particleSystem.Get();
    if (!Owner()->ActiveInHierarchy() || system == nullptr) {
        return;
    }
    const int count = system->GetParticles(_particles);
    if (count == 0) {
        return;
    }
    const bool local = system->simulationSpace == ParticleSimulationSpace::Local;
    const bool byShape = system->scalingMode == ParticleScalingMode::Shape;
    const Canvas* canvas = GetCanvas();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    const farsail::engine::TextureSheetModule& sheet = _textureSheetAnimation;
    const int frames = _textureSheetAnimationFrames;
    const Vec2 frameSize = _textureSheedAnimationFrameSize;
    for (int n = 0; n < count; ++n) {
        const Particle& particle = _particles[static_cast<size_t>(n)];
        Vec3 position = particle.position;
        // The quads are built in this object's own space, so particles simulated in any other
        // space are taken as world positions and converted.
        if (!local) {
            position = _transform->InverseTransformPoint(position);
        }
        Vec2 p{position.x, position.y};
        // Shape scaling takes the canvas scale out of the position alone: at a scale factor of 2,
        // x = 100 becomes 50, while the particle's size is left as it is.
        if (byShape) {
            p = p / scale;
        }
        const Color32 color = Color32::From(particle.GetCurrentColor());
        const float s = particle.GetCurrentSize() * 0.5f;
        // Degrees become radians with the sign flipped, so a positive rotation turns the quad
        // clockwise with y pointing up: 90 gives about -1.57.
        const float a = particle.rotation * -kDegToRad;

        Vec4 uv = _uv;
        if (frames > 0) {
            float progress = 0;
            if (particle.startLifetime > 0) {
                progress = (particle.startLifetime - particle.remainingLifetime) / particle.startLifetime *
                           static_cast<float>(sheet.cycleCount);
                // Keeping the fraction makes each cycle restart at the first frame. With a
                // lifetime of 2, 0.5 remaining and 2 cycles, 1.5 / 2 * 2 = 1.5 leaves 0.5, halfway
                // through the second cycle.
                progress -= std::floor(progress);
            }
            int frame = 0;
            if (sheet.animation == TextureSheetAnimation::SingleRow) {
                frame = static_cast<int>(std::floor(progress * static_cast<float>(sheet.numTilesX))) +
                        sheet.rowIndex * sheet.numTilesX;
            } else if (sheet.animation == TextureSheetAnimation::WholeSheet) {
                frame = static_cast<int>(std::floor(progress * static_cast<float>(frames)));
            }
            // Adding frames before the second remainder also brings negative numbers into
            // 0..frames-1, for C++ remainders keep the sign: with 8 frames, -4 becomes 4 and 9
            // becomes 1.
            frame = ((frame % frames) + frames) % frames;
            const int column = frame % sheet.numTilesX;
            const int row = frame / sheet.numTilesX;
            uv.x = static_cast<float>(column) * frameSize.x;
            // Rows count from the top while v grows upwards, hence the subtraction. Frame 6 of a 4
            // x 2 sheet is column 2, row 1, which gives u 0.5 to 0.75 and v 0 to 0.5.
            uv.y = 1 - static_cast<float>(row + 1) * frameSize.y;
            uv.z = uv.x + frameSize.x;
            uv.w = uv.y + frameSize.y;
        }

        Vec2 corners[4];
        // r and u are the quad's right and up half-axes after rotation, u being r turned by 90
        // degrees. Both branches give the corners in the order bottom-left, top-left, top-right,
        // bottom-right, which uvs must follow.
        if (a != 0) {
            const Vec2 r = Vec2{std::cos(a), std::sin(a)} * s;
            const Vec2 u = Vec2{std::cos(a + kQuarterTurn), std::sin(a + kQuarterTurn)} * s;
            corners[0] = p - r - u;
            corners[1] = p - r + u;
            corners[2] = p + r + u;
            corners[3] = p + r - u;
        } else {
            corners[0] = {p.x - s, p.y - s};
            corners[1] = {p.x - s, p.y + s};
            corners[2] = {p.x + s, p.y + s};
            corners[3] = {p.x + s, p.y - s};
        }
        const Vec2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
        for (int k = 0; k < 4; ++k) {
            _quad[k] = UIVertex{};
            _quad[k].position = corners[k];
            _quad[k].color = color;
            _quad[k].uv0 = uvs[k];
        }
        vh.AddUIVertexQuad(_quad);
    }
}

// ---------------------------------------------------------------- UIMeshToUI

void UIMeshToUI::OnCreate() {
    Graphic::OnCreate();
    if (MeshFilter* filter = Owner()->GetComponent<MeshFilter>()) {
        newMesh = filter->SharedMesh();
    }
    if (MeshRenderer* renderer = Owner()->GetComponent<MeshRenderer>()) {
        SetMaterial(renderer->GetMaterial());
    }
    _uv = {0, 0, 1, 1};
}

void UIMeshToUI::OnUpdate() {
    SetAllDirty();
}

void UIMeshToUI::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const farsail::engine::Transform& t = GetTransform();
    // An object's own position in its own space is the origin, so the quad spans -0.5 to 0.5 on
    // both axes and gets its visible size from the transform's scale.
    const Vec3 local = t.InverseTransformPoint(t.Position());
    const Vec2 c{local.x, local.y};
    const Vec2 positions[4] = {{c.x - 0.5f, c.y - 0.5f},
                               {c.x - 0.5f, c.y + 0.5f},
                               {c.x + 0.5f, c.y + 0.5f},
                               {c.x + 0.5f, c.y - 0.5f}};
    const Vec2 uvs[4] = {{_uv.x, _uv.y}, {_uv.x, _uv.w}, {_uv.z, _uv.w}, {_uv.z, _uv.y}};
    const Color32 color = Color32::From(GetColor());
    for (int k = 0; k < 4; ++k) {
        _quad[k] = UIVertex{};
        _quad[k].position = positions[k];
        _quad[k].color = color;
        _quad[k].uv0 = uvs[k];
    }
    vh.AddUIVertexQuad(_quad);
}

// ---------------------------------------------------------------- ImageMesh

MeshFilter* ImageMesh::Filter() {
    if (m_filter.Get() == nullptr) {
        m_filter = Owner()->GetComponent<MeshFilter>();
    }
    return m_filter.Get();
}

MeshRenderer* ImageMesh::MeshRendererOf() {
    if (m_renderer.Get() == nullptr) {
        m_renderer = Owner()->GetComponent<MeshRenderer>();
    }
    return m_renderer.Get();
}

void ImageMesh::MeshTest() {
    // The old mesh is destroyed last, once the filter has the new one, so the filter is not left
    // holding a destroyed mesh in between.
    Mesh* old = mesh.Get();
    Mesh* fresh = Engine::Get().Adopt(std::make_unique<Mesh>());
    mesh = fresh;
    vertexhelper.Clear();
    const Color32 c = Color32::From(color);
    vertexhelper.AddVert({0, 0, 0}, c, {0, 0});
    vertexhelper.AddVert({0, 1, 0}, c, {0, 1});
    vertexhelper.AddVert({1, 1, 0}, c, {1, 1});
    vertexhelper.AddVert({1, 0, 0}, c, {1, 0});
    vertexhelper.AddTriangle(0, 1, 2);
    vertexhelper.AddTriangle(2, 3, 0);
    vertexhelper.FillMesh(*fresh);
    if (MeshFilter* filter = Filter()) {
        filter->SetMesh(fresh);
    }
    if (MeshRenderer* renderer = MeshRendererOf()) {
        if (Material* m = renderer->GetMaterial()) {
            m->SetMainTexture(texture.Get());
        }
    }
    if (old != nullptr) {
        Engine::Get().DestroyImmediate(old);
    }
}

void ImageMesh::OnUpdate() {
    if (MeshRenderer* renderer = MeshRendererOf()) {
        if (Material* m = renderer->GetMaterial()) {
            m->SetMainColor(color);
        }
    }
}

// ---------------------------------------------------------------- OutLineMesh

void OutLineMesh::OnCreate() {
    PostRenderBehaviour::OnCreate();
    m_transform = &GetTransform();
    if (MeshFilter* filter = Owner()->GetComponent<MeshFilter>()) {
        m_mesh = filter->SharedMesh();
    }
    if (const Mesh* m = m_mesh.Get()) {
        // Copies, so later edits to the mesh do not show in the outline.
        m_vertices = m->vertices;
        m_triangles = m->triangles;
    }
}

void OutLineMesh::OnRenderObject(const farsail::engine::ui::Camera& camera) {
    (void)camera;
    const Material* material = lineMaterial.Get();
    if (material == nullptr || m_transform == nullptr) {
        return;
    }
    GL::SetPass(*material, 0);
    GL::PushMatrix();
    GL::MultMatrix(m_transform->LocalToWorld());
    GL::Begin(GL::LINES);
    const size_t n = m_vertices.size();
    // The sign is tested before the cast, as -1 would become a huge size_t. A triangle with a bad
    // index is skipped whole, since stray vertices would pair up wrongly in LINES mode.
    auto in = [n](int i) { return i >= 0 && static_cast<size_t>(i) < n; };
    // Written as t + 2 < size so that an empty list cannot wrap below zero and one or two leftover
    // indices are ignored: 7 indices give 2 triangles.
    for (size_t t = 0; t + 2 < m_triangles.size(); t += 3) {
        const int i = m_triangles[t], j = m_triangles[t + 1], k = m_triangles[t + 2];
        if (!in(i) || !in(j) || !in(k)) {
            continue;
        }
        const Vec3 a = m_vertices[static_cast<size_t>(i)];
        const Vec3 b = m_vertices[static_cast<size_t>(j)];
        const Vec3 c = m_vertices[static_cast<size_t>(k)];
        GL::Vertex(a);
        GL::Vertex(b);
        GL::Vertex(b);
        GL::Vertex(c);
        GL::Vertex(c);
        GL::Vertex(a);
    }
    GL::End();
    GL::PopMatrix();
}
