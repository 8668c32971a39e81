#include "data/TreeRelease.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace farsail {
namespace {

// The worker and its queue. Parts handed over after the program began to end are freed
// on the caller's thread (`closed`).
class Releaser {
public:
    ~Releaser() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_worker.joinable()) {
            m_worker.join();
        }
        Closed() = true;
    }

    static bool& Closed() {
        static bool closed = false;
        return closed;
    }

    void Add(std::shared_ptr<void> part) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_worker.joinable()) {
            m_worker = std::thread([this] { Run(); });
        }
        m_pending.push_back(std::move(part));
        ++m_handed;
        if (m_pending.size() == 1) {
            m_wake.notify_all();
        }
    }

    void Flush() {
        std::unique_lock<std::mutex> lock(m_mutex);
        const std::uint64_t target = m_handed;
        m_done.wait(lock, [&] { return m_freed >= target; });
    }

private:
    void Run() {
        std::vector<std::shared_ptr<void>> batch;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [&] { return m_stop || !m_pending.empty(); });
            if (m_pending.empty()) {
                return;  // stopping, nothing left
            }
            batch.swap(m_pending);
            lock.unlock();
            const std::size_t count = batch.size();
            batch.clear();  // the parts are freed here, in the order they arrived
            lock.lock();
            m_freed += count;
            m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_done;
    std::vector<std::shared_ptr<void>> m_pending;
    std::uint64_t m_handed = 0;
    std::uint64_t m_freed = 0;
    bool m_stop = false;
    std::thread m_worker;
};

Releaser& TheReleaser() {
    static Releaser releaser;
    return releaser;
}

}  // namespace

void TreeRelease::Drop(std::shared_ptr<void> part) {
    // Parts held elsewhere only lose this hold here, which costs no more than handing them over.
    if (part && part.use_count() == 1 && !Releaser::Closed()) {
        TheReleaser().Add(std::move(part));
    }
}

void TreeRelease::Flush() {
    if (!Releaser::Closed()) {
        TheReleaser().Flush();
    }
}

}  // namespace farsail
