/*
 * Feeds waiting requests one at a time to ServerMono and decides from each reply whether to go on.
 * CallServer stores a request and starts it only when nothing runs; UseCallData takes the next
 * one, and Send passes it on with a continuation that calls OnReply and then UseCallData again,
 * which closes the loop. isCalling is the gate: Send raises it, and only an empty queue or Init
 * lowers it. In PendingCallMap the slots, the freed list and the route index describe the same
 * entries and must change together.
 */
#include "net/GameServerNetwork.h"

#include <algorithm>
#include <cassert>

#include "boot/Config.h"
#include "data/AllValueData.h"
#include "data/ReplyStatus.h"
#include "data/generated/TreeData.gen.h"
#include "net/ServerMono.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Log.h"
#include "ui/EventTriggerListener.h"
#include "ui/UIManager.h"
#include "util/GameTools.h"
#include "util/MonoTool.h"
#include "util/StringTool.h"
#include "util/TimeTool.h"

using farsail::engine::Log;

// ---------------------------------------------------------------- pending map

bool PendingCallMap::TryAdd(CallServerData call) {
    // The slot is only looked up here and claimed once the route proves new, so a duplicate leaves
    // the slots and the freed list untouched. With A, B, C in slots 0, 1, 2, removing A and then B
    // lets the next three new routes take 1, 0 and 3.
    size_t slot = m_freed.empty() ? m_slots.size() : m_freed.back();
    if (!m_slotOf.try_emplace(call.messageName, slot).second) {
        return false;
    }
    if (m_freed.empty()) {
        m_slots.emplace_back();
    } else {
        m_freed.pop_back();
    }
    m_slots[slot] = std::move(call);
    // A reused slot can lie below the current lower bound; without this, First and TakeFirst would
    // start their search above it and miss the entry.
    m_lowest = std::min(m_lowest, slot);
    return true;
}

const CallServerData& PendingCallMap::First() const {
    assert(!empty());
    size_t slot = m_lowest;
    // Ends within the vector because a non-empty map has an occupied slot at or above m_lowest.
    while (!m_slots[slot]) {
        ++slot;
    }
    return *m_slots[slot];
}

CallServerData PendingCallMap::TakeFirst() {
    assert(!empty());
    while (!m_slots[m_lowest]) {
        ++m_lowest;
    }
    // Moved out before the slot is reset; the name in the moved copy then serves to erase the
    // route from the index.
    CallServerData first = std::move(*m_slots[m_lowest]);
    m_slotOf.erase(first.messageName);
    m_slots[m_lowest].reset();
    // The slot stays in the vector as an empty one, so the slot numbers held in m_slotOf for other
    // routes remain valid.
    m_freed.push_back(m_lowest);
    // When the last entry is gone, the bound stops at m_slots.size(), and the next TryAdd pulls it
    // down again.
    while (m_lowest < m_slots.size() && !m_slots[m_lowest]) {
        ++m_lowest;
    }
    return first;
}

bool PendingCallMap::Remove(const std::string& route) {
    auto it = m_slotOf.find(route);
    if (it == m_slotOf.end()) {
        return false;
    }
    FreeSlot(it);
    return true;
}

void PendingCallMap::FreeSlot(std::unordered_map<std::string, size_t>::iterator it) {
    // Copied first, because erasing invalidates the iterator.
    const size_t slot = it->second;
    m_slotOf.erase(it);
    m_slots[slot].reset();
    m_freed.push_back(slot);
    // Removing any higher slot leaves the lower bound correct, so only this case has to search.
    if (slot == m_lowest) {
        while (m_lowest < m_slots.size() && !m_slots[m_lowest]) {
            ++m_lowest;
        }
    }
}

void PendingCallMap::Clear() {
    m_slots.clear();
    m_freed.clear();
    m_slotOf.clear();
    m_lowest = 0;
}

// Slot order is not arrival order: with A, B, C waiting, taking A and adding D lists D, B, C,
// which is also the order in which they would be sent.
std::vector<std::string> PendingCallMap::Routes() const {
    std::vector<std::string> routes;
    for (const auto& slot : m_slots) {
        if (slot) {
            routes.push_back(slot->messageName);
        }
    }
    return routes;
}

// ---------------------------------------------------------------- queue

void GameServerNetwork::CallServer(const std::string& messageName, const std::string& data,
                                   CallServerData::Callback callback) {
    if (std::find(NeedContinuesCall.begin(), NeedContinuesCall.end(), messageName) !=
        NeedContinuesCall.end()) {
        lstCallServerDatas.emplace_back(messageName, data, std::move(callback));
    } else if (!dicCallServerDatas.TryAdd(CallServerData(messageName, data, std::move(callback)))) {
        return;  // that route waits already: this call is dropped
    }
    // A call made from within a reply callback finds isCalling still true and only queues; the
    // continuation sends it after the callback returns.
    if (!isCalling) {
        UseCallData();
    }
}

