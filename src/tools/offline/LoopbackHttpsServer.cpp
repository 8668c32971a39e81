#include "tools/offline/LoopbackHttpsServer.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <stdlib.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <stdexcept>
#include <system_error>

#include "platform/base/FileUtil.h"

namespace farsail::tools {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

std::string BioText(BIO* bio) {
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<size_t>(size));
}

void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr) {
        throw std::runtime_error("certificate extension");
    }
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Writes a PEM file owner-only through the atomic replace; throws, naming the file and the
// cause, when any step up to its close fails (the old file, if any, stays).
void WritePemFile(const std::filesystem::path& path, const std::string& text) {
    if (auto written = farsail::WriteFileAtomic(path, text, S_IRUSR | S_IWUSR); !written) {
        throw std::runtime_error("the certificate is not written: " + written.error());
    }
}

}  // namespace

// A fresh folder below the temporary folder for the PEM files. Throws, naming the cause,
// when the temporary folder is not there or the folder cannot be made in it.
LoopbackHttpsServer::CertificateFolder::CertificateFolder() {
    const farsail::Result<std::filesystem::path> temp = farsail::TemporaryFolder();
    if (!temp) {
        throw std::runtime_error("no temporary folder for the certificate: " + temp.error());
    }
    std::string dirTemplate = (*temp / "farsail_https_XXXXXX").string();
    if (mkdtemp(dirTemplate.data()) == nullptr) {
        const std::string cause = std::strerror(errno);
        throw std::runtime_error("no temporary folder for the certificate: cannot make one in " +
                                 temp->string() + ": " + cause);
    }
    path = dirTemplate;
    atStop.push_back(
        std::make_unique<farsail::RemovedAtStop>(path.string(), farsail::RemovedAtStop::Kind::kFolder));
}

std::filesystem::path LoopbackHttpsServer::CertificateFolder::Name(const char* name) {
    files.push_back((path / name).string());
    atStop.push_back(
        std::make_unique<farsail::RemovedAtStop>(files.back(), farsail::RemovedAtStop::Kind::kFile));
    return files.back();
}

// By the names it was given: listing the folder would need a descriptor, which a process at
// its open-file limit does not get. Only a folder that holds something else is listed.
LoopbackHttpsServer::CertificateFolder::~CertificateFolder() {
    for (const std::string& file : files) {
        ::unlink(file.c_str());
    }
    if (::rmdir(path.c_str()) != 0 && (errno == ENOTEMPTY || errno == EEXIST)) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
}

std::string ReceivedRequest::Header(const std::string& name) const {
    for (const auto& [n, v] : headers) {
        if (strcasecmp(n.c_str(), name.c_str()) == 0) {
            return v;
        }
    }
    return {};
}

bool ReceivedRequest::HasHeader(const std::string& name) const {
    for (const auto& [n, v] : headers) {
        if (strcasecmp(n.c_str(), name.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

SelfSignedCert SelfSignedCert::Generate(const std::string& commonName) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (key == nullptr || cert == nullptr) {
        throw std::runtime_error("key generation");
    }
    X509_set_version(cert, 2);
    uint32_t serial = 0;
    RAND_bytes(reinterpret_cast<unsigned char*>(&serial), sizeof serial);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(serial & 0x7fffffff));
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1");
    AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert, NID_subject_key_identifier, "hash");
    if (X509_sign(cert, key, EVP_sha256()) == 0) {
        throw std::runtime_error("certificate signing");
    }
    SelfSignedCert out;
    BIO* certBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certBio, cert);
    out.certPem = BioText(certBio);
    BIO_free(certBio);
    BIO* keyBio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
    out.keyPem = BioText(keyBio);
    BIO_free(keyBio);
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
}

struct LoopbackHttpsServer::Impl {
    asio::io_context io;
    asio::ssl::context ssl{asio::ssl::context::tls_server};
    tcp::acceptor acceptor{io};
    std::atomic<bool> stopping{false};
    // The sockets of the connections being served, under m_mutex: each is in it from its
    // accept until just before its close, so the stop can shut it down while it is open.
    std::set<int> live;

    // Serves one connection of `server` on socket `fd` to its end.
    static void Serve(LoopbackHttpsServer& server, int fd, tcp::socket s);
};

