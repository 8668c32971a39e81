#pragma once
// The thread sanitizer's build (FARSAIL_THREAD_SANITIZER set to 1), and ThreadHandover, which
// tells that sanitizer of an object handed between threads under locks it cannot see: those
// of a library not built for it (GLib's are futexes of its own). Each use of such an object
// holds a ThreadHandover of it; outside that build it is nothing.
#if defined(__SANITIZE_THREAD__)
#define FARSAIL_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define FARSAIL_THREAD_SANITIZER 1
#endif
#endif

#if FARSAIL_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace farsail {

// Orders each use of the object at `at` after the uses before it, on any thread.
class ThreadHandover {
public:
#if FARSAIL_THREAD_SANITIZER
    explicit ThreadHandover(const void* at) : m_at(const_cast<void*>(at)) {
        __tsan_acquire(m_at);
    }
    ~ThreadHandover() {
        __tsan_release(m_at);
    }
#else
    explicit ThreadHandover(const void*) {}
#endif
    ThreadHandover(const ThreadHandover&) = delete;
    ThreadHandover& operator=(const ThreadHandover&) = delete;

private:
#if FARSAIL_THREAD_SANITIZER
    void* m_at;
#endif
};

}  // namespace farsail
