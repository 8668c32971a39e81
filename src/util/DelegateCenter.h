#pragma once
// Holder of the callable types that cross subsystem borders.
#include <functional>
#include <memory>

class DelegateCenter {
public:
    // A polled step of the scheduler: true means go on, false means stop.
    using CallRoutine = std::function<bool()>;
    // Builds a new default T: the fallback of every asset read.
    template <typename T>
    using NewT = std::function<std::shared_ptr<T>()>;
};
