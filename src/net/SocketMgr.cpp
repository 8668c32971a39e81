/*
 * Runs the push channel over a WebSocket, with an engine routine deciding what happens and one
 * socket thread doing the network work. The routine loops through connect, login, wait for the
 * end, close and a pause, and follows each Connection through its atomic flags. Sends are posted
 * to the socket thread and written one after another; binary messages come back through
 * msgReceived to the engine's main-thread queue, where they are parsed. A login reply starts the
 * heartbeat, and a "msg" packet updates AllValueData. Each run has its own Cancellation token, and
 * m_mutex guards the connection, token and waiting function that are shared between callers.
 */
#include "net/SocketMgr.h"

#include <array>
#include <deque>
#include <exception>
#include <thread>
#include <utility>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "data/AllValueData.h"
#include "features/world/CrossAreaAccessor.h"
#include "net/ServerMono.h"
#include "platform/base/Json.h"
#include "platform/base/Limits.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Redact.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "util/StringTool.h"
#include "util/TimeTool.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using farsail::engine::Engine;
using farsail::engine::Log;
using farsail::engine::WaitUntil;

namespace {

// Size of one read, not of a message: a 2500-byte message needs at least three reads and is put
// together in Connection::gathered.
constexpr size_t kReceiveBufferBytes = 1024;
constexpr float kHeartbeatSeconds = 10.0f;
constexpr float kReconnectSeconds = 5.0f;
// Bound of the resolve and connect steps of one attempt (the handshake has the
// stream's own client time-outs).
constexpr std::chrono::seconds kConnectTimeOut{30};
// How long a close waits for a write under way to go out.
constexpr std::chrono::seconds kCloseFlushTimeOut{5};

float GameNow() {
    return Engine::Get().Time().time;
}

}  // namespace

// ------------------------------------------------------------------ socket-thread state

struct SocketMgr::SocketThread {
    // Member order matters: the thread starts in its own initializer and uses ioc at once, so ioc
    // and the work guard must be built before it. The guard keeps run() from returning while no
    // socket work is pending.
    asio::io_context ioc;
    asio::executor_work_guard<asio::io_context::executor_type> work{ioc.get_executor()};
    std::thread thread{[this] { ioc.run(); }};
    ~SocketThread() {
        work.reset();
        // stop() makes run() return without draining the queued handlers, so the join waits at
        // most for the handler that is running now.
        ioc.stop();
        if (thread.joinable()) {
            thread.join();
        }
    }
};

// One run's receive buffer, kept from Init to the stop.
struct SocketMgr::RunState {
    // Each Connection shares ownership of this state, so the memory a pending read writes into
    // outlives a new Init that replaces m_run.
    std::array<char, kReceiveBufferBytes> buffer{};
};

struct SocketMgr::Connection {
    Connection(asio::io_context& ioc, std::shared_ptr<RunState> state)
        : ws(ioc), resolver(ioc), flushTimer(ioc), run(std::move(state)) {}

    websocket::stream<beast::tcp_stream> ws;
    asio::ip::tcp::resolver resolver;
    asio::steady_timer flushTimer;  // bounds a close's wait for the write under way
    std::shared_ptr<RunState> run;

    // Published by the socket thread, read by the channel routine.
    std::atomic<bool> connectDone{false};
    // connected is set once and stays true, telling the routine that the handshake worked. open
    // drops as soon as a close begins or a read fails, and gates sending. ended wakes the routine
    // from its wait on a live connection, and closed tells it that the close has finished.
    std::atomic<bool> connected{false};
    std::atomic<bool> open{false};
    std::atomic<bool> ended{false};
    std::atomic<bool> closed{false};
    std::string connectError;  // written before connectDone

    // Socket thread only.
    bool stopping = false;
    bool writing = false;
    bool closeWhenWritten = false;  // a close asked while a write was under way
    // The front element is the buffer of the write under way. A deque keeps references to its
    // elements valid on push_back, so new messages can be queued meanwhile.
    std::deque<std::string> writes;
    std::string gathered;
};

// ------------------------------------------------------------------ packets

std::string SocketLoginPkg::ToJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("seq");
    w.String(seq.data(), static_cast<rapidjson::SizeType>(seq.size()));
    w.Key("cmd");
    w.String(cmd.data(), static_cast<rapidjson::SizeType>(cmd.size()));
    w.Key("data");
    const std::string members = farsail::channel::MapJson(data);
    // RawValue inserts the text unescaped and unchecked, so MapJson has to yield one complete JSON
    // object. A heartbeat becomes {"seq":...,"cmd":"103","data":{"UserId":...}}.
    w.RawValue(members.data(), members.size(), rapidjson::kObjectType);
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

