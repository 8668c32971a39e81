#pragma once
// Holder of two callback types that the scripts may pass to native code.
#include <functional>

class DelegateCenter {
public:
    // A polled step: true means go on, false means stop.
    using CallRoutine = std::function<bool()>;
    // A default factory.
    template <typename T>
    using NewT = std::function<T()>;
};
