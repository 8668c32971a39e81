/*
 * Collects actions under a mutex and runs them in batches on the thread that calls Drain.
 */
#include "platform/engine/MainThreadQueue.h"

#include <exception>
#include <string>

#include "platform/engine/Log.h"

namespace farsail::engine {

void MainThreadQueue::Post(std::function<void()> action) {
    std::lock_guard lock(m_mutex);
    m_actions.push_back(std::move(action));
}

size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(m_mutex);
        // Taking the whole list under the lock and running it outside lets an action call Post
        // without deadlock.
        batch.swap(m_actions);
    }
    for (auto& action : batch) {
        // Caught per action, so one failure does not stop the rest; failed actions still count in
        // the result.
        try {
            action();
        } catch (const std::exception& e) {
            Log::Exception(std::string("engine: hand-off action failed: ") + e.what());
        } catch (...) {
            kEngineLog.Exception("hand-off action failed with a non-standard exception");
        }
    }
    return batch.size();
}

size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_actions.size();
}

}  // namespace farsail::engine
