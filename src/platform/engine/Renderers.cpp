/*
 * Keeps the state of renderers, mesh filters, 2D trigger colliders and the animator without
 * drawing. Renderers and mesh filters start from shared assets and swap in an instance of their
 * own when asked for one; an ownership flag beside each handle decides what has to be destroyed on
 * replacement or at the end. The contact pass gathers active colliders, compares them pairwise and
 * checks the result against the pairs remembered from the pass before, then calls listeners last,
 * because those calls may destroy the objects involved.
 */
#include "platform/engine/Renderers.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "platform/engine/Engine.h"

namespace farsail::engine {

// ================================================================ renderers

Renderer::Renderer(const Renderer& other)
    : Copyable<Renderer>(other),
      sortingOrder(other.sortingOrder),
      sortingLayerName(other.sortingLayerName),
      m_materials(other.m_materials),
      m_owned(other.m_materials.size(), false) {}

Material* Renderer::SharedMaterial() const {
    return m_materials.empty() ? nullptr : m_materials[0].Get();
}

void Renderer::SetSharedMaterial(Material* material) {
    if (m_materials.empty()) {
        m_materials.emplace_back();
        m_owned.push_back(false);
    }
    // The old instance has to go before the handle is overwritten, since DropOwned finds it
    // through that handle.
    DropOwned(0);
    m_materials[0] = material;
}

std::vector<Material*> Renderer::SharedMaterials() const {
    std::vector<Material*> out;
    for (const Ref<Material>& m : m_materials) {
        // A destroyed material is returned as null and not skipped, so indices still match the
        // slots.
        out.push_back(m.Get());
    }
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    for (size_t i = 0; i < m_materials.size(); ++i) {
        DropOwned(i);
    }
    m_materials.assign(materials.begin(), materials.end());
    // m_owned runs parallel to m_materials: same length, and true only where the slot holds an
    // instance this renderer made.
    m_owned.assign(materials.size(), false);
}

// Goes through GetMaterials, so asking for the first material gives every filled slot its own
// instance, not just slot 0.
Material* Renderer::GetMaterial() {
    std::vector<Material*> all = GetMaterials();
    return all.empty() ? nullptr : all[0];
}

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < m_materials.size(); ++i) {
        Material* shared = m_materials[i].Get();
        // An owned slot is left as it is, so later calls return the same instance and never copy a
        // copy. Empty slots stay null and keep their place.
        if (shared != nullptr && !m_owned[i]) {
            auto instance = std::make_unique<Material>(*shared);
            instance->SetName(shared->Name() + " (Instance)");
            // The copy is not alive until it is adopted, and a Ref made from an object that is not
            // alive reads as null, so adoption comes before the handle is stored.
            m_materials[i] = Engine::Get().Adopt(std::move(instance));
            m_owned[i] = true;
        }
        out.push_back(m_materials[i].Get());
    }
    return out;
}

void Renderer::DropOwned(size_t slot) {
    if (slot < m_owned.size() && m_owned[slot]) {
        Engine::Get().DestroyImmediate(m_materials[slot].Get());
        // Clearing the flag makes a second call for the slot do nothing.
        m_owned[slot] = false;
    }
}

void Renderer::OnDestroyed() {
    for (size_t i = 0; i < m_materials.size(); ++i) {
        DropOwned(i);
    }
}

void LineRenderer::SetPositionCount(int count) {
    // A negative count becomes 0; shrinking drops the points at the end.
    m_positions.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index >= 0 && index < PositionCount()) {
        m_positions[static_cast<size_t>(index)] = position;
    }
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? m_positions[static_cast<size_t>(index)] : Vec3{};
}

MeshFilter::MeshFilter(const MeshFilter& other)
    : Copyable<MeshFilter, Component>(other), m_mesh(other.m_mesh) {}

void MeshFilter::SetSharedMesh(Mesh* mesh) {
    if (m_owned) {
        Engine::Get().DestroyImmediate(m_mesh.Get());
        // From here the filter holds a mesh it does not own, so OnDestroyed will leave that one
        // alone.
        m_owned = false;
    }
    m_mesh = mesh;
}

Mesh* MeshFilter::GetMesh() {
    if (!m_owned) {
        Mesh* shared = m_mesh.Get();
        // Without a live shared mesh the filter gets a new empty one. A mesh named "Rock" yields
        // "Rock Instance", without the brackets the renderer uses.
        auto copy = shared != nullptr ? std::make_unique<Mesh>(*shared) : std::make_unique<Mesh>();
        copy->SetName(shared != nullptr ? shared->Name() + " Instance" : std::string());
        m_mesh = Engine::Get().Adopt(std::move(copy));
        m_owned = true;
    }
    return m_mesh.Get();
}

void MeshFilter::OnDestroyed() {
    if (m_owned) {
        Engine::Get().DestroyImmediate(m_mesh.Get());
    }
}

// ================================================================ 2D colliders

Rect Collider2D::WorldBounds() const {
    const Transform& t = GetTransform();
    Vec3 scale = t.LossyScale();
    Vec3 centre = t.TransformPoint(Vec3(offset.x, offset.y, 0));
    Vec2 e = Extent();
    // Only the centre goes through the full transform; the extents are just scaled, so the box
    // stays aligned to the axes. The absolute value keeps sizes positive under a mirrored scale: a
    // 2 by 1 box scaled by (-3, 2) has half sizes 3 and 1 and so bounds of 6 by 2.
    float ex = std::fabs(e.x * scale.x);
    float ey = std::fabs(e.y * scale.y);
    return {centre.x - ex, centre.y - ey, ex * 2, ey * 2};
}

