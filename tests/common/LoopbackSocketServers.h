#pragma once
// Socket servers on 127.0.0.1 for the tests of the push channels: a WebSocket server
// (Boost.Beast, on a thread of its own) and a plain TCP server. Both record what they
// receive, per connection, in order; sends and closes act on the newest connection and
// return once done. Waits are bounded by the caller's time-out.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace farsail::testing {

struct WsMessage {
    int connection = 0;  // 1 for the first connection accepted
    bool binary = false;
    std::string data;
};

class LoopbackWebSocketServer {
public:
    LoopbackWebSocketServer();
    ~LoopbackWebSocketServer();
    LoopbackWebSocketServer(const LoopbackWebSocketServer&) = delete;
    LoopbackWebSocketServer& operator=(const LoopbackWebSocketServer&) = delete;

    // "127.0.0.1:<port>", the form of the push server address.
    std::string Address() const;
    std::vector<WsMessage> Received() const;
    // Connections whose WebSocket handshake completed.
    int Connections() const;
    // True once pred holds for the received messages (checked on every arrival).
    bool WaitForMessages(const std::function<bool(const std::vector<WsMessage>&)>& pred,
                         std::chrono::milliseconds timeout) const;
    bool WaitForConnections(int count, std::chrono::milliseconds timeout) const;
    // Sends the message `repeat` times on the newest connection, each in frames of
    // partSize bytes (0: one frame); true when all were written.
    bool Send(const std::string& data, bool binary = true, size_t partSize = 0, size_t repeat = 1);
    // The closing handshake from the server on the newest connection; true when done.
    bool CloseNewest();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

class LoopbackTcpServer {
public:
    LoopbackTcpServer();
    ~LoopbackTcpServer();
    LoopbackTcpServer(const LoopbackTcpServer&) = delete;
    LoopbackTcpServer& operator=(const LoopbackTcpServer&) = delete;

    uint16_t Port() const { return m_port; }
    std::string Address() const;
    // Bytes received on every connection, in order of arrival.
    std::string Received() const;
    int Connections() const;
    bool WaitForBytes(size_t count, std::chrono::milliseconds timeout) const;
    bool WaitForConnections(int count, std::chrono::milliseconds timeout) const;
    // Writes the bytes on the newest connection as they are.
    bool Send(const std::string& bytes);
    // Closes the newest connection.
    void CloseNewest();

private:
    void Accept();
    void Read(int fd);

    int m_listen = -1;
    uint16_t m_port = 0;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_signal;
    std::string m_received;
    std::vector<int> m_fds;
    bool m_stopping = false;
    std::thread m_accept;
    std::vector<std::thread> m_readers;
};

}  // namespace farsail::testing
