#pragma once
// WLog: the remote error log. Once started it sends every engine log entry of the
// enabled kinds to the game server as a "Log/Log" record, with the device, channel
// and role it came from, and sends one text at most once per 600 server seconds.
//
// Theory of operation
// - The engine calls CaptureLogThread on whatever thread wrote the entry. That call
//   only appends (message, stack, kind) to a locked queue of at most kQueueLimit
//   entries; the rest are counted and dropped. Nothing else happens off the main
//   thread, and the handler never logs (it runs inside the engine log's lock).
// - Every frame the main thread drains the queue in arrival order: `count` grows by
//   one per entry seen (dropped ones included), the kind filters apply, then the
//   duplicate window, the in-flight check and the send rate, and what is left is
//   posted beside the request queue with the quiet failure form of ServerMono.
// - logList maps the 32-bit FNV-1a hash of an entry text to the server second of the
//   last reply to a record with that text; it keeps at most kLogListLimit texts and
//   forgets the oldest reply first. A text whose record is in flight is not sent
//   again until its reply or failure; a failed post leaves no logList entry, so the
//   text goes out again on its next occurrence.
// - The record's `Data` is the entry text through the senders' clean-up
//   (ServerMono::CleanForLog: secret members redacted, and the session token, the account
//   password and the SDK token removed wherever they stand), made valid UTF-8 and cut to
//   kDataLimitBytes at a character boundary. `Token` is
//   always empty: the session token travels in the post's own header.
// - Lines that the log's own sending writes (the post, its reply and failure
//   handling) are not captured again.
// Process-wide singleton (Single2), kept by the re-login reset; main thread except
// CaptureLogThread.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "boot/Single2.h"
#include "platform/base/JsonMapper.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"

class WLog : public Single2<WLog> {
public:
    using LogLevel = farsail::engine::LogLevel;

    // Stated limits of the log.
    static constexpr size_t kQueueLimit = 1000;
    static constexpr size_t kRecordsPerMinute = 30;
    static constexpr size_t kLogListLimit = 4096;
    static constexpr size_t kDataLimitBytes = 8 * 1024;
    static constexpr int32_t kRepeatSeconds = 600;

    // The "Log/Log" record, members in wire order.
    struct Record {
        int32_t Type = 1;
        std::string DeviceId;
        int32_t Channel = 0;
        std::string OsType;
        std::string IphoneType;
        std::string Data;
        std::string Token;
        std::string UserId;
        std::string SerId;
        std::string Name;
        static constexpr auto JsonMembers() {
            using farsail::json::Field;
            return std::make_tuple(Field("Type", &Record::Type), Field("DeviceId", &Record::DeviceId),
                                   Field("Channel", &Record::Channel), Field("OsType", &Record::OsType),
                                   Field("IphoneType", &Record::IphoneType), Field("Data", &Record::Data),
                                   Field("Token", &Record::Token), Field("UserId", &Record::UserId),
                                   Field("SerId", &Record::SerId), Field("Name", &Record::Name));
        }
    };

    // Kind filters; only exceptions are sent by default.
    bool _Log = false;
    bool _Warning = false;
    bool _Assert = false;
    bool _Exception = true;
    bool _Error = false;
    // Engine log entries seen since the log started, whatever their kind.
    int64_t count = 0;
    bool isInit = false;

    WLog() = default;
    ~WLog();
    WLog(const WLog&) = delete;
    WLog& operator=(const WLog&) = delete;

    // Starts the log when `show`, SceneMainData::isEditor or Config::IsHaveDebug is set;
    // a second start does nothing. Writes "DebugLogBegin" once started.
    void Init(bool show);
    // The engine's log notification; any thread.
    void CaptureLogThread(std::string_view condition, std::string_view stackTrace, LogLevel type);
    // Runs the handed-over entries in arrival order; main thread, once per frame.
    void Drain();

    // ---- logList
    // The server second of the last reply to the text with this hash, if any.
    std::optional<int32_t> ReplyTime(uint32_t hash) const;
    size_t LogListSize() const { return m_replies.size(); }
    // Stores a reply time under the hash as the newest; past kLogListLimit texts the
    // oldest reply is forgotten.
    void RememberReply(uint32_t hash, int32_t time);

    // ---- what the bounds held back
    // Entries dropped because the hand-over queue was full.
    int64_t DroppedQueueFull() const;
    // Records not sent because the rate limit was reached.
    int64_t droppedRate = 0;
    // Records not sent because one with the same text was in flight.
    int64_t skippedInFlight = 0;
    // Records in flight now.
    size_t InFlight() const { return m_inFlight.size(); }

    // ---- shared helpers
    // 32-bit FNV-1a over the UTF-8 bytes.
    static uint32_t Hash(std::string_view text);
    // "Error", "Assert", "Warning", "Log", "Exception".
    static std::string_view KindName(LogLevel type);
    // Kind name + " >>  " + message + "  " + stack.
    static std::string EntryText(LogLevel type, std::string_view message, std::string_view stack);
    // Cleaned for a log line (ServerMono::CleanForLog), valid UTF-8, at most kDataLimitBytes
    // (cut at a character boundary).
    static std::string CleanData(std::string_view entryText);

private:
    struct Entry {
        std::string message;
        std::string stack;
        LogLevel type;
    };

    bool Enabled(LogLevel type) const;
    // `now`: the server second of this drain.
    void Handle(const Entry& entry, int32_t now);
    bool TakeRateSlot();
    void Ended(uint32_t hash);

    int m_listener = 0;
    farsail::engine::RoutineHandle m_drain;

    mutable std::mutex m_queueMutex;
    std::vector<Entry> m_queue;
    int64_t m_droppedQueue = 0;
    int64_t m_droppedCounted = 0;  // main thread: queue drops already in `count`

    std::unordered_set<uint32_t> m_inFlight;
    std::deque<int64_t> m_sendTimesMs;
    // logList: hash -> (reply time, place in the reply order); the order oldest first.
    std::unordered_map<uint32_t, std::pair<int32_t, std::list<uint32_t>::iterator>> m_replies;
    std::list<uint32_t> m_replyOrder;
};
