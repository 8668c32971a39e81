/*
 * Runs real HTTPS transfers against a loopback server and checks the result, body, digest and
 * error text of each. The fixture makes the server's CA file the default trust, and the server
 * picks its reply by the requested path. A test sets a request's options, sends it, waits for
 * completion and only then reads the outcome. The later tests turn to trust: which CA files a
 * transfer takes, how a refusal is worded, and, in a private mount namespace, that the system's
 * own trust does not stand in for a CA file.
 */
#include "platform/base/WebRequest.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "common/LoopbackHttpsServer.h"
#include "common/TempDir.h"
#include "platform/base/Digest.h"
#include "platform/base/FileUtil.h"
#include "platform/base/Limits.h"

namespace fs = std::filesystem;
using farsail::WebRequest;
using farsail::WebRequestResult;
using farsail::testing::CannedReply;
using farsail::testing::LoopbackHttpsServer;
using farsail::testing::ReceivedRequest;
using farsail::testing::TempDir;

namespace {

std::string Body(size_t n) {
    std::string body(n, '\0');
    // The shifted index keeps the pattern from repeating every 256 bytes, so a lost or moved block
    // shows up in a comparison. Byte 0 is 0, while byte 256 is 0 ^ 2 = 2.
    for (size_t i = 0; i < n; ++i) body[i] = static_cast<char>((i * 131) ^ (i >> 7));
    return body;
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override { WebRequest::SetDefaultCaFile(server.CaFile()); }
    void TearDown() override {
        {
            // The flag changes under the mutex the stalled handler waits with, so the handler
            // cannot miss the change between testing the flag and going to sleep.
            std::lock_guard lock(m_mutex);
            m_release = true;
        }
        m_signal.notify_all();
        // The default CA file is static state shared by the requests of this process, so it is
        // cleared before another test can inherit it.
        WebRequest::SetDefaultCaFile({});
    }

    std::mutex m_mutex;
    std::condition_variable m_signal;
    bool m_release = false;
    // Declared after the mutex, the condition variable and the flag, because its handler uses
    // them: members are destroyed in reverse order, so the server goes first.
    LoopbackHttpsServer server{[this](const ReceivedRequest& r) -> CannedReply {
        if (r.target == "/stall") {
            // Says nothing until the test ends (bounded).
            std::unique_lock lock(m_mutex);
            // The predicate makes a release that came before the wait count too. The 20 seconds
            // are longer than the 15 the idle test waits, so a late answer cannot pass for the
            // time-out.
            m_signal.wait_for(lock, std::chrono::seconds(20), [this] { return m_release; });
            return {200, {}, "late"};
        }
        // The last field sends the body without a declared length, so a limit can only act on the
        // bytes as they arrive.
        if (r.target == "/chunked")
            return {200, {}, Body(3000000), true};
        if (r.target == "/big")
            return {200, {}, Body(300000)};
        if (r.target == "/small")
            return {200, {}, "tiny"};
        if (r.target == "/empty")
            return {200, {}, ""};
        // Also serves the /missing case, where an error reply still has a complete body.
        return {404, {}, "not here"};
    }};
};

TEST_F(WebRequestTest, BodyDigestIsTakenOnlyWhenAskedAndOnlyOfACompleteBody) {
    struct Case {
        const char* target;
        bool ask;
        size_t cap;  // 0: the default limit
        WebRequestResult result;
        std::string digest;
    };
    // The 404 row shows that the digest depends on the body being complete, not on the request
    // succeeding.
    const Case cases[] = {
        {"/big", true, 0, WebRequestResult::Success, farsail::Md5Hex(Body(300000))},
        {"/small", true, 0, WebRequestResult::Success, farsail::Md5Hex("tiny")},
        {"/empty", true, 0, WebRequestResult::Success, farsail::Md5Hex("")},
        {"/missing", true, 0, WebRequestResult::ProtocolError, farsail::Md5Hex("not here")},
        {"/big", false, 0, WebRequestResult::Success, ""},
        // Cut off at the cap: no digest of a part of the body.
        {"/big", true, 1000, WebRequestResult::ConnectionError, ""},
    };
    for (const Case& c : cases) {
        WebRequest request(server.Url(c.target), "GET");
        if (c.ask)
            request.ComputeBodyMd5();
        if (c.cap > 0)
            request.SetMaxBodyBytes(c.cap);
        request.Send();
        // A fatal check, because the result, error and digest below are settled only once the
        // transfer has ended.
        ASSERT_TRUE(request.WaitForCompletion(std::chrono::seconds(20))) << c.target;
        EXPECT_EQ(request.Result(), c.result) << c.target << " " << request.Error();
        EXPECT_EQ(request.BodyMd5(), c.digest) << c.target << " asked " << c.ask;
    }
}

TEST_F(WebRequestTest, TakeDataMovesTheBodyOut) {
    WebRequest request(server.Url("/big"), "GET");
    request.Send();
    ASSERT_TRUE(request.WaitForCompletion(std::chrono::seconds(20)));
    ASSERT_EQ(request.Result(), WebRequestResult::Success) << request.Error();
    const std::string body = request.TakeData();
    EXPECT_EQ(body, Body(300000));
    EXPECT_TRUE(request.Data().empty());
}

TEST_F(WebRequestTest, BodiesOverTheCapAreRefusedADeclaredOneBeforeItIsRead) {
    struct Case {
        const char* target;
        size_t cap;
        WebRequestResult result;
        std::string error;  // a part of the error text
    };
    // The cap is inclusive: 300000 bytes pass a cap of 300000 and fail one of 299999, and the
    // chunked rows test the same edge at 3000000.
    const Case cases[] = {
        // The declared length alone decides: the error names it.
        {"/big", 299999, WebRequestResult::ConnectionError, "declared 300000 bytes"},
        {"/big", 300000, WebRequestResult::Success, ""},
        // Without a declared length the body is counted as it comes.
        {"/chunked", 2999999, WebRequestResult::ConnectionError, "larger than the download limit"},
        {"/chunked", 3000000, WebRequestResult::Success, ""},
        {"/chunked", 0, WebRequestResult::Success, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " cap " + std::to_string(c.cap));
        WebRequest request(server.Url(c.target), "GET");
        // A cap of 0 is not passed on; the request then keeps its default limit, which lets the
        // 3000000 byte body through.
        if (c.cap > 0)
            request.SetMaxBodyBytes(c.cap);
        request.Send();
        ASSERT_TRUE(request.WaitForCompletion(std::chrono::seconds(20)));
        EXPECT_EQ(request.Result(), c.result) << request.Error();
        if (c.result == WebRequestResult::Success) {
            EXPECT_EQ(request.Data(), Body(std::string(c.target) == "/big" ? 300000 : 3000000));
        } else {
            EXPECT_NE(request.Error().find(c.error), std::string::npos) << request.Error();
            EXPECT_TRUE(request.Data().empty()) << "nothing of a refused body is kept";
        }
    }
}

TEST_F(WebRequestTest, AStalledTransferEndsAtItsIdleTimeOut) {
    WebRequest request(server.Url("/stall"), "GET");
    // One second of silence has to end the transfer well before the server would speak or the wait
    // below would give up.
    request.SetIdleTimeout(std::chrono::seconds(1));
    request.Send();
    ASSERT_TRUE(request.WaitForCompletion(std::chrono::seconds(15))) << "the transfer ends by itself";
    EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError) << request.Error();
    EXPECT_TRUE(request.Data().empty());
}

