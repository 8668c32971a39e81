#pragma once
// Process-wide singleton base of the game's managers.
//
// `Instance()` builds T with its parameterless constructor on first use and
// keeps it until `clear()` drops it; the next use builds a fresh one. Whoever
// still holds the dropped object through `Shared()` keeps a usable object.
// Main thread only; nothing is locked.
#include <memory>

template <typename T>
class Single2 {
public:
    static T& Instance() {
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

    // Drops the stored instance and nothing else; the object itself is not touched.
    // Callers write T::Instance().clear(); nothing may use `this` after the call.
    void clear() { Ref().reset(); }

protected:
    Single2() = default;

private:
    static std::shared_ptr<T>& Ref() {
        static std::shared_ptr<T> ref;
        return ref;
    }
};
