#pragma once
// Base of the call layer's scene-component singletons: one instance per T.
//
// Instance(): the known instance while it lives; otherwise the first T component
// found in the loaded scenes; otherwise a T added to the scene object named
// "MonoSingleton<" + T::kSingletonName + ">" (made when missing) and kept across
// scene loads. A T created while another instance lives destroys its own scene
// object at once. Main thread only; needs a current engine.
#include <string>
#include <type_traits>

#include "platform/base/Concat.h"
#include "platform/engine/Engine.h"

namespace Kestrin::Platform {

template <class T>
class MonoSingleton : public farsail::engine::Behaviour {
public:
    static T& Instance() {
        static_assert(std::is_base_of_v<MonoSingleton<T>, T>, "T must derive from MonoSingleton<T>");
        if (T* live = Stored().Get()) {
            return *live;
        }
        farsail::engine::Engine& engine = farsail::engine::Engine::Get();
        for (farsail::engine::SceneObject* root : engine.Roots()) {
            if (T* found = root->template GetComponentInChildren<T>(true)) {
                Stored() = found;
                return *found;
            }
        }
        const std::string name = farsail::Concat("MonoSingleton<", T::kSingletonName, ">");
        farsail::engine::SceneObject* carrier = engine.FindActive(name);
        if (carrier == nullptr) {
            carrier = engine.CreateObject(name);
        }
        T* made = carrier->template AddComponent<T>();
        carrier->KeepAcrossLoads();
        return *made;
    }
    // The live instance, or null (does not create one).
    static T* Existing() { return Stored().Get(); }

protected:
    void OnCreate() override {
        T* live = Stored().Get();
        if (live != nullptr && live != static_cast<T*>(this)) {
            farsail::engine::Engine::Get().DestroyImmediate(Owner());
            return;
        }
        Stored() = static_cast<T*>(this);
        Owner()->KeepAcrossLoads();
    }

private:
    static farsail::engine::Ref<T>& Stored() {
        static farsail::engine::Ref<T> ref;
        return ref;
    }
};

}  // namespace Kestrin::Platform
