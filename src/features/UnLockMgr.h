#pragma once
// UnLockMgr: the system unlocks. So far only the open check that the task
// conditions and the badges ask, and the window gate the window manager consults
// (empty until the unlock rules fill it, so no window is gated yet).
#include <cstdint>
#include <map>
#include <string>

#include "boot/Single2.h"

// A process-wide singleton (the re-login reset drops it); what it holds so far is static.
class UnLockMgr : public Single2<UnLockMgr> {
public:
    // Window or pop-up name to the unlock id that gates it.
    static inline std::map<std::string, std::int32_t> UINeedLock;

    // Whether the system of an unlock id is open: a negative id when the cached role level
    // reaches the RoleLv of the moblvlock row of its absolute value (no row: closed); an id
    // without an unlock row is open; otherwise when OpenCondition1, or failing that
    // OpenCondition2, holds as a condition list.
    static bool IsUIOpenSystem(std::int32_t unLockId);
};