int SocketMgr::MessageStream::Subscribe(Handler handler) {
    std::lock_guard lock(m_mutex);
    // Ids count up and are not handed out again after Unsubscribe. SocketMgr reads 0 in
    // m_mainHandler as "not subscribed".
    const int id = m_next++;
    m_handlers.emplace(id, std::move(handler));
    return id;
}

void SocketMgr::MessageStream::Unsubscribe(int id) {
    std::lock_guard lock(m_mutex);
    m_handlers.erase(id);
}

void SocketMgr::MessageStream::Post(const std::string& bytes) {
    // The lock is held while the handlers run, so once Unsubscribe returns on another thread its
    // handler is no longer running. A handler must not subscribe or unsubscribe from inside this
    // loop, and should return quickly because Post runs on the socket thread.
    std::lock_guard lock(m_mutex);
    for (const auto& [id, handler] : m_handlers) {
        try {
            handler(bytes);
        } catch (const std::exception& e) {
            Log::Error(farsail::Redact(std::string("push: a message handler failed: ") + e.what()));
        }
    }
}

// ------------------------------------------------------------------ life cycle

SocketMgr::SocketMgr() = default;

SocketMgr::~SocketMgr() {
    Shutdown();
}

void SocketMgr::OnDestroyed() {
    Shutdown();
}

// Reached from both OnDestroyed and the destructor. A second call does nothing more, because the
// connection, token, thread and handler id are all cleared by the first.
void SocketMgr::Shutdown() {
    CloseAndReset();
    // Joins the socket thread: nothing posts to the engine after this.
    m_thread.reset();
    if (m_mainHandler != 0) {
        msgReceived.Unsubscribe(m_mainHandler);
        m_mainHandler = 0;
    }
}

std::function<void()> SocketMgr::failFunc() const {
    std::lock_guard lock(m_mutex);
    return m_failFunc;
}

std::shared_ptr<SocketMgr::Cancellation> SocketMgr::cts() const {
    std::lock_guard lock(m_mutex);
    return m_cts;
}

// Returns a counted copy taken under the lock, so the caller's connection stays alive even if
// CloseAndReset clears the member right after.
std::shared_ptr<SocketMgr::Connection> SocketMgr::clientWebSocket() const {
    std::lock_guard lock(m_mutex);
    return m_clientWebSocket;
}

void SocketMgr::Init() {
    if (isInit) {
        return;
    }
    // isInit is true only while a connection is up, so this second test catches a run that is
    // still connecting or pausing. Without it a second routine would compete for
    // m_clientWebSocket.
    if (m_channelRoutine.Running() && m_channelToken && !m_channelToken->IsCancelled()) {
        return;  // a run is between connections; it reconnects by itself
    }
    NeedReconnect = true;
    // A fresh token for each run: a routine left over from a stopped run still holds its own
    // cancelled token and ends by itself, without affecting the new run.
    auto token = std::make_shared<Cancellation>();
    {
        std::lock_guard lock(m_mutex);
        m_cts = token;
    }
    if (!m_thread) {
        m_thread = std::make_unique<SocketThread>();
    }
    m_run = std::make_shared<RunState>();
    if (m_mainHandler == 0) {
        farsail::engine::MainThreadQueue* queue = &Engine::Get().HandOff();
        farsail::engine::Ref<SocketMgr> self(this);
        // The handler runs on the socket thread and only queues a copy of the bytes. The Ref is
        // resolved later, when the queued task runs, so a message that arrives just before the
        // object is destroyed is dropped.
        m_mainHandler = msgReceived.Subscribe([queue, self](const std::string& bytes) {
            queue->Post([self, bytes] {
                if (SocketMgr* mgr = self.Get()) {
                    mgr->SocketReceivedFunc(bytes);
                }
            });
        });
    }
    m_channelToken = token;
    m_channelRoutine = StartRoutine(init(token), "init");
}

void SocketMgr::CloseAndReset() {
    isInit = false;
    NeedReconnect = false;
    std::shared_ptr<Connection> conn;
    std::shared_ptr<Cancellation> token;
    {
        std::lock_guard lock(m_mutex);
        // Both members are detached under the lock and used after it is released. The posted
        // lambda owns the connection, which therefore lives until its close has run.
        conn = std::move(m_clientWebSocket);
        token = std::move(m_cts);
        m_clientWebSocket = nullptr;
        m_cts = nullptr;
    }
    if (conn && m_thread) {
        asio::post(m_thread->ioc, [conn] { CloseOnSocketThread(conn); });
    }
    if (token) {
        token->cancelled = true;
    }
}

