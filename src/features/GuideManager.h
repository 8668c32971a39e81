#pragma once
// GuideManager: the forced guide. So far only what the window manager uses: the name of
// the running guide's file, the flag that lets it go on after the story window, the
// resume request after a new window has been revealed (counted in `continueAsked` until
// the guide runs here) and the start of a guide (kept in `initAsks`, with its end action,
// until the guide runs here). Main thread only; a process-wide singleton.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

#include "boot/Single2.h"

class GuideManager : public Single2<GuideManager> {
public:
    // File name of the running forced guide; empty when none runs.
    static inline std::string nowCsvFile;
    // The forced guide goes on after the story window.
    static inline bool continueGuide = false;
    // A forced guide runs (the hero choice panel then keeps its cells in place).
    static inline bool Start = false;

    // Resumes the forced guide when it waits for a new window.
    static void ContinueGuide() { ++continueAsked; }
    static inline int32_t continueAsked = 0;

    // Starts the guide read from the guide text `CsvFile` at step `index`, pointing at
    // `item`; `callback` runs when it ends.
    struct InitAsk {
        std::string CsvFile;
        int32_t index = 0;
        std::function<void()> callback;
        farsail::engine::Ref<farsail::engine::SceneObject> item;
    };
    static void Init(const std::string& CsvFile, int32_t index, std::function<void()> callback,
                     farsail::engine::SceneObject* item) {
        initAsks.push_back({CsvFile, index, std::move(callback), item});
    }
    static inline std::vector<InitAsk> initAsks;
};
