#pragma once
// The carrier object "Single" and the component singletons on it. This is the one
// accessor through which the scheduler components are obtained until the component
// singleton base (`SingleMono2<T>`) lands; MonoTool::Instance() and Loom::Instance()
// then become that base's Instance and this header goes away.
// Main thread only; needs a current engine.
#include "platform/engine/Engine.h"

namespace farsail {

// The object named "Single", created at the scene root when there is none.
inline engine::SceneObject& SingleCarrier() {
    engine::Engine& e = engine::Engine::Get();
    if (engine::SceneObject* found = e.FindActive("Single")) {
        return *found;
    }
    return *e.CreateObject("Single");
}

// The component T on the carrier, added on first use.
template <class T>
T& SingleComponent() {
    return *SingleCarrier().GetOrAddComponent<T>();
}

// The component T on the carrier when it exists; never creates anything.
template <class T>
T* FindSingleComponent() {
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr) {
        return nullptr;
    }
    engine::SceneObject* carrier = e->FindActive("Single");
    return carrier != nullptr ? carrier->GetComponent<T>() : nullptr;
}

}  // namespace farsail
