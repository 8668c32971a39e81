#pragma once
// Particles and meshes on the interface.
//
// UIParticleSystemMesh: draws the particle system of its object as an interface graphic
// (so it sorts and masks with the canvas): one quad per live particle, turned by the
// particle's rotation, sized by its current size, coloured by its current colour, with
// the texture rectangle of the texture-sheet frame it has reached (frames counted from
// the top-left). It advances the system itself every frame by the real frame time
// (without children, without restarting), so the effect keeps real-time speed under any
// time scale, and switches the particle renderer off. Without a particle system it
// disables itself.
//
// UIMeshToUI: a unit quad around its pivot drawn with the mesh renderer's material and
// `particleTexture`. ImageMesh: a one-quad mesh for its mesh renderer (MeshTest), whose
// material colour follows `color` every frame. OutLineMesh: after every camera has
// rendered, the edges of the triangles its mesh had when created, as immediate-mode
// lines in `lineMaterial`, through the object's local-to-world matrix.
// Main thread only.
#include <cstdint>
#include <vector>

#include "platform/engine/Material.h"
#include "platform/engine/Math.h"
#include "platform/engine/Particles.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/CloneMap.h"
#include "platform/engine/ui/Graphic.h"

class UIParticleSystemMesh
    : public farsail::engine::Copyable<UIParticleSystemMesh, farsail::engine::ui::Graphic>,
      public farsail::engine::ui::CloneRemappable {
public:
    farsail::engine::Ref<farsail::engine::Texture2D> particleTexture;
    farsail::engine::Ref<farsail::engine::Sprite> particleSprite;
    farsail::engine::Transform* _transform = nullptr;
    farsail::engine::Ref<farsail::engine::ParticleSystem> _particleSystem;
    std::vector<farsail::engine::Particle> _particles;
    farsail::engine::ui::UIVertex _quad[4];
    farsail::engine::Vec4 _uv;  // uMin, vMin, uMax, vMax
    farsail::engine::TextureSheetModule _textureSheetAnimation;
    int32_t _textureSheetAnimationFrames = 0;
    farsail::engine::Vec2 _textureSheedAnimationFrameSize;

    // `particleTexture`, else the texture of `particleSprite`, else none.
    farsail::engine::Texture2D* mainTexture() const;
    void RemapReferences(const farsail::engine::ui::CloneMap& map) override {
        _particleSystem = map.Remap(_particleSystem);
    }

protected:
    // Whether the component can draw.
    bool Initialize();
    void OnCreate() override;
    void OnUpdate() override;
    void OnPopulateMesh(farsail::engine::ui::VertexHelper& vh) override;
};

class UIMeshToUI : public farsail::engine::Copyable<UIMeshToUI, farsail::engine::ui::Graphic> {
public:
    farsail::engine::Ref<farsail::engine::Texture2D> particleTexture;
    farsail::engine::Ref<farsail::engine::Mesh> newMesh;
    farsail::engine::Vec4 _uv;
    farsail::engine::ui::UIVertex _quad[4];

    // `particleTexture` when set, else none.
    farsail::engine::Texture2D* mainTexture() const { return particleTexture.Get(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnPopulateMesh(farsail::engine::ui::VertexHelper& vh) override;
};

class ImageMesh : public farsail::engine::Copyable<ImageMesh> {
public:
    farsail::engine::ui::VertexHelper vertexhelper;
    farsail::engine::Ref<farsail::engine::Mesh> mesh;
    farsail::engine::Color color{0, 0, 0, 0};
    farsail::engine::Ref<farsail::engine::Texture2D> texture;

    // Builds a new one-quad mesh for the mesh filter (the one it replaces is destroyed)
    // and gives the renderer's material `texture`.
    void MeshTest();

protected:
    void OnStart() override { MeshTest(); }
    void OnUpdate() override;

private:
    farsail::engine::MeshFilter* Filter();
    farsail::engine::MeshRenderer* MeshRendererOf();
    farsail::engine::Ref<farsail::engine::MeshFilter> m_filter;
    farsail::engine::Ref<farsail::engine::MeshRenderer> m_renderer;
};

class OutLineMesh : public farsail::engine::Copyable<OutLineMesh, farsail::engine::ui::PostRenderBehaviour> {
public:
    farsail::engine::Ref<farsail::engine::Material> lineMaterial;
    farsail::engine::Ref<farsail::engine::Mesh> m_mesh;
    std::vector<farsail::engine::Vec3> m_vertices;
    std::vector<int> m_triangles;
    farsail::engine::Transform* m_transform = nullptr;

    void OnRenderObject(const farsail::engine::ui::Camera& camera) override;

protected:
    void OnCreate() override;
};
