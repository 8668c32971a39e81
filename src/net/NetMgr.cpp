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
#include "platform/engine/Log.h"
#include "util/MonoTool.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/Redact.h"
#include "platform/base/TextSplit.h"

namespace asio = boost::asio;
using farsail::engine::Log;

namespace {

constexpr const char* kNoAddress = "未获取到推送服务器地址";
constexpr const char* kNoLength = "Net Manager m_nReceiveLength <= 0";
constexpr float kConnectCheckSeconds = 0.5f;

int32_t ReadBigEndian(const std::vector<char>& bytes, size_t at) {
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

// One pending read: the bytes it expects, its buffer, the command id of a body.
struct BufferObject {
    int32_t BufferSize = 0;
    std::vector<char> buffer;
    int32_t commandId = 0;
    std::string Data;
};

struct NetMgr::TcpSocket {
    asio::io_context ioc;
    asio::executor_work_guard<asio::io_context::executor_type> work{ioc.get_executor()};
    asio::ip::tcp::socket sock{ioc};
    std::atomic<int> fd{-1};
    // Set by a successful connect; cleared by a failed read, a failed write or the close.
    std::atomic<bool> connected{false};
    std::thread thread;

    // The read chain's own state (socket thread only).
    bool m_bIsReceive = false;
    int32_t m_nReceiveLength = 0;
    int32_t received = 0;
    BufferObject current;

    TcpSocket() {
        sock.open(asio::ip::tcp::v4());
        fd = sock.native_handle();
        thread = std::thread([this] { ioc.run(); });
    }
    ~TcpSocket() { Close(); }

    // Main thread: the socket is closed (a pending operation fails) and its thread joined.
    void Close() {
        if (!thread.joinable()) {
            return;
        }
        connected = false;
        asio::post(ioc, [this] {
            boost::system::error_code ignored;
            sock.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            sock.close(ignored);
        });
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
        return farsail::Result<void>::Fail("NetMgr: the push server host \"" + host + "\" is not a numeric IPv4 address");
    }
    if (port < 0) {
        return farsail::Result<void>::Fail("NetMgr: the push server address has no usable port");
    }
    CloseSocket();
    _tcpSock = std::make_shared<TcpSocket>();
    m_ip = address.to_string();
    m_ipePort = port;
    return farsail::Ok();
}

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
    const asio::ip::tcp::endpoint ipe(asio::ip::make_address_v4(m_ip), static_cast<unsigned short>(m_ipePort));
    asio::post(sock->ioc, [sock, ipe] {
        sock->sock.async_connect(ipe, [sock](const boost::system::error_code& ec) {
            sock->connected = !ec;
            SocketManager::m_bIsConnect = !ec;
        });
    });
    MonoTool::Instance().Wait(kConnectCheckSeconds, [sock, callback = std::move(callback)] {
        if (!SocketManager::m_bIsConnect) {
            Log::Error("Socket连接失败");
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

void StartRead(const std::shared_ptr<NetMgr::TcpSocket>& s, int32_t size, int32_t commandId, bool body) {
    s->m_bIsReceive = body;
    s->m_nReceiveLength = size;
    s->received = 0;
    s->current = BufferObject{size, std::vector<char>(static_cast<size_t>(size)), commandId, {}};
    ReadMore(s);
}

void OnHeader(const std::shared_ptr<NetMgr::TcpSocket>& s) {
    const int32_t length = ReadBigEndian(s->current.buffer, 9);
    const int32_t commandId = ReadBigEndian(s->current.buffer, 13);
    Log::Info("Net Manager length: " + farsail::Format(length));
    // Refused before any buffer is made: no body (length 8), a negative body, or one past the cap.
    if (length <= 8 || static_cast<int64_t>(length) - 8 > static_cast<int64_t>(farsail::limits::kMaxPushMessageBytes)) {
        Log::Error(kNoLength);
        EndReception(s);
        return;
    }
    StartRead(s, length - 8, commandId, true);
}

void OnBody(const std::shared_ptr<NetMgr::TcpSocket>& s) {
    s->current.Data.assign(s->current.buffer.begin(), s->current.buffer.end());
    SocketManager::RecvMessage(s->current.commandId, std::move(s->current.Data));
    NetMgr::Receive(s);
}

void ReadMore(const std::shared_ptr<NetMgr::TcpSocket>& s) {
    char* at = s->current.buffer.data() + s->received;
    s->sock.async_read_some(
        asio::buffer(at, static_cast<size_t>(s->m_nReceiveLength)), [s](const boost::system::error_code& ec, size_t n) {
            if (ec) {
                Log::Info(farsail::Redact("Net Manager read failed: " + std::string(ec.category().name()) + " " +
                                          ec.message()));
                EndReception(s);
                return;
            }
            if (s->m_nReceiveLength < 1) {
                Log::Error(kNoLength);
                EndReception(s);
                return;
            }
            if (n == 0) {
                Log::Info("Net Manager read: the peer closed the connection");
                EndReception(s);
                return;
            }
            s->received += static_cast<int32_t>(n);
            s->m_nReceiveLength -= static_cast<int32_t>(n);
            if (s->m_nReceiveLength > 0) {
                ReadMore(s);
            } else if (!s->m_bIsReceive) {
                OnHeader(s);
            } else {
                OnBody(s);
            }
        });
}

}  // namespace

void NetMgr::Receive(const std::shared_ptr<TcpSocket>& sock) {
    if (!sock) {
        return;
    }
    asio::post(sock->ioc, [sock] { StartRead(sock, RecviceHeadLength, 0, false); });
}

std::string NetMgr::packMsg(std::string_view msg, int32_t commandId) {
    std::string frame;
    frame.reserve(RequestHeadLength + msg.size());
    frame.append("\x14\x0F\x08\x12\x00", 5);
    frame.append(4, '\0');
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
        timespec wait{0, static_cast<long>(m_timeOutmsec) * 1000};
        const int ready = ::ppoll(&p, 1, &wait, nullptr);
        if (ready <= 0 || (p.revents & POLLOUT) == 0) {
            flag = (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0 ? -3 : -1;
            if (flag == -3) {
                Log::Error("Net Manager send: the socket reports an error");
            }
            break;
        }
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
        offset += count;
    }
    if (flag == -3) {
        sock->connected = false;
    }
    Log::Error("send flag : " + farsail::Format(flag));
}
