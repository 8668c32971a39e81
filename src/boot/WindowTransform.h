#pragma once
// A window's transform as the script host keeps it: a weak handle to the window's scene
// object (the transform belongs to it), which reads as missing once the window is destroyed.
#include <string>

#include "platform/engine/Object.h"

namespace farsail::boot {

using TransformRef = engine::Ref<engine::SceneObject>;

inline bool Exists(const TransformRef& t) {
    return t != nullptr;
}
// The object name, empty once destroyed.
inline std::string NameOf(const TransformRef& t) {
    engine::SceneObject* o = t.Get();
    return o ? o->Name() : std::string();
}

}  // namespace farsail::boot