TEST_F(WebRequestTest, ARefusedCertificateIsNamedInTheError) {
    struct Case {
        std::string url;
        std::string caFile;
        std::string named;
    };
    const Case cases[] = {
        {server.Url("/small"), server.OtherCaFile(), "TLS: certificate not trusted: "},
        // The certificate is made out to 127.0.0.1 only.
        {"https://localhost:" + std::to_string(server.Port()) + "/small", server.CaFile(),
         "TLS: host name mismatch: "},
    };
    for (const Case& c : cases) {
        WebRequest request(c.url, "GET");
        // Set on the request itself, this takes the place of the default from SetUp, which would
        // have trusted the server in the first case.
        request.SetCaFile(c.caFile);
        request.Send();
        ASSERT_TRUE(request.WaitForCompletion(std::chrono::seconds(20)));
        EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
        // With a start position of 0, rfind can match only at the front, so this tests that the
        // error begins with the expected text.
        EXPECT_EQ(request.Error().rfind(c.named, 0), 0u) << request.Error();
    }
}

// `path` written with what `caFile` holds followed by comment lines, `size` bytes in all: the
// same CA file, only larger.
std::string Padded(const std::string& caFile, size_t size, const fs::path& path) {
    farsail::Result<std::string> pem = farsail::ReadFileBytes(caFile);
    // A non-fatal check, since the fatal kind returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_TRUE(pem) << pem.error();
    std::string text = pem ? *pem : "";
    text.reserve(size);
    const std::string line = std::string(63, '#') + "\n";
    // Whole lines of 64 bytes go in while they fit, and bare # signs fill the rest: with 130 bytes
    // to go, two lines take 128 and 2 signs follow. The CA file must not be larger than the size
    // asked for, or the subtraction below would wrap around. PEM readers skip text outside the
    // BEGIN and END markers, so the padding changes no certificate.
    while (text.size() + line.size() <= size) {
        text += line;
    }
    text.append(size - text.size(), '#');
    EXPECT_TRUE(farsail::WriteFileAtomic(path, text));
    return path.string();
}

