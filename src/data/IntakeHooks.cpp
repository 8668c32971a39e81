/*
 * Builds the default hooks and holds the one installed set; refreshTaskDataMain and valueHandler
 * stay empty in the defaults.
 */
#include "data/IntakeHooks.h"

#include <vector>

#include "boot/Launch.h"
#include "platform/engine/Log.h"
#include "util/GameLookups.h"
#include "util/StringTool.h"

namespace farsail {
namespace {

IntakeHooks Defaults() {
    IntakeHooks hooks;
    hooks.callScript = [](const std::string& function) -> Result<void> {
        farsail::Result<void> status = Launch::CallHotFixFun(function, "MainCallFix", {});
        if (!status.ok()) {
            return Error{"MainCallFix." + function + ": " + status.error()};
        }
        return Ok();
    };
    hooks.showMessage = [](const std::string& text) {
        // Looked up when a message is shown, not when the hooks are built, so a toast host
        // installed later is still used.
        const auto& toast = lookups::PresentationOf().ShowToast;
        if (toast) {
            toast(StringTool::ChangeTextStr(text));  // Msg.Show translates what it queues
        } else {
            engine::Log::Info("Msg.Show: " + text);
        }
    };
    return hooks;
}

}  // namespace

IntakeHooks& IntakeHooks::Current() {
    static IntakeHooks hooks = Defaults();
    return hooks;
}

void IntakeHooks::Reset() {
    // Assigns into the same object, so references taken from Current() stay valid and see the
    // defaults.
    Current() = Defaults();
}

}  // namespace farsail
