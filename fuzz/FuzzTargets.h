#pragma once
// Fuzz targets: one plain function over bytes per reader of outside input. Each must
// return normally for any input; a broken invariant aborts. The replay program runs
// them over the committed corpus under the normal build (a CTest case per target);
// tools/fuzz.sh runs one under clang's libFuzzer with the address and
// undefined-behaviour sanitizers.
#include <string_view>
#include <vector>

namespace farsail::fuzz {

using Target = void (*)(std::string_view bytes);

// The target of that name, or null.
Target FindTarget(std::string_view name);

// Every target's name, in name order.
std::vector<std::string_view> TargetNames();

// Aborts with the target's name and what broke.
[[noreturn]] void Broken(const char* target, const char* what);

}  // namespace farsail::fuzz
