#include "platform/base/WebRequest.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/base/Concat.h"
#include "platform/base/FileUtil.h"
#include "platform/base/Limits.h"
#include "platform/base/NumberFormat.h"
#include "platform/base/TransfersInFlight.h"

namespace farsail {
namespace {

std::mutex g_defaultsMutex;
std::string g_defaultCaFile;

// The worker threads not joined yet. A request's destructor joins its worker when the
// transfer is done; one still running is joined once it has ended by a later Add or
// Release, and every one left at exit (JoinAll, transfers still running aborted first).
class Workers {
public:
    // Never destroyed: a request may go during static destruction, after the exit join.
    static Workers& Get() {
        static Workers* workers = new Workers;
        return *workers;
    }

    void Add(const void* key, std::thread thread, std::shared_ptr<const std::atomic<bool>> done,
             std::shared_ptr<std::atomic<bool>> abort) {
        std::vector<std::thread> ended;
        {
            std::lock_guard lock(m_mutex);
            if (m_closed) {
                thread.detach();  // started during exit, after the join
                return;
            }
            TakeEnded(ended);
            m_workers.push_back(Worker{key, std::move(thread), std::move(done), std::move(abort), false});
        }
        JoinEach(ended);
    }

    // The request of `key` goes: its worker is joined now when done, else once it has ended.
    void Release(const void* key) {
        std::vector<std::thread> ended;
        {
            std::lock_guard lock(m_mutex);
            for (Worker& worker : m_workers) {
                if (worker.key == key) {
                    worker.released = true;
                    worker.key = nullptr;  // the address may be reused by a later request
                }
            }
            TakeEnded(ended);
        }
        JoinEach(ended);
    }

    size_t InFlight() {
        std::lock_guard lock(m_mutex);
        return static_cast<size_t>(std::count_if(
            m_workers.begin(), m_workers.end(),
            [](const Worker& worker) { return !worker.done->load(std::memory_order_acquire); }));
    }

    void JoinAll() {
        if (::getpid() != m_pid) {
            return;  // a forked child: the workers listed are threads of the parent
        }
        std::vector<Worker> all;
        {
            std::lock_guard lock(m_mutex);
            m_closed = true;
            all.swap(m_workers);
        }
        for (Worker& worker : all) {
            worker.abort->store(true);
        }
        for (Worker& worker : all) {
            worker.thread.join();
        }
    }

private:
    struct Worker {
        const void* key;
        std::thread thread;
        std::shared_ptr<const std::atomic<bool>> done;
        std::shared_ptr<std::atomic<bool>> abort;
        bool released;
    };

    // Moves out the threads of released requests whose transfer is done (under the lock).
    void TakeEnded(std::vector<std::thread>& ended) {
        std::erase_if(m_workers, [&](Worker& worker) {
            if (!worker.released || !worker.done->load(std::memory_order_acquire)) {
                return false;
            }
            ended.push_back(std::move(worker.thread));
            return true;
        });
    }
    // Done transfers: each thread is at most finishing its exit.
    static void JoinEach(std::vector<std::thread>& threads) {
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

    const pid_t m_pid = ::getpid();
    std::mutex m_mutex;
    std::vector<Worker> m_workers;
    bool m_closed = false;
};

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Registered after the start-up above registered the TLS library's exit clean-up,
        // so it runs before that clean-up.
        std::atexit([] { Workers::Get().JoinAll(); });
    });
}

// Bodies below this grow as strings do; a longer one of unknown length gets room for the
// whole cap at once.
constexpr size_t kSmallBody = 1u << 20;

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace

// Room for `bytes` more of the body without the string doubling past the cap: a declared
// length is reserved exactly (it is within the cap, else the transfer was refused); a body
// of unknown length (chunked) that outgrows kSmallBody reserves the cap once, address space
// whose pages are only taken as the body fills them. Either way no copy of the body is held
// beside it, so the peak stays within the cap and one buffer of the transfer.
void WebRequest::ReserveFor(Transfer& self, size_t bytes) {
    const size_t need = self.data.size() + bytes;
    if (need <= self.data.capacity()) {
        return;
    }
    size_t room = 0;
    if (self.declaredBody >= 0 && static_cast<uint64_t>(self.declaredBody) <= self.maxBody) {
        room = std::max(need, static_cast<size_t>(self.declaredBody));
    } else if (need > kSmallBody) {
        room = self.maxBody;
    } else {
        return;  // small: the string's own growth
    }
    try {
        self.data.reserve(room);
    } catch (const std::bad_alloc&) {
        // No room at once: the string's own growth, as for a small body.
    }
}

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsHttps(std::string_view url) {
    return url.size() > 8 && EqualsIgnoreCase(url.substr(0, 8), "https://");
}

