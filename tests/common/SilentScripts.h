#pragma once
// The scripts' badge and side-task calls that the server value intake makes
// ("MainCallFix" . "CheckSideTask" / "HotCenterCheckSomething"), answered by empty
// native functions, for tests and benchmarks that apply replies without a script
// assembly. Registered once per process.
#include "platform/script/NativeRegistry.h"

namespace farsail::testing {

struct SilentMainCallFix {};

inline void RegisterSilentScripts() {
    static const bool registered = [] {
        script::NativeClassBuilder<SilentMainCallFix>("MainCallFix")
            .Static("CheckSideTask", [] {})
            .Static("HotCenterCheckSomething", [] {})
            .Register("HotFix");
        return true;
    }();
    (void)registered;
}

}  // namespace farsail::testing
