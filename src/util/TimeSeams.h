#pragma once
// Join of the calendar to the player data tree. The calendar reads the server's
// next daily reset and time zone from the tree's nodes `All.Global.RefreshTime`
// and `All.Global.SerTimeZone`, anew at every call. The tree's root belongs to the
// value intake (`AllValueData.rootData`) and is read from there at the moment of use;
// tests may name another root through SetTreeRootSource. Without a root both values
// read 0, which is what the game sees before the server has sent them. Main thread only.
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
// The tree root, read now: the one named by SetTreeRootSource, else
// `AllValueData.rootData` (null before the local store loads). The text helpers
// (item counts, level labels, friends, the player's name) read it too.
std::shared_ptr<TreeData::Root> CurrentTreeRoot();
// Names the tree root the calendar reads (empty function: back to `AllValueData.rootData`).
void SetTreeRootSource(std::function<std::shared_ptr<TreeData::Root>()> source);

}  // namespace farsail::timeseam
