#pragma once
// GuideManager: the forced guide. So far only what the window manager uses: the name of
// the running guide's file, the flag that lets it go on after the story window, and the
// resume request after a new window has been revealed (counted in `continueAsked` until
// the guide runs here). Main thread only; a process-wide singleton.
#include <cstdint>
#include <string>

#include "boot/Single2.h"

class GuideManager : public Single2<GuideManager> {
public:
    // File name of the running forced guide; empty when none runs.
    static inline std::string nowCsvFile;
    // The forced guide goes on after the story window.
    static inline bool continueGuide = false;

    // Resumes the forced guide when it waits for a new window.
    static void ContinueGuide() { ++continueAsked; }
    static inline int32_t continueAsked = 0;
};
