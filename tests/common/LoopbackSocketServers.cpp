/*
 * Backs two loopback servers whose threads share a received-data record with the test thread. The
 * WebSocket server runs a chain of handlers (accept, handshake, read) on one io thread, and sends
 * and closes are posted to that thread through Run. The TCP server uses blocking sockets instead,
 * with one accept thread and a reader thread per connection. In both, a mutex guards the record
 * and the connection count, and a condition variable wakes the Wait functions when either grows.
 */
#include "common/LoopbackSocketServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

namespace farsail::testing {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;

// ------------------------------------------------------------------ WebSocket server

struct LoopbackWebSocketServer::Impl {
    // Kept alive by the shared pointers its pending handlers capture, since asynchronous reads and
    // writes need the stream and buffer until they complete.
    struct Session {
        explicit Session(asio::ip::tcp::socket socket, int index) : ws(std::move(socket)), index(index) {}
        websocket::stream<beast::tcp_stream> ws;
        beast::flat_buffer buffer;
        int index;
    };

    // Declared first so that it is destroyed last: the acceptor and the sessions are bound to it.
    asio::io_context ioc;
    asio::ip::tcp::acceptor acceptor{ioc, {asio::ip::make_address("127.0.0.1"), 0}};
    std::thread thread;
    mutable std::mutex mutex;
    mutable std::condition_variable signal;
    std::vector<WsMessage> received;
    // Counts TCP accepts and is touched by accept handlers only, so it needs no lock. It can run
    // ahead of connections: if the first client fails its handshake, the second has index 2 while
    // connections is 1.
    int accepted = 0;
    int connections = 0;
    std::shared_ptr<Session> newest;  // io thread only

    void Accept() {
        acceptor.async_accept([this](beast::error_code ec, asio::ip::tcp::socket socket) {
            if (ec) {
                return;
            }
            auto session = std::make_shared<Session>(std::move(socket), ++accepted);
            session->ws.async_accept([this, session](beast::error_code ec) {
                if (ec) {
                    return;
                }
                newest = session;
                {
                    std::lock_guard lock(mutex);
                    ++connections;
                }
                signal.notify_all();
                Read(session);
            });
            // Accepts again without waiting for the handshake above, so a client that stalls in it
            // does not hold up others.
            Accept();
        });
    }

    void Read(const std::shared_ptr<Session>& session) {
        session->ws.async_read(session->buffer, [this, session](beast::error_code ec, size_t) {
            if (ec) {
                // An error, a closed connection included, ends this session's reads; the
                // connection count does not go down.
                return;
            }
            WsMessage m{session->index, session->ws.got_binary(),
                        beast::buffers_to_string(session->buffer.data())};
            // async_read appends to the buffer, so without this the next message would begin with
            // the bytes of this one.
            session->buffer.consume(session->buffer.size());
            {
                std::lock_guard lock(mutex);
                received.push_back(std::move(m));
            }
            signal.notify_all();
            Read(session);
        });
    }

    // Runs `op` on the io thread and waits for the result it reports.
    bool Run(std::function<void(std::function<void(bool)>)> op) {
        // Shared with the posted handler, because the operation may still report after the wait
        // below has given up. It must report once only: a second set_value throws. Calling Run on
        // the io thread would block the very thread that has to run the operation.
        auto done = std::make_shared<std::promise<bool>>();
        std::future<bool> result = done->get_future();
        asio::post(ioc, [op, done] { op([done](bool ok) { done->set_value(ok); }); });
        if (result.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            return false;
        }
        return result.get();
    }
};

LoopbackWebSocketServer::LoopbackWebSocketServer() : m_impl(std::make_unique<Impl>()) {
    // The first accept is queued before the thread starts, as run() returns at once when the
    // context has no work.
    m_impl->Accept();
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->ioc.run(); });
}

LoopbackWebSocketServer::~LoopbackWebSocketServer() {
    // Handlers still pending are dropped, not completed; the join ensures none is running when
    // Impl is destroyed.
    m_impl->ioc.stop();
    m_impl->thread.join();
}

std::string LoopbackWebSocketServer::Address() const {
    return "127.0.0.1:" + std::to_string(m_impl->acceptor.local_endpoint().port());
}

std::vector<WsMessage> LoopbackWebSocketServer::Received() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->received;
}

int LoopbackWebSocketServer::Connections() const {
    std::lock_guard lock(m_impl->mutex);
    return m_impl->connections;
}

// pred runs with the mutex held, so it must not call Received() or Connections() on this server.
// It is also checked before waiting, so messages that came earlier count.
bool LoopbackWebSocketServer::WaitForMessages(const std::function<bool(const std::vector<WsMessage>&)>& pred,
                                              std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_impl->mutex);
    return m_impl->signal.wait_for(lock, timeout, [&] { return pred(m_impl->received); });
}

bool LoopbackWebSocketServer::WaitForConnections(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_impl->mutex);
    return m_impl->signal.wait_for(lock, timeout, [&] { return m_impl->connections >= count; });
}

