#pragma once
// Process-wide singleton base of the game's plain managers.
//
// `Instance()` builds T with its public parameterless constructor on first use
// and keeps it until `clear()` drops it; the next use builds a fresh one. Scene
// loads never touch these objects; the re-login reset drops a fixed list of them.
// Whoever still holds the dropped object through `Shared()` keeps a usable,
// untouched object. Main thread only; nothing is locked.
//
// A derived class may declare its own `clear()` that cleans up first and then
// calls `Single2<T>::clear()` as its last statement: once the base has dropped
// the reference, the object may be gone and `this` must not be used again.
#include <memory>
#include <type_traits>

template <typename T>
class Single2 {
public:
    static T& Instance() {
        static_assert(std::is_base_of_v<Single2<T>, T>, "T must derive from Single2<T>");
        std::shared_ptr<T>& ref = Ref();
        if (!ref) {
            ref = std::make_shared<T>();
        }
        return *ref;
    }

    // The live instance as a shared handle (created like Instance()).
    static std::shared_ptr<T> Shared() {
        Instance();
        return Ref();
    }

    // True when an instance exists now (does not create one).
    static bool Exists() { return Ref() != nullptr; }

    // Drops the stored instance and does nothing else to the object. Callers write
    // T::Instance().clear(), so a T that did not exist yet is built and dropped at once.
    void clear() {
        // Released at the end of this call, after the slot is already empty, so a
        // destructor that asks for Instance() gets a fresh object, not this one.
        std::shared_ptr<T> dropped = std::move(Ref());
    }

protected:
    Single2() = default;
    ~Single2() = default;

private:
    static std::shared_ptr<T>& Ref() {
        static std::shared_ptr<T> ref;
        return ref;
    }
};