TEST_F(WebRequestTest, ACaFileTheTransferCannotTakeFailsItNamingWhy) {
    TempDir dir;
    // The expected texts below spell out 8000000 and 8000001, so a change of this constant has to
    // be made there too.
    const size_t cap = farsail::limits::kMaxCaFileBytes;
    const std::string atCap = Padded(server.CaFile(), cap, dir / "at-cap.pem");
    const std::string over = Padded(server.CaFile(), cap + 1, dir / "over.pem");
    const std::string otherOver = Padded(server.OtherCaFile(), cap + 1, dir / "other-over.pem");
    struct Case {
        std::string caFile;
        WebRequestResult result;
        std::string error;
        size_t sent;  // requests the server has received by the end of the transfer
    };
    const Case cases[] = {
        {atCap, WebRequestResult::Success, "", 1},
        // Refused before anything is sent, though the file holds the server's CA: never a
        // transfer without the CA file, which would trust the system's store instead.
        {over, WebRequestResult::ConnectionError,
         "the CA file " + over + " is refused: 8000001 bytes, more than the 8000000 a transfer takes", 1},
        {otherOver, WebRequestResult::ConnectionError,
         "the CA file " + otherOver + " is refused: 8000001 bytes, more than the 8000000 a transfer takes",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caFile);
        WebRequest request(server.Url("/small"), "GET");
        request.SetCaFile(c.caFile);
        request.Send();
        ASSERT_TRUE(request.WaitForCompletion(std::chrono::seconds(60)));
        EXPECT_EQ(request.Result(), c.result) << request.Error();
        EXPECT_EQ(request.Error(), c.error);
        // The server keeps its list for the whole test. The first case adds one request and the
        // refused ones add none, so the count stays at 1, which holds only with the successful
        // case first.
        EXPECT_EQ(server.Requests().size(), c.sent);
    }
}

TEST_F(WebRequestTest, ACaFileThatDoesNotReadFailsTheTransferWithTheSystemsReason) {
    TempDir dir;
    // A folder exists under its name but cannot be read as a file, so it fails for another reason
    // than the missing path.
    fs::create_directories(dir / "folder.pem");
    const std::pair<std::string, std::string> cases[] = {
        {(dir / "missing.pem").string(), ": No such file or directory"},
        {(dir / "folder.pem").string(), ": Is a directory"},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        // Goes through the default rather than the request's own setting, so that path is covered
        // as well; TearDown clears it again.
        WebRequest::SetDefaultCaFile(file);
        WebRequest request(server.Url("/small"), "GET");
        request.Send();
        ASSERT_TRUE(request.WaitForCompletion(std::chrono::seconds(20)));
        EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
        const std::string& error = request.Error();
        EXPECT_EQ(error.rfind("the CA file does not read: ", 0), 0u) << error;
        EXPECT_NE(error.find(file), std::string::npos) << error;
        // Without this check a shorter error text would make the subtraction below wrap around and
        // substr throw.
        ASSERT_GE(error.size(), reason.size()) << error;
        EXPECT_EQ(error.substr(error.size() - reason.size()), reason) << error;
    }
    EXPECT_TRUE(server.Requests().empty());
}

