#pragma once
// What the script host needs of a window's transform, until the engine's scene objects are
// wired in: its object name, its local scale and the destruction of its object. Windows are
// held as weak handles, so a destroyed window reads as missing everywhere at once.
#include <memory>
#include <string>

namespace farsail::boot {

class WindowTransform {
public:
    virtual ~WindowTransform() = default;
    // Name of the transform's scene object, e.g. "UILogin(Clone)".
    virtual std::string Name() const = 0;
    virtual void SetLocalScale(float x, float y, float z) = 0;
    // Destroys the scene object (and with it the transform).
    virtual void DestroyObject() = 0;
};

using TransformRef = std::weak_ptr<WindowTransform>;

inline bool Exists(const TransformRef& t) { return !t.expired(); }

}  // namespace farsail::boot
