#pragma once
// Renderers, meshes on objects, colliders and the animator, as state without drawing.
//
// Materials: a renderer holds shared materials (assets it does not own). Asking for
// its own materials (GetMaterial/GetMaterials) replaces each shared one, once, by an
// instance named "<name> (Instance)" that the renderer owns and destroys with itself;
// later asks return the same instances. Mesh filters do the same with meshes.
//
// Colliders record their shape. 2D triggers: Physics2D::Simulate() compares every
// enabled trigger collider of the active scene with every other enabled collider
// (world-space boxes and circles in x/y) and tells the TriggerListener2D components
// on both objects when a pair starts or stops overlapping. Nothing steps it on its
// own: whoever drives the frames calls it (the headless engine has no physics step).
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Material.h"
#include "platform/engine/Object.h"

namespace farsail::engine {

class Sprite;

class Renderer : public Copyable<Renderer> {
public:
    Renderer() = default;
    // A copy shares the original's materials; the instances stay the original's.
    Renderer(const Renderer& other);

    Material* SharedMaterial() const;
    void SetSharedMaterial(Material* material);
    std::vector<Material*> SharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);
    // The renderer's own instance of its first material (made on first use), or null.
    Material* GetMaterial();
    std::vector<Material*> GetMaterials();
    // Sets the first slot to a material the renderer does not own.
    void SetMaterial(Material* material) { SetSharedMaterial(material); }

    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    // Enabled and on an active object.
    bool IsVisible() const { return IsActiveAndEnabled(); }

protected:
    void OnDestroyed() override;

private:
    void DropOwned(size_t slot);
    std::vector<Ref<Material>> m_materials;
    std::vector<bool> m_owned;
};

class MeshRenderer : public Copyable<MeshRenderer, Renderer> {};

class SpriteRenderer : public Copyable<SpriteRenderer, Renderer> {
public:
    Ref<Sprite> sprite;
    Color color{1, 1, 1, 1};
    bool flipX = false;
    bool flipY = false;
};

class ParticleSystemRenderer : public Copyable<ParticleSystemRenderer, Renderer> {};

class LineRenderer : public Copyable<LineRenderer, Renderer> {
public:
    int PositionCount() const { return static_cast<int>(m_positions.size()); }
    // New points start at the origin.
    void SetPositionCount(int count);
    // Indices outside the line are ignored (read as the origin).
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::vector<Vec3> positions) { m_positions = std::move(positions); }
    const std::vector<Vec3>& Positions() const { return m_positions; }

    float startWidth = 1;
    float endWidth = 1;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 1};
    bool useWorldSpace = true;
    bool loop = false;

private:
    std::vector<Vec3> m_positions;
};

enum class TextAlignment { Left, Center, Right };

// Text drawn as a mesh in the world (name plates); sits beside a MeshRenderer.
class TextMesh : public Copyable<TextMesh, Component> {
public:
    std::string text;
    Ref<Font> font;
    int fontSize = 0;
    float characterSize = 1;
    float lineSpacing = 1;
    Color color{1, 1, 1, 1};
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
};

class MeshFilter : public Copyable<MeshFilter, Component> {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other);
    Mesh* SharedMesh() const { return m_mesh.Get(); }
    void SetSharedMesh(Mesh* mesh);
    // The filter's own copy of its mesh (made on first use), or a new empty one.
    Mesh* GetMesh();
    void SetMesh(Mesh* mesh) { SetSharedMesh(mesh); }

protected:
    void OnDestroyed() override;

private:
    Ref<Mesh> m_mesh;
    bool m_owned = false;
};

// ---------------------------------------------------------------- colliders

class BoxCollider : public Copyable<BoxCollider> {
public:
    Vec3 center;
    Vec3 size = Vec3::One();
    bool isTrigger = false;
};

class Collider2D;

// Components told about 2D trigger contacts of their object's colliders.
class TriggerListener2D {
public:
    virtual ~TriggerListener2D() = default;
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
};

class Collider2D : public Copyable<Collider2D> {
public:
    Vec2 offset;
    bool isTrigger = false;
    // World-space bounds in x/y.
    virtual Rect WorldBounds() const;
    // Whether the two shapes overlap in x/y.
    bool Overlaps(const Collider2D& other) const;

protected:
    virtual bool IsCircle() const { return false; }
    virtual Vec2 Extent() const { return {0, 0}; }  // half size, unscaled
};

class BoxCollider2D : public Copyable<BoxCollider2D, Collider2D> {
public:
    Vec2 size{1, 1};

protected:
    Vec2 Extent() const override { return {size.x * 0.5f, size.y * 0.5f}; }
};

class CircleCollider2D : public Copyable<CircleCollider2D, Collider2D> {
public:
    float radius = 0.5f;

protected:
    bool IsCircle() const override { return true; }
    Vec2 Extent() const override { return {radius, radius}; }
};

class Physics2D {
public:
    // One contact pass over the current engine's colliders (see the top of this file).
    static void Simulate();
};

// ---------------------------------------------------------------- animator

// Plays the object's animation clips; headless it keeps its state. Switching it off
// and on again restarts its animation from the default state.
class Animator : public Copyable<Animator> {
public:
    std::string defaultState;
    float speed = 1;
    void Play(std::string state) {
        m_state = std::move(state);
        m_time = 0;
    }
    const std::string& CurrentState() const { return m_state; }
    float StateTime() const { return m_time; }
    // Times its animation started from the default state.
    int Restarts() const { return m_restarts; }

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    std::string m_state;
    float m_time = 0;
    int m_restarts = 0;
};

}  // namespace farsail::engine
