#pragma once
// EventTriggerListener: the global input locks of the pointer listeners.
class EventTriggerListener {
public:
    // The general input lock.
    static inline bool IsLock = false;
};