bool HasLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Why the peer's certificate was refused: the transport's own host name check says so in
// its text; otherwise the chain check's result (the X.509 verification codes) tells, and a
// chain that checked out was refused for the host name.
std::string_view CertificateRefusal(long verifyResult, std::string_view detail) {
    constexpr long kNotYetValid = 9;    // X509_V_ERR_CERT_NOT_YET_VALID
    constexpr long kExpired = 10;       // X509_V_ERR_CERT_HAS_EXPIRED
    constexpr long kHostMismatch = 62;  // X509_V_ERR_HOSTNAME_MISMATCH
    if (detail.find("host name") != std::string_view::npos ||
        detail.find("hostname") != std::string_view::npos) {
        return "host name mismatch";
    }
    switch (verifyResult) {
        case 0:
        case kHostMismatch:
            return "host name mismatch";
        case kExpired:
            return "certificate expired";
        case kNotYetValid:
            return "certificate not yet valid";
        default:
            return "certificate not trusted";
    }
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

WebRequest::WebRequest(std::string url, std::string method) : m_state(std::make_shared<Transfer>()) {
    m_state->url = std::move(url);
    m_state->method = std::move(method);
    m_state->maxBody = limits::kMaxDownloadBytes;
    std::lock_guard lock(g_defaultsMutex);
    m_state->caFile = g_defaultCaFile;
}

WebRequest::~WebRequest() {
    m_state->abort.store(true);
    if (m_sent) {
        Workers::Get().Release(m_state.get());
    }
}

void WebRequest::SetDefaultCaFile(std::string path) {
    std::lock_guard lock(g_defaultsMutex);
    g_defaultCaFile = std::move(path);
}

void WebRequest::SetMaxBodyBytes(size_t bytes) {
    m_state->maxBody = std::min(bytes, limits::kMaxDownloadBytes);
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    for (auto& [n, v] : m_state->headers) {
        if (EqualsIgnoreCase(n, name)) {
            v = std::move(value);
            return;
        }
    }
    m_state->headers.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
    std::optional<std::string> found;
    for (const auto& [n, v] : m_state->responseHeaders) {
        if (EqualsIgnoreCase(n, name)) {
            found = v;
        }
    }
    return found;
}

void WebRequest::Transfer::Complete(WebRequestResult r, std::string e) {
    result = r;
    error = std::move(e);
    {
        std::lock_guard lock(doneMutex);
        done.store(true, std::memory_order_release);
    }
    doneSignal.notify_all();
}

bool WebRequest::WaitForCompletion(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_state->doneMutex);
    return m_state->doneSignal.wait_for(lock, timeout, [this] { return IsDone(); });
}

void WebRequest::Send() {
    if (m_sent) {
        return;
    }
    m_sent = true;
    if (!IsHttps(m_state->url)) {
        m_state->Complete(WebRequestResult::Refused, "refused: only https requests are sent");
        return;
    }
    for (const auto& [n, v] : m_state->headers) {
        if (n.empty() || HasLineBreakOrNul(n) || HasLineBreakOrNul(v) || n.find(':') != std::string::npos) {
            m_state->Complete(WebRequestResult::Refused, "refused: malformed request header \"" + n + "\"");
            return;
        }
    }
    InitCurlOnce();
    Workers::Get().Add(m_state.get(), std::thread([state = m_state] { Run(state); }),
                       std::shared_ptr<const std::atomic<bool>>(m_state, &m_state->done),
                       std::shared_ptr<std::atomic<bool>>(m_state, &m_state->abort));
}

size_t TransfersInFlight() {
    return Workers::Get().InFlight();
}

void WebRequest::Dispose() {
    m_state->abort.store(true);
}

