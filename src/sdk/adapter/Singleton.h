#pragma once
// The lock-guarded singleton base of the adapter layer: the one T is made on the
// first Instance() under the lock, with the test repeated inside it. A constructor
// that throws leaves it empty and reaches the caller. The instance is never cleared.
#include <atomic>
#include <mutex>

namespace Tempra::GameLogic::Core {

template <class T>
class Singleton {
public:
    static T& Instance() {
        T* instance = _instance.load(std::memory_order_acquire);
        if (instance == nullptr) {
            std::lock_guard lock(ObjLock);
            instance = _instance.load(std::memory_order_relaxed);
            if (instance == nullptr) {
                instance = new T();
                _instance.store(instance, std::memory_order_release);
            }
        }
        return *instance;
    }

private:
    static inline std::atomic<T*> _instance{nullptr};
    static inline std::mutex ObjLock;
};

}  // namespace Tempra::GameLogic::Core
