/*
 * Keeps one TCP connection for push traffic and divides the work between two threads. The main
 * thread opens, closes and writes by descriptor, while the socket's own thread runs the connect
 * and the reads through its io_context. Connect goes through Init, waits for a scheduled check and
 * only then calls Receive, whose read chain feeds ReplyReader and passes finished bodies to
 * SocketManager. The atomics in TcpSocket carry state between the threads, and handlers capture a
 * shared pointer, so a replaced socket outlives its pending work.
 */
#include "net/NetMgr.h"

#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include <boost/asio.hpp>

#include "net/ChannelValues.h"
#include "net/SocketManager.h"
#include "platform/base/Limits.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Redact.h"
#include "platform/base/TextSplit.h"
#include "platform/engine/Log.h"
#include "util/MonoTool.h"

namespace asio = boost::asio;
using farsail::engine::Log;

namespace {

constexpr const char* kNoAddress = "未获取到推送服务器地址";
constexpr const char* kNoLength = "Net Manager m_nReceiveLength <= 0";
constexpr float kConnectCheckSeconds = 0.5f;

// The caller must ensure that at + 4 bytes exist, as the index is not checked. The cast to
// unsigned char keeps a byte such as 0x80 from being sign-extended; 00 00 01 02 gives 258.
int32_t ReadBigEndian(std::string_view bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return static_cast<int32_t>(v);
}

void AppendBigEndian(std::string& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xFFu));
    }
}

}  // namespace

struct NetMgr::TcpSocket {
    asio::io_context ioc;
    // Keeps ioc.run() from returning while no operation is pending, as between construction and
    // the posted connect.
    asio::executor_work_guard<asio::io_context::executor_type> work{ioc.get_executor()};
    asio::ip::tcp::socket sock{ioc};
    std::atomic<int> fd{-1};
    // Set by a successful connect; cleared by a failed read, a failed write or the close.
    std::atomic<bool> connected{false};
    std::thread thread;

    // The read chain's own state (socket thread only): the framing and the buffer of one read.
    NetMgr::ReplyReader reader;
    std::vector<char> chunk;

    TcpSocket() {
        sock.open(asio::ip::tcp::v4());
        // Published before the thread starts, so SendMsg can poll and write without touching the
        // asio socket.
        fd = sock.native_handle();
        thread = std::thread([this] { ioc.run(); });
    }
    ~TcpSocket() { Close(); }

    // Main thread: the socket is closed (a pending operation fails) and its thread joined.
    void Close() {
        // A joined thread is no longer joinable, so a second Close, such as the destructor's after
        // CloseSocket, does nothing.
        if (!thread.joinable()) {
            return;
        }
        connected = false;
        asio::post(ioc, [this] {
            boost::system::error_code ignored;
            sock.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            sock.close(ignored);
        });
        // Without the guard, run() returns once the posted close and the handlers it cancels are
        // done. If the guard were kept, the join would never end.
        work.reset();
        thread.join();
        fd = -1;
    }
};

std::shared_ptr<NetMgr::TcpSocket> NetMgr::_tcpSock;
int32_t NetMgr::m_timeOutmsec = 500;
std::string NetMgr::m_host;
int32_t NetMgr::m_port = -1;

std::string NetMgr::M_Host() {
    if (!m_host.empty()) {
        return m_host;
    }
    const std::string address = farsail::channel::PushSer();
    if (address.empty()) {
        Log::Error(kNoAddress);
        return m_host;
    }
    m_host = std::string(farsail::text::Split(address, u':')[0]);
    return m_host;
}

int32_t NetMgr::M_Port() {
    if (m_port != -1) {
        return m_port;
    }
    const std::string address = farsail::channel::PushSer();
    if (address.empty()) {
        Log::Error(kNoAddress);
        return m_port;
    }
    std::vector<std::string_view> parts = farsail::text::Split(address, u':');
    if (parts.size() >= 2) {
        // Only 0 to 65535 is kept, so Connect's cast to unsigned short loses nothing. "h:70000"
        // leaves m_port at -1, and the next call parses again.
        if (auto port = farsail::ParseInt32(parts[1]); port && *port >= 0 && *port <= 65535) {
            m_port = *port;
        }
    }
    return m_port;
}

void NetMgr::ForgetAddress() {
    m_host.clear();
    m_port = -1;
}

