#include "platform/base/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "common/LoopbackHttpsServer.h"
#include "common/TempDir.h"
#include "platform/base/Digest.h"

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
    for (size_t i = 0; i < n; ++i) body[i] = static_cast<char>((i * 131) ^ (i >> 7));
    return body;
}

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override { WebRequest::SetDefaultCaFile(server.CaFile()); }
    void TearDown() override {
        {
            std::lock_guard lock(m_mutex);
            m_release = true;
        }
        m_signal.notify_all();
        WebRequest::SetDefaultCaFile({});
    }

    std::mutex m_mutex;
    std::condition_variable m_signal;
    bool m_release = false;
    LoopbackHttpsServer server{[this](const ReceivedRequest& r) -> CannedReply {
        if (r.target == "/stall") {
            // Says nothing until the test ends (bounded).
            std::unique_lock lock(m_mutex);
            m_signal.wait_for(lock, std::chrono::seconds(20), [this] { return m_release; });
            return {200, {}, "late"};
        }
        if (r.target == "/chunked")
            return {200, {}, Body(3000000), true};
        if (r.target == "/big")
            return {200, {}, Body(300000)};
        if (r.target == "/small")
            return {200, {}, "tiny"};
        if (r.target == "/empty")
            return {200, {}, ""};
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
        request.SetCaFile(c.caFile);
        request.Send();
        ASSERT_TRUE(request.WaitForCompletion(std::chrono::seconds(20)));
        EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request.Error().rfind(c.named, 0), 0u) << request.Error();
    }
}

TEST_F(WebRequestTest, ACaFileThatDoesNotReadFailsTheTransferWithTheSystemsReason) {
    TempDir dir;
    fs::create_directories(dir / "folder.pem");
    const std::pair<std::string, std::string> cases[] = {
        {(dir / "missing.pem").string(), ": No such file or directory"},
        {(dir / "folder.pem").string(), ": Is a directory"},
    };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        WebRequest::SetDefaultCaFile(file);
        WebRequest request(server.Url("/small"), "GET");
        request.Send();
        ASSERT_TRUE(request.WaitForCompletion(std::chrono::seconds(20)));
        EXPECT_EQ(request.Result(), WebRequestResult::ConnectionError);
        const std::string& error = request.Error();
        EXPECT_EQ(error.rfind("the CA file does not read: ", 0), 0u) << error;
        EXPECT_NE(error.find(file), std::string::npos) << error;
        ASSERT_GE(error.size(), reason.size()) << error;
        EXPECT_EQ(error.substr(error.size() - reason.size()), reason) << error;
    }
    EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
