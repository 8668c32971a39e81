#pragma once
// UIManager: the window manager. Only the static fields the rest of the client
// reads so far are here; opening and closing windows, the back stack and the
// sorting layers come with the window manager itself. Main thread only.
#include <string>
#include <vector>

class UIManager {
public:
    // The template name of the open full window ("" before the first one opens).
    static std::string OpenUIName;
    // The names of the open pop-up windows, oldest first.
    static std::vector<std::string> OpenTipNames;
    // The channel runs the PC layout (set from the channel row by the table manager).
    static bool isPC;
};
