/*
 * Runs one https transfer through libcurl on a worker thread and publishes the outcome through a
 * single completion step. Send() checks url and headers on the calling thread, then the worker
 * sets up the transfer, gathers reply headers and body through callbacks and ends in Complete().
 * The reply fields carry no lock of their own: they are written before the done flag is raised and
 * may be read only after it is seen. The abort flag goes the other way, from the owner to the
 * progress callback.
 */
#include "util/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "util/Limits.h"

namespace farsail {
namespace {

std::mutex g_defaultsMutex;
std::string g_defaultCaFile;

// call_once makes a concurrent caller wait until the global setup has finished, not merely
// started.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsHttps(std::string_view url) { return url.size() > 8 && EqualsIgnoreCase(url.substr(0, 8), "https://"); }

// The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
// would stop before it.
bool HasLineBreakOrNul(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

// The back also loses CR and LF, because libcurl hands over each header line with its line ending.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

}  // namespace

WebRequest::WebRequest(std::string url, std::string method) : m_url(std::move(url)), m_method(std::move(method)) {
    std::lock_guard lock(g_defaultsMutex);
    m_caFile = g_defaultCaFile;
}

// The worker writes into this object until Run() returns, so the join has to come before the
// members are destroyed.
WebRequest::~WebRequest() {
    m_abort.store(true);
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void WebRequest::SetDefaultCaFile(std::string path) {
    std::lock_guard lock(g_defaultsMutex);
    g_defaultCaFile = std::move(path);
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    for (auto& [n, v] : m_headers) {
        if (EqualsIgnoreCase(n, name)) {
            v = std::move(value);
            return;
        }
    }
    m_headers.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    std::optional<std::string> found;
    for (const auto& [n, v] : m_responseHeaders) {
        if (EqualsIgnoreCase(n, name)) {
            found = v;
        }
    }
    return found;
}

void WebRequest::Complete(WebRequestResult result, std::string error) {
    m_result = result;
    m_error = std::move(error);
    {
        // Raising the flag under the mutex keeps a waiter from missing the notification between
        // finding the flag false and going to sleep.
        std::lock_guard lock(m_doneMutex);
        m_done.store(true, std::memory_order_release);
    }
    m_doneSignal.notify_all();
}

bool WebRequest::WaitForCompletion(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_doneMutex);
    return m_doneSignal.wait_for(lock, timeout, [this] { return IsDone(); });
}

void WebRequest::Send() {
    if (m_sent) {
        return;
    }
    // Set before the checks, so a refused request cannot be sent a second time either.
    m_sent = true;
    if (!IsHttps(m_url)) {
        Complete(WebRequestResult::Refused, "refused: only https requests are sent");
        return;
    }
    for (const auto& [n, v] : m_headers) {
        // A colon inside a name would shift the split between name and value, and a line break
        // would begin another header line.
        if (n.empty() || HasLineBreakOrNul(n) || HasLineBreakOrNul(v) || n.find(':') != std::string::npos) {
            Complete(WebRequestResult::Refused, "refused: malformed request header \"" + n + "\"");
            return;
        }
    }
    InitCurlOnce();
    m_worker = std::thread([this] { Run(); });
}

void WebRequest::Dispose() { m_abort.store(true); }

void WebRequest::Run() {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        Complete(WebRequestResult::ConnectionError, "could not create a transfer");
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    for (const auto& [n, v] : m_headers) {
        // "Name;" sends a header with an empty value; "Name:" would remove it.
        std::string line = v.empty() ? n + ";" : n + ": " + v;
        // curl_slist_append copies the string, so the temporary line may go; the list itself must
        // live until the transfer is over.
        headers = curl_slist_append(headers, line.c_str());
    }
    // No "Expect: 100-continue" round trip, no "Accept" of our own.
    headers = curl_slist_append(headers, "Expect:");

    using WriteFn = size_t (*)(char*, size_t, size_t, void*);
    using XferFn = int (*)(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    // The callbacks capture nothing, so they convert to the plain function pointers libcurl takes;
    // the request travels as the user pointer.
    WriteFn onBody = [](char* ptr, size_t size, size_t n, void* user) -> size_t {
        auto* self = static_cast<WebRequest*>(user);
        size_t bytes = size * n;
        if (self->m_data.size() + bytes > limits::kMaxDownloadBytes) {
            // libcurl reports the short count only as a write error, so the real reason is
            // remembered here for the final result.
            self->m_tooLarge = true;
            return 0;  // aborts the transfer
        }
        self->m_data.append(ptr, bytes);
        return bytes;
    };
    // Splits at the first colon, so "ETag: a:b" becomes "ETag" and "a:b"; the blank line that ends
    // the headers has no colon and is passed over.
    WriteFn onHeader = [](char* ptr, size_t size, size_t n, void* user) -> size_t {
        auto* self = static_cast<WebRequest*>(user);
        std::string_view line(ptr, size * n);
        if (line.rfind("HTTP/", 0) == 0) {
            self->m_responseHeaders.clear();  // a new status line (after 100 Continue)
        } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
            self->m_responseHeaders.emplace_back(std::string(Trim(line.substr(0, colon))),
                                                 std::string(Trim(line.substr(colon + 1))));
        }
        return size * n;
    };
    XferFn onProgress = [](void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
        return static_cast<WebRequest*>(user)->m_abort.load() ? 1 : 0;
    };

    curl_easy_setopt(curl, CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, m_caFile.c_str());
    }
    // Keeps libcurl from using signals for its timeouts, which does not work reliably off the main
    // thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (m_method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The explicit size lets a body with NUL bytes go out whole. libcurl does not copy the
        // body, so m_body must stay unchanged until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, m_body.data());
    } else if (m_method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, m_method.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
    // Without this libcurl never calls the progress callback, and an abort would go unnoticed.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    // A request aborted before the worker got this far is never put on the wire.
    CURLcode code = m_abort.load() ? CURLE_ABORTED_BY_CALLBACK : curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    m_responseCode = status;
    if (code == CURLE_OK) {
        // Statuses below 400 count as success, so a 302, which is not followed, is reported as
        // Success with its code.
        Complete(status >= 400 ? WebRequestResult::ProtocolError : WebRequestResult::Success, {});
    } else if (m_tooLarge) {
        Complete(WebRequestResult::ConnectionError, "reply body larger than the download limit");
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        Complete(WebRequestResult::Aborted, "request aborted");
    } else {
        std::string detail = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
        Complete(WebRequestResult::ConnectionError, detail);
    }
}

}  // namespace farsail