namespace {

// curl's own way of making a socket, keeping the system's reason when none is made (curl
// reports that only as a connection that failed).
extern "C" curl_socket_t OpenSocket(void* socketError, curlsocktype, curl_sockaddr* address) {
    const curl_socket_t fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (fd == CURL_SOCKET_BAD) {
        *static_cast<int*>(socketError) = errno;
    }
    return fd;
}

// Sets what decides whom a transfer trusts and where it may go: https alone, no redirect
// followed, the peer's certificate chain and host name checked, and with a CA file that file
// alone (curl would also take its built-in CA folder beside the file's certificates). An
// option curl refuses leaves curl's default in its place, which trusts more, so the transfer
// is not sent then: the text names the option and why; empty when curl took each one.
std::string SetTrust(CURL* curl, const std::string& caFile, std::string& caBytes) {
    const std::pair<CURLcode, const char*> set[] = {
        {curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https"), "CURLOPT_PROTOCOLS_STR"},
        {curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https"), "CURLOPT_REDIR_PROTOCOLS_STR"},
        {curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L), "CURLOPT_FOLLOWLOCATION"},
        {curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L), "CURLOPT_SSL_VERIFYPEER"},
        {curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L), "CURLOPT_SSL_VERIFYHOST"},
    };
    for (const auto& [code, option] : set) {
        if (code != CURLE_OK) {
            return Concat("the transfer's trust is not set: curl refuses ", option, ": ",
                          curl_easy_strerror(code));
        }
    }
    if (caFile.empty()) {
        return {};
    }
    curl_blob ca{caBytes.data(), caBytes.size(), CURL_BLOB_NOCOPY};
    if (const CURLcode code = curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &ca); code != CURLE_OK) {
        const std::string why =
            caBytes.size() > limits::kMaxCaFileBytes
                ? Concat(Format(static_cast<uint64_t>(caBytes.size())), " bytes, more than the ",
                         Format(static_cast<uint64_t>(limits::kMaxCaFileBytes)), " a transfer takes")
                : Concat("curl refuses CURLOPT_CAINFO_BLOB: ", curl_easy_strerror(code));
        return Concat("the CA file ", caFile, " is refused: ", why);
    }
    if (const CURLcode code = curl_easy_setopt(curl, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
        code != CURLE_OK) {
        return Concat("the transfer's trust is not set: curl refuses CURLOPT_CAPATH: ",
                      curl_easy_strerror(code));
    }
    return {};
}

}  // namespace

