/*
 * Links components, scene objects and transforms to the engine. Component, routine and activation
 * calls store what they need and hand over to Engine::Get(), which also holds the list of root
 * objects. Transforms store position, rotation and scale relative to the parent; world setters
 * convert into that space, while world rotation, scale, matrix and inverses are cached behind bits
 * in m_stale. MarkStale sets those bits and passes the change on to the children, and the next
 * read rebuilds a value by recursing up the parents. Inverse mapping prefers a chain of per-level
 * inverses in double and falls back to the general matrix inverse when that chain is near
 * singular.
 */
#include "platform/engine/Object.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace farsail::engine {

// ---------------------------------------------------------------- components

Transform& Component::GetTransform() const {
    // Valid only once Attach has set m_owner.
    return m_owner->GetTransform();
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) {
        return;
    }
    // Stored before the engine is told, so whatever runs inside Refresh already sees the new
    // state. A behaviour that is not alive only records the flag.
    m_enabled = enabled;
    if (Alive()) {
        Engine::Get().Refresh(*this);
    }
}

bool Behaviour::IsActiveAndEnabled() const {
    return m_enabled && Alive() && !Dying() && Owner() != nullptr && Owner()->ActiveInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine, std::string name) {
    return Engine::Get().StartRoutine(*this, std::move(routine), std::move(name));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    Engine::Get().StopRoutine(*this, handle);
}

void Behaviour::StopRoutine(std::string_view name) {
    // The name goes by address, so even an empty one stays distinct from the null that
    // StopAllRoutines passes.
    Engine::Get().StopRoutines(*this, &name);
}

void Behaviour::StopAllRoutines() {
    Engine::Get().StopRoutines(*this, nullptr);
}

// ---------------------------------------------------------------- scene objects

void SceneObject::SetActive(bool active) {
    if (m_activeSelf == active) {
        return;
    }
    m_activeSelf = active;
    Engine::Get().ActivationChanged(*this);
}

void SceneObject::KeepAcrossLoads() {
    // The flag goes on the root, not on this object, and KeptAcrossLoads reads it from whichever
    // root is current. An object moved under another root therefore follows that root's flag.
    m_transform.Root()->Owner().m_keep = true;
}

bool SceneObject::KeptAcrossLoads() const {
    const Transform* t = &m_transform;
    while (t->Parent() != nullptr) {
        t = t->Parent();
    }
    return t->Owner().m_keep;
}

Component* SceneObject::Attach(std::unique_ptr<Component> component) {
    // Taken before the move below, which leaves `component` empty. The owner and the list entry
    // are set first, so the engine receives a component that can already reach its object.
    Component* raw = component.get();
    raw->m_owner = this;
    m_components.push_back(raw);
    Engine& engine = Engine::Get();
    engine.Register(std::move(component));
    engine.ComponentAttached(raw);
    return raw;
}

void SceneObject::RemoveNow(Component* component) {
    Engine::Get().DestroyComponentNow(*component, true);
}

// ---------------------------------------------------------------- transforms

Transform* Transform::Root() {
    Transform* t = this;
    while (t->m_parent != nullptr) {
        t = t->m_parent;
    }
    return t;
}

Transform* Transform::Child(int index) const {
    assert(index >= 0 && index < ChildCount() && "child index out of range");
    return m_children[static_cast<size_t>(index)];
}

// Walks one name per level, so "a/b" looks for a child "a", then for "b" among its children. The
// first child with a matching name is taken and there is no backtracking: if that "a" has no "b",
// a later sibling "a" is not tried.
Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) {
        return nullptr;
    }
    const Transform* current = this;
    while (true) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->m_children) {
            if (child->m_owner->Name() == step) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        if (slash == std::string_view::npos) {
            return const_cast<Transform*>(current);
        }
        path.remove_prefix(slash + 1);
    }
}

// Counts a transform as a child of itself, which lets SetParent refuse both itself and its
// descendants with one test.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->m_parent) {
        if (t == ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == m_parent) {
        return;
    }
    assert((parent == nullptr || !parent->IsChildOf(this)) && "a transform cannot become its own descendant");
    // Where NDEBUG removes the assert, this still leaves the hierarchy unchanged instead of
    // closing a loop that the parent walks would never leave.
    if (parent != nullptr && parent->IsChildOf(this)) {
        return;
    }
    // Read before Reparent, because these values depend on the parent chain that is about to
    // change.
    Vec3 position = Position();
    Quat rotation = Rotation();
    Vec3 scale = LossyScale();
    Engine::Get().Reparent(*this, parent);
    if (keepWorld) {
        SetPosition(position);
        SetRotation(rotation);
        Vec3 parentScale = parent != nullptr ? parent->LossyScale() : Vec3::One();
        // A world scale of 6 under a parent scale of 2 gives a local 3. A parent axis of 0 cannot
        // be divided out, so the world figure is kept as the local one.
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale(
            {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)});
    }
}