void NetMgr::CloseSocket() {
    if (std::shared_ptr<TcpSocket> sock = std::move(_tcpSock)) {
        _tcpSock = nullptr;
        sock->Close();
    }
}

farsail::Result<void> NetMgr::Init() {
    if (farsail::channel::PushSer().empty()) {
        Log::Error(kNoAddress);
        return farsail::Ok();
    }
    const std::string host = M_Host();
    const int32_t port = M_Port();
    boost::system::error_code ec;
    const asio::ip::address_v4 address = asio::ip::make_address_v4(host, ec);
    if (ec) {
        return farsail::Result<void>::Fail("NetMgr: the push server host \"" + host +
                                           "\" is not a numeric IPv4 address");
    }
    if (port < 0) {
        return farsail::Result<void>::Fail("NetMgr: the push server address has no usable port");
    }
    // Reached only with a usable address, so a refused one leaves the earlier connection and end
    // point as they were.
    CloseSocket();
    _tcpSock = std::make_shared<TcpSocket>();
    m_ip = address.to_string();
    m_ipePort = port;
    return farsail::Ok();
}

// Success means that the attempt has begun, or that no address is known yet; in the second case
// `callback` is dropped without being run.
farsail::Result<void> NetMgr::Connect(std::function<void()> callback) {
    if (farsail::channel::PushSer().empty()) {
        Log::Error(kNoAddress);
        return farsail::Ok();
    }
    farsail::Result<void> made = Init();
    if (!made) {
        return made;
    }
    std::shared_ptr<TcpSocket> sock = _tcpSock;
    const asio::ip::tcp::endpoint ipe(asio::ip::make_address_v4(m_ip),
                                      static_cast<unsigned short>(m_ipePort));
    asio::post(sock->ioc, [sock, ipe] {
        sock->sock.async_connect(ipe, [sock](const boost::system::error_code& ec) {
            sock->connected = !ec;
            SocketManager::m_bIsConnect = !ec;
        });
    });
    MonoTool::Instance().Wait(kConnectCheckSeconds, [sock, callback = std::move(callback)] {
        if (!SocketManager::m_bIsConnect) {
            Log::Error("Socket连接失败");
            // Another Init may have replaced the socket during the wait. CloseSocket would then
            // take down the newer connection, so the old one is closed directly.
            if (_tcpSock == sock) {
                CloseSocket();
            } else {
                sock->Close();
            }
            return;
        }
        Receive(sock);
        if (callback) {
            callback();
        }
    });
    return farsail::Ok();
}

bool NetMgr::IsNeedReconnect() const {
    return !_tcpSock || !_tcpSock->connected;
}

namespace {

void ReadMore(const std::shared_ptr<NetMgr::TcpSocket>& s);

// Ends reception: nothing more is read until the next connection.
void EndReception(const std::shared_ptr<NetMgr::TcpSocket>& s) {
    s->connected = false;
}

// Reads what the framing still lacks (the buffer is made for the piece wanted, never
// for more than the capped body), hands a completed body on and reads on.
void ReadMore(const std::shared_ptr<NetMgr::TcpSocket>& s) {
    const size_t wanted = s->reader.Wanted();
    if (wanted == 0) {
        EndReception(s);
        return;
    }
    s->chunk.resize(wanted);
    // May deliver fewer bytes than asked for: after 5 of 21 header bytes, Take returns nothing and
    // the next round asks for 16.
    s->sock.async_read_some(
        asio::buffer(s->chunk.data(), wanted), [s](const boost::system::error_code& ec, size_t n) {
            if (ec) {
                Log::Info(farsail::Redact("Net Manager read failed: " + std::string(ec.category().name()) +
                                          " " + ec.message()));
                EndReception(s);
                return;
            }
            if (n == 0) {
                Log::Info("Net Manager read: the peer closed the connection");
                EndReception(s);
                return;
            }
            std::optional<NetMgr::ReplyReader::Reply> reply =
                s->reader.Take(std::string_view(s->chunk.data(), n));
            if (reply) {
                // Runs on the socket thread, and the next read starts only after it returns.
                SocketManager::RecvMessage(reply->commandId, std::move(reply->body));
            }
            ReadMore(s);
        });
}

}  // namespace