// ------------------------------------------------------------------ the channel routine

farsail::engine::Routine SocketMgr::init(std::shared_ptr<Cancellation> token) {
    for (;;) {
        // Null means there is no server address yet; the loop then skips straight to the pause and
        // asks again.
        std::shared_ptr<Connection> conn = ConnectAsync(token);
        if (conn) {
            WaitUntil attempted{[conn, token] { return conn->connectDone.load() || token->IsCancelled(); }};
            co_await attempted;
        }
        // A cancelled run leaves before it touches isInit, which may already belong to a newer
        // run. Its connection needs no close here, since CloseAndReset has posted one.
        if (token->IsCancelled()) {
            co_return;
        }
        if (conn && conn->connected) {
            // Has to come before Login, which returns at once while isInit is false.
            isInit = true;
            Login();
            WaitUntil failed{[conn, token] { return conn->ended.load() || token->IsCancelled(); }};
            co_await failed;
        } else if (conn) {
            Log::Info(farsail::Redact("push connect failed: " + conn->connectError));
        }
        if (!NeedReconnect || token->IsCancelled()) {
            co_return;
        }
        // Stops sends during the gap and lets the heartbeat loop end if the gap lasts past its
        // next beat. With a beat due at 110, a connection lost at 103 and back at 108 keeps the
        // same heartbeat routine.
        isInit = false;
        if (std::shared_ptr<Connection> closing = Close()) {
            WaitUntil closed{[closing, token] { return closing->closed.load() || token->IsCancelled(); }};
            co_await closed;
            // Taken only after the wait has finished, so the routine never suspends while holding
            // the mutex. The comparison protects a connection that a newer run may have stored
            // during the wait.
            std::lock_guard lock(m_mutex);
            if (m_clientWebSocket == closing) {
                m_clientWebSocket = nullptr;
            }
        }
        // The pause counts from the end of the close, not from the failure: a close finished at
        // 100 gives the next attempt at 105 or later.
        const float due = GameNow() + kReconnectSeconds;
        WaitUntil waited{[due, token] { return token->IsCancelled() || GameNow() >= due; }};
        co_await waited;
        if (token->IsCancelled()) {
            co_return;
        }
    }
}

std::shared_ptr<SocketMgr::Connection> SocketMgr::ConnectAsync(const std::shared_ptr<Cancellation>& token) {
    const std::string address = farsail::channel::PushSer();
    if (address.empty()) {
        Log::Error("未获取到推送服务器地址");
        return nullptr;
    }
    // Needs m_thread and m_run, which Init sets before it starts the routine.
    auto conn = std::make_shared<Connection>(m_thread->ioc, m_run);
    {
        std::lock_guard lock(m_mutex);
        m_clientWebSocket = conn;
    }
    Log::Error("reconnecting");
    // Splits at the last colon: "host:9001" gives port "9001", while "host" alone gives port "80".
    const size_t colon = address.rfind(':');
    std::string host = colon == std::string::npos ? address : address.substr(0, colon);
    std::string port = colon == std::string::npos ? "80" : address.substr(colon + 1);
    // All work on the stream is posted, so the Connection's plain members are touched by one
    // thread. The raw this is valid in these handlers because Shutdown joins the thread before the
    // object goes away.
    asio::post(m_thread->ioc, [this, conn, host = std::move(host), port = std::move(port)]() mutable {
        StartConnect(conn, std::move(host), std::move(port));
    });
    return conn;
}

std::shared_ptr<SocketMgr::Connection> SocketMgr::Close() {
    std::shared_ptr<Connection> conn = clientWebSocket();
    if (conn && m_thread) {
        asio::post(m_thread->ioc, [conn] { CloseOnSocketThread(conn); });
    }
    return conn;
}

// ------------------------------------------------------------------ socket thread