int Transform::SiblingIndex() const {
    const std::vector<Transform*>* list = m_parent != nullptr ? &m_parent->m_children : nullptr;
    if (list != nullptr) {
        return static_cast<int>(std::find(list->begin(), list->end(), this) - list->begin());
    }
    const auto& roots = Engine::Get().Roots();
    return static_cast<int>(std::find(roots.begin(), roots.end(), m_owner) - roots.begin());
}

namespace {
// The index counts positions after the item is taken out, so it is also the item's final place:
// moving A to 2 in A B C D gives B C A D. Indices outside the list clamp to its ends.
template <class T>
void MoveWithin(std::vector<T>& list, T item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) {
        return;
    }
    list.erase(it);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, item);
}
}  // namespace

void Transform::SetSiblingIndex(int index) {
    if (m_parent != nullptr) {
        MoveWithin(m_parent->m_children, this, index);
    } else {
        MoveWithin(Engine::Get().m_roots, m_owner, index);
    }
}

void Transform::MarkStale(uint8_t what) {
    m_stale |= what;
    if ((what & kMatrix) != 0) {
        // The cached inverse is built from the matrix, so it goes stale with it. The chain inverse
        // has its own bit, which must come in `what`.
        m_stale |= kWorldToLocal;
    }
    for (Transform* child : m_children) {
        child->Changed(what);
    }
}

Vec3 Transform::Position() const {
    // The object's own rotation and scale do not move its origin, so the parent's matrix is
    // enough.
    return m_parent != nullptr ? m_parent->WorldMatrix().MultiplyPoint(m_localPosition) : m_localPosition;
}

Quat Transform::Rotation() const {
    if ((m_stale & kWorldRotation) != 0) {
        m_worldRotation = m_parent != nullptr ? m_parent->Rotation() * m_localRotation : m_localRotation;
        m_stale &= ~kWorldRotation;
    }
    return m_worldRotation;
}

// Multiplies the levels axis by axis and ignores rotation, so non-uniform scales under rotated
// parents are only approximated.
Vec3 Transform::LossyScale() const {
    if ((m_stale & kScale) != 0) {
        m_lossyScale = m_parent != nullptr ? Vec3::Scale(m_parent->LossyScale(), m_localScale) : m_localScale;
        m_stale &= ~kScale;
    }
    return m_lossyScale;
}

void Transform::SetPosition(Vec3 p) {
    SetLocalPosition(m_parent != nullptr ? m_parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quat q) {
    // Quat::Inverse only negates x, y and z, so the parent's rotation has to be of unit length.
    SetLocalRotation(m_parent != nullptr ? Quat::Inverse(m_parent->Rotation()) * q : q);
}

namespace {

// p -> L^-1 (p - t) for one level, with L the rotation-and-scale part of Mat4::TRS(t, q, s)
// in double; false when L is too near singular for the closed form.
struct LevelInverse {
    double m[3][3];  // m[row][col] of L^-1
    // The level's translation as given; Chain subtracts it before applying m.
    double t[3];
    double det;
};

bool InvertLevel(Vec3 t, Quat q, Vec3 s, LevelInverse& out) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    const double xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z;
    const double wx = w * x, wy = w * y, wz = w * z;
    // L[row][col]: the columns are Mat4::TRS's m[0..2] (each scaled by its axis).
    const double L[3][3] = {
        {(1 - 2 * (yy + zz)) * s.x, 2 * (xy - wz) * s.y, 2 * (xz + wy) * s.z},
        {2 * (xy + wz) * s.x, (1 - 2 * (xx + zz)) * s.y, 2 * (yz - wx) * s.z},
        {2 * (xz - wy) * s.x, 2 * (yz + wx) * s.y, (1 - 2 * (xx + yy)) * s.z},
    };
    const double c00 = L[1][1] * L[2][2] - L[1][2] * L[2][1];
    const double c01 = L[1][2] * L[2][0] - L[1][0] * L[2][2];
    const double c02 = L[1][0] * L[2][1] - L[1][1] * L[2][0];
    const double det = L[0][0] * c00 + L[0][1] * c01 + L[0][2] * c02;
    // Written as a negated >= so that a NaN determinant is refused too. With a unit quaternion the
    // determinant is the product of the scales: a uniform 0.0005 gives 1.25e-10 and fails.
    if (!(std::fabs(det) >= 1e-9)) {
        return false;
    }
    const double inv = 1.0 / det;
    out.m[0][0] = c00 * inv;
    out.m[1][0] = c01 * inv;
    out.m[2][0] = c02 * inv;
    out.m[0][1] = (L[0][2] * L[2][1] - L[0][1] * L[2][2]) * inv;
    out.m[1][1] = (L[0][0] * L[2][2] - L[0][2] * L[2][0]) * inv;
    out.m[2][1] = (L[0][1] * L[2][0] - L[0][0] * L[2][1]) * inv;
    out.m[0][2] = (L[0][1] * L[1][2] - L[0][2] * L[1][1]) * inv;
    out.m[1][2] = (L[0][2] * L[1][0] - L[0][0] * L[1][2]) * inv;
    out.m[2][2] = (L[0][0] * L[1][1] - L[0][1] * L[1][0]) * inv;
    out.t[0] = t.x;
    out.t[1] = t.y;
    out.t[2] = t.z;
    out.det = det;
    return true;
}

}  // namespace