void WebRequest::Run(std::shared_ptr<Transfer> state) {
    Transfer* self = state.get();
    // The CA file is read here and handed over as bytes: one that does not read (no descriptor
    // free, say) is named with the system's reason, where curl would name only a bad file.
    std::string caBytes;
    if (!self->caFile.empty()) {
        farsail::Result<std::string> ca = ReadFileBytes(self->caFile);
        if (!ca) {
            self->Complete(WebRequestResult::ConnectionError, "the CA file does not read: " + ca.error());
            return;
        }
        caBytes = std::move(*ca);
    }
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        self->Complete(WebRequestResult::ConnectionError, "could not create a transfer");
        return;
    }
    if (std::string refused = SetTrust(curl, self->caFile, caBytes); !refused.empty()) {
        curl_easy_cleanup(curl);
        self->Complete(WebRequestResult::ConnectionError, std::move(refused));
        return;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {};
    int socketError = 0;
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, OpenSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &socketError);
    curl_slist* headers = nullptr;
    for (const auto& [n, v] : self->headers) {
        // "Name;" sends a header with an empty value; "Name:" would remove it.
        std::string line = v.empty() ? n + ";" : n + ": " + v;
        headers = curl_slist_append(headers, line.c_str());
    }
    // No "Expect: 100-continue" round trip before large bodies.
    headers = curl_slist_append(headers, "Expect:");

    using WriteFn = size_t (*)(char*, size_t, size_t, void*);
    using XferFn = int (*)(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    WriteFn onBody = [](char* ptr, size_t size, size_t n, void* user) -> size_t {
        auto* self = static_cast<Transfer*>(user);
        size_t bytes = size * n;
        if (self->data.size() + bytes > self->maxBody) {
            self->tooLarge = true;
            return 0;  // aborts the transfer
        }
        ReserveFor(*self, bytes);
        self->data.append(ptr, bytes);
        if (self->md5)
            self->md5->Update(std::string_view(ptr, bytes));
        return bytes;
    };
    WriteFn onHeader = [](char* ptr, size_t size, size_t n, void* user) -> size_t {
        auto* self = static_cast<Transfer*>(user);
        self->lastProgress = std::chrono::steady_clock::now();
        std::string_view line(ptr, size * n);
        if (line.rfind("HTTP/", 0) == 0) {
            self->responseHeaders.clear();  // a new status line (after 100 Continue)
            self->declaredBody = -1;
        } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
            self->responseHeaders.emplace_back(std::string(Trim(line.substr(0, colon))),
                                               std::string(Trim(line.substr(colon + 1))));
            if (EqualsIgnoreCase(self->responseHeaders.back().first, "Content-Length")) {
                const std::string& value = self->responseHeaders.back().second;
                char* end = nullptr;
                const unsigned long long declared = std::strtoull(value.c_str(), &end, 10);
                if (!value.empty() && end != nullptr && *end == '\0') {
                    self->declaredBody = declared > static_cast<unsigned long long>(INT64_MAX)
                                             ? INT64_MAX
                                             : static_cast<int64_t>(declared);
                }
            }
        }
        return size * n;
    };
    // Called at least about once a second, also while nothing moves. Before the TLS
    // handshake is done the connect time-out decides; afterwards a transfer whose byte
    // counts stay the same for the idle time-out ends.
    XferFn onProgress = [](void* user, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up) -> int {
        auto* self = static_cast<Transfer*>(user);
        if (self->abort.load()) {
            return 1;
        }
        if (self->idleTimeout.count() <= 0) {
            return 0;
        }
        const auto now = std::chrono::steady_clock::now();
        curl_off_t connected = 0;
        curl_easy_getinfo(static_cast<CURL*>(self->handle), CURLINFO_APPCONNECT_TIME_T, &connected);
        if (connected == 0 || down != self->seenDown || up != self->seenUp) {
            self->seenDown = down;
            self->seenUp = up;
            self->lastProgress = now;
            return 0;
        }
        if (now - self->lastProgress >= self->idleTimeout) {
            self->idleTimedOut = true;
            return 1;
        }
        return 0;
    };

    curl_easy_setopt(curl, CURLOPT_URL, self->url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    if (self->timeout.count() > 0) {
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(self->timeout.count()));
    }
    if (self->connectTimeout.count() > 0) {
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(self->connectTimeout.count()));
    }
    self->handle = curl;
    self->lastProgress = std::chrono::steady_clock::now();
    // A declared length above the cap is refused before any of the body is read.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(self->maxBody));
    if (self->method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(self->body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, self->body.data());
    } else if (self->method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, self->method.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, self);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, self);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, self);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);

    if (self->computeMd5)
        self->md5 = std::make_unique<Md5Stream>();

    CURLcode code = self->abort.load() ? CURLE_ABORTED_BY_CALLBACK : curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    long verify = 0;
    curl_easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &verify);
    long osError = 0;
    curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    self->handle = nullptr;

    self->responseCode = status;
    if (code == CURLE_OK && self->data.capacity() > kSmallBody &&
        self->data.size() <= self->data.capacity() / 2) {
        self->data
            .shrink_to_fit();  // the cap was reserved for a body that stayed small: at most twice its size
    }
    if (code == CURLE_OK && self->md5)
        self->bodyMd5 = self->md5->FinishHex();
    self->md5.reset();
    if (code == CURLE_OK) {
        // Only a 2xx reply is a success; a redirect (not followed) is a protocol error too.
        const bool success = status >= 200 && status < 300;
        self->Complete(success ? WebRequestResult::Success : WebRequestResult::ProtocolError, {});
    } else if (code == CURLE_FILESIZE_EXCEEDED && self->declaredBody >= 0) {
        self->data = std::string();
        self->Complete(WebRequestResult::ConnectionError,
                       "reply declared " + std::to_string(self->declaredBody) +
                           " bytes, larger than the download limit of " + std::to_string(self->maxBody));
    } else if (self->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        self->data = std::string();
        self->Complete(WebRequestResult::ConnectionError, "reply body larger than the download limit");
    } else if (code == CURLE_ABORTED_BY_CALLBACK && self->idleTimedOut) {
        self->Complete(WebRequestResult::ConnectionError,
                       "no progress for " + Format(static_cast<int64_t>(self->idleTimeout.count())) + " ms");
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        self->Complete(WebRequestResult::Aborted, "request aborted");
    } else {
        std::string detail = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(code);
        if (code == CURLE_PEER_FAILED_VERIFICATION) {
            detail = "TLS: " + std::string(CertificateRefusal(verify, detail)) + ": " + detail;
        }
        // curl gives no system reason for a socket that was not made: out of descriptors, it
        // would read as a refused connection.
        if (socketError != 0 || osError != 0) {
            const int error = socketError != 0 ? socketError : static_cast<int>(osError);
            detail += " (" + std::generic_category().message(error) + ")";
        }
        self->Complete(WebRequestResult::ConnectionError, detail);
    }
}

}  // namespace farsail
