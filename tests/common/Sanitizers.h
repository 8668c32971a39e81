#pragma once
// What a sanitizer build changes for the tests.
namespace farsail::testing {

// The undefined-behaviour sanitizer's check of a dynamic type probes the object's memory
// through a pipe, so in a process that has no descriptor left every such check reports an
// invalid object. A test that runs our code out of descriptors cannot run under it.
#if defined(FARSAIL_SANITIZE_UNDEFINED)
inline constexpr bool kChecksNeedDescriptors = true;
#else
inline constexpr bool kChecksNeedDescriptors = false;
#endif

}  // namespace farsail::testing
