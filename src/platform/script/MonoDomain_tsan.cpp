// The thread sanitizer's suppressions of the outside runtimes whose own synchronisation it
// cannot see: the script runtime, and GLib under the credential store's Secret Service
// backend (data/CredentialStore.cpp). g++'s thread-sanitizer runtime asks only the program
// itself for its suppressions and never calls a definition in a shared library (such as the
// one the tests and benchmarks link), so in a thread-sanitizer build every program that links
// the script runtime (every program of the core) compiles this file in itself
// (CMakeLists.txt); the copy in the library is never called.
//
// Neither library is built for the thread sanitizer: the sanitizer sees only their calls
// into the C library (copies, fills, allocations, frees), never the synchronisation between
// them (GLib's locks are futexes of its own), and reports races of the library with itself:
// the Mono runtime's threads, GLib's D-Bus worker against the thread that made a call. Those
// calls are not watched; our own code, also when the libraries call into it, still is.
#include "platform/base/ThreadSanitizer.h"

#if FARSAIL_THREAD_SANITIZER
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libmonosgen-2.0.so.1\n"
           "called_from_lib:libglib-2.0.so.0\n"
           "called_from_lib:libgobject-2.0.so.0\n"
           "called_from_lib:libgio-2.0.so.0\n"
           "called_from_lib:libsecret-1.so.0\n";
}
#endif
