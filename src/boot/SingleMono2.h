#pragma once
// Singleton base of the game's engine components: everything that needs frame
// callbacks (per-frame updates, routines, pause and focus notices) lives as one
// component on the shared scene object "Single", kept in GameTools::SingleGo.
//
// Instance(), in this order: a missing carrier (null or destroyed) is looked up as
// the active scene object "Single", else created; a missing component (null or
// destroyed) is taken from the carrier, added when it has none. The carrier is an
// ordinary object of its scene and dies with it until someone marks it to survive
// scene loads (the audio manager does on its first initialisation); the next use
// after that builds a new carrier in the current scene.
//
// Clear() destroys the component at once; the next Instance() adds a fresh one on
// the same carrier. Derived classes declare their own Clear() for extra clean-up
// and end with SingleMono2<T>::Clear(). Main thread only; needs a current engine.
#include <type_traits>

#include "platform/engine/Object.h"

namespace single_mono {
// GameTools::SingleGo, looked up or created first when missing (see the top of this file).
farsail::engine::SceneObject& Carrier();
// Destroys the component at once (Engine::DestroyImmediate).
void DestroyNow(farsail::engine::Component* component);
}  // namespace single_mono

template <typename T>
class SingleMono2 : public farsail::engine::Behaviour {
public:
    static T& Instance() {
        static_assert(std::is_base_of_v<SingleMono2<T>, T>, "T must derive from SingleMono2<T>");
        farsail::engine::SceneObject& carrier = single_mono::Carrier();
        farsail::engine::Ref<T>& ref = Stored();
        if (ref == nullptr) {
            ref = carrier.template GetOrAddComponent<T>();
        }
        return *ref;
    }

    // Destroys this component immediately (not at the end of the frame).
    void Clear() { single_mono::DestroyNow(this); }

protected:
    // For components that become the instance however they were created (from their
    // OnCreate): the next Instance() returns `self` while it lives.
    static void RecordInstance(T* self) { Stored() = self; }

private:
    static farsail::engine::Ref<T>& Stored() {
        static farsail::engine::Ref<T> ref;
        return ref;
    }
};

// Holder of a carrier reference that nothing uses; the live one is GameTools::SingleGo.
class CacheTran {
public:
    static inline farsail::engine::Ref<farsail::engine::SceneObject> SingleGo;
};
