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
// - No automatic decompression: the body is kept as it arrived, up to
//   limits::kMaxDownloadBytes; whoever reads it decodes "Content-Encoding".
// - Dispose() aborts a transfer in flight; the request then completes as Aborted.
//   Destroying a request in flight aborts it and waits for its worker to finish.
// - Nothing here logs: header values carry secrets.
// Configuration and reading: main thread. Completion is published with release
// ordering, so everything read after IsDone() is the worker's final state.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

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
    void SetBody(std::string bytes) { m_body = std::move(bytes); }
    void SetCaFile(std::string path) { m_caFile = std::move(path); }
    // CA file of every request built afterwards (empty: the system's trust store).
    static void SetDefaultCaFile(std::string path);

    // Starts the transfer. A request that cannot be sent (not https, bad header)
    // completes at once as Refused with the reason in Error().
    void Send();
    // Aborts a transfer in flight (no effect once done).
    void Dispose();

    bool IsDone() const { return m_done.load(std::memory_order_acquire); }
    // Blocks until done or until the timeout passes; true when done. For tools and
    // tests; the game polls IsDone() once per frame instead.
    bool WaitForCompletion(std::chrono::milliseconds timeout) const;

    const std::string& Url() const { return m_url; }
    const std::string& Method() const { return m_method; }
    const std::vector<std::pair<std::string, std::string>>& RequestHeaders() const { return m_headers; }
    const std::string& Body() const { return m_body; }

    // Reply, valid once IsDone().
    WebRequestResult Result() const { return m_result; }
    int64_t ResponseCode() const { return m_responseCode; }
    // Error text of a failed transfer (names the url's host, never a header value).
    const std::string& Error() const { return m_error; }
    // Case-insensitive; the last value when a header came more than once.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& ResponseHeaders() const { return m_responseHeaders; }
    // Raw body bytes as received (compressed bodies stay compressed).
    const std::string& Data() const { return m_data; }

private:
    void Run();
    void Complete(WebRequestResult result, std::string error);

    std::string m_url;
    std::string m_method;
    std::string m_body;
    std::string m_caFile;
    std::vector<std::pair<std::string, std::string>> m_headers;

    std::thread m_worker;
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_done{false};
    mutable std::mutex m_doneMutex;
    mutable std::condition_variable m_doneSignal;
    bool m_sent = false;

    WebRequestResult m_result = WebRequestResult::InProgress;
    int64_t m_responseCode = 0;
    std::string m_error;
    std::vector<std::pair<std::string, std::string>> m_responseHeaders;
    std::string m_data;
    bool m_tooLarge = false;
};

}  // namespace farsail