void SocketMgr::StartConnect(const std::shared_ptr<Connection>& conn, std::string host, std::string port) {
    // Store order matters: the routine wakes on connectDone and then reads connectError, so the
    // text must be complete before that flag is set.
    auto fail = [conn](const beast::error_code& ec) {
        conn->connectError = ec.message();
        conn->ended = true;
        conn->connectDone = true;
    };
    if (conn->stopping) {
        fail(asio::error::operation_aborted);
        return;
    }
    conn->resolver.async_resolve(
        host, port,
        [this, conn, fail, host, port](beast::error_code ec, asio::ip::tcp::resolver::results_type results) {
            // stopping is tested beside ec because a close can come after the step has already
            // succeeded but before its handler runs. ec is then empty, and the attempt is reported
            // as aborted.
            if (ec || conn->stopping) {
                fail(ec ? ec : beast::error_code(asio::error::operation_aborted));
                return;
            }
            beast::get_lowest_layer(conn->ws).expires_after(kConnectTimeOut);
            beast::get_lowest_layer(conn->ws).async_connect(results, [this, conn, fail, host, port](
                                                                         beast::error_code ec,
                                                                         const asio::ip::tcp::endpoint&) {
                if (ec || conn->stopping) {
                    fail(ec ? ec : beast::error_code(asio::error::operation_aborted));
                    return;
                }
                // The TCP stream's own timer is switched off before the WebSocket time-outs take
                // over; left running, it would cut the established connection 30 seconds after the
                // connect began.
                beast::get_lowest_layer(conn->ws).expires_never();
                conn->ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
                // Outgoing packets are JSON text but travel as binary messages; ReadNext likewise
                // passes on only binary ones.
                conn->ws.binary(true);
                conn->ws.read_message_max(farsail::limits::kMaxPushMessageBytes);
                conn->ws.async_handshake(host + ":" + port, "/", [this, conn, fail](beast::error_code ec) {
                    if (ec || conn->stopping) {
                        fail(ec ? ec : beast::error_code(asio::error::operation_aborted));
                        return;
                    }
                    // open and connected are set before connectDone, because the routine may wake
                    // on connectDone at once and send the login, which Send drops unless open is
                    // true.
                    conn->open = true;
                    conn->connected = true;
                    conn->connectDone = true;
                    ReadNext(conn);
                });
            });
        });
}

void SocketMgr::ReadNext(const std::shared_ptr<Connection>& conn) {
    RunState& run = *conn->run;
    // One read is pending at a time, and the handler starts the next one only after it has used
    // the buffer, so the shared buffer is not overwritten early. The captured conn keeps the
    // stream alive until the read completes.
    conn->ws.async_read_some(asio::buffer(run.buffer), [this, conn](beast::error_code ec, size_t n) {
        if (ec) {
            conn->open = false;
            // The socket is not closed here; ended wakes the channel routine, which posts the
            // close and then reconnects.
            conn->ended = true;
            return;
        }
        const bool binary = conn->ws.got_binary();
        if (binary) {
            // Tested before the append, so gathered never grows past the limit. The socket is
            // closed without a closing handshake, and ended sends the routine on to a new
            // connection.
            if (conn->gathered.size() + n > farsail::limits::kMaxPushMessageBytes) {
                Log::Error("push: a message passed the size limit; the connection is closed");
                conn->gathered = {};
                conn->open = false;
                beast::error_code ignored;
                beast::get_lowest_layer(conn->ws).socket().close(ignored);
                conn->ended = true;
                return;
            }
            conn->gathered.append(conn->run->buffer.data(), n);
        }
        // Text messages are read to their end but neither gathered nor posted. gathered is reset
        // after the move so that the next message starts from an empty string.
        if (conn->ws.is_message_done()) {
            std::string message = std::move(conn->gathered);
            conn->gathered = {};
            if (binary) {
                msgReceived.Post(message);
            }
        }
        ReadNext(conn);
    });
}

void SocketMgr::WriteNext(const std::shared_ptr<Connection>& conn) {
    // Precondition: writes is not empty and no other write is running. The handler calls this
    // again until the queue is empty, so messages go out in the order they were queued.
    conn->writing = true;
    conn->ws.async_write(asio::buffer(conn->writes.front()), [this, conn](beast::error_code ec, size_t) {
        if (ec) {
            Log::Error(farsail::Redact("push send failed: " + ec.message()));
            // After a failed write the rest of the queue is dropped, which also lets a waiting
            // close go ahead.
            conn->writes.clear();
        } else {
            conn->writes.pop_front();
        }
        if (!conn->writes.empty()) {
            WriteNext(conn);
            return;
        }
        conn->writing = false;
        // This handler and the flush timer both take closeWhenWritten with exchange, so only the
        // first of them acts. writing is already false here, so the close below does not wait
        // again.
        if (std::exchange(conn->closeWhenWritten, false)) {
            conn->flushTimer.cancel();
            CloseOnSocketThread(conn);
        }
    });
}

