#pragma once
// Joins of the clock and calendar helpers to subsystems that are not built yet.
// Each is one accessor, replaced by the real call when its owner lands:
//   - ServerCalendar: the server's next daily reset and time zone, held by the
//     player data tree (`All.Global.RefreshTime`, `All.Global.SerTimeZone`).
//     Until the tree exists a provider may be installed; without one both read 0,
//     which is what the game sees before the server has sent them.
//   - TranslateProgramText: the translation front-end's look-up of a program text
//     (keyed by the simplified-Chinese text itself); until it lands the text is
//     returned as given, which is the simplified-Chinese display.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace farsail::timeseam {

struct ServerCalendar {
    int64_t refreshTime = 0;  // Unix second of the next daily reset
    int32_t serTimeZone = 0;  // server's UTC offset in whole hours
};

ServerCalendar ReadServerCalendar();
// Installs the provider (empty function: back to zeros).
void SetServerCalendarProvider(std::function<ServerCalendar()> provider);

std::string TranslateProgramText(std::string_view text);

}  // namespace farsail::timeseam
