#pragma once
// Hand-off from other threads to the main thread: Post from any thread; the frame
// loop drains it once per frame, in posting order. Actions posted while draining
// run in the next drain.
#include <functional>
#include <mutex>
#include <vector>

namespace farsail::engine {

class MainThreadQueue {
public:
    // Any thread; runs in the next drain.
    void Post(std::function<void()> action);
    // Main thread only. Returns how many actions ran.
    size_t Drain();
    // Actions waiting for the next drain; any thread.
    size_t Pending() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_actions;
};

}  // namespace farsail::engine