bool Collider2D::Overlaps(const Collider2D& other) const {
    Rect a = WorldBounds();
    Rect b = other.WorldBounds();
    if (IsCircle() && other.IsCircle()) {
        float dx = (a.x + a.width / 2) - (b.x + b.width / 2);
        float dy = (a.y + a.height / 2) - (b.y + b.height / 2);
        // The radius is half the width of the bounds, so the x scale decides it. The comparison is
        // strict: circles of radius 0.5 with centres 1 apart give 1 < 1 and do not overlap.
        float r = a.width / 2 + b.width / 2;
        return dx * dx + dy * dy < r * r;
    }
    if (IsCircle() || other.IsCircle()) {
        const Rect& box = IsCircle() ? b : a;
        const Rect& circle = IsCircle() ? a : b;
        float cx = circle.x + circle.width / 2;
        float cy = circle.y + circle.height / 2;
        // Clamping the circle's centre to the box gives the box point nearest to it; a centre
        // inside the box gives distance 0.
        float nx = std::clamp(cx, box.x, box.x + box.width);
        float ny = std::clamp(cy, box.y, box.y + box.height);
        float r = circle.width / 2;
        return (cx - nx) * (cx - nx) + (cy - ny) * (cy - ny) < r * r;
    }
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

namespace {

// Pairs of collider ids, smaller first, that overlapped in the last pass.
struct ContactState {
    std::set<std::pair<int32_t, int32_t>> touching;
};

ContactState& Contacts() {
    return Engine::Get().Extension<ContactState>();
}

// Calls the listeners among the components of self's own object; parents and children are not
// told. A listener that is also a Behaviour must be active and enabled, any other is told
// regardless.
void Tell(Collider2D& self, Collider2D& other, bool enter) {
    SceneObject* owner = self.Owner();
    if (owner == nullptr) {
        return;
    }
    for (Component* c : owner->Components()) {
        auto* behaviour = dynamic_cast<Behaviour*>(c);
        auto* listener = dynamic_cast<TriggerListener2D*>(c);
        if (listener == nullptr || (behaviour != nullptr && !behaviour->IsActiveAndEnabled())) {
            continue;
        }
        if (enter) {
            listener->OnTriggerEnter2D(other);
        } else {
            listener->OnTriggerExit2D(other);
        }
    }
}

// An inactive object ends the walk for its whole subtree.
void Collect(SceneObject& object, std::vector<Ref<Collider2D>>& out) {
    if (!object.ActiveInHierarchy()) {
        return;
    }
    for (Collider2D* c : object.GetComponents<Collider2D>()) {
        if (c->Enabled()) {
            out.emplace_back(c);
        }
    }
    Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Collect(t.Child(i)->Owner(), out);
    }
}

}  // namespace

void Physics2D::Simulate() {
    Engine& engine = Engine::Get();
    ContactState& state = Contacts();
    std::vector<Ref<Collider2D>> colliders;
    for (SceneObject* root : engine.Roots()) {
        Collect(*root, colliders);
    }
    std::set<std::pair<int32_t, int32_t>> now;
    std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> entered;
    for (size_t i = 0; i < colliders.size(); ++i) {
        for (size_t j = i + 1; j < colliders.size(); ++j) {
            Collider2D* a = colliders[i].Get();
            Collider2D* b = colliders[j].Get();
            // A pair counts only if at least one side is a trigger, the colliders sit on different
            // objects and their shapes overlap.
            if ((!a->isTrigger && !b->isTrigger) || a->Owner() == b->Owner() || !a->Overlaps(*b)) {
                continue;
            }
            // The smaller id goes first, so a pair has the same key whatever order the colliders
            // were collected in. The explicit pair type copies the values, because std::minmax
            // returns references to temporaries.
            std::pair<int32_t, int32_t> key = std::minmax(a->Id(), b->Id());
            now.insert(key);
            if (state.touching.count(key) == 0) {
                entered.emplace_back(a, b);
            }
        }
    }
    std::vector<std::pair<int32_t, int32_t>> left;
    for (const auto& key : state.touching) {
        if (now.count(key) == 0) {
            left.push_back(key);
        }
    }
    // Searches this pass's colliders only, so a pair with a disabled or destroyed member is
    // forgotten without exit calls.
    auto byId = [&](int32_t id) -> Collider2D* {
        for (const Ref<Collider2D>& c : colliders) {
            if (c.Get() != nullptr && c->Id() == id) {
                return c.Get();
            }
        }
        return nullptr;
    };
    // Stored before any listener runs, so a listener that starts another pass compares against
    // these contacts.
    state.touching = std::move(now);
    for (auto& [a, b] : entered) {
        if (a.Get() != nullptr && b.Get() != nullptr) {
            Tell(*a, *b, true);
        }
        // Checked again because the first listener call may have destroyed either collider.
        if (a.Get() != nullptr && b.Get() != nullptr) {
            Tell(*b, *a, true);
        }
    }
    for (const auto& [ia, ib] : left) {
        Collider2D* a = byId(ia);
        Collider2D* b = byId(ib);
        if (a != nullptr && b != nullptr) {
            Tell(*a, *b, false);
            Tell(*b, *a, false);
        }
    }
}

// ================================================================ animator

void Animator::OnEnable() {
    m_state = defaultState;
    m_time = 0;
    // Only enabling counts as a restart; Play resets the state and time but leaves this count.
    ++m_restarts;
}

void Animator::OnUpdate() {
    m_time += Engine::Get().Time().deltaTime * speed;
}

}  // namespace farsail::engine