LoopbackHttpsServer::LoopbackHttpsServer(Handler handler) : m_handler(std::move(handler)), m_impl(new Impl) {
    SelfSignedCert cert = SelfSignedCert::Generate();
    m_caFile = m_dir.Name("server-ca.pem");
    WritePemFile(m_caFile, cert.certPem);
    m_otherCaFile = m_dir.Name("other-ca.pem");
    WritePemFile(m_otherCaFile, SelfSignedCert::Generate("other test authority").certPem);

    m_impl->ssl.use_certificate_chain(asio::buffer(cert.certPem));
    m_impl->ssl.use_private_key(asio::buffer(cert.keyPem), asio::ssl::context::pem);

    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    m_impl->acceptor.open(endpoint.protocol());
    m_impl->acceptor.set_option(tcp::acceptor::reuse_address(true));
    m_impl->acceptor.bind(endpoint);
    m_impl->acceptor.listen();
    m_port = m_impl->acceptor.local_endpoint().port();

    m_acceptThread = std::thread([this] {
        for (;;) {
            tcp::socket socket(m_impl->io);
            beast::error_code ec;
            m_impl->acceptor.accept(socket, ec);
            if (m_impl->stopping.load()) {
                return;
            }
            if (ec) {
                continue;
            }
            std::lock_guard lock(m_mutex);
            // Checked under the lock the stop takes: a connection accepted after the stop's
            // sweep is not served.
            if (m_impl->stopping.load()) {
                return;
            }
            const int fd = socket.native_handle();
            m_impl->live.insert(fd);
            try {
                m_connections.emplace_back(
                    [this, fd, s = std::move(socket)]() mutable { Impl::Serve(*this, fd, std::move(s)); });
            } catch (const std::system_error&) {
                // No thread for it: the connection is dropped (its socket closes with the lambda).
                m_impl->live.erase(fd);
            }
        }
    });
}

void LoopbackHttpsServer::Impl::Serve(LoopbackHttpsServer& server, int fd, tcp::socket s) {
    beast::error_code err;
    asio::ssl::stream<tcp::socket> stream(std::move(s), server.m_impl->ssl);
    auto close = [&] {
        {
            std::lock_guard lock(server.m_mutex);
            server.m_impl->live.erase(fd);
        }
        stream.next_layer().close(err);
    };
    stream.handshake(asio::ssl::stream_base::server, err);
    if (err) {
        close();
        return;
    }
    beast::flat_buffer buffer;
    http::request<http::string_body> req;
    http::read(stream, buffer, req, err);
    if (err) {
        close();
        return;
    }
    ReceivedRequest received;
    received.method = std::string(req.method_string());
    received.target = std::string(req.target());
    for (const auto& field : req) {
        received.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    received.body = req.body();
    {
        std::lock_guard lock(server.m_mutex);
        server.m_requests.push_back(received);
    }
    CannedReply reply = server.m_handler(received);
    http::response<http::string_body> res{static_cast<http::status>(reply.status), 11};
    for (const auto& [n, v] : reply.headers) {
        res.set(n, v);
    }
    res.body() = reply.body;
    res.keep_alive(false);
    if (reply.chunked) {
        res.chunked(true);
    } else {
        res.prepare_payload();
    }
    if (reply.trickleBytes == 0 && reply.cutAfter == std::string::npos) {
        http::write(stream, res, err);
    } else {
        // The header, then the body by hand: in small steps, or only its start.
        http::response_serializer<http::string_body> header{res};
        http::write_header(stream, header, err);
        const std::string& body = reply.body;
        const size_t end = std::min(body.size(), reply.cutAfter);
        const size_t step = reply.trickleBytes > 0 ? reply.trickleBytes : end;
        for (size_t at = 0; !err && at < end && !server.m_impl->stopping.load(); at += step) {
            if (reply.trickleBytes > 0) {
                std::this_thread::sleep_for(reply.tricklePause);
            }
            asio::write(stream, asio::buffer(body.data() + at, std::min(step, end - at)), err);
        }
    }
    SSL_shutdown(stream.native_handle());  // close_notify, without waiting for the peer's
    close();
}

LoopbackHttpsServer::~LoopbackHttpsServer() {
    {
        std::lock_guard lock(m_mutex);
        m_impl->stopping.store(true);
        // Shut down in place (no new descriptor, no peer needed): the blocked accept returns,
        // and so does every read or write of a connection.
        ::shutdown(m_impl->acceptor.native_handle(), SHUT_RDWR);
        for (int fd : m_impl->live) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }
    if (m_acceptThread.joinable()) {
        m_acceptThread.join();
    }
    std::vector<std::thread> connections;
    {
        std::lock_guard lock(m_mutex);
        connections.swap(m_connections);
    }
    for (auto& t : connections) {
        t.join();
    }
}

std::string LoopbackHttpsServer::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<ReceivedRequest> LoopbackHttpsServer::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

}  // namespace farsail::tools
