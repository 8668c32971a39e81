#pragma once
// The bytes the process holds allocated and not yet freed, read from the allocator the
// build links (the sanitizers' own, or the C library's), so a test can tell that a piece
// of work repeated many times leaves nothing behind in any build.
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FARSAIL_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define FARSAIL_SANITIZER_ALLOCATOR 1
#endif
#endif

#ifdef FARSAIL_SANITIZER_ALLOCATOR
// Part of the sanitizer runtimes' interface; declared here because g++ does not install
// the sanitizers' public headers.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace farsail::testing {

inline int64_t HeapInUse() {
#ifdef FARSAIL_SANITIZER_ALLOCATOR
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    return static_cast<int64_t>(m.uordblks + m.hblkhd);
#endif
}

}  // namespace farsail::testing
