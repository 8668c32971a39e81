// The thread sanitizer's suppression of the script runtime. g++'s thread-sanitizer runtime
// asks only the program itself for its suppressions and never calls a definition in a
// shared library (such as the one the tests and benchmarks link), so in a thread-sanitizer
// build every program that links the script runtime compiles this file in itself
// (CMakeLists.txt); the copy in the library is never called.
//
// The runtime's library is not built for the thread sanitizer: the sanitizer sees only
// its calls into the C library (copies, fills, locks), never the synchronisation between
// them, and reports races of the runtime with itself. Those calls are not watched; our
// own code, also when the runtime calls into it, still is.
#if defined(__SANITIZE_THREAD__)
#define FARSAIL_THREAD_SANITIZER 1
#endif
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define FARSAIL_THREAD_SANITIZER 1
#endif
#endif

#if FARSAIL_THREAD_SANITIZER
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libmonosgen-2.0.so.1\n";
}
#endif