// Runs `body` on a thread of its own in a mount namespace of its own, where curl's built-in
// trust (its CA bundle and its CA folder) holds the certificate of `caFile` alone; the
// transfers the body starts run there too (their workers are the thread's). Empty when the
// body ran, else why it could not (no mount namespace of its own here, say).
std::string WithSystemTrustOf(const std::string& caFile, const TempDir& dir,
                              const std::function<void()>& body) {
    std::string why;
    // Unsharing the mount namespace affects the calling thread alone, so the mounts made here stay
    // out of sight of the other threads and vanish with this one. Joining at once keeps the
    // captured references valid and lets the reason be read afterwards.
    std::thread([&] {
        std::string bundle, folder;
        // The paths differ between builds of curl, so the library itself is asked. They are copied
        // into strings before the handle is cleaned up.
        if (CURL* probe = curl_easy_init()) {
            char* text = nullptr;
            if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &text) == CURLE_OK && text != nullptr)
                bundle = text;
            // Cleared so that the second query cannot pick up the first one's answer.
            text = nullptr;
            if (curl_easy_getinfo(probe, CURLINFO_CAPATH, &text) == CURLE_OK && text != nullptr)
                folder = text;
            curl_easy_cleanup(probe);
        }
        if (bundle.empty() && folder.empty()) {
            why = "curl has no built-in trust";
            return;
        }
        // A new namespace starts with copies of the mounts, which may still pass changes on to
        // where they came from. Making the whole tree private keeps the bind mounts below from
        // reaching the rest of the system.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            why = "no mount namespace of its own here: " + std::generic_category().message(errno);
            return;
        }
        farsail::Result<std::string> pem = farsail::ReadFileBytes(caFile);
        // A fatal failure returns from this lambda alone; the test is marked as failed while the
        // reason stays empty, so the caller does not skip.
        ASSERT_TRUE(pem) << pem.error();
        // The BIO reads the string's memory in place, so the string has to live until the
        // certificate is parsed.
        BIO* bio = BIO_new_mem_buf(pem->data(), static_cast<int>(pem->size()));
        X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
        BIO_free(bio);
        ASSERT_NE(cert, nullptr) << caFile;
        char hashed[16];
        // OpenSSL finds a folder's certificates by subject hash and a running number from 0. Eight
        // hex digits, the two characters of the suffix and the terminator take 11 of the 16 bytes.
        std::snprintf(hashed, sizeof hashed, "%08lx.0", X509_subject_name_hash(cert));
        X509_free(cert);
        // The folder's certificates by their hashed names, and a bundle by the built-in name.
        const fs::path trust = dir / "system-trust";
        fs::create_directories(trust);
        ASSERT_TRUE(farsail::WriteFileAtomic(trust / hashed, *pem));
        if (!bundle.empty()) {
            ASSERT_TRUE(farsail::WriteFileAtomic(trust / fs::path(bundle).filename(), *pem));
        }
        // The folder is replaced before the bundle. Where the bundle lies directly inside it, this
        // mount hides the original, and the copy written under the bundle's file name gives the
        // next mount its target.
        if (!folder.empty() && ::mount(trust.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            why = "curl's CA folder " + folder + " not replaced: " + std::generic_category().message(errno);
            return;
        }
        const fs::path ownBundle = trust / fs::path(bundle).filename();
        if (!bundle.empty() && ::mount(ownBundle.c_str(), bundle.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            why = "curl's CA bundle " + bundle + " not replaced: " + std::generic_category().message(errno);
            return;
        }
        body();
    }).join();
    return why;
}

TEST_F(WebRequestTest, ACaFileIsTheOnlyTrustOfItsTransfersWhateverTheSystemTrusts) {
    TempDir dir;
    const std::string otherOver =
        Padded(server.OtherCaFile(), farsail::limits::kMaxCaFileBytes + 1, dir / "other-over.pem");
    const std::string why = WithSystemTrustOf(server.CaFile(), dir, [&] {
        struct Case {
            std::string caFile;  // empty: none
            WebRequestResult result;
            std::string error;  // how the error text begins
        };
        const Case cases[] = {
            // The system's trust alone takes the server here.
            {"", WebRequestResult::Success, ""},
            {server.CaFile(), WebRequestResult::Success, ""},
            // A CA file that did not sign the server is not helped by the system's trust, nor is
            // one the transfer cannot take dropped for it.
            {server.OtherCaFile(), WebRequestResult::ConnectionError, "TLS: certificate not trusted: "},
            {otherOver, WebRequestResult::ConnectionError, "the CA file " + otherOver + " is refused: "},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.caFile.empty() ? "no CA file" : c.caFile);
            WebRequest request(server.Url("/small"), "GET");
            request.SetCaFile(c.caFile);
            request.Send();
            ASSERT_TRUE(request.WaitForCompletion(std::chrono::seconds(60)));
            EXPECT_EQ(request.Result(), c.result) << request.Error();
            EXPECT_EQ(request.Error().rfind(c.error, 0), 0u) << request.Error();
            // An empty beginning matches whatever the text is, so the successful rows need this
            // exact comparison.
            if (c.error.empty()) {
                EXPECT_EQ(request.Error(), "");
            }
        }
    });
    // Mounting needs rights that many environments withhold, so that ends in a skip with the
    // reason and not in a failure.
    if (!why.empty()) {
        GTEST_SKIP() << why;
    }
}

}  // namespace
