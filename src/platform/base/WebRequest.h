#pragma once
// One HTTPS request over libcurl, sent on a worker thread of its own and read on
// the main thread once IsDone() answers true.
//
// Theory of operation
// - Built and configured on the main thread (method, body, headers in the order
//   they are set), then Send() starts the transfer. Several requests may be in
//   flight at once; each one keeps its own reply.
// - Only https is spoken: the peer's certificate chain and host name are always
//   checked, against the system's trust store or the CA file set with
//   SetCaFile (process-wide default: SetDefaultCaFile). Redirects are not followed.
//   A CA file is the only trust of its transfers (the system's is not used beside it);
//   one that does not read or that curl does not take (one larger than
//   limits::kMaxCaFileBytes), or any of these settings that curl refuses, fails the
//   transfer as ConnectionError naming why: the trust never widens.
// - A transfer completes as Success only with a 2xx status; any other status
//   (a redirect included) completes as ProtocolError, its status and body kept.
// - No automatic decompression: the body is kept as it arrived, up to
//   limits::kMaxDownloadBytes; whoever reads it decodes "Content-Encoding". A reply
//   that declares a longer body is refused before it is read, and a body is never
//   held twice while it arrives (its room is reserved, not doubled).
// - Dispose() aborts a transfer in flight; the request then completes as Aborted.
//   Destroying a request in flight aborts it without waiting: the worker owns the
//   transfer's state with the request and lets it go when curl gives up.
// - Every worker thread is joined: by its request's destructor once the transfer is
//   done, else once it has ended by a later Send or request teardown, and at the
//   latest at exit, where transfers still running are aborted first. The exit join
//   runs before the TLS library's own exit clean-up, which would otherwise free locks
//   that a worker may still be using on its way out.
// - Nothing here logs: header values carry secrets.
// Configuration and reading: main thread. Completion is published with release
// ordering, so everything read after IsDone() is the worker's final state.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Digest.h"

namespace farsail {

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, Aborted, Refused };

class WebRequest {
public:
    WebRequest(std::string url, std::string method);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Headers go out in the order first set; setting a name again replaces its value in place.
    // Precondition: before Send(); names and values hold no line breaks.
    void SetRequestHeader(std::string name, std::string value);
    void SetBody(std::string bytes) { m_state->body = std::move(bytes); }
    void SetCaFile(std::string path) { m_state->caFile = std::move(path); }
    // Whole-transfer time-out; a transfer still running then completes as ConnectionError.
    // Zero (the default): no time-out of its own. Precondition: before Send().
    void SetTimeout(std::chrono::milliseconds timeout) { m_state->timeout = timeout; }
    // Time-outs of the connection (the TLS handshake included) and of a transfer that
    // makes no progress once connected (not one byte sent or received for that long; a
    // slow trickle is ended by SetTimeout only); either ends it as ConnectionError, the
    // idle one with an error text "no progress for <n> ms". Zero (the default): none.
    // Precondition: before Send().
    void SetConnectTimeout(std::chrono::milliseconds timeout) { m_state->connectTimeout = timeout; }
    void SetIdleTimeout(std::chrono::milliseconds timeout) { m_state->idleTimeout = timeout; }
    std::chrono::milliseconds Timeout() const { return m_state->timeout; }
    std::chrono::milliseconds ConnectTimeout() const { return m_state->connectTimeout; }
    std::chrono::milliseconds IdleTimeout() const { return m_state->idleTimeout; }
    // CA file of every request built afterwards (empty: the system's trust store).
    static void SetDefaultCaFile(std::string path);

    // Largest reply body accepted, at most limits::kMaxDownloadBytes (the default); a
    // larger body ends the transfer as ConnectionError, one whose declared length is
    // larger before any of it is read. Precondition: before Send().
    void SetMaxBodyBytes(size_t bytes);
    // Has the worker take the MD5 of the body as it arrives (BodyMd5). Precondition: before Send().
    void ComputeBodyMd5() { m_state->computeMd5 = true; }

    // Starts the transfer. A request that cannot be sent (not https, bad header)
    // completes at once as Refused with the reason in Error().
    void Send();
    // Aborts a transfer in flight (no effect once done).
    void Dispose();

    bool IsDone() const { return m_state->done.load(std::memory_order_acquire); }
    // Blocks until done or until the timeout passes; true when done. For tools and
    // tests; the game polls IsDone() once per frame instead.
    bool WaitForCompletion(std::chrono::milliseconds timeout) const;

    const std::string& Url() const { return m_state->url; }
    const std::string& Method() const { return m_state->method; }
    const std::vector<std::pair<std::string, std::string>>& RequestHeaders() const {
        return m_state->headers;
    }
    const std::string& Body() const { return m_state->body; }

    // Reply, valid once IsDone().
    WebRequestResult Result() const { return m_state->result; }
    int64_t ResponseCode() const { return m_state->responseCode; }
    // Error text of a failed transfer (names the url's host, never a header value). A
    // refused certificate reads "TLS: certificate not trusted: …", "TLS: host name
    // mismatch: …", "TLS: certificate expired: …" or "TLS: certificate not yet valid: …".
    const std::string& Error() const { return m_state->error; }
    // Case-insensitive; the last value when a header came more than once.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& ResponseHeaders() const {
        return m_state->responseHeaders;
    }
    // Raw body bytes as received (compressed bodies stay compressed).
    const std::string& Data() const { return m_state->data; }
    // Moves the body out (Data() is empty afterwards).
    std::string TakeData() { return std::move(m_state->data); }
    // MD5 text (lower case) of the body when ComputeBodyMd5 was asked and the transfer
    // completed as Success or ProtocolError; empty otherwise.
    const std::string& BodyMd5() const { return m_state->bodyMd5; }

private:
    // Everything the worker touches. Configuration is written before Send() and read
    // by the worker only; the reply is written by the worker only and read after done.
    struct Transfer {
        std::string url;
        std::string method;
        std::string body;
        std::string caFile;
        std::chrono::milliseconds timeout{0};
        std::chrono::milliseconds connectTimeout{0};
        std::chrono::milliseconds idleTimeout{0};
        std::vector<std::pair<std::string, std::string>> headers;

        std::atomic<bool> abort{false};
        std::atomic<bool> done{false};
        std::mutex doneMutex;
        std::condition_variable doneSignal;

        WebRequestResult result = WebRequestResult::InProgress;
        int64_t responseCode = 0;
        std::string error;
        std::vector<std::pair<std::string, std::string>> responseHeaders;
        std::string data;
        bool tooLarge = false;
        int64_t declaredBody = -1;  // the reply's Content-Length; -1 when not given
        size_t maxBody = 0;
        bool computeMd5 = false;
        std::unique_ptr<Md5Stream> md5;
        std::string bodyMd5;
        // The idle watch: the transfer's handle, the byte counts last seen and when they moved.
        void* handle = nullptr;
        int64_t seenDown = -1;
        int64_t seenUp = -1;
        std::chrono::steady_clock::time_point lastProgress;
        bool idleTimedOut = false;

        void Complete(WebRequestResult r, std::string e);
    };
    static void Run(std::shared_ptr<Transfer> state);
    static void ReserveFor(Transfer& self, size_t bytes);

    std::shared_ptr<Transfer> m_state;
    bool m_sent = false;
};

}  // namespace farsail
