#pragma once
// UIManager: the window manager's static state.
#include <string>

class UIManager {
public:
    // The open full window ("UIMain" for the main screen).
    static inline std::string OpenUIName;
};
