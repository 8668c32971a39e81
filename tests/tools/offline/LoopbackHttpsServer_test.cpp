// The loopback HTTPS server's certificate files and its stop, in the process.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/FailingFileCalls.h"
#include "common/LoopbackHttpsServer.h"
#include "common/Sanitizers.h"
#include "common/TempDir.h"
#include "platform/base/FileUtil.h"
#include "platform/base/PlatformService.h"

namespace {

namespace fs = std::filesystem;
using farsail::testing::CannedReply;
using farsail::testing::LoopbackHttpsServer;
using farsail::testing::ReceivedRequest;
using farsail::testing::TempDir;

CannedReply Empty(const ReceivedRequest&) {
    return CannedReply{200, {}, "{}"};
}

// TMPDIR names a fresh folder while the object lives.
class TemporaryFolderScope {
public:
    TemporaryFolderScope() {
        if (const char* old = std::getenv("TMPDIR")) {
            m_old = old;
        }
        ::setenv("TMPDIR", m_dir.path().c_str(), 1);
    }
    ~TemporaryFolderScope() {
        if (m_old) {
            ::setenv("TMPDIR", m_old->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

private:
    TempDir m_dir;
    std::optional<std::string> m_old;
};

TEST(LoopbackHttpsServer, WritesItsCertificatesOwnerOnlyInAFolderThatGoesWithIt) {
    TemporaryFolderScope tmp;
    {
        LoopbackHttpsServer server{Empty};
        ASSERT_EQ(tmp.Entries().size(), 1u);
        EXPECT_EQ(tmp.Entries()[0].rfind("farsail_https_", 0), 0u) << tmp.Entries()[0];
        for (const std::string& file : {server.CaFile(), server.OtherCaFile()}) {
            EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write) << file;
            auto text = farsail::ReadFileBytes(file);
            ASSERT_TRUE(text) << text.error();
            EXPECT_EQ(text->rfind("-----BEGIN CERTIFICATE-----", 0), 0u) << file;
        }
    }
    EXPECT_TRUE(tmp.Entries().empty());
}

using farsail::testing::FailingFileCalls;

TEST(LoopbackHttpsServer, ACertificateNotWrittenFailsTheStartAtOnceAndLeavesNothing) {
    struct Case {
        FailingFileCalls::Call step;
        int error;
        std::string message;
    };
    const Case cases[] = {
        {FailingFileCalls::Call::Write, ENOSPC, "aborted: No space left on device"},
        {FailingFileCalls::Call::Fsync, EIO, "cannot sync "},
        {FailingFileCalls::Call::Close, EDQUOT, "cannot close "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TemporaryFolderScope tmp;
        farsail::PlatformServiceScope<farsail::FileSystemCalls, FailingFileCalls> calls(
            std::make_shared<FailingFileCalls>(c.step, c.error));
        try {
            LoopbackHttpsServer server{Empty};
            ADD_FAILURE() << "started";
        } catch (const std::exception& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("the certificate is not written: ", 0), 0u) << what;
            EXPECT_NE(what.find("server-ca.pem"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
        EXPECT_TRUE(tmp.Entries().empty());
    }
}

// Destroys the server on a thread of its own. True when the destructor returned; a
// destructor that throws ends the test program. The wait only turns a stop that never
// ends into a failure instead of a test that never ends.
bool Stops(std::unique_ptr<LoopbackHttpsServer> server) {
    auto stopped = std::make_shared<std::promise<void>>();
    std::future<void> done = stopped->get_future();
    std::thread([stopped, s = std::move(server)]() mutable {
        s.reset();
        stopped->set_value();
    }).detach();
    return done.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
}

// The lowest descriptor number free now: below it every number is taken.
int LowestFreeDescriptor() {
    const int probe = ::dup(0);
    ::close(probe);
    return probe;
}

// A TLS peer of `port` that has finished its handshake and then sends nothing.
class SilentPeer {
public:
    explicit SilentPeer(uint16_t port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        m_ctx = SSL_CTX_new(TLS_client_method());
        m_ssl = SSL_new(m_ctx);
        SSL_set_fd(m_ssl, m_fd);
        connected = connected && SSL_connect(m_ssl) == 1;
    }
    ~SilentPeer() {
        SSL_free(m_ssl);
        SSL_CTX_free(m_ctx);
        ::close(m_fd);
    }
    SilentPeer(const SilentPeer&) = delete;
    SilentPeer& operator=(const SilentPeer&) = delete;

    bool connected = false;

private:
    int m_fd = -1;
    SSL_CTX* m_ctx = nullptr;
    SSL* m_ssl = nullptr;
};

TEST(LoopbackHttpsServer, StopsWithNoDescriptorToSpareAndWithAPeerThatSendsNothing) {
    if (!farsail::testing::kChecksNeedDescriptors) {
        SCOPED_TRACE("no descriptor to spare");
        // The limit is the lowest number free before the server started: the numbers its
        // sockets free as they close lie above it, so none is free when the folder goes.
        const int before = LowestFreeDescriptor();
        auto server = std::make_unique<LoopbackHttpsServer>(Empty);
        const std::filesystem::path folder = std::filesystem::path(server->CaFile()).parent_path();
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
        rlimit none = old;
        none.rlim_cur = static_cast<rlim_t>(before);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
        ASSERT_LT(::dup(0), 0);  // no descriptor can be made now
        const bool stopped = Stops(std::move(server));
        ::setrlimit(RLIMIT_NOFILE, &old);
        EXPECT_TRUE(stopped);
        // Its certificate folder goes too, though listing it would take a descriptor.
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
    }
    {
        SCOPED_TRACE("a peer that sends nothing");
        auto server = std::make_unique<LoopbackHttpsServer>(Empty);
        SilentPeer peer(server->Port());
        ASSERT_TRUE(peer.connected);
        EXPECT_TRUE(Stops(std::move(server)));
    }
}

TEST(LoopbackHttpsServer, StopsWhereNothingCanConnectToIt) {
    // Started on a thread in a network namespace of its own, whose loopback interface is
    // down: nothing, the stopping thread included, can connect to it.
    std::unique_ptr<LoopbackHttpsServer> server;
    int unshared = 0;
    std::string notStarted;
    std::thread([&] {
        unshared = ::unshare(CLONE_NEWNET) == 0 ? 0 : errno;
        if (unshared != 0) {
            return;
        }
        try {
            server = std::make_unique<LoopbackHttpsServer>(Empty);
        } catch (const std::exception& e) {
            notStarted = e.what();
        }
    }).join();
    if (unshared != 0) {
        GTEST_SKIP() << "no network namespace of its own: " << std::strerror(unshared);
    }
    ASSERT_NE(server, nullptr) << notStarted;
    EXPECT_TRUE(Stops(std::move(server)));
}

}  // namespace