bool LoopbackWebSocketServer::Send(const std::string& data, bool binary, size_t partSize, size_t repeat) {
    // A copy of the data, since the writes can outlast the caller's string when Run times out.
    auto text = std::make_shared<std::string>(data);
    return m_impl->Run([this, text, binary, partSize, repeat](std::function<void(bool)> done) {
        std::shared_ptr<Impl::Session> session = m_impl->newest;
        // A repeat of 0 must stop here: the countdown below decrements before it compares and
        // would wrap around.
        if (!session || repeat == 0) {
            done(false);
            return;
        }
        session->ws.binary(binary);
        const size_t part = partSize == 0 ? text->size() : partSize;
        // One frame per part: the last one of a message ends it.
        auto offset = std::make_shared<size_t>(0);
        auto left = std::make_shared<size_t>(repeat);
        // The function stored here captures the pointer to itself, a cycle that would keep it and
        // the session alive; both ways out of the write handler break it by clearing the function.
        auto next = std::make_shared<std::function<void()>>();
        *next = [session, text, done, part, offset, left, next] {
            // With 10 bytes and a part of 4 the frames are 4, 4 and 2 bytes, the third with fin
            // set. An empty message is a single empty frame with fin set.
            const size_t size = std::min(part, text->size() - *offset);
            const bool fin = *offset + size == text->size();
            session->ws.async_write_some(
                fin, asio::buffer(text->data() + *offset, size),
                [text, done, size, fin, offset, left, next](beast::error_code ec, size_t) {
                    if (ec) {
                        done(false);
                        *next = nullptr;
                        return;
                    }
                    *offset += size;
                    if (fin) {
                        *offset = 0;
                        // More repeats are due while this is above zero; the offset is already
                        // back at 0, so the next frame starts the message again.
                        if (--*left == 0) {
                            done(true);
                            *next = nullptr;
                            return;
                        }
                    }
                    (*next)();
                });
        };
        (*next)();
    });
}

bool LoopbackWebSocketServer::CloseNewest() {
    return m_impl->Run([this](std::function<void(bool)> done) {
        std::shared_ptr<Impl::Session> session = m_impl->newest;
        if (!session) {
            done(false);
            return;
        }
        // The session stays in newest after the close, until another handshake completes.
        session->ws.async_close(websocket::close_code::normal,
                                [session, done](beast::error_code ec) { done(!ec); });
    });
}

// ------------------------------------------------------------------ TCP server

LoopbackTcpServer::LoopbackTcpServer() {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    addr.sin_port = 0;
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    ::listen(m_listen, 8);
    socklen_t len = sizeof(addr);
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_accept = std::thread([this] { Accept(); });
}

LoopbackTcpServer::~LoopbackTcpServer() {
    {
        // Set under the lock that Accept takes, so a connection is either in m_fds and shut down
        // here, or sees the flag and is closed by Accept. The shutdowns wake readers blocked in
        // recv.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        for (int fd : m_fds) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }
    ::shutdown(m_listen, SHUT_RDWR);
    ::close(m_listen);
    // Joined before the readers: once the accept thread has ended, m_readers and m_fds no longer
    // change and can be walked without the lock.
    m_accept.join();
    for (std::thread& t : m_readers) {
        t.join();
    }
    // Closed only after the readers have ended, so no recv can hit a descriptor number that was
    // reused.
    for (int fd : m_fds) {
        ::close(fd);
    }
}

std::string LoopbackTcpServer::Address() const {
    return "127.0.0.1:" + std::to_string(m_port);
}

void LoopbackTcpServer::Accept() {
    for (;;) {
        const int fd = ::accept(m_listen, nullptr, nullptr);
        if (fd < 0) {
            return;
        }
        std::lock_guard lock(m_mutex);
        if (m_stopping) {
            ::close(fd);
            return;
        }
        m_fds.push_back(fd);
        m_readers.emplace_back([this, fd] { Read(fd); });
        m_signal.notify_all();
    }
}

void LoopbackTcpServer::Read(int fd) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        // 0 means the peer closed, a negative value an error. The descriptor stays in m_fds either
        // way, so the connection still counts and may still be the newest.
        if (n <= 0) {
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            m_received.append(buffer, static_cast<size_t>(n));
        }
        m_signal.notify_all();
    }
}

std::string LoopbackTcpServer::Received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

int LoopbackTcpServer::Connections() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_fds.size());
}

// The count is a total over all connections since the server started.
bool LoopbackTcpServer::WaitForBytes(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_signal.wait_for(lock, timeout, [&] { return m_received.size() >= count; });
}

bool LoopbackTcpServer::WaitForConnections(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_signal.wait_for(lock, timeout, [&] { return static_cast<int>(m_fds.size()) >= count; });
}

bool LoopbackTcpServer::Send(const std::string& bytes) {
    int fd = -1;
    {
        std::lock_guard lock(m_mutex);
        if (m_fds.empty()) {
            return false;
        }
        // Only the lookup is locked; a send that blocks must not keep the readers from recording.
        fd = m_fds.back();
    }
    size_t offset = 0;
    while (offset < bytes.size()) {
        // send may take only part: if 6 of 10 bytes go out, the next round sends the last 4.
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would
        // end the test program.
        const ssize_t n = ::send(fd, bytes.data() + offset, bytes.size() - offset, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        offset += static_cast<size_t>(n);
    }
    return true;
}

// Shuts the socket down but leaves the descriptor to the destructor. The reader's recv then
// returns and its thread ends.
void LoopbackTcpServer::CloseNewest() {
    std::lock_guard lock(m_mutex);
    if (!m_fds.empty()) {
        ::shutdown(m_fds.back(), SHUT_RDWR);
    }
}

}  // namespace farsail::testing
