#pragma once
// An HTTPS server on 127.0.0.1: the development server of farsail-client and the
// peer of the web layer's tests. It makes its own self-signed certificate (for the
// address 127.0.0.1) at start and writes it to a PEM file that the client names as
// its trusted CA file. Each connection is served on
// a thread of its own, so a handler may hold its reply back (bounded by its caller)
// while other requests complete. Requests are recorded with their headers in the
// order received.
//
// The PEM files are written owner-only, each replaced atomically and checked to its close,
// in a fresh folder "farsail_https_XXXXXX" below the temporary folder (FileUtil.h's
// TemporaryFolder). The folder goes with the server, and with a start that fails at any step:
// its files are removed by their names and then the folder, which needs no descriptor. The
// same names are held for RemoveTemporariesNow (FileUtil.h), so a program that a signal ends
// at once removes the folder from its handler.
//
// Stopping (the destructor) needs nothing the system may refuse: it shuts the listening
// socket and every connection's socket down in place, which wakes the blocked accept and
// every blocked read or write at once, then joins the threads. So it ends in bounded time
// (a handler holding its reply back excepted) whether or not a peer can still connect to
// the server, with no descriptor to spare, and never throws.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace farsail {
class RemovedAtStop;
}

namespace farsail::tools {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct ReceivedRequest {
    std::string method;
    std::string target;
    HeaderList headers;
    std::string body;
    // Value of the first header of that name (case-insensitive); empty when absent.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

struct CannedReply {
    int status = 200;
    HeaderList headers;
    std::string body;
    // Sent with chunked transfer coding (no Content-Length).
    bool chunked = false;
    // Sent slowly: after the header, `trickleBytes` bytes of the body at a time with
    // `tricklePause` before each, until the body is sent, the peer goes or the server stops.
    size_t trickleBytes = 0;
    std::chrono::milliseconds tricklePause{0};
    // Cut short: the whole body's length is declared, only its first `cutAfter` bytes are
    // sent before the connection closes (npos: the whole body).
    size_t cutAfter = std::string::npos;
};

// A freshly generated key and self-signed certificate for 127.0.0.1, as PEM texts.
struct SelfSignedCert {
    std::string certPem;
    std::string keyPem;
    static SelfSignedCert Generate(const std::string& commonName = "127.0.0.1");
};

class LoopbackHttpsServer {
public:
    using Handler = std::function<CannedReply(const ReceivedRequest&)>;

    // Listens once constructed. Throws an exception naming the cause when it cannot: no
    // temporary folder for the PEM files, a PEM file not written, or no socket to listen on;
    // nothing of it is left then.
    explicit LoopbackHttpsServer(Handler handler);
    ~LoopbackHttpsServer();
    LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
    LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

    uint16_t Port() const { return m_port; }
    // "https://127.0.0.1:<port>" + path (path starts with '/').
    std::string Url(const std::string& path) const;
    // PEM file of the server's certificate, to be trusted explicitly.
    std::string CaFile() const { return m_caFile.string(); }
    // PEM file of some other certificate (a CA that did not sign the server's).
    std::string OtherCaFile() const { return m_otherCaFile.string(); }
    std::vector<ReceivedRequest> Requests() const;

private:
    struct Impl;
    // The folder of the PEM files, removed with its holder, and the files named in it.
    struct CertificateFolder {
        std::filesystem::path path;
        std::vector<std::string> files;
        // The folder and its files, named for RemoveTemporariesNow until they are removed.
        std::vector<std::unique_ptr<RemovedAtStop>> atStop;
        CertificateFolder();
        // `name` in the folder, to be removed with it; named before it is written.
        std::filesystem::path Name(const char* name);
        ~CertificateFolder();
        CertificateFolder(const CertificateFolder&) = delete;
        CertificateFolder& operator=(const CertificateFolder&) = delete;
    };

    Handler m_handler;
    CertificateFolder m_dir;
    std::filesystem::path m_caFile;
    std::filesystem::path m_otherCaFile;
    uint16_t m_port = 0;
    std::unique_ptr<Impl> m_impl;
    std::thread m_acceptThread;
    mutable std::mutex m_mutex;
    std::vector<ReceivedRequest> m_requests;
    std::vector<std::thread> m_connections;
};

}  // namespace farsail::tools
