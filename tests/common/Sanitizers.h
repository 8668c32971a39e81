#pragma once
// What a sanitizer build changes for the tests.
#include "platform/base/ThreadSanitizer.h"

namespace farsail::testing {

// The undefined-behaviour sanitizer's check of a dynamic type probes the object's memory
// through a pipe, so in a process that has no descriptor left every such check reports an
// invalid object. A test that runs our code out of descriptors cannot run under it.
#if defined(FARSAIL_SANITIZE_UNDEFINED)
inline constexpr bool kChecksNeedDescriptors = true;
#else
inline constexpr bool kChecksNeedDescriptors = false;
#endif

// The thread sanitizer runs the handler of a signal when the thread that took it next makes a
// call the sanitizer watches, or at once when it waits in one. A thread blocked in a call it
// does not watch (stdio's write to a full pipe) never runs it. A test that signals a program
// blocked so cannot run under it.
#if FARSAIL_THREAD_SANITIZER
inline constexpr bool kHandlersWaitForAWatchedCall = true;
#else
inline constexpr bool kHandlersWaitForAWatchedCall = false;
#endif

}  // namespace farsail::testing
