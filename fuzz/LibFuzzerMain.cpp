// libFuzzer entry of one target (FARSAIL_FUZZ_TARGET_NAME), built by tools/fuzz.sh.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const farsail::fuzz::Target target = farsail::fuzz::FindTarget(FARSAIL_FUZZ_TARGET_NAME);
    target(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
