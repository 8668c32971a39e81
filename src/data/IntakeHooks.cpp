#include "data/IntakeHooks.h"

#include <vector>

#include "boot/Launch.h"
#include "platform/engine/Log.h"

namespace farsail {
namespace {

IntakeHooks Defaults() {
    IntakeHooks hooks;
    hooks.callScript = [](const std::string& function) -> Result<void> {
        script::Status status = Launch::CallHotFixFun(function, "MainCallFix", {});
        if (!status.Ok()) {
            return Error{"MainCallFix." + function + ": " + status.failure().message};
        }
        return Ok();
    };
    hooks.showMessage = [](const std::string& text) { engine::Log::Info("Msg.Show: " + text); };
    return hooks;
}

}  // namespace

IntakeHooks& IntakeHooks::Current() {
    static IntakeHooks hooks = Defaults();
    return hooks;
}

void IntakeHooks::Reset() {
    Current() = Defaults();
}

}  // namespace farsail
