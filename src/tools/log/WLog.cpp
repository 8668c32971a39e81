/*
 * Log lines from any thread are copied into a mutex-guarded queue, and a per-frame routine empties
 * it on the main thread, where each entry is filtered, hashed and possibly posted as JSON. The
 * hash of the full entry text ties the stages together: it marks a post under way, and a reply
 * turns that mark into a timestamp that holds back repeats. Init must run first, since it
 * registers both the log listener and the routine. The queue and its drop counter are the state
 * shared between threads.
 */
#include "tools/log/WLog.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

#include "boot/Config.h"
#include "data/AllValueData.h"
#include "data/generated/TreeData.gen.h"
#include "net/ServerMono.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Utf16.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Engine.h"
#include "scene/SceneMainData.h"
#include "util/MonoTool.h"
#include "util/TimeTool.h"

using farsail::engine::Log;
using farsail::engine::LogLevel;

namespace {

constexpr int64_t kRateWindowMs = 60'000;

// Set on the main thread while the log sends a record: what that writes is not captured.
thread_local int t_ownWork = 0;

// A depth count rather than a flag, so nested scopes work, and the destructor restores it on early
// return or exception. Being thread-local, it leaves lines that other threads write meanwhile
// captured.
struct OwnWork {
    OwnWork() { ++t_ownWork; }
    ~OwnWork() { --t_ownWork; }
    OwnWork(const OwnWork&) = delete;
    OwnWork& operator=(const OwnWork&) = delete;
};

struct RoleFields {
    std::string userId;
    std::string serId;
    std::string name;
};

// Empty texts while the tree, its player or its role does not exist.
RoleFields ReadRole() {
    RoleFields out;
    const auto& root = AllValueData::Instance().rootData;
    if (!root || !root->Our() || !root->Our()->Role()) {
        return out;
    }
    const auto& role = root->Our()->Role();
    out.userId = farsail::Format(role->Id());
    out.serId = farsail::Format(role->SerId());
    out.name = role->Name();
    return out;
}

}  // namespace

WLog::~WLog() {
    // Zero means Init registered no listener.
    if (m_listener != 0) {
        Log::RemoveListener(m_listener);
    }
    if (m_drain.Running()) {
        TimeTool::Stop(m_drain);
    }
}

void WLog::Init(bool show) {
    if (isInit) {
        return;
    }
    if (!show && !SceneMainData::isEditor && !Config::IsHaveDebug) {
        return;
    }
    isInit = true;
    count = 0;
    // The routine holds a weak reference, so a pending frame callback neither keeps the log alive
    // nor touches a destroyed one.
    std::weak_ptr<WLog> self = Shared();
    m_drain = MonoTool::Instance().UpdateCall([self] {
        if (auto log = self.lock()) {
            log->Drain();
        }
    });
    // The listener outlives nothing: the destructor removes it before the queue goes.
    m_listener = Log::AddListener([this](LogLevel level, std::string_view message, std::string_view stack) {
        CaptureLogThread(message, stack, level);
    });
    Log::Info("DebugLogBegin");
}

void WLog::CaptureLogThread(std::string_view condition, std::string_view stackTrace, LogLevel type) {
    if (t_ownWork > 0 || ServerMono::InQuietWork()) {
        return;
    }
    std::lock_guard lock(m_queueMutex);
    // When full, the newest entry is the one turned away; those already queued stay.
    if (m_queue.size() >= kQueueLimit) {
        ++m_droppedQueue;
        return;
    }
    m_queue.push_back(Entry{std::string(condition), std::string(stackTrace), type});
}

int64_t WLog::DroppedQueueFull() const {
    std::lock_guard lock(m_queueMutex);
    return m_droppedQueue;
}

void WLog::Drain() {
    std::vector<Entry> entries;
    int64_t dropped = 0;
    {
        // Swapping keeps the lock short. Handling must run outside it, because a line logged on
        // this thread during Handle comes back through CaptureLogThread, which takes the same
        // non-recursive mutex.
        std::lock_guard lock(m_queueMutex);
        entries.swap(m_queue);
        dropped = m_droppedQueue;
    }
    // Entries the full queue turned away are still entries seen.
    count += dropped - m_droppedCounted;
    // The drop counter is cumulative, so the difference is added: totals of 3 and then 5 add 3 and
    // then 2.
    m_droppedCounted = dropped;
    const int32_t now = entries.empty() ? 0 : TimeTool::SerNowUtcTimeInt();
    for (const Entry& entry : entries) {
        Handle(entry, now);
    }
}

bool WLog::Enabled(LogLevel type) const {
    switch (type) {
        case LogLevel::Error:
            return _Error;
        case LogLevel::Assert:
            return _Assert;
        case LogLevel::Warning:
            return _Warning;
        case LogLevel::Info:
            return _Log;
        case LogLevel::Exception:
            return _Exception;
    }
    return false;
}

