#pragma once
// TranTool: static helpers over interface elements. So far: showing and hiding an
// element or its child, and the get-or-add of a component.
#include <string_view>

#include "platform/engine/Object.h"

class TranTool {
public:
    using GameObject = farsail::engine::SceneObject;

    // Shows or hides `item`, or its child at `path` when the path is not empty;
    // nothing when either is missing.
    static void SetActive(GameObject* item, bool isActive);
    static void SetActive(GameObject* item, bool isActive, std::string_view path);

    // The component T of `go`, added when missing; null for a missing object.
    template <class T>
    static T* GetOrAddComponent(GameObject* go) {
        return go != nullptr ? go->GetOrAddComponent<T>() : nullptr;
    }
};
