/*
 * Provides the object that carries the component singletons, and destroys a component at once.
 */
#include "boot/SingleMono2.h"

#include "platform/engine/Engine.h"
#include "util/GameTools.h"

namespace single_mono {

farsail::engine::SceneObject& Carrier() {
    farsail::engine::Engine& engine = farsail::engine::Engine::Get();
    // The stored reference is tried first, then an active "Single" is adopted before a new one is
    // created.
    if (GameTools::SingleGo == nullptr) {
        GameTools::SingleGo = engine.FindActive("Single");
    }
    if (GameTools::SingleGo == nullptr) {
        GameTools::SingleGo = engine.CreateObject("Single");
    }
    return *GameTools::SingleGo;
}

void DestroyNow(farsail::engine::Component* component) {
    farsail::engine::Engine::Get().DestroyImmediate(component);
}

}  // namespace single_mono
