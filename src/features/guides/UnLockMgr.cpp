/*
 * Decides from the unlock tables and the player's data whether a system is open, and announces
 * systems that have opened. InitUnLock must run first: it fills the list of waiting ids that
 * LvChangeOpenUnLockUIs works through. That method queues picture rows for the pop-up, shows tips
 * and hands the tip marks to SendMarks, which sends them one by one. The scene queries at the end
 * stand apart from this and choose scene ids for systems and drop tasks.
 */
#include "features/guides/UnLockMgr.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>
#include <utility>

#include "data/AllValueData.h"
#include "data/ProtoCenter.h"
#include "data/generated/TreeData.gen.h"
#include "features/TaskData.h"
#include "features/badges/HotRote.h"
#include "platform/base/NumberFormat.h"
#include "platform/engine/Log.h"
#include "scene/SceneMainData.h"
#include "tables/manager/TableMgr.h"
#include "tables/rows/Rows.gen.h"
#include "tables/rows/TableCache.gen.h"
#include "tables/rows/TableMenu.gen.h"
#include "ui/UIManager.h"
#include "util/StringTool.h"

using farsail::Format;
using farsail::engine::Log;

namespace {

constexpr std::int32_t kFirstSea = 1010;
constexpr const char* kNoLockedScene = "当前所有场景无锁定，直接返回第一海域id";

// The mark index after the first '|' of a picture or tip cell (up to a further '|');
// empty when the cell has no '|' or the index is not an integer.
std::string MarkOf(std::string_view cell) {
    const size_t bar = cell.find('|');
    if (bar == std::string_view::npos) {
        return {};
    }
    // "a|12|b" gives "12", "a|12" also gives "12", and "a|x" gives an empty string.
    std::string_view mark = cell.substr(bar + 1);
    mark = mark.substr(0, mark.find('|'));
    return farsail::ParseInt32(mark) ? std::string(mark) : std::string();
}

// Already announced: the system is open and its mark reads 1.
bool Announced(std::int32_t id, const std::string& mark) {
    // The mark is read only for an open system; mark "12" becomes condition "25_12".
    return UnLockMgr::IsUIOpenSystem(id) && TaskData::Instance().GetAssertValue("25_" + mark, nullptr) == 1;
}

// Keeps the order of first insertion; a row with both a picture and a tip would otherwise be
// listed twice.
void AppendOnce(std::vector<std::int32_t>& list, std::int32_t id) {
    if (std::find(list.begin(), list.end(), id) == list.end()) {
        list.push_back(id);
    }
}

// The first row of the class whose ArgOther is `arg` or empty, in table order.
std::shared_ptr<Table::unlock> MatchRow(std::int32_t unlockClass, const std::string& arg) {
    for (const auto& [id, row] : *TableCache::Instance().unlockTable()) {
        // A row with an empty ArgOther matches every argument, so if it stands earlier in the
        // table it wins over a later exact match.
        if (row->unlock_class == unlockClass && (row->ArgOther.empty() || row->ArgOther == arg)) {
            return row;
        }
    }
    return nullptr;
}

}  // namespace

bool UnLockMgr::CheckMoblvLock(std::int32_t unlockId) {
    // -INT32_MIN has no 32-bit value: no such row.
    auto row = unlockId == INT32_MIN ? nullptr : TableCache::Instance().moblvlockTable()->Get(-unlockId);
    if (!row) {
        // The insert succeeds just once per id, which keeps repeated queries from filling the log.
        if (Instance().m_loggedMoblv.insert(unlockId).second) {
            Log::Error("UnLockMgr: no moblvlock row for unlock " + Format(unlockId) + ", kept closed");
        }
        return false;
    }
    // Reaching the level is enough: id -5 reads row 5, and with RoleLv 30 a role of level 30 is
    // let in.
    return SceneMainData::OurRoleLv >= row->RoleLv;
}

bool UnLockMgr::IsUIOpenSystem(std::int32_t unLockId) {
    if (unLockId < 0) {
        return CheckMoblvLock(unLockId);
    }
    auto row = TableCache::Instance().unlockTable()->Get(unLockId);
    if (!row) {
        // A missing row means open here, while a missing level row for a negative id means closed.
        return true;
    }
    TaskData& data = TaskData::Instance();
    return data.MultiAndAssert(row->OpenCondition1, nullptr) ||
           data.MultiAndAssert(row->OpenCondition2, nullptr);
}

bool UnLockMgr::Assert(std::int32_t unlockClass, const std::string& arg) {
    auto row = MatchRow(unlockClass, arg);
    return row && IsUIOpenSystem(row->id);
}

