#pragma once
// The base of everything the engine owns and the weak handles game code keeps to it.
// A `Ref<T>` is a slot and a serial number, and reads as missing (== nullptr) the
// moment its target is destroyed, through every copy at once. A header that only
// holds handles includes this one; the scene objects and components are in Object.h.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace farsail::engine {

class Engine;
class SceneObject;
class Transform;
class Component;
class Behaviour;

// Base of everything the engine owns and hands out through Ref.
class EngineObject {
public:
    EngineObject() = default;
    // A copy is a new object: it takes nothing of the original's identity and is not alive until adopted.
    EngineObject(const EngineObject&) {}
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() = default;

    // Unique per engine object in this engine; never reused.
    int32_t Id() const { return m_id; }
    // Owned by an engine and not yet destroyed.
    bool Alive() const { return m_serial != 0; }
    // Inside its own destruction (its hooks are running).
    bool Dying() const { return m_dying; }

private:
    friend class Engine;
    template <class T>
    friend class Ref;
    uint32_t m_slot = 0;
    uint64_t m_serial = 0;
    int32_t m_id = 0;
    bool m_dying = false;
};

namespace detail {
EngineObject* LookupObject(uint32_t slot, uint64_t serial);
}

template <class T>
// A weak handle to an engine object (see the top of this file).
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target != nullptr && target->Alive()) {
            m_slot = target->m_slot;
            m_serial = target->m_serial;
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // Null once the target is destroyed.
    T* Get() const {
        return m_serial == 0 ? nullptr : static_cast<T*>(detail::LookupObject(m_slot, m_serial));
    }
    // Precondition: the target is alive.
    T* operator->() const {
        T* p = Get();
        assert(p != nullptr && "Ref used after its target was destroyed");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    // Two handles are equal when they name the same object, alive or not.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return m_slot == other.m_slot && m_serial == other.m_serial;
    }

private:
    template <class U>
    friend class Ref;
    uint32_t m_slot = 0;
    uint64_t m_serial = 0;
};

// A live target of type T behind any handle, or null.
template <class T, class U>
T* RefCast(const Ref<U>& ref) {
    return dynamic_cast<T*>(ref.Get());
}

}  // namespace farsail::engine
