#pragma once
// GuideMgr: the soft guide. So far only the text parameter the guide reads when it
// follows a goto target (the task data sets it) and what the window manager and the
// input listener use: the new-window flag, the restart of the guide's wait and its stop
// (both counted in `continueBeginAsked` and `stopAsked` until the guide runs here).
// Main thread only.
#include <cstdint>
#include <string>

#include "boot/Single2.h"

class GuideMgr : public Single2<GuideMgr> {
public:
    // The parameter of the goto target being followed.
    std::string param;
    // The scene of the goto target being followed.
    std::int32_t gotoScene = 0;
    // A new window has been bound; the guide holds its next step while set.
    static inline bool IsHaveOpenNewUI = false;

    // Restarts the guide's wait.
    static void ContinueBegin() { ++continueBeginAsked; }
    // Stops the guide.
    static void Stop() { ++stopAsked; }
    static inline int32_t continueBeginAsked = 0;
    static inline int32_t stopAsked = 0;

    void Init() {}
};