// The rate slot is taken last, so filtered, repeated or in-flight texts use up none of the
// minute's allowance.
void WLog::Handle(const Entry& entry, int32_t now) {
    ++count;
    if (!Enabled(entry.type)) {
        return;
    }
    const std::string text = EntryText(entry.type, entry.message, entry.stack);
    const uint32_t hash = Hash(text);
    // The bound is inclusive: at now = 10000 a reply at 9400 still suppresses the text, one at
    // 9399 does not.
    if (std::optional<int32_t> replied = ReplyTime(hash); replied && *replied >= now - kRepeatSeconds) {
        return;
    }
    if (m_inFlight.contains(hash)) {
        ++skippedInFlight;
        return;
    }
    RoleFields role;
    // A throw here loses the entry before a slot is taken or the hash is marked in flight, so
    // nothing needs undoing.
    try {
        role = ReadRole();
    } catch (const std::exception&) {
        return;  // this entry only
    } catch (...) {
        return;
    }
    if (!TakeRateSlot()) {
        ++droppedRate;
        return;
    }
    Record record;
    if (farsail::engine::Engine* engine = farsail::engine::Engine::Current()) {
        const farsail::engine::AppFacts& app = engine->App();
        record.DeviceId = app.deviceId;
        record.OsType = app.deviceType;
        record.IphoneType = app.deviceModel;
    }
    record.Channel = Config::ServerChannel == 0 ? 2 : Config::ServerChannel;
    record.Data = CleanData(text);
    record.UserId = std::move(role.userId);
    record.SerId = std::move(role.serId);
    record.Name = std::move(role.name);

    OwnWork own;
    // Marked before the call, so that a callback running inside it would find the hash to erase;
    // inserted afterwards, the hash would stay and block that text.
    m_inFlight.insert(hash);
    std::weak_ptr<WLog> self = Shared();
    ServerMono::Instance().CallServerMessage(
        "Log/Log", farsail::json::ToJson(record),
        [self, hash](const std::string&) {
            if (auto log = self.lock()) {
                log->Ended(hash);
                log->RememberReply(hash, TimeTool::SerNowUtcTimeInt());
            }
        },
        [self, hash] {
            if (auto log = self.lock()) {
                log->Ended(hash);
            }
        });
}

bool WLog::TakeRateSlot() {
    const int64_t now = farsail::engine::DeviceClock::NowUnixMs();
    // Times are appended in send order, so expired ones sit at the front. At now = 100000 a send
    // at 40000 is dropped and one at 40001 still counts.
    while (!m_sendTimesMs.empty() && m_sendTimesMs.front() <= now - kRateWindowMs) {
        m_sendTimesMs.pop_front();
    }
    if (m_sendTimesMs.size() >= kRecordsPerMinute) {
        return false;
    }
    m_sendTimesMs.push_back(now);
    return true;
}

void WLog::Ended(uint32_t hash) {
    m_inFlight.erase(hash);
}

void WLog::RememberReply(uint32_t hash, int32_t time) {
    if (auto it = m_replies.find(hash); it != m_replies.end()) {
        it->second.first = time;
        // Splice moves the node without invalidating the iterator stored in the map.
        m_replyOrder.splice(m_replyOrder.end(), m_replyOrder, it->second.second);
        return;
    }
    if (m_replies.size() >= kLogListLimit) {
        m_replies.erase(m_replyOrder.front());
        m_replyOrder.pop_front();
    }
    // Appended first, so that std::prev of the end is this hash's own node.
    m_replyOrder.push_back(hash);
    m_replies.emplace(hash, std::make_pair(time, std::prev(m_replyOrder.end())));
}

std::optional<int32_t> WLog::ReplyTime(uint32_t hash) const {
    auto it = m_replies.find(hash);
    if (it == m_replies.end()) {
        return std::nullopt;
    }
    return it->second.first;
}

uint32_t WLog::Hash(std::string_view text) {
    uint32_t hash = 2166136261u;
    // Unsigned bytes keep values from 0x80 up from being sign-extended into the hash; the
    // multiplication wraps modulo 2^32.
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 16777619u;
    }
    return hash;
}

std::string_view WLog::KindName(LogLevel type) {
    switch (type) {
        case LogLevel::Error:
            return "Error";
        case LogLevel::Assert:
            return "Assert";
        case LogLevel::Warning:
            return "Warning";
        case LogLevel::Info:
            return "Log";
        case LogLevel::Exception:
            return "Exception";
    }
    return "Log";
}

std::string WLog::EntryText(LogLevel type, std::string_view message, std::string_view stack) {
    std::string out(KindName(type));
    // The 7 is the two separators, 5 and 2 bytes.
    out.reserve(out.size() + message.size() + stack.size() + 7);
    out += " >>  ";
    out += message;
    out += "  ";
    out += stack;
    return out;
}

std::string WLog::CleanData(std::string_view entryText) {
    // Cleaning precedes the cut, since a secret split at the limit might no longer be recognised.
    const std::string redacted = ServerMono::CleanForLog(std::string(entryText));
    std::string out;
    out.reserve(std::min(redacted.size(), kDataLimitBytes));
    size_t pos = 0;
    while (pos < redacted.size()) {
        // Decoding advances pos, which is what moves the loop on.
        const char32_t cp = farsail::utf16::DecodeUtf8(redacted, pos);
        std::string one;
        farsail::utf16::AppendUtf8(one, cp);
        // With 8190 bytes held, a 2-byte character still fits at 8192, while a 3-byte one ends the
        // text.
        if (out.size() + one.size() > kDataLimitBytes) {
            break;
        }
        out += one;
    }
    return out;
}
