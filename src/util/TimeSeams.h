#pragma once
// Join of the calendar to the player data tree, which is not built yet: the
// server's next daily reset and time zone (`All.Global.RefreshTime`,
// `All.Global.SerTimeZone`) are read through this one accessor. Until the tree
// exists a provider may be installed; without one both read 0, which is what the
// game sees before the server has sent them. Main thread only.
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

}  // namespace farsail::timeseam
