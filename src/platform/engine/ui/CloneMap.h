#pragma once
// References inside cloned interface trees. When a tree is cloned, kit components
// (and game components that opt in) that hold handles to objects or components of
// the same tree are re-pointed to the matching parts of the copy; handles to things
// outside the tree stay as they were.
#include <unordered_map>

#include "platform/engine/Object.h"

namespace farsail::engine::ui {

class CloneMap {
public:
    // The copy's counterpart of a handle into the original tree, else the handle itself.
    template <class T>
    Ref<T> Remap(const Ref<T>& ref) const {
        T* target = ref.Get();
        if (target == nullptr) {
            return ref;
        }
        auto it = m_map.find(static_cast<const EngineObject*>(target));
        return it == m_map.end() ? ref : Ref<T>(dynamic_cast<T*>(it->second));
    }
    void Add(const EngineObject* original, EngineObject* copy) { m_map[original] = copy; }

private:
    std::unordered_map<const EngineObject*, EngineObject*> m_map;
};

// Implemented by components whose handles should follow a clone.
class CloneRemappable {
public:
    virtual ~CloneRemappable() = default;
    virtual void RemapReferences(const CloneMap& map) = 0;
};

}  // namespace farsail::engine::ui