void SocketMgr::CloseOnSocketThread(const std::shared_ptr<Connection>& conn) {
    // Set first so that connect steps still under way give up in their handlers and Send refuses
    // new messages.
    conn->stopping = true;
    conn->open = false;
    if (conn->writing && conn->ws.is_open()) {
        // What was sent before the close still goes out: a close during a write would
        // abort it. Nothing new is queued (the connection no longer reads as open).
        // A peer that stops reading ends the wait after a bound: the socket is closed,
        // which aborts the write.
        conn->closeWhenWritten = true;
        conn->flushTimer.expires_after(kCloseFlushTimeOut);
        conn->flushTimer.async_wait([conn](beast::error_code ec) {
            // Cancelling the timer can come too late, when it has expired and its handler is
            // already queued with an empty ec. The flag then shows that the write finished first.
            if (ec || !std::exchange(conn->closeWhenWritten, false)) {
                return;  // the write went out first
            }
            beast::error_code ignored;
            beast::get_lowest_layer(conn->ws).socket().close(ignored);
            conn->closed = true;
        });
        return;
    }
    // Covers a connection that never completed its handshake as well as one already lost.
    // Cancelling the resolver and closing the socket make a pending connect step finish with an
    // error, which StartConnect reports.
    if (!conn->ws.is_open()) {
        beast::error_code ignored;
        conn->resolver.cancel();
        beast::get_lowest_layer(conn->ws).socket().close(ignored);
        conn->closed = true;
        return;
    }
    conn->ws.async_close(websocket::close_code::normal, [conn](beast::error_code ec) {
        if (ec) {
            Log::Info(farsail::Redact("push close: " + ec.message()));
        }
        // The socket is closed whether or not the handshake succeeded, and closed is set either
        // way, since the routine waits for it before it reconnects.
        beast::error_code ignored;
        beast::get_lowest_layer(conn->ws).socket().close(ignored);
        conn->closed = true;
    });
}

// ------------------------------------------------------------------ packets out

void SocketMgr::Send(std::string bytes) {
    std::shared_ptr<Connection> conn = clientWebSocket();
    // A first test on the calling thread, dropping the message silently. The connection can still
    // close before the posted task runs, so the socket thread tests again and logs that case.
    if (!conn || !conn->open || !cts() || !m_thread) {
        return;
    }
    asio::post(m_thread->ioc, [this, conn, bytes = std::move(bytes)]() mutable {
        if (!conn->open || !conn->ws.is_open()) {
            Log::Error("push send failed: the connection is not open");
            return;
        }
        conn->writes.push_back(std::move(bytes));
        // The stream allows one write at a time. While one is running the message only joins the
        // queue, and WriteNext's handler picks it up.
        if (!conn->writing) {
            WriteNext(conn);
        }
    });
}

void SocketMgr::SendMsg(const std::string& text) {
    if (!isInit) {
        return;
    }
    Send(text);
}

void SocketMgr::SendLoginPkg(const char* cmd) {
    SocketLoginPkg pkg;
    pkg.cmd = cmd;
    pkg.data.insert_or_assign("Token", farsail::channel::Token());
    pkg.data.insert_or_assign("UserId", farsail::channel::UserId());
    // The channel map is sent as JSON text inside one entry of data, not as a nested object.
    pkg.data.insert_or_assign("ChannelMap", farsail::channel::MapJson(ChannelMap()));
    SendMsg(pkg.ToJson());
}

void SocketMgr::Login() {
    if (!isInit) {
        return;
    }
    SendLoginPkg("102");
}

void SocketMgr::ChangeChannel() {
    if (!isInit) {
        std::lock_guard lock(m_mutex);
        // Keeps a single waiting request, which the next "102" reply runs. The map is built only
        // then, so it carries the channel values current at that moment.
        m_failFunc = [this] { ChangeChannel(); };
        return;
    }
    SendLoginPkg("104");
}

void SocketMgr::HeartBeating() {
    if (!isInit) {
        return;
    }
    SocketLoginPkg pkg;
    pkg.cmd = "103";
    pkg.data.insert_or_assign("UserId", farsail::channel::UserId());
    Send(pkg.ToJson());
}

std::string SocketMgr::BuildServerUniq(const std::string& id) {
    // Only the id "Cross" takes its server from the cross-area ranking: server 3 gives "3:Cross",
    // while id "7" on server 12 gives "12:7".
    const int32_t server =
        id == "Cross" ? CrossAreaAccessor::Instance().RankCrossFirstServerId(tableMenu::rank_type::BigMonster)
                      : farsail::channel::SerId();
    return farsail::Format(server) + ":" + id;
}

