#pragma once
// SocketMgr: the WebSocket push channel to the push server.
//
// Theory of operation
// - Init starts one channel run: a routine on this component (main thread) that makes a
//   connection attempt to "ws://" + All.ServerAddress.PushSer, logs in ("102" with the
//   session token, the user id and the channel map) and, after any receive failure,
//   closes the connection, waits 5 s and tries again, without limit. Every socket
//   operation runs on the channel's own socket thread; the routine only watches flags.
// - The socket thread receives into one 1024-byte buffer per run and gathers Binary
//   messages (other kinds are dropped); each whole message is posted to msgReceived,
//   whose main-thread handler hands it to the engine's hand-off queue, so every message
//   is handled on the main thread, one at a time, in arrival order (SocketReceivedFunc).
//   A message growing past limits::kMaxPushMessageBytes is dropped and the connection
//   closed, which counts as a receive failure.
// - "102" from the server replays the one waiting channel change (failFunc) and starts
//   the heartbeat loop ("103" every 10 s, then the daily-reset check) unless one runs;
//   "msg" applies response.data.msg to the tree through the intake with route "push".
//   Everything else, and every Text message, is ignored.
// - The 10 s and 5 s waits are waits of the frame loop in game time: they follow the time
//   scale and stand still while the frame loop does not run.
// - CloseAndReset stops the run: cancels its token (which ends the routine and the
//   heartbeat loop), starts the closing handshake and releases the connection; a later
//   Init starts a fresh run that reconnects after failures again.
// - Flags, the waiting change, the token and the connection handle are safe to read and
//   replace from any thread; a connection lives as long as an operation on it is in
//   flight. No log line carries the session token (texts pass through Redact).
// - The push server speaks "ws://" only, so the login's session token crosses the
//   network unencrypted; that is the peer's protocol, not a choice made here.
// A component singleton on "Single" (SingleMono2); the public operations are for the
// main thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "boot/SingleMono2.h"
#include "net/ChannelValues.h"
#include "net/Http.h"
#include "platform/engine/Routine.h"

// Packets of the push channel: the UTF-8 JSON text of one object per Binary message.
struct SocketMessage {
    std::string target;
    std::string msg;
    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("target", &SocketMessage::target),
                               farsail::json::Field("msg", &SocketMessage::msg));
    }
};
template <class Data = farsail::json::AnyValue>
struct SocketReceivedPkg {
    std::string seq;
    std::string cmd;
    Response<Data> response;
    static constexpr auto JsonMembers() {
        return std::make_tuple(farsail::json::Field("seq", &SocketReceivedPkg::seq),
                               farsail::json::Field("cmd", &SocketReceivedPkg::cmd),
                               farsail::json::Field("response", &SocketReceivedPkg::response));
    }
};
// Client to server: seq is always "seq"; data is an object of text members, in order.
struct SocketLoginPkg {
    std::string seq = "seq";
    std::string cmd;
    farsail::channel::TextMap data;
    std::string ToJson() const;
};

class SocketMgr : public SingleMono2<SocketMgr> {
public:
    using Routine = farsail::engine::Routine;
    using RoutineHandle = farsail::engine::RoutineHandle;

    // One run's cancellation: set once by CloseAndReset, read from any thread.
    struct Cancellation {
        std::atomic<bool> cancelled{false};
        bool IsCancelled() const { return cancelled.load(); }
    };
    // Subscribers see every whole message on the socket thread; a handler must not
    // subscribe or unsubscribe.
    class MessageStream {
    public:
        using Handler = std::function<void(const std::string& bytes)>;
        int Subscribe(Handler handler);
        void Unsubscribe(int id);
        void Post(const std::string& bytes);

    private:
        std::mutex m_mutex;
        std::map<int, Handler> m_handlers;
        int m_next = 1;
    };
    struct Connection;

    SocketMgr();
    ~SocketMgr() override;

    // Connected: from a successful connection until it fails or the channel stops.
    std::atomic<bool> isInit{false};
    // While false, a receive failure ends the run instead of reconnecting.
    std::atomic<bool> NeedReconnect{true};
    // The pirate-shipyard channel value; JSON null in the channel map while unset.
    std::optional<std::string> ShipKey;
    bool IsOnAuction = false;

    MessageStream& OnMsgReceived() { return msgReceived; }

    // Starts the channel unless it is connected or a run is already under way.
    void Init();
    // Sends the channel map as "104", or keeps the change for the next login reply.
    void ChangeChannel();
    // Sends "102" with the channel map; nothing unless connected.
    void Login();
    // Sends one "103"; nothing unless connected.
    void HeartBeating();
    // Sends a text as one Binary message; nothing unless connected.
    void SendMsg(const std::string& text);
    // Our.Role.SerId, ':', id; for "Cross" the first server of the rank-19 area instead.
    static std::string BuildServerUniq(const std::string& id);
    static std::string GetSceneSerId();
    // The re-login once the daily reset has passed; nothing while RefreshTime is 0.
    void ResetDay();
    // Stops the channel; returns at once.
    void CloseAndReset();

    // The channel map of the next "102" or "104", built from the current values.
    farsail::channel::TextMap ChannelMap() const;

    // Handles one whole message of the push channel (main thread; see the top of this file).
    void SocketReceivedFunc(const std::string& bytes);

    // Thread-safe reads of the shared state.
    std::function<void()> failFunc() const;
    std::shared_ptr<Cancellation> cts() const;
    std::shared_ptr<Connection> clientWebSocket() const;

protected:
    void OnDestroyed() override;

private:
    struct SocketThread;
    struct RunState;

    Routine init(std::shared_ptr<Cancellation> token);
    Routine heartBeating(std::shared_ptr<Cancellation> token);
    std::shared_ptr<Connection> ConnectAsync(const std::shared_ptr<Cancellation>& token);
    void Send(std::string bytes);
    // Closing handshake (or a plain close while a send is in flight), then released.
    std::shared_ptr<Connection> Close();
    void SendLoginPkg(const char* cmd);
    void Shutdown();
    // Socket-thread side.
    void StartConnect(const std::shared_ptr<Connection>& conn, std::string host, std::string port);
    void ReadNext(const std::shared_ptr<Connection>& conn);
    void WriteNext(const std::shared_ptr<Connection>& conn);
    static void CloseOnSocketThread(const std::shared_ptr<Connection>& conn);

    MessageStream msgReceived;
    int m_mainHandler = 0;
    std::unique_ptr<SocketThread> m_thread;
    std::shared_ptr<RunState> m_run;

    mutable std::mutex m_mutex;  // guards the three below
    std::function<void()> m_failFunc;
    std::shared_ptr<Cancellation> m_cts;
    std::shared_ptr<Connection> m_clientWebSocket;

    RoutineHandle m_channelRoutine;
    std::shared_ptr<Cancellation> m_channelToken;
    RoutineHandle m_heartbeatRoutine;
    std::shared_ptr<Cancellation> m_heartbeatToken;
};
