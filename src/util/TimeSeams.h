#pragma once
// Join of the calendar to the player data tree. The calendar reads the server's
// next daily reset and time zone from the tree's nodes `All.Global.RefreshTime`
// and `All.Global.SerTimeZone`, anew at every call. The tree's root belongs to the
// value intake (`AllValueData.rootData`), which is not built yet; until it is, the
// root is named through this one accessor. Without a root both values read 0,
// which is what the game sees before the server has sent them. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

namespace TreeData {
class Root;
}

namespace farsail::timeseam {

struct ServerCalendar {
    int64_t refreshTime = 0;  // Unix second of the next daily reset
    int32_t serTimeZone = 0;  // server's UTC offset in whole hours
};

ServerCalendar ReadServerCalendar();
// The tree root named by SetTreeRootSource, read now; null without one. The text
// helpers (item counts, level labels, friends, the player's name) read it too.
std::shared_ptr<TreeData::Root> CurrentTreeRoot();
// Names the tree root the calendar reads (empty function: no root).
void SetTreeRootSource(std::function<std::shared_ptr<TreeData::Root>()> source);

}  // namespace farsail::timeseam
