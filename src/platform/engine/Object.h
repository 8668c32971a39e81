#pragma once
// Scene objects, their transforms and components. The engine owns every object and
// component; game code keeps weak handles to them (Ref<T>, Ref.h). Raw pointers are
// for use within one call.
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace farsail::engine {

// ---------------------------------------------------------------- components

// Base of every component. Components are extended by subclassing; the engine
// calls these hooks (all optional):
//   OnCreate      synchronously inside AddComponent (or at the first activation of
//                 an object added to while inactive)
//   OnDestroyed   when the component or its object is destroyed
class Component : public EngineObject {
public:
    Component() = default;
    Component(const Component& other) : EngineObject(other) {}

    // The object the component sits on; null before it is attached.
    SceneObject* Owner() const { return m_owner; }
    class Transform& GetTransform() const;

    // Copy for cloning; components that return null are not carried to clones.
    // Derive from Copyable<Self, Base> to get one from the copy constructor.
    virtual std::unique_ptr<Component> MakeCopy() const { return nullptr; }

protected:
    virtual void OnCreate() {}
    virtual void OnDestroyed() {}

private:
    friend class Engine;
    friend class SceneObject;
    SceneObject* m_owner = nullptr;
    bool m_created = false;
};

// A component with an enabled flag, frame hooks and routines.
//   OnEnable / OnDisable   when it becomes (in)active and enabled
//   OnStart                once, in the frame's start phase, before its first update
//   OnUpdate / OnLateUpdate  every frame while active and enabled
//   OnAppPause / OnAppFocus / OnAppQuit   application notices (active and enabled only)
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), m_enabled(other.m_enabled) {}

    // The component's own flag; its object may still be inactive.
    bool Enabled() const { return m_enabled; }
    // Runs OnEnable / OnDisable when that changes whether it is active and enabled.
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Runs the routine's first step now and returns its handle; a routine that ends
    // in that step hands back a finished handle. An inactive host logs an error and
    // returns an empty handle.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    // Handles of other hosts and finished routines are ignored.
    void StopRoutine(RoutineHandle handle);
    // Stops every routine of this host started under that name.
    void StopRoutine(std::string_view name);
    // Stops every routine of this host.
    void StopAllRoutines();

protected:
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnAppPause(bool paused) {}
    virtual void OnAppFocus(bool focused) {}
    virtual void OnAppQuit() {}

private:
    friend class Engine;
    bool m_enabled = true;
    bool m_started = false;
    bool m_live = false;  // the last OnEnable was not yet followed by OnDisable
    bool m_pendingStart = false;
    int m_routineCount = 0;
};

template <class Self, class Base = Behaviour>
// Gives Self a MakeCopy from its copy constructor, so clones carry it.
class Copyable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> MakeCopy() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

// ---------------------------------------------------------------- transforms

// Placement and hierarchy of one scene object. Children keep a stable order.
class Transform {
public:
    SceneObject& Owner() const { return *m_owner; }

    // Hierarchy.
    Transform* Parent() const { return m_parent; }
    // The topmost transform above it, or itself.
    Transform* Root();
    int ChildCount() const { return static_cast<int>(m_children.size()); }
    // Precondition: 0 <= index < ChildCount().
    Transform* Child(int index) const;
    // Follows a slash path of child names ("a/b"); null when any step does not match.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    // keepWorld: keep the world placement (local values change); otherwise keep the
    // local values. The object becomes the new parent's last child.
    void SetParent(Transform* parent, bool keepWorld = true);
    // Position among its parent's children (among the roots without a parent).
    int SiblingIndex() const;
    // Moves it to that position, clamped to the list.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }

    // Local placement.
    Vec3 LocalPosition() const { return m_localPosition; }
    Quat LocalRotation() const { return m_localRotation; }
    Vec3 LocalScale() const { return m_localScale; }
    Vec3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalPosition(Vec3 p) {
        m_localPosition = p;
        Changed(kMoved);
    }
    void SetLocalRotation(Quat q) {
        m_localRotation = q;
        Changed(kTurned);
    }
    void SetLocalScale(Vec3 s) {
        m_localScale = s;
        Changed(kScaled);
    }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    // World placement.
    Vec3 Position() const;
    // World rotation.
    Quat Rotation() const;
    // World scale: the product of the local scales up the hierarchy (rotation ignored).
    Vec3 LossyScale() const;
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    // Sets the local position that puts it at world point p.
    void SetPosition(Vec3 p);
    // Sets the local rotation that gives world rotation q.
    void SetRotation(Quat q);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    // Local space to world space, through every parent.
    Mat4 LocalToWorld() const { return WorldMatrix(); }
    // The general inverse of LocalToWorld.
    Mat4 WorldToLocal() const;
    Vec3 TransformPoint(Vec3 p) const { return WorldMatrix().MultiplyPoint(p); }
    // The world point in local space: each level's translation, rotation and scale undone
    // in closed form, from the root down; a level (or chain) near singular takes the
    // general inverse of LocalToWorld.
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(Vec3 d) const { return Quat::Inverse(Rotation()) * d; }
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }

    // Moves along its own axes (selfSpace) or the world's.
    void Translate(Vec3 delta, bool selfSpace = true);
    // Rotates by Euler degrees about its own axes (selfSpace) or the world's.
    void Rotate(Vec3 degrees, bool selfSpace = true);
    void Rotate(Vec3 axis, float degrees, bool selfSpace = true);
    // Turns its forward axis to the world point, up as near to `up` as it can.
    void LookAt(Vec3 worldPoint, Vec3 up = Vec3::Up());