void GameServerNetwork::Init() {
    isCalling = false;
    dicCallServerDatas.Clear();
    lstCallServerDatas.clear();
}

std::optional<CallServerData> GameServerNetwork::TakeNext() {
    if (!lstCallServerDatas.empty()) {
        CallServerData next = std::move(lstCallServerDatas.front());
        lstCallServerDatas.erase(lstCallServerDatas.begin());
        return next;
    }
    if (!dicCallServerDatas.empty()) {
        return dicCallServerDatas.TakeFirst();
    }
    return std::nullopt;
}

void GameServerNetwork::UseCallData() {
    std::optional<CallServerData> next = TakeNext();
    if (!next) {
        isCalling = false;
        EventTriggerListener::IsCallingServer = false;
        return;
    }
    OnCallData = *next;
    Send(*next);
}

void GameServerNetwork::Send(const CallServerData& calldata) {
    // Both flags go up before the hand-over, so a CallServer made during it queues instead of
    // starting a second request.
    isCalling = true;
    EventTriggerListener::IsCallingServer = true;
    GameTools::BeginTime = std::chrono::sys_time<std::chrono::milliseconds>(
        std::chrono::milliseconds(farsail::engine::DeviceClock::NowUnixMs()));
    // The continuation captures its own copy of the request, since the one referred to here is a
    // local of UseCallData. When OnReply returns false nothing lowers isCalling, and later calls
    // just collect.
    ServerMono::Instance().CallServerMessage(calldata.messageName, calldata.data,
                                             [calldata](const std::string& text) {
                                                 if (OnReply(calldata, text)) {
                                                     UseCallData();
                                                 }
                                             });
}

bool GameServerNetwork::OnReply(const CallServerData& calldata, const std::string& text) {
    // Stays 0 when the tree has no root or no SerBack yet.
    std::int32_t state = 0;
    AllValueData& values = AllValueData::Instance();
    if (values.rootData && values.rootData->SerBack()) {
        state = values.rootData->SerBack()->State();
    }
    // An empty reply changed nothing in the tree: the state is an earlier reply's, so
    // it counts as a failed reply.
    const farsail::ReplyOutcome outcome =
        text.empty() ? farsail::ReplyOutcome::Other : farsail::ReplyOutcomeOf(state);
    switch (outcome) {
        case farsail::ReplyOutcome::Relogin:
            ServerMono::Instance().RoteReLogin(StringTool::ChangeTextStr("检查到有版本更新, 请重新登录!"),
                                               nullptr, true);
            return false;
        case farsail::ReplyOutcome::ForcedUpdate:
            ShowForcedUpdate();
            return false;
        case farsail::ReplyOutcome::Success:
            if (calldata.callback) {
                ServerMono::RunContained(calldata.messageName, [&] { calldata.callback(text); });
            }
            return true;
        case farsail::ReplyOutcome::Other:
            // The caller's callback does not run in this case, so the interface locks are released
            // here.
            EventTriggerListener::IsLock = false;
            EventTriggerListener::IsUIChanging = false;
            return true;
    }
    return true;
}

namespace {

// The result tells whether the dialog opened, not what the player chose; ShowForcedUpdate repeats
// the attempt on false.
bool TryForcedUpdate() {
    return UIManager::ShowSureWarn(
        StringTool::ChangeTextStr("新版本内容已开放更新，请务必前往更新新版本，否则将无法进入游戏！！！"),
        StringTool::ChangeTextStr("下次更新"), StringTool::ChangeTextStr("前往更新"), [](const std::string&) {
            // The store is opened first, while the game is still running.
            Config::JumpToStore();
            Config::QuitGame();
        });
}

}  // namespace

void GameServerNetwork::ShowForcedUpdate() {
    if (TryForcedUpdate()) {
        return;
    }
    Log::Warning("强制更新提示未能打开, 每帧重试");
    struct Retry {
        farsail::engine::RoutineHandle handle;
        bool opened = false;
    };
    // Shared state, because the routine needs its own handle to stop itself and that handle exists
    // only once UpdateCall has returned.
    auto retry = std::make_shared<Retry>();
    retry->handle = MonoTool::Instance().UpdateCall([retry] {
        // Keeps a further run of the routine from opening a second dialog after one has succeeded.
        if (!retry->opened) {
            retry->opened = TryForcedUpdate();
        }
        if (retry->opened) {
            TimeTool::Stop(retry->handle);
        }
    });
}
