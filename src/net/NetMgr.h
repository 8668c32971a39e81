#pragma once
// NetMgr: the frame layer of the TCP command channel (net/SocketManager.h).
//
// Theory of operation
// - One TCP connection per process (static): Init makes a new IPv4 socket in _tcpSock,
//   closing the one before (its pending read fails), with the end point parsed from
//   All.ServerAddress.PushSer once per run (numeric IPv4 host ':' port).
// - Connect starts the connect on the socket's own thread and checks 0.5 s later on the
//   main-thread scheduler (MonoTool, real time): not connected by then counts as failed
//   ("Socket连接失败", socket closed); otherwise the read chain starts and the callback runs.
// - The read chain (socket thread): a 21-byte reply header, then length - 8 body bytes,
//   each gathered over as many reads as it takes; the body, decoded once whole, goes to
//   SocketManager::RecvMessage with the header's command id. A length below 8 or with a
//   body over limits::kMaxPushMessageBytes is refused before any buffer is made; length
//   8, a failed read and a read of zero bytes (the peer closed) end reception.
// - SendMsg (main thread) writes one request frame, waiting up to m_timeOutmsec
//   microseconds for writability before each write; a failure logs "send flag : " with
//   -1 (not writable), -2 (nothing written) or -3 (socket error) and drops the frame.
// - The socket lives as long as an operation on it is in flight; closing it from the
//   main thread joins its thread, so nothing of it runs afterwards.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Result.h"

class NetMgr {
public:
    struct TcpSocket;

    // Size of a reply header.
    static constexpr int32_t RecviceHeadLength = 21;
    // Size of a request header.
    static constexpr int32_t RequestHeadLength = 17;

    // The framing of the reply stream, apart from the socket: bytes go in as they arrive
    // (in pieces of any size), whole replies come out. A header whose length is below 9
    // or whose body passes limits::kMaxPushMessageBytes ends the stream (logged); nothing
    // is taken after that.
    class ReplyReader {
    public:
        struct Reply {
            int32_t commandId = 0;
            std::string body;
            bool operator==(const Reply&) const = default;
        };
        // Bytes the current header or body still lacks; 0 once the stream has ended.
        size_t Wanted() const { return m_ended ? 0 : m_want - m_buffer.size(); }
        bool Ended() const { return m_ended; }
        // Takes at most Wanted() bytes (the rest is left to the caller); the reply they
        // complete, if any.
        std::optional<Reply> Take(std::string_view bytes);

    private:
        bool m_body = false;
        bool m_ended = false;
        size_t m_want = RecviceHeadLength;
        int32_t m_commandId = 0;
        std::string m_buffer;
    };

    // The connection; replaced by every Init.
    static std::shared_ptr<TcpSocket> _tcpSock;
    // Writability wait before each write, in microseconds.
    static int32_t m_timeOutmsec;

    // The text before the first ':' of the push server address, kept once found.
    static std::string M_Host();
    // The second ':'-separated part as a number, kept once found; -1 when there is none.
    static int32_t M_Port();
    // Forgets the parsed address, as a new run of the program would.
    static void ForgetAddress();

    // A new socket and end point; an unusable address fails to the caller.
    farsail::Result<void> Init();
    // Init, then the connect and its 0.5 s check; `callback` runs after a successful one.
    farsail::Result<void> Connect(std::function<void()> callback);
    // No socket, or the socket does not report connected.
    bool IsNeedReconnect() const;
    // Starts reading the next reply header on `sock`.
    static void Receive(const std::shared_ptr<TcpSocket>& sock);
    // The request frame of a body: 14 0F 08 12 00, four zero bytes, big-endian length
    // (body + 4), big-endian command id, the body.
    static std::string packMsg(std::string_view msg, int32_t commandId);
    // Frames and writes a body; nothing without a connected socket.
    void SendMsg(std::string_view msg, int32_t commandId);
    // Closes and releases _tcpSock when there is one.
    static void CloseSocket();

    // The parsed end point of the last Init.
    const std::string& ip() const { return m_ip; }
    int32_t port() const { return m_ipePort; }

private:
    std::string m_ip;
    int32_t m_ipePort = -1;

    static std::string m_host;
    static int32_t m_port;
};