private:
    friend class SceneObject;
    friend class Engine;
    // World placement is cached per transform and recomputed on first use after a change
    // made it stale. A change marks what it invalidates on the transform and everything
    // under it; a transform with those marks already set has them set below it too.
    enum : uint8_t {
        kWorldRotation = 1,  // world rotation
        kMatrix = 2,         // LocalToWorld and WorldToLocal
        kScale = 4,          // lossy scale
        kChain = 8,          // the closed-form inverse of the chain
        kMoved = kMatrix | kChain,
        kTurned = kMoved | kWorldRotation,
        kScaled = kMoved | kScale,
        kAll = kTurned | kScaled,
        kWorldToLocal = 16,  // not marked itself: stale with kMatrix
    };
    void Changed(uint8_t what) {
        if ((m_stale & what) != what) {
            MarkStale(what);
        }
    }
    void MarkStale(uint8_t what);
    // Each level from the root down to this one undone in closed form, composed in double:
    // local = m * world + t (directions: m alone); ok false when the chain is too near
    // singular for it (the general inverse decides then).
    struct ChainInverse {
        double m[3][3];
        double t[3];
        double det;
        bool ok;
    };
    const ChainInverse& Chain() const;
    // The cached LocalToWorld.
    const Mat4& WorldMatrix() const;

    SceneObject* m_owner = nullptr;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition;
    Quat m_localRotation;
    Vec3 m_localScale = Vec3::One();
    mutable uint8_t m_stale = kAll | kWorldToLocal;
    mutable Quat m_worldRotation;
    mutable Vec3 m_lossyScale;
    mutable Mat4 m_localToWorld;
    mutable Mat4 m_worldToLocal;
    mutable ChainInverse m_chain{};
};

// ---------------------------------------------------------------- scene objects

// An object of the scene: a name, a layer, a transform and components.
class SceneObject : public EngineObject {
public:
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    Transform& GetTransform() { return m_transform; }
    const Transform& GetTransform() const { return m_transform; }

    bool ActiveSelf() const { return m_activeSelf; }
    // Active itself and every parent active.
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    // Runs OnEnable / OnDisable down the hierarchy for what that changes.
    void SetActive(bool active);

    // Survives scene loads; applies to the root of its hierarchy.
    void KeepAcrossLoads();
    bool KeptAcrossLoads() const;

    template <class T, class... Args>
    // A new component of type T; its OnCreate runs before this returns.
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    template <class T>
    // The first component of type T in component order, or null.
    T* GetComponent() const {
        for (Component* c : m_components) {
            if (auto* t = dynamic_cast<T*>(c)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    // GetComponent, or a new component when there is none.
    T* GetOrAddComponent() {
        T* found = GetComponent<T>();
        return found != nullptr ? found : AddComponent<T>();
    }
    // Destroys the first component of type T at once; false when there is none.
    template <class T>
    bool RemoveComponent() {
        T* found = GetComponent<T>();
        if (found == nullptr) {
            return false;
        }
        RemoveNow(found);
        return true;
    }
    template <class T>
    // Every component of type T, in component order.
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (Component* c : m_components) {
            if (auto* t = dynamic_cast<T*>(c)) {
                out.push_back(t);
            }
        }
        return out;
    }
    // Itself first, then its descendants depth first; inactive objects are skipped
    // unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    // Every component of type T of itself and its descendants, in the order of GetComponentInChildren.
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitSubtree(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.GetComponents<T>()) {
                out.push_back(t);
            }
            return true;
        });
        return out;
    }
    // Every component, in the order added.
    const std::vector<Component*>& Components() const { return m_components; }

private:
    friend class Engine;
    friend class Transform;
    friend class Behaviour;
    SceneObject() { m_transform.m_owner = this; }
    Component* Attach(std::unique_ptr<Component> component);
    void RemoveNow(Component* component);
    template <class F>
    bool VisitSubtree(bool includeInactive, F&& visit) const {
        if (!includeInactive && !m_activeInHierarchy) {
            return true;
        }
        if (!visit(*this)) {
            return false;
        }
        for (Transform* child : m_transform.m_children) {
            if (!child->m_owner->VisitSubtree(includeInactive, visit)) {
                return false;
            }
        }
        return true;
    }

    std::string m_name;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_keep = false;
    Transform m_transform;
    std::vector<Component*> m_components;
};

}  // namespace farsail::engine
