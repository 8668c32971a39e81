#pragma once
// Loom: hands actions from any thread to the main thread.
//
// Theory of operation
// - Immediate actions go straight to the engine's hand-off queue (drained once per
//   frame, in posting order); an action posted while the queue drains runs in the
//   next frame.
// - Delayed actions carry a due time on the game clock: now + time, where "now" is
//   the frame time on the main thread and, on other threads, the game clock as the
//   last frame published it. They reach the component's list through the same
//   hand-off, and the component runs every due item, in queue order, once per frame
//   in its update.
// - An action that throws is logged and the rest of its batch still runs.
// The component must exist (Init, on the main thread) before other threads queue
// delayed actions; without it they are dropped with a warning. A component
// singleton on "Single" (SingleMono2).
#include <atomic>
#include <functional>
#include <vector>

#include "boot/SingleMono2.h"
#include "platform/engine/Object.h"

class Loom : public SingleMono2<Loom> {
public:
    using Action = std::function<void()>;

    // The component when it exists (never creates it; Instance() does). Main thread.
    static Loom* Find();

    // Does nothing; calling it through Instance() creates the component.
    void Init() {}

    // Any thread. time 0 (or less): next hand-off; otherwise once the game clock
    // reaches now + time.
    static void QueueOnMainThread(Action action);
    static void QueueOnMainThread(Action action, float time);

    // Delayed items waiting (main thread; for diagnostics and tests).
    size_t DelayedCount() const { return m_delayed.size(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    struct DelayedItem {
        float due;
        Action action;
    };
    static void RunGuarded(const Action& action);

    std::vector<DelayedItem> m_delayed;
    std::vector<DelayedItem> m_currentDelayed;
};
