#pragma once
// UnLockMgr: the system unlocks. The gate that window opening, the badges, the task
// rules and the guides ask (IsUIOpenSystem), the lists built from the unlock table after
// login (window gates, exploration types, systems still to announce) and the
// announcement of systems that have just opened. The gate keeps no cache: every answer
// comes from the tables and the player data tree as they are now.
//
// Announcement marks: the part after '|' of a row's LockImage and Tip is an index into
// the player's mark text; condition "25_" + index reads it, 1 meaning already announced.
// The marks of one announcement are sent one after another, each request from the
// previous reply's continuation, so the request queue never drops one; a refused reply
// ends the chain and the remaining rows are announced again at the next login.
//
// A process-wide singleton, dropped at re-login. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "boot/Single2.h"
#include "platform/base/OrderedMap.h"

class UnLockMgr : public Single2<UnLockMgr> {
public:
    // Window or pop-up name to the unlock id that gates it (class 3 rows with ArgOther).
    std::map<std::string, std::int32_t> UINeedLock;
    // Unlock ids whose opening has still to be announced, each once.
    std::vector<std::int32_t> OpenUnLockUIIds;
    // Exploration type to unlock id (class 1 rows), ordered by unlock id.
    farsail::OrderedMap<std::int32_t, std::int32_t> SortUnlockEpt;
    // Left to the script assembly.
    farsail::OrderedMap<std::int32_t, std::string> unLockUINames;
    // Ids with a picture opened in the current announcement; read and cleared by the
    // pop-up "UIOpenLockTip".
    std::vector<std::int32_t> uinameKeys;
    // The joined conditions of the row that started the current announcement.
    std::string openLockCondition;

    // Whether the system of an unlock id is open: a negative id through CheckMoblvLock;
    // an id without an unlock row is open; otherwise when OpenCondition1, or failing that
    // OpenCondition2, holds as a condition list (an empty list never holds).
    static bool IsUIOpenSystem(std::int32_t unLockId);
    // The level lock of a negative id: the role level reaches RoleLv of the moblvlock row
    // of its magnitude. Without such a row closed (logged once per id).
    static bool CheckMoblvLock(std::int32_t unlockId);

    // Whether the first unlock row of that class whose ArgOther is `arg` or empty is
    // open; false when no row matches. The second spelling is the scripts' name; write
    // (mgr.assert)(...) where <cassert> is in scope.
    bool Assert(std::int32_t unlockClass, const std::string& arg);
    bool(assert)(std::int32_t unlockClass, const std::string& arg) { return Assert(unlockClass, arg); }
    // Shows the lock notice of the matching row and returns ""; without a matching row
    // returns the translation of "未开放" and shows nothing.
    std::string GetCondition(std::int32_t unlockClass, const std::string& arg);

    // Rebuilds UINeedLock, SortUnlockEpt and OpenUnLockUIIds from the unlock table.
    void InitUnLock();
    // Announces the waiting ids that have opened since (one condition group per call),
    // opens the pop-up "UIOpenLockTip" when `open` and a picture is waiting, then runs
    // `callback`.
    void LvChangeOpenUnLockUIs(bool open, std::function<void()> callback);

    // ---- scene queries: every scene is open; 1010 is the first sea
    static bool IsSceneOpen(const std::string& sceneId);
    static std::int32_t GetHighRoleLvSeaID();
    static std::vector<std::int32_t> GetSystemSceneIds(std::int32_t systemId);
    // The five islands of each sea, the whole list reversed.
    static std::vector<std::int32_t> GetSeaIslandIds(const std::vector<std::int32_t>& seaIds);
    // The scene of a drop task: the largest candidate of the keys "a_b_m" (a key that is
    // not three integers is skipped with a log line); 0 without any.
    static std::int32_t GetDropTaskSceneId(const std::vector<std::string>& keys);

private:
    // Negative ids already logged for a missing moblvlock row.
    std::set<std::int32_t> m_loggedMoblv;
    // Sends the marks from `next` on, each after the previous reply.
    static void SendMarks(std::vector<std::string> marks, std::size_t next);
};