std::string UnLockMgr::GetCondition(std::int32_t unlockClass, const std::string& arg) {
    auto row = MatchRow(unlockClass, arg);
    if (!row) {
        return StringTool::ChangeTextStr("未开放");
    }
    // Nothing here tests whether the row is open, so the notice is shown for an open one too.
    StringTool::LockDesc(row->id, false);
    return {};
}

void UnLockMgr::InitUnLock() {
    // uinameKeys and openLockCondition are not reset, so an announcement under way keeps its
    // state.
    UINeedLock.clear();
    OpenUnLockUIIds.clear();
    SortUnlockEpt.clear();
    std::vector<std::pair<std::int32_t, std::int32_t>> explore;  // type, unlock id
    for (const auto& [id, row] : *TableCache::Instance().unlockTable()) {
        if (row->unlock_class == 1) {
            auto type = farsail::ParseInt32(row->ArgOther);
            if (!type) {
                Log::Error("UnLockMgr: unlock " + Format(id) + " has no exploration type: " + row->ArgOther);
            } else if (std::any_of(explore.begin(), explore.end(),
                                   [&](const auto& e) { return e.first == *type; })) {
                Log::Error("UnLockMgr: exploration type " + row->ArgOther + " repeated by unlock " +
                           Format(id));
            } else {
                explore.emplace_back(*type, id);
            }
        } else if (row->unlock_class == 3 && !row->ArgOther.empty()) {
            // emplace does not overwrite: the first row of a window name keeps its gate and later
            // ones are just logged.
            if (!UINeedLock.emplace(row->ArgOther, id).second) {
                Log::Error("UnLockMgr: window " + row->ArgOther + " repeated by unlock " + Format(id));
            }
        }
        if (!row->LockImage.empty()) {
            const std::string mark = MarkOf(row->LockImage);
            if (mark.empty()) {
                Log::Error("UnLockMgr: unlock " + Format(id) +
                           " has a picture without a mark: " + row->LockImage);
                continue;
            }
            // A picture already announced finishes the row, and its tip is not looked at. A
            // picture still waiting lets the tip be checked as well.
            if (Announced(id, mark)) {
                continue;
            }
            AppendOnce(OpenUnLockUIIds, id);
        }
        const std::string tip = row->Tip();
        if (!tip.empty()) {
            const std::string mark = MarkOf(tip);
            if (mark.empty()) {
                Log::Error("UnLockMgr: unlock " + Format(id) + " has a tip without a mark: " + tip);
                continue;
            }
            if (!Announced(id, mark)) {
                AppendOnce(OpenUnLockUIIds, id);
            }
        }
    }
    // SortUnlockEpt is filled in this order: types 5 and 2 with unlocks 12 and 7 go in as 2, then
    // 5.
    std::stable_sort(explore.begin(), explore.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    for (const auto& [type, id] : explore) {
        SortUnlockEpt.emplace(type, id);
    }
}

void UnLockMgr::LvChangeOpenUnLockUIs(bool open, std::function<void()> callback) {
    // The open ids are copied first because the loop below erases from OpenUnLockUIIds.
    std::vector<std::int32_t> opened;
    for (std::int32_t id : OpenUnLockUIIds) {
        if (IsUIOpenSystem(id)) {
            opened.push_back(id);
        }
    }
    std::vector<std::string> marks;
    for (std::int32_t id : opened) {
        auto row = TableCache::Instance().unlockTable()->Get(id);
        if (!row) {
            continue;
        }
        const std::string condition = row->OpenCondition1 + row->OpenCondition2;
        // Once a picture row has set the group, rows with other conditions are passed over and
        // stay in OpenUnLockUIIds for a later call. Tip rows do not set the group themselves.
        if (!openLockCondition.empty() && openLockCondition != condition) {
            continue;
        }
        // InitUnLock can list an id again while it still waits for the pop-up; it must not be
        // queued twice.
        if (std::find(uinameKeys.begin(), uinameKeys.end(), id) != uinameKeys.end()) {
            continue;
        }
        if (!row->LockImage.empty()) {
            openLockCondition = condition;
            uinameKeys.push_back(id);
        }
        const std::string tip = row->Tip();
        if (!tip.empty()) {
            HotRote::Instance().CheckAutoFight();  // a newly opened system may allow auto fights
            const std::string mark = MarkOf(tip);
            if (mark.empty()) {
                Log::Error("UnLockMgr: unlock " + Format(id) + " has a tip without a mark: " + tip);
            } else {
                // Only tip marks are sent from here; picture rows are handed over through
                // uinameKeys.
                marks.push_back(mark);
                if (SceneMainData::AddTipStr) {
                    // The player sees the part before the bar: "abc|12" shows "abc".
                    SceneMainData::AddTipStr(tip.substr(0, tip.find('|')));
                }
            }
        }
        auto at = std::find(OpenUnLockUIIds.begin(), OpenUnLockUIIds.end(), id);
        if (at != OpenUnLockUIIds.end()) {
            OpenUnLockUIIds.erase(at);
        }
    }
    SendMarks(std::move(marks), 0);
    // The pop-up is not opened a second time while its name is still in OpenTipNames; the new ids
    // are in uinameKeys by then.
    if (open && !uinameKeys.empty() &&
        std::find(UIManager::OpenTipNames.begin(), UIManager::OpenTipNames.end(), "UIOpenLockTip") ==
            UIManager::OpenTipNames.end()) {
        UIManager::OpenTip("UIOpenLockTip", "");
    }
    // Runs whether or not anything was announced.
    if (callback) {
        callback();
    }
}

void UnLockMgr::SendMarks(std::vector<std::string> marks, std::size_t next) {
    if (next >= marks.size()) {
        return;
    }
    if (TreeData::Root* root = AllValueData::Instance().rootData.get()) {
        // StrId is a single slot, so the next mark may be written only after the reply to this
        // one.
        root->Our()->Temp()->StrId(marks[next]);
    }
    // The list moves from one continuation to the next: {"4", "9"} sends "4", then "9", and stops
    // at index 2.
    ProtoCenter::Game_ChangeAction(
        [marks = std::move(marks), next]() mutable { SendMarks(std::move(marks), next + 1); });
}

bool UnLockMgr::IsSceneOpen(const std::string&) {
    return true;
}

std::int32_t UnLockMgr::GetHighRoleLvSeaID() {
    Log::Error(kNoLockedScene);
    return kFirstSea;
}

std::vector<std::int32_t> UnLockMgr::GetSystemSceneIds(std::int32_t systemId) {
    // Ids above 3 pass no seas and get an empty list, so callers must not assume an element; the
    // others get {1010}.
    if (systemId > 3) {
        return GetSeaIslandIds({});
    }
    Log::Error(kNoLockedScene);
    return {kFirstSea};
}

std::vector<std::int32_t> UnLockMgr::GetSeaIslandIds(const std::vector<std::int32_t>& seaIds) {
    std::vector<std::int32_t> out;
    for (std::int32_t sea : seaIds) {
        for (std::int32_t i = 0; i < 5; ++i) {
            // Sea 1010 gives 6000 to 6004, returned as 6004 down to 6000.
            out.push_back(sea + 4990 + i);
        }
    }
    std::reverse(out.begin(), out.end());
    return out;
}

std::int32_t UnLockMgr::GetDropTaskSceneId(const std::vector<std::string>& keys) {
    // Kept optional because a candidate can be 0 or -1, which must differ from having none.
    std::optional<std::int32_t> best;
    const auto offer = [&best](std::int32_t candidate) {
        if (!best || candidate > *best) {
            best = candidate;
        }
    };
    for (const std::string& key : keys) {
        std::vector<std::int32_t> parts;
        std::string_view rest = key;
        for (;;) {
            const size_t bar = rest.find('_');
            auto value = farsail::ParseInt32(rest.substr(0, bar));
            if (!value) {
                break;
            }
            parts.push_back(*value);
            if (bar == std::string_view::npos) {
                break;
            }
            rest = rest.substr(bar + 1);
        }
        // The second test catches a bad tail: "1_2_3_x" yields three integers before parsing
        // stops, but has three underscores.
        if (parts.size() != 3 || std::count(key.begin(), key.end(), '_') != 2) {
            Log::Error("UnLockMgr.GetDropTaskSceneId: not a drop key: " + key);
            continue;
        }
        const std::int32_t a = parts[0], b = parts[1], m = parts[2];
        // A non-zero b wins outright: "7_1012_2" offers 1012. After that come a and m together, m
        // alone and a alone; "0_0_0" offers nothing.
        if (b != 0) {
            offer(b);
        } else if (m != 0 && a != 0) {
            const std::vector<std::int32_t> system = GetSystemSceneIds(m);
            if (auto scenes = SceneMainData::GetMonsterSceneIds(m)) {
                std::int32_t found = -1;
                for (std::int32_t scene : *scenes) {
                    if (std::find(system.begin(), system.end(), scene) != system.end()) {
                        found = std::max(found, scene);
                    }
                }
                // Without a common scene this offers -1, which loses to any candidate of 0 or more
                // but is returned if it is the sole one.
                offer(found);
            } else {
                // The list is empty for m above 3, so back() needs this test.
                offer(system.empty() ? 0 : system.back());
            }
        } else if (m != 0) {
            offer(SceneMainData::GetMonsterSceneId(m));
        } else if (a != 0) {
            // System 0 yields {1010}, so back() has an element here.
            offer(GetSystemSceneIds(0).back());
        }
    }
    return best.value_or(0);
}