std::optional<NetMgr::ReplyReader::Reply> NetMgr::ReplyReader::Take(std::string_view bytes) {
    if (m_ended) {
        return std::nullopt;
    }
    m_buffer.append(bytes.substr(0, Wanted()));
    if (m_buffer.size() < m_want) {
        return std::nullopt;
    }
    if (m_body) {
        Reply reply{m_commandId, std::move(m_buffer)};
        m_buffer.clear();
        m_body = false;
        m_want = RecviceHeadLength;
        return reply;
    }
    // The length counts everything after its own field: the id at 13, four more header bytes up to
    // 21, and the body. A length of 28 therefore announces 20 body bytes.
    const int32_t length = ReadBigEndian(m_buffer, 9);
    const int32_t commandId = ReadBigEndian(m_buffer, 13);
    m_buffer.clear();
    Log::Info("Net Manager length: " + farsail::Format(length));
    // Refused before any buffer is made: no body (length 8), a negative body, or one past the cap.
    if (length <= 8 ||
        static_cast<int64_t>(length) - 8 > static_cast<int64_t>(farsail::limits::kMaxPushMessageBytes)) {
        Log::Error(kNoLength);
        m_ended = true;
        return std::nullopt;
    }
    m_body = true;
    m_commandId = commandId;
    // At least 1, since 9 is the smallest length let through; Wanted() is thus 0 only after the
    // stream has ended.
    m_want = static_cast<size_t>(length - 8);
    return std::nullopt;
}

void NetMgr::Receive(const std::shared_ptr<TcpSocket>& sock) {
    if (!sock) {
        return;
    }
    asio::post(sock->ioc, [sock] {
        // Drops half-gathered bytes and an earlier end. Call Receive once per connection: a second
        // chain would share this reader and chunk with the first.
        sock->reader = ReplyReader{};
        ReadMore(sock);
    });
}

std::string NetMgr::packMsg(std::string_view msg, int32_t commandId) {
    std::string frame;
    frame.reserve(RequestHeadLength + msg.size());
    // The count is explicit because the literal contains a zero byte, where a plain C string
    // append would stop.
    frame.append("\x14\x0F\x08\x12\x00", 5);
    frame.append(4, '\0');
    // Counts the command id and the body: a 10-byte body gives 14 here and a frame of 27 bytes.
    AppendBigEndian(frame, static_cast<int32_t>(msg.size() + 4));
    AppendBigEndian(frame, commandId);
    frame.append(msg);
    return frame;
}

void NetMgr::SendMsg(std::string_view msg, int32_t commandId) {
    const std::string frame = packMsg(msg, commandId);
    std::shared_ptr<TcpSocket> sock = _tcpSock;
    if (!sock || !sock->connected) {
        return;
    }
    const int fd = sock->fd;
    size_t offset = 0;
    int flag = 0;
    for (;;) {
        pollfd p{fd, POLLOUT, 0};
        // The default 500 becomes 500,000 ns. tv_nsec must stay below 1,000,000,000, so
        // m_timeOutmsec has to stay below 1,000,000.
        timespec wait{0, static_cast<long>(m_timeOutmsec) * 1000};
        const int ready = ::ppoll(&p, 1, &wait, nullptr);
        if (ready <= 0 || (p.revents & POLLOUT) == 0) {
            flag = (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 ? -3 : -1;
            if (flag == -3) {
                Log::Error("Net Manager send: the socket reports an error");
            }
            break;
        }
        // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error; otherwise SIGPIPE would
        // by default end the process.
        const ssize_t written = ::send(fd, frame.data() + offset, frame.size() - offset, MSG_NOSIGNAL);
        if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            Log::Error(std::string("Net Manager send: ") + std::strerror(errno));
            flag = -3;
            break;
        }
        const size_t count = written < 0 ? 0 : static_cast<size_t>(written);
        if (count == frame.size() - offset) {
            return;
        }
        if (count == 0) {
            flag = -2;
            break;
        }
        // After a partial write the loop sends the rest: if 600 of 1000 bytes were taken, 400
        // remain.
        offset += count;
    }
    if (flag == -3) {
        // Makes IsNeedReconnect answer true; -1 and -2 leave the connection marked as up.
        sock->connected = false;
    }
    Log::Error("send flag : " + farsail::Format(flag));
}