const Transform::ChainInverse& Transform::Chain() const {
    if ((m_stale & kChain) == 0) {
        return m_chain;
    }
    // Cleared before the work, so a failed result is cached as well and is not retried until the
    // bit is set again. When ok is false the other fields must not be used.
    m_stale &= ~kChain;
    ChainInverse& out = m_chain;
    LevelInverse level;
    // The chain's determinant is the product of the levels'; near zero the general
    // inverse decides (it gives the zero map for a singular chain).
    if (!InvertLevel(m_localPosition, m_localRotation, m_localScale, level)) {
        out.ok = false;
        return out;
    }
    if (m_parent == nullptr) {
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                out.m[r][c] = level.m[r][c];
            }
            // Folds the translation into one offset, -L^-1 t. A root at x = 10 with scale 2 gets m
            // = 0.5 and t = -5, so world x 14 maps to 2.
            out.t[r] =
                -(level.m[r][0] * level.t[0] + level.m[r][1] * level.t[1] + level.m[r][2] * level.t[2]);
        }
        out.det = level.det;
        out.ok = true;
        return out;
    }
    const ChainInverse& above = m_parent->Chain();
    out.det = above.det * level.det;
    // Levels that pass alone can fail together: two uniform scales of 0.01 have determinants of
    // 1e-6 each, but 1e-12 combined.
    if (!above.ok || !(std::fabs(out.det) >= 1e-9)) {
        out.ok = false;
        return out;
    }
    // This level after the ones above: local = L^-1 (above(world) - t).
    const double d[3] = {above.t[0] - level.t[0], above.t[1] - level.t[1], above.t[2] - level.t[2]};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            out.m[r][c] =
                level.m[r][0] * above.m[0][c] + level.m[r][1] * above.m[1][c] + level.m[r][2] * above.m[2][c];
        }
        out.t[r] = level.m[r][0] * d[0] + level.m[r][1] * d[1] + level.m[r][2] * d[2];
    }
    out.ok = true;
    return out;
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    const ChainInverse& chain = Chain();
    if (!chain.ok) {
        return WorldToLocal().MultiplyPoint(p);
    }
    double v[3];
    for (int r = 0; r < 3; ++r) {
        v[r] = chain.m[r][0] * p.x + chain.m[r][1] * p.y + chain.m[r][2] * p.z + chain.t[r];
    }
    // Narrowed to float only here, so large world coordinates cancel against the offset in double.
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

const Mat4& Transform::WorldMatrix() const {
    if ((m_stale & kMatrix) != 0) {
        const Mat4 local = Mat4::TRS(m_localPosition, m_localRotation, m_localScale);
        m_localToWorld = m_parent != nullptr ? m_parent->WorldMatrix() * local : local;
        m_stale &= ~kMatrix;
    }
    return m_localToWorld;
}

Mat4 Transform::WorldToLocal() const {
    if ((m_stale & kWorldToLocal) != 0) {
        // WorldMatrix() refreshes the matrix first if it is stale, so the inverse never comes from
        // an old one.
        m_worldToLocal = WorldMatrix().Inverse();
        m_stale &= ~kWorldToLocal;
    }
    return m_worldToLocal;
}

void Transform::Translate(Vec3 delta, bool selfSpace) {
    const Vec3 step = selfSpace ? TransformDirection(delta) : delta;
    // Under a parent the world step is the parent's inverse applied to the step alone: the
    // same move as through the world position, without building the parent's matrix.
    if (m_parent == nullptr) {
        SetLocalPosition(m_localPosition + step);
        return;
    }
    const ChainInverse& chain = m_parent->Chain();
    if (!chain.ok) {
        SetPosition(Position() + step);
        return;
    }
    double v[3];
    for (int r = 0; r < 3; ++r) {
        // chain.t is left out because a step is a difference between points. Under a parent of
        // scale 2, a world step of 1 becomes 0.5 locally.
        v[r] = chain.m[r][0] * step.x + chain.m[r][1] * step.y + chain.m[r][2] * step.z;
    }
    SetLocalPosition(m_localPosition +
                     Vec3{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])});
}

void Transform::Rotate(Vec3 degrees, bool selfSpace) {
    Quat q = Quat::Euler(degrees);
    if (selfSpace) {
        // Multiplying on the right turns about the object's own axes; q on the left, as below,
        // turns about the world's.
        SetLocalRotation(m_localRotation * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::Rotate(Vec3 axis, float degrees, bool selfSpace) {
    Quat q = Quat::AngleAxis(degrees, axis);
    if (selfSpace) {
        SetLocalRotation(m_localRotation * q);
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
    // A point at the object's own position gives a zero forward, which resets the world rotation
    // to the identity.
    SetRotation(Quat::LookRotation(worldPoint - Position(), up));
}

}  // namespace farsail::engine