std::string SocketMgr::GetSceneSerId() {
    return farsail::channel::SceneSerId();
}

farsail::channel::TextMap SocketMgr::ChannelMap() const {
    return farsail::channel::ChannelMap(true, IsOnAuction, ShipKey);
}

// ------------------------------------------------------------------ packets in

void SocketMgr::SocketReceivedFunc(const std::string& bytes) {
    // One bounded parse; the packet's members are read from it (SocketReceivedPkg and,
    // for a push, its response.data as a SocketMessage).
    auto fail = [](const std::string& why) {
        Log::Error(ServerMono::CleanForLog("推送消息无法解析: " + why));
    };
    rapidjson::Document doc;
    // Depth and size are bounded by the parser call; bytes that are not a JSON object are logged
    // and dropped, and the connection stays up.
    farsail::Result<void> parsed = farsail::ParseJsonObject(bytes, doc, farsail::limits::kMaxJsonDepth,
                                                            farsail::limits::kMaxPushMessageBytes);
    if (!parsed) {
        fail(parsed.error());
        return;
    }
    auto cmd = doc.FindMember("cmd");
    if (cmd == doc.MemberEnd() || cmd->value.IsNull()) {
        return;  // no command: nothing to do
    }
    if (!cmd->value.IsString()) {
        fail("$.cmd: expected a string");
        return;
    }
    const std::string_view command(cmd->value.GetString(), cmd->value.GetStringLength());
    if (command == "102") {
        std::function<void()> waiting;
        {
            std::lock_guard lock(m_mutex);
            // Taken out under the lock but called after it is released: if the connection was lost
            // meanwhile, ChangeChannel locks m_mutex again to store itself for the next login.
            waiting = std::move(m_failFunc);
            m_failFunc = nullptr;
        }
        if (waiting) {
            waiting();
        }
        std::shared_ptr<Cancellation> token = cts();
        // A reconnect within one run brings another "102" while the old heartbeat may still be
        // going, and this test prevents a second one. After a new Init the old token is cancelled,
        // so a new heartbeat starts.
        const bool beating =
            m_heartbeatRoutine.Running() && m_heartbeatToken && !m_heartbeatToken->IsCancelled();
        if (token && !beating) {
            m_heartbeatToken = token;
            m_heartbeatRoutine = StartRoutine(heartBeating(token), "heartBeating");
        }
    } else if (command == "msg") {
        auto response = doc.FindMember("response");
        if (response == doc.MemberEnd() || !response->value.IsObject()) {
            fail("$.response: expected an object");
            return;
        }
        auto data = response->value.FindMember("data");
        if (data == response->value.MemberEnd() || !data->value.IsObject()) {
            fail("$.response.data: expected an object");
            return;
        }
        SocketMessage message;
        farsail::Result<void> read =
            farsail::json::ReadValue(data->value, message, farsail::json::JsonPath{});
        if (!read) {
            fail("$.response.data: " + read.error());
            return;
        }
        AllValueData& values = AllValueData::Instance();
        auto pairs = values.SetDataByServerJson(message.msg, "push");
        // The callbacks run only after the data has been applied, and are skipped when it yields
        // no result.
        if (pairs) {
            values.SetCallbackAfterHandel(*pairs);
        }
    }
}

farsail::engine::Routine SocketMgr::heartBeating(std::shared_ptr<Cancellation> token) {
    // Waits before the first beat: a login reply at 100 gives beats at about 110 and 120. If the
    // connection is down when a wait ends, HeartBeating sends nothing, ResetDay still runs, and
    // the loop ends.
    while (isInit) {
        const float due = GameNow() + kHeartbeatSeconds;
        WaitUntil waited{[due, token] { return token->IsCancelled() || GameNow() >= due; }};
        co_await waited;
        if (token->IsCancelled()) {
            co_return;
        }
        HeartBeating();
        ResetDay();
    }
}

void SocketMgr::ResetDay() {
    // An exception is logged here so that it does not end the heartbeat routine that called this.
    try {
        const int64_t refresh = farsail::channel::RefreshTime();
        if (refresh != 0 && TimeTool::isEnd(refresh)) {
            ServerMono::Instance().RoteReLogin(StringTool::ChangeTextStr("已刷新远帆纪事的世界，请重新登录!"),
                                               nullptr, true);
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("push: daily-reset check failed: ") + e.what());
    }
}
